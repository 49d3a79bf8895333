// Level routing, the advance rule, leaving a level, and what happens with a missing or broken level file.
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/ZoneScene.h"
#include "engine/anim/Tween.h"
#include "game/chase/ChaseLevel.h"
#include "services/ads/API.h"
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Drives level loading through the manager and reads the outcome from the level copy, the reported
// mode, the analytics history, the stored counters and the log. The fixture adds the zone parts
// and two plain objects, for the board and its view, to the route parts, so route, board and zone
// levels can load in one engine. A test normally calls Load, changes something while the level is
// up, then loads again or goes back to the menu and checks what survived. The derived fixture
// further down points the data root at a temporary folder, so that broken level files go through
// the same loading path.
class GameManagerTest : public RouteFixture {
  protected:
    // The base set-up comes first because it makes the engine that NewObject and the builders
    // need. UIMode3 and boardWorld are assigned before the first frame, since the managers' Start
    // runs on that frame.
    void SetUp() override {
        RouteFixture::SetUp();
        NewObject("API")->AddComponent<API>();
        BuildParts();
        BuildZoneParts();
        board = NewObject("UIMode3");
        boardView = NewObject("ViewMode3");
        manager->UIMode3 = board;
        manager->boardWorld = boardView;
        Frames(1);
    }

    // The extra frame lets the new content do its set-up before a test looks at it.
    void Load(int levelNumber) {
        manager->LoadLevel(levelNumber);
        Frames(1);
    }

    // Searches the whole history, so an event sent earlier in the same test also counts. Tests
    // that loop over levels therefore use a different level number, and so a different event name,
    // in each round.
    bool EventSent(const std::string& name) const {
        for (const auto& record : Analytics::History()) {
            if (record.name == name) {
                return true;
            }
        }
        return false;
    }

    GameObject* board = nullptr;
    GameObject* boardView = nullptr;
};

// The numbers sit on both sides of each border: 20 and 21, 40 and 41, 47 and 48. The cases share
// one manager and run in order, so each load also has to clear up after the one before; the final
// step from 60 to 1 checks that a board still on screen is hidden again.
TEST_F(GameManagerTest, RoutesEachLevelNumberToItsBranch) {
    struct Case {
        int level;
        const char* mode;
    };
    for (Case c : {Case{20, "route"}, Case{21, "board"}, Case{40, "board"}, Case{41, "zone"},
                   Case{47, "zone"}, Case{48, "board"}, Case{60, "board"}, Case{1, "route"}}) {
        SCOPED_TRACE(c.level);
        Load(c.level);
        EXPECT_EQ(manager->LoadedMode(), c.mode);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        bool boardLevel = std::string(c.mode) == "board";
        EXPECT_EQ(GameManager::IsBoardLevel(c.level), boardLevel);
        // Board levels have no copied template, so lvPlaying must be empty for them and set for
        // route and zone levels.
        EXPECT_EQ(bool(manager->lvPlaying), !boardLevel);
        if (!boardLevel) {
            EXPECT_EQ(manager->lvPlaying->name, "Level" + std::to_string(c.level));
            EXPECT_FALSE(board->activeSelf());
            EXPECT_FALSE(boardView->activeSelf());
        }
        EXPECT_TRUE(EventSent("StartLevel_" + std::to_string(c.level)));
    }
}

// A level ends with the number it was loaded with, whatever the counters say by then (a screen may move
// curLevel on while the level is still on screen).
TEST_F(GameManagerTest, ALevelEndsWithTheNumberItWasLoadedWith) {
    std::vector<int> won;
    std::vector<int> lost;
    manager->OnLevelWon.Subscribe([&won](int n) { won.push_back(n); });
    manager->OnLevelLost.Subscribe([&lost](int n) { lost.push_back(n); });
    Load(3);
    ASSERT_NE(LevelController::Ins, nullptr);
    // Moves the counter away from the loaded number. If the end of the level read curLevel, the
    // won list would hold 9 instead of 3.
    manager->curLevel = 9;
    LevelController::Ins->CallWin();
    Load(4);
    // The load replaced the level, so the controller is fetched again through Ins instead of being
    // kept from level 3.
    ASSERT_NE(LevelController::Ins, nullptr);
    manager->curLevel = 11;
    LevelController::Ins->CallLose();
    EXPECT_EQ(won, std::vector<int>{3});
    EXPECT_EQ(lost, std::vector<int>{4});
}

