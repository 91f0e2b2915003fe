// sound/music.cpp - the song request, the music pump and the mute toggle.
#include "sound/music.h"

const char* const kSongFiles[kSongCount] = {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID",
                                            "ORCESTRA.MID"};

SongHandle songHandles[kSongCount];
int requestedSong = 0;
int currentSong = 0;
int musicMuted = 0;

namespace {
bool namesSong(int index) { return index >= 0 && index < kSongCount; }
}  // namespace

// Screens only say which song they want; the switch happens here, once per pass of whichever
// loop is waiting. While muted nothing switches, so currentSong keeps the song muted last.
void musicTick() {
    if (musicMuted != 0) return;
    if (requestedSong != currentSong) {
        if (namesSong(currentSong)) FMUSIC_StopSong(songHandles[currentSong]);
        if (namesSong(requestedSong)) FMUSIC_PlaySong(songHandles[requestedSong]);
        currentSong = requestedSong;
    }
    FSOUND_Update();
}

// Unmuting plays the song that was current when the music went off, even when another has been
// requested since; the next musicTick then switches to the requested one.
void toggleMute() {
    musicMuted = 1 - musicMuted;
    if (!namesSong(currentSong)) return;
    if (musicMuted == 1) {
        FMUSIC_StopSong(songHandles[currentSong]);
    } else {
        FMUSIC_PlaySong(songHandles[currentSong]);
    }
}

bool reloadSong(int index) {
    if (!namesSong(index)) return false;
    const SongHandle song = FMUSIC_LoadSong(kSongFiles[index]);
    if (song == 0) return false;
    FMUSIC_SetLooping(song, 1);
    const bool playing = musicMuted == 0 && currentSong == index;
    if (playing) FMUSIC_StopSong(songHandles[index]);
    songHandles[index] = song;
    if (playing) FMUSIC_PlaySong(song);
    return true;
}
