// One frame of the largest board mid-drag (a finger stepping back and forth at the path's end, so every
// frame takes a step, counts, pulses and flies an army effect), as a share of a 60 Hz frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/BoardScene.h"
#include "app/RouteScene.h"
#include "app/ScreensScene.h"
#include "bench/SilentAudio.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardView.h"
#include "game/progress/GameManager.h"
#include "ui/UIController.h"

namespace zx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Scans levels 21 to 60 and returns the board level whose document lists the most buttons. The
// comparison is strict, so the lowest level wins a tie: with 40, 52 and 52 buttons on levels 21,
// 30 and 45 it returns 30. If no document loads or has buttons, it returns 21.
int LargestBoard() {
    int best = 21;
    size_t most = 0;
    for (int n = 21; n <= 60; ++n) {
        if (!GameManager::IsBoardLevel(n)) {
            continue;
        }
        auto document = Resources::LoadJson("Mode3/" + std::to_string(n));
        if (document && document->contains("buttons") && (*document)["buttons"].size() > most) {
            most = (*document)["buttons"].size();
            best = n;
        }
    }
    return best;
}

Vector2 ScreenOf(const BoardButton& button) {
    return EventSystem::CanvasToScreen(button.imgBtn->CanvasCenter());
}

// A start button and two buttons that extend a path from it, or nulls.
struct Drag {
    BoardButton* start = nullptr;
    BoardButton* second = nullptr;
    BoardButton* third = nullptr;
};

// Returns the first User button in group order that neighbours `from`, or null. `not1` keeps a
// path from doubling back onto the button it came from; null excludes nothing.
BoardButton* NextTo(const BoardButtonGroup& group, const BoardButton& from, const BoardButton* not1) {
    for (const auto& ref : group.buttons) {
        BoardButton* b = ref.Get();
        if (b && b != &from && b != not1 && b->type == TypeBtn::User &&
            BoardButton::AreNeighbours(b->transform().localPosition, from.transform().localPosition)) {
            return b;
        }
    }
    return nullptr;
}

// Tries one path for each start button: its first neighbour, then that button's first neighbour
// other than the start. Because `third` is looked up only through `second`, a non-null `third`
// means that all three are set, so callers need to test only that one.
Drag FindDrag(const BoardButtonGroup& group) {
    for (const auto& ref : group.buttons) {
        BoardButton* start = ref.Get();
        if (!start || !start->isStart || start->type != TypeBtn::User) {
            continue;
        }
        BoardButton* second = NextTo(group, *start, nullptr);
        BoardButton* third = second ? NextTo(group, *second, start) : nullptr;
        if (third) {
            return {start, second, third};
        }
    }
    return {};
}

void BM_BoardFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Screen::width = 1080;
    Screen::height = 1920;
    Prefs::DeleteAll();
    // A stepped clock with a fixed start keeps the date the game sees the same from run to run.
    Clock::SetSource(
        std::make_unique<SteppedWallClock>(DateTime(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc), 0));
    Audio::SetBackend(std::make_unique<bench::SilentAudio>());
    Resources::ClearPrefabLoaders();
    auto engine = std::make_unique<Engine>();
    {
        Engine::BuildScope scope(*engine);
        GameObject* canvas = NewObject("Canvas");
        canvas->AddComponent<Canvas>();
        BuildRouteParts(nullptr);
        BuildBoardParts(canvas);
        BuildScreens();
    }
    engine->Step(kFrame);
    // The level has to be set before BtnStart opens it. The search parses up to forty documents,
    // all of it ahead of the timed loop.
    GameManager::Ins->curLevel = LargestBoard();
    UIController::Ins->BtnStart();
    engine->Step(kFrame);

    BoardButtonGroup* group = BoardButtonGroup::Ins;
    Drag drag = group ? FindDrag(*group) : Drag{};
    if (!drag.third) {
        state.SkipWithError("the largest board has no start button with a path of three");
        return;
    }
    Input& input = engine->GetInput();
    // Press and first move each get a step of their own, so the path already holds start and
    // second when timing begins.
    input.Queue({PointerAction::Kind::Down, ScreenOf(*drag.start)});
    engine->Step(kFrame);
    input.Queue({PointerAction::Kind::Move, ScreenOf(*drag.second)});
    engine->Step(kFrame);
    // Both targets are worked out once, which keeps the coordinate conversion out of the measured
    // frames.
    Vector2 back = ScreenOf(*drag.second);
    Vector2 forward = ScreenOf(*drag.third);

    bool ahead = false;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Flipped before use, so the first timed frame moves on to `third` and the next returns to
        // `second`.
        ahead = !ahead;
        input.Queue({PointerAction::Kind::Move, ahead ? forward : back});
        engine->Step(kFrame);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    // Two buttons are enough, since the loop may end on either the forward or the backward step.
    if (group != BoardButtonGroup::Ins || group->lstBtnCharChoose.size() < 2 || group->isComplete) {
        state.SkipWithError("the drag did not hold: the path fell apart or was committed");
    }
    const double perFrame = spent.count() / static_cast<double>(state.iterations());
    // A frame of 1.667 ms against the 16.667 ms budget gives 10.
    state.counters["frame_share_pct"] = 100.0 * perFrame / kFrame;
    state.counters["buttons"] = static_cast<double>(group->buttons.size());
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx
BENCHMARK_MAIN();
