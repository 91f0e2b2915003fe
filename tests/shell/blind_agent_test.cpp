// tests/shell/blind_agent_test.cpp - a player who cannot see the screen: a program that decides every
// key from the text log alone (the screens' words and the answers of where am I and look around)
// walks from the first room to the herbalist's counter, to the smithy in Ashford and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/live_input.h"
#include "scratch_files.h"
#include "shell/startup.h"

namespace {

// One leg of the journey: look around, choose the thing whose words are target, walk to it until
// the log says arrived; then, at a counter, talk to it and leave its shop once it shows shop. "a
// door" is the nearest door not tried yet; "the door we left by" the one north of where the player
// stood after leaving the house.
struct Leg {
    std::string target;
    std::string arrived;  // a log line that starts so ends the walk
    std::string shop;     // "" for no shop
};
const std::vector<Leg> kJourney = {
    {"the herbalist's counter", "Arrived: ", "A) Full Potion"},
    {"the way out", "Marrowby", ""},
    {"the way to Ashford", "Ashford", ""},
    {"a door", "Ashford, the smithy", ""},
    {"the smith's counter", "Arrived: ", "Gold:"},
    {"the way out", "Ashford", ""},
    {"the way to Marrowby", "Marrowby", ""},
    {"the door we left by", "Marrowby, the warrior's house and the herbalist's shop", ""},
};

enum class Phase { look, choose, walk, talk, shop, where, done };

struct Agent {
    std::string logPath;
    std::string journalPath;
    std::vector<std::string> log;  // the text log's lines so far, without retraces
    size_t read = 0;               // bytes of the log read
    size_t mark = 0;               // the log line the current phase began at
    std::vector<Leg> legs = kJourney;
    size_t leg = 0;
    std::vector<std::pair<int, int>> doorsTried;
    Phase phase = Phase::where;
    int keys = 0;
    int leftColumn = 0, leftRow = 0;  // the cell outside the door the player left the house by
    int column = 0, row = 0;          // the last where am I answer's cell
    std::vector<std::string> journal;
    bool gaveUp = false;

