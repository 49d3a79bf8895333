// Playing prototype maps through the real pointer path: building the map, walking, fights, arrows, the
// win and lose screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "prototype/DrawLineRender.h"
#include "prototype/MapLayout.h"
#include "prototype/NodeTrigger.h"
#include "tests/prototype/PrototypeFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

// Built-in map roads: 0 = 1-3, 1 = 1-5, 2 = 3-6, 3 = 5-8, 4 = 6-10, 5 = 8-10.
constexpr const char* kPlay = "click BtnNewGame\nwait 0.5\n";

class PrototypePlayTest : public PrototypeTest {};

// Every object kind on the board: the top two rows hold the six kinds, the player stands below them.
NodeMatrix LevelFileForEveryKind() {
    NodeMatrix m{};
    const ObjType kinds[] = {ObjType::NormalBoss, ObjType::BigBoss, ObjType::Shield,
                             ObjType::Hotstage,   ObjType::Man,     ObjType::Trap};
    for (int r = 0; r < kNodeCount; ++r) {
        m[r][kKindColumn] = r < 6 || r == 7 ? 0 : -1;
        m[r][kObjectColumn] = r < 6 ? static_cast<int32_t>(kinds[r]) : r == 7 ? 7 : 0;
        m[r][kNumberColumn] = 5;
    }
    m[4][7] = 1;
    return m;
}

TEST_F(PrototypePlayTest, WithNoLevelFilePlayBuildsTheBuiltInMapAfterAFifthOfASecond) {
    Start();
    Script("click BtnNewGame\n");
    EXPECT_TRUE(PrototypeMap::Ins->roads.empty()) << "the map waits 0.2 s";
    Script("wait 0.3\n");
    EXPECT_TRUE(Logged("Null File"));
    json state = State();
    EXPECT_EQ(state["screen"], "game");
    EXPECT_EQ(state["roads"].size(), 6u);
    EXPECT_EQ(state["unit"]["node"], 10);
    EXPECT_EQ(state["unit"]["number"], 30);
    EXPECT_EQ(state["flags"]["blue"], json::array({10}));
    EXPECT_EQ(state["flags"]["red"], json::array({1}));
    std::vector<int> grounds;
    std::vector<int> ids;
    for (int r = 0; r < kNodeCount; ++r) {
        GameObject* node = PrototypeMap::Ins->spawmMap[r].Get();
        if (node->ChildCount() > 0 && node->Child(0)->name == "Ground") {
            grounds.push_back(r);
            ids.push_back(node->Child(0)->Child(0)->GetComponent<NodeTrigger>()->ID);
        }
    }
    EXPECT_EQ(grounds, (std::vector<int>{1, 3, 5, 6, 8, 10}));
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 6, 7, 9, 11}));
}

TEST_F(PrototypePlayTest, TheHostageWayWinsAndTheWinScreenFollowsThreeSecondsAfterTheBigBoss) {
    Start();
    Script(kPlay);
    Script("tap-road 5\nwait 8\ntap-road 3\nwait 8\ntap-road 1\n");
    ASSERT_TRUE(RunUntil([] { return GameController::Ins->endGame; }, 15));
    EXPECT_TRUE(Logged("EndGame"));
    Script("wait 2.9\n");
    EXPECT_EQ(Screen(), "game");
    Script("wait 0.2\n");
    EXPECT_EQ(Screen(), "win");
    json state = State();
    EXPECT_EQ(state["unit"]["number"], 100);
    EXPECT_EQ(state["flags"]["blue"], json::array({1, 5, 8, 10}));
    EXPECT_EQ(state["flags"]["red"], json::array());
    EXPECT_EQ(state["curLevel"], 2);
    EXPECT_EQ(ReadFile(SavePath()), "2\n10\n");
}

TEST_F(PrototypePlayTest, TheTrapWayLosesTheTieAndShowsTheLoseScreen) {
    Start();
    Script(kPlay);
    Script("tap-road 4\nwait 8\ntap-road 2\nwait 8\n");
    json state = State();
    EXPECT_EQ(state["screen"], "lose");
    EXPECT_EQ(state["unit"]["number"], 20);
    EXPECT_EQ(state["unit"]["shown"], false);
    EXPECT_EQ(state["curLevel"], 1);
    Script("click BtnReloadLevel\nwait 0.5\n");
    EXPECT_EQ(Screen(), "game");
    EXPECT_EQ(State()["unit"]["number"], 30) << "Retry builds the same map afresh";
}

