// tests/platform/panel_tap_test.cpp - a tap on the on-screen keyboard types the key under it, as the pad presses that reach it would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/pad.h"

namespace {

using platform::detail::PadInput;

// The panel over the 320x200 picture: cells of 16x12 from (80, 132), five rows of ten.
int cellX(int column) { return 80 + column * 16 + 8; }
int cellY(int row) { return 132 + row * 12 + 6; }

// Presses as the pad gives them; returns what the last press typed.
std::string typeBy(PadInput& pad, const std::vector<int>& presses) {
    std::string typed;
    for (int action : presses) typed = pad.press(action);
    return typed;
}

struct TapCase {
    const char* what;
    int fromRow, fromColumn;  // where the highlight is before the tap (opens on A)
    int x, y;
    std::string typed;
    size_t presses;  // directions and the confirm
};

TEST(PanelTap, ATapTypesTheKeyUnderItByTheShortestPresses) {
    const TapCase cases[] = {
        {"the key the panel opens on", 1, 0, cellX(0), cellY(1), "A", 1},
        {"along the row", 1, 0, cellX(1), cellY(1), "B", 2},
        {"a row up and round the row's end", 1, 0, cellX(9), cellY(0), "0", 3},
        {"three rows down is two up, round the top, and round the row", 1, 0, cellX(7) + 7,
         cellY(4) - 5, "\r", 4},
        {"the wide Space key at its right edge", 1, 0, cellX(4) + 7, cellY(4), " ", 4},
        {"Del from the far end of the letters", 3, 9, cellX(5), cellY(4), "\b", 3},
    };
    for (const TapCase& c : cases) {
        PadInput pad;
        pad.press(platform::kPadKeyboard);
        for (int i = 0; i < c.fromColumn; ++i) pad.press(int(platform::GameKey::Right));
        for (int i = 1; i < c.fromRow; ++i) pad.press(int(platform::GameKey::Down));
        const int key = pad.panelKeyAt(c.x, c.y, 320, 200);
        ASSERT_GE(key, 0) << c.what;
        const std::vector<int> presses = pad.pressesToType(key);
        EXPECT_EQ(presses.size(), c.presses) << c.what;
        EXPECT_EQ(typeBy(pad, presses), c.typed) << c.what;
    }
}

TEST(PanelTap, NothingOutsideTheKeysOrWithThePanelClosed) {
    PadInput pad;
    EXPECT_EQ(pad.panelKeyAt(cellX(0), cellY(1), 320, 200), -1);  // closed
    EXPECT_TRUE(pad.pressesToType(10).empty());
    pad.press(platform::kPadKeyboard);
    for (auto [x, y] : {std::pair{cellX(0) - 9, cellY(1)},
                        {cellX(9) + 9, cellY(2)},
                        {cellX(3), cellY(0) - 7},
                        {cellX(3), cellY(4) + 7},
                        {5, 5}})
        EXPECT_EQ(pad.panelKeyAt(x, y, 320, 200), -1) << x << "," << y;
}

}  // namespace
