// Every quoted include under src/ must point down the layers (or stay inside its own); fakes in testing/ and
// the SDL back end are reachable from the app alone. Inside the game and the platform the folders are ordered
// too: no mode reaches another or is reached by the level hub, and no back end reaches the simulated services
// or a folder above it. The build already refuses most upward includes through the per-layer include roots;
// this check also catches relative paths, folders that share a root, and arrows between folders of a layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Which layers each layer may include, itself among them. A folder of src/ missing here is a fault too, so a
// new layer has to be placed before its code can land.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::set<std::string> below{"core", "engine", "platform"};
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> table;
        table["core"] = {"core"};
        table["engine"] = {"core", "engine"};
        table["platform"] = below;
        table["platform/sdl"] = {"core", "engine", "platform", "platform/sdl"};
        table["testing"] = {"core", "engine", "platform", "testing"};
        table["services"] = {"core", "engine", "platform", "services"};
        table["game"] = {"core", "engine", "platform", "services", "game"};
        table["ui"] = {"core", "engine", "platform", "services", "game", "ui"};
        table["prototype"] = {"core", "engine", "platform", "services", "prototype"};
        table["app"] = {"core",     "engine", "platform", "platform/sdl", "testing",
                        "services", "game",   "ui",       "prototype",    "app"};
        return table;
    }();
    return allowed;
}

// Inside the layers that hold several concepts, which folders each folder may include besides its own. Files
// at the top of a layer (folder "") may be included by all of its folders.
const std::map<std::string, std::set<std::string>>& AllowedFolders() {
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> table;
        const std::set<std::string> modeGround{"game/common", "game/progress"};
        table["game/common"] = {};
        table["game/progress"] = {"game/common"};
        for (const char* mode : {"game/route", "game/chase", "game/board"}) {
            table[mode] = modeGround;
        }
        table["game/solver"] = {"game/common", "game/progress", "game/route", "game/chase", "game/board"};
        for (const char* service : {"platform/ads", "platform/analytics", "platform/device", "platform/media",
                                    "platform/net", "platform/notify"}) {
            table[service] = {};
        }
        table["platform/simulated"] = {"platform/ads", "platform/device"};
        table["platform/sdl/art"] = {};
        table["platform/sdl/audio"] = {};
        table["platform/sdl/render"] = {"platform/sdl/art"};
        table["platform/sdl/window"] = {"platform/sdl/render", "platform/sdl/art"};
        return table;
    }();
    return allowed;
}

// The layer of a path relative to src/: its first folder, with the SDL back end apart from the platform.
std::string LayerOf(const fs::path& relative) {
    auto part = relative.begin();
    if (part == relative.end()) {
        return "";
    }
    std::string first = part->string();
    if (first == "platform" && ++part != relative.end() && *part == "sdl" &&
        std::next(part) != relative.end()) {
        return "platform/sdl";
    }
    return first;
}

// The folder of a path inside its layer, for the layers ordered by folder ("game/route", "platform/net",
// "platform/sdl/render"); browser and desktop back ends count with their service ("platform/net/web" is
// "platform/net"); "" for a file at the top of a layer and for layers without folders.
std::string FolderOf(const fs::path& relative, const std::string& layer) {
    if (layer != "game" && layer != "platform" && layer != "platform/sdl") {
        return "";
    }
    const size_t depth = layer == "platform/sdl" ? 3 : 2;
    std::vector<std::string> parts(relative.begin(), relative.end());
    if (parts.size() <= depth) {
        return "";
    }
    std::string folder;
    for (size_t i = 0; i < depth; ++i) {
        folder += (i ? "/" : "") + parts[i];
    }
    return folder;
}

