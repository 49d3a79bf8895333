// The army a path collects: the counting number, the progress bar, the hero's growth and the flying effects.
#include <gtest/gtest.h>

#include "game/board/BoardFixture.h"

namespace zx::boardtest {
namespace {

class BoardArmyTest : public BoardTest {};

TEST_F(BoardArmyTest, TwoQuickChangesEndOnTheTrueArmy) {
    // The first change counts 20 steps; a second one a frame later must not be overtaken by it.
    WriteBoard(22, 1, {Army(0, 0, 20, true), Army(100, 0, 1), Army(200, 0, 4)});
    Play(22);
    Press(0);
    Enter(1);
    Seconds(1);
    EXPECT_EQ(Group()->armyUser, 21);
    EXPECT_EQ(ArmyText(), "21");

    Enter(2);
    Enter(1);  // straight back: +4 then -4
    Seconds(1);
    EXPECT_EQ(Group()->armyUser, 21);
    EXPECT_EQ(ArmyText(), "21");
}

TEST_F(BoardArmyTest, TheNumberCountsOneStepAFrame) {
    WriteBoard(22, 1, {Army(0, 0, 5, true), Army(100, 0, 1)});
    Play(22);
    Press(0);
    EXPECT_EQ(ArmyText(), "1");
    Frames(2);
    EXPECT_EQ(ArmyText(), "3");
    Frames(5);
    EXPECT_EQ(ArmyText(), "5");
}

TEST_F(BoardArmyTest, BarAndHeroFollowTheShareOfTheBoardCollected) {
    // The decoration's army does not count towards what the board offers.
    nlohmann::json decor = Decor(0, 100);
    decor["numArmy"] = 50;
    WriteBoard(22, 1, {Army(0, 0, 6, true), Army(100, 0, 2), decor});
    Play(22);
    EXPECT_EQ(Group()->totalCanTake, 8);
    EXPECT_EQ(view->txtArmyBoss->text, "1");
    Press(0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(view->progressUser->fillAmount, 0.75f);
    EXPECT_NEAR(HeroScale(), 0.45f, 1e-6);
    Enter(1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(view->progressUser->fillAmount, 1);
    EXPECT_NEAR(HeroScale(), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(view->user->transform().localScale.z, 0);
    EXPECT_FLOAT_EQ(view->groupProgress->transform.localScale.x, 1);  // the pulse settles back
}

TEST_F(BoardArmyTest, EachJoinFliesAnArmyEffectThatLandsOnTheNumber) {
    WriteBoard(22, 1, {Army(0, 0, 3, true), Army(100, 0, 2)});
    Play(22);
    Press(0);
    Enter(1);
    auto effects = [this](int i) { return Button(i).gameObject->Find("EffArmy"); };
    ASSERT_NE(effects(0), nullptr);
    ASSERT_NE(effects(1), nullptr);
    Vector3 target = view->txtArmyUser->transform().Position();
    Vector3 midway = effects(1)->transform.Position();
    EXPECT_GT(Vector3::Distance(midway, target), 1);
    Seconds(0.6);
    EXPECT_EQ(effects(0), nullptr);
    EXPECT_EQ(effects(1), nullptr);
    EXPECT_EQ(Plays(12), 2);
}

TEST_F(BoardArmyTest, FlightArrivesAtTheEndAndRunsItsCallback) {
    WriteBoard(22, 1, {Army(0, 0, 3, true)});
    Play(22);
    BoardButton& button = Button(0);
    Ref<GameObject> mover = NewObject("Mover");
    Vector3 landed;
    int calls = 0;
    Ref<GameObject> watch = mover;
    button.StartCoroutine(button.FollowArcEff(mover, {0, 0}, {300, 0}, -5, 0.5f, [&] {
        ++calls;
        landed = watch ? watch->transform.Position() : Vector3(-1, -1, -1);
    }));
    EXPECT_FLOAT_EQ(mover->transform.Position().x, 0);
    Seconds(0.25);
    EXPECT_NEAR(Vector3::Distance(mover->transform.Position(), {150, 0, 0}), 150, 0.01);
    EXPECT_EQ(calls, 0);
    Seconds(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(landed.x, 300);
    EXPECT_FLOAT_EQ(landed.y, 0);
    Frames(1);
    EXPECT_FALSE(mover);
}

TEST_F(BoardArmyTest, TheTutorialHandRunsFromTheFirstButtonToTheThird) {
    WriteBoard(21, 1, {Army(0, -100, 6, true), Army(0, 0, 3), Army(0, 100, 5)});
    Play(21);
    Image* hand = Group()->tutMode3.Get();
    EXPECT_NEAR(hand->transform().localPosition.y, -150, 10);  // placed, and one frame into its move
    Seconds(1.1);
    EXPECT_NEAR(hand->transform().localPosition.y, 50, 0.01);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(hand->color.a, 0);
    Seconds(0.4);  // the next turn, two seconds after the first
    EXPECT_FLOAT_EQ(hand->color.a, 1);
    Enter(1);  // a finger on the board without a press still leaves the hand running
    EXPECT_FLOAT_EQ(hand->color.a, 1);
}

TEST_F(BoardArmyTest, OtherBoardsShowNoHand) {
    WriteBoard(22, 1, {Army(0, -100, 6, true), Army(0, 0, 3), Army(0, 100, 5)});
    Play(22);
    Seconds(2.5);
    EXPECT_FLOAT_EQ(Group()->tutMode3->color.a, 0);
}

}  // namespace
}  // namespace zx::boardtest
