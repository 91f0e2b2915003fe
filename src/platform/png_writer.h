// platform/png_writer.h - screenshots: an array of palette indices written as an RGB PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform::detail {
// Each 6-bit component shows as value x 4. Returns false (and says why on stderr, removing what
// was written) on failure.
bool writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const Rgb6* palette);
// The same into a file already open for writing, named path in messages; closes it.
bool writePalettePngTo(std::FILE* file, const std::string& path, const uint8_t* pixels, int width,
                       int height, const Rgb6* palette);
}  // namespace platform::detail
