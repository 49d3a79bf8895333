#include "app/GameSession.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Scenes.h"
#include "app/automation/StateDump.h"
#include "app/recording/CrashReports.h"
#include "app/recording/SettingsInForce.h"
#include "app/recording/WebRecording.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "platform/analytics/Analytics.h"
#include "platform/media/PictureDecodeThreads.h"

namespace zx {
namespace {

constexpr const char* kVersion = ZORVEX_VERSION;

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
    CrashReports::AnnounceLast(services_.DataDir());
    CrashReports::Install(services_.DataDir(), kVersion);
    engine_ = std::make_unique<Engine>();
    // A crash loses at most the frame it happens in: whatever a frame changed is committed as it ends.
    engine_->EndOfFrame().Subscribe([] { Prefs::CommitIfDirty(); });
    SeedPrefs();
    RegisterCoreState();
    // A recording asked for by name that cannot be written stops the run, as the other outputs do.
    if (!StartRecording() && !options_.record.empty()) {
        return false;
    }
    InstallWebTap();
    // A recorded session and its replay take decoded pictures in the same frames.
    PictureDecodeThreads::SetSteadyHandOver(recorder_ != nullptr || options_.replay);
    RegisterScenes(engine_->Scenes(), options_);
    std::string first = options_.scene.empty() ? std::string(kLoadingScene) : options_.scene;
    if (!engine_->Scenes().LoadSceneNow(first)) {
        return false;
    }
    return true;
}

bool GameSession::StartRecording() {
    // A player's every session in the window is recorded, so that a crash report holds how it came about;
    // --record names the file, and records a headless run too.
    if (options_.record.empty() && options_.headless) {
        return true;
    }
    std::string path = options_.record.empty() ? services_.DataDir() + "/last-session.txt" : options_.record;
    RecordingStart start;
    start.version = kVersion;
    start.seed = services_.Seed();
    start.clock = DateText::FormatRoundTrip(Clock::Now());
    start.screenWidth = Screen::width;
    start.screenHeight = Screen::height;
    start.scene = options_.scene;
    start.settings = SettingsInForce(options_);
    start.loadingReadAhead = LoadingPaceFor(options_).readAhead;
    start.prefs = Prefs::All();
    recorder_ = std::make_unique<SessionRecorder>();
    bool playerClock = !options_.headless && options_.clock.empty();
    if (!recorder_->Open(path, start, *engine_)) {
        recorder_.reset();
        // Nothing keeps the game's clock to the system's now: the window reads the system's itself.
        if (playerClock) {
            Clock::ResetToSystem();
        }
        return false;
    }
    // A player's window reads the system's wall clock; a run given --clock, or headless, keeps its own.
    if (playerClock) {
        recorder_->FollowSystemClock();
    }
    CrashReports::SetRecording(path);
    return true;
}

void GameSession::InstallWebTap() {
    WebTap::ResetRequestIds();
    if (options_.replay) {
        auto replay = std::make_unique<WebAnswerReplay>();
        WebAnswerReplay::SetActive(replay.get());
        webTap_ = std::move(replay);
    } else if (recorder_) {
        webTap_ = std::make_unique<WebAnswerRecorder>(*recorder_);
    }
    WebTap::Install(webTap_.get());
}

void GameSession::SeedPrefs() {
    // A replay starts from the preferences its recording did, and from nothing else.
    if (options_.replay) {
        Prefs::DeleteAll();
    }
    for (const auto& [key, value] : options_.prefFloats) {
        Prefs::SetFloat(key, value);
    }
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
    // Sections (or members, after a dot) that measure this machine's real time: a replay of a recording
    // gives the same dump apart from these.
    StateDump::Register("realTimeFields", [] {
        return nlohmann::json::array(
            {"frameCost", "loading.shown", "loading.fullAt", "promo.peakResidentMB"});
    });
    // Members only the headless back ends can tell: the window's mixer does not say it is paused, its device
    // and reminders keep no record of what they were asked.
    StateDump::Register("frontEndFields", [] {
        return nlohmann::json::array({"music.paused", "promo.device", "reminders.calls"});
    });
    StateDump::Register("frameCost", [this] {
        return nlohmann::json{{"slowestMs", slowestFrameMs_}, {"over50ms", framesOver50ms_}};
    });
}

void GameSession::Frame(double dt) {
    auto start = std::chrono::steady_clock::now();
    Application::ApplyQueuedFocus();
    if (recorder_) {
        recorder_->BeginFrame(*engine_, dt);
    }
    Clock::Advance(dt);
    engine_->Step(dt);
    if (recorder_) {
        recorder_->EndFrame(dt);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowestFrameMs_ = std::max(slowestFrameMs_, ms);
    framesOver50ms_ += ms > 50 ? 1 : 0;
}

bool GameSession::Finish() {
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
        out.flush();
        if (!out) {
            Log::Error("cannot write the state to " + options_.state);
            outputsWritten_ = false;
        }
    }
    if (Analytics::WriteFailed() || Log::FileFailed() || (recorder_ && recorder_->Failed())) {
        outputsWritten_ = false;
    }
    WebTap::Install(nullptr);
    WebAnswerReplay::SetActive(nullptr);
    recorder_.reset();
    engine_.reset();
    webTap_.reset();
    StateDump::Clear();
    services_.Stop();
    return outputsWritten_;
}

}  // namespace zx
