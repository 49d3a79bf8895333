// Stored values a player could have edited or an old build could have left: the game launches on them, plays
// a level to its end and exits cleanly; nothing in the store can stop it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

// Each entry pairs a test name with the arguments that seed one run's store. Cases() builds the
// table, and the parameterised test runs the game once per entry on a fresh folder, letting
// autoplay finish level 1. A separate test at the end scripts a loss on level 2 with four
// different life counts and reads the lose screen from the state dump.
struct StoredCase {
    const char* name;
    std::vector<std::string> prefs;  // --pref / --pref-text arguments
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

// The ends of the signed 32-bit range, kept as text because they are pasted into arguments.
const std::string kIntMax = "2147483647";
const std::string kIntMin = "-2147483648";

// Arguments come in pairs, an option and then key=value, so a new entry needs an even number of
// strings. Names become part of the test name and must be unique, using only letters, digits and
// underscores.
std::vector<StoredCase> Cases() {
    return {
        {"LevelZero", {"--pref", "Level=0"}},
        {"LevelNegative", {"--pref", "Level=-7"}},
        {"CountersAtTheIntegerLimit", {"--pref", "Level=" + kIntMax, "--pref", "LevelMax=" + kIntMax}},
        {"LevelMaxZero", {"--pref", "LevelMax=0"}},
        {"CoinsAtTheLimit", {"--pref", "Coin=" + kIntMax}},
        {"CountersStoredAsText", {"--pref-text", "Level=7", "--pref-text", "Coin=lots"}},
        {"LivesNegative", {"--pref", "TotalEnergy=-3"}},
        {"LivesAtTheLowestInteger", {"--pref", "TotalEnergy=" + kIntMin}},
        {"LivesAboveTheCap", {"--pref", "TotalEnergy=" + kIntMax}},
        {"LifeDueTimeUnreadable", {"--pref", "TotalEnergy=1", "--pref-text", "NextEnergyTime=garbage"}},
        {"LifeDueAtTheStartOfTime",
         {"--pref", "TotalEnergy=1", "--pref-text", "NextEnergyTime=1/1/0001 12:00:00 AM"}},
        {"LifeDueAtTheEndOfTime",
         {"--pref", "TotalEnergy=1", "--pref-text", "NextEnergyTime=12/31/9999 11:59:59 PM"}},
        {"LivesAddedInTheFarFuture",
         {"--pref", "TotalEnergy=" + kIntMin, "--pref-text", "LastAddedTime=12/31/9999 11:59:59 PM",
          "--pref-text", "NextEnergyTime=1/1/0001 12:00:00 AM"}},
        {"AdRecordNotJson", {"--pref-text", "APIInfo=["}},
        {"AdRecordNestedDeeply", {"--pref-text", "APIInfo=" + std::string(5000, '[')}},
        {"AdRecordWrongTypes",
         {"--pref-text",
          R"(APIInfo={"timeInterstitial":-2147483648,"maxClickFull":"x","AdNetworkCalls":[99,-1]})"}},
        {"AdClickCountsAtTheLimit",
         {"--pref", "APIcountClickBanner=" + kIntMax, "--pref", "APIcountClickInterstitial=" + kIntMax,
          "--pref", "APIcountClickVideo=" + kIntMin}},
        {"AdDatesUnreadable",
         {"--pref-text", "ResetClickAds=", "--pref-text", "LastTimeRefocusShow=garbage", "--pref-text",
          "LastTimeAfterLoadShow=9999-12-31T23:59:59Z"}},
        {"SwitchesOutOfRange", {"--pref", "Music=5", "--pref", "Sound=-1"}},
    };
}

class StoredValuesTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValuesTest, TheGameLaunchesAndWinsALevel) {
    TempDir dir;
    std::vector<std::string> args = {"--autoplay", "1"};
    args.insert(args.end(), GetParam().prefs.begin(), GetParam().prefs.end());
    RunResult run = RunZorvex(dir, "", args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The exit code alone would not show that the level was played to its end.
    EXPECT_NE(run.output.find("Won 1 of 1 levels"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredValuesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A loss takes a life whatever the count was, and the lose screen still comes.
TEST(StoredLives, ALossOnAnyStoredCountShowsTheLoseScreen) {
    // Level 2's minor enemy (8) outnumbers the hero (3).
    const std::string script = "wait 2\nad close\nwait 0.5\nclick BtnStart\nwait 2\ntap-point 1\nwait 15\n";
    // The zero and -5 are wrapped in std::string because a braced list in a range-for needs one
    // element type. At the lowest integer, taking one life would go below the 32-bit range, to
    // -2147483649.
    for (const std::string& count : {kIntMin, std::string("0"), std::string("-5"), kIntMax}) {
        TempDir dir;
        RunResult run = RunZorvex(
            dir, script, {"--pref", "Level=2", "--pref", "LevelMax=2", "--pref", "TotalEnergy=" + count});
        EXPECT_EQ(run.exitCode, 0) << count << "\n" << run.output;
        EXPECT_EQ(run.state["screens"]["lose"], true) << count << "\n" << run.state.dump(2);
    }
}

}  // namespace
}  // namespace zx::test
