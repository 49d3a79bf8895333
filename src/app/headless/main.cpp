// zorvex: the game with no window, started without loading the window, sound or network libraries. A run
// that opens a window or takes screenshots goes on in zorvex-window, the full build beside this one, with
// the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/HeadlessMain.h"
#include "app/OutputCheck.h"
#include "app/RemindMain.h"
#include "app/ReportMain.h"
#include "app/RunOptions.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScriptRunner.h"

namespace {

constexpr int kBadInputExitCode = 2;
constexpr int kNoWindowBuildExitCode = 1;

bool ScriptTakesScreenshots(const std::vector<zx::ScriptLine>& lines) {
    for (const zx::ScriptLine& line : lines) {
        if (line.verb == "screenshot") {
            return true;
        }
    }
    return false;
}

int RunWindowBuild(char** argv) {
    std::error_code failed;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    std::string full = (failed ? std::filesystem::path(argv[0]) : self).parent_path() / "zorvex-window";
    execv(full.c_str(), argv);
    std::fprintf(stderr, "cannot start %s: %s\n", full.c_str(), std::strerror(errno));
    return kNoWindowBuildExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    zx::RunOptions options;
    if (auto exitCode = zx::ParseCommandLine(argc, argv, options)) {
        return zx::WithOutputWritten(*exitCode);
    }
    if (options.removeReminders) {
        return zx::WithOutputWritten(zx::RunRemoveReminders());
    }
    if (options.report) {
        return zx::RunReport(options);
    }
    bool drawing = !options.headless || !options.screenshot.empty();
    if (!drawing && !options.script.empty()) {
        auto script = zx::LoadScript(options.script, zx::BuildCommandSet());
        if (!script) {
            return kBadInputExitCode;
        }
        drawing = ScriptTakesScreenshots(*script);
    }
    return drawing ? RunWindowBuild(argv) : zx::WithOutputWritten(zx::RunHeadless(options));
}
