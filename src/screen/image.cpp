// screen/image.cpp - the image layout, the image and palette file reader, and the game palette.
#include "screen/image.h"

#include <cstdio>

#include "platform/files.h"
#include "screen/screen.h"

int imageWidth(const uint8_t* image) { return (image[0] | (image[1] << 8)) >> 3; }
int imageHeight(const uint8_t* image) { return image[2] | (image[3] << 8); }

long loadImageFile(const std::string& name, uint8_t* buffer, size_t capacity) {
    std::FILE* file = openGameFile(name, "rb");
    if (!file) return -1;
    uint8_t header[6] = {};
    const int kind = std::fgetc(file);
    size_t length = 0;
    long stored = -1;
    if (kind == 0xFD) {
        // Segment and offset (ignored), then a 16-bit length.
        const size_t got = std::fread(header, 1, 6, file);
        length = got == 6 ? size_t(header[4] | (header[5] << 8)) : 0;
        stored = 0;
    } else if (kind == 0xFE) {
        const size_t got = std::fread(header, 1, 4, file);
        length = got == 4 ? size_t(uint32_t(header[0]) | (uint32_t(header[1]) << 8) |
                                   (uint32_t(header[2]) << 16) | (uint32_t(header[3]) << 24))
                          : 0;
        stored = 0;
    }
    if (stored == 0) {
        // A length beyond the buffer is cut to its capacity; a file that ends early keeps the
        // bytes it has, and the rest of the buffer keeps what it held.
        if (length > capacity) length = capacity;
        if (length > 0) stored = long(std::fread(buffer, 1, length, file));
    }
    std::fclose(file);
    return stored;
}

bool clampImageToCapacity(uint8_t* image, size_t capacity) {
    if (capacity < 4) return false;
    const size_t width = size_t(imageWidth(image)), height = size_t(imageHeight(image));
    if (width == 0 || height == 0 || width * height <= capacity - 4) return true;
    const size_t rows = (capacity - 4) / width;
    if (rows == 0) {
        image[0] = image[1] = 0;
    } else {
        image[2] = uint8_t(rows & 0xFF);
        image[3] = uint8_t(rows >> 8);
    }
    return false;
}

void SetupPalette() {
    uint8_t palette[1024] = {};  // a palette that fails to load leaves every entry black
    loadImageFile("nmedia.pal", palette, sizeof palette);
    for (int index = 0; index < 256; ++index)
        setPaletteEntry(index, palette[index * 4], palette[index * 4 + 1], palette[index * 4 + 2]);
}
