// platform/speech.h - the game's words for players who cannot read the screen: spoken through
// speech-dispatcher (--speech) and written to a text log (--text-log), each line with its retrace.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The speech rate speech-dispatcher takes: -100 (slowest) to 100, 0 its default.
constexpr int kSlowestSpeech = -100;
constexpr int kFastestSpeech = 100;

// Opens what the options ask for: the text log (false, after one line on stderr, when it cannot be
// written) and the speech (when speech-dispatcher cannot be reached the game says so once on stderr
// and goes on without it). Both are closed when the program ends.
bool openWords(const Options& opts);
bool wordsWanted();  // a text log or a voice is open
// One utterance: interrupt stops the words still being spoken first. A line of one character is
// spoken as a letter ("a" as the letter, not the word).
void sayLines(const std::vector<std::string>& lines, bool interrupt);
void closeWords();

// The calls into speech-dispatcher go through this table. It holds libspeechd; a test puts a
// recording fake in its place (and realSpeechLibrary() back when it is done).
struct SpeechLibrary {
    // false, with the reason in problem, when no speech server can be reached
    bool (*open)(int rate, const std::string& voice, std::string& problem);
    bool (*say)(const std::string& text);  // false when the server stopped answering
    bool (*sayLetter)(const std::string& letter);
    void (*cancel)();
    void (*close)();
};
extern SpeechLibrary speechLibrary;
const SpeechLibrary& realSpeechLibrary();

}  // namespace platform
