// The launch's daily reminders: up to 31 at 19:00 local time, their ids, keys, messages and instants.
#include <gtest/gtest.h>

#include <set>

#include "core/DateText.h"
#include "services/daily/AlarmManager.h"
#include "services/daily/NotificationController.h"
#include "tests/services/daily/DailyFixture.h"

namespace zx::test {
namespace {

// Each test sets the fake clock, runs one or more launches, then compares the fake's scheduled
// reminders with the stored keys. A launch goes through the controller's first frame, except in
// the test that calls AlarmManager directly. The fake notifications and the store outlive a
// relaunch, so a later launch meets what the earlier one left and has to replace it. Tests that
// set no clock run on the fixture's March 5th 2024 at 18:00 UTC, before 19:00, which is why they
// expect 31 reminders.
const std::vector<std::string> kTexts = {"A", "B", "C", "D"};

class DailyRemindersTest : public DailyTest {
  protected:
    // A new run whose controller, with the texts A to D, runs its first frame.
    void Launch() {
        // Has to come first: it replaces the engine, and a controller built before it would go
        // with the old one.
        Relaunch();
        {
            Engine::BuildScope scope(*engine);
            NewObject("NotificationController")->AddComponent<NotificationController>()->lstNoti = kTexts;
        }
        // The clock moves 1/60 s before the engine steps, so a launch set to 19:00 sharp schedules
        // just after the hour.
        Frames(1);
    }

    // Local wall time of each scheduled reminder by id, as "yyyy-MM-ddTHH:mm".
    std::map<int, std::string> Times() const {
        std::map<int, std::string> times;
        for (const auto& [id, n] : notifications->scheduled) {
            // Sixteen characters keep the date, hour and minute, as in "2024-03-05T19:00", and
            // drop the seconds and anything after them.
            times[id] = DateText::FormatRoundTrip(n.at.ToLocalTime()).substr(0, 16);
        }
        return times;
    }
};

struct LaunchCase {
    const char* name;
    int hour;
    int count;
    // Days from March 5th to the first reminder; it is also the number in the first stored key.
    int firstDayOffset;
};

class LaunchAt : public DailyRemindersTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchAt, SchedulesEachDayAtSevenInTheEveningWithIdsInDayOrder) {
    // At seven hours east of UTC, 19:00 local is 12:00 UTC, so mixing up the two times would show
    // in the results.
    SetClock(DateTime(2024, 3, 5, GetParam().hour, 0, 0), 7 * 60);
    Launch();

