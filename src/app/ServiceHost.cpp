#include "app/ServiceHost.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AdsScene.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/SteppedWallClock.h"
#include "engine/scene/Application.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/DeviceSettings.h"

namespace zx {
namespace {

// A player's event log is kept across launches; past this it starts over, keeping one older file.
constexpr std::uintmax_t kEventLogBytes = 4u << 20;

}  // namespace

ServiceHost::ServiceHost(const RunOptions& options) : options_(options) {}

ServiceHost::~ServiceHost() {
    Stop();
}

bool ServiceHost::Start() {
    if (!options_.log.empty() && !Log::SetFile(options_.log)) {
        return false;
    }
    if (!StartClock()) {
        return false;
    }
    reached_ = Stage::Clock;

    dataDir_ = options_.dataDir.empty() ? Application::DefaultPersistentDataPath() : options_.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    Application::SetPersistentDataPath(dataDir_);
    Random::Seed(Seed());
    if (options_.recordedSettings) {
        nlohmann::json settings = nlohmann::json::parse(*options_.recordedSettings, nullptr, false);
        DeviceSettings::Override(settings.is_object() ? settings : nlohmann::json::object());
    }
    // A store that cannot be written has said so itself and is retried.
    if (!Prefs::Open(dataDir_ + "/prefs.sqlite") && !Prefs::SavingFails()) {
        Log::Error("the preference store could not be opened; progress is kept for this run only");
    }
    reached_ = Stage::Store;

    if (!options_.events.empty() && !Analytics::AppendToFile(options_.events)) {
        return false;
    }
    if (!options_.headless) {
        Analytics::AppendToRotatedFile(dataDir_ + "/events.jsonl", kEventLogBytes);
    }
    reached_ = Stage::Recorders;

    InstallAdServices(options_);
    reached_ = Stage::Outside;
    return true;
}

uint64_t ServiceHost::Seed() const {
    return options_.seedGiven ? options_.seed : 0x5eed;
}

bool ServiceHost::StartClock() {
    // Every run keeps its own wall clock that moves with the frames, so that its recording replays exactly
    // and time can be fast-forwarded; a player's window keeps it to the system clock (SessionRecorder).
    if (options_.clock.empty()) {
        DateTime now = Clock::Now();
        Clock::SetSource(std::make_unique<SteppedWallClock>(Clock::UtcNow(), now.OffsetMinutes()));
        return true;
    }
    std::optional<DateTime> start = DateText::ParseRoundTrip(options_.clock);
    if (!start) {
        std::fprintf(stderr, "--clock needs an ISO 8601 date and time, got '%s'\n", options_.clock.c_str());
        return false;
    }
    int offset = start->Kind() == DateTimeKind::Local ? start->OffsetMinutes() : 0;
    Clock::SetSource(std::make_unique<SteppedWallClock>(*start, offset));
    return true;
}

void ServiceHost::Stop() {
    // The network services go first, while the process is whole: their clients abort pending transfers and
    // join their threads here rather than among the static destructors, after libraries they use are gone.
    if (reached_ >= Stage::Outside) {
        EndAdServices();
    }
    if (reached_ >= Stage::Recorders) {
        Analytics::ClearRecorders();
    }
    if (reached_ >= Stage::Store) {
        Prefs::Close();
    }
    if (reached_ >= Stage::Clock) {
        Clock::ResetToSystem();
        DeviceSettings::Override(std::nullopt);
    }
    reached_ = Stage::None;
}

}  // namespace zx
