// Feeds arbitrary bytes to the prototype's save file reader, both as text and as a file on disk: what it
// accepts formats back to the same values and reads the same from disk, and what it refuses is moved aside.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "core/Log.h"
#include "prototype/SaveFile.h"

namespace {

constexpr int32_t kLevels = 12;
constexpr size_t kShortSave = 64;

const std::string& Folder() {
    static std::string folder = [] {
        std::string path =
            (std::filesystem::temp_directory_path() / ("zorvex-fuzz-save-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (zx::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<zx::SaveFile::Data> parsed = zx::SaveFile::Parse(text, kLevels);
    if (parsed) {
        std::optional<zx::SaveFile::Data> again = zx::SaveFile::Parse(zx::SaveFile::Format(*parsed), kLevels);
        if (!again || again->level != parsed->level || again->coins != parsed->coins) {
            std::abort();
        }
        if (parsed->level < 1 || parsed->level > kLevels || parsed->coins < 0) {
            std::abort();
        }
    }
    std::string path = Folder() + "/SaveLevel.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    zx::SaveFile::Loaded loaded = zx::SaveFile::Read(path, kLevels);
    bool damaged = loaded.result == zx::SaveFile::ReadResult::Damaged;
    if (damaged == std::filesystem::exists(path)) {
        std::abort();
    }
    // The disk reader takes exactly what the text reader takes, up to the longest save it accepts.
    if (!damaged && (!parsed || loaded.data.level != parsed->level || loaded.data.coins != parsed->coins)) {
        std::abort();
    }
    if (size <= kShortSave && damaged == parsed.has_value()) {
        std::abort();
    }
    return 0;
}
