#pragma once
// Reads the key-value store's file, <data>/Sdk/Data.txt: a JSON object of key to the JSON text of
// the value. A file that does not read whole still gives every entry that does: a truncated file
// keeps the entries before the cut, a bad value loses only its own entry.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

struct DataFileContents {
    // Key and the JSON text of its value, in file order; null values are left out.
    std::vector<std::pair<std::string, std::string>> entries;
    // What kept the file from reading whole; empty when it did.
    std::vector<std::string> problems;
};

// Never throws; bounded in nesting like every reader of outside JSON.
DataFileContents ReadDataFile(std::string_view text);

} // namespace Orvane
