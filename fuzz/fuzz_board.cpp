// Feeds arbitrary bytes to the board reader as a board file and plays whatever it accepts: the board level is
// started from the menu, and a finger drags from a start button through its neighbours and lets go.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzSession.h"
#include "core/Log.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Resources.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardFile.h"

namespace {

using zx::BoardButton;
using zx::BoardButtonGroup;

constexpr size_t kMaxPath = 12;
// Long frames, so that the army count, the flights and the fight pass in few of them.
constexpr double kLongFrame = 0.25;
constexpr int kMaxFightFrames = 160;

const nlohmann::json* current = nullptr;

zx::Vector2 ScreenOf(const BoardButton& button) {
    return zx::EventSystem::CanvasToScreen(button.imgBtn->CanvasCenter());
}

bool OnList(const std::vector<BoardButton*>& path, const BoardButton* button) {
    for (const BoardButton* b : path) {
        if (b == button) {
            return true;
        }
    }
    return false;
}

// A path of touching buttons from the first start button, each step to the first neighbour not yet taken.
std::vector<BoardButton*> GreedyPath(const BoardButtonGroup& group) {
    std::vector<BoardButton*> path;
    for (const auto& ref : group.buttons) {
        if (ref && ref->isStart && ref->imgBtn) {
            path.push_back(ref.Get());
            break;
        }
    }
    while (!path.empty() && path.size() < kMaxPath) {
        BoardButton* next = nullptr;
        for (const auto& ref : group.buttons) {
            BoardButton* b = ref.Get();
            if (b && b->imgBtn && !OnList(path, b) &&
                BoardButton::AreNeighbours(b->transform().localPosition,
                                           path.back()->transform().localPosition)) {
                next = b;
                break;
            }
        }
        if (!next) {
            break;
        }
        path.push_back(next);
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    zx::fuzz::FuzzSession& session = zx::fuzz::FuzzSession::Get();
    // The ads facade switches the log on at start-up; thousands of inputs a second need it quiet.
    zx::Log::SetEnabled(false);
    current = &document;
    // The game's own loader for the path, reading this document in place of the packaged file.
    zx::Resources::RegisterPrefabLoader("Mode3/", [](const std::string& path, const nlohmann::json&) {
        return current ? zx::BoardFile::Load(path, *current) : nullptr;
    });
    zx::Resources::ClearCache();
    // The first board level also asks for its tutorial buttons.
    session.PlayLevel(size % 2 == 0 ? BoardButtonGroup::kTutorialLevel : 22);
    BoardButtonGroup* group = BoardButtonGroup::Ins;
    std::vector<BoardButton*> path = group ? GreedyPath(*group) : std::vector<BoardButton*>{};
    if (!path.empty()) {
        // Screen points first: the buttons change as the path grows.
        std::vector<zx::Vector2> points;
        for (const BoardButton* button : path) {
            points.push_back(ScreenOf(*button));
        }
        zx::ScriptContext& finger = session.Script();
        finger.Pointer(zx::PointerAction::Kind::Down, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            finger.Pointer(zx::PointerAction::Kind::Move, points[i]);
        }
        finger.Pointer(zx::PointerAction::Kind::Up, points.back());
        session.RunUntilOver(kMaxFightFrames, kLongFrame);
    }
    current = nullptr;
    return 0;
}
