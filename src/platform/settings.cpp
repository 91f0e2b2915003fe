// platform/settings.cpp - the player's settings file (gloomfen.ini): reading it into the run's options, and the commented file of defaults.
#include "platform/settings.h"

#include "platform/speech.h"

// The library as the system builds it calls the entry routine with the line's number too.
#define INI_HANDLER_LINENO 1
#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/pad.h"
#include "platform/player_input.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Where the values of the file being read come from, for relative paths.
struct Reading {
    // Printed in front of the line number in complaints; relative values are resolved against
    // folder, not this.
    std::string path;
    // Without a trailing slash, as pickPath adds its own: "." when path has no slash, "/" when its
    // one slash comes first.
    std::string folder;
    // Raised by readLine as it hands out a line, so a complaint made while that line is parsed
    // carries its number, counting from 1.
    int line = 0;
    Options* opts = nullptr;
    // Set by readLine at each section header and read by takeEntry. It starts true so that a key
    // above the first header gets its own complaint instead of being dropped silently.
    bool sectionKnown = true;
};

// One setting: where it lives, what the file of defaults says of it, and how its value is taken.
struct Setting {
    const char* section;
    const char* key;
    // Null in the rows that give defaultOf instead.
    const char* defaultValue;  // as written (commented out) in the file of defaults
    // Null when the setting shares the comment of the row before it.
    const char* comment;       // the line above it in that file
    // Stores the value in r.opts and returns true, or returns false with the reason in why and
    // leaves the option as it was. The reason is worded to follow the setting's name.
    bool (*apply)(const std::string& value, int arg, Reading& r, std::string& why);
    // The game key's index in [keys] and the button's index in [gamepad]; the other rows pass 0
    // and their routines ignore it.
    int arg;
    const char* (*defaultOf)(int arg) = nullptr;  // a default kept in another table, by arg
};

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char above 0x7f must go
    // through unsigned char first.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool pickBool(const std::string& value, const char* yes, const char* no, bool& out,
              std::string& why) {
    // Only the value is lowered, so yes and no must be given in lower case. On failure out keeps
    // its old value.
    const std::string v = lower(value);
    if (v == yes || v == no) {
        out = v == yes;
        return true;
    }
    why = std::string("takes ") + yes + " or " + no;
    return false;
}

bool pickNumber(const std::string& value, int low, int high, int& out, std::string& why) {
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old error
    // would otherwise be taken for one of this number.
    errno = 0;
    const long n = std::strtol(value.c_str(), &end, 10);
    // An empty value needs its own test: strtol would leave end on the final NUL and return 0.
    // "12x" fails because end stops at the x. The range is checked while n is still a long, so the
    // cast to int below cannot cut it.
    if (value.empty() || *end != 0 || errno != 0 || n < low || n > high) {
        why = "takes a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = int(n);
    return true;
}

// "~/x" is in the home folder, a relative path beside the settings file; empty keeps the default.
std::string pickPath(const std::string& value, const Reading& r) {
    if (value.empty() || value[0] == '/') return value;
    // Only the player's own home is recognised: "~" and "~/x" match, while "~name/x" falls through
    // and is taken as a relative path.
    if (value == "~" || value.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "") + value.substr(1);
    }
    // With the settings file in /home/p/cfg, "sf/a.sf2" becomes "/home/p/cfg/sf/a.sf2", whatever
    // the working directory is.
    return r.folder + "/" + value;
}

// A yes-or-no setting the options keep as its opposite (full screen is no window).
bool pickOpposite(const std::string& value, const char* yes, const char* no, bool& opposite,
                  std::string& why) {
    bool picked = true;
    if (!pickBool(value, yes, no, picked, why)) return false;
    opposite = !picked;
    return true;
}

bool applyFullscreen(const std::string& value, int, Reading& r, std::string& why) {
    return pickOpposite(value, "true", "false", r.opts->window, why);
}

bool applyScale(const std::string& value, int, Reading& r, std::string& why) {
    if (lower(value) == "auto") {
        r.opts->scale = 0;
        return true;
    }
    return pickNumber(value, 1, kMaxScale, r.opts->scale, why) || (why += " (or auto)", false);
}

bool applyIntegerScale(const std::string& value, int, Reading& r, std::string& why) {
    return pickBool(value, "true", "false", r.opts->integerScale, why);
}

bool applyPace(const std::string& value, int, Reading& r, std::string& why) {
    return pickBool(value, "monitor", "70hz", r.opts->paceMonitor, why);
}

// The settings that name a file or folder; a row's arg says which.
std::string Options::*const kPathFields[] = {&Options::soundFont, &Options::dataDir,
                                             &Options::saveDir};
