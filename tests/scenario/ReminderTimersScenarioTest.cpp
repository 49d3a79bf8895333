// The desktop game's reminders as user systemd timers: a windowed run (dummy video) writes one timer and
// service per reminder, and a later run with reminders switched off removes them all. The runs see a user
// manager's socket in a private runtime folder and are told not to call systemctl, so no real user instance
// is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Each test writes settings and a short script into its own temporary folder, starts the game
// through a shell, and judges it by exit status, captured output and the unit files under
// config/systemd/user. That folder lasts for the whole test, so a second run finds the units the
// first one wrote, which the switching-off test depends on. The parameterised suite reuses the
// same steps with the binaries copied into oddly named folders.
class ReminderTimersScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("run/systemd"));
        // An empty ordinary file stands in for the manager's socket; the last test removes it to
        // get the opposite answer from the game.
        WriteFile(dir.File("run/systemd/private"), "");
        fs::create_directories(dir.File("config/zorvex"));
    }

    // A windowed run at 18:00 (+07:00) with these reminder settings; its exit code.
    int RunWindow(const std::string& reminders, const std::string& binary = ZorvexBinary()) {
        // The argument is spliced in as raw JSON, so it must be a complete object. The file is
        // rewritten on each call, which lets a second run change the settings alone.
        WriteFile(dir.File("config/zorvex/settings.json"), R"({"reminders": )" + reminders + "}");
        WriteFile(dir.File("script.txt"), "wait 0.5\nquit\n");
        // Single quotes keep the shell from expanding a folder such as games$HOME; a path holding
        // a single quote itself would break the command. The fixed clock is what makes the
        // calendar dates checked below predictable.
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
                                    dir.File("run") + "' XDG_CONFIG_HOME='" + dir.File("config") +
                                    "' timeout 60 '" + binary + "' --data-dir '" + dir.File("data") +
                                    "' --clock 2024-03-05T18:00:00.0000000+07:00 --script '" +
                                    dir.File("script.txt") + "' >'" + dir.File("out.txt") + "' 2>&1";
        // This is the shell's wait status: zero means success, but a hang cut off by timeout (exit
        // code 124) arrives as 31744 on Linux.
        return std::system(command.c_str());
    }

    std::vector<std::string> Units() const {
        std::vector<std::string> names;
        std::error_code error;
        // With the error_code overload a missing folder gives an empty list instead of an
        // exception, so "no units" covers both a folder never made and one emptied.
        for (const auto& entry : fs::directory_iterator(dir.File("config/systemd/user"), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

TEST_F(ReminderTimersScenario, ALaunchWritesOneTimerPerReminderAndSwitchingOffRemovesThem) {
    ASSERT_EQ(RunWindow(R"({"systemctl": ""})"), 0) << ReadFile(dir.File("out.txt"));
    const auto units = Units();
    // 31 reminders, numbered 0 to 30, with a timer and a service each.
    ASSERT_EQ(units.size(), 62u) << ReadFile(dir.File("out.txt"));
    const std::string first = ReadFile(dir.File("config/systemd/user/zorvex-reminder-0.timer"));
    const std::string last = ReadFile(dir.File("config/systemd/user/zorvex-reminder-30.timer"));
    // 12:00 UTC is 19:00 at +07:00, an hour after the launch clock; reminder 30 falls 30 days
    // later, and March's 31 days carry 5 March to 4 April.
    EXPECT_NE(first.find("OnCalendar=2024-03-05 12:00:00 UTC"), std::string::npos) << first;
    EXPECT_NE(last.find("OnCalendar=2024-04-04 12:00:00 UTC"), std::string::npos) << last;
    const std::string service = ReadFile(dir.File("config/systemd/user/zorvex-reminder-0.service"));
    EXPECT_NE(service.find("--remind --title \"Zorvex\" --message \""), std::string::npos) << service;

    ASSERT_EQ(RunWindow(R"({"systemctl": "", "enabled": false})"), 0) << ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(Units().empty());
}

// The game installed under a folder whose name systemd's command lines treat specially.
struct InstallCase {
    const char* name;
    const char* folder;
    bool written;  // units systemd accepts, or none and a log line
};

class ReminderInstallPath : public ReminderTimersScenario,
                            public ::testing::WithParamInterface<InstallCase> {};

TEST_P(ReminderInstallPath, UnitsRunTheGameFromWhereItIsOrAreNotWritten) {
    const std::string folder = dir.File(GetParam().folder);
    fs::create_directories(folder);
    for (const char* binary : {"zorvex", "zorvex-window"}) {
        fs::copy_file(std::string(ZORVEX_TEST_BIN_DIR) + "/" + binary, folder + "/" + binary);
    }
    ASSERT_EQ(RunWindow(R"({"systemctl": ""})", folder + "/zorvex"), 0) << ReadFile(dir.File("out.txt"));
    const std::string out = ReadFile(dir.File("out.txt"));
    if (!GetParam().written) {
        EXPECT_TRUE(Units().empty());
        EXPECT_NE(out.find("which systemd does not run"), std::string::npos) << out;
        return;
    }
    ASSERT_EQ(Units().size(), 62u) << out;
    const std::string service = dir.File("config/systemd/user/zorvex-reminder-0.service");
    const std::string verify =
        "systemd-analyze verify --man=no '" + service + "' >'" + dir.File("verify.txt") + "' 2>&1";
    // Status and text are checked separately: a complaint that names the service fails the test
    // even when the command returns zero.
    EXPECT_EQ(std::system(verify.c_str()), 0) << ReadFile(dir.File("verify.txt"));
    const std::string said = ReadFile(dir.File("verify.txt"));
    EXPECT_EQ(said.find("zorvex-reminder-0.service:"), std::string::npos) << said << ReadFile(service);
}

INSTANTIATE_TEST_SUITE_P(Scenario, ReminderInstallPath,
                         ::testing::Values(InstallCase{"Dollar", "games$HOME", true},
                                           InstallCase{"Percent", "100%done", true},
                                           InstallCase{"Quote", "say\"so", false},
                                           InstallCase{"Backslash", "back\\slash", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderTimersScenario, WithoutAUserManagerTheGameSaysSoAndWritesNothing) {
    fs::remove(dir.File("run/systemd/private"));
    ASSERT_EQ(RunWindow(R"({"systemctl": ""})"), 0) << ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(Units().empty());
    const std::string out = ReadFile(dir.File("out.txt"));
    EXPECT_NE(out.find("no user systemd instance"), std::string::npos) << out;
}

}  // namespace
}  // namespace zx::test
