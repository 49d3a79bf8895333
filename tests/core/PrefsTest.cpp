// Preference store: typed values through the SQLite file, commit timing, killed writers and damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/Prefs.h"
#include "tests/common/SwitchableFolder.h"

// Drives the process-wide Prefs store in a fresh folder per test and checks it through its own
// getters, through a second SQLite connection and through the bytes of its files. Prefs outlives a
// single Open, so ResetMemory runs between the writes of a test and the Open that must read them
// back from disk. The damage tests build a store, alter its file or log, open it again and check
// the values, the files moved aside and the captured log lines. The last test kills a separate
// writer process and expects one consistent frame in what it left.
extern char** environ;

namespace zx {
namespace {

namespace fs = std::filesystem;
using Stored = std::map<std::string, Prefs::Value>;
using Entries = std::vector<std::pair<std::string, Prefs::Value>>;

// A second connection of its own, to see what is on disk rather than what the store holds in memory.
class RawDatabase {
  public:
    // Creates the file when there is none, which the ForeignSchema case uses to make a database
    // that Prefs did not write. A failed open is recorded but does not stop the test.
    explicit RawDatabase(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // SQLite refuses to close a connection that still has open statements, so Read finalizes its
    // own before returning.
    ~RawDatabase() { sqlite3_close(db_); }

    void Exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }

    // Gives the whole table as the same variant map the tests write as literals, so both sides
    // compare with ==. The type column picks the alternative: 0 is an int, 1 a float, anything
    // else text. Being another connection, it sees committed rows only.
    Stored Read() {
        Stored stored;
        sqlite3_stmt* rows = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::string key = Bytes(rows, 0);
            switch (sqlite3_column_int(rows, 1)) {
                case 0:
                    stored[key] = sqlite3_column_int(rows, 2);
                    break;
                case 1:
                    // SQLite keeps reals as doubles, and every float fits in a double exactly, so
                    // narrowing gives back the very value that was stored.
                    stored[key] = static_cast<float>(sqlite3_column_double(rows, 2));
                    break;
                default:
                    stored[key] = Bytes(rows, 2);
                    break;
            }
        }
        sqlite3_finalize(rows);
        return stored;
    }

  private:
    // Takes the length from SQLite rather than from a terminator, so NUL bytes inside a key or
    // text survive. SQLite gives a null pointer for a blob of no bytes, which becomes the empty
    // string.
    static std::string Bytes(sqlite3_stmt* rows, int column) {
        const char* data = static_cast<const char*>(sqlite3_column_blob(rows, column));
        return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(rows, column)))
                    : std::string();
    }

    sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as empty. Callers use this for logs that may not exist and
// check for existence apart where the difference matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes can be read back on return; the folder must already exist.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The C++ standard fixes the output of mt19937, so a seed gives the same bytes on every run and a
// failure can be repeated. Different seeds keep the damaged files apart.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

class PrefsTest : public ::testing::Test {
  protected:
    // The process id keeps two runs at the same time out of each other's folders. In a
    // parameterized test the name contains a slash, which makes the folder one level deeper;
    // create_directories makes both levels.
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("zorvex-prefs-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The folders user and data are left out on purpose: Open has to create them. Tests that
        // write the file before the first Open create them first.
        path_ = (dir_ / "user" / "data" / "prefs.db").string();
        ResetMemory();
        // Set after ResetMemory, so anything said while an earlier store closes is not counted.
        // Each line is copied into a string of its own, as the view need not outlive the call.
        Log::SetListener([this](std::string_view line) { logged_.emplace_back(line); });
    }

    // The store closes before its folder is removed. The listener captures this fixture, so it has
    // to be taken off before the fixture is destroyed.
    void TearDown() override {
        Prefs::Close();
        ResetMemory();
        Log::SetListener({});
        fs::remove_all(dir_);
    }

    // Empties the store without touching any file, so that what a later Open shows came from the disk.
    static void ResetMemory() {
        // Close has to come first: with the store still open, DeleteAll would be a change to
        // commit and would empty the file too.
        Prefs::Close();
        Prefs::DeleteAll();
    }

    // A failed ASSERT leaves only this function, not the test that called it. A test that must
    // stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Reopen() {
        ResetMemory();
        ASSERT_TRUE(Prefs::Open(path_));
    }

    // The store files moved aside; their logs and indexes lie beside them under the same name.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.find(".damaged-") != std::string::npos && !companion) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order; sorting lets two results be compared as lists.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    std::string path_;
    // The lines heard since SetUp or the last clear(). Tests clear it just before the Open they
    // study, so that the count covers that Open alone.
    std::vector<std::string> logged_;
};

