// tests/platform/settings_test.cpp - the settings file: each setting, each kind of bad line, the command line over the file, and the file of defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scratch_files.h"

namespace {

namespace fs = std::filesystem;
using platform::GameKey;
using platform::Options;

// Reads the text as a settings file in a scratch folder; what it complained of comes back too.
struct Read {
    Options opts;
    std::string complaints;
    // Kept so a test can build the paths it expects, both in complaints and in settings resolved
    // beside the file.
    std::string folder;
};

// Writes the text as gloomfen.ini in the caller's scratch folder and loads it into fresh options.
// The folder belongs to the caller, so repeated calls with one folder overwrite the same file.
// Loading must return true even when lines are bad: a bad line shows only in the complaints, not
// in the result.
Read readSettings(const support::ScratchFolder& scratch, const std::string& text) {
    Read r;
    r.folder = scratch.path();
    const std::string path = scratch.file("gloomfen.ini");
    EXPECT_TRUE(support::writeFile(path, text));
    // The capture spans the load alone, so the complaints hold nothing printed by the write before
    // it. Each capture has to be closed by GetCapturedStderr before another one starts.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::loadSettings(path, r.opts));
    r.complaints = testing::internal::GetCapturedStderr();
    return r;
}

TEST(SettingsFile, EverySettingReachesTheOptions) {
    support::ScratchFolder scratch("settings");
    // Set before the file is read, because the data line begins with ~ and is expected to expand
    // to this folder.
    setenv("HOME", "/home/player", 1);
    const Read r = readSettings(scratch,
                                "# a comment\n"
                                "[game]\n"
                                "language = fr\n"
                                "[video]\n"
                                "fullscreen = false\n"
                                "scale = 3\n"
                                "integer_scale = true\n"
                                "pace = monitor\n"
                                "[audio]\n"
                                "soundfont = fonts/big.sf2\n"
                                "music = off\n"
                                "volume = 40\n"
                                "[paths]\n"
                                "data = ~/games/data\n"
                                "saves = /srv/saves\n"
                                "[access]\n"
                                "speech = on\n"
                                "rate = -35\n"
                                "voice = en-scottish\n"
                                "[keys]\n"
                                "up = W, Up\n"
                                "menu = Escape, F1\n"
                                "confirm = Tab\n"
                                "help = H, F2\n"
                                "[gamepad]\n"
                                "layout = Nintendo\n"
                                "keyboard = Classic\n"
                                "start = menu\n"
                                "x = keyboard\n"
                                "rightshoulder = quit\n"
                                "back = none\n");
    EXPECT_EQ(r.complaints, "");
    EXPECT_EQ(r.opts.language, "fr");
    // The option is stored the other way round from the setting: fullscreen = false turns window
    // on. In the same way music = off turns musicOff on.
    EXPECT_TRUE(r.opts.window);
    EXPECT_EQ(r.opts.scale, 3);
    EXPECT_TRUE(r.opts.integerScale);
    EXPECT_TRUE(r.opts.paceMonitor);
    EXPECT_EQ(r.opts.soundFont, r.folder + "/fonts/big.sf2")
        << "relative paths are beside the settings file";
    EXPECT_TRUE(r.opts.musicOff);
    EXPECT_EQ(r.opts.volume, 40);
    EXPECT_EQ(r.opts.dataDir, "/home/player/games/data");
    EXPECT_EQ(r.opts.saveDir, "/srv/saves");
    EXPECT_TRUE(r.opts.speech);
    EXPECT_EQ(r.opts.speechRate, -35);
    EXPECT_EQ(r.opts.speechVoice, "en-scottish");
    // A key that types a character is stored as that character in small letters, so W becomes 'w'.
    // Other keys carry SDL's keycode, the scancode with bit 30 set: 0x52 for Up becomes
    // 0x40000052. The list keeps the order in which the line names the keys.
    EXPECT_EQ(r.opts.keys[int(GameKey::Up)],
              (std::vector<int32_t>{'w', int32_t(0x40000052)}));  // W, Up
    EXPECT_EQ(r.opts.keys[int(GameKey::Menu)],
              (std::vector<int32_t>{27, int32_t(0x4000003A)}));  // Escape, F1
    EXPECT_EQ(r.opts.keys[int(GameKey::Confirm)], (std::vector<int32_t>{'\t'}));
    EXPECT_EQ(r.opts.keys[int(GameKey::Help)].size(), 2u);
    EXPECT_TRUE(r.opts.keys[int(GameKey::Down)].empty())
        << "an unbound game key keeps its built-in keys";
    // The options hold only what the file bound, and keysFor fills in the built-in keys for an
    // empty list. Down thus resolves to the Down arrow and keypad 2 although its own list is
    // empty.
    EXPECT_EQ(platform::keysFor(r.opts, GameKey::Down),
              (std::vector<int32_t>{int32_t(0x40000051), int32_t(0x4000005A)}));
    // The file writes Nintendo and Classic with capitals, so these two values are matched without
    // regard to case.
    EXPECT_EQ(r.opts.padLayout, platform::PadLayout::Nintendo);
    EXPECT_EQ(r.opts.padKeyboard, platform::PanelLayout::Classic);
    EXPECT_EQ(r.opts.padActions[platform::detail::kPadStart], int(GameKey::Menu));
    // Every pad then confirms on the right: a and b trade their actions, rebound ones as built in.
    const platform::detail::PadMap map = platform::detail::padMap(r.opts, false);
    using namespace platform::detail;
    // The false given to padMap says the pad itself is not a Nintendo one, so the trade seen here
    // can only come from the layout line.
    EXPECT_EQ(map.action[kPadA], int(GameKey::Menu));
    EXPECT_EQ(map.action[kPadB], int(GameKey::Confirm));
    // Rebinding x to the on-screen keyboard takes nothing away from y, which opens it as built in;
    // two buttons may share an action.
    EXPECT_EQ(map.action[kPadX], platform::kPadKeyboard);
    EXPECT_EQ(map.action[kPadRightShoulder], int(GameKey::Quit));
    // Binding a button to none is a choice of its own, kPadNothing, and differs from kPadDefault,
    // which leaves the button its built-in action.
    EXPECT_EQ(map.action[kPadBack], platform::kPadNothing);
    EXPECT_EQ(map.action[kPadY], platform::kPadKeyboard) << "a button not named keeps its action";
}

// Each bad line is named with its file and line, and skipped; the good line after it is used.
TEST(SettingsFile, EachBadLineIsNamedWithItsLineAndSkipped) {
    struct Case {
        const char* section;
        // A std::string and not a plain pointer, because one case has a NUL in the middle that
        // would end a C string early.
        std::string line;
        std::string complaint;  // a piece of the one line on stderr
    };
    // Ranges are tried just outside their ends: 0 and 17 for 1 to 16, -1 and 101 for 0 to 100. The
    // NUL case gives its length, 14, which is 9 characters, the NUL and 4 more. The literal with
    // \x9b is split before 2J9 because a hex escape would otherwise take the 2 as a further digit.
    // A section name of 100 letters is quoted as its first 40 and three dots.
    const Case cases[] = {
        {"video", "scale = 0", "scale takes a number from 1 to 16 (or auto), not '0'"},
        {"video", "scale = 17", "not '17'"},
        {"video", "scale = three", "not 'three'"},
        {"video", "fullscreen = yes", "fullscreen takes true or false"},
        {"video", "pace = 60hz", "pace takes monitor or 70hz"},
        {"audio", "music = loud", "music takes on or off"},
        {"audio", "volume = 101", "volume takes a number from 0 to 100"},
        {"audio", "volume = -1", "volume takes a number from 0 to 100"},
        {"access", "speech = loud", "speech takes on or off"},
        {"access", "rate = 101", "rate takes a number from -100 to 100"},
        {"video", "colour = blue", "unknown setting 'colour' in [video]"},
        {"video", "fullscreen", "'fullscreen' has no '=' and value"},
        {"keys", "up = Blah",
         "up 'Blah' is no key name (names as SDL writes them: A, Space, Return, Left, Keypad "
         "8, F1); the line"},
        {"video", "scale = \x1b[2J9",
         "not '\\x1b[2J9'"},  // a terminal's control bytes are shown, not sent
        {"video",
         "scale = \xc2\x9b"
         "2J9",
         "not '\\xc2\\x9b2J9'"},  // C1 in UTF-8 too
        {"video", std::string("scale = 3\0junk", 14), "a NUL character in the line"},
        {"video", "[gamepad", "the section [gamepad has no closing ']' (its lines"},
        {"video", "[" + std::string(100, 'x') + "]",
         "unknown section [" + std::string(40, 'x') + "...] (its lines"},
        {"keys", "up = Up,,Down", "'' is no key name"},
        {"keys", "talk = T",
         "'T' types a character and can be bound only to up, down, left or right"},
        {"keys", "menu = F12", "F12 takes screenshots"},
        {"keys", "confirm =", "needs one or more key names"},
        {"gamepad", "a = jump",
         "a takes a game key (up, down, left, right, talk, menu, confirm, help, music, quit)"},
        {"gamepad", "z = confirm", "unknown setting 'z' in [gamepad]"},
        {"gamepad", "layout = sega", "layout takes auto, xbox or nintendo"},
        {"gamepad", "keyboard = qwerty", "keyboard takes names or classic"},
        {"game", "language = ../../etc", "language takes a language code in small letters"},
        {"game", "language = DE", "language takes a language code in small letters"},
    };
    support::ScratchFolder scratch("settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Read r = readSettings(scratch, std::string("# settings\n[") + c.section + "]\n" +
                                                 c.line + "\n[audio]\nvolume = 7\n");
        const std::string where = "gloomfen: " + r.folder + "/gloomfen.ini:3: ";
        // Searching backwards from position 0 can match only at the very start, so this checks a
        // prefix; anything else gives npos.
        EXPECT_EQ(r.complaints.rfind(where, 0), 0u) << r.complaints;
        EXPECT_NE(r.complaints.find(c.complaint), std::string::npos) << r.complaints;
        // One newline means one complaint. It also catches a line reported twice, for instance
        // once for its key and once for its value.
        EXPECT_EQ(std::count(r.complaints.begin(), r.complaints.end(), '\n'), 1) << r.complaints;
        EXPECT_EQ(r.opts.volume, 7) << "the rest of the file is used";
        // From here on the options must still be at their defaults: a bad value is dropped, not
        // clamped to the nearest good one, so neither 0 nor 17 becomes 1 or 16.
        EXPECT_EQ(r.opts.scale, 0);
        EXPECT_FALSE(r.opts.window);
        // For "up = Up,,Down" this shows that a key list is taken whole or not at all; the good
        // names around the empty one are not kept.
        for (int k = 0; k < platform::kGameKeyCount; ++k) EXPECT_TRUE(r.opts.keys[k].empty()) << k;
        EXPECT_EQ(r.opts.padActions[0], platform::kPadDefault);
        EXPECT_EQ(r.opts.padLayout, platform::PadLayout::Auto);
        EXPECT_EQ(r.opts.padKeyboard, platform::PanelLayout::Names);
        EXPECT_EQ(r.opts.language, "en");
    }
}

