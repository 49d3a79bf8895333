/*
 * Fetches a JSON object of strings and serves values from three maps held in one shared state. A
 * successful fetch fills only the fetched map; Activate copies it into the active map, and reads
 * look there before the defaults. Callbacks hold the state weakly, so a completion that runs after
 * the service is gone skips the state and still calls its listener.
 */
#include "platform/net/HttpRemoteConfig.h"

#include "core/Log.h"
#include "core/json/JsonLimits.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Time.h"

namespace zx {

HttpRemoteConfig::HttpRemoteConfig(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    MainLoop::EnsurePump();
    MainLoop::Post([done = std::move(done)] {
        if (done) {
            done(DependencyStatus::Available);
        }
    });
}

void HttpRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    state_->defaults = std::move(defaults);
}

void HttpRemoteConfig::Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) {
    MainLoop::EnsurePump();
    std::weak_ptr<State> weak = state_;
    auto finish = [weak, done = std::move(done)](FetchStatus status) {
        if (auto state = weak.lock()) {
            state->lastStatus = status;
        }
        if (done) {
            done(status);
        }
    };
    State& state = *state_;
    // The -1 start value keeps the first fetch from counting as fresh. After a success at 100 s
    // with an expiry of 60, a call at 159 s is fresh and one at 160 s asks the server again.
    bool fresh =
        state.lastSuccess >= 0 && Time::realtimeSinceStartup - state.lastSuccess < cacheExpirySeconds;
    if (url_.empty() || fresh) {
        if (url_.empty()) {
            Log::Info("remote configuration: no address set; defaults are read");
        }
        FetchStatus status = fresh ? FetchStatus::Success : FetchStatus::Failure;
        MainLoop::Post([finish, status] { finish(status); });
        return;
    }
    state.lastStatus = FetchStatus::Pending;
    client_.Get(url_, timeoutSeconds_, [weak, finish](const WebResponse& response) {
        auto state = weak.lock();
        std::optional<std::map<std::string, std::string>> values;
        if (response.ok) {
            values = ParseStringMap(response.body);
        }
        // A failed fetch leaves the fetched map, its flag and the success time alone, so values
        // from an earlier fetch can still be activated.
        if (!values) {
            Log::Info("remote configuration: fetch failed: " +
                      (response.ok ? std::string("not a JSON object of strings") : response.error));
            finish(FetchStatus::Failure);
            return;
        }
        if (state) {
            // The state is filled before finish runs, so the listener can call Activate straight
            // away.
            state->fetched = std::move(*values);
            state->fetchedNew = true;
            state->lastSuccess = Time::realtimeSinceStartup;
        }
        finish(FetchStatus::Success);
    });
}

FetchStatus HttpRemoteConfig::LastFetchStatus() const {
    return state_->lastStatus;
}

bool HttpRemoteConfig::Activate() {
    State& state = *state_;
    if (!state.fetchedNew) {
        return false;
    }
    state.fetchedNew = false;
    // The whole map is replaced: a key missing from the new answer falls back to its default, even
    // if it was active before.
    state.active = state.fetched;
    return true;
}

std::string HttpRemoteConfig::GetString(const std::string& key) const {
    const State& state = *state_;
    // An activated empty string counts as a value and hides the default.
    if (auto it = state.active.find(key); it != state.active.end()) {
        return it->second;
    }
    auto it = state.defaults.find(key);
    return it == state.defaults.end() ? "" : it->second;
}

}  // namespace zx
