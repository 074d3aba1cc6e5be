#pragma once
// The stand-in service's table of received envelopes in SQLite, safe to use from many threads.

#include "PublisherStub.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace stub {

// What one envelope contributes to its row; the receive time is added on insert.
struct RecordRow {
    std::string event;
    std::string package;
    std::string record;
    // The record's own "uuid"; a row with one is stored once however often it arrives.
    std::string uuid;
};

class RecordStore {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // Opens (creating in ReadWrite) a database file, or ":memory:". Throws std::runtime_error.
    explicit RecordStore(const std::string& path, Mode mode = Mode::ReadWrite);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Stores the rows in one transaction, all stamped with the same receive time. A row whose
    // uuid is stored already is not stored again: its row's repeat count goes up. Returns how
    // many rows were repeats.
    size_t Insert(const std::vector<RecordRow>& rows);
    std::vector<StoredRecord> Records(std::string_view event = {}) const;

private:
    void Exec(const char* sql);
    // Brings a database of the first layout (no uuid, no repeat count) up to this one.
    void Migrate();
    bool HasColumn(const char* column) const;
    sqlite3* db_ = nullptr;
    bool hasRepeats_ = false;
    mutable std::mutex mutex_;
};

// Now in UTC as "2024-05-01T12:34:56.789Z".
std::string UtcNowIso8601();

} // namespace stub
