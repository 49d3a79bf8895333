// Feeds arbitrary bytes as the stored reminder registry: what parses must store and read back the same, and
// the next reminder registered over it must take the smallest id no entry holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "platform/notify/RecordingNotifications.h"
#include "services/daily/Alarm.h"

namespace {

// Text the reader refuses ends the run at once. Accepted entries are written out, read again and
// compared in order, field by field, with dates matched on their UTC ticks. The rewritten text,
// not the raw input, then becomes the stored registry for one new registration, and any mismatch
// aborts so that the fuzzer records the input.
bool Same(const std::vector<zx::Alarm::Entry>& a, const std::vector<zx::Alarm::Entry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].index != b[i].index || a[i].title != b[i].title || a[i].msg != b[i].msg ||
            a[i].date.UtcTicks() != b[i].date.UtcTicks()) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the clock and the notification recorder stay
    // installed across inputs.
    static const bool ready = [] {
        zx::Log::SetEnabled(false);
        zx::Clock::SetSource(std::make_unique<zx::SteppedWallClock>(
            zx::DateTime(2024, 3, 5, 11, 0, 0, 0, zx::DateTimeKind::Utc), 420));
        zx::LocalNotifications::Install(std::make_unique<zx::RecordingNotifications>());
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = zx::Alarm::FromText(text);
    if (!entries) {
        return 0;
    }
    const std::string stored = zx::Alarm::ToText(*entries);
    const auto again = zx::Alarm::FromText(stored);
    if (!again || !Same(*entries, *again)) {
        std::abort();
    }
    zx::Prefs::DeleteAll();
    zx::Prefs::SetString(zx::Alarm::RegistryKey, stored);
    zx::Alarm::Reset();
    std::set<int32_t> used;
    for (const auto& entry : *entries) {
        used.insert(entry.index);
    }
    // Counts up from 0 to the first gap: ids 0, 1 and 3 give 2, and an empty registry gives 0.
    // Negative ids never affect the result.
    int32_t expected = 0;
    while (used.count(expected)) {
        ++expected;
    }
    const int32_t id = zx::Alarm::RegisterInternal("Zorvex", "m", zx::Clock::Now().AddHours(1), false);
    // The count is checked against the entries, not the set, because entries sharing an id
    // collapse in the set.
    if (id != expected || zx::Alarm::AlarmCount() != static_cast<int>(entries->size()) + 1) {
        std::abort();
    }
    return 0;
}
