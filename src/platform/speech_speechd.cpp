// platform/speech_speechd.cpp - the speech library the game speaks through on the desktop: libspeechd,
// speech-dispatcher's client, one connection for the whole run.
#include <libspeechd.h>

#include <cstdlib>

#include "platform/speech.h"

namespace platform {

namespace {

SPDConnection* gConnection = nullptr;

bool speechdOpen(int rate, const std::string& voice, std::string& problem) {
    char* error = nullptr;
    gConnection = spd_open2("gloomfen", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!gConnection) {
        // libspeechd's reason, on one line and without the empty tail it may end with
        problem = error ? error : "no connection";
        std::free(error);
        for (char& c : problem)
            if (c == '\n' || c == '\r') c = ' ';
        while (!problem.empty() && (problem.back() == ' ' || problem.back() == ':'))
            problem.pop_back();
        return false;
    }
    std::free(error);
    spd_set_voice_rate(gConnection, rate);
    if (!voice.empty()) spd_set_synthesis_voice(gConnection, voice.c_str());
    return true;
}

bool speechdSay(const std::string& text) {
    return gConnection && spd_say(gConnection, SPD_TEXT, text.c_str()) >= 0;
}

bool speechdLetter(const std::string& letter) {
    return gConnection && spd_char(gConnection, SPD_TEXT, letter.c_str()) >= 0;
}

void speechdCancel() {
    if (gConnection) spd_cancel(gConnection);
}

void speechdClose() {
    if (gConnection) spd_close(gConnection);
    gConnection = nullptr;
}

}  // namespace

const SpeechLibrary& realSpeechLibrary() {
    static const SpeechLibrary speechd = {speechdOpen, speechdSay, speechdLetter, speechdCancel,
                                          speechdClose};
    return speechd;
}

}  // namespace platform
