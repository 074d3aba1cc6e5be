#pragma once
// How each value type of the assets reads and writes JSON, shows as plain text, reads from a
// designer sheet's cell and is named in log lines. A type is a "class type" when its JSON form is
// an object or a list, as records and lists are; text conversion then reads it as JSON.

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "level/XReader.h"
#include "variables/AssetEnums.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirelo::VariableAsset {

using Json = nlohmann::json;

// A problem reading a JSON value; none when it was read.
using JsonProblem = std::optional<std::string>;

template <class T>
struct ValueTraits;

namespace detail {
// A finite float from a JSON number.
JsonProblem ReadFloat(const Json& json, float& out);
JsonProblem ReadFloatMember(const Json& json, const char* key, float& out);
std::string FloatText(float value);
} // namespace detail

template <>
struct ValueTraits<bool> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Boolean"; }
    static Json ToJson(bool v) { return v; }
    static JsonProblem FromJson(const Json& json, bool& out) {
        if (!json.is_boolean()) return "not a boolean";
        out = json.get<bool>();
        return {};
    }
    static std::string Text(bool v) { return v ? "True" : "False"; }
    static std::optional<bool> FromSheet(std::string_view text) {
        return XReader::GetValue<bool>(text);
    }
};

template <>
struct ValueTraits<int> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Int32"; }
    static Json ToJson(int v) { return v; }
    static JsonProblem FromJson(const Json& json, int& out) {
        if (json.is_number_integer()) {
            const auto wide = json.get<int64_t>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                return "integer out of range";
            out = static_cast<int>(wide);
            return {};
        }
        if (json.is_number_unsigned()) return "integer out of range";
        return "not an integer";
    }
    static std::string Text(int v) { return std::to_string(v); }
    static std::optional<int> FromSheet(std::string_view text) {
        return XReader::GetValue<int>(text);
    }
};

template <>
struct ValueTraits<float> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Single"; }
    static Json ToJson(float v) { return std::isfinite(v) ? Json(v) : Json(); }
    static JsonProblem FromJson(const Json& json, float& out) {
        return detail::ReadFloat(json, out);
    }
    static std::string Text(float v) { return detail::FloatText(v); }
    // "." is the decimal separator whatever the device's format.
    static std::optional<float> FromSheet(std::string_view text) {
        return XReader::GetValue<float>(text, SheetNumberFormat::Invariant());
    }
};

template <>
struct ValueTraits<std::string> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "String"; }
    static Json ToJson(const std::string& v) { return v; }
    static JsonProblem FromJson(const Json& json, std::string& out) {
        if (!json.is_string()) return "not a text";
        out = json.get<std::string>();
        return {};
    }
    static std::string Text(const std::string& v) { return v; }
    static std::optional<std::string> FromSheet(std::string_view text) {
        return XReader::GetValue<std::string>(text);
    }
};

template <>
struct ValueTraits<engine::Color> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Color"; }
    static Json ToJson(const engine::Color& v);
    static JsonProblem FromJson(const Json& json, engine::Color& out);
    static std::string Text(const engine::Color& v);
    static std::optional<engine::Color> FromSheet(std::string_view) { return std::nullopt; }
};

template <>
struct ValueTraits<engine::Vector2> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Vector2"; }
    static Json ToJson(const engine::Vector2& v);
    static JsonProblem FromJson(const Json& json, engine::Vector2& out);
    static std::string Text(const engine::Vector2& v);
    static std::optional<engine::Vector2> FromSheet(std::string_view) { return std::nullopt; }
};

template <>
struct ValueTraits<engine::Vector3> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Vector3"; }
    static Json ToJson(const engine::Vector3& v);
    static JsonProblem FromJson(const Json& json, engine::Vector3& out);
    static std::string Text(const engine::Vector3& v);
    // Three numbers separated by ",".
    static std::optional<engine::Vector3> FromSheet(std::string_view text) {
        return XReader::GetValue<engine::Vector3>(text, SheetNumberFormat::Invariant());
    }
};

// A sound clip is named by its clip name; clips are not read from text.
template <>
struct ValueTraits<engine::AudioClipRef> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "AudioClip"; }
    static Json ToJson(const engine::AudioClipRef& v) {
        return v ? Json{{"name", v->name()}} : Json();
    }
    static JsonProblem FromJson(const Json&, engine::AudioClipRef&) {
        return "a sound clip is not read from text";
    }
    static std::string Text(const engine::AudioClipRef& v) { return v ? v->name() : "null"; }
    static std::optional<engine::AudioClipRef> FromSheet(std::string_view) { return std::nullopt; }
};

// Enumerations: a number in JSON, the member's name as text and in sheets.
template <NamedEnum E>
struct ValueTraits<E> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return std::string(EnumInfo<E>::typeName); }
    static Json ToJson(E v) { return static_cast<int>(v); }
    static JsonProblem FromJson(const Json& json, E& out) {
        if (!json.is_number_integer()) return "not an integer";
        auto member = EnumByNumber<E>(json.get<int64_t>());
        if (!member) return "no member of " + TypeName() + " has that number";
        out = *member;
        return {};
    }
    static std::string Text(E v) { return EnumName(v); }
    static std::optional<E> FromSheet(std::string_view text) { return EnumByName<E>(text); }
};

// Lists: a JSON array of the elements' forms. One element that cannot be read fails the list.
template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr bool isClass = true;
    static std::string TypeName() { return "List<" + ValueTraits<T>::TypeName() + ">"; }
    static Json ToJson(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& item : v)
            out.push_back(ValueTraits<T>::ToJson(item));
        return out;
    }
    static JsonProblem FromJson(const Json& json, std::vector<T>& out) {
        if (!json.is_array()) return "not a list";
        std::vector<T> read;
        read.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i)
            if (auto problem = ValueTraits<T>::FromJson(json[i], read.emplace_back()))
                return "[" + std::to_string(i) + "] " + *problem;
        out = std::move(read);
        return {};
    }
    static std::string Text(const std::vector<T>& v) { return ToJson(v).dump(); }
    static std::optional<std::vector<T>> FromSheet(std::string_view) { return std::nullopt; }
};

// Equality for the "same value" check of a write.
template <class T>
bool SameValue(const T& a, const T& b) {
    return a == b;
}

} // namespace Mirelo::VariableAsset
