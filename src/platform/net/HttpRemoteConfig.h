// Remote configuration read over HTTPS: the address serves one JSON object of key to string.
// With no address every fetch fails at once and the defaults are what is read.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/RemoteConfig.h"
#include "platform/net/WebClient.h"

namespace zx {

class HttpRemoteConfig : public RemoteConfig {
  public:
    HttpRemoteConfig(std::string url, double timeoutSeconds);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(std::map<std::string, std::string> defaults) override;
    void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) override;
    FetchStatus LastFetchStatus() const override;
    bool Activate() override;
    std::string GetString(const std::string& key) const override;

  private:
    // Shared with requests in flight, which may end after this service is replaced.
    struct State {
        std::map<std::string, std::string> defaults;
        std::map<std::string, std::string> fetched;
        std::map<std::string, std::string> active;
        bool fetchedNew = false;
        FetchStatus lastStatus = FetchStatus::NoFetchYet;
        double lastSuccess = -1;  // real seconds since start of the last successful fetch
    };

    std::string url_;
    double timeoutSeconds_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    WebClient client_;
};

}  // namespace zx
