// levelcheck on the prototype's levels: the shipped twelve pass, and a level that cannot be won, is
// malformed, runs a road over a node or is missing fails the run by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/common/RunZorvex.h"
#include "tests/tools/ToolRun.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

ToolRun RunLevelCheck(const std::string& dataDir) {
    return RunTool(std::string(LEVELCHECK_BIN) + " " + dataDir);
}

// A route campaign of one level, and the shipped prototype levels beside it.
class PrototypeCheckTool : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("Map"));
        WriteFile(dir.File("Map/Level1.json"), kFirstRouteLevel);
        fs::copy(std::string(ZORVEX_SOURCE_DIR) + "/data/prototype", dir.File("prototype"));
    }

    // Thirteen lines: the given ones by node, empty nodes elsewhere.
    static std::string Level(const std::map<int, std::string>& lines) {
        std::string text;
        for (int r = 0; r < 13; ++r) {
            auto given = lines.find(r);
            text += (given != lines.end() ? given->second : "{0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0}") + ",\n";
        }
        return text;
    }

    TempDir dir;
};

TEST_F(PrototypeCheckTool, TheShippedLevelsAllPass) {
    auto [exitCode, output] = RunLevelCheck(dir.Path());
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("  1 proto ok   1 route: 1 win, 0 fight, 0 trap, 0 stuck; best army 16 via 10-7"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(" 12 proto ok"), std::string::npos) << output;
}

TEST_F(PrototypeCheckTool, ABadLevelFailsTheRunByName) {
    struct Case {
        const char* name;
        std::string level;
        const char* says;
    };
    const std::string player = "{0,0,0,0,0,0,0,1,0,0,0,0,0,7,10}";
    const Case cases[] = {
        {"too strong a boss", Level({{10, player}, {7, "{0,0,0,0,0,0,0,0,0,0,0,0,0,2,10}"}}),
         "3 proto FAIL 1 route: 0 win, 1 fight, 0 trap, 0 stuck; prototype/Level3.txt: no walk wins"},
        {"a road over a node",
         Level({{10, "{0,0,0,0,1,0,0,0,0,0,0,0,0,7,10}"},
                {4, "{0,0,0,0,0,0,0,0,0,0,0,0,0,2,1}"},
                {7, "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}"}}),
         "prototype/Level3.txt: the road from node 10 to node 4 runs over node 7"},
        {"malformed", "{1,2,3}\n", "prototype/Level3.txt: line 1: 3 numbers, a node needs 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("prototype/Level3.txt"), c.level);
        auto [exitCode, output] = RunLevelCheck(dir.Path());
        EXPECT_EQ(exitCode, 1) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_NE(output.find("0 of 1 levels fail, 1 of 12 prototype levels"), std::string::npos) << output;
    }
}

TEST_F(PrototypeCheckTool, AMissingLevelFails) {
    fs::remove(dir.File("prototype/Level12.txt"));
    auto [exitCode, output] = RunLevelCheck(dir.Path());
    EXPECT_EQ(exitCode, 1) << output;
    EXPECT_NE(output.find(" 12 proto FAIL prototype/Level12.txt: missing"), std::string::npos) << output;
}

}  // namespace
}  // namespace zx::test
