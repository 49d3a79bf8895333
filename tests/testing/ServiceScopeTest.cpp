// The test scope of the outside world: what it puts in is in force inside it and gone after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "testing/ServiceScope.h"

namespace zx {
namespace {

// A fixed moment in the past, so the check after the scope can tell the system clock from this one
// by a plain inequality.
const DateTime kStart(2024, 5, 1, 9, 30, 0, 0, DateTimeKind::Utc);

TEST(ServiceScopeTest, WhatTheScopePutsInHoldsInsideItAndIsGoneAfter) {
    // Declared outside the block because the capture writes into it while the scope lives and the
    // test reads it again after the scope has gone.
    std::vector<std::string> lines;
    {
        ServiceScope scope;
        scope.InstallFakes();
        // UtcNow() must still return kStart exactly, so the second argument may not shift the UTC
        // time.
        scope.UseClock(kStart, 7 * 60);
        scope.CaptureLog(lines);
        Prefs::SetInt("Coin", 12);
        Analytics::LogEvent("inside");

        // These compare addresses: each accessor has to hand out the very object the scope
        // exposes, not merely one of the same type.
        EXPECT_EQ(&AdServices::Primary(), scope.primary);
        EXPECT_EQ(&AdServices::Secondary(), scope.secondary);
        EXPECT_EQ(&RemoteConfig::Get(), scope.remoteConfig);
        EXPECT_EQ(&RemoteSettings::Get(), scope.remoteSettings);
        EXPECT_EQ(&Device::Get(), scope.device);
        EXPECT_EQ(Clock::UtcNow(), kStart);
        Log::Info("heard");
        // The preference write and the analytics event also came after CaptureLog, so a count of 1
        // shows that neither of them logs a line.
        ASSERT_EQ(lines.size(), 1u);

        // Kept only to compare addresses after the second install; nothing is read through it.
        FakePrimaryAdNetwork* first = scope.primary;
        scope.InstallFakes();
        EXPECT_NE(scope.primary, first) << "a relaunch gets fresh fakes";
        EXPECT_EQ(&AdServices::Primary(), scope.primary);
    }
    // The scope and its pointers are gone, so the type is tested instead: dynamic_cast gives null
    // when the service now in force is not the fake.
    EXPECT_EQ(dynamic_cast<FakePrimaryAdNetwork*>(&AdServices::Primary()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeSecondaryAdNetwork*>(&AdServices::Secondary()), nullptr);
    EXPECT_EQ(dynamic_cast<RemoteConfigFake*>(&RemoteConfig::Get()), nullptr);
    EXPECT_EQ(dynamic_cast<FakeRemoteSettings*>(&RemoteSettings::Get()), nullptr);
    EXPECT_EQ(dynamic_cast<DeviceFake*>(&Device::Get()), nullptr);
    EXPECT_NE(Clock::UtcNow(), kStart) << "the system clock again";
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    EXPECT_TRUE(Analytics::History().empty());
    Log::Info("not heard");
    // The vector keeps "heard" from inside the scope, and the later line must not be added to it.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(ServiceScopeTest, AScopeStartsFromAnEmptyStoreAndHistory) {
    // Both are written before the scope exists and InstallFakes is not called, so constructing the
    // scope must be enough to empty the store and the history.
    Prefs::SetInt("Level", 9);
    Analytics::LogEvent("before");
    ServiceScope scope;
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_TRUE(Analytics::History().empty());
}

}  // namespace
}  // namespace zx
