// sound/music.h - the song request, the music pump and the mute toggle.
#pragma once

#include "sound/sound.h"

extern SongHandle songHandles[5];  // Battle, DUNGEON, FATHEME, INTRO, ORCESTRA
extern int requestedSong;          // -1 silence, 0..4
extern int currentSong;            // -1, 0..4
extern int musicMuted;             // 0 or 1

void musicTick();
void toggleMute();
