#include "platform/services/SqliteProgressStore.hpp"

#include "platform/core/Log.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace rw {
namespace fs = std::filesystem;

struct SqliteProgressStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_close(db);
    }
};

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
// Checkpoint often: the log stays near 260 KB instead of 4 MB, and once it has wrapped, a Set
// rewrites log space that exists, whose sync need not also record a grown file size.
constexpr const char* kCheckpointEvery = "PRAGMA wal_autocheckpoint=64";
// Frames the log grows to before a checkpoint lets it start over (a commit may overshoot).
constexpr std::int64_t kReservedFrames = 80;
// Short, so a second copy of the game holding the lock stalls a frame rather than the game.
constexpr int kBusyTimeoutMs = 250;
// Companion files SQLite keeps beside the database; they belong to it when it is moved aside.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

struct OpenResult {
    std::unique_ptr<SqliteProgressStore::Database> database;
    MemoryProgressStore values;
    std::string error;
    bool damaged = false;  // the file itself is unusable, as opposed to busy or unwritable
};

// Codes that mean the file is not a usable progress database, whatever happens next.
bool IsDamage(int code, bool schemaStage) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
            return true;
        case SQLITE_ERROR:
            // At the schema steps a plain error means a prefs table of some other shape.
            return schemaStage;
        default:
            return false;
    }
}

OpenResult Failure(sqlite3* db, int code, bool schemaStage, std::string_view during) {
    OpenResult result;
    result.error = std::string(during) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    result.damaged = IsDamage(code, schemaStage);
    return result;
}

std::int32_t Saturate(std::int64_t value) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// One row read back; nothing when the row holds no number.
std::optional<std::int32_t> ReadValue(sqlite3_stmt* row, std::string_view key, const fs::path& path) {
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const std::int64_t stored = sqlite3_column_int64(row, 1);
            const std::int32_t value = Saturate(stored);
            if (value != stored) {
                log::Warnf("progress store: \"{}\" in {} holds {}, beyond 32 bits; read as {}", key,
                           path.string(), stored, value);
            }
            return value;
        }
        case SQLITE_FLOAT: {
            const double stored = sqlite3_column_double(row, 1);
            if (std::isnan(stored)) break;
            const double clamped = std::clamp(std::trunc(stored), -2147483648.0, 2147483647.0);
            const auto value = static_cast<std::int32_t>(clamped);
            log::Warnf("progress store: \"{}\" in {} holds {}, not an integer; read as {}", key,
                       path.string(), stored, value);
            return value;
        }
        default:
            break;
    }
    log::Warnf("progress store: \"{}\" in {} holds no number; read as absent", key, path.string());
    return std::nullopt;
}

// Runs a statement that may return rows and ignores them (pragmas that echo their setting).
int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

OpenResult QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    // A healthy database answers with a single "ok" row; a damaged one lists its faults, one per
    // row, and every row must be read before the statement says it is done.
    std::string verdict;
    int rows = 0;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (++rows == 1) {
                verdict = text ? text : "(no text)";
            } else if (rows == 2) {
                verdict += "; ...";
            }
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return Failure(db, rc, false, "integrity check");
    OpenResult result;
    if (rows != 1 || verdict != "ok") {
        result.error = "integrity check: " + (rows == 0 ? std::string("no answer") : verdict);
        result.damaged = true;
    }
    return result;
}

int HasPrefsTable(sqlite3* db, bool& found) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1,
                                &query, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(query);
        found = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(query);
    return rc;
}

// Preparing checks the table's shape too: a prefs table without our columns or key fails here.
int PrepareWrites(sqlite3* db, SqliteProgressStore::Database& database) {
    const int rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &database.upsert, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_prepare_v3(db, kErase, -1, SQLITE_PREPARE_PERSISTENT, &database.erase, nullptr);
}

