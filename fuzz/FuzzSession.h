// The whole headless game for the fuzz targets that play what they read: made once per process on a fresh
// data folder with ads removed, driven through the screens' own buttons.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "app/Scenes.h"
#include "app/automation/CommandSet.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/progress/GameManager.h"
#include "ui/UIController.h"

namespace zx::fuzz {

class FuzzSession {
  public:
    static FuzzSession& Get() {
        // Never destroyed: libFuzzer leaves through exit(), and the game must not be torn down after the
        // statics it uses.
        static FuzzSession* session = new FuzzSession();
        return *session;
    }

    GameSession& Game() { return game_; }
    ScriptContext& Script() { return script_; }

    // Leaves whatever screen shows by its Main button, as a player would, and plays `level` from the menu.
    void PlayLevel(int level) {
        UIController* ui = UIController::Ins;
        if (Shown(ui->panelWin)) {
            ui->BtnMainWin();
        } else if (Shown(ui->panelLose)) {
            ui->BtnMainLose();
        } else if (Shown(ui->panelGamePlay)) {
            ui->BtnMainClick();
        }
        RunFrames(1, 1.0 / 60.0);
        GameManager::Ins->curLevel = level;
        ui->BtnStart();
        RunFrames(2, 1.0 / 60.0);
    }

    // The win or lose screen has faded in and offers its buttons.
    bool LevelOver() const {
        UIController* ui = UIController::Ins;
        return (Shown(ui->panelWin) && Shown(ui->contentWin)) ||
               (Shown(ui->panelLose) && Shown(ui->contentLose));
    }

    // Frames of `dt` seconds until the level is over, at most `frames` of them.
    void RunUntilOver(int frames, double dt) {
        for (int i = 0; i < frames && !LevelOver(); ++i) {
            game_.Frame(dt);
        }
    }

    // Frames of `dt` seconds each; long frames make a level's walks and fights pass quickly.
    void RunFrames(int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            game_.Frame(dt);
        }
    }

  private:
    static bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }

    FuzzSession() : game_(Options()), script_(game_) {
        if (!game_.Start()) {
            std::abort();
        }
        for (int i = 0; i < 600 && game_.GetEngine().Scenes().ActiveScene() != kHomeScene; ++i) {
            game_.Frame(1.0 / 60.0);
        }
    }

    static RunOptions Options() {
        Screen::width = 1080;
        Screen::height = 1920;
        static std::string folder = MakeFolder();
        // The developer's own settings file must not change what the fuzzer sees.
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        RunOptions options;
        options.headless = true;
        options.dataDir = folder;
        options.seedGiven = true;
        options.seed = 7;
        options.clock = "2024-05-01T12:00:00Z";
        // Bought no-ads: no interstitial stands between a level and the next input.
        options.prefs.emplace_back("RemoveAds", "1");
        return options;
    }

    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvex-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        static std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }

    GameSession game_;
    ScriptContext script_;
};

}  // namespace zx::fuzz
