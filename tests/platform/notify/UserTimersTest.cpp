// Reminder timers as user systemd units: the files' content, what the manager is told, and their removal.
// A recording runner stands in for systemctl, so no test reaches a real user instance.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SteppedWallClock.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/UserTimers.h"
#include "testing/LogCapture.h"
#include "tests/common/RunZorvex.h"

namespace zx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// GoogleTest builds a new fixture object for each test, so the folder and the recorded commands
// start out empty and no test sees another's units.
class UserTimersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 11:00 UTC with an offset of 420 minutes reads 18:00 local, so the reminder from
        // Evening() lies one hour ahead.
        Clock::SetSource(
            std::make_unique<SteppedWallClock>(DateTime(2024, 3, 5, 11, 0, 0, 0, DateTimeKind::Utc), 420));
    }
    // The clock source is global to the process; left in place, it would freeze the time for later
    // tests in the same binary.
    void TearDown() override { Clock::ResetToSystem(); }

    // The runner captures this fixture, so the timers returned must not outlive the test.
    // Returning 0 plays a systemctl call that succeeded. Two calls give separate objects that
    // share one folder and one command list, which lets a test play a second run of the game.
    UserTimers Timers(const std::string& systemctl = "systemctl") {
        return UserTimers(folder.Path() + "/units", "/opt/zorvex/bin/zorvex", systemctl,
                          [this](const std::vector<std::string>& argv) {
                              commands.push_back(argv);
                              return 0;
                          });
    }

    // 19:00 local (+7:00) on March 5th 2024.
    static LocalNotification Evening(int id, const std::string& message = "\u2B50 A \u2B50") {
        return {id, "Zorvex", message, DateTime(2024, 3, 5, 19, 0, 0, 0, DateTimeKind::Local)};
    }

    // Builds the path on its own instead of asking UserTimers, so a change in how units are named
    // shows up as a failure.
    std::string Unit(int id, const char* suffix) const {
        return folder.Path() + "/units/zorvex-reminder-" + std::to_string(id) + suffix;
    }

    TempDir folder;
    // One argument vector per runner call, in call order. Tests clear it to look at a later step
    // alone.
    std::vector<std::vector<std::string>> commands;
};

TEST_F(UserTimersTest, TheTimerFiresAtTheAbsoluteInstantAndTheServiceRunsRemind) {
    UserTimers timers = Timers();
    ASSERT_TRUE(timers.Write(Evening(3)));
    const std::string timer = ReadFile(Unit(3, ".timer"));
    const std::string service = ReadFile(Unit(3, ".service"));
    // 19:00 at +7:00 is 12:00 UTC. With the zone written out, the reminder stays at that instant
    // even if the machine's time zone changes.
    EXPECT_NE(timer.find("\nOnCalendar=2024-03-05 12:00:00 UTC\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\nUnit=zorvex-reminder-3.service\n"), std::string::npos);
    EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos);
    EXPECT_NE(service.find("\nType=oneshot\n"), std::string::npos);
    // The line breaks at both ends pin the whole line: a further argument after the message would
    // fail the match.
    EXPECT_NE(service.find("\nExecStart=\"/opt/zorvex/bin/zorvex\" --remind --title \"Zorvex\" --message "
                           "\"\u2B50 A \u2B50\"\n"),
              std::string::npos)
        << service;
}

// The expected text includes the surrounding quotes. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct QuoteCase {
    const char* name;
    const char* word;
    const char* quoted;
};

class QuotedWord : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedWord, ReachesTheProgramAsWritten) {
    EXPECT_EQ(UserTimers::QuotedWord(GetParam().word), GetParam().quoted);
}

