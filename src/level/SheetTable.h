#pragma once
// What XReader and TinyReader share: walking a tab-separated text cell by cell, mapping its header
// onto a record's fields and converting each cell by the field's type. The two readers differ
// only in the `SheetDialect` they pass.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "level/SheetFields.h"
#include "level/SheetNumber.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct SheetDialect {
    // Names the reader in its own lines ("[XReader]").
    const char* tag = "";
    SheetNumberFormat numbers;
    // Floats may carry a trailing sign or parentheses.
    bool anyNumberStyle = false;
    bool readsInt64 = false;
    bool readsFloatLists = false;
    bool logsCustomNames = false;
};

// Bounds that keep a hostile sheet cheap; far above any designer sheet.
struct SheetLimits {
    static constexpr size_t kMaxBytes = size_t{4} << 20;
    static constexpr size_t kMaxRows = 100'000;
    static constexpr size_t kMaxColumns = 1'024;
    // Lines about single cells written per text; the rest are only counted.
    static constexpr int kMaxCellLines = 16;
};

// The log of one read: the readers' own lines about cells, bounded, with one closing line naming
// how many more there were.
class SheetLog {
public:
    explicit SheetLog(const char* tag) : tag_(tag) {}
    ~SheetLog() {
        if (skipped_ > 0)
            engine::Debug::LogWarning("{} {} more lines about cells were left out", tag_, skipped_);
    }
    SheetLog(const SheetLog&) = delete;
    SheetLog& operator=(const SheetLog&) = delete;

    void Warning(std::string text) {
        if (written_++ < SheetLimits::kMaxCellLines)
            engine::Debug::LogWarning(std::move(text));
        else
            ++skipped_;
    }
    // Once per read: the text is beyond a bound and the part past it is set aside.
    void Bound(std::string_view what) {
        engine::Debug::LogWarning("{} {}; the rest is set aside", tag_, what);
    }

private:
    const char* tag_;
    int written_ = 0;
    int skipped_ = 0;
};

namespace sheet {

// Calls cell(text, column) for every cell and row(index) at the end of every row. Cells end at
// `separator`, "\n" or the end of the text; a text ending in "\n" has no empty row after it, and
// an empty line is a row without cells.
// Returns false when a bound stopped the walk.
template <class Cell, class Row>
bool Walk(std::string_view content, char separator, Cell&& cell, Row&& row) {
    size_t start = 0, column = 0, rows = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != separator && c != '\n') continue;
        // A blank line has no cells: its record keeps every default.
        if (c == separator || column > 0 || i > start)
            cell(SheetNumber::Trim(content.substr(start, i - start)), column++);
        start = i + 1;
        if (c == '\n') {
            row(rows++);
            column = 0;
            if (rows >= SheetLimits::kMaxRows && start < content.size()) return false;
        }
    }
    if (!content.empty() && content.back() != '\n') {
        cell(SheetNumber::Trim(content.substr(start)), column);
        row(rows);
    }
    return true;
}

// The parts of `text` between `separator`s, empty ones included.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

inline std::optional<float> Float(std::string_view text, const SheetDialect& dialect) {
    return SheetNumber::ParseFloat(text, dialect.numbers, dialect.anyNumberStyle);
}

// Three numbers separated by ","; a part that does not parse stays 0; zero unless exactly three.
inline engine::Vector3 Vector3(std::string_view text, const SheetDialect& dialect) {
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3) return {};
    return {Float(parts[0], dialect).value_or(0), Float(parts[1], dialect).value_or(0),
            Float(parts[2], dialect).value_or(0)};
}

// One key and its value, as the readers give the pairs of a two-column text.
struct KeyValue {
    std::string key;
    std::string value;
    bool operator==(const KeyValue&) const = default;
};

// One text as a value of type V: text as it is; int and float parsed (0 and a warning when they
// do not); a one-character bool true for "1"; a 3D vector by Vector3. None for other types.
template <class V>
std::optional<V> Value(std::string_view value, const SheetDialect& dialect) {
    if constexpr (std::is_same_v<V, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<V, int>) {
        if (auto parsed = SheetNumber::ParseInt(value)) return *parsed;
        engine::Debug::LogWarning("Parse int fail: val " + std::string(value));
        return 0;
    } else if constexpr (std::is_same_v<V, float>) {
        if (auto parsed = Float(value, dialect)) return *parsed;
        engine::Debug::LogWarning("Parse float fail: val " + std::string(value));
        return 0.f;
    } else if constexpr (std::is_same_v<V, bool>) {
        if (value.size() != 1) return std::nullopt;
        return value == "1";
    } else if constexpr (std::is_same_v<V, engine::Vector3>) {
        return Vector3(value, dialect);
    } else {
        return std::nullopt;
    }
}

// An enumeration value by its member's name (case-sensitive); none for another name.
template <class E>
std::optional<E> EnumValue(std::string_view value,
                           const std::vector<std::pair<std::string_view, E>>& members) {
    for (const auto& [name, member] : members)
        if (name == value) return member;
    return std::nullopt;
}

