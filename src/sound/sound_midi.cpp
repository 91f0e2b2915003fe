// sound/sound_midi.cpp - checking a song file and cleaning it into what the synthesizer's player reads.
//
// The synthesizer's own file reader gives up on a whole song for one odd message, and a looping
// player that cannot read its song retries it forever inside the audio callback. So every song is
// read here once, at load, and only a file this reader has rebuilt ever reaches the player.
#include "sound/sound_midi.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int kMaxTracks = 128;             // the player keeps at most this many tracks
constexpr uint32_t kMaxTicks = 0x0FFFFFFF;  // the largest delta time a file can spell
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note until a tempo event

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
void putBe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(uint8_t(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

struct TempoChange {
    uint32_t tick;
    uint32_t microsPerQuarter;
};

// One track's bytes as the player will read them, and what was learnt on the way.
struct CleanTrack {
    std::vector<uint8_t> events;  // everything but the end-of-track event
    uint32_t pendingDelta = 0;    // ticks since the last event kept, for the end-of-track event
    uint32_t endTick = 0;
};

class TrackReader {
public:
    TrackReader(const uint8_t* data, size_t size, int number)
        : p_(data), end_(data + size), number_(number) {}

    bool read(CleanTrack& track, std::vector<TempoChange>& tempos, int& notes, uint16_t& channels,
              std::string& problem) {
        uint8_t running = 0;
        uint64_t tick = 0;
        uint64_t pending = 0;
        while (p_ < end_) {
            uint32_t delta;
            if (!varLen(delta)) return fail(problem, "a bad delta time");
            tick += delta;
            pending += delta;
            if (tick > kMaxTicks) return fail(problem, "more ticks than a file can hold");
            if (p_ >= end_) return fail(problem, "a delta time with no event");

            // Writes the delta of the event about to be kept.
            auto keep = [&]() {
                putVarLen(track.events, uint32_t(pending));
                pending = 0;
            };

            const uint8_t status = *p_;
            if (status == 0xFF) {
                ++p_;
                if (p_ >= end_) return fail(problem, "a meta event cut short");
                const uint8_t type = *p_++;
                uint32_t length;
                if (!varLen(length) || length > size_t(end_ - p_))
                    return fail(problem, "a meta event cut short");
                const uint8_t* body = p_;
                p_ += length;
                if (type == 0x2F) {
                    track.pendingDelta = uint32_t(pending);
                    track.endTick = uint32_t(tick);
                    return true;  // anything after the end of the track is not part of it
                }
                if (!metaLengthFits(type, length)) continue;
                if (type == 0x51) {
                    const uint32_t tempo = (uint32_t(body[0]) << 16) | (body[1] << 8) | body[2];
                    if (tempo == 0) continue;  // a quarter note of no time would stop the clock
                    tempos.push_back({uint32_t(tick), tempo});
                }
                keep();
                track.events.push_back(0xFF);
                track.events.push_back(type);
                putVarLen(track.events, length);
                track.events.insert(track.events.end(), body, body + length);
            } else if (status == 0xF0 || status == 0xF7) {
                ++p_;
                uint32_t length;
                if (!varLen(length) || length > size_t(end_ - p_))
                    return fail(problem, "a system exclusive message cut short");
                const uint8_t* body = p_;
                p_ += length;
                // A continuation packet (F7) has nothing to continue once the player reads whole
                // messages; an empty message says nothing.
                if (status == 0xF7 || length == 0) continue;
                keep();
                track.events.push_back(0xF0);
                putVarLen(track.events, length);
                track.events.insert(track.events.end(), body, body + length);
            } else if (status > 0xF0) {
                // System common and real-time messages belong on a cable, not in a file: skipped
                // with their data bytes, and the running status goes on past them.
                ++p_;
                int dataBytes = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
                while (dataBytes-- > 0 && p_ < end_ && *p_ < 0x80) ++p_;
            } else {
                if (status & 0x80) {
                    running = status;
                    ++p_;
                } else if (running == 0) {
                    return fail(problem, "a data byte with no status before it");
                }
                const uint8_t kind = running & 0xF0;
                const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (size_t(end_ - p_) < size_t(dataBytes))
                    return fail(problem, "a message cut short");
                for (int i = 0; i < dataBytes; ++i) {
                    if (p_[i] & 0x80) return fail(problem, "a message cut short by a status byte");
                }
                if (kind == 0x90 && p_[1] > 0) {
                    ++notes;
                    channels = uint16_t(channels | 1u << (running & 0x0F));
                }
                keep();
                track.events.push_back(running);
                track.events.insert(track.events.end(), p_, p_ + dataBytes);
                p_ += dataBytes;
            }
        }
        // A track that stops without its end event ends where its data does.
        track.pendingDelta = uint32_t(pending);
        track.endTick = uint32_t(tick);
        return true;
    }

private:
    // The player refuses a whole song for a meta event of the wrong size; such an event is dropped.
    static bool metaLengthFits(uint8_t type, uint32_t length) {
        switch (type) {
            case 0x51: return length == 3;  // tempo
            case 0x54: return length == 5;  // SMPTE offset
            case 0x58: return length == 4;  // time signature
            case 0x59: return length == 2;  // key signature
            default: return true;
        }
    }

    // A variable-length number of at most four bytes.
    bool varLen(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ >= end_) return false;
            const uint8_t b = *p_++;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    bool fail(std::string& problem, const char* what) const {
        problem = "track " + std::to_string(number_) + " has " + what;
        return false;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    int number_;
};

double tempoMapSeconds(std::vector<TempoChange> tempos, uint32_t endTick, int division) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double micros = 0;
    uint32_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.tick >= endTick) break;
        micros += double(change.tick - tick) * tempo / division;
        tick = change.tick;
        tempo = change.microsPerQuarter;
    }
    micros += double(endTick - tick) * tempo / division;
    return micros / 1e6;
}

}  // namespace