int ReadAll(sqlite3* db, const fs::path& path, MemoryProgressStore& values) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (text == nullptr) continue;  // a NULL key from a table made elsewhere: nothing to look up
        const std::string_view key(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (const auto value = ReadValue(select, key, path)) values.Set(key, *value);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Grows the write-ahead log with zeros to the size one checkpoint interval fills, once per
// launch, so each Set rewrites file space that exists: a sync that must also record a grown file
// size costs about half again as much on this kind of disk. Only space past the log's end is
// written; SQLite ignores log content past its last valid frame and deletes the log at a clean
// close, so the reserve never outlives the session. A failure here only costs speed. True when
// the log is on disk whole, what SQLite wrote to it included.
bool ReserveLog(sqlite3* db, const fs::path& path) {
    sqlite3_stmt* query = nullptr;
    std::int64_t pageSize = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        pageSize = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    constexpr std::int64_t kHeaderBytes = 32, kFrameHeaderBytes = 24;
    const off_t target = static_cast<off_t>(kHeaderBytes + kReservedFrames * (kFrameHeaderBytes + pageSize));

    const int fd = ::open((path.string() + "-wal").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = false;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size < target) {
        static const std::array<char, 64 * 1024> kZeros{};
        for (off_t at = status.st_size; at < target;) {
            const auto chunk = static_cast<std::size_t>(std::min<off_t>(target - at, kZeros.size()));
            const ssize_t written = ::pwrite(fd, kZeros.data(), chunk, at);
            if (written <= 0) break;
            at += written;
        }
        synced = ::fdatasync(fd) == 0;
    }
    ::close(fd);
    return synced;
}

// Forces `path` (a file, or a folder's entries) to the disk; what went wrong, empty on success.
std::string SyncPath(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return path.string() + ": " + std::strerror(errno);
    const bool synced = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? std::string() : path.string() + ": " + std::strerror(error);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

OpenResult TryOpen(const fs::path& path) {
    // A database made here holds nothing yet: it is built without a sync at each step and put on
    // disk once, whole, before the first value can be written (see below).
    const bool fresh = !Exists(path);
    auto database = std::make_unique<SqliteProgressStore::Database>();
    int rc =
        sqlite3_open_v2(path.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3* db = database->db;
    if (rc != SQLITE_OK) return Failure(db, rc, false, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Before anything reads it: reading a database in WAL mode makes its log and index files,
    // which a file we may not write must not get.
    if (sqlite3_db_readonly(db, "main") == 1) {
        OpenResult result;
        result.error = "the file is read-only";
        return result;
    }
    if (OpenResult check = QuickCheck(db); !check.error.empty()) return check;

    // Everything up to the journal switch only reads, so a file found unusable on the way is
    // moved aside exactly as it was.
    bool hasTable = false;
    if (rc = HasPrefsTable(db, hasTable); rc != SQLITE_OK) return Failure(db, rc, false, "read schema");
    OpenResult result;
    if (hasTable) {
        if ((rc = PrepareWrites(db, *database)) != SQLITE_OK) return Failure(db, rc, true, "prepare write");
        if ((rc = ReadAll(db, path, result.values)) != SQLITE_OK) return Failure(db, rc, true, "read");
    }
    // WAL with FULL syncs the log at every commit: one sync per Set, and a kill or power cut
    // right after Set returns keeps the value. The log is not kept across launches (SQLite's
    // persistent-log option would save a third of a Set's cost here): a log left beside a
    // progress.db restored from a backup would be replayed onto it and overwrite the restored
    // progress.
    //
    // A new file would otherwise cost eight syncs before its first value (the switch to the log
    // through a rollback journal, the table, the log's folder entry, the reserve); with syncs off
    // until it is complete it costs three: the log, the file, the folder. A crash before those
    // leaves at worst a file without a value in it, read as empty or moved aside as damaged.
    if (fresh && (rc = Execute(db, "PRAGMA synchronous=OFF")) != SQLITE_OK)
        return Failure(db, rc, false, "synchronous");
    if ((rc = Execute(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return Failure(db, rc, false, "journal mode");
    if (!fresh && (rc = Execute(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return Failure(db, rc, false, "synchronous");
    if ((rc = Execute(db, kCheckpointEvery)) != SQLITE_OK)
        return Failure(db, rc, false, "checkpoint interval");
    if (!hasTable) {
        if ((rc = Execute(db, kCreateTable)) != SQLITE_OK) return Failure(db, rc, true, "create table");
        if ((rc = PrepareWrites(db, *database)) != SQLITE_OK) return Failure(db, rc, true, "prepare write");
    }
    const bool logSynced = ReserveLog(db, path);
    if (fresh) {
        std::string problem;
        if (!logSynced) problem = SyncPath(path.string() + "-wal", false);
        if (problem.empty()) problem = SyncPath(path, false);
        if (problem.empty()) problem = SyncPath(path.parent_path().empty() ? "." : path.parent_path(), true);
        if (!problem.empty()) {
            OpenResult failed;
            failed.error = "sync " + problem;
            return failed;
        }
        if ((rc = Execute(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
            return Failure(db, rc, false, "synchronous");
    }
    result.database = std::move(database);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A URI for SQLite naming `path` exactly, whatever characters it holds.
std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return uri + "?" + query;
}

// Reads the saved values without writing anything: not the file, not its log, not a new file.
// A database on a read-only mount cannot even keep its shared-memory index, so the second try
// reads it as a file nobody changes.
OpenResult ReadOnlySnapshot(const fs::path& path) {
    OpenResult result;
    if (!Exists(path)) return result;
    // With no log beside it the file holds everything and nobody is writing it: read it as a
    // file that cannot change, which creates no log or index next to it. A log means a live
    // writer (or a crash) whose last values may still be in it.
    std::vector<const char*> queries;
    if (Exists(path.string() + "-wal")) queries.push_back("mode=ro");
    queries.push_back("immutable=1");
    for (const char* query : queries) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            bool hasTable = false;
            rc = HasPrefsTable(db, hasTable);
            MemoryProgressStore values;
            if (rc == SQLITE_OK && hasTable) rc = ReadAll(db, path, values);
            if (rc == SQLITE_OK) {
                sqlite3_close(db);
                result.values = std::move(values);
                result.error.clear();
                return result;
            }
        }
        result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
    }
    return result;
}

// Renames the database and its companions to a name no file has yet; rename would replace one.
std::optional<fs::path> MoveAside(const fs::path& path, std::error_code& ec) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = path.string() + suffix;
        if (!Exists(companion)) continue;
        std::error_code companionError;
        fs::rename(companion, aside.string() + suffix, companionError);
        if (companionError) {
            log::Warnf("progress store: could not move {} aside: {}", companion.string(),
                       companionError.message());
        }
    }
    return aside;
}

}  // namespace

SqliteProgressStore::SqliteProgressStore(const fs::path& dataDir, Access access)
    : _path(dataDir / kFileName) {
    if (access == Access::ReadOnly) {
        OpenResult snapshot = ReadOnlySnapshot(_path);
        if (!snapshot.error.empty()) {
            log::Warnf("progress store: cannot read {} ({}); this session starts with empty progress",
                       _path.string(), snapshot.error);
        }
        _cache = std::move(snapshot.values);
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        log::Warnf("progress store: cannot create {} ({}); progress will not be saved this session",
                   dataDir.string(), ec.message());
        return;
    }
    Open();
}

SqliteProgressStore::~SqliteProgressStore() {
    // Closing with the transaction open would roll the batch back.
    if (_batchDepth > 0) {
        _batchDepth = 1;
        EndBatch();
    }
}

void SqliteProgressStore::Open() {
    OpenResult opened = TryOpen(_path);
    if (!opened.database && opened.damaged && Exists(_path)) {
        opened.database.reset();  // close before renaming
        std::error_code ec;
        const auto aside = MoveAside(_path, ec);
        if (!aside) {
            // On a read-only mount nothing can be moved, and what looked like damage may only be
            // the missing write access; whatever can be read still counts.
            ReadWithoutWriting(opened.error + "; it could not be moved aside: " + ec.message());
            return;
        }
        log::Warnf("progress store: {} is unusable ({}); moved it to {} and starting with empty progress",
                   _path.string(), opened.error, aside->string());
        opened = TryOpen(_path);
    }
    if (!opened.database) {
        ReadWithoutWriting(opened.error);
        return;
    }
    _database = std::move(opened.database);
    _cache = std::move(opened.values);
}

void SqliteProgressStore::ReadWithoutWriting(const std::string& reason) {
    OpenResult snapshot = ReadOnlySnapshot(_path);
    if (!snapshot.error.empty()) {
        log::Warnf(
            "progress store: cannot use {} ({}; reading it: {}); the file is left untouched and progress "
            "will not be saved this session",
            _path.string(), reason, snapshot.error);
        return;
    }
    log::Warnf(
        "progress store: cannot write {} ({}); the file is left untouched, its {} saved values are read, "
        "and this session's changes are kept in memory only",
        _path.string(), reason, snapshot.values.Size());
    _cache = std::move(snapshot.values);
}

void SqliteProgressStore::Set(std::string_view key, std::int32_t value) {
    // Seeding rewrites the same values at every menu start; an unchanged value is already on disk.
    if (!_writeFailed && _cache.Find(key) == value) return;
    _cache.Set(key, value);
    if (!_database) return;
    sqlite3_bind_int(_database->upsert, 2, value);
    Write(_database->upsert, key, "\"" + std::string(key) + "\" = " + std::to_string(value));
}

void SqliteProgressStore::Erase(std::string_view key) {
    if (!_writeFailed && !_cache.Has(key)) return;
    _cache.Erase(key);
    if (!_database) return;
    Write(_database->erase, key, "the removal of \"" + std::string(key) + "\"");
}

void SqliteProgressStore::BeginBatch() {
    if (_batchDepth++ > 0 || !_database) return;
    _batchWrites = 0;
    // Should it fail, each write commits on its own, as outside a batch.
    Execute(_database->db, "BEGIN");
}

void SqliteProgressStore::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0 || !_database) return;
    sqlite3* db = _database->db;
    // Nothing is open when BEGIN failed, or when a failed write (already reported) rolled it back.
    if (sqlite3_get_autocommit(db)) return;
    if (Execute(db, "COMMIT") == SQLITE_OK) return;
    const std::string what = std::to_string(_batchWrites) + " changes made together";
    ReportWriteFailure(what);
    Execute(db, "ROLLBACK");
}

void SqliteProgressStore::Write(sqlite3_stmt* statement, std::string_view key, std::string_view what) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
    const char* text = key.empty() ? "" : key.data();
    sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (_batchDepth > 0) ++_batchWrites;
    if (rc != SQLITE_DONE) ReportWriteFailure(what);
}

void SqliteProgressStore::ReportWriteFailure(std::string_view what) {
    // Once is enough: a full disk would otherwise print a line for every value the game saves.
    if (_writeFailed) return;
    _writeFailed = true;
    log::Warnf(
        "progress store: could not save {} to {}: {}; this session keeps its changes in memory "
        "and tries again at each change",
        what, _path.string(), sqlite3_errmsg(_database->db));
}

}  // namespace rw
