// virtual_pad.h - a virtual game pad of SDL's standard buttons and axes, for tests of the SDL host.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace support {

// Attaches a virtual pad with every standard button and axis in SDL's order (vendor and product
// ids name a make when set) and returns its device index, negative when SDL has none. A test
// server's window never has the focus, without which SDL keeps a pad's buttons from the game:
// this lets the game take them anyway.
inline int attachVirtualPad(const char* name, uint16_t vendor = 0, uint16_t product = 0) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace support
