// tests/platform/speech_test.cpp - the words handed to speech-dispatcher (through a recording fake) and to the text log.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/speech.h"
#include "scratch_files.h"

namespace {

// The calls the game made of the speech library, one word each: "open 20 en", "cancel", ... Every
// message it was given has finished unless it is in playing().
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}
bool& serverThere() {
    static bool there = true;
    return there;
}
int& answersLeft() {
    static int left = 1000;
    return left;
}
std::vector<long>& playing() {
    static std::vector<long> list;
    return list;
}
long& lastId() {
    static long id = 0;
    return id;
}

bool fakeOpen(int rate, const std::string& voice, std::string& problem) {
    calls().push_back("open " + std::to_string(rate) + " " + voice);
    if (!serverThere()) problem = "no socket";
    return serverThere();
}
long fakeSay(const std::string& text) {
    calls().push_back("say " + text);
    return answersLeft()-- > 0 ? ++lastId() : -1;
}
long fakeLetter(const std::string& letter) {
    calls().push_back("letter " + letter);
    return answersLeft()-- > 0 ? ++lastId() : -1;
}
void fakeCancel() {
    calls().push_back("cancel");
    playing().clear();
}
bool fakeFinished(long id) {
    return std::find(playing().begin(), playing().end(), id) == playing().end();
}
void fakeClose() { calls().push_back("close"); }

