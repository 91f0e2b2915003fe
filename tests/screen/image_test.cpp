// tests/screen/image_test.cpp - the image and palette file reader: both headers, short, bad and
// over-long files, case-forgiving names, and the palette as the screen shows it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "scratch_test.h"
#include "screen/image.h"
#include "screen/screen.h"

namespace {

// Each test works in a fresh folder of its own, as the game works in its data folder.
class InFolder : public support::ScratchFolderTest {};

std::vector<uint8_t> header7(uint16_t length) {
    return {0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(length & 0xFF), uint8_t(length >> 8)};
}

std::vector<uint8_t> header5(uint32_t length) {
    return {0xFE, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
            uint8_t(length >> 24)};
}

std::vector<uint8_t> dataBytes(size_t n) {
    std::vector<uint8_t> d(n);
    for (size_t i = 0; i < n; ++i) d[i] = uint8_t(i * 13 + 1);
    return d;
}

TEST_F(InFolder, ImageFilesOfEveryShape) {
    constexpr uint8_t kGuard = 0xAA;
    const struct {
        const char* what;
        std::vector<uint8_t> header;
        size_t dataCount;  // data bytes present after the header
        size_t capacity;   // of the receiving buffer
        long stored;       // result, and how many bytes of the buffer change
    } cases[] = {
        {"7-byte header, length 404, 404 bytes", header7(404), 404, 500, 404},
        {"7-byte header cut after 100 data bytes", header7(404), 100, 500, 100},
        {"5-byte header with a 32-bit length", header5(70000), 70000, 80000, 70000},
        {"a length larger than the buffer", header5(1000), 1000, 50, 50},
        {"a 16-bit length larger than the buffer", header7(65535), 65535, 404, 404},
        {"a bad first byte", {0x00, 1, 2, 3, 4}, 20, 100, -1},
        {"an empty file", {}, 0, 100, -1},
        {"a header cut short", {0xFD, 0, 0}, 0, 100, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = c.header;
        const auto data = dataBytes(c.dataCount);
        file.insert(file.end(), data.begin(), data.end());
        write("image.mdt", file);
        std::vector<uint8_t> buffer(c.capacity + 64,
                                    kGuard);  // the guard shows any write past capacity
        EXPECT_EQ(loadImageFile("image.mdt", buffer.data(), c.capacity), c.stored) << c.what;
        const size_t changed = c.stored > 0 ? size_t(c.stored) : 0;
        for (size_t i = 0; i < changed; ++i)
            if (buffer[i] != data[i]) {
                ADD_FAILURE() << c.what << ": byte " << i << " not copied";
                break;
            }
        for (size_t i = changed; i < buffer.size(); ++i)
            if (buffer[i] != kGuard) {
                ADD_FAILURE() << c.what << ": byte " << i << " changed beyond the data";
                break;
            }
    }
}

TEST_F(InFolder, AMissingFileLeavesTheBufferAsItWas) {
    std::vector<uint8_t> buffer(16, 7);
    EXPECT_EQ(loadImageFile("nothere.mdt", buffer.data(), buffer.size()), -1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 7));
}

TEST_F(InFolder, NamesAreFoundWhateverTheirCase) {
    auto file = header7(8);
    for (uint8_t b : {16, 0, 1, 0, 9, 8, 7, 6}) file.push_back(b);
    write("GRASS1.MDT", file);
    uint8_t image[8] = {};
    EXPECT_EQ(loadImageFile("grass1.mdt", image, sizeof image), 8);
    EXPECT_EQ(imageWidth(image), 2);
    EXPECT_EQ(imageHeight(image), 1);
    EXPECT_EQ(image[5], 8);
}

TEST(ImageCapacity, AnImageNamingMorePixelsThanItsBufferIsCut) {
    const struct {
        int width, height;
        size_t capacity;
        bool unchanged;
        int widthAfter, heightAfter;
    } cases[] = {
        {20, 20, 404, true, 20, 20},     // a map tile exactly fills its buffer
        {20, 21, 404, false, 20, 20},    // one row too many
        {200, 200, 404, false, 200, 2},  // two of its rows fit
        {500, 3, 404, false, 0, 3},      // not one row fits: nothing is drawn
        {0, 5000, 404, true, 0, 5000},   // draws nothing anyway
        {16, 16, 260, true, 16, 16},    {16, 300, 260, false, 16, 16},
    };
    for (const auto& c : cases) {
        uint8_t image[4] = {uint8_t((c.width * 8) & 0xFF), uint8_t((c.width * 8) >> 8),
                            uint8_t(c.height & 0xFF), uint8_t(c.height >> 8)};
        EXPECT_EQ(clampImageToCapacity(image, c.capacity), c.unchanged)
            << c.width << "x" << c.height;
        EXPECT_EQ(imageWidth(image), c.widthAfter) << c.width << "x" << c.height;
        EXPECT_EQ(imageHeight(image), c.heightAfter) << c.width << "x" << c.height;
        EXPECT_LE(size_t(imageWidth(image)) * size_t(imageHeight(image)) + 4,
                  std::max<size_t>(c.capacity, 4))
            << c.width << "x" << c.height;
    }
}

// Reads back one pixel of a PNG written by the screenshot writer.
std::vector<uint8_t> pngPixel(const std::string& path, int x, int y) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return {};
    const size_t at = (size_t(y) * img.width + size_t(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TEST_F(InFolder, ThePaletteShowsSixBitValuesTimesFour) {
    std::vector<uint8_t> palette(1024, 0);
    const uint8_t entry1[4] = {63, 64, 127, 99};  // 64 and 127 keep only their low six bits
    const uint8_t entry2[4] = {10, 20, 30, 0};
    std::copy(entry1, entry1 + 4, palette.begin() + 4);
    std::copy(entry2, entry2 + 4, palette.begin() + 8);
    auto file = header7(1024);
    file.insert(file.end(), palette.begin(), palette.end());
    write("nmedia.pal", file);
    openScreen(platform::ScreenMode::Game);
    SetupPalette();
    EXPECT_EQ(screenPalette[1].r, 63);
    EXPECT_EQ(screenPalette[1].g, 0);
    EXPECT_EQ(screenPalette[1].b, 63);
    EXPECT_EQ(screenPalette[2].b, 30);
    EXPECT_EQ(screenPalette[15].r, 0);  // the file's black replaces the standard white
    screenPixels[0] = 1;
    screenPixels[1] = 2;
    ASSERT_TRUE(
        platform::detail::writePalettePng("shot.png", screenPixels, 320, 200, screenPalette));
    EXPECT_EQ(pngPixel("shot.png", 0, 0), (std::vector<uint8_t>{252, 0, 252}));
    EXPECT_EQ(pngPixel("shot.png", 1, 0), (std::vector<uint8_t>{40, 80, 120}));
}

TEST_F(InFolder, APaletteThatFailsToLoadIsAllBlack) {
    openScreen(platform::ScreenMode::Game);
    write("nmedia.pal", std::vector<uint8_t>{0x42, 1, 2, 3});
    SetupPalette();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(screenPalette[i].r + screenPalette[i].g + screenPalette[i].b, 0) << i;
        if (HasFailure()) break;
    }
}

}  // namespace
