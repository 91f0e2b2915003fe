// tests/platform/sound_device_test.cpp - the sound device going away under the SDL host: SDL's disk audio
// driver writing into a full disk loses its device as a pulled headset does, and the game plays on,
// through the default device that opens next or without sound, and says so once each time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "scratch_files.h"

namespace {

constexpr char kReopened[] =
    "gloomfen: the sound device went away; the sound goes on through the default device\n";
constexpr char kSilent[] = "gloomfen: the sound device went away; playing on without sound\n";

struct Loss {
    const char* name;
    bool firstFails;      // the device the game opens first writes into a full disk
    bool reopenedFails;   // so does the default device opened after it
    bool captureRemoved;  // a recording device (not the game's) goes away as well
    std::string said;     // all the game prints
    bool soundGoesOn;     // the file of the working device keeps growing
};

class SoundDevice : public ::testing::TestWithParam<Loss> {};

long sizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Plays three seconds on the SDL host with the disk driver, then ends the process: 0 when the
// game said and did what the case says, 1 (with what was wrong on stdout) when not.
[[noreturn]] void playThrough(const Loss& loss, const std::string& folder) {
    const std::string sound = folder + "/sound.raw", said = folder + "/said.txt";
    std::fflush(stderr);
    if (!std::freopen(said.c_str(), "w", stderr)) std::_Exit(2);
    std::setvbuf(stderr, nullptr, _IONBF, 0);  // unbuffered, as stderr is
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    setenv("SDL_DISKAUDIOFILE", loss.firstFails ? "/dev/full" : sound.c_str(), 1);
    platform::Options opts;
    opts.window = true;
    opts.scale = 1;
    if (!platform::start(opts)) std::_Exit(2);
    // The device the game opens next, if it must.
    setenv("SDL_DISKAUDIOFILE", loss.reopenedFails ? "/dev/full" : sound.c_str(), 1);
    if (loss.captureRemoved) {
        SDL_Event e{};
        e.type = SDL_AUDIODEVICEREMOVED;
        e.adevice.iscapture = 1;
        e.adevice.which = 2;  // the number SDL gives the first device opened
        SDL_PushEvent(&e);
    }
    long grownAt = -1;
    for (int retrace = 0; retrace < 210; ++retrace) {  // three seconds of play
        platform::waitForNextRetrace();
        if (retrace == 140) grownAt = sizeOf(sound);
    }
    const long last = sizeOf(sound);
    std::fflush(stderr);
    const std::string text = support::readFile(said);
    bool bad = false;
    if (text != loss.said) {
        std::printf("said:\n%s\nnot:\n%s\n", text.c_str(), loss.said.c_str());
        bad = true;
    }
    if (loss.soundGoesOn && !(grownAt >= 0 && last > grownAt)) {
        std::printf("the sound stopped: %ld bytes, then %ld\n", grownAt, last);
        bad = true;
    }
    std::fflush(stdout);
    std::_Exit(bad ? 1 : 0);
}

TEST_P(SoundDevice, TheGamePlaysOnAndSaysSoOnce) {
    // The folder belongs to this process: the child ends without cleaning up.
    const support::ScratchFolder scratch("sound-device");
    ASSERT_TRUE(scratch.made());
    EXPECT_EXIT(playThrough(GetParam(), scratch.path()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    DiskDriver, SoundDevice,
    ::testing::Values(Loss{"LostThenTheDefaultDevice", true, false, false, kReopened, true},
                      Loss{"LostTwiceThenSilent", true, true, false,
                           std::string(kReopened) + kSilent, false},
                      Loss{"ARecordingDeviceLostChangesNothing", false, false, true, "", true}),
    [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

}  // namespace
