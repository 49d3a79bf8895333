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
    // A raw pointer: the frame keeps the object, and GCC 12 may destroy a co_await's temporaries twice.
    auto* requestHeld = request.get();
    co_await WaitUntil([requestHeld] { return requestHeld->isDone; });
    if (request->hasError) {
        ++failed;
        reviewing_ = false;
        co_return;
    }
    ++launched;
    auto launch = _reviewManager->LaunchReviewFlow();
    auto* launchHeld = launch.get();
    co_await WaitUntil([launchHeld] { return launchHeld->isDone; });
    reviewing_ = false;
}

}  // namespace zx
