/*
 * Simulates a review service in two independent parts: a request that Tick completes after a
 * latency, and a prompt that Answer completes. Callers keep the returned ReviewRequest and watch
 * its isDone.
 */
#include "platform/simulated/SimulatedReviewService.h"

#include "engine/scene/Time.h"
#include "platform/device/DeviceSettings.h"

namespace zx {

SimulatedReviewSettings SimulatedReviewSettings::Read(const nlohmann::json& section,
                                                      const SimulatedReviewSettings& defaults) {
    SimulatedReviewSettings settings = defaults;
    settings.succeed = DeviceSettings::GetBool(section, "succeed", defaults.succeed);
    double latency = DeviceSettings::GetNumber(section, "latency", defaults.latency);
    // A latency outside 0 to 60 is replaced by the default, not clamped: 61 gives the default, not
    // 60.
    settings.latency = latency >= 0 && latency <= 60 ? latency : defaults.latency;
    return settings;
}

std::shared_ptr<ReviewRequest> SimulatedReviewService::RequestReviewFlow() {
    ++requests;
    pending_ = std::make_shared<ReviewRequest>();
    pendingSince_ = Time::realtimeSinceStartup;
    return pending_;
}

std::shared_ptr<ReviewRequest> SimulatedReviewService::LaunchReviewFlow() {
    ++launches;
    // A prompt still up is ended first, so its holder does not wait forever; it counts as neither
    // rated nor dismissed.
    if (prompt_) {
        prompt_->isDone = true;
    }
    prompt_ = std::make_shared<ReviewRequest>();
    return prompt_;
}

// `now` must come from the clock that stamped pendingSince_, Time::realtimeSinceStartup.
void SimulatedReviewService::Tick(double now) {
    if (!pending_ || now - pendingSince_ < settings_.latency) {
        return;
    }
    pending_->hasError = !settings_.succeed;
    if (pending_->hasError) {
        pending_->error = "the simulated review service refused the request";
    }
    // Set after the error fields, so whoever sees isDone finds the result complete.
    pending_->isDone = true;
    pending_.reset();
}

bool SimulatedReviewService::Answer(bool rate) {
    if (!prompt_) {
        return false;
    }
    ++(rate ? rated : dismissed);
    prompt_->isDone = true;
    prompt_.reset();
    return true;
}

}  // namespace zx