TEST_F(GameManagerTest, BoardLevelDestroysTheTemplateCopyAndShowsTheBoardViewOnce) {
    Load(20);
    // A Ref turns false once its object is destroyed, so the test can ask about the old copy after
    // the next load; a raw pointer would dangle.
    Ref<GameObject> copy = manager->lvPlaying;
    ASSERT_TRUE(copy);
    int enables = 0;
    struct Counter : Behaviour {
        int* count = nullptr;
        void OnEnable() override {
            // OnEnable may run inside AddComponent, before the caller has set count, so a null
            // count is skipped.
            if (count) {
                ++*count;
            }
        }
    };
    // The load of level 20 hid this view. It is switched on by hand so that the later check can
    // tell whether the board branch touches it.
    boardView->SetActive(true);
    // Added while the board is hidden by level 20, so the first enable counted is the one made by
    // loading level 21.
    board->AddComponent<Counter>()->count = &enables;
    Load(21);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(manager->lvPlaying);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(enables, 1);
    EXPECT_TRUE(boardView->activeSelf()) << "the board branch leaves ViewMode3 as it is";
    Load(22);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(enables, 1) << "the view loads the next board by its number, not by being shown again";

    // Leaving the board range for a zone level hides both objects, including the view that the
    // board branch left alone.
    Load(41);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_FALSE(boardView->activeSelf());
}