// Keys and texts that break naive storage: quotes, SQL, NUL bytes, bytes that are not UTF-8, length.
const Stored& OddValues() {
    // The map sorts its keys, and the tests expect Prefs::All() in that same order. The lowest int
    // is written as a subtraction because 2147483648 does not fit an int literal. 1e-38f lies
    // below the smallest normal float. Texts with a NUL give their length, or they would end at
    // it; the 10 of "Bytes" takes in the closing NUL of the literal as well.
    static const Stored values = {
        {"Level", 7},
        {"Coin", -2147483647 - 1},
        {"Max", 2147483647},
        {"Volume", 0.3f},
        {"Tiny", 1e-38f},
        {"Negative zero", -0.0f},
        {"Infinite", -std::numeric_limits<float>::infinity()},
        {"", std::string("empty key")},
        {"Empty", std::string()},
        {"Quotes", std::string("it's \"quoted\" `x` ; --")},
        {"Sql'); DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"Unicode", std::string("Ünïcødé ✓ 日本語 \U0001F600")},
        {"Bytes", std::string("a\0b\xff\xfe\x80\n\r\t", 10)},
        {std::string("Key\0with nul", 12), std::string("x")},
        {"Long", std::string(100000, 'z')},
    };
    return values;
}

TEST_F(PrefsTest, TypedValuesRoundTripThroughTheFile) {
    ASSERT_TRUE(Prefs::Open(path_));
    for (const auto& [key, value] : OddValues()) {
        std::visit(
            [&key](const auto& typed) {
                using T = std::decay_t<decltype(typed)>;
                if constexpr (std::is_same_v<T, int>) {
                    Prefs::SetInt(key, typed);
                } else if constexpr (std::is_same_v<T, float>) {
                    Prefs::SetFloat(key, typed);
                } else {
                    Prefs::SetString(key, typed);
                }
            },
            value);
    }
    Prefs::SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    Prefs::Close();
    Reopen();

    // NaN never equals itself, so it is checked on its own.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("NaN")));
    Prefs::DeleteKey("NaN");
    EXPECT_EQ(Prefs::All(), Entries(OddValues().begin(), OddValues().end()));
    // -0.0f equals 0.0f, so the list comparison cannot notice a lost sign. The fallback of 1 makes
    // a missing key fail too.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("Negative zero", 1)));
    EXPECT_EQ(Prefs::GetString(std::string("Key\0with nul", 12)), "x");
    // A key cut short at its NUL would have been stored under this name.
    EXPECT_FALSE(Prefs::HasKey("Key"));
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

// A second set replaces both value and type. A getter of another type gives its fallback instead
// of converting: "whole" holds the int 4, yet GetFloat gives -1.5.
TEST_F(PrefsTest, EachKeyHoldsOneTypedValue) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("changes", 3);
    Prefs::SetString("changes", "three");
    Prefs::SetFloat("real", 2.5f);
    Prefs::SetInt("whole", 4);
    Prefs::Save();
    Reopen();

    struct Case {
        std::string key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    // None of the fallbacks -1, -1.5 and "fallback" is a stored value, so each row shows which
    // getter found its own type.
    const Case cases[] = {
        {"changes", -1, -1.5f, "three"},
        {"real", -1, 2.5f, "fallback"},
        {"whole", 4, -1.5f, "fallback"},
        {"absent", -1, -1.5f, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "fallback"), c.asText);
    }
    // "changes" was set twice and counts once, and asking for "absent" did not add it.
    EXPECT_EQ(Prefs::All().size(), 3u);
}

TEST_F(PrefsTest, DeletesAreCommittedLikeChanges) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::Save();
    Prefs::DeleteKey("b");
    EXPECT_FALSE(Prefs::HasKey("b"));
    // The key is already gone from memory, but its row stays on disk until the commit below.
    EXPECT_EQ(RawDatabase(path_).Read().count("b"), 1u);
    Prefs::CommitIfDirty();
    EXPECT_EQ(RawDatabase(path_).Read(), (Stored{{"a", 1}, {"c", 3}}));

    // Keys set after DeleteAll in the same frame survive it.
    Prefs::DeleteAll();
    Prefs::SetInt("d", 4);
    Prefs::CommitIfDirty();
    // The order inside the commit matters: if the clearing were applied after the new key, "d"
    // would be lost with the rest.
    EXPECT_EQ(RawDatabase(path_).Read(), (Stored{{"d", 4}}));
    Reopen();
    EXPECT_EQ(Prefs::All(), (Entries{{"d", 4}}));
}

TEST_F(PrefsTest, ChangesReachTheDiskOnlyWhenCommitted) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("a", 1);
    Prefs::SetString("t", "committed");
    Prefs::Save();
    // Stays open for the whole test. Read finalizes its statement, which ends that read, so the
    // next one sees the newest commit.
    RawDatabase disk(path_);
    EXPECT_EQ(disk.Read(), (Stored{{"a", 1}, {"t", std::string("committed")}}));

    Prefs::SetInt("a", 5);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("t");
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_EQ(disk.Read(), (Stored{{"a", 1}, {"t", std::string("committed")}}));

    Prefs::CommitIfDirty();
    EXPECT_EQ(disk.Read(), (Stored{{"a", 5}, {"b", 2}}));
}

