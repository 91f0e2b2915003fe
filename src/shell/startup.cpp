// shell/startup.cpp - start-up, the loading screen, the main loop and the way out.
#include "shell/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/defeat.h"
#include "character/menu.h"
#include "character/saveload.h"
#include "core/gamestate.h"
#include "core/language.h"
#include "core/random.h"
#include "core/texts.h"
#include "platform/game_keys.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/speech.h"
#include "screen/font.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/textfont.h"
#include "screen/tilebank.h"
#include "screen/window.h"
#include "script/script.h"
#include "shell/reload.h"
#include "shell/title.h"
#include "shell/wiring.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/aloud.h"
#include "world/events.h"
#include "world/movement.h"
#include "world/view.h"
#include "world/wayfinding.h"

std::string typedKey;
const char* const kReadingKey = "\t";

namespace {

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string fourDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// Loads the five songs in table order; the first that fails is named on the screen, and after a
// key the program ends without trying the rest.
void loadSongs() {
    for (int i = 0; i < kSongCount; ++i) {
        SongHandle handle = FMUSIC_LoadSong(kSongFiles[i]);
        if (handle == 0) {
            printText(gameText(Text::songFailed, {kSongFiles[i]}), true);
            waitKeySilently();
            quitGame();
        }
        songHandles[i] = handle;
        FMUSIC_SetLooping(handle, 1);
    }
}
}  // namespace

// The text channel's listener in the game: the host speaks the words and writes them to the log.
// In a pack's language the words go out in UTF-8; in English they stay the game's own bytes.
static void tellHost(const Utterance& utterance) {
    platform::SpokenMessage message;
    message.lines = utterance.lines;
    if (languagePacked())
        for (std::string& line : message.lines) line = lettersToUtf8(line);
    message.number = utterance.number;
    message.interrupt = utterance.interrupt;
    message.gone = utterance.gone;
    platform::sayMessage(message);
}

// The language the options ask for: "auto" takes the first of the host's languages that the data
// folder has a pack of, and English when it has none.
static std::string chosenLanguage(const std::string& asked) {
    if (asked != "auto") return asked;
    for (const std::string& code : platform::hostLanguages())
        if (code == "en" || access(("lang/" + code + "/game.mo").c_str(), F_OK) == 0) return code;
    return "";
}

// Loads the pack of the chosen language, its letters, and tells the voice to speak it.
static void startLanguage(const std::string& asked) {
    if (!loadLanguage(chosenLanguage(asked)) || !languagePacked()) return;
    const std::string font = packFile("font.dat");
    if (font != "font.dat") loadPackFont(font);
    platform::setSpeechLanguage(languageCode());
}

// The loading screen's clock line: "Time: hh:mm:ss   Date: mm-dd-yyyy".
static std::string clockLine(const platform::TimeOfDay& t) {
    return gameText(Text::loadingClock,
                    {twoDigits(t.hour), twoDigits(t.minute), twoDigits(t.second),
                     twoDigits(t.month), twoDigits(t.day), fourDigits(t.year)});
}

void loadingScreen() {
    clearScreen();
    setTextColour(1);
    for (int column = 1; column <= 40; ++column) {
        setTextCursor(1, column);
        printText(std::string(1, static_cast<char>(219)), true);
    }
    setTextColour(15, 1);
    setTextCursor(1, 1);
    printText(gameText(Text::loadingTitle, {platform::kGameTitle}), true);
    setTextColour(7, 0);
    printText("", true);
    printText(clockLine(platform::now()), true);
    printText("", true);

    printText(gameText(Text::loadingFont), false);
    FontLoad();
    printText(gameText(Text::loadingDone), true);
    printText(gameText(Text::loadingPalette), false);
    SetupPalette();
    printText(gameText(Text::loadingDone), true);
    printText(gameText(Text::loadingVars), false);
    printText(gameText(Text::loadingDone), true);
    printText(gameText(Text::loadingTiles), false);
    LoadTiles();
    printText(gameText(Text::loadingDone), true);
    printText(gameText(Text::loadingMap), false);
    printText(gameText(Text::loadingDone), true);
    printText(gameText(Text::loadingSongs), false);
    loadSongs();
    printText(gameText(Text::loadingDone), true);
    printText("", true);
    printText(gameText(Text::loadingLoaded), true);
    printText("", true);
    printText(gameText(Text::loadingPressKey), true);

    waitKeyWithMusic();
    titleScreen();
}

