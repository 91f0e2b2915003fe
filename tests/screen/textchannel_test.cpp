// tests/screen/textchannel_test.cpp - what the text channel says of texts drawn, covered, recoloured and scrolled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/font.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/window.h"

namespace {

std::vector<Utterance>& heard() {
    static std::vector<Utterance> list;
    return list;
}
void record(const Utterance& u) { heard().push_back(u); }

// A font whose printable glyphs are solid blocks, a clean game screen, and a recording listener.
class TextChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(fontGlyphs, 0, sizeof fontGlyphs);
        for (int code = 33; code <= 126; ++code)
            for (int r = 1; r <= 8; ++r)
                for (int k = 1; k <= 6; ++k) fontGlyphs[code][r][k] = 1;
        screenWidth = 320;
        screenHeight = 200;
        clearScreen();
        heard().clear();
        addTextListener(record);
    }
    void TearDown() override { removeTextListeners(); }

    // What the next settle says: its lines, "!" first when it interrupts everything, "x" when it
    // stops messages whose words all left the screen.
    std::vector<std::string> settle() {
        heard().clear();
        settleScreenText();
        std::vector<std::string> lines;
        for (const Utterance& u : heard()) {
            if (u.interrupt) lines.push_back("!");
            if (!u.gone.empty()) lines.push_back("x");
            lines.insert(lines.end(), u.lines.begin(), u.lines.end());
        }
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TextChannelTest, NewTextIsSaidOnceInReadingOrder) {
    // A window's texts go in drawing order, the window by where it stands among the others.
    drawFrame(40, 100, 260, 190);
    drawText("Gold:450", 14, 43, 130, 1);
    drawText("A) Full Potion", 15, 43, 110, 1);
    drawText("Title", 15, 20, 5, 2);
    drawText("Foot", 15, 20, 195, 1);
    EXPECT_EQ(settle(), (Lines{"Title", "Gold:450", "A) Full Potion", "Foot"}));
    EXPECT_EQ(settle(), Lines{});  // nothing changed
    drawText("Gold:450", 14, 43, 130, 1);
    drawText("Gold:450", 7, 43, 130, 1);  // redrawn, even in another colour: the same words
    EXPECT_EQ(settle(), Lines{});
    drawText("Gold:400", 14, 43, 130, 1);
    // New words where others stood are said; the rest of the screen's message goes on.
    EXPECT_EQ(settle(), (Lines{"Gold:400"}));
}

TEST_F(TextChannelTest, CoveredTextGoesAndIsSaidWhenItComesBack) {
    drawText("You hit Rat,5 dmg.", 15, 15, 125, 1);
    drawText("Poisoned!", 4, 120, 164, 1);
    EXPECT_EQ(settle(), (Lines{"You hit Rat,5 dmg.", "Poisoned!"}));
    // A box over one cell of the first text takes it away: nothing is said, and the voice goes on
    // with the message, half of which still shows.
    drawBox(20, 126, 21, 127, 0, true);
    EXPECT_EQ(settle(), Lines{});
    drawText("You hit Rat,5 dmg.", 15, 15, 125, 1);
    EXPECT_EQ(settle(), Lines{"You hit Rat,5 dmg."});
    // The map view drawn over everything leaves nothing to say, and stops what was said of it.
    std::memset(screenPixels, 3, 320 * 200);
    waitRetrace();
    EXPECT_EQ(settle(), Lines{"x"});
    drawText("Poisoned!", 4, 120, 164, 1);
    EXPECT_EQ(settle(), Lines{"Poisoned!"});
}

TEST_F(TextChannelTest, AnswersAreSaidWithTheirPageAndTheHighlightEachTimeItMoves) {
    auto page = [](const char* line, int chosen) {
        drawFrame(38, 28, 282, 140);
        drawText(line, 15, 43, 32, 1);
        const char* answers[] = {"Next page", "Back", "Close help"};
        for (int i = 0; i < 3; ++i)
            drawEntry(answers[i], i + 1 == chosen ? 239 : 170, 43, 102 + 10 * i, i + 1 == chosen);
    };
    page("HELP - Keys", 1);
    EXPECT_EQ(settle(), (Lines{"HELP - Keys", "Next page", "Back", "Close help", "Next page"}));
    const char* answers[] = {"Next page", "Back", "Close help"};
    auto highlight = [&](int chosen) {
        for (int i = 0; i < 3; ++i)
            drawEntry(answers[i], i + 1 == chosen ? 239 : 170, 43, 102 + 10 * i, i + 1 == chosen);
    };
    highlight(2);
    EXPECT_EQ(settle(), (Lines{"!", "Back"}));
    highlight(2);  // Down at the last answer: nothing moved, nothing said
    EXPECT_EQ(settle(), Lines{});
    highlight(3);
    EXPECT_EQ(settle(), (Lines{"!", "Close help"}));
    // The next page has the same answers: they are said with it all the same.
    page("HELP - Quitting", 1);
    EXPECT_EQ(settle(),
              (Lines{"x", "HELP - Quitting", "Next page", "Back", "Close help", "Next page"}));
    // A sheet opened over part of the screen says only itself: the answers are not drawn again.
    drawFrame(1, 1, 315, 25);
    drawText("Status / Weapons", 9, 20, 5, 1);
    EXPECT_EQ(settle(), Lines{"Status / Weapons"});
}

