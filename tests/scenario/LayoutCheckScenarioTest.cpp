// What the player sees on every screen and every level, in four windows (two phones, a laptop, a landscape
// phone): no badge over another or over a control, every control inside the frame; and, where the frame
// is phone-sized, no control under 44 px of touch area and board digits at least 14 px high.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/common/ScenarioHelpers.h"

namespace zx::test {
namespace {

struct Window {
    const char* size;
    // The touch and digit sizes hold in this window; a landscape window's frame is a quarter of a phone's.
    bool phoneSizedFrame;
};

constexpr Window kWindows[] = {{"360x800", true}, {"450x800", true}, {"1280x800", true}, {"800x450", false}};
constexpr int kLevels = 60;

RunResult RunIn(const Window& window, const std::string& script, const std::vector<std::string>& prefs) {
    TempDir dir;
    std::vector<std::string> args = {"--clock", "2024-05-01T10:00:00+00:00", "--window", window.size};
    args.insert(args.end(), prefs.begin(), prefs.end());
    return RunZorvex(dir, script, args);
}

void ExpectClean(const RunResult& run, const Window& window) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& layout = run.state["layout"];
    ASSERT_TRUE(layout.is_object()) << run.output;
    EXPECT_EQ(layout["badgeOverlapFrames"], 0) << layout["badgeOverlaps"].dump(1);
    EXPECT_EQ(layout["badgeOverControlFrames"], 0) << layout["badgeOverControls"].dump(1);
    for (const auto& target : run.state["touch"]) {
        EXPECT_GE(target["rect"][0].get<float>(), -540.0f) << target.dump();
        EXPECT_LE(target["rect"][2].get<float>(), 540.0f) << target.dump();
    }
    if (window.phoneSizedFrame) {
        EXPECT_TRUE(layout["smallControls"].empty()) << layout["smallControls"].dump(1);
        float digit = layout["smallestBoardDigit"].get<float>();
        if (digit > 0) {
            EXPECT_GE(digit, 14.0f);
        }
    }
}

TEST(LayoutCheckScenario, EveryLevelInEveryWindow) {
    for (const Window& window : kWindows) {
        for (int level = 1; level <= kLevels; ++level) {
            SCOPED_TRACE(std::string(window.size) + " level " + std::to_string(level));
            std::string l = std::to_string(level);
            RunResult run =
                RunIn(window, std::string(kLaunch) + "watch-layout\nclick BtnStart\nwait 1.5\nquit\n",
                      {"--pref", "Level=" + l, "--pref", "LevelMax=" + l});
            ExpectClean(run, window);
            EXPECT_EQ(CountEvent(run, "StartLevel_" + l), 1);
        }
    }
}

// The menu, its two panels, a won level's screen and a lost one's.
TEST(LayoutCheckScenario, EveryScreenInEveryWindow) {
    const std::string panels = std::string(kLaunch) +
                               "watch-layout\nclick ShowSetting\nwait 0.6\nclick CloseSetting\nwait 0.6\n"
                               "click ShowSelectLevel\nwait 0.6\nclick CloseSelectLevel\nwait 0.6\nquit\n";
    const std::string won = std::string(kLaunch) + "watch-layout\n" + kWinLevel1 + "quit\n";
    const std::string lost =
        std::string(kLaunch) + "watch-layout\nclick BtnStart\nwait 1\ntap-point 1\nwait 8\nquit\n";
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.size);
        ExpectClean(RunIn(window, panels, {}), window);
        RunResult win = RunIn(window, won, {});
        ExpectClean(win, window);
        EXPECT_EQ(win.state["screens"]["win"], true) << win.state["screens"].dump();
        RunResult lose = RunIn(window, lost, {"--pref", "Level=2", "--pref", "LevelMax=2"});
        ExpectClean(lose, window);
        EXPECT_EQ(lose.state["screens"]["lose"], true) << lose.state["screens"].dump();
    }
}

}  // namespace
}  // namespace zx::test
