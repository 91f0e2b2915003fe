// tests/platform/speech_test.cpp - the words handed to speech-dispatcher (through a recording fake) and to the text log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speech.h"
#include "scratch_files.h"

namespace {

// The calls the game made of the speech library, one word each: "open 20 en", "cancel", ...
std::vector<std::string>& calls() {
    // The fakes are plain functions and cannot carry a test's state, so it lives in statics that
    // tests reach and change through these references.
    static std::vector<std::string> list;
    return list;
}
// Whether fakeOpen() succeeds.
bool& serverThere() {
    static bool there = true;
    return there;
}
// How many more say and letter calls succeed; the two share one count. 1000 is simply more than a
// test here uses.
int& answersLeft() {
    static int left = 1000;
    return left;
}

// The call is noted before it can fail, so a failed attempt is in the list too. The problem text
// ends up in brackets in the game's message.
bool fakeOpen(int rate, const std::string& voice, std::string& problem) {
    calls().push_back("open " + std::to_string(rate) + " " + voice);
    if (!serverThere()) problem = "no socket";
    return serverThere();
}
bool fakeSay(const std::string& text) {
    calls().push_back("say " + text);
    // The count is tested before it drops: with 1 left, the first call succeeds and the second
    // fails.
    return answersLeft()-- > 0;
}
bool fakeLetter(const std::string& letter) {
    calls().push_back("letter " + letter);
    return answersLeft()-- > 0;
}
void fakeCancel() { calls().push_back("cancel"); }
void fakeClose() { calls().push_back("close"); }

class SpeechTest : public ::testing::Test {
protected:
    // The statics outlive each test, so they are reset here, and the fakes must be in place before
    // a test calls openWords().
    void SetUp() override {
        calls().clear();
        serverThere() = true;
        answersLeft() = 1000;
        platform::speechLibrary = {fakeOpen, fakeSay, fakeLetter, fakeCancel, fakeClose};
    }
    void TearDown() override {
        // Closing comes first, while the fakes are still in place; otherwise a session opened on
        // the fakes would be closed through the real library.
        platform::closeWords();
        platform::speechLibrary = platform::realSpeechLibrary();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(SpeechTest, UtterancesBecomeCallsInOrderLettersAsLetters) {
    platform::Options opts;
    opts.speech = true;
    opts.speechRate = -40;
    opts.speechVoice = "en-gb";
    ASSERT_TRUE(platform::openWords(opts));
    EXPECT_TRUE(platform::wordsWanted());
    // The second argument asks for the voice to be cut off first, which shows as a "cancel" ahead
    // of the new words. A line of one character goes out as a letter, so "B" is spelled rather
    // than read as a word.
    platform::sayLines({"New Game", "Load Game"}, false);
    platform::sayLines({"B"}, true);
    platform::sayLines({}, true);  // a screen gone: only the voice stops
    platform::closeWords();
    EXPECT_EQ(calls(), (Calls{"open -40 en-gb", "say New Game", "say Load Game", "cancel",
                              "letter B", "cancel", "close"}));
}

TEST_F(SpeechTest, WithoutAServerOrWhenItStopsTheGameSaysSoOnceAndGoesOn) {
    platform::Options opts;
    opts.speech = true;
    serverThere() = false;
    testing::internal::CaptureStderr();
    // A missing server is no reason to stop: openWords() still returns true, and only
    // wordsWanted() tells that nothing will be spoken.
    ASSERT_TRUE(platform::openWords(opts));
    platform::sayLines({"Nobody hears this"}, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloomfen: speech-dispatcher cannot be reached (no socket); the game goes on without "
              "speech\n");
    EXPECT_FALSE(platform::wordsWanted());
    // The line said after the failed open never reached the library, and no close follows an open
    // that failed.
    EXPECT_EQ(calls(), Calls{"open 0 "});
    platform::closeWords();

    serverThere() = true;
    // One answer: "Heard" succeeds, "Lost" fails and closes the library, and after that not even
    // the cancel for "Never sent" goes out.
    answersLeft() = 1;
    calls().clear();
    ASSERT_TRUE(platform::openWords(opts));
    testing::internal::CaptureStderr();
    platform::sayLines({"Heard", "Lost"}, false);
    platform::sayLines({"Never sent"}, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloomfen: speech-dispatcher stopped answering; the game goes on without speech\n");
    EXPECT_EQ(calls(), (Calls{"open 0 ", "say Heard", "say Lost", "close"}));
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
