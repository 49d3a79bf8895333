// Feeds arbitrary bytes to the prototype's level reader; a map it accepts is solved, then built in the
// prototype scene and walked by taps on its roads, each tap through the real input path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/GameSession.h"
#include "app/PrototypeScene.h"
#include "app/automation/PrototypeCommands.h"
#include "core/Log.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "prototype/GameController.h"
#include "prototype/LevelFile.h"
#include "prototype/MapLayout.h"
#include "prototype/MapSolver.h"
#include "prototype/PrototypeMap.h"

namespace {

using namespace zx;

// Long frames, so that a walk and its fight pass in few of them.
constexpr double kLongFrame = 0.25;
constexpr int kFramesPerTap = 30;
constexpr size_t kTaps = 4;

GameSession& Session() {
    // Never destroyed: libFuzzer leaves through exit(), after the statics the game uses.
    static GameSession* session = [] {
        Screen::width = 1080;
        Screen::height = 1920;
        static std::string folder =
            (std::filesystem::temp_directory_path() / "zorvex-fuzz-prototype").string();
        std::filesystem::create_directories(folder);
        RunOptions options;
        options.headless = true;
        options.dataDir = folder;
        options.scene = std::string(kPrototypeScene);
        auto* made = new GameSession(options);
        if (!made->Start()) {
            std::abort();
        }
        made->Frame(1.0 / 60.0);
        return made;
    }();
    return *session;
}

void Walk(GameSession& session, const NodeMatrix& matrix) {
    PrototypeMap* map = PrototypeMap::Ins;
    if (!map) {
        std::abort();
    }
    map->DestroyMap();
    session.Frame(kLongFrame);
    map->treeList = matrix;
    map->CreateMap();
    map->SetNumberInMap();
    session.Frame(1.0 / 60.0);
    session.Frame(1.0 / 60.0);
    for (size_t i = 0; i < kTaps && i < map->roads.size(); ++i) {
        Vector2 screen;
        if (RoadScreenPoint(static_cast<int>(i), screen)) {
            session.GetEngine().GetInput().Queue({PointerAction::Kind::Down, screen});
            session.GetEngine().GetInput().Queue({PointerAction::Kind::Up, screen});
        }
        for (int f = 0; f < kFramesPerTap; ++f) {
            session.Frame(kLongFrame);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    std::optional<NodeMatrix> matrix = LevelFile::Parse(text, fault);
    if (!matrix) {
        if (fault.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!LevelFile::Check(*matrix).empty()) {
        std::abort();
    }
    CheckClearance(*matrix);
    MapSolution solution = MapSolver::Solve(*matrix);
    if (solution.Winnable() && MapSolver::Play(*matrix, solution.bestWalk).end != WalkEnd::Won) {
        std::abort();
    }
    Walk(Session(), *matrix);
    return 0;
}
