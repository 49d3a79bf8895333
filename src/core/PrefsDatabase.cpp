// The SQLite file behind Prefs: opening, checking and loading it, and writing changed keys.
#include "core/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zx {
namespace {

// Keys and texts are stored as blobs so any bytes come back unchanged; SQLite expects TEXT to be UTF-8.
// The type column is the index of the value's alternative in Prefs::Value.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kTypeInt, Prefs::Value>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kTypeFloat, Prefs::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kTypeText, Prefs::Value>, std::string>);

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool IsBytes(int columnType) {
    return columnType == SQLITE_BLOB || columnType == SQLITE_TEXT;
}

const char* StorageName(int columnType) {
    switch (columnType) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "bytes";
        default:
            return "NULL";
    }
}

// The value of a row whose key is readable, as written by PrefsDatabase::Write; or nothing when its value
// does not fit its type. An integer out of range is clamped, and the repair said in `repair`.
std::optional<Prefs::Value> ReadValue(sqlite3_stmt* row, std::string& repair) {
    sqlite3_int64 type = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    int valueType = sqlite3_column_type(row, 2);
    if (type == kTypeInt && valueType == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) {
            int clamped = value < INT_MIN ? INT_MIN : INT_MAX;
            repair =
                "holds " + std::to_string(value) + ", out of range; clamped to " + std::to_string(clamped);
            return Prefs::Value(clamped);
        }
        return Prefs::Value(static_cast<int>(value));
    }
    if (type == kTypeFloat && valueType == SQLITE_FLOAT) {
        return Prefs::Value(static_cast<float>(sqlite3_column_double(row, 2)));
    }
    // SQLite turns a bound NaN into NULL.
    if (type == kTypeFloat && valueType == SQLITE_NULL) {
        return Prefs::Value(std::numeric_limits<float>::quiet_NaN());
    }
    if (type == kTypeText && IsBytes(valueType)) {
        return Prefs::Value(ColumnBytes(row, 2));
    }
    static const char* kTypeNames[] = {"an integer", "a real number", "text"};
    std::string expected = type >= 0 && type <= kTypeText ? kTypeNames[type] : "type " + std::to_string(type);
    repair = "holds " + std::string(StorageName(valueType)) + " where " + expected + " belongs; dropped";
    return std::nullopt;
}

// The file as an SQLite URI that reads it without locks or a shared-memory file.
std::string ImmutableUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The store is used from the main thread only, so no connection is ever shared between threads: SQLite's
// serialising locks and its memory statistics would cost a mutex round trip on each of its thousands of calls
// and allocations at start. Settings SQLite takes only before its first use; once it is in use they are
// refused, harmlessly.
void ConfigureOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

}  // namespace

void PrefsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsDatabase::PrefsDatabase() = default;

PrefsDatabase::~PrefsDatabase() {
    Close();
}

int PrefsDatabase::OpenConnection(const std::string& name, int flags) {
    ConfigureOnce();
    Close();
    error_.clear();
    errorCode_ = SQLITE_OK;
    repairs_.clear();
    repairedKeys_.clear();
    // A link could point the store anywhere; the caller moves links aside, this closes the race.
    int code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (db_ != nullptr) {
        sqlite3_extended_result_codes(db_, 1);
    }
    if (code != SQLITE_OK) {
        errorCode_ = code;
        error_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    }
    return code;
}