// "auto" asks the host: the first locale variable that is set names the language.
TEST(Language, TheLocaleNamesTheLanguage) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        // Empty when the locale names no language.
        std::vector<std::string> codes;
    };
    // The first variable that is set decides, in the order of the three fields, and an empty
    // string counts as unset: "", "" and fr_BE@euro give fr. Country, encoding and modifier are
    // cut off and capitals made small, so DE gives de. C and POSIX name no language, with or
    // without an encoding, and ../de is refused because it is not a plain code.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", {"de"}},
        {nullptr, "fr_CA", "de_DE.UTF-8", {"fr"}},
        {"en_GB.UTF-8", "fr_FR", "de_DE", {"en"}},
        {"", "", "fr_BE@euro", {"fr"}},
        {nullptr, nullptr, "C", {}},
        {nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, "C.UTF-8", {}},
        {nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, "DE", {"de"}},
        {nullptr, nullptr, "../de", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::languagesFromLocale(c.all, c.messages, c.lang), c.codes)
            << (c.lang ? c.lang : "(unset)");
}

TEST(SettingsFile, AnUnknownSectionIsNamedOnceAndItsLinesSkipped) {
    support::ScratchFolder scratch("settings");
    const Read r = readSettings(
        scratch, "[video]\nscale = 2\n\n[sound]\nvolume = 5\nscale = 9\n[video]\nscale = 4\n");
    // The whole output is compared, so the two lines under [sound] must add no complaint of their
    // own.
    EXPECT_EQ(r.complaints, "gloomfen: " + r.folder +
                                "/gloomfen.ini:4: unknown section [sound] (its lines are "
                                "skipped too); the line is skipped\n");
    EXPECT_EQ(r.opts.scale, 4);
    EXPECT_EQ(r.opts.volume, 100);
}

