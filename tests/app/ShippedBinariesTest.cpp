// The programs a player runs carry none of the test fakes: every class declared under src/testing is looked
// for in the symbol tables of the headless runner and the window program, read with nm.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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
    for (const auto& entry : fs::directory_iterator(fs::path(ZORVEX_SOURCE_DIR) / "src" / "testing")) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // A definition at the start of a line; forward declarations end in a semicolon.
            for (const std::string keyword : {"class ", "struct "}) {
                if (line.rfind(keyword, 0) != 0 || line.ends_with(";")) {
                    continue;
                }
                size_t end = keyword.size();
                while (end < line.size() &&
                       (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
                    ++end;
                }
                if (end > keyword.size() && std::isupper(static_cast<unsigned char>(line[keyword.size()]))) {
                    names.insert(line.substr(keyword.size(), end - keyword.size()));
                }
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
