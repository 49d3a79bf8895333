/*
 * Checks that loading a scene swaps the root objects, spares those marked to survive and reports
 * the change, and that unregistered names are refused. Each test makes its own Engine, and the
 * scene builders create their objects through NewObject in that running engine.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

TEST(SceneManagerTest, LoadReplacesRootsButKeepsThoseMarkedToSurvive) {
    Engine engine;
    SceneManager& scenes = engine.Scenes();
    scenes.Register("first", [] {
        NewObject("level");
        GameObject* manager = NewObject("manager");
        Engine::Get().DontDestroyOnLoad(manager);
    });
    scenes.Register("second", [] { NewObject("menu"); });
    std::vector<std::pair<std::string, std::string>> changes;
    scenes.activeSceneChanged.Subscribe(
        [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); });

    ASSERT_TRUE(scenes.LoadSceneNow("first"));
    // LoadSceneNow above takes effect at once, while this call only queues the load: "level" can
    // still be found until the Step below ends its frame.
    EXPECT_TRUE(scenes.LoadScene("second"));
    EXPECT_NE(engine.FindRoot("level"), nullptr) << "a load waits for the end of the frame";
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.FindRoot("level"), nullptr);
    EXPECT_NE(engine.FindRoot("manager"), nullptr);
    EXPECT_NE(engine.FindRoot("menu"), nullptr);
    EXPECT_EQ(scenes.ActiveScene(), "second");
    // No scene was active before the first load, so its change is reported from an empty name.
    EXPECT_EQ(changes,
              (std::vector<std::pair<std::string, std::string>>{{"", "first"}, {"first", "second"}}));
}

TEST(SceneManagerTest, UnknownSceneIsRefused) {
    Engine engine;
    // The refusal comes back from the call itself, even for the variant that would otherwise wait
    // for the end of the frame.
    EXPECT_FALSE(engine.Scenes().LoadScene("nowhere"));
    EXPECT_FALSE(engine.Scenes().LoadSceneNow("nowhere"));
}

}  // namespace
}  // namespace zx::test
