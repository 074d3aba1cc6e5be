/*
 * Loads the matching records into memory from a read-only store, then prints them as tab-separated
 * lines or as one indented JSON array. The query finishes before the first line is printed, so a
 * database that cannot be opened or read gives a message on `err`, status 1 and no partial output.
 */
#include "Dump.h"

#include "RecordStore.h"

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace stub {

int DumpRecords(const DumpOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<StoredRecord> records;
    try {
        // The temporary store closes the database when this statement ends; only the copied
        // records are needed for printing.
        records = RecordStore(options.database, RecordStore::Mode::ReadOnly).Records(options.event);
    } catch (const std::exception& e) {
        err << "publisher-stub dump: " << e.what() << '\n';
        return 1;
    }
    if (!options.json) {
        for (const StoredRecord& r : records)
            out << r.id << '\t' << r.time << '\t' << r.event << '\t' << r.package << '\t'
                << r.record << '\t' << r.repeats << '\n';
        return 0;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StoredRecord& r : records) {
        // Records were checked to be JSON objects on the way in; a hand-edited one stays text.
        auto record = engine::ParseOrderedJson(r.record);
        // Every inner pair starts with a string, so the list becomes a JSON object; ordered_json
        // keeps the keys in this order.
        list.push_back({{"id", r.id},
                        {"time", r.time},
                        {"event", r.event},
                        {"package", r.package},
                        {"record", record ? std::move(*record) : nlohmann::ordered_json(r.record)},
                        {"repeats", r.repeats}});
    }
    out << engine::DumpJson(list, 2) << '\n';
    return 0;
}

} // namespace stub
