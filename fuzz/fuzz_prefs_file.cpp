// Feeds arbitrary bytes to the preference store as its file: the store must open, loading the file or moving
// it aside, and be sound afterwards (a value written, saved and read back by a fresh open).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "StoreFolder.h"
#include "core/Log.h"
#include "core/Prefs.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    return zx::fuzz::StoreFolder("zorvex-fuzz");
}

size_t MovedAside(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    const std::string store = (folder / "prefs.sqlite").string();
    {
        std::ofstream file(store, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A writable folder always gives a usable store, whatever the file held.
    if (!zx::Prefs::Open(store)) {
        std::abort();
    }
    const size_t movedAside = MovedAside(folder);
    if (movedAside > 0 && !zx::Prefs::All().empty()) {
        std::abort();
    }
    // Every loaded value reads back under its own type.
    for (const auto& [key, value] : zx::Prefs::All()) {
        if (!zx::Prefs::HasKey(key)) {
            std::abort();
        }
        if (const std::string* text = std::get_if<std::string>(&value);
            text && zx::Prefs::GetString(key) != *text) {
            std::abort();
        }
    }
    const size_t loaded = zx::Prefs::All().size();
    zx::Prefs::SetInt("Level", 7);
    zx::Prefs::SetString("NextEnergyTime", "5/1/2024 12:00:00 PM");
    zx::Prefs::Save();
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    // The file the store wrote itself opens as it is, with what was written.
    if (!zx::Prefs::Open(store) || MovedAside(folder) != movedAside || zx::Prefs::GetInt("Level") != 7 ||
        zx::Prefs::GetString("NextEnergyTime") != "5/1/2024 12:00:00 PM" ||
        zx::Prefs::All().size() < loaded) {
        std::abort();
    }
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    return 0;
}
