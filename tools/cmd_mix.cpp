// tools/cmd_mix.cpp - mix: the five songs rendered through the game's own sound layer, their loudness and stereo checked.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "toolio.h"

namespace {

// Renders the game's songs into memory and judges whether they are equally loud and survive being
// folded to mono. Each song in turn is loaded, set looping, played into one shared sample buffer
// and handed to measure, whose result is printed and kept. After the last song the kept loudness
// values are compared with each other. The sound layer has to be started before the first song is
// loaded, and the exit code keeps the gravest outcome met on the way.
const char kHelp[] =
    "usage: gloomfen-tool mix DATA [--soundfont FILE] [--seconds N]\n"
    "\n"
    "Plays each of the five songs of the data folder DATA through the game's own sound layer\n"
    "(looping, as the game plays them, at the game's gain; 48 kHz stereo) for N seconds (60 by\n"
    "default, 10 to 600) and prints, a song a line: its loudness (RMS of both channels, dB below\n"
    "full scale), how much quieter it is folded to mono, and the lowest correlation between left\n"
    "and right over any 10-second window (stepping by one second; 1 is mono, 0 unrelated, below\n"
    "0 the channels cancel when folded to mono). The SoundFont is the one the game would take\n"
    "(--soundfont, then $GLOOMFEN_SOUNDFONT, then the system's).\n"
    "\n"
    "The songs sit together when their loudness lies within 2 dB of each other and no window's\n"
    "correlation is negative. Exit code 0 when they do, 1 when they do not (the lines say which),\n"
    "2 when DATA, a song or the SoundFont cannot be read.\n";

constexpr int kRate = 48000;             // the sound layer renders at the audio device's rate
// 48000 / 70 gives 685 frames, the fraction being dropped.
constexpr int kBlock = kRate / 70;       // about one retrace of frames at a time, as the game asks
constexpr int kWindowSeconds = 10;       // the stretch over which left and right must not cancel
constexpr double kLoudnessSpread = 2.0;  // dB: the widest the songs' loudness may differ

struct Measure {
    double rmsDb = 0;       // both channels, below full scale
    double monoDropDb = 0;  // how much quieter (L+R)/2 is than the stereo
    double lowest = 1;      // the lowest window correlation
    int lowestAt = 0;       // where that window starts, in seconds
};

// Full scale for 16-bit samples is 32768, so an RMS of 32768 gives 0 dB and 3276.8 gives -20 dB.
// Silence has no logarithm and gets -200, which keeps the value finite for the comparison between
// songs.
double toDb(double rms) { return rms > 0 ? 20.0 * std::log10(rms / 32768.0) : -200.0; }

// The samples alternate left and right, so frame i is at 2i and 2i + 1. The caller must supply at
// least the given number of seconds at kRate, since the windows are indexed from seconds and not
// from the buffer's size.
Measure measure(const std::vector<int16_t>& frames, int seconds) {
    Measure m;
    double both = 0, mono = 0;
    const size_t count = frames.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const double l = frames[2 * i], r = frames[2 * i + 1];
        both += l * l + r * r;
        mono += (l + r) * (l + r) / 4.0;
    }
    // The sum holds two squares a frame, hence the division by twice the count.
    m.rmsDb = toDb(std::sqrt(both / double(2 * count)));
    // Compares the average power of one channel with that of the mono fold. Equal channels give 0
    // dB; sound in one channel only gives a ratio of (1/2) / (1/4) = 2, about 3 dB. The small
    // floor prevents a division by zero when the channels cancel completely.
    m.monoDropDb = 10.0 * std::log10(both / 2.0 / std::max(mono, 1e-9));
    // Windows overlap and move on by a second: 60 seconds give starts 0 to 50, thus 51 windows.
    for (int start = 0; start + kWindowSeconds <= seconds; ++start) {
        // Sums for this window alone. The silence limit below amounts to a mean l * l + r * r of
        // 1000 a frame, an RMS of about 22 in each channel when both are alike.
        double lr = 0, ll = 0, rr = 0;
        for (size_t i = size_t(start) * kRate; i < size_t(start + kWindowSeconds) * kRate; ++i) {
            const double l = frames[2 * i], r = frames[2 * i + 1];
            lr += l * r;
            ll += l * l;
            rr += r * r;
        }
        // A window of near silence says nothing about the stereo.
        if (ll + rr < 1e3 * kWindowSeconds * kRate) continue;
        // Equal channels give 1 and opposite ones -1. If one channel is silent, lr is 0 and the
        // floor under the root turns 0 / 0 into a plain 0.
        const double c = lr / std::sqrt(std::max(ll * rr, 1e-9));
        // The strict comparison keeps the earliest of equally low windows. If the windows were all
        // too quiet, the starting values stay: 1 at second 0.
        if (c < m.lowest) {
            m.lowest = c;
            m.lowestAt = start;
        }
    }
    return m;
}

}  // namespace

