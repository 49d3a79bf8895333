/*
 * Keeps one settings service for the process, starting with one that returns the caller's default
 * for every key.
 */
#include "platform/net/RemoteSettings.h"

namespace zx {
namespace {

class SilentRemoteSettings : public RemoteSettings {
  public:
    std::string GetString(const std::string&, const std::string& defaultValue) const override {
        return defaultValue;
    }
};

std::unique_ptr<RemoteSettings>& Installed() {
    static std::unique_ptr<RemoteSettings> service = std::make_unique<SilentRemoteSettings>();
    return service;
}

}  // namespace

RemoteSettings& RemoteSettings::Get() {
    return *Installed();
}

void RemoteSettings::Install(std::unique_ptr<RemoteSettings> service) {
    // The replaced service takes its updateCompleted event with it, so its subscribers do not
    // carry over to the new one.
    Installed() = service ? std::move(service) : std::make_unique<SilentRemoteSettings>();
}

}  // namespace zx
