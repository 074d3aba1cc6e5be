#include "engine/core/JsonMembers.h"

#include "engine/core/JsonOutline.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

namespace {

template <class J>
Result<J> Parse(std::string_view text, std::string_view source, JsonLimits limits) {
    if constexpr (std::is_same_v<J, nlohmann::json>)
        return ParseJson(text, source, limits);
    else
        return ParseOrderedJson(text, source, limits);
}

} // namespace

template <class J>
Result<JsonMembers<J>> ParseJsonMembers(std::string_view text, std::string_view source,
                                        JsonLimits limits) {
    const std::string where(source);
    Result<J> whole = Parse<J>(text, source, limits);
    if (whole) {
        if (!whole->is_object()) return Problem{where, "not a JSON object"};
        return JsonMembers<J>{std::move(*whole), {}};
    }
    // Size and depth bounds hold for the whole text; only a member's own value may fail below.
    if (text.size() > limits.maxBytes || JsonDepth(text, limits.maxDepth) > limits.maxDepth)
        return whole.problem();
    const auto outline = OutlineJsonObject(text);
    if (!outline.whole) return whole.problem();
    const std::vector<JsonMemberSpan>& members = outline.items;

    // The text again with null for each value that does not parse on its own.
    std::string patched;
    std::vector<std::optional<std::string>> failures(members.size());
    size_t copied = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        auto value = Parse<J>(members[i].value, {}, limits);
        if (value) continue;
        failures[i] = value.problem().what;
        const size_t begin = static_cast<size_t>(members[i].value.data() - text.data());
        patched.append(text.substr(copied, begin - copied)).append("null");
        copied = begin + members[i].value.size();
    }
    patched.append(text.substr(copied));
    Result<J> nulled = Parse<J>(patched, source, limits);
    if (!nulled || !nulled->is_object()) return whole.problem();

    // A repeated name takes its last value, as the parser does: it is dropped when that one failed.
    JsonMembers<J> out{std::move(*nulled), {}};
    std::map<std::string, bool, std::less<>> lastFailed;
    for (size_t i = 0; i < members.size(); ++i) {
        auto key = Parse<J>(members[i].key, {}, limits);
        if (!key || !key->is_string()) return whole.problem();
        std::string name = key->template get<std::string>();
        lastFailed[name] = failures[i].has_value();
        if (failures[i]) out.dropped.push_back({std::move(name), *failures[i]});
    }
    for (const auto& [name, failed] : lastFailed)
        if (failed) out.object.erase(name);
    return out;
}

template Result<JsonMembers<nlohmann::json>>
    ParseJsonMembers<nlohmann::json>(std::string_view, std::string_view, JsonLimits);
template Result<JsonMembers<nlohmann::ordered_json>>
    ParseJsonMembers<nlohmann::ordered_json>(std::string_view, std::string_view, JsonLimits);

} // namespace engine