    const auto times = Times();
    ASSERT_EQ(static_cast<int>(times.size()), GetParam().count);
    for (int id = 0; id < GetParam().count; ++id) {
        // Ids count from 0 whatever the first day is, while keys carry the day offset. Launched at
        // 20:00, id 0 is March 6th under ALARM_DailyAlarm1 and id 29 is April 4th under
        // ALARM_DailyAlarm30.
        const int offset = GetParam().firstDayOffset + id;
        const DateTime day = DateTime(2024, 3, 5).AddDays(offset);
        EXPECT_EQ(times.at(id), DateText::FormatRoundTrip(day).substr(0, 10) + "T19:00") << "id " << id;
        EXPECT_EQ(Prefs::GetInt("ALARM_DailyAlarm" + std::to_string(offset), -1), id);
    }
    EXPECT_EQ(Prefs::HasKey("ALARM_DailyAlarm0"), GetParam().firstDayOffset == 0);
    EXPECT_EQ(Alarm::AlarmCount(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Reminders, LaunchAt,
                         ::testing::Values(LaunchCase{"SixInTheEveningIncludesToday", 18, 31, 0},
                                           LaunchCase{"EightInTheEveningStartsTomorrow", 20, 30, 1},
                                           LaunchCase{"SevenSharpStartsTomorrow", 19, 30, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRemindersTest, ALaunchAfterAnEveningLaunchSchedulesTodayAgain) {
    SetClock(DateTime(2024, 3, 5, 20, 0, 0), 0);
    Launch();
    ASSERT_EQ(notifications->scheduled.size(), 30u);
    // Id 0 falls on March 6th in both launches, so it is the count, 31 after 30, that shows today
    // was included.
    SetClock(DateTime(2024, 3, 6, 10, 0, 0), 0);
    Launch();
    EXPECT_EQ(notifications->scheduled.size(), 31u);
    EXPECT_EQ(Times().at(0), "2024-03-06T19:00");
}

TEST_F(DailyRemindersTest, TwoLaunchesOnOneDayLeaveOneSet) {
    SetClock(DateTime(2024, 3, 5, 9, 0, 0), 0);
    Launch();
    const auto first = Times();
    clock->Advance(3600);
    Launch();
    EXPECT_EQ(Times(), first);
    EXPECT_EQ(Alarm::AlarmCount(), 31);
    // The registry is also read back from its stored text, so the stored list must not have grown
    // to 62.
    EXPECT_EQ(Alarm::FromText(Prefs::GetString("Alarm"))->size(), 31u);
}

TEST_F(DailyRemindersTest, EveryMessageIsOneOfTheFourFramedTexts) {
    Launch();
    // The frame depends on the text's place in the list: the first and last get stars, the middle
    // two alarm clocks.
    const std::set<std::string> framed = {"\u2B50 A \u2B50", "\u23F0 B \u23F0", "\u23F0 C \u23F0",
                                          "\u2B50 D \u2B50"};
    std::set<std::string> seen;
    for (const auto& [id, n] : notifications->scheduled) {
        EXPECT_EQ(n.title, "Zorvex");
        EXPECT_EQ(framed.count(n.message), 1u) << n.message;
        seen.insert(n.message);
    }
    EXPECT_GT(seen.size(), 1u) << "drawn at random for each reminder";
}

TEST_F(DailyRemindersTest, ALaunchStoresAndHandsOverOnce) {
    Launch();
    // Forgets the first launch's calls, so the counts below belong to the second launch: one flush
    // for all 31 reminders.
    notifications->calls.clear();
    Launch();
    EXPECT_EQ(notifications->CountCalls("flush"), 1);
    EXPECT_EQ(notifications->CountCalls("schedule"), 31);
}

TEST_F(DailyRemindersTest, RemindersAfterADaylightChangeStayAtSevenLocalTime) {
    // Clocks go forward from +1:00 to +2:00 at 2024-03-31 01:00 UTC.
    SetClock(DateTime(2024, 3, 25, 12, 0, 0), 60);
    const int64_t change = DateTime(2024, 3, 31, 1, 0, 0, 0, DateTimeKind::Utc).Ticks();
    // Must follow SetClock, which installs a new source and points clock at it.
    clock->SetZoneRule([change](const DateTime& utc) { return utc.UtcTicks() < change ? 60 : 120; });
    Launch();
    const auto& before = notifications->scheduled.at(5);  // March 30th
    const auto& after = notifications->scheduled.at(6);   // March 31st
    // 19:00 is 18:00 UTC at +1:00 and 17:00 UTC at +2:00, so these two reminders are 23 hours
    // apart.
    EXPECT_EQ(DateText::FormatRoundTrip(before.at.ToUniversalTime()).substr(0, 16), "2024-03-30T18:00");
    EXPECT_EQ(DateText::FormatRoundTrip(after.at.ToUniversalTime()).substr(0, 16), "2024-03-31T17:00");
}

TEST_F(DailyRemindersTest, FewerThanFourTextsScheduleNothing) {
    // Three texts are refused as a whole; no reminder is drawn from the ones that are there.
    AlarmManager::RegisterDailyAlarm({"A", "B", "C"});
    EXPECT_TRUE(notifications->scheduled.empty());
    EXPECT_TRUE(Logged("fewer than four message texts"));
}

TEST_F(DailyRemindersTest, TheControllerSchedulesAtItsFirstFrameAndASecondCopyGoes) {
    NotificationController* first = nullptr;
    {
        Engine::BuildScope scope(*engine);
        first = NewObject("NotificationController")->AddComponent<NotificationController>();
        first->lstNoti = kTexts;
    }
    Frames(1);
    EXPECT_EQ(notifications->scheduled.size(), 31u);
    {
        Engine::BuildScope scope(*engine);
        NewObject("NotificationController")->AddComponent<NotificationController>()->lstNoti = kTexts;
    }
    Frames(2);
    EXPECT_EQ(NotificationController::Ins, first);
    // A launch clears the old reminders before it schedules, so a second launch by the copy would
    // have raised this count.
    EXPECT_EQ(notifications->CountCalls("clear"), 1) << "the copy did not launch the reminders again";
}

TEST_F(DailyRemindersTest, SwitchedOffTheControllerOnlyClears) {
    // Leaves 31 reminders and their keys behind; without them the checks for an empty schedule and
    // a missing key would pass with nothing cleared.
    Launch();
    Relaunch();
    {
        Engine::BuildScope scope(*engine);
        auto* controller = NewObject("NotificationController")->AddComponent<NotificationController>();
        controller->lstNoti = kTexts;
        controller->isRemindersOn = false;
    }
    Frames(1);
    EXPECT_TRUE(notifications->scheduled.empty());
    EXPECT_FALSE(Prefs::HasKey("ALARM_DailyAlarm1"));
}

}  // namespace
}  // namespace zx::test
