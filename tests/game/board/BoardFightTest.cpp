// The commit and the fight it starts: who wins, what the fighters and the camera do, and the result screen
// nine seconds after the commit whatever the animations do.
#include <gtest/gtest.h>

#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "game/board/BoardFixture.h"

namespace zx::boardtest {
namespace {

class BoardFightTest : public BoardTest {};

TEST_F(BoardFightTest, ResultScreenComesNineSecondsAfterTheCommit) {
    struct Case {
        const char* name;
        int armyBoss;       // the path collects 7
        float clipSeconds;  // every fighter animation's length; 0 for fighters without skeletons
        bool win;
    };
    const Case cases[] = {
        {"win, no skeletons", 6, 0, true},
        {"equal armies lose", 7, 0, false},
        {"win, short clips", 6, 0.05f, true},
        {"lose, short clips", 8, 0.05f, false},
        {"win, clips longer than the fight", 6, 30, true},
        {"lose, clips longer than the fight", 9, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonData::ClearCache();
        if (c.clipSeconds > 0) {
            WriteFighters(c.clipSeconds);
        } else {
            std::filesystem::remove_all(data.File("skeletons"));
        }
        WriteBoard(22, c.armyBoss, {Army(0, 0, 3, true), Army(100, 0, 4), Army(200, 0, 50)});
        Resources::ClearCache();
        Play(22);
        Press(0);
        Enter(1);
        Release();
        double committed = Time::time;
        ASSERT_TRUE(Group()->isComplete);
        while (Time::time < committed + 8.95) {
            Frames(1);
        }
        EXPECT_FALSE(Shown(ui->panelWin));
        EXPECT_FALSE(Shown(ui->panelLose));
        Seconds(0.1);
        EXPECT_EQ(Shown(ui->panelWin), c.win);
        EXPECT_EQ(Shown(ui->panelLose), !c.win);
    }
}

TEST_F(BoardFightTest, LeavingForTheMainMenuMidFightShowsNoResultScreen) {
    std::filesystem::remove_all(data.File("skeletons"));
    WriteBoard(22, 6, {Army(0, 0, 3, true), Army(100, 0, 4), Army(200, 0, 50)});
    Resources::ClearCache();
    Play(22);
    Press(0);
    Enter(1);
    Release();
    ASSERT_TRUE(Group()->isComplete);
    Seconds(3);
    ui->BtnMainClick();
    Seconds(8);
    EXPECT_TRUE(Shown(ui->panelMain));
    EXPECT_FALSE(Shown(ui->panelWin));
    EXPECT_FALSE(Shown(ui->panelLose));
}

TEST_F(BoardFightTest, TheFightClosesInAndTheLoserFalls) {
    WriteFighters(0.4f);
    WriteBoard(22, 6, {Army(0, 0, 3, true), Army(100, 0, 4)});
    Play(22);
    Vector3 bossAt = view->boss->transform().localPosition;
    Vector3 heroAt = view->user->transform().localPosition;
    Press(0);
    Enter(1);
    Release();
    EXPECT_EQ(Plays(6), 1);
    EXPECT_EQ(view->user->Current(0)->animation, "win");
    EXPECT_TRUE(view->effFight->gameObject->activeSelf());
    Seconds(1.5);
    EXPECT_EQ(view->boss->Current(0)->animation, "walk");
    Seconds(1.0);  // 2.5 s: both have stepped half a unit towards each other
    EXPECT_NEAR(view->boss->transform().localPosition.x, bossAt.x - 0.5f, 1e-4);
    EXPECT_NEAR(view->user->transform().localPosition.x, heroAt.x + 0.5f, 1e-4);
    EXPECT_EQ(view->boss->Current(0)->animation, "attack");
    EXPECT_EQ(Plays(13), 1);
    EXPECT_EQ(Plays(0) + Plays(1) + Plays(2), 1);
    Seconds(0.6);  // 3.1 s: the camera and the board have arrived
    const Camera& camera = engine->MainCamera();
    EXPECT_NEAR(camera.orthographicSize, 4, 1e-4);
    EXPECT_NEAR(camera.position.y, view->boss->transform().Position().y, 1e-4);
    EXPECT_NEAR(view->lvPlaying->transform.localPosition.y, BoardView::kBoardFightY, 1e-3);
    Seconds(2.0);  // 5.1 s: the outcome
    EXPECT_EQ(view->boss->Current(0)->animation, "die");
    EXPECT_EQ(view->user->Current(0)->animation, "win");
    EXPECT_EQ(Plays(7), 1);
    EXPECT_EQ(Plays(8), 1);
}

TEST_F(BoardFightTest, TheLoseOutcomePlaysNoSoundOfItsOwn) {
    WriteFighters(0.4f);
    WriteBoard(22, 7, {Army(0, 0, 3, true), Army(100, 0, 4)});
    Play(22);
    Press(0);
    Enter(1);
    Release();
    Seconds(5.1);
    EXPECT_EQ(view->user->Current(0)->animation, "die");
    EXPECT_EQ(view->boss->Current(0)->animation, "idle");
    EXPECT_EQ(Plays(6), 1);
    EXPECT_EQ(Plays(7), 0);
    EXPECT_EQ(Plays(8), 0);
}

TEST_F(BoardFightTest, TheHeroCombosThroughSixAttacks) {
    WriteFighters(0.1f);
    WriteBoard(22, 6, {Army(0, 0, 3, true), Army(100, 0, 4)});
    Play(22);
    Press(0);
    Enter(1);
    Release();
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        auto entry = view->user->Current(0);
        if (entry && entry->animation.rfind("attack", 0) == 0 &&
            (seen.empty() || seen.back() != entry->animation)) {
            seen.push_back(entry->animation);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"attack 1", "attack 2", "attack 3", "attack 1", "attack 2",
                                              "attack 3"}));
}

TEST_F(BoardFightTest, ReplayAfterAFightStartsAFreshBoard) {
    WriteFighters(0.4f);
    WriteBoard(22, 6, {Army(0, 0, 3, true), Army(100, 0, 4)});
    Play(22);
    Vector3 heroAt = view->user->transform().Position();
    Press(0);
    Enter(1);
    Release();
    Seconds(3);  // mid-fight, fighters still walking or striking
    ui->BtnReplayGameClick();
    Seconds(0.5);
    ASSERT_NE(Group(), nullptr);
    EXPECT_FALSE(Group()->isComplete);
    EXPECT_TRUE(Group()->lstBtnCharChoose.empty());
    EXPECT_EQ(Group()->armyUser, 0);
    EXPECT_EQ(ArmyText(), "0");
    EXPECT_FALSE(Button(0).isChoose);
    EXPECT_FLOAT_EQ(HeroScale(), BoardView::kHeroStartScale);
    EXPECT_NEAR(view->user->transform().Position().x, heroAt.x, 1e-4);
    EXPECT_EQ(view->user->Current(0)->animation, "idle");
    EXPECT_FALSE(view->effFight->gameObject->activeSelf());
    Vector3 placed = view->lvPlaying->transform.localPosition;
    EXPECT_FLOAT_EQ(placed.y, BoardView::kBoardY);
    EXPECT_FLOAT_EQ(engine->MainCamera().orthographicSize, 5);
    Seconds(9);  // the stopped fight never reports
    EXPECT_FALSE(Shown(ui->panelWin));
}

// The two numbers as the armies clash: both run down together by the smaller army, so the winner keeps what
// survives and the loser is left with nothing; an army of nothing or less has nothing to clash.
struct ClashCase {
    const char* name;
    int armyBoss;
    int first, second;  // the armies of the two buttons of the path
    const char *heroEnds, *bossEnds;
    bool won;
};

class BoardClashTest : public BoardTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(BoardClashTest, BothNumbersRunDownByTheSmallerArmy) {
    const ClashCase& c = GetParam();
    WriteFighters(0.4f);
    // A third button, off the path, keeps the board's army above nothing.
    WriteBoard(22, c.armyBoss, {Army(0, 0, c.first, true), Army(100, 0, c.second), Army(0, 100, 10)});
    Play(22);
    Press(0);
    Enter(1);
    Release();
    Seconds(1.9);  // the fighters have not met yet
    std::string hero = std::to_string(c.first + c.second);
    EXPECT_EQ(view->txtArmyBoss->text, std::to_string(c.armyBoss));
    // From the close-in the hero's number stands over him too, beside the boss's.
    Text* overHero = view->txtArmyUserFight.Get();
    ASSERT_TRUE(overHero && overHero->gameObject->activeSelf());
    EXPECT_NEAR(std::stoi(overHero->text), std::stoi(ArmyText()), 2)
        << "the bar's count, a frame behind at most";
    Vector2 heroOnCanvas = EventSystem::ScreenToCanvas(
        Engine::Get().MainCamera().WorldToScreenPoint(view->user->transform().Position()));
    EXPECT_NEAR(overHero->gameObject->transform.localPosition.x, heroOnCanvas.x, 10)
        << "a frame behind at most";
    EXPECT_GT(overHero->gameObject->transform.localPosition.y, heroOnCanvas.y);
    EXPECT_LT(overHero->gameObject->transform.localPosition.x,
              view->txtArmyBoss->gameObject->transform.localPosition.x);
    Seconds(0.4);  // 2.3 s: the clash has begun; both numbers have lost the same
    EXPECT_EQ(c.first + c.second - std::stoi(ArmyText()), c.armyBoss - std::stoi(view->txtArmyBoss->text));
    Seconds(0.9);  // 3.2 s: half way through the clash
    if (c.heroEnds != hero) {
        int midHero = std::stoi(ArmyText());
        EXPECT_LT(midHero, c.first + c.second);
        EXPECT_GT(midHero, std::stoi(c.heroEnds));
        EXPECT_EQ(c.first + c.second - midHero, c.armyBoss - std::stoi(view->txtArmyBoss->text));
    }
    Seconds(1.6);  // 4.8 s: the clash is over, the outcome not yet shown
    EXPECT_EQ(ArmyText(), c.heroEnds);
    EXPECT_EQ(overHero->text, c.heroEnds);
    EXPECT_EQ(view->txtArmyBoss->text, c.bossEnds);
    EXPECT_EQ(Group()->armyUser, c.first + c.second) << "the army itself is what the path took";
    Seconds(4.5);
    EXPECT_EQ(Shown(ui->panelWin), c.won);
    EXPECT_EQ(Shown(ui->panelLose), !c.won);
    EXPECT_EQ(ArmyText(), c.heroEnds);
}

const ClashCase kClashes[] = {
    {"AWinLeavesTheSurvivors", 6, 3, 4, "1", "0", true},
    {"ALossLeavesTheBossTheRest", 9, 3, 4, "0", "2", false},
    {"ATieLeavesNothingOnEitherSide", 7, 3, 4, "0", "0", false},
    // The last button's count up (a frame a unit) is still running when the fighters meet.
    {"ABigArmyRunsDownInAFewSteps", 100, 150, 160, "210", "0", true},
    {"AnArmyBelowNothingHasNothingToClash", 6, 3, -5, "-2", "6", false},
};

INSTANTIATE_TEST_SUITE_P(Armies, BoardClashTest, ::testing::ValuesIn(kClashes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::boardtest
