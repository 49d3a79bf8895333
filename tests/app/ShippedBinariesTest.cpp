// The programs a player runs carry none of the test fakes: every class declared under src/testing is looked
// for in the symbol tables of the headless runner and the window program, read with nm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "common/RunZorvex.h"
#include "common/Spawn.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// The names of the classes and structs declared at the top of the fakes' namespace, header by header.
std::set<std::string> FakeClassNames() {
    std::set<std::string> names;
    const std::regex declaration(R"(^(?:class|struct) ([A-Z]\w*)\b[^;]*$)");
    for (const auto& entry : fs::directory_iterator(fs::path(ZORVEX_SOURCE_DIR) / "src" / "testing")) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_match(line, match, declaration)) {
                names.insert(match[1]);
            }
        }
    }
    return names;
}

// The demangled names of the symbols the program defines.
std::string DefinedSymbols(const std::string& program, const test::TempDir& dir) {
    const std::string listing = dir.Path() + "/symbols.txt";
    pid_t child = test::Spawn({"/usr/bin/nm", "-C", "--defined-only", program}, {}, listing);
    int status = 0;
    EXPECT_GT(child, 0);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nm could not read " << program;
    return test::ReadFile(listing);
}

class ShippedProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedProgram, DefinesNoSymbolOfATestFake) {
    const std::set<std::string> fakes = FakeClassNames();
    ASSERT_TRUE(fakes.contains("FakePrimaryAdNetwork")) << "the fakes' headers were not read";
    test::TempDir dir;
    const std::string symbols = DefinedSymbols(std::string(ZORVEX_TEST_BIN_DIR) + "/" + GetParam(), dir);
    ASSERT_NE(symbols.find("zx::GameManager::"), std::string::npos) << "the program's symbols were not read";
    for (const std::string& fake : fakes) {
        EXPECT_EQ(symbols.find("zx::" + fake + "::"), std::string::npos) << GetParam() << " links " << fake;
        EXPECT_EQ(symbols.find("zx::" + fake + ">"), std::string::npos) << GetParam() << " links " << fake;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ShippedProgram, ::testing::Values("zorvex", "zorvex-window"),
                         [](const auto& info) {
                             return std::string(info.param) == "zorvex" ? std::string("Headless")
                                                                        : std::string("Window");
                         });

}  // namespace
}  // namespace zx
