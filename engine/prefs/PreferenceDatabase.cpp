#include "engine/prefs/PreferenceDatabase.h"

#include "engine/core/Assert.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStorageError.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>

namespace engine {

namespace {

// The stored kind sits beside the value so that a float never reads as an int and a NaN (which
// SQLite keeps as NULL) still reads as a float.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// Long enough to outwait another process's single write, short enough not to stall start-up.
constexpr int BusyTimeoutMs = 1000;

constexpr const char* StatementTexts[] = {
    "SELECT kind, value FROM preferences WHERE key = ?1",
    // One statement over two lines: the parentheses tell the compiler the joined literal is meant.
    ("INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
    "SELECT 1 FROM preferences WHERE key = ?1",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
    "SELECT key, kind, value FROM preferences ORDER BY key",
    // Immediate: the write lock is taken (or waited for) before anything is written, so a batch
    // never fails half-way for want of it.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

constexpr const char* CreateQuarantineText =
    "CREATE TABLE IF NOT EXISTS preferences_quarantine(id INTEGER PRIMARY KEY, key TEXT NOT NULL, kind "
    "INTEGER, value, reason TEXT NOT NULL, moved TEXT NOT NULL)";
constexpr const char* QuarantineRowText =
    "INSERT INTO preferences_quarantine(key, kind, value, reason, moved) SELECT key, kind, value, ?2, ?3 "
    "FROM preferences WHERE key = ?1";

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Current().Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

/// Resets a statement and drops its bindings however the call that used it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// A null pointer would bind SQL NULL; an empty key or value must stay an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

/// Only SQLite's own proof of damage condemns a file; anything else may pass by itself.
PreferenceDatabase::Problem ProblemOf(int rc) {
    if (IsBusy(rc)) return PreferenceDatabase::Problem::Busy;
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return PreferenceDatabase::Problem::Corrupt;
    return PreferenceDatabase::Problem::Unavailable;
}

constexpr const char* CreateTableText =
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

PreferenceDatabase::RawRow RawRowOf(sqlite3_stmt* statement) {
    PreferenceDatabase::RawRow row;
    row.key = ColumnText(statement, 0);
    row.kind = sqlite3_column_int64(statement, 1);
    switch (sqlite3_column_type(statement, 2)) {
    case SQLITE_INTEGER:
        row.value = static_cast<std::int64_t>(sqlite3_column_int64(statement, 2));
        break;
    case SQLITE_FLOAT:
        row.value = sqlite3_column_double(statement, 2);
        break;
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 2));
        row.value = bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)))
                          : std::string();
        row.blob = true;
        break;
    }
    case SQLITE_TEXT:
        row.value = ColumnText(statement, 2);
        break;
    default:
        break;
    }
    return row;
}

/// A file: URI for `path`, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path, bool unchanging) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return unchanging ? uri + "?immutable=1" : uri;
}

/// Whether the write-ahead log of `path` is missing or empty.
bool HasNoLog(const std::string& path) {
    std::error_code ec;
    return std::filesystem::file_size(path + "-wal", ec) == 0 || ec;
}

/// Reads rows in key order from the first key at or after `from` until the end (true) or the first
/// failure (false, with `error`).
bool ScanFrom(sqlite3_stmt* statement, const std::string& from, std::vector<PreferenceDatabase::RawRow>& rows,
              std::string& error) {
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        rows.push_back(RawRowOf(statement));
    if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
    return rc == SQLITE_DONE;
}

/// Keys after `last` that skip ever larger ranges ("KEY13" → "KEY14", "KEZ", "L"), to step past a
/// damaged page: a search for a key lands on the page that would hold it, so a key beyond the damage
/// still finds the rows there.
std::vector<std::string> KeysPast(const std::string& last) {
    std::vector<std::string> keys;
    for (std::size_t length = last.size(); length-- > 0;) {
        if (static_cast<unsigned char>(last[length]) == 0xff) continue;
        std::string key = last.substr(0, length + 1);
        key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) + 1);
        keys.push_back(std::move(key));
    }
    if (last.empty())
        for (char c = '!'; c <= '~'; ++c)
            keys.emplace_back(1, c);
    return keys;
}

/// Runs a query whose rows are one text each; the rows joined by "; ", or nothing with `rc` set.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::string text;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        text += (text.empty() ? "" : "; ") + ColumnText(statement, 0);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return std::nullopt;
    rc = SQLITE_OK;
    return text;
}

void KeepFilesOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

} // namespace

PreferenceDatabase::OpenResult PreferenceDatabase::OpenFile(const std::string& path, Access access) {
    OpenResult result;
    const bool readOnly = access == Access::ReadOnly;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI |
                      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A reader that finds no log leaves none behind: the main file alone holds every row then.
    int rc = sqlite3_open_v2(FileUri(path, readOnly && HasNoLog(path)).c_str(), &db, flags, nullptr);
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(db, path));
    auto fail = [&](Problem problem, std::string reason) {
        result.problem = problem;
        result.reason = std::move(reason);
        result.database.reset();
        database.reset();
        return std::move(result);
    };
    auto failed = [&](int code) {
        return fail(ProblemOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Until the file is accepted, closing must leave it and its log exactly as they were, so that
    // a broken pair is moved aside intact (by default the last close checkpoints and deletes the log).
    KeepFilesOnClose(db, true);

    // The first read of the file: a file that is not a database fails here.
    const auto check = QueryText(db, "PRAGMA quick_check", rc);
    if (!check) return failed(rc);
    if (*check != "ok") return fail(Problem::Corrupt, "integrity check failed: " + *check);

    // A foreign table is found before anything is written, so that the file moves aside unchanged.
    const auto tables =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'", rc);
    if (!tables) return failed(rc);
    const bool hasTable = *tables != "0";
    std::string reason;
    if (hasTable && (rc = database->PrepareStatements(reason)) != SQLITE_OK)
        return fail(IsBusy(rc) ? Problem::Busy : Problem::Corrupt, reason);

    if (readOnly) {
        // A file without our table yet reads as an empty store, through a table that lives in memory.
        if (!hasTable &&
            (database->CreateTable(reason) != SQLITE_OK || database->PrepareStatements(reason) != SQLITE_OK))
            return fail(Problem::Unavailable, reason);
        result.database = std::move(database);
        return result;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Without our table a read-only file holds nothing worth saving.
        if (!hasTable) return fail(Problem::Unavailable, "the file is read-only");
        result.problem = Problem::ReadOnly;
        result.reason = "the file is read-only";
        result.database = std::move(database);
        return result;
    }

    const auto mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return failed(rc);
    if (*mode != "wal") Log::Warning("Preferences: {} keeps journal mode {} instead of wal", path, *mode);
    // synchronous is a property of the connection, not of the file.
    if (!QueryText(db, "PRAGMA synchronous=NORMAL", rc)) return failed(rc);
    if (!hasTable) {
        // Another process may hold the write lock while the table is made: busy, not broken.
        if ((rc = database->CreateTable(reason)) != SQLITE_OK) return fail(ProblemOf(rc), reason);
        if ((rc = database->PrepareStatements(reason)) != SQLITE_OK)
            return fail(IsBusy(rc) ? Problem::Busy : Problem::Corrupt, reason);
    }

    KeepFilesOnClose(db, false);
    database->RememberIdentity();
    result.database = std::move(database);
    return result;
}

PreferenceDatabase::Salvage PreferenceDatabase::SalvageFile(const std::string& path, bool mainFileOnly) {
    Salvage salvage;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // In a directory it cannot write, SQLite cannot make the log's index; with no log to read the main
    // file holds every row, and opening it as unchanging needs no index.
    const bool noLog = HasNoLog(path);
    int rc = SQLITE_OK;
    for (const bool unchanging : {false, true}) {
        if (!unchanging && mainFileOnly) continue;
        if (unchanging && !noLog && !mainFileOnly) break;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        statement = nullptr;
        db = nullptr;
        rc = sqlite3_open_v2(FileUri(path, unchanging).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) continue;
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        KeepFilesOnClose(db, true);
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM preferences WHERE key >= ?1 ORDER BY key",
                                -1, &statement, nullptr);
        if (rc == SQLITE_OK) break;
    }
    if (rc != SQLITE_OK) {
        salvage.lost = std::string("every row (") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
        sqlite3_close(db);
        return salvage;
    }
    std::string error;
    std::vector<std::string> gaps;
    std::string from;
    while (!ScanFrom(statement, from, salvage.rows, error)) {
        const std::string last = salvage.rows.empty() ? std::string() : salvage.rows.back().key;
        std::string gap = last.empty() ? "from the first" : "after \"" + last + "\"";
        from.clear();
        for (const std::string& key : KeysPast(last)) {
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                from = RawRowOf(statement).key;
                break;
            }
            if (rc == SQLITE_DONE) break;
        }
        gaps.push_back(gap + (from.empty() ? " to the last" : " up to \"" + from + "\""));
        if (from.empty()) break;
    }
    if (!gaps.empty()) {
        salvage.lost = "the rows ";
        for (std::size_t i = 0; i < gaps.size(); ++i)
            salvage.lost += (i ? ", " : "") + gaps[i];
        salvage.lost += " (" + error + ")";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return salvage;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenMemory() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ENGINE_ASSERT(rc == SQLITE_OK, "SQLite cannot open a database in memory");
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(db, ""));
    std::string reason;
    const bool ready =
        database->CreateTable(reason) == SQLITE_OK && database->PrepareStatements(reason) == SQLITE_OK;
    ENGINE_ASSERT(ready, "the preference schema does not prepare in memory");
    return database;
}

