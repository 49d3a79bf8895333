// Feeds arbitrary bytes to the zone level reader and plays whatever it accepts once, with the rope fixed to
// the first and the last pillar, in long frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "game/chase/ZoneLevelFile.h"
#include "game/solver/ZoneSolver.h"

namespace {

constexpr double kLongFrame = 0.25;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    zx::json::ParseResult parsed =
        zx::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.Ok()) {
        return 0;
    }
    std::optional<zx::ZoneLevelData> level = zx::ZoneLevelFile::Parse(parsed.value, "fuzz");
    if (level && !level->pillars.empty()) {
        zx::ZoneSolver::Play(*level, {0, int(level->pillars.size()) - 1}, kLongFrame);
    }
    return 0;
}
