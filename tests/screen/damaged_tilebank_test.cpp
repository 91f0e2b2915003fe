// tests/screen/damaged_tilebank_test.cpp - image files whose size claims more than the bank's buffer.
#include <gtest/gtest.h>

#include "damaged_file.h"
#include "scratch_files.h"
#include "screen/image.h"
#include "screen/tilebank.h"

namespace support {
namespace {

// The tile bank never keeps an image whose size claims more pixels than its buffer holds: drawing
// it would read beyond the buffer.
TEST_F(DamagedFile, TileBankKeepsNoImageLargerThanItsBuffer) {
    // One damaged file: bytes is written under the file name of image id, and what names the case
    // in a failure.
    struct Case {
        const char* what;
        TileImage id;
        std::string bytes;
    };
    // Each body states a width and height of its own, apart from the number of bytes that follow.
    // In the player case 16 by 17 pixels need 4 + 272 = 276 bytes, where a 16 by 16 frame needs
    // 260.
    const Case cases[] = {
        {"map tile claiming the whole screen", imgGrass1, fdHeader(404) + imageBody(320, 200, 400)},
        {"map tile of the widest and tallest size", imgGrass1,
         feHeader(808) + imageBody(8191, 65535, 800)},
        {"icon claiming more rows", imgPoti, fdHeader(320) + imageBody(18, 200, 316)},
        {"last image of the bank claiming the whole screen", imgGuy,
         fdHeader(4160) + imageBody(320, 200, 4156, 0)},
        {"player frame claiming more than its 16 by 16", imgGuy,
         fdHeader(4160) + imageBody(16, 17, 4156, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the case's own file as the only one when LoadTiles runs, so nothing from the case
        // before counts. This empties the current directory, so the test must run in a scratch
        // one.
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        writeFile(kTileFiles[c.id].fileName, c.bytes);
        testing::internal::CaptureStderr();
        LoadTiles();
        testing::internal::GetCapturedStderr();
        for (int i = 0; i < kTileImageCount; ++i) {
            const TileImage id = TileImage(i);
            const uint8_t* image = tileImage(id);
            if (id == imgGuy) {
                // The player's image is a sheet of frames, each with its own size field, so each
                // is held against the room for one frame.
                for (int frame = 0; frame < kPlayerFrames; ++frame) {
                    const uint8_t* f = playerSheet(frame);
                    EXPECT_LE(4 + size_t(imageWidth(f)) * size_t(imageHeight(f)),
                              size_t(kPlayerFrameBytes))
                        << "player frame " << frame;
                }
            } else {
                EXPECT_LE(4 + size_t(imageWidth(image)) * size_t(imageHeight(image)),
                          capacityOf(id))
                    << kTileFiles[i].fileName;
            }
        }
    }
}

}  // namespace
}  // namespace support
