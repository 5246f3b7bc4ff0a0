// The host machine's time of day, for the backends' read_time_of_day: the
// window reads it as it is, the browser as its program's clock has it.
#pragma once

#include <cstdint>

// The host's local time of day as it was milliseconds_ago before now.
void host_time_of_day(std::uint32_t milliseconds_ago, std::uint8_t& hours, std::uint8_t& minutes,
                      std::uint8_t& seconds, std::uint8_t& hundredths);
