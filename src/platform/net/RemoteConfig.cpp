/*
 * Keeps one service for the whole process and hands out references to it. A silent service stands
 * in until a real one is installed, so callers of Get need no null check.
 */
#include "platform/net/RemoteConfig.h"

#include <map>

namespace zx {
namespace {

// Never answers a check or a fetch; reads give the defaults.
class SilentRemoteConfig : public RemoteConfig {
  public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
    void SetDefaults(std::map<std::string, std::string> values) override { defaults_ = std::move(values); }
    void Fetch(double, std::function<void(FetchStatus)>) override {}
    FetchStatus LastFetchStatus() const override { return FetchStatus::NoFetchYet; }
    bool Activate() override { return false; }
    std::string GetString(const std::string& key) const override {
        auto it = defaults_.find(key);
        return it == defaults_.end() ? std::string() : it->second;
    }

  private:
    std::map<std::string, std::string> defaults_;
};

std::unique_ptr<RemoteConfig>& Installed() {
    // Built on the first call, so the service exists however early Get is used.
    static std::unique_ptr<RemoteConfig> service = std::make_unique<SilentRemoteConfig>();
    return service;
}

}  // namespace

RemoteConfig& RemoteConfig::Get() {
    return *Installed();
}

void RemoteConfig::Install(std::unique_ptr<RemoteConfig> service) {
    // Null brings the silent service back. The previous service is destroyed here, which ends the
    // references Get gave out before.
    Installed() = service ? std::move(service) : std::make_unique<SilentRemoteConfig>();
}

}  // namespace zx
