// The preference store: typed keys in memory, committed to SQLite in the user's data folder.
// Changes are written in one transaction at the end of a frame that changed something, and at once on Save.
// Reads never touch the disk. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zx {

class Prefs {
  public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or creates, with its folders) the store file; its values replace what is in memory.
    // A damaged file is moved aside to <path>.damaged-<UTC time>, logged, and the store starts from its
    // last-good copy, <path>.last-good, or empty when there is none.
    // A link in place of the file or its companions, or a file too short to be a store, counts as damaged.
    // Returns false, logged, when no file can be used; the store then lives in memory only, as without Open.
    // A file that can be read but not written (read-only file or folder, full disk) still gives its values;
    // opening it for writing is then retried now and then while changes wait, and on Save and Close. A file
    // that is there but cannot be read is never written in this run; the store lives in memory.
    static bool Open(const std::string& path);
    // Commits and closes; the values stay readable in memory.
    static void Close();
    static bool IsOpen();

    // Each key holds one typed value: a getter of another type returns its default, a setter of another type
    // replaces it.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commits now.
    static void Save();
    // Commits when something changed since the last commit; the frame loop calls it at the end of each frame.
    static void CommitIfDirty();
    // After the next commit that writes, folds the log into the file and refreshes the last-good copy that a
    // damaged store is restored from (Close does both too). Called when a level ends, so that the file alone
    // holds the progress of every level played.
    static void CheckpointAfterNextCommit();
    // The store was opened on a file but changes do not reach it now (it cannot be read or written, or
    // commits fail).
    static bool SavingFails();
    // Transactions written to the file so far, for storage that must be told when the file changed.
    static uint64_t CommitCount();

    // Every key with its value, sorted by key.
    static std::vector<std::pair<std::string, Value>> All();
};

}  // namespace zx
