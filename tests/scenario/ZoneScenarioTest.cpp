// Zone levels through the headless binary: the rope dragged with the generic pointer commands at a person's
// pace, the chase, the win and lose screens, the hint, and level files the game refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Level 41: the hero (5) below a hedge with two gaps, the right one between pillars 0 (0.8, 0.6) and
// 1 (1.6, 0.6), the left one by pillar 2 (-1.2, 0.6); the small chaser (3) waits above the left gap, the
// big one (7) above the right. The rope lies at the foot, its heads at (-2.2, -2.4) and (-1.2, -2.4).
std::vector<std::string> AtLevel(int level) {
    // Both counters are set to the same number, so the level played is also the highest reached; a
    // win on 41 can then be seen as LevelMax 42.
    return {"--pref", "Level=" + std::to_string(level), "--pref", "LevelMax=" + std::to_string(level)};
}
const std::vector<std::string> kLevel41 = AtLevel(41);
constexpr const char* kPlay = "click BtnStart\nwait 1\n";

// Gives the "x y" form the pointer commands take, for example "0.800 0.600". snprintf cuts off an
// overlong result instead of writing past the buffer.
std::string Point(double x, double y) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f %.3f", x, y);
    return text;
}

// A person's drag: the finger presses the head, slides to the pillar over `seconds` and rests there a
// moment before it lifts.
std::string Drag(double fromX, double fromY, double toX, double toY, double seconds = 0.35) {
    // At the default 0.35 seconds each of the seven steps waits 0.05. From (-2.2, -2.4) to (0.8,
    // 0.6) the first step is already at about (-1.771, -1.971), and the last has t = 1, so the
    // finger ends on the target.
    constexpr int kSteps = 7;
    std::string script = "press " + Point(fromX, fromY) + "\n";
    for (int i = 1; i <= kSteps; ++i) {
        double t = double(i) / kSteps;
        script += "drag " + Point(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t) + "\n";
        script += "wait " + std::to_string(seconds / kSteps) + "\n";
    }
    // The text ends with a newline, as each script piece must, so that pieces can be joined
    // without running two commands together.
    return script + "wait 0.1\nrelease\n";
}

// Head 1 goes to pillar 0 and head 2 to pillar 1, the two sides of the right gap, which leaves the
// left gap as the way through.
const std::string kShutTheRightGap = Drag(-2.2, -2.4, 0.8, 0.6) + "wait 0.5\n" + Drag(-1.2, -2.4, 1.6, 0.6);

TEST(ZoneScenario, TheProvedPlacementWinsTheLevel) {
    TempDir dir;
    RunResult run =
        RunZorvex(dir, std::string(kLaunch) + kPlay + kShutTheRightGap + "wait 12\nquit\n", kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["result"], "won") << zone.dump(2);
    // A beaten chaser's army joins the hero's, so the order of arrival matters: 5 beats 3 and
    // becomes 8, which then outnumbers 7 and ends at 15. Meeting the 7 first would lose.
    EXPECT_EQ(zone["heroArmy"], 5 + 3 + 7);
    EXPECT_EQ(zone["heads"][0]["pillar"], 0);
    EXPECT_EQ(zone["heads"][1]["pillar"], 1);
    EXPECT_EQ(zone["released"], 1) << "the chasers start once, when the second head is tied";
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "beaten");
    }
    EXPECT_EQ(run.state["screens"]["win"], true);
    EXPECT_EQ(run.state["level"]["mode"], "zone");
    EXPECT_EQ(run.state["prefs"]["LevelMax"], 42) << "the win advances the counters like any level";
    EXPECT_EQ(CountEvent(run, "WinLevel_41"), 1);
}

TEST(ZoneScenario, LeavingTheRightGapOpenLosesTheLevelAndALife) {
    TempDir dir;
    // Both heads on the left gap's pillar: the big chaser comes through the right gap first.
    std::string script = std::string(kLaunch) + kPlay + Drag(-2.2, -2.4, -1.2, 0.6) + "wait 0.5\n" +
                         Drag(-1.2, -2.4, -1.2, 0.6) + "wait 12\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["zone"]["result"], "lost") << run.state["zone"].dump(2);
    // Still the starting army, so the hero beat nobody before losing.
    EXPECT_EQ(run.state["zone"]["heroArmy"], 5);
    EXPECT_EQ(run.state["screens"]["lose"], true);
    EXPECT_EQ(run.state["lives"]["count"], 4);
    EXPECT_EQ(CountEvent(run, "LoseLevel_41"), 1);
}

