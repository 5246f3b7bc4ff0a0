// The splash picture and palette of the data file.
#pragma once

// Reads the splash picture and its palette from kurel380.dat into frame_page
// and shows it; on any failure shows an error text on black in palette 1.
void load_splash();
