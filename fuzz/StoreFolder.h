// The folder a preference-store fuzz target keeps its store in: made once, memory-backed where there is
// such a folder (the store syncs its file at every checkpoint), and removed, store closed, at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Prefs.h"

namespace zx::fuzz {

inline const std::filesystem::path& StoreFolder(const char* prefix) {
    namespace fs = std::filesystem;
    static const fs::path folder = [prefix] {
        std::error_code error;
        fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        static std::string made = pattern;
        std::atexit([] {
            zx::Prefs::Close();
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace zx::fuzz
