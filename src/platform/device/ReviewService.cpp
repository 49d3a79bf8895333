/*
 * Holds the process-wide review service in a function-local static, created on first use, so that
 * Get always finds an object, by default a simulated one.
 */
#include "platform/device/ReviewService.h"

#include "platform/device/SimulatedReviewService.h"

namespace zx::Review {
namespace {

std::unique_ptr<ReviewService>& Installed() {
    static std::unique_ptr<ReviewService> service = std::make_unique<SimulatedReviewService>();
    return service;
}

}  // namespace

ReviewService& Get() {
    return *Installed();
}

// A null service puts a fresh simulated one back. The service replaced is destroyed here, so
// references taken earlier from Get die with it.
void Install(std::unique_ptr<ReviewService> service) {
    Installed() = service ? std::move(service) : std::make_unique<SimulatedReviewService>();
}

}  // namespace zx::Review
