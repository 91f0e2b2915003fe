// tests/sound/music_test.cpp - the music pump and the mute key against a recording sound library.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sound/music.h"
#include "sound/sound.h"

namespace {

const char* const kSongNames[5] = {"Battle", "DUNGEON", "FATHEME", "INTRO", "ORCESTRA"};
constexpr SongHandle kFirstHandle = 101;  // songHandles[i] = 101 + i

// Shared log that the three fakes append to in call order. SetUp empties it before each case, so a
// test sees just its own calls.
std::vector<std::string> calls;

// Turns a handle back into its song's name so that expected calls read as words: 103 - 101 = 2
// gives "FATHEME". A handle outside 101..105 is logged by number, so a wrong one shows up as a
// mismatch and never indexes past the table.
std::string songName(SongHandle h) {
    int i = h - kFirstHandle;
    return (i >= 0 && i < 5) ? kSongNames[i] : "handle " + std::to_string(h);
}

signed char fakeUpdate() {
    calls.push_back("update");
    return 1;
}
signed char fakePlay(SongHandle h) {
    calls.push_back("play " + songName(h));
    return 1;
}
signed char fakeStop(SongHandle h) {
    calls.push_back("stop " + songName(h));
    return 1;
}

struct PumpCase {
    const char* name;
    int requested, current, muted;  // before the steps
    // Steps: "tick" (musicTick), "mute" (the M key), "request N" (a screen asks for song N),
    // "current N" (running away or loading a game sets currentSong), "defeat" (the defeat screen's
    // direct stop of the current song, then silence requested).
    std::vector<std::string> steps;
    // The complete log in order: an extra, missing or swapped call fails the case.
    std::vector<std::string> expectedCalls;
    int finalCurrent, finalMuted;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const PumpCase& c, std::ostream* os) { *os << c.name; }

void runStep(const std::string& step) {
    std::istringstream in(step);
    std::string verb;
    // Stays 0 for verbs that carry no number.
    int n = 0;
    in >> verb >> n;
    if (verb == "tick") {
        musicTick();
    } else if (verb == "mute") {
        toggleMute();
    } else if (verb == "request") {
        requestedSong = n;
    } else if (verb == "current") {
        currentSong = n;
    } else if (verb == "defeat") {
        // A current song of -1 is silence and has no handle, hence the range check. currentSong is
        // left as it was, so an unmuted tick afterwards stops the same song a second time, as
        // DefeatThenSilence expects.
        if (currentSong >= 0 && currentSong <= 4) FMUSIC_StopSong(songHandles[currentSong]);
        requestedSong = -1;
    } else {
        // FAIL returns from this function only; the remaining steps of the case still run.
        FAIL() << "unknown step " << step;
    }
}

class MusicPump : public ::testing::TestWithParam<PumpCase> {
protected:
    void SetUp() override {
        calls.clear();
        soundLibrary.update = fakeUpdate;
        soundLibrary.playSong = fakePlay;
        soundLibrary.stopSong = fakeStop;
        for (int i = 0; i < 5; ++i) songHandles[i] = kFirstHandle + i;
    }
    // The library table is global, so without this later tests in the same program would still
    // call the fakes.
    void TearDown() override { soundLibrary = realSoundLibrary(); }
};

TEST_P(MusicPump, SwitchesStopsAndStartsAsTheRulesSay) {
    const PumpCase& c = GetParam();
    // The state is set directly, not through steps, so nothing is logged before the first step.
    requestedSong = c.requested;
    currentSong = c.current;
    musicMuted = c.muted;
    for (const std::string& step : c.steps) runStep(step);
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(currentSong, c.finalCurrent);
    EXPECT_EQ(musicMuted, c.finalMuted);
}

// Song numbers index kSongNames and -1 is silence. In MutedRunAwayUnmuteStartsBattleThenTheArea,
// muting stops DUNGEON and the muted ticks log nothing, not even an update. "current 0" makes
// unmuting play Battle, and the next tick sees request 1 and switches to DUNGEON.
const PumpCase kPumpCases[] = {
    {"StartUpSwitchesNothing", 0, 0, 0, {"tick"}, {"update"}, 0, 0},
    {"TitleSilenceRequestedTwiceSwitchesOnce",
     0,
     0,
     0,
     {"request -1", "tick", "request -1", "tick"},
     {"stop Battle", "update", "update"},
     -1,
     0},
    {"IntroStartsFromSilence", -1, -1, 0, {"request 3", "tick"}, {"play INTRO", "update"}, 3, 0},
    {"AreaNineToTenSwitchesOnTheNextPass",
     1,
     1,
     0,
     {"request 1", "tick", "request 2", "tick"},
     {"update", "stop DUNGEON", "play FATHEME", "update"},
     2,
     0},
    {"WalkingIntoAnInteriorKeepsTheSong",
     1,
     1,
     0,
     {"request 1", "tick", "request 1", "tick"},
     {"update", "update"},
     1,
     0},
    {"BattleAndBackToTheArea",
     2,
     2,
     0,
     {"request 0", "tick", "tick", "request 2", "tick"},
     {"stop FATHEME", "play Battle", "update", "update", "stop Battle", "play FATHEME", "update"},
     2,
     0},
    {"MutedRunAwayUnmuteStartsBattleThenTheArea",
     1,
     1,
     0,
     {"mute", "request 0", "tick", "current 0", "request 1", "tick", "mute", "tick"},
     {"stop DUNGEON", "play Battle", "stop Battle", "play DUNGEON", "update"},
     1,
     0},
    {"MutedWonBattleUnmuteStartsTheArea",
     1,
     1,
     0,
     {"mute", "request 0", "tick", "request 1", "tick", "mute", "tick"},
     {"stop DUNGEON", "play DUNGEON", "update"},
     1,
     0},
    {"MutedChangingMapsChangesNothing", 1, 1, 1, {"request 2", "tick", "tick"}, {}, 1, 1},
    {"DefeatWhileMutedStillStopsTheSong",
     0,
     0,
     1,
     {"defeat", "tick", "tick"},
     {"stop Battle"},
     0,
     1},
    {"DefeatThenSilence",
     0,
     0,
     0,
     {"defeat", "tick", "tick"},
     {"stop Battle", "stop Battle", "update", "update"},
     -1,
     0},
    {"MuteTwiceStopsAndRestartsTheSong",
     2,
     2,
     0,
     {"mute", "mute"},
     {"stop FATHEME", "play FATHEME"},
     2,
     0},
    {"MuteDuringSilenceOnlyFlips", -1, -1, 0, {"mute"}, {}, -1, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, MusicPump, ::testing::ValuesIn(kPumpCases),
                         [](const ::testing::TestParamInfo<PumpCase>& info) {
                             // These become part of the test names, so each must be unique and
                             // made of letters, digits or underscores.
                             return info.param.name;
                         });

}  // namespace
