// Every quoted include under src/ must point down the layers (or stay inside its own); fakes in testing/ and
// the SDL back end are reachable from the app alone. The build already refuses most upward includes through
// the per-layer include roots; this check also catches relative paths and folders that share a root.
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
          "prototype/PrototypeMap.h", "app/Scenes.h"}) {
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
        PlantedInclude{"SystemHeaderIsFine", "core/Clock.cpp", "sqlite3.h", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
