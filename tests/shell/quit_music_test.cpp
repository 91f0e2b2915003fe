// tests/shell/quit_music_test.cpp - Y at "Really Quit ? Y/N" takes the game to the title, whose music stops before the game waits for the player, on the headless host and on the SDL host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "character/menu.h"
#include "headless_child.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "script_harness.h"
#include "shell/title.h"
#include "sound/music.h"

namespace {

constexpr int kAreaSong = 1;  // the song of the area the player quits from; the title has none

// The game menu from the map: Up wraps round to Quit, Enter asks, Y answers; then the title.
void quitToTitle() {
    loadReadableFont();
    requestedSong = currentSong = kAreaSong;
    if (gameMenu()) titleScreen();
}

// The headless host: the script ends with the Y, and the run ends where the game waits for the
// player at the title; the song playing at that moment is reported.
int gSongAtEnd = 0;
void reportSong(bool, std::FILE* file) {
    gSongAtEnd = currentSong;
    std::fwrite(&gSongAtEnd, sizeof gSongAtEnd, 1, file);
}

TEST(QuitToTitle, TheHeadlessTitleStopsTheSongBeforeTheScriptsEndIsMet) {
    const std::string folder = freshFolder();
    std::string report;
    ASSERT_TRUE(support::runInHeadlessChild(folder, "key Up\nkey Enter\nkey y\n", quitToTitle,
                                            reportSong, report));
    ASSERT_EQ(report.size(), sizeof(int));
    int song = 0;
    std::memcpy(&song, report.data(), sizeof song);
    EXPECT_EQ(song, -1) << "the area's song still played when the game waited at the title";
}

// The SDL host under the dummy video driver: the keys are typed at once, and half a second
// later, with the game asleep at the title, the song must be stopped.
void pushKey(SDL_Keycode key, const char* text) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::snprintf(t.text.text, sizeof t.text.text, "%s", text);
        SDL_PushEvent(&t);
    }
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void sdlChild() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;
    if (!platform::start(opts)) std::_Exit(2);
    ::openScreen(platform::ScreenMode::Game);
    // The player takes a moment over the menu: the picture shown last is older than a retrace.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pushKey(SDLK_UP, nullptr);
    pushKey(SDLK_RETURN, nullptr);
    pushKey(SDLK_y, "y");
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int song = currentSong;
        std::fprintf(stderr, "the song half a second into the title: %d\n", song);
        std::_Exit(song == -1 ? 0 : 1);
    }).detach();
    quitToTitle();
    std::_Exit(3);  // the title returned on no key
}

TEST(QuitToTitle, TheSdlTitleStopsTheSongWhileTheGameSleeps) {
    EXPECT_EXIT(sdlChild(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
