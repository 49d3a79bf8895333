#include "services/daily/Alarm.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/json/JsonLimits.h"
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

std::optional<Alarm::Entry> EntryOf(const nlohmann::json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto index = item.find("index");
    const auto title = item.find("title");
    const auto msg = item.find("msg");
    const auto date = item.find("date");
    if (index == item.end() || title == item.end() || msg == item.end() || date == item.end() ||
        !index->is_number_integer() || !title->is_string() || !msg->is_string() || !date->is_string()) {
        return std::nullopt;
    }
    const int64_t id = index->is_number_unsigned() && index->get<uint64_t>() > INT32_MAX
                           ? int64_t{-1}
                           : index->get<int64_t>();
    if (id < 0 || id > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    const auto when = DateText::ParseRoundTrip(date->get_ref<const std::string&>());
    if (!when || when->Kind() != DateTimeKind::Local) {
        return std::nullopt;
    }
    return Alarm::Entry{static_cast<int32_t>(id), title->get<std::string>(), msg->get<std::string>(), *when};
}

}  // namespace

std::string Alarm::ToText(const std::vector<Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : entries) {
        list.push_back({{"index", entry.index},
                        {"title", entry.title},
                        {"msg", entry.msg},
                        {"date", DateText::FormatRoundTrip(entry.date)}});
    }
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<Alarm::Entry>> Alarm::FromText(std::string_view text) {
    if (!JsonNestingWithin(text, kMaxNesting)) {
        return std::nullopt;
    }
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!parsed.is_array()) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (const auto& item : parsed) {
        auto entry = EntryOf(item);
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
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
    if (auto entries = FromText(Prefs::GetString(RegistryKey))) {
        state.entries = std::move(*entries);
    } else {
        Log::Info("reminders: the stored registry does not parse; starting with an empty one");
    }
}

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
    const double hours = (alarmTime - Clock::Now()) / 3600.0;
    Register(key, title, message, hours, isSoundEnabled);
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     double intervalHours, bool isSoundEnabled) {
    if (!(intervalHours > 0)) {
        return;
    }
    Batch batch;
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
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.index < b.index; });
    // The smallest id not in use, also when a stored registry repeats an id.
    int32_t id = 0;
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
    Batch batch;
    UnregisterInternal(Prefs::GetInt(record));
    Prefs::DeleteKey(record);
    Changed();
}

void Alarm::UnregisterInternal(int32_t index) {
    LocalNotifications::Get().Cancel(index);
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
    if (--State().batchDepth == 0) {
        Commit();
    }
}

}  // namespace zx
