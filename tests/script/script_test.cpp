// tests/script/script_test.cpp - dialogue pages: addressing, drawing, the answer keys and how a script ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "script/pages.h"
#include "script/script.h"
#include "script_harness.h"
#include "sound/music.h"
#include "sound/sound.h"

namespace {

// Plays dialogue scripts from files with a fixed list of keys, then checks the screens kept at
// each key and the screen left at the end. Most tests go through play(), which sets the script's
// name, feeds the keys and hands back the KeyFeed; textAt() then reads text and colour at the
// positions below. SetUp fills the screen with colour 5 first, so that the window, a cleared
// screen and an untouched map give different pixels. Tests that need a changing file, empty polls
// or another sound library fill a KeyFeed themselves and must set scriptName before the run.
constexpr int kTextX = 43;
const int kLineY[] = {32, 42, 52, 62, 72};
const int kAnswerY[] = {102, 112, 122};

// runWithKeys is handed a function without arguments, so the file name reaches runScript through
// this variable. It has to be set before every run, or the previous script plays again.
std::string scriptName;
void runNamedScript() { runScript(scriptName); }

// Runs a fixture script with the given keys; every key must be taken and no more asked for.
KeyFeed play(const std::string& file, std::vector<std::string> keys) {
    // Scripts are named without a folder, so the fixture folder has to be the current one for the
    // whole run.
    InFolder in(fixtureFolder());
    KeyFeed feed;
    feed.keys = std::move(keys);
    scriptName = file;
    EXPECT_TRUE(runWithKeys(feed, runNamedScript)) << file << ": the script wanted more keys";
    // The check above only fails when keys run short. This one catches the opposite: a script that
    // ended early and left keys unread.
    EXPECT_EQ(feed.taken, feed.keys.size()) << file;
    return feed;
}

class Script : public ::testing::Test {
protected:
    void SetUp() override {
        ::openScreen(platform::ScreenMode::Game);
        loadReadableFont();
        // Something on the screen, so that clearing and leaving can be told apart.
        drawBox(0, 0, 319, 199, 5, true);
    }
};

TEST_F(Script, PageWithoutAnswersEndsAtAnyKeyAndClearsTheScreen) {
    for (const std::string& key : {std::string("x"), kEnter, kEscape, kUp}) {
        // The key before this one left the screen black, so colour 5 has to be painted again or
        // the check outside the frame would fail from the second key on.
        SetUp();
        KeyFeed feed = play("one-page.npc", {key});
        ASSERT_EQ(feed.screenAtKey.size(), 1u);
        const ScreenText line = textAt(feed.screenAtKey[0], kTextX, kLineY[0]);
        EXPECT_EQ(line.text, "Only one page");
        EXPECT_EQ(line.colour, 15);
        // The window frame around it, the map (here colour 5) outside it.
        EXPECT_EQ(feed.screenAtKey[0][28 * 320 + 38], 200);
        // A pixel sits at y * 320 + x, so this is 27 * 320 + 38 = 8678, one row above the frame
        // pixel at 8998. Colour 5 here shows that drawing the window did not touch the map around
        // it.
        EXPECT_EQ(feed.screenAtKey[0][27 * 320 + 38], 5);
        EXPECT_TRUE(screenIsBlack()) << "after the key the whole screen is black";
    }
}

TEST_F(Script, EmptyLinesAreSkippedInTheirPlaces) {
    KeyFeed feed = play("skipped-line.npc", {kEnter});
    const std::vector<uint8_t>& shown = feed.screenAtKey[0];
    // The third line is empty but still takes up its row: "Line four" must be at y 62, not moved
    // up to 52.
    const char* expected[] = {"Line one", "Line two", "", "Line four", "Line five"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(textAt(shown, kTextX, kLineY[i]).text, expected[i]) << "line " << i + 1;
    // Lines and answers are not drawn elsewhere: only the panel between them.
    EXPECT_EQ(textAt(shown, kTextX, 82).text, "");
    EXPECT_EQ(textAt(shown, kTextX, kAnswerY[0]).text, "Fine");
}

// The highlight after the keys, read from the window a 0 target leaves on the screen.
TEST_F(Script, HighlightMovesWithinTheAnswersThatCanBeChosen) {
    struct Case {
        const char* file;
        std::vector<std::string> keys;
        int highlighted;   // 1..3
        int answersDrawn;  // how many answer rows show text
    };
    // The highlight starts on answer 1 and stops at both ends: five Downs reach 3 and stay there,
    // and four Ups from 3 stop at 1. Space chooses just as Enter does, while "x", Escape and the
    // two-byte "\xff" key neither move nor choose. In first-and-third.npc the empty second answer
    // blocks the way, so Downs leave the highlight on 1 although the third answer is drawn.
    const std::vector<Case> cases = {
        {"three-answers.npc", {kDown, kDown, kDown, kDown, kDown, kEnter}, 3, 3},
        {"three-answers.npc",
         {kDown, kDown, kDown, kDown, kDown, kUp, kUp, kUp, kUp, kEnter},
         1,
         3},
        {"three-answers.npc", {kDown, kEnter}, 2, 3},
        {"three-answers.npc", {kUp, kEnter}, 1, 3},
        {"three-answers.npc", {kDown, "x", kEscape, std::string("\xff") + "M", kSpace}, 2, 3},
        {"two-answers.npc", {kDown, kDown, kDown, kEnter}, 2, 2},
        {"two-answers.npc", {kDown, kUp, kUp, kSpace}, 1, 2},
        {"one-answer.npc", {kDown, kUp, kDown, kEnter}, 1, 1},
        {"first-and-third.npc", {kDown, kDown, kDown, kEnter}, 1, 3},
    };
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (const Case& c : cases) {
        SetUp();
        play(c.file, c.keys);
        std::string what =
            std::string(c.file) + " after " + std::to_string(c.keys.size()) + " keys";
        EXPECT_EQ(textAt(kTextX, kLineY[0]).colour, 15) << what << ": a 0 target leaves the window";
        for (int i = 0; i < 3; ++i) {
            // Without a screen argument textAt reads the screen as it is now, after the script has
            // ended, not one kept at a key.
            const ScreenText answer = textAt(kTextX, kAnswerY[i]);
            // answersDrawn is 3 for this file because its third row shows text, so the gap in the
            // second row needs its own test.
            const bool empty = std::string(c.file) == "first-and-third.npc" && i == 1;
            if (i >= c.answersDrawn || empty) {
                EXPECT_EQ(answer.text, "") << what << ": answer " << i + 1 << " is not drawn";
                continue;
            }
            EXPECT_EQ(answer.text, names[i]) << what;
            // The chosen answer is drawn in colour 239 and the others in 170; exactly one row may
            // have 239.
            EXPECT_EQ(answer.colour, i + 1 == c.highlighted ? 239 : 170)
                << what << ": answer " << i + 1;
        }
    }
}

TEST_F(Script, TargetsNameRecordsByTheirPosition) {
    // Item 1 of the records says 3, 1, 1; the answers lead to the 2nd and 3rd records.
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> firstLines;  // line 1 of the page shown at each key
        bool cleared;
    };
    // In the second case Down and Enter open record three, Enter takes its only answer back to
    // record one, and Down, Down, Enter choose the third answer, which ends the script with its
    // window still up. In the first case "x" ends a page without answers, which clears the screen.
    const std::vector<Case> cases = {
        {{kEnter, "x"}, {"Where to?", "Record two"}, true},
        {{kDown, kEnter, kEnter, kDown, kDown, kEnter},
         {"Where to?", "Where to?", "Record three", "Where to?", "Where to?", "Where to?"},
         false},
        {{kDown, kDown, kEnter}, {"Where to?", "Where to?", "Where to?"}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        KeyFeed feed = play("by-position.npc", c.keys);
        // Stops here when the counts differ, because the loop below indexes screenAtKey by the
        // expected list.
        ASSERT_EQ(feed.screenAtKey.size(), c.firstLines.size());
        for (size_t i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(textAt(feed.screenAtKey[i], kTextX, kLineY[0]).text, c.firstLines[i])
                << "key " << i;
        EXPECT_EQ(screenIsBlack(), c.cleared);
    }
}

TEST_F(Script, ANewPageRedrawsTheWindowAndOnlyItsOwnTexts) {
    // Page 3's one answer leads back to page 1, whose three answers must not leave page 3's behind.
    KeyFeed feed = play("by-position.npc", {kDown, kEnter, kEnter, kDown, kDown, kEnter});
    // Index 2 is the screen at the third key: Down and Enter have already been taken, so record
    // three is showing.
    const std::vector<uint8_t>& pageThree = feed.screenAtKey[2];
    EXPECT_EQ(textAt(pageThree, kTextX, kAnswerY[0]).text, "Back");
    EXPECT_EQ(textAt(pageThree, kTextX, kAnswerY[1]).text, "") << "page 1's second answer is gone";
    EXPECT_EQ(textAt(pageThree, kTextX, kAnswerY[0]).colour, 239);
    EXPECT_EQ(textAt(feed.screenAtKey[3], kTextX, kAnswerY[0]).text, "First");
}

TEST_F(Script, EveryPageIsReadAgainFromTheFile) {
    const std::string folder = freshFolder();
    InFolder in(folder);
    // A record is a number, five lines, then three pairs of answer and target. Here "On" leads to
    // record 2, which has no answers and so ends at the second key.
    writeFile("talk.npc", "1,Before,,,,,On,2,,0,,0\n1,Old page two,,,,,,0,,0,,0\n");
    KeyFeed feed;
    feed.keys = {kEnter, kSpace};
    // The file changes while page 1 is on the screen; page 2 must come from the new text.
    feed.onKey = [](size_t index) {
        if (index == 0)
            writeFile("talk.npc", "1,Before,,,,,On,2,,0,,0\n7,New page two,,,,,,0,,0,,0\n");
    };
    scriptName = "talk.npc";
    ASSERT_TRUE(runWithKeys(feed, runNamedScript));
    EXPECT_EQ(textAt(feed.screenAtKey[1], kTextX, kLineY[0]).text, "New page two");
}

TEST_F(Script, TargetBeyondTheEndShowsAnEmptyWindowEndedByAnyKey) {
    KeyFeed feed = play("beyond-end.npc", {kEnter, "q"});
    const std::vector<uint8_t>& empty = feed.screenAtKey[1];
    EXPECT_EQ(empty[28 * 320 + 38], 200) << "the window is drawn";
    // Every pixel inside the frame must be 0, about 25,000 of them. ASSERT stops at the first
    // wrong one instead of printing a failure for each.
    for (int y = 31; y <= 137; ++y)
        for (int x = 41; x <= 279; ++x)
            ASSERT_EQ(empty[size_t(y) * 320 + size_t(x)], 0) << x << "," << y;
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(Script, QuotedTextsKeepTheirCommas) {
    KeyFeed feed = play("quoted-commas.npc", {kEnter});
    const std::vector<uint8_t>& shown = feed.screenAtKey[0];
    EXPECT_EQ(textAt(shown, kTextX, kLineY[0]).text, "Hello, world");
    EXPECT_EQ(textAt(shown, kTextX, kLineY[1]).text, "Plain");
    EXPECT_EQ(textAt(shown, kTextX, kLineY[2]).text, "split")
        << "an unquoted comma starts the next item";
    EXPECT_EQ(textAt(shown, kTextX, kAnswerY[0]).text, "Go");
}

TEST_F(Script, NegativeTargetEndsTheScriptWithItsWindow) {
    play("negative-target.npc", {kEnter});
    // A target below 0 acts like 0: no other page is opened and the window stays for the caller.
    EXPECT_EQ(textAt(kTextX, kLineY[0]).text, "Going back");
    EXPECT_FALSE(screenIsBlack());
}

TEST_F(Script, MissingScriptIsAnEmptyWindowAndOneLineOnStderr) {
    testing::internal::CaptureStderr();
    KeyFeed feed = play("no-such-script.npc", {"a"});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no-such-script.npc"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // A file that cannot be read still gives a framed page without answers, so one key ends it and
    // the screen is cleared.
    EXPECT_EQ(feed.screenAtKey[0][28 * 320 + 38], 200);
    EXPECT_EQ(textAt(feed.screenAtKey[0], kTextX, kLineY[0]).text, "");
    EXPECT_TRUE(screenIsBlack());
}

// A sound library that only counts how often the music was pumped.
int musicPumps = 0;
// The comma expression counts the call and then returns 1. The count is a global because the
// library's entry is a plain function, which cannot carry state.
signed char countPump() { return ++musicPumps, 1; }
signed char quietSong(SongHandle) { return 1; }

TEST_F(Script, AnswerWaitsPumpTheMusicAndAPageWithoutAnswersDoesNot) {
    // Starts from the real library so that only the three entries replaced below differ.
    SoundLibrary counting = realSoundLibrary();
    counting.update = countPump;
    counting.playSong = quietSong;
    counting.stopSong = quietSong;
    soundLibrary = counting;
    musicMuted = 0;
    requestedSong = currentSong = 2;

    struct Case {
        const char* file;
        std::vector<std::string> keys;
        // For two keys and 3 empty polls, each key costs 4 polls, the last of which finds it, plus
        // one pump more: 2 * 5 = 10. The "z" keys choose nothing but cost the same, so three keys
        // give 15.
        int pumps;
    };
    // Three empty polls before each key: every poll pumps once, and each key once more.
    const Case cases[] = {
        {"one-page.npc", {"x"}, 0},
        {"three-answers.npc", {kDown, kEnter}, 2 * (4 + 1)},
        {"one-answer.npc", {"z", "z", kEnter}, 3 * (4 + 1)},
    };
    for (const Case& c : cases) {
        InFolder in(fixtureFolder());
        musicPumps = 0;
        KeyFeed feed;
        feed.keys = c.keys;
        feed.emptyPolls = 3;
        scriptName = c.file;
        EXPECT_TRUE(runWithKeys(feed, runNamedScript));
        EXPECT_EQ(musicPumps, c.pumps) << c.file;
    }
    // The library is a global shared with later tests. The checks in the loop are EXPECT, so this
    // line is reached even when one fails.
    soundLibrary = realSoundLibrary();
}

TEST(ScriptPages, HugePageNumbersReadOnlyTheFile) {
    ItemReader reader;
    reader.openText("1,A,,,,,x,2,,0,,0\n2,B,,,,,,0,,0,,0\n");
    // The text has two records, so reading has to give up at its end and return an empty page
    // rather than go on towards record 2147483647.
    ScriptPage page = readPage(reader, 2147483647);
    EXPECT_EQ(page.lines[0], "");
    EXPECT_FALSE(page.hasAnswers());
    // Reading moves the reader on through its text, so the text is opened again before each call.
    reader.openText("1,A,,,,,x,2,,0,,0\n2,B,,,,,,0,,0,,0\n");
    EXPECT_EQ(countPages(reader), 2);
    // A record cut short still counts, and its missing items read empty.
    reader.openText("1,A,,,,,x,2,,0,,0\n2,B,,,,,Go");
    EXPECT_EQ(countPages(reader), 2);
    reader.openText("1,A,,,,,x,2,,0,,0\n2,B,,,,,Go");
    page = readPage(reader, 2);
    EXPECT_EQ(page.lines[0], "B");
    EXPECT_EQ(page.answers[0], "Go");
    // A missing target reads as 0, which ends the script when that answer is chosen.
    EXPECT_EQ(page.targets[0], 0);
}

}  // namespace