TEST_F(PrefsTest, CommitWritesOnlyTheChangedKeys) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("untouched", 1);
    Prefs::SetInt("changed", 1);
    Prefs::Save();
    // Edited behind the store's back: a commit that rewrote everything would put 1 back.
    RawDatabase disk(path_);
    // The store keeps its keys as blobs, and SQLite does not hold a text equal to a blob. Without
    // the CAST the update would match no row and still report success.
    disk.Exec("UPDATE prefs SET value = 99 WHERE key = CAST('untouched' AS BLOB)");

    Prefs::SetInt("changed", 2);
    // Setting the value the store already holds must not mark the key as changed. If it did, the
    // commit would replace the 99 on disk with 1.
    Prefs::SetInt("untouched", 1);
    Prefs::CommitIfDirty();
    EXPECT_EQ(disk.Read(), (Stored{{"untouched", 99}, {"changed", 2}}));
}

TEST_F(PrefsTest, UnusableLocationKeepsTheStoreInMemory) {
    // A folder cannot be made beneath a plain file whatever rights the user has, so this failure
    // does not depend on who runs the test.
    WriteFile(dir_ / "blocker", "a file where a folder should be");
    EXPECT_FALSE(Prefs::Open((dir_ / "blocker" / "prefs.db").string()));
    EXPECT_FALSE(Prefs::IsOpen());
    ASSERT_FALSE(logged_.empty());
    EXPECT_NE(logged_.front().find("blocker"), std::string::npos);

    // Without a file the commits have nowhere to write, but the value must stay readable for the
    // rest of the session.
    Prefs::SetInt("Level", 3);
    Prefs::Save();
    Prefs::CommitIfDirty();
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
}

// make is called with the store's folder in place and Prefs closed, and has to leave Prefs closed
// again. It may leave values in memory, which the test then clears.
struct DamageCase {
    const char* name;
    // Leaves a damaged store at path.
    std::function<void(const std::string& path)> make;
};

