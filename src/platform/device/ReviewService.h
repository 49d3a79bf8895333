// The in-app review service: a request for a review flow that completes later with or without an error,
// then a launch of that flow that completes when the prompt is gone. Polled by the caller each frame.
#pragma once

#include <memory>
#include <string>

namespace zx {

struct ReviewRequest {
    bool isDone = false;
    bool hasError = false;
    std::string error;
};

class ReviewService {
  public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewRequest> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewRequest> LaunchReviewFlow() = 0;
};

namespace Review {
// One that is never available until a front end installs its own.
ReviewService& Get();
void Install(std::unique_ptr<ReviewService> service);
}  // namespace Review

}  // namespace zx
