// tests/sound/headless_music_test.cpp - the whole game, headless, writing its music to a WAV file:
// the area's song after a new game, silence while muted, the song again from its start after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_run.h"
#include "program_run.h"
#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
const char* const kTestSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
};

uint32_t le32(const std::vector<char>& b, size_t at) {
    return uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8) | (uint8_t(b[at + 2]) << 16) |
           (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint16_t le16(const std::vector<char>& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

bool readWav(const fs::path& path, Wav& wav) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 4) != "WAVE")
        return false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        const size_t length = le32(b, at + 4);
        if (at + 8 + length > b.size()) return false;
        if (id == "fmt " && length >= 16) {
            wav.channels = le16(b, at + 10);
            wav.rate = int(le32(b, at + 12));
            wav.bits = le16(b, at + 22);
        } else if (id == "data") {
            wav.samples.resize(length / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = int16_t(le16(b, at + 8 + 2 * i));
        }
        at += 8 + length + (length & 1);
    }
    return wav.channels != 0;
}

double rms(const Wav& wav, double from, double to) {
    const size_t a = size_t(from * kRate) * 2,
                 b = std::min(wav.samples.size(), size_t(to * kRate) * 2);
    if (b <= a) return -1;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(wav.samples[i]) * wav.samples[i];
    return std::sqrt(sum / double(b - a));
}

TEST(HeadlessMusic, TheAreaSongPlaysAfterANewGameAndTheMuteKeySilencesIt) {
    const fs::path data = fs::path(GLOOMFEN_SOURCE_DIR) / "data";
    if (!fs::exists(kTestSoundFont)) GTEST_SKIP() << "no SoundFont at " << kTestSoundFont;
    if (!fs::exists(data / "DUNGEON.MID") || !fs::exists(data / "intro.npc"))
        GTEST_SKIP() << "no game data in " << data;
    const support::ScratchFolder scratch("music");
    ASSERT_TRUE(scratch.made());
    const fs::path folder = scratch.path();
    // The loading screen, New Game, a name, then Enter through the intro's pages (the main loop
    // ignores the ones left over); 5 s on the first map, 2 s muted, 2 s unmuted.
    const std::string keys =
        "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
        "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
        "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
        "wait 350\nkey m\nwait 140\nkey M\nwait 140\n";
    ASSERT_EQ(support::runGameHeadless(folder.string(), data.string(), keys,
                                       {"--seed", "1", "--soundfont", kTestSoundFont, "--audio-out",
                                        (folder / "music.wav").string()}),
              0)
        << support::readFile((folder / "out.txt").string());
    Wav wav;
    ASSERT_TRUE(readWav(folder / "music.wav", wav));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, kRate);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_GE(wav.samples.size(), size_t(8.9 * kRate) * 2) << "the run ended early";

    // Key waits do not advance the clock, so the file starts with the first map's first pass.
    const double song = rms(wav, 0, 4.9);
    EXPECT_GT(song, 300);
    EXPECT_EQ(rms(wav, 5.1, 6.9), 0);  // muted: true silence
    // Unmuted, the song starts again from its beginning.
    EXPECT_GT(rms(wav, 7.1, 8.9), 300);
    EXPECT_NEAR(rms(wav, 7.0, 8.0), rms(wav, 0, 1.0), rms(wav, 0, 1.0) * 0.05);
}

// The [audio] settings of a named settings file: volume scales every sample of the same run, and
// music = off starts the game silent until M.
TEST(HeadlessMusic, TheSettingsFileSetsTheVolumeAndStartsTheMusicOff) {
    const fs::path data = fs::path(GLOOMFEN_SOURCE_DIR) / "data";
    if (!fs::exists(kTestSoundFont)) GTEST_SKIP() << "no SoundFont at " << kTestSoundFont;
    const support::ScratchFolder scratch("music");
    ASSERT_TRUE(scratch.made());
    const fs::path folder = scratch.path();
    const std::string newGame =
        "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
        "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    auto play = [&](const std::string& name, const std::string& settings, const std::string& keys,
                    Wav& wav) {
        const fs::path ini = folder / (name + ".ini");
        ASSERT_TRUE(support::writeFile(ini.string(), settings));
        ASSERT_EQ(support::runGameHeadless(
                      folder.string(), data.string(), newGame + keys,
                      {"--seed", "1", "--soundfont", kTestSoundFont, "--config", ini.string(),
                       "--audio-out", (folder / (name + ".wav")).string()}),
                  0)
            << support::readFile((folder / "out.txt").string());
        ASSERT_TRUE(readWav(folder / (name + ".wav"), wav));
    };
    Wav full, half, off;
    play("full", "[audio]\nvolume = 100\n", "wait 140\n", full);
    play("half", "[audio]\nvolume = 50\n", "wait 140\n", half);
    play("off", "[audio]\nmusic = off\n", "wait 140\nkey M\nwait 140\n", off);
    ASSERT_EQ(half.samples.size(), full.samples.size());
    ASSERT_GT(rms(full, 0, 1.9), 300);
    size_t differing = 0;
    for (size_t i = 0; i < full.samples.size(); ++i)
        differing += half.samples[i] != full.samples[i] * 50 / 100;
    EXPECT_EQ(differing, 0u) << "at volume 50 every sample is half the full one";
    EXPECT_EQ(rms(off, 0, 1.9), 0) << "music = off: the game starts silent";
    EXPECT_GT(rms(off, 2.1, 3.9), 300) << "M switches it on";
}

}  // namespace