bool PrefsDatabase::Read(const std::string& path, Values& values) {
    Values loaded;
    auto readFrom = [&](const std::string& name, int flags) {
        loaded.clear();
        if (OpenConnection(name, SQLITE_OPEN_READONLY | flags) != SQLITE_OK) {
            return false;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        bool empty = false;
        return CheckAndLoad(loaded, empty) == OpenResult::Opened;
    };
    // A store in WAL mode needs its shared-memory file, which a read-only folder cannot hold; the file is
    // then read as it stands.
    bool read = readFrom(path, 0) || readFrom(ImmutableUri(path), SQLITE_OPEN_URI);
    Close();
    if (read) {
        values = std::move(loaded);
    }
    return read;
}

bool PrefsDatabase::CreateEmpty(const std::string& path) {
    ConfigureOnce();
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Nothing reads the file before it is complete, so nothing is synced while it is made, and its one
    // connection keeps the log's index in memory rather than in a shared file. The table goes into the
    // write-ahead log, which is kept: the store's first commits then append to it, where a new log would cost
    // a sync of its header and of the folder on the first one.
    const std::string setup = std::string(
                                  "PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; "
                                  "PRAGMA journal_mode=OFF; PRAGMA journal_mode=WAL; ") +
                              kCreateTable;
    if (code == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        code = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    }
    return sqlite3_close(db) == SQLITE_OK && code == SQLITE_OK;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path, Values& values, bool madeNow) {
    // The file is made whole by CreateEmpty; made here, on a full disk, it would be an empty file that the
    // next launch has to call damaged.
    int code = OpenConnection(path, SQLITE_OPEN_READWRITE);
    // Values reach the caller only from a file that passed every check.
    Values loaded;
    OpenResult result = code == SQLITE_OK ? Setup(loaded, madeNow) : Fail("open");
    if (result != OpenResult::Opened) {
        Close();
        return result;
    }
    values = std::move(loaded);
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::Setup(Values& values, bool madeNow) {
    // The file lives in the user's folder and may come from anywhere: nothing in it may run code.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, 1000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error_ = "the file is read-only";
        return OpenResult::Failed;
    }
    // Nothing is written before the file has passed its checks, so that a file moved aside stays as it was
    // found; closing never folds the log into the file (see below).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool empty = false;
    if (OpenResult loaded = madeNow ? OpenResult::Opened : CheckAndLoad(values, empty);
        loaded != OpenResult::Opened) {
        return loaded;
    }
    // Write access was checked before reading, so a store read-only now is one whose header asks for a newer
    // writer: every commit would fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        return Reject("the file's header makes it read-only");
    }
    // WAL with synchronous=NORMAL: a commit is an append without fsync, and committed frames survive a
    // killed process. Only a power cut can lose the last commits, never the file. The log is folded into the
    // file by Checkpoint (at level ends and at quit, so that the file alone carries the progress a player
    // copies) and by SQLite's automatic checkpoints; each syncs the log before and the file after.
    if (!QueryText("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) {
        return Fail("set the journal mode");
    }
    if (empty && !Exec(kCreateTable)) {
        return Fail("create the table");
    }
    return PrepareWrites();
}

PrefsDatabase::OpenResult PrefsDatabase::CheckAndLoad(Values& values, bool& empty) {
    // The full check: the quick one misses keys stored out of order, which make later writes add duplicate
    // rows. The store is small, so its cost does not matter.
    std::optional<std::string> verdict = QueryText("PRAGMA integrity_check(1)");
    if (!verdict) {
        OpenResult failed = Fail("check the file");
        // A file SQLite cannot read at all, such as one declaring an unsupported format, fails with a plain
        // error; such a file would fail the same way at every launch.
        return errorCode_ == SQLITE_ERROR ? OpenResult::Damaged : failed;
    }
    if (*verdict != "ok") {
        std::replace(verdict->begin(), verdict->end(), '\n', ' ');
        return Reject("integrity check failed: " + *verdict);
    }
    if (OpenResult schema = CheckSchema(empty); schema != OpenResult::Opened) {
        return schema;
    }
    return empty ? OpenResult::Opened : Load(values);
}

PrefsDatabase::OpenResult PrefsDatabase::CheckSchema(bool& empty) {
    Statement objects;
    if (!Prepare("SELECT type, name FROM sqlite_master", objects)) {
        return Fail("read the schema");
    }
    std::vector<std::pair<std::string, std::string>> found;
    while (NextRow(objects.get())) {
        found.emplace_back(ColumnBytes(objects.get(), 0), ColumnBytes(objects.get(), 1));
    }
    if (errorCode_ != SQLITE_OK) {
        return Fail("read the schema");
    }
    empty = found.empty();
    if (empty) {
        return OpenResult::Opened;
    }
    if (found != std::vector<std::pair<std::string, std::string>>{{"table", "prefs"}}) {
        return Reject("unexpected schema");
    }
    Statement columns;
    if (!Prepare("SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns)) {
        return Fail("read the columns");
    }
    std::vector<std::string> names;
    while (NextRow(columns.get())) {
        names.push_back(ColumnBytes(columns.get(), 0));
    }
    if (errorCode_ != SQLITE_OK) {
        return Fail("read the columns");
    }
    if (names != std::vector<std::string>{"key", "type", "value"}) {
        return Reject("unexpected columns");
    }
    return OpenResult::Opened;
}

PrefsDatabase::OpenResult PrefsDatabase::Load(Values& values) {
    Statement rows;
    if (!Prepare("SELECT key, type, value FROM prefs", rows)) {
        return Fail("read the values");
    }
    Values loaded;
    repairs_.clear();
    repairedKeys_.clear();
    while (NextRow(rows.get())) {
        // A row without a readable key is not one we wrote; one bad value is a player's edit or an old
        // build's, and costs only its own key.
        if (!IsBytes(sqlite3_column_type(rows.get(), 0))) {
            return Reject("malformed row");
        }
        std::string key = ColumnBytes(rows.get(), 0);
        std::string repair;
        std::optional<Prefs::Value> value = ReadValue(rows.get(), repair);
        if (!repair.empty()) {
            repairs_.push_back("\"" + key + "\" " + repair);
            repairedKeys_.insert(key);
        }
        if (value) {
            loaded.insert_or_assign(std::move(key), std::move(*value));
        }
    }
    if (errorCode_ != SQLITE_OK) {
        return Fail("read the values");
    }
    values = std::move(loaded);
    return OpenResult::Opened;
}

PrefsDatabase::OpenResult PrefsDatabase::PrepareWrites() {
    bool prepared = Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_) &&
                    Prepare("ROLLBACK", rollback_) && Prepare("DELETE FROM prefs", clear_) &&
                    Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", store_) &&
                    Prepare("DELETE FROM prefs WHERE key = ?1", remove_);
    return prepared ? OpenResult::Opened : Fail("prepare the statements");
}

bool PrefsDatabase::Write(bool clearAll, const Keys& keys, const Values& values) {
    if (db_ == nullptr) {
        error_ = "the store is not open";
        return false;
    }
    error_.clear();
    errorCode_ = SQLITE_OK;
    if (!Run(begin_.get())) {
        return false;
    }
    bool written = !clearAll || Run(clear_.get());
    for (auto key = keys.begin(); written && key != keys.end(); ++key) {
        written = WriteKey(*key, values);
    }
    if (written && Run(commit_.get())) {
        return true;
    }
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    return false;
}

bool PrefsDatabase::Checkpoint() {
    if (db_ == nullptr) {
        error_ = "the store is not open";
        return false;
    }
    error_.clear();
    errorCode_ = SQLITE_OK;
    int code = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code != SQLITE_OK) {
        SetError(code);
        return false;
    }
    return true;
}

