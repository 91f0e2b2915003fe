// platform/player_input.h - the player's side of every live host: typed and held keys, the pads with their repeat and dead zone, the on-screen keyboard (inside the platform only).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pad.h"
#include "platform/platform.h"

namespace platform::detail {

// The left stick holds a direction beyond half its travel and lets go of it back inside a third,
// so a stick resting near the edge of the dead zone does not flicker (travel from -32768 to 32767).
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 10923;
enum StickAxis : int { kStickX, kStickY };

// A host turns its events into these calls and shows the picture it is handed; the keys the game
// types, the keys it holds and the pads' repeat are worked out here alone, the same in every host.
// Host keys are the host's key codes (hostKeyFromName gives the code of a key's name).
class PlayerInput {
public:
    // The game key of each host key (the settings' keys, else the built-in ones) and the settings'
    // pad tables.
    void bind(const Options& opts);

    // A key pressed (and again at each of the host's repeats): a bound game key types its key, or
    // works the open on-screen keyboard; an unbound key whose name is an extended key (Home, F1
    // ...) or a control key (Backspace, Tab) types that. A key that gives a character types it
    // through text() instead, and one pressed with the host's modifiers (Ctrl, Alt) types nothing;
    // either still holds its game key. True when the game took the key.
    enum class Typing { key, text, nothing };
    bool keyDown(int32_t key, const std::string& name, Typing typing);
    void keyUp(int32_t key);
    void releaseKeys();  // the host lost the keyboard: every key is let go
    // Typed text (UTF-8): letters keep their case; characters beyond Latin-1 have no code in the
    // game and are dropped, but for French's OE and oe, which the game keeps at 0x8C and 0x9C.
    void text(const char* utf8);

    // Pads as they come and go, each with the table of its type; buttons in the game's order
    // (kPadA ...); the left stick's axes with the dead zone above. Before any pad event the
    // host brings the clock up to date (clockTo), so a press's repeat counts from its handling.
    void padAttached(int pad, bool confirmsOnTheRight);
    void padDetached(int pad);
    void padButton(int pad, int button, bool down);
    void padStick(int pad, int axis, int value);
    // The host's 70 Hz clock (its tick count): a held direction repeats on each tick since the
    // last call, none of them before its press was handled.
    void clockTo(int64_t tick);

    // The game's side: the oldest typed key with the pad action that typed it (-1: a key of the
    // keyboard); false when there is none. Pad presses that typed nothing before it are handed to
    // the recording on the way.
    bool popKey(std::string& key, int& padAction);
    void takeHeld();  // the held table as the events left it, taken at each retrace
    bool isHeld(int scanCode) const;
    bool anyHoldingKeyDown()
        const;  // a key or button holding a game key is down, or was at the retrace
    bool repeating() const { return pad_.repeating(); }  // a held direction will type again
    const PadInput& pad() const { return pad_; }

private:
    struct Typed {
        std::string key;  // "": a pad press that typed nothing (it worked the on-screen keyboard)
        int padAction = -1;  // the pad action that gave it; -1: the keyboard
    };
    struct Pad {
        PadMap map{};
        bool down[kPadButtonCount] = {};
        bool stick[4] = {};  // the stick's up, down, left, right
    };
    void notePadPresses();
    void padPress(int action, std::string typed);
    void padDown(int action) { padPress(action, pad_.buttonDown(action)); }
    void padUp(int action) { pad_.buttonUp(action); }
    void padTick();
    void setButton(Pad& pad, int button, bool down);

    Options opts_;
    std::deque<Typed> keys_;
    PadInput pad_;
    std::map<int32_t, int> bound_;  // host key -> game key
    std::set<int32_t> down_;        // bound host keys down, as the events say
    std::set<int32_t> held_;        // taken from down_ at each retrace
    std::map<int, Pad> pads_;
    int64_t tick_ = -1;  // the clock's tick up to which the pads' repeat has run
};

// A host whose player's input is the model above: the game's reads of keys and held keys come
// from it, after the host's own input point (what the host must do before the game reads).
class PlayerHost : public Backend {
public:
    bool popTypedKey(std::string& key, int& padAction) final {
        inputPoint();
        return input_.popKey(key, padAction);
    }
    bool isHeld(int scanCode) final { return input_.isHeld(scanCode); }
    bool holdingKeyDown() final { return input_.anyHoldingKeyDown(); }

protected:
    virtual void inputPoint() = 0;
    PlayerInput input_;
};

// The names of a list of host keys separated by commas, blanks around each taken off.
std::vector<std::string> splitKeyNames(const std::string& list);

}  // namespace platform::detail
