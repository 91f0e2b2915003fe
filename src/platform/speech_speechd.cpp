// platform/speech_speechd.cpp - the speech library the game speaks through on the desktop: libspeechd,
// speech-dispatcher's client, one connection for the whole run.
#include <libspeechd.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/speech.h"

namespace platform {

namespace {

SPDConnection* gConnection = nullptr;

// The messages speech-dispatcher has said it finished (spoken to the end or stopped): its
// notifications come on libspeechd's own thread.
std::mutex gEndedLock;
std::set<long> gEnded;

void messageEnded(size_t message, size_t, SPDNotificationType) {
    const std::lock_guard<std::mutex> hold(gEndedLock);
    gEnded.insert(long(message));
}

bool speechdOpen(int rate, const std::string& voice, std::string& problem) {
    char* error = nullptr;
    gConnection = spd_open2("gloomfen", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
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
    gConnection->callback_end = messageEnded;
    gConnection->callback_cancel = messageEnded;
    spd_set_notification_on(gConnection, SPD_END);
    spd_set_notification_on(gConnection, SPD_CANCEL);
    spd_set_voice_rate(gConnection, rate);
    if (!voice.empty()) spd_set_synthesis_voice(gConnection, voice.c_str());
    return true;
}

long speechdSay(const std::string& text) {
    if (!gConnection) return -1;
    const int id = spd_say(gConnection, SPD_MESSAGE, text.c_str());
    return id < 0 ? -1 : long(id);
}

// A letter gives no message number to follow: it counts as finished at once.
long speechdLetter(const std::string& letter) {
    if (!gConnection) return -1;
    return spd_char(gConnection, SPD_MESSAGE, letter.c_str()) < 0 ? -1 : 0;
}

void speechdCancel() {
    if (gConnection) spd_cancel(gConnection);
}

bool speechdFinished(long message) {
    if (message <= 0) return true;
    const std::lock_guard<std::mutex> hold(gEndedLock);
    return gEnded.count(message) > 0;
}

void speechdClose() {
    if (gConnection) spd_close(gConnection);
    gConnection = nullptr;
}

void speechdLanguage(const std::string& code) {
    if (gConnection) spd_set_language(gConnection, code.c_str());
}

}  // namespace

const SpeechLibrary& realSpeechLibrary() {
    static const SpeechLibrary speechd = {speechdOpen,    speechdSay,      speechdLetter,
                                          speechdCancel,  speechdFinished, speechdClose,
                                          speechdLanguage};
    return speechd;
}

}  // namespace platform
