// platform/player_input.cpp - the player's side of every live host: the game keys bound from the
// settings, typed keys with DOS scan codes for the extended keys, text with its case, the pads'
// presses, repeat and dead zone, and the held-key table.
#include "platform/player_input.h"

#include <sstream>

#include "platform/backend.h"
#include "platform/settings.h"

namespace platform {

std::vector<int32_t> keysFor(const Options& opts, GameKey key) {
    if (!opts.keys[int(key)].empty()) return opts.keys[int(key)];
    std::vector<int32_t> codes;
    for (const std::string& name : detail::splitKeyNames(kGameKeys[int(key)].defaults)) {
        const int32_t code = detail::hostKeyFromName(name);
        if (code != 0) codes.push_back(code);
    }
    return codes;
}

namespace detail {

namespace {

// The keys typed by their name as extended keys: character 255, then the DOS scan code. The
// arrows, Escape and Enter are the game keys of the [keys] settings, bound apart from these.
struct NamedKey {
    const char* name;
    int scanCode;  // 0: a control character
    const char* control;
};
const NamedKey kNamedKeys[] = {
    {"Home", 71, nullptr},     {"End", 79, nullptr},    {"PageUp", 73, nullptr},
    {"PageDown", 81, nullptr}, {"Insert", 82, nullptr}, {"Delete", 83, nullptr},
    {"F1", 59, nullptr},       {"F2", 60, nullptr},     {"F3", 61, nullptr},
    {"F4", 62, nullptr},       {"F5", 63, nullptr},     {"F6", 64, nullptr},
    {"F7", 65, nullptr},       {"F8", 66, nullptr},     {"F9", 67, nullptr},
    {"F10", 68, nullptr},      {"Backspace", 0, "\b"},  {"Tab", 0, "\t"},
};

}  // namespace

std::vector<std::string> splitKeyNames(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        const size_t first = name.find_first_not_of(" \t");
        const size_t last = name.find_last_not_of(" \t");
        names.push_back(first == std::string::npos ? "" : name.substr(first, last - first + 1));
    }
    return names;
}

// A key the file binds takes it from the built-in binding of another game key.
void PlayerInput::bind(const Options& opts) {
    opts_ = opts;
    pad_.setLayout(opts.padKeyboard);
    bound_.clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kGameKeyCount; ++k) {
            const bool fromFile = !opts.keys[k].empty();
            if (fromFile != (pass == 1)) continue;
            for (int32_t code : keysFor(opts, GameKey(k))) bound_[code] = k;
        }
    }
}

bool PlayerInput::keyDown(int32_t key, const std::string& name, Typing typing) {
    const auto binding = bound_.find(key);
    if (binding != bound_.end()) {
        down_.insert(key);
        if (typing != Typing::key) return typing == Typing::text;
        // On the open on-screen keyboard the arrows, confirm and back work the panel, as the pad's do.
        const int action = binding->second;
        if (pad_.panelOpen() && action <= int(GameKey::Confirm) && action != int(GameKey::Talk))
            padPress(action, pad_.press(action));
        else
            keys_.push_back({gameKeyInfo(GameKey(action)).typed});
        return true;
    }
    if (typing != Typing::key) return typing == Typing::text;
    for (const NamedKey& n : kNamedKeys) {
        if (name != n.name) continue;
        keys_.push_back(
            {n.control ? std::string(n.control) : std::string(1, '\xff') + char(n.scanCode)});
        return true;
    }
    return false;
}

void PlayerInput::keyUp(int32_t key) { down_.erase(key); }

void PlayerInput::releaseKeys() { down_.clear(); }

void PlayerInput::text(const char* utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned code = *p++;
        if (code >= 0xC0 && code < 0xE0 && (*p & 0xC0) == 0x80) {
            code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
        } else if (code >= 0x80) {
            while ((*p & 0xC0) == 0x80) ++p;
            continue;
        }
        if (code == 0x152 || code == 0x153) code = code == 0x152 ? 0x8C : 0x9C;  // OE and oe
        if ((code >= 32 && code < 127) || (code >= 160 && code <= 255) || code == 0x8C ||
            code == 0x9C)
            keys_.push_back({std::string(1, char(code))});
    }
}

