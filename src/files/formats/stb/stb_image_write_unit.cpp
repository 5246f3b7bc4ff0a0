// stb_image_write itself (Debian's libstb-dev ships it as a header), for PNG
// to memory only, compiled apart so that its own code keeps its own
// warnings out of ours.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"
