// tests/sound/sound_test.cpp - the real sound library: loading songs by name, and what the mixer
// renders when songs play, loop, switch and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "sound/sound.h"
#include "sound/sound_midi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;  // frames per mixer call, as an audio device asks for them
// Levels, as the root mean square of 16-bit samples: a held organ note is well above kSounding;
// the synthesizer's dither alone stays below kDither, and true silence is 0.
constexpr double kSounding = 300;
constexpr double kDither = 2;
// A stopped or switched song fades out over a few milliseconds; by this time it is gone.
constexpr double kFadeEnds = 0.01;
const char* const kTestSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

fs::path fixtures() { return fs::path(GLOOMFEN_TEST_DIR) / "fixtures"; }

// Runs a test inside a folder, as the game runs inside its data folder.
using support::InFolder;

// Interleaved stereo, as the mixer writes it.
std::vector<int16_t> render(double seconds) {
    std::vector<int16_t> out;
    long frames = std::lround(seconds * kRate);
    std::vector<int16_t> buffer(2 * kBuffer);
    while (frames > 0) {
        const int n = int(std::min<long>(frames, kBuffer));
        mixMusic(buffer.data(), n, nullptr);
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * n);
        frames -= n;
    }
    return out;
}

// Root mean square of the samples between two times (seconds from the start of the rendering).
double rms(const std::vector<int16_t>& audio, double from, double to) {
    const size_t a = size_t(from * kRate) * 2, b = std::min(audio.size(), size_t(to * kRate) * 2);
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(audio[i]) * audio[i];
    return std::sqrt(sum / double(b - a));
}

// The first time at or after `from` where the sound rises above `level`; -1 when it never does.
double onset(const std::vector<int16_t>& audio, double from, int level) {
    for (size_t i = size_t(from * kRate) * 2; i < audio.size(); ++i) {
        if (std::abs(audio[i]) > level) return double(i / 2) / kRate;
    }
    return -1;
}

double songSeconds(const char* name) {
    std::ifstream in(fixtures() / name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    MidiSong song;
    std::string problem;
    EXPECT_TRUE(readMidiSong(bytes.data(), bytes.size(), song, problem)) << problem;
    return song.seconds;
}

TEST(SongLoad, FindsSongsByNameAndRefusesWhatIsNoSong) {
    InFolder here(fixtures());
    struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"held.mid", true},
        {"HELD.MID", true},     // a data folder copied from a DOS disk is in upper case
        {"nosuch.mid", false},  // missing
        {"held.abc", false},    // a file, but not MIDI
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SongHandle h = FMUSIC_LoadSong(c.name);
        EXPECT_EQ(h != 0, c.loads);
        if (h) {
            EXPECT_EQ(FMUSIC_SetLooping(h, 1), 1);
        }
    }
    EXPECT_EQ(FMUSIC_LoadSong(nullptr), 0);
    EXPECT_EQ(FMUSIC_SetLooping(9999, 1), 0);
    FSOUND_Close();  // forgets the songs
}

// The real library with the small General MIDI SoundFont, run inside the fixture folder.
class SoundLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTestSoundFont))
            GTEST_SKIP() << "no SoundFont at " << kTestSoundFont
                         << " (apt-get install timgm6mb-soundfont)";
        here_ = std::make_unique<InFolder>(fixtures());
        setSoundFontPath(kTestSoundFont);
        FSOUND_Init(48000, 8, 0);
        held_ = FMUSIC_LoadSong("held.mid");
        late_ = FMUSIC_LoadSong("late.mid");
        ASSERT_NE(held_, 0);
        ASSERT_NE(late_, 0);
        FMUSIC_SetLooping(held_, 1);
        FMUSIC_SetLooping(late_, 1);
        ASSERT_EQ(soundFontInUse(), kTestSoundFont);
    }
    void TearDown() override {
        FSOUND_Close();
        setSoundFontPath("");
        here_.reset();
    }

    std::unique_ptr<InFolder> here_;
    SongHandle held_ = 0, late_ = 0;
};

