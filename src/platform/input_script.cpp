// platform/input_script.cpp - input scripts: the typed keys, held keys and shots that drive a headless run.
#include "platform/input_script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "platform/backend.h"
#include "platform/files.h"

namespace platform::detail {

namespace {

struct NamedKey {
    const char* name;
    int code;  // the character, or the scan code of an extended key
    bool extended;
};

const NamedKey kNamedKeys[] = {
    {"Enter", 13, false},      {"Escape", 27, false},     {"Space", 32, false},
    {"Backspace", 8, false},   {"Tab", 9, false},         {"Up", kScanUp, true},
    {"Down", kScanDown, true}, {"Left", kScanLeft, true}, {"Right", kScanRight, true},
    {"Home", 71, true},        {"End", 79, true},         {"PageUp", 73, true},
    {"PageDown", 81, true},    {"Insert", 82, true},      {"Delete", 83, true},
    {"F1", 59, true},          {"F2", 60, true},          {"F3", 61, true},
    {"F4", 62, true},          {"F5", 63, true},          {"F6", 64, true},
    {"F7", 65, true},          {"F8", 66, true},          {"F9", 67, true},
    {"F10", 68, true},
};

const struct {
    const char* name;
    unsigned bit;
} kHeldNames[] = {{"Up", kHoldUp}, {"Down", kHoldDown}, {"Left", kHoldLeft}, {"Right", kHoldRight}};

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

bool parseCount(const std::string& text, long& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// A count of retraces: a number of at most a day's retraces.
bool parseRetraces(const std::string& text, long& value) {
    return parseCount(text, value) && value <= kMostRetracesOnALine;
}

const std::string kRetracesWanted =
    "a count of retraces (at most " + std::to_string(kMostRetracesOnALine) + ", a day)";

bool parseHeld(const std::string& text, unsigned& held) {
    held = 0;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+')) {
        bool found = false;
        for (const auto& h : kHeldNames)
            if (part == h.name) {
                held |= h.bit;
                found = true;
            }
        if (!found) return false;
    }
    return held != 0;
}

// Whether a date and time can be a real moment: the calendar's own ranges (a leap second too),
// years of four digits.
bool isCalendarTime(const TimeOfDay& t) {
    static const int kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = t.month == 2 && !leap ? 28 : kDaysInMonth[t.month - 1];
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

// A retrace and a screen hash as the recorder writes them: a decimal count that fits 32 bits and
// 1 to 16 hex digits, with nothing after them.
bool parseRetraceAndHash(const std::string& rest, uint32_t& retrace, uint64_t& hash) {
    std::istringstream in(rest);
    std::string count, digits, extra;
    if (!(in >> count >> digits) || (in >> extra)) return false;
    if (count.size() > 10 || count.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (digits.size() > 16 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long long r = std::stoull(count);
    if (r > UINT32_MAX) return false;
    retrace = uint32_t(r);
    hash = std::stoull(digits, nullptr, 16);
    return true;
}

// "#@hash R HEX", "#@final R HEX", "#@time YYYY-MM-DD HH:MM:SS": the checks of a recording. A
// check that cannot be read is the recording's fault, not a line to pass over: a replay without it
// would say it matched a screen it never compared. Returns what is wrong ("" when nothing is);
// other "#@" lines are comments.
std::string parseCheck(const std::string& line, ScriptChecks& checks) {
    const size_t space = line.find_first_of(" \t");
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    uint32_t retrace = 0;
    uint64_t hash = 0;
    if (word == "#@hash" || word == "#@final") {
        if (!parseRetraceAndHash(rest, retrace, hash))
            return word + " needs a retrace and a screen hash, R HEX";
        if (word == "#@hash") {
            checks.hashes[retrace] = hash;
        } else {
            checks.hasFinal = true;
            checks.finalRetrace = retrace;
            checks.finalHash = hash;
        }
    } else if (word == "#@time") {
        // Field widths keep every number within its digits, so none can overflow.
        TimeOfDay t{};
        int end = 0;
        if (std::sscanf(line.c_str(), "#@time %4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day,
                        &t.hour, &t.minute, &t.second, &end) != 6 ||
            line.find_first_not_of(" \t", size_t(end)) != std::string::npos || !isCalendarTime(t))
            return "#@time needs a real date and time, YYYY-MM-DD HH:MM:SS";
        checks.hasTime = true;
        checks.startTime = t;
    }
    return "";
}

}  // namespace

bool keyFromName(const std::string& name, std::string& key) {
    if (name.size() == 1) {
        key = name;
        return true;
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) {
            key = k.extended ? std::string(1, '\xff') + char(k.code) : std::string(1, char(k.code));
            return true;
        }
    long code = 0;
    if (name.rfind("Code", 0) == 0 && parseCount(name.substr(4), code) && code >= 0 &&
        code <= 255) {
        key = std::string(1, char(code));
        return true;
    }
    return false;
}

std::string nameOfKey(const std::string& key) {
    for (const auto& k : kNamedKeys) {
        std::string text;
        keyFromName(k.name, text);
        if (text == key) return k.name;
    }
    if (key.size() == 1) {
        const auto c = uint8_t(key[0]);
        if (c > 32 && c < 127) return key;
        return "Code" + std::to_string(c);
    }
    return "";
}

std::string nameOfHeld(unsigned held) {
    std::string out;
    for (const auto& h : kHeldNames)
        if (held & h.bit) out += (out.empty() ? "" : "+") + std::string(h.name);
    return out;
}

std::string scriptLine(const ScriptCommand& c) {
    const std::string count = std::to_string(c.count);
    switch (c.op) {
        case ScriptOp::Seed: return "seed " + std::to_string(c.seed);
        case ScriptOp::Key: return "key " + nameOfKey(c.key);
        case ScriptOp::Hold: return "hold " + nameOfHeld(c.held) + " " + count;
        case ScriptOp::Wait: return "wait " + count;
        case ScriptOp::Shot: return "shot " + c.path;
        case ScriptOp::ViewShot: return "viewshot " + c.path;
        case ScriptOp::Pad: return std::string("pad ") + padButtonName(c.button);
        case ScriptOp::PadHold:
            return std::string("padhold ") + padButtonName(c.button) + " " + count;
        case ScriptOp::PadBind:
            return std::string("padbind ") + padButtonName(c.button) + " " +
                   padActionName(c.action);
        case ScriptOp::Keyboard:
            return std::string("keyboard ") + panelLayoutName(PanelLayout(c.action));
    }
    return "";
}

namespace {

std::string checkLine(const char* what, uint32_t retrace, uint64_t hash) {
    char line[64];
    std::snprintf(line, sizeof line, "#@%s %u %016llx", what, retrace,
                  static_cast<unsigned long long>(hash));
    return line;
}

}  // namespace

std::string hashLine(uint32_t retrace, uint64_t hash) { return checkLine("hash", retrace, hash); }
std::string finalLine(uint32_t retraces, uint64_t hash) {
    return checkLine("final", retraces, hash);
}

std::string timeLine(const TimeOfDay& start) {
    char line[64];
    std::snprintf(line, sizeof line, "#@time %04d-%02d-%02d %02d:%02d:%02d", start.year,
                  start.month, start.day, start.hour, start.minute, start.second);
    return line;
}

bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands,
                      ScriptChecks& checks, std::string& message) {
    std::stringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = trim(raw);
        if (line.empty()) continue;
        if (line[0] == '#') {
            const std::string wrong = line.rfind("#@", 0) == 0 ? parseCheck(line, checks) : "";
            if (!wrong.empty()) {
                message = "line " + std::to_string(lineNo) + ": " + wrong + ": " + quotedText(line);
                return false;
            }
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        auto fail = [&](const std::string& what) {
            // The line is the file's own text: quoted, so a shared recording cannot write to the
            // player's terminal.
            message = "line " + std::to_string(lineNo) + ": " + what + ": " + quotedText(line);
            return false;
        };
        ScriptCommand c{};
        c.line = lineNo;
        long value = 0;
        if (word == "seed") {
            if (!parseCount(trim(rest), value)) return fail("seed needs a number");
            c.op = ScriptOp::Seed;
            c.seed = uint32_t(value);
            commands.push_back(c);
        } else if (word == "key") {
            // "key #" types a hash sign: only a line that starts with # is a comment.
            const std::string name = rest.size() == 1 ? rest : trim(rest);
            if (!keyFromName(name, c.key)) return fail("unknown key name");
            c.op = ScriptOp::Key;
            commands.push_back(c);
        } else if (word == "type") {
            // The rest of the line exactly as written, after the single separating blank.
            if (rest.empty()) return fail("type needs a text");
            // A letter written in UTF-8 is typed as the one key the keyboard gives for it (its
            // Latin-1 code, as the window's text input makes it); other bytes are keys of their own.
            for (size_t k = 0; k < rest.size(); ++k) {
                const auto lead = static_cast<unsigned char>(rest[k]);
                const auto next = k + 1 < rest.size() ? static_cast<unsigned char>(rest[k + 1]) : 0;
                char key = rest[k];
                if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0) == 0x80 &&
                    (lead == 0xC3 || next >= 0xA0)) {
                    key = char(((lead & 0x1F) << 6) | (next & 0x3F));
                    ++k;
                } else if (lead == 0xC5 && (next == 0x92 || next == 0x93)) {
                    key = char(next == 0x92 ? 0x8C : 0x9C);  // OE and oe
                    ++k;
                }
                c.op = ScriptOp::Key;
                c.key = std::string(1, key);
                commands.push_back(c);
            }
        } else if (word == "hold") {
            std::stringstream parts(rest);
            std::string keys, count, extra;
            parts >> keys >> count >> extra;
            if (!parseHeld(keys, c.held))
                return fail("hold needs arrow keys such as Up or Right+Up");
            if (!parseRetraces(count, value) || !extra.empty())
                return fail("hold needs " + kRetracesWanted);
            c.op = ScriptOp::Hold;
            c.count = value;
            commands.push_back(c);
        } else if (word == "wait") {
            if (!parseRetraces(trim(rest), value)) return fail("wait needs " + kRetracesWanted);
            c.op = ScriptOp::Wait;
            c.count = value;
            commands.push_back(c);
        } else if (word == "shot" || word == "viewshot") {
            c.path = trim(rest);
            if (c.path.empty()) return fail(word + " needs a file name");
            c.op = word == "shot" ? ScriptOp::Shot : ScriptOp::ViewShot;
            commands.push_back(c);
        } else if (word == "keyboard") {
            PanelLayout layout = PanelLayout::Classic;
            if (!panelLayoutFromName(trim(rest), layout))
                return fail("keyboard needs a layout of the on-screen keyboard: names or classic");
            c.op = ScriptOp::Keyboard;
            c.action = int(layout);
            commands.push_back(c);
        } else if (word == "pad" || word == "padhold" || word == "padbind") {
            std::stringstream parts(rest);
            std::string button, second, extra;
            parts >> button >> second >> extra;
            c.button = padButtonFromName(button);
            if (c.button < 0)
                return fail(
                    word +
                    " needs a pad button: a, b, x, y, back, start, leftshoulder, rightshoulder, "
                    "dpup, dpdown, dpleft or dpright");
            if (word == "pad") {
                if (!second.empty()) return fail("pad takes one button");
                c.op = ScriptOp::Pad;
            } else if (word == "padhold") {
                if (!parseRetraces(second, value) || !extra.empty())
                    return fail("padhold needs " + kRetracesWanted);
                c.op = ScriptOp::PadHold;
                c.count = value;
            } else {
                c.action = padActionFromName(second);
                if (c.action < 0 || !extra.empty())
                    return fail("padbind needs a game key (up ... quit), keyboard, read or none");
                c.op = ScriptOp::PadBind;
            }
            commands.push_back(c);
        } else {
            return fail("unknown command");
        }
    }
    return true;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ShotFn shot, SeedFn seed)
    : commands_(std::move(commands)), shot_(std::move(shot)), seed_(std::move(seed)) {}

bool ScriptRunner::takeLeadingSeed(uint32_t& seed) {
    bool found = false;
    for (size_t i = 0; i < commands_.size();) {
        const ScriptOp op = commands_[i].op;
        if (op == ScriptOp::Seed) {
            seed = commands_[i].seed;
            found = true;
            commands_.erase(commands_.begin() + long(i));
        } else if (op == ScriptOp::Keyboard) {
            pad_.setLayout(PanelLayout(commands_[i].action));
            commands_.erase(commands_.begin() + long(i));
        } else if (op == ScriptOp::Shot || op == ScriptOp::ViewShot || op == ScriptOp::PadBind) {
            ++i;
        } else {
            break;
        }
    }
    return found;
}

void ScriptRunner::advance() {
    const ScriptCommand& c = commands_[pos_];
    if (c.op == ScriptOp::PadHold && padDown_) pad_.buttonUp(map_.action[c.button]);
    padDown_ = false;
    ++pos_;
    done_ = 0;
    zeroOpen_ = false;
}

// A key a pad press typed waits for the game's next polls; a press that typed nothing worked the
// on-screen keyboard and goes to the recording, if any, once the keys typed before it were read.
void ScriptRunner::padTyped(int action, const std::string& typed) {
    if (action == kPadNothing) return;
    if (!typed.empty() || !pending_.empty())
        pending_.push_back({typed, action});
    else
        notePadPress(action);
}

void ScriptRunner::notePadPresses() {
    while (!pending_.empty() && pending_.front().key.empty()) {
        notePadPress(pending_.front().action);
        pending_.pop_front();
    }
}

// A held direction types again only when the game has read its last key: a long walk leaves no
// queue of arrows behind for the next menu.
void ScriptRunner::repeatHeld() {
    int action = 0;
    if (!padDown_ || !pad_.tick(action)) return;
    for (const PendingKey& p : pending_)
        if (p.action == action && !p.key.empty()) return;
    padTyped(action, pad_.press(action));
}

bool ScriptRunner::settle() {
    notePadPresses();
    while (pos_ < commands_.size()) {
        const ScriptCommand& c = commands_[pos_];
        if (c.op == ScriptOp::Shot) {
            if (shot_) shot_(c.path);
        } else if (c.op == ScriptOp::ViewShot) {
            if (view_) view_(c.path);
        } else if (c.op == ScriptOp::Seed) {
            if (seed_) seed_(c.seed);
        } else if (c.op == ScriptOp::PadBind) {
            map_.action[c.button] = c.action;
        } else if (c.op == ScriptOp::Keyboard) {
            // The keys pressed before it were pressed on the old layout: they are read first.
            if (!pending_.empty()) return true;
            pad_.setLayout(PanelLayout(c.action));
            noteKeyboardLayout(PanelLayout(c.action));
        } else if (c.op == ScriptOp::Pad) {
            // A press that types waits for a poll, as a key line does; one that only works the
            // on-screen keyboard happens here, at whatever input point reaches it.
            const int action = map_.action[c.button];
            if (pad_.typesKey(action)) return true;
            padTyped(action, pad_.press(action));
        } else {
            if (c.op == ScriptOp::PadHold && !padDown_) {
                padDown_ = true;
                padTyped(map_.action[c.button], pad_.buttonDown(map_.action[c.button]));
            }
            if (timed(c) && c.count == 0) {
                // A hold or wait of no retraces lasts from the input point where it began to the
                // next one: a recording writes one when the held keys changed between two input
                // points with no retrace between them (the main loop's key poll, then a step that
                // leads into a battle that reads a key). Reached after a retrace, it begins at the
                // next input point.
                if (!zeroOpen_) {
                    zeroOpen_ = true;
                    return true;
                }
            } else if (!(timed(c) && done_ >= c.count)) {
                return true;
            }
        }
        advance();
    }
    return !pending_.empty();
}

bool ScriptRunner::poll(std::string& key, int* padAction) {
    if (padAction) *padAction = -1;
    notePadPresses();
    if (!pending_.empty()) {
        key = pending_.front().key;
        if (padAction) *padAction = pending_.front().action;
        pending_.pop_front();
        emptyPolls_ = 0;
        return true;
    }
    if (pos_ >= commands_.size()) return false;
    const ScriptCommand& c = commands_[pos_];
    if (c.op == ScriptOp::Key || c.op == ScriptOp::Pad) {
        const int action = c.op == ScriptOp::Pad ? map_.action[c.button] : -1;
        key = c.op == ScriptOp::Pad ? pad_.press(action) : c.key;
        if (padAction) *padAction = action;
        ++pos_;
        done_ = 0;
        // A hold or wait of no retraces right after a key began at this very input point.
        zeroOpen_ = true;
        emptyPolls_ = 0;
        return true;
    }
    if (++emptyPolls_ < 2) return false;
    // Blocked: end the running waits and holds, so the next key reaches the waiting loop now.
    while (pos_ < commands_.size() && timed(commands_[pos_])) {
        advance();
        if (!settle()) return false;
    }
    if (!pending_.empty() || (pos_ < commands_.size() && (commands_[pos_].op == ScriptOp::Key ||
                                                          commands_[pos_].op == ScriptOp::Pad)))
        return poll(key, padAction);
    return false;
}

void ScriptRunner::append(const std::vector<ScriptCommand>& more) {
    commands_.insert(commands_.end(), more.begin(), more.end());
}

// A held pad direction repeats on the retraces, as a held keyboard key does.
void ScriptRunner::retrace() {
    emptyPolls_ = 0;
    if (pos_ < commands_.size() && timed(commands_[pos_])) {
        repeatHeld();
        if (++done_ >= commands_[pos_].count) advance();
    }
    pad_.takeHeld();
}

// While the on-screen keyboard is open the arrows work its highlight: nothing walks.
unsigned ScriptRunner::held() const {
    if (pad_.panelOpen()) return 0;
    unsigned bits = 0;
    for (size_t i = pos_; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        if (c.op == ScriptOp::Shot || c.op == ScriptOp::ViewShot || c.op == ScriptOp::Seed ||
            c.op == ScriptOp::PadBind)
            continue;
        if (c.op == ScriptOp::Hold) bits = c.held;
        break;
    }
    if (pad_.isDown(72)) bits |= kHoldUp;
    if (pad_.isDown(80)) bits |= kHoldDown;
    if (pad_.isDown(75)) bits |= kHoldLeft;
    if (pad_.isDown(77)) bits |= kHoldRight;
    return bits;
}

TimeOfDay addSeconds(const TimeOfDay& start, uint32_t seconds) {
    // The seconds are added to the moment, not to a field of it, so no field can overflow.
    std::tm tm{};
    tm.tm_year = start.year - 1900;
    tm.tm_mon = start.month - 1;
    tm.tm_mday = start.day;
    tm.tm_hour = start.hour;
    tm.tm_min = start.minute;
    tm.tm_sec = start.second;
    tm.tm_isdst = -1;
    const std::time_t later = std::mktime(&tm) + std::time_t(seconds);
    localtime_r(&later, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

}  // namespace platform::detail
