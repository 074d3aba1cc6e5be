#include "sdk/core/DataFileReader.h"

#include "sdk/core/JsonUtil.h"

#include <fmt/format.h>

namespace Orvane {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The stored form of a value: a string is already the value's JSON text, anything else (written by
// hand) is kept as its own JSON text.
std::string StoredText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : JsonUtil::Dump(value);
}

// Walks the top level of an object by hand so that one bad entry costs only itself.
class Salvage {
public:
    explicit Salvage(std::string_view text) : text_(text) {}

    void Run(DataFileContents& out) {
        SkipSpace();
        if (!Take('{')) return;
        for (;;) {
            SkipSpace();
            if (AtEnd() || Take('}')) return;
            const size_t keyStart = at_;
            if (!Take('"') || !SkipStringRest()) return;
            const auto key = JsonUtil::Parse(text_.substr(keyStart, at_ - keyStart));
            SkipSpace();
            if (!Take(':')) return;
            const size_t valueStart = at_;
            const bool ended = SkipValue();
            const std::string_view valueText = text_.substr(valueStart, at_ - valueStart);
            if (!ended) return; // cut off inside the value
            const auto value = JsonUtil::Parse(valueText);
            if (key && key->is_string() && value && !value->is_null())
                out.entries.emplace_back(key->get<std::string>(), StoredText(*value));
            if (!Take(',')) return;
        }
    }

private:
    bool AtEnd() const { return at_ >= text_.size(); }
    bool Take(char c) {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[at_]))
            ++at_;
    }
    // Past the closing quote of a string whose opening quote was taken.
    bool SkipStringRest() {
        while (!AtEnd()) {
            const char c = text_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '"')
                return true;
        }
        return false;
    }
    // To the ',' or '}' that ends a value of the object; false when the text ends first.
    bool SkipValue() {
        size_t depth = 0;
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                if (!SkipStringRest()) return false;
                continue;
            }
            if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth == 0) return c == '}';
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++at_;
        }
        return false;
    }

    std::string_view text_;
    size_t at_ = 0;
};

} // namespace

DataFileContents ReadDataFile(std::string_view text) {
    DataFileContents out;
    auto whole = engine::ParseOrderedJson(text);
    if (whole && whole->is_object()) {
        for (const auto& [key, value] : whole->items())
            if (!value.is_null()) out.entries.emplace_back(key, StoredText(value));
        return out;
    }
    if (whole) {
        out.problems.push_back(fmt::format("a JSON {}, not an object", whole->type_name()));
        return out;
    }
    out.problems.push_back(text.empty() ? std::string("empty") : whole.problem().what);
    Salvage(text).Run(out);
    return out;
}

} // namespace Orvane
