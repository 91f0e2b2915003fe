// sound/sound.cpp - the sound library the game plays its songs through: MIDI over a SoundFont.
//
// One synthesizer renders into the platform's audio device through mixMusic, which the platform
// calls from its audio thread (headless: once per retrace). The SoundFont loads on a worker thread
// that FSOUND_Init starts, so start-up never waits for it; the first song played does. Apart from
// rendering, every call into the synthesizer happens on the game thread under the platform's audio
// lock: creating or deleting a player while a block renders corrupts the synthesizer.
#include "sound/sound.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "sound/sound_midi.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDeviceRate = 48000;         // what the platform's audio device runs at
constexpr long kLargestSong = 16 * 1024 * 1024;  // far beyond any song; refuses a runaway file

const char* const kSystemSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

std::string startFolder() {
    std::error_code error;
    fs::path here = fs::current_path(error);
    return error ? std::string() : here.string();
}

// Relative names on the command line and in the environment mean the folder the program was
// started in, not the data folder it has moved into by the time the engine starts.
const std::string programFolder = startFolder();

std::string fromProgramFolder(const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute() || programFolder.empty()) return path;
    return (fs::path(programFolder) / path).string();
}

struct Song {
    MidiSong midi;
    bool looping = false;
};

struct Engine {
    bool started = false;
    std::string chosenFont;               // from setSoundFontPath
    std::thread loader;                   // loads the SoundFont; joined before the synthesizer is used
    std::string fontInUse;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;       // null: no SoundFont, the music is silent
    fluid_player_t* player = nullptr;     // the song now sounding; changed only under the audio lock
    SongHandle playing = 0;
    std::vector<Song> songs;              // handle h is songs[h - 1]

    // A program that ends without FSOUND_Close still waits for the loader rather than abort.
    ~Engine() {
        if (loader.joinable()) loader.join();
    }
};

Engine engine;

Song* findSong(SongHandle handle) {
    if (handle < 1 || size_t(handle) > engine.songs.size()) return nullptr;
    return &engine.songs[size_t(handle) - 1];
}

// Runs on the loader thread; the game thread reads what it sets only after joining it.
void loadSoundFont(std::string path) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", kDeviceRate);
        // The songs are mixed to peak below full scale at this gain with the General MIDI
        // SoundFonts we ship for; the synthesizer's own default (0.2) leaves them far too quiet.
        fluid_settings_setnum(settings, "synth.gain", 0.5);
        synth = new_fluid_synth(settings);
    }
    if (!synth || fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "gloomfen: cannot load the SoundFont %s; the music is silent\n", path.c_str());
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        return;
    }
    engine.settings = settings;
    engine.synth = synth;
    engine.fontInUse = path;
}

void waitForSoundFont() {
    if (engine.loader.joinable()) engine.loader.join();
}

// Silences and drops the player, leaving the synthesizer as if just started: no voice, no tail in
// the effects, every channel reset. Called under the audio lock.
void dropPlayer() {
    if (engine.player) {
        fluid_player_stop(engine.player);
        delete_fluid_player(engine.player);
        engine.player = nullptr;
    }
    if (engine.synth) {
        // In this order: the reset empties the reverb and chorus but turns the voices it finds
        // into releasing ones, which the sounds-off then cuts. The other way round the old
        // song's notes ring on into the new one.
        fluid_synth_system_reset(engine.synth);
        fluid_synth_all_sounds_off(engine.synth, -1);
    }
}

// The loop count of a new player: -1 plays on for ever; 1 plays the song once.
int playerLoops(const Song& song) { return song.looping ? -1 : 1; }

signed char initEngine(int, int, unsigned int) {
    if (engine.started) return 1;
    // The synthesizer's own messages would repeat what the one line below says, or be noise.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    engine.started = true;
    const std::string font = findSoundFont();
    if (font.empty()) {
        std::fprintf(stderr,
                     "gloomfen: no SoundFont found (give one with --soundfont FILE or GLOOMFEN_SOUNDFONT); "
                     "the music is silent\n");
    } else {
        try {
            engine.loader = std::thread(loadSoundFont, font);
        } catch (const std::system_error&) {
            loadSoundFont(font);  // no thread to spare: load it now, start-up just takes longer
        }
    }
    platform::setAudioMixer(mixMusic, nullptr);
    return 1;
}

signed char updateEngine() { return engine.started ? 1 : 0; }

