/*
 * Works through a list of steps in turn within a time budget, with next_ keeping the place between
 * calls and done_ counting the finished ones.
 */
#include "app/LoadingSteps.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace zx {

void LoadingSteps::Add(Step step) {
    steps_.push_back({std::move(step), false});
}

void LoadingSteps::Run(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    // At most one pass per call: with three steps and next_ at 2, the order is 2, 0, 1.
    for (size_t tried = 0; tried < steps_.size() && !Finished(); ++tried) {
        Entry& entry = steps_[next_];
        next_ = (next_ + 1) % steps_.size();
        if (entry.done) {
            continue;
        }
        if (entry.step()) {
            entry.done = true;
            ++done_;
        }
        // Looked at after a step has run, so even a zero budget makes progress.
        if (Clock::now() >= until) {
            return;
        }
    }
}

void LoadingSteps::Finish() {
    // About 31 years in seconds, so the budget does not cut a pass short.
    constexpr double kGenerous = 1e9;
    Run(kGenerous);
    while (!Finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Run(kGenerous);
    }
}

int LoadingSteps::Percent() const {
    // Two of three steps give 200 / 3 = 66; an empty list counts as complete and avoids dividing
    // by zero.
    return steps_.empty() ? 100 : static_cast<int>(int64_t(done_) * 100 / Total());
}

}  // namespace zx
