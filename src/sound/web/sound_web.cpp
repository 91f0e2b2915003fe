// sound/web/sound_web.cpp - the browser's synthesizer: the same songs through FluidSynth in the page's audio worklet (audio.js).
//
// The worklet renders on the browser's audio thread and takes its orders in turn, so nothing here
// waits: a song asked for before the SoundFont has reached the worklet plays once it has.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "sound/sound.h"
#include "sound/synth.h"

namespace {

EM_JS(int, audioStart, (), {
    GloomfenAudio.start();
    return Module.page.audioContext() ? 1 : 0;
});
EM_JS(void, audioLoadFont, (const uint8_t* bytes, int size),
      { GloomfenAudio.loadFont(HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(void, audioPlay, (const uint8_t* bytes, int size, int looping),
      { GloomfenAudio.play(HEAPU8.subarray(bytes, bytes + size), looping != 0); });
EM_JS(void, audioSetLooping, (int looping), { GloomfenAudio.setLooping(looping != 0); });
EM_JS(void, audioStop, (), { GloomfenAudio.stop(); });

std::string fontInUse_;

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok && !bytes.empty();
}

}  // namespace

namespace synth {

void start(const std::string& soundFont) {
    if (soundFont.empty()) return;
    std::vector<uint8_t> bytes;
    if (!readWhole(soundFont, bytes)) {
        std::fprintf(stderr, "gloomfen: cannot load the SoundFont %s; the music is silent\n",
                     soundFont.c_str());
        return;
    }
    if (!audioStart()) {
        std::fprintf(stderr, "gloomfen: this browser has no audio; the music is silent\n");
        return;
    }
    audioLoadFont(bytes.data(), int(bytes.size()));
    fontInUse_ = soundFont;
}

void play(const MidiSong& song, bool looping) {
    if (!fontInUse_.empty()) audioPlay(song.bytes.data(), int(song.bytes.size()), looping ? 1 : 0);
}

void setLooping(bool looping) {
    if (!fontInUse_.empty()) audioSetLooping(looping ? 1 : 0);
}

void stop() {
    if (!fontInUse_.empty()) audioStop();
}

void close() {
    stop();
    fontInUse_.clear();
}

std::string fontInUse() { return fontInUse_; }

void cue(int, int, int) {}  // the page's synthesizer plays the songs alone

}  // namespace synth

// The music does not pass through the platform's mixer in a browser: silence for anyone who asks.
void mixMusic(int16_t* frames, int frameCount, void*) {
    if (frameCount > 0) std::memset(frames, 0, sizeof(int16_t) * 2 * size_t(frameCount));
}
