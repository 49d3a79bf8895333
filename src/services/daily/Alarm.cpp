/*
 * Keeps the list of pending reminders in memory, mirrors changes to the preference store and
 * schedules or cancels the matching device notifications. Register replaces whatever its key held:
 * the old id is cancelled, a free id is taken, and that id is saved under the key so that
 * Unregister can find it again. Mutating methods go through Changed, which writes at once or,
 * while a Batch is alive, leaves the write to the end of the outermost one. Registry loads the
 * list on first use, and the shared state has no lock, so calls must stay on one thread.
 */
#include "services/daily/Alarm.h"

#include <algorithm>
#include <limits>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonText.h"
#include "platform/notify/LocalNotifications.h"

namespace zx {
namespace {

// An array of flat objects.
constexpr int kMaxNesting = 2;

struct RegistryState {
    std::vector<Alarm::Entry> entries;
    bool loaded = false;
    int batchDepth = 0;
    bool dirty = false;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

std::optional<Alarm::Entry> EntryOf(const json::JsonReader& item) {
    if (!item.ObjectWith({"index", "title", "msg", "date"})) {
        return std::nullopt;
    }
    const auto index = item.Int("index", 0, std::numeric_limits<int32_t>::max());
    const auto title = item.String("title");
    const auto msg = item.String("msg");
    const auto dateText = item.String("date");
    if (!index || !title || !msg || !dateText) {
        return std::nullopt;
    }
    const auto date = DateText::ParseRoundTrip(*dateText);
    if (!date || date->Kind() != DateTimeKind::Local) {
        // An empty result only stops FromText's loop; the fault recorded in the reader is what
        // makes it reject the text, hence this explicit Fail for a date that is unreadable or not
        // of Local kind.
        item.Fail("date: must be an ISO 8601 date and time with its offset");
        return std::nullopt;
    }
    return Alarm::Entry{*index, *title, *msg, *date};
}

}  // namespace

std::string Alarm::ToText(const std::vector<Entry>& entries) {
    // Written by hand in the order the document library keeps members (by name): it is rewritten at every
    // launch, 31 entries at a time, and building the document cost more than the rest of the schedule.
    std::string text = "[";
    for (const Entry& entry : entries) {
        // The opening bracket alone has length 1, so the first entry gets no comma and each later
        // one does.
        text += text.size() > 1 ? ",{\"date\":" : "{\"date\":";
        json::AppendString(text, DateText::FormatRoundTrip(entry.date));
        text += ",\"index\":";
        text += std::to_string(entry.index);
        text += ",\"msg\":";
        json::AppendString(text, entry.msg);
        text += ",\"title\":";
        json::AppendString(text, entry.title);
        text += '}';
    }
    text += ']';
    return text;
}

std::optional<std::vector<Alarm::Entry>> Alarm::FromText(std::string_view text, std::string* fault) {
    const json::ParseResult parsed = json::Parse(text, kMaxNesting);
    if (!parsed.Ok()) {
        if (fault) {
            *fault = parsed.error;
        }
        return std::nullopt;
    }
    const json::JsonReader reader(parsed.value);
    std::vector<Entry> entries;
    if (const auto items = reader.Elements()) {
        for (const json::JsonReader& item : *items) {
            auto entry = EntryOf(item);
            if (!entry) {
                break;
            }
            entries.push_back(std::move(*entry));
        }
    }
    // The loop may have stopped at a bad entry with earlier ones already collected; one fault
    // discards them all, so a caller never gets a partial list.
    if (!reader.Ok()) {
        if (fault) {
            *fault = reader.Fault();
        }
        return std::nullopt;
    }
    return entries;
}

void Alarm::Init() {
    RegistryState& state = State();
    state.loaded = true;
    state.entries.clear();
    if (!Prefs::HasKey(RegistryKey)) {
        return;
    }
    std::string fault;
    if (auto entries = FromText(Prefs::GetString(RegistryKey), &fault)) {
        state.entries = std::move(*entries);
    } else {
        Log::Info("reminders: the stored registry does not parse (" + fault +
                  "); starting with an empty one");
    }
}

// Zeroes the batch depth and the dirty flag too, so call it with no Batch alive and no change
// waiting for a commit.
void Alarm::Reset() {
    State() = RegistryState{};
}

std::vector<Alarm::Entry>& Alarm::Registry() {
    if (!State().loaded) {
        Init();
    }
    return State().entries;
}

const std::vector<Alarm::Entry>& Alarm::Entrys() {
    return Registry();
}

int Alarm::AlarmCount() {
    return static_cast<int>(Registry().size());
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     const DateTime& alarmTime, bool isSoundEnabled) {
    // The difference is in seconds: 19:00 seen from 18:30 is 1800 s, or 0.5 h; seen from 20:00 it
    // is -1 h, which the other overload skips.
    const double hours = (alarmTime - Clock::Now()) / 3600.0;
    Register(key, title, message, hours, isSoundEnabled);
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     double intervalHours, bool isSoundEnabled) {
    // Written as a negation so that a NaN interval is skipped too.
    if (!(intervalHours > 0)) {
        return;
    }
    Batch batch;
    // Frees the key's old id before a new one is sought, so registering the same key again can
    // reuse it.
    Unregister(key);
    // Now plus the interval is an instant; read on the wall clock in force then, not now.
    const DateTime date = Clock::Now().AddHours(intervalHours).ToLocalTime();
    const int32_t id = RegisterInternal(title, message, date, isSoundEnabled);
    Prefs::SetInt(PREFIX + key, id);
    Changed();
}

int32_t Alarm::RegisterInternal(const std::string& title, const std::string& message, const DateTime& date,
                                bool /*isSoundEnabled*/) {
    std::vector<Entry>& entries = Registry();
    auto byIndex = [](const Entry& a, const Entry& b) { return a.index < b.index; };
    // A registry already in id order, as it nearly always is, needs no sort.
    if (!std::is_sorted(entries.begin(), entries.end(), byIndex)) {
        std::stable_sort(entries.begin(), entries.end(), byIndex);
    }
    // The smallest id not in use, also when a stored registry repeats an id.
    int32_t id = 0;
    // With sorted ids 0, 1, 1, 3 the candidate goes to 1, then 2, the second 1 is passed over, and
    // 3 ends the search: 2 is free. The search needs that order; the new entry goes to the end,
    // here after 3, and the next call sorts again.
    for (const Entry& entry : entries) {
        if (entry.index == id) {
            ++id;
        } else if (entry.index > id) {
            break;
        }
    }
    entries.push_back({id, title, message, date});
    LocalNotifications::Get().Schedule({id, title, message, date});
    Changed();
    return id;
}

void Alarm::Unregister(const std::string& key) {
    const std::string record = PREFIX + key;
    if (!Prefs::HasKey(record)) {
        return;
    }
    // Without the batch the registry change would be committed while the key's record still named
    // the freed id.
    Batch batch;
    UnregisterInternal(Prefs::GetInt(record));
    Prefs::DeleteKey(record);
    Changed();
}

void Alarm::UnregisterInternal(int32_t index) {
    LocalNotifications::Get().Cancel(index);
    // Entries that share a repeated id all go together, since the one cancelled notification id
    // stood for each of them.
    std::erase_if(Registry(), [index](const Entry& entry) { return entry.index == index; });
    Changed();
}

std::vector<Alarm::Entry> Alarm::GetUnregisterEntrys(int32_t index) {
    std::vector<Entry> found;
    for (const Entry& entry : Registry()) {
        if (entry.index == index) {
            found.push_back(entry);
        }
    }
    return found;
}

void Alarm::AllUnregister() {
    Batch batch;
    LocalNotifications::Get().ClearAll();
    Registry().clear();
    for (const auto& [key, value] : Prefs::All()) {
        if (key.starts_with(PREFIX)) {
            Prefs::DeleteKey(key);
        }
    }
    Changed();
}

void Alarm::Changed() {
    State().dirty = true;
    if (State().batchDepth == 0) {
        Commit();
    }
}

void Alarm::Commit() {
    RegistryState& state = State();
    if (!state.dirty) {
        return;
    }
    state.dirty = false;
    Prefs::SetString(RegistryKey, ToText(Registry()));
    Prefs::Save();
    LocalNotifications::Get().Flush();
}

Alarm::Batch::Batch() {
    ++State().batchDepth;
}

Alarm::Batch::~Batch() {
    // Batches nest: a launch holds one for the whole schedule and others inside Register and
    // Unregister, and only the return to depth 0 commits.
    if (--State().batchDepth == 0) {
        Commit();
    }
}

}  // namespace zx
