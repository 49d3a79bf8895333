// The engine's remote settings read over HTTPS once at start: one JSON object of key to string.
// The update event is raised once the read ends, also when it fails or no address is set.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/RemoteSettings.h"
#include "platform/net/WebClient.h"

namespace zx {

class HttpRemoteSettings : public RemoteSettings {
  public:
    // Main thread; starts the read.
    HttpRemoteSettings(std::string url, double timeoutSeconds);

    std::string GetString(const std::string& key, const std::string& defaultValue) const override;

  private:
    struct State {
        std::map<std::string, std::string> values;
        RemoteSettings* owner = nullptr;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    WebClient client_;
};

}  // namespace zx
