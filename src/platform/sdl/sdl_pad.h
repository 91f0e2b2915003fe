// platform/sdl/sdl_pad.h - SDL's game controllers as the game's pads: opened and closed as they come and go (inside the platform only).
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/player_input.h"

namespace platform::detail {

class SdlPads {
public:
    // Before SDL's game controllers start: buttons by position, whatever their labels say.
    static void prepare();
    // After: the mappings of gamecontrollerdb.txt in the settings folder (of the settings file
    // named, or the default one).
    void start(const Options& opts);
    void closeAll();
    // The SDL events of pads, handed to the player's input; true when the event was one.
    bool handle(const SDL_Event& e, PlayerInput& input);

private:
    void add(int deviceIndex, PlayerInput& input);
    bool isOpen(SDL_JoystickID id) const;

    std::vector<SDL_GameController*> open_;
};

}  // namespace platform::detail