TEST(ZoneScenario, AReleaseBeforeAnyPillarReleasesNothingButRebuildsTheRope) {
    TempDir dir;
    std::string script = std::string(kLaunch) + kPlay + Drag(-2.2, -2.4, 0, -1.5) + "wait 3\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["released"], 0) << zone.dump(2);
    EXPECT_EQ(zone["ropeBuilds"], 2) << "once at the start, once on the release";
    // -1 means tied to no pillar: the drop point (0, -1.5) is more than two units from each of the
    // three. A head that was never tied stays where it was let go, hence x near 0 on the next
    // check.
    EXPECT_EQ(zone["heads"][0]["pillar"], -1);
    EXPECT_NEAR(zone["heads"][0]["pos"][0].get<double>(), 0, 0.01);
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "waiting");
    }
    EXPECT_EQ(zone["result"], "playing");
}

TEST(ZoneScenario, OneHeadTiedAndAPauseReleasesNobody) {
    TempDir dir;
    // Only the first head is moved; the five seconds give the chasers time to start if one tied
    // head were enough to release them.
    std::string script = std::string(kLaunch) + kPlay + Drag(-2.2, -2.4, 0.8, 0.6) + "wait 5\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["heads"][0]["pillar"], 0) << zone.dump(2);
    EXPECT_EQ(zone["released"], 0);
    EXPECT_EQ(zone["result"], "playing") << "a person thinking about the second head loses nothing";
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "waiting");
    }
}

// The third drag presses at (0.8, 0.6) because head 1 now rests on pillar 0 and no longer at its
// starting place. The run stops 0.2 seconds after the release so that the chasers are still on
// their way when the state is dumped.
TEST(ZoneScenario, ASecondReleaseReAimsTheChasers) {
    TempDir dir;
    // Tied at both ends; then head 1 is dragged off and let go away from every pillar: it jumps back and
    // the chasers run on.
    std::string script = std::string(kLaunch) + kPlay + kShutTheRightGap + "wait 0.5\n" +
                         Drag(0.8, 0.6, 0, -1.5) + "wait 0.2\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& zone = run.state["zone"];
    EXPECT_EQ(zone["released"], 2) << zone.dump(2);
    // Unlike the head that was never tied, this one returns to its last pillar, at x = 0.8, after
    // being dropped at the same point.
    EXPECT_EQ(zone["heads"][0]["pillar"], 0);
    EXPECT_NEAR(zone["heads"][0]["pos"][0].get<double>(), 0.8, 0.01);
    for (const auto& chaser : zone["chasers"]) {
        EXPECT_EQ(chaser["state"], "chasing");
    }
}

TEST(ZoneScenario, TheHintReachesTheZoneLevel) {
    TempDir dir;
    // The hint sits behind an ad: the click asks for it, and the script must then answer the ad
    // with a reward before hintShown is read.
    std::string script =
        std::string(kLaunch) + kPlay + "click BtnHintClick\nwait 0.5\nad reward\nwait 2\nquit\n";
    RunResult run = RunZorvex(dir, script, kLevel41);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["zone"]["hintShown"], true) << run.output;
    EXPECT_EQ(CountEvent(run, "BtnHintClick_41"), 1);
}

// Reads the level from the source tree, so tests built on it follow changes to the shipped files.
// A file that cannot be opened makes the parse throw, which fails the test.
nlohmann::json ShippedLevel(int level) {
    std::ifstream in(std::string(ZORVEX_SOURCE_DIR) + "/data/Map/Level" + std::to_string(level) + ".json");
    return nlohmann::json::parse(in);
}

// The hint's placement, as a person makes it: each head dragged over a third of a second or more, either
// head first, a pause of nothing to a second between them.
TEST(ZoneScenario, TheHintWinsAtAPersonsPaceInBothOrdersOnEveryZoneLevel) {
    struct Pace {
        bool head2First;
        double drag;
        double gap;
    };
    for (int level = 41; level <= 47; ++level) {
        nlohmann::json file = ShippedLevel(level);
        // Three paces on seven levels make 21 runs, each in a fresh folder.
        for (Pace pace : {Pace{false, 0.35, 0.6}, Pace{true, 0.5, 0}, Pace{true, 0.3, 1.0}}) {
            std::string script = std::string(kLaunch) + kPlay;
            for (int step = 0; step < 2; ++step) {
                // Swaps the order only: with head2First the steps take index 1 and then 0. The
                // hint is looked up by head, not by step, so each head goes to the same pillar in
                // both orders.
                int head = pace.head2First ? 1 - step : step;
                const nlohmann::json& from = file["rope"][head == 0 ? "head1" : "head2"];
                const nlohmann::json& pillar = file["pillars"][file["hint"][head].get<int>()];
                // The finger aims at the pillar's snap point, its position plus the snap offset,
                // and not at its centre.
                double toX = pillar["pos"][0].get<double>() + pillar["snap"][0].get<double>();
                double toY = pillar["pos"][1].get<double>() + pillar["snap"][1].get<double>();
                script += Drag(from[0], from[1], toX, toY, pace.drag);
                // The pause belongs between the two drags, so nothing is added after the second.
                script += step == 0 ? "wait " + std::to_string(pace.gap) + "\n" : "";
            }
            TempDir dir;
            RunResult run = RunZorvex(dir, script + "wait 25\nquit\n", AtLevel(level));
            std::string what = "level " + std::to_string(level) + (pace.head2First ? ", head 2 first" : "");
            ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.output;
            EXPECT_EQ(run.state["zone"]["result"], "won") << what << "\n" << run.state["zone"].dump(2);
            EXPECT_EQ(run.state["screens"]["win"], true) << what;
        }
    }
}

