#pragma once
// The older twin of XReader, used for the card-reward sheet: the same tables by header, but floats
// in the invariant format with every number style, lists always split at ",", 64-bit integers
// read and lists of floats not, and key/value pairs as a list without the empty ones. A record
// type declares its fields with SheetFields (the optional third argument of a field is its custom
// column name); see level/SheetFields.h.

#include "engine/core/Math.h"
#include "level/SheetFields.h"
#include "level/SheetNumber.h"
#include "level/SheetTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TinyReader {
public:
    static constexpr char EndLine = '\n';

    struct KeyValue {
        std::string key;
        std::string value;
        bool operator==(const KeyValue&) const = default;
    };

    // The pairs of a two-column text whose key and value are both non-empty, in order.
    static std::vector<KeyValue> GetHorizontalData(std::string_view csv, char Delimiter);

    // One record per row after the header row; none when `content` is empty.
    template <class T>
    static std::optional<std::vector<T>> Load(std::string_view content, char separateChar = '\t') {
        return sheet::LoadTable<T>(content, separateChar, ',', Dialect());
    }

    // As XReader::GetValue, with floats in the invariant format.
    template <class V>
    static std::optional<V> GetValue(std::string_view value) {
        if constexpr (std::is_same_v<V, std::string>) {
            return std::string(value);
        } else if constexpr (std::is_same_v<V, int>) {
            if (auto parsed = SheetNumber::ParseInt(value)) return *parsed;
            engine::Debug::LogWarning("Parse int fail: val " + std::string(value));
            return 0;
        } else if constexpr (std::is_same_v<V, float>) {
            if (auto parsed = sheet::Float(value, Dialect())) return *parsed;
            engine::Debug::LogWarning("Parse float fail: val " + std::string(value));
            return 0.f;
        } else if constexpr (std::is_same_v<V, bool>) {
            if (value.size() != 1) return std::nullopt;
            return value == "1";
        } else if constexpr (std::is_same_v<V, engine::Vector3>) {
            return GetVector3(value);
        } else {
            return std::nullopt;
        }
    }

    template <class E>
    static std::optional<E> GetValue(std::string_view value,
                                     const std::vector<std::pair<std::string_view, E>>& members) {
        for (const auto& [name, member] : members)
            if (name == value) return member;
        return std::nullopt;
    }

    static engine::Vector3 GetVector3(std::string_view value) {
        return sheet::Vector3(value, Dialect());
    }

private:
    static SheetDialect Dialect() {
        SheetDialect dialect;
        dialect.tag = "[TinyReader]";
        dialect.numbers = SheetNumberFormat::Invariant();
        dialect.anyNumberStyle = true;
        dialect.readsInt64 = true;
        return dialect;
    }
};
