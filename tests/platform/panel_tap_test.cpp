// tests/platform/panel_tap_test.cpp - a tap on the on-screen keyboard types the key under it, as the pad presses that reach it would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/pad.h"

namespace {

using platform::detail::PadInput;

// The panel over the 320x200 picture: cells of 16x12 from (80, 132), five rows of ten.
int cellX(int column) { return 80 + column * 16 + 8; }
// Adding 6, half a cell's height, puts the tap in the middle of a row: row 1 gives 150, inside its
// pixels 144 to 155. The tests add offsets to this to reach a key's edges or leave the panel.
int cellY(int row) { return 132 + row * 12 + 6; }

// Presses as the pad gives them; returns what the last press typed.
std::string typeBy(PadInput& pad, const std::vector<int>& presses) {
    // Each press overwrites the result, so the moves on the way leave nothing behind and an empty
    // list of presses gives an empty string.
    std::string typed;
    for (int action : presses) typed = pad.press(action);
    return typed;
}

// Shared by the tests of both layouts, which read the starting place differently: a Right moves by
// one key on the classic layout and by three keys on the names layout, so fromColumn counts keys
// in one and threes in the other.
struct TapCase {
    const char* what;
    int fromRow, fromColumn;  // where the highlight is before the tap (opens on A)
    int x, y;
    std::string typed;
    // An exact count, so a longer way to the same key fails even when it types the right
    // character.
    size_t presses;  // directions and the confirm
};

TEST(PanelTap, ATapTypesTheKeyUnderItByTheShortestPresses) {
    // The rows and the columns both wrap. Enter from A goes up to the digits, up again to the
    // bottom row, left round the row's end, then confirm: 4 presses, where going down would take
    // 5. The offsets of 7 and 5 pixels put taps near the edges of a cell, so the wide keys are
    // tried away from their middles.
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
        // The count starts at 1 because the panel opens on row 1: fromRow 3 sends two Downs, and
        // fromRow 1 sends none.
        for (int i = 1; i < c.fromRow; ++i) pad.press(int(platform::GameKey::Down));
        const int key = pad.panelKeyAt(c.x, c.y, 320, 200);
        // A miss is -1, and the test stops here so that it is not passed on as a key.
        ASSERT_GE(key, 0) << c.what;
        // The way is worked out from where the highlight stands now, so it must be asked for after
        // the moves above and before another press.
        const std::vector<int> presses = pad.pressesToType(key);
        EXPECT_EQ(presses.size(), c.presses) << c.what;
        EXPECT_EQ(typeBy(pad, presses), c.typed) << c.what;
    }
}

// The names layout: cells of 21x12 from (65, 132), five rows of nine in threes.
int namesCellX(int column) { return 65 + column * 21 + 10; }

TEST(PanelTap, OnTheNamesLayoutATapIsTheMovesToItsThreeAndTheButtonOfItsPlace) {
    using platform::GameKey;
    // A move here shifts the highlight by three keys and the button picks one of them, so S, the
    // middle of the last three, takes Left round the row's start and the middle button: 2 presses.
    // Enter from the middle three of the digits takes Up round the top, Right and a button: 3.
    const TapCase cases[] = {
        {"the left of the three the panel opens on", 2, 0, namesCellX(0), cellY(2), "A", 1},
        {"its right, by the right button", 2, 0, namesCellX(2), cellY(2), "N", 1},
        {"the next three round the row's start", 2, 0, namesCellX(7), cellY(2), "S", 2},
        {"Enter, two cells wide, round the top", 0, 1, namesCellX(8), cellY(4), "\r", 3},
    };
    for (const TapCase& c : cases) {
        PadInput pad;
        pad.setLayout(platform::PanelLayout::Names);
        pad.press(platform::kPadKeyboard);
        for (int i = 0; i < c.fromColumn; ++i) pad.press(int(GameKey::Right));
        // This layout opens on row 2, the middle one, so the starting row is reached upwards:
        // fromRow 0 sends two Ups.
        for (int i = 2; i > c.fromRow; --i) pad.press(int(GameKey::Up));
        const int key = pad.panelKeyAt(c.x, c.y, 320, 200);
        ASSERT_GE(key, 0) << c.what;
        const std::vector<int> presses = pad.pressesToType(key);
        EXPECT_EQ(presses.size(), c.presses) << c.what;
        EXPECT_EQ(typeBy(pad, presses), c.typed) << c.what;
    }
    PadInput pad;
    pad.setLayout(platform::PanelLayout::Names);
    pad.press(platform::kPadKeyboard);
    // The nine cells cover x from 65 to 253. These two taps fall at 61 and 256, just off either
    // end of a row that does have keys.
    EXPECT_EQ(pad.panelKeyAt(namesCellX(0) - 14, cellY(2), 320, 200), -1);
    EXPECT_EQ(pad.panelKeyAt(namesCellX(8) + 13, cellY(2), 320, 200), -1);
}

