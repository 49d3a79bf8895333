// The SQLite file behind Prefs: one table of typed values, changed keys written in one small transaction.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zx {

class PrefsDatabase {
  public:
    using Values = std::map<std::string, Prefs::Value, std::less<>>;
    using Keys = std::set<std::string, std::less<>>;

    enum class OpenResult {
        Opened,
        // The file is not a store we can trust (not a database, corrupt, foreign schema); it is closed again.
        Damaged,
        // The file could not be opened or created at all (permissions, I/O); it is closed again.
        Failed,
    };

    PrefsDatabase();
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Writes a new store holding no values at `path`, without syncing it to disk: it is made under a passing
    // name and renamed into place, and an empty store is lost to a power cut at no cost (the next launch
    // finds it damaged and makes it again). Where SQLite has a write-ahead log, the store is the file and its
    // log, `path` + "-wal", which must move with it. False when it cannot be made.
    static bool CreateEmpty(const std::string& path);
    // Opens the file (never creating it) and reads every stored value into values, which stay as they were
    // unless the file opens. madeNow says the file is one CreateEmpty has just made, which holds the empty
    // table and nothing else: it is not checked or read.
    OpenResult Open(const std::string& path, Values& values, bool madeNow = false);
    // Reads every stored value of a file that cannot be written (read-only file or folder, full disk) after
    // the same checks as Open; the file is not changed and is closed again. False when it cannot be read.
    bool Read(const std::string& path, Values& values);
    // In one transaction: empties the table first when clearAll, then stores each of keys that is in values
    // and removes each that is not.
    bool Write(bool clearAll, const Keys& keys, const Values& values);
    // Folds the write-ahead log into the file and empties the log, so that the file alone holds the store.
    bool Checkpoint();
    void Close();

    // Why the last Open or Write went wrong.
    const std::string& Error() const { return error_; }
    // The values the last load put right (clamped) or dropped, each said in words, and their keys.
    const std::vector<std::string>& Repairs() const { return repairs_; }
    const Keys& RepairedKeys() const { return repairedKeys_; }

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    OpenResult Setup(Values& values, bool madeNow);
    // The checks and the load shared by Open and Read.
    OpenResult CheckAndLoad(Values& values, bool& empty);
    // Opens the connection; an error is recorded.
    int OpenConnection(const std::string& name, int flags);
    // Accepts our one table, or no table at all (then empty is set).
    OpenResult CheckSchema(bool& empty);
    OpenResult Load(Values& values);
    OpenResult PrepareWrites();
    // Ends an Open: damaged or failed according to the SQLite error recorded on the way.
    OpenResult Fail(const std::string& what);
    // Ends an Open: the file opened but is not a store we wrote.
    OpenResult Reject(const std::string& what);
    bool WriteKey(const std::string& key, const Values& values);

    bool Prepare(const char* sql, Statement& statement);
    bool Exec(const char* sql);
    // Steps to the end and resets, so a statement prepared once is ready again.
    bool Run(sqlite3_stmt* statement);
    // Advances to the next row; false at the end or on an error (then recorded).
    bool NextRow(sqlite3_stmt* statement);
    // The first column of the first row.
    std::optional<std::string> QueryText(const char* sql);
    // Keeps the first error of an operation; later ones are its consequences.
    void SetError(int code);

    sqlite3* db_ = nullptr;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement clear_;
    Statement store_;
    Statement remove_;
    std::string error_;
    int errorCode_ = 0;
    std::vector<std::string> repairs_;
    Keys repairedKeys_;
};

}  // namespace zx
