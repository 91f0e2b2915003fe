// platform/png_writer.cpp - screenshots: an array of palette indices written as an RGB PNG.
#include "platform/png_writer.h"

#include <png.h>

#include "platform/backend.h"
#include "platform/files.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::detail {

// Turns a picture of palette indices into an 8-bit RGB PNG, row by row through libpng. The path
// version opens the file and hands it to the stream version, which closes it on success and
// failure alike and reports a file it could not finish.
bool writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const Rgb6* palette) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        // Kept before quotedText runs, since a call in between may change errno.
        const int error = errno;
        std::fprintf(stderr, "gloomfen: cannot write %s: %s\n", quotedText(path).c_str(),
                     std::strerror(error));
        return false;
    }
    return writePalettePngTo(file, path, pixels, width, height, palette);
}

bool writePalettePngTo(std::FILE* file, const std::string& path, const uint8_t* pixels, int width,
                       int height, const Rgb6* palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(width) * 3);
    // No error handlers were given, so a libpng error while writing jumps back here into the
    // cleanup branch; row is built before the jump point and is still destroyed normally.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        const int error = errno;
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        reportIncompleteFile(path, error);
        return false;
    }
    // Drops any older value, which the branch above would otherwise report after a jump.
    errno = 0;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are packed without padding: at width 320, row 2 starts at index 640.
        const uint8_t* in = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const Rgb8 c = toRgb8(palette[in[x]]);
            row[size_t(x) * 3] = c.r;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes leave the buffer only now: a full disk shows here.
    int error = std::fflush(file) == 0 ? 0 : errno;
    // Closes even after a failed flush, but keeps the first error.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    reportIncompleteFile(path, error);
    return false;
}

}  // namespace platform::detail
