#pragma once
// The older twin of XReader, used for the card-reward sheet: the same tables by header, but floats
// in the invariant format with every number style, lists always split at ",", 64-bit integers
// read and lists of floats not, and key/value pairs as a list without the empty ones. A record
// type declares its fields with SheetFields, whose optional third argument is a field's custom
// column name (its TinyName); see level/SheetFields.h.

#include "engine/core/Math.h"
#include "level/SheetFields.h"
#include "level/SheetTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TinyReader {
public:
    static constexpr char EndLine = '\n';

    using KeyValue = sheet::KeyValue;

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
        return sheet::Value<V>(value, Dialect());
    }

    template <class E>
    static std::optional<E> GetValue(std::string_view value,
                                     const std::vector<std::pair<std::string_view, E>>& members) {
        return sheet::EnumValue(value, members);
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