enum PathSetting { soundFontPath, dataPath, savePath };
bool applyPath(const std::string& value, int field, Reading& r, std::string& why) {
    // Without a home folder of its own, "~" would be the root or wherever the game was started.
    const char* home = std::getenv("HOME");
    if ((value == "~" || value.rfind("~/", 0) == 0) && (!home || home[0] != '/')) {
        why = "names the home folder (~), and HOME names none";
        return false;
    }
    r.opts->*kPathFields[field] = pickPath(value, r);
    return true;
}

bool applyMusic(const std::string& value, int, Reading& r, std::string& why) {
    return pickOpposite(value, "on", "off", r.opts->musicOff, why);
}

bool applyVolume(const std::string& value, int, Reading& r, std::string& why) {
    return pickNumber(value, 0, 100, r.opts->volume, why);
}

bool applyLanguage(const std::string& value, int, Reading& r, std::string& why) {
    // Any code of letters names a pack (lang/CODE in the data folder); the game says at start when
    // there is none.
    if (value.empty() || value.size() > 16 ||
        value.find_first_not_of("abcdefghijklmnopqrstuvwxyz_-") != std::string::npos) {
        why = "takes a language code in small letters (en, de, fr or auto)";
        return false;
    }
    r.opts->language = value;
    return true;
}

bool applySpeech(const std::string& value, int, Reading& r, std::string& why) {
    return pickBool(value, "on", "off", r.opts->speech, why);
}

bool applySpeechRate(const std::string& value, int, Reading& r, std::string& why) {
    return pickNumber(value, kSlowestSpeech, kFastestSpeech, r.opts->speechRate, why);
}

bool applySwitch(const std::string& value, Switch& to, std::string& why) {
    if (value == "auto" || value == "on" || value == "off") {
        to = value == "on" ? Switch::On : value == "off" ? Switch::Off : Switch::Auto;
        return true;
    }
    why = "is not auto, on or off";
    return false;
}
bool applyWayFinding(const std::string& value, int, Reading& r, std::string& why) {
    return applySwitch(lower(value), r.opts->wayFinding, why);
}
bool applySoundCues(const std::string& value, int, Reading& r, std::string& why) {
    return applySwitch(lower(value), r.opts->soundCues, why);
}

bool applySpeechVoice(const std::string& value, int, Reading& r, std::string&) {
    // Kept exactly as written, without lowering the case, unlike the choices taken from a fixed
    // set.
    r.opts->speechVoice = value;
    return true;
}

// Host keys by SDL name, separated by commas.
bool parseKeyList(const std::string& text, GameKey key, std::vector<int32_t>& out,
                  std::string& why) {
    const GameKeyInfo& info = kGameKeys[int(key)];
    out.clear();
    for (const std::string& name : detail::splitKeyNames(text)) {
        const int32_t code = detail::hostKeyFromName(name);
        if (code == 0) {
            why =
                "'" + name +
                "' is no key name (names as SDL writes them: A, Space, Return, Left, Keypad 8, F1)";
            return false;
        }
        if (detail::hostKeyReserved(code)) {
            why = "F12 takes screenshots and cannot be bound";
            return false;
        }
        // A key that types a character keeps typing it (names, answers, battle choices need it):
        // it can hold an arrow for walking, or stand for its own game key.
        const bool typesItself = code >= 32 && code < 127;
        const bool ownCharacter = std::tolower(static_cast<unsigned char>(info.typed[0])) == code;
        if (typesItself && int(key) > int(GameKey::Right) && !ownCharacter) {
            why =
                "'" + name + "' types a character and can be bound only to up, down, left or right";
            return false;
        }
        out.push_back(int32_t(code));
    }
    if (out.empty()) {
        why = "needs one or more key names";
        return false;
    }
    return true;
}

bool applyKey(const std::string& value, int arg, Reading& r, std::string& why) {
    std::vector<int32_t> codes;
    if (!parseKeyList(value, GameKey(arg), codes, why)) return false;
    // Replaces the whole list rather than adding to it, and happens only once each name has
    // passed.
    r.opts->keys[arg] = codes;
    return true;
}

bool applyPadLayout(const std::string& value, int, Reading& r, std::string& why) {
    const std::string v = lower(value);
    const struct {
        const char* name;
        PadLayout layout;
    } kLayouts[] = {
        {"auto", PadLayout::Auto}, {"xbox", PadLayout::Xbox}, {"nintendo", PadLayout::Nintendo}};
    for (const auto& l : kLayouts)
        if (v == l.name) {
            r.opts->padLayout = l.layout;
            return true;
        }
    why = "takes auto, xbox or nintendo";
    return false;
}

