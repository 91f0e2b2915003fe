// bench/floor/floor.cpp - the floor: the least a program showing the game's screen must do, to measure the game against.
//
// An SDL2 window showing a 320x200 picture of 256 colours at 4:3, either through a streaming
// texture and SDL's software renderer or enlarged straight into the window's own surface,
// and optionally FluidSynth playing a song through the SDL audio device, as the game does.
//   gloomfen-floor [--present texture|surface] [--pace frames|wait] [--scale N]
//                  [--song FILE.mid --soundfont FILE.sf2]
// --pace frames presents a changed picture 70 times a second (walking); --pace wait presents it
// once and then sleeps in SDL_WaitEvent, presenting again only when the window is exposed (a
// screen waiting for a key). It runs until it is closed or killed.
#include <SDL.h>
#include <fluidsynth.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 200, kHz = 70, kRate = 48000;

struct Floor {
    bool surface = false;
    bool frames = true;
    int scale = 3;
    std::string song, soundFont;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* picture = nullptr;  // the 8-bit picture with its palette
    uint32_t lut[256] = {};          // the palette as ARGB, for the texture
    uint32_t mapped[256] = {};       // the palette in the window surface's format
    std::vector<int> columns;        // the source column of each column of the window's picture
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    int frame = 0;
};

Floor floor_;

void audio(void*, Uint8* stream, int len) {
    if (floor_.player)
        fluid_synth_write_s16(floor_.synth, len / 4, stream, 0, 2, stream, 1, 2);
    else
        std::memset(stream, 0, size_t(len));
}

// The game's synthesizer settings: 48 kHz, gain 1.05, one core.
bool startMusic() {
    if (floor_.song.empty()) return true;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 1.05);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    floor_.synth = new_fluid_synth(settings);
    if (!floor_.synth ||
        fluid_synth_sfload(floor_.synth, floor_.soundFont.c_str(), 1) == FLUID_FAILED)
        return false;
    floor_.player = new_fluid_player(floor_.synth);
    if (fluid_player_add(floor_.player, floor_.song.c_str()) != FLUID_OK) return false;
    fluid_player_set_loop(floor_.player, -1);
    fluid_player_play(floor_.player);
    return true;
}

// A picture that changes every frame, as the map does while the player walks.
void drawPicture() {
    auto* pixels = static_cast<uint8_t*>(floor_.picture->pixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * floor_.picture->pitch + x] =
                uint8_t((x + floor_.frame) / 20 * 7 + y / 20 * 13);
    ++floor_.frame;
}

SDL_Rect pictureRect(int outW, int outH) {
    int fw = outW, fh = outW * 3 / 4;
    if (fh > outH) {
        fh = outH;
        fw = outH * 4 / 3;
    }
    return SDL_Rect{(outW - fw) / 2, (outH - fh) / 2, fw, fh};
}

void present() {
    if (floor_.surface) {
        // Nearest neighbour straight into the window's 32-bit surface, every pixel of it one
        // palette lookup through a table of source columns (SDL_BlitScaled from 8 to 32 bits
        // costs ten times as much).
        SDL_Surface* out = SDL_GetWindowSurface(floor_.window);
        if (!out || out->format->BytesPerPixel != 4) return;
        const SDL_Rect dst = pictureRect(out->w, out->h);
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& c = floor_.picture->format->palette->colors[i];
            floor_.mapped[i] = SDL_MapRGB(out->format, c.r, c.g, c.b);
        }
        if (int(floor_.columns.size()) != dst.w) {
            floor_.columns.resize(size_t(dst.w));
            for (int x = 0; x < dst.w; ++x) floor_.columns[size_t(x)] = x * kWidth / dst.w;
        }
        const auto* in = static_cast<const uint8_t*>(floor_.picture->pixels);
        for (int y = 0; y < dst.h; ++y) {
            const uint8_t* source = in + (y * kHeight / dst.h) * floor_.picture->pitch;
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                    (dst.y + y) * out->pitch) +
                        dst.x;
            for (int x = 0; x < dst.w; ++x)
                row[x] = floor_.mapped[source[floor_.columns[size_t(x)]]];
        }
        SDL_UpdateWindowSurface(floor_.window);
        return;
    }
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(floor_.texture, nullptr, &out, &pitch) == 0) {
        const auto* in = static_cast<const uint8_t*>(floor_.picture->pixels);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
            for (int x = 0; x < kWidth; ++x) row[x] = floor_.lut[in[y * floor_.picture->pitch + x]];
        }
        SDL_UnlockTexture(floor_.texture);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(floor_.renderer, &w, &h);
    const SDL_Rect dst = pictureRect(w, h);
    SDL_RenderCopy(floor_.renderer, floor_.texture, nullptr, &dst);
    SDL_RenderPresent(floor_.renderer);
}

bool handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        present();
    return true;
}

int64_t nowNanos() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return false;
        ++i;
        if (arg == "--present")
            floor_.surface = std::strcmp(value, "surface") == 0;
        else if (arg == "--pace")
            floor_.frames = std::strcmp(value, "wait") != 0;
        else if (arg == "--scale")
            floor_.scale = std::atoi(value);
        else if (arg == "--song")
            floor_.song = value;
        else if (arg == "--soundfont")
            floor_.soundFont = value;
        else
            return false;
    }
    return floor_.scale > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse(argc, argv)) {
        std::fprintf(
            stderr,
            "usage: gloomfen-floor [--present texture|surface] [--pace frames|wait] [--scale N] "
            "[--song FILE --soundfont FILE]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "gloomfen-floor: %s\n", SDL_GetError());
        return 1;
    }
    floor_.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     320 * floor_.scale, 240 * floor_.scale,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!floor_.window) return 1;
    floor_.picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = {Uint8(i), Uint8(i * 3), Uint8(255 - i), 255};
        floor_.lut[i] =
            0xFF000000u | uint32_t(colours[i].r) << 16 | uint32_t(colours[i].g) << 8 | colours[i].b;
    }
    SDL_SetPaletteColors(floor_.picture->format->palette, colours, 0, 256);
    // The window's surface is the windowing system's own memory (asked for with acceleration
    // allowed, SDL would make it an OpenGL texture); the software renderer draws into it too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!floor_.surface) {
        floor_.renderer = SDL_CreateRenderer(floor_.window, -1, SDL_RENDERER_SOFTWARE);
        floor_.texture = floor_.renderer
                             ? SDL_CreateTexture(floor_.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                             : nullptr;
        if (!floor_.texture) return 1;
    }
    drawPicture();
    present();

    if (!startMusic()) {
        std::fprintf(stderr, "gloomfen-floor: cannot play %s with %s\n", floor_.song.c_str(),
                     floor_.soundFont.c_str());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device) SDL_PauseAudioDevice(device, 0);

    SDL_Event e;
    if (!floor_.frames) {
        while (SDL_WaitEvent(&e))
            if (!handle(e)) break;
        return 0;
    }
    const int64_t start = nowNanos();
    for (int64_t tick = 1;; ++tick) {
        while (SDL_PollEvent(&e))
            if (!handle(e)) return 0;
        drawPicture();
        present();
        const int64_t deadline = start + tick * 1000000000 / kHz;
        timespec ts{time_t(deadline / 1000000000), long(deadline % 1000000000)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    }
}
