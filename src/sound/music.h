// sound/music.h - the song request, the music pump and the mute toggle.
#pragma once

#include "sound/sound.h"

constexpr int kSongCount = 5;
// The songs in load order, the index each gets in songHandles.
extern const char* const kSongFiles[kSongCount];

extern SongHandle songHandles[kSongCount];
extern int requestedSong;  // -1 silence, 0..4
extern int currentSong;    // -1, 0..4
extern int musicMuted;     // 0 or 1

void musicTick();
void toggleMute();
