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
#include "sound/sound_midi.h"
#include "toolio.h"

namespace {

const char kHelp[] =
    "usage: gloomfen-tool mix DATA [--soundfont FILE] [--seconds N]\n"
    "\n"
    "Plays each of the five songs of the data folder DATA through the game's own sound layer\n"
    "(looping, as the game plays them, at the game's gain; 48 kHz stereo) for N seconds (60 by\n"
    "default, 10 to 600; a longer song until it has started again) and prints, a song a line: its\n"
    "loudness (RMS of both channels, dB below full scale), its highest sample (dB below full\n"
    "scale) and how many samples hit full scale, how much quieter it is folded to mono, the\n"
    "lowest correlation between left and right over any 10-second window (stepping by one second;\n"
    "1 is mono, 0 unrelated, below 0 the channels cancel when folded to mono), and its loop seam:\n"
    "the largest step from one sample to the next within 20 ms of where the song starts again,\n"
    "against the largest anywhere else (a click at the seam stands out above 1). The SoundFont is\n"
    "the one the game would take (--soundfont, then $GLOOMFEN_SOUNDFONT, then the system's).\n"
    "\n"
    "The songs sit together when their loudness lies within 1.5 dB of each other, none peaks\n"
    "above -1 dB, no window's correlation is negative and no seam is above 1.5. Exit code 0 when\n"
    "they do, 1 when they do not (the lines say which), 2 when DATA, a song or the SoundFont\n"
    "cannot be read.\n";

constexpr int kRate = 48000;             // the sound layer renders at the audio device's rate
constexpr int kBlock = kRate / 70;       // about one retrace of frames at a time, as the game asks
constexpr int kWindowSeconds = 10;       // the stretch over which left and right must not cancel
constexpr double kLoudnessSpread = 1.5;  // dB: the widest the songs' loudness may differ
constexpr double kHighestPeak = -1.0;    // dB below full scale: headroom every song keeps
constexpr double kSeamReach = 0.02;      // seconds either side of a loop seam searched for a click
constexpr double kWorstSeam = 1.5;       // a seam's largest step against the song's own

struct Measure {
    double rmsDb = 0;       // both channels, below full scale
    double peakDb = 0;      // the highest sample, below full scale
    long clipped = 0;       // samples at full scale
    double monoDropDb = 0;  // how much quieter (L+R)/2 is than the stereo
    double lowest = 1;      // the lowest window correlation
    int lowestAt = 0;       // where that window starts, in seconds
    double seam = 0;        // the seams' largest step against the largest elsewhere; 0: no seam
};

// Full scale for 16-bit samples is 32768, so an RMS of 32768 gives 0 dB and 3276.8 gives -20 dB.
// Silence has no logarithm and gets -200, which keeps the value finite for the comparison between
// songs.
double toDb(double rms) { return rms > 0 ? 20.0 * std::log10(rms / 32768.0) : -200.0; }

// The song starts again every `length` seconds after its first note was asked for.
Measure measure(const std::vector<int16_t>& frames, int seconds, double length) {
    Measure m;
    double both = 0, mono = 0;
    int peak = 0;
    const size_t count = frames.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const double l = frames[2 * i], r = frames[2 * i + 1];
        both += l * l + r * r;
        mono += (l + r) * (l + r) / 4.0;
    }
    for (const int16_t v : frames) {
        peak = std::max(peak, std::abs(int(v)));
        m.clipped += v == 32767 || v == -32768;
    }
    m.rmsDb = toDb(std::sqrt(both / double(2 * count)));
    m.peakDb = toDb(peak);
    m.monoDropDb = 10.0 * std::log10(both / 2.0 / std::max(mono, 1e-9));
    for (int start = 0; start + kWindowSeconds <= seconds; ++start) {
        double lr = 0, ll = 0, rr = 0;
        for (size_t i = size_t(start) * kRate; i < size_t(start + kWindowSeconds) * kRate; ++i) {
            const double l = frames[2 * i], r = frames[2 * i + 1];
            lr += l * r;
            ll += l * l;
            rr += r * r;
        }
        // A window of near silence says nothing about the stereo.
        if (ll + rr < 1e3 * kWindowSeconds * kRate) continue;
        const double c = lr / std::sqrt(std::max(ll * rr, 1e-9));
        if (c < m.lowest) {
            m.lowest = c;
            m.lowestAt = start;
        }
    }
    // Steps near a seam against steps anywhere else.
    int atSeams = 0, elsewhere = 0;
    for (size_t i = 1; i < count; ++i) {
        const double t = double(i) / kRate;
        const double pass = std::round(t / length);
        const bool nearSeam = pass >= 1 && std::abs(t - pass * length) <= kSeamReach;
        for (size_t side = 0; side < 2; ++side) {
            const int step = std::abs(frames[2 * i + side] - frames[2 * (i - 1) + side]);
            int& largest = nearSeam ? atSeams : elsewhere;
            largest = std::max(largest, step);
        }
    }
    if (length + kSeamReach < seconds && elsewhere > 0) m.seam = double(atSeams) / elsewhere;
    return m;
}