TEST_F(GameManagerTest, EveryLoadResetsTheCameraAndStopsAZoomStillRunning) {
    Camera& camera = engine->MainCamera();
    camera.position = {3, 4, -10};
    camera.orthographicSize = 2;
    // Both tweens last 5 s and are barely started when the level loads. Without a stop they would
    // keep writing to the camera after the reset.
    DOOrthoSize(camera, 1, 5);
    DOCameraMove(camera, {9, 9, -10}, 5);
    Load(2);
    // Half a second of frames gives a surviving tween time to pull the camera visibly away from
    // its reset values.
    Frames(30);
    EXPECT_EQ(camera.position, Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
}

// A win on the newest level moves both counters (7/7 to 8/8), while replaying an old one moves
// just the current level (3/9 to 4/9). At the limit the current level wraps to 1 and the unlocked
// one stays (60/60 to 1/60). A current level above the unlocked one, 5/4, changes nothing, and
// with a limit of 1 the wrap lands on 1 again.
TEST_F(GameManagerTest, AdvanceRuleMovesTheCountersAndSavesThem) {
    struct Case {
        int cur, max, limit;
        int wantCur, wantMax;
    };
    for (Case c : {Case{7, 7, 60, 8, 8}, Case{3, 9, 60, 4, 9}, Case{60, 60, 60, 1, 60}, Case{5, 4, 60, 5, 4},
                   Case{1, 1, 1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.cur) + "/" + std::to_string(c.max) + "/" + std::to_string(c.limit));
        manager->curLevel = c.cur;
        manager->maxLevel = c.max;
        manager->limitLevel = c.limit;
        manager->ApplyLevelAdvance();
        EXPECT_EQ(manager->curLevel, c.wantCur);
        EXPECT_EQ(manager->maxLevel, c.wantMax);
        // The counters must reach the store in the same call, including the cases where their
        // values did not change.
        EXPECT_EQ(Prefs::GetInt("Level"), c.wantCur);
        EXPECT_EQ(Prefs::GetInt("LevelMax"), c.wantMax);
    }
}

TEST_F(GameManagerTest, CountersComeFromTheStoreWithDefaultsOfOne) {
    manager->LoadData();
    EXPECT_EQ(manager->curLevel, 1);
    EXPECT_EQ(manager->maxLevel, 1);
    EXPECT_FALSE(Prefs::HasKey("Level")) << "counters in range are not written back";
    Load(0);
    EXPECT_EQ(manager->LoadedMode(), "missing") << "a level 0 routes to the template branch";
}

// The expected values follow from bringing the unlocked level into 1 to 60 first and the current
// level into 1 to the unlocked level after that. For 61/124 this gives 60/60; limiting 61 against
// the raw 124 would have let it through. For 50/3 the current level drops to 3.
TEST_F(GameManagerTest, StoredCountersAreClampedIntoTheCampaignAndStoredBack) {
    struct Case {
        const char* name;
        int level, levelMax;
        int wantCur, wantMax;
    };
    // The two ends of the int range catch arithmetic that would overflow on the stored number
    // before it is limited.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    manager->limitLevel = 60;
    for (Case c :
         {Case{"InRange", 7, 9, 7, 9}, Case{"LevelZero", 0, 12, 1, 12},
          Case{"LevelAboveTheUnlocked", 50, 3, 3, 3}, Case{"UnlockedPastTheLastLevel", 61, 124, 60, 60},
          Case{"UnlockedNearTheIntegerLimit", 5, kMax, 5, 60},
          Case{"BothAtTheLowestInteger", kMin, kMin, 1, 1}, Case{"LastLevel", 60, 60, 60, 60}}) {
        SCOPED_TRACE(c.name);
        // Both keys are written for each case, because the previous LoadData stored its corrected
        // values under the same names.
        Prefs::SetInt("Level", c.level);
        Prefs::SetInt("LevelMax", c.levelMax);
        manager->LoadData();
        EXPECT_EQ(manager->curLevel, c.wantCur);
        EXPECT_EQ(manager->maxLevel, c.wantMax);
        EXPECT_EQ(Prefs::GetInt("Level"), c.wantCur);
        EXPECT_EQ(Prefs::GetInt("LevelMax"), c.wantMax);
    }
}

TEST_F(GameManagerTest, LeavingATemplateLevelHidesItButABoardLevelIsLeftAlone) {
    Load(5);
    manager->BackGamePlayToMain();
    // The copy is hidden but still exists, so lvPlaying can be followed here.
    EXPECT_FALSE(manager->lvPlaying->activeSelf());

    // With a board level there is no copy, so going back to the menu has to cope with an empty
    // lvPlaying as well as leave the board shown.
    Load(30);
    board->SetActive(true);
    manager->BackGamePlayToMain();
    EXPECT_TRUE(board->activeSelf());
    EXPECT_FALSE(manager->lvPlaying);
}

TEST_F(GameManagerTest, AFightLeftRunningBehindTheMainMenuCannotEndTheLevel) {
    // Past the last level the content stays on screen behind the menu, early levels too.
    manager->lvBefore = manager->limitLevel;
    Load(5);
    RoutePoint* start = LevelController::Ins->lstPointAll[0].Get();
    // Starts the losing sequence directly, without a fight, so that it is under way at the moment
    // the player goes back to the menu.
    start->StartCoroutine(start->LoseRoutine());
    manager->BackGamePlayToMain();
    EXPECT_TRUE(manager->lvPlaying->activeSelf()) << "the content stays until the next load";
    // Three seconds of frames let a sequence that is still alive do its work. The result has to
    // stay Left and not turn into Lost.
    Run(3);
    EXPECT_EQ(LevelController::Ins->result, LevelController::Result::Left);
    // The content is still active behind the menu, so its touch areas must be off or a tap could
    // start a move there.
    EXPECT_FALSE(start->TouchAreaOn());
    for (const auto& point : LevelController::Ins->lstPointAll) {
        EXPECT_FALSE(point->TouchAreaOn());
    }
}

TEST_F(GameManagerTest, AChaseLeftRunningBehindTheMainMenuCannotEndTheLevel) {
    Load(41);
    ChaseLevel* zone = ChaseLevel::Ins;
    ASSERT_NE(zone, nullptr);
    zone->CheckTarGet();
    manager->BackGamePlayToMain();
    // Unlike in the fight test, lvBefore is not changed here, and the copy of level 41 is still
    // expected to stay active.
    EXPECT_TRUE(manager->lvPlaying->activeSelf()) << "the content stays until the next load";
    // Long enough for a chase that kept running to overwrite Left with another result.
    Run(15);
    EXPECT_EQ(zone->result, ChaseLevel::Result::Left);
}

TEST_F(GameManagerTest, ReplacedLevelStopsAtOnceSoItsSequencesCannotEndTheNewOne) {
    Load(1);
    RoutePoint* start = LevelController::Ins->lstPointAll[0].Get();
    start->StartCoroutine(start->LoseRoutine());
    // Loads the same number again, so nothing but the fresh copy tells the two levels apart. Ins
    // now refers to the new controller, and a sequence surviving from the old copy could end the
    // wrong level through it.
    Load(1);
    Run(3);
    EXPECT_EQ(LevelController::Ins->result, LevelController::Result::Playing);
}

// Gives each test an empty Map folder to fill with its own level files. The process id in the
// folder name keeps test programs running at the same time out of each other's files.
class MissingLevelTest : public GameManagerTest {
  protected:
    // The data root changes after the base set-up, so the parts are built with the usual data and
    // later loads read from the temporary folder.
    void SetUp() override {
        GameManagerTest::SetUp();
        root = fs::temp_directory_path() / ("zorvex-route-" + std::to_string(::getpid()));
        fs::create_directories(root / "Map");
        SetDataRoot(root.string());
    }
    // The base tear-down drops the engine and resets the data root first, so the folder is no
    // longer in use when it is deleted.
    void TearDown() override {
        GameManagerTest::TearDown();
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next Load. Writing the same name twice replaces the file.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Map" / name) << text;
    }

    fs::path root;
};

// Level 3 is valid JSON with a kind the loader does not know, level 4 is not JSON, and level 19
// has no file at all. All three must end in the same state.
TEST_F(MissingLevelTest, MissingOrBrokenFileMakesNoCopyButTheLevelStillStarts) {
    Write("Level3.json", R"({"points": [{"kind": "Dragon", "army": 1, "pos": [0, 0]}]})");
    Write("Level4.json", "{ not json");
    for (int n : {3, 4, 19}) {
        SCOPED_TRACE(n);
        // Emptied for each level, so a matching line must come from this load and not from the
        // previous one.
        logLines.clear();
        Load(n);
        EXPECT_FALSE(manager->lvPlaying);
        EXPECT_EQ(manager->LoadedMode(), "missing");
        EXPECT_TRUE(Logged("Map/Level" + std::to_string(n) + ".json"));
        EXPECT_TRUE(EventSent("StartLevel_" + std::to_string(n)));
        if (n == 3) {
            EXPECT_TRUE(Logged("unknown kind 'Dragon'"));
        }
    }
}

TEST_F(MissingLevelTest, TheModeAFileNamesPicksItsLoader) {
    // Read from the source tree because the data root now points at the temporary folder.
    std::ifstream shipped(std::string(ZORVEX_SOURCE_DIR) + "/data/Map/Level1.json");
    nlohmann::json route = nlohmann::json::parse(shipped);
    // Level 2 gets the shipped document as it stands and level 3 the same document with its mode
    // set to route; both must reach the route loader.
    Write("Level2.json", route.dump());
    route["mode"] = "route";
    Write("Level3.json", route.dump());
    Write("Level5.json", R"({"mode": "lantern", "lamps": 3})");
    Write("Level6.json", R"({"mode": "maze"})");
    std::vector<std::string> asked;
    // The loader gets the path without its extension and the parsed document, so a file with 3
    // lamps is recorded as Map/Level5:3. The copy takes the name of the returned prefab, Lantern,
    // instead of Level5.
    RegisterMapModeLoader("lantern", [&asked](const std::string& path, const nlohmann::json& document) {
        asked.push_back(path + ":" + document["lamps"].dump());
        return MakePrefab("Lantern", [](GameObject&) {});
    });

    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        Load(n);
        EXPECT_EQ(manager->LoadedMode(), "route");
    }
    Load(5);
    ASSERT_TRUE(manager->lvPlaying);
    EXPECT_EQ(manager->lvPlaying->name, "Lantern");
    EXPECT_EQ(asked, std::vector<std::string>{"Map/Level5:3"});
    Load(6);
    EXPECT_FALSE(manager->lvPlaying);
    EXPECT_TRUE(Logged("data/Map/Level6.json: no loader for mode 'maze'"));
}

