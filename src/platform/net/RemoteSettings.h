// The engine's remote-settings service: string values by key, and an event each time an update completes.
#pragma once

#include <memory>
#include <string>

#include "core/Event.h"

namespace zx {

class RemoteSettings {
  public:
    virtual ~RemoteSettings() = default;

    // Raised on the main loop with (updated from the server, settings changed, server response code).
    Event<bool, bool, int> updateCompleted;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

    // The installed service; a service that never updates until something is installed.
    static RemoteSettings& Get();
    static void Install(std::unique_ptr<RemoteSettings> service);
};

}  // namespace zx
