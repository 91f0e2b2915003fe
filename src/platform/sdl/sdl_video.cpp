// platform/sdl/sdl_video.cpp - the picture in an SDL window: palette conversion, 4:3 or whole-factor
// scaling and presenting, for the game's window and the replay viewer.
#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <glob.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ending.h"
#include "platform/pad.h"

namespace platform::detail {

namespace {

// Whether an OpenGL renderer is really a software rasteriser (llvmpipe and friends), which costs
// far more per frame than SDL's own software renderer.
bool glIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const std::string renderer = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "software"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

// A graphics card shows itself as a render node. Without one every renderer SDL could make is
// drawn by the processor (an OpenGL one through a software rasteriser that costs tens of megabytes
// and a start-up of its own), so none is made. A renderer the player named (SDL_RENDER_DRIVER)
// is tried all the same.
bool haveGraphicsCard() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
    glob_t nodes{};
    const bool found = glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0 && nodes.gl_pathc > 0;
    globfree(&nodes);
    return found;
}

}  // namespace

void pickIntegerFactors(int outW, int outH, int w, int h, int& bestA, int& bestB) {
    double bestError = 1e9;
    long bestArea = 0;
    const int maxA = std::max(1, outW / w), maxB = std::max(1, outH / h);
    for (int a = 1; a <= maxA; ++a) {
        for (int b = 1; b <= maxB; ++b) {
            const double aspect = double(w * a) / double(h * b);
            const double error = std::fabs(aspect - 4.0 / 3.0) / (4.0 / 3.0);
            const long area = long(w * a) * long(h * b);
            const bool good = error <= 0.05, bestGood = bestError <= 0.05;
            bool better;
            if (good != bestGood)
                better = good;
            else if (good)
                better = area > bestArea;
            else
                better = error < bestError - 1e-9 ||
                         (std::fabs(error - bestError) < 1e-9 && area > bestArea);
            if (better) {
                bestError = error;
                bestArea = area;
                bestA = a;
                bestB = b;
            }
        }
    }
}

PictureRect pictureRect(int outW, int outH, int w, int h, bool integerScale) {
    if (integerScale) {
        int bestA = 1, bestB = 1;
        pickIntegerFactors(outW, outH, w, h, bestA, bestB);
        return PictureRect{(outW - w * bestA) / 2, (outH - h * bestB) / 2, w * bestA, h * bestB};
    }
    int fw = outW, fh = outW * 3 / 4;
    if (fh > outH) {
        fh = outH;
        fw = outH * 4 / 3;
    }
    return PictureRect{(outW - fw) / 2, (outH - fh) / 2, fw, fh};
}

bool sdlHasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere = !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy");
    return !drawsNowhere || (asked && !std::strcmp(asked, driver));
}

bool SdlVideo::open(const VideoSettings& settings) {
    // A window on an X server: the end of that server ends the game here, not in the X library.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) watchX11Connection();
    settings_ = settings;
    fullscreen_ = settings.fullscreen;
    return createWindowAndRenderer();
}

void SdlVideo::close() {
    if (staging_) SDL_FreeSurface(staging_);
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    staging_ = nullptr;
    sharp_ = frame_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlVideo::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlVideo::newScreen(bool errorScreen) {
    if (errorScreen && fullscreen_) {
        fullscreen_ = false;
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, 640, 480);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowCursor(SDL_ENABLE);
    }
    haveLast_ = false;
    needRedraw_ = true;
}

bool SdlVideo::createWindow(int width, int height, uint32_t flags) {
    window_ = SDL_CreateWindow(settings_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) std::fprintf(stderr, "gloomfen: cannot open a window (%s)\n", SDL_GetError());
    return window_ != nullptr;
}

