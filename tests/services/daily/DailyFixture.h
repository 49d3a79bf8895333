// A test world for the daily records and reminders: an engine, a fake wall clock in a chosen zone, the fake
// local notifications, a clean store and the log lines written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/SteppedWallClock.h"
#include "engine/scene/Engine.h"
#include "platform/notify/RecordingNotifications.h"
#include "services/daily/Alarm.h"

namespace zx::test {

class DailyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::DeleteAll();
        Random::Seed(7);
        Log::SetListener([this](std::string_view line) { logLines.emplace_back(line); });
        SetClock(DateTime(2024, 3, 5, 18, 0, 0, 0, DateTimeKind::Utc), 0);
        InstallNotifications();
        engine = std::make_unique<Engine>();
    }

    void TearDown() override {
        engine.reset();
        Alarm::Reset();
        LocalNotifications::Install(nullptr);
        Log::SetListener({});
        Clock::ResetToSystem();
        Prefs::DeleteAll();
    }

    // The wall clock at a local wall time in a zone of fixed offset (minutes east of UTC).
    void SetClock(const DateTime& localWall, int offsetMinutes) {
        auto source = std::make_unique<SteppedWallClock>(
            DateTime::FromTicks(localWall.Ticks() - offsetMinutes * DateTime::TicksPerMinute,
                                DateTimeKind::Utc)
                .value(),
            offsetMinutes);
        clock = source.get();
        Clock::SetSource(std::move(source));
    }

    void InstallNotifications() {
        auto fake = std::make_unique<RecordingNotifications>();
        notifications = fake.get();
        LocalNotifications::Install(std::move(fake));
    }

    // A new run: a fresh engine, fresh notifications and registry, the same store and device schedule
    // (the device keeps what the last run scheduled).
    void Relaunch() {
        engine.reset();
        Alarm::Reset();
        logLines.clear();
        engine = std::make_unique<Engine>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Clock::Advance(1.0 / 60);
            engine->Step(1.0 / 60);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    bool Logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::unique_ptr<Engine> engine;
    SteppedWallClock* clock = nullptr;
    RecordingNotifications* notifications = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace zx::test
