/*
 * Reads and writes several value assets as JSON or plain text, and picks the text that belongs to
 * a platform. The bool and float assets pass what they parsed to their own Value setter, so text
 * that does not parse leaves the value unchanged. The Color2 and LoaderInfo readers fill a copy
 * and assign it only once the fields present have been read, returning a problem text otherwise.
 */
#include "variables/ValueAssets.h"

#include <cctype>

namespace Mirelo::VariableAsset {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads `b` for the full length of `a`. The casts
    // keep negative chars out of std::tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

void BoolAsset::FromJson(std::string_view json) {
    std::string_view text = SheetNumber::Trim(json);
    // The same word inside a JSON text, as a config's JSON holds it.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    // TRUE and a quoted "true" both set true; other text, such as 1, changes nothing.
    if (EqualsIgnoreCase(text, "True"))
        Value(true);
    else if (EqualsIgnoreCase(text, "False"))
        Value(false);
}

std::string BoolAsset::ToJson() {
    if (!_inited) Init();
    // `_current` is read directly while playing in runtime mode, so Init has to come first.
    const bool now = isPlaying() && mode == AssetMode::Runtime ? _current : Value();
    return now ? "True" : "False";
}

void FloatAsset::FromJson(std::string_view json) {
    auto parsed =
        SheetNumber::ParseFloat(SheetNumber::Trim(json), SheetNumberFormat::Invariant(), false);
    if (!parsed) {
        engine::Debug::LogWarning("Parse error: " + BoundedQuote(json));
        return;
    }
    Value(*parsed);
}

Json ValueTraits<Color2>::ToJson(const Color2& v) {
    return Json{{"Top", ValueTraits<engine::Color>::ToJson(v.Top)},
                {"Bottom", ValueTraits<engine::Color>::ToJson(v.Bottom)}};
}

JsonProblem ValueTraits<Color2>::FromJson(const Json& json, Color2& out) {
    if (!json.is_object()) return "not an object";
    Color2 read = out;
    // A missing member keeps its old colour: an object with only Bottom leaves Top as it was.
    for (auto [key, field] : {std::pair{"Top", &Color2::Top}, std::pair{"Bottom", &Color2::Bottom}})
        if (auto found = json.find(key); found != json.end())
            if (auto problem = ValueTraits<engine::Color>::FromJson(*found, read.*field))
                return std::string(key) + " " + *problem;
    out = read;
    return {};
}

Json ValueTraits<LoaderInfo>::ToJson(const LoaderInfo& v) {
    // Without a progress asset this is null, which FromJson skips.
    Json progress = v.progress ? ValueTraits<float>::ToJson(v.progress->Value()) : Json();
    return Json{{"progress", progress}, {"status", static_cast<int>(v.status)}, {"error", v.error}};
}

JsonProblem ValueTraits<LoaderInfo>::FromJson(const Json& json, LoaderInfo& out) {
    if (!json.is_object()) return "not an object";
    LoaderInfo read = out;
    std::optional<float> progress;
    if (auto found = json.find("progress"); found != json.end() && !found->is_null()) {
        float value = 0;
        if (auto problem = detail::ReadFloat(*found, value)) return "progress " + *problem;
        progress = value;
    }
    if (auto found = json.find("status"); found != json.end())
        if (auto problem = ValueTraits<LoaderState>::FromJson(*found, read.status))
            return "status " + *problem;
    if (auto found = json.find("error"); found != json.end())
        if (auto problem = ValueTraits<std::string>::FromJson(*found, read.error))
            return "error " + *problem;
    // Written last because `read` points to the same progress asset as `out`: an earlier write
    // would stick even if status or error then failed. With no asset the number is dropped.
    if (progress && read.progress) read.progress->Value(*progress);
    out = std::move(read);
    return {};
}

std::string& PlatformStringAsset::PlatformValue() {
    switch (platform) {
        case BuildPlatform::Android:
            return android_Value;
        case BuildPlatform::iOS:
            return iOS_Value;
        case BuildPlatform::Desktop:
            break;
    }
    return default_Value;
}

const std::string& PlatformStringAsset::Value() {
    if (!_inited) Init();
    return PlatformValue();
}

void PlatformStringAsset::Value(const std::string& v) {
    if (!_inited) Init();
    std::string& target = PlatformValue();
    // With ShouldCheckChange off, writing the same text still triggers a change.
    if (ShouldCheckChange && v == target) return;
    target = v;
    TriggerChange();
}

} // namespace Mirelo::VariableAsset
