// sound/sound.cpp - the sound library the game plays its songs through: MIDI over a SoundFont.
//
// The songs are read and checked here, once, at load; the synthesizer of the build (synth.h) plays
// them. This file keeps which song is playing and finds the SoundFont.
#include "sound/sound.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "sound/sound_midi.h"
#include "sound/synth.h"

namespace fs = std::filesystem;

namespace {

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

struct Library {
    bool started = false;
    std::string chosenFont;        // from setSoundFontPath
    bool searchDataFolder = true;  // the current folder is the data folder
    SongHandle playing = 0;
    std::vector<Song> songs;  // handle h is songs[h - 1]
};

Library library;

Song* findSong(SongHandle handle) {
    if (handle < 1 || size_t(handle) > library.songs.size()) return nullptr;
    return &library.songs[size_t(handle) - 1];
}

signed char initEngine(int, int, unsigned int) {
    if (library.started) return 1;
    library.started = true;
    const std::string font = findSoundFont();
    if (font.empty()) {
        std::fprintf(
            stderr,
            "gloomfen: no SoundFont found (give one with --soundfont FILE or GLOOMFEN_SOUNDFONT); "
            "the music is silent\n");
    }
    synth::start(font);
    return 1;
}

signed char updateEngine() { return library.started ? 1 : 0; }

void closeEngine() {
    synth::close();
    library.playing = 0;
    library.songs.clear();
    library.started = false;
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
    library.songs.push_back(std::move(song));
    return SongHandle(library.songs.size());
}

signed char setLooping(SongHandle handle, signed char looping) {
    Song* song = findSong(handle);
    if (!song) return 0;
    song->looping = looping != 0;
    if (library.playing == handle) synth::setLooping(song->looping);
    return 1;
}

signed char playSong(SongHandle handle) {
    Song* song = findSong(handle);
    if (!song) return 0;
    synth::play(song->midi, song->looping);
    library.playing = handle;
    return 1;
}

signed char stopSong(SongHandle handle) {
    if (!findSong(handle)) return 0;
    if (library.playing != handle) return 1;  // not playing: nothing to do
    synth::stop();
    library.playing = 0;
    return 1;
}

}  // namespace

namespace {
constexpr SoundLibrary kRealLibrary = {initEngine, updateEngine, closeEngine, loadSong,
                                       setLooping, playSong,     stopSong};
}

SoundLibrary soundLibrary = kRealLibrary;

const SoundLibrary& realSoundLibrary() { return kRealLibrary; }

void setSoundFontPath(const std::string& path) { library.chosenFont = fromProgramFolder(path); }

void searchDataFolderForSoundFonts(bool search) { library.searchDataFolder = search; }

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags) {
    return soundLibrary.init(mixRate, maxChannels, flags);
}
signed char FSOUND_Update() { return soundLibrary.update(); }
void FSOUND_Close() { soundLibrary.close(); }
SongHandle FMUSIC_LoadSong(const char* name) { return soundLibrary.loadSong(name); }
signed char FMUSIC_SetLooping(SongHandle song, signed char looping) {
    return soundLibrary.setLooping(song, looping);
}
signed char FMUSIC_PlaySong(SongHandle song) { return soundLibrary.playSong(song); }
signed char FMUSIC_StopSong(SongHandle song) { return soundLibrary.stopSong(song); }

std::string findSoundFont() {
    if (!library.chosenFont.empty()) return library.chosenFont;
    if (const char* env = std::getenv("GLOOMFEN_SOUNDFONT"); env && *env)
        return fromProgramFolder(env);

    // A SoundFont the player dropped into the data folder; the first by name when there are several.
    // When the data folder could not be entered, the current folder is some other one: not searched.
    std::vector<std::string> dropped;
    std::error_code error;
    if (library.searchDataFolder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            std::error_code fileError;
            if (ext == ".sf2" && entry.is_regular_file(fileError))
                dropped.push_back(
                    fs::absolute(entry.path(), fileError).lexically_normal().string());
        }
    }
    if (!dropped.empty()) return *std::min_element(dropped.begin(), dropped.end());

    for (const char* path : kSystemSoundFonts) {
        if (fs::is_regular_file(path, error)) return path;
    }
    return "";
}

std::string soundFontInUse() { return synth::fontInUse(); }

// Each cue an instrument of its own and a pitch of its own, so the three are told apart at once:
// a low wood block for a bump, a high xylophone for a door or way out, a glockenspiel for a person.
namespace {
struct CueSound {
    SoundCue cue;
    int program, note, velocity;
};
constexpr CueSound kCueSounds[] = {
    {SoundCue::bump, 115, 45, 60},
    {SoundCue::wayAhead, 13, 84, 50},
    {SoundCue::personAhead, 9, 91, 45},
};
}  // namespace

void playCue(SoundCue cue) {
    for (const CueSound& c : kCueSounds)
        if (c.cue == cue) synth::cue(c.program, c.note, c.velocity);
}