TEST_F(TextChannelTest, AWindowDrawnAgainWithLessOnItSaysItsFirstLine) {
    auto turn = [](bool secondEnemy) {
        drawFrame(1, 1, 318, 192);
        drawText(" A BATTLE APPROCHES...", 4, 10, 10, 1);
        drawText("1: Rat /5", 4, 165, 35, 1);
        if (secondEnemy) drawText("2: Rat /3", 4, 165, 45, 1);
    };
    turn(true);
    EXPECT_EQ(settle(), (Lines{"A BATTLE APPROCHES...", "1: Rat /5", "2: Rat /3"}));
    turn(false);
    EXPECT_EQ(settle(), (Lines{"x", "A BATTLE APPROCHES..."}));
}

TEST_F(TextChannelTest, PrintedRowsAreReadAsLinesWithoutBlockGraphics) {
    setTextColour(1);
    for (int column = 1; column <= 40; ++column) {
        setTextCursor(1, column);
        printText(std::string(1, char(219)), true);
    }
    setTextColour(7, 0);
    setTextCursor(3, 1);
    printText("FontLoad    : ", false);
    printText("Done!", true);
    printText("Press Any key", true);
    EXPECT_EQ(settle(), (Lines{"FontLoad : Done!", "Press Any key"}));
    // A line end on the last row scrolls the grid up: the top row leaves the screen, the other
    // texts move with it and stay said.
    setTextCursor(25, 1);
    printText("Last row", true);
    EXPECT_EQ(settle(), (Lines{"x", "Last row"}));
    EXPECT_EQ(settle(), Lines{});
    printText("", true);
    printText("After the scroll", false);
    EXPECT_EQ(settle(), Lines{"After the scroll"});
}

TEST_F(TextChannelTest, WordsAreSaidAfterWhatTheScreenShowedAndInterrupt) {
    drawText("Game Saved!", 15, 130, 60, 1);
    sayWords({"Marrowby", "\x01\x02"});
    ASSERT_EQ(heard().size(), 2u);
    EXPECT_EQ(heard()[0].lines, Lines{"Game Saved!"});
    EXPECT_FALSE(heard()[0].interrupt);
    EXPECT_EQ(heard()[1].lines, Lines{"Marrowby"});
    EXPECT_TRUE(heard()[1].interrupt);
}

TEST_F(TextChannelTest, WithoutAListenerNothingIsKept) {
    removeTextListeners();
    drawText("Unheard", 15, 10, 10, 1);
    EXPECT_FALSE(textChannelOn());
    addTextListener(record);
    EXPECT_EQ(settle(), Lines{});
    drawText("Heard", 15, 10, 30, 1);
    EXPECT_EQ(settle(), Lines{"Heard"});
}

TEST_F(TextChannelTest, WithoutAListenerThePlacesOfTheTextsShowingAreKeptInDrawingOrder) {
    removeTextListeners();
    keepTextPlaces(true);
    EXPECT_FALSE(textChannelOn());  // nothing is said, and the reading keys stay keys
    drawText("Hp:90/100", 15, 145, 140, 1);
    drawText("Gold:450", 14, 43, 130, 1);
    drawText("Gone", 15, 10, 10, 1);
    drawText("   ", 15, 10, 60, 1);  // sets no pixel: nothing to read
    drawFrame(5, 5, 60, 30);         // covers "Gone"
    settleScreenText();
    const std::vector<platform::TextPlace> places = shownTextPlaces();
    ASSERT_EQ(places.size(), 2u);
    // Each the pixels it set: six columns and eight rows of block a character.
    EXPECT_EQ(std::vector<int>({places[0].left, places[0].top, places[0].right, places[0].bottom}),
              std::vector<int>({145, 141, 145 + 9 * 6 - 1, 148}));
    EXPECT_EQ(places[1].left, 43);
    EXPECT_EQ(places[1].top, 131);
    // A listener that comes now hears what is drawn from then on, not what was kept before it.
    addTextListener(record);
    drawText("Heard", 15, 10, 90, 1);
    EXPECT_EQ(settle(), Lines{"Heard"});
    keepTextPlaces(false);
}

}  // namespace
