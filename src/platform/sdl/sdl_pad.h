// platform/sdl/sdl_pad.h - SDL's game controllers as the game's pad: opened and closed as they come and
// go, buttons and the left stick through each pad's table (inside the platform only).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/pad.h"
#include "platform/sdl/sdl_input.h"

namespace platform::detail {

// The left stick holds a direction beyond half its travel and lets go of it back inside a third,
// so a stick resting near the edge of the dead zone does not flicker.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 10923;

class SdlPads {
public:
    // Before SDL's game controllers start: buttons by position, whatever their labels say.
    static void prepare();
    // After: the tables from the settings, and the mappings of gamecontrollerdb.txt in the
    // settings folder (of the settings file named, or the default one).
    void start(const Options& opts);
    void closeAll();
    // The SDL events of pads; true when the event was one.
    bool handle(const SDL_Event& e, SdlInput& input);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        PadMap map{};
        bool down[kPadButtonCount] = {};
        bool stick[4] = {};  // the stick's up, down, left, right
    };
    void add(int deviceIndex);
    void remove(SDL_JoystickID id, SdlInput& input);
    Pad* find(SDL_JoystickID id);
    void set(Pad& pad, int button, bool down, SdlInput& input);
    void stickAxis(Pad& pad, int negative, int positive, int value, SdlInput& input);

    Options opts_;
    std::vector<Pad> pads_;
};

}  // namespace platform::detail
