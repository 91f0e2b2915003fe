// platform/backend.h - what each host backend provides, and the services they share (inside the platform only).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform::detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool start(const Options& opts) = 0;
    virtual void shutdown() = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    virtual void openScreen(ScreenMode mode) = 0;
    virtual void present() = 0;  // show the screen source now
    virtual void pumpEvents() = 0;
    // The oldest typed key and the pad action that typed it (-1: a key of the keyboard or a
    // script); false when none. The dispatcher notes what the game read for the recording.
    virtual bool popTypedKey(std::string& key, int& padAction) = 0;
    virtual bool isHeld(int scanCode) = 0;
    virtual void waitForNextRetrace() = 0;  // returns with the held keys taken for this retrace
    // The wait of a game loop whose key poll found nothing: the rule every host keeps.
    // - First, what was drawn is shown, at most once a retrace.
    // - Then the host may sleep only when the game is settled (the dispatcher says so): the poll
    //   before this one found nothing too, and between the two the game read no key, drew nothing
    //   and waited for no retrace; a loop that also waits for retraces (the map's) is settled
    //   only at rest: no key or button holds a game key and its last two passes left the same
    //   picture. So every loop makes one whole pass after whatever woke it (a key read, a picture
    //   drawn, a song asked for after the poll, as the title asks) before the game sleeps.
    // - A sleep ends at the first host event, or at the next thing due on the host's clock (the
    //   picture's presentation, a held pad direction's repeat, a note in the title bar); never
    //   later. Unsettled, idle returns at once.
    // The headless host never sleeps; where its script has run out it asks its live source for
    // more input, or ends the run, only once the game owes no pass (gameOwesAPass).
    virtual void idle(bool settled) = 0;
    // Whether a key or button that holds a game key is down now, or was at the last retrace.
    virtual bool holdingKeyDown() { return false; }
    virtual TimeOfDay now() = 0;
    virtual void lockAudio() {}
    virtual void unlockAudio() {}
    virtual void beep() {}  // a host whose sound does not pass the mixer sounds the beep itself
    // From any thread: the host's wait for an event ends at once (the data folder's watcher saw a
    // save), so the game's next pass takes it up.
    virtual void wake() {}
    // Last work before the program ends (final shots, audio files); false when a file it writes
    // did not reach the disk whole (said on stderr, the partial file removed).
    virtual bool finish() { return true; }
};

struct ScreenSource;
// A window looking on while the headless host plays a replay: opened with the window's scale
// (false, after one line on stderr, when it cannot), then shown at every retrace. The headless
// host reaches it only through these, and so needs no window library of its own.
struct ReplayViewer {
    bool (*open)(int scale);
    void (*show)(const ScreenSource& source);
};

// The game read a key and has neither polled in vain nor waited for a retrace since: its loop
// still has a pass to make before anything may wait for the player.
bool gameOwesAPass();

// Starts the run on a host of the caller's (a test's fake), as start() does with the chosen one.
bool startWith(Backend* backend, const Options& opts);

// The desktop build has the SDL2 and headless backends; the browser build has the page's alone.
Backend* makeSdlBackend();
Backend* makeHeadlessBackend(const ReplayViewer& viewer);
Backend* makeWebBackend();
ReplayViewer windowReplayViewer();  // the SDL host's window for replays

// What the window host answers before any backend starts, for the settings file and the search
// for the game's data. Host keys are the window library's key codes; a key that types a character
// has that character's code (lower case for letters).
int32_t hostKeyFromName(const std::string& name);  // 0: no key of that name
bool hostKeyReserved(int32_t key);                 // the host's own (screenshots), not bindable
// A problem that stops the game before its window opens, shown in a box on the desktop as well as
// on stderr (which the caller has written).
void showStartProblem(const std::string& text);

// --watch: starts watching the folder for saved files, calling wake from the watcher's thread
// after each; false after one line on stderr when the host cannot watch it.
bool startDataWatch(const std::string& folder, void (*wake)());
// Whether files were saved that the game has not taken yet: a host must not sleep then, since the
// wake-up for them may already have been taken by an earlier poll.
bool dataFilesPending();

// The end of a run in two steps, each done once however many ways out reach it: the run's files
// (the recording's last line, the backend's finish, a replay's verdict), which need neither the
// display nor the sound device; then the host itself closed.
void finishRunFiles();
void releaseHost();

// The array last handed to present(); pixels is nullptr before the first one. The drawing count
// goes up whenever the game draws into it or changes the palette (screenChanged), or another array
// is handed over: a window shows a new picture only when the count has moved since its last one.
struct ScreenSource {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    const Rgb6* palette = nullptr;
    uint64_t drawings = 0;
};
const ScreenSource& screenSource();
uint64_t screenHash();                          // of the source's pixels and palette
bool writeScreenShot(const std::string& path);  // the source as a PNG, palette applied
// The source as a new PNG: base.png, else base-2.png, base-3.png ..., the first name under which
// nothing exists. Created exclusively, so no file or link already there (one that leads nowhere
// included) is ever written through. The name written, "" on failure (said on stderr).
std::string writeNewScreenShot(const std::string& base);

// The save slot and the check of a save the shell registered: "" when there is none.
std::string saveFilePath();
std::string checkSaveFile(const std::string& path);

// The game's retrace: the 70 Hz refresh of its VGA screen mode, in virtual time or on the host's clock.
constexpr int kRetraceHz = 70;

// The registered mixer plus the beep, into frames of kAudioRate.
void mixAudio(int16_t* frames, int frameCount);

// Held arrow keys as bits, the form input scripts and recordings use.
enum : unsigned { kHoldUp = 1, kHoldDown = 2, kHoldLeft = 4, kHoldRight = 8 };
struct HeldArrow {
    int scanCode;
    unsigned bit;
};
constexpr HeldArrow kHeldArrows[] = {
    {kScanUp, kHoldUp}, {kScanDown, kHoldDown}, {kScanLeft, kHoldLeft}, {kScanRight, kHoldRight}};
unsigned heldArrowMask();

// What the game did, for recordings and replays. The dispatcher notes the keys read, the empty
// polls and the retraces; the player's input the pad presses that typed nothing.
void noteHeldNow();  // at every input point, after the backend brought its held keys up to date
// A key the game read; padAction: the pad action that typed it (-1: a key of the keyboard or a script).
void noteKeyRead(const std::string& key, int padAction = -1);
void notePadPress(int action);  // a pad press that typed nothing (it worked the on-screen keyboard)
void noteKeyboardLayout(PanelLayout layout);       // the on-screen keyboard changed its layout
void noteEmptyPoll();                              // a key poll that found no key
void noteRetrace(uint32_t retrace);                // after the retrace, held keys already taken
void reseed(uint32_t seed);                        // a "seed" line of a script
void setForcedSeed(uint32_t seed);                 // the seed a headless run starts with
std::string resolvePath(const std::string& path);  // relative to the folder the program started in
const std::string& launchDir();                    // that folder
struct ScriptChecks;
void setReplayChecks(const ScriptChecks& checks);
bool recordingActive();
// Says in one line that a file the run writes did not reach the disk whole (error: errno, or 0
// for the PNG encoder's own failure), and removes it; anything but a regular file is left alone.
void reportIncompleteFile(const std::string& path, int error);
// A screenshot an input script asked for could not be written (said already): the run fails.
void noteShotFailed();
TimeOfDay recordingStartTime();

}  // namespace platform::detail
