// Texts of at most 255 characters, kept in place with their length.
//
// Every caption, message, file name and typed answer in the program is one of
// these. Joining cuts the result at 255 characters, and nothing here touches
// the heap, so texts can be rebuilt in every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class short_text {
public:
    static constexpr std::size_t capacity = 255;

    constexpr short_text() = default;
    constexpr short_text(const char* chars) { append(chars); }   // NOLINT: texts are written as literals
    constexpr short_text(std::string_view chars) { append(chars); }

    constexpr std::size_t length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr std::uint8_t operator[](std::size_t i) const { return static_cast<std::uint8_t>(chars_[i]); }
    constexpr const char* c_str() const { return chars_; }
    constexpr std::string_view view() const { return {chars_, length_}; }

    constexpr void clear() {
        length_ = 0;
        chars_[0] = '\0';
    }

    // Appends one character code; dropped once the text is full.
    constexpr void push_back(std::uint8_t code) {
        if (length_ == capacity) return;
        chars_[length_++] = static_cast<char>(code);
        chars_[length_] = '\0';
    }

    constexpr void pop_back() {
        if (length_ == 0) return;
        chars_[--length_] = '\0';
    }

    constexpr short_text& append(std::string_view chars) {
        for (char c : chars) push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    constexpr short_text& append(const char* chars) { return append(std::string_view(chars)); }
    constexpr short_text& append(const short_text& other) { return append(other.view()); }

    constexpr short_text& operator+=(const short_text& other) { return append(other); }
    constexpr short_text& operator+=(const char* chars) { return append(chars); }

    friend constexpr short_text operator+(short_text left, const short_text& right) {
        return left.append(right);
    }
    friend constexpr short_text operator+(short_text left, const char* right) {
        return left.append(right);
    }

    friend constexpr short_text operator+(const char* left, const short_text& right) {
        return short_text(left).append(right);
    }

    friend constexpr bool operator==(const short_text& a, const short_text& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const short_text& a, const char* b) { return a.view() == std::string_view(b); }

private:
    std::size_t length_ = 0;
    char chars_[capacity + 1] = {};
};
