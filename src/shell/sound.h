// shell/sound.h - the sound library the game plays its songs through: MIDI over a SoundFont.
#pragma once

#include <string>

using SongHandle = int;  // 0: no song

// The SoundFont to use: set before FSOUND_Init (from --soundfont); empty means search.
void setSoundFontPath(const std::string& path);

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);
signed char FSOUND_Update();
void FSOUND_Close();
SongHandle FMUSIC_LoadSong(const char* name);
signed char FMUSIC_SetLooping(SongHandle song, signed char looping);
signed char FMUSIC_PlaySong(SongHandle song);
signed char FMUSIC_StopSong(SongHandle song);
