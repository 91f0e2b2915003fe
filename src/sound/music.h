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

// --watch: song `index` loaded again from its file, looping, and played in place of the old one
// when it is the song playing; false, the old song kept, when it cannot be loaded.
bool reloadSong(int index);