static std::string gameKeyTyped(platform::GameKey key) { return platform::gameKeyInfo(key).typed; }

// The map's reading keys for finding the way by ear: where am I, look around, a digit to choose
// one of the things named, walk to it. True when the key was one of them (and it has answered).
static bool mapReadingKey(const std::string& key) {
    if (key == gameKeyTyped(platform::GameKey::Where)) {
        sayWhere();
    } else if (key == gameKeyTyped(platform::GameKey::Look)) {
        sayLookAround();
    } else if (key == gameKeyTyped(platform::GameKey::Walk)) {
        walkToChosen();
    } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
        chooseSight(key[0] - '0');
    } else {
        return false;
    }
    return true;
}

void mainLoopPass() {
    if (GameState.questState == 2 || GameState.hitPoints <= 0) {
        // The key of the previous game's last pass is dispatched once more below.
        showDefeat();
        titleScreen();
    } else if (GameState.questState == 3) {
        titleScreen();
    } else {
        requestedSong = (GameState.mapNumber >= 1 && GameState.mapNumber <= 9) ? 1 : 2;
        musicTick();
        typedKey = nextMapKey();
        takeUpSavedFiles();  // --watch: what a modder saved shows in this pass's view
    }
    const bool wayKey = wayFindingOn() && mapReadingKey(typedKey);
    const bool reads =
        typedKey == kReadingKey || typedKey == gameKeyTyped(platform::GameKey::Repeat);
    if (!typedKey.empty() && !wayKey && !reads) stopWalkTo();  // a key the game takes ends a walk

    if (typedKey == " ") {
        interact();
    } else if (typedKey == "\x1b") {
        if (gameMenu()) titleScreen();
    } else if (typedKey == "H" || typedKey == "h" || typedKey == "?") {
        runScript("help.npc");
    } else if (typedKey == "M" || typedKey == "m") {
        toggleMute();
    } else if (typedKey == "Q") {
        quitGame();
    } else if (typedKey == kReadingKey || typedKey == gameKeyTyped(platform::GameKey::Repeat)) {
        sayPlayerState();
    }

    tryStep();
    refreshView();
    animateStep();
}

void quitGame() {
    if (chdir("..") != 0) {
        // Nothing depends on the folder once the program ends.
    }
    FSOUND_Close();
    platform::shutdown();
    std::exit(0);
}

int gameMain(int argc, char** argv) {
    platform::Options opts;
    if (!platform::configure(argc, argv, opts)) return 2;
    // Without the game's data there is nothing to show: the folders tried are named instead.
    if (!platform::settleFolders(opts)) return 1;
    platform::copyOldSave(opts.dataDir, saveTextLoads);
    if (!platform::start(opts)) return 1;
    if (!platform::openWords(opts)) return 1;
    if (platform::wordsWanted()) addTextListener(tellHost);

    const bool inDataFolder = chdir(opts.dataDir.c_str()) == 0;
    if (!inDataFolder) {
        // The game goes on; the loads that follow fail and show it.
        std::fprintf(stderr, "gloomfen: cannot enter the data folder '%s': %s\n",
                     opts.dataDir.c_str(), std::strerror(errno));
    }
    searchDataFolderForSoundFonts(inDataFolder);
    if (opts.watch && inDataFolder) startTakingUpSavedFiles();
    startLanguage(opts.language);
    // The seconds timer, or --seed, or the seed of a script or recording; a script may reseed.
    seedRandom(platform::startSeed());
    platform::setReseedHandler(seedRandom);
    platform::setPanelFont(textGlyph);  // the on-screen keyboard writes in the game's own letters
    // and keeps clear of the words the player reads
    keepTextPlaces(true);
    platform::setTextPlaceSource(shownTextPlaces);
    platform::setWindowTitle(platform::kGameTitle);
    setSoundFontPath(opts.soundFont);
    FSOUND_Init(platform::kAudioRate, 8, 0);
    // However the run ends (a headless script that runs out ends it too), the engine is closed,
    // after the run's files and before the host.
    platform::atEnd(platform::EndStep::Engines, FSOUND_Close);
    musicMuted = opts.musicOff ? 1 : 0;
    ::openScreen(platform::ScreenMode::Game);
    installGameWorldHooks();
    platform::setSaveFile(saveFilePath, checkSaveFile);
    loadingScreen();
    for (;;) mainLoopPass();
}