// A store whose values are all in its file, with no last-good copy to restore it from.
void WriteRealStore(const std::string& path, int keys) {
    ASSERT_TRUE(Prefs::Open(path));
    for (int i = 0; i < keys; ++i) {
        // 400 keys of 200 bytes make 80000 bytes, about twenty pages of 4096, which leaves enough
        // to halve the file or to overwrite two inner pages.
        Prefs::SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    Prefs::Close();
    // Copies the log into the file and cuts it to nothing. The connection is a temporary, so it
    // closes at the end of this statement, and as the last one it removes the log, which the next
    // line checks.
    RawDatabase(path).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_FALSE(fs::exists(path + "-wal"));
    // With this copy in place Open could restore the values, while the cases built on this
    // function expect an empty store.
    fs::remove(path + ".last-good");
}

// The store's files as they stand, to put back after Close as a killed run would have left them.
struct StoreFiles {
    // Meant to be built while the store is open, so that the log still holds what has not reached
    // the file. A missing log is kept as an empty one, but a missing last-good copy is told apart
    // from an empty one.
    explicit StoreFiles(const std::string& path)
        : path(path),
          file(ReadFile(path)),
          log(ReadFile(path + "-wal")),
          lastGood(fs::exists(path + ".last-good") ? std::optional(ReadFile(path + ".last-good"))
                                                   : std::nullopt) {}
    // Call it once Prefs is closed, or the open store could write over the files. An absent
    // last-good copy is restored as absent, so one made by Close does not slip into the killed
    // run's state.
    void PutBack() const {
        WriteFile(path, file);
        WriteFile(path + "-wal", log);
        // The index describes the log as Close left it, not the one just put back. SQLite rebuilds
        // it from the log when it is missing.
        fs::remove(path + "-shm");
        fs::remove(path + ".last-good");
        if (lastGood) {
            WriteFile(path + ".last-good", *lastGood);
        }
    }
    std::string path;
    std::string file;
    std::string log;
    std::optional<std::string> lastGood;
};

// Overwrites bytes of a store in place, as a fault or a foreign writer would.
void PatchFile(const std::string& path, size_t offset, const std::string& bytes) {
    std::string file = ReadFile(path);
    // Keeps the patch inside the file, as a replacement past the end would lengthen it. The
    // failure leaves only this function.
    ASSERT_LE(offset + bytes.size(), file.size());
    file.replace(offset, bytes.size(), bytes);
    WriteFile(path, file);
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const std::string& path) {
         WriteFile(path, Garbage(8192, 1));
         WriteFile(path + "-wal", Garbage(4096, 2));
     }},
    {"TooShortForAHeader", [](const std::string& path) { WriteFile(path, "SQLite"); }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         WriteRealStore(path, 400);
         // The header on the first page survives and still describes the longer file.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"OverwrittenPages",
     [](const std::string& path) {
         WriteRealStore(path, 400);
         std::string bytes = ReadFile(path);
         // With pages of 4096 bytes these are the second and third. The first, with the header and
         // the schema, stays whole, so the damage lies deeper than the header.
         bytes.replace(4096, 8192, Garbage(8192, 3));
         WriteFile(path, bytes);
     }},
    {"ForeignSchema",
     [](const std::string& path) {
         // Nothing is corrupt here: it is a sound database that simply has no prefs table.
         RawDatabase(path).Exec("CREATE TABLE scores (name TEXT, points INTEGER)");
     }},
    {"ExtraTrigger",
     [](const std::string& path) {
         WriteRealStore(path, 1);
         // The stored value is intact, but with this trigger every later insert would empty the
         // table.
         RawDatabase(path).Exec("CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     }},
    {"MalformedRow",
     [](const std::string& path) {
         WriteRealStore(path, 1);
         // The key is the integer 5, where the store's own keys are blobs.
         RawDatabase(path).Exec("INSERT INTO prefs VALUES (5, 0, 1)");
     }},
    // The schema format number, a 4-byte big-endian integer at offset 44, beyond what SQLite reads.
    {"UnsupportedFormat",
     [](const std::string& path) {
         WriteRealStore(path, 3);
         // The bytes make 234, while SQLite knows formats up to 4. The length is given because the
         // text starts with a NUL.
         PatchFile(path, 44, std::string("\x00\x00\x00\xea", 4));
     }},
    // Renaming the first key to sort last passes the quick check, but later writes would add a second row.
    {"KeysOutOfOrder",
     [](const std::string& path) {
         WriteRealStore(path, 3);
         std::string bytes = ReadFile(path);
         size_t first = bytes.find("key0");
         ASSERT_NE(first, std::string::npos);
         // The name must occur once, or the patch would change one copy and leave another.
         // Afterwards the rows stand as key9, key1, key2 in a tree that should be sorted.
         ASSERT_EQ(bytes.find("key0", first + 1), std::string::npos);
         PatchFile(path, first, "key9");
     }},
    // A write version above 2 at offset 18 makes SQLite open the file read-only; its values load fine first.
    {"ReadOnlyHeader",
     [](const std::string& path) {
         WriteRealStore(path, 3);
         PatchFile(path, 18, "\x7a");
     }},
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

// Runs each damage case through the same steps: note the bytes, open, compare what was moved
// aside, then write and reopen to see that the new store works and stays quiet.
TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    fs::create_directories(fs::path(path_).parent_path());
    GetParam().make(path_);
    // The cases built with WriteRealStore leave their keys in memory; the store must start empty
    // because of the file, not in spite of them.
    ResetMemory();
    logged_.clear();
    std::string damagedBytes = ReadFile(path_);
    bool hadWal = fs::exists(path_ + "-wal");
    std::string walBytes = ReadFile(path_ + "-wal");

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_TRUE(Prefs::All().empty());
    std::vector<fs::path> damaged = DamagedFiles();
    ASSERT_FALSE(damaged.empty());
    fs::path moved = damaged.front();
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print thousands of raw bytes on a failure.
    EXPECT_TRUE(ReadFile(moved) == damagedBytes) << "the moved file differs from the damaged one";
    if (hadWal) {
        EXPECT_TRUE(ReadFile(moved.string() + "-wal") == walBytes) << "the moved log differs";
    }
    // One line has to name both the store's path and the place its file went.
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find(path_), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[0].find(moved.string()), std::string::npos) << logged_[0];

    Prefs::SetInt("Level", 2);
    Prefs::Close();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    // Reopening the replacement must not move anything else aside, nor add a second line.
    EXPECT_EQ(DamagedFiles(), damaged);
    EXPECT_EQ(logged_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PrefsTest, SecondDamageGetsItsOwnName) {
    fs::create_directories(fs::path(path_).parent_path());
    WriteFile(path_, Garbage(4096, 4));
    ASSERT_TRUE(Prefs::Open(path_));
    ResetMemory();
    WriteFile(path_, Garbage(4096, 5));
    // Replaced along with the file, so no log of the store just closed stands beside the second
    // garbage file.
    WriteFile(path_ + "-wal", Garbage(4096, 6));
    ASSERT_TRUE(Prefs::Open(path_));
    std::vector<fs::path> damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 2u);
    // Seeds 4 and 5 give different bytes, so equal contents would mean that one damaged file had
    // taken the place of the other.
    EXPECT_NE(ReadFile(damaged[0]), ReadFile(damaged[1]));
}

// A store that cannot be written still gives its values; what the session changes is written once the
// folder can be written again, without a relaunch.
TEST_F(PrefsTest, AnUnwritableStoreIsReadAndWrittenOnceItCanBe) {
    test::SwitchableFolder folder(fs::path(path_).parent_path().string());
    if (!folder.Usable()) {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("LevelMax", 6);
    Prefs::SetInt("Coin", 150);
    // Closes the store while the folder can still be written, so both values are on disk before it
    // is locked.
    ResetMemory();
    ASSERT_TRUE(folder.SetWritable(false));
    logged_.clear();

    // False does not mean that nothing was read: both values are there, and only saving fails. In
    // the blocker test the same result comes with no file at all.
    EXPECT_FALSE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
    EXPECT_EQ(Prefs::GetInt("Coin"), 150);
    EXPECT_TRUE(Prefs::SavingFails());
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("read-only"), std::string::npos) << logged_[0];

    Prefs::SetInt("Coin", 180);
    // Stands for 200 frames of a running game. The change stays pending throughout, and no failed
    // retry may add a log line.
    for (int frame = 0; frame < 200; ++frame) {
        Prefs::CommitIfDirty();
    }
    EXPECT_TRUE(Prefs::SavingFails());
    EXPECT_EQ(logged_.size(), 1u) << "retries are quiet";

    ASSERT_TRUE(folder.SetWritable(true));
    // The first call after the folder opens up need not be the one that retries, so the loop
    // allows 200 and stops at the first success.
    for (int frame = 0; frame < 200 && Prefs::SavingFails(); ++frame) {
        Prefs::CommitIfDirty();
    }
    EXPECT_FALSE(Prefs::SavingFails());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 180);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
}

