// The install layout as the build computed it, and its lookup from /proc/self/exe.
#include "core/InstallLayout.h"

#include <system_error>

namespace zx::InstallLayout {
namespace {

namespace fs = std::filesystem;

// Set by the build from its install folders; a build without them has no installed tree to look for.
#ifndef ZORVEX_APP_ID
#define ZORVEX_APP_ID "org.zorvex.Zorvex"
#endif
#ifndef ZORVEX_DATA_FROM_BIN
#define ZORVEX_DATA_FROM_BIN ""
#endif
#ifndef ZORVEX_ICON_FROM_BIN
#define ZORVEX_ICON_FROM_BIN ""
#endif

std::string Beside(const fs::path& program, const char* relative, fs::file_type expected) {
    if (program.empty() || *relative == '\0') {
        return {};
    }
    std::error_code error;
    const fs::path found = fs::weakly_canonical(program.parent_path() / relative, error);
    if (error || fs::status(found, error).type() != expected) {
        return {};
    }
    return found.string();
}

}  // namespace

const char* AppId() {
    return ZORVEX_APP_ID;
}

const char* DataFromProgramFolder() {
    return ZORVEX_DATA_FROM_BIN;
}

fs::path ProgramFile() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

std::string DataDirOf(const fs::path& program) {
    // A folder of that name alone is not enough: the level maps say it is the game's data.
    std::string data = Beside(program, ZORVEX_DATA_FROM_BIN, fs::file_type::directory);
    std::error_code error;
    if (data.empty() || !fs::is_directory(fs::path(data) / "Map", error)) {
        return {};
    }
    return data;
}

const std::string& InstalledDataDir() {
    static const std::string data = DataDirOf(ProgramFile());
    return data;
}

const std::string& InstalledIcon() {
    static const std::string icon = Beside(ProgramFile(), ZORVEX_ICON_FROM_BIN, fs::file_type::regular);
    return icon;
}

}  // namespace zx::InstallLayout