bool applyPadKeyboard(const std::string& value, int, Reading& r, std::string& why) {
    if (detail::panelLayoutFromName(lower(value), r.opts->padKeyboard)) return true;
    why = "takes names or classic";
    return false;
}

bool applyPadButton(const std::string& value, int arg, Reading& r, std::string& why) {
    const int action = detail::padActionFromName(lower(value));
    if (action < 0) {
        why =
            "takes a game key (up, down, left, right, talk, menu, confirm, help, music, quit), "
            "keyboard, read, none or menu-enter";
        return false;
    }
    r.opts->padActions[arg] = action;
    return true;
}

const char* defaultPadAction(int button) {
    // The name is looked up from the default pad map, so the file of defaults follows that map
    // without a second copy of it in kSettings.
    return detail::padActionName(detail::defaultPadMap().action[button]);
}

const std::string kScaleComment =
    "the window's size, " + scaleRangeText() + " times 320x240 (auto: the largest that fits)";

// Every setting, section by section, in the order the file of defaults lists them. A new section
// is a few rows here.
const Setting kSettings[] = {
    {"game", "language", "en",
     "the language of the game's texts: en, de, fr, or auto (the desktop's language when the game "
     "has it)",
     applyLanguage, 0},
    {"video", "fullscreen", "true",
     "full screen (true) or a window (false); Alt+Enter switches while playing", applyFullscreen,
     0},
    {"video", "scale", "auto", kScaleComment.c_str(), applyScale, 0},
    {"video", "integer_scale", "false",
     "whole-number pixel sizes with black borders instead of filling at 4:3", applyIntegerScale, 0},
    {"video", "pace", "70hz",
     "70hz: the steady pace of the original screen mode; monitor: the monitor's refresh", applyPace,
     0},
    {"audio", "soundfont", "",
     "the SoundFont for the music (empty: the first system SoundFont found)", applyPath,
     soundFontPath},
    {"audio", "music", "on", "music at the start (M switches it while playing)", applyMusic, 0},
    {"audio", "volume", "100", "the loudness of music and sounds, 0 to 100", applyVolume, 0},
    {"paths", "data", "", "the data folder (empty: searched for)", applyPath, dataPath},
    {"paths", "saves", "",
     "the folder of the save and the screenshots (empty: ~/.local/share/gloomfen)", applyPath,
     savePath},
    {"access", "speech", "off",
     "speak the words of every screen through speech-dispatcher (Tab reads hit points and gold)",
     applySpeech, 0},
    {"access", "rate", "0", "how fast the voice speaks, -100 (slowest) to 100 (fastest)",
     applySpeechRate, 0},
    {"access", "voice", "",
     "the speech-dispatcher voice (empty: its default; spd-say -L lists them)", applySpeechVoice,
     0},
    {"access", "wayfinding", "auto",
     "where am I, look around and walk to (the keys where, look and walk): auto (on with speech "
     "or a text log), on, off",
     applyWayFinding, 0},
    {"access", "cues", "auto",
     "short quiet sounds for a bump, a door or way out ahead and a person ahead: auto (on with "
     "speech or a text log, in a window), on, off",
     applySoundCues, 0},
    {"keys", kGameKeys[0].name, kGameKeys[0].defaults,
     "walking and choosing; letters here hold the arrow for walking", applyKey, 0},
    {"keys", kGameKeys[1].name, kGameKeys[1].defaults, nullptr, applyKey, 1},
    {"keys", kGameKeys[2].name, kGameKeys[2].defaults, nullptr, applyKey, 2},
    {"keys", kGameKeys[3].name, kGameKeys[3].defaults, nullptr, applyKey, 3},
    {"keys", kGameKeys[4].name, kGameKeys[4].defaults, "talk, read, use the counter", applyKey, 4},
    {"keys", kGameKeys[5].name, kGameKeys[5].defaults, "the game menu", applyKey, 5},
    {"keys", kGameKeys[6].name, kGameKeys[6].defaults, "choose in menus", applyKey, 6},
    {"keys", kGameKeys[7].name, kGameKeys[7].defaults,
     "help, music on and off, quit without saving", applyKey, 7},
    {"keys", kGameKeys[8].name, kGameKeys[8].defaults, nullptr, applyKey, 8},
    {"keys", kGameKeys[9].name, kGameKeys[9].defaults, nullptr, applyKey, 9},
    {"keys", kGameKeys[10].name, kGameKeys[10].defaults,
     "say the screen again (Tab too, wherever it has nothing to read)", applyKey, 10},
    {"keys", kGameKeys[11].name, kGameKeys[11].defaults,
     "where am I: the area, the cell and the facing", applyKey, 11},
    {"keys", kGameKeys[12].name, kGameKeys[12].defaults,
     "look around: the nearest ways out, doors, people and signs, numbered", applyKey, 12},
    {"keys", kGameKeys[13].name, kGameKeys[13].defaults,
     "walk to the first of them (or the one whose number was typed after looking)", applyKey, 13},
    {"gamepad", "layout", "auto",
     "which face button confirms: auto (the right one on a Nintendo pad), xbox (the bottom one), "
     "nintendo",
     applyPadLayout, 0},
    {"gamepad", "keyboard", "names",
     "the on-screen keyboard: names (x, a and b type the left, middle and right of three keys, "
     "start types Enter) or classic (rows of ten keys)",
     applyPadKeyboard, 0},
    {"gamepad", detail::padButtonName(0), nullptr,
     "what each button does (by position: a bottom, b right, x left, y top): a [keys] name, "
     "keyboard, read, none or menu-enter (the menu; Enter on the names keyboard)",
     applyPadButton, 0, defaultPadAction},
    {"gamepad", detail::padButtonName(1), nullptr, nullptr, applyPadButton, 1, defaultPadAction},
    {"gamepad", detail::padButtonName(2), nullptr, nullptr, applyPadButton, 2, defaultPadAction},
    {"gamepad", detail::padButtonName(3), nullptr, nullptr, applyPadButton, 3, defaultPadAction},
    {"gamepad", detail::padButtonName(4), nullptr, nullptr, applyPadButton, 4, defaultPadAction},
    {"gamepad", detail::padButtonName(5), nullptr, nullptr, applyPadButton, 5, defaultPadAction},
    {"gamepad", detail::padButtonName(6), nullptr, nullptr, applyPadButton, 6, defaultPadAction},
    {"gamepad", detail::padButtonName(7), nullptr, nullptr, applyPadButton, 7, defaultPadAction},
    {"gamepad", detail::padButtonName(8), nullptr, nullptr, applyPadButton, 8, defaultPadAction},
    {"gamepad", detail::padButtonName(9), nullptr, nullptr, applyPadButton, 9, defaultPadAction},
    {"gamepad", detail::padButtonName(10), nullptr, nullptr, applyPadButton, 10, defaultPadAction},
    {"gamepad", detail::padButtonName(11), nullptr, nullptr, applyPadButton, 11, defaultPadAction},
};