class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls().clear();
        serverThere() = true;
        answersLeft() = 1000;
        playing().clear();
        lastId() = 0;
        platform::speechLibrary = {fakeOpen,   fakeSay,      fakeLetter,
                                   fakeCancel, fakeFinished, fakeClose};
    }
    void TearDown() override {
        platform::closeWords();
        platform::speechLibrary = platform::realSpeechLibrary();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(SpeechTest, UtterancesBecomeOneMessageEachLettersAsLetters) {
    platform::Options opts;
    opts.speech = true;
    opts.speechRate = -40;
    opts.speechVoice = "en-gb";
    ASSERT_TRUE(platform::openWords(opts));
    EXPECT_TRUE(platform::wordsWanted());
    platform::sayLines({"New Game", "Load Game"}, false);
    platform::sayLines({"B"}, true);
    platform::sayLines({}, true);  // the player moved on: only the voice stops
    platform::closeWords();
    EXPECT_EQ(calls(), (Calls{"open -40 en-gb", "say New Game. Load Game", "cancel", "letter B",
                              "cancel", "close"}));
}

// Messages whose words left the screen stop; the voice stops only all at once, so a message still
// on the screen that was cut with them is said again, and one already finished is not.
TEST_F(SpeechTest, OnlyMessagesGoneFromTheScreenStop) {
    platform::Options opts;
    opts.speech = true;
    ASSERT_TRUE(platform::openWords(opts));
    auto say = [](unsigned number, const std::string& line, std::vector<unsigned> gone) {
        platform::SpokenMessage m;
        m.lines = {line};
        m.number = number;
        m.gone = std::move(gone);
        platform::sayMessage(m);
    };
    say(1, "Your Status:", {});
    say(2, "You hit Rat,5 dmg.", {});
    say(3, "Rat hit's you,3 dmg.", {});
    playing() = {2, 3};  // the first was heard
    say(4, "1: Rat /3", {1});
    EXPECT_EQ(calls().back(), "say enemy 1, Rat, 3 hit points") << "nothing gone was playing";
    playing() = {3, 4};
    say(5, "You slained your enemies!", {3});
    platform::closeWords();
    EXPECT_EQ(calls(),
              (Calls{"open 0 ", "say Your Status:", "say You hit Rat,5 damage.",
                     "say Rat hits you,3 damage.", "say enemy 1, Rat, 3 hit points", "cancel",
                     "say enemy 1, Rat, 3 hit points", "say You slained your enemies!", "close"}));
}

// One table of readings for the voice; the lines of a screen joined into one message, with no
// pause where a window wrapped a sentence.
TEST(SpeechReading, VoiceReadingsAndJoins) {
    struct Case {
        std::vector<std::string> lines;
        const char* spoken;
    };
    const Case cases[] = {
        {{"= 450"}, "gold 450"},
        {{"Hp:90/100"}, "hit points 90 of 100"},
        {{"Hit Points:87/100", "Gold:450"}, "Hit points 87 of 100. Gold 450"},
        {{"You hit Mountain Ogre,12 dmg."}, "You hit Mountain Ogre,12 damage."},
        {{"1: Mountain Ogre /30"}, "enemy 1, Mountain Ogre, 30 hit points"},
        {{"A) Fight", "B) Run"}, "A, Fight. B, Run"},
        {{"A) Full Potion -50 gold"}, "A, Full Potion, 50 gold"},
        {{"The elder of Marrowby has called on", "you, warrior. No steel of the smithy",
          "can bite through dragon scale. But the", "old songs tell of a Dragon Spear, and"},
         "The elder of Marrowby has called on you, warrior. No steel of the smithy can bite "
         "through dragon scale. But the old songs tell of a Dragon Spear, and"},
        {{"Tell me of the treasures", "Where do I begin?"},
         "Tell me of the treasures. Where do I begin?"},
        {{"a"}, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::spokenText(c.lines), c.spoken);
    // The screen's own text is kept: the readings are the voice's alone.
    EXPECT_EQ(platform::speechReading("Name: Bo"), "Name: Bo");
}

// In a pack's language the readings follow the pack's screens and say the pack's words: the
// patterns are made from the translated texts (their signs taken as letters), and a reading may
// put the values in another order. Without the translator they are English again.
TEST(SpeechReading, ReadingsInThePacksLanguage) {
    platform::setTranslator([](const std::string& english) -> std::string {
        static const std::map<std::string, std::string> pack = {
            {"Hp:%s/%s", "LP (%s/%s)"},
            {"hit points %1$s of %2$s", "von %2$s noch %1$s Lebenspunkte"},
            {"Gold:%s", "Or:%s"},
            {"Gold %s", "Or %s"},
            {"gold %s", "or %s"},
            {"enemy %1$s, %2$s, %3$s hit points", "Feind %1$s, %2$s, %3$s Lebenspunkte"},
            {"Keyboard open, %s", "Tastatur offen, %s"}};
        const auto found = pack.find(english);
        return found == pack.end() ? english : found->second;
    });
    struct Case {
        const char* line;
        const char* spoken;
    };
    const Case cases[] = {
        {"LP (90/100)", "von 100 noch 90 Lebenspunkte"},
        {"LP 90/100", "LP 90/100"},  // the brackets are letters of the pattern
        {"Hp:90/100", "Hp:90/100"},  // the English panel is not this pack's
        {"Or:450", "Or 450"},
        {"= 450", "or 450"},
        {"1: Bergoger /30", "Feind 1, Bergoger, 30 Lebenspunkte"},
        {"A) Kämpfen", "A, Kämpfen"},
        {"Großer Trank    -50 Gold", "Großer Trank   , 50 Gold"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::speechReading(c.line), c.spoken) << c.line;
    EXPECT_EQ(platform::saidWords(platform::Said::keyboardOpen, "A"), "Tastatur offen, A");
    EXPECT_EQ(platform::saidWords(platform::Said::keyboardClosed), "Keyboard closed");
    platform::setTranslator(nullptr);
    EXPECT_EQ(platform::speechReading("Hp:90/100"), "hit points 90 of 100");
    EXPECT_EQ(platform::saidWords(platform::Said::keyboardOpen, "A"), "Keyboard open, A");
}

TEST_F(SpeechTest, WithoutAServerOrWhenItStopsTheGameSaysSoOnceAndGoesOn) {
    platform::Options opts;
    opts.speech = true;
    serverThere() = false;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(platform::openWords(opts));
    platform::sayLines({"Nobody hears this"}, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloomfen: speech-dispatcher cannot be reached (no socket); the game goes on without "
              "speech\n");
    EXPECT_FALSE(platform::wordsWanted());
    EXPECT_EQ(calls(), Calls{"open 0 "});
    platform::closeWords();

    serverThere() = true;
    answersLeft() = 0;
    calls().clear();
    ASSERT_TRUE(platform::openWords(opts));
    testing::internal::CaptureStderr();
    platform::sayLines({"Heard", "Lost"}, false);
    platform::sayLines({"Never sent"}, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloomfen: speech-dispatcher stopped answering; the game goes on without speech\n");
    EXPECT_EQ(calls(), (Calls{"open 0 ", "say Heard. Lost", "close"}));
}

TEST_F(SpeechTest, TheTextLogHasEveryLineAfterItsRetraceAndNeedsNoServer) {
    support::ScratchFolder scratch("textlog");
    ASSERT_TRUE(scratch.made());
    platform::Options opts;
    opts.textLog = scratch.file("words.txt");
    ASSERT_TRUE(platform::openWords(opts));
    platform::sayLines({"Game Saved!"}, false);
    platform::sayLines({"Marrowby", "Hit points 90 of 100"}, true);
    // Closed before the file is read back. The 0 before each line is the retrace count, as no
    // retrace passes in this test.
    platform::closeWords();
    EXPECT_EQ(support::readFile(opts.textLog),
              "0 Game Saved!\n0 Marrowby\n0 Hit points 90 of 100\n");
    EXPECT_TRUE(calls().empty());

    // A log that cannot be written is named, and the game does not start.
    opts.textLog = scratch.file("no-such-folder/words.txt");
    testing::internal::CaptureStderr();
    // Unlike a missing speech server, a log that fails to open makes openWords() return false.
    EXPECT_FALSE(platform::openWords(opts));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the text log"),
              std::string::npos);
}

}  // namespace
