// tools/pngio.h - reading and writing PNG pictures with libpng, for the image converters and the renderers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0, height = 0;
    bool indexed = false;          // a palette PNG: indices holds one index per pixel
    std::vector<uint8_t> indices;  // indexed only
    std::vector<uint8_t> plte;     // indexed only: 3 bytes per entry of the PNG's own palette
    std::vector<uint8_t> rgba;     // every PNG: 4 bytes per pixel
};

// Reads any PNG; false with a one-line reason when it cannot.
bool readPng(const std::string& path, PngPicture& picture, std::string& reason);

// Writes an 8-bit palette PNG: one index per pixel and 256 palette entries of 8-bit red, green, blue.
// The same input always gives the same bytes.
bool writeIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t (&palette)[256][3]);

// Writes an 8-bit RGBA PNG: 4 bytes per pixel. The same input always gives the same bytes.
bool writeRgbaPng(const std::string& path, int width, int height, const uint8_t* rgba);