// Level files a hostile tester writes, through the game's own loader: each is refused with a line that names
// the file and the fault, and the level starts without content.
TEST_F(MissingLevelTest, HostileFilesAreRefusedWithTheirFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // The brackets balance, so depth is the one fault. At 200,000 characters the text is also
    // expected to stay below the size limit, since these cases look for the nesting message.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"ModeNestedDeeply", R"({"mode":)" + deep + "}", "nested deeper than 64"},
        {"PointsNestedDeeply", R"({"points":[{"kind":"User","pos":[0,0],"connect":)" + deep + "}]}",
         "nested deeper than 64"},
        {"ModeNotText", R"({"mode":{"zone":1},"points":[]})", "mode: must be a text"},
        {"LargerThanAnyLevel", R"({"points":[)" + std::string(1 << 20, ' ') + "]}", "larger than"},
    };
    // Each case has a level number and file of its own, 2 to 5, all in the range that loads from a
    // template.
    int level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Level" + std::to_string(level) + ".json", c.text);
        logLines.clear();
        Load(level);
        EXPECT_FALSE(manager->lvPlaying);
        EXPECT_TRUE(Logged("Map/Level" + std::to_string(level) + ".json"));
        EXPECT_TRUE(Logged(c.says));
        ++level;
    }
}

}  // namespace
}  // namespace zx::test
