// tests/shell/speech_heard_test.cpp - the whole game spoken to a fake voice that takes real time to speak,
// as speech-dispatcher does: every line of every screen heard to its end by a player who listens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/live_input.h"
#include "platform/speech.h"
#include "scratch_files.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// The voice speaks a character every kCharTime of wall-clock time, one message after another; a
// message is heard whole, cut (stopped while it was being spoken) or dropped (stopped before it
// began).
constexpr auto kCharTime = std::chrono::milliseconds(2);

struct Message {
    long id;
    std::string text;
    Clock::time_point start, end;
};

struct Voice {
    std::deque<Message> queue;  // being spoken, then waiting
    std::vector<std::string> heard;
    long lastId = 0;
    std::string reportPath;

    // What has been spoken by now is heard.
    void advance() {
        const Clock::time_point now = Clock::now();
        while (!queue.empty() && queue.front().end <= now) {
            heard.push_back("whole " + queue.front().text);
            queue.pop_front();
        }
    }
    long queueUp(const std::string& text) {
        advance();
        const Clock::time_point now = Clock::now();
        const Clock::time_point start = queue.empty() ? now : std::max(now, queue.back().end);
        queue.push_back({++lastId, text, start, start + kCharTime * long(text.size())});
        return lastId;
    }
    void stop() {
        advance();
        const Clock::time_point now = Clock::now();
        for (const Message& m : queue) {
            if (m.start <= now) {
                const auto spoken = size_t((now - m.start) / kCharTime);
                heard.push_back("cut " + m.text.substr(0, spoken) + "|" + m.text.substr(spoken));
            } else {
                heard.push_back("dropped " + m.text);
            }
        }
        queue.clear();
    }
    bool idle() {
        advance();
        return queue.empty();
    }
};

Voice& voice() {
    static Voice* v = new Voice;  // read at exit, after the statics are gone
    return *v;
}

bool voiceOpen(int, const std::string&, std::string&) { return true; }
long voiceSay(const std::string& text) { return voice().queueUp(text); }
void voiceCancel() { voice().stop(); }
bool voiceFinished(long id) {
    voice().advance();
    const auto& q = voice().queue;
    return std::none_of(q.begin(), q.end(), [&](const Message& m) { return m.id == id; });
}
// The server goes on speaking what it was given after the game has gone.
void voiceClose() {
    while (!voice().idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void writeHeard() {
    voiceClose();
    if (std::FILE* f = std::fopen(voice().reportPath.c_str(), "w")) {
        for (const std::string& line : voice().heard) std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// The player: at each key the game waits for, the next of the keys, once the voice has finished
// (a listening player) or at once (an impatient one, for the first keys). Retraces pass as waits.
std::vector<std::string>& playerKeys() {
    static std::vector<std::string> keys;
    return keys;
}
size_t& impatientKeys() {
    static size_t n = 0;
    return n;
}
size_t& keysGiven() {
    static size_t n = 0;
    return n;
}
bool player(std::string& script, bool atRetrace) {
    if (atRetrace) {
        script += "wait 1\n";
        return true;
    }
    if (keysGiven() >= playerKeys().size()) return false;
    if (keysGiven() >= impatientKeys()) {
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
        while (!voice().idle() && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    script += playerKeys()[keysGiven()++] + "\n";
    return true;
}

// The child's game: the fake voice in the library's place, the player as the live input.
void playInChild(const std::vector<std::string>& keys, size_t impatient, const std::string& report,
                 const std::string& script, const std::string& saves) {
    voice().reportPath = report;
    std::atexit(writeHeard);  // after the game's own closing
    platform::speechLibrary = {voiceOpen,   voiceSay,      voiceSay,
                               voiceCancel, voiceFinished, voiceClose};
    playerKeys() = keys;
    impatientKeys() = impatient;
    platform::setLiveInput(player);
    const std::string data = GLOOMFEN_SOURCE_DIR "/data";
    const char* argv[] = {"gloomfen",     "--headless", "--speech",   "--input",
                          script.c_str(), "--data",     data.c_str(), "--save-dir",
                          saves.c_str(),  "--seed",     "1",          nullptr};
    gameMain(11, const_cast<char**>(argv));
}

// Plays the game with the fake voice in a child; what the voice did, one message a line.
std::vector<std::string> playHeard(const std::vector<std::string>& keys, size_t impatient) {
    support::ScratchFolder scratch("heard");
    EXPECT_TRUE(scratch.made());
    const std::string report = scratch.file("heard.txt");
    const std::string script = scratch.file("keys.txt");
    EXPECT_TRUE(support::writeFile(script, ""));
    const std::string saves = scratch.file("saves");
    EXPECT_EXIT(playInChild(keys, impatient, report, script, saves), ::testing::ExitedWithCode(0),
                "");
    std::vector<std::string> heard;
    std::istringstream in(support::readFile(report));
    for (std::string line; std::getline(in, line);) heard.push_back(line);
    return heard;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// From the loading screen to the first room: the title's New Game, the name, the intro's pages.
const std::vector<std::string> kToTheMap = {
    "key Enter", "key Enter", "type Bo",   "key Enter", "key Enter", "key Enter",
    "key Enter", "key Enter", "key Enter", "key Enter", "key Enter",
};

TEST(SpeechHeard, AListeningPlayerHearsEveryLineOfEveryScreenToItsEnd) {
    const std::vector<std::string> heard = playHeard(kToTheMap, 0);
    ASSERT_FALSE(heard.empty());
    std::string all;
    for (const std::string& line : heard) {
        EXPECT_EQ(line.rfind("whole ", 0), 0u) << "not heard to its end:\n" << joined(heard);
        all += line + "\n";
    }
    // The loading screen from its first line to its last, and the intro's first page.
    for (const char* words :
         {"Loading Gloomfen - Hollow Realm Tale III", "FontLoad : Done!", "Gloomfen is Loaded!",
          "Press Any key to Continue...", "The Gloomfen Team presents", "New Game",
          "ENTER YOUR NAME,WARRIOR.", "The elder of Marrowby has called on you, warrior.",
          "Marrowby, the warrior's house and the herbalist's shop"})
        EXPECT_NE(all.find(words), std::string::npos) << words << " not heard:\n" << all;
}

// A player who moves on before the voice has finished stops what left the screen, and only that:
// the loading screen is cut by the key that leaves it, and the title is heard whole.
TEST(SpeechHeard, WhatLeavesTheScreenStopsAndNothingElse) {
    const std::vector<std::string> heard = playHeard({"key Enter"}, 1);
    ASSERT_EQ(heard.size(), 2u) << joined(heard);
    EXPECT_EQ(heard[0].rfind("cut ", 0), 0u) << joined(heard);
    // Where the cut falls depends on how soon the key came; the words are the loading screen's.
    std::string loading = heard[0];
    loading.erase(std::remove(loading.begin(), loading.end(), '|'), loading.end());
    EXPECT_NE(loading.find("Loading Gloomfen"), std::string::npos) << joined(heard);
    EXPECT_EQ(heard[1].rfind("whole The Gloomfen Team presents", 0), 0u) << joined(heard);
}

}  // namespace
