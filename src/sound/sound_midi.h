// sound/sound_midi.h - checking a song file and cleaning it into what the synthesizer's player reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A song that passed the check. The bytes are a fresh Standard MIDI File: one MThd of 6 bytes, the
// file's MTrk tracks with every message spelled out (no running status), and nothing else.
struct MidiSong {
    std::vector<uint8_t> bytes;
    int format = 0;
    int tracks = 0;
    int division = 0;             // ticks per quarter note
    int noteCount = 0;            // note-ons with a velocity above 0
    uint16_t channelsPlayed = 0;  // bit N set: channel N+1 has a note-on
    uint32_t lengthTicks = 0;     // where the longest track ends
    double seconds = 0;           // the same, through the song's tempo changes
};

// Reads a song file's bytes. A file whose structure is broken (not MIDI, chunk lengths that do not
// match the data, a track cut off inside a message) is refused: the result is false and problem
// names what is wrong in a few words. Messages that have no place in a file (system common and
// real-time bytes, meta events of a wrong length) are dropped and their time is kept. A song
// shorter than one beat is lengthened to one beat, so that looping it cannot spin.
bool readMidiSong(const uint8_t* data, size_t size, MidiSong& song, std::string& problem);
