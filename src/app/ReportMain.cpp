/*
 * Prints the path that CrashReports finds for the data folder, taking the default folder when the
 * options name none, and turns a missing report into exit code 1.
 */
#include "app/ReportMain.h"

#include <cstdio>

#include "app/recording/CrashReports.h"
#include "engine/scene/Application.h"

namespace zx {

int RunReport(const RunOptions& options) {
    std::string dataDir =
        options.dataDir.empty() ? Application::DefaultPersistentDataPath() : options.dataDir;
    std::optional<std::string> newest = CrashReports::Newest(dataDir);
    if (!newest) {
        std::fprintf(stderr, "no crash report in %s\n", CrashReports::Folder(dataDir).c_str());
        return 1;
    }
    std::printf("%s\n", newest->c_str());
    return 0;
}

}  // namespace zx