// A packaged data folder as shipped, but for one file of the test's own.
class PackagedData {
  public:
    // Mirrors the shipped folder with links. For "Map/Level41.json" it links all top-level entries
    // but Map, makes a real Map folder, and links the files in it except Level41.json. The path
    // must be exactly one folder deep: a bare file name would link the same entries twice and
    // throw, and a deeper path would leave out the siblings of its inner folders.
    PackagedData(const std::string& relative, const std::string& content) {
        fs::path shipped = fs::path(ZORVEX_SOURCE_DIR) / "data";
        fs::path replaced = fs::path(relative);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() != *replaced.begin()) {
                fs::create_symlink(entry.path(), fs::path(root.Path()) / entry.path().filename());
            }
        }
        fs::path folder = fs::path(root.Path()) / replaced.parent_path();
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(shipped / replaced.parent_path())) {
            if (entry.path().filename() != replaced.filename()) {
                fs::create_symlink(entry.path(), folder / entry.path().filename());
            }
        }
        // The replaced name must not have been linked above, or this write would follow the link
        // and overwrite the shipped file.
        WriteFile(root.File(relative), content);
        // The variable is set in the test process and inherited by the games it starts, so the
        // object must outlive the run. The destructor clears it and restores no earlier value, so
        // two of these must not be alive at once.
        setenv("ZORVEX_DATA", root.Path().c_str(), 1);
    }
    ~PackagedData() { unsetenv("ZORVEX_DATA"); }

  private:
    TempDir root;
};

// Cells a chaser's width across: the chaser starts in the hero's cell, or in the next one, and comes to
// rest there with no step left on the grid.
TEST(ZoneScenario, AChaserAtRestBesideTheHeroArrivesAndTheFightResolves) {
    // With the grid origin at x = -2.8 and cells 1.4 wide, the chaser at -1.5 is in column 0 (1.3
    // / 1.4). A hero at -1.9 shares that column (0.9 / 1.4), while one at -1.2 is in column 1 (1.6
    // / 1.4). All of them are in row 0.
    for (double heroX : {-1.9, -1.2}) {
        nlohmann::json file = ShippedLevel(41);
        file["grid"] = {{"origin", {-2.8, -3.2}}, {"cols", 4}, {"rows", 5}, {"cell", 1.4}};
        file["walls"] = nlohmann::json::array();
        file["zones"] = {{{"kind", "User"}, {"army", 9}, {"pos", {heroX, -2.6}}}};
        file["chasers"] = {{{"kind", "MEnemy"}, {"army", 4}, {"pos", {-1.5, -2.0}}}};
        file.erase("tutorial");
        PackagedData data("Map/Level41.json", file.dump());
        TempDir dir;
        std::string script = std::string(kLaunch) + kPlay + kShutTheRightGap + "wait 8\nquit\n";
        RunResult run = RunZorvex(dir, script, kLevel41);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.state["zone"]["result"], "won") << "hero at " << heroX << "\n"
                                                      << run.state["zone"].dump(2);
        // The hero's 9 plus the beaten chaser's 4.
        EXPECT_EQ(run.state["zone"]["heroArmy"], 13);
        EXPECT_EQ(run.state["screens"]["win"], true);
    }
}

// The flags must lead the game to the replaced file, a level number for a Map file or the
// prototype scene for the other; otherwise the file is not opened and the expected line cannot
// appear.
struct HostileFile {
    const char* name;
    const char* file;  // under the data folder
    std::string content;
    const char* line;  // what the log says
    std::vector<std::string> flags;
};

// Starts from the shipped level 41 so that the edit is the only difference and the logged reason
// can be put down to it. The parameter is a plain function pointer, so only lambdas without
// captures fit.
std::string Edited(void (*edit)(nlohmann::json&)) {
    nlohmann::json file = ShippedLevel(41);
    edit(file);
    return file.dump();
}

