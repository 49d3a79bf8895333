#include "app/GameSession.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "app/Scenes.h"
#include "app/automation/StateDump.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "platform/analytics/Analytics.h"
#include "testing/FakeWallClock.h"

namespace zx {
namespace {

std::optional<int> IntegerLiteral(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

nlohmann::json PrefsJson() {
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& entry : Prefs::All()) {
        std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    }
    return prefs;
}

}  // namespace

GameSession::GameSession(const RunOptions& options) : options_(options) {}

GameSession::~GameSession() {
    Finish();
}

bool GameSession::Start() {
    if (!options_.log.empty()) {
        Log::SetFile(options_.log);
    }
    if (!StartClock()) {
        return false;
    }
    std::string dataDir =
        options_.dataDir.empty() ? Application::DefaultPersistentDataPath() : options_.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    Application::SetPersistentDataPath(dataDir);
    Random::Seed(options_.seedGiven ? options_.seed : 0x5eed);

    engine_ = std::make_unique<Engine>();
    // A crash loses at most the frame it happens in: whatever a frame changed is committed as it ends.
    engine_->EndOfFrame().Subscribe([] { Prefs::CommitIfDirty(); });
    if (!Prefs::Open(dataDir + "/prefs.sqlite")) {
        Log::Error("the preference store could not be opened; progress is kept for this run only");
    }
    SeedPrefs();
    if (!options_.events.empty()) {
        Analytics::AppendToFile(options_.events);
    }
    if (!options_.headless) {
        Analytics::AppendToFile(dataDir + "/events.jsonl");
    }
    RegisterCoreState();
    RegisterScenes(engine_->Scenes(), options_);
    std::string first = options_.scene.empty() ? std::string(kLoadingScene) : options_.scene;
    if (!engine_->Scenes().LoadSceneNow(first)) {
        return false;
    }
    return true;
}

bool GameSession::StartClock() {
    // A scripted or headless run keeps its own wall clock that moves with the frames, so runs repeat exactly
    // and time can be fast-forwarded; a plain windowed run reads the system clock.
    if (options_.clock.empty()) {
        if (options_.headless) {
            DateTime now = Clock::Now();
            Clock::SetSource(std::make_unique<FakeWallClock>(Clock::UtcNow(), now.OffsetMinutes()));
        }
        return true;
    }
    std::optional<DateTime> start = DateText::ParseRoundTrip(options_.clock);
    if (!start) {
        std::fprintf(stderr, "--clock needs an ISO 8601 date and time, got '%s'\n", options_.clock.c_str());
        return false;
    }
    int offset = start->Kind() == DateTimeKind::Local ? start->OffsetMinutes() : 0;
    Clock::SetSource(std::make_unique<FakeWallClock>(*start, offset));
    return true;
}

void GameSession::SeedPrefs() {
    for (const auto& [key, value] : options_.prefs) {
        if (auto number = IntegerLiteral(value)) {
            Prefs::SetInt(key, *number);
        } else {
            Prefs::SetString(key, value);
        }
    }
    for (const auto& [key, value] : options_.prefTexts) {
        Prefs::SetString(key, value);
    }
    Prefs::Save();
}

void GameSession::RegisterCoreState() {
    StateDump::Register("time", [] { return Time::time; });
    StateDump::Register("frames", [] { return Time::frameCount; });
    StateDump::Register("prefs", [] { return PrefsJson(); });
    StateDump::Register("scene", [this] { return engine_->Scenes().ActiveScene(); });
}

void GameSession::Frame(double dt) {
    Clock::Advance(dt);
    engine_->Step(dt);
}

void GameSession::Finish() {
    if (finished_ || !engine_) {
        return;
    }
    finished_ = true;
    Prefs::Save();
    if (!options_.state.empty()) {
        std::ofstream out(options_.state);
        // Stored texts may hold any bytes; the dump shows what is not UTF-8 as replacement characters.
        out << StateDump::Collect().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) {
            Log::Error("cannot write the state to " + options_.state);
        }
    }
    engine_.reset();
    StateDump::Clear();
    Analytics::ClearRecorders();
    Prefs::Close();
    Clock::ResetToSystem();
}

}  // namespace zx
