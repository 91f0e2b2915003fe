// fuzz/fuzz_midi.cpp - the song check on any bytes; a song it passes passes again as cleaned.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sound/sound_midi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiSong song;
    std::string problem;
    if (!readMidiSong(data, size, song, problem)) {
        if (problem.empty()) std::abort();
        return 0;
    }
    // The cleaned bytes are what the synthesizer's player reads: they must pass the same check
    // and hold the same music.
    MidiSong cleaned;
    if (!readMidiSong(song.bytes.data(), song.bytes.size(), cleaned, problem)) std::abort();
    if (cleaned.tracks != song.tracks || cleaned.noteCount != song.noteCount ||
        cleaned.lengthTicks != song.lengthTicks || cleaned.bytes != song.bytes)
        std::abort();
    return 0;
}