// A line is taken whole however long it is, up to the file's own limit: a long path, a long list
// of keys.
TEST(SettingsFile, LongLinesAreTakenWhole) {
    support::ScratchFolder scratch("settings");
    // The last length leaves 100 bytes below the limit; the other text takes 36 of them, so the
    // file ends 64 bytes short of being cut.
    for (const size_t length : {size_t(250), size_t(5000), kTextFileLimit - 100}) {
        SCOPED_TRACE(length);
        // The leading slash makes the path absolute, so it comes back as written and not with the
        // settings folder in front.
        const std::string folder = "/" + std::string(length - 1, 'x');
        const Read r =
            readSettings(scratch, "[paths]\nsaves = " + folder + "\n[audio]\nvolume = 7\n");
        EXPECT_EQ(r.complaints, "");
        EXPECT_EQ(r.opts.saveDir, folder);
        EXPECT_EQ(r.opts.volume, 7);
    }
    std::string keys = "Up";
    size_t named = 1;
    // Each round adds 13 characters and two keys, so from "Up" it takes 385 rounds to pass 5000,
    // and named ends at 771. The names repeat, and the size expected below counts the repeats.
    for (; keys.size() < 5000; named += 2) keys += ", W, Keypad 8";
    const Read r = readSettings(scratch, "[keys]\nup = " + keys + "\n");
    EXPECT_EQ(r.complaints, "");
    EXPECT_EQ(r.opts.keys[int(GameKey::Up)].size(), named);
}

