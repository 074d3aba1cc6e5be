/*
 * Reads the level ranges and their ticket amounts from JSON and tells whether a level completes
 * one. Load fetches the text and FromJson parses it through a Reader, which gives up on the first
 * bad field, so no partly read list comes back. Shipped wraps Load in a copy that is shared by all
 * its callers.
 */
#include "meta/win/ProgressionConfigAsset.h"

#include "engine/core/Log.h"
#include "level/ConfigReader.h"

#include <fmt/format.h>

using Json = nlohmann::json;

namespace {

// Level numbers and ticket amounts a designer could mean.
constexpr long long kMaxLevel = 100'000;
// Both limits fit a 32-bit int, so the cast in Whole loses nothing.
constexpr long long kMaxTickets = 1'000'000'000;

class Reader : public ConfigReader {
public:
    using ConfigReader::ConfigReader;

    // The key is required, and both bounds are allowed values. With bounds 1 and 100000, the
    // values 1 and 100000 pass while 0, 1.5 and "7" fail.
    int Whole(const Json& entry, const char* key, const std::string& field, long long lowest,
              long long highest) const {
        const Json& value = Required(entry, key, field);
        if (!value.is_number_integer() || value.get<long long>() < lowest ||
            value.get<long long>() > highest)
            Fail(field, fmt::format("expected a whole number from {} to {}", lowest, highest));
        return static_cast<int>(value.get<long long>());
    }

    // Checks one range. The order matters: start and clear must each be valid before they are
    // compared.
    ProgressionConfig Config(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        ProgressionConfig config;
        config.id = String(entry, "id", field + ".id");
        config.start = Whole(entry, "start", field + ".start", 1, kMaxLevel);
        config.clear = Whole(entry, "clear", field + ".clear", 1, kMaxLevel);
        // A range may cover a single level, so start 5 with clear 5 passes, while start 10 with
        // clear 9 is refused.
        if (config.clear < config.start)
            Fail(field + ".clear",
                 fmt::format("{} is before the range's start {}", config.clear, config.start));
        // Zero is accepted, so a range may carry no tickets.
        config.ticked = Whole(entry, "ticked", field + ".ticked", 0, kMaxTickets);
        return config;
    }

    // Ranges keep the order of the file. An empty list is valid and simply gives no level a
    // reward.
    std::shared_ptr<ProgressionConfigAsset> Read(std::string_view text) const {
        const Json root = ParseObject(text);
        const Json& list = Required(root, "progressions", "progressions");
        if (!list.is_array()) Fail("progressions", "expected a list of ranges");
        auto asset = std::make_shared<ProgressionConfigAsset>();
        for (size_t i = 0; i < list.size(); ++i)
            asset->progressions.push_back(Config(list[i], fmt::format("progressions[{}]", i)));
        return asset;
    }
};

} // namespace

// Only the last level of a range counts. For a range from 1 to 5, level 5 gives true and level 3
// gives false. The ticket amount plays no part, so a range with 0 tickets also answers true.
bool ProgressionConfigAsset::HasReward(int level) const {
    for (const ProgressionConfig& config : progressions)
        if (config.clear == level) return true;
    return false;
}

// A failed read is passed on as its own problem, before any parsing.
engine::Result<std::shared_ptr<ProgressionConfigAsset>>
ProgressionConfigAsset::Load(std::string_view relativePath) {
    auto text = ConfigReader::ReadAsset(relativePath);
    if (!text) return text.problem();
    return FromJson(*text, relativePath);
}

// The parsing happens inside Run, which yields either the finished asset or the problem.
engine::Result<std::shared_ptr<ProgressionConfigAsset>>
ProgressionConfigAsset::FromJson(std::string_view text, std::string_view fileName) {
    const Reader reader(fileName);
    return reader.Run<std::shared_ptr<ProgressionConfigAsset>>([&] { return reader.Read(text); });
}

// The static is filled on the first call, and C++ guarantees that this happens once even with
// several threads. Later calls return the same pointer without reading the file.
std::shared_ptr<const ProgressionConfigAsset> ProgressionConfigAsset::Shipped() {
    static const std::shared_ptr<const ProgressionConfigAsset> ranges =
        []() -> std::shared_ptr<const ProgressionConfigAsset> {
        auto loaded = Load();
        if (loaded) return std::move(*loaded);
        engine::Debug::LogError(
            "[ProgressionConfigAsset] The progression ranges cannot be loaded: {}",
            loaded.problem().Text());
        // The failure is kept too: it is logged once, the load is not tried again, and each caller
        // must be ready for null.
        return nullptr;
    }();
    return ranges;
}
