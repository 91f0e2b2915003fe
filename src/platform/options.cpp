// platform/options.cpp - the command line and the settings file beneath it: the usage text, the
// options and their checks, and file names made absolute against the folder the program started in.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/speech.h"

namespace platform {

namespace {

// Empty until launchDir() is first called, then fixed for the rest of the run. Relative names keep
// meaning the start folder even if the working folder changes later.
std::string gLaunchDir;

// A number of the command line: digits only. strtoull alone would take leading blanks and a
// sign, and turn " -1" into the largest number there is.
bool readNumber(const char* text, unsigned long long max, unsigned long long& value) {
    // Looking at the first character rejects null, empty text, a blank and a sign in one step,
    // before strtoull could accept them.
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    // The end check refuses trailing text such as "12x". value is written even when the answer is
    // false, so callers use it only after true.
    return errno == 0 && *end == 0 && value <= max;
}

// The value of option arg as a whole number from low to high, or false with a line saying what
// the option needs. A range of no negative numbers takes no sign nor space before the digits.
bool numberOption(const std::string& arg, const char* value, long low, long high, int& out) {
    const std::string range =
        "a number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!value) {
        std::fprintf(stderr, "gloomfen: %s needs %s (try --help)\n", arg.c_str(), range.c_str());
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value, &end, 10);
    // strtol skips leading blanks and takes a sign, so the first character is looked at
    // separately. With low = 1 the text "+3" is refused although it parses to 3; with low = -100
    // the text "-50" passes.
    const bool unsignedText = *value >= '0' && *value <= '9';
    // The test for empty text is needed on its own: strtol gives 0 for "" and leaves end on the
    // terminating zero, which would pass as the number 0 in a range that holds 0.
    if (errno != 0 || *end != 0 || !*value || n < low || n > high || (low >= 0 && !unsignedText)) {
        std::fprintf(stderr, "gloomfen: %s needs %s, not '%s'\n", arg.c_str(), range.c_str(),
                     value);
        return false;
    }
    // Reached only when every check has passed, so a refused value leaves out as it was.
    out = int(n);
    return true;
}

std::string currentDir() {
    char buf[PATH_MAX];
    // When the folder cannot be read, "." stands in for it, and names resolved against it stay
    // relative ("./name").
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// The options that name a file or folder, and where each goes; each but the data folder is taken
// from the folder the game was started in, the data folder as given.
struct PathOption {
    const char* name;
    // A pointer to member, so one branch of parseOptions can store the value of any row of the
    // table.
    std::string Options::*field;
    bool resolved;
};
const PathOption kPathOptions[] = {
    {"--data", &Options::dataDir, false},      {"--soundfont", &Options::soundFont, true},
    {"--input", &Options::inputScript, true},  {"--final-shot", &Options::finalShot, true},
    {"--audio-out", &Options::audioOut, true}, {"--record", &Options::recordFile, true},
    {"--replay", &Options::replayFile, true},  {"--save-dir", &Options::saveDir, true},
    {"--config", &Options::configFile, true},  {"--text-log", &Options::textLog, true},
    {"--shots", &Options::shotsDir, true},
};

// Gives a pointer into the constant table, or null for an argument that names no path option;
// parseOptions uses that null to fall through to its unknown-option message.
const PathOption* pathOption(const std::string& arg) {
    for (const PathOption& option : kPathOptions)
        if (arg == option.name) return &option;
    return nullptr;
}

// The run's outputs are files: a file already there (replaced) or a new name. A pipe would hold the
// game before its first screen until a reader came, a device would take or lose what it is given
// unseen, and a folder cannot be written; each is refused before anything starts.
bool outputUsable(const char* option, const std::string& path) {
    struct stat info {};
    // An empty path means the option was not given. A failed stat counts as a new name whatever
    // the reason, so passing here does not prove that the file can be created. stat follows links,
    // so a link to a regular file passes as one.
    if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                       : S_ISFIFO(info.st_mode) ? "a pipe (FIFO)"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                : "a device";
    std::fprintf(stderr, "gloomfen: %s %s is %s, not a file: name a file or a new name\n", option,
                 path.c_str(), kind);
    return false;
}

}  // namespace

namespace detail {

const std::string& launchDir() {
    if (gLaunchDir.empty()) gLaunchDir = currentDir();
    return gLaunchDir;
}

// Joins the text only: "shots/a.png" started from /home/p becomes "/home/p/shots/a.png", and ".."
// or links are left as they are. An empty name stays empty, because the checks in parseOptions
// read an empty field as not given.
std::string resolvePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return launchDir() + "/" + path;
}

}  // namespace detail

