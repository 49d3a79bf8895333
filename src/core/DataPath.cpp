// Data root selection and the checked join of relative resource paths under it.
#include "core/DataPath.h"

#include <cstdlib>
#include <filesystem>

#include "core/InstallLayout.h"

namespace zx {
namespace {

std::string& Override() {
    static std::string root;
    return root;
}

bool IsContained(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) {
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DataRoot() {
    if (!Override().empty()) {
        return Override();
    }
    if (const char* fromEnv = std::getenv("ZORVEX_DATA"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    if (const std::string& installed = InstallLayout::InstalledDataDir(); !installed.empty()) {
        return installed;
    }
    return ZORVEX_DEFAULT_DATA_DIR;
}

void SetDataRoot(std::string path) {
    Override() = std::move(path);
}

std::string DataPath(const std::string& relative) {
    // A backslash or NUL never appears in our resource names; refusing them keeps Windows-style
    // "..\\" tricks and truncated C strings out of the file system calls.
    if (relative.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
        return {};
    }
    std::filesystem::path path(relative);
    if (!IsContained(path)) {
        return {};
    }
    return (std::filesystem::path(DataRoot()) / path).string();
}

}  // namespace zx
