// platform/sdl/sdl_input.h - the SDL keyboard and pads as the game reads them: bound game keys, typed keys, text input and held keys (inside the platform only).
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/pad.h"
#include "platform/platform.h"

namespace platform::detail {

// The keys the host keeps for itself instead of typing them.
enum class HostKey { none, toggleFullscreen, screenshot };

class SdlInput {
public:
    // The game key of each host key, and the host keys that hold each game key, from the settings.
    void bindKeys(const Options& opts);
    // A key press: typed into the queue, or one of the host's own keys.
    HostKey keyDown(const SDL_KeyboardEvent& k);
    void textInput(const char* text);
    void keyEvent(SDL_Scancode code, bool down);  // every press and release, for the held keys
    // The oldest typed key, with the pad action that typed it (-1: the keyboard); false when none.
    // Pad presses that typed nothing before it are handed to the recording on the way.
    bool popKey(std::string& key, int& padAction);
    void
    notePadPresses();  // the pad presses that typed nothing, at the front of the queue, to the recording
    bool isHeld(int scanCode) const;
    void takeHeldKeys();  // the held-key table as the events left it, taken at each retrace
    // Whether a host key that holds a game key is down, or was at the last retrace.
    bool anyHoldingKeyDown() const;

    // A pad's button pressed or released, as the action its pad's table gives it; one 70 Hz tick.
    void padDown(int action);
    void padUp(int action);
    void padTick();
    const PadInput& pad() const { return pad_; }

private:
    struct Typed {
        std::string key;  // "": a pad press that typed nothing (it worked the on-screen keyboard)
        int padAction = -1;  // the pad action that gave it; -1: the keyboard
    };
    void padPress(int action, std::string typed);
    std::deque<Typed> keys_;
    PadInput pad_;
    std::map<int32_t, int> bound_;                      // host key code -> game key
    std::vector<SDL_Scancode> holders_[kGameKeyCount];  // the host keys that hold each game key
    bool down_[SDL_NUM_SCANCODES] = {};                 // keys down, as the events say
    bool held_[SDL_NUM_SCANCODES] = {};                 // taken from down_ at each retrace
};

}  // namespace platform::detail
