#pragma once
// Reads tab-separated designer sheets into records: key/value settings for the variable assets,
// whole tables by header, and one record written one field per line. Floats are read in the
// device's number format (the C library's numeric locale unless a format is given). A record type
// declares its fields with SheetFields, whose optional third argument is a field's custom column
// name (its XName); see level/SheetFields.h.

#include "engine/core/Math.h"
#include "level/SheetFields.h"
#include "level/SheetNumber.h"
#include "level/SheetTable.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class XReader {
public:
    static constexpr char EndLine = '\n';

    using KeyValue = sheet::KeyValue;

    // The pairs of a two-column text, one per line in order (blank lines as empty pairs), made as
    // they are asked for. Characters before a line's first delimiter are the key, the rest the
    // value without further delimiters; both trimmed.
    class HorizontalData {
    public:
        class iterator {
        public:
            using value_type = KeyValue;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            const KeyValue& operator*() const { return current_; }
            const KeyValue* operator->() const { return &current_; }
            iterator& operator++() {
                Next();
                return *this;
            }
            void operator++(int) { Next(); }
            bool operator==(std::default_sentinel_t) const { return done_; }

        private:
            friend class HorizontalData;
            iterator(std::string_view text, char delimiter);
            void Next();
            std::string_view text_;
            size_t position_ = 0;
            char delimiter_ = '\t';
            KeyValue current_;
            bool done_ = true;
        };

        HorizontalData(std::string_view text, char delimiter)
            : text_(text), delimiter_(delimiter) {}
        iterator begin() const { return {text_, delimiter_}; }
        std::default_sentinel_t end() const { return {}; }

    private:
        std::string_view text_;
        char delimiter_;
    };

    // The text must outlive the sequence.
    static HorizontalData GetHorizontalData(std::string_view csv, char Delimiter) {
        return {csv, Delimiter};
    }

    // One record per row after the header row; none when `content` is empty.
    template <class T>
    static std::optional<std::vector<T>>
    Load(std::string_view content, char separateChar, char separateCharList,
         SheetNumberFormat numbers = SheetNumberFormat::Device()) {
        return sheet::LoadTable<T>(content, separateChar, separateCharList, Dialect(numbers));
    }

    // One record whose fields are given one per line as name, separator, value; a last line
    // without a line end is not read.
    template <class T>
    static T LoadVerticleData(std::string_view content, char separateChar,
                              SheetNumberFormat numbers = SheetNumberFormat::Device()) {
        T record{};
        const SheetDialect dialect = Dialect(numbers);
        SheetLog log(dialect.tag);
        if (content.size() > SheetLimits::kMaxBytes) {
            log.Bound(fmt::format("text longer than {} bytes", SheetLimits::kMaxBytes));
            content = content.substr(0, SheetLimits::kMaxBytes);
        }
        size_t start = 0;
        for (size_t end = content.find(EndLine); end != std::string_view::npos;
             start = end + 1, end = content.find(EndLine, start)) {
            const std::string_view line = content.substr(start, end - start);
            const size_t split = line.find(separateChar);
            const std::string_view name = line.substr(0, split);
            const std::string_view value =
                split == std::string_view::npos ? std::string_view() : line.substr(split + 1);
            for (const SheetField<T>& field : T::Fields().fields())
                if (field.name == name) {
                    sheet::ParseField(record, field, value, ',', dialect, log);
                    break;
                }
        }
        return record;
    }

    // One text as a value of type V: text as it is; int and float parsed (0 and a warning when
    // they do not); a one-character bool true for "1"; a 3D vector by GetVector3. None for other
    // types.
    template <class V>
    static std::optional<V> GetValue(std::string_view value,
                                     SheetNumberFormat numbers = SheetNumberFormat::Device()) {
        return sheet::Value<V>(value, Dialect(numbers));
    }

    // An enumeration value by its member's name (case-sensitive); none for another name.
    template <class E>
    static std::optional<E> GetValue(std::string_view value,
                                     const std::vector<std::pair<std::string_view, E>>& members) {
        return sheet::EnumValue(value, members);
    }

    // Three numbers separated by ","; a part that does not parse stays 0; zero unless there are
    // exactly three parts.
    static engine::Vector3 GetVector3(std::string_view value,
                                      SheetNumberFormat numbers = SheetNumberFormat::Device()) {
        return sheet::Vector3(value, Dialect(numbers));
    }

private:
    static SheetDialect Dialect(SheetNumberFormat numbers) {
        SheetDialect dialect;
        dialect.tag = "[XReader]";
        dialect.numbers = numbers;
        dialect.readsFloatLists = true;
        dialect.logsCustomNames = true;
        return dialect;
    }
};
