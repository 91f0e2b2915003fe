// tests/shell/title_test.cpp - the title menu's drawing and keys, and the name taken from a typed line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "script_harness.h"
#include "shell/title.h"

namespace {

TEST(NameEntry, NameIsTheFirstItemOfTheTypedLine) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"Conan", "Conan"},
        {"   Conan", "Conan"},
        {"Conan,the bold", "Conan"},
        {"Conan the bold  ", "Conan the bold  "},
        {"Abcdefghijklmnopqrst", "Abcdefghijklmnopqrst"},  // 20 letters: the 13 are only advice
        {"", ""},
        {"     ", ""},
        {",Conan", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(nameFromLine(c.typed), c.name) << '"' << c.typed << '"';
}

TEST(NameEntry, RefusesOnlyTheDoubleQuote) {
    // The save file writes the name between double quotes and escapes nothing.
    EXPECT_FALSE(acceptNameChar('"'));
    for (char ch : std::string("aZ09 ,.!'-?")) EXPECT_TRUE(acceptNameChar(ch)) << ch;
}

const int kEntryY[] = {80, 100, 120, 140};
const char* const kEntries[] = {"New Game", "Load Game", "Help/Info", "Quit"};

// The entry drawn in the highlight colour on a screen, 0 when none or more than one is.
int highlightedEntry(const std::vector<uint8_t>& screen) {
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        const ScreenText entry = textAt(screen, 110, kEntryY[i]);
        EXPECT_EQ(entry.text, kEntries[i]);
        if (entry.colour == 239)
            found = found ? -1 : i + 1;
        else
            EXPECT_EQ(entry.colour, 170) << kEntries[i];
    }
    return found;
}

TEST(TitleScreen, DrawsTheMenuAndMovesRoundOnTypedArrows) {
    ::openScreen(platform::ScreenMode::Game);
    loadReadableFont();
    drawBox(0, 0, 319, 199, 5, true);
    KeyFeed feed;
    // The feed ends while the menu still waits: the title never returns on these keys.
    feed.keys = {kUp,   kDown, kDown, "a",  kEscape, kSpace, std::string("\xff") + "K",
                 kDown, kDown, kDown, kDown};
    EXPECT_FALSE(runWithKeys(feed, titleScreen));
    ASSERT_EQ(feed.screenAtKey.size(), feed.keys.size());
    // The highlight seen when each key was typed: the key before it has moved it.
    const int expected[] = {1, 4, 1, 2, 2, 2, 2, 2, 3, 4, 1};
    for (size_t i = 0; i < feed.keys.size(); ++i)
        EXPECT_EQ(highlightedEntry(feed.screenAtKey[i]), expected[i]) << "at key " << i;
    const std::vector<uint8_t>& shown = feed.screenAtKey[0];
    EXPECT_EQ(shown[70 * 320 + 65], 200) << "the menu's window";
    EXPECT_EQ(shown[0], 0) << "the screen was cleared first";
    EXPECT_EQ(textAt(shown, 100, 175).text, kContactLine);
    EXPECT_EQ(textAt(shown, 100, 175).colour, 2);
    EXPECT_EQ(textAt(shown, 85, 50).text, "Hollow Realm Tale III.");
    EXPECT_EQ(textAt(shown, 38, 5).text, kPresenterLine);
    // Scale 3 at y 26: the marker row of the glyphs is pixel rows 48..50, each cell 3 pixels wide.
    for (int x = 75; x < 75 + 8 * 18; x += 18)
        EXPECT_EQ(shown[49 * 320 + x], 2) << "GLOOMFEN at x " << x;
}

}  // namespace
