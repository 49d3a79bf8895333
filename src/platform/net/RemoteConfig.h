// The remote configuration service: defaults, a fetch, activation of what was fetched, string values.
// Completions are handed to the main loop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zx {

enum class DependencyStatus { Available, Unavailable };
enum class FetchStatus { NoFetchYet, Success, Failure, Pending };

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // cacheExpirySeconds 0 always asks the server.
    virtual void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    // Makes the last fetched values the ones read; false when nothing new was fetched.
    virtual bool Activate() = 0;
    // The activated value, else the default, else "".
    virtual std::string GetString(const std::string& key) const = 0;

    // The installed service; a service that never answers until something is installed.
    static RemoteConfig& Get();
    static void Install(std::unique_ptr<RemoteConfig> service);
};

}  // namespace zx
