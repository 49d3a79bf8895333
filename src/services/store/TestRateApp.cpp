#include "services/store/TestRateApp.h"

#include "core/Log.h"

namespace zx {

void TestRateApp::ShowTheReview() {
    if (reviewing_) {
        Log::Info("review: a request is already under way");
        return;
    }
    StartCoroutine(StartTheReview());
}

Co TestRateApp::StartTheReview() {
    reviewing_ = true;
    _reviewManager = &Review::Get();
    auto request = _reviewManager->RequestReviewFlow();
    co_await WaitUntil([request] { return request->isDone; });
    if (request->hasError) {
        ++failed;
        reviewing_ = false;
        co_return;
    }
    ++launched;
    auto launch = _reviewManager->LaunchReviewFlow();
    co_await WaitUntil([launch] { return launch->isDone; });
    reviewing_ = false;
}

}  // namespace zx