bool SdlVideo::createWindowAndRenderer() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The window's size (also the one Alt+Enter returns to from full screen): --scale, or
    // the largest multiple of 320x240 that fits the desktop.
    int scale = settings_.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, 1280, 960};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::max(1, std::min((usable.w - 16) / 320, (usable.h - 48) / 240));
    }
    windowWidth_ = 320 * scale;
    windowHeight_ = 240 * scale;
    int width = windowWidth_, height = windowHeight_;
    if (fullscreen_) {
        // Created at the desktop's size too, so the picture covers the screen even where no
        // window manager acts on the full-screen request.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    if (!createWindow(width, height, flags)) return false;
    if (haveGraphicsCard()) {
        const Uint32 vsync = settings_.paceMonitor ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        SDL_RendererInfo info{};
        if (renderer_ &&
            (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
             (std::strncmp(info.name, "opengl", 6) == 0 && glIsSoftware()))) {
            // Drawn by the processor after all: the window's own surface costs less. A window
            // that had a renderer cannot give its surface, so it is made again.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            if (!createWindow(width, height, flags)) return false;
        }
        vsyncPacing_ =
            renderer_ && settings_.paceMonitor && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer_) {
        // The window's surface is the windowing system's own memory; asking SDL for it with
        // acceleration allowed would make it a renderer behind our back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            std::fprintf(stderr, "gloomfen: cannot draw into the window (%s)\n", SDL_GetError());
            return false;
        }
    }
    if (settings_.paceMonitor && !vsyncPacing_)
        std::fprintf(stderr,
                     "gloomfen: this display cannot pace by the monitor; using the 70 Hz clock\n");
    if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void SdlVideo::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_) {
        SDL_SetWindowSize(window_, windowWidth_, windowHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    needRedraw_ = true;
}

bool SdlVideo::frameWanted() const {
    const ScreenSource& src = presentedSource();
    if (!src.pixels || !window_) return false;
    return needRedraw_ || !haveLast_ || src.drawings != lastDrawings_ ||
           src.pixels != lastPixels_ || src.width != lastWidth_ || src.height != lastHeight_;
}

// Shows the array when something was drawn on it since the last frame, or when the window needs
// its picture again (exposed, resized, a new screen mode).
void SdlVideo::showFrame(bool always) {
    const ScreenSource& src = presentedSource();  // the on-screen keyboard over the game's picture
    if (!src.pixels || !src.palette || !window_) return;
    const bool changed = !haveLast_ || src.drawings != lastDrawings_ || src.pixels != lastPixels_ ||
                         src.width != lastWidth_ || src.height != lastHeight_;
    if (!changed && !needRedraw_ && !always) return;
    lastDrawings_ = src.drawings;
    lastPixels_ = src.pixels;
    if (renderer_) {
        if (changed || !frame_) convertFrame(src);
        render();
        SDL_RenderPresent(renderer_);
    } else {
        lastWidth_ = src.width;
        lastHeight_ = src.height;
        presentSurface(src);
    }
    haveLast_ = true;
    needRedraw_ = false;
}

// The palette in the pixel format drawn into (an SDL_PixelFormat; null: ARGB8888).
void SdlVideo::makeLut(const ScreenSource& src, const void* format) {
    const auto* f = static_cast<const SDL_PixelFormat*>(format);
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = toRgb8(src.palette[i]);
        lut_[i] = f ? SDL_MapRGB(f, c.r, c.g, c.b)
                    : 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
}

// The array through the palette into the frame-sized texture the graphics card enlarges.
void SdlVideo::convertFrame(const ScreenSource& src) {
    if (!frame_ || src.width != lastWidth_ || src.height != lastHeight_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   src.width, src.height);
        if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        lastWidth_ = src.width;
        lastHeight_ = src.height;
    }
    makeLut(src, nullptr);
    void* out = nullptr;
    int pitch = 0;
    if (frame_ && SDL_LockTexture(frame_, nullptr, &out, &pitch) == 0) {
        for (int y = 0; y < src.height; ++y) {
            const uint8_t* in = src.pixels + size_t(y) * size_t(src.width);
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + size_t(y) * size_t(pitch));
            for (int x = 0; x < src.width; ++x) row[x] = lut_[in[x]];
        }
        SDL_UnlockTexture(frame_);
    }
}

