// The preference store: the in-memory map is the truth, the SQLite file follows it a frame at a time.
#include "core/Prefs.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include <sys/statvfs.h>
#include <unistd.h>

#include "core/Log.h"
#include "core/PrefsDatabase.h"
#include "core/PrefsFileCheck.h"
#include "core/PrefsLastGood.h"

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
    // The file was read but cannot be written (read-only, full disk): opening it for writing is retried
    // every kReopenInterval commits while there are changes to save.
    std::string unwritablePath;
    bool unsaved = false;
    int commitsUntilReopen = 0;
    uint64_t commits = 0;
    // The file is there but could not be read: it is never written in this run, lest its progress be lost.
    bool unread = false;
    // A level has ended: the next commit, which carries its result, is followed by a checkpoint.
    bool checkpointAfterCommit = false;
};

constexpr int kReopenInterval = 60;
// No store SQLite writes is shorter than one page of its smallest size; a shorter file would be read as an
// empty store and overwritten.
constexpr std::uintmax_t kMinStoreBytes = 512;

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
    state.unsaved = !state.unwritablePath.empty();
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

// Why the file at path, or a companion, must not be opened as the store: a link could lead anywhere, and a
// file too short for a store would be silently overwritten.
std::optional<std::string> Unfit(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::string name = path + suffix;
        fs::file_status status = fs::symlink_status(name, error);
        if (fs::is_symlink(status)) {
            return name + " is a symbolic link";
        }
        if (*suffix == '\0' && fs::exists(status) && !fs::is_regular_file(status)) {
            return "it is not a regular file";
        }
    }
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // Every store we make has its first page in the file, even while its log holds the rest; beside an empty
    // file SQLite would delete the log unread.
    std::uintmax_t size = fs::file_size(path, error);
    if (!error && size < kMinStoreBytes) {
        return "the file is " + std::to_string(size) + " bytes, too short to hold a store";
    }
    return std::nullopt;
}

// Moves the damaged file aside and, when mayRestore, puts the last-good copy in its place (then restored is
// set); false (logged) when it cannot be moved.
bool ReplaceDamaged(const std::string& path, const std::string& reason, bool mayRestore, bool& restored) {
    std::string failure;
    std::optional<std::string> movedTo = MoveAside(path, failure);
    if (!movedTo) {
        Log::Error("prefs: " + path + " is damaged (" + reason + ") and cannot be moved aside (" + failure +
                   "); keeping preferences in memory only");
        return false;
    }
    std::optional<std::string> copyTime = mayRestore ? RestoreLastGoodCopy(path) : std::nullopt;
    restored = copyTime.has_value();
    if (restored) {
        Log::Error("prefs: " + path + " is damaged (" + reason + "); moved it to " + *movedTo +
                   " and restored the progress saved at " + *copyTime + " from " + LastGoodPath(path));
    } else {
        Log::Error("prefs: " + path + " is damaged (" + reason + "); moved it to " + *movedTo +
                   " and started with empty preferences");
    }
    return true;
}

// Damage that SQLite would not report, or would make worse by opening the file: a log damaged inside, or a
// file cut short, beside which SQLite can drop an intact log.
std::optional<std::string> SilentDamage(const std::string& path) {
    if (std::optional<std::string> unfit = Unfit(path)) {
        return unfit;
    }
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error))) {
        return std::nullopt;
    }
    if (std::optional<std::string> cut = CutShortStore(path)) {
        return cut;
    }
    return DamagedLog(path + "-wal");
}

// Makes a new store under a passing name and moves it into place, so that a launch killed while the file is
// made never leaves a file that the next launch would have to call damaged. The log moves first, replacing
// any log left without its file, which would otherwise be replayed into the new one; a launch killed between
// the two moves finds no store and makes it again. The shared-memory index is rebuilt from the log on open.
// True when the new store is in place.
bool CreateStore(const std::string& path) {
    std::string fresh = path + ".creating";
    std::error_code error;
    auto removeFresh = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            fs::remove(fresh + suffix, error);
        }
    };
    removeFresh();
    if (!PrefsDatabase::CreateEmpty(fresh)) {
        // A full disk fails here at every launch; what was begun must not pile up.
        removeFresh();
        return false;
    }
    fs::remove(path + "-shm", error);
    if (fs::exists(fresh + "-wal", error)) {
        fs::rename(fresh + "-wal", path + "-wal", error);
    } else {
        fs::remove(path + "-wal", error);
    }
    if (error) {
        return false;
    }
    fs::rename(fresh, path, error);
    return !error;
}

