/*
 * Keeps records in one SQLite table and recognises a record that arrives again by its uuid. The
 * constructor opens the file and, in read-write mode, creates or upgrades the table; Insert and
 * Records then share that one connection under a mutex. Insert writes its whole list in one
 * transaction and counts a known uuid on the row already stored instead of adding another. A
 * failed open, insert or query throws std::runtime_error.
 */
#include "RecordStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace stub {

namespace {

// Finalises a prepared statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // When this throws the destructor does not run, and nothing leaks: SQLite leaves `stmt` null
    // after a failed prepare.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Indexes count from 1, matching ?1 in the SQL. SQLITE_TRANSIENT makes SQLite copy the text,
    // so the caller's buffer need not outlive the call.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // Columns count from 0. The byte length is asked for after the text, so it measures the UTF-8
    // form; NULL becomes an empty string.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                    : std::string();
    }
};

} // namespace

RecordStore::RecordStore(const std::string& path, Mode mode) {
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle, which holds the message and must be
        // closed; it is null only when memory ran out.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("cannot open database {}: {}", path, message));
    }
    // A dump may read while the service writes.
    sqlite3_busy_timeout(db_, 5000);
    // A constructor that throws never reaches the destructor, so the catch below closes the
    // connection itself.
    try {
        if (mode == Mode::ReadWrite) {
            if (path != ":memory:" && !path.empty()) {
                Exec("PRAGMA journal_mode=WAL");
                Exec("PRAGMA synchronous=NORMAL");
            }
            Exec("CREATE TABLE IF NOT EXISTS records ("
                 "id INTEGER PRIMARY KEY AUTOINCREMENT, received_at TEXT NOT NULL, "
                 "event TEXT NOT NULL, package TEXT NOT NULL, record TEXT NOT NULL, "
                 "uuid TEXT, repeats INTEGER NOT NULL DEFAULT 0)");
            // Must come after CREATE TABLE, which leaves an older table as it is, and before the
            // uuid index, which needs the column.
            Migrate();
            Exec("CREATE INDEX IF NOT EXISTS records_by_event ON records (event, id)");
            Exec("CREATE INDEX IF NOT EXISTS records_by_uuid ON records (uuid)");
        }
        // Fails early on a file that is not one of ours.
        Statement check(db_, "SELECT id, received_at, event, package, record FROM records LIMIT 0");
        // A read-only open skips Migrate, so the column can be absent here.
        hasRepeats_ = HasColumn("repeats");
    } catch (const std::exception& e) {
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("database {}: {}", path, e.what()));
    }
}

// Statements live only inside single calls, so none is open here; sqlite3_close refuses to close
// while one is.
RecordStore::~RecordStore() {
    sqlite3_close(db_);
}

bool RecordStore::HasColumn(const char* column) const {
    Statement info(db_, "SELECT 1 FROM pragma_table_info('records') WHERE name = ?1");
    info.BindText(1, column);
    return sqlite3_step(info.stmt) == SQLITE_ROW;
}

// The uuid column alone marks the newer layout, because both columns are added in one transaction
// and neither can appear without the other.
void RecordStore::Migrate() {
    if (HasColumn("uuid")) return;
    Exec("BEGIN");
    try {
        Exec("ALTER TABLE records ADD COLUMN uuid TEXT");
        Exec("ALTER TABLE records ADD COLUMN repeats INTEGER NOT NULL DEFAULT 0");
        // Earlier rows keep their own ids; a record stored twice then stays twice, as it was.
        Exec("UPDATE records SET uuid = json_extract(record, '$.uuid') WHERE json_valid(record) "
             "AND json_type(record, '$.uuid') = 'text'");
        Exec("COMMIT");
    } catch (...) {
        // Called directly rather than through Exec, so that a failing rollback cannot replace the
        // error being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void RecordStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error(fmt::format("sqlite: {}", text));
    }
}

// Returns how many rows were repeats. With uuids A, A, B and an empty table, the first A is
// inserted, the second raises that row's count to 1, B is inserted, and the result is 1. An error
// midway undoes the whole list.
size_t RecordStore::Insert(const std::vector<RecordRow>& rows) {
    if (rows.empty()) return 0;
    const std::string now = UtcNowIso8601();
    std::lock_guard lock(mutex_);
    size_t repeats = 0;
    // Outside the try: if BEGIN fails there is no transaction of ours to roll back.
    Exec("BEGIN");
    try {
        Statement insert(db_, "INSERT INTO records (received_at, event, package, record, uuid) "
                              "VALUES (?1, ?2, ?3, ?4, ?5)");
        // Migrated tables can hold one uuid several times; min(id) puts the count on the oldest
        // row only. For an unknown uuid the subquery is NULL, which matches no row.
        Statement repeat(db_, "UPDATE records SET repeats = repeats + 1 WHERE id = "
                              "(SELECT min(id) FROM records WHERE uuid = ?1)");
        for (const RecordRow& row : rows) {
            if (!row.uuid.empty()) {
                repeat.BindText(1, row.uuid);
                if (sqlite3_step(repeat.stmt) != SQLITE_DONE)
                    throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
                // Also true for a row inserted earlier in this same list, since the transaction
                // sees its own writes.
                const bool seen = sqlite3_changes(db_) > 0;
                // A stepped statement must be reset before it can be bound again for the next row.
                sqlite3_reset(repeat.stmt);
                if (seen) {
                    ++repeats;
                    continue;
                }
            }
            insert.BindText(1, now);
            insert.BindText(2, row.event);
            insert.BindText(3, row.package);
            insert.BindText(4, row.record);
            if (row.uuid.empty())
                sqlite3_bind_null(insert.stmt, 5);
            else
                insert.BindText(5, row.uuid);
            if (sqlite3_step(insert.stmt) != SQLITE_DONE)
                throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
            sqlite3_reset(insert.stmt);
        }
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return repeats;
}

std::vector<StoredRecord> RecordStore::Records(std::string_view event) const {
    // Held for the whole query: on a shared connection a read could otherwise see an Insert's
    // uncommitted rows.
    std::lock_guard lock(mutex_);
    // A database of the first layout, opened read-only, has no repeat count: none were kept.
    const std::string columns = hasRepeats_ ? "id, received_at, event, package, record, repeats"
                                            : "id, received_at, event, package, record, 0";
    const std::string sql = "SELECT " + columns + " FROM records " +
                            (event.empty() ? "ORDER BY id" : "WHERE event = ?1 ORDER BY id");
    Statement query(db_, sql.c_str());
    if (!event.empty()) query.BindText(1, event);
    std::vector<StoredRecord> records;
    int step;
    while ((step = sqlite3_step(query.stmt)) == SQLITE_ROW)
        records.push_back({sqlite3_column_int64(query.stmt, 0), query.Text(1), query.Text(2),
                           query.Text(3), query.Text(4), sqlite3_column_int64(query.stmt, 5)});
    // The loop also ends on an error; without this check a list cut short would pass for the full
    // one.
    if (step != SQLITE_DONE)
        throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
    return records;
}

std::string UtcNowIso8601() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part below a second, padded to three digits when printed: 7 ms gives ".007Z". The fixed
    // width lets the texts sort in time order.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

} // namespace stub
