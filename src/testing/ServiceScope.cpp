/*
 * Gives a test its own set of process-wide services and undoes that set when the scope ends. Each
 * setup method swaps something global and raises a flag; the destructor reads the flags and resets
 * just the parts that were swapped. Preferences and analytics history need no flag, because both
 * ends of the scope clear them.
 */
#include "testing/ServiceScope.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "platform/ads/AdServices.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/net/RemoteConfig.h"
#include "platform/net/RemoteSettings.h"
#include "testing/DeviceFake.h"
#include "testing/FakePrimaryAdNetwork.h"
#include "testing/FakeRemoteSettings.h"
#include "testing/FakeSecondaryAdNetwork.h"
#include "testing/RemoteConfigFake.h"

namespace zx {

ServiceScope::ServiceScope() {
    Prefs::DeleteAll();
    Analytics::ClearHistory();
}

ServiceScope::~ServiceScope() {
    if (logCaptured_) {
        // The listener goes first, so nothing logged by the steps below reaches the captured
        // vector.
        Log::SetListener({});
    }
    if (fakesInstalled_) {
        AdServices::Install(nullptr, nullptr);
        RemoteSettings::Install(nullptr);
        RemoteConfig::Install(nullptr);
        Device::Install(nullptr);
    }
    if (clockSet_) {
        Clock::ResetToSystem();
    }
    Analytics::ClearHistory();
    Prefs::DeleteAll();
}

void ServiceScope::InstallFakes() {
    auto d = std::make_unique<DeviceFake>();
    auto c = std::make_unique<RemoteConfigFake>();
    auto r = std::make_unique<FakeRemoteSettings>();
    auto p = std::make_unique<FakePrimaryAdNetwork>();
    auto s = std::make_unique<FakeSecondaryAdNetwork>();
    // The plain pointers are taken before the moves below, which leave the unique_ptrs null.
    device = d.get();
    remoteConfig = c.get();
    remoteSettings = r.get();
    primary = p.get();
    secondary = s.get();
    Device::Install(std::move(d));
    RemoteConfig::Install(std::move(c));
    RemoteSettings::Install(std::move(r));
    AdServices::Install(std::move(p), std::move(s));
    fakesInstalled_ = true;
}

SteppedWallClock& ServiceScope::UseClock(const DateTime& utc, int offsetMinutes) {
    auto clock = std::make_unique<SteppedWallClock>(utc, offsetMinutes);
    SteppedWallClock& fake = *clock;
    Clock::SetSource(std::move(clock));
    clockSet_ = true;
    return fake;
}

void ServiceScope::CaptureLog(std::vector<std::string>& lines) {
    // The listener holds `lines` by reference, so the vector must outlive this scope or the next
    // change of listener.
    Log::SetListener([&lines](std::string_view line) { lines.emplace_back(line); });
    logCaptured_ = true;
}

}  // namespace zx