// What the buttons type on each layout, the panel opened first by the top button.
TEST(PanelKeys, EachLayoutTypesWithItsButtons) {
    using platform::GameKey;
    constexpr auto kClassic = platform::PanelLayout::Classic, kNames = platform::PanelLayout::Names;
    // On the names layout the left, middle and right buttons type the left, middle and right key
    // of the highlighted three. On the classic one the left button is Backspace, the middle
    // confirms and the right closes.
    constexpr int kX = int(GameKey::Talk), kA = int(GameKey::Confirm), kB = int(GameKey::Menu),
                  kY = platform::kPadKeyboard, kStart = platform::kPadMenuEnter,
                  kUp = int(GameKey::Up), kDown = int(GameKey::Down), kLeft = int(GameKey::Left),
                  kRight = int(GameKey::Right);
    struct Case {
        const char* what;
        platform::PanelLayout layout;
        std::vector<int> presses;
        std::string typed;
        bool open;  // the panel after them
    };
    // In the Backspace case X types A and the case drops to small. Down, Down, Left reach the
    // three with Delete, and X there empties the word. Up, Up, Right return to the opening three,
    // where X types a capital A again, giving "A\bA".
    const Case cases[] = {
        {"classic: Start closes as the right button does", kClassic, {kY, kStart}, "", false},
        {"classic: the right button closes", kClassic, {kY, kRight, kB}, "", false},
        {"classic: the left button is Backspace", kClassic, {kY, kX}, "\b", true},
        {"names: left, middle, right; small letters after the first",
         kNames,
         {kY, kX, kA, kB},
         "Ain",
         true},
        {"names: Start types Enter and closes", kNames, {kY, kB, kStart}, "N\r", false},
        {"names: the top button closes", kNames, {kY, kY}, "", false},
        {"names: Backspace to the word's start is capitals again",
         kNames,
         {kY, kX, kDown, kDown, kLeft, kX, kUp, kUp, kRight, kX},
         "A\bA",
         true},
        {"names: a Space starts a word",
         kNames,
         {kY, kX, kDown, kDown, kRight, kB, kUp, kUp, kA, kA},
         "A Ll",
         true},
        {"names: the case key still switches", kNames, {kY, kUp, kLeft, kB, kX}, "w", true},
    };
    for (const Case& c : cases) {
        PadInput pad;
        pad.setLayout(c.layout);
        std::string typed;
        // The results are joined here, unlike in typeBy, so a move or a closing button that types
        // something by mistake shows up in the string.
        for (int action : c.presses) typed += pad.press(action);
        EXPECT_EQ(typed, c.typed) << c.what;
        EXPECT_EQ(pad.panelOpen(), c.open) << c.what;
    }
    // Closed, Start is the game menu on either layout.
    for (auto layout : {kClassic, kNames}) {
        PadInput pad;
        pad.setLayout(layout);
        EXPECT_TRUE(pad.typesKey(kStart));
        // The expected key comes from the right button on a new pad, whose panel is also closed,
        // so the test does not spell out what the menu key types.
        EXPECT_EQ(pad.press(kStart), PadInput().press(kB));
    }
}

TEST(PanelTap, NothingOutsideTheKeysOrWithThePanelClosed) {
    PadInput pad;
    EXPECT_EQ(pad.panelKeyAt(cellX(0), cellY(1), 320, 200), -1);  // closed
    // With the panel closed there is no highlight to count moves from, so the list is empty, not a
    // lone confirm.
    EXPECT_TRUE(pad.pressesToType(10).empty());
    pad.press(platform::kPadKeyboard);
    // The keys cover x 80 to 239 and y 132 to 191. The first four points lie one or two pixels
    // beyond the left, right, top and bottom edges, at 79, 241, 131 and 193.
    for (auto [x, y] : {std::pair{cellX(0) - 9, cellY(1)},
                        {cellX(9) + 9, cellY(2)},
                        {cellX(3), cellY(0) - 7},
                        {cellX(3), cellY(4) + 7},
                        {5, 5}})
        EXPECT_EQ(pad.panelKeyAt(x, y, 320, 200), -1) << x << "," << y;
}

