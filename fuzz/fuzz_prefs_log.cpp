// Feeds arbitrary bytes to the preference store as the write-ahead log beside a sound store file: the store
// must open, with the log's commits, from its last-good copy or moved aside, and be sound afterwards.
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
#include "core/PrefsFileCheck.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    return zx::fuzz::StoreFolder("zorvex-fuzz-log");
}

// A store closed cleanly with a few values: its file holds them all and its log is empty.
const std::string& SoundStore() {
    static const std::string bytes = [] {
        fs::path made = Folder() / "sound.sqlite";
        if (!zx::Prefs::Open(made.string())) {
            std::abort();
        }
        zx::Prefs::SetInt("LevelMax", 9);
        zx::Prefs::SetString("NextEnergyTime", "5/1/2024 12:00:00 PM");
        zx::Prefs::Close();
        zx::Prefs::DeleteAll();
        std::ifstream in(made, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void Write(const fs::path& path, const char* data, size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    const fs::path& folder = Folder();
    const std::string& sound = SoundStore();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    const std::string store = (folder / "prefs.sqlite").string();
    Write(store, sound.data(), sound.size());
    Write(store + ".last-good", sound.data(), sound.size());
    Write(store + "-wal", reinterpret_cast<const char*>(data), size);
    (void)zx::DamagedLog(store + "-wal");
    if (!zx::Prefs::Open(store)) {
        std::abort();
    }
    // The values of the sound file come through unless a log of that file changed them.
    zx::Prefs::SetInt("Level", 7);
    zx::Prefs::Save();
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    if (!zx::Prefs::Open(store) || zx::Prefs::GetInt("Level") != 7) {
        std::abort();
    }
    zx::Prefs::Close();
    zx::Prefs::DeleteAll();
    return 0;
}
