/*
 * Drives the game session on behalf of script commands and keeps the handler of each verb. Here
 * frames pass only in RunFrames, in steps of the fixed dt from the session's options; RunFor and
 * Pointer both end there. BuildCommandSet gathers the verbs of each part of the game, and Find
 * later gives a handler by its verb.
 */
#include "app/automation/CommandSet.h"

#include <algorithm>
#include <cmath>

#include "app/GameSession.h"
#include "app/automation/AdsCommands.h"
#include "app/automation/BoardCommands.h"
#include "app/automation/DailyCommands.h"
#include "app/automation/LayoutWatch.h"
#include "app/automation/PointerCommands.h"
#include "app/automation/PromoCommands.h"
#include "app/automation/PrototypeCommands.h"
#include "app/automation/RecordingCommands.h"
#include "app/automation/RouteCommands.h"
#include "app/automation/WindowCommands.h"
#include "engine/scene/Application.h"

namespace zx {

void ScriptContext::RunFrames(int64_t frames) {
    double dt = session_.Options().fixedDt;
    // Quit is tested before each frame, so a long wait stops early.
    for (int64_t i = 0; i < frames && !Application::QuitRequested(); ++i) {
        session_.Frame(dt);
    }
}

void ScriptContext::RunFor(double seconds) {
    double dt = session_.Options().fixedDt;
    // Rounded to the nearest frame and never below one: at a dt of 0.02, 0.5 seconds is 25 frames,
    // and 0.005 seconds, rounded to 0, still runs 1.
    RunFrames(std::max<int64_t>(1, std::llround(seconds / dt)));
}

void ScriptContext::Pointer(PointerAction::Kind kind, Vector2 screen) {
    session_.GetEngine().GetInput().Queue({kind, screen});
    RunFrames(1);
}

void ScriptContext::ClickScreen(Vector2 screen) {
    Pointer(PointerAction::Kind::Down, screen);
    Pointer(PointerAction::Kind::Up, screen);
}

void CommandSet::Add(const std::string& verb, CommandSpec spec, CommandHandler handler) {
    table_.Add(verb, std::move(spec));
    // Spec and handler are stored under the same verb; a second Add replaces the handler.
    handlers_[verb] = std::move(handler);
}

const CommandHandler* CommandSet::Find(const std::string& verb) const {
    auto it = handlers_.find(verb);
    return it == handlers_.end() ? nullptr : &it->second;
}

CommandSet BuildCommandSet() {
    CommandSet commands;
    AddCoreCommands(commands);
    AddAdsCommands(commands);
    AddRouteCommands(commands);
    AddBoardCommands(commands);
    AddDailyCommands(commands);
    AddPointerCommands(commands);
    AddLayoutCommands(commands);
    AddPrototypeCommands(commands);
    AddWindowCommands(commands);
    AddPromoCommands(commands);
    AddRecordingCommands(commands);
    return commands;
}

}  // namespace zx
