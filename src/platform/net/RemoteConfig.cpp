#include "platform/net/RemoteConfig.h"

#include "testing/RemoteConfigFake.h"

namespace zx {
namespace {

std::unique_ptr<RemoteConfig>& Installed() {
    static std::unique_ptr<RemoteConfig> service = std::make_unique<RemoteConfigFake>();
    return service;
}

}  // namespace

RemoteConfig& RemoteConfig::Get() {
    return *Installed();
}

void RemoteConfig::Install(std::unique_ptr<RemoteConfig> service) {
    Installed() = service ? std::move(service) : std::make_unique<RemoteConfigFake>();
}

}  // namespace zx
