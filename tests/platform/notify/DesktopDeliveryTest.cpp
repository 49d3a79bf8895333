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

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The command line of the service's ExecStart.
std::string ExecStart(const std::string& service) {
    const std::string key = "\nExecStart=";
    const size_t at = service.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const size_t end = service.find('\n', at + key.size());
    return service.substr(at + key.size(), end - at - key.size());
}

TEST(DesktopDelivery, ADueReminderIsShownByTheSessionsNotificationService) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl"}) {
        if (!Installed(program)) {
            GTEST_SKIP() << program << " is not installed (scripts/install-deps adds it)";
        }
    }
    TempDir dir;
    UserTimers timers(dir.Path(), test::ZorvexBinary(), "", nullptr);
    const std::string message = "\u23F0 Today's battle is \"ready\" \u23F0";
    ASSERT_TRUE(timers.Write({4, "Zorvex", message, DateTime(2024, 3, 5, 19, 0, 0, 0, DateTimeKind::Utc)}));
    const std::string command = ExecStart(ReadFile(dir.File("zorvex-reminder-4.service")));
    ASSERT_FALSE(command.empty());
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
    const std::string run = "timeout 30 xvfb-run -a -s '-screen 0 640x480x24' dbus-run-session -- sh '" +
                            dir.File("session.sh") + "' >'" + dir.File("out.txt") + "' 2>&1";
    std::system(run.c_str());

    EXPECT_EQ(ReadFile(dir.File("code.txt")), "0\n") << ReadFile(dir.File("out.txt"));
    const auto history = nlohmann::json::parse(ReadFile(dir.File("history.json")), nullptr, false);
    ASSERT_TRUE(history.is_object()) << ReadFile(dir.File("out.txt"));
    const auto& shown = history["data"][0];
    ASSERT_EQ(shown.size(), 1u) << history.dump();
    EXPECT_EQ(shown[0]["summary"]["data"], "Zorvex");
    EXPECT_EQ(shown[0]["body"]["data"], message);
    EXPECT_EQ(shown[0]["appname"]["data"], "Zorvex");
}

// What the notification service was asked to show, as dbus-monitor prints the call.
TEST(DesktopDelivery, TheNotificationNamesTheGamesDesktopEntryAndIcon) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dbus-monitor", "dunst", "dunstctl"}) {
        if (!Installed(program)) {
            GTEST_SKIP() << program << " is not installed (scripts/install-deps adds it)";
        }
    }
    TempDir dir;
    test::WriteFile(
        dir.File("session.sh"),
        "dunst >/dev/null 2>&1 &\n"
        "for i in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 && break; sleep 0.1; done\n"
        "dbus-monitor --session \"interface='org.freedesktop.Notifications',member='Notify'\" >'" +
            dir.File("calls.txt") +
            "' 2>&1 &\n"
            "sleep 0.3\n'" +
            test::ZorvexBinary() + "' --remind --message hello; echo $? >'" + dir.File("code.txt") +
            "'\n"
            "sleep 0.3; kill %2; kill %1\n");
    const std::string run = "timeout 30 xvfb-run -a -s '-screen 0 640x480x24' dbus-run-session -- sh '" +
                            dir.File("session.sh") + "' >'" + dir.File("out.txt") + "' 2>&1";
    std::system(run.c_str());

    ASSERT_EQ(ReadFile(dir.File("code.txt")), "0\n") << ReadFile(dir.File("out.txt"));
    // The call's words, one space apart: app_name, replaces_id, app_icon, summary, body, actions, hints.
    std::string calls;
    for (char c : ReadFile(dir.File("calls.txt"))) {
        const bool space = c == ' ' || c == '\n';
        if (!space || (!calls.empty() && calls.back() != ' ')) {
            calls += space ? ' ' : c;
        }
    }
    const size_t notify = calls.find("member=Notify");
    ASSERT_NE(notify, std::string::npos) << calls;
    calls = calls.substr(notify);
    EXPECT_NE(calls.find("uint32 0 string \"org.zorvex.Zorvex\" string \"Zorvex\" string \"hello\""),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("string \"desktop-entry\" variant string \"org.zorvex.Zorvex\""), std::string::npos)
        << calls;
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
