// platform/platform.h - everything the game asks of the host machine, and nothing else.
//
// Two backends sit behind this header: SDL2 (a real window, keyboard and sound device) and
// headless (a virtual 70 Hz clock, keys from an input script, PNG screenshots). The game never
// knows which one runs. This header includes nothing of the game.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The game's name, as its windows are titled.
constexpr const char* kGameTitle = "Gloomfen - Hollow Realm Tale III";

// The audio the platform plays and renders: interleaved stereo 16-bit frames at this rate.
constexpr int kAudioRate = 48000;

struct Rgb6 {
    uint8_t r, g, b;  // 6-bit components, 0..63
};

// A palette entry on the 0..255 scale of a host picture: each 0..63 times 4, as the VGA DAC showed it.
struct Rgb8 {
    uint8_t r, g, b;
};
constexpr Rgb8 toRgb8(const Rgb6& c) {
    return {uint8_t((c.r & 63) * 4), uint8_t((c.g & 63) * 4), uint8_t((c.b & 63) * 4)};
}

enum class ScreenMode { Game, FontError };  // 320x200 full screen, or 640x350 in a window

// The game's keys a player may move to other host keys (the [keys] section of the settings file).
// The last four are the reading keys for players who cannot see the screen: say the screen again,
// where am I, look around, walk to what was looked at.
enum class GameKey {
    Up,
    Down,
    Left,
    Right,
    Talk,
    Menu,
    Confirm,
    Help,
    Music,
    Quit,
    Repeat,
    Where,
    Look,
    Walk
};
constexpr int kGameKeyCount = 14;

// The pad's buttons, as SDL names them (a, b, x, y, back, start, the shoulders, the D-pad), and what
// each does (the [gamepad] section): a game key (its GameKey number), the on-screen keyboard,
// nothing, the reading key (Tab, which speaks where the player is), or the game menu that is
// Enter on the open on-screen keyboard of the names layout; kPadDefault keeps the built-in binding.
constexpr int kPadButtonCount = 12;
constexpr int kPadDefault = -1;
constexpr int kPadKeyboard = kGameKeyCount;
constexpr int kPadNothing = kGameKeyCount + 1;
constexpr int kPadRead = kGameKeyCount + 2;
constexpr int kPadMenuEnter = kGameKeyCount + 3;
constexpr int kPadActionCount = kGameKeyCount + 4;
// A setting that is on, off, or left to the run (auto).
enum class Switch { Auto, On, Off };
// Which face button confirms: by the pad's type (auto), the bottom one (xbox) or the right one (nintendo).
enum class PadLayout { Auto, Xbox, Nintendo };
// The on-screen keyboard's keys and moves: names (letters in threes, the left, bottom and right
// face buttons typing one each) or classic (ten keys a row, confirm types the highlighted one).
enum class PanelLayout { Classic, Names };

// The window's size: Options::scale times 320x240, 1 to kMaxScale, as the command line and the
// settings file take it; scaleRangeText() says the range in their messages ("1 to 16").
constexpr int kMaxScale = 16;
std::string scaleRangeText();

// The settings of a run: the settings file's, then the command line's over them. Handed to the
// backend once.
struct Options {
    bool headless = false;
    bool window = false;
    bool integerScale = false;
    bool paceMonitor = false;
    int scale = 0;             // 1..kMaxScale times 320x240; 0: the largest that fits
    std::string dataDir;       // empty: the first folder of the data search that holds the game
    std::string saveDir;       // empty: $XDG_DATA_HOME/gloomfen
    std::string configFile;    // the settings file read (or to be written on the first start)
    bool configNamed = false;  // --config named it
    bool musicOff = false;     // the game starts with its music switched off
    int volume = 100;          // percent of the full level
    // The host keys (SDL key codes) that give each game key; an empty list keeps the built-in keys.
    std::vector<int32_t> keys[kGameKeyCount];
    PadLayout padLayout = PadLayout::Auto;
    PanelLayout padKeyboard = PanelLayout::Names;
    int padActions[kPadButtonCount] = {kPadDefault, kPadDefault, kPadDefault, kPadDefault,
                                       kPadDefault, kPadDefault, kPadDefault, kPadDefault,
                                       kPadDefault, kPadDefault, kPadDefault, kPadDefault};
    std::string soundFont;    // empty: search
    std::string inputScript;  // headless only
    std::string finalShot;    // headless only
    std::string audioOut;     // headless only
    std::string recordFile;
    std::string replayFile;
    bool seedGiven = false;
    uint32_t seed = 0;
    // The words of the screens, for players who cannot read them (platform/speech.h).
    bool speech = false;
    int speechRate = 0;       // -100 to 100
    std::string speechVoice;  // empty: the server's default
    std::string textLog;
    // --shots DIR: the folder a script's or recording's shot lines write into, by plain names.
    std::string shotsDir;
    // --watch: the game takes up the files of its data folder a modder saves while it runs.
    bool watch = false;
    // Finding the way by ear (world/wayfinding.h): the reading keys of the map, and the sound cues.
    Switch wayFinding = Switch::Auto;
    Switch soundCues = Switch::Auto;
    // The language of the game's texts: "en" English, a pack's code, or "auto" (the host's
    // languages, hostLanguages(), the first that has a pack).
    std::string language = "en";
};

// The first call of the program's main: opens /dev/null on any of the standard streams (0, 1, 2)
// the program was started without, so that no file, window connection or recording the game opens
// later takes one of their numbers and receives the game's messages.
void keepStandardStreamsOpen();

// Parses argv into opts; on a bad option prints one line on stderr and returns false. --help
// prints the usage and ends the program. File names are made absolute here, so they keep
// meaning the same files after the game changes into its data folder.
bool parseOptions(int argc, char** argv, Options& opts);
std::string usageText();