TEST_F(PrefsTest, ChangesMadeOnAFullDiskAreWrittenAtCloseOnceThereIsRoom) {
    test::SwitchableFolder folder(fs::path(path_).parent_path().string(), 512 << 10);
    if (!folder.CanFill()) {
        GTEST_SKIP() << "no small file system of our own to fill here";
    }
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("LevelMax", 6);
    ResetMemory();
    folder.Fill();
    // The store's log is kept between runs, so it may open; its first commit then finds no room.
    Prefs::Open(path_);
    // Holds whether or not the Open above succeeded: a full disk must not cost the value already
    // stored.
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
    Prefs::SetInt("LevelMax", 7);
    Prefs::CommitIfDirty();
    EXPECT_TRUE(Prefs::SavingFails());
    // Room comes back with no commit in between, so Close itself has to write the 7.
    folder.Empty();
    Prefs::Close();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 7);
}

// A closed store keeps its changes in its log; a log whose file is gone belongs to no store, and a new store
// made in its place must not take its pages.
TEST_F(PrefsTest, ALogLeftWithoutItsFileIsNotReadIntoANewStore) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("LevelMax", 9);
    // Longer than a page of 4096 bytes, so the value spills over onto further pages.
    Prefs::SetString("Alarm", std::string(5000, 'a'));
    Prefs::Close();
    // Without a log beside the file, removing the file would not give the situation under test.
    ASSERT_TRUE(fs::exists(path_ + "-wal"));
    fs::remove(path_);
    ResetMemory();

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::All().size(), 0u);
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_EQ(logged_, std::vector<std::string>{});
    Prefs::SetInt("Level", 2);
    Reopen();
    // Had the old log been taken in, LevelMax or Alarm would be counted here too.
    EXPECT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
}

// What a power cut can leave of a log written without syncs: the kernel had written some of its pages, not
// necessarily in order. The log's frames carry running checksums, so the store must open at the last whole
// commit before the first page lost, never as damaged.
struct LogLoss {
    const char* name;
    // Damages the log of `bytes` bytes in place.
    std::function<void(const std::string& log, uintmax_t bytes)> cut;
    // Whether some commits must survive.
    bool keepsCommits;
};

// SQLite's log is a header of 32 bytes followed by frames, each a header of 24 bytes and one page.
// The cuts below count on pages of 4096 bytes, which makes a frame 4120.
constexpr uintmax_t kLogHeaderBytes = 32;
constexpr uintmax_t kLogFrameBytes = 24 + 4096;

