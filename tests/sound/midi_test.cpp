// tests/sound/midi_test.cpp - the song check: broken files refused, odd messages dropped, and every
// song it passes read whole by the synthesizer's own player.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sound/sound_midi.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

Bytes chunk(const char* id, const Bytes& body) {
    return cat({Bytes(id, id + 4), be32(uint32_t(body.size())), body});
}

Bytes header(int format, int tracks, int division) {
    return chunk("MThd", {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks),
                          uint8_t(division >> 8), uint8_t(division)});
}

// A one-track song at 480 ticks a beat.
Bytes song(const Bytes& track) { return cat({header(0, 1, 480), chunk("MTrk", track)}); }

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// Two notes of one beat each, all but the first message by running status: 960 ticks.
const Bytes kTwoNotes = {0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x00, 62, 100, 0x83, 0x60, 62, 0};

struct CheckCase {
    const char* name;
    Bytes file;
    bool accepted;
    const char* problem;  // a piece of the refusal
    int notes;
    uint32_t ticks;
};

std::vector<CheckCase> checkCases() {
    std::vector<CheckCase> cases = {
        {"EmptyFile", {}, false, "not a MIDI file", 0, 0},
        {"OtherKindOfFile", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, false,
         "not a MIDI file", 0, 0},
        {"HeaderTooShort", cat({Bytes{'M', 'T', 'h', 'd'}, be32(5), Bytes{0, 0, 0, 1, 1}}), false,
         "bad length", 0, 0},
        {"HeaderLongerThanSix",
         cat({Bytes{'M', 'T', 'h', 'd'}, be32(8), Bytes{0, 0, 0, 1, 1, 0xE0, 7, 7},
              chunk("MTrk", cat({kTwoNotes, kEnd}))}),
         true, "", 2, 960},
        {"UnknownFormat", cat({header(3, 1, 480), chunk("MTrk", kEnd)}), false, "format 3", 0, 0},
        {"SmpteDivision", cat({header(0, 1, 0xE728), chunk("MTrk", kEnd)}), false, "SMPTE", 0, 0},
        {"ZeroDivision", cat({header(0, 1, 0), chunk("MTrk", kEnd)}), false, "division is 0", 0, 0},
        // The tracks the file holds are the song, whatever count the header gives.
        {"FewerTracksThanTheHeaderSays",
         cat({header(1, 2, 480), chunk("MTrk", cat({kTwoNotes, kEnd}))}), true, "", 2, 960},
        {"MoreTracksThanTheHeaderSays",
         cat({header(1, 1, 480), chunk("MTrk", cat({kTwoNotes, kEnd})),
              chunk("MTrk", cat({kTwoNotes, kEnd}))}),
         true, "", 4, 960},
        {"TrackRunsPastTheEnd",
         cat({header(0, 1, 480), Bytes{'M', 'T', 'r', 'k'}, be32(40), kTwoNotes, kEnd}), false,
         "runs past the end", 0, 0},
        // What follows the last chunk and is no whole chunk is no part of the song.
        {"StrayBytesAfterTheLastChunk", cat({song(cat({kTwoNotes, kEnd})), Bytes{0, 0, 0}}), true,
         "", 2, 960},
        {"ForeignChunkCutByTheEnd",
         cat({song(cat({kTwoNotes, kEnd})), Bytes{'X', 'F', 'I', 'H', 0, 0, 1, 0, 7}}), true, "", 2,
         960},
        {"LastTrackCutByTheEnd",
         cat({header(1, 2, 480), chunk("MTrk", cat({kTwoNotes, kEnd})), Bytes{'M', 'T', 'r', 'k'},
              be32(40), kEnd}),
         false, "track 2 runs past the end", 0, 0},
        {"ForeignChunkSkipped",
         cat({header(0, 1, 480), chunk("XFIH", {1, 2, 3}), chunk("MTrk", cat({kTwoNotes, kEnd}))}),
         true, "", 2, 960},
        {"DataByteWithNoStatus", song(cat({Bytes{0x00, 60, 100}, kEnd})), false, "no status", 0, 0},
        {"DeltaTimeOfFiveBytes",
         song(cat({Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}, kEnd})), false, "bad delta",
         0, 0},
        {"MetaEventPastTheTrack", song({0x00, 0xFF, 0x01, 0x20, 'a', 'b'}), false,
         "meta event cut short", 0, 0},
        {"NoteCutShort", song({0x00, 0x90, 60}), false, "cut short", 0, 0},
        {"StatusByteWhereDataBelongs", song(cat({Bytes{0x00, 0x90, 60, 0x80, 0x00}, kEnd})), false,
         "status byte", 0, 0},
        {"SysExPastTheTrack", song({0x00, 0xF0, 0x10, 0x7E}), false, "system exclusive", 0, 0},
        // Kept, with the oddities dropped and their time carried to the next event.
        {"CableMessagesDropped",
         song(cat(
             {Bytes{0x00, 0xF8, 0x10, 0xF1, 0x05, 0x00, 0xF2, 1, 2, 0x00, 0xF6}, kTwoNotes, kEnd})),
         true, "", 2, 976},
        {"SysExEscapeDropped", song(cat({Bytes{0x00, 0xF7, 0x02, 0x43, 0x12}, kTwoNotes, kEnd})),
         true, "", 2, 960},
        {"TempoOfWrongLengthDropped",
         song(cat({Bytes{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, kTwoNotes, kEnd})), true, "", 2, 960},
        {"TrackWithoutItsEndEvent", song(kTwoNotes), true, "", 2, 960},
        {"SongWithNoLengthGetsOneBeat", song(cat({Bytes{0x00, 0x90, 60, 100}, kEnd})), true, "", 1,
         480},
    };
    Bytes many = header(1, 129, 480);
    for (int i = 0; i < 129; ++i) many = cat({many, chunk("MTrk", kEnd)});
    cases.push_back({"MoreTracksThanThePlayerHolds", many, false, "more than 128", 0, 0});
    return cases;
}

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SongCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SongCheck, RefusesBrokenFilesAndCleansOddOnes) {
    const CheckCase& c = GetParam();
    MidiSong s;
    std::string problem;
    ASSERT_EQ(readMidiSong(c.file.data(), c.file.size(), s, problem), c.accepted) << problem;
    if (!c.accepted) {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        return;
    }
    EXPECT_EQ(s.noteCount, c.notes);
    EXPECT_EQ(s.lengthTicks, c.ticks);
    // The cleaned file is itself clean: reading it again changes nothing.
    MidiSong again;
    ASSERT_TRUE(readMidiSong(s.bytes.data(), s.bytes.size(), again, problem)) << problem;
    EXPECT_EQ(again.bytes, s.bytes);
    EXPECT_EQ(again.lengthTicks, s.lengthTicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, SongCheck, ::testing::ValuesIn(checkCases()),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             return info.param.name;
                         });

