// screen/image.h - the image layout, the image and palette file reader, and the game palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ImageBuffer bytes: 0-1 width x 8 (little-endian), 2-3 height, then width x height pixels.
int imageWidth(const uint8_t* image);
int imageHeight(const uint8_t* image);

// Reads the 0xFD (7-byte) or 0xFE (5-byte) header and copies up to its length of data bytes into
// buffer, never more than capacity. A missing file or a bad first byte leaves the buffer as it was.
// Returns the number of data bytes stored (the game ignores it; the tool and tests use it), or -1.
long loadImageFile(const std::string& name, uint8_t* buffer, size_t capacity);

// A damaged file can name more pixels than its buffer holds, and drawImage trusts the header.
// Cuts the image's height to the rows that fit in capacity bytes (width 0 when not even the header
// fits a row). Returns whether the image was left as it was.
bool clampImageToCapacity(uint8_t* image, size_t capacity);

// Loads "nmedia.pal" and programs all 256 palette entries in ascending order.
void SetupPalette();
