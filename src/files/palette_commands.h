// The palette choice (the four built-in palettes or a palette file) and
// saving the palette in force as a palette file.
#pragma once

void choose_palette();
void save_palette();
