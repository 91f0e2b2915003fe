// platform/sdl/sdl_host.cpp - what the window host answers before it starts: SDL's key names for the
// settings file, and a message box for a problem that stops the game.
#include <SDL.h>

#include "platform/backend.h"

namespace platform::detail {

int32_t hostKeyFromName(const std::string& name) {
    return name.empty() ? 0 : int32_t(SDL_GetKeyFromName(name.c_str()));
}

bool hostKeyReserved(int32_t key) { return key == SDLK_F12; }

void showStartProblem(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Gloomfen", text.c_str(), nullptr);
}

}  // namespace platform::detail
