// sound/sound.h - the sound library the game plays its songs through: MIDI over a SoundFont.
#pragma once

#include <cstdint>
#include <string>

using SongHandle = int;  // 0: no song

// The SoundFont to use: set before FSOUND_Init (from --soundfont); empty means search.
void setSoundFontPath(const std::string& path);
// Whether the current folder is the data folder, where a player may drop a SoundFont (true
// unless start-up could not enter it).
void searchDataFolderForSoundFonts(bool search);

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);
signed char FSOUND_Update();
void FSOUND_Close();
SongHandle FMUSIC_LoadSong(const char* name);
signed char FMUSIC_SetLooping(SongHandle song, signed char looping);
signed char FMUSIC_PlaySong(SongHandle song);
signed char FMUSIC_StopSong(SongHandle song);

// The seven calls above go through this table. It holds the real library; a test puts a
// recording fake in its place (and puts realSoundLibrary() back when it is done).
struct SoundLibrary {
    signed char (*init)(int mixRate, int maxChannels, unsigned int flags);
    signed char (*update)();
    void (*close)();
    SongHandle (*loadSong)(const char* name);
    signed char (*setLooping)(SongHandle song, signed char looping);
    signed char (*playSong)(SongHandle song);
    signed char (*stopSong)(SongHandle song);
};
extern SoundLibrary soundLibrary;
const SoundLibrary& realSoundLibrary();

// The mixer FSOUND_Init hands to the platform: fills frameCount interleaved stereo frames of
// 16-bit samples at 48 kHz with the song now playing, or with silence. Runs on the audio thread.
void mixMusic(int16_t* frames, int frameCount, void* user);

// The SoundFont FSOUND_Init loads: the --soundfont file, else $GLOOMFEN_SOUNDFONT, else the first
// *.sf2 in the current (data) folder, else the first of the system's General MIDI SoundFonts that
// exists (default-GM.sf2, FluidR3_GM.sf2, TimGM6mb.sf2). "" when there is none.
std::string findSoundFont();

// The short sounds that tell a player who cannot see the map what a step met: quiet notes of their
// own instruments on a channel the songs leave alone, under the music. Nothing while no SoundFont
// has loaded (or is still loading).
enum class SoundCue { bump, wayAhead, personAhead };
void playCue(SoundCue cue);

// The SoundFont the running engine plays with; "" while silent. Waits for the load to finish.
std::string soundFontInUse();