// A file larger than the limit is read up to it; the line the limit cuts through is not the line
// written and is skipped, named with its number.
TEST(SettingsFile, TheLineCutByTheFileLimitIsSkipped) {
    support::ScratchFolder scratch("settings");
    const Read r =
        readSettings(scratch, "[audio]\nvolume = 7\n[paths]\nsaves = /" +
                                  std::string(kTextFileLimit, 'x') + "\n[video]\nscale = 2\n");
    const std::string path = r.folder + "/gloomfen.ini";
    // Two complaints are due in this order: one for the file as a whole, then one for the line
    // that was cut.
    EXPECT_EQ(
        r.complaints,
        "gloomfen: " + path + " is larger than 1048576 bytes; the rest of it is ignored\n" +
            "gloomfen: " + path +
            ":4: the line runs past the file's limit of 1048576 bytes; the line is skipped\n");
    EXPECT_EQ(r.opts.volume, 7);
    // A shortened path would still look like a valid one and send the saves to a wrong folder, so
    // the option stays empty.
    EXPECT_EQ(r.opts.saveDir, "");
    EXPECT_EQ(r.opts.scale, 0);
}

// The file the first start writes lists every setting at its default: with every setting line
// uncommented it reads back without a complaint to exactly the options of no file at all.
TEST(SettingsFile, TheFileOfDefaultsUncommentedGivesTheDefaults) {
    const std::string text = platform::defaultSettingsText();
    std::istringstream lines(text);
    std::string line, uncommented;
    int settings = 0;
    // The value part is optional because a setting whose default is empty may be written with
    // nothing after the equals sign. The match covers the whole line, so ordinary comment text
    // does not become a setting.
    const std::regex settingLine("# ([a-z_]+) =( .*)?");
    while (std::getline(lines, line)) {
        if (std::regex_match(line, settingLine)) {
            // Drops the "# " in front; lines that do not match, section headers among them, pass
            // through unchanged.
            line = line.substr(2);
            ++settings;
        }
        uncommented += line + "\n";
    }
    // Without this count the test could pass on nothing: if no line matched the pattern, the text
    // would stay comments and read back as the defaults anyway. A new setting in the default text
    // has to be added to the sum.
    EXPECT_EQ(settings, 16 + platform::kGameKeyCount + 1 + platform::kPadButtonCount);
    support::ScratchFolder scratch("settings");
    const Read r = readSettings(scratch, uncommented);
    EXPECT_EQ(r.complaints, "");
    const Options none;
    EXPECT_EQ(r.opts.window, none.window);
    EXPECT_EQ(r.opts.scale, none.scale);
    EXPECT_EQ(r.opts.integerScale, none.integerScale);
    EXPECT_EQ(r.opts.paceMonitor, none.paceMonitor);
    EXPECT_EQ(r.opts.soundFont, none.soundFont);
    EXPECT_EQ(r.opts.musicOff, none.musicOff);
    EXPECT_EQ(r.opts.volume, none.volume);
    EXPECT_EQ(r.opts.dataDir, none.dataDir);
    EXPECT_EQ(r.opts.saveDir, none.saveDir);
    EXPECT_EQ(r.opts.speech, none.speech);
    EXPECT_EQ(r.opts.speechRate, none.speechRate);
    EXPECT_EQ(r.opts.speechVoice, none.speechVoice);
    EXPECT_EQ(r.opts.wayFinding, none.wayFinding);
    EXPECT_EQ(r.opts.soundCues, none.soundCues);
    EXPECT_EQ(r.opts.language, none.language);
    // The lists read back are compared with keysFor and not with none.keys, since the file names
    // the built-in keys outright while untouched options leave the lists empty.
    for (int k = 0; k < platform::kGameKeyCount; ++k)
        EXPECT_EQ(r.opts.keys[k], platform::keysFor(none, GameKey(k)))
            << platform::gameKeyInfo(GameKey(k)).name;
    // The pad's rows, written out, keep the built-in table, the trade of a and b on a pad that
    // confirms on the right included.
    EXPECT_EQ(r.opts.padLayout, none.padLayout);
    EXPECT_EQ(r.opts.padKeyboard, none.padKeyboard);
    // The finished maps are compared, not the raw padActions, because a row written out may hold
    // an action where untouched options hold kPadDefault. Both kinds of pad are tried, as the
    // layout is left on auto.
    for (bool nintendo : {false, true}) {
        const platform::detail::PadMap written = platform::detail::padMap(r.opts, nintendo);
        const platform::detail::PadMap builtIn = platform::detail::padMap(none, nintendo);
        for (int b = 0; b < platform::kPadButtonCount; ++b)
            EXPECT_EQ(written.action[b], builtIn.action[b]) << platform::detail::padButtonName(b);
    }
}

