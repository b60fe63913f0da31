// SqliteProgressStore: the progress store on disk, `progress.db` in the data dir, table
// prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL). The app creates one at start and
// hands it to the game; reads come from memory, each Set is one small durable write.
//
// Opening never throws and never deletes anything:
// - a file that is not a database, is damaged (quick_check) or holds a different prefs table is
//   renamed to `progress.db.corrupt-<UTC timestamp>` (with its -wal/-shm/-journal companions),
//   a warning names both paths, and the store starts empty on a fresh file;
// - a file that exists but cannot be written for another reason (another copy holds it, a
//   read-only mount, a full disk, an I/O error) is left exactly as it is: what it holds is read
//   if it can be, the session keeps its changes in memory alone, and one warning says so.
//
// Values edited from outside: integers beyond 32 bits saturate to the nearest 32-bit bound, real
// numbers are truncated toward zero (then saturated), text, blobs and NULLs read as absent. Each
// such entry is reported once at open; the row on disk is left untouched until the game sets it.
#pragma once

#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/ProgressStore.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace rw {

class SqliteProgressStore final : public ProgressStore {
public:
    static constexpr std::string_view kFileName = "progress.db";

    enum class Access {
        ReadWrite,  // the usual: open or create, and write every change
        ReadOnly    // another copy owns the data dir: read what is saved, never write
    };

    /// Opens or creates `dataDir`/progress.db (creating `dataDir` if needed); with ReadOnly it
    /// only reads an existing file and creates, moves or changes nothing.
    explicit SqliteProgressStore(const std::filesystem::path& dataDir, Access access = Access::ReadWrite);
    ~SqliteProgressStore() override;

    SqliteProgressStore(const SqliteProgressStore&) = delete;
    SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

    /// Durable when it returns (inside a batch: when the batch ends): the process may be killed
    /// right after without losing the value. A failed write (disk full, I/O error) is reported on
    /// standard error; the value still holds for this session.
    void Set(std::string_view key, std::int32_t value) override;
    /// Durable when it returns, as Set.
    void Erase(std::string_view key) override;
    std::optional<std::int32_t> Find(std::string_view key) const override { return _cache.Find(key); }
    /// One transaction, so the batch's writes share one sync of the log.
    void BeginBatch() override;
    void EndBatch() override;

    /// Whether values reach the disk (false when the session runs on memory alone).
    bool Persistent() const { return _database != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    /// The open connection and its prepared write; defined where SQLite is, in the .cpp.
    struct Database;

private:
    void Open();
    void ReadWithoutWriting(const std::string& reason);
    /// Runs a prepared write with `key` bound first; reports the first failure.
    void Write(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    void ReportWriteFailure(std::string_view what);

    std::filesystem::path _path;
    std::unique_ptr<Database> _database;
    MemoryProgressStore _cache;
    // Once a write has failed, the cache may hold values the disk lacks, so no write is skipped.
    bool _writeFailed = false;
    int _batchDepth = 0;
    int _batchWrites = 0;  // changes the open batch holds, for the report if its commit fails
};

}  // namespace rw
