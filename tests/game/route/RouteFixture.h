// A real engine with the route parts of the home scene, a fake wall clock and a controllable audio back end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/RouteScene.h"
#include "app/automation/StateDump.h"
#include "core/Clock.h"
#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/SteppedWallClock.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/route/LevelController.h"
#include "game/route/RouteLevelFile.h"
#include "game/route/RoutePoint.h"
#include "platform/analytics/Analytics.h"
#include "testing/ServiceScope.h"

namespace zx::test {

// Voices play until the test ends them; every start is recorded.
class FakeAudio : public AudioBackend {
  public:
    // One started clip with its latest volume. It stays in the map after it ends, so a test can
    // still read it.
    struct Voice {
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool playing = false;
    };
    // Ordered by id, and ids only rise, so the last entry is the newest voice.
    std::map<int, Voice> voices;
    // Clip names in the order they started, repeats included. Volume changes leave it alone, which
    // is how a restart is told from a mere change of volume.
    std::vector<std::string> started;

    int Play(const std::string& clip, float volume, bool loop) override {
        int id = next_++;
        voices[id] = {clip, volume, loop, true};
        started.push_back(clip);
        return id;
    }
    void Stop(int voice) override { voices[voice].playing = false; }
    void SetVolume(int voice, float volume) override { voices[voice].volume = volume; }
    // An id that was not handed out counts as idle, and asking does not add an entry.
    bool IsPlaying(int voice) const override {
        auto it = voices.find(voice);
        return it != voices.end() && it->second.playing;
    }
    // A fixed length for each clip. It does not end a voice; that takes Stop, FinishAll or a
    // direct write to playing.
    double ClipLength(const std::string&) const override { return 1; }
    void FinishAll() {
        for (auto& [id, voice] : voices) {
            voice.playing = false;
        }
    }

  private:
    int next_ = 1;
};

// Base for the route tests: it owns the engine, the services and the time. The usual order is
// SetUp, BuildParts, one frame for the managers to start, then Play or a level load, then taps and
// Run. A test may call TearDown and SetUp in its body to begin again; both must then be called, in
// that order, and the parts built anew.
class RouteFixture : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60.0;

    // The services come before the clock, the log capture and the engine that rely on them. The
    // clock starts on a whole second, so times stored without fractions read back equal, and the
    // fixed seed makes random choices repeat from run to run.
    void SetUp() override {
        Screen::width = 1080;
        Screen::height = 1920;
        services.emplace();
        services->UseClock(DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc));
        Random::Seed(7);
        auto audio = std::make_unique<FakeAudio>();
        // The pointer is taken before ownership moves to Audio; afterwards the unique_ptr is
        // empty.
        fakeAudio = audio.get();
        Audio::SetBackend(std::move(audio));
        Resources::ClearPrefabLoaders();
        services->CaptureLog(logLines);
        engine = std::make_unique<Engine>();
    }

    void TearDown() override {
        // The engine goes first, while the services its objects may use are still there; the
        // services go last.
        engine.reset();
        Resources::ClearPrefabLoaders();
        StateDump::Clear();
        SetDataRoot("");
        services.reset();
    }

    // The managers as the home scene makes them; their Start runs on the first frame.
    void BuildParts() {
        RouteParts parts = BuildRouteParts(nullptr);
        manager = parts.manager;
        sound = parts.sound;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The wall clock moves before the step, so code run in this frame already sees the new
            // time.
            Clock::Advance(kDt);
            engine->Step(kDt);
        }
    }
    // Rounds to the nearest whole frame. Without the added half, a quotient such as 47.999 for 0.8
    // s would be cut to 47 frames instead of 48.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }

    // A route level made from a document, as LoadLevel would make it, then one frame for its set-up.
    LevelController* Play(const nlohmann::json& document, int levelNumber = 5) {
        manager->curLevel = levelNumber;
        std::optional<RouteLevelData> data = RouteLevelFile::Parse(document, "test level");
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and null is returned below.
        EXPECT_TRUE(data.has_value());
        if (!data) {
            return nullptr;
        }
        // Making the copy also sets LevelController::Ins, so Begin must follow it. The copy is
        // kept in level so that a test can destroy it.
        level = Instantiate(RouteLevelFile::MakePrefab("Level", *data));
        LevelController::Ins->Begin(levelNumber);
        Frames(1);
        return LevelController::Ins;
    }

    // The index is the place in the points list of the level document; at throws on a bad one
    // instead of reading past the end.
    RoutePoint* Point(size_t i) const { return LevelController::Ins->lstPointAll.at(i).Get(); }
    Character* Hero() const { return LevelController::Ins->user.Get(); }
    LevelController::Result Result() const { return LevelController::Ins->result; }

    // A press and release over the point's touch area through the input path.
    void TapPoint(size_t i) {
        // The tap is worked out from the point's place in the world, so it still hits after the
        // camera has moved or zoomed.
        Vector3 world = Point(i)->transform().Position();
        Vector2 screen = engine->MainCamera().WorldToScreenPoint(world);
        engine->GetInput().Queue({PointerAction::Kind::Down, screen});
        // Press and release are handled in separate frames, so a tap takes two frames of game
        // time.
        Frames(1);
        engine->GetInput().Queue({PointerAction::Kind::Up, screen});
        Frames(1);
    }

    bool Logged(const std::string& part) const {
        for (const auto& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Optional so that each SetUp can build a fresh scope and TearDown can end it at a chosen
    // moment.
    std::optional<ServiceScope> services;
    std::unique_ptr<Engine> engine;
    // Owned by Audio once SetUp has handed it over; this is just a view for the tests.
    FakeAudio* fakeAudio = nullptr;
    GameManager* manager = nullptr;
    SoundController* sound = nullptr;
    // Set by Play alone; levels loaded through the manager are found in its lvPlaying.
    GameObject* level = nullptr;
    std::vector<std::string> logLines;
};

// A small skeleton under `name` holding every animation the unit templates name, each `seconds` long.
inline void WriteStandInSkeleton(const std::string& dataRoot, const std::string& name, double seconds) {
    nlohmann::json animations = nlohmann::json::object();
    for (const char* clip : {"attack 1", "attack 2", "attack 3", "die", "idle", "stuck", "walk", "win",
                             "cheer", "run", "free"}) {
        // Two keys move the body up by 0.1 over the clip, so each animation has a real length and
        // a visible change.
        animations[clip] = {
            {"duration", seconds},
            {"bones", {{"body", {{{"time", 0}, {"y", 0}}, {{"time", seconds}, {"y", 0.1}}}}}}};
    }
    nlohmann::json skeleton = {
        {"name", name},
        {"bones", {{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}, {"y", 0.5}}}},
        {"slots", {{{"name", "body"}, {"bone", "body"}, {"sprite", name + "_body"}}}},
        {"animations", animations}};
    // Creates missing parent folders too and accepts a folder that already exists, so several
    // skeletons can be written under one root.
    std::filesystem::create_directories(dataRoot + "/skeletons");
    std::ofstream(dataRoot + "/skeletons/" + name + ".json") << skeleton.dump();
}

// Builds one entry of a level's points list. The numbers in connect are indexes into that same
// list, so the order of the entries in a test map matters.
inline nlohmann::json PointJson(const std::string& kind, int army, float x, float y,
                                std::vector<int> connect) {
    // The outer braces become a JSON object because each element is a pair starting with a text;
    // the pair of x and y starts with a number and becomes an array.
    return {{"kind", kind}, {"army", army}, {"pos", {x, y}}, {"connect", connect}};
}

}  // namespace zx::test
