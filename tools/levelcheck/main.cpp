// levelcheck: proves every shipped level winnable with the game's own loaders and prints one line a level;
// --report adds the difficulty curve, --write-hints puts each route level's hints on its best route.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "DifficultyReport.h"
#include "HintWriter.h"
#include "LevelCheck.h"
#include "PrototypeCheck.h"
#include "ZoneCheck.h"
#include "prototype/GameController.h"

namespace {

// Puts the hint markers of a winnable route level on its best route.
bool UpdateHints(const zx::levelcheck::LevelCheck& check, zx::levelcheck::LevelResult& level) {
    // A level with no route, or with one that cannot be won, has nothing to put markers on. That
    // counts as success here, as the level's own result already carries its verdict.
    if (!level.route || !level.route->Winnable()) {
        return true;
    }
    std::string file = (std::filesystem::path(check.DataDir()) / level.file).string();
    bool changed = false;
    std::string error;
    if (!zx::levelcheck::WriteHints(file, level.route->bestRoute, changed, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    if (changed) {
        std::printf("hints written: %s\n", level.file.c_str());
        // The result in hand describes the file before its markers moved, so the level is checked
        // again and what gets printed and counted matches the disk.
        level = check.Check(level.number);
    }
    return true;
}

}  // namespace

// Returns 0 only when every campaign and prototype level passes; warnings are printed but do not
// change the exit status.
int main(int argc, char** argv) {
    CLI::App app{"Proves that every level of the campaign can be won."};
    std::string dataDir = ZORVEX_DEFAULT_DATA_DIR;
    bool report = false;
    bool writeHints = false;
    app.add_option("data", dataDir, "The data folder holding Map/ and Mode3/")->check(CLI::ExistingDirectory);
    app.add_flag("--report", report, "Print the difficulty report after the levels");
    app.add_flag("--write-hints", writeHints, "Put each route level's hint markers on its best route");
    // Returns from main by itself on a bad argument or after --help.
    CLI11_PARSE(app, argc, argv);

    zx::levelcheck::LevelCheck check(dataDir);
    int count = check.LevelCount();
    // Without this an empty folder would run no checks and end with "all 0 levels can be won".
    if (count == 0) {
        std::fprintf(stderr, "no level files under %s\n", dataDir.c_str());
        return 1;
    }
    std::vector<zx::levelcheck::LevelResult> levels;
    int failed = 0;
    // Goes up from 1, so levels holds just the earlier ones when CheckRepeatedAnswer looks through
    // it.
    for (int n = 1; n <= count; ++n) {
        zx::levelcheck::LevelResult level = check.Check(n);
        if (writeHints && !UpdateHints(check, level)) {
            ++failed;
        }
        // Has to come before the line is printed and ok is counted, because it can still fail the
        // level.
        zx::levelcheck::CheckRepeatedAnswer(level, levels);
        std::printf("%s\n", level.Line().c_str());
        for (const std::string& warning : level.warnings) {
            std::printf("warning: %s\n", warning.c_str());
        }
        failed += level.ok ? 0 : 1;
        levels.push_back(std::move(level));
    }
    for (const std::string& stray : check.StrayFiles()) {
        std::printf("warning: %s is never loaded: the game routes that level number to the other mode\n",
                    stray.c_str());
    }
    // The prototype's levels, where the data folder carries them.
    int prototypeFailed = 0;
    // The folder is optional. Its failures are counted apart from the campaign's, so the closing
    // line can give both totals.
    if (std::filesystem::is_directory(std::filesystem::path(dataDir) / "prototype")) {
        for (const auto& level :
             zx::levelcheck::CheckPrototypeLevels(dataDir, zx::GameController::MAXLEVEL)) {
            std::printf("%s\n", level.Line().c_str());
            prototypeFailed += level.ok ? 0 : 1;
        }
    }
    // Printed ahead of the verdict, so a failing run gets its report too. The text goes through
    // "%s" so that a percent sign in it is not read as a format.
    if (report) {
        std::printf("%s", zx::levelcheck::DifficultyReport(levels).c_str());
    }
    if (failed > 0 || prototypeFailed > 0) {
        std::printf("%d of %d levels fail, %d of %d prototype levels\n", failed, count, prototypeFailed,
                    zx::GameController::MAXLEVEL);
        return 1;
    }
    std::printf("all %d levels can be won\n", count);
    return 0;
}