// The song's length as the sound layer plays it; 0 when the file cannot be read.
double songLength(const char* file) {
    std::vector<uint8_t> bytes;
    MidiSong song;
    std::string problem;
    if (!readWholeFile(file, bytes) || !readMidiSong(bytes.data(), bytes.size(), song, problem))
        return 0;
    return song.seconds;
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
    std::printf("%-14s %9s %10s %8s %10s %13s %5s\n", "song", "RMS dBFS", "peak dBFS", "clipped",
                "mono drop", "lowest corr", "seam");

    std::vector<Measure> found;
    std::vector<const char*> names;
    int code = exitOk;
    for (const char* file : kSongFiles) {
        const SongHandle song = FMUSIC_LoadSong(file);
        if (!song) {
            std::fprintf(stderr, "gloomfen-tool mix: %s: missing or not a song the game can play\n",
                         file);
            code = exitUsage;
            continue;
        }
        FMUSIC_SetLooping(song, 1);
        FMUSIC_PlaySong(song);
        // Long enough to hear the song start again at least once.
        const double length = songLength(file);
        const int heard = std::max(seconds, int(std::ceil(length + 2 * kSeamReach)) + 1);
        std::vector<int16_t> frames(size_t(heard) * kRate * 2);
        for (int done = 0; done < heard * kRate; done += kBlock)
            mixMusic(&frames[size_t(done) * 2], std::min(kBlock, heard * kRate - done), nullptr);
        FMUSIC_StopSong(song);
        const Measure m = measure(frames, heard, length);
        std::printf("%-14s %9.1f %10.1f %8ld %7.1f dB %6.2f at %3ds %5.2f\n", file, m.rmsDb,
                    m.peakDb, m.clipped, m.monoDropDb, m.lowest, m.lowestAt, m.seam);
        bool fits = true;
        if (m.lowest < 0) {
            std::printf("%s: left and right cancel from %d s (correlation %.2f)\n", file,
                        m.lowestAt, m.lowest);
            fits = false;
        }
        if (m.peakDb > kHighestPeak || m.clipped > 0) {
            std::printf("%s: peaks at %.1f dB (at most %.1f), %ld samples at full scale\n", file,
                        m.peakDb, kHighestPeak, m.clipped);
            fits = false;
        }
        if (m.seam > kWorstSeam) {
            std::printf("%s: clicks where it starts again (seam %.2f, at most %.2f)\n", file,
                        m.seam, kWorstSeam);
            fits = false;
        }
        if (!fits && code == exitOk) code = exitProblems;
        found.push_back(m);
        names.push_back(file);
    }
    FSOUND_Close();
    if (found.size() > 1) {
        const auto [quiet, loud] = std::minmax_element(
            found.begin(), found.end(),
            [](const Measure& a, const Measure& b) { return a.rmsDb < b.rmsDb; });
        const double spread = loud->rmsDb - quiet->rmsDb;
        std::printf("loudness spread %.1f dB (at most %.1f)\n", spread, kLoudnessSpread);
        if (spread > kLoudnessSpread) {
            std::printf("%s is the loudest, %s the quietest\n", names[size_t(loud - found.begin())],
                        names[size_t(quiet - found.begin())]);
            if (code == exitOk) code = exitProblems;
        }
    }
    return code;
}
