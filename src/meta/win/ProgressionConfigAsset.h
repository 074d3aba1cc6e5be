#pragma once
// The progression ranges: runs of levels, each paying a ticket reward when the hard stage of its
// last level is won. Loaded from assets/config/progression_config.json.

#include "engine/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProgressionConfig {
    std::string id;
    // First and last level numbers of the range; winning the last one's hard stage pays.
    int start = 0;
    int clear = 0;
    // Tickets paid for the range.
    int ticked = 0;
};

// Where a won level stands in its range, made at each win.
struct ProgressionDisplayData {
    // The level lies in a range whose reward was not yet recorded as claimed.
    bool inProgress = false;
    // This win completes the range (the hard stage of its last level).
    bool isClear = false;
    // Position of the level in the range, from 1, and the range's length.
    int current = 0;
    int total = 0;
    std::optional<ProgressionConfig> progression;
};

class ProgressionConfigAsset {
public:
    std::vector<ProgressionConfig> progressions;

    // Some range ends at `level`.
    bool HasReward(int level) const;

    // The ranges, or the problem naming the file and field.
    static engine::Result<std::shared_ptr<ProgressionConfigAsset>>
    Load(std::string_view relativePath = "config/progression_config.json");
    static engine::Result<std::shared_ptr<ProgressionConfigAsset>>
    FromJson(std::string_view text, std::string_view fileName);
    // The shipped ranges, read once for the run so that a malformed file is named once in the
    // log; none then, and no range pays or shows a gift.
    static std::shared_ptr<const ProgressionConfigAsset> Shipped();
};
