#pragma once
// Reads stored envelopes back out of a stand-in service's database file.

#include <iosfwd>
#include <string>

namespace stub {

struct DumpOptions {
    std::string database;
    std::string event; // empty: every event
    bool json = false; // a JSON array instead of one tab-separated line per record
};

// Writes the records, oldest first, to `out`; problems go to `err`. Returns the exit status.
int DumpRecords(const DumpOptions& options, std::ostream& out, std::ostream& err);

} // namespace stub
