#include "engine/core/JsonOutline.h"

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

// Just past the closing quote of the JSON string opening at `at`.
std::optional<size_t> StringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::nullopt;
}

// Walks the items of the container opening at the first non-space character, which must be
// `open`; `item(at)` reads one item starting at `at` and gives its end, or none to stop.
template <class Span, class ReadItem>
JsonOutline<Span> Outline(std::string_view text, char open, char close, ReadItem item) {
    JsonOutline<Span> out;
    size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != open) return out;
    at = SkipSpace(text, at + 1);
    if (at < text.size() && text[at] == close) {
        out.whole = SkipSpace(text, at + 1) == text.size();
        return out;
    }
    for (;;) {
        const auto end = item(at, out.items);
        if (!end) return out;
        at = SkipSpace(text, *end);
        if (at >= text.size() || (text[at] != ',' && text[at] != close)) return out;
        if (text[at] == close) {
            out.whole = SkipSpace(text, at + 1) == text.size();
            return out;
        }
        at = SkipSpace(text, at + 1);
    }
}

} // namespace

std::optional<size_t> JsonValueEnd(std::string_view text, size_t at) {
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
    // Brackets are counted, not matched: a value whose brackets pair up wrongly still ends where
    // its depth returns to zero, and fails when it is parsed on its own.
    size_t depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const auto end = StringEnd(text, i);
            if (!end) return std::nullopt;
            i = *end - 1;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return std::nullopt;
}

JsonOutline<JsonMemberSpan> OutlineJsonObject(std::string_view text) {
    return Outline<JsonMemberSpan>(
        text, '{', '}',
        [text](size_t at, std::vector<JsonMemberSpan>& items) -> std::optional<size_t> {
            if (at >= text.size() || text[at] != '"') return std::nullopt;
            const auto keyEnd = StringEnd(text, at);
            if (!keyEnd) return std::nullopt;
            const size_t colon = SkipSpace(text, *keyEnd);
            if (colon >= text.size() || text[colon] != ':') return std::nullopt;
            const size_t begin = SkipSpace(text, colon + 1);
            const auto end = JsonValueEnd(text, begin);
            if (!end) return std::nullopt;
            items.push_back({text.substr(at, *keyEnd - at), text.substr(begin, *end - begin)});
            return end;
        });
}

JsonOutline<std::string_view> OutlineJsonArray(std::string_view text) {
    return Outline<std::string_view>(
        text, '[', ']',
        [text](size_t at, std::vector<std::string_view>& items) -> std::optional<size_t> {
            const auto end = JsonValueEnd(text, at);
            if (end) items.push_back(text.substr(at, *end - at));
            return end;
        });
}

} // namespace engine