std::string scaleRangeText() { return "1 to " + std::to_string(kMaxScale); }

std::string usageText() {
    return "usage: gloomfen [--window] [--scale N] [--integer-scale] [--pace monitor]\n"
           "                [--data DIR] [--save-dir DIR] [--config FILE] [--soundfont FILE] "
           "[--seed N]\n"
           "                [--record FILE | --replay FILE | --watch]\n"
           "       gloomfen --headless --input FILE [--data DIR] [--save-dir DIR] [--config FILE] "
           "[--seed N]\n"
           "                [--final-shot FILE.png] [--audio-out FILE.wav]\n"
           "       either with [--speech [--speech-rate N] [--speech-voice V]] [--text-log FILE]\n"
           "                   [--lang CODE]\n"
           "  --window          play in a window instead of full screen (Alt+Enter switches)\n"
           "  --scale N         window size: N times 320x240\n"
           "  --integer-scale   whole-number pixel sizes with black borders\n"
           "  --pace monitor    run at the monitor's refresh rate instead of a steady 70 Hz\n"
           "  --data DIR        the data folder (default: the installed one, else searched for)\n"
           "  --save-dir DIR    the folder of the save and screenshots (default: "
           "~/.local/share/gloomfen)\n"
           "  --config FILE     the settings file (default: ~/.config/gloomfen/gloomfen.ini; "
           "headless: none)\n"
           "  --soundfont FILE  the SoundFont for the music\n"
           "  --seed N          seed for the random generator\n"
           "  --lang CODE       the language of the texts: en (the default), de, fr, or auto "
           "(the desktop's)\n"
           "  --record FILE     record this session for --replay\n"
           "  --watch           take up a map, script, picture, palette, song or the roster as\n"
           "                    soon as it is saved in the data folder (for modders)\n"
           "  --replay FILE     play a recording back and check its screens (with --window: shown "
           "as it plays)\n"
           "  --headless        no window, no sound device; input comes from --input\n"
           "  --input FILE      the input script of a headless run\n"
           "  --final-shot F    write the last screen of a headless run as a PNG\n"
           "  --audio-out F     write the music of a headless run as a WAV file\n"
           "  --shots DIR       the folder the shot lines of a script or recording write into\n"
           "                    (by plain names; a replay writes none without it)\n"
           "  --speech          speak the words of every screen through speech-dispatcher\n"
           "  --speech-rate N   how fast: -100 (slowest) to 100 (fastest), 0 the default\n"
           "  --speech-voice V  the speech-dispatcher voice to speak with\n"
           "  --text-log FILE   write the words of every screen to FILE, each line after its "
           "retrace\n"
           "  --help            this list\n";
}

