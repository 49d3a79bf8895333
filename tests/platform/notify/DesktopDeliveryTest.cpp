// A due reminder reaches a real notification service: a private session bus (dbus-run-session) with dunst
// under Xvfb runs the command that the reminder's timer would run, and dunst's history shows what arrived.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/DateTime.h"
#include "platform/notify/UserTimers.h"
#include "tests/common/RunZorvex.h"

namespace zx {
namespace {

using test::ReadFile;
using test::TempDir;

// Takes the command out of a generated service unit and runs it for real, once with a private
// notification service and once with no session bus. The outcome is collected in files of a
// temporary folder: exit code, output and notification history. The programs needed are looked up
// through the shell first, and the delivery test is skipped when one is missing.
bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The command line of the service's ExecStart.
std::string ExecStart(const std::string& service) {
    // The leading newline ties the match to the start of a line, so the same text inside another
    // line is not taken.
    const std::string key = "\nExecStart=";
    const size_t at = service.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const size_t end = service.find('\n', at + key.size());
    // When no newline follows, end is npos and the count stays huge, so substr simply takes all
    // that is left.
    return service.substr(at + key.size(), end - at - key.size());
}

TEST(DesktopDelivery, ADueReminderIsShownByTheSessionsNotificationService) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl"}) {
        if (!Installed(program)) {
            GTEST_SKIP() << program << " is not installed (scripts/install-deps adds it)";
        }
    }
    TempDir dir;
    // An empty systemctl name and no runner: the unit files are written, but no manager is told of
    // them.
    UserTimers timers(dir.Path(), test::ZorvexBinary(), "", nullptr);
    // Holds an apostrophe, double quotes and characters beyond ASCII, to test the quoting on its
    // way through the unit and the shell. It has no dollar or percent sign, since the unit doubles
    // those for systemd and a shell would not undo that.
    const std::string message = "\u23F0 Today's battle is \"ready\" \u23F0";
    ASSERT_TRUE(timers.Write({4, "Zorvex", message, DateTime(2024, 3, 5, 19, 0, 0, 0, DateTimeKind::Utc)}));
    const std::string command = ExecStart(ReadFile(dir.File("zorvex-reminder-4.service")));
    ASSERT_FALSE(command.empty());
    // Kept in a script of its own, so that the command's quotes need no second quoting inside
    // session.sh.
    test::WriteFile(dir.File("due.sh"), command + "\n");
    // dunst owns the bus name once dunstctl answers; the reminder's own command then posts and exits.
    test::WriteFile(dir.File("session.sh"),
                    "dunst >/dev/null 2>&1 &\n"
                    "for i in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 && break; sleep 0.1; done\n"
                    "sh '" +
                        dir.File("due.sh") + "'; echo $? >'" + dir.File("code.txt") +
                        "'\n"
                        "sleep 0.2; dunstctl close-all; sleep 0.2\n"
                        "dunstctl history >'" +
                        dir.File("history.json") +
                        "'\n"
                        "kill %1\n");
    // The private bus and virtual screen keep the test away from the user's own desktop, and the
    // timeout ends a session that hangs.
    const std::string run = "timeout 30 xvfb-run -a -s '-screen 0 640x480x24' dbus-run-session -- sh '" +
                            dir.File("session.sh") + "' >'" + dir.File("out.txt") + "' 2>&1";
    std::system(run.c_str());

    EXPECT_EQ(ReadFile(dir.File("code.txt")), "0\n") << ReadFile(dir.File("out.txt"));
    // Parsing without exceptions gives a discarded value for broken text, so the check below fails
    // and prints the session's output.
    const auto history = nlohmann::json::parse(ReadFile(dir.File("history.json")), nullptr, false);
    ASSERT_TRUE(history.is_object()) << ReadFile(dir.File("out.txt"));
    const auto& shown = history["data"][0];
    ASSERT_EQ(shown.size(), 1u) << history.dump();
    EXPECT_EQ(shown[0]["summary"]["data"], "Zorvex");
    EXPECT_EQ(shown[0]["body"]["data"], message);
    EXPECT_EQ(shown[0]["appname"]["data"], "Zorvex");
}

// Runs `command` in a private session with dunst under Xvfb; what dunst's history holds afterwards, its exit
// code in code.txt and its output in out.txt.
nlohmann::json ShownInSession(const TempDir& dir, const std::string& command) {
    test::WriteFile(
        dir.File("session.sh"),
        "dunst >/dev/null 2>&1 &\n"
        "for i in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 && break; sleep 0.1; done\n"
        "dbus-monitor --session \"interface='org.freedesktop.Notifications',member='Notify'\" >'" +
            dir.File("calls.txt") + "' 2>&1 &\nsleep 0.3\n" + command + " >'" + dir.File("remind.txt") +
            "' 2>&1; echo $? >'" + dir.File("code.txt") +
            "'\nsleep 0.2; dunstctl close-all; sleep 0.2\ndunstctl history >'" + dir.File("history.json") +
            "'\nkill %2; kill %1\n");
    const std::string run = "timeout 30 xvfb-run -a -s '-screen 0 640x480x24' dbus-run-session -- sh '" +
                            dir.File("session.sh") + "' >'" + dir.File("out.txt") + "' 2>&1";
    std::system(run.c_str());
    return nlohmann::json::parse(ReadFile(dir.File("history.json")), nullptr, false);
}

