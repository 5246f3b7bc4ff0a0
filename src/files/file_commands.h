// The save, open and palette commands of the keyboard and the panel.
#pragma once

void save_picture();
void open_picture();
void choose_palette();
void save_palette();
