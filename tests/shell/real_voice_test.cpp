// tests/shell/real_voice_test.cpp - the game's words through a real voice: speech-dispatcher with its
// espeak-ng module, heard from a private PulseAudio's null sink, and the recording timed against
// espeak-ng speaking the same words by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/live_input.h"
#include "platform/speech.h"
#include "program_run.h"
#include "scratch_files.h"
#include "shell/startup.h"

namespace {

// The texts the game handed to speech-dispatcher, recorded on their way to the real library.
std::vector<std::string>& sent() {
    static std::vector<std::string>* list = new std::vector<std::string>;  // read at exit
    return *list;
}
std::string& sentPath() {
    static std::string* path = new std::string;
    return *path;
}
const platform::SpeechLibrary& real() { return platform::realSpeechLibrary(); }
bool passOpen(int rate, const std::string& voice, std::string& problem) {
    return real().open(rate, voice, problem);
}
long passSay(const std::string& text) {
    sent().push_back(text);
    return real().say(text);
}
long passLetter(const std::string& letter) {
    sent().push_back(letter);
    return real().sayLetter(letter);
}
void passCancel() { real().cancel(); }
bool passFinished(long id) { return real().finished(id); }
void passClose() { real().close(); }

void writeSent() {
    if (std::FILE* f = std::fopen(sentPath().c_str(), "w")) {
        for (const std::string& text : sent()) std::fprintf(f, "%s\n", text.c_str());
        std::fclose(f);
    }
}

// A listening player: each key once the voice has said everything (a minute at most).
std::vector<std::string>& keys() {
    static std::vector<std::string> list;
    return list;
}
size_t given = 0;
bool listeningPlayer(std::string& script, bool atRetrace) {
    if (atRetrace) {
        script += "wait 1\n";
        return true;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The first message may still be on its way to the server when the first poll comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (platform::speaking() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (given >= keys().size()) return false;
    script += keys()[given++] + "\n";
    return true;
}

void playAloud(const std::string& folder) {
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + folder + "/speechd.sock").c_str(), 1);
    sentPath() = folder + "/sent.txt";
    std::atexit(writeSent);
    platform::speechLibrary = {passOpen, passSay, passLetter, passCancel, passFinished, passClose};
    // The loading screen, the title's New Game, the name, and the intro's first page.
    keys() = {"key Enter", "key Enter", "type Bo", "key Enter"};
    platform::setLiveInput(listeningPlayer);
    const std::string script = folder + "/keys.txt", saves = folder + "/saves";
    if (!support::writeFile(script, "")) std::_Exit(5);
    const std::string data = GLOOMFEN_SOURCE_DIR "/data";
    const char* argv[] = {"gloomfen", "--headless", "--speech",   "--input",     script.c_str(),
                          "--data",   data.c_str(), "--save-dir", saves.c_str(), nullptr};
    gameMain(9, const_cast<char**>(argv));
}

// The seconds of sound in a WAV, every silence of more than 50 ms left out.
double voicedSeconds(const std::string& wav) {
    const support::ProgramRun run = support::runCommand(
        "sox " + support::shellQuote(wav) + " -n silence 1 0.05 1% -1 0.05 1% stat 2>&1");
    const size_t at = run.output.find("Length (seconds):");
    return at == std::string::npos ? -1 : std::atof(run.output.c_str() + at + 17);
}

TEST(RealVoice, TheLoadingScreenAndTheIntrosFirstPageAreHeardWhole) {
    support::ScratchFolder scratch("voice");
    ASSERT_TRUE(scratch.made());
    const std::string voice = support::shellQuote(GLOOMFEN_TEST_DIR "/fixtures/voice.sh");
    const support::ProgramRun start =
        support::runCommand("bash " + voice + " start " + support::shellQuote(scratch.path()));
    if (start.output.rfind("skip: ", 0) == 0) {
        std::printf("[ SKIPPED  ] %s", start.output.c_str());
        GTEST_SKIP() << start.output;
    }
    ASSERT_EQ(start.output, "ready\n");
    EXPECT_EXIT(playAloud(scratch.path()), ::testing::ExitedWithCode(0), "");
    support::runCommand("bash " + voice + " stop " + support::shellQuote(scratch.path()));

    // espeak-ng saying each text the game sent, at the speed the module speaks at rate 0.
    std::vector<std::string> texts;
    std::istringstream in(support::readFile(scratch.file("sent.txt")));
    for (std::string line; std::getline(in, line);) texts.push_back(line);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts.front().rfind("Loading Gloomfen", 0), 0u) << texts.front();
    EXPECT_NE(texts.front().find("Press Any key to Continue..."), std::string::npos);
    EXPECT_NE(texts.back().find("In Marrowby, the last village at the eastern edge of the "
                                "Fenlands, lives a young warrior: you."),
              std::string::npos)
        << texts.back();
    double alone = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string file = scratch.file("alone" + std::to_string(i));
        ASSERT_TRUE(support::writeFile(file + ".txt", texts[i]));
        support::runCommand("espeak-ng -v en -s 170 -f " + support::shellQuote(file + ".txt") +
                            " -w " + support::shellQuote(file + ".wav"));
        alone += voicedSeconds(file + ".wav");
    }
    const double heard = voicedSeconds(scratch.file("heard.wav"));
    std::printf("heard %.2f s of speech; espeak-ng alone says the same %zu texts in %.2f s\n",
                heard, texts.size(), alone);
    EXPECT_GT(alone, 10.0);
    EXPECT_NEAR(heard, alone, 0.2 * alone) << support::readFile(scratch.file("sent.txt"));
}

}  // namespace
