// A test's outside world in one scope: the platform services, the wall clock, the preference store, the
// analytics history and the log listener, each put back to its default, last set first, when the scope ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace zx {

class DeviceFake;
class FakePrimaryAdNetwork;
class FakeRemoteSettings;
class FakeSecondaryAdNetwork;
class SteppedWallClock;
class RemoteConfigFake;

class ServiceScope {
  public:
    // Starts from an empty store and analytics history, on the system clock and the null services.
    ServiceScope();
    ~ServiceScope();
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

    // Fresh fakes in every service slot: ad networks, remote configuration and settings, device. Calling it
    // again, as a relaunch does, replaces them all.
    void InstallFakes();
    // A wall clock that moves only when told, starting at `utc` in a zone `offsetMinutes` east of UTC.
    SteppedWallClock& UseClock(const DateTime& utc, int offsetMinutes = 0);
    // Every log line from now on is appended to `lines`.
    void CaptureLog(std::vector<std::string>& lines);

    // The fakes InstallFakes put in, null before.
    FakePrimaryAdNetwork* primary = nullptr;
    FakeSecondaryAdNetwork* secondary = nullptr;
    RemoteConfigFake* remoteConfig = nullptr;
    FakeRemoteSettings* remoteSettings = nullptr;
    DeviceFake* device = nullptr;

  private:
    bool fakesInstalled_ = false;
    bool clockSet_ = false;
    bool logCaptured_ = false;
};

}  // namespace zx
