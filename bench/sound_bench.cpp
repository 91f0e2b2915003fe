// bench/sound_bench.cpp - what the music costs: one second of the busiest song, as a share of one core.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_midi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;  // frames per mixer call, as the audio device asks for them
const char* const kSongs[] = {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID", "ORCESTRA.MID"};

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
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
void renderOneSecond(benchmark::State& state, const char* soundFont, bool playing, const char* songName = "") {
    const fs::path old = fs::current_path();
    fs::current_path(fs::path(GLOOMFEN_SOURCE_DIR) / "data");
    setSoundFontPath(soundFont);
    FSOUND_Init(48000, 8, 0);
    const std::string song = *songName ? std::string(songName) : busiestSong();
    const SongHandle handle = song.empty() ? 0 : FMUSIC_LoadSong(song.c_str());
    const std::string font = soundFontInUse();
    if (handle == 0 || font.empty()) {
        state.SkipWithError(handle == 0 ? "no song in data/" : "no SoundFont");
    } else {
        FMUSIC_SetLooping(handle, 1);
        if (playing) FMUSIC_PlaySong(handle);
        state.SetLabel((playing ? song : std::string("nothing playing")) + " with " + fs::path(font).filename().string());
        std::vector<int16_t> buffer(2 * kBuffer);
        const double start = threadSeconds();
        for (auto _ : state) {
            for (int done = 0; done < kRate; done += kBuffer) {
                mixMusic(buffer.data(), std::min(kBuffer, kRate - done), nullptr);
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        state.counters["core_pct"] = 100.0 * (threadSeconds() - start) / double(state.iterations());
    }
    FSOUND_Close();
    setSoundFontPath("");
    fs::current_path(old);
}

}  // namespace

BENCHMARK_CAPTURE(renderOneSecond, busiest_song_default_soundfont, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, busiest_song_timgm6mb, "/usr/share/sounds/sf2/TimGM6mb.sf2", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, silence_default_soundfont, "", false)->Unit(benchmark::kMillisecond);
// Every song the game plays, with the default SoundFont: the cost depends on how many notes ring
// at once (long harp and string releases), not only on how many start.
BENCHMARK_CAPTURE(renderOneSecond, battle_default_soundfont, "", true, "Battle.mid")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, dungeon_default_soundfont, "", true, "DUNGEON.MID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, fatheme_default_soundfont, "", true, "FATHEME.MID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, intro_default_soundfont, "", true, "INTRO.MID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOneSecond, orcestra_default_soundfont, "", true, "ORCESTRA.MID")->Unit(benchmark::kMillisecond);