// An include is looked up beside the including file first, as the compiler does, then from src/. One found in
// neither place is a system or package header and no concern here.
std::optional<fs::path> Resolve(const fs::path& srcRoot, const fs::path& file, const std::string& target) {
    for (const fs::path& base : {file.parent_path(), srcRoot}) {
        std::error_code error;
        fs::path candidate = fs::weakly_canonical(base / target, error);
        if (!error && fs::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The target of a quoted #include line, empty for any other line.
std::string QuotedInclude(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return "";
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
        return "";
    }
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') {
        return "";
    }
    size_t end = line.find('"', at + 1);
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

// One line per fault: "path:line: <why>", paths relative to the parent of srcRoot.
std::vector<std::string> FindLayerFaults(const fs::path& srcRootGiven) {
    const fs::path srcRoot = fs::canonical(srcRootGiven);
    const fs::path shownFrom = srcRoot.parent_path();
    std::vector<std::string> faults;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string shown = fs::relative(file, shownFrom).string();
        const std::string from = LayerOf(fs::relative(file, srcRoot));
        auto allowed = AllowedIncludes().find(from);
        if (allowed == AllowedIncludes().end()) {
            faults.push_back(shown + ":1: folder '" + from + "' is not a known layer");
            continue;
        }
        const std::string fromFolder = FolderOf(fs::relative(file, srcRoot), from);
        auto folderRule = AllowedFolders().find(fromFolder);
        if (!fromFolder.empty() && folderRule == AllowedFolders().end()) {
            faults.push_back(shown + ":1: folder '" + fromFolder + "' is not a known folder of " + from);
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string included = QuotedInclude(line);
            if (included.empty()) {
                continue;
            }
            std::optional<fs::path> target = Resolve(srcRoot, file, included);
            if (!target) {
                continue;
            }
            fs::path relative = fs::relative(*target, srcRoot);
            if (relative.empty() || *relative.begin() == "..") {
                faults.push_back(shown + ":" + std::to_string(number) + ": includes \"" + included +
                                 "\" from outside src/");
                continue;
            }
            const std::string to = LayerOf(relative);
            if (!allowed->second.contains(to)) {
                faults.push_back(shown + ":" + std::to_string(number) + ": " + from + " includes \"" +
                                 included + "\" of " + to + ", which it may not reach");
                continue;
            }
            const std::string toFolder = FolderOf(relative, to);
            if (to == from && !fromFolder.empty() && !toFolder.empty() && toFolder != fromFolder &&
                !folderRule->second.contains(toFolder)) {
                faults.push_back(shown + ":" + std::to_string(number) + ": " + fromFolder + " includes \"" +
                                 included + "\" of " + toFolder + ", which it may not reach");
            }
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(LayeringTest, EveryIncludeUnderSrcPointsDownTheLayers) {
    std::vector<std::string> faults = FindLayerFaults(fs::path(ZORVEX_SOURCE_DIR) / "src");
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

struct PlantedInclude {
    const char* name;
    const char* file;     // relative to src/
    const char* include;  // as written after #include
    const char* fault;    // the fault after the file name, ":line: why"; empty when the include is fine
};

class LayeringFaultTest : public ::testing::TestWithParam<PlantedInclude> {};

TEST_P(LayeringFaultTest, ReportsTheFileLineAndLayers) {
    const PlantedInclude& c = GetParam();
    TempDir dir;
    const fs::path src = fs::path(dir.Path()) / "src";
    for (const char* header :
         {"core/Log.h", "engine/scene/Ref.h", "platform/net/WebClient.h", "platform/sdl/window/Window.h",
          "testing/DeviceFake.h", "services/ads/API.h", "game/progress/GameManager.h", "ui/UIController.h",
          "prototype/PrototypeMap.h", "app/Scenes.h", "game/chase/ChaseLevel.h", "game/route/RoutePoint.h",
          "game/board/BoardView.h", "game/common/Character.h", "platform/simulated/SimulatedAdCore.h",
          "platform/ads/AdServices.h", "platform/sdl/render/Painter.h", "platform/SharedLibrary.h"}) {
        fs::create_directories((src / header).parent_path());
        std::ofstream(src / header) << "#pragma once\n";
    }
    fs::create_directories((src / c.file).parent_path());
    std::ofstream(fs::path(dir.Path()) / "secret.h") << "#pragma once\n";
    std::ofstream(src / c.file) << "// planted\n#include <vector>\n\n#include \"" << c.include << "\"\n";

    std::vector<std::string> faults = FindLayerFaults(src);
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    } else {
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_EQ(faults[0], std::string("src/") + c.file + c.fault);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringFaultTest,
    ::testing::Values(
        PlantedInclude{"GameIntoUi", "game/route/Level.cpp", "ui/UIController.h",
                       ":4: game includes \"ui/UIController.h\" of ui, which it may not reach"},
        PlantedInclude{"RelativeGameIntoUi", "game/route/Level.cpp", "../../ui/UIController.h",
                       ":4: game includes \"../../ui/UIController.h\" of ui, which it may not reach"},
        PlantedInclude{"ServicesIntoTesting", "services/ads/Api.cpp", "testing/DeviceFake.h",
                       ":4: services includes \"testing/DeviceFake.h\" of testing, which it may not reach"},
        PlantedInclude{"CoreIntoEngine", "core/Clock.cpp", "engine/scene/Ref.h",
                       ":4: core includes \"engine/scene/Ref.h\" of engine, which it may not reach"},
        PlantedInclude{
            "PlatformIntoSdl", "platform/net/Web.cpp", "platform/sdl/window/Window.h",
            ":4: platform includes \"platform/sdl/window/Window.h\" of platform/sdl, which it may not reach"},
        PlantedInclude{
            "GameIntoSdl", "game/route/Level.cpp", "platform/sdl/window/Window.h",
            ":4: game includes \"platform/sdl/window/Window.h\" of platform/sdl, which it may not reach"},
        PlantedInclude{"OutsideSrc", "game/route/Level.cpp", "../../../secret.h",
                       ":4: includes \"../../../secret.h\" from outside src/"},
        PlantedInclude{"UnknownFolder", "chase/Zone.cpp", "core/Log.h",
                       ":1: folder 'chase' is not a known layer"},
        PlantedInclude{
            "PrototypeIntoGame", "prototype/Map.cpp", "game/progress/GameManager.h",
            ":4: prototype includes \"game/progress/GameManager.h\" of game, which it may not reach"},
        PlantedInclude{"UiIntoPrototype", "ui/Selector.cpp", "prototype/PrototypeMap.h",
                       ":4: ui includes \"prototype/PrototypeMap.h\" of prototype, which it may not reach"},
        PlantedInclude{"UiIntoGameIsFine", "ui/Selector.cpp", "game/progress/GameManager.h", ""},
        PlantedInclude{"SameFolderIsFine", "ui/Selector.cpp", "UIController.h", ""},
        PlantedInclude{"AppIntoTestingIsFine", "app/Main.cpp", "testing/DeviceFake.h", ""},
        PlantedInclude{"SdlIntoPlatformIsFine", "platform/sdl/Audio.cpp", "platform/net/WebClient.h", ""},
        PlantedInclude{"SystemHeaderIsFine", "core/Clock.cpp", "sqlite3.h", ""},
        PlantedInclude{
            "ModeIntoMode", "game/route/Level.cpp", "game/chase/ChaseLevel.h",
            ":4: game/route includes \"game/chase/ChaseLevel.h\" of game/chase, which it may not reach"},
        PlantedInclude{
            "HubIntoMode", "game/progress/Hub.cpp", "game/board/BoardView.h",
            ":4: game/progress includes \"game/board/BoardView.h\" of game/board, which it may not reach"},
        PlantedInclude{
            "CommonIntoHub", "game/common/Unit.cpp", "game/progress/GameManager.h",
            ":4: game/common includes \"game/progress/GameManager.h\" of game/progress, which it may not "
            "reach"},
        PlantedInclude{"ModeIntoCommonIsFine", "game/chase/Zone.cpp", "game/common/Character.h", ""},
        PlantedInclude{"SolverIntoModeIsFine", "game/solver/Solve.cpp", "game/route/RoutePoint.h", ""},
        PlantedInclude{"UnknownGameFolder", "game/arena/Arena.cpp", "core/Log.h",
                       ":1: folder 'game/arena' is not a known folder of game"},
        PlantedInclude{"InterfaceIntoSimulated", "platform/ads/AdServices.cpp",
                       "platform/simulated/SimulatedAdCore.h",
                       ":4: platform/ads includes \"platform/simulated/SimulatedAdCore.h\" of "
                       "platform/simulated, which it "
                       "may not reach"},
        PlantedInclude{"SimulatedIntoInterfaceIsFine", "platform/simulated/Sim.cpp",
                       "platform/ads/AdServices.h", ""},
        PlantedInclude{"BrowserBackEndCountsWithItsService", "platform/net/web/Fetch.cpp",
                       "platform/net/WebClient.h", ""},
        PlantedInclude{"TopOfALayerIsFine", "platform/notify/Run.cpp", "platform/SharedLibrary.h", ""},
        PlantedInclude{
            "ArtIntoRender", "platform/sdl/art/Art.cpp", "platform/sdl/render/Painter.h",
            ":4: platform/sdl/art includes \"platform/sdl/render/Painter.h\" of platform/sdl/render, "
            "which it may not reach"},
        PlantedInclude{"WindowIntoRenderIsFine", "platform/sdl/window/View.cpp",
                       "platform/sdl/render/Painter.h", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
