/*
 * Maps a script word to an AdAction and performs it on whichever simulated ad network accepts it.
 * Both verbs go through ActOnAd; "ad" then runs one frame, while "ad-action" runs none of its own.
 * An active session recorder notes the act in its "ad-action" form before it is tried.
 */
#include "app/automation/AdsCommands.h"

#include "app/recording/SessionRecorder.h"
#include "core/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"

namespace zx {
namespace {

AdAction ActionOf(const std::string& word) {
    if (word == "reward") {
        return AdAction::Reward;
    }
    if (word == "close") {
        return AdAction::Close;
    }
    if (word == "finish") {
        return AdAction::Finish;
    }
    if (word == "skip") {
        return AdAction::Skip;
    }
    if (word == "fail") {
        return AdAction::Fail;
    }
    // Reached by "click", the one word of the spec not tested above.
    return AdAction::Click;
}

void ActOnAd(const ScriptLine& line) {
    if (SessionRecorder* recorder = SessionRecorder::Active()) {
        recorder->Note("ad-action " + line.args[0]);
    }
    AdAction action = ActionOf(line.args[0]);
    auto* primary = dynamic_cast<SimulatedPrimaryAdNetwork*>(&AdServices::Primary());
    auto* secondary = dynamic_cast<SimulatedSecondaryAdNetwork*>(&AdServices::Secondary());
    // A cast gives null when that network isn't the simulated one, which is then passed over. The
    // secondary network is asked only when the primary reports nothing done.
    bool done = (primary && primary->Act(action)) || (secondary && secondary->Act(action));
    // Act comes first, so a click goes to a banner only when neither network took it.
    if (!done && action == AdAction::Click) {
        done = (primary && primary->ClickBanner()) || (secondary && secondary->ClickBanner());
    }
    if (!done) {
        Log::Info("script line " + std::to_string(line.number) + ": ad " + line.args[0] +
                  ": no ad on screen");
    }
}

void Ad(ScriptContext& context, const ScriptLine& line) {
    ActOnAd(line);
    context.RunFrames(1);
}

}  // namespace

void AddAdsCommands(CommandSet& commands) {
    CommandSpec action{{ArgKind::Word}, {"reward", "close", "finish", "skip", "fail", "click"}};
    commands.Add("ad", action, Ad);
    // What a recording holds: the same act, before the next frame.
    commands.Add("ad-action", action, [](ScriptContext&, const ScriptLine& l) { ActOnAd(l); });
}

}  // namespace zx