// The texts showing on the picture, as the game would tell of them.
std::vector<platform::TextPlace> gTexts;
// The platform calls this with no arguments, so a case hands over its texts through gTexts.
std::vector<platform::TextPlace> shownTexts() { return gTexts; }
// Every character becomes a full 8x8 block, so the first label pixel met in a scan is the block's
// top left corner.
const uint8_t* solidGlyph(uint8_t) {
    static const uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return kSolid;
}

struct PlaceCase {
    const char* what;
    std::vector<platform::TextPlace> texts;  // oldest first
    size_t newestClear;                      // how many of the newest the panel must leave clear
};

TEST(PanelTap, ThePanelKeepsClearOfTheNewestTextsAndATapFindsItsKeysThere) {
    std::vector<platform::TextPlace> fullScreen;
    for (int y = 5; y < 190; y += 10) fullScreen.push_back({10, y, 300, y + 7});
    fullScreen.push_back({95, 140, 250, 147});
    fullScreen.push_back({95, 150, 230, 157});
    const PlaceCase cases[] = {
        {"no texts", {}, 0},
        {"a line at the foot", {{43, 130, 100, 137}}, 1},
        {"a question at the top and the hit points at the foot",
         {{145, 140, 210, 147}, {110, 40, 210, 47}},
         2},
        {"lines all over, the last two at the foot", fullScreen, 2},
    };
    // The font and the text source belong to the platform, not to one pad, so they are set once
    // for all the cases and cleared at the end, before another test can draw with them.
    platform::setPanelFont(solidGlyph);
    platform::setTextPlaceSource(shownTexts);
    for (const PlaceCase& c : cases) {
        gTexts = c.texts;
        PadInput pad;
        pad.press(platform::kPadKeyboard);
        std::vector<uint8_t> picture(320 * 200, 0);
        pad.drawPanel(picture.data(), 320, 200);
        // The panel as drawn, and the highlighted key's label in it.
        int left = 320, top = 200, right = -1, bottom = -1, chosenX = -1, chosenY = -1;
        for (int i = 0; i < 320 * 200; ++i) {
            // The picture starts as all zeros, so a pixel that is not 0 was drawn by the panel and
            // widens its bounds.
            if (picture[size_t(i)] == 0) continue;
            left = std::min(left, i % 320);
            right = std::max(right, i % 320);
            top = std::min(top, i / 320);
            bottom = std::max(bottom, i / 320);
            // The scan runs row by row and keeps the first match. A match at index 3210 is x 10, y
            // 10, and the tap then goes to 13, 13, well inside the label.
            if (picture[size_t(i)] == 239 && chosenX < 0) {
                chosenX = i % 320 + 3;
                chosenY = i / 320 + 3;
            }
        }
        ASSERT_GE(chosenX, 0) << c.what;
        for (size_t n = 0; n < c.newestClear; ++n) {
            // Texts are stored oldest first, so n counts back from the end. newestClear must not
            // be more than the number of texts, or the unsigned index would wrap.
            const platform::TextPlace& t = c.texts[c.texts.size() - 1 - n];
            // The bounds include their last pixel, so two boxes are apart only when one ends
            // strictly before the other begins, on at least one axis.
            EXPECT_TRUE(t.right < left || t.left > right || t.bottom < top || t.top > bottom)
                << c.what << ": the text at (" << t.left << "," << t.top << ") is covered";
        }
        // The texts change after the panel was shown: a tap still finds the key the player saw.
        gTexts.push_back({0, 0, 319, 199});
        const int key = pad.panelKeyAt(chosenX, chosenY, 320, 200);
        ASSERT_GE(key, 0) << c.what;
        const std::vector<int> presses = pad.pressesToType(key);
        // The highlight has not moved since opening, so the tap needs the confirm alone.
        EXPECT_EQ(presses.size(), 1u) << c.what;
        EXPECT_EQ(typeBy(pad, presses), "A") << c.what;
    }
    platform::setTextPlaceSource(nullptr);
    platform::setPanelFont(nullptr);
}

}  // namespace
