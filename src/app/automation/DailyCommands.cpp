#include "app/automation/DailyCommands.h"

#include <chrono>
#include <thread>

#include "core/Log.h"
#include "services/daily/TimeManager.h"

namespace zx {
namespace {

// Frames go by far faster than real time in a script, so a fetch over the network may still be in
// flight after many game seconds; this waits for it in real time, no longer than its timeout and a second.
void WaitForFetch(ScriptContext& context, const TimeManager& time) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(time.timeout + 1);
    while (time.fetchState == TimeManager::FetchState::Waiting &&
           std::chrono::steady_clock::now() < deadline && TimeManager::sharedInstance == &time) {
        context.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Daily(ScriptContext& context, const ScriptLine& line) {
    TimeManager* time = TimeManager::sharedInstance;
    if (!time) {
        Log::Info("script line " + std::to_string(line.number) + ": daily " + line.args[0] +
                  ": no time manager");
    } else if (line.args[0] == "starter") {
        time->SetUpStarter();
    } else {
        WaitForFetch(context, *time);
    }
    context.RunFrames(1);
}

}  // namespace

void AddDailyCommands(CommandSet& commands) {
    commands.Add("daily", {{ArgKind::Word}, {"starter", "wait-fetch"}}, Daily);
}

}  // namespace zx
