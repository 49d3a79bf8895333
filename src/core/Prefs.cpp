// The preference store: the in-memory map is the truth, the SQLite file follows it a frame at a time.
#include "core/Prefs.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/Log.h"
#include "core/PrefsDatabase.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

struct PrefsState {
    PrefsDatabase::Values values;
    // Keys changed or deleted since the last commit.
    PrefsDatabase::Keys dirtyKeys;
    // DeleteAll since the last commit: the table is emptied before dirtyKeys are written.
    bool clearAll = false;
    std::unique_ptr<PrefsDatabase> database;
    std::string path;
    // A failing commit is retried every frame but logged once.
    bool commitFailing = false;
    uint64_t commits = 0;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Bitwise for floats, so that -0 and a NaN payload are stored as set.
bool SameValue(const Prefs::Value& a, const Prefs::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* x = std::get_if<float>(&a)) {
        float y = std::get<float>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

void Set(const std::string& key, Prefs::Value value) {
    PrefsState& state = State();
    auto found = state.values.find(key);
    if (found != state.values.end() && SameValue(found->second, value)) {
        return;
    }
    state.values.insert_or_assign(key, std::move(value));
    if (state.database) {
        state.dirtyKeys.insert(key);
    }
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    const PrefsState& state = State();
    auto found = state.values.find(key);
    if (found == state.values.end()) {
        return defaultValue;
    }
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool TakenName(const std::string& name) {
    std::error_code error;
    if (fs::exists(name, error)) {
        return true;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(name + suffix, error)) {
            return true;
        }
    }
    return false;
}

// Renames the file and its companions to <path>.damaged-<utc time>, keeping them for inspection.
// Returns the new name, or nothing when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& failure) {
    std::string base = path + ".damaged-" + UtcStamp();
    std::string target = base;
    for (int n = 1; TakenName(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        failure = error.message();
        return std::nullopt;
    }
    // A stale log beside a fresh file would be replayed into it, so every companion must go.
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(path + suffix, error)) {
            fs::rename(path + suffix, target + suffix, error);
            if (error) {
                failure = "cannot move " + path + suffix + ": " + error.message();
                return std::nullopt;
            }
        }
    }
    return target;
}

std::optional<std::string> CreateParent(const fs::path& file) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) {
        return error.message();
    }
    return std::nullopt;
}

// Opens the file, replacing a damaged one by an empty store; the database and values are set on success.
bool OpenDatabase(const std::string& path, PrefsDatabase& database, PrefsDatabase::Values& values) {
    PrefsDatabase::OpenResult result = database.Open(path, values);
    if (result == PrefsDatabase::OpenResult::Damaged) {
        std::string reason = database.Error();
        std::string failure;
        std::optional<std::string> movedTo = MoveAside(path, failure);
        if (!movedTo) {
            Log::Error("prefs: " + path + " is damaged (" + reason + ") and cannot be moved aside (" +
                       failure + "); keeping preferences in memory only");
            return false;
        }
        Log::Error("prefs: " + path + " is damaged (" + reason + "); moved it to " + *movedTo +
                   " and started with empty preferences");
        values.clear();
        result = database.Open(path, values);
    }
    if (result != PrefsDatabase::OpenResult::Opened) {
        Log::Error("prefs: cannot open " + path + " (" + database.Error() +
                   "); keeping preferences in memory only");
        return false;
    }
    return true;
}

void Commit() {
    PrefsState& state = State();
    if (!state.database || (!state.clearAll && state.dirtyKeys.empty())) {
        return;
    }
    if (!state.database->Write(state.clearAll, state.dirtyKeys, state.values)) {
        if (!state.commitFailing) {
            Log::Error("prefs: cannot write " + state.path + " (" + state.database->Error() +
                       "); retrying every frame");
        }
        state.commitFailing = true;
        return;
    }
    if (state.commitFailing) {
        Log::Info("prefs: writing " + state.path + " works again");
    }
    state.commitFailing = false;
    state.clearAll = false;
    state.dirtyKeys.clear();
    ++state.commits;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    PrefsState& state = State();
    std::error_code error;
    // Absolute, so that SQLite can never read the name as a "file:" URI.
    fs::path file = fs::absolute(path, error);
    if (error || path.empty()) {
        Log::Error("prefs: bad store path '" + path + "'; keeping preferences in memory only");
        return false;
    }
    if (std::optional<std::string> failure = CreateParent(file)) {
        Log::Error("prefs: cannot create the folder of " + file.string() + " (" + *failure +
                   "); keeping preferences in memory only");
        return false;
    }
    auto database = std::make_unique<PrefsDatabase>();
    PrefsDatabase::Values loaded;
    if (!OpenDatabase(file.string(), *database, loaded)) {
        return false;
    }
    state.values = std::move(loaded);
    state.dirtyKeys.clear();
    state.clearAll = false;
    state.commitFailing = false;
    state.database = std::move(database);
    state.path = file.string();
    return true;
}

void Prefs::Close() {
    PrefsState& state = State();
    if (!state.database) {
        return;
    }
    Commit();
    state.database.reset();
    state.dirtyKeys.clear();
    state.clearAll = false;
    state.commitFailing = false;
}

bool Prefs::IsOpen() {
    return State().database != nullptr;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return State().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    PrefsState& state = State();
    if (state.values.erase(key) > 0 && state.database) {
        state.dirtyKeys.insert(key);
    }
}

void Prefs::DeleteAll() {
    PrefsState& state = State();
    state.values.clear();
    state.dirtyKeys.clear();
    state.clearAll = state.database != nullptr;
}

void Prefs::Save() {
    Commit();
}

void Prefs::CommitIfDirty() {
    Commit();
}

uint64_t Prefs::CommitCount() {
    return State().commits;
}

std::vector<std::pair<std::string, Prefs::Value>> Prefs::All() {
    const PrefsDatabase::Values& values = State().values;
    return {values.begin(), values.end()};
}

}  // namespace zx