TEST(SettingsFile, WritingTheDefaultsNeverReplacesAFile) {
    support::ScratchFolder scratch("settings");
    const std::string path = scratch.file("config/gloomfen/gloomfen.ini");
    ASSERT_TRUE(platform::writeDefaultSettings(path)) << "the folders are made";
    EXPECT_EQ(support::readFile(path), platform::defaultSettingsText());
    // Puts a player's own text in place of the defaults, so the next call meets a file it must
    // refuse to touch.
    ASSERT_TRUE(support::writeFile(path, "[video]\nscale = 2\n"));
    EXPECT_FALSE(platform::writeDefaultSettings(path));
    EXPECT_EQ(support::readFile(path), "[video]\nscale = 2\n");

    // A first start on a full disk leaves no file at all, so a later start writes it whole.
    const std::string later = scratch.file("full/gloomfen.ini");
    // The fault stays in force until it is reset, so it has to be cleared before the retry below
    // and before any other test writes a file.
    fileFaults.failAt = WriteStep::write;
    EXPECT_FALSE(platform::writeDefaultSettings(later));
    fileFaults.failAt = WriteStep::none;
    EXPECT_FALSE(fs::exists(later)) << "no empty settings file stays behind";
    // The folder itself has been made by the failed attempt, but nothing is left in it, not even a
    // partly written file under another name.
    EXPECT_TRUE(fs::is_empty(scratch.file("full")));
    // The retry must work even though the folder now exists; a leftover file would have made this
    // call refuse.
    ASSERT_TRUE(platform::writeDefaultSettings(later));
    EXPECT_EQ(support::readFile(later), platform::defaultSettingsText());
}

