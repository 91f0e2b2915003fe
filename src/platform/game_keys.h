// platform/game_keys.h - the game keys: what each puts in the typed-key queue, the scan code it holds, its built-in host keys.
#pragma once

#include "platform/platform.h"

namespace platform {

// What a game key puts in the typed-key queue, and the DOS scan code it holds (0: none). Every
// build reads it: the desktop's settings and keyboard, the pads and the browser host.
struct GameKeyInfo {
    const char* name;   // its name in the [keys] section
    const char* typed;  // the typed key it gives
    int heldScanCode;
    const char* defaults;  // the built-in host keys, by SDL name
};

// The arrows type character 255 and their scan code.
static_assert('\x48' == kScanUp && '\x50' == kScanDown && '\x4b' == kScanLeft &&
              '\x4d' == kScanRight);
inline constexpr GameKeyInfo kGameKeys[kGameKeyCount] = {
    {"up", "\xff\x48", kScanUp, "Up, Keypad 8"},
    {"down", "\xff\x50", kScanDown, "Down, Keypad 2"},
    {"left", "\xff\x4b", kScanLeft, "Left, Keypad 4"},
    {"right", "\xff\x4d", kScanRight, "Right, Keypad 6"},
    {"talk", " ", 57, "Space"},
    {"menu", "\x1b", 1, "Escape"},
    {"confirm", "\r", 28, "Return, Keypad Enter"},
    {"help", "H", 0, "H"},
    {"music", "M", 0, "M"},
    {"quit", "Q", 0, "Q"},
    {"repeat", "\xff\x3f", 0, "F5"},
    {"where", "\xff\x3c", 0, "F2"},
    {"look", "\xff\x3d", 0, "F3"},
    {"walk", "\xff\x3e", 0, "F4"},
};

inline const GameKeyInfo& gameKeyInfo(GameKey key) { return kGameKeys[int(key)]; }

}  // namespace platform
