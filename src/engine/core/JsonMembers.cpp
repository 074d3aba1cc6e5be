#include "engine/core/JsonMembers.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// The end of the JSON text string opening at `at`, just past its closing quote.
std::optional<size_t> StringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::nullopt;
}

// The end of the one value starting at `at`: past its matching bracket, its closing quote, or
// the last character of a bare word or number. None when its brackets do not match.
std::optional<size_t> ValueEnd(std::string_view text, size_t at) {
    if (at >= text.size()) return std::nullopt;
    const char first = text[at];
    if (first == '"') return StringEnd(text, at);
    if (first != '[' && first != '{') {
        size_t end = at;
        while (end < text.size() && !IsSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
               text[end] != ']')
            ++end;
        if (end == at) return std::nullopt;
        return end;
    }
    std::string open;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const auto end = StringEnd(text, i);
            if (!end) return std::nullopt;
            i = *end - 1;
        } else if (c == '[' || c == '{') {
            open.push_back(c);
        } else if (c == ']' || c == '}') {
            if (open.back() != (c == ']' ? '[' : '{')) return std::nullopt;
            open.pop_back();
            if (open.empty()) return i + 1;
        }
    }
    return std::nullopt;
}

struct Member {
    size_t keyBegin, keyEnd;     // the quoted name
    size_t valueBegin, valueEnd; // the value, without the spaces around it
};

// The members of the object `text`, or none when its outline is not one.
std::optional<std::vector<Member>> Outline(std::string_view text) {
    std::vector<Member> members;
    size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    at = SkipSpace(text, at + 1);
    if (at < text.size() && text[at] == '}') return members;
    for (;;) {
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        const auto keyEnd = StringEnd(text, at);
        if (!keyEnd) return std::nullopt;
        const size_t keyBegin = at;
        at = SkipSpace(text, *keyEnd);
        if (at >= text.size() || text[at] != ':') return std::nullopt;
        const size_t begin = SkipSpace(text, at + 1);
        const auto end = ValueEnd(text, begin);
        if (!end) return std::nullopt;
        members.push_back({keyBegin, *keyEnd, begin, *end});
        at = SkipSpace(text, *end);
        if (at >= text.size() || (text[at] != ',' && text[at] != '}')) return std::nullopt;
        if (text[at] == '}') return members;
        at = SkipSpace(text, at + 1);
    }
}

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
    const auto members = Outline(text);
    if (!members) return whole.problem();

    // The text again with null for each value that does not parse on its own.
    std::string patched;
    std::vector<std::optional<std::string>> failures(members->size());
    size_t copied = 0;
    for (size_t i = 0; i < members->size(); ++i) {
        const Member& m = (*members)[i];
        auto value = Parse<J>(text.substr(m.valueBegin, m.valueEnd - m.valueBegin), {}, limits);
        if (value) continue;
        failures[i] = value.problem().what;
        patched.append(text.substr(copied, m.valueBegin - copied)).append("null");
        copied = m.valueEnd;
    }
    patched.append(text.substr(copied));
    Result<J> outline = Parse<J>(patched, source, limits);
    if (!outline || !outline->is_object()) return whole.problem();

    // A repeated name takes its last value, as the parser does: it is dropped when that one failed.
    JsonMembers<J> out{std::move(*outline), {}};
    std::map<std::string, bool, std::less<>> lastFailed;
    for (size_t i = 0; i < members->size(); ++i) {
        const Member& m = (*members)[i];
        auto key = Parse<J>(text.substr(m.keyBegin, m.keyEnd - m.keyBegin), {}, limits);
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
