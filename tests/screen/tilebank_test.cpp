// tests/screen/tilebank_test.cpp - the 72 images loaded into their own fixed buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "scratch_test.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen/tilebank.h"

namespace {

// An image file with the 7-byte header around the given data bytes.
std::vector<uint8_t> mdtFile(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes(7 + data.size(), 0);
    bytes[0] = 0xFD;
    bytes[5] = static_cast<uint8_t>(data.size() & 0xFF);
    bytes[6] = static_cast<uint8_t>(data.size() >> 8);
    std::copy(data.begin(), data.end(), bytes.begin() + 7);
    return bytes;
}

// One ImageBuffer of w x h pixels all of colour c.
std::vector<uint8_t> image(int w, int h, uint8_t c) {
    std::vector<uint8_t> data = {static_cast<uint8_t>((w * 8) & 0xFF),
                                 static_cast<uint8_t>((w * 8) >> 8), static_cast<uint8_t>(h), 0};
    data.insert(data.end(), static_cast<size_t>(w) * h, c);
    return data;
}

class TileBankTest : public support::ScratchFolderTest {
protected:
    void TearDown() override {
        ScratchFolderTest::TearDown();
        clearTiles();
    }
};

TEST(TileFiles, SeventyTwoDistinctFilesWithTheirCapacities) {
    std::set<std::string> names;
    for (const TileFile& f : kTileFiles) names.insert(f.fileName);
    EXPECT_EQ(names.size(), 72u);
    EXPECT_STREQ(kTileFiles[imgBlack].fileName, "black.mdt");
    EXPECT_STREQ(kTileFiles[imgDragon].fileName, "dragon.mdt");
    EXPECT_STREQ(kTileFiles[imgGuyu2m].fileName, "guyu2m.mdt");
    EXPECT_STREQ(kTileFiles[imgGuy].fileName, "guy.mdt");
    EXPECT_EQ(kTileFiles[imgGuy].capacity, size_t{kPlayerFrames} * kPlayerFrameBytes);
    for (TileImage potion : {imgPoti, imgPoti2, imgPoti3, imgPoison1})
        EXPECT_EQ(kTileFiles[potion].capacity, 320u) << kTileFiles[potion].fileName;
    for (int i = imgGuyd1; i <= imgGuyu2m; ++i) EXPECT_EQ(kTileFiles[i].capacity, 520u);
    EXPECT_EQ(kTileFiles[imgGold].capacity, 808u);
}

TEST_F(TileBankTest, AMissingFileDrawsNothingAndALongOneStaysInItsBuffer) {
    // grass1 claims 2000 bytes: only its 808 are kept, grass2 beside it stays empty.
    std::vector<uint8_t> longData = image(20, 20, 5);
    longData.resize(2000, 77);
    write("grass1.mdt", mdtFile(longData));
    write("WATER1.MDT", mdtFile(image(20, 20, 6)));
    LoadTiles();

    EXPECT_EQ(imageWidth(tileImage(imgGrass1)), 20);
    EXPECT_EQ(tileImage(imgGrass1)[807], 77);
    EXPECT_EQ(imageWidth(tileImage(imgGrass2)), 0);
    EXPECT_EQ(tileImage(imgGrass2)[0] | tileImage(imgGrass2)[4], 0);
    EXPECT_EQ(imageWidth(tileImage(imgWater1)), 20) << "found in upper case";

    std::memset(screenPixels, 9, sizeof screenPixels);
    drawImage(40, 40, tileImage(imgBlack), drawOpaque);  // black.mdt is missing
    drawImage(0, 0, playerSheet(3), drawTransparent);    // so is guy.mdt
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(screenPixels[y * 320 + x], 9) << x << "," << y;
    drawImage(40, 40, tileImage(imgWater1), drawOpaque);
    EXPECT_EQ(screenPixels[40 * 320 + 40], 6);
}

TEST_F(TileBankTest, PlayerSheetHoldsSixteenFramesOf260Bytes) {
    std::vector<uint8_t> sheet;
    for (int k = 0; k < kPlayerFrames; ++k) {
        std::vector<uint8_t> frame = image(16, 16, static_cast<uint8_t>(100 + k));
        sheet.insert(sheet.end(), frame.begin(), frame.end());
    }
    write("guy.mdt", mdtFile(sheet));
    LoadTiles();
    for (int k = 0; k < kPlayerFrames; ++k) {
        const uint8_t* frame = playerSheet(k);
        ASSERT_EQ(imageWidth(frame), 16) << k;
        ASSERT_EQ(imageHeight(frame), 16) << k;
        EXPECT_EQ(frame[4], 100 + k);
        EXPECT_EQ(frame[259], 100 + k);
    }
    EXPECT_EQ(playerSheet(16), playerSheet(15)) << "a frame beyond the sheet stays inside it";
    EXPECT_EQ(playerSheet(-1), playerSheet(0));
}

}  // namespace

// A header naming more pixels than the buffer holds is cut to the rows that fit, so drawing the
// picture never reads past its buffer (AddressSanitizer would see it here otherwise).
TEST_F(TileBankTest, AHeaderLargerThanItsBufferIsCutToFit) {
    std::vector<uint8_t> tree = image(20, 20, 8);
    tree[2] = 200;  // claims 20 x 200 pixels in an 808-byte buffer
    write("tree1.mdt", mdtFile(tree));
    std::vector<uint8_t> sheet;
    for (int k = 0; k < kPlayerFrames; ++k) {
        std::vector<uint8_t> frame = image(16, 16, 50);
        if (k == 5) frame[0] = static_cast<uint8_t>(64 * 8);  // 64 wide: 1024 pixels in 256
        sheet.insert(sheet.end(), frame.begin(), frame.end());
    }
    write("guy.mdt", mdtFile(sheet));
    LoadTiles();
    const uint8_t* t = tileImage(imgTree1);
    EXPECT_LE(4u + size_t(imageWidth(t)) * imageHeight(t), kTileFiles[imgTree1].capacity);
    EXPECT_EQ(imageWidth(t), 20);
    const uint8_t* f = playerSheet(5);
    EXPECT_LE(4 + imageWidth(f) * imageHeight(f), kPlayerFrameBytes);
    EXPECT_EQ(imageWidth(playerSheet(4)), 16) << "its neighbours are untouched";
    EXPECT_EQ(imageHeight(playerSheet(6)), 16);
    drawImage(0, 0, t, drawOpaque);
    drawImage(0, 0, f, drawTransparent);
}