// systemd expands specifiers and variables even inside quotes, so both signs are doubled: 100%n is
// written as 100%%n and read back as 100%n, where a single %n would turn into the unit's name. A
// line break becomes a blank, which keeps the text after it inside the argument instead of
// starting a second ExecStart.
INSTANTIATE_TEST_SUITE_P(
    Timers, QuotedWord,
    ::testing::Values(QuoteCase{"Plain", "Zorvex", "\"Zorvex\""}, QuoteCase{"Blanks", "a b", "\"a b\""},
                      QuoteCase{"Quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
                      QuoteCase{"Backslash", "a\\b", "\"a\\\\b\""},
                      QuoteCase{"PercentSpecifier", "100%n", "\"100%%n\""},
                      QuoteCase{"DollarVariable", "$HOME", "\"$$HOME\""},
                      QuoteCase{"NewlineCannotEndTheLine", "a\nExecStart=x", "\"a ExecStart=x\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgramCase {
    const char* name;
    const char* path;
    const char* quoted;  // nullptr: refused
};

class QuotedProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(QuotedProgram, IsWhatSystemdRunsOrNothing) {
    std::optional<std::string> quoted = UserTimers::QuotedProgram(GetParam().path);
    if (GetParam().quoted) {
        // Stops the test here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(quoted);
        EXPECT_EQ(*quoted, GetParam().quoted);
    } else {
        // The message is evaluated only when the expectation fails, which is when there is a value
        // to print.
        EXPECT_FALSE(quoted) << *quoted;
    }
}

// The program's path follows other rules than its arguments: a dollar sign stays single because
// systemd expands no variables there, while a percent sign is still doubled. Quotes, apostrophes,
// backslashes and line breaks are refused, not escaped.
INSTANTIATE_TEST_SUITE_P(
    Timers, QuotedProgram,
    ::testing::Values(ProgramCase{"Plain", "/opt/zorvex", "\"/opt/zorvex\""},
                      ProgramCase{"BlanksStayInTheQuotes", "/opt/my games/zorvex",
                                  "\"/opt/my games/zorvex\""},
                      ProgramCase{"DollarIsNotExpandedThere", "/opt/a$b/zorvex", "\"/opt/a$b/zorvex\""},
                      ProgramCase{"PercentSpecifier", "/opt/100%/zorvex", "\"/opt/100%%/zorvex\""},
                      ProgramCase{"Quote", "/opt/a\"b/zorvex", nullptr},
                      ProgramCase{"Apostrophe", "/opt/it's/zorvex", nullptr},
                      ProgramCase{"Backslash", "/opt/a\\b/zorvex", nullptr},
                      ProgramCase{"LineBreak", "/opt/a\nb/zorvex", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTimersTest, AProgramSystemdCannotRunWritesNoUnitAndSaysSoOnce) {
    // The apostrophe is one of the characters QuotedProgram refuses, so both writes below return
    // false.
    UserTimers timers(folder.Path() + "/units", "/opt/it's/zorvex", "systemctl",
                      [](const std::vector<std::string>&) { return 0; });
    LogCapture log;
    EXPECT_FALSE(timers.Write(Evening(0)));
    EXPECT_FALSE(timers.Write(Evening(1)));
    EXPECT_FALSE(fs::exists(Unit(0, ".service")));
    // Two failed writes leave one line, so a game that schedules many reminders does not repeat
    // the same complaint.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Holds("/opt/it's/zorvex")) << log.lines.front();
}

// Writing only puts files in the folder; the manager hears of them in Apply, which gathers three
// writes into two commands.
TEST_F(UserTimersTest, OneApplyReloadsOnceAndStartsEveryNewTimer) {
    UserTimers timers = Timers();
    for (int id = 0; id < 3; ++id) {
        timers.Write(Evening(id));
    }
    timers.Apply();
    // The order matters: systemd has to reload before it knows the new unit files it is asked to
    // enable. With --now the timers also start at once instead of at the next login.
    const std::vector<std::vector<std::string>> expected = {
        {"systemctl", "--user", "daemon-reload"},
        {"systemctl", "--user", "enable", "--now", "zorvex-reminder-0.timer", "zorvex-reminder-1.timer",
         "zorvex-reminder-2.timer"}};
    EXPECT_EQ(commands, expected);
    commands.clear();
    // The first Apply used up the pending changes, so a second one runs no command.
    timers.Apply();
    EXPECT_TRUE(commands.empty()) << "nothing changed, nothing to tell";
}

TEST_F(UserTimersTest, RemovingStopsTheTimerAndDeletesItsFiles) {
    UserTimers timers = Timers();
    timers.Write(Evening(0));
    timers.Write(Evening(1));
    timers.Apply();
    // Drops the commands that enabled the timers, leaving those of the removal to compare.
    commands.clear();
    timers.Remove(0);
    EXPECT_FALSE(fs::exists(Unit(0, ".timer")));
    EXPECT_FALSE(fs::exists(Unit(0, ".service")));
    EXPECT_TRUE(fs::exists(Unit(1, ".timer")));
    timers.Apply();
    // The stop comes before the reload, while the manager still has the timer loaded. Timer 1
    // appears in neither command because it did not change.
    const std::vector<std::vector<std::string>> expected = {
        {"systemctl", "--user", "stop", "zorvex-reminder-0.timer"}, {"systemctl", "--user", "daemon-reload"}};
    EXPECT_EQ(commands, expected);
}

TEST_F(UserTimersTest, ClearingAllRemovesWhatAnEarlierRunLeftAndNothingElse) {
    // This temporary object is gone after the statement, so the one made below has no memory of
    // reminder 7 and must find it in the folder.
    Timers().Write(Evening(7));
    fs::create_directories(folder.Path() + "/units/timers.target.wants");
    // Enabling a timer puts a link in this folder. Reminder 9 has such an entry but no unit file
    // beside it, and still has to go.
    test::WriteFile(folder.Path() + "/units/timers.target.wants/zorvex-reminder-9.timer", "");
    test::WriteFile(folder.Path() + "/units/other.timer", "[Timer]\n");
    // Shares the reminders' prefix but is no unit, so matching on the prefix alone would delete
    // too much.
    test::WriteFile(folder.Path() + "/units/zorvex-reminder-notes.txt", "");

    DesktopNotifications notifications(Timers(), true, nullptr);
    notifications.ClearAll();
    notifications.Flush();

    EXPECT_FALSE(fs::exists(Unit(7, ".timer")));
    EXPECT_FALSE(fs::exists(folder.Path() + "/units/timers.target.wants/zorvex-reminder-9.timer"));
    EXPECT_TRUE(fs::exists(folder.Path() + "/units/other.timer"));
    EXPECT_TRUE(fs::exists(folder.Path() + "/units/zorvex-reminder-notes.txt"));
    ASSERT_FALSE(commands.empty());
    // One stop names both reminders, including the one known only from its entry in the wants
    // folder. Later commands are left open.
    EXPECT_EQ(commands[0], (std::vector<std::string>{"systemctl", "--user", "stop", "zorvex-reminder-7.timer",
                                                     "zorvex-reminder-9.timer"}));
}

TEST_F(UserTimersTest, WithoutAManagerNoFileIsWrittenAndNoOneIsTold) {
    // The second argument says whether there is a manager to run timers. Without one the reminder
    // is kept in memory only, as the count at the end shows.
    DesktopNotifications notifications(Timers(), false, nullptr);
    notifications.Schedule(Evening(0));
    notifications.Flush();
    EXPECT_FALSE(fs::exists(Unit(0, ".timer")));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(notifications.Scheduled().size(), 1u);
}

TEST_F(UserTimersTest, WithoutSystemctlTheFilesAreWrittenAndNoOneIsTold) {
    // An empty systemctl name turns off the commands but not the files, unlike a missing manager,
    // which turns off both.
    DesktopNotifications notifications(Timers(""), true, nullptr);
    notifications.Schedule(Evening(0));
    notifications.Flush();
    EXPECT_TRUE(fs::exists(Unit(0, ".timer")));
    EXPECT_TRUE(commands.empty());
}

TEST_F(UserTimersTest, WithoutAManagerDueRemindersAreShownWhileTheGameRuns) {
    std::vector<std::string> shown;
    DesktopNotifications notifications(Timers(), false,
                                       [&](const std::string& title, const std::string& message) {
                                           shown.push_back(title + "|" + message);
                                           return true;
                                       });
    notifications.Schedule(Evening(0, "first"));
    LocalNotification later = Evening(1, "second");
    // Due a day after the first, so it must still be scheduled after the polls below.
    later.at = later.at.AddDays(1);
    notifications.Schedule(later);
    // The instant Evening() gives as 19:00 local, now in UTC.
    const DateTime evening = DateTime(2024, 3, 5, 12, 0, 0, 0, DateTimeKind::Utc);

    notifications.Poll(evening.AddSeconds(-1));
    EXPECT_TRUE(shown.empty());
    // A reminder is due from its exact second: nothing at 11:59:59, shown at 12:00:00, and not
    // again at 12:00:01.
    notifications.Poll(evening);
    notifications.Poll(evening.AddSeconds(1));
    EXPECT_EQ(shown, (std::vector<std::string>{"Zorvex|first"})) << "shown once, when due";
    EXPECT_EQ(notifications.Scheduled().count(1), 1u);
}

TEST_F(UserTimersTest, WithAManagerTheTimersShowThemAndPollingDoesNot) {
    int shown = 0;
    DesktopNotifications notifications(Timers(), true, [&](const std::string&, const std::string&) {
        ++shown;
        return true;
    });
    notifications.Schedule(Evening(0));
    // Twelve hours past the due time. If polling showed it as well, the player would get the same
    // reminder twice.
    notifications.Poll(DateTime(2024, 3, 6, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(shown, 0);
}

TEST_F(UserTimersTest, TheUnitsPassSystemdsOwnCheck) {
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "systemd-analyze is not installed";
    }
    // The check also looks for the program that ExecStart names, so this needs the real binary and
    // not the fixture's made-up path.
    UserTimers timers(folder.Path() + "/units", test::ZorvexBinary(), "", nullptr);
    // Puts the characters that need escaping into one message, so systemd's own parser judges the
    // quoting.
    timers.Write(Evening(0, "quote \" backslash \\ percent % dollar $ \u23F0"));
    const std::string command = "systemd-analyze verify '" + Unit(0, ".timer") + "' '" + Unit(0, ".service") +
                                "' >'" + folder.File("verify.txt") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.File("verify.txt"));
}

// The service's line starting with `key`, or empty.
std::string UnitLine(const std::string& unit, const std::string& key) {
    // The leading line break ties the key to the start of a line, so the same text inside a value
    // does not match.
    const size_t at = unit.find("\n" + key);
    // Returns key and value without the line breaks. In "a\nKey=v\n" the match is at 1 and the
    // next break at 7, so five characters from 2 give "Key=v". A last line without a break runs to
    // the end of the text.
    return at == std::string::npos ? "" : unit.substr(at + 1, unit.find('\n', at + 1) - at - 1);
}

TEST_F(UserTimersTest, OnceTheProgramIsGoneTheServiceSkipsItInsteadOfStartingIt) {
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "systemd-analyze is not installed";
    }
    // A folder name with systemd's specifier character, as an unpacked tree might have.
    const std::string program = folder.Path() + "/100% games/bin/zorvex";
    fs::create_directories(fs::path(program).parent_path());
    // A copy, because the test deletes the program later and other tests still need the real one.
    fs::copy_file(test::ZorvexBinary(), program);
    UserTimers timers(folder.Path() + "/units", program, "", nullptr);
    ASSERT_TRUE(timers.Write(Evening(6)));
    const std::string condition = UnitLine(ReadFile(Unit(6, ".service")), "ConditionFileIsExecutable=");
    ASSERT_FALSE(condition.empty()) << ReadFile(Unit(6, ".service"));
    // Single quotes keep the blank in the folder's name from splitting the condition into two
    // arguments for the shell.
    const std::string check =
        "systemd-analyze condition '" + condition + "' >'" + folder.File("check.txt") + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadFile(folder.File("check.txt"));
    fs::remove(program);
    // The same command passed while the file was there, so only its removal can have changed the
    // answer.
    EXPECT_NE(std::system(check.c_str()), 0) << ReadFile(folder.File("check.txt"));
}

TEST_F(UserTimersTest, AProgramFoundOnlyByNameGetsNoCondition) {
    UserTimers timers(folder.Path() + "/units", "zorvex", "", nullptr);
    ASSERT_TRUE(timers.Write(Evening(2)));
    // A bare name is looked up by systemd and gives no path to test. The short key matches a line
    // starting with any kind of condition.
    EXPECT_EQ(UnitLine(ReadFile(Unit(2, ".service")), "Condition"), "");
}

TEST(UserTimersFolder, AnEnvironmentVariableChoosesIt) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
    // From here on the pointer only tells whether the variable was set.
    const std::string savedConfig = config ? config : "";
    setenv("ZORVEX_TIMER_DIR", "/tmp/chosen-units", 1);
    EXPECT_EQ(UserTimers::DefaultFolder(), "/tmp/chosen-units");
    // With the override gone, the folder falls back to systemd/user under the configuration home.
    unsetenv("ZORVEX_TIMER_DIR");
    setenv("XDG_CONFIG_HOME", "/tmp/config-home", 1);
    EXPECT_EQ(UserTimers::DefaultFolder(), "/tmp/config-home/systemd/user");
    if (config) {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace zx
