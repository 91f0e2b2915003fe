// platform/web/png_writer_web.cpp - screenshots in a browser: the array with its palette, encoded as a PNG by the browser's own canvas.
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "platform/png_writer.h"

namespace platform::detail {

namespace {

// Writes the RGBA picture as a PNG file at path; 1 when written. The pixels are copied before
// the encoder runs, as the program goes on while it waits.
EM_ASYNC_JS(int, encodePng, (const char* path, const uint8_t* rgba, int width, int height), {
    var name = UTF8ToString(path);
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4)),
                              width, height);
    var canvas = new OffscreenCanvas(width, height);
    canvas.getContext('2d').putImageData(image, 0, 0);
    try {
        var blob = await canvas.convertToBlob({type : 'image/png'});
        FS.writeFile(name, new Uint8Array(await blob.arrayBuffer()));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const Rgb6* palette) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const Rgb8 c = toRgb8(palette[pixels[i]]);
        rgba[i * 4] = c.r;
        rgba[i * 4 + 1] = c.g;
        rgba[i * 4 + 2] = c.b;
        rgba[i * 4 + 3] = 255;
    }
    if (encodePng(path.c_str(), rgba.data(), width, height)) return true;
    std::fprintf(stderr, "gloomfen: cannot write %s: PNG error\n", path.c_str());
    return false;
}

bool writePalettePngTo(std::FILE* file, const std::string& path, const uint8_t* pixels, int width,
                       int height, const Rgb6* palette) {
    // The browser's file system has no other user to plant anything: the file made for the shot
    // is written again by its name.
    std::fclose(file);
    return writePalettePng(path, pixels, width, height, palette);
}

}  // namespace platform::detail
