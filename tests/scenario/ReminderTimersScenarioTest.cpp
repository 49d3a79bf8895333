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

class ReminderTimersScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("run/systemd"));
        WriteFile(dir.File("run/systemd/private"), "");
        fs::create_directories(dir.File("config/zorvex"));
    }

    // A windowed run at 18:00 (+07:00) with these reminder settings; its exit code.
    int RunWindow(const std::string& reminders) {
        WriteFile(dir.File("config/zorvex/settings.json"), R"({"reminders": )" + reminders + "}");
        WriteFile(dir.File("script.txt"), "wait 0.5\nquit\n");
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
                                    dir.File("run") + "' XDG_CONFIG_HOME='" + dir.File("config") +
                                    "' timeout 60 '" + ZorvexBinary() + "' --data-dir '" + dir.File("data") +
                                    "' --clock 2024-03-05T18:00:00.0000000+07:00 --script '" +
                                    dir.File("script.txt") + "' >'" + dir.File("out.txt") + "' 2>&1";
        return std::system(command.c_str());
    }

    std::vector<std::string> Units() const {
        std::vector<std::string> names;
        std::error_code error;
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
    ASSERT_EQ(units.size(), 62u) << ReadFile(dir.File("out.txt"));
    const std::string first = ReadFile(dir.File("config/systemd/user/zorvex-reminder-0.timer"));
    const std::string last = ReadFile(dir.File("config/systemd/user/zorvex-reminder-30.timer"));
    EXPECT_NE(first.find("OnCalendar=2024-03-05 12:00:00 UTC"), std::string::npos) << first;
    EXPECT_NE(last.find("OnCalendar=2024-04-04 12:00:00 UTC"), std::string::npos) << last;
    const std::string service = ReadFile(dir.File("config/systemd/user/zorvex-reminder-0.service"));
    EXPECT_NE(service.find("--remind --title \"Zorvex\" --message \""), std::string::npos) << service;

    ASSERT_EQ(RunWindow(R"({"systemctl": "", "enabled": false})"), 0) << ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(Units().empty());
}

TEST_F(ReminderTimersScenario, WithoutAUserManagerTheGameSaysSoAndWritesNothing) {
    fs::remove(dir.File("run/systemd/private"));
    ASSERT_EQ(RunWindow(R"({"systemctl": ""})"), 0) << ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(Units().empty());
    const std::string out = ReadFile(dir.File("out.txt"));
    EXPECT_NE(out.find("no user systemd instance"), std::string::npos) << out;
}

}  // namespace
}  // namespace zx::test
