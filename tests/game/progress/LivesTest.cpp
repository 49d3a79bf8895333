// Lives: a loss, the restore loop while playing, lives owed for the time the game was closed, the timer text.
#include "core/DateText.h"
#include "engine/canvas/UI.h"
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

// Checks the count of lives, the countdown label and the stored values as the fake clock moves.
// Each test writes the saved state, builds the manager and steps one frame, on which the lives
// load; after that it spends lives with UseEnergy and lets time pass with Run. The numbers rest on
// a cap of 5 lives and 600 seconds for each life. A test needing a second saved state tears the
// fixture down and sets it up again, because the load happens at the start.
class LivesTest : public RouteFixture {
  protected:
    // The manager as the home scene makes it, with its labels; the lives load on the first frame.
    void Start(int stored, const std::string& nextText, const std::string& lastText) {
        Prefs::SetInt("TotalEnergy", stored);
        Prefs::SetString("NextEnergyTime", nextText);
        Prefs::SetString("LastAddedTime", lastText);
        BuildParts();
        // The labels must be in place before the first frame, which already writes the count and
        // the timer text to them.
        manager->textEnergyGp = NewObject("Energy")->AddComponent<Text>();
        manager->textTimerLose = NewObject("Timer")->AddComponent<Text>();
        // The first frame without moving the clock, so times stored in whole seconds stay exact.
        engine->Step(kDt);
    }
    std::string Shown() const { return manager->textTimerLose->text; }
    static std::string Stamp(const DateTime& time) { return DateText::FormatGeneral(time); }
};

TEST_F(LivesTest, ALossAtTheCapStartsTheTimerFromNow) {
    Start(5, "", "");
    EXPECT_EQ(Shown(), "Lives");
    EXPECT_FALSE(manager->restoring);
    // Taken before the loss; the clock moves only with frames, so the due time is exactly 600 s
    // after this value.
    DateTime lossAt = Clock::Now();
    manager->UseEnergy();
    EXPECT_EQ(manager->totalEnergy, 4);
    EXPECT_EQ(manager->textEnergyGp->text, "4");
    EXPECT_EQ(manager->nextEnergyTime, lossAt.AddSeconds(600));
    EXPECT_EQ(Shown(), "0:10:00");
    // Seven seconds off ten minutes leave 0:09:53.
    Run(7);
    EXPECT_EQ(Shown(), "0:09:53");
    EXPECT_EQ(Prefs::GetInt("TotalEnergy"), 4);
    EXPECT_EQ(Prefs::GetString("NextEnergyTime"), Stamp(lossAt.AddSeconds(600)));
}

TEST_F(LivesTest, ASecondLossDoesNotMoveTheDueTime) {
    Start(5, "", "");
    manager->UseEnergy();
    DateTime due = manager->nextEnergyTime;
    Run(100);
    manager->UseEnergy();
    EXPECT_EQ(manager->totalEnergy, 3);
    EXPECT_EQ(manager->nextEnergyTime, due);
    // Steps the engine without advancing the clock, so the label catches up while exactly 600 -
    // 100 = 500 s remain, shown as 0:08:20.
    engine->Step(kDt);
    EXPECT_EQ(Shown(), "0:08:20");
}

TEST_F(LivesTest, ALifeComesBackWhenDueAndTheLoopEndsAtTheCap) {
    Start(5, "", "");
    manager->UseEnergy();
    // Stops one second short of the 600 s; the next two seconds cross the due time.
    Run(599);
    EXPECT_EQ(manager->totalEnergy, 4);
    Run(2);
    EXPECT_EQ(manager->totalEnergy, 5);
    EXPECT_EQ(Shown(), "Lives");
    EXPECT_FALSE(manager->restoring);
}

// One life is owed at the due time and another for each full 600 s after it. At 1500 s past due
// that is 1 + 2 = 3, taking 2 to the cap of 5. At 300 s past due it is one life, with 300 s left
// to the next.
TEST_F(LivesTest, LivesOwedWhileClosedAreAddedAtStart) {
    struct Case {
        const char* name;
        int stored;
        // A negative value puts the due time in the future.
        double dueSecondsAgo;
        int want;
        const char* timer;
    };
    for (Case c : {Case{"25 min past due, 2 of 5", 2, 25 * 60, 5, "Lives"},
                   Case{"5 min past due, 2 of 5", 2, 5 * 60, 3, "0:05:00"},
                   Case{"not yet due", 2, -90, 2, "0:01:30"}}) {
        SCOPED_TRACE(c.name);
        // A new engine and a new manager for each case; gtest's own tear-down closes the last one.
        TearDown();
        SetUp();
        DateTime now = Clock::Now();
        Start(c.stored, Stamp(now.AddSeconds(-c.dueSecondsAgo)),
              Stamp(now.AddSeconds(-c.dueSecondsAgo - 600)));
        EXPECT_EQ(manager->totalEnergy, c.want);
        EXPECT_EQ(Shown(), c.timer);
        EXPECT_EQ(manager->textEnergyGp->text, std::to_string(c.want));
    }
}

// The hours run on past 24 and no day part appears, so 26 hours read 26:00:00.
TEST_F(LivesTest, TimerShowsWholeHoursBeyondADay) {
    Start(0, Stamp(Clock::Now().AddHours(26)), "");
    EXPECT_EQ(Shown(), "26:00:00");
    EXPECT_EQ(manager->totalEnergy, 0);
}

TEST_F(LivesTest, EmptyOrUnreadableStoredTimesReadAsNow) {
    DateTime now = Clock::Now();
    EXPECT_EQ(GameManager::StringToDate(""), now);
    EXPECT_EQ(GameManager::StringToDate("the day after tomorrow"), now);
    EXPECT_EQ(GameManager::StringToDate(Stamp(now.AddSeconds(-30))), now.AddSeconds(-30));
    EXPECT_EQ(GameManager::AddDuration(now, 90), now.AddSeconds(90));
}

TEST_F(LivesTest, NoLivesLeftStaysAtZeroAndAStoredCountAboveTheCapIsKept) {
    Start(0, Stamp(Clock::Now().AddSeconds(300)), "");
    manager->UseEnergy();
    EXPECT_EQ(manager->totalEnergy, 0);

    TearDown();
    SetUp();
    // Seven is above the cap of 5. The count is kept, and after one loss the 6 left are still
    // above the cap, so no countdown starts.
    Start(7, "", "");
    EXPECT_EQ(manager->totalEnergy, 7);
    EXPECT_EQ(Shown(), "Lives");
    EXPECT_FALSE(manager->restoring);
    manager->UseEnergy();
    Frames(1);
    EXPECT_EQ(manager->totalEnergy, 6);
    EXPECT_EQ(Shown(), "Lives");
}

}  // namespace
}  // namespace zx::test
