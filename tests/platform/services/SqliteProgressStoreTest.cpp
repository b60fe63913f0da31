/*
 * Checks the stores that keep the player's progress as 32-bit integers under string keys. A shared
 * contract runs against the in-memory and the SQLite store; the rest covers what only a file can
 * do: survive a kill, commit in batches, and cope with a damaged, locked, hand-edited or
 * unwritable database. Many tests open a store in an inner scope, because its destruction must
 * come before the file is copied, compared or opened again. The last test covers the lock that
 * lets one holder at a time own a data folder.
 */
#include "TempDir.hpp"

#include "platform/services/DataDirLock.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/SqliteProgressStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>

namespace rw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The ends of the stored range. They must round-trip exactly, and larger or smaller numbers
// written by outside tools are read as the nearer of the two.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Runs SQL on a database file the way an outside tool would.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it. The pointer stays null when the
    // statement succeeds, and a std::string must not be built from null.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    // Closed before the result is asserted: ASSERT_EQ returns from the function at once, and a
    // connection left open could still hold the file when the store under test opens it.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lists the databases the store has set aside. The whole name must match: eight digits, "T", six
// digits, "Z", and optionally a dash and a number that keeps two moves with the same time stamp
// apart. Directory order is unspecified, so callers can't rely on which entry comes first.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    const std::regex name(R"(progress\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    return found;
}

// Both stores must honour the same contract; the SQLite one also across a reopen.
struct StoreKind {
    const char* name;
    // Makes a new store on the given folder. The memory store ignores the path, so tests run for
    // both kinds can't expect values to outlive the store.
    std::function<std::unique_ptr<ProgressStore>(const fs::path&)> open;
};
void PrintTo(const StoreKind& c, std::ostream* out) {
    *out << c.name;
}

class ProgressStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // The store lives in the test body and the folder in the fixture, so the store is destroyed
    // before the folder is.
    std::unique_ptr<ProgressStore> Open() { return GetParam().open(_dir.Path()); }
    TempDir _dir;
};

// Has comes after three Gets with different defaults, so it also shows that reading with a default
// doesn't store that default. The empty string and "-12345" count as ordinary keys.
TEST_P(ProgressStoreContract, EmptyStoreReadsZeroOrTheDefault) {
    const auto store = Open();
    for (const char* key : {"Coins", "CurrentMap", "BestTime_1", "Star0_0", "-12345", ""}) {
        EXPECT_EQ(store->Get(key), 0) << key;
        EXPECT_EQ(store->Get(key, 1), 1) << key;
        EXPECT_EQ(store->Get(key, -7), -7) << key;
        EXPECT_FALSE(store->Has(key)) << key;
    }
}

TEST_P(ProgressStoreContract, SetThenGetRoundTripsEveryRange) {
    const auto store = Open();
    const std::pair<const char*, std::int32_t> entries[] = {{"Coins", 120}, {"Negative", -5}, {"Min", kMin},
                                                            {"Max", kMax},  {"Zero", 0},      {"", 9}};
    for (const auto& [key, value] : entries) store->Set(key, value);
    store->Set("Coins", 7);  // overwrite
    // Reading with a default of 42 matters most for "Zero": a stored 0 must come back as 0 and not
    // be taken for a missing value. "Coins" is expected as 7 because the overwrite above replaced
    // the 120 in the table.
    for (const auto& [key, value] : entries) {
        const std::int32_t expected = std::string_view(key) == "Coins" ? 7 : value;
        EXPECT_EQ(store->Get(key), expected) << key;
        EXPECT_EQ(store->Get(key, 42), expected) << key;
        EXPECT_TRUE(store->Has(key)) << key;
    }
    EXPECT_FALSE(store->Has("coins")) << "keys are case-sensitive";
}

