// Asks the in-app review service for its prompt: a review flow is requested and, when that succeeds,
// launched. A request made while one is under way is ignored.
#pragma once

#include "engine/scene/Behaviour.h"
#include "platform/device/ReviewService.h"

namespace zx {

class TestRateApp : public Behaviour {
  public:
    ReviewService* _reviewManager = nullptr;

    void OnDisable() override { reviewing_ = false; }

    void ShowTheReview();
    Co StartTheReview();

    bool IsReviewing() const { return reviewing_; }
    int launched = 0;  // flows launched since the object was made
    int failed = 0;    // requests that came back with an error

  private:
    bool reviewing_ = false;
};

}  // namespace zx
