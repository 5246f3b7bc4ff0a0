// The save, open and palette commands of the keyboard and the panel.
#pragma once

#include "files/open_command.h"
#include "files/palette_commands.h"
#include "files/save_command.h"