// The whole set-up of a run's settings: the command line, the settings file it chooses (--config,
// else $XDG_CONFIG_HOME/gloomfen/gloomfen.ini unless headless), then the command line again over
// the file. False when the command line is bad.
bool configure(int argc, char** argv, Options& opts);

// Starts the chosen backend. Returns false (after one line on stderr) when it cannot run,
// for example when there is no display. From here on the program's exit (std::exit from
// anywhere) finishes the run: recordings and audio files are completed, the final shot written.
bool start(const Options& opts);
void shutdown();  // the same finishing work, for a program that returns from main

// The program's end is one ordered list, run once however the end comes (std::exit from anywhere,
// a script that runs out, a closed window, shutdown): first the run's files (the recording, the
// host's final shot and audio file, the text log, a replay's verdict, then the steps registered
// as Files), then the steps registered as Engines (the sound library), last the host itself. A
// stop signal or a lost display runs the files alone before the program ends at once.
enum class EndStep { Files, Engines };
void atEnd(EndStep step, void (*finish)());

const Options& options();

// The languages the player's host asks for, most wanted first, as two-letter codes in lower case:
// on the desktop LC_ALL, LC_MESSAGES and LANG (the first that is set; "C" and "POSIX" ask for
// none), in the browser the page's navigator.languages.
std::vector<std::string> hostLanguages();
// The same rule over given values (LC_ALL, LC_MESSAGES, LANG), for the desktop and its tests.
std::vector<std::string> languagesFromLocale(const char* all, const char* messages,
                                             const char* lang);

// The path of a file in the player's save folder, making the folder when it is first needed; the
// bare name (the current folder) when the program chose no save folder.
std::string savePath(const std::string& name);

// The seed for the game's random generator at start-up: --seed, the input script's leading
// "seed" line, the seed of a recording being replayed; otherwise the seconds timer.
uint32_t startSeed();
// A "seed" line later in an input script reseeds the game through this routine.
void setReseedHandler(void (*reseed)(uint32_t seed));

// The game's save slot and the check Load Game makes of a save, registered by the shell, so that a
// save brought in from outside the game (the browser page's upload) is refused as Load Game would
// refuse it. The check returns "" for a save the game can load, else the words the player is shown.
using SavePath = std::string (*)();
using SaveCheck = std::string (*)(const std::string& path);
void setSaveFile(SavePath path, SaveCheck check);

// The glyphs of the text the host draws itself (the on-screen keyboard's keys), installed by the
// shell: 8 rows of 8 pixels for a character code, bit 7 the leftmost.
using GlyphSource = const uint8_t* (*)(uint8_t code);
void setPanelFont(GlyphSource glyph);

// Where the texts showing on the game's picture lie (each a rectangle, edges included), in the
// order they were drawn: what the player reads now is drawn last. The host's own drawings over
// the picture (the on-screen keyboard) keep clear of them. Installed by the shell; without it
// the keyboard stays at the foot of the picture.
struct TextPlace {
    int left, top, right, bottom;
};
using TextPlaceSource = std::vector<TextPlace> (*)();
void setTextPlaceSource(TextPlaceSource source);

void setWindowTitle(const std::string& title);

// --watch. The files of the data folder saved since the last call (written and closed, or moved
// in, as editors save by renaming a fresh file over the old one), oldest first, each name once;
// always empty when the run does not watch.
std::vector<std::string> savedDataFiles();
// What gloomfen-tool's lint says of the data folder with the files of `replaced` (bare name,
// bytes) in their place: the first error line, "" when there is none. `ran` is false, and the
// line says why, when the tool cannot be run.
std::string firstLintError(const std::vector<std::pair<std::string, std::string>>& replaced,
                           bool& ran);
// Opens the host side of a screen mode (named apart from the game's openScreen, which calls it).
void openDisplay(ScreenMode mode);

// Shows the array (width x height palette indices) with the palette; cheap when unchanged.
// The backend keeps the pointers: idle() and screenshots show the same array later.
void present(const uint8_t* pixels, int width, int height, const Rgb6* palette);
// The game drew into the array or changed the palette: the next present or idle shows it. A
// picture nothing was drawn on since it was shown is not shown again (unless the window needs it).
void screenChanged();

void pumpEvents();                   // typed keys into the queue, held keys into the table
bool popTypedKey(std::string& key);  // false when the queue is empty
// The DOS scan codes of the arrow keys: the game asks for them held, and an arrow typed is character
// 255 followed by its scan code. The held keys are taken at each retrace, so every pass of a game
// loop sees one state, and a recording replays it exactly.
constexpr int kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
bool isHeld(int scanCode);
void waitForNextRetrace();  // 70 Hz, whatever the monitor does
// An empty key poll: shows what was drawn (at most once a retrace), then sleeps until something
// can happen: a host event (a key, the window), the next due presentation, a timed note.
void idle();
uint32_t retraceCount();  // retraces since start
uint64_t screenHash();    // of the screen last presented, as recordings write it

// The clock.
struct TimeOfDay {
    int hour, minute, second, month, day, year;
};
TimeOfDay now();
uint32_t secondsTimer();  // seconds since midnight (headless and replays: the start seed)

void beep();  // a short square tone through the audio path

// Audio: the sound layer registers one mixer that fills interleaved stereo 16-bit frames at 48 kHz.
// The SDL2 backend calls it from its audio thread; the headless backend from waitForNextRetrace.
using AudioMixer = void (*)(int16_t* frames, int frameCount, void* user);
void setAudioMixer(AudioMixer mixer, void* user);
void lockAudio();
void unlockAudio();

}  // namespace platform