// Sets `field` of `record` from one cell by the field's type.
template <class T>
void ParseField(T& record, const SheetField<T>& field, std::string_view cell, char listSeparator,
                const SheetDialect& dialect, SheetLog& log) {
    using K = SheetFieldKind;
    if (field.kind == K::Text) {
        record.*std::get<std::string T::*>(field.member) = std::string(cell);
        return;
    }
    if (cell.empty()) return;
    switch (field.kind) {
        case K::Int:
            if (auto value = SheetNumber::ParseInt(cell))
                record.*std::get<int T::*>(field.member) = *value;
            else
                log.Warning("Parse int fail: val " + std::string(cell));
            return;
        case K::Float:
            if (auto value = Float(cell, dialect))
                record.*std::get<float T::*>(field.member) = *value;
            return;
        case K::Bool:
            if (cell.size() == 1) record.*std::get<bool T::*>(field.member) = cell == "1";
            return;
        case K::Vector3:
            if (Split(cell, ',').size() == 3)
                record.*std::get<engine::Vector3 T::*>(field.member) = Vector3(cell, dialect);
            return;
        case K::Enum:
            if (field.setEnum) field.setEnum(record, cell);
            return;
        case K::TextList: {
            auto& list = record.*std::get<std::vector<std::string> T::*>(field.member);
            list.clear();
            for (std::string_view item : Split(cell, listSeparator))
                if (!item.empty()) list.emplace_back(item);
            return;
        }
        case K::IntList: {
            auto& list = record.*std::get<std::vector<int> T::*>(field.member);
            list.clear();
            for (std::string_view item : Split(cell, listSeparator))
                if (auto value = SheetNumber::ParseInt(item)) list.push_back(*value);
            return;
        }
        case K::FloatList: {
            if (!dialect.readsFloatLists) {
                log.Warning("Unsupported type: " + std::string(cell));
                return;
            }
            auto& list = record.*std::get<std::vector<float> T::*>(field.member);
            list.clear();
            for (std::string_view item : Split(cell, listSeparator))
                if (auto value = Float(item, dialect)) list.push_back(*value);
            return;
        }
        case K::Int64:
            if (!dialect.readsInt64) return;
            if (auto value = SheetNumber::ParseInt64(cell))
                record.*std::get<int64_t T::*>(field.member) = *value;
            return;
        case K::OtherList:
            log.Warning("Unsupported type: " + std::string(cell));
            return;
        case K::Text:
        case K::Other:
            return;
    }
}

// Field of each column name: field names first, then custom names (a later field with the same
// custom name replaces the earlier one).
template <class T>
class ColumnMap {
public:
    ColumnMap(const SheetFields<T>& fields, const SheetDialect& dialect) {
        for (const SheetField<T>& field : fields.fields()) {
            byName_.emplace(std::string(SheetNumber::Trim(field.name)), &field);
            if (field.customName.empty()) continue;
            const auto [it, added] = byCustomName_.insert_or_assign(field.customName, &field);
            if (!dialect.logsCustomNames) continue;
            if (added)
                engine::Debug::Log("Add new Field: " + field.name +
                                   " - CustomName: " + field.customName);
            else
                engine::Debug::Log("Dupplicated custome name! Field: " + field.name +
                                   " <---> CustomName: " + field.customName);
        }
    }

    const SheetField<T>* Find(std::string_view column) const {
        if (auto it = byName_.find(column); it != byName_.end()) return it->second;
        if (auto it = byCustomName_.find(column); it != byCustomName_.end()) return it->second;
        return nullptr;
    }

private:
    std::map<std::string, const SheetField<T>*, std::less<>> byName_;
    std::map<std::string, const SheetField<T>*, std::less<>> byCustomName_;
};

// One record per row after the header; none when `content` is empty.
template <class T>
std::optional<std::vector<T>> LoadTable(std::string_view content, char separator,
                                        char listSeparator, const SheetDialect& dialect) {
    if (content.empty()) return std::nullopt;
    SheetLog log(dialect.tag);
    if (content.size() > SheetLimits::kMaxBytes) {
        log.Bound(fmt::format("sheet longer than {} bytes", SheetLimits::kMaxBytes));
        content = content.substr(0, SheetLimits::kMaxBytes);
    }
    const ColumnMap<T> map(T::Fields(), dialect);
    std::vector<const SheetField<T>*> columns;
    bool header = true, tooWide = false;
    std::vector<T> records;
    T record{};
    const bool whole = Walk(
        content, separator,
        [&](std::string_view cell, size_t column) {
            if (header) {
                if (cell.empty()) return;
                if (columns.size() >= SheetLimits::kMaxColumns) {
                    tooWide = true;
                    return;
                }
                columns.push_back(map.Find(cell));
                return;
            }
            if (column >= columns.size()) {
                log.Warning("Songthing wrong, value out of attribute range");
                return;
            }
            if (const SheetField<T>* field = columns[column])
                ParseField(record, *field, cell, listSeparator, dialect, log);
        },
        [&](size_t) {
            if (header) {
                header = false;
                return;
            }
            records.push_back(std::move(record));
            record = T{};
        });
    if (tooWide) log.Bound(fmt::format("header wider than {} columns", SheetLimits::kMaxColumns));
    if (!whole) log.Bound(fmt::format("sheet longer than {} rows", SheetLimits::kMaxRows));
    return records;
}

} // namespace sheet