bool PrefsDatabase::WriteKey(const std::string& key, const Values& values) {
    auto found = values.find(key);
    sqlite3_stmt* statement = found == values.end() ? remove_.get() : store_.get();
    sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
    if (found != values.end()) {
        const Prefs::Value& value = found->second;
        sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 3, *real);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_blob64(statement, 3, text.data(), text.size(), SQLITE_STATIC);
        }
    }
    bool ran = Run(statement);
    sqlite3_clear_bindings(statement);
    return ran;
}

void PrefsDatabase::Close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    clear_.reset();
    store_.reset();
    remove_.reset();
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

PrefsDatabase::OpenResult PrefsDatabase::Fail(const std::string& what) {
    error_ = "cannot " + what + ": " + (error_.empty() ? sqlite3_errstr(errorCode_) : error_);
    int primary = errorCode_ & 0xff;
    // A file cut short reads past its end; SQLite reports that as a short read rather than as corruption.
    // A plain read-only error comes from the file's own header: a file the system will not let us write is
    // caught before anything is read, and the other read-only causes carry extended codes.
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                   errorCode_ == SQLITE_IOERR_SHORT_READ || errorCode_ == SQLITE_READONLY;
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
}

PrefsDatabase::OpenResult PrefsDatabase::Reject(const std::string& what) {
    error_ = what;
    return OpenResult::Damaged;
}

bool PrefsDatabase::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK) {
        SetError(code);
        return false;
    }
    return true;
}

bool PrefsDatabase::Exec(const char* sql) {
    Statement statement;
    return Prepare(sql, statement) && Run(statement.get());
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    while (code == SQLITE_ROW) {
        code = sqlite3_step(statement);
    }
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) {
        SetError(code);
        return false;
    }
    return true;
}

bool PrefsDatabase::NextRow(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code != SQLITE_DONE) {
        SetError(code);
    }
    sqlite3_reset(statement);
    return false;
}

std::optional<std::string> PrefsDatabase::QueryText(const char* sql) {
    Statement statement;
    if (!Prepare(sql, statement)) {
        return std::nullopt;
    }
    if (!NextRow(statement.get())) {
        if (errorCode_ == SQLITE_OK) {
            SetError(SQLITE_ERROR);
        }
        return std::nullopt;
    }
    return ColumnBytes(statement.get(), 0);
}

void PrefsDatabase::SetError(int code) {
    if (errorCode_ == SQLITE_OK) {
        errorCode_ = code;
        error_ = sqlite3_errmsg(db_);
    }
}

}  // namespace zx
