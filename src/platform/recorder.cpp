// platform/recorder.cpp - a session's recording (its seed, clock, keys, held runs and screen hashes)
// and the checks of a replay against the recording it plays.
#include "platform/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/input_script.h"
#include "platform/pad.h"
#include "platform/replay_verdict.h"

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
PanelLayout gRecordLayout = PanelLayout::Classic;  // and the on-screen keyboard's layout

// The checks of a replay.
ReplayVerdict gVerdict;
bool gReplaying = false;

void sayVerdict(const std::string& line) {
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string keyboardLine(PanelLayout layout) {
    ScriptCommand line{};
    line.op = ScriptOp::Keyboard;
    line.action = int(layout);
    return scriptLine(line);
}

void recordLine(const std::string& line) {
    if (gRecord && std::fprintf(gRecord, "%s\n", line.c_str()) < 0 && gRecordError == 0)
        gRecordError = errno;
}

// The line of a run of retraces with these keys held: "wait N" or "hold KEYS N".
std::string runLine(unsigned held, long count) {
    ScriptCommand run{};
    run.op = held == 0 ? ScriptOp::Wait : ScriptOp::Hold;
    run.held = held;
    run.count = count;
    return scriptLine(run);
}

// Ends the run of retraces with one held state (a hold of 0 retraces keeps the keys held until
// the game's next input point).
void flushRun() {
    if (gRunCount == 0 && gRunHeld == 0) return;
    // A run longer than a line may count goes out as lines of a day each, which play back the same.
    for (; gRunCount > kMostRetracesOnALine; gRunCount -= kMostRetracesOnALine)
        recordLine(runLine(gRunHeld, kMostRetracesOnALine));
    recordLine(runLine(gRunHeld, gRunCount));
    gRunCount = 0;
}

// The line of a pad press with this action: a button the replay's table gives it to, bound first
// ("padbind") when none is (a pad of another layout, or a rebound button).
std::string padLine(int action) {
    ScriptCommand press{};
    press.op = ScriptOp::Pad;
    press.button = -1;
    for (int b = 0; b < kPadButtonCount && press.button < 0; ++b)
        if (gRecordMap.action[b] == action) press.button = b;
    if (press.button < 0) {
        ScriptCommand bind{};
        bind.op = ScriptOp::PadBind;
        bind.button = kPadRightShoulder;
        for (int b = 0; b < kPadButtonCount; ++b)
            if (defaultPadMap().action[b] == action) bind.button = b;
        bind.action = action;
        gRecordMap.action[bind.button] = action;
        recordLine(scriptLine(bind));
        press.button = bind.button;
    }
    return scriptLine(press);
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
    recordLine("# Gloomfen session recording: gloomfen --replay FILE plays it back and checks it.");
    ScriptCommand seedLine{};
    seedLine.op = ScriptOp::Seed;
    seedLine.seed = seed;
    recordLine(scriptLine(seedLine));
    // A replay types on the layout named here; one without the line, on the classic layout.
    gRecordLayout = shownPanelLayout();
    recordLine(keyboardLine(gRecordLayout));
    recordLine(timeLine(gRecordStart));
    return true;
}

void expectReplay() { gReplaying = true; }

bool closeRecording(uint32_t retraces) {
    if (!gRecord) return true;
    flushRun();
    recordLine(finalLine(retraces, screenHash()));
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
    if (!gReplaying) return false;
    sayVerdict(gVerdict.end(retraces, screenHash()));
    return gVerdict.failed();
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
        recordLine(runLine(gRunHeld, 0));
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
    } else if (!nameOfKey(key).empty()) {
        ScriptCommand typed{};
        typed.op = ScriptOp::Key;
        typed.key = key;
        recordLine(scriptLine(typed));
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

void noteKeyboardLayout(PanelLayout layout) {
    if (!gRecord || layout == gRecordLayout) return;
    flushRun();
    gRecordLayout = layout;
    recordLine(keyboardLine(layout));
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
            recordLine(hashLine(retrace, screenHash()));
            if (std::fflush(gRecord) != 0 && gRecordError == 0) gRecordError = errno;
        }
    }
    if (gReplaying) sayVerdict(gVerdict.retrace(retrace, screenHash));
}

bool recordingActive() { return gRecord != nullptr; }
TimeOfDay recordingStartTime() { return gRecordStart; }

void setReplayChecks(const ScriptChecks& checks) { gVerdict = ReplayVerdict(checks); }

}  // namespace platform::detail