// A body the service reads as markup shows as written; a title that is not UTF-8 is repaired, not dropped
// for the bus's "[Invalid UTF-8]"; the game's icon goes with it.
TEST(DesktopDelivery, MarkupAndStrayBytesShowAsWritten) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl", "dbus-monitor"}) {
        if (!Installed(program)) {
            GTEST_SKIP() << program << " is not installed (scripts/install-deps adds it)";
        }
    }
    TempDir dir;
    const nlohmann::json history = ShownInSession(
        dir, "'" + test::ZorvexBinary() +
                 "' --remind --title \"$(printf 'Zor\\377vex')\" --message 'Fish & <b>chips</b> < 3'");
    EXPECT_EQ(ReadFile(dir.File("code.txt")), "0\n") << ReadFile(dir.File("out.txt"));
    ASSERT_TRUE(history.is_object()) << ReadFile(dir.File("out.txt"));
    const auto& shown = history["data"][0];
    ASSERT_EQ(shown.size(), 1u) << history.dump();
    EXPECT_EQ(shown[0]["body"]["data"], "Fish &amp; &lt;b&gt;chips&lt;/b&gt; &lt; 3");
    EXPECT_EQ(shown[0]["summary"]["data"], "Zor\uFFFDvex");
    EXPECT_TRUE(shown[0]["icon_path"]["data"].get<std::string>().ends_with("/art/head_hero.svg"))
        << shown[0].dump();
    EXPECT_NE(ReadFile(dir.File("remind.txt")).find("the title is not UTF-8"), std::string::npos)
        << ReadFile(dir.File("remind.txt"));
    // The hint names the desktop entry, so the desktop groups the reminder with the game.
    const std::string calls = ReadFile(dir.File("calls.txt"));
    const size_t hint = calls.find("string \"desktop-entry\"");
    ASSERT_NE(hint, std::string::npos) << calls;
    EXPECT_NE(calls.find("string \"org.zorvex.Zorvex\"", hint), std::string::npos) << calls;
}

// What a player runs before uninstalling: both programs take every reminder away and leave other units be.
TEST(DesktopDelivery, RemoveRemindersDeletesEveryReminderUnitAndNothingElse) {
    for (const char* program : {"zorvex", "zorvex-window"}) {
        TempDir dir;
        UserTimers timers(dir.File("units"), test::ZorvexBinary(), "", nullptr);
        for (int id : {0, 7, 30}) {
            ASSERT_TRUE(
                timers.Write({id, "Zorvex", "hi", DateTime(2024, 3, 5, 19, 0, 0, 0, DateTimeKind::Utc)}));
        }
        test::WriteFile(dir.File("units/backup.timer"), "[Timer]\n");
        const std::string run = "env ZORVEX_TIMER_DIR='" + dir.File("units") + "' XDG_RUNTIME_DIR='" +
                                dir.Path() + "' XDG_CONFIG_HOME='" + dir.Path() +
                                "' '" ZORVEX_TEST_BIN_DIR "/" + program + "' --remove-reminders >'" +
                                dir.File("out.txt") + "' 2>&1";
        EXPECT_EQ(std::system(run.c_str()), 0) << program << ": " << ReadFile(dir.File("out.txt"));
        EXPECT_EQ(ReadFile(dir.File("out.txt")),
                  "removed 3 reminder timers from " + dir.File("units") + "\n");
        EXPECT_TRUE(timers.Installed().empty()) << program;
        EXPECT_TRUE(std::filesystem::exists(dir.File("units/backup.timer"))) << program;
    }
}

TEST(DesktopDelivery, WithoutASessionBusRemindFailsAndSaysWhy) {
    TempDir dir;
    // Clearing the bus address alone is not enough, because clients also look for a socket named
    // bus in the runtime folder. Pointing that at the empty temporary folder closes the second
    // way.
    const std::string run = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" + dir.Path() + "' '" +
                            test::ZorvexBinary() + "' --remind --message hi >'" + dir.File("out.txt") +
                            "' 2>&1";
    const int status = std::system(run.c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(ReadFile(dir.File("out.txt")).find("the reminder was not shown"), std::string::npos)
        << ReadFile(dir.File("out.txt"));
}

}  // namespace
}  // namespace zx
