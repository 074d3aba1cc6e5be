#include "gameplay/boosters/BoosterConfig.h"

#include "engine/core/Assets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::json;

namespace {

// Reads one asset, naming the file and the dotted field in every error.
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    [[noreturn]] void Fail(std::string_view field, std::string_view reason) const {
        throw ConfigError(fmt::format("{}: {}: {}", file_, field, reason));
    }

    std::string String(const Json& entry, const char* key, const std::string& field) const {
        if (!entry.contains(key)) Fail(field, "missing");
        const Json& value = entry.at(key);
        if (!value.is_string()) Fail(field, "expected a text");
        return value.get<std::string>();
    }

    BoosterConfig Config(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        BoosterConfig config;
        config.id = String(entry, "id", field + ".id");
        const auto& ids = BoosterConfig::BoosterIds;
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
        if (!entry.contains("prices")) Fail(pricesField, "missing");
        const Json& prices = entry.at("prices");
        if (!prices.is_array() || prices.empty())
            Fail(pricesField, "expected a list of at least one price");
        for (size_t i = 0; i < prices.size(); ++i) {
            if (!prices[i].is_number_integer() || prices[i].get<long long>() < 0 ||
                prices[i].get<long long>() > 1'000'000'000)
                Fail(fmt::format("{}[{}]", pricesField, i), "expected a whole number of tickets");
            config.prices.push_back(prices[i].get<int>());
        }
        return config;
    }

private:
    std::string_view file_;
};

} // namespace

const BoosterConfig* BoosterConfigAsset::GetBoosterConfig(std::string_view id) const {
    for (const BoosterConfig& config : configs)
        if (config.id == id) return &config;
    return nullptr;
}

std::shared_ptr<BoosterConfigAsset> BoosterConfigAsset::Load(std::string_view relativePath) {
    const auto text = engine::Assets::ReadText(relativePath);
    if (!text) throw ConfigError(fmt::format("{}: cannot be read", relativePath));
    return FromJson(*text, relativePath);
}

std::shared_ptr<BoosterConfigAsset> BoosterConfigAsset::FromJson(std::string_view text,
                                                                 std::string_view fileName) {
    const Reader reader(fileName);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        reader.Fail("(document)", fmt::format("not valid JSON ({})", e.what()));
    }
    if (!root.is_object()) reader.Fail("(document)", "expected an object");
    if (!root.contains("configs")) reader.Fail("configs", "missing");
    const Json& configs = root.at("configs");
    if (!configs.is_array()) reader.Fail("configs", "expected a list of boosters");
    auto asset = std::make_shared<BoosterConfigAsset>();
    for (size_t i = 0; i < configs.size(); ++i)
        asset->configs.push_back(reader.Config(configs[i], fmt::format("configs[{}]", i)));
    return asset;
}
