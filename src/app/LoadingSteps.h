// The work the loading screen waits for: a list of steps run (or polled) between frames, and the share of
// them that has finished.
#pragma once

#include <functional>
#include <vector>

namespace zx {

class LoadingSteps {
  public:
    // Does its work, or looks whether work going on elsewhere (a worker thread) is finished; true once the
    // step is done. A step that has said so is not called again.
    using Step = std::function<bool()>;

    void Add(Step step);
    // Tries each unfinished step once, in turn from where the last run stopped, until all have been tried
    // or `budgetSeconds` of real time is spent (one step is always tried). A step still waiting on a worker
    // does not hold back the ones after it.
    void Run(double budgetSeconds);
    // Runs the steps until every one is done, waiting on those a worker thread is finishing. Only where
    // every step that is not done at once is finished by another thread, or it never returns.
    void Finish();

    int Done() const { return done_; }
    int Total() const { return static_cast<int>(steps_.size()); }
    bool Finished() const { return done_ == Total(); }
    // Whole percent of the steps finished, rounded down: 100 only once every step is.
    int Percent() const;

  private:
    struct Entry {
        Step step;
        bool done = false;
    };
    std::vector<Entry> steps_;
    size_t next_ = 0;
    int done_ = 0;
};

}  // namespace zx