// What keeps a store from being written, in the player's terms where the system can tell.
std::string WriteProblem(const std::string& path, const std::string& sqliteError) {
    fs::path file(path);
    if (access(file.parent_path().c_str(), W_OK) != 0) {
        return "the folder " + file.parent_path().string() + " is read-only";
    }
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
        return "the file is read-only";
    }
    struct statvfs disk {};
    if (statvfs(file.parent_path().c_str(), &disk) == 0 && disk.f_bavail == 0) {
        return "the disk is full";
    }
    return sqliteError;
}

// Why a store that is there cannot be read, in the player's terms where the system can tell.
std::string ReadProblem(const std::string& path, const std::string& sqliteError) {
    for (const char* suffix : {"", "-wal"}) {
        std::string name = path + suffix;
        if (access(name.c_str(), F_OK) == 0 && access(name.c_str(), R_OK) != 0) {
            return name + " is unreadable: " + std::strerror(errno);
        }
    }
    return sqliteError;
}

// Opens the file, replacing a damaged one by an empty store; the database and values are set on success.
// A store that can be read but not written leaves its values in `values` and its path in `unwritable`; one
// that is there but cannot be read sets `unread`.
bool OpenDatabase(const std::string& path, PrefsDatabase& database, PrefsDatabase::Values& values,
                  std::string& unwritable, bool& unread) {
    bool restored = false;
    if (std::optional<std::string> damage = SilentDamage(path)) {
        if (!ReplaceDamaged(path, *damage, true, restored)) {
            return false;
        }
    }
    std::error_code error;
    bool made = !fs::exists(fs::symlink_status(path, error)) && CreateStore(path);
    PrefsDatabase::OpenResult result = database.Open(path, values, made);
    if (result == PrefsDatabase::OpenResult::Damaged) {
        // A copy that was restored and does not open either is not tried again.
        if (!ReplaceDamaged(path, database.Error(), !restored, restored)) {
            return false;
        }
        values.clear();
        made = !restored && CreateStore(path);
        result = database.Open(path, values, made);
    }
    if (result != PrefsDatabase::OpenResult::Opened) {
        std::string sqliteError = database.Error();
        bool there = fs::exists(fs::symlink_status(path, error));
        if (there && database.Read(path, values)) {
            unwritable = path;
            Log::Error("prefs: cannot write " + path + " (" + WriteProblem(path, sqliteError) +
                       "); the stored progress is read but changes are not saved until it can be written");
            return false;
        }
        if (there) {
            unread = true;
            Log::Error("prefs: cannot read " + path + " (" + ReadProblem(path, sqliteError) +
                       "); progress is kept for this run only and the file is left as it is");
            return false;
        }
        std::string problem = WriteProblem(path, sqliteError);
        Log::Error("prefs: cannot open " + path + " (" + problem +
                   "); preferences are kept in memory and saved once it can be written");
        unwritable = path;
        return false;
    }
    return true;
}

// Opens the unwritable store for writing again and, once it opens, writes everything held in memory.
void RetryUnwritable(bool now) {
    PrefsState& state = State();
    if (state.unwritablePath.empty() || !state.unsaved || (!now && --state.commitsUntilReopen > 0)) {
        return;
    }
    state.commitsUntilReopen = kReopenInterval;
    auto database = std::make_unique<PrefsDatabase>();
    PrefsDatabase::Values onDisk;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(state.unwritablePath, error))) {
        CreateStore(state.unwritablePath);
    }
    if (Unfit(state.unwritablePath) ||
        database->Open(state.unwritablePath, onDisk) != PrefsDatabase::OpenResult::Opened) {
        return;
    }
    PrefsDatabase::Keys all;
    for (const auto& entry : state.values) {
        all.insert(entry.first);
    }
    if (!database->Write(true, all, state.values)) {
        return;
    }
    ++state.commits;
    Log::Info("prefs: " + state.unwritablePath + " can be written again; progress is saved");
    state.database = std::move(database);
    state.path = state.unwritablePath;
    state.unwritablePath.clear();
    state.unsaved = false;
    state.dirtyKeys.clear();
    state.clearAll = false;
}

