// shell/music.cpp - the song request, the music pump and the mute toggle.
// Placeholder: replaced by the real routines of this file.
#include "shell/music.h"
SongHandle songHandles[5];
int requestedSong = 0;
int currentSong = 0;
int musicMuted = 0;
void musicTick() {}
void toggleMute() {}
