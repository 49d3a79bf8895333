// Clock: the fake source drives now, today and the zone; the system source reads the real clock and zone.
#include "core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/SteppedWallClock.h"
#include "core/SystemWallClock.h"

namespace zx {
namespace {

// Puts one source after another behind the static Clock and checks the time, day and offset that
// come out. The fake gets a start and a fixed offset or a rule such as Eastern2024, then is moved
// by Advance; the system source is checked against time() and the TZ variable. Expected wall times
// are also built with Utc(), because Ticks() of a local value counts its wall time. The source is
// shared, so the fixture puts the system one back after each test.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

// US Eastern in 2024: daylight time from 10 March 07:00 UTC to 3 November 06:00 UTC.
int Eastern2024(const DateTime& utc) {
    // The end is excluded: 3 November 06:00 UTC itself already gives -300, and 05:59 still gives
    // -240.
    const int64_t ticks = utc.UtcTicks();
    return ticks >= Utc(2024, 3, 10, 7).Ticks() && ticks < Utc(2024, 11, 3, 6).Ticks() ? -240 : -300;
}

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override { Clock::ResetToSystem(); }

    static void UseEastern(const DateTime& startUtc) {
        auto fake = std::make_unique<SteppedWallClock>(startUtc);
        fake->SetZoneRule(Eastern2024);
        Clock::SetSource(std::move(fake));
    }
};

TEST_F(ClockTest, FakeDrivesNowUtcNowAndToday) {
    Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2024, 12, 5, 23, 30), -330));
    const DateTime utc = Clock::UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), Utc(2024, 12, 5, 23, 30).Ticks());

    const DateTime now = Clock::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now.OffsetMinutes(), -330);
    // 23:30 UTC less 330 minutes is 18:00 on the same day, held as wall ticks.
    EXPECT_EQ(now.Ticks(), Utc(2024, 12, 5, 18).Ticks());
    // The ticks differ by five and a half hours, but subtraction compares instants.
    EXPECT_DOUBLE_EQ(now - utc, 0);

    const DateTime today = Clock::Today();
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
    EXPECT_EQ(today.Ticks(), Utc(2024, 12, 5).Ticks());
    EXPECT_EQ(Clock::LocalOffsetMinutes(utc), -330);
}

TEST_F(ClockTest, AdvanceMovesAnInstalledFake) {
    Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2024, 12, 31, 23, 59), 60));
    Clock::Advance(90);
    EXPECT_EQ(Clock::UtcNow().Ticks(), Utc(2025, 1, 1, 0, 0, 30).Ticks());
    EXPECT_EQ(Clock::Now().Ticks(), Utc(2025, 1, 1, 1, 0, 30).Ticks());
    Clock::Advance(-3600);
    EXPECT_EQ(Clock::UtcNow().Ticks(), Utc(2024, 12, 31, 23, 0, 30).Ticks());
}

// A frame time of 1/60 s is not a whole number of ticks; without carrying the rest a minute of frames
// would drift.
TEST_F(ClockTest, FakeAdvanceAddsFrameStepsUpExactly) {
    SteppedWallClock fake(Utc(2024, 1, 1));
    for (int frame = 0; frame < 3600; ++frame) {
        // At 10,000,000 ticks a second a step is 166,666 2/3 ticks; cutting off the fraction would
        // lose 2,400 ticks over the 3,600 frames.
        fake.Advance(1.0 / 60);
    }
    EXPECT_EQ(fake.UtcNow().Ticks(), Utc(2024, 1, 1, 0, 1).Ticks());
}

TEST_F(ClockTest, FakeAdvanceSaturatesAndIgnoresNaN) {
    SteppedWallClock fake(Utc(2024, 1, 1));
    fake.Advance(std::nan(""));
    EXPECT_EQ(fake.UtcNow().Ticks(), Utc(2024, 1, 1).Ticks());
    fake.Advance(1e300);
    EXPECT_EQ(fake.UtcNow().Ticks(), DateTime::MaxTicks);
    fake.Advance(-INFINITY);
    EXPECT_EQ(fake.UtcNow().Ticks(), 0);
    // Having hit the lower end leaves no debt behind: 2.5 s from tick 0 is exactly 25,000,000
    // ticks.
    fake.Advance(2.5);
    EXPECT_EQ(fake.UtcNow().Ticks(), 25'000'000);
}

