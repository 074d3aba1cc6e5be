/*
 * Turns XReader's lazily made pairs into an owned list, keeping only those with both sides filled.
 */
#include "level/TinyReader.h"

#include "level/XReader.h"

std::vector<TinyReader::KeyValue> TinyReader::GetHorizontalData(std::string_view csv,
                                                                char Delimiter) {
    std::vector<KeyValue> pairs;
    if (csv.size() > SheetLimits::kMaxBytes) {
        // A temporary log is enough: Bound writes at once, and nothing was skipped for its
        // destructor to report.
        SheetLog("[TinyReader]")
            .Bound(fmt::format("text longer than {} bytes", SheetLimits::kMaxBytes));
        csv = csv.substr(0, SheetLimits::kMaxBytes);
    }
    for (const XReader::KeyValue& pair : XReader::GetHorizontalData(csv, Delimiter))
        if (!pair.key.empty() && !pair.value.empty()) pairs.push_back(pair);
    return pairs;
}
