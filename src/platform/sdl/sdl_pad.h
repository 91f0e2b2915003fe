// platform/sdl/sdl_pad.h - SDL's game controllers as the game's pads: opened and closed as they come and go (inside the platform only).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/device_watch.h"
#include "platform/player_input.h"

namespace platform::detail {

// SDL's own wait for events polls every millisecond while a pad is open, so SDL updates the pads
// only when asked (update()): at every pass of the game's loop, and while the game sleeps when the
// watch of the pads' devices wakes it, or at the retrace pace for a pad that has no device to wait
// on (one of SDL's virtual pads), or every few seconds for pads plugged in where the folder of
// devices cannot be watched.
class SdlPads {
public:
    // Before SDL's game controllers start: buttons by position, whatever their labels say; the
    // pads updated only when asked.
    static void prepare();
    // After: the mappings of gamecontrollerdb.txt in the settings folder, whichever settings file
    // the run reads (none when it reads none); the watch of the pads' devices, which calls wake.
    void start(const Options& opts, void (*wake)());
    void closeAll();
    // SDL reads the pads: their events, pads plugged in and pulled out.
    void update();
    // When a sleeping host must update the pads (monotonic nanoseconds; -1: only when woken).
    int64_t nextUpdate() const;
    // The SDL events of pads, handed to the player's input; true when the event was one.
    bool handle(const SDL_Event& e, PlayerInput& input);

private:
    void add(int deviceIndex, PlayerInput& input);
    bool isOpen(SDL_JoystickID id) const;
    void watchOpenPads();

    std::vector<SDL_GameController*> open_;
    DeviceWatch watch_;
    bool unwatched_ = false;  // a pad is open whose device is not waited on
    int64_t lastUpdate_ = 0;
};

}  // namespace platform::detail