bool knownSection(const std::string& name) {
    // Sections have no list of their own: one exists as soon as a row names it. The match is
    // exact, so [Video] is unknown, although many values may be written in either case.
    for (const Setting& s : kSettings)
        if (name == s.section) return true;
    return false;
}

// A complaint quotes the file's own bytes as quotedText shows them, so a damaged or hostile file
// cannot send escape sequences to the player's terminal.
void complain(const Reading& r, const std::string& what) {
    std::fprintf(stderr, "gloomfen: %s:%d: %s; the line is skipped\n", r.path.c_str(), r.line,
                 quotedText(what, kQuotedTextLimit * 2).c_str());
}

// The most of a section's name a complaint shows.
constexpr size_t kShownSectionName = 40;

// The file's text line by line for the parser, counting lines so each complaint names its line.
// Section headers are checked here, where their line is seen (the parser reports only keys).
struct LineSource {
    std::istringstream text;
    // The same Reading that takeEntry receives; the line count and sectionKnown pass between the
    // two routines through it.
    Reading* reading;
};

char* readLine(char* out, int size, void* stream) {
    auto* source = static_cast<LineSource*>(stream);
    Reading& r = *source->reading;
    std::string line;
    if (!std::getline(source->text, line)) return nullptr;
    ++r.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[start] == '[') {
        const size_t end = line.find(']', start);
        const std::string name =
            line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        r.sectionKnown = end != std::string::npos && knownSection(name);
        if (end == std::string::npos)
            complain(r, "the section [" + quotedText(name, kShownSectionName) +
                            " has no closing ']' (its lines are skipped too)");
        else if (!r.sectionKnown)
            complain(r, "unknown section [" + quotedText(name, kShownSectionName) +
                            "] (its lines are skipped too)");
    }
    // The parser reads a line up to its first NUL: a value holding one is not the value written.
    if (line.find('\0') != std::string::npos) {
        complain(r, "a NUL character in the line");
        line.clear();
    }
    if (line.size() + 2 > size_t(size)) {
        complain(r, "line too long");
        line.clear();
    }
    std::memcpy(out, line.c_str(), line.size() + 1);
    return out;
}