// With a graphics card: sharp 4:3 (whole multiples, then smoothed to the final size) or whole factors.
void SdlVideo::render() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // a graphics card's back buffer is undefined
    if (!frame_ || outW <= 0 || outH <= 0) return;
    const PictureRect fit =
        pictureRect(outW, outH, lastWidth_, lastHeight_, settings_.integerScale);
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    const int w = lastWidth_, h = lastHeight_;
    const int m = std::max(1, dst.w / w), n = std::max(1, dst.h / h);
    if (settings_.integerScale || (m * w == dst.w && n * h == dst.h)) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
        return;
    }
    if (!sharp_ || sharpW_ != m * w || sharpH_ != n * h) {
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   m * w, n * h);
        if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        sharpW_ = m * w;
        sharpH_ = n * h;
    }
    if (!sharp_ || SDL_SetRenderTarget(renderer_, sharp_) != 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
        return;
    }
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, sharp_, nullptr, &dst);
}

// Without a graphics card: the picture enlarged straight into the window's own surface, the
// black borders painted only when the window changed, and only the picture sent to the screen.
void SdlVideo::presentSurface(const ScreenSource& src) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || out->w <= 0 || out->h <= 0) return;
    const PictureRect fit =
        pictureRect(out->w, out->h, src.width, src.height, settings_.integerScale);
    if (fit.w <= 0 || fit.h <= 0) return;
    SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    const bool direct = out->format->BytesPerPixel == 4;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
    // A new surface (the window was resized) holds nothing yet.
    const bool whole =
        needRedraw_ || out != lastSurface_ || out->w != lastSurfaceW_ || out->h != lastSurfaceH_;
    lastSurface_ = out;
    lastSurfaceW_ = out->w;
    lastSurfaceH_ = out->h;
    if (whole) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    if (direct) {
        makeLut(src, out->format);
        auto* at = static_cast<uint8_t*>(out->pixels) + size_t(dst.y) * size_t(out->pitch) +
                   size_t(dst.x) * 4;
        enlargePicture(src.pixels, src.width, src.height, lut_, at, out->pitch, dst.w, dst.h,
                       columns_);
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (!direct) {
        // An unusual window format: enlarged in 32 bits, then converted by SDL's blitter.
        if (!staging_ || staging_->w != dst.w || staging_->h != dst.h) {
            if (staging_) SDL_FreeSurface(staging_);
            staging_ =
                SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!staging_) return;
        }
        makeLut(src, nullptr);
        enlargePicture(src.pixels, src.width, src.height, lut_, staging_->pixels, staging_->pitch,
                       dst.w, dst.h, columns_);
        SDL_BlitSurface(staging_, nullptr, out, &dst);
    }
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, &dst, 1);
}

void enlargePicture(const uint8_t* pixels, int w, int h, const uint32_t* lut, void* out, int pitch,
                    int dw, int dh, std::vector<int>& columns) {
    const uint32_t stepX = (uint32_t(w) << 16) / uint32_t(dw),
                   stepY = (uint32_t(h) << 16) / uint32_t(dh);
    columns.resize(size_t(dw));
    for (int x = 0; x < dw; ++x)
        columns[size_t(x)] = std::min(w - 1, int((stepX / 2 + uint32_t(x) * stepX) >> 16));
    auto* base = static_cast<uint8_t*>(out);
    int madeRow = -1;
    const uint32_t* made = nullptr;
    for (int y = 0; y < dh; ++y) {
        const int sy = std::min(h - 1, int((stepY / 2 + uint32_t(y) * stepY) >> 16));
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(pitch));
        if (sy == madeRow) {
            std::memcpy(row, made, size_t(dw) * 4);
            continue;
        }
        const uint8_t* in = pixels + size_t(sy) * size_t(w);
        for (int x = 0; x < dw; ++x) row[x] = lut[in[columns[size_t(x)]]];
        madeRow = sy;
        made = row;
    }
}

}  // namespace platform::detail
