// platform/sdl/sdl_pad.cpp - SDL's game controllers as the game's pads: hot-plugged pads opened and
// closed, their buttons in the game's order and their type (which face button confirms) told to
// the player's input, which makes of them one pad.
#include "platform/sdl/sdl_pad.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/retrace_clock.h"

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

// The most of a file of pad mappings handed to SDL. SDL looks each mapping it takes up among those
// it has, so its time grows with the square of the lines: the community's file of every known pad
// (about 2,000 lines in 500 KB) is read in milliseconds, 4,000 lines all for this system in under
// a tenth of a second, 8 MiB of them in seconds before the window opens.
constexpr size_t kMappingsLimit = size_t(1) << 20;
constexpr size_t kMappingLinesLimit = 4000;

size_t lineCount(const std::string& text) {
    const size_t ends = size_t(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

void refuseMappings(const std::string& path) {
    std::fprintf(stderr,
                 "gloomfen: %s is larger than a file of pad mappings can be (%zu bytes, %zu "
                 "lines); it is not read, and the pads SDL knows work as ever\n",
                 path.c_str(), kMappingsLimit, kMappingLinesLimit);
}

constexpr int64_t kNanosPerSecond = 1000000000;
// Where the pads' devices cannot be waited on for coming and going, as SDL's own wait looks.
constexpr int64_t kPlugCheckNanos = 3 * kNanosPerSecond;

}  // namespace

void SdlPads::prepare() {
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
}

void SdlPads::start(const Options& opts, void (*wake)()) {
    watch_.start(wake, "/dev/input");
    lastUpdate_ = monotonicNanos();
    // A run that reads no settings file reads none of the settings folder's files.
    if (opts.configFile.empty()) return;
    const std::string db = padMappingsPath();
    if (db.empty()) return;
    // Read as every file of the game is (a regular file only, never waiting on a FIFO), then handed
    // to SDL whole; a file over the limits is not read at all.
    struct stat info {};
    if (stat(db.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        uint64_t(info.st_size) > kMappingsLimit) {
        refuseMappings(db);
        return;
    }
    std::string text;
    bool cut = false;
    if (!readGameFile(db, kMappingsLimit, text, &cut)) return;
    if (cut || lineCount(text) > kMappingLinesLimit) {
        refuseMappings(db);
        return;
    }
    if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1) <
        0)
        std::fprintf(stderr, "gloomfen: %s: %s; the pads SDL knows work as ever\n", db.c_str(),
                     SDL_GetError());
}

void SdlPads::closeAll() {
    watch_.stop();
    for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
    open_.clear();
    unwatched_ = false;
}

void SdlPads::update() {
    SDL_GameControllerUpdate();
    lastUpdate_ = monotonicNanos();
}

int64_t SdlPads::nextUpdate() const {
    if (unwatched_) return lastUpdate_ + kNanosPerSecond / kRetraceHz;
    if (!watch_.watchesFolder()) return lastUpdate_ + kPlugCheckNanos;
    return -1;
}

// The devices of the open pads are waited on; a pad without one the watch can open is updated
// at the retrace pace instead.
void SdlPads::watchOpenPads() {
    std::vector<std::string> paths;
    for (SDL_GameController* controller : open_) {
        const char* path = SDL_JoystickPath(SDL_GameControllerGetJoystick(controller));
        paths.push_back(path ? path : "");
    }
    const std::vector<bool> watched = watch_.watchDevices(paths);
    unwatched_ = false;
    for (bool w : watched) unwatched_ = unwatched_ || !w;
}

bool SdlPads::isOpen(SDL_JoystickID id) const {
    for (SDL_GameController* controller : open_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id) return true;
    return false;
}

void SdlPads::add(int deviceIndex, PlayerInput& input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (isOpen(id)) {  // already open: SDL announces the pads present at the start once more
        SDL_GameControllerClose(controller);
        return;
    }
    open_.push_back(controller);
    input.padAttached(id, confirmsOnTheRight(controller));
    watchOpenPads();
}

bool SdlPads::handle(const SDL_Event& e, PlayerInput& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which, input); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            input.padDetached(e.cdevice.which);
            for (size_t i = 0; i < open_.size(); ++i) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open_[i])) !=
                    e.cdevice.which)
                    continue;
                SDL_GameControllerClose(open_[i]);
                open_.erase(open_.begin() + long(i));
                watchOpenPads();
                break;
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (int b = 0; b < kPadButtonCount; ++b)
                if (kSdlButtons[b] == e.cbutton.button)
                    input.padButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                input.padStick(e.caxis.which, kStickX, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                input.padStick(e.caxis.which, kStickY, e.caxis.value);
            return true;
        default: return false;
    }
}

}  // namespace platform::detail
