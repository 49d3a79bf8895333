// The services one run of the game uses, started in order before the engine and ended in reverse after it,
// the same for the window and the headless runner.
#pragma once

#include <cstdint>
#include <string>

#include "app/RunOptions.h"

namespace zx {

class ServiceHost {
  public:
    explicit ServiceHost(const RunOptions& options);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // The log file, the wall clock, the user data folder and the random seed, the preference store, the
    // analytics recorders, then the device, remote configuration, remote settings and ad networks of the
    // settings file. False when the run cannot start; what had started is ended again by Stop.
    bool Start();
    // Ends what Start began, last first; the outside services go back to their null forms. Safe to repeat.
    void Stop();

    const std::string& DataDir() const { return dataDir_; }
    // The random seed the run was started with.
    uint64_t Seed() const;

  private:
    enum class Stage { None, Clock, Store, Recorders, Outside };

    bool StartClock();

    RunOptions options_;
    std::string dataDir_;
    Stage reached_ = Stage::None;
};

}  // namespace zx
