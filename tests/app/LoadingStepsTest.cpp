// The loading screen's steps: the share shown only grows, reaches 100 exactly when the last step finishes,
// and a step still waiting on a worker does not hold back the others.
#include "app/LoadingSteps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zx {
namespace {

// A step that is done from its `readyAt`-th call on, and counts its calls.
struct FakeStep {
    int readyAt = 1;
    int calls = 0;
};

struct StepsCase {
    const char* name;
    std::vector<int> readyAt;  // per step
};

class LoadingStepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(LoadingStepsTest, TheShareRisesAndIsFullExactlyWhenTheLastStepFinishes) {
    std::vector<FakeStep> fakes;
    for (int at : GetParam().readyAt) {
        fakes.push_back({at, 0});
    }
    LoadingSteps steps;
    for (FakeStep& fake : fakes) {
        steps.Add([&fake] { return ++fake.calls >= fake.readyAt; });
    }
    ASSERT_EQ(steps.Total(), static_cast<int>(fakes.size()));
    int shown = steps.Percent();
    EXPECT_EQ(shown, 0);
    for (int frame = 0; frame < 100 && !steps.Finished(); ++frame) {
        // No time to spare: one step a frame, so every share in between is seen.
        steps.Run(0);
        int now = steps.Percent();
        EXPECT_GE(now, shown) << "frame " << frame;
        bool allDone = true;
        for (const FakeStep& fake : fakes) {
            allDone = allDone && fake.calls >= fake.readyAt;
        }
        EXPECT_EQ(now == 100, allDone) << "frame " << frame;
        EXPECT_EQ(steps.Finished(), allDone);
        shown = now;
    }
    EXPECT_TRUE(steps.Finished());
    for (const FakeStep& fake : fakes) {
        EXPECT_EQ(fake.calls, fake.readyAt) << "a finished step is not called again";
    }
}

const StepsCase kCases[] = {
    {"EachStepDoneAtOnce", {1, 1, 1}},
    // 1 of 3 done is 33, 2 of 3 is 66: the share never rounds up to a full bar early.
    {"ThreeStepsRoundDown", {1, 2, 5}},
    {"AWaitingFirstStepDoesNotHoldBackTheRest", {40, 1, 1, 1}},
    {"ManyStepsOneSlowInTheMiddle", {1, 1, 1, 1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Loading, LoadingStepsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadingSteps, NothingToDoIsFullAtOnce) {
    LoadingSteps steps;
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(steps.Percent(), 100);
}

TEST(LoadingSteps, AGenerousBudgetTriesEveryStepInOneFrame) {
    LoadingSteps steps;
    int calls = 0;
    for (int i = 0; i < 5; ++i) {
        steps.Add([&calls] {
            ++calls;
            return true;
        });
    }
    steps.Run(10);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(steps.Percent(), 100);
}

TEST(LoadingSteps, AStepWaitingOnAWorkerDoesNotHoldBackTheOthers) {
    LoadingSteps steps;
    bool workerDone = false;
    steps.Add([&workerDone] { return workerDone; });
    steps.Add([] { return true; });
    steps.Add([] { return true; });
    for (int frame = 0; frame < 3; ++frame) {
        steps.Run(0);
    }
    EXPECT_EQ(steps.Percent(), 66);
    workerDone = true;
    steps.Run(0);
    EXPECT_EQ(steps.Percent(), 100);
}

TEST(LoadingSteps, FinishingWaitsForTheWorkerAndRunsEveryOtherStepOnce) {
    std::atomic<bool> made{false};
    std::thread worker([&made] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        made = true;
    });
    LoadingSteps steps;
    steps.Add([&made] { return made.load(); });
    int calls = 0;
    steps.Add([&calls] { return ++calls > 0; });
    steps.Finish();
    worker.join();
    EXPECT_TRUE(made);
    EXPECT_EQ(steps.Percent(), 100);
    EXPECT_EQ(calls, 1);
}

TEST(LoadingSteps, AStepNeverReadyKeepsTheShareShortOfFull) {
    LoadingSteps steps;
    steps.Add([] { return true; });
    steps.Add([] { return false; });
    for (int frame = 0; frame < 10; ++frame) {
        steps.Run(10);
    }
    EXPECT_EQ(steps.Percent(), 50);
    EXPECT_FALSE(steps.Finished());
}

}  // namespace
}  // namespace zx