int takeEntry(void* user, const char* section, const char* name, const char* value, int) {
    Reading& r = *static_cast<Reading*>(user);
    if (!r.sectionKnown) return 1;
    if (!value) {
        complain(r, std::string("'") + name + "' has no '=' and value");
        return 1;
    }
    if (!*section) {
        complain(r, std::string("'") + name + "' comes before any [section]");
        return 1;
    }
    for (const Setting& s : kSettings) {
        if (std::strcmp(s.section, section) != 0 || std::strcmp(s.key, name) != 0) continue;
        std::string why;
        // A key list names its bad key itself; other values are quoted after the reason.
        if (!s.apply(value, s.arg, r, why))
            complain(r, std::string(name) + " " + why +
                            (why.rfind("'", 0) == 0 ? "" : ", not '" + std::string(value) + "'"));
        return 1;
    }
    complain(r, std::string("unknown setting '") + name + "' in [" + section + "]");
    return 1;
}

// The length of the file's longest line, its end of line left out.
size_t longestLine(const std::string& text) {
    size_t longest = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        longest = std::max(longest, end - at);
        at = end + 1;
    }
    return longest;
}

}  // namespace

bool loadSettings(const std::string& path, Options& opts) {
    std::string whole;
    bool cut = false;
    if (!readGameFile(path, kTextFileLimit, whole, &cut)) {
        // Anything but a plainly missing file has been named already.
        if (errno == ENOENT)
            std::fprintf(stderr, "gloomfen: cannot read the settings file %s: %s\n", path.c_str(),
                         std::strerror(errno));
        return false;
    }
    Reading reading;
    reading.path = path;
    const size_t slash = path.rfind('/');
    reading.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    reading.opts = &opts;
    // A file larger than the limit ends where the limit cut it: its last line is then a piece of
    // the line written, and is left out.
    int cutLine = 0;
    if (cut && !whole.empty() && whole.back() != '\n') {
        cutLine = int(std::count(whole.begin(), whole.end(), '\n')) + 1;
        const size_t lastEnd = whole.rfind('\n');
        whole.erase(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    // Every line reaches the parser whole, however long: its line buffer is taken from the heap at
    // the length of the file's longest line (with room for the end of line and the NUL), where the
    // library would otherwise cut lines at 200 bytes.
    ini_use_stack = false;
    ini_allow_realloc = false;
    ini_initial_alloc = int(longestLine(whole) + 3);
    ini_max_line = ini_initial_alloc;
    // A line without "=" reaches the entry routine with no value, to be named like any bad line;
    // an indented line is a line of its own, not the continuation of the one before.
    ini_allow_no_value = true;
    ini_allow_multiline = false;
    LineSource source{std::istringstream(whole), &reading};
    if (ini_parse_stream(readLine, &source, takeEntry, &reading) == -2) {
        std::fprintf(stderr, "gloomfen: cannot read the settings file %s: %s\n", path.c_str(),
                     std::strerror(ENOMEM));
        return false;
    }
    if (cutLine) {
        reading.line = cutLine;
        complain(reading, "the line runs past the file's limit of " +
                              std::to_string(kTextFileLimit) + " bytes");
    }
    return true;
}

std::string defaultSettingsText() {
    std::string text =
        "# Gloomfen settings. Remove the \"#\" in front of a setting to change it; lines starting "
        "with\n"
        "# \"#\" are comments. Options given on the command line win over this file.\n";
    const char* section = "";
    for (const Setting& s : kSettings) {
        if (std::strcmp(section, s.section) != 0) {
            section = s.section;
            text += std::string("\n[") + section + "]\n";
            if (!std::strcmp(section, "keys"))
                text +=
                    "# One or more key names (as SDL names them) for each game key, separated by "
                    "commas.\n";
            if (!std::strcmp(section, "gamepad"))
                text +=
                    "# A pad SDL does not know is described by a gamecontrollerdb.txt beside this "
                    "file,\n# read from here also when --config names another settings file.\n";
        }
        if (s.comment) text += std::string("# ") + s.comment + "\n";
        const std::string value = s.defaultOf ? s.defaultOf(s.arg) : s.defaultValue;
        text += std::string("# ") + s.key + " =" + (value.empty() ? "" : " ") + value + "\n";
    }
    return text;
}

bool writeDefaultSettings(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error)) return false;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    // Whole or not at all (a full disk leaves no empty file that would stay for good), and only
    // where there is none, so an existing one is never replaced.
    return writeFileSafely(path, defaultSettingsText(), false) == WriteStep::none;
}

// On the desktop the environment's locale names the player's language.
std::vector<std::string> hostLanguages() {
    return languagesFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                               std::getenv("LANG"));
}

}  // namespace platform
