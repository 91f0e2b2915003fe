// tests/platform/picture_fit_test.cpp - where the window puts the 320x200 picture: 4:3, or whole factors closest to it.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_video.h"

namespace {

using platform::detail::pickIntegerFactors;
using platform::detail::pictureRect;
using platform::detail::PictureRect;

// The expected rectangle lists x, y, w and h, and the text in what labels the row's failures.
struct FitCase {
    const char* what;
    int outW, outH;
    bool integerScale;
    PictureRect expected;
};

TEST(PictureFit, ThePictureInEachOutput) {
    // At 1080 high, 4:3 gives 1080 * 4 / 3 = 1440 wide, and the 480 left over splits into 240 a
    // side. With whole factors the same output has room for 6 x 5, but 4 x 5 makes 1280x1000, a
    // ratio of 1.28 and 4% off 4:3. At 640x400 both 1 x 1 and 2 x 2 give 1.6, so the larger is
    // taken. A picture larger than its output gets negative offsets: (100 - 320) / 2 = -110.
    const FitCase cases[] = {
        {"4:3 in a wide screen: full height, bars at the sides",
         1920,
         1080,
         false,
         {240, 0, 1440, 1080}},
        {"4:3 in a tall screen: full width, bars above and below",
         1280,
         1024,
         false,
         {0, 32, 1280, 960}},
        {"4:3 in an exact 4:3 window", 960, 720, false, {0, 0, 960, 720}},
        {"whole factors 5 x 6 are exactly 4:3", 1600, 1200, true, {0, 0, 1600, 1200}},
        {"within 5% of 4:3 the largest picture (4 x 5) wins",
         1920,
         1080,
         true,
         {320, 40, 1280, 1000}},
        {"no factors near 4:3: the closest, the larger on a tie", 640, 400, true, {0, 0, 640, 400}},
        {"an output smaller than the picture keeps factor 1, centred",
         100,
         100,
         true,
         {-110, -50, 320, 200}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRect r = pictureRect(c.outW, c.outH, 320, 200, c.integerScale);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

TEST(PictureFit, IntegerFactorsNeverExceedTheOutput) {
    // The sweep starts at 320x200 because a smaller output keeps factor 1 and is then exceeded.
    for (int outW = 320; outW <= 3840; outW += 97) {
        for (int outH = 200; outH <= 2160; outH += 89) {
            int a = 0, b = 0;
            pickIntegerFactors(outW, outH, 320, 200, a, b);
            // A factor of 0 would pass the upper bounds below, so it is ruled out first.
            ASSERT_GE(a, 1);
            ASSERT_GE(b, 1);
            EXPECT_LE(320 * a, outW) << outW << "x" << outH;
            EXPECT_LE(200 * b, outH) << outW << "x" << outH;
        }
    }
}

}  // namespace
