// platform/sdl/sdl_video.h - the picture in an SDL window: palette conversion, 4:3 or whole-factor scaling, presenting (inside the platform only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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

// One window showing the screen source. SDL's video must be initialised before open(). With a
// graphics card the picture goes through a texture to the card (with vsync when asked); without one
// it is enlarged straight into the window's own surface and no renderer is made at all.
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
    // Whether showFrame(false) would show anything: something was drawn, or the window needs it.
    bool frameWanted() const;
    // Shows the screen source when it changed or the window needs it (always: in any case).
    void showFrame(bool always);
    bool vsyncPacing() const { return vsyncPacing_; }

private:
    bool createWindow(int width, int height, uint32_t flags);
    bool createWindowAndRenderer();
    void makeLut(const ScreenSource& src, const void* format);
    void convertFrame(const ScreenSource& src);
    void render();
    void presentSurface(const ScreenSource& src);

    VideoSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // null: the window's surface
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* sharp_ = nullptr;
    int sharpW_ = 0, sharpH_ = 0;
    SDL_Surface* staging_ = nullptr;  // the enlarged picture for a window surface not of 32 bits
    const SDL_Surface* lastSurface_ = nullptr;  // the window surface last drawn into, and its size
    int lastSurfaceW_ = 0, lastSurfaceH_ = 0;
    std::vector<int> columns_;  // the source column of each column of the enlarged picture
    uint32_t lut_[256] = {};    // the palette in the pixel format drawn into
    int windowWidth_ = 960, windowHeight_ = 720;  // the size in a window
    bool fullscreen_ = true;
    bool vsyncPacing_ = false;
    bool needRedraw_ = true;
    bool haveLast_ = false;
    uint64_t lastDrawings_ = 0;  // the source's drawing count when it was last shown
    const uint8_t* lastPixels_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
};

// Enlarges a w x h picture of palette indices to dw x dh 32-bit pixels by nearest neighbour, picking
// source pixels as SDL's stretch does (16.16 steps, sampled at pixel centres); a source row is
// looked up once and repeated by copying. columns is scratch space.
void enlargePicture(const uint8_t* pixels, int w, int h, const uint32_t* lut, void* out, int pitch,
                    int dw, int dh, std::vector<int>& columns);

}  // namespace platform::detail
