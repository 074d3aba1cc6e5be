#pragma once
// The remote values the adverts read, with the defaults the game ships. The remote-configuration
// fetch fills one of these later; until then the game service answers these defaults.

#include <optional>
#include <vector>

// Seconds between two interstitials, by range of level numbers.
struct AdIntervalConfig {
    struct Entry {
        int level_start = 0;
        int level_end = 0;
        float time = 0;
    };
    bool enable = false;
    std::vector<Entry> data{{0, 10, 90}, {11, 999, 70}};

    // The first entry, in list order, whose range holds `level`; none when no entry does.
    std::optional<Entry> GetConfig(int level) const;
};

// Interstitials spaced by levels instead of by time.
struct AdSpaceConfig {
    bool enable = false;
    int level_start = 0;
    int level_end = 10;
    float space = 2;
};

struct FirebaseConfig {
    // Seconds between two interstitials when no other rule applies.
    int adsInterval = 1;
    // The first level number whose hard win may be followed by an interstitial.
    int adsFirstShowAtLevel = 3;
    std::optional<AdIntervalConfig> time_delay_show_inter = AdIntervalConfig{};
    std::optional<AdSpaceConfig> space_level_show_inter = AdSpaceConfig{};
    bool adaptive_banner_enable = true;
};
