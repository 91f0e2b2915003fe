// platform/sdl/sdl_input.cpp - the SDL keyboard and pads as the game reads them: the game keys bound from
// the settings, typed keys with DOS scan codes for the extended keys, text input with its case, the
// pads' presses and the held-key table.
#include "platform/sdl/sdl_input.h"

#include <cstring>

#include "platform/settings.h"

namespace platform::detail {

namespace {

// The SDL keys that are typed as extended keys: character 255, then the DOS scan code. The arrows,
// Escape and Enter are the game keys of the [keys] settings, bound apart from these.
struct ExtendedKey {
    SDL_Keycode key;
    int scanCode;
};
const ExtendedKey kExtendedKeys[] = {
    {SDLK_HOME, 71},   {SDLK_END, 79},    {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82}, {SDLK_DELETE, 83}, {SDLK_F1, 59},     {SDLK_F2, 60},
    {SDLK_F3, 61},     {SDLK_F4, 62},     {SDLK_F5, 63},     {SDLK_F6, 64},
    {SDLK_F7, 65},     {SDLK_F8, 66},     {SDLK_F9, 67},     {SDLK_F10, 68},
};

// The keypad keys that type digits while Num Lock is on.
bool typesWithNumLock(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

}  // namespace

// The game key of each host key, and the host keys that hold each game key, from the settings;
// a key the file binds takes it from the built-in binding of another game key.
void SdlInput::bindKeys(const Options& opts) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kGameKeyCount; ++k) {
            const bool fromFile = !opts.keys[k].empty();
            if (fromFile != (pass == 1)) continue;
            for (int32_t code : keysFor(opts, GameKey(k))) bound_[code] = k;
        }
    }
    for (int k = 0; k < kGameKeyCount; ++k) holders_[k].clear();
    for (const auto& [code, k] : bound_) holders_[k].push_back(SDL_GetScancodeFromKey(code));
}

HostKey SdlInput::keyDown(const SDL_KeyboardEvent& k) {
    const SDL_Keycode sym = k.keysym.sym;
    const bool alt = k.keysym.mod & KMOD_ALT;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)
        return k.repeat ? HostKey::none : HostKey::toggleFullscreen;
    if (sym == SDLK_F12) return k.repeat ? HostKey::none : HostKey::screenshot;
    if (alt || (k.keysym.mod & KMOD_CTRL)) return HostKey::none;
    const auto binding = bound_.find(sym);
    if (binding != bound_.end()) {
        // A key that types a character gives it through text input; with Num Lock on, the
        // keypad types its digits.
        const bool typesText =
            (sym >= 32 && sym < 127) || (typesWithNumLock(sym) && (k.keysym.mod & KMOD_NUM));
        if (typesText) return HostKey::none;
        // On the open on-screen keyboard the arrows, confirm and back work the panel, as the pad's do.
        const int action = binding->second;
        if (pad_.panelOpen() && action <= int(GameKey::Confirm) && action != int(GameKey::Talk))
            padPress(action, pad_.press(action));
        else
            keys_.push_back({gameKeyInfo(GameKey(action)).typed});
        return HostKey::none;
    }
    switch (sym) {
        case SDLK_BACKSPACE: keys_.push_back({"\b"}); return HostKey::none;
        case SDLK_TAB: keys_.push_back({"\t"}); return HostKey::none;
        default: break;
    }
    for (const ExtendedKey& x : kExtendedKeys) {
        if (x.key != sym) continue;
        keys_.push_back({std::string(1, '\xff') + char(x.scanCode)});
        return HostKey::none;
    }
    return HostKey::none;
}

// Letters keep their case; characters beyond Latin-1 have no code in the game and are dropped.
void SdlInput::textInput(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned code = *p++;
        if (code >= 0xC0 && code < 0xE0 && (*p & 0xC0) == 0x80) {
            code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
        } else if (code >= 0x80) {
            while ((*p & 0xC0) == 0x80) ++p;
            continue;
        }
        if ((code >= 32 && code < 127) || (code >= 160 && code <= 255))
            keys_.push_back({std::string(1, char(code))});
    }
}

bool SdlInput::popKey(std::string& key, int& padAction) {
    notePadPresses();
    if (keys_.empty()) return false;
    key = keys_.front().key;
    padAction = keys_.front().padAction;
    keys_.pop_front();
    return true;
}

// A press that typed nothing reaches the recording once every key typed before it was read, so a
// replay works the panel in the same order between the same keys.
void SdlInput::notePadPresses() {
    while (!keys_.empty() && keys_.front().key.empty()) {
        notePadPress(keys_.front().padAction);
        keys_.pop_front();
    }
}

void SdlInput::padPress(int action, std::string typed) {
    if (action == kPadNothing) return;
    keys_.push_back({std::move(typed), action});
}

void SdlInput::padDown(int action) { padPress(action, pad_.buttonDown(action)); }

void SdlInput::padUp(int action) { pad_.buttonUp(action); }

// A held direction types again only when the game has read its last key: a long walk leaves no
// queue of arrows behind for the next menu.
void SdlInput::padTick() {
    int action = 0;
    if (!pad_.tick(action)) return;
    for (const Typed& t : keys_)
        if (t.padAction == action && !t.key.empty()) return;
    padPress(action, pad_.press(action));
}

// While the on-screen keyboard is open the arrows work its highlight: nothing walks.
bool SdlInput::isHeld(int scanCode) const {
    if (scanCode == 0 || pad_.panelOpen()) return false;
    for (int k = 0; k < kGameKeyCount; ++k) {
        if (gameKeyInfo(GameKey(k)).heldScanCode != scanCode) continue;
        for (SDL_Scancode code : holders_[k])
            if (held_[code]) return true;
    }
    return pad_.isHeld(scanCode);
}

void SdlInput::keyEvent(SDL_Scancode code, bool down) { down_[code] = down; }

void SdlInput::takeHeldKeys() {
    std::memcpy(held_, down_, sizeof held_);
    pad_.takeHeld();
}

bool SdlInput::anyHoldingKeyDown() const {
    for (const auto& holders : holders_)
        for (SDL_Scancode code : holders)
            if (down_[code] || held_[code]) return true;
    return pad_.anyDown();
}

}  // namespace platform::detail