// Writes 13 rows of 15 numbers. The first 13 columns say which nodes a row has roads to: node 7's
// 1 in column 10, counting from zero, leads to node 10. The boss object goes in column 13 of node
// 7; a 1 there gives the missing-boss refusal, so the road case passes 2.
std::string PrototypeMap(int bossObject, bool roadOverANode) {
    std::string text;
    for (int node = 0; node < 13; ++node) {
        // Without the extra road, nodes 9 and 11 fall through to the filler row at the end. With
        // it, node 9 gets a road to 11 while node 10 lies between them.
        std::string row = node == 10  ? "0,0,0,0,0,0,0,0,0,0,0,0,0,7,20"
                          : node == 7 ? "0,0,0,0,0,0,0,0,0,0,1,0,0," + std::to_string(bossObject) + ",5"
                          : node == 9 && roadOverANode  ? "0,0,0,0,0,0,0,0,0,0,0,1,0,1,3"
                          : node == 11 && roadOverANode ? "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
                                                        : "0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0";
        text += "{" + row + "},\n";
    }
    return text;
}

TEST(ZoneScenario, EachHostileLevelFileIsRefusedWithItsReason) {
    const std::vector<std::string> prototype = {"--scene", "prototype"};
    const std::vector<HostileFile> files = {
        {"a pillar off the grid", "Map/Level41.json", Edited([](nlohmann::json& f) {
             f["pillars"][2]["pos"] = {-1.2, -3.6};
         }),
         "data/Map/Level41.json: pillars[2]: snap point stands outside the grid; the level is not loaded",
         kLevel41},
        {"a pillar off the screen", "Map/Level41.json", Edited([](nlohmann::json& f) {
             // The grid is widened first so that a pillar at x = 3.6 still stands on it; otherwise
             // the grid check could answer in place of the screen check under test.
             f["grid"]["cols"] = 20;
             f["pillars"][1]["pos"] = {3.6, 0.6};
         }),
         "data/Map/Level41.json: pillars[1]: snap point lies off the screen", kLevel41},
        {"a hero off the grid", "Map/Level41.json", Edited([](nlohmann::json& f) {
             f["zones"][0]["pos"] = {1.2, -3.6};
         }),
         "data/Map/Level41.json: zones[0]: the hero stands outside the grid; the level is not loaded",
         kLevel41},
        {"a prototype map without a big boss", "prototype/Level1.txt", PrototypeMap(1, false),
         "data/prototype/Level1.txt: no node in play holds the big boss; the level is not loaded", prototype},
        {"a prototype road over another node", "prototype/Level1.txt", PrototypeMap(2, true),
         "data/prototype/Level1.txt: the road from node 9 to node 11 runs over node 10; the level is not "
         "loaded",
         prototype},
    };
    for (const HostileFile& hostile : files) {
        // Built anew for each case and destroyed at the end of the pass, so one case's bad file
        // cannot reach the next.
        PackagedData data(hostile.file, hostile.content);
        TempDir dir;
        // The path decides both the script and the checks: Map files are reached through the
        // normal launch, the others through the prototype's own start button.
        bool zone = std::string(hostile.file).starts_with("Map/");
        std::string script =
            zone ? std::string(kLaunch) + kPlay + "quit\n" : "click BtnNewGame\nwait 0.5\nquit\n";
        RunResult run = RunZorvex(dir, script, hostile.flags);
        // A refused level is not a failed run: the game must log the reason, carry on and quit
        // normally.
        ASSERT_EQ(run.exitCode, 0) << hostile.name << "\n" << run.output;
        EXPECT_NE(run.output.find(hostile.line), std::string::npos) << hostile.name << "\n" << run.output;
        if (zone) {
            EXPECT_TRUE(run.state["zone"].is_null()) << hostile.name << "\n" << run.state["zone"].dump(2);
        } else {
            // The new-game click was made, so still being on the start screen with no roads shows
            // that nothing of the refused map was taken in.
            EXPECT_EQ(run.state["prototype"]["screen"], "start") << hostile.name;
            EXPECT_TRUE(run.state["prototype"]["roads"].empty()) << hostile.name;
        }
    }
}

TEST(ZoneScenario, TheBotWinsTheChaseChapter) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "", {"--autoplay", "41-47"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int n = 41; n <= 47; ++n) {
        // Matches the bot's report with its exact spacing, such as "41  zone   won", so a change
        // to that column layout fails here too. One process plays all seven levels.
        EXPECT_NE(run.output.find(std::to_string(n) + "  zone   won"), std::string::npos) << n << "\n"
                                                                                          << run.output;
    }
}

}  // namespace
}  // namespace zx::test
