#include "app/automation/DailyCommands.h"

#include "core/Log.h"
#include "services/daily/TimeManager.h"

namespace zx {
namespace {

void Daily(ScriptContext& context, const ScriptLine& line) {
    if (TimeManager* time = TimeManager::sharedInstance) {
        time->SetUpStarter();
    } else {
        Log::Info("script line " + std::to_string(line.number) + ": daily starter: no time manager");
    }
    context.RunFrames(1);
}

}  // namespace

void AddDailyCommands(CommandSet& commands) {
    commands.Add("daily", {{ArgKind::Word}, {"starter"}}, Daily);
}

}  // namespace zx