void PlayerInput::padAttached(int pad, bool confirmsOnTheRight) {
    if (pads_.count(pad)) return;
    pads_[pad].map = padMap(opts_, confirmsOnTheRight);
}

// A pad pulled out lets go of everything it held.
void PlayerInput::padDetached(int id) {
    const auto found = pads_.find(id);
    if (found == pads_.end()) return;
    Pad& pad = found->second;
    for (int b = 0; b < kPadButtonCount; ++b) setButton(pad, b, false);
    for (int d = 0; d < 4; ++d)
        if (pad.stick[d]) padUp(pad.map.action[kPadDpUp + d]);
    pads_.erase(found);
}

void PlayerInput::padButton(int id, int button, bool down) {
    const auto found = pads_.find(id);
    if (found != pads_.end() && button >= 0 && button < kPadButtonCount)
        setButton(found->second, button, down);
}

void PlayerInput::setButton(Pad& pad, int button, bool down) {
    if (pad.down[button] == down) return;
    pad.down[button] = down;
    if (down)
        padDown(pad.map.action[button]);
    else
        padUp(pad.map.action[button]);
}

// One axis of the left stick as two directions (the D-pad's order: up 0, down 1, left 2, right
// 3), with the hysteresis of kStickPress and kStickRelease.
void PlayerInput::padStick(int id, int axis, int value) {
    const auto found = pads_.find(id);
    if (found == pads_.end() || (axis != kStickX && axis != kStickY)) return;
    Pad& pad = found->second;
    const int sides[2] = {axis == kStickX ? 2 : 0, axis == kStickX ? 3 : 1};
    for (int side = 0; side < 2; ++side) {
        const int d = sides[side];
        const int travel = side == 0 ? -value : value;
        const bool now = pad.stick[d] ? travel > kStickRelease : travel > kStickPress;
        if (now == pad.stick[d]) continue;
        pad.stick[d] = now;
        if (now)
            padDown(pad.map.action[kPadDpUp + d]);
        else
            padUp(pad.map.action[kPadDpUp + d]);
    }
}

// A clock that jumped (the game was stopped, a tab slept) starts afresh rather than repeating
// for all the time it missed.
void PlayerInput::clockTo(int64_t tick) {
    if (tick_ < 0 || tick < tick_ || tick - tick_ > kRetraceHz) tick_ = tick;
    for (; tick_ < tick; ++tick_) padTick();
}

// A held direction types again only when the game has read its last key: a long walk leaves no
// queue of arrows behind for the next menu.
void PlayerInput::padTick() {
    int action = 0;
    if (!pad_.tick(action)) return;
    for (const Typed& t : keys_)
        if (t.padAction == action && !t.key.empty()) return;
    padPress(action, pad_.press(action));
}

void PlayerInput::padPress(int action, std::string typed) {
    if (action == kPadNothing) return;
    keys_.push_back({std::move(typed), action});
}

bool PlayerInput::popKey(std::string& key, int& padAction) {
    notePadPresses();
    if (keys_.empty()) return false;
    key = keys_.front().key;
    padAction = keys_.front().padAction;
    keys_.pop_front();
    return true;
}

// A press that typed nothing reaches the recording once every key typed before it was read, so a
// replay works the panel in the same order between the same keys.
void PlayerInput::notePadPresses() {
    while (!keys_.empty() && keys_.front().key.empty()) {
        notePadPress(keys_.front().padAction);
        keys_.pop_front();
    }
}

void PlayerInput::takeHeld() {
    notePadPresses();
    held_ = down_;
    pad_.takeHeld();
}

// While the on-screen keyboard is open the arrows work its highlight: nothing walks.
bool PlayerInput::isHeld(int scanCode) const {
    if (scanCode == 0 || pad_.panelOpen()) return false;
    for (int32_t key : held_)
        if (gameKeyInfo(GameKey(bound_.at(key))).heldScanCode == scanCode) return true;
    return pad_.isHeld(scanCode);
}

bool PlayerInput::anyHoldingKeyDown() const {
    return !down_.empty() || !held_.empty() || pad_.anyDown();
}

}  // namespace detail
}  // namespace platform
