// platform/sdl_video.cpp - the picture in an SDL window: palette conversion, 4:3 or whole-factor
// scaling and presenting, for the game's window and the replay viewer.
#include "platform/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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
            if (good != bestGood) better = good;
            else if (good) better = area > bestArea;
            else better = error < bestError - 1e-9 || (std::fabs(error - bestError) < 1e-9 && area > bestArea);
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
    settings_ = settings;
    scaledFormat_ = SDL_PIXELFORMAT_ARGB8888;
    fullscreen_ = settings.fullscreen;
    return createWindowAndRenderer();
}

void SdlVideo::close() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    scaled_ = sharp_ = frame_ = nullptr;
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
    const Uint32 vsync = settings_.paceMonitor ? SDL_RENDERER_PRESENTVSYNC : 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        window_ = SDL_CreateWindow(settings_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
        if (!window_) {
            std::fprintf(stderr, "gloomfen: cannot open a window (%s)\n", SDL_GetError());
            return false;
        }
        if (attempt == 0) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
            SDL_RendererInfo info{};
            if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                std::strncmp(info.name, "opengl", 6) == 0 && glIsSoftware()) {
                // A software OpenGL: SDL's own software renderer is much cheaper.
                SDL_DestroyRenderer(renderer_);
                SDL_DestroyWindow(window_);
                renderer_ = nullptr;
                window_ = nullptr;
                continue;
            }
            if (renderer_) break;
        }
        // The software renderer, drawing straight into the window's own framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!window_)
            window_ = SDL_CreateWindow(settings_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        break;
    }
    if (!renderer_) {
        std::fprintf(stderr, "gloomfen: cannot draw into the window (%s)\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer reports vsync but does not wait for the monitor (measured: over
    // 200 frames a second), so only a graphics card's vsync paces the game.
    vsyncPacing_ = settings_.paceMonitor && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !softwareRenderer_;
    if (settings_.paceMonitor && !vsyncPacing_)
        std::fprintf(stderr, "gloomfen: this display cannot pace by the monitor; using the 70 Hz clock\n");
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

// Converts the array through the palette into the streaming texture (only when it changed)
// and draws it: sharp 4:3 (whole multiples, then smoothed to the final size) or whole factors.
void SdlVideo::showFrame(bool always) {
    const ScreenSource& src = screenSource();
    if (!src.pixels || !renderer_) return;
    const size_t count = size_t(src.width) * size_t(src.height);
    const bool changed = !haveLast_ || src.width != lastWidth_ || src.height != lastHeight_ ||
                         std::memcmp(lastPalette_, src.palette, sizeof lastPalette_) != 0 ||
                         std::memcmp(lastPixels_.data(), src.pixels, count) != 0;
    if (!changed && !needRedraw_ && !always) return;
    if (changed) upload(src, count);
    render();
    SDL_RenderPresent(renderer_);
    needRedraw_ = false;
}

void SdlVideo::upload(const ScreenSource& src, size_t count) {
    if (!frame_ || src.width != lastWidth_ || src.height != lastHeight_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, src.width,
                                   src.height);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        lastPixels_.assign(count, 0);
    }
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = toRgb8(src.palette[i]);
        lut_[i] = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    }
    std::memcpy(lastPixels_.data(), src.pixels, count);
    std::memcpy(lastPalette_, src.palette, sizeof lastPalette_);
    lastWidth_ = src.width;
    lastHeight_ = src.height;
    haveLast_ = true;
    scaledStale_ = true;
    // The software renderer shows the enlarged copy; the small texture is its fallback only.
    frameStale_ = true;
    if (!softwareRenderer_) convertFrame();
}

// The last uploaded frame through the palette into the frame-sized texture.
void SdlVideo::convertFrame() {
    void* out = nullptr;
    int pitch = 0;
    if (frame_ && SDL_LockTexture(frame_, nullptr, &out, &pitch) == 0) {
        for (int y = 0; y < lastHeight_; ++y) {
            const uint8_t* in = lastPixels_.data() + size_t(y) * size_t(lastWidth_);
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + size_t(y) * size_t(pitch));
            for (int x = 0; x < lastWidth_; ++x) row[x] = lut_[in[x]];
        }
        SDL_UnlockTexture(frame_);
    }
    frameStale_ = false;
}

void SdlVideo::render() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // The software renderer keeps its picture between frames: the black borders need
    // painting only after the window changed. A graphics card's back buffer is undefined.
    if (needRedraw_ || !softwareRenderer_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (!frame_ || outW <= 0 || outH <= 0) return;
    const PictureRect fit = pictureRect(outW, outH, lastWidth_, lastHeight_, settings_.integerScale);
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    if (softwareRenderer_) {
        // Without a graphics card the picture is enlarged here, once per changed frame, and
        // copied across whole: SDL's own stretching costs several times more per pixel.
        if (!scaled_ || scaledW_ != dst.w || scaledH_ != dst.h || scaledStale_) enlarge(dst.w, dst.h);
        if (!scaled_ && frameStale_) convertFrame();
        SDL_RenderCopy(renderer_, scaled_ ? scaled_ : frame_, nullptr, &dst);
        return;
    }
    const int w = lastWidth_, h = lastHeight_;
    const int m = std::max(1, dst.w / w), n = std::max(1, dst.h / h);
    if (settings_.integerScale || (m * w == dst.w && n * h == dst.h)) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
        return;
    }
    if (!sharp_ || sharpW_ != m * w || sharpH_ != n * h) {
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m * w, n * h);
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

// Enlarges the last uploaded frame to dw x dh by nearest neighbour, picking source pixels
// exactly as SDL's stretch does (16.16 steps, sampled at pixel centres), so the picture is
// the one SDL would draw. A source row is converted once and repeated by copying.
void SdlVideo::enlarge(int dw, int dh) {
    if (!scaled_ || scaledW_ != dw || scaledH_ != dh) {
        if (scaled_) SDL_DestroyTexture(scaled_);
        // In the window's own format where that is 32-bit like ours: the copy to the
        // window is then a straight copy instead of a conversion of every pixel.
        const uint32_t windowFormat = SDL_GetWindowPixelFormat(window_);
        scaledFormat_ = windowFormat == SDL_PIXELFORMAT_RGB888 ? windowFormat : uint32_t(SDL_PIXELFORMAT_ARGB8888);
        scaled_ = SDL_CreateTexture(renderer_, scaledFormat_, SDL_TEXTUREACCESS_STREAMING, dw, dh);
        scaledW_ = dw;
        scaledH_ = dh;
        if (!scaled_) return;
    }
    const int w = lastWidth_, h = lastHeight_;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled_, nullptr, &out, &pitch) != 0) return;
    const uint32_t stepX = (uint32_t(w) << 16) / uint32_t(dw), stepY = (uint32_t(h) << 16) / uint32_t(dh);
    columns_.resize(size_t(dw));
    for (int x = 0; x < dw; ++x)
        columns_[size_t(x)] = std::min(w - 1, int((stepX / 2 + uint32_t(x) * stepX) >> 16));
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
        const uint8_t* in = lastPixels_.data() + size_t(sy) * size_t(w);
        for (int x = 0; x < dw; ++x) row[x] = lut_[in[columns_[size_t(x)]]];
        madeRow = sy;
        made = row;
    }
    SDL_UnlockTexture(scaled_);
    scaledStale_ = false;
}

}  // namespace platform::detail
