// sound/synth.h - the synthesizer the songs sound through: FluidSynth on the platform's audio device on the desktop, in the page's audio worklet in a browser (inside the sound only).
#pragma once

#include <string>

#include "sound/sound_midi.h"

namespace synth {

// Starts loading the SoundFont at path ("" for none: the music is silent). The load may go on in
// the background; the first song played waits for it.
void start(const std::string& soundFont);
// Plays the song from its beginning, on for ever when looping, else once. Whatever sounded before
// stops first, so at most one song plays and none of the old song's notes hang on into the new one.
void play(const MidiSong& song, bool looping);
void setLooping(bool looping);  // of the song now sounding
void stop();                    // silence: no song, no voice, no tail in the effects
void close();                   // as if never started
std::string fontInUse();        // "" while silent; waits for the load to finish
// One short note of a General MIDI instrument on the cue channel, the last cue's note let go first.
void cue(int program, int note, int velocity);

}  // namespace synth
