// The three help pages, shown one after the other by F1.
#pragma once

void show_help();
