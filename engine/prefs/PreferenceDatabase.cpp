#include "engine/prefs/PreferenceDatabase.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStorageError.h"

#include <sqlite3.h>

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
    "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "SELECT 1 FROM preferences WHERE key = ?1",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
    "SELECT key, kind, value FROM preferences ORDER BY key",
};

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

/// The value of a row whose kind is in column `kindColumn`; nothing for a kind this code never writes.
std::optional<PreferenceValue> ColumnValue(sqlite3_stmt* statement, int kindColumn) {
    const int valueColumn = kindColumn + 1;
    switch (sqlite3_column_int(statement, kindColumn)) {
    case KindInt: {
        const sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
        if (sqlite3_column_type(statement, valueColumn) != SQLITE_INTEGER ||
            v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return PreferenceValue(static_cast<std::int32_t>(v));
    }
    case KindFloat:
        if (sqlite3_column_type(statement, valueColumn) == SQLITE_NULL)
            return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
        return PreferenceValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    case KindString:
        return PreferenceValue(ColumnText(statement, valueColumn));
    default:
        return std::nullopt;
    }
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

PreferenceDatabase::Problem ProblemOf(int rc) {
    return IsBusy(rc) ? PreferenceDatabase::Problem::Busy : PreferenceDatabase::Problem::Unusable;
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

PreferenceDatabase::OpenResult PreferenceDatabase::OpenFile(const std::string& path) {
    OpenResult result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (*check != "ok") return fail(Problem::Unusable, "integrity check failed: " + *check);

    // A foreign table is found before anything is written, so that the file moves aside unchanged.
    const auto tables =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'", rc);
    if (!tables) return failed(rc);
    const bool hasTable = *tables != "0";
    std::string reason;
    if (hasTable && !database->PrepareStatements(reason)) return fail(Problem::Unusable, reason);

    if (sqlite3_db_readonly(db, "main") == 1) {
        // Without our table a read-only file holds nothing worth saving.
        if (!hasTable) return fail(Problem::Unusable, "the file is read-only");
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
    if (!hasTable && (!database->CreateTable(reason) || !database->PrepareStatements(reason)))
        return fail(Problem::Unusable, reason);

    KeepFilesOnClose(db, false);
    result.database = std::move(database);
    return result;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenMemory() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ENGINE_ASSERT(rc == SQLITE_OK, "SQLite cannot open a database in memory");
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(db, ""));
    std::string reason;
    const bool ready = database->CreateTable(reason) && database->PrepareStatements(reason);
    ENGINE_ASSERT(ready, "the preference schema does not prepare in memory");
    return database;
}

bool PreferenceDatabase::CreateTable(std::string& reason) {
    char* error = nullptr;
    const int rc = sqlite3_exec(
        db_,
        "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID",
        nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return true;
    reason = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return false;
}

bool PreferenceDatabase::PrepareStatements(std::string& reason) {
    for (int i = 0; i < StatementCount; ++i) {
        const int rc = sqlite3_prepare_v3(db_, StatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                                          &statements_[i], nullptr);
        if (rc != SQLITE_OK) {
            reason = std::string("foreign schema: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : statements_)
        sqlite3_finalize(statement);
    // The last connection to close checkpoints the log and removes it.
    sqlite3_close(db_);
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
    return ColumnValue(use.get(), 0);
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
        if (auto value = ColumnValue(use.get(), 1))
            entries.emplace_back(ColumnText(use.get(), 0), std::move(*value));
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

std::string PreferenceDatabase::IntegrityCheck() {
    int rc;
    const auto text = QueryText(db_, "PRAGMA integrity_check", rc);
    return text ? *text : std::string(sqlite3_errstr(rc));
}

} // namespace engine