TEST_F(PrototypePlayTest, ATapDuringAMoveIsIgnored) {
    Start();
    Script(kPlay);
    Script("tap-road 5\nwait 0.3\ntap-road 4\n");
    ASSERT_TRUE(UnitIdle());
    EXPECT_EQ(State()["unit"]["node"], 8);
}

TEST_F(PrototypePlayTest, ATapOnARoadAwayFromTheUnitDoesNothing) {
    Start();
    Script(kPlay);
    json before = State()["unit"]["position"];
    Script("tap-road 0\nwait 1\n");
    EXPECT_EQ(State()["unit"]["position"], before);
    EXPECT_EQ(State()["unit"]["moving"], false);
    EXPECT_TRUE(Logged("Catch Null"));
}

TEST_F(PrototypePlayTest, TapsWaitUntilTheContactHasResolvedSoTheFlagLandsOnTheRightNode) {
    Start();
    Script(kPlay);
    PrototypeMap::Ins->player->moveSpeed = 60;
    Script("tap-road 5\nwait 0.5\n");
    PrototypeUnit* unit = PrototypeMap::Ins->player.Get();
    ASSERT_FALSE(unit->isStay);
    ASSERT_TRUE(unit->Resolving());
    Script("tap-road 3\nwait 0.5\n");
    EXPECT_EQ(State()["unit"]["node"], 8) << "the tap came before the hostage joined";
    ASSERT_TRUE(UnitIdle());
    EXPECT_EQ(State()["flags"]["blue"], json::array({8, 10}));
    EXPECT_EQ(unit->currSoldier, 50);
    Script("tap-road 3\nwait 1\n");
    EXPECT_EQ(State()["unit"]["node"], 5);
}

TEST_F(PrototypePlayTest, WalkingBackToTheStartLogsADefeatLaterAndPlayGoesOn) {
    Start();
    Script(kPlay);
    Script("tap-road 5\n");
    ASSERT_TRUE(UnitIdle());
    Script("wait 0.1\ntap-road 5\n");
    ASSERT_TRUE(RunUntil([] { return PrototypeMap::Ins->player->saveBattleField == 11; }, 10));
    Script("wait 1.4\n");
    EXPECT_FALSE(Logged("Defeat"));
    Script("wait 0.2\n");
    EXPECT_TRUE(Logged("Defeat"));
    EXPECT_EQ(Screen(), "game");
}

TEST_F(PrototypePlayTest, AMapBuiltBehindTheStartScreenTakesNoTaps) {
    // One road from the unit on node 12 to node 10, low on the screen where the start screen has no button.
    std::string text;
    for (int r = 0; r < kNodeCount; ++r) {
        text += r == 12   ? "0,0,0,0,0,0,0,0,0,0,1,0,0,7,10\n"
                : r == 10 ? "0,0,0,0,0,0,0,0,0,0,0,0,0,2,5\n"
                          : "0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0\n";
    }
    WriteLevel(1, text);
    Start();
    Script("click BtnNewGame\nclick BtnHome\nwait 0.5\n");
    ASSERT_EQ(Screen(), "start");
    ASSERT_EQ(PrototypeMap::Ins->roads.size(), 1u)
        << "the map is built 0.2 s after Play, even behind the start screen";
    Script("tap-road 0\nwait 1\n");
    EXPECT_EQ(Screen(), "start");
    EXPECT_EQ(State()["unit"]["moving"], false);
    EXPECT_EQ(State()["unit"]["position"], json::array({NodePosition(12).x, NodePosition(12).y}));
}

TEST_F(PrototypePlayTest, ALongFrameLandsTheUnitOnThePointInsteadOfOvershooting) {
    Start();
    Script(kPlay);
    Script("tap-road 5\n");
    session->Frame(10.0);
    Vector3 at = PrototypeMap::Ins->player->transform().Position();
    EXPECT_FLOAT_EQ(at.x, NodePosition(8).x);
    EXPECT_FLOAT_EQ(at.y, NodePosition(8).y);
}

TEST_F(PrototypePlayTest, LeavingAndReplayingLeavesNoFlagsOfTheOldMap) {
    Start();
    Script(kPlay);
    Script("click BtnHome\nwait 0.2\nclick BtnNewGame\nwait 0.5\n");
    EXPECT_EQ(State()["flags"]["red"], json::array({1}));
    EXPECT_EQ(State()["flags"]["blue"], json::array({10}));
    EXPECT_EQ(State()["unit"]["number"], 30);
}

// A one-road map with the unit at one end; the arrow that shows, pointing to the far end.
struct ArrowCase {
    const char* name;
    int from;
    int to;
    int unitAt;
    const char* arrow;
};

