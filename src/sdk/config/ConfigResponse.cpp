/*
 * Parses the gateway's answer and splits its values by whether they are under test. With configs
 * {a: 1, b: 2} and abTestingFields [b, c], TestingConfigs gives {b: 2} and NonTestConfigs {a: 1};
 * c has no value and appears in neither.
 */
#include "sdk/config/ConfigResponse.h"

#include <algorithm>

namespace Orvane {

Json ConfigResponse::TestingConfigs() const {
    // In the order the answer names the fields; a field named twice is taken once.
    Json out = Json::object();
    if (!configs.is_object()) return out;
    for (const auto& name : abTestingFields) {
        if (out.contains(name)) continue;
        if (auto it = configs.find(name); it != configs.end()) out[name] = *it;
    }
    return out;
}

Json ConfigResponse::NonTestConfigs() const {
    Json out = Json::object();
    for (const auto& [key, value] : configs.items())
        if (std::find(abTestingFields.begin(), abTestingFields.end(), key) == abTestingFields.end())
            out[key] = value;
    return out;
}

std::optional<ConfigResponse> ConfigResponse::Parse(std::string_view text) {
    const auto doc = JsonUtil::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    // From here on a missing or wrongly typed member keeps its empty default instead of failing
    // the whole answer.
    ConfigResponse r;
    if (auto it = doc->find("runningAbTesting"); it != doc->end() && it->is_string())
        r.runningAbTesting = it->get<std::string>();
    if (auto it = doc->find("abTestingFields"); it != doc->end() && it->is_array())
        for (const auto& f : *it)
            if (f.is_string()) r.abTestingFields.push_back(f.get<std::string>());
    // Entries that are not booleans are dropped one by one; the others are kept.
    if (auto it = doc->find("campaignMeta"); it != doc->end() && it->is_object())
        for (const auto& [k, v] : it->items())
            if (v.is_boolean()) r.campaignMeta[k] = v;
    if (auto it = doc->find("configs"); it != doc->end() && it->is_object()) r.configs = *it;
    return r;
}

Json ConfigResponse::ToJson() const {
    // Uses the same keys and types that Parse reads, so the written form can be parsed back.
    return Json{{"runningAbTesting", runningAbTesting},
                {"abTestingFields", abTestingFields},
                {"campaignMeta", campaignMeta},
                {"configs", configs}};
}

} // namespace Orvane
