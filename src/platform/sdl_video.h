// platform/sdl_video.h - the picture in an SDL window: palette conversion, 4:3 or whole-factor scaling, presenting (inside the platform only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::detail {

// Whole X and Y factors whose picture is closest to 4:3 (5 x 6 is exactly 4:3 for 320x200);
// among pictures within 5% of 4:3 the largest, else the closest.
void pickIntegerFactors(int outW, int outH, int w, int h, int& bestA, int& bestB);

// Where a w x h picture goes in an output of outW x outH: whole X and Y factors with integerScale,
// else the largest 4:3 picture that fits; centred either way.
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PictureRect pictureRect(int outW, int outH, int w, int h, bool integerScale);

// Whether SDL's video, once initialised, reaches a display. Without one SDL falls back to drivers
// that draw nowhere (offscreen, dummy); a player would see nothing, so that counts as no display
// unless SDL_VIDEODRIVER asked for that driver.
bool sdlHasDisplay();

struct VideoSettings {
    const char* title = kGameTitle;
    int scale = 0;  // the window is scale x 320x240; 0: the largest that fits the desktop
    bool fullscreen = false;
    bool paceMonitor = false;
    bool integerScale = false;
};

// One window showing the screen source. SDL's video must be initialised before open().
class SdlVideo {
public:
    bool open(const VideoSettings& settings);  // false after one line on stderr
    void close();
    void setTitle(const std::string& title);
    // A new screen mode: the whole picture is drawn again. The error screen, and the game screen
    // after it, are shown in a window.
    void newScreen(bool errorScreen);
    void needRedraw() { needRedraw_ = true; }
    void toggleFullscreen();
    // Shows the screen source when it changed or the window needs it (always: in any case).
    void showFrame(bool always);
    bool vsyncPacing() const { return vsyncPacing_; }

private:
    bool createWindowAndRenderer();
    void upload(const ScreenSource& src, size_t count);
    void convertFrame();
    void render();
    void enlarge(int dw, int dh);

    VideoSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* sharp_ = nullptr;
    int sharpW_ = 0, sharpH_ = 0;
    SDL_Texture* scaled_ = nullptr;  // the software renderer's picture at its final size
    int scaledW_ = 0, scaledH_ = 0;
    bool scaledStale_ = true;         // a new frame came since scaled_ was made
    uint32_t scaledFormat_ = 0;
    bool frameStale_ = true;          // frame_ does not hold the last uploaded frame yet
    std::vector<int> columns_;        // the source column of each column of scaled_
    uint32_t lut_[256] = {};          // the palette as ARGB, from the last upload
    int windowWidth_ = 960, windowHeight_ = 720;  // the size in a window
    bool fullscreen_ = true;
    bool vsyncPacing_ = false;
    bool softwareRenderer_ = false;
    bool needRedraw_ = true;
    bool haveLast_ = false;
    std::vector<uint8_t> lastPixels_;
    Rgb6 lastPalette_[256] = {};
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace platform::detail
