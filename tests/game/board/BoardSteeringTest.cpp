// The path rules of the board: who may start it, who joins it, stepping back, and the cancel on release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/board/BoardFixture.h"

namespace zx::boardtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One pair of positions and whether they touch; the name only labels a failure.
struct NeighbourCase {
    const char* name;
    Vector3 a, b;
    bool touch;
};

TEST(BoardNeighbours, SameRowOrColumnWithinOneHundred) {
    // The pairs bracket two limits. Along the line, a gap of 100 still touches and 100.5 does not;
    // across it, an offset of 0.05 still counts as one column and 0.1 does not, even with the
    // buttons only 50 apart.
    const NeighbourCase cases[] = {
        {"column below", {0, 0, 0}, {0, -100, 0}, true},
        {"column just short of 100", {0, 0, 0}, {0, 99.5f, 0}, true},
        {"column past 100", {0, 0, 0}, {0, 100.5f, 0}, false},
        {"row at 100", {0, 0, 0}, {100, 0, 0}, true},
        {"row two steps", {0, 0, 0}, {-200, 0, 0}, false},
        {"diagonal", {0, 0, 0}, {100, 100, 0}, false},
        {"nearly one column", {0, 0, 0}, {0.05f, 100, 0}, true},
        {"columns 0.1 apart", {0, 0, 0}, {0.1f, 50, 0}, false},
    };
    for (const NeighbourCase& c : cases) {
        EXPECT_EQ(BoardButton::AreNeighbours(c.a, c.b), c.touch) << c.name;
        // The rule must not depend on which button is last on the path, so each pair is also tried
        // the other way round.
        EXPECT_EQ(BoardButton::AreNeighbours(c.b, c.a), c.touch) << c.name << " (reversed)";
    }
}

class BoardSteeringTest : public BoardTest {};

// A drag from the start button over a row: each case lays the row and says which indices end on the path.
TEST_F(BoardSteeringTest, DragJoinsOnlyNeighboursOfTheLastButton) {
    // `enters` lists the buttons the held finger visits after pressing button 0; `path` is what
    // must remain chosen, in order.
    struct Case {
        const char* name;
        std::vector<nlohmann::json> buttons;
        std::vector<int> enters;
        std::vector<int> path;
    };
    const Case cases[] = {
        {"column at 100 joins", {Army(0, 0, 2, true), Army(0, 100, 3)}, {1}, {0, 1}},
        {"diagonal refused", {Army(0, 0, 2, true), Army(100, 100, 3)}, {1}, {0}},
        {"decoration 100 away adds nothing, the one beyond is 200 away",
         {Army(0, 0, 2, true), Decor(100, 0), Army(200, 0, 3)},
         {1, 2},
         {0}},
        {"decoration between buttons 100 apart",
         {Army(0, 0, 2, true), Decor(50, 0), Army(100, 0, 3)},
         {1, 2},
         {0, 2}},
        {"a start button crossed joins like any other",
         {Army(0, 0, 2, true), Army(100, 0, 3, true), Army(200, 0, 4)},
         {1, 2},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBoard(22, 1, c.buttons);
        // Each case rewrites the file of level 22, so the board loaded for the case before has to
        // be dropped before Play.
        Resources::ClearCache();
        Play(22);
        Press(0);
        for (int i : c.enters) {
            Enter(i);
        }
        EXPECT_THAT(Path(), ElementsAreArray(c.path));
        // The expected army is summed from the path: {0, 2} in the fourth case gives 2 + 3 = 5. A
        // decoration has no numArmy, so its index must not stand in `path`.
        int army = 0;
        for (int i : c.path) {
            army += c.buttons[i]["numArmy"].get<int>();
        }
        EXPECT_EQ(Group()->armyUser, army);
        // Buttons off the path are checked too, so one that was refused but left marked as chosen
        // fails here.
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            bool onPath = std::find(c.path.begin(), c.path.end(), int(i)) != c.path.end();
            EXPECT_EQ(Button(int(i)).isChoose, onPath) << "button " << i;
        }
    }
}