// Reads the arguments from left to right straight into opts. A field that no option names keeps
// what it held, which is what lets configure() lay the command line over loaded settings; of an
// option given twice the last counts. False comes after a message on stderr, and opts may then be
// partly filled.
bool parseOptions(int argc, char** argv, Options& opts) {
    detail::launchDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null for the last argument. The next argument is taken as the value whatever it looks
        // like, so "--data --window" names a folder "--window"; each branch that uses value skips
        // it with ++i.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&](const char* what) {
            if (value) return true;
            std::fprintf(stderr, "gloomfen: %s needs %s (try --help)\n", arg.c_str(), what);
            return false;
        };
        unsigned long long number = 0;
        if (arg == "--help" || arg == "-h") {
            // Ends the program at once, so options after --help are not looked at, while a bad one
            // before it is reported instead.
            std::fputs(usageText().c_str(), stdout);
            std::exit(0);
        } else if (arg == "--window") {
            opts.window = true;
        } else if (arg == "--integer-scale") {
            opts.integerScale = true;
        } else if (arg == "--headless") {
            opts.headless = true;
        } else if (arg == "--watch") {
            opts.watch = true;
        } else if (arg == "--speech") {
            opts.speech = true;
        } else if (arg == "--speech-rate") {
            if (!numberOption(arg, value, kSlowestSpeech, kFastestSpeech, opts.speechRate))
                return false;
            ++i;
        } else if (arg == "--lang") {
            if (!needValue("a language code (en, de, fr or auto)")) return false;
            opts.language = value;
            ++i;
        } else if (arg == "--speech-voice") {
            if (!needValue("a voice name")) return false;
            opts.speechVoice = value;
            ++i;
        } else if (arg == "--scale") {
            if (!numberOption(arg, value, 1, kMaxScale, opts.scale)) return false;
            ++i;
        } else if (arg == "--pace") {
            if (!needValue("'monitor'")) return false;
            if (std::strcmp(value, "monitor") != 0) {
                std::fprintf(stderr, "gloomfen: --pace knows only 'monitor', not '%s'\n", value);
                return false;
            }
            opts.paceMonitor = true;
            ++i;
        } else if (arg == "--seed") {
            if (!needValue("a number")) return false;
            // The limit is the largest 32-bit value, so the cast to uint32_t below loses nothing:
            // 4294967295 passes and 4294967296 is refused.
            if (!readNumber(value, 0xFFFFFFFFull, number)) {
                std::fprintf(stderr,
                             "gloomfen: --seed needs a number from 0 to 4294967295, not '%s'\n",
                             value);
                return false;
            }
            // Kept apart from the number because 0 is a seed that can be asked for.
            opts.seedGiven = true;
            opts.seed = uint32_t(number);
            ++i;
        } else if (const PathOption* option = pathOption(arg)) {
            if (!needValue("a file or folder name")) return false;
            // The data folder is stored as typed; the other rows are made absolute here, against
            // the start folder.
            opts.*option->field = option->resolved ? detail::resolvePath(value) : value;
            if (arg == "--config") opts.configNamed = true;
            ++i;
        } else {
            std::fprintf(stderr, "gloomfen: unknown option '%s' (try --help)\n", arg.c_str());
            return false;
        }
    }
    // The checks across options wait until all arguments are read, so the order in which they were
    // typed does not matter.
    if (!opts.replayFile.empty()) {
        if (!opts.recordFile.empty() || !opts.inputScript.empty()) {
            std::fprintf(stderr,
                         "gloomfen: --replay plays a recording; it takes no --record or --input\n");
            return false;
        }
        // A replay and an input script each imply a headless run. Both are settled before the
        // checks below, which rely on the flag: --watch with --input is refused even when
        // --headless was not typed.
        opts.headless = true;
    }
    if (!opts.inputScript.empty()) opts.headless = true;
    if (opts.watch && (opts.headless || !opts.recordFile.empty())) {
        std::fprintf(stderr,
                     "gloomfen: --watch takes up files saved while a game is played; a "
                     "headless run, a recording and a replay play as they were made\n");
        return false;
    }
    if (opts.headless && opts.inputScript.empty() && opts.replayFile.empty()) {
        std::fprintf(stderr, "gloomfen: --headless needs --input FILE (the input script)\n");
        return false;
    }
    if (!opts.headless && (!opts.finalShot.empty() || !opts.audioOut.empty())) {
        std::fprintf(stderr, "gloomfen: --final-shot and --audio-out belong to a --headless run\n");
        return false;
    }
    struct stat shots {};
    // Unlike the output files, this folder must exist already. st_mode is looked at only after
    // stat has succeeded, as it holds nothing of use otherwise.
    if (!opts.shotsDir.empty() &&
        (stat(opts.shotsDir.c_str(), &shots) != 0 || !S_ISDIR(shots.st_mode))) {
        std::fprintf(stderr, "gloomfen: --shots %s is not a folder\n", opts.shotsDir.c_str());
        return false;
    }
    // Stops at the first output refused, so one message is printed.
    return outputUsable("--record", opts.recordFile) &&
           outputUsable("--final-shot", opts.finalShot) &&
           outputUsable("--audio-out", opts.audioOut) && outputUsable("--text-log", opts.textLog);
}

// Parses the command line twice. The first pass, into a throwaway, checks it and finds which
// settings file applies; the file is then loaded into fresh options, and the second pass goes on
// top. If the file sets a scale of 2 and the command line says --scale 3, the result is 3.
bool configure(int argc, char** argv, Options& opts) {
    Options given;
    if (!parseOptions(argc, argv, given)) return false;
    Options merged;
    // Headless runs stay exact: they read a settings file only when --config names one.
    merged.configFile = given.configNamed ? given.configFile
                        : given.headless  ? ""
                                          : defaultSettingsPath();
    // A file named with --config goes to loadSettings even if it does not exist, while the default
    // file is skipped quietly when absent. A headless run without --config has an empty name here
    // and loads nothing.
    if (given.configNamed ||
        (!merged.configFile.empty() && access(merged.configFile.c_str(), F_OK) == 0))
        loadSettings(merged.configFile, merged);
    // This pass must come after the load, or the file would override the command line. The checks
    // across options run again too, now over the merged values.
    if (!parseOptions(argc, argv, merged)) return false;
    // The caller's options change only here, after everything has succeeded; on any failure they
    // stay as they were.
    opts = merged;
    return true;
}

}  // namespace platform
