// The real window in wide and narrow shapes: a window wider than the 9:16 frame is used to its edges (the
// scene carries on at the sides) while every control stays inside the frame; a narrower one keeps the
// frame whole.
#include <gtest/gtest.h>

#include "tests/common/ScenarioHelpers.h"
#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

TEST(WideWindowScenario, AWideWindowIsFilledAndItsControlsStayInTheFrame) {
    struct Case {
        const char* window;
        int width, height;  // the drawing area the game gets
    } cases[] = {
        {"1280x800", 1280, 800}, {"800x450", 800, 450}, {"450x800", 450, 800}, {"360x800", 360, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TempDir dir;
        RunResult run = RunZorvexWindow(dir, std::string(kLaunchAndPlay) + "watch-layout\nwait 0.5\nquit\n",
                                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                                        {"--window", c.window});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.state["layout"]["screen"], nlohmann::json({c.width, c.height}));
        ASSERT_FALSE(run.state["touch"].empty());
        for (const auto& target : run.state["touch"]) {
            const nlohmann::json& rect = target["rect"];
            EXPECT_GE(rect[0].get<float>(), -540.0f) << target.dump();
            EXPECT_LE(rect[2].get<float>(), 540.0f) << target.dump();
        }
    }
}

}  // namespace
}  // namespace zx::test
