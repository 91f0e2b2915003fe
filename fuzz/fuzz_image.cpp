// fuzz/fuzz_image.cpp - the image file reader on any file, and the tile bank drawing what it read.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_files.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen/tilebank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::enterScratchFolder();
    fuzzing::Cursor in{data, size};
    const int id = in.byte() % kTileImageCount;
    const DrawMode mode = DrawMode(in.byte() % 4);
    const int x = int(int16_t(in.word() & 0xFFFF)) % 400;
    const int y = int(int16_t(in.word() & 0xFFFF)) % 300;
    const char* name = kTileFiles[id].fileName;
    fuzzing::writeFile(name, in.data, in.size);

    // The reader never writes beyond the capacity it is given.
    const size_t capacity = kTileFiles[id].capacity;
    static uint8_t buffer[4160 + 64];
    std::memset(buffer, 0xA5, sizeof buffer);
    const long stored = loadImageFile(name, buffer, capacity);
    if (stored > long(capacity)) std::abort();
    for (size_t i = capacity; i < sizeof buffer; ++i)
        if (buffer[i] != 0xA5) std::abort();

    // The bank loads the file where the game would and draws it as the game does.
    LoadTiles();
    if (id == imgGuy) {
        for (int frame = 0; frame < kPlayerFrames; ++frame)
            drawImage(x, y, playerSheet(frame), mode);
    } else {
        drawImage(x, y, tileImage(TileImage(id)), mode);
    }
    std::remove(name);
    return 0;
}