TEST_P(ProgressStoreContract, EraseRemovesOnlyItsKeyAndAnAbsentKeyStaysAbsent) {
    const auto store = Open();
    store->Set("Owed_1", 1);
    store->Set("Owed_2", 1);
    store->Erase("Owed_1");
    // Erasing a key that was never set is allowed and must not create it.
    store->Erase("Never");
    EXPECT_FALSE(store->Has("Owed_1"));
    EXPECT_EQ(store->Get("Owed_1", -1), -1);
    EXPECT_FALSE(store->Has("Never"));
    EXPECT_EQ(store->Get("Owed_2"), 1);
    store->Set("Owed_1", 4);
    EXPECT_EQ(store->Get("Owed_1"), 4) << "a key erased can be set again";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ProgressStoreContract,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryProgressStore>(); }},
        StoreKind{"Sqlite", [](const fs::path& dir) { return std::make_unique<SqliteProgressStore>(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteProgressStore, ReopenedStoreHoldsEveryValueInTheDocumentedTable) {
    TempDir dir;
    {
        // Neither "nested" nor "data" exists yet, so the store has to create the whole path
        // itself.
        SqliteProgressStore store(dir / "nested" / "data");
        EXPECT_TRUE(store.Persistent());
        store.Set("Coins", 120);
        store.Set("Min", kMin);
        store.Set("Max", kMax);
        store.Set("Coins", -3);
        store.Set("Gone", 1);
        store.Erase("Gone");
    }
    // The first store was destroyed at the end of its scope, so these values can only come from
    // the file. Min and Max show that no bits are lost on the way through SQLite's wider integers.
    SqliteProgressStore reopened(dir / "nested" / "data");
    EXPECT_EQ(reopened.Get("Coins"), -3);
    EXPECT_FALSE(reopened.Has("Gone"));
    EXPECT_EQ(reopened.Get("Min"), kMin);
    EXPECT_EQ(reopened.Get("Max"), kMax);
    // Outside tools read the table by its documented shape.
    RunSql(dir / "nested" / "data" / "progress.db",
           "SELECT key, value FROM prefs WHERE key = 'Coins' AND value = -3 AND typeof(value) = 'integer'");
}

// Players copy progress.db to keep or restore their progress; nothing the store leaves beside it
// after a clean exit may be replayed onto a restored copy.
TEST(SqliteProgressStore, ACopyRestoredAfterACleanExitReadsAsRestored) {
    TempDir dir;
    const fs::path db = dir / "progress.db";
    { SqliteProgressStore(dir.Path()).Set("Coins", 10); }
    // The temporary store above is gone by the end of its statement, so the copy is taken from a
    // closed database.
    fs::copy_file(db, dir / "backup.db");
    {
        SqliteProgressStore store(dir.Path());
        // All these values are 1000 or more, so any of them replayed onto the restored copy would
        // show up against the expected 10.
        for (int i = 0; i < 100; ++i) store.Set("Coins", 1000 + i);
    }
    fs::copy_file(dir / "backup.db", db, fs::copy_options::overwrite_existing);
    EXPECT_EQ(SqliteProgressStore(dir.Path()).Get("Coins"), 10);
}

// The child sets values and reports once the last Set (or the batch holding them all) has
// returned; the parent kills it with SIGKILL at once, so nothing the child could do on exit
// (closing, checkpointing) can help the values land.
class DurableWrites : public ::testing::TestWithParam<bool> {};

TEST_P(DurableWrites, SurviveSigkillRightAfterTheyReturn) {
    const bool batched = GetParam();
    TempDir dir;
    constexpr int kWrites = 50;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The parent opens no store before the fork, since an SQLite connection must not be carried
    // into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqliteProgressStore store(dir.Path());
        {
            // The optional lets one loop serve both ways. When a batch is used it ends with this
            // scope, which commits it before the child reports that it is done.
            std::optional<ProgressStore::Batch> batch;
            if (batched) batch.emplace(store);
            for (int i = 0; i < kWrites; ++i) {
                store.Set("Key_" + std::to_string(i), i * 1000 - 7);
                store.Set("Coins", i);
            }
        }
        const char done = 'x';
        // _exit leaves without running destructors or the test framework's exit code in the child.
        if (write(pipeFds[1], &done, 1) != 1) _exit(3);
        // Keeps the store open and its destructor from running until the kill arrives.
        for (;;) pause();
    }
    // With the parent's own write end closed, a child that dies early makes the read below return
    // 0 and fail the test, instead of leaving it blocked for good.
    close(pipeFds[1]);
    char signal = 0;
    ASSERT_EQ(read(pipeFds[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting ensures that the child is gone, and its file locks with it, before the parent opens
    // the database. The status then proves that it died from the kill and did not exit by itself.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SqliteProgressStore reopened(dir.Path());
    // Key_0 holds -7 and Key_49 holds 48993. Find tells a lost key from a stored value, which Get
    // with its default of 0 would not do as clearly.
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(reopened.Find("Key_" + std::to_string(i)), i * 1000 - 7);
    EXPECT_EQ(reopened.Get("Coins"), kWrites - 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DurableWrites, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InOneBatch" : "OneByOne"; });

// A batch is one commit: what another reader of the file sees is the store before it, until the
// outermost batch ends; the store itself answers with the new values at once.
TEST(SqliteProgressStore, ABatchReachesTheFileWhenTheOutermostEnds) {
    TempDir dir;
    SqliteProgressStore store(dir.Path());
    store.Set("Coins", 5);
    // Opens a fresh read-only store on every call, so it sees what has been committed to the file
    // and nothing of the first store's pending changes.
    const auto onDisk = [&] {
        return SqliteProgressStore(dir.Path(), SqliteProgressStore::Access::ReadOnly);
    };
    {
        const ProgressStore::Batch outer(store);
        store.Set("Map_1", 1);
        {
            // The inner batch ends before the checks below, so they show that its end commits
            // nothing while the outer one is still open. The erase is held back just like the set:
            // the file still says 5 for "Coins".
            const ProgressStore::Batch inner(store);
            store.Set("OwnedMage_0", 1);
            store.Erase("Coins");
        }
        EXPECT_EQ(store.Get("OwnedMage_0"), 1);
        EXPECT_FALSE(store.Has("Coins"));
        const SqliteProgressStore during = onDisk();
        EXPECT_FALSE(during.Has("Map_1"));
        EXPECT_FALSE(during.Has("OwnedMage_0"));
        EXPECT_EQ(during.Get("Coins"), 5);
    }
    const SqliteProgressStore after = onDisk();
    EXPECT_EQ(after.Get("Map_1"), 1);
    EXPECT_EQ(after.Get("OwnedMage_0"), 1);
    EXPECT_FALSE(after.Has("Coins"));
}

struct Damage {
    const char* name;
    // Gets the path where progress.db should be, in a folder that is still empty, and puts
    // something unusable there.
    std::function<void(const fs::path& db)> make;
};
void PrintTo(const Damage& c, std::ostream* out) {
    *out << c.name;
}

class DamagedDatabase : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, IsMovedAsideNeverDeletedAndTheGameStartsEmpty) {
    TempDir dir;
    const fs::path db = dir / "progress.db";
    GetParam().make(db);
    // Kind and bytes are taken before the store opens, since afterwards a fresh database stands at
    // this path. The directory case has no bytes to compare.
    const bool wasFile = fs::is_regular_file(db);
    const std::string original = wasFile ? ReadFile(db) : "";

    ::testing::internal::CaptureStderr();
    {
        SqliteProgressStore store(dir.Path());
        const std::string warning = ::testing::internal::GetCapturedStderr();
        const auto aside = MovedAside(dir.Path());
        // An ASSERT, because aside[0] is read below.
        ASSERT_EQ(aside.size(), 1u) << warning;
        if (wasFile) {
            // Comparing inside EXPECT_TRUE keeps a whole binary file out of the failure output.
            EXPECT_TRUE(ReadFile(aside[0]) == original)
                << "the moved file must be byte for byte the original";
        }
        EXPECT_THAT(warning, HasSubstr(db.string()));
        EXPECT_THAT(warning, HasSubstr(aside[0].string()));

        EXPECT_TRUE(store.Persistent());
        EXPECT_FALSE(store.Has("Coins"));
        store.Set("Coins", 5);
    }
    // The second start must find a healthy file: the value is there and the number of files set
    // aside is still one.
    SqliteProgressStore reopened(dir.Path());
    EXPECT_EQ(reopened.Get("Coins"), 5) << "the fresh database must work";
    EXPECT_EQ(MovedAside(dir.Path()).size(), 1u);
}

// Writes 3000 rows whose keys each end in 40 random hex digits, so the table and its key index
// spread over many pages behind the first one.
void FillPages(const fs::path& db) {
    RunSql(db,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO prefs SELECT 'Key_' || i || '_' || hex(randomblob(20)), i FROM n;");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedDatabase,
    ::testing::Values(
        Damage{"NotADatabase", [](const fs::path& db) { WriteFile(db, "my save file, do not lose\n"); }},
        Damage{"DamagedPages",
               [](const fs::path& db) {
                   FillPages(db);
                   std::string bytes = ReadFile(db);
                   // Keep the header page; scribble over the tree pages behind it.
                   for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
                   WriteFile(db, bytes);
               }},
        Damage{"ForeignTable",
               [](const fs::path& db) { RunSql(db, "CREATE TABLE prefs(name TEXT, amount REAL);"); }},
        Damage{"Directory", [](const fs::path& db) { fs::create_directory(db); }},
        // A NOT NULL the rows break: quick_check answers with a row per fault, not one "ok".
        Damage{"SeveralIntegrityFaults",
               [](const fs::path& db) {
                   // The table starts without NOT NULL on value, so the two NULL rows go in.
                   // Rewriting the stored CREATE text then adds the rule after the fact, which
                   // leaves "Coins" and "Map_1" in breach of it and "Mage" within it.
                   RunSql(db,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER);"
                          "INSERT INTO prefs VALUES('Coins', NULL), ('Map_1', NULL), ('Mage', 3);"
                          "PRAGMA writable_schema=ON;"
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "value INTEGER NOT NULL)' WHERE name = 'prefs';");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteProgressStore, TwoDamagedStartsInOneSecondKeepBothCopies) {
    TempDir dir;
    for (const char* content : {"first", "second"}) {
        // On the second pass this overwrites the fresh database made by the first one. That store
        // was destroyed at the end of the loop body, so nothing has the file open.
        WriteFile(dir / "progress.db", content);
        ::testing::internal::CaptureStderr();
        SqliteProgressStore store(dir.Path());
        ::testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> contents;
    // If both moves chose the same name, the second would replace the first and only one content
    // would be left. The matcher ignores order because the directory listing has none.
    for (const auto& path : MovedAside(dir.Path())) contents.push_back(ReadFile(path));
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first", "second"));
}

TEST(SqliteProgressStore, DatabaseLockedByAnotherProcessIsLeftAloneAndNotMovedAside) {
    TempDir dir;
    const fs::path db = dir / "progress.db";
    RunSql(db,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
           "INSERT INTO prefs VALUES('Coins', 77);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    // An exclusive transaction on a second connection stands in for another process and shuts out
    // readers too, so the store can't even look at what the file holds.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    ::testing::internal::CaptureStderr();
    {
        SqliteProgressStore store(dir.Path());
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("left untouched"));
        EXPECT_FALSE(store.Persistent());
        store.Set("Coins", 1);  // this session only
        EXPECT_EQ(store.Get("Coins"), 1);
    }
    // In exclusive locking mode the COMMIT alone keeps the file lock; closing the connection gives
    // it up, and the later store can then read 77.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    SqliteProgressStore later(dir.Path());
    EXPECT_EQ(later.Get("Coins"), 77);
}

// SQLite lets an INTEGER column hold text and fractions, so such rows can exist in an intact file.
// Values beyond 32 bits go to the nearer limit, -2.75 loses its fraction towards zero and becomes
// -2, and a word counts as no value. Each of these is named in a warning; the plain 12 is not.
TEST(SqliteProgressStore, OutOfRangeValuesEditedFromOutsideReadSensibly) {
    TempDir dir;
    RunSql(dir / "progress.db",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
           "INSERT INTO prefs VALUES('Huge', 5000000000), ('Tiny', -5000000000), ('Fraction', -2.75),"
           " ('Word', 'many'), ('Plain', 12);");
    ::testing::internal::CaptureStderr();
    SqliteProgressStore store(dir.Path());
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.Find("Huge"), kMax);
    EXPECT_EQ(store.Find("Tiny"), kMin);
    EXPECT_EQ(store.Find("Fraction"), -2);
    EXPECT_FALSE(store.Has("Word"));
    EXPECT_EQ(store.Find("Plain"), 12);
    for (const char* key : {"Huge", "Tiny", "Fraction", "Word"}) EXPECT_THAT(warnings, HasSubstr(key));
    EXPECT_THAT(warnings, ::testing::Not(HasSubstr("Plain")));
    EXPECT_TRUE(MovedAside(dir.Path()).empty()) << "odd values are no reason to discard the file";

    // Setting the key replaces the row that held text, so the next start reads a normal number.
    store.Set("Word", 3);
    SqliteProgressStore reopened(dir.Path());
    EXPECT_EQ(reopened.Find("Word"), 3);
}

// Directory listing with each file's bytes: what "nothing was written" is checked against.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by name, so comparing two snapshots also catches files added or removed. A folder is
    // recorded by name only; its contents are not looked into.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadFile(entry.path()) : "(folder)";
    }
    return files;
}

struct Unwritable {
    const char* name;
    // How the store under test is opened. One case asks for read-only access; the other asks for
    // write access and has to find out that the file refuses it.
    SqliteProgressStore::Access access;
    // Makes the saved file unwritable; false when this machine cannot (the case is skipped).
    std::function<bool(const fs::path& db)> lock;
    // Undoes the lock, so that the file can be opened for writing and deleted again.
    std::function<void(const fs::path& db)> unlock;
};
void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableStore : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableStore, ReadsWhatIsSavedKeepsChangesInMemoryAndWritesNothing) {
    TempDir dir;
    const fs::path db = dir / "progress.db";
    {
        SqliteProgressStore first(dir.Path());
        first.Set("Coins", 500);
        first.Set("Map_2", 1);
    }
    // Locking comes after the first store has saved and closed. The snapshot follows the lock, so
    // any later difference is the work of the store under test.
    if (!GetParam().lock(db)) GTEST_SKIP() << "cannot make a file unwritable here";
    const auto before = Snapshot(dir.Path());

    ::testing::internal::CaptureStderr();
    {
        SqliteProgressStore store(dir.Path(), GetParam().access);
        EXPECT_FALSE(store.Persistent());
        EXPECT_EQ(store.Get("Coins"), 500);
        EXPECT_TRUE(store.Has("Map_2"));
        store.Set("Coins", 1);
        // A second write would add a second line if the store warned for each one, which the
        // newline count below would catch.
        store.Set("Coins", 2);
        EXPECT_EQ(store.Get("Coins"), 2);
    }
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(warnings.begin(), warnings.end(), '\n'), 1) << "warn once at most:\n" << warnings;
    EXPECT_TRUE(Snapshot(dir.Path()) == before) << "a file was written, made or removed in the data dir";
    // The checks between lock and unlock are EXPECTs, so a failed one doesn't skip this step. The
    // last store then reads 500, showing that neither 1 nor 2 reached the file.
    GetParam().unlock(db);
    EXPECT_EQ(SqliteProgressStore(dir.Path()).Get("Coins"), 500);
}

// Setting this flag needs the right privileges and a file system that supports it. Otherwise the
// command fails, the function returns false and the case is skipped.
bool SetImmutable(const fs::path& path, bool on) {
    const std::string command =
        std::string("chattr ") + (on ? "+i" : "-i") + " '" + path.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritableStore,
    ::testing::Values(
        Unwritable{"AnotherCopyOwnsTheDataDir", SqliteProgressStore::Access::ReadOnly,
                   [](const fs::path&) { return true; }, [](const fs::path&) {}},
        // What a read-only mount looks like to the store, even to root: the file refuses writes.
        Unwritable{"ImmutableFile", SqliteProgressStore::Access::ReadWrite,
                   [](const fs::path& db) { return SetImmutable(db, true); },
                   [](const fs::path& db) { SetImmutable(db, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirLock, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    TempDir dir;
    {
        DataDirLock first(dir.Path());
        ASSERT_TRUE(first.Held()) << first.Problem();
        // Both holders are in the same process, so the lock must also keep out a second one there,
        // not just another program.
        DataDirLock second(dir.Path());
        EXPECT_EQ(second.GetState(), DataDirLock::State::Taken);
        EXPECT_THAT(second.Problem(), HasSubstr("another copy"));
    }
    EXPECT_TRUE(DataDirLock(dir.Path()).Held()) << "a lock outlives no holder";

    // Another process: the kernel ends its lock when it dies, however it dies.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // No lock is held in the parent at this point, so the child inherits none and has to take its
    // own.
    const pid_t child = fork();
    if (child == 0) {
        DataDirLock held(dir.Path());
        const char state = held.Held() ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) _exit(3);
        for (;;) pause();
    }
    char state = 0;
    // Blocks until the child has tried to take the lock. Checking earlier could find the folder
    // still free.
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    EXPECT_EQ(DataDirLock(dir.Path()).GetState(), DataDirLock::State::Taken);
    kill(child, SIGKILL);
    // kill only sends the signal. The lock is sure to be gone once the child has ended, so the
    // last check must wait for that.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(DataDirLock(dir.Path()).Held());
}

}  // namespace
}  // namespace rw::test
