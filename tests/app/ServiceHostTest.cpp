// The run's service owner: it starts the services a run needs and ends them all again, also after a failed
// start.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ServiceHost.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Prefs.h"
#include "engine/scene/Application.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/NullAdNetworks.h"
#include "platform/device/Device.h"
#include "platform/device/RecordingDevice.h"
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"
#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

// The data folder is a subfolder that these tests never create themselves, and the clock text goes
// in unchecked, so a caller can also pass one that is no time.
RunOptions HeadlessIn(const TempDir& dir, const std::string& clock) {
    RunOptions options;
    options.headless = true;
    options.dataDir = dir.File("data");
    options.clock = clock;
    return options;
}

TEST(ServiceHostTest, StartsEveryServiceOfARunAndEndsThemAgain) {
    // Declared before the host, so destroyed after it: the folder is still there while the host
    // goes.
    TempDir dir;
    ServiceHost host(HeadlessIn(dir, "2024-05-01T09:30:00.0000000Z"));
    ASSERT_TRUE(host.Start());
    // Equal to all seven decimals, so the clock has to stand at the given time rather than run on
    // from it.
    EXPECT_EQ(DateText::FormatRoundTrip(Clock::UtcNow()), "2024-05-01T09:30:00.0000000Z");
    EXPECT_EQ(Application::PersistentDataPath(), dir.File("data"));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/prefs.sqlite")));
    // A dynamic_cast of a pointer gives null for another class, so this tells which implementation
    // stands behind the shared accessor.
    EXPECT_NE(dynamic_cast<SimulatedPrimaryAdNetwork*>(&AdServices::Primary()), nullptr);
    EXPECT_NE(dynamic_cast<SimulatedSecondaryAdNetwork*>(&AdServices::Secondary()), nullptr);
    // A headless run records the addresses it would open instead of opening them.
    EXPECT_NE(dynamic_cast<RecordingDevice*>(&Device::Get()), nullptr);

    // Stopped by hand while the host is in scope, so the checks below show the work of Stop() and
    // not of the destructor.
    host.Stop();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_NE(DateText::FormatRoundTrip(Clock::UtcNow()), "2024-05-01T09:30:00.0000000Z")
        << "the system clock";
    EXPECT_NE(dynamic_cast<NullPrimaryAdNetwork*>(&AdServices::Primary()), nullptr);
    EXPECT_NE(dynamic_cast<NullSecondaryAdNetwork*>(&AdServices::Secondary()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingDevice*>(&Device::Get()), nullptr);
    host.Stop();
    EXPECT_FALSE(Prefs::IsOpen()) << "a second stop changes nothing";
}

TEST(ServiceHostTest, ARunThatCannotStartLeavesNothingStarted) {
    TempDir dir;
    {
        ServiceHost host(HeadlessIn(dir, "yesterday"));
        EXPECT_FALSE(host.Start());
        EXPECT_FALSE(Prefs::IsOpen());
        EXPECT_NE(dynamic_cast<NullPrimaryAdNetwork*>(&AdServices::Primary()), nullptr);
    }
    // Checked after the host is gone but before the TempDir removes its folder, which would let
    // this pass whatever had been written.
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/prefs.sqlite")));
}

}  // namespace
}  // namespace zx::test
