#include "platform/device/ReviewService.h"

namespace zx::Review {
namespace {

// In place until a front end installs a service: every flow ends at once, unavailable, so no caller waits.
class UnavailableReviewService : public ReviewService {
  public:
    std::shared_ptr<ReviewRequest> RequestReviewFlow() override { return Unavailable(); }
    std::shared_ptr<ReviewRequest> LaunchReviewFlow() override { return Unavailable(); }

  private:
    static std::shared_ptr<ReviewRequest> Unavailable() {
        return std::make_shared<ReviewRequest>(ReviewRequest{true, true, "no review service"});
    }
};

std::unique_ptr<ReviewService>& Installed() {
    static std::unique_ptr<ReviewService> service = std::make_unique<UnavailableReviewService>();
    return service;
}

}  // namespace

ReviewService& Get() {
    return *Installed();
}

void Install(std::unique_ptr<ReviewService> service) {
    Installed() = service ? std::move(service) : std::make_unique<UnavailableReviewService>();
}

}  // namespace zx::Review