// Take a log of ten frames, 32 + 10 * 4120 = 41232 bytes. Cutting off half a frame leaves 39172
// bytes and nine whole frames.
const LogLoss kLogLosses[] = {
    {"EveryFrameLost", [](const std::string& log, uintmax_t) { fs::resize_file(log, kLogHeaderBytes); },
     false},
    {"TheLastFrameHalfWritten",
     [](const std::string& log, uintmax_t bytes) { fs::resize_file(log, bytes - kLogFrameBytes / 2); }, true},
    {"TheSecondHalfLost",
     [](const std::string& log, uintmax_t bytes) {
         // The division drops a part frame at the end. Of ten frames five are kept, which cuts the
         // log to 32 + 5 * 4120 = 20632 bytes.
         uintmax_t frames = (bytes - kLogHeaderBytes) / kLogFrameBytes;
         fs::resize_file(log, kLogHeaderBytes + frames / 2 * kLogFrameBytes);
     },
     true},
    {"AFrameInTheMiddleNeverWritten",
     [](const std::string& log, uintmax_t bytes) {
         uintmax_t frames = (bytes - kLogHeaderBytes) / kLogFrameBytes;
         // Of ten frames this blanks the sixth. The five before it stay readable, while those
         // after it no longer continue an unbroken chain of checksums.
         PatchFile(log, kLogHeaderBytes + frames / 2 * kLogFrameBytes, std::string(kLogFrameBytes, '\0'));
     },
     true},
};

void PrintTo(const LogLoss& c, std::ostream* out) {
    *out << c.name;
}

class PrefsLogLossTest : public PrefsTest, public ::testing::WithParamInterface<LogLoss> {};

TEST_P(PrefsLogLossTest, TheStoreOpensAtAWholeEarlierCommit) {
    constexpr int kFrames = 40;
    ASSERT_TRUE(Prefs::Open(path_));
    // Each commit writes the same frame number into three keys, so a mixture of two commits would
    // show as values that disagree.
    for (int frame = 1; frame <= kFrames; ++frame) {
        Prefs::SetInt("frame", frame);
        Prefs::SetInt("key_a", frame);
        Prefs::SetString("text", "frame " + std::to_string(frame) + std::string(300, 'x'));
        Prefs::CommitIfDirty();
    }
    // Taken before Close, which may fold the log into the file and leave nothing to cut.
    StoreFiles killed(path_);
    Prefs::Close();
    killed.PutBack();
    std::string log = path_ + "-wal";
    ASSERT_TRUE(fs::exists(log));
    GetParam().cut(log, fs::file_size(log));
    fs::remove(path_ + "-shm");
    ResetMemory();

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_EQ(logged_, std::vector<std::string>{});
    // 0 means that no commit survived, which is allowed only where keepsCommits is false. The
    // store must then be empty, not partly filled.
    int frame = Prefs::GetInt("frame", 0);
    EXPECT_LE(frame, kFrames);
    if (GetParam().keepsCommits) {
        EXPECT_GT(frame, 0);
    }
    if (frame > 0) {
        EXPECT_EQ(Prefs::GetInt("key_a"), frame);
        EXPECT_EQ(Prefs::GetString("text"), "frame " + std::to_string(frame) + std::string(300, 'x'));
    } else {
        EXPECT_EQ(Prefs::All().size(), 0u);
    }
    // The store must also take new writes after the loss, and the reopen must find this commit
    // rather than frames left over from the old log.
    Prefs::SetInt("frame", frame + 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("frame"), frame + 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, PrefsLogLossTest, ::testing::ValuesIn(kLogLosses),
                         [](const ::testing::TestParamInfo<LogLoss>& info) { return info.param.name; });

// What a player copies to move the game: the store file alone holds everything once the store is closed.
TEST_F(PrefsTest, AfterCloseTheFileAloneHoldsEveryValue) {
    ASSERT_TRUE(Prefs::Open(path_));
    for (const auto& [key, value] : OddValues()) {
        std::visit(
            [&key](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
                    Prefs::SetInt(key, v);
                } else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                    Prefs::SetFloat(key, v);
                } else {
                    Prefs::SetString(key, v);
                }
            },
            value);
        // Commits after every key, so the values pass through many small commits before Close
        // gathers them.
        Prefs::CommitIfDirty();
    }
    Prefs::Close();
    // A missing log counts as an empty one. Any bytes in it could be values that a copy of the
    // file alone would miss.
    EXPECT_EQ(fs::exists(path_ + "-wal") ? fs::file_size(path_ + "-wal") : 0u, 0u);
    std::string moved = (dir_ / "elsewhere" / "prefs.db").string();
    fs::create_directories(fs::path(moved).parent_path());
    // Only the main file is copied; no log, index or last-good copy goes with it.
    fs::copy_file(path_, moved);
    ResetMemory();
    ASSERT_TRUE(Prefs::Open(moved));
    EXPECT_EQ(Prefs::All().size(), OddValues().size());
    EXPECT_TRUE(Prefs::GetString("Long") == std::string(100000, 'z'));
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

