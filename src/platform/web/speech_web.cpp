// platform/web/speech_web.cpp - the speech library in a browser: none; the text channel still reaches
// the text log, and --speech says once that there is no speech server here.
#include "platform/speech.h"

namespace platform {

namespace {
bool noServer(int, const std::string&, std::string& problem) {
    problem = "the browser version has no speech server";
    return false;
}
long nothingSaid(const std::string&) { return -1; }
bool allFinished(long) { return true; }
void nothing() {}
}  // namespace

const SpeechLibrary& realSpeechLibrary() {
    static const SpeechLibrary none = {noServer, nothingSaid, nothingSaid,
                                       nothing,  allFinished, nothing};
    return none;
}

}  // namespace platform
