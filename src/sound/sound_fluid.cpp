// sound/sound_fluid.cpp - the desktop's synthesizer: FluidSynth rendering into the platform's audio device.
//
// A song stopped or cut off by the next one does not jump to silence, which clicks: its last few
// milliseconds are rendered at once, faded out, and mixed in ahead of whatever sounds next. A song
// that starts rises from silence over as long, so it does not jump in either.
//
// The synthesizer renders through mixMusic, which the platform calls from its audio thread
// (headless: once per retrace). The SoundFont loads on a worker thread that start() begins, so
// start-up never waits for it; the first song played does. Apart from rendering, every call into
// the synthesizer happens on the game thread under the platform's audio lock: creating or deleting
// a player while a block renders corrupts the synthesizer.
#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace {

constexpr double kDeviceRate = platform::kAudioRate;  // what the platform's audio device runs at
constexpr int kCueChannel = 14;   // the cues' channel: the game's songs play on fewer
constexpr int kFadeFrames = 240;  // 5 ms: how long a song takes to fall silent, or to rise from it

struct Engine {
    std::thread loader;  // loads the SoundFont; joined before the synthesizer is used
    std::string fontInUse;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;    // null: no SoundFont, the music is silent
    fluid_player_t* player = nullptr;  // the song now sounding; changed only under the audio lock
    std::vector<int16_t> fade;  // the dropped song's last moments, fading out; under the lock
    size_t fadeAt = 0;          // the next sample of it to mix in
    int risen = kFadeFrames;    // frames the song now sounding has played, up to kFadeFrames
    // Frames rendered into the synthesizer's current block. It renders whole blocks and hands
    // them out as asked, so the rest of a block rendered before a reset still holds the old song.
    int blockAt = 0;

    // A program that ends without FSOUND_Close still waits for the loader rather than abort.
    ~Engine() {
        if (loader.joinable()) loader.join();
    }
};

Engine engine;

// The synthesizer loads a SoundFont's samples with OpenMP where it was built with it: a team of
// workers that spin on after the load and cost several times the load itself. One thread does it
// in the same time at a fraction of the processor time, so the loading thread asks for no team.
void loadOnOneThread() {
    using SetThreads = void (*)(int);
    if (auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        setThreads(1);
}

// Runs on the loader thread; the game thread reads what it sets only after joining it.
void loadSoundFont(const std::string& path) {
    loadOnOneThread();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", kDeviceRate);
        // One synthesizer thread: the audio device's own renders every voice.
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        // The songs are mixed to peak below full scale at this gain with the General MIDI
        // SoundFonts we ship for; the synthesizer's own default (0.2) leaves them far too quiet.
        fluid_settings_setnum(settings, "synth.gain", 1.05);
        // Only the samples of the instruments a song selects are read into memory: a large
        // General MIDI SoundFont then costs what its few used presets cost, not its whole file.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
    }
    // The synthesizer opens the file itself and would wait for ever on a FIFO: only a regular
    // file is handed to it (anything else is named on stderr as it is refused).
    std::FILE* check = openGameFile(path, "rb");
    const bool isFile = check != nullptr;
    if (check) std::fclose(check);
    if (!isFile && errno != ENOENT) {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        return;
    }
    if (!isFile || !synth || fluid_synth_sfload(synth, path.c_str(), 0) == FLUID_FAILED) {
        std::fprintf(stderr, "gloomfen: cannot load the SoundFont %s; the music is silent\n",
                     path.c_str());
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        return;
    }
    engine.settings = settings;
    engine.synth = synth;
    engine.fontInUse = path;
}

void waitForSoundFont() {
    if (engine.loader.joinable()) engine.loader.join();
}

// Counts frames the synthesizer has rendered into its blocks.
void rendered(int frames) {
    engine.blockAt = (engine.blockAt + frames) % fluid_synth_get_internal_bufsize(engine.synth);
}

// Renders the sounding song on for kFadeFrames, and on to the end of the synthesizer's block so
// that nothing of it is left to come out after the reset, and keeps it, falling linearly to
// silence, for the mixer to play out. Rendered in floating point: the synthesizer's 16-bit output
// dithers from a running table, and the songs after this one must sound exactly as they would have.
void keepFadeOut() {
    const int block = fluid_synth_get_internal_bufsize(engine.synth);
    const int frames = kFadeFrames + (block - (engine.blockAt + kFadeFrames) % block) % block;
    std::vector<float> left(size_t(frames), 0.0f), right(size_t(frames), 0.0f);
    fluid_synth_write_float(engine.synth, frames, left.data(), 0, 1, right.data(), 0, 1);
    rendered(frames);
    // What is left of an earlier fade plays out under this one.
    std::vector<int16_t> earlier(engine.fade.begin() + long(engine.fadeAt), engine.fade.end());
    engine.fade.assign(std::max(2 * size_t(frames), earlier.size()), 0);
    for (int i = 0; i < frames; ++i) {
        // A song cut off while still rising goes on rising under its fall.
        const float rise = float(std::min(engine.risen + i, kFadeFrames)) / float(kFadeFrames);
        const float gain = rise * float(frames - 1 - i) / float(frames);
        for (int side = 0; side < 2; ++side) {
            const float v = (side ? right[size_t(i)] : left[size_t(i)]) * gain * 32767.0f;
            engine.fade[2 * size_t(i) + size_t(side)] =
                int16_t(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
        }
    }
    for (size_t i = 0; i < earlier.size(); ++i)
        engine.fade[i] = int16_t(std::clamp(engine.fade[i] + earlier[i], -32768, 32767));
    engine.fadeAt = 0;
}

// Silences and drops the player, leaving the synthesizer as if just started: no voice, no tail in
// the effects, every channel reset; what sounded fades out through the mixer. Called under the
// audio lock.
void dropPlayer() {
    if (engine.player) {
        if (engine.synth) keepFadeOut();
        fluid_player_stop(engine.player);
        delete_fluid_player(engine.player);
        engine.player = nullptr;
    }
    if (engine.synth) {
        // In this order: the reset empties the reverb and chorus but turns the voices it finds
        // into releasing ones, which the sounds-off then cuts. The other way round the old
        // song's notes ring on into the new one.
        fluid_synth_system_reset(engine.synth);
        fluid_synth_all_sounds_off(engine.synth, -1);
    }
}

}  // namespace

