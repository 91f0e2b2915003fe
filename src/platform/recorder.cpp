// platform/recorder.cpp - a session's recording (its seed, clock, keys, held runs and screen hashes)
// and the checks of a replay against the recording it plays.
#include "platform/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/input_script.h"
#include "platform/pad.h"

namespace platform::detail {

namespace {

// A recording in progress: the held keys of the run since the last line, and its length.
std::FILE* gRecord = nullptr;
std::string gRecordPath;
int gRecordError = 0;  // the first error writing it, 0 while every byte went out
unsigned gRunHeld = 0;
long gRunCount = 0;
bool gPolledEmpty = false;  // a key poll found nothing since the last retrace or key read
bool gKeyInRun = false;     // a key was read since the held keys last changed
TimeOfDay gRecordStart{};
PadMap gRecordMap = defaultPadMap();  // the pad table a replay of the lines so far plays with

// The checks of a replay.
ScriptChecks gChecks;
bool gReplaying = false;
bool gDiverged = false;

void recordLine(const std::string& line) {
    if (gRecord && std::fprintf(gRecord, "%s\n", line.c_str()) < 0 && gRecordError == 0)
        gRecordError = errno;
}

// Ends the run of retraces with one held state: "wait N" or "hold KEYS N" (a hold of 0 retraces
// keeps the keys held until the game's next input point).
void flushRun() {
    if (gRunCount == 0 && gRunHeld == 0) return;
    // A run longer than a line may count goes out as lines of a day each, which play back the same.
    for (; gRunCount > kMostRetracesOnALine; gRunCount -= kMostRetracesOnALine)
        recordLine(gRunHeld == 0 ? "wait " + std::to_string(kMostRetracesOnALine)
                                 : "hold " + nameOfHeld(gRunHeld) + " " +
                                       std::to_string(kMostRetracesOnALine));
    if (gRunHeld == 0)
        recordLine("wait " + std::to_string(gRunCount));
    else
        recordLine("hold " + nameOfHeld(gRunHeld) + " " + std::to_string(gRunCount));
    gRunCount = 0;
}

std::string hex(uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The line of a pad press with this action: a button the replay's table gives it to, bound first
// ("padbind") when none is (a pad of another layout, or a rebound button).
std::string padLine(int action) {
    for (int b = 0; b < kPadButtonCount; ++b)
        if (gRecordMap.action[b] == action) return std::string("pad ") + padButtonName(b);
    int button = kPadRightShoulder;
    for (int b = 0; b < kPadButtonCount; ++b)
        if (defaultPadMap().action[b] == action) button = b;
    gRecordMap.action[button] = action;
    recordLine(std::string("padbind ") + padButtonName(button) + " " + padActionName(action));
    return std::string("pad ") + padButtonName(button);
}

}  // namespace

bool openRecording(const std::string& path, uint32_t seed, const TimeOfDay& start) {
    gRecord = std::fopen(path.c_str(), "w");
    if (!gRecord) {
        std::fprintf(stderr, "gloomfen: cannot write the recording %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    gRecordPath = path;
    gRecordStart = start;
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", gRecordStart.year,
                  gRecordStart.month, gRecordStart.day, gRecordStart.hour, gRecordStart.minute,
                  gRecordStart.second);
    recordLine("# Gloomfen session recording: gloomfen --replay FILE plays it back and checks it.");
    recordLine("seed " + std::to_string(seed));
    recordLine(std::string("#@time ") + when);
    return true;
}

void expectReplay() { gReplaying = true; }

bool closeRecording(uint32_t retraces) {
    if (!gRecord) return true;
    flushRun();
    recordLine("#@final " + std::to_string(retraces) + " " + hex(screenHash()));
    if (std::fflush(gRecord) != 0 && gRecordError == 0) gRecordError = errno;
    if (std::fclose(gRecord) != 0 && gRecordError == 0) gRecordError = errno;
    gRecord = nullptr;
    if (gRecordError == 0) return true;
    reportIncompleteFile(gRecordPath, gRecordError);
    return false;
}

bool replayDiverged(uint32_t retraces) {
    // A replay always ends with a verdict: it matched, it diverged (said where, when it happened),
    // or the recording ends before the line that closes every whole recording.
    if (!gReplaying || gDiverged) return gDiverged;
    if (!gChecks.hasFinal) {
        std::fprintf(stderr,
                     "replay failed: the recording is incomplete (it has no #@final line)\n");
        gDiverged = true;
    } else if (gChecks.finalRetrace != retraces || gChecks.finalHash != screenHash()) {
        std::fprintf(stderr,
                     "replay diverged: the recording ended at retrace %u with another screen\n",
                     gChecks.finalRetrace);
        gDiverged = true;
    } else {
        std::fprintf(stderr, "replay matches the recording (%u retraces)\n", retraces);
    }
    return gDiverged;
}

// The recording is a run of retraces for each held state the game could see, and the keys it
// read between them; the held keys can change only at the game's input points.
void noteHeldNow() {
    if (!gRecord) return;
    const unsigned held = heldArrowMask();
    if (held != gRunHeld) {
        flushRun();
        gRunHeld = held;
        gKeyInRun = false;
    }
}

void noteKeyRead(const std::string& key, int padAction) {
    if (!gRecord) return;
    if (gPolledEmpty && gRunCount > 0) {
        // The key was read by a later poll of the pass than the first, which found nothing (a
        // battle started by the step after the main loop's poll): a run of no retraces after the
        // retraces' run tells the playback to give the key to that later poll.
        flushRun();
        recordLine(gRunHeld == 0 ? std::string("wait 0") : "hold " + nameOfHeld(gRunHeld) + " 0");
    } else if (gRunCount > 0 || gKeyInRun || gPolledEmpty) {
        flushRun();
    }
    // Else the held keys changed at this very poll (a pad button that holds and types at once) or
    // at the retrace before it, and nothing was polled since: the key goes first, and the run of
    // the new held keys follows it, so a playback gives the key to this poll and holds the keys
    // from it on.
    gPolledEmpty = false;
    gKeyInRun = true;
    if (padAction >= 0) {
        recordLine(padLine(padAction));
    } else {
        const std::string name = nameOfKey(key);
        if (!name.empty()) recordLine("key " + name);
    }
    noteHeldNow();
}

// A press that typed nothing changes only the on-screen keyboard: its line goes where it came,
// between the runs of retraces, and a replay works the panel there.
void notePadPress(int action) {
    if (!gRecord) return;
    flushRun();
    recordLine(padLine(action));
}

void noteEmptyPoll() {
    if (!gRecord) return;
    noteHeldNow();
    gPolledEmpty = true;
}

void recordRetrace(uint32_t retrace) {
    gPolledEmpty = false;
    if (gRecord) {
        ++gRunCount;
        noteHeldNow();
        if (retrace % kRetraceHz == 0) {
            recordLine("#@hash " + std::to_string(retrace) + " " + hex(screenHash()));
            if (std::fflush(gRecord) != 0 && gRecordError == 0) gRecordError = errno;
        }
    }
    if (gReplaying && !gDiverged) {
        auto it = gChecks.hashes.find(retrace);
        if (it != gChecks.hashes.end() && it->second != screenHash()) {
            gDiverged = true;
            std::fprintf(stderr, "replay diverged from the recording at retrace %u\n", retrace);
        }
    }
}

bool recordingActive() { return gRecord != nullptr; }
TimeOfDay recordingStartTime() { return gRecordStart; }

void setReplayChecks(const ScriptChecks& checks) { gChecks = checks; }

}  // namespace platform::detail
