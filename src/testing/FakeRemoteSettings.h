// Remote settings for tests: the test sets the values and raises the update.
#pragma once

#include <map>
#include <string>

#include "platform/net/RemoteSettings.h"

namespace zx {

class FakeRemoteSettings : public RemoteSettings {
  public:
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void Update(std::map<std::string, std::string> newValues) {
        values = std::move(newValues);
        updateCompleted.Raise(true, true, 200);
    }

    std::map<std::string, std::string> values;
};

}  // namespace zx
