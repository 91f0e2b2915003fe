// platform/speech.cpp - the game's words for players who cannot read the screen: spoken through
// speech-dispatcher (--speech) and written to a text log (--text-log), each line with its retrace.
#include "platform/speech.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::FILE* gLog = nullptr;
bool gSpeaking = false;
bool gOpened = false;

// A server that stops answering is given up once, with one line, and the game goes on silent.
void speechLost() {
    std::fprintf(
        stderr, "gloomfen: speech-dispatcher stopped answering; the game goes on without speech\n");
    speechLibrary.close();
    gSpeaking = false;
}

}  // namespace

SpeechLibrary speechLibrary = realSpeechLibrary();

bool openWords(const Options& opts) {
    if (gOpened) return true;
    if (!opts.textLog.empty()) {
        gLog = std::fopen(opts.textLog.c_str(), "w");
        if (!gLog) {
            std::fprintf(stderr, "gloomfen: cannot write the text log %s: %s\n",
                         opts.textLog.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (opts.speech) {
        std::string problem;
        gSpeaking = speechLibrary.open(opts.speechRate, opts.speechVoice, problem);
        if (!gSpeaking)
            std::fprintf(stderr,
                         "gloomfen: speech-dispatcher cannot be reached (%s); the game goes on "
                         "without speech\n",
                         problem.c_str());
    }
    gOpened = true;
    std::atexit(closeWords);
    return true;
}

bool wordsWanted() { return gLog || gSpeaking; }

void sayLines(const std::vector<std::string>& lines, bool interrupt) {
    if (gLog) {
        for (const std::string& line : lines)
            std::fprintf(gLog, "%u %s\n", retraceCount(), line.c_str());
        std::fflush(gLog);  // a game that is killed keeps what it said
    }
    if (!gSpeaking) return;
    if (interrupt) speechLibrary.cancel();
    for (const std::string& line : lines) {
        const bool ok = line.size() == 1 ? speechLibrary.sayLetter(line) : speechLibrary.say(line);
        if (!ok) {
            speechLost();
            return;
        }
    }
}

void closeWords() {
    if (gLog) std::fclose(gLog);
    gLog = nullptr;
    if (gSpeaking) speechLibrary.close();
    gSpeaking = false;
    gOpened = false;
}

}  // namespace platform