TEST(SongLength, FollowsTempoChanges) {
    // One beat at 120 per minute, then one at 240: 0.5 s + 0.25 s.
    const Bytes track =
        cat({Bytes{0x00, 0x90, 60,   100,  0x83, 0x60, 0x80, 60,   0,    0x00, 0xFF, 0x51, 0x03,
                   0x03, 0xD0, 0x90, 0x00, 0x90, 62,   100,  0x83, 0x60, 0x80, 62,   0},
             kEnd});
    const Bytes file = song(track);
    MidiSong s;
    std::string problem;
    ASSERT_TRUE(readMidiSong(file.data(), file.size(), s, problem)) << problem;
    EXPECT_NEAR(s.seconds, 0.75, 1e-9);
}

// ---- The public test files, read from the shared corpus beside the project. ----

fs::path corpusFolder() {
    return fs::path(GLOOMFEN_SOURCE_DIR) / ".." / "shared" / "test-corpora" / "midi";
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(corpusFolder(), error)) {
        if (entry.path().extension() == ".mid") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The player's log of errors while it reads a song: any line means it gave up on the file.
std::vector<std::string> playerErrors;
void recordError(int, const char* message, void*) { playerErrors.push_back(message); }

int heardNotes;
constexpr int kRunawayNotes = 100000;
int countNote(void* player, fluid_midi_event_t* event) {
    if (fluid_midi_event_get_type(event) == 0x90 && fluid_midi_event_get_velocity(event) > 0)
        ++heardNotes;
    // A song the player restarts for ever inside one block: end its loop so the test can say so.
    if (heardNotes == kRunawayNotes) fluid_player_set_loop(static_cast<fluid_player_t*>(player), 0);
    return FLUID_OK;
}

// Plays a cleaned song through a synthesizer with no SoundFont, 50 times faster than written,
// counting the notes the player hands on; returns how many it heard in the given seconds of song.
int notesPlayed(const MidiSong& s, int loops, double songSeconds) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 48000);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_set_playback_callback(player, countNote, player);
    fluid_player_add_mem(player, s.bytes.data(), s.bytes.size());
    fluid_player_set_loop(player, loops);
    constexpr double kSpeed = 50;
    fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_INTERNAL, kSpeed);
    heardNotes = 0;
    fluid_player_play(player);
    std::vector<float> left(512), right(512);
    for (long frames = std::lround(songSeconds / kSpeed * 48000); frames > 0; frames -= 512) {
        fluid_synth_write_float(synth, int(std::min(frames, 512L)), left.data(), 0, 1, right.data(),
                                0, 1);
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return heardNotes;
}