// A level end folds the log in at the commit that follows it, without waiting for the store to close.
TEST_F(PrefsTest, TheCommitAfterALevelEndReachesTheFileItself) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("LevelMax", 2);
    Prefs::CommitIfDirty();
    Prefs::CheckpointAfterNextCommit();
    // Nothing has changed since the last commit, so this call must not use up the request. The
    // fold belongs to the next commit that writes, the one with LevelMax 3.
    Prefs::CommitIfDirty();
    Prefs::SetInt("LevelMax", 3);
    Prefs::CommitIfDirty();
    Prefs::SetInt("Coin", 99);
    Prefs::CommitIfDirty();
    StoreFiles killed(path_);
    Prefs::Close();
    // Only the main file of the snapshot comes back, and the log is removed below. What can still
    // be read is therefore what had been folded in before the kill.
    WriteFile(path_, killed.file);
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 3);
    // Coin was committed after the fold and lived in the log alone. Its absence shows that the 3
    // above came from the file itself.
    EXPECT_FALSE(Prefs::HasKey("Coin"));
}

// Unlike DamageCase, make gets a store that already exists, with its log and the last-good copy of
// an earlier session beside it, and damages it in place.
struct LaterDamage {
    const char* name;
    // Damages the store left by a run killed after a clean session.
    std::function<void(const std::string& path)> make;
};

const LaterDamage kLaterDamages[] = {
    {"AByteOfTheLogFlipped",
     [](const std::string& path) {
         std::string log = ReadFile(path + "-wal");
         // 32 + 2 * 4120 = 8272 bytes, so the log holds more than two frames and the flipped one
         // has others after it.
         ASSERT_GT(log.size(), 32u + 2 * (24 + 4096));
         // Byte 156 lies 100 bytes into the page of the first frame. One flipped bit is enough for
         // that frame to fail its checksum.
         log[32 + 24 + 100] ^= 0x40;  // the first of several frames
         WriteFile(path + "-wal", log);
     }},
    {"TheLogHeaderOverwritten", [](const std::string& path) { PatchFile(path + "-wal", 0, Garbage(32, 7)); }},
    {"TheFileCutShort", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) - 4096); }},
    {"TheFileEmptied", [](const std::string& path) { fs::resize_file(path, 0); }},
};

void PrintTo(const LaterDamage& c, std::ostream* out) {
    *out << c.name;
}

class PrefsRestoreTest : public PrefsTest, public ::testing::WithParamInterface<LaterDamage> {};

// The first session ends cleanly and leaves the last-good copy, the second is snapshotted as if
// killed after a commit. Once the second is damaged, Open must go back to the values of the first.
TEST_P(PrefsRestoreTest, ADamagedStoreIsRestoredFromItsLastGoodCopyWithALogLine) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("LevelMax", 6);
    Prefs::SetString("Alarm", std::string(3000, 'a'));
    Prefs::Close();
    ResetMemory();
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("Coin", 400);
    // The letter tells the sessions apart: a's come from the clean one, b's from the killed one.
    Prefs::SetString("Alarm", std::string(3000, 'b'));
    Prefs::CommitIfDirty();
    StoreFiles killed(path_);
    Prefs::Close();
    killed.PutBack();
    GetParam().make(path_);
    // Read after make, as two of the cases change the log itself.
    std::string damagedLog = ReadFile(path_ + "-wal");
    ResetMemory();
    logged_.clear();

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
    // The b's are lost along with the damaged files, since the copy dates from before they were
    // written.
    EXPECT_TRUE(Prefs::GetString("Alarm") == std::string(3000, 'a'));
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("restored"), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[0].find(path_ + ".last-good"), std::string::npos) << logged_[0];
    std::vector<fs::path> damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(ReadFile(damaged[0].string() + "-wal") == damagedLog) << "the damaged log was not kept";

    Prefs::SetInt("Coin", 10);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 10);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
}

struct OddRow {
    const char* name;
    const char* sql;   // the stored value of "Coin", as SQL
    int type;          // the stored type number
    int coinAfter;     // what GetInt("Coin", -1) gives after the repair; -1 when the key is dropped
    const char* said;  // what the log line says
};

// An integer out of range keeps its key at the nearest limit, so 2147483648 becomes 2147483647. A
// value of the wrong kind, or with an unknown type number, costs its key, and GetInt then gives
// the fallback -1.
const OddRow kOddRows[] = {
    {"AboveTheIntegerRange", "2147483648", 0, 2147483647, "clamped to 2147483647"},
    {"BelowTheIntegerRange", "-9223372036854775808", 0, -2147483647 - 1, "clamped to -2147483648"},
    {"Text", "'lots'", 0, -1, "holds text where an integer belongs"},
    {"Bytes", "x'00ff'", 0, -1, "holds bytes where an integer belongs"},
    {"Null", "NULL", 0, -1, "holds NULL where an integer belongs"},
    {"RealNumber", "3.5", 0, -1, "holds a real number where an integer belongs"},
    {"UnknownType", "5", 7, -1, "where type 7 belongs"},
};

void PrintTo(const OddRow& c, std::ostream* out) {
    *out << c.name;
}

class PrefsOddRowTest : public PrefsTest, public ::testing::WithParamInterface<OddRow> {};

