// Feeds arbitrary bytes to the desktop settings reader as the settings file, then reads every section and
// member the game reads from it; the ad record laid over the build's record must print and read back the
// same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AdsScene.h"
#include "core/Log.h"
#include "platform/device/DeviceSettings.h"
#include "platform/simulated/SimulatedAdSettings.h"

namespace {

namespace Settings = zx::DeviceSettings;

// The first call makes the folder and later calls return the same path, so one file is rewritten
// for every input.
const std::string& FilePath() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorvex-fuzz-settings-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so `pattern` is the real folder name
        // from here on.
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        // A handler given to atexit cannot capture, so the name lives in a static. It is
        // constructed before the handler is registered and is therefore destroyed only after the
        // handler has run.
        static const std::string folder = pattern;
        std::atexit([] {
            // With an error code, remove_all reports file system failures without throwing, which
            // an exit handler must not do.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return pattern + "/settings.json";
    }();
    return path;
}

void ReadSection(const nlohmann::json& settings, const char* name) {
    const nlohmann::json& section = Settings::Section(settings, name);
    Settings::GetText(section, "url", "");
    Settings::GetNumber(section, "timeout", 10);
    Settings::GetText(section, "connectivity", "lan");
}

void ReadAds(const nlohmann::json& settings) {
    const nlohmann::json& ads = Settings::Section(settings, "ads");
    for (const char* flag : {"isStartBanner", "isAutoLoadInterstitial", "isUsingVireoRemoteConfig",
                             "isUsingFirebaseRemoteConfig", "enableLog"}) {
        Settings::GetBool(ads, flag, true);
    }
    for (const char* text : {"homeScene", "storeHost", "developerId", "player"}) {
        Settings::GetText(ads, text, "");
    }
    zx::SimulatedAdSettings defaults;
    zx::SimulatedAdSettings::Read(Settings::Section(ads, "primary"), defaults);
    zx::SimulatedAdSettings::Read(Settings::Section(ads, "secondary"), defaults);
    // The record has to survive a trip through its own text: if that text is refused or comes back
    // as an unequal record, the abort makes the fuzzer report this input.
    zx::APIInfo record = zx::BuildRecord(ads);
    std::optional<zx::APIInfo> again = zx::APIInfo::FromText(record.ToText());
    if (!again || !(*again == record)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nlohmann::json settings = Settings::Load(FilePath());
    // The library stops at a NUL: a file with one is not JSON, whatever comes before it.
    if (std::memchr(data, 0, size) && settings != nlohmann::json::object()) {
        std::abort();
    }
    for (const char* section : {"remoteConfig", "remoteSettings", "device"}) {
        ReadSection(settings, section);
    }
    ReadAds(settings);
    return 0;
}
