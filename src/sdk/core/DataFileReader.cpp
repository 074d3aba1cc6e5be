#include "sdk/core/DataFileReader.h"

#include "engine/core/JsonOutline.h"
#include "sdk/core/JsonUtil.h"

#include <fmt/format.h>

namespace Orvane {

namespace {

// The stored form of a value: a string is already the value's JSON text, anything else (written by
// hand) is kept as its own JSON text.
std::string StoredText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : JsonUtil::Dump(value);
}

// What an object that does not read whole still gives: the entries before the place where it stops
// being an object (a cut), less those whose own value does not read.
void Salvage(std::string_view text, DataFileContents& out) {
    for (const engine::JsonMemberSpan& member : engine::OutlineJsonObject(text).items) {
        const auto key = JsonUtil::Parse(member.key);
        const auto value = JsonUtil::Parse(member.value);
        if (key && key->is_string() && value && !value->is_null())
            out.entries.emplace_back(key->get<std::string>(), StoredText(*value));
    }
}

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
    Salvage(text, out);
    return out;
}

} // namespace Orvane
