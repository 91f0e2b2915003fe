// fuzz/fuzz_song_player.cpp - every song the check passes is handed, cleaned, to the synthesizer's MIDI
// player and played for a moment, as the game plays its songs.
#include <fluidsynth.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_midi.h"

namespace {

fluid_synth_t* synthesizer() {
    static fluid_synth_t* synth = [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 48000);
        return new_fluid_synth(
            settings);  // no SoundFont: the notes are silent, the player still reads
    }();
    return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiSong song;
    std::string problem;
    if (!readMidiSong(data, size, song, problem)) return 0;
    fluid_synth_t* synth = synthesizer();
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add_mem(player, song.bytes.data(), song.bytes.size());
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    static int16_t frames[2 * 2048];
    for (int block = 0; block < 8; ++block)
        fluid_synth_write_s16(synth, 2048, frames, 0, 2, frames, 1, 2);
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return 0;
}
