/*
 * Carries one game from start to written results. Start brings up the services, the engine, the
 * seeded prefs and the first scene; Frame moves the clock and then the engine; Finish saves,
 * writes the state and takes everything down. Frame and GetEngine use engine_ untested, so Start
 * has to come first. The destructor calls Finish as well, which finished_ makes harmless after an
 * explicit call.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Scenes.h"
#include "app/automation/StateDump.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "platform/analytics/Analytics.h"

namespace zx {
namespace {

// Accepts a text only when from_chars uses all of it: "12" and "-3" are numbers, while "12a",
// "+5", an empty text and "3000000000", which overflows int, give nullopt and stay strings.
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
        // A pref holds one of several types; visit stores it in the JSON as the type it has.
        std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    }
    return prefs;
}

}  // namespace

GameSession::GameSession(const RunOptions& options) : options_(options), services_(options) {}

GameSession::~GameSession() {
    Finish();
}

bool GameSession::Start() {
    if (!services_.Start()) {
        return false;
    }
    engine_ = std::make_unique<Engine>();
    // A crash loses at most the frame it happens in: whatever a frame changed is committed as it ends.
    engine_->EndOfFrame().Subscribe([] { Prefs::CommitIfDirty(); });
    // Seeding precedes the first scene because building one may read prefs: the loading screen
    // picks its level template from them.
    SeedPrefs();
    RegisterCoreState();
    RegisterScenes(engine_->Scenes(), options_);
    std::string first = options_.scene.empty() ? std::string(kLoadingScene) : options_.scene;
    // On failure engine_ stays made, so the destructor's Finish still saves the prefs and writes
    // the state file.
    if (!engine_->Scenes().LoadSceneNow(first)) {
        return false;
    }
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
    // These skip the number test, so "7" stays a string, and they are written last when a key is
    // in both lists.
    for (const auto& [key, value] : options_.prefTexts) {
        Prefs::SetString(key, value);
    }
    Prefs::Save();
}

void GameSession::RegisterCoreState() {
    StateDump::Register("time", [] { return Time::time; });
    StateDump::Register("frames", [] { return Time::frameCount; });
    StateDump::Register("prefs", [] { return PrefsJson(); });
    // This section and frameCost capture the session, so Finish clears them before it goes.
    StateDump::Register("scene", [this] { return engine_->Scenes().ActiveScene(); });
    StateDump::Register("frameCost", [this] {
        return nlohmann::json{{"slowestMs", slowestFrameMs_}, {"over50ms", framesOver50ms_}};
    });
}

void GameSession::Frame(double dt) {
    auto start = std::chrono::steady_clock::now();
    // The clock moves first, so code run by the step sees the new time.
    Clock::Advance(dt);
    engine_->Step(dt);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowestFrameMs_ = std::max(slowestFrameMs_, ms);
    framesOver50ms_ += ms > 50 ? 1 : 0;
}

bool GameSession::Finish() {
    // Never started or already finished: nothing is written again and the earlier answer is
    // repeated.
    if (finished_ || !engine_) {
        services_.Stop();
        return outputsWritten_;
    }
    finished_ = true;
    Prefs::Save();
    if (!options_.state.empty()) {
        std::ofstream out(options_.state);
        // Stored texts may hold any bytes; the dump shows what is not UTF-8 as replacement characters.
        out << StateDump::Collect().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing first brings a late write error into the stream state before it is tested.
        out.flush();
        if (!out) {
            Log::Error("cannot write the state to " + options_.state);
            outputsWritten_ = false;
        }
    }
    if (Analytics::WriteFailed() || Log::FileFailed()) {
        outputsWritten_ = false;
    }
    // Only after the state was collected, as the scene section reads engine_.
    engine_.reset();
    StateDump::Clear();
    services_.Stop();
    return outputsWritten_;
}

}  // namespace zx
