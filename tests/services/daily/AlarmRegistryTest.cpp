// The reminder registry: smallest free ids, replacing a key, skipping past times, the stored form and what
// a damaged one does, and clearing everything.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/DateText.h"

#include "services/daily/Alarm.h"
#include "tests/services/daily/DailyFixture.h"

namespace zx::test {
namespace {

// Alarm keeps its registry in static state, with a text copy in the preferences. Tests that write
// the text themselves must call Reset, or the next use would go on with the entries already in
// memory.
class AlarmRegistryTest : public DailyTest {
  protected:
    // A registry stored by an earlier run with these ids, read back as the next use will.
    void StoreIds(const std::vector<int>& ids) {
        // Ids are stored in the order given, repeats included, so a test can build registries that
        // normal registration would not produce.
        std::vector<Alarm::Entry> entries;
        for (int id : ids) {
            entries.push_back({id, "t", "m", Clock::Now().AddHours(1)});
        }
        Prefs::SetString(Alarm::RegistryKey, Alarm::ToText(entries));
        Alarm::Reset();
    }

    // Ids come in registry order, not sorted, so tests can also check where an entry was placed.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& entry : Alarm::Entrys()) {
            ids.push_back(entry.index);
        }
        return ids;
    }
};

// inUse is the stored order, which need not be sorted or free of repeats; expected is the lowest
// number from 0 upwards that is not in it.
struct FreeIdCase {
    const char* name;
    std::vector<int> inUse;
    int expected;
};

class SmallestFreeId : public AlarmRegistryTest, public ::testing::WithParamInterface<FreeIdCase> {};

// The repeated case guards against a shortcut: comparing each sorted id with its position in {0,
// 0, 1, 3} would stop at position 1 and give out id 1, which is taken. The right answer is 2. The
// id returned must also be the one the notification is scheduled under.
TEST_P(SmallestFreeId, IsGivenToTheNextReminder) {
    StoreIds(GetParam().inUse);
    const int id = Alarm::RegisterInternal("Zorvex", "hello", Clock::Now().AddHours(2), false);
    EXPECT_EQ(id, GetParam().expected);
    ASSERT_EQ(notifications->scheduled.count(id), 1u);
    EXPECT_EQ(notifications->scheduled.at(id).message, "hello");
}

