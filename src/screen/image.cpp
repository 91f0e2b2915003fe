// screen/image.cpp - the image layout, the image and palette file reader, and the game palette.
// Placeholder: replaced by the real routines of this file.
#include "screen/image.h"
int imageWidth(const uint8_t* image) { return (image[0] | (image[1] << 8)) >> 3; }
int imageHeight(const uint8_t* image) { return image[2] | (image[3] << 8); }
long loadImageFile(const std::string&, uint8_t*, size_t) { return -1; }
void SetupPalette() {}