// Folds the log into the file and copies the file to its last-good name; logged when it cannot.
void Checkpoint() {
    PrefsState& state = State();
    std::string error;
    if (!state.database->Checkpoint()) {
        Log::Error("prefs: cannot fold the log of " + state.path + " into it (" + state.database->Error() +
                   ")");
    } else if (!SaveLastGoodCopy(state.path, error)) {
        Log::Error("prefs: cannot copy " + state.path + " to " + LastGoodPath(state.path) + " (" + error +
                   ")");
    }
}

void Commit(bool now) {
    PrefsState& state = State();
    RetryUnwritable(now);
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
    if (state.checkpointAfterCommit) {
        state.checkpointAfterCommit = false;
        Checkpoint();
    }
}

}  // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    PrefsState& state = State();
    state.unwritablePath.clear();
    state.unsaved = false;
    state.unread = false;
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
    // Only the store's own name must not be a link. The folders above it are the player's choice (a home
    // reached through /var/home, a relocated share folder), and SQLite refuses a path through any link.
    fs::path folder = fs::canonical(file.parent_path(), error);
    if (error) {
        Log::Error("prefs: cannot resolve the folder of " + file.string() + " (" + error.message() +
                   "); keeping preferences in memory only");
        return false;
    }
    file = folder / file.filename();
    auto database = std::make_unique<PrefsDatabase>();
    PrefsDatabase::Values loaded;
    std::string unwritable;
    bool opened = OpenDatabase(file.string(), *database, loaded, unwritable, state.unread);
    for (const std::string& repair : database->Repairs()) {
        Log::Error("prefs: " + file.string() + ": " + repair + "; the other values are kept");
    }
    if (!opened) {
        if (!unwritable.empty()) {
            state.values = std::move(loaded);
            state.unwritablePath = unwritable;
            state.unsaved = false;
            state.commitsUntilReopen = kReopenInterval;
        }
        return false;
    }
    state.values = std::move(loaded);
    // The next commit writes the clamped values and removes the dropped ones.
    state.dirtyKeys = database->RepairedKeys();
    state.clearAll = false;
    state.commitFailing = false;
    state.database = std::move(database);
    state.path = file.string();
    return true;
}

void Prefs::Close() {
    PrefsState& state = State();
    Commit(true);
    state.unwritablePath.clear();
    state.unsaved = false;
    state.checkpointAfterCommit = false;
    if (!state.database) {
        return;
    }
    if (!state.commitFailing) {
        Checkpoint();
    }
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
    if (state.values.erase(key) > 0) {
        if (state.database) {
            state.dirtyKeys.insert(key);
        }
        state.unsaved = !state.unwritablePath.empty();
    }
}

void Prefs::DeleteAll() {
    PrefsState& state = State();
    state.values.clear();
    state.dirtyKeys.clear();
    state.clearAll = state.database != nullptr;
    state.unsaved = !state.unwritablePath.empty();
}

void Prefs::Save() {
    Commit(true);
}

void Prefs::CommitIfDirty() {
    Commit(false);
}

void Prefs::CheckpointAfterNextCommit() {
    State().checkpointAfterCommit = State().database != nullptr;
}

bool Prefs::SavingFails() {
    const PrefsState& state = State();
    return !state.unwritablePath.empty() || state.commitFailing || state.unread;
}

uint64_t Prefs::CommitCount() {
    return State().commits;
}

std::vector<std::pair<std::string, Prefs::Value>> Prefs::All() {
    const PrefsDatabase::Values& values = State().values;
    return {values.begin(), values.end()};
}

}  // namespace zx
