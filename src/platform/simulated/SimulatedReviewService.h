// A review service like the simulated ad networks: a request succeeds or fails after a latency, both set
// in the settings file; a launched flow is an in-game prompt that stays up until the player rates or
// dismisses it.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/device/ReviewService.h"

namespace zx {

struct SimulatedReviewSettings {
    bool succeed = true;
    double latency = 0.5;  // seconds of real time before a request completes

    // Members "succeed" and "latency" of `section` over `defaults`.
    static SimulatedReviewSettings Read(const nlohmann::json& section,
                                        const SimulatedReviewSettings& defaults);
};

class SimulatedReviewService : public ReviewService {
  public:
    SimulatedReviewService() = default;
    explicit SimulatedReviewService(const SimulatedReviewSettings& settings) : settings_(settings) {}

    std::shared_ptr<ReviewRequest> RequestReviewFlow() override;
    std::shared_ptr<ReviewRequest> LaunchReviewFlow() override;

    // Main loop, once a frame: completes the requests whose latency has passed.
    void Tick(double now);
    // The prompt of a launched flow, while it is up.
    bool IsPromptShown() const { return prompt_ != nullptr; }
    // The player's answer; false when no prompt is up.
    bool Answer(bool rated);

    int requests = 0;
    int launches = 0;
    int rated = 0;
    int dismissed = 0;

  private:
    SimulatedReviewSettings settings_;
    std::shared_ptr<ReviewRequest> pending_;
    double pendingSince_ = -1;
    std::shared_ptr<ReviewRequest> prompt_;
};

}  // namespace zx
