// bench/sound_bench.cpp - what the music costs: one second of the busiest song, as a share of one core.
//
// The blocks are rendered at the pace the audio device asks for them, one every 1024 frames of
// real time, as in the game: rendered back to back they find the caches and the processor warm and
// cost about half as much as they do in play.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_midi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;  // frames per mixer call, as the audio device asks for them
const char* const kSongs[] = {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID",
                              "ORCESTRA.MID"};

int64_t monotonicNanos() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void sleepUntil(int64_t deadline) {
    timespec t{time_t(deadline / 1000000000), long(deadline % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game's song with the most notes a second.
std::string busiestSong() {
    std::string best;
    double bestRate = -1;
    for (const char* name : kSongs) {
        std::ifstream in(name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        MidiSong song;
        std::string problem;
        if (!readMidiSong(bytes.data(), bytes.size(), song, problem) || song.seconds <= 0) continue;
        const double rate = song.noteCount / song.seconds;
        if (rate > bestRate) {
            bestRate = rate;
            best = name;
        }
    }
    return best;
}

// One second of music rendered through the mixer the platform calls. soundFont "" means the
// game's own search; core_pct is the thread's processor time per second of music.
// songName "" means the busiest song.
void renderOneSecond(benchmark::State& state, const char* soundFont, bool playing,
                     const char* songName = "") {
    const fs::path old = fs::current_path();
    fs::current_path(fs::path(GLOOMFEN_SOURCE_DIR) / "data");
    setSoundFontPath(soundFont);
    FSOUND_Init(48000, 8, 0);
    // This thread is the only one to mix: an audio device another benchmark opened renders silence.
    platform::setAudioMixer(nullptr, nullptr);
    const std::string song = *songName ? std::string(songName) : busiestSong();
    const SongHandle handle = song.empty() ? 0 : FMUSIC_LoadSong(song.c_str());
    const std::string font = soundFontInUse();
    if (handle == 0 || font.empty()) {
        state.SkipWithError(handle == 0 ? "no song in data/" : "no SoundFont");
    } else {
        FMUSIC_SetLooping(handle, 1);
        if (playing) FMUSIC_PlaySong(handle);
        state.SetLabel((playing ? song : std::string("nothing playing")) + " with " +
                       fs::path(font).filename().string());
        std::vector<int16_t> buffer(2 * kBuffer);
        const double start = threadSeconds();
        for (auto _ : state) {
            const int64_t begun = monotonicNanos();
            for (int done = 0; done < kRate; done += kBuffer) {
                const int frames = std::min(kBuffer, kRate - done);
                mixMusic(buffer.data(), frames, nullptr);
                benchmark::DoNotOptimize(buffer.data());
                sleepUntil(begun + int64_t(done + frames) * 1000000000 / kRate);
            }
        }
        state.counters["core_pct"] = 100.0 * (threadSeconds() - start) / double(state.iterations());
    }
    FSOUND_Close();
    setSoundFontPath("");
    fs::current_path(old);
}

// Three seconds of music each, timed by the clock on the wall (the rendering thread sleeps).
void atRealTime(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(renderOneSecond, busiest_song_default_soundfont, "", true)->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, busiest_song_timgm6mb, "/usr/share/sounds/sf2/TimGM6mb.sf2",
                  true)
    ->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, silence_default_soundfont, "", false)->Apply(atRealTime);
// Every song the game plays, with the default SoundFont: the cost depends on how many notes ring
// at once (long harp and string releases), not only on how many start.
BENCHMARK_CAPTURE(renderOneSecond, battle_default_soundfont, "", true, "Battle.mid")
    ->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, dungeon_default_soundfont, "", true, "DUNGEON.MID")
    ->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, fatheme_default_soundfont, "", true, "FATHEME.MID")
    ->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, intro_default_soundfont, "", true, "INTRO.MID")
    ->Apply(atRealTime);
BENCHMARK_CAPTURE(renderOneSecond, orcestra_default_soundfont, "", true, "ORCESTRA.MID")
    ->Apply(atRealTime);