INSTANTIATE_TEST_SUITE_P(Registry, SmallestFreeId,
                         ::testing::Values(FreeIdCase{"EmptyRegistry", {}, 0},
                                           FreeIdCase{"NoGaps", {0, 1, 2}, 3},
                                           FreeIdCase{"GapInTheMiddle", {0, 2, 3}, 1},
                                           FreeIdCase{"ZeroFree", {1, 2}, 0},
                                           FreeIdCase{"StoredOutOfOrder", {2, 0, 1}, 3},
                                           FreeIdCase{"RepeatedIdInAStoredRegistry", {0, 0, 1, 3}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The old entry is removed before a new id is chosen. The key a holds 0 and b holds 1; registering
// a again frees 0, takes it back and appends the entry, so the order becomes 1, 0.
TEST_F(AlarmRegistryTest, RegisteringAKeyInUseCancelsAndFreesItsOldId) {
    Alarm::Register("a", "T", "first", 1.0, false);
    Alarm::Register("b", "T", "second", 2.0, false);
    ASSERT_EQ(Prefs::GetInt("ALARM_a", -1), 0);
    ASSERT_EQ(Prefs::GetInt("ALARM_b", -1), 1);

    Alarm::Register("a", "T", "again", 3.0, false);

    EXPECT_EQ(Prefs::GetInt("ALARM_a", -1), 0) << "the freed id 0 is the smallest free one again";
    EXPECT_EQ(Ids(), (std::vector<int>{1, 0}));
    EXPECT_EQ(notifications->scheduled.at(0).message, "again");
    EXPECT_EQ(notifications->CountCalls("cancel"), 1);
    // Two calls follow the cancel, so it comes before the new reminder is handed over. As both use
    // id 0, cancelling afterwards would remove the new one.
    EXPECT_EQ(notifications->calls[notifications->calls.size() - 3].kind, "cancel");
}

// byPointInTime picks the overload, a date or a number of hours. Zero counts as past in both, and
// NaN hours are refused as well.
struct PastCase {
    const char* name;
    double hoursFromNow;
    bool byPointInTime;
};

class PastTimes : public AlarmRegistryTest, public ::testing::WithParamInterface<PastCase> {};

// The time has to be checked before the old reminder is touched. If the cancel came first, a
// refused registration would still cost the user the reminder already set for k.
TEST_P(PastTimes, AreSkippedWithoutCancellingOrWriting) {
    Alarm::Register("k", "T", "old", 5.0, false);
    // Comparing the number of calls and the stored text shows that nothing was sent or written,
    // not merely that the end result looks the same.
    const auto callsBefore = notifications->calls.size();
    const std::string storedBefore = Prefs::GetString(Alarm::RegistryKey);

    if (GetParam().byPointInTime) {
        Alarm::Register("k", "T", "new", Clock::Now().AddHours(GetParam().hoursFromNow), false);
    } else {
        Alarm::Register("k", "T", "new", GetParam().hoursFromNow, false);
    }

    EXPECT_EQ(notifications->calls.size(), callsBefore);
    EXPECT_EQ(Prefs::GetString(Alarm::RegistryKey), storedBefore);
    EXPECT_EQ(notifications->scheduled.at(0).message, "old");
}

INSTANTIATE_TEST_SUITE_P(Registry, PastTimes,
                         ::testing::Values(PastCase{"PointInTimeAnHourAgo", -1, true},
                                           PastCase{"PointInTimeNow", 0, true},
                                           PastCase{"HoursNegative", -2, false},
                                           PastCase{"HoursZero", 0, false},
                                           PastCase{"HoursNotANumber", std::nan(""), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlarmRegistryTest, ByHoursFiresAtTheExactInstantAcrossADaylightChange) {
    // The zone moves from +1:00 to +2:00 an hour from now; a reminder 3 hours on is still 3 hours on.
    const DateTime start = Clock::UtcNow();
    clock->SetZoneRule(
        [start](const DateTime& utc) { return utc.UtcTicks() < start.AddHours(1).Ticks() ? 60 : 120; });
    // Three hours pass while the wall clock moves on by four. Adding 3 to the wall-clock reading
    // instead would fire after just two real hours.
    Alarm::Register("k", "T", "m", 3.0, false);
    const DateTime at = notifications->scheduled.at(0).at;
    EXPECT_EQ(at.UtcTicks(), start.AddHours(3).Ticks());
    EXPECT_EQ(at.OffsetMinutes(), 120) << "read on the wall clock in force when it fires";
}

// Dates are compared as instants. The ids 4 and 0 are out of order on purpose, since reading back
// must keep the stored order, and the second message needs escaping to survive.
TEST_F(AlarmRegistryTest, StoredFormReadsBackEntryForEntry) {
    const std::vector<Alarm::Entry> entries = {
        {4, "Zorvex", "\u2B50 A \u2B50", Clock::Now().AddHours(1)},
        {0, "", "quote \" and backslash \\", Clock::Now().AddDays(30)}};
    const auto back = Alarm::FromText(Alarm::ToText(entries));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*back)[i].index, entries[i].index);
        EXPECT_EQ((*back)[i].title, entries[i].title);
        EXPECT_EQ((*back)[i].msg, entries[i].msg);
        EXPECT_EQ((*back)[i].date.UtcTicks(), entries[i].date.UtcTicks());
    }
}

// ToText must match the library byte for byte: no spaces, no ASCII escapes for the stars, and the
// invalid byte \xff replaced by U+FFFD. The library's objects sort their keys, so each entry is
// written as date, index, msg, title whatever the order used here. 2147483647 is the largest
// 32-bit id.
TEST_F(AlarmRegistryTest, StoredFormIsTheTextTheDocumentLibraryWrites) {
    const std::vector<Alarm::Entry> entries = {
        {4, "Zorvex", "\u2B50 A \u2B50", Clock::Now().AddHours(1)},
        {0, "", "quote \" and backslash \\ and a bad byte \xff", Clock::Now().AddDays(30)},
        {2147483647, "new\nline", "", Clock::Now().AddHours(0.5)}};
    nlohmann::json list = nlohmann::json::array();
    for (const Alarm::Entry& entry : entries) {
        list.push_back({{"index", entry.index},
                        {"title", entry.title},
                        {"msg", entry.msg},
                        {"date", DateText::FormatRoundTrip(entry.date)}});
    }
    EXPECT_EQ(Alarm::ToText(entries), list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    EXPECT_EQ(Alarm::ToText({}), "[]");
}

struct DamagedCase {
    const char* name;
    const char* text;
};

class DamagedRegistry : public AlarmRegistryTest, public ::testing::WithParamInterface<DamagedCase> {};

// Damage does not stop the feature: the registry starts empty with a log line, and the next
// reminder gets id 0 as on a first run.
TEST_P(DamagedRegistry, StartsEmptyWithALogLine) {
    Prefs::SetString(Alarm::RegistryKey, GetParam().text);
    Alarm::Reset();
    EXPECT_EQ(Alarm::AlarmCount(), 0);
    EXPECT_TRUE(Logged("stored registry does not parse"));
    EXPECT_EQ(Alarm::RegisterInternal("T", "m", Clock::Now().AddHours(1), false), 0);
}

// Each text breaks one step of the reading, from syntax through shape and member types to ranges.
// 4294967296 is 2 to the power 32, so cutting it to 32 bits would give 0, an id that looks valid;
// the range must be checked before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Registry, DamagedRegistry,
    ::testing::Values(
        DamagedCase{"NotJson", "[{\"index\":0"}, DamagedCase{"NotAnArray", "{\"index\":0}"},
        DamagedCase{"EntryNotAnObject", "[1]"},
        DamagedCase{"MissingMember", R"([{"index":0,"title":"t","msg":"m"}])"},
        DamagedCase{"IndexAsText", R"([{"index":"0","title":"t","msg":"m","date":"x"}])"},
        DamagedCase{"NegativeIndex",
                    R"([{"index":-1,"title":"t","msg":"m","date":"2024-03-05T19:00:00+00:00"}])"},
        DamagedCase{"IndexBeyond32Bits",
                    R"([{"index":4294967296,"title":"t","msg":"m","date":"2024-03-05T19:00:00+00:00"}])"},
        DamagedCase{"DateDoesNotParse", R"([{"index":0,"title":"t","msg":"m","date":"tomorrow"}])"},
        DamagedCase{"TooDeep", R"([[[[0]]]])"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing has to remove the id record of each key as well as the registry. A record left behind
// would point at an id that a later reminder may have been given.
TEST_F(AlarmRegistryTest, ClearingAllRemovesEveryRecordSoALaterCancelCannotHitAReusedId) {
    Alarm::Register("DailyAlarm0", "T", "m", 1.0, false);
    Alarm::Register("Special", "T", "m", 2.0, false);
    Prefs::SetInt("Unrelated", 5);

    Alarm::AllUnregister();
    EXPECT_FALSE(Prefs::HasKey("ALARM_DailyAlarm0"));
    EXPECT_FALSE(Prefs::HasKey("ALARM_Special"));
    EXPECT_TRUE(Prefs::HasKey("Unrelated"));
    // The empty registry is written out, so a later run reads no entries instead of the old ones.
    EXPECT_EQ(Prefs::GetString(Alarm::RegistryKey), "[]");
    EXPECT_TRUE(notifications->scheduled.empty());

    // The ids were 0 and 1; after the clearing, 0 is the smallest free one again. Unregister finds
    // no record for Special and so cancels nothing.
    Alarm::Register("Other", "T", "reuses 0", 1.0, false);
    Alarm::Unregister("Special");
    EXPECT_EQ(notifications->scheduled.count(0), 1u) << "the old key's id 1 is gone, id 0 is untouched";
}

// The id comes from the key's own record, not from the registry. A reminder can therefore still be
// cancelled after the registry was lost or found damaged.
TEST_F(AlarmRegistryTest, UnregisterCancelsTheIdEvenWithoutARegistryEntry) {
    Prefs::SetInt("ALARM_ghost", 7);
    Alarm::Unregister("ghost");
    ASSERT_EQ(notifications->CountCalls("cancel"), 1);
    EXPECT_EQ(notifications->calls.front().id, 7);
    EXPECT_FALSE(Prefs::HasKey("ALARM_ghost"));
}

// While a Batch object lives, registrations change memory and defer the write and the flush; its
// end does both once. The inner scope sets that moment, so the checks on the outcome must stand
// after the closing brace.
TEST_F(AlarmRegistryTest, ABatchStoresAndHandsOverOnce) {
    {
        Alarm::Batch batch;
        for (int i = 0; i < 5; ++i) {
            Alarm::Register("k" + std::to_string(i), "T", "m", 1.0 + i, false);
        }
        EXPECT_FALSE(Prefs::HasKey(Alarm::RegistryKey)) << "nothing stored before the batch ends";
        EXPECT_EQ(notifications->CountCalls("flush"), 0);
    }
    EXPECT_EQ(notifications->CountCalls("flush"), 1);
    // Read from the stored text and not from memory, which proves that the single write at the end
    // holds all five entries.
    const auto stored = Alarm::FromText(Prefs::GetString(Alarm::RegistryKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 5u);
}

}  // namespace
}  // namespace zx::test
