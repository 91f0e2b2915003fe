// screen/tilebank.cpp - the 72 images the game draws, loaded once at start-up.
#include "screen/tilebank.h"

#include <cstring>

#include "screen/image.h"

namespace {
constexpr size_t kTile = 808, kPotion = 320, kSingle = 520, kSheet = 4160;
}

constexpr TileFile kTileFiles[kTileImageCount] = {
    {"black.mdt", kTile},    {"grass1.mdt", kTile},    {"grass2.mdt", kTile},
    {"water1.mdt", kTile},   {"tree1.mdt", kTile},     {"tree2.mdt", kTile},
    {"tree3.mdt", kTile},    {"tree4.mdt", kTile},     {"wall01.mdt", kTile},
    {"wall02.mdt", kTile},   {"floor1.mdt", kTile},    {"path01.mdt", kTile},
    {"floor2.mdt", kTile},   {"roof1.mdt", kTile},     {"wall1.mdt", kTile},
    {"wall2.mdt", kTile},    {"door1.mdt", kTile},     {"door2.mdt", kTile},
    {"firepc.mdt", kTile},   {"bush1.mdt", kTile},     {"wind01.mdt", kTile},
    {"wind02.mdt", kTile},   {"bed1.mdt", kTile},      {"bed2.mdt", kTile},
    {"desk1.mdt", kTile},    {"barrel1.mdt", kTile},   {"table1.mdt", kTile},
    {"sign1.mdt", kTile},    {"torch1.mdt", kTile},    {"shelf1.mdt", kTile},
    {"gold.mdt", kTile},     {"poti.mdt", kPotion},    {"poti2.mdt", kPotion},
    {"poti3.mdt", kPotion},  {"poison1.mdt", kPotion}, {"clerk1.mdt", kTile},
    {"desk2.mdt", kTile},    {"table2.mdt", kTile},    {"sign2.mdt", kTile},
    {"rock1.mdt", kTile},    {"rock2.mdt", kTile},     {"grass3.mdt", kTile},
    {"grass4.mdt", kTile},   {"hedge1.mdt", kTile},    {"hedge2.mdt", kTile},
    {"man01.mdt", kTile},    {"man01m.mdt", kTile},    {"man02.mdt", kTile},
    {"man03.mdt", kTile},    {"man04.mdt", kTile},     {"man05.mdt", kTile},
    {"man05m.mdt", kTile},   {"man06.mdt", kTile},     {"man07.mdt", kTile},
    {"dragon.mdt", kTile},   {"guyd1.mdt", kSingle},   {"guyd2.mdt", kSingle},
    {"guyd1m.mdt", kSingle}, {"guyd2m.mdt", kSingle},  {"guyl1.mdt", kSingle},
    {"guyl2.mdt", kSingle},  {"guyl1m.mdt", kSingle},  {"guyl2m.mdt", kSingle},
    {"guyr1.mdt", kSingle},  {"guyr2.mdt", kSingle},   {"guyr1m.mdt", kSingle},
    {"guyr2m.mdt", kSingle}, {"guyu1.mdt", kSingle},   {"guyu2.mdt", kSingle},
    {"guyu1m.mdt", kSingle}, {"guyu2m.mdt", kSingle},  {"guy.mdt", kSheet},
};

namespace {
constexpr size_t totalCapacity() {
    size_t total = 0;
    for (const TileFile& file : kTileFiles) total += file.capacity;
    return total;
}

// Every buffer of the bank, back to back in load order; static, so zero at program start.
uint8_t bankBytes[totalCapacity()];
size_t bankOffsets[kTileImageCount];
bool offsetsReady = false;

// An image of width 0 for an id outside the bank: it draws nothing.
const uint8_t kNoImage[4] = {0, 0, 0, 0};

void prepareOffsets() {
    if (offsetsReady) return;
    size_t offset = 0;
    for (int i = 0; i < kTileImageCount; ++i) {
        bankOffsets[i] = offset;
        offset += kTileFiles[i].capacity;
    }
    offsetsReady = true;
}

bool validId(TileImage id) { return id >= 0 && id < kTileImageCount; }
}  // namespace

void clearTiles() { std::memset(bankBytes, 0, sizeof bankBytes); }

void LoadTiles() {
    // A file that is missing leaves its buffer zero-filled: an image of width 0.
    clearTiles();
    for (int i = 0; i < kTileImageCount; ++i) {
        uint8_t* buffer = tileBuffer(static_cast<TileImage>(i));
        loadImageFile(kTileFiles[i].fileName, buffer, kTileFiles[i].capacity);
        // A damaged header may name more pixels than the buffer holds; drawing must never read
        // past it, so each image (each frame of the player sheet) is cut to what fits.
        if (i == imgGuy) {
            for (int k = 0; k < kPlayerFrames; ++k)
                clampImageToCapacity(buffer + k * kPlayerFrameBytes, kPlayerFrameBytes);
        } else {
            clampImageToCapacity(buffer, kTileFiles[i].capacity);
        }
    }
}

uint8_t* tileBuffer(TileImage id) {
    prepareOffsets();
    if (!validId(id)) return nullptr;
    return bankBytes + bankOffsets[id];
}

const uint8_t* tileImage(TileImage id) {
    if (!validId(id)) return kNoImage;
    return tileBuffer(id);
}

const uint8_t* playerSheet(int frame) {
    if (frame < 0) frame = 0;
    if (frame >= kPlayerFrames) frame = kPlayerFrames - 1;
    return tileImage(imgGuy) + static_cast<size_t>(kPlayerFrameBytes) * frame;
}