namespace synth {

void start(const std::string& soundFont) {
    // The synthesizer's own messages would repeat what the game says, or be noise.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    if (!soundFont.empty()) {
        try {
            engine.loader = std::thread(loadSoundFont, soundFont);
        } catch (const std::system_error&) {
            loadSoundFont(
                soundFont);  // no thread to spare: load it now, start-up just takes longer
        }
    }
    platform::setAudioMixer(mixMusic, nullptr);
}

void play(const MidiSong& song, bool looping) {
    waitForSoundFont();
    platform::lockAudio();
    dropPlayer();
    if (engine.synth) {
        // A channel the song never plays holds no instrument, so the reset's default piano is
        // not kept in memory for nothing (with samples loaded as presets are chosen).
        for (int channel = 0; channel < 16; ++channel) {
            if (!(song.channelsPlayed >> channel & 1))
                fluid_synth_unset_program(engine.synth, channel);
        }
        engine.player = new_fluid_player(engine.synth);
        if (engine.player) {
            fluid_player_add_mem(engine.player, song.bytes.data(), song.bytes.size());
            fluid_player_set_loop(engine.player, looping ? -1 : 1);  // -1 plays on for ever; 1 once
            fluid_player_play(engine.player);
            engine.risen = 0;
        }
    }
    platform::unlockAudio();
}

void setLooping(bool looping) {
    if (!engine.player) return;
    // The pass under way has already been counted: 0 more passes ends the song at its end.
    platform::lockAudio();
    fluid_player_set_loop(engine.player, looping ? -1 : 0);
    platform::unlockAudio();
}

void cue(int program, int note, int velocity) {
    // A cue never waits for the SoundFont: one still loading leaves the step silent.
    if (engine.loader.joinable() || !engine.synth) return;
    static int lastNote = -1;
    platform::lockAudio();
    if (lastNote >= 0) fluid_synth_noteoff(engine.synth, kCueChannel, lastNote);
    fluid_synth_program_change(engine.synth, kCueChannel, program);
    fluid_synth_noteon(engine.synth, kCueChannel, note, velocity);
    lastNote = note;
    platform::unlockAudio();
}

void stop() {
    platform::lockAudio();
    dropPlayer();
    platform::unlockAudio();
}

void close() {
    waitForSoundFont();
    platform::lockAudio();
    dropPlayer();
    platform::setAudioMixer(nullptr, nullptr);
    engine.fade.clear();
    engine.fadeAt = 0;
    engine.risen = kFadeFrames;
    engine.blockAt = 0;
    platform::unlockAudio();
    if (engine.synth) delete_fluid_synth(engine.synth);
    if (engine.settings) delete_fluid_settings(engine.settings);
    engine.settings = nullptr;
    engine.synth = nullptr;
    engine.fontInUse.clear();
}

std::string fontInUse() {
    waitForSoundFont();
    return engine.fontInUse;
}

}  // namespace synth

void mixMusic(int16_t* frames, int frameCount, void*) {
    if (frameCount <= 0) return;
    if (!engine.player) {
        // Nothing plays: true silence, and no synthesizer time spent on it.
        std::memset(frames, 0, sizeof(int16_t) * 2 * size_t(frameCount));
    } else {
        fluid_synth_write_s16(engine.synth, frameCount, frames, 0, 2, frames, 1, 2);
        rendered(frameCount);
        // A song just started rises from silence.
        for (int i = 0; i < frameCount && engine.risen < kFadeFrames; ++i, ++engine.risen) {
            for (int side = 0; side < 2; ++side) {
                int16_t& v = frames[2 * size_t(i) + size_t(side)];
                v = int16_t(v * engine.risen / kFadeFrames);
            }
        }
    }
    // The song dropped last plays out its fade over the start of what follows.
    const size_t samples = 2 * size_t(frameCount);
    for (size_t i = 0; i < samples && engine.fadeAt < engine.fade.size(); ++i) {
        const int v = frames[i] + engine.fade[engine.fadeAt++];
        frames[i] = int16_t(std::clamp(v, -32768, 32767));
    }
}
