// screen/tilebank.h - the 72 images the game draws, loaded once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

// The files in the order LoadTiles reads them.
enum TileImage {
    imgBlack,
    imgGrass1,
    imgGrass2,
    imgWater1,
    imgTree1,
    imgTree2,
    imgTree3,
    imgTree4,
    imgWall01,
    imgWall02,
    imgFloor1,
    imgPath01,
    imgFloor2,
    imgRoof1,
    imgWall1,
    imgWall2,
    imgDoor1,
    imgDoor2,
    imgFirepc,
    imgBush1,
    imgWind01,
    imgWind02,
    imgBed1,
    imgBed2,
    imgDesk1,
    imgBarrel1,
    imgTable1,
    imgSign1,
    imgTorch1,
    imgShelf1,
    imgGold,
    imgPoti,
    imgPoti2,
    imgPoti3,
    imgPoison1,
    imgClerk1,
    imgDesk2,
    imgTable2,
    imgSign2,
    imgRock1,
    imgRock2,
    imgGrass3,
    imgGrass4,
    imgHedge1,
    imgHedge2,
    imgMan01,
    imgMan01m,
    imgMan02,
    imgMan03,
    imgMan04,
    imgMan05,
    imgMan05m,
    imgMan06,
    imgMan07,
    imgDragon,
    imgGuyd1,
    imgGuyd2,
    imgGuyd1m,
    imgGuyd2m,
    imgGuyl1,
    imgGuyl2,
    imgGuyl1m,
    imgGuyl2m,
    imgGuyr1,
    imgGuyr2,
    imgGuyr1m,
    imgGuyr2m,
    imgGuyu1,
    imgGuyu2,
    imgGuyu1m,
    imgGuyu2m,
    imgGuy,
    kTileImageCount
};
static_assert(kTileImageCount == 72, "the tile bank holds 72 images");

struct TileFile {
    const char* fileName;
    size_t capacity;  // bytes of the receiving buffer
};
// One row per image, in load order: the file name and its buffer's fixed capacity.
extern const TileFile kTileFiles[kTileImageCount];

constexpr int kPlayerFrameBytes = 260;  // 4 header bytes + 16 x 16 pixels
constexpr int kPlayerFrames = 16;

void LoadTiles();
void clearTiles();  // zero-fills every buffer (tests)
// The buffer of one image (an ImageBuffer; width 0 when its file did not load). An id outside
// the bank gives an empty image from tileImage and nullptr from tileBuffer.
const uint8_t* tileImage(TileImage id);
uint8_t* tileBuffer(TileImage id);
// Frame k (0..15) of the player sheet: the facing's row x 4 + the walking picture; k is held within 0..15.
const uint8_t* playerSheet(int frame);