int cmdMix(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    const std::string font = args.option("--soundfont");
    const std::string secondsText = args.option("--seconds");
    if (!args.badOption.empty()) return usageError("mix", args.badOption + " needs a value");
    if (!args.unknownOption().empty())
        return usageError("mix", "unknown option " + args.unknownOption());
    if (args.words.size() != 1) return usageError("mix", "needs the data folder");
    int seconds = 60;
    if (!secondsText.empty()) {
        char* end = nullptr;
        const long n = std::strtol(secondsText.c_str(), &end, 10);
        // A character left over after the number, as in "60s", is refused along with values out of
        // range. The lower limit is the window length, so measure has at least one window to look
        // at.
        if (*end || n < kWindowSeconds || n > 600)
            return usageError("mix", "--seconds takes 10 to 600");
        seconds = int(n);
    }
    if (!font.empty()) setSoundFontPath(font);
    if (chdir(args.words[0].c_str()) != 0) {
        std::fprintf(stderr, "gloomfen-tool mix: %s: not a folder that can be entered\n",
                     args.words[0].c_str());
        return exitUsage;
    }
    FSOUND_Init(kRate, 32, 0);
    const std::string inUse = soundFontInUse();
    if (inUse.empty()) {
        std::fprintf(stderr, "gloomfen-tool mix: no SoundFont could be loaded\n");
        FSOUND_Close();
        return exitUsage;
    }
    std::printf("SoundFont %s, %d s a song\n", inUse.c_str(), seconds);
    std::printf("%-14s %9s %10s %11s\n", "song", "RMS dBFS", "mono drop", "lowest corr");

    std::vector<Measure> found;
    std::vector<const char*> names;
    int code = exitOk;
    // One buffer serves each song in turn. At 60 seconds it holds 60 * 48000 * 2 = 5,760,000
    // samples.
    std::vector<int16_t> frames(size_t(seconds) * kRate * 2);
    for (const char* file : kSongFiles) {
        const SongHandle song = FMUSIC_LoadSong(file);
        if (!song) {
            std::fprintf(stderr, "gloomfen-tool mix: %s: missing or not a song the game can play\n",
                         file);
            // A song that will not load does not end the run; the others are still measured, and
            // the exit code remembers the failure.
            code = exitUsage;
            continue;
        }
        // Looping lets a song shorter than the measured time go on playing instead of leaving the
        // rest of the buffer without music.
        FMUSIC_SetLooping(song, 1);
        FMUSIC_PlaySong(song);
        // Here done counts frames, so the sample offset is twice that. The last block is cut to
        // what is left: at 60 seconds 4204 blocks of 685 make 2,879,740 frames and the final one
        // has 260.
        for (int done = 0; done < seconds * kRate; done += kBlock)
            mixMusic(&frames[size_t(done) * 2], std::min(kBlock, seconds * kRate - done), nullptr);
        FMUSIC_StopSong(song);
        const Measure m = measure(frames, seconds);
        std::printf("%-14s %9.1f %7.1f dB %6.2f at %ds\n", file, m.rmsDb, m.monoDropDb, m.lowest,
                    m.lowestAt);
        if (m.lowest < 0) {
            std::printf("%s: left and right cancel from %d s (correlation %.2f)\n", file,
                        m.lowestAt, m.lowest);
            // An earlier exitUsage is kept, since a song that could not be read weighs more than
            // one that sounds wrong.
            if (code == exitOk) code = exitProblems;
        }
        // Both lists grow together, so an index into found also names the song in names. Songs
        // that failed to load are in neither.
        found.push_back(m);
        names.push_back(file);
    }
    FSOUND_Close();
    // A spread needs at least two songs; the test also keeps the iterators below from being used
    // on an empty list.
    if (found.size() > 1) {
        const auto [quiet, loud] = std::minmax_element(
            found.begin(), found.end(),
            [](const Measure& a, const Measure& b) { return a.rmsDb < b.rmsDb; });
        const double spread = loud->rmsDb - quiet->rmsDb;
        std::printf("loudness spread %.1f dB (at most %.1f)\n", spread, kLoudnessSpread);
        // Songs at -18.0 and -20.5 dB are 2.5 dB apart and fail; exactly 2.0 dB still passes.
        if (spread > kLoudnessSpread) {
            std::printf("%s is the loudest, %s the quietest\n", names[size_t(loud - found.begin())],
                        names[size_t(quiet - found.begin())]);
            if (code == exitOk) code = exitProblems;
        }
    }
    return code;
}
