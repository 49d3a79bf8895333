// A remote configuration service for tests: the test answers the dependency check and the fetch.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/net/RemoteConfig.h"

namespace zx {

class RemoteConfigFake : public RemoteConfig {
  public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(std::map<std::string, std::string> values) override { defaults = std::move(values); }
    void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) override;
    FetchStatus LastFetchStatus() const override { return lastStatus; }
    bool Activate() override;
    std::string GetString(const std::string& key) const override;

    // Answers the pending dependency check.
    void AnswerDependencies(DependencyStatus status);
    // Ends the pending fetch; on success `values` become the fetched ones.
    void AnswerFetch(FetchStatus status, std::map<std::string, std::string> values = {});

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    std::function<void(DependencyStatus)> pendingCheck;
    std::function<void(FetchStatus)> pendingFetch;
    std::vector<double> fetchExpiries;
    FetchStatus lastStatus = FetchStatus::NoFetchYet;
    int activations = 0;
};

}  // namespace zx