TEST_F(SoundLibraryTest, SilentUntilASongPlays) {
    std::vector<int16_t> audio = render(0.5);
    EXPECT_EQ(rms(audio, 0, 0.5), 0);
    EXPECT_EQ(FSOUND_Update(), 1);
}

// held.mid: an organ note of one second, then a second of rest.
TEST_F(SoundLibraryTest, ALoopingSongStartsAgainAtOnceWithNoHungNote) {
    const double length = songSeconds("held.mid");
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "playing once");
        FMUSIC_SetLooping(held_, looping ? 1 : 0);
        FMUSIC_PlaySong(held_);
        std::vector<int16_t> audio = render(length + 1.0);
        const double note = rms(audio, 0.1, 0.9);
        ASSERT_GT(note, kSounding);
        // The end of the rest is silent: the note did not hang on.
        EXPECT_LT(rms(audio, length - 0.3, length - 0.01), note * 0.01);
        const double second = rms(audio, length + 0.1, length + 0.9);
        if (looping) {
            // It sounds again after its end, beginning exactly one song length after the first time.
            EXPECT_GT(second, note * 0.5);
            const int level = int(note * 0.1);
            const double first = onset(audio, 0, level);
            EXPECT_NEAR(onset(audio, length - 0.2, level) - first, length, 0.005);
        } else {
            EXPECT_LT(second, note * 0.01);
        }
        FMUSIC_StopSong(held_);
    }
}

TEST_F(SoundLibraryTest, LoopingTurnedOffWhilePlayingEndsTheSongAtItsEnd) {
    const double length = songSeconds("held.mid");
    FMUSIC_PlaySong(held_);
    render(0.5);
    FMUSIC_SetLooping(held_, 0);
    std::vector<int16_t> audio = render(length);  // from 0.5 s to 0.5 s past the end
    EXPECT_GT(rms(audio, 0, 0.4), kSounding);
    EXPECT_LT(rms(audio, length - 0.4, length), kDither);
}

// A stopped song falls silent within a few milliseconds, but not in one step: a jump from the
// waveform to silence is the click of a cut. Stopped where the note's wave is high, the first
// sample after goes on from the last one, the fade falls away, and then there is true silence.
TEST_F(SoundLibraryTest, AStoppedSongFadesOutAtOnceAndIsThenSilent) {
    FMUSIC_PlaySong(held_);
    const std::vector<int16_t> sounding = render(0.5);
    ASSERT_GT(rms(sounding, 0.1, 0.5), kSounding);
    int peak = 0;
    for (size_t i = size_t(0.3 * kRate) * 2; i < sounding.size(); i += 2)
        peak = std::max(peak, std::abs(int(sounding[i])));
    int16_t frame[2] = {0, 0};
    for (int i = 0; i < kRate && std::abs(int(frame[0])) < peak / 2; ++i)
        mixMusic(frame, 1, nullptr);
    ASSERT_GE(std::abs(int(frame[0])), peak / 2) << "the note's wave never rose to half its peak";
    FMUSIC_StopSong(held_);
    const std::vector<int16_t> after = render(double(kBuffer) / kRate);
    EXPECT_LT(std::abs(after[0] - frame[0]), peak / 4)
        << "the stop jumps from " << frame[0] << " to " << after[0];
    EXPECT_GT(rms(after, 0, kFadeEnds / 4), rms(after, kFadeEnds * 3 / 4, kFadeEnds))
        << "the fade does not fall";
    EXPECT_EQ(rms(after, kFadeEnds, 1), 0);
    // Stopping it again, or a song that is not playing, is harmless.
    EXPECT_EQ(FMUSIC_StopSong(held_), 1);
    EXPECT_EQ(FMUSIC_StopSong(late_), 1);
    EXPECT_EQ(rms(render(0.5), 0, 0.5), 0);
}