TEST(SongCorpus, LoadsEveryWellFormedFileAndRefusesTheBrokenOnes) {
    // A byte after the end of the last chunk (test-corrupt-file-extra-byte.mid) is no part of the
    // song, as the synthesizer reads it; a byte missing from a track is a broken song.
    const std::set<std::string> broken = {"test-corrupt-file-missing-byte.mid",
                                          "test-empty-file.mid", "test-not-a-midi-file.mid"};
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "needs ../shared/test-corpora/midi (not at " << corpusFolder() << ")";
    fluid_log_function_t oldError = fluid_set_log_function(FLUID_ERR, recordError, nullptr);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const Bytes file = readFile(path);
        MidiSong s;
        std::string problem;
        const bool accepted = readMidiSong(file.data(), file.size(), s, problem);
        EXPECT_EQ(accepted, broken.count(path.filename().string()) == 0) << problem;
        if (!accepted) continue;
        // The player reads the whole cleaned song: it hands on every note the check counted.
        playerErrors.clear();
        EXPECT_EQ(notesPlayed(s, 1, s.seconds + 0.5), s.noteCount);
        EXPECT_TRUE(playerErrors.empty()) << playerErrors.front();
    }
    fluid_set_log_function(FLUID_ERR, oldError, nullptr);
}

TEST(SongCorpus, IllegalMessagesAreSkippedAndTheScaleKept) {
    std::vector<fs::path> scales;
    for (const fs::path& path : corpusFiles()) {
        const std::string name = path.filename().string();
        if (name.rfind("test-illegal-message-", 0) == 0 || name == "test-running-status-sysex.mid")
            scales.push_back(path);
    }
    if (scales.empty())
        GTEST_SKIP() << "needs ../shared/test-corpora/midi (not at " << corpusFolder() << ")";
    for (const fs::path& path : scales) {
        SCOPED_TRACE(path.filename().string());
        const Bytes file = readFile(path);
        MidiSong s;
        std::string problem;
        ASSERT_TRUE(readMidiSong(file.data(), file.size(), s, problem)) << problem;
        EXPECT_EQ(notesPlayed(s, 1, s.seconds + 0.5), 8);  // the C major scale each of them plays
    }
}

// Damaged copies of the small corpus files: whatever the check lets through, the player must read
// without a complaint, or a looping player would retry it for ever.
TEST(SongCorpus, DamagedFilesAreRefusedOrReadWholeByThePlayer) {
    std::vector<Bytes> originals;
    for (const fs::path& path : corpusFiles()) {
        if (fs::file_size(path) > 0 && fs::file_size(path) < 1024)
            originals.push_back(readFile(path));
    }
    if (originals.empty())
        GTEST_SKIP() << "needs ../shared/test-corpora/midi (not at " << corpusFolder() << ")";
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_log_function_t oldError = fluid_set_log_function(FLUID_ERR, recordError, nullptr);
    std::mt19937 random(1);
    int accepted = 0;
    float left[64], right[64];
    for (const Bytes& original : originals) {
        for (int n = 0; n < 40; ++n) {
            Bytes file = original;
            if (n % 4 == 3) {
                file.resize(random() % file.size());
            } else {
                for (int k = 0, count = 1 + n % 3; k < count; ++k)
                    file[random() % file.size()] = uint8_t(random());
            }
            MidiSong s;
            std::string problem;
            if (!readMidiSong(file.data(), file.size(), s, problem)) continue;
            ++accepted;
            playerErrors.clear();
            fluid_player_t* player = new_fluid_player(synth);
            fluid_player_add_mem(player, s.bytes.data(), s.bytes.size());
            fluid_player_play(player);
            fluid_synth_write_float(synth, 64, left, 0, 1, right, 0,
                                    1);  // the player reads the song here
            delete_fluid_player(player);
            EXPECT_TRUE(playerErrors.empty()) << playerErrors.front();
        }
    }
    fluid_set_log_function(FLUID_ERR, oldError, nullptr);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    EXPECT_GT(accepted,
              100);  // the damage lands in meta text and notes often enough to test the player
}

TEST(SongLoop, ASongWithNoLengthLoopsOncePerBeat) {
    // Left at no length, the looping player would restart it for ever inside one audio block.
    const Bytes file = song(cat({Bytes{0x00, 0x90, 60, 100}, kEnd}));
    MidiSong s;
    std::string problem;
    ASSERT_TRUE(readMidiSong(file.data(), file.size(), s, problem)) << problem;
    // 1.2 s of song at 120 per minute: starts at 0, 0.5 and 1.0 s.
    EXPECT_EQ(notesPlayed(s, -1, 1.2), 3);
}

}  // namespace
