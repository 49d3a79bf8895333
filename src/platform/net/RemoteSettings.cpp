#include "platform/net/RemoteSettings.h"

#include "testing/FakeRemoteSettings.h"

namespace zx {
namespace {

std::unique_ptr<RemoteSettings>& Installed() {
    static std::unique_ptr<RemoteSettings> service = std::make_unique<FakeRemoteSettings>();
    return service;
}

}  // namespace

RemoteSettings& RemoteSettings::Get() {
    return *Installed();
}

void RemoteSettings::Install(std::unique_ptr<RemoteSettings> service) {
    Installed() = service ? std::move(service) : std::make_unique<FakeRemoteSettings>();
}

}  // namespace zx
