/*
 * Holds each request's callback until the test answers it. Values move in two steps, from the
 * answer into `fetched` and by Activate into `active`, where GetString looks before the defaults.
 */
#include "testing/RemoteConfigFake.h"

#include <utility>

namespace zx {

void RemoteConfigFake::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    pendingCheck = std::move(done);
}

void RemoteConfigFake::Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) {
    fetchExpiries.push_back(cacheExpirySeconds);
    lastStatus = FetchStatus::Pending;
    pendingFetch = std::move(done);
}

bool RemoteConfigFake::Activate() {
    ++activations;
    // A copy replaces the whole active set, so keys absent from the last fetch fall back to their
    // defaults.
    active = fetched;
    return true;
}

std::string RemoteConfigFake::GetString(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) {
        return it->second;
    }
    auto it = defaults.find(key);
    return it == defaults.end() ? "" : it->second;
}

void RemoteConfigFake::AnswerDependencies(DependencyStatus status) {
    // Emptied before the call, so a callback may start a new check, and a second answer does
    // nothing.
    auto done = std::exchange(pendingCheck, {});
    if (done) {
        done(status);
    }
}

void RemoteConfigFake::AnswerFetch(FetchStatus status, std::map<std::string, std::string> values) {
    lastStatus = status;
    // A failed fetch keeps the earlier values. Status and values are set before the callback,
    // which may activate them straight away.
    if (status == FetchStatus::Success) {
        fetched = std::move(values);
    }
    auto done = std::exchange(pendingFetch, {});
    if (done) {
        done(status);
    }
}

}  // namespace zx