// A bad row is not a bad file: the other keys keep their values, nothing is moved aside, and one
// log line names the key and what was wrong with it.
TEST_P(PrefsOddRowTest, OneBadValueCostsOnlyItsOwnKey) {
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("Level", 6);
    Prefs::SetInt("LevelMax", 6);
    Prefs::SetInt("Coin", 150);
    Prefs::Close();
    // The value goes into the statement as SQL text, so that a row of the table can be a number, a
    // text, a blob or NULL alike. Prefs is closed by now and does not see the edit.
    RawDatabase(path_).Exec(std::string("UPDATE prefs SET type = ") + std::to_string(GetParam().type) +
                            ", value = " + GetParam().sql + " WHERE key = CAST('Coin' AS BLOB)");
    ResetMemory();
    logged_.clear();

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("Level"), 6);
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 6);
    EXPECT_EQ(Prefs::GetInt("Coin", -1), GetParam().coinAfter);
    EXPECT_TRUE(DamagedFiles().empty());
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("\"Coin\""), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[0].find(GetParam().said), std::string::npos) << logged_[0];

    // The repair reaches the file: the next launch finds nothing to say.
    Prefs::Close();
    ResetMemory();
    logged_.clear();
    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("Coin", -1), GetParam().coinAfter);
    // The test set nothing after the repair, so it must have been written without any change from
    // outside.
    EXPECT_EQ(logged_, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, PrefsOddRowTest, ::testing::ValuesIn(kOddRows),
                         [](const ::testing::TestParamInfo<OddRow>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Later, PrefsRestoreTest, ::testing::ValuesIn(kLaterDamages),
                         [](const ::testing::TestParamInfo<LaterDamage>& info) { return info.param.name; });

// Starts the writer; waits until it has opened the store unless told not to.
pid_t StartWriter(const std::string& path, bool waitUntilReady) {
    std::string program = std::string(ZORVEX_SUPPORT_BIN_DIR) + "/PrefsWriter";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The writer's standard output becomes the pipe, and it reports through it that the store is
    // open. The read end is closed in the child, which has no use for it.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The argument list ends with a null pointer and holds pointers to non-const char, hence the
    // cast. program and path outlive the call.
    std::vector<char*> argv = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        // The id is not to be relied on after a failed spawn; -1 is what the caller tests for.
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Has to happen before the read: while the parent holds a write end, a writer that died
    // without a word would leave the read waiting forever instead of giving 0.
    close(pipeFds[1]);
    char ready = 0;
    if (child > 0 && waitUntilReady && read(pipeFds[0], &ready, 1) != 1) {
        ADD_FAILURE() << "the writer did not open the store";
    }
    close(pipeFds[0]);
    // The caller owns the child and has to reap it with waitpid.
    return child;
}

TEST_F(PrefsTest, KilledWriterLeavesOneWholeFrame) {
    // The fixed seed repeats the delays from run to run, though where each kill lands still
    // depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int lastFrame = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Some kills land while the writer is still starting or recovering the file.
        bool duringStart = round % 4 == 3;
        pid_t child = StartWriter(path_, !duringStart);
        ASSERT_GT(child, 0);
        // Up to 25 ms once the writer is ready, up to 2.5 ms when it is killed while starting,
        // which is every fourth round, six of the 24.
        std::this_thread::sleep_for(
            std::chrono::microseconds(duringStart ? delayUs(random) / 10 : delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so its hold on the files has ended before the
        // store is opened here.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

        // A kill during the start can come before the file exists, which leaves nothing to check
        // in this round.
        if (!fs::exists(path_)) {
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(Reopen());
        int frame = Prefs::GetInt("frame", 0);
        // A kill may cost the newest commits, but not a frame that an earlier round already found
        // on disk.
        EXPECT_GE(frame, lastFrame);
        if (frame > 0) {
            // All values derive from one number: frame 8 goes with key_b 16, key_f 4.0 and the
            // text "frame 8". Any other combination would be a commit written in part.
            EXPECT_EQ(Prefs::GetInt("key_a", -1), frame);
            EXPECT_EQ(Prefs::GetInt("key_b", -1), frame * 2);
            EXPECT_EQ(Prefs::GetFloat("key_f", -1), static_cast<float>(frame) * 0.5f);
            EXPECT_EQ(Prefs::GetString("text"), "frame " + std::to_string(frame));
        } else {
            EXPECT_TRUE(Prefs::All().empty());
        }
        lastFrame = frame;
        // Lets go of the store before the next round starts another writer on it.
        Prefs::Close();
    }
    // Guards against passing for nothing, as every check above also accepts a store in which no
    // frame was committed.
    EXPECT_GT(lastFrame, 0);
    EXPECT_EQ(logged_, std::vector<std::string>{});
    EXPECT_TRUE(DamagedFiles().empty());
}

}  // namespace
}  // namespace zx