TEST_F(BoardSteeringTest, StepsBackOnlyOntoTheOneBeforeTheLast) {
    WriteBoard(22, 1, {Army(0, 0, 2, true), Army(100, 0, 3), Army(200, 0, 4), Army(300, 0, 5)});
    Play(22);
    Press(0);
    Enter(1);
    Enter(2);
    Enter(3);
    ASSERT_THAT(Path(), ElementsAre(0, 1, 2, 3));

    // Two steps back, reached from off the board: a finger sliding along the row would cross 2 first.
    MoveAway();
    // Button 1 is already on the path but two places behind the last, so entering it neither cuts
    // the path back nor adds it twice.
    Enter(1);
    EXPECT_THAT(Path(), ElementsAre(0, 1, 2, 3));
    MoveAway();
    Enter(3);  // back onto the last button itself
    EXPECT_THAT(Path(), ElementsAre(0, 1, 2, 3));

    // Button 2 is the one before the last, so entering it drops button 3 and its army: 14 - 5 = 9.
    Enter(2);
    EXPECT_THAT(Path(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Group()->armyUser, 9);
    EXPECT_FALSE(Button(3).isChoose);
    // Button 3 is no start, so it falls back to the plain sprite; the next test covers a start
    // button, which gets its own sprite back.
    EXPECT_EQ(Button(3).imgBtn->sprite, Button(3).spriteNone);

    Enter(1);
    EXPECT_THAT(Path(), ElementsAre(0, 1));
    Enter(2);  // forward again
    EXPECT_THAT(Path(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Group()->armyUser, 9);
}

TEST_F(BoardSteeringTest, SteppingBackOffACrossedStartButtonShowsItAsAStartAgain) {
    WriteBoard(22, 1, {Army(0, 0, 2, true), Army(100, 0, 3, true)});
    Play(22);
    Press(0);
    Enter(1);
    Enter(0);
    EXPECT_THAT(Path(), ElementsAre(0));
    EXPECT_EQ(Button(1).imgBtn->sprite, Button(1).spriteStart);
}

// It says so: a bump, a shake of the pressed button, and the start button swelling to show the way.
TEST_F(BoardSteeringTest, PressOnAButtonThatIsNotAStartChoosesNothingAndShowsTheStart) {
    WriteBoard(22, 1, {Army(0, 0, 2, true), Army(100, 0, 3), Army(200, 0, 4)});
    Play(22);
    // The shake moves the button sideways, so its resting place is noted before the press.
    float x = Button(1).transform().localPosition.x;
    Press(1);
    EXPECT_EQ(Plays(14), 1);
    float widest = 0;
    float swell = 1;
    // The peaks are collected over 15 frames, a quarter of a second, because the test does not
    // depend on the frame in which either one falls.
    for (int frame = 0; frame < 15; ++frame) {
        widest = std::max(widest, std::abs(Button(1).transform().localPosition.x - x));
        swell = std::max(swell, Button(0).transform().localScale.x);
        Frames(1);
    }
    EXPECT_GE(widest, 10);
    EXPECT_GE(swell, 1.2f);
    // After 18 more frames both motions must have ended exactly at rest, with no leftover offset
    // or scale.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Button(1).transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(Button(0).transform().localScale.x, 1);
    // The finger is still down from the refused press, and sliding it onto the real start button
    // must not begin a path either.
    Enter(2);
    Enter(0);
    EXPECT_THAT(Path(), IsEmpty());
    EXPECT_FALSE(Group()->isChecking);
    Release();
    Seconds(0.5);
    EXPECT_FALSE(Group()->isComplete);
    EXPECT_EQ(Group()->armyUser, 0);
    EXPECT_EQ(ArmyText(), "0");
    EXPECT_EQ(Plays(12), 0);
}

TEST_F(BoardSteeringTest, TapAndReleaseOnTheStartCancelsThePress) {
    WriteBoard(21, 1, {Army(0, -100, 6, true), Army(0, 0, 3), Army(0, 100, 5)});
    Play(21);
    BoardButtonGroup* group = Group();
    Image* hand = group->tutMode3.Get();
    EXPECT_FLOAT_EQ(hand->color.a, 1);  // the tutorial hand is showing the drag

    Press(0);
    EXPECT_EQ(Button(0).imgBtn->sprite, Button(0).spriteTouch);
    // The army text and the hero's scale are read a few frames after the press, which gives them
    // time to move off their starting values.
    Frames(3);
    EXPECT_NE(ArmyText(), "0");
    EXPECT_GT(HeroScale(), BoardView::kHeroStartScale);
    Release();
    // No time passes beyond the release's own frame, so the path, the sprite and the hero's scale
    // must all be back by then.
    EXPECT_THAT(Path(), IsEmpty());
    EXPECT_FALSE(group->isChecking);
    EXPECT_FALSE(group->isComplete);
    EXPECT_EQ(group->armyUser, 0);
    EXPECT_EQ(Button(0).imgBtn->sprite, Button(0).spriteStart);
    EXPECT_FALSE(Button(0).isChoose);
    EXPECT_FLOAT_EQ(HeroScale(), BoardView::kHeroStartScale);

    // The long wait would expose a count or fill still running from the cancelled press, or the
    // hand coming back.
    Seconds(3);  // past the tutorial's next turn
    EXPECT_EQ(ArmyText(), "0");
    EXPECT_FLOAT_EQ(view->progressUser->fillAmount, 0);
    EXPECT_FLOAT_EQ(hand->color.a, 0);
    EXPECT_FALSE(Shown(ui->panelWin));
    EXPECT_FALSE(Shown(ui->panelLose));

    Press(0);  // the board still takes a new press
    EXPECT_THAT(Path(), ElementsAre(0));
}

TEST_F(BoardSteeringTest, ACommittedBoardIgnoresEveryInput) {
    WriteBoard(22, 1, {Army(0, 0, 2, true), Army(100, 0, 3), Army(200, 0, 4)});
    Play(22);
    Press(0);
    // A second button makes the difference on release: a path of one is cancelled, as in the test
    // above, while this path of two is committed.
    Enter(1);
    Release();
    ASSERT_TRUE(Group()->isComplete);
    Press(0);
    Enter(1);
    // Button 2 is next to the last button on the path and would join if the board still took
    // input; the army stays at 2 + 3 = 5.
    Enter(2);
    Release();
    EXPECT_THAT(Path(), ElementsAre(0, 1));
    EXPECT_EQ(Group()->armyUser, 5);
}

}  // namespace
}  // namespace zx::boardtest
