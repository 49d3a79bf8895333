// A game session in the prototype scene on level files of the test's own, driven by script commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/PrototypeScene.h"
#include "app/automation/CommandSet.h"
#include "app/automation/StateDump.h"
#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/canvas/Screen.h"
#include "prototype/GameController.h"
#include "prototype/PrototypeMap.h"
#include "prototype/PrototypeUnit.h"
#include "tests/common/RunZorvex.h"

namespace zx::test {

// One road from the player (10 soldiers) on node 10 to a big boss of 5 on node 7.
inline const char* kShortLevel =
    "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n"
    "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n"
    "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,1,0,0,2,5}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n"
    "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n{0,0,0,0,0,0,0,0,0,0,0,0,0,7,10}\n{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n"
    "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}\n";

class PrototypeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::width = 1080;
        Screen::height = 1920;
        std::filesystem::create_directories(levels.Path() + "/prototype");
        SetDataRoot(levels.Path());
        Log::SetListener([this](std::string_view line) { logged.emplace_back(line); });
        options.headless = true;
        options.dataDir = dir.Path();
        options.scene = std::string(kPrototypeScene);
    }
    void TearDown() override {
        context.reset();
        session.reset();
        Log::SetListener({});
        SetDataRoot("");
    }

    void Start() {
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        commands = BuildCommandSet();
        context = std::make_unique<ScriptContext>(*session);
        context->RunFrames(2);
        ASSERT_NE(PrototypeMap::Ins, nullptr);
        ASSERT_NE(GameController::Ins, nullptr);
    }

    void Script(const std::string& text) {
        auto parsed = ParseScript(text, commands.Table());
        ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed)) << text;
        for (const ScriptLine& line : std::get<std::vector<ScriptLine>>(parsed)) {
            (*commands.Find(line.verb))(*context, line);
        }
    }

    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            context->RunFrames(1);
        }
        return done();
    }

    // Until the unit stands still with nothing left to resolve.
    bool UnitIdle() {
        return RunUntil(
            [] {
                PrototypeUnit* unit = PrototypeMap::Ins ? PrototypeMap::Ins->player.Get() : nullptr;
                return unit && !unit->isStay && !unit->Resolving();
            },
            15);
    }

    void WriteLevel(int level, const std::string& text) {
        WriteFile(levels.File("prototype/Level" + std::to_string(level) + ".txt"), text);
    }
    void WriteSave(const std::string& text) {
        std::filesystem::create_directories(dir.Path());
        WriteFile(SavePath(), text);
    }
    std::string SavePath() const { return dir.File(PrototypeMap::kSaveFileName); }

    nlohmann::json State() { return StateDump::Collect()["prototype"]; }
    std::string Screen() { return GameController::Ins->Screen(); }
    bool Logged(const std::string& text) const {
        for (const auto& line : logged) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempDir dir;
    TempDir levels;
    RunOptions options;
    std::unique_ptr<GameSession> session;
    CommandSet commands;
    std::unique_ptr<ScriptContext> context;
    std::vector<std::string> logged;
};

}  // namespace zx::test
