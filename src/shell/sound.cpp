// shell/sound.cpp - the sound library the game plays its songs through: MIDI over a SoundFont.
// Placeholder: replaced by the real routines of this file.
#include "shell/sound.h"
void setSoundFontPath(const std::string&) {}
signed char FSOUND_Init(int, int, unsigned int) { return 1; }
signed char FSOUND_Update() { return 1; }
void FSOUND_Close() {}
SongHandle FMUSIC_LoadSong(const char*) { return 1; }
signed char FMUSIC_SetLooping(SongHandle, signed char) { return 1; }
signed char FMUSIC_PlaySong(SongHandle) { return 1; }
signed char FMUSIC_StopSong(SongHandle) { return 1; }
