// platform/sdl_input.h - the SDL keyboard as the game reads it: bound game keys, typed keys, text input and held keys (inside the platform only).
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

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
    bool popKey(std::string& key);                // the oldest typed key; false when none
    bool isHeld(int scanCode) const;
    void takeHeldKeys();  // the held-key table as the events left it, taken at each retrace
    // Whether a host key that holds a game key is down, or was at the last retrace.
    bool anyHoldingKeyDown() const;

private:
    std::deque<std::string> keys_;
    std::map<int32_t, int> bound_;                     // host key code -> game key
    std::vector<SDL_Scancode> holders_[kGameKeyCount];  // the host keys that hold each game key
    bool down_[SDL_NUM_SCANCODES] = {};                // keys down, as the events say
    bool held_[SDL_NUM_SCANCODES] = {};                // taken from down_ at each retrace
};

}  // namespace platform::detail
