// platform/recorder.h - a session's recording and the checks of a replay, as the platform drives them (inside the platform only).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace platform::detail {

// Opens the recording and writes its head (the seed and the clock it starts with); false, after
// one line on stderr, when it cannot.
bool openRecording(const std::string& path, uint32_t seed, const TimeOfDay& start);
void expectReplay();  // this run plays a recording back: its checks apply
// At the end of the run, before the backend's last work: the recording's last line, then every
// byte flushed and the file closed, each step checked. A recording that did not reach its file
// whole is removed (a replay of it could only fail), and so said: false then.
bool closeRecording(uint32_t retraces);
// After it: the replay's verdict on stderr (matched, diverged, or the recording incomplete); true
// when the replay failed.
bool replayDiverged(uint32_t retraces);
// The recording's part of a retrace, held keys already taken.
void recordRetrace(uint32_t retrace);

}  // namespace platform::detail