    void readLog() {
        const std::string text = support::readFile(logPath);
        if (text.size() <= read) return;
        std::istringstream in(text.substr(read));
        read = text.size();
        for (std::string line; std::getline(in, line);) {
            const size_t space = line.find(' ');
            log.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
    }
    // A line said since the phase began that starts with words (noted in the journal).
    bool said(const std::string& words) {
        for (size_t i = mark; i < log.size(); ++i) {
            if (log[i].rfind(words, 0) != 0) continue;
            journal.push_back("heard: " + log[i]);
            return true;
        }
        return false;
    }
    std::string next(Phase p, const std::string& key) {
        phase = p;
        mark = log.size();
        journal.push_back(key + " (log line " + std::to_string(mark) + ")");
        ++keys;
        return key;
    }
    // The number of the look-around line that names the leg's target ("" when none does).
    std::string choice() {
        static const std::regex sight(
            "^([0-9]): (.*?) ([0-9]+) steps? (north|south|east|west)"
            "(?:, ([0-9]+) (east|west))?$");
        const std::string target = legs[leg].target;
        for (size_t i = mark; i < log.size(); ++i) {
            std::smatch m;
            if (!std::regex_match(log[i], m, sight)) continue;
            // Where the thing stands: the last where am I answer's cell and the offsets.
            int dc = 0, dr = 0;
            const int first = std::atoi(m[3].str().c_str());
            if (m[4] == "north") dr = -first;
            if (m[4] == "south") dr = first;
            if (m[4] == "east") dc = first;
            if (m[4] == "west") dc = -first;
            if (m[5].matched) dc = std::atoi(m[5].str().c_str()) * (m[6] == "east" ? 1 : -1);
            const std::pair<int, int> at{column + dc, row + dr};
            if (target == "the door we left by") {
                if (m[2] == "a door" && at == std::make_pair(leftColumn, leftRow - 1)) return m[1];
            } else if (target == "a door") {
                if (m[2] != "a door") continue;
                if (std::find(doorsTried.begin(), doorsTried.end(), at) != doorsTried.end())
                    continue;
                doorsTried.push_back(at);
                return m[1];
            } else if (m[2] == target) {
                return m[1];
            }
        }
        return "";
    }
    std::string decide() {
        readLog();
        if (keys > 400) {
            gaveUp = true;
            return "";
        }
        if (leg >= legs.size()) return "";  // the journey is over: the run ends
        const Leg l = legs[leg];
        switch (phase) {
            case Phase::where: {
                // Where am I, before each leg: the cell the look-around offsets start from.
                static const std::regex cell(".*, column ([0-9]+), row ([0-9]+), facing .*");
                for (size_t i = mark; i < log.size(); ++i) {
                    std::smatch m;
                    if (!std::regex_match(log[i], m, cell)) continue;
                    column = std::atoi(m[1].str().c_str());
                    row = std::atoi(m[2].str().c_str());
                    if (log[i].rfind("Marrowby, column", 0) == 0 && leftColumn == 0) {
                        leftColumn = column;
                        leftRow = row;
                    }
                    return next(Phase::look, "key F3");
                }
                return next(Phase::where, "key F2");
            }
            case Phase::look:  // the answer is in the log once a pass has run
                phase = Phase::choose;
                return "wait 1";
            case Phase::choose: {
                const std::string number = choice();
                if (number.empty() && leg > 0 && legs[leg - 1].target == "a door") {
                    // Not behind this door: out again, and the next door.
                    journal.push_back("no " + l.target + " here");
                    const Leg out{"the way out", legs[leg - 2].arrived, ""};
                    legs.insert(legs.begin() + long(leg), {out, legs[leg - 1]});
                    return next(Phase::where, "key F2");
                }
                if (number.empty()) {
                    gaveUp = true;
                    journal.push_back("nothing named " + l.target);
                    return "";
                }
                journal.push_back("type " + number);
                return next(Phase::walk, "type " + number + "\nkey F4");
            }
            case Phase::walk:
                if (said("No way on") || said("Something is in the way")) {
                    gaveUp = true;
                    return "";
                }
                if (!said(l.arrived)) return "wait 1";
                if (!l.shop.empty()) return next(Phase::talk, "key Space");
                ++leg;
                return leg == legs.size() ? next(Phase::done, "key F2")
                                          : next(Phase::where, "key F2");
            case Phase::talk:
                if (!said(l.shop)) return "wait 1";
                ++leg;
                return next(Phase::where, "key e");
            case Phase::shop:
            case Phase::done: return "";
        }
        return "";
    }
};

Agent& agent() {
    static Agent* a = new Agent;  // read at exit
    return *a;
}

bool agentInput(std::string& script, bool atRetrace) {
    if (atRetrace) {
        script += "wait 1\n";
        return true;
    }
    const std::string key = agent().decide();
    if (key.empty()) return false;
    script += key + "\n";
    return true;
}

void writeJournal() {
    Agent& a = agent();
    if (std::FILE* f = std::fopen(a.journalPath.c_str(), "w")) {
        std::fprintf(f, "legs %zu of %zu%s\n", a.leg, a.legs.size(), a.gaveUp ? " (gave up)" : "");
        for (const std::string& line : a.journal) std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// From the loading screen to the first room, as a player who hears the screens plays it.
const char* const kToTheMap =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";

void playInChild(const std::string& folder) {
    agent().logPath = folder + "/words.txt";
    agent().journalPath = folder + "/journal.txt";
    std::atexit(writeJournal);
    platform::setLiveInput(agentInput);
    const std::string script = folder + "/keys.txt";
    if (!support::writeFile(script, kToTheMap)) std::_Exit(5);
    const std::string data = GLOOMFEN_SOURCE_DIR "/data";
    const std::string log = agent().logPath, saves = folder + "/saves";
    const char* argv[] = {"gloomfen",     "--headless", "--text-log", log.c_str(),  "--input",
                          script.c_str(), "--data",     data.c_str(), "--save-dir", saves.c_str(),
                          "--seed",       "1",          nullptr};
    gameMain(12, const_cast<char**>(argv));
}

TEST(BlindAgent, WalksFromTheFirstRoomToTheHerbalistTheSmithyAndBackByEarAlone) {
    support::ScratchFolder scratch("agent");
    ASSERT_TRUE(scratch.made());
    EXPECT_EXIT(playInChild(scratch.path()), ::testing::ExitedWithCode(0), "");
    const std::string journal = support::readFile(scratch.file("journal.txt"));
    const std::string words = support::readFile(scratch.file("words.txt"));
    // Every leg walked (a door that led elsewhere adds two).
    const std::regex done("^legs ([0-9]+) of \\1\n[^]*");
    EXPECT_TRUE(std::regex_match(journal, done))
        << journal << "\nthe log ends:\n"
        << words.substr(words.size() > 1500 ? words.size() - 1500 : 0);
    // Both shops were open, and the player is back in the house, where the journey began.
    EXPECT_NE(words.find("A) Full Potion"), std::string::npos);
    EXPECT_NE(words.find("Ashford, the smithy"), std::string::npos);
    // The last where am I answer: inside the house again.
    const size_t where = words.rfind(", column ");
    ASSERT_NE(where, std::string::npos);
    const size_t line = words.rfind('\n', where) + 1;
    EXPECT_NE(words.substr(line, where - line)
                  .find("Marrowby, the warrior's house and the herbalist's shop"),
              std::string::npos)
        << words.substr(line, where - line);
}

}  // namespace
