// Server time, the daily-puzzle check and the starter offer's countdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/DateText.h"
#include "services/daily/TimeManager.h"
#include "tests/common/LoopbackServer.h"
#include "tests/services/daily/DailyFixture.h"

namespace zx::test {
namespace {

// Most tests here hand a made-up response to TakeFetchedDate or a date to SetDate, so they need no
// server. The clock and store come from DailyTest, and the derived fixtures add a held server or a
// fixed start time for the starter offer.
class TimeManagerTest : public DailyTest {
  protected:
    // The fields are set while the build scope is open, before the component wakes. No frame is
    // run, so a test can look at the state after waking on its own and then step the engine
    // itself.
    TimeManager* Make(const std::string& source = "") {
        Engine::BuildScope scope(*engine);
        auto* time = NewObject("TimeManager")->AddComponent<TimeManager>();
        time->timeSource = source;
        time->timeout = 5;
        return time;
    }

    // Passing nullopt gives a response without headers, which is a different case from a Date
    // header that is present but empty.
    static WebResponse WithDate(std::optional<std::string> date) {
        WebResponse response;
        response.ok = true;
        response.status = 200;
        if (date) {
            response.headers = {{"Server", "test"}, {"Date", *date}};
        }
        return response;
    }
};

// At 120 minutes east of UTC, 17:03:07 GMT becomes 19:03:07. The device clock is set to January,
// so a December result can only come from the header.
TEST_F(TimeManagerTest, TheDateHeaderIsReadAsUtcAndShownInLocalTime) {
    SetClock(DateTime(2024, 1, 1, 8, 0, 0), 120);
    TimeManager* time = Make();
    time->TakeFetchedDate(WithDate("Thu, 05 Dec 2024 17:03:07 GMT"));
    EXPECT_EQ(time->_timeData, "12/05/2024 19:03:07");
    EXPECT_EQ(time->_currentDate, "12/05/2024");
    EXPECT_EQ(time->getCurrentTimeNow(), "19:03:07");
    EXPECT_EQ(time->month, 12);
    EXPECT_EQ(time->day, 5);
    EXPECT_EQ(time->year, 2024);
    // The date is packed as month, day and year digits: 12 * 1000000 + 5 * 10000 + 2024 =
    // 12052024.
    EXPECT_EQ(time->getCurrentDateNow(), 12052024);
    EXPECT_EQ(time->fetchState, TimeManager::FetchState::Answered);
}

struct HeaderCase {
    const char* name;
    std::optional<std::string> date;
};

class UnusableDateHeader : public TimeManagerTest, public ::testing::WithParamInterface<HeaderCase> {};

// The server did answer, so the state is Answered, but month and day stay 0, meaning no date. The
// device clock is not used in its place; that happens only when the request itself fails.
TEST_P(UnusableDateHeader, LeavesTheDateUnset) {
    TimeManager* time = Make();
    time->TakeFetchedDate(WithDate(GetParam().date));
    EXPECT_EQ(time->month, 0);
    EXPECT_EQ(time->day, 0);
    EXPECT_EQ(time->_timeData, "");
    EXPECT_EQ(time->fetchState, TimeManager::FetchState::Answered);
}

// The header is read strictly. 5 December 2024 was a Thursday, so "Fri" contradicts the date, and
// the zone must be the literal GMT even though UTC means the same time.
INSTANTIATE_TEST_SUITE_P(Fetch, UnusableDateHeader,
                         ::testing::Values(HeaderCase{"Missing", std::nullopt}, HeaderCase{"Empty", ""},
                                           HeaderCase{"IsoForm", "2024-12-05T17:03:07Z"},
                                           HeaderCase{"WrongWeekday", "Fri, 05 Dec 2024 17:03:07 GMT"},
                                           HeaderCase{"NotGmt", "Thu, 05 Dec 2024 17:03:07 UTC"},
                                           HeaderCase{"DayOutOfRange", "Sun, 32 Dec 2024 17:03:07 GMT"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock already shows local time, so 09:15 is taken as it stands and the 60 minute offset is
// not added again.
TEST_F(TimeManagerTest, AFailedRequestTakesTheDeviceClock) {
    SetClock(DateTime(2024, 3, 6, 9, 15, 0), 60);
    TimeManager* time = Make();
    WebResponse failed;
    failed.error = "Couldn't connect to server";
    time->TakeFetchedDate(failed);
    EXPECT_EQ(time->_timeData, "03/06/2024 09:15:00");
    EXPECT_EQ(time->fetchState, TimeManager::FetchState::Failed);
    EXPECT_TRUE(Logged("Error"));
}

// The stored records before the check, and the date it runs on.
struct DailyCase {
    const char* name;
    // SetUp clears the store, so a key not listed here is absent when the check runs.
    std::vector<std::pair<std::string, int>> stored;
    int year, month, day;
    // Expected afterwards; -100 for a key that must be absent.
    std::vector<std::pair<std::string, int>> expected;
};

class DailyCheck : public TimeManagerTest, public ::testing::WithParamInterface<DailyCase> {};

// Each case fills the store, sets the date directly and runs the check once, then compares the
// keys it names. Keys a case does not name are not checked.
TEST_P(DailyCheck, FollowsWholeDates) {
    for (const auto& [key, value] : GetParam().stored) {
        Prefs::SetInt(key, value);
    }
    // This text stands for a game under way. It must survive when the check finds no new day and
    // be emptied when it does.
    Prefs::SetString("MapDailyPlaying", "puzzle in progress");
    TimeManager* time = Make();
    // Noon keeps the case clear of midnight, so only the calendar date matters.
    time->SetDate(DateTime(GetParam().year, GetParam().month, GetParam().day, 12, 0, 0));
    time->CheckDailyPuzzle();
    for (const auto& [key, value] : GetParam().expected) {
        if (value == -100) {
            EXPECT_FALSE(Prefs::HasKey(key)) << key;
        } else {
            // The fallback of -100 makes a missing key fail, where a fallback of 0 would pass for
            // a key expected to be 0.
            EXPECT_EQ(Prefs::GetInt(key, -100), value) << key;
        }
    }
    const bool reset = Prefs::GetString("MapDailyPlaying") == "";
    // A case declares a new day by listing DailyButerCollect among its expected keys. A new-day
    // case added without that key would fail on the wiped puzzle.
    const bool expectReset = std::any_of(GetParam().expected.begin(), GetParam().expected.end(),
                                         [](const auto& kv) { return kv.first == "DailyButerCollect"; });
    EXPECT_EQ(reset, expectReset) << "the puzzle in progress is wiped only on a new day";
}

// The values differ from what a reset writes: DailyPuzzlePassed is 0 where a new day writes -1,
// and ItemDaily1 is 4 where a new month writes 0. An unwanted reset therefore shows.
const std::vector<std::pair<std::string, int>> kMarch5 = {
    {"MaxLevel", 12},   {"YearDailyPuzzle", 2024}, {"MonthDailyPuzzle", 3}, {"DayDailyPuzzle", 5},
    {"DayMapDaily", 1}, {"DailyPuzzlePassed", 0},  {"ItemDaily1", 4}};

// The check needs MaxLevel of at least 12. A later date is a new day: DayMapDaily goes up by one,
// DailyPuzzlePassed becomes -1 and the stored date moves on. A new month or year also zeroes the
// items, yet DayMapDaily keeps counting, as 9 to 10 from 31 December to 1 January shows. Whole
// dates are compared, so 28 February is earlier than 5 March although 28 is more than 5. An
// earlier date changes nothing, unless the stored one lies far ahead, as 2100 does, and then
// counting restarts from today.
INSTANTIATE_TEST_SUITE_P(
    Daily, DailyCheck,
    ::testing::Values(
        DailyCase{
            "GateClosedWithoutMaxLevel", {}, 2024, 3, 5, {{"DayMapDaily", -100}, {"MonthDailyPuzzle", -100}}},
        DailyCase{"GateClosedBelowTwelve", {{"MaxLevel", 11}}, 2024, 3, 5, {{"DayMapDaily", -100}}},
        DailyCase{"FirstRunInMarch",
                  {{"MaxLevel", 12}},
                  2024,
                  3,
                  5,
                  {{"MonthDailyPuzzle", 3},
                   {"DayMapDaily", 1},
                   {"DayDailyPuzzle", 5},
                   {"DailyPuzzlePassed", -1},
                   {"ItemDaily1", 0},
                   {"ItemDaily4", 0},
                   {"DailyButerCollect", 0}}},
        DailyCase{
            "SameDayChangesNothing", kMarch5, 2024, 3, 5, {{"DayMapDaily", 1}, {"DailyPuzzlePassed", 0}}},
        DailyCase{"NextDayKeepsTheItems",
                  kMarch5,
                  2024,
                  3,
                  6,
                  {{"DayMapDaily", 2},
                   {"DayDailyPuzzle", 6},
                   {"DailyPuzzlePassed", -1},
                   {"ItemDaily1", 4},
                   {"DailyButerCollect", 0}}},
        DailyCase{"JanuaryAfterDecemberIsANewMonth",
                  {{"MaxLevel", 12},
                   {"YearDailyPuzzle", 2024},
                   {"MonthDailyPuzzle", 12},
                   {"DayDailyPuzzle", 31},
                   {"DayMapDaily", 9},
                   {"ItemDaily2", 3}},
                  2025,
                  1,
                  1,
                  {{"MonthDailyPuzzle", 1},
                   {"DayDailyPuzzle", 1},
                   {"YearDailyPuzzle", 2025},
                   {"DayMapDaily", 10},
                   {"ItemDaily2", 0},
                   {"DailyButerCollect", 0}}},
        DailyCase{
            "SameDayAYearLaterIsNew",
            kMarch5,
            2025,
            3,
            5,
            {{"DayMapDaily", 2}, {"YearDailyPuzzle", 2025}, {"ItemDaily1", 0}, {"DailyButerCollect", 0}}},
        DailyCase{
            "AnEarlierDateIsNoNewDay", kMarch5, 2024, 3, 4, {{"DayMapDaily", 1}, {"DayDailyPuzzle", 5}}},
        DailyCase{
            "AnEarlierMonthIsNoNewMonth", kMarch5, 2024, 2, 28, {{"MonthDailyPuzzle", 3}, {"ItemDaily1", 4}}},
        DailyCase{"AMonthSetBackIsNoNewDay",
                  kMarch5,
                  2024,
                  2,
                  4,
                  {{"DayMapDaily", 1}, {"MonthDailyPuzzle", 3}, {"ItemDaily1", 4}}},
        DailyCase{"AStoredDayFarAheadStartsAgainFromToday",
                  {{"MaxLevel", 12},
                   {"YearDailyPuzzle", 2100},
                   {"MonthDailyPuzzle", 12},
                   {"DayDailyPuzzle", 2},
                   {"DayMapDaily", 7},
                   {"ItemDaily1", 4}},
                  2024,
                  3,
                  6,
                  {{"YearDailyPuzzle", 2024},
                   {"MonthDailyPuzzle", 3},
                   {"DayDailyPuzzle", 6},
                   {"DayMapDaily", 8},
                   {"DailyPuzzlePassed", -1},
                   {"ItemDaily1", 0},
                   {"DailyButerCollect", 0}}},
        DailyCase{"StoreWithoutYearReadsDecemberAsLastYear",
                  {{"MaxLevel", 12}, {"MonthDailyPuzzle", 12}, {"DayDailyPuzzle", 31}, {"DayMapDaily", 9}},
                  2025,
                  1,
                  1,
                  {{"MonthDailyPuzzle", 1}, {"DayMapDaily", 10}, {"DailyButerCollect", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// MaxLevel opens the gate, so only the unset date can hold the check back.
TEST_F(TimeManagerTest, NoDateMeansNoCheck) {
    Prefs::SetInt("MaxLevel", 12);
    TimeManager* time = Make();
    time->CheckDailyPuzzle();
    EXPECT_FALSE(Prefs::HasKey("DayMapDaily"));
}

// A time source that holds its answer until the test lets it go.
class HeldTimeSource : public TimeManagerTest {
  protected:
    void SetUp() override {
        TimeManagerTest::SetUp();
        // The handler runs on a server thread and sleeps in short steps until the test sets
        // release. Its date, 6 March, is a day later than the fixture's device clock, which tells
        // the two sources apart.
        server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            res.set_header("Date", "Wed, 06 Mar 2024 10:00:00 GMT");
        });
        port = server.Start();
    }
    // The order matters. Release comes first, or the handler would loop on and stopping the server
    // could wait for it without end. The engine goes next, while the server can still answer a
    // request in flight, and the shared clean-up comes last.
    void TearDown() override {
        release = true;
        engine.reset();
        server.Stop();
        TimeManagerTest::TearDown();
    }

    LoopbackServer server;
    int port = 0;
    // It is atomic because the test thread writes it while a server thread reads it.
    std::atomic<bool> release = false;
};

TEST_F(HeldTimeSource, TheDailyCheckWaitsForTheFetchInFlight) {
    Prefs::SetInt("MaxLevel", 12);
    TimeManager* time = Make("http://127.0.0.1:" + std::to_string(port) + "/");
    // Three game seconds of frames pass with the answer held back. The level gate is open, so a
    // check that did not wait would have written DayMapDaily by now.
    Seconds(3);
    EXPECT_EQ(time->fetchState, TimeManager::FetchState::Waiting);
    EXPECT_FALSE(Prefs::HasKey("DayMapDaily")) << "no check on the zero date of a fetch in flight";
    release = true;
    // The answer arrives in real time from another thread, so each frame is paired with a
    // millisecond of sleep. The bound of 2000 turns makes a lost answer fail the test instead of
    // hanging it.
    for (int i = 0; i < 2000 && !Prefs::HasKey("DayMapDaily"); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(time->fetchState, TimeManager::FetchState::Answered);
    // Day 6 is the server's date; the device clock still stands on 5 March.
    EXPECT_EQ(Prefs::GetInt("DayDailyPuzzle"), 6);
    EXPECT_EQ(Prefs::GetInt("MonthDailyPuzzle"), 3);
}

// These tests share a start of 5 March 2024, 10:00 with no zone offset, so a 48 hour offer ends on
// 7 March at 10:00.
class StarterTest : public TimeManagerTest {
  protected:
    void SetUp() override {
        TimeManagerTest::SetUp();
        SetClock(DateTime(2024, 3, 5, 10, 0, 0), 0);
    }
    std::string Left(const TimeManager* time) const {
        return TimeManager::FormatCountdown(time->timeRemainStarter);
    }
};

TEST_F(StarterTest, SetUpStoresStartAndEndAndShowsFortyEightHours) {
    TimeManager* time = Make();
    Frames(1);
    time->SetUpStarter();
    EXPECT_EQ(Prefs::GetString("StartStarter"), "03/05/2024 10:00:00");
    EXPECT_EQ(Prefs::GetString("EndStarter"), "03/07/2024 10:00:00");
    EXPECT_EQ(Left(time), "48:00:00");
    EXPECT_TRUE(time->isStartStarter);
}

// The offer lives in the store, so a new run picks it up when the component wakes, before any
// frame. The time left is worked out from the stored end, which is why time spent closed counts
// too.
TEST_F(StarterTest, AnHourOfPlayAndARestartResumeAtFortySevenHours) {
    Make()->SetUpStarter();
    Seconds(10);
    // The ten seconds of frames have already moved the clock, so 3590 more make exactly one hour.
    clock->Advance(3600 - 10);
    Relaunch();
    TimeManager* time = Make();
    EXPECT_TRUE(time->isStartStarter);
    EXPECT_EQ(Left(time), "47:00:00");
    time->SetUpStarter();
    EXPECT_EQ(Prefs::GetString("EndStarter"), "03/07/2024 10:00:00") << "a second set-up keeps the offer";
}

TEST_F(StarterTest, PassesOnTheFrameWithLessThanASecondLeft) {
    TimeManager* time = Make();
    time->SetUpStarter();
    // This leaves 1.5 seconds. One frame later about 1.48 remain and the offer still stands; 40
    // more frames bring it to about 0.82, below the one second limit.
    clock->Advance(48 * 3600.0 - 1.5);
    Frames(1);
    EXPECT_FALSE(time->CheckPassedStarter()) << Left(time);
    Frames(40);  // past 0:00:00.5 left
    EXPECT_TRUE(time->CheckPassedStarter());
    EXPECT_EQ(Prefs::GetInt("StarterPassed"), 1);
}

TEST_F(StarterTest, AnEndPassedWhileClosedIsMarkedOnTheFirstFrame) {
    Make()->SetUpStarter();
    // Three days is a day more than the offer lasts. The mark is written by the first frame and
    // not on waking, and the time left stops at zero instead of going negative.
    clock->Advance(3 * 24 * 3600.0);
    Relaunch();
    TimeManager* time = Make();
    EXPECT_FALSE(Prefs::HasKey("StarterPassed"));
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("StarterPassed"), 1);
    EXPECT_EQ(Left(time), "0:00:00");
}

// Five hours back puts the stored end 53 hours ahead. The display is capped at 48, so turning the
// clock back does not show a longer offer.
TEST_F(StarterTest, AClockSetBackShowsNoMoreThanTheOffersLength) {
    Make()->SetUpStarter();
    clock->Advance(-5 * 3600.0);
    Relaunch();
    TimeManager* time = Make();
    Frames(1);
    EXPECT_EQ(Left(time), "48:00:00");
}

// Two hours and 61 frames leave about 45:59:58.98, shown as 45:59:59. A countdown that only summed
// frame times would still show 47:59:59.
TEST_F(StarterTest, TheCountdownFollowsTheClockNotTheFrameTimes) {
    TimeManager* time = Make();
    time->SetUpStarter();
    // Frames of 1/60 s while the wall clock jumps ahead (a suspended machine waking up).
    Frames(60);
    clock->Advance(7200);
    Frames(1);
    EXPECT_EQ(Left(time), "45:59:59");
}

struct BadOfferCase {
    const char* name;
    const char* start;
    const char* end;
};

class UnparsableOffer : public StarterTest, public ::testing::WithParamInterface<BadOfferCase> {};

// An offer needs both dates readable. Otherwise it is treated as absent rather than ended, so
// StarterPassed is not written and a later set-up can still start a new one.
TEST_P(UnparsableOffer, CountsAsNoOffer) {
    Prefs::SetString("StartStarter", GetParam().start);
    Prefs::SetString("EndStarter", GetParam().end);
    TimeManager* time = Make();
    Frames(2);
    EXPECT_FALSE(time->isStartStarter);
    EXPECT_FALSE(Prefs::HasKey("StarterPassed"));
    time->SetUpStarter();
    EXPECT_EQ(Prefs::GetString("StartStarter"), "03/05/2024 10:00:00") << "a set-up starts a fresh offer";
}

// One bad date is enough, whichever side it is on. The last case is a date a person can read, but
// not in the stored month/day/year form with two digits and a 24 hour time.
INSTANTIATE_TEST_SUITE_P(Starter, UnparsableOffer,
                         ::testing::Values(BadOfferCase{"StartGarbage", "soon", "03/07/2024 10:00:00"},
                                           BadOfferCase{"EndMissing", "03/05/2024 10:00:00", ""},
                                           BadOfferCase{"EndInAnotherForm", "03/05/2024 10:00:00",
                                                        "3/7/2024 10:00 AM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no offer the time left must not be taken for an expired one. Otherwise a new player would
// be marked as having missed an offer that never began.
TEST_F(StarterTest, AFreshInstallWritesNothingEachFrame) {
    Make();
    Frames(5);
    EXPECT_FALSE(Prefs::HasKey("StarterPassed"));
    EXPECT_FALSE(Prefs::HasKey("StartStarter"));
}

// The frame between the two copies lets the first settle before the second wakes. The second must
// then leave sharedInstance pointing at the first.
TEST_F(TimeManagerTest, ASecondCopyDestroysItself) {
    TimeManager* first = Make();
    Frames(1);
    Make();
    Frames(1);
    EXPECT_EQ(TimeManager::sharedInstance, first);
}

}  // namespace
}  // namespace zx::test