// A song that starts over the fade of the one it cuts off (entering an area, a battle, the same
// song again after Load) does not jump in either: the old song's fade and the new song's rise join
// without a step larger than the held note's own steps, wherever in the synthesizer's blocks of
// frames the change falls.
TEST_F(SoundLibraryTest, ASongStartsWithoutAJump) {
    auto largestStep = [](int16_t before[2], const std::vector<int16_t>& audio, size_t from) {
        int largest = 0;
        for (size_t i = from; i < audio.size(); ++i) {
            const int previous = i < from + 2 ? before[i - from] : audio[i - 2];
            largest = std::max(largest, std::abs(audio[i] - previous));
        }
        return largest;
    };
    FMUSIC_PlaySong(held_);
    const std::vector<int16_t> note = render(0.5);
    int16_t start[2] = {note[size_t(0.3 * kRate) * 2], note[size_t(0.3 * kRate) * 2 + 1]};
    const int own = largestStep(start, note, size_t(0.3 * kRate) * 2 + 2);
    ASSERT_GT(own, 0);
    for (SongHandle* next : {&held_, &late_}) {
        for (int into : {0, 1, 17, 40, 63, 100}) {
            SCOPED_TRACE(std::string(next == &held_ ? "the same song" : "another song") + ", " +
                         std::to_string(into) + " frames on");
            FMUSIC_PlaySong(held_);
            render(0.5 + double(into) / kRate);
            int16_t last[2];
            mixMusic(last, 1, nullptr);
            FMUSIC_PlaySong(*next);
            EXPECT_LE(largestStep(last, render(0.05), 0), own * 5 / 4);
        }
    }
    FMUSIC_StopSong(late_);
}

TEST_F(SoundLibraryTest, StoppingAnotherSongLeavesThePlayingOneAlone) {
    FMUSIC_PlaySong(held_);
    render(0.2);
    FMUSIC_StopSong(late_);
    EXPECT_GT(rms(render(0.6), 0, 0.6), kSounding);
}

