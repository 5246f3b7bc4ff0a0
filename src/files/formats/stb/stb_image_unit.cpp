// stb_image itself (Debian's libstb-dev ships it as a header), for PNG and
// GIF only and from memory only, compiled apart so that its own code keeps
// its own warnings out of ours.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// libpng's user limits in png_format.cpp.
#define STBI_MAX_DIMENSIONS 65535
#include "stb_image.h"