int PreferenceDatabase::CreateTable(std::string& reason) {
    // A read-only connection keeps the empty table in its own temporary schema.
    const std::string sql = sqlite3_db_readonly(db_, "main") == 1
                                ? std::string(CreateTableText).replace(0, 12, "CREATE TEMP TABLE")
                                : std::string(CreateTableText);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) reason = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return rc;
}

int PreferenceDatabase::PrepareStatements(std::string& reason) {
    for (int i = 0; i < StatementCount; ++i) {
        const int rc = sqlite3_prepare_v3(db_, StatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                                          &statements_[i], nullptr);
        if (rc != SQLITE_OK) {
            reason = IsBusy(rc) ? std::string(sqlite3_errmsg(db_))
                                : std::string("foreign schema: ") + sqlite3_errmsg(db_);
            return rc;
        }
    }
    return SQLITE_OK;
}

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : statements_)
        sqlite3_finalize(statement);
    // The last connection to close checkpoints the log and removes it.
    sqlite3_close(db_);
}

void PreferenceDatabase::RememberIdentity() {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0) return;
    device_ = static_cast<std::uint64_t>(info.st_dev);
    inode_ = static_cast<std::uint64_t>(info.st_ino);
}

bool PreferenceDatabase::StillAtPath() const {
    if (inMemory()) return true;
    struct stat info {};
    return stat(path_.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == device_ &&
           static_cast<std::uint64_t>(info.st_ino) == inode_;
}

void PreferenceDatabase::SetLockWait(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

void PreferenceDatabase::Step(Statement statement, std::string_view action) {
    StatementUse use(statements_[statement]);
    if (sqlite3_step(use.get()) != SQLITE_DONE) Fail(action, "the changes");
}

void PreferenceDatabase::Apply(const PreferenceChanges& changes) {
    Step(Begin, "begin writing");
    try {
        if (changes.clearFirst) EraseAll();
        for (const auto& [key, reason] : changes.quarantine)
            Quarantine(key, reason);
        for (const auto& [key, value] : changes.values)
            value ? Write(key, *value) : Erase(key);
        Step(Commit, "commit");
    } catch (const PreferenceStorageError&) {
        // Nothing of the batch may stay behind; a connection that cannot even roll back has lost
        // its transaction already.
        StatementUse use(statements_[Rollback]);
        sqlite3_step(use.get());
        throw;
    }
}

void PreferenceDatabase::Quarantine(std::string_view key, std::string_view reason) {
    // Rare enough to prepare each time; the table comes into being with its first row.
    if (sqlite3_exec(db_, CreateQuarantineText, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("make the quarantine table for", key);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, QuarantineRowText, -1, &statement, nullptr) != SQLITE_OK)
        Fail("quarantine", key);
    BindText(statement, 1, key);
    BindText(statement, 2, reason);
    const std::string moved = UtcNow();
    BindText(statement, 3, moved);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) Fail("quarantine", key);
    Erase(key);
}

std::vector<std::pair<std::string, std::string>> PreferenceDatabase::TakeUnreadable() {
    return std::exchange(unreadable_, {});
}

void PreferenceDatabase::Fail(std::string_view action, std::string_view key) const {
    const std::string where = inMemory() ? std::string("memory") : path_;
    const std::string message =
        fmt::format("Preferences: cannot {} \"{}\" in {}: {}", action, key, where, sqlite3_errmsg(db_));
    Log::Error(message);
    throw PreferenceStorageError(message);
}

std::optional<PreferenceValue> PreferenceDatabase::Read(std::string_view key) {
    StatementUse use(statements_[Select]);
    BindText(use.get(), 1, key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("read", key);
    return RowValue(use.get(), 0, key);
}

void PreferenceDatabase::Write(std::string_view key, const PreferenceValue& value) {
    StatementUse use(statements_[Upsert]);
    sqlite3_stmt* s = use.get();
    BindText(s, 1, key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(s, 2, KindInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, KindFloat);
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        sqlite3_bind_int(s, 2, KindString);
        BindText(s, 3, std::get<std::string>(value));
    }
    if (sqlite3_step(s) != SQLITE_DONE) Fail("write", key);
}

bool PreferenceDatabase::Contains(std::string_view key) {
    StatementUse use(statements_[Exists]);
    BindText(use.get(), 1, key);
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("look up", key);
    return rc == SQLITE_ROW;
}

void PreferenceDatabase::Erase(std::string_view key) {
    StatementUse use(statements_[Delete]);
    BindText(use.get(), 1, key);
    if (sqlite3_step(use.get()) != SQLITE_DONE) Fail("delete", key);
}

void PreferenceDatabase::EraseAll() {
    StatementUse use(statements_[DeleteEverything]);
    if (sqlite3_step(use.get()) != SQLITE_DONE) Fail("delete", "every key");
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceDatabase::ReadAll() {
    StatementUse use(statements_[SelectAll]);
    std::vector<std::pair<std::string, PreferenceValue>> entries;
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        std::string key = ColumnText(use.get(), 0);
        if (auto value = RowValue(use.get(), 1, key)) entries.emplace_back(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) Fail("read", "every key");
    return entries;
}

void PreferenceDatabase::Checkpoint() {
    if (inMemory()) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if (IsBusy(rc)) {
        Log::Warning("Preferences: checkpoint of {} delayed, another connection is reading", path_);
        return;
    }
    Fail("checkpoint", path_);
}

std::optional<PreferenceValue> PreferenceDatabase::RowValue(sqlite3_stmt* statement, int kindColumn,
                                                            std::string_view key) {
    const int valueColumn = kindColumn + 1;
    const sqlite3_int64 kind = sqlite3_column_int64(statement, kindColumn);
    const int type = sqlite3_column_type(statement, valueColumn);
    std::string problem;
    switch (kind) {
    case KindInt: {
        const sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
        if (type == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return PreferenceValue(static_cast<std::int32_t>(v));
        problem = type == SQLITE_INTEGER ? fmt::format("holds {}, outside the range of a 32-bit integer", v)
                                         : "holds an integer row whose value is not an integer";
        break;
    }
    case KindFloat:
        if (type == SQLITE_NULL) return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return PreferenceValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
        problem = "holds a float row whose value is not a number";
        break;
    case KindString:
        return PreferenceValue(ColumnText(statement, valueColumn));
    default:
        problem = fmt::format("is a row of unknown kind {}", kind);
        break;
    }
    if (reportedRows_.insert(std::string(key)).second) {
        Log::Warning("Preferences: \"{}\" in {} {}; it reads as missing and the row is moved to "
                     "preferences_quarantine",
                     key, inMemory() ? std::string("memory") : path_, problem);
        unreadable_.emplace_back(std::string(key), problem);
    }
    return std::nullopt;
}

void PreferenceDatabase::WriteRaw(const RawRow& row) {
    StatementUse use(statements_[Upsert]);
    sqlite3_stmt* s = use.get();
    BindText(s, 1, row.key);
    sqlite3_bind_int64(s, 2, row.kind);
    if (const auto* i = std::get_if<std::int64_t>(&row.value))
        sqlite3_bind_int64(s, 3, *i);
    else if (const auto* d = std::get_if<double>(&row.value))
        sqlite3_bind_double(s, 3, *d);
    else if (const auto* text = std::get_if<std::string>(&row.value))
        row.blob ? sqlite3_bind_blob(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC)
                 : BindText(s, 3, *text);
    else
        sqlite3_bind_null(s, 3);
    if (sqlite3_step(s) != SQLITE_DONE) Fail("write", row.key);
}

std::string PreferenceDatabase::IntegrityCheck() {
    int rc;
    const auto text = QueryText(db_, "PRAGMA integrity_check", rc);
    return text ? *text : std::string(sqlite3_errstr(rc));
}

} // namespace engine