// late.mid: a second of rest, then the organ note. Whatever is heard in its rest is left over from
// the song before, and its note must come a second after the play, however far the song had got.
TEST_F(SoundLibraryTest, PlayingStartsFromTheBeginningAndCutsOffTheSongBefore) {
    struct {
        const char* name;
        SongHandle* before;
        double beforeFor;  // seconds it plays first
    } cases[] = {
        {"after another song's held note", &held_, 0.5},
        {"after itself, in its note", &late_, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FMUSIC_PlaySong(*c.before);
        ASSERT_GT(rms(render(c.beforeFor), c.beforeFor - 0.3, c.beforeFor), kSounding);
        FMUSIC_PlaySong(late_);
        std::vector<int16_t> audio = render(1.6);
        EXPECT_LT(rms(audio, kFadeEnds, 0.95), kDither);
        EXPECT_GT(rms(audio, 1.1, 1.6), kSounding);
        FMUSIC_StopSong(late_);
    }
}

// A song that chooses no instrument plays the reset's piano on the channels it plays, even after a
// song that chose others: only the channels a song never plays are left without an instrument.
TEST_F(SoundLibraryTest, AChannelWithoutAProgramChangePlaysThePianoAfterAnySong) {
    const support::ScratchFolder scratch("piano");
    ASSERT_TRUE(scratch.made());
    // One track: a note of half a second on channel 3 (0x92), no program change.
    const std::vector<uint8_t> file = {'M',  'T',  'h', 'd',  0,    0,    0,    6,   0,
                                       0,    0,    1,   0x01, 0xE0, 'M',  'T',  'r', 'k',
                                       0,    0,    0,   13,   0x00, 0x92, 60,   100, 0x83,
                                       0x60, 0x82, 60,  0,    0x00, 0xFF, 0x2F, 0x00};
    ASSERT_TRUE(
        support::writeFile(scratch.path() + "/piano.mid", std::string(file.begin(), file.end())));
    InFolder there(scratch.path());
    const SongHandle piano = FMUSIC_LoadSong("piano.mid");
    ASSERT_NE(piano, 0);
    FMUSIC_SetLooping(piano, 0);
    FMUSIC_PlaySong(piano);
    const double first = rms(render(0.4), 0.05, 0.4);
    EXPECT_GT(first, kSounding);
    FMUSIC_PlaySong(held_);  // an organ on its own channel
    render(0.5);
    FMUSIC_PlaySong(piano);
    EXPECT_NEAR(rms(render(0.4), 0.05, 0.4), first, first * 0.01);
}

// A corpus file with undefined message bytes in its track: the synthesizer's own reader refuses the
// raw file, so the layer must play its cleaned copy.
TEST_F(SoundLibraryTest, ASongWithIllegalMessagesStillPlays) {
    const fs::path corpus =
        fs::path(GLOOMFEN_SOURCE_DIR) / ".." / "shared" / "test-corpora" / "midi";
    if (!fs::exists(corpus / "test-illegal-message-all.mid"))
        GTEST_SKIP() << "needs ../shared/test-corpora/midi (not at " << corpus << ")";
    InFolder there(corpus);
    SongHandle h = FMUSIC_LoadSong("test-illegal-message-all.mid");
    ASSERT_NE(h, 0);
    FMUSIC_SetLooping(h, 1);
    FMUSIC_PlaySong(h);
    EXPECT_GT(rms(render(1.0), 0, 1.0), kSounding);
    FMUSIC_StopSong(h);
}

TEST(SoundLibraryWithoutSoundFont, RunsSilentAndSaysSoOnce) {
    InFolder here(fixtures());
    setSoundFontPath("/nonexistent/none.sf2");
    testing::internal::CaptureStderr();
    FSOUND_Init(48000, 8, 0);
    SongHandle h = FMUSIC_LoadSong("held.mid");
    EXPECT_EQ(soundFontInUse(), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(h, 0);  // a missing SoundFont is not a failed song
    EXPECT_EQ(FMUSIC_SetLooping(h, 1), 1);
    EXPECT_EQ(FMUSIC_PlaySong(h), 1);
    EXPECT_EQ(rms(render(0.5), 0, 0.5), 0);
    EXPECT_EQ(FMUSIC_StopSong(h), 1);
    FSOUND_Close();
    setSoundFontPath("");
    EXPECT_NE(said.find("/nonexistent/none.sf2"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Which SoundFont is chosen: the option, the environment, one dropped into the data folder, the system's.
TEST(SoundFontSearch, OptionThenEnvironmentThenDataFolderThenSystem) {
    const support::ScratchFolder scratch("sf");
    ASSERT_TRUE(scratch.made());
    const fs::path folder = scratch.path();
    const char* oldEnv = std::getenv("GLOOMFEN_SOUNDFONT");
    const std::string savedEnv = oldEnv ? oldEnv : "";
    {
        InFolder here(folder);
        std::string system;
        for (const char* path :
             {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
              "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
            if (system.empty() && fs::is_regular_file(path)) system = path;
        }
        unsetenv("GLOOMFEN_SOUNDFONT");
        setSoundFontPath("");
        EXPECT_EQ(findSoundFont(), system);

        ASSERT_TRUE(support::writeFile(folder / "b.sf2", "x"));
        ASSERT_TRUE(support::writeFile(folder / "A.SF2", "x"));
        ASSERT_TRUE(support::writeFile(folder / "c.sf3", "x"));
        fs::create_directory(folder / "d.sf2");
        EXPECT_EQ(findSoundFont(), (folder / "A.SF2").string());

        setenv("GLOOMFEN_SOUNDFONT", "/env/font.sf2", 1);
        EXPECT_EQ(findSoundFont(), "/env/font.sf2");

        setSoundFontPath("/option/font.sf2");
        EXPECT_EQ(findSoundFont(), "/option/font.sf2");
        setSoundFontPath("");
    }
    if (oldEnv) {
        setenv("GLOOMFEN_SOUNDFONT", savedEnv.c_str(), 1);
    } else {
        unsetenv("GLOOMFEN_SOUNDFONT");
    }
}

}  // namespace
