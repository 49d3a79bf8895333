// Feeds arbitrary bytes to the game's map loader as a level file, read as packaged files are read, and plays
// whatever it accepts: the level is loaded through GameManager and the hero takes the first open road from
// each point he reaches.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "FuzzSession.h"
#include "app/RouteScene.h"
#include "core/Log.h"
#include "engine/scene/Resources.h"
#include "game/route/LevelController.h"
#include "game/route/RoutePoint.h"

namespace {

using zx::LevelController;
using zx::RoutePoint;

constexpr int kMoves = 6;
// Long frames, so that a walk across the largest map and a whole fight pass in few of them.
constexpr double kLongFrame = 0.25;
constexpr int kMaxFramesPerMove = 80;
// Long enough for the win or lose screen to fade in.
constexpr int kSettleFrames = 40;

const nlohmann::json* current = nullptr;

bool Playing() {
    return LevelController::Ins && LevelController::Ins->result == LevelController::Result::Playing;
}

// A point the player could tap now: its touch area is on and the hero stands next to it.
RoutePoint* OpenPoint() {
    if (!Playing()) {
        return nullptr;
    }
    for (const auto& ref : LevelController::Ins->lstPointAll) {
        RoutePoint* point = ref.Get();
        if (!point || point->hasUser || point->userPassed || !point->TouchAreaOn()) {
            continue;
        }
        for (const auto& next : point->lstPointConnect) {
            if (next && next->hasUser) {
                return point;
            }
        }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::fuzz::FuzzSession& session = zx::fuzz::FuzzSession::Get();
    // The ads facade switches the log on at start-up; thousands of inputs a second need it quiet.
    zx::Log::SetEnabled(false);
    std::optional<nlohmann::json> document =
        zx::Resources::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    if (!document) {
        return 0;
    }
    current = &*document;
    // The game's own map loader for the path, given this document in place of the packaged file.
    zx::Resources::RegisterPrefabLoader("Map/", [](const std::string& path, const nlohmann::json&) {
        return current ? zx::LoadMap(path, *current) : nullptr;
    });
    zx::Resources::ClearCache();
    // Level 1 also asks for its tutorial steps.
    session.PlayLevel(size % 2 == 0 ? 1 : 7);
    for (int move = 0; move < kMoves; ++move) {
        RoutePoint* point = OpenPoint();
        if (!point) {
            break;
        }
        point->OnTap();
        for (int frame = 0; frame < kMaxFramesPerMove && !OpenPoint() && Playing(); ++frame) {
            session.RunFrames(1, kLongFrame);
        }
    }
    if (LevelController::Ins && !Playing()) {
        session.RunUntilOver(kSettleFrames, kLongFrame);
    }
    current = nullptr;
    return 0;
}
