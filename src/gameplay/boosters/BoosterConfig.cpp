/*
 * Parses the booster catalogue from JSON text into BoosterConfig records and gives up on the whole
 * catalogue at the first field that breaks a rule. Load fetches the text and passes it to
 * FromJson, which runs a Reader made with the file name. The Reader walks the list and checks one
 * entry at a time, and the lines after a check use the value as already proven.
 */
#include "gameplay/boosters/BoosterConfig.h"

#include "engine/core/Assets.h"
#include "level/ConfigReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::json;

namespace {

// Reads the booster catalogue, naming the file and the dotted field in every error.
class Reader : public ConfigReader {
public:
    using ConfigReader::ConfigReader;

    BoosterConfig Config(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        BoosterConfig config;
        config.id = String(entry, "id", field + ".id");
        const auto& ids = BoosterConfig::BoosterIds;
        // An id outside BoosterIds is refused, but a repeated one is not; lookups then settle on
        // the earlier entry.
        if (std::find(ids.begin(), ids.end(), config.id) == ids.end())
            Fail(field + ".id",
                 fmt::format("\"{}\" is not one of {}", config.id, fmt::join(ids, ", ")));
        config.description = String(entry, "description", field + ".description");
        config.tutotialDescription =
            String(entry, "tutotialDescription", field + ".tutotialDescription");
        config.iconName = String(entry, "icon", field + ".icon");
        config.icon = engine::Sprites::Get(config.iconName);
        if (!config.icon)
            Fail(field + ".icon", fmt::format("no sprite named \"{}\"", config.iconName));

        const std::string pricesField = field + ".prices";
        const Json& prices = Required(entry, "prices", pricesField);
        if (!prices.is_array() || prices.empty())
            Fail(pricesField, "expected a list of at least one price");
        for (size_t i = 0; i < prices.size(); ++i) {
            // The type test must come first, because reading text as a number would throw the JSON
            // library's own error. The range is tested as long long, so 3000000000 is refused here
            // instead of being cut down to an int below. Zero is a valid price, while 5.0 is
            // refused as a non-integer.
            if (!prices[i].is_number_integer() || prices[i].get<long long>() < 0 ||
                prices[i].get<long long>() > 1'000'000'000)
                Fail(fmt::format("{}[{}]", pricesField, i), "expected a whole number of tickets");
            config.prices.push_back(prices[i].get<int>());
        }
        return config;
    }

    std::shared_ptr<BoosterConfigAsset> Read(std::string_view text) const {
        const Json root = ParseObject(text);
        const Json& configs = Required(root, "configs", "configs");
        if (!configs.is_array()) Fail("configs", "expected a list of boosters");
        auto asset = std::make_shared<BoosterConfigAsset>();
        // The index becomes part of the error path: a bad first price in the third booster is
        // reported at "configs[2].prices[0]". An empty list gives an empty catalogue.
        for (size_t i = 0; i < configs.size(); ++i)
            asset->configs.push_back(Config(configs[i], fmt::format("configs[{}]", i)));
        return asset;
    }
};

} // namespace

// The pointer leads into configs, so it holds only while the asset lives and that vector is left
// unchanged.
const BoosterConfig* BoosterConfigAsset::GetBoosterConfig(std::string_view id) const {
    for (const BoosterConfig& config : configs)
        if (config.id == id) return &config;
    return nullptr;
}

engine::Result<std::shared_ptr<BoosterConfigAsset>>
BoosterConfigAsset::Load(std::string_view relativePath) {
    auto text = ConfigReader::ReadAsset(relativePath);
    if (!text) return text.problem();
    return FromJson(*text, relativePath);
}

engine::Result<std::shared_ptr<BoosterConfigAsset>>
BoosterConfigAsset::FromJson(std::string_view text, std::string_view fileName) {
    const Reader reader(fileName);
    return reader.Run<std::shared_ptr<BoosterConfigAsset>>([&] { return reader.Read(text); });
}