// "~" is the home folder only when HOME names one: unset or relative, the line is refused rather
// than taken as the root or the folder the game started in.
TEST(SettingsFile, AHomeFolderPathNeedsAHome) {
    support::ScratchFolder scratch("settings");
    const char* was = std::getenv("HOME");
    // Copied at once, because setenv and unsetenv may invalidate the pointer getenv returned.
    // Afterwards was is only tested for null, which tells an unset HOME from an empty one when it
    // is restored.
    const std::string saved = was ? was : "";
    // The cast gives the three entries one type; a bare nullptr beside string literals would leave
    // the list's type undeducible.
    for (const char* home : {static_cast<const char*>(nullptr), "relative/home", "/h"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        const Read r = readSettings(scratch, "[paths]\nsaves = ~/x\n");
        // Only /h is absolute, and it turns ~/x into /h/x; the other two must leave the option at
        // its default.
        if (home && home[0] == '/') {
            EXPECT_EQ(r.complaints, "");
            EXPECT_EQ(r.opts.saveDir, "/h/x");
        } else {
            EXPECT_NE(r.complaints.find(
                          "saves names the home folder (~), and HOME names none, not '~/x'"),
                      std::string::npos)
                << r.complaints;
            EXPECT_EQ(r.opts.saveDir, "");
        }
    }
    // The environment belongs to the whole process, so HOME goes back to what it was, or to unset,
    // for the tests that follow.
    if (was)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

// configure(): the file the command line chooses, then the command line over it.
struct Configured {
    bool ok = false;
    Options opts;
};

// Builds an argv as main would get it, with the program name in front. The pointers lead into the
// strings of args, so the name is inserted before they are taken: inserting later could move the
// strings and leave the pointers dangling.
Configured configure(std::vector<std::string> args) {
    args.insert(args.begin(), "gloomfen");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Configured c;
    c.ok = platform::configure(int(argv.size()), argv.data(), c.opts);
    return c;
}

TEST(SettingsFile, TheCommandLineWinsAndHeadlessRunsReadOnlyANamedFile) {
    support::ScratchFolder scratch("settings");
    const std::string home = scratch.file("config/gloomfen/gloomfen.ini");
    // Called for the folders it makes on the way; the default text it writes is replaced by the
    // next line.
    ASSERT_TRUE(platform::writeDefaultSettings(home));
    ASSERT_TRUE(support::writeFile(home, "[video]\nscale = 7\nfullscreen = false\n"));
    const std::string named = scratch.file("named.ini");
    ASSERT_TRUE(
        support::writeFile(named,
                           "[video]\nscale = 3\npace = monitor\n[audio]\nsoundfont = /a.sf2\n"
                           "[access]\nrate = 20\nvoice = en\n"));
    // From here a run without --config finds the file with scale 7. The named file sets scale 3
    // and has no fullscreen line, so scale and window together tell which file was read.
    setenv("XDG_CONFIG_HOME", scratch.file("config").c_str(), 1);
    const std::string script = scratch.file("keys.txt");
    ASSERT_TRUE(support::writeFile(script, "wait 1\n"));

    Configured c = configure({});
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.opts.configFile, home);
    EXPECT_EQ(c.opts.scale, 7);
    EXPECT_TRUE(c.opts.window);

    // Each option is settled on its own: scale, soundfont and rate are in both places and come
    // from the command line, while voice and pace are only in the named file and survive.
    c = configure(
        {"--scale", "5", "--config", named, "--soundfont", "/b.sf2", "--speech-rate", "-50"});
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.opts.scale, 5) << "the command line beats the file";
    EXPECT_EQ(c.opts.soundFont, "/b.sf2");
    EXPECT_EQ(c.opts.speechRate, -50);
    EXPECT_EQ(c.opts.speechVoice, "en");
    EXPECT_TRUE(c.opts.paceMonitor) << "what the command line leaves is the file's";
    EXPECT_FALSE(c.opts.window) << "only the named file is read";

    // XDG_CONFIG_HOME still leads to the file with scale 7, so a scale of 0 shows that it was left
    // alone. Settings on the player's machine thus cannot change a scripted run.
    c = configure({"--headless", "--input", script});
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.opts.configFile, "");
    EXPECT_EQ(c.opts.scale, 0) << "a headless run reads no file it was not given";

    c = configure({"--headless", "--input", script, "--config", named});
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.opts.scale, 3);

    // With the XDG value unusable, the path falls back to .config under HOME, which is why HOME is
    // pointed into the scratch folder first.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("HOME", scratch.file("home").c_str(), 1);
    c = configure({});
    EXPECT_EQ(c.opts.configFile, scratch.file("home/.config/gloomfen/gloomfen.ini"))
        << "a relative XDG value is ignored";
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
