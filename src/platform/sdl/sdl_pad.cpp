// platform/sdl/sdl_pad.cpp - SDL's game controllers as the game's pad: hot-plugged pads opened and
// closed, several acting as one, each with the table of its type, the left stick as a second D-pad.
#include "platform/sdl/sdl_pad.h"

#include <cstdio>

#include "platform/files.h"

namespace platform::detail {

namespace {

// SDL's buttons in the order of the game's pad buttons.
const SDL_GameControllerButton kSdlButtons[kPadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// Pads whose owners confirm with the right face button.
bool confirmsOnTheRight(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return true;
        default: return false;
    }
}

constexpr size_t kMappingsLimit = size_t(8)
                                  << 20;  // the community's file of every known pad is under 1 MiB

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SdlPads::prepare() { SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0"); }

void SdlPads::start(const Options& opts) {
    opts_ = opts;
    if (opts.configFile.empty()) return;
    // Read as every file of the game is (a regular file only, never waiting on a FIFO), then handed
    // to SDL whole.
    const std::string db = folderOf(opts.configFile) + "/gamecontrollerdb.txt";
    std::string text;
    if (!readGameFile(db, kMappingsLimit, text)) return;
    if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1) <
        0)
        std::fprintf(stderr, "gloomfen: %s: %s; the pads SDL knows work as ever\n", db.c_str(),
                     SDL_GetError());
}

void SdlPads::closeAll() {
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
}

SdlPads::Pad* SdlPads::find(SDL_JoystickID id) {
    for (Pad& pad : pads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

void SdlPads::add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (find(id)) {  // already open: SDL announces the pads present at the start once more
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    pad.map = padMap(opts_, confirmsOnTheRight(controller));
    pads_.push_back(pad);
}

// A pad pulled out lets go of everything it held.
void SdlPads::remove(SDL_JoystickID id, SdlInput& input) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        Pad& pad = pads_[i];
        if (pad.id != id) continue;
        for (int b = 0; b < kPadButtonCount; ++b) set(pad, b, false, input);
        for (int d = 0; d < 4; ++d)
            if (pad.stick[d]) {
                pad.stick[d] = false;
                input.padUp(pad.map.action[kPadDpUp + d]);
            }
        SDL_GameControllerClose(pad.controller);
        pads_.erase(pads_.begin() + long(i));
        return;
    }
}

void SdlPads::set(Pad& pad, int button, bool down, SdlInput& input) {
    if (pad.down[button] == down) return;
    pad.down[button] = down;
    if (down)
        input.padDown(pad.map.action[button]);
    else
        input.padUp(pad.map.action[button]);
}

// One axis of the left stick as two directions, with the hysteresis of kStickPress and
// kStickRelease.
void SdlPads::stickAxis(Pad& pad, int negative, int positive, int value, SdlInput& input) {
    const int sides[2] = {negative, positive};
    for (int side = 0; side < 2; ++side) {
        const int d = sides[side];
        const int travel = side == 0 ? -value : value;
        const bool now = pad.stick[d] ? travel > kStickRelease : travel > kStickPress;
        if (now == pad.stick[d]) continue;
        pad.stick[d] = now;
        const int action = pad.map.action[kPadDpUp + d];
        if (now)
            input.padDown(action);
        else
            input.padUp(action);
    }
}

bool SdlPads::handle(const SDL_Event& e, SdlInput& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: remove(e.cdevice.which, input); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = find(e.cbutton.which);
            if (!pad) return true;
            for (int b = 0; b < kPadButtonCount; ++b)
                if (kSdlButtons[b] == e.cbutton.button)
                    set(*pad, b, e.type == SDL_CONTROLLERBUTTONDOWN, input);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = find(e.caxis.which);
            if (!pad) return true;
            // The stick's directions in the order of the D-pad's: up 0, down 1, left 2, right 3.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickAxis(*pad, 2, 3, e.caxis.value, input);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickAxis(*pad, 0, 1, e.caxis.value, input);
            return true;
        }
        default: return false;
    }
}

}  // namespace platform::detail