bool readMidiSong(const uint8_t* data, size_t size, MidiSong& song, std::string& problem) {
    song = MidiSong();
    if (size < 8 || !std::equal(data, data + 4, "MThd")) {
        problem = "not a MIDI file (no MThd header)";
        return false;
    }
    const uint32_t headerLength = be32(data + 4);
    if (headerLength < 6 || headerLength > size - 8) {
        problem = "the MThd header has a bad length";
        return false;
    }
    const int format = be16(data + 8);
    const int division = be16(data + 12);
    if (format > 2) {
        problem = "unknown MIDI format " + std::to_string(format);
        return false;
    }
    if (division & 0x8000) {
        problem = "SMPTE time division is not supported";
        return false;
    }
    if (division == 0) {
        problem = "the time division is 0";
        return false;
    }

    std::vector<CleanTrack> tracks;
    std::vector<TempoChange> tempos;
    int notes = 0;
    uint16_t channels = 0;
    size_t pos = 8 + size_t(headerLength);
    // A few stray bytes after the last chunk, or a chunk of another kind cut off by the end of the
    // file, are not part of the song: the synthesizer never reads them, and neither does this.
    while (size - pos >= 8) {
        const uint8_t* chunk = data + pos;
        const uint32_t length = be32(chunk + 4);
        const bool isTrack = std::equal(chunk, chunk + 4, "MTrk");
        if (length > size - pos - 8) {
            if (!isTrack) break;
            problem =
                "track " + std::to_string(tracks.size() + 1) + " runs past the end of the file";
            return false;
        }
        if (isTrack) {
            if (tracks.size() == size_t(kMaxTracks)) {
                problem = "more than " + std::to_string(kMaxTracks) + " tracks";
                return false;
            }
            tracks.emplace_back();
            TrackReader reader(chunk + 8, length, int(tracks.size()));
            if (!reader.read(tracks.back(), tempos, notes, channels, problem)) return false;
        }
        // Chunks of other kinds are skipped, as the file format asks of a reader.
        pos += 8 + size_t(length);
    }
    if (tracks.empty()) {
        problem = "no tracks";
        return false;
    }
    // The header's count of tracks is not trusted: the song is the tracks the file holds, and the
    // rebuilt header says how many.

    uint32_t lengthTicks = 0;
    for (const CleanTrack& t : tracks) lengthTicks = std::max(lengthTicks, t.endTick);
    if (lengthTicks < uint32_t(division)) {
        // The player restarts a looping song in the same breath when it ends at once: without a
        // length it would restart forever inside one audio block.
        CleanTrack& first = tracks.front();
        first.pendingDelta += uint32_t(division) - first.endTick;
        first.endTick = uint32_t(division);
        lengthTicks = uint32_t(division);
    }

    std::vector<uint8_t>& out = song.bytes;
    out.insert(out.end(), {'M', 'T', 'h', 'd'});
    putBe32(out, 6);
    putBe16(out, uint16_t(format));
    putBe16(out, uint16_t(tracks.size()));
    putBe16(out, uint16_t(division));
    for (const CleanTrack& t : tracks) {
        std::vector<uint8_t> end;
        putVarLen(end, t.pendingDelta);
        end.insert(end.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBe32(out, uint32_t(t.events.size() + end.size()));
        out.insert(out.end(), t.events.begin(), t.events.end());
        out.insert(out.end(), end.begin(), end.end());
    }
    song.format = format;
    song.tracks = int(tracks.size());
    song.division = division;
    song.noteCount = notes;
    song.channelsPlayed = channels;
    song.lengthTicks = lengthTicks;
    song.seconds = tempoMapSeconds(std::move(tempos), lengthTicks, division);
    return true;
}
