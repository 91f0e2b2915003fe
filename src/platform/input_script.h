// platform/input_script.h - input scripts: the typed keys, held keys and shots that drive a headless run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/pad.h"
#include "platform/platform.h"

namespace platform::detail {

// The most of an input script or recording that is read: a recording of a whole day's play is a
// few megabytes; the excess of a larger file reads as the end of it.
constexpr size_t kScriptFileLimit = size_t(64) << 20;
// The most retraces one hold, wait or padhold line counts: a day of play. A longer count is a bad
// line rather than a run that sits for hours on one line; a recording splits a longer run.
constexpr long kMostRetracesOnALine = long(kRetraceHz) * 60 * 60 * 24;

enum class ScriptOp { Seed, Key, Hold, Wait, Shot, Pad, PadHold, PadBind, ViewShot, Keyboard };

struct ScriptCommand {
    ScriptOp op;
    std::string key;    // Key: the typed-key text
    unsigned held = 0;  // Hold: arrow bits (kHoldUp ...)
    long count = 0;     // Hold, Wait: retraces
    uint32_t seed = 0;  // Seed
    std::string path;   // Shot, ViewShot
    int button = 0;     // Pad, PadHold, PadBind: the pad button (kPadA ...)
    int action = 0;     // PadBind: what the button does from here on; Keyboard: the PanelLayout
    int line = 0;
};

// What a recording says the replay must show: screen hashes at retraces, and at the end.
struct ScriptChecks {
    std::map<uint32_t, uint64_t> hashes;
    bool hasFinal = false;
    uint32_t finalRetrace = 0;
    uint64_t finalHash = 0;
    bool hasTime = false;
    TimeOfDay startTime{};
};

// The clock of a replay and of a recording: the moment of its time line plus seconds (of any
// count: no field of the moment overflows).
TimeOfDay addSeconds(const TimeOfDay& start, uint32_t seconds);

// Parses a whole script. On an error, message names the line and what is wrong.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands,
                      ScriptChecks& checks, std::string& message);

// The one line that reads back as this command: the line a recording writes for it.
std::string scriptLine(const ScriptCommand& c);
// A recording's check lines: the screen's hash at a retrace, its last screen, its clock's start.
std::string hashLine(uint32_t retrace, uint64_t hash);
std::string finalLine(uint32_t retraces, uint64_t hash);
std::string timeLine(const TimeOfDay& start);

// Key names: a single character, Enter, Escape, Space, Backspace, Tab, Up, Down, Left, Right,
// Home, End, PageUp, PageDown, Insert, Delete, F1..F10, or CodeN for the character of code N.
bool keyFromName(const std::string& name, std::string& key);
std::string nameOfKey(const std::string& key);  // the name a recording writes
std::string nameOfHeld(unsigned held);          // "Up+Right"

// Plays a script against the game's calls. Commands advance only at the game's input points:
// a key poll or a retrace wait. Shots and seeds run at the first input point that reaches them.
class ScriptRunner {
public:
    using ShotFn = std::function<void(const std::string& path)>;
    using SeedFn = std::function<void(uint32_t seed)>;

    ScriptRunner() = default;
    ScriptRunner(std::vector<ScriptCommand> commands, ShotFn shot, SeedFn seed);

    // The seed lines before the first key, hold or wait: the run's start seed (removed). The
    // keyboard lines among them set the on-screen keyboard's layout from the start (removed too).
    bool takeLeadingSeed(uint32_t& seed);

    // An input point: runs due shots and seeds and drops finished waits. False once the
    // script has ended (the run is over).
    bool settle();
    // Where "viewshot" lines write the picture as the player sees it (the on-screen keyboard over it).
    void setViewShot(ShotFn view) { view_ = std::move(view); }

    // A key poll. Gives the pending key, if any, and moves past it (padAction: the pad action
    // that typed it, -1 for a key line). Two empty polls without a
    // retrace between them mean the game is blocked waiting for a key: a running wait or hold
    // ends at once. Call only after settle() returned true.
    bool poll(std::string& key, int* padAction = nullptr);
    void retrace();                                       // one retrace passed
    void append(const std::vector<ScriptCommand>& more);  // lines given while the run goes on
    unsigned held() const;  // arrow bits held now, by hold lines and the pad
    bool ended() const { return pos_ >= commands_.size() && pending_.empty(); }
    const PadInput& pad() const { return pad_; }

private:
    bool timed(const ScriptCommand& c) const {
        return c.op == ScriptOp::Hold || c.op == ScriptOp::Wait || c.op == ScriptOp::PadHold;
    }
    void advance();  // past the current command, letting go of a pad button it held
    void padTyped(int action, const std::string& typed);  // a press's key to the pending keys
    void
    notePadPresses();  // the presses that typed nothing, at the front of the pending keys, to the recording
    void repeatHeld();  // a retrace of the current padhold
    struct PendingKey {
        std::string key;
        int action;
    };
    std::vector<ScriptCommand> commands_;
    size_t pos_ = 0;
    long done_ = 0;          // retraces counted by the current hold or wait
    int emptyPolls_ = 0;     // since the last retrace
    bool zeroOpen_ = false;  // the current hold or wait of no retraces has begun at an input point
    ShotFn shot_;
    SeedFn seed_;
    ShotFn view_;
    // The pad of "pad" lines: its table (changed by "padbind"), the model with its on-screen
    // keyboard, the keys a held button typed that no poll has read yet.
    PadMap map_ = defaultPadMap();
    PadInput pad_;
    bool padDown_ = false;  // the current padhold has pressed its button
    std::deque<PendingKey> pending_;
};

}  // namespace platform::detail
