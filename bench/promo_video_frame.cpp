// The desktop frame on the main menu in a real window at the game's size with the full promotion view
// playing a 540 x 960 video (decoded by FFmpeg, uploaded and drawn each frame), against the same view with
// its video stopped (what the playing video adds) and the menu with the view closed: CPU time of every
// thread of the process and its share of a 60 Hz frame. Needs a display (scripts/bench runs it under Xvfb).
// Also the player alone on 1080p and 4K videos: what a new frame costs the main loop and what decoding and
// scaling it costs in all, each beside the frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MediaMaker.h"
#include "app/GameSession.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScriptRunner.h"
#include "bench/ThreadClock.h"
#include "core/Log.h"
#include "platform/media/MediaServices.h"
#include "platform/media/desktop/FfmpegVideoPlayer.h"
#include "platform/sdl/window/DesktopView.h"
#include "services/promo/MoregameManager.h"

namespace zx {
namespace {

// Measures what a playing promotion video adds to a menu frame, and what decoding costs by itself.
// The two menu benchmarks share MeasureMenu, which opens a view, starts a session, scripts it to
// the menu and times whole session frames. Both create the same kind of player, and only the video
// run lays in a game and opens the view, so the difference between their figures is the cost of
// the promotion. The decode benchmark drives a player directly, with no session or window.
constexpr double kFrame = 1.0 / 60.0;

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller goes on to read it. Binary mode keeps the video bytes unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using bench::ProcessSeconds;
using bench::ThreadSeconds;

// The folder must already exist, since the script is written into it. Success means the manager
// instance exists, which MeasureMenu dereferences straight afterwards.
bool ReachMenu(GameSession& session, const std::string& folder) {
    std::string path = folder + "/menu.txt";
    WriteFile(path, "wait 1.5\nad close\nwait 0.5\n");
    CommandSet commands = BuildCommandSet();
    auto lines = LoadScript(path, commands);
    if (!lines) {
        return false;
    }
    RunScript(session, *lines, commands);
    return MoregameManager::Ins != nullptr;
}

// One promoted game laid into the manager with its picture and a cached video, as a finished load leaves it.
bool LayInGame(MoregameManager& manager, const std::string& folder) {
    std::string why;
    std::string video = promo::MakeVideo(540, 960, 2, 30, {230, 120, 40}, &why);
    if (video.empty()) {
        return false;
    }
    std::string path = folder + "/benchFull.mp4";
    WriteFile(path, video);
    PromoGame game;
    game.GameName = "Bench Game";
    game.GameLink = manager.APP_LINK + "com.zorvex.bench";
    game.IconFullLink = "https://cdn.test/full.png";
    game.VideoFullLink = "https://cdn.test/full.mp4";
    game.TimeChangeFull = 300;
    manager.MoregameInfors.Moregames = {game};
    manager.FullMoregameInfors.Moregames = {game};
    auto picture = std::make_shared<Texture2D>();
    picture->width = 540;
    picture->height = 960;
    picture->rgb.assign(size_t(540) * 960 * 3, 90);
    manager.FullMoregameLoaded["com.zorvex.bench"] = picture;
    manager.FullMoregameVideoLoaded["com.zorvex.bench"] = path;
    manager.MarkCatalogueReady();
    manager.MarkFullCatalogueReady();
    return true;
}

enum class Promotion { Closed, Stopped, Playing };

void MeasureMenu(benchmark::State& state, Promotion promotion) {
    const bool withVideo = promotion != Promotion::Closed;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEnabled(false);
    sdl::DesktopView view;
    std::string error;
    RunOptions options;
    if (!view.Open(options.windowWidth, options.windowHeight, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "zorvex-bench-promo").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    options.dataDir = folder + "/data";
    auto session = std::make_unique<GameSession>(options);
    if (!session->Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    MediaServices::Install(nullptr, [] { return std::make_unique<FfmpegVideoPlayer>(); });
    Engine& engine = session->GetEngine();
    engine.SetRenderer([&] { view.Render(engine); });
    if (!ReachMenu(*session, folder)) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    MoregameManager& manager = *MoregameManager::Ins;
    manager.fullMoreGameVideos = std::make_shared<MoregameVideoItem>();
    manager.fullMoreGameVideos->videoPlayer = MediaServices::NewPlayer();
    manager.fullMoreGameVideos->texture = manager.fullMoreGameVideos->videoPlayer->targetTexture;
    if (withVideo && (!LayInGame(manager, folder) || !manager.ShowMoreGameFull("Bench", nullptr, false))) {
        state.SkipWithError("the full promotion view did not open");
        return;
    }
    // At the window's pace, so the player's thread has the time it has in a real run to open the video.
    for (int i = 0;
         i < 300 && (i < 60 || (withVideo && !manager.fullMoreGameVideos->videoPlayer->isPlaying())); ++i) {
        session->Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    if (withVideo && !manager.fullMoreGameVideos->videoPlayer->isPlaying()) {
        state.SkipWithError("the promotion video is not playing");
        return;
    }
    if (promotion == Promotion::Stopped) {
        manager.fullMoreGameVideos->videoPlayer->Stop();
        for (int i = 0; i < 60; ++i) {
            session->Frame(kFrame);
        }
        if (manager.fullMoreGameVideos->videoPlayer->isPlaying()) {
            state.SkipWithError("the promotion video did not stop");
            return;
        }
    }
    // Paced at 60 Hz, as the window runs: what other threads do between frames counts too.
    const double start = ProcessSeconds();
    auto slot = std::chrono::steady_clock::now();
    for (auto _ : state) {
        session->Frame(kFrame);
        slot += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(slot);
    }
    const double cpu = ProcessSeconds() - start;
    double n = double(state.iterations());
    state.SetLabel(view.GetWindow().RendererName());
    state.counters["frame_cpu_ms"] = cpu / n * 1000;
    state.counters["frame_cpu_share_pct"] = cpu / n / kFrame * 100;
    session->Finish();
    session.reset();
    MediaServices::Install(nullptr, nullptr);
    std::filesystem::remove_all(folder);
}

void BM_MenuFrame(benchmark::State& state) {
    MeasureMenu(state, Promotion::Closed);
}

void BM_MenuFrameWithPromotionStopped(benchmark::State& state) {
    MeasureMenu(state, Promotion::Stopped);
}

void BM_MenuFrameWithPromotionVideo(benchmark::State& state) {
    MeasureMenu(state, Promotion::Playing);
}

// The player alone on a video `state.range(0)` lines high (16:9), one new frame per iteration: main-loop CPU
// (taking the frame into the texture) and process CPU (the decoder's and scaler's threads as well) per
// frame, each as a share of a 60 Hz frame.
void BM_VideoDecode(benchmark::State& state) {
    const int height = int(state.range(0));
    const int width = height * 16 / 9;
    std::string folder = (std::filesystem::temp_directory_path() / "zorvex-bench-video").string();
    std::filesystem::create_directories(folder);
    std::string why;
    std::string video = promo::MakeVideo(width, height, 2, 30, {40, 120, 230}, &why);
    WriteFile(folder + "/v.mp4", video);
    FfmpegVideoPlayer player;
    player.url = folder + "/v.mp4";
    player.Prepare();
    for (int i = 0; i < 5000 && !player.isPrepared() && !player.failed(); ++i) {
        player.Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!player.isPrepared()) {
        state.SkipWithError("the video did not prepare");
        return;
    }
    player.Play();
    double main = 0;
    double all = 0;
    for (auto _ : state) {
        uint64_t shown = player.targetTexture->version;
        double processStart = ProcessSeconds();
        // Whole frames of the video's own rate, until the next one is shown.
        while (player.targetTexture->version == shown) {
            double start = ThreadSeconds();
            player.Update(1.0 / 30);
            main += ThreadSeconds() - start;
            if (player.targetTexture->version == shown) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        all += ProcessSeconds() - processStart;
    }
    double n = double(state.iterations());
    state.counters["main_ms"] = main / n * 1000;
    state.counters["main_budget_pct"] = main / n / kFrame * 100;
    state.counters["decode_cpu_ms"] = all / n * 1000;
    state.counters["decode_budget_pct"] = all / n / kFrame * 100;
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_VideoDecode)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MenuFrameWithPromotionStopped)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MenuFrameWithPromotionVideo)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