TEST_F(ClockTest, FakeTakesAnyKindOfStartAsAnInstant) {
    const DateTime bangkok = *DateTime::FromTicks(Utc(2024, 5, 1, 9, 30).Ticks(), DateTimeKind::Local, 420);
    // 09:30 at +420 minutes is 02:30 UTC. Taking the start's ticks as they stand would put the
    // fake seven hours ahead.
    SteppedWallClock fake(bangkok, 420);
    EXPECT_EQ(fake.UtcNow().Ticks(), Utc(2024, 5, 1, 2, 30).Ticks());
    EXPECT_EQ(fake.UtcNow().Kind(), DateTimeKind::Utc);
}

TEST_F(ClockTest, WallTimeOffsetsAcrossDaylightChanges) {
    UseEastern(Utc(2024, 1, 1));
    struct Case {
        DateTime wall;
        int offset;
    };
    const Case cases[] = {
        {DateTime(2024, 1, 15, 12), -300},
        {DateTime(2024, 7, 1, 12), -240},
        {DateTime(2024, 3, 10, 1, 59), -300},
        // Skipped by the jump forward: the offset before it.
        {DateTime(2024, 3, 10, 2, 30), -300},
        {DateTime(2024, 3, 10, 3), -240},
        {DateTime(2024, 11, 3, 0, 59), -240},
        // Happens twice: the first (daylight) one.
        {DateTime(2024, 11, 3, 1, 30), -240},
        {DateTime(2024, 11, 3, 2), -300},
    };
    for (const Case& c : cases) {
        // 02:30 on 10 March fits neither offset: read at -300 it is 07:30 UTC, where the rule says
        // -240, and read at -240 it is 06:30 UTC, where the rule says -300. 01:30 on 3 November
        // fits both.
        EXPECT_EQ(Clock::LocalOffsetMinutesAtWallTime(c.wall.Ticks()), c.offset)
            << c.wall.Month() << "/" << c.wall.Day() << " " << c.wall.Hour() << ":" << c.wall.Minute();
    }
}

TEST_F(ClockTest, ElapsedLocalTimeStaysExactOverTheJumpForward) {
    UseEastern(Utc(2024, 3, 10, 6, 59, 59));
    const DateTime before = Clock::Now();
    Clock::Advance(1);
    const DateTime after = Clock::Now();
    EXPECT_EQ(before.Hour(), 1);
    EXPECT_EQ(after.Hour(), 3);
    EXPECT_EQ(after.OffsetMinutes(), -240);
    // Wall ticks moved by 3,601 s here, from 01:59:59 to 03:00:00, so the result has to come from
    // the UTC instants.
    EXPECT_DOUBLE_EQ(after - before, 1);
}

TEST_F(ClockTest, SystemClockFollowsTheRealClockAndIgnoresAdvance) {
    // The fake stands in 2001 so that a reset which did nothing would show below.
    Clock::SetSource(std::make_unique<SteppedWallClock>(Utc(2001, 1, 1), 0));
    Clock::ResetToSystem();
    const auto systemSeconds = [] { return static_cast<double>(std::time(nullptr)); };
    const auto clockSeconds = [] {
        return static_cast<double>(Clock::UtcNow().Ticks() - DateTime::UnixEpochTicks) /
               DateTime::TicksPerSecond;
    };
    EXPECT_NEAR(clockSeconds(), systemSeconds(), 5);
    Clock::Advance(30 * 86400);
    EXPECT_NEAR(clockSeconds(), systemSeconds(), 5);
}

// Restores TZ so the rest of the process sees its own zone again.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, since the setenv below may invalidate the pointer from getenv.
            saved_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        // An empty optional means TZ was not set at all, which differs from being set to an empty
        // text.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(ClockTest, SystemSourceReadsTheSystemZone) {
    SystemWallClock system;
    {
        // POSIX writes the offset as what is added to local time to reach UTC, so the sign is
        // reversed: -7 is seven hours east, or +420 minutes.
        const ZoneScope zone("ZXT-7");
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 5, 1)), 420);
    }
    {
        const ZoneScope zone("ZXT+9:30");
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 5, 1)), -570);
    }
    {
        const ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 1, 15)), -300);
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 7, 15)), -240);
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 3, 10, 6, 59, 59)), -300);
        EXPECT_EQ(system.OffsetMinutesAt(Utc(2024, 3, 10, 7)), -240);
        // Before 1970, where the seconds since the epoch are negative.
        EXPECT_EQ(system.OffsetMinutesAt(Utc(1960, 1, 15)), -300);
    }
}

}  // namespace
}  // namespace zx
