// The daily records and reminders through the real binary: the daily puzzle across launches and months, the
// day's reminders at launch, the starter offer's countdown across restarts, and the date taken from a local
// time source's "date" header.
#include <gtest/gtest.h>

#include <thread>

#include "tests/common/LoopbackServer.h"
#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

// Launches the real binary at chosen clock times and checks the state it dumps on exit. Launch
// puts the clock and the ad setting in front of the caller's options, and RunZorvex plays the
// script on the fixture's folder. Launches within one test share that folder, so their order
// matters: a later one starts from the preferences an earlier one stored. Two derived fixtures
// reuse this for tables of cases, one for reminders and one that also runs a local server as the
// time source.
class DailyScenario : public ::testing::Test {
  protected:
    // A launch at the local wall time `clock` (ISO 8601 with its offset) that runs past the daily check.
    RunResult Launch(const std::string& clock, std::vector<std::string> extra = {},
                     const std::string& script = "wait 2.5\nquit\n") {
        // No after-load ad: the game pauses under a full-screen ad, and these runs are about the days.
        extra.insert(extra.begin(), {"--clock", clock, "--pref", "RemoveAds=1"});
        RunResult run = RunZorvex(dir, script, extra);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and do
        // not compile in a function that returns one. A failed launch therefore still hands back
        // its result, and the checks that follow run on it.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }

    // The reference points into the run, so the run has to outlive it. Being const, it cannot add
    // a key when a test looks one up, which operator[] on a mutable json would do.
    static const nlohmann::json& Keys(const RunResult& run) { return run.state["daily"]["keys"]; }

    // Call it before the Launch that is to read the file. A later call with an empty object takes
    // the time source out again for the launches that follow.
    void Settings(const std::string& json) {
        std::filesystem::create_directories(dir.File("config/zorvex"));
        WriteFile(dir.File("config/zorvex/settings.json"), json);
    }

    // gtest builds a new fixture for each test, so nothing stored in one test reaches another.
    TempDir dir;
};

// DayMapDaily counts the days played, from 1, while DayDailyPuzzle is the day of the month: 5
// March gives 1 and 5, 6 March gives 2 and 6. MaxLevel is passed to the first launch alone; the
// later ones find it in the store.
TEST_F(DailyScenario, MarchFifthStartsTheDailyPuzzleAndMarchSixthIsTheNextOne) {
    RunResult first = Launch("2024-03-05T09:00:00.0000000+01:00", {"--pref", "MaxLevel=12"});
    EXPECT_EQ(Keys(first)["MonthDailyPuzzle"], 3);
    EXPECT_EQ(Keys(first)["DayMapDaily"], 1);
    EXPECT_EQ(Keys(first)["DayDailyPuzzle"], 5);
    EXPECT_EQ(Keys(first)["DailyPuzzlePassed"], -1);
    for (const char* item : {"ItemDaily1", "ItemDaily2", "ItemDaily3", "ItemDaily4", "DailyButerCollect"}) {
        EXPECT_EQ(Keys(first)[item], 0) << item;
    }
    EXPECT_EQ(Keys(first)["MapDailyPlaying"], "");
    EXPECT_EQ(Keys(first)["CellDailyPlaying"], "");
    EXPECT_EQ(first.state["daily"]["fetch"], "failed") << "no time source is set: the device clock serves";
    // The wall time of the given clock with its offset dropped, not UTC, which would read 08:00:00
    // here.
    EXPECT_EQ(first.state["daily"]["timeData"], "03/05/2024 09:00:00");

    // Twelve hours later on the same date. The two preferences set here are ones a new day resets,
    // so their survival shows that no new day was counted.
    RunResult again = Launch("2024-03-05T21:00:00.0000000+01:00",
                             {"--pref", "DailyPuzzlePassed=1", "--pref-text", "MapDailyPlaying=half done"});
    EXPECT_EQ(Keys(again)["DayMapDaily"], 1);
    EXPECT_EQ(Keys(again)["DailyPuzzlePassed"], 1) << "the same day changes nothing";
    EXPECT_EQ(Keys(again)["MapDailyPlaying"], "half done");

    // The day changes but the month does not: the puzzle's progress is reset and the item count
    // set here stays.
    RunResult next = Launch("2024-03-06T08:00:00.0000000+01:00", {"--pref", "ItemDaily1=4"});
    EXPECT_EQ(Keys(next)["DayMapDaily"], 2);
    EXPECT_EQ(Keys(next)["DayDailyPuzzle"], 6);
    EXPECT_EQ(Keys(next)["DailyPuzzlePassed"], -1);
    EXPECT_EQ(Keys(next)["MapDailyPlaying"], "");
    EXPECT_EQ(Keys(next)["ItemDaily1"], 4) << "a new day keeps the month's items";
}

// The script is the default one, which runs past the daily check, so the keys are absent because
// the check left them alone and not because it had yet to run.
TEST_F(DailyScenario, WithoutMaxLevelTheDailyRecordsStayIdle) {
    RunResult run = Launch("2024-03-05T09:00:00.0000000+01:00");
    EXPECT_EQ(Keys(run)["DayMapDaily"], nullptr);
    EXPECT_EQ(Keys(run)["MonthDailyPuzzle"], nullptr);
    EXPECT_EQ(run.state["daily"]["month"], 3) << "the date is still fetched";
}

// Across the new year the month falls from 12 to 1 and the day from 31 to 1, so neither number
// alone tells that the date moved forward. DayMapDaily goes on from 1 to 2, as the days played are
// not counted by month.
TEST_F(DailyScenario, JanuaryAfterDecemberResetsTheMonth) {
    Launch("2024-12-31T20:00:00.0000000+00:00", {"--pref", "MaxLevel=12"});
    // The item count is set to 3 for this launch and must read 0 at its end: the preference is
    // applied before the daily check clears it.
    RunResult run = Launch("2025-01-01T09:00:00.0000000+00:00", {"--pref", "ItemDaily2=3"});
    EXPECT_EQ(Keys(run)["MonthDailyPuzzle"], 1);
    EXPECT_EQ(Keys(run)["DayDailyPuzzle"], 1);
    EXPECT_EQ(Keys(run)["DayMapDaily"], 2);
    EXPECT_EQ(Keys(run)["ItemDaily2"], 0);
}

struct ReminderLaunch {
    const char* name;
    const char* clock;
    // How many reminders are expected; their ids run from 0 to count - 1.
    int count;
    // Days from the launch to the first reminder: 0 while seven in the evening is still ahead, 1
    // once it has passed. It is also the number in the first reminder's key.
    int firstOffset;
    const char* firstAt;
    const char* lastAt;
};

// The parameter comes in through WithParamInterface because DailyScenario is already a gtest
// fixture; the plain tests on it stay free of parameters.
class RemindersAtLaunch : public DailyScenario, public ::testing::WithParamInterface<ReminderLaunch> {};

// Ids start at 0 whatever the first day is, while key numbers follow the day. With an offset of 1,
// id 0 is stored under ALARM_DailyAlarm1 and id 29 under ALARM_DailyAlarm30.
TEST_P(RemindersAtLaunch, ScheduleEachDayAtSevenWithIdsInDayOrder) {
    RunResult run = Launch(GetParam().clock);
    const auto& reminders = run.state["reminders"];
    const auto& scheduled = reminders["scheduled"];
    // Fatal, since the loop indexes the list up to the expected count and front and back need an
    // entry.
    ASSERT_EQ(static_cast<int>(scheduled.size()), GetParam().count) << reminders.dump(1);
    for (int id = 0; id < GetParam().count; ++id) {
        EXPECT_EQ(scheduled[id]["id"], id);
        EXPECT_EQ(scheduled[id]["title"], "Zorvex");
        EXPECT_EQ(reminders["keys"]["ALARM_DailyAlarm" + std::to_string(id + GetParam().firstOffset)], id);
    }
    // Both cases end on the same day: 5 March plus 30 days and 6 March plus 29 days are 4 April.
    EXPECT_EQ(scheduled.front()["at"], GetParam().firstAt);
    EXPECT_EQ(scheduled.back()["at"], GetParam().lastAt);
    // After seven there must be no key for the launch day itself, not even a stale one.
    EXPECT_EQ(reminders["keys"].contains("ALARM_DailyAlarm0"), GetParam().firstOffset == 0);
    EXPECT_EQ(reminders["registry"], GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, RemindersAtLaunch,
    ::testing::Values(ReminderLaunch{"AtSixInTheEvening", "2024-03-05T18:00:00.0000000+07:00", 31, 0,
                                     "2024-03-05T19:00:00.0000000+07:00",
                                     "2024-04-04T19:00:00.0000000+07:00"},
                      ReminderLaunch{"AtEightInTheEvening", "2024-03-05T20:00:00.0000000+07:00", 30, 1,
                                     "2024-03-06T19:00:00.0000000+07:00",
                                     "2024-04-04T19:00:00.0000000+07:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both launches come before seven in the evening, so each plans 31 reminders. If the second did
// not clear the first one's set, 62 would be left.
TEST_F(DailyScenario, TwoLaunchesOnOneDayLeaveOneSetOfReminders) {
    Launch("2024-03-05T09:00:00.0000000+00:00");
    RunResult second = Launch("2024-03-05T11:00:00.0000000+00:00");
    const auto& reminders = second.state["reminders"];
    EXPECT_EQ(reminders["scheduled"].size(), 31u);
    EXPECT_EQ(reminders["registry"], 31);
    EXPECT_EQ(reminders["keys"].size(), 31u);
    EXPECT_EQ(reminders["calls"]["clear"], 1);
    EXPECT_EQ(reminders["calls"]["flush"], 1) << "the launch writes the store once";
    // The preference is a string that itself holds JSON, hence the second parse. It checks the
    // stored form next to the live list above.
    const auto stored = nlohmann::json::parse(second.state["prefs"]["Alarm"].get<std::string>());
    EXPECT_EQ(stored.size(), 31u);
}

// The same sign has to stand at both ends, with its space, so a message that opens with a star and
// closes with a clock fails.
TEST_F(DailyScenario, ReminderMessagesAreTheFramedTexts) {
    RunResult run = Launch("2024-03-05T09:00:00.0000000+00:00");
    for (const auto& reminder : run.state["reminders"]["scheduled"]) {
        const std::string message = reminder["message"];
        const bool star = message.starts_with("\u2B50 ") && message.ends_with(" \u2B50");
        const bool clock = message.starts_with("\u23F0 ") && message.ends_with(" \u23F0");
        EXPECT_TRUE(star || clock) << message;
    }
}

// The offer lasts 48 hours, from 5 March 10:00 to 7 March 10:00. Only the first launch sets it up;
// the others have to count from the stored start and end.
TEST_F(DailyScenario, TheStarterCountsDownAcrossRestartsAndPassesAtItsEnd) {
    RunResult setUp = Launch("2024-03-05T10:00:00.0000000+00:00", {}, "daily starter\nquit\n");
    EXPECT_EQ(setUp.state["daily"]["starter"]["timeRemainStarter"], "48:00:00");
    EXPECT_EQ(Keys(setUp)["StartStarter"], "03/05/2024 10:00:00");
    EXPECT_EQ(Keys(setUp)["EndStarter"], "03/07/2024 10:00:00");

    RunResult later = Launch("2024-03-05T11:00:00.0000000+00:00", {}, "wait 0.1\nquit\n");
    EXPECT_EQ(later.state["daily"]["starter"]["timeRemainStarter"], "47:00:00");
    EXPECT_EQ(later.state["daily"]["starter"]["isStartStarter"], true);
    EXPECT_EQ(Keys(later)["StarterPassed"], nullptr);

    // Five seconds past the end, with a wait of about a frame. The remaining time must stop at
    // zero and not turn negative.
    RunResult ended = Launch("2024-03-07T10:00:05.0000000+00:00", {}, "wait 0.02\nquit\n");
    EXPECT_EQ(Keys(ended)["StarterPassed"], 1) << "marked on the first frame after the end";
    EXPECT_EQ(ended.state["daily"]["starter"]["timeRemainStarter"], "0:00:00");
}

TEST_F(DailyScenario, AFreshInstallWithoutAnOfferStoresNoStarterKeys) {
    RunResult run = Launch("2024-03-05T10:00:00.0000000+00:00");
    EXPECT_EQ(Keys(run)["StarterPassed"], nullptr);
    EXPECT_EQ(Keys(run)["StartStarter"], nullptr);
    EXPECT_EQ(run.state["daily"]["starter"]["isStartStarter"], false);
}

// One answer from a server whose clock ran far ahead must not hold back the days that follow it.
TEST_F(DailyScenario, AFarFutureAnswerThenAPresentOneCountsANewDay) {
    // The routes are added before Start, and the settings are written after it because the address
    // needs the port that Start returns.
    LoopbackServer server;
    server.Get("/ahead", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Thu, 02 Dec 9999 10:00:00 GMT");
    });
    int port = server.Start();
    Settings(R"({"daily": {"timeSource": "http://127.0.0.1:)" + std::to_string(port) + R"(/ahead"}})");
    // The script waits for the answer first and then past the daily check, so the check works with
    // the server's date and not the launch clock.
    RunResult ahead = Launch("2024-03-05T09:00:00.0000000+00:00", {"--pref", "MaxLevel=12"},
                             "daily wait-fetch\nwait 2.5\nquit\n");
    server.Stop();
    // Fatal, because the rest tests recovery from a stored year 9999 and would prove nothing
    // without it.
    ASSERT_EQ(Keys(ahead)["YearDailyPuzzle"], 9999) << ahead.output;
    EXPECT_EQ(Keys(ahead)["DayMapDaily"], 1);

    Settings("{}");
    // Compared by date alone, 2024 lies before the stored 9999 and would never count as new. The
    // launch has to replace the stored date and count one day on, from 1 to 2.
    RunResult present = Launch("2024-03-06T09:00:00.0000000+00:00", {"--pref", "ItemDaily1=4"});
    EXPECT_EQ(Keys(present)["YearDailyPuzzle"], 2024) << present.output;
    EXPECT_EQ(Keys(present)["MonthDailyPuzzle"], 3);
    EXPECT_EQ(Keys(present)["DayDailyPuzzle"], 6);
    EXPECT_EQ(Keys(present)["DayMapDaily"], 2);
    EXPECT_EQ(Keys(present)["DailyPuzzlePassed"], -1);
    EXPECT_NE(present.output.find("is ahead of today"), std::string::npos) << present.output;

    RunResult sameDay = Launch("2024-03-06T20:00:00.0000000+00:00");
    EXPECT_EQ(Keys(sameDay)["DayMapDaily"], 2) << "the recovered day holds for the rest of it";
}

// With the stored start in 2100, the countdown would not end for some 76 years. The second launch
// gives no starter command, so the new start and end come from the game's own correction.
TEST_F(DailyScenario, AStarterSetUpUnderAFarFutureClockStartsAgainAndCountsDown) {
    Launch("2100-03-05T10:00:00.0000000+00:00", {}, "daily starter\nquit\n");
    RunResult present = Launch("2024-03-05T10:00:00.0000000+00:00", {}, "wait 0.1\nquit\n");
    EXPECT_EQ(Keys(present)["StartStarter"], "03/05/2024 10:00:00") << present.output;
    EXPECT_EQ(Keys(present)["EndStarter"], "03/07/2024 10:00:00");
    // 47 hours and not 48: the corrected start was stored, and this launch did not start the offer
    // over.
    RunResult later = Launch("2024-03-05T11:00:00.0000000+00:00", {}, "wait 0.1\nquit\n");
    EXPECT_EQ(later.state["daily"]["starter"]["timeRemainStarter"], "47:00:00");
}

// A local time source whose "date" header the case chooses.
struct DateHeaderCase {
    const char* name;
    const char* path;
    // Tells whether the request succeeded, not whether a date was found: a missing or malformed
    // header still counts as answered.
    const char* fetch;
    const char* date;  // "" when it stays unset
    const char* time;  // nullptr when it is the device clock's, whatever that was then
    // A json value so that a case can expect either a day number or null, which stands for no
    // daily record written.
    nlohmann::json dayStored;
};

class TimeSourceScenario : public DailyScenario, public ::testing::WithParamInterface<DateHeaderCase> {
  protected:
    // The first three routes give one moment in the three date forms that HTTP allows, so they
    // must lead to the same result.
    void SetUp() override {
        server.Get("/chosen", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Thu, 05 Dec 2024 17:03:07 GMT");
        });
        server.Get("/rfc850", [](const httplib::Request&, httplib::Response& res) {
            // The year has two digits here, and 24 has to be read as 2024.
            res.set_header("Date", "Thursday, 05-Dec-24 17:03:07 GMT");
        });
        server.Get("/asctime", [](const httplib::Request&, httplib::Response& res) {
            // This form pads the day with a space and names no zone; HTTP takes it as GMT.
            res.set_header("Date", "Thu Dec  5 17:03:07 2024");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response&) {});
        server.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "05/12/2024 17:03:07");
        });
        server.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        port = server.Start();
    }
    // gtest calls this even after a fatal failure in the test body, so the server is stopped on
    // that path too.
    void TearDown() override { server.Stop(); }

    LoopbackServer server;
    int port = 0;
};

// The launch clock is at +02:00, so 17:03:07 GMT must show as 19:03:07. The dates are written
// month first.
TEST_P(TimeSourceScenario, TheDateComesFromTheHeaderWhenThereIsOne) {
    Settings(R"({"daily": {"timeSource": "http://127.0.0.1:)" + std::to_string(port) + GetParam().path +
             R"(", "timeout": 5}})");
    RunResult run = Launch("2024-03-05T09:00:00.0000000+02:00", {"--pref", "MaxLevel=12"},
                           "daily wait-fetch\nwait 2.5\nquit\n");
    EXPECT_EQ(run.state["daily"]["fetch"], GetParam().fetch) << run.output;
    EXPECT_EQ(run.state["daily"]["currentDate"], GetParam().date);
    if (GetParam().time) {
        EXPECT_EQ(run.state["daily"]["currentTime"], GetParam().time);
    }
    // The day is 5 for the header's 5 December and for the device clock's 5 March alike; the date
    // check above tells the two sources apart.
    EXPECT_EQ(Keys(run)["DayDailyPuzzle"], GetParam().dayStored);
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, TimeSourceScenario,
    ::testing::Values(
        DateHeaderCase{"ChosenDateInLocalTime", "/chosen", "answered", "12/05/2024", "19:03:07", 5},
        DateHeaderCase{"ObsoleteRfc850Form", "/rfc850", "answered", "12/05/2024", "19:03:07", 5},
        DateHeaderCase{"ObsoleteAsctimeForm", "/asctime", "answered", "12/05/2024", "19:03:07", 5},
        DateHeaderCase{"MissingHeaderLeavesTheDateUnset", "/missing", "answered", "", "", nullptr},
        DateHeaderCase{"MalformedHeaderLeavesTheDateUnset", "/malformed", "answered", "", "", nullptr},
        DateHeaderCase{"FailedRequestTakesTheDeviceClock", "/error", "failed", "03/05/2024", nullptr, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
