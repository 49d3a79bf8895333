/*
 * Starts a single read in the constructor, stores the parsed map in a shared state and reports the
 * outcome through the owner's event. Reads by key are answered from that map at any time, with the
 * caller's default until it is filled. The callbacks hold the state weakly and do nothing once it
 * is gone.
 */
#include "platform/net/HttpRemoteSettings.h"

#include "core/Log.h"
#include "core/json/JsonLimits.h"
#include "engine/scene/MainLoop.h"

namespace zx {

HttpRemoteSettings::HttpRemoteSettings(std::string url, double timeoutSeconds) {
    state_->owner = this;
    MainLoop::EnsurePump();
    std::weak_ptr<State> weak = state_;
    if (url.empty()) {
        // Posted, because nobody can have subscribed to the event while the constructor is still
        // running.
        MainLoop::Post([weak] {
            if (auto state = weak.lock()) {
                state->owner->updateCompleted.Raise(false, false, 0);
            }
        });
        return;
    }
    client_.Get(url, timeoutSeconds, [weak](const WebResponse& response) {
        auto state = weak.lock();
        if (!state) {
            return;
        }
        std::optional<std::map<std::string, std::string>> values;
        if (response.ok) {
            values = ParseStringMap(response.body);
        }
        bool changed = false;
        if (values) {
            // Compared before the move overwrites the old map. The map starts empty, so an answer
            // of {} reports no change.
            changed = *values != state->values;
            state->values = std::move(*values);
        } else {
            Log::Info("remote settings: read failed: " +
                      (response.ok ? std::string("not a JSON object of strings") : response.error));
        }
        state->owner->updateCompleted.Raise(values.has_value(), changed, static_cast<int>(response.status));
    });
}

std::string HttpRemoteSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = state_->values.find(key);
    return it == state_->values.end() ? defaultValue : it->second;
}

}  // namespace zx