class ArrowTest : public PrototypeTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ShowsTheArrowOfTheRoadsDirection) {
    const ArrowCase& c = GetParam();
    std::string text;
    for (int r = 0; r < kNodeCount; ++r) {
        NodeRow row{};
        row[kKindColumn] = r == c.from || r == c.to ? 0 : -1;
        row[kObjectColumn] = r == c.unitAt ? 7 : r == c.from || r == c.to ? 2 : 0;
        row[kNumberColumn] = r == c.unitAt ? 10 : 5;
        row[c.to] = r == c.from ? 1 : 0;
        for (int v : row) {
            text += std::to_string(v) + ",";
        }
        text += "\n";
    }
    WriteLevel(1, text);
    Start();
    Script(kPlay);
    json arrows = State()["arrows"];
    ASSERT_EQ(arrows.size(), 1u) << "every road the unit can take is marked: " << arrows;
    EXPECT_EQ(arrows[0]["arrow"], c.arrow);
}

INSTANTIATE_TEST_SUITE_P(Prototype, ArrowTest,
                         ::testing::Values(ArrowCase{"LevelRoadFromItsFarEnd", 6, 8, 8, "ArrowUp"},
                                           ArrowCase{"LevelRoadFromItsStart", 6, 8, 6, "ArrowDown"},
                                           ArrowCase{"UpRightRoadFromItsFarEnd", 9, 7, 7, "ArrowUp"},
                                           ArrowCase{"DownRightRoadFromItsFarEnd", 6, 10, 10, "ArrowUp"},
                                           ArrowCase{"DownLeftRoadFromItsStart", 5, 7, 5, "ArrowUp"},
                                           ArrowCase{"UpLeftRoadFromItsFarEnd", 8, 4, 4, "ArrowDown"},
                                           ArrowCase{"VerticalRoadFromBelow", 1, 4, 4, "ArrowDown"},
                                           ArrowCase{"VerticalRoadFromAbove", 1, 4, 1, "ArrowUp"},
                                           ArrowCase{"UpLeftRoadFromItsStart", 7, 3, 7, "ArrowUp"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last level starts with the unit at the foot between two roads up: both are marked.
TEST_F(PrototypeTest, EveryRoadFromTheStartOfTheLastLevelShowsItsArrow) {
    std::ifstream in(std::string(ZORVEX_SOURCE_DIR) + "/data/prototype/Level12.txt");
    std::stringstream text;
    text << in.rdbuf();
    WriteLevel(1, text.str());
    Start();
    Script(kPlay);
    json arrows = State()["arrows"];
    EXPECT_EQ(arrows.size(), 2u) << arrows;
}

// Every picture the prototype's pieces and screens name, as a map of the whole board shows them.
TEST_F(PrototypeTest, EveryPictureTheScenesPiecesNameIsShipped) {
    Start();
    PrototypeMap::Ins->treeList = LevelFileForEveryKind();
    Script(kPlay);
    std::set<std::string> names;
    for (const auto& root : Engine::Get().Roots()) {
        for (auto* sprite : root->GetComponentsInChildren<SpriteRenderer>(true)) {
            names.insert(sprite->sprite);
        }
        for (auto* image : root->GetComponentsInChildren<Image>(true)) {
            names.insert(image->sprite);
        }
    }
    names.erase("");
    for (const char* piece :
         {"proto_ground", "proto_road", "proto_player", "proto_normal_boss", "proto_big_boss", "proto_shield",
          "proto_hostage", "proto_man", "proto_trap", "flag_blue", "flag_red"}) {
        EXPECT_TRUE(names.count(piece)) << piece << " is not on the board";
    }
    names.insert({"proto_arrow_up", "proto_arrow_down"});
    for (const std::string& name : names) {
        EXPECT_TRUE(std::filesystem::exists(std::string(ZORVEX_SOURCE_DIR) + "/data/art/" + name + ".svg"))
            << name;
    }
}

TEST(DrawLineRenderTest, TheColliderTurnsByTheRoadsAngle) {
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({0, 0}, {2, 0}), 0);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({2, 0}, {0, 0}), 0);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({0, 0}, {0, 3}), 90);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({0, 3}, {0, 0}), 90);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({0, 0}, {1, 1}), 45);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({1, 1}, {0, 0}), 45);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({0, 1}, {1, 0}), -45);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({1, 0}, {0, 1}), -45);
    EXPECT_FLOAT_EQ(DrawLineRender::Angle({1, 1}, {1, 1}), 0) << "a zero-length road has an angle, not NaN";
}

}  // namespace
}  // namespace zx::test