void closeEngine() {
    waitForSoundFont();
    platform::lockAudio();
    dropPlayer();
    platform::setAudioMixer(nullptr, nullptr);
    platform::unlockAudio();
    if (engine.synth) delete_fluid_synth(engine.synth);
    if (engine.settings) delete_fluid_settings(engine.settings);
    engine.settings = nullptr;
    engine.synth = nullptr;
    engine.fontInUse.clear();
    engine.playing = 0;
    engine.songs.clear();
    engine.started = false;
}

SongHandle loadSong(const char* name) {
    if (!name) return 0;
    std::FILE* file = openGameFile(name, "rb");
    if (!file) return 0;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
        if (long(bytes.size()) > kLargestSong) {
            tooLarge = true;
            break;
        }
    }
    std::fclose(file);
    Song song;
    std::string problem;
    if (tooLarge || !readMidiSong(bytes.data(), bytes.size(), song.midi, problem)) return 0;
    engine.songs.push_back(std::move(song));
    return SongHandle(engine.songs.size());
}

signed char setLooping(SongHandle handle, signed char looping) {
    Song* song = findSong(handle);
    if (!song) return 0;
    song->looping = looping != 0;
    if (engine.playing == handle && engine.player) {
        // The pass under way has already been counted: 0 more passes ends the song at its end.
        platform::lockAudio();
        fluid_player_set_loop(engine.player, song->looping ? -1 : 0);
        platform::unlockAudio();
    }
    return 1;
}

// Starts the song from its beginning with a new player. Whatever sounded before stops first, so
// at most one song plays and none of the old song's notes hang on into the new one.
signed char playSong(SongHandle handle) {
    Song* song = findSong(handle);
    if (!song) return 0;
    waitForSoundFont();
    platform::lockAudio();
    dropPlayer();
    if (engine.synth) {
        engine.player = new_fluid_player(engine.synth);
        if (engine.player) {
            fluid_player_add_mem(engine.player, song->midi.bytes.data(), song->midi.bytes.size());
            fluid_player_set_loop(engine.player, playerLoops(*song));
            fluid_player_play(engine.player);
        }
    }
    engine.playing = handle;
    platform::unlockAudio();
    return 1;
}

signed char stopSong(SongHandle handle) {
    if (!findSong(handle)) return 0;
    if (engine.playing != handle) return 1;  // not playing: nothing to do
    platform::lockAudio();
    dropPlayer();
    engine.playing = 0;
    platform::unlockAudio();
    return 1;
}

}  // namespace

namespace {
constexpr SoundLibrary kRealLibrary = {initEngine, updateEngine, closeEngine, loadSong, setLooping, playSong, stopSong};
}

SoundLibrary soundLibrary = kRealLibrary;

const SoundLibrary& realSoundLibrary() { return kRealLibrary; }

void setSoundFontPath(const std::string& path) { engine.chosenFont = fromProgramFolder(path); }

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags) {
    return soundLibrary.init(mixRate, maxChannels, flags);
}
signed char FSOUND_Update() { return soundLibrary.update(); }
void FSOUND_Close() { soundLibrary.close(); }
SongHandle FMUSIC_LoadSong(const char* name) { return soundLibrary.loadSong(name); }
signed char FMUSIC_SetLooping(SongHandle song, signed char looping) { return soundLibrary.setLooping(song, looping); }
signed char FMUSIC_PlaySong(SongHandle song) { return soundLibrary.playSong(song); }
signed char FMUSIC_StopSong(SongHandle song) { return soundLibrary.stopSong(song); }

void mixMusic(int16_t* frames, int frameCount, void*) {
    if (frameCount <= 0) return;
    if (!engine.player) {
        // Nothing plays: true silence, and no synthesizer time spent on it.
        std::memset(frames, 0, sizeof(int16_t) * 2 * size_t(frameCount));
        return;
    }
    fluid_synth_write_s16(engine.synth, frameCount, frames, 0, 2, frames, 1, 2);
}

std::string findSoundFont() {
    if (!engine.chosenFont.empty()) return engine.chosenFont;
    if (const char* env = std::getenv("GLOOMFEN_SOUNDFONT"); env && *env) return fromProgramFolder(env);

    // A SoundFont the player dropped into the data folder; the first by name when there are several.
    std::vector<std::string> dropped;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::error_code fileError;
        if (ext == ".sf2" && entry.is_regular_file(fileError)) dropped.push_back(fs::absolute(entry.path(), fileError).lexically_normal().string());
    }
    if (!dropped.empty()) return *std::min_element(dropped.begin(), dropped.end());

    for (const char* path : kSystemSoundFonts) {
        if (fs::is_regular_file(path, error)) return path;
    }
    return "";
}

std::string soundFontInUse() {
    waitForSoundFont();
    return engine.fontInUse;
}
