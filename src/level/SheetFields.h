#pragma once
// How a record type names its fields for the tab-separated sheet readers (XReader, TinyReader):
// a table of (field name, member, optional custom column name). The readers map a header row onto
// it and convert each cell by the member's type.
//
//   const SheetFields<Row>& Row::Fields() {
//       static const SheetFields<Row> fields{{"id", &Row::id}, {"count", &Row::count, "amount"}};
//       return fields;
//   }

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

enum class SheetFieldKind {
    Text,
    Int,
    Float,
    Bool,
    Vector3,
    Enum,
    TextList,
    IntList,
    FloatList,
    Int64,
    // A list of an element type no reader converts.
    OtherList,
    // Any other type: never set from a sheet.
    Other,
};

template <class T>
struct SheetField {
    using Member = std::variant<std::monostate, std::string T::*, int T::*, float T::*, bool T::*,
                                engine::Vector3 T::*, std::vector<std::string> T::*,
                                std::vector<int> T::*, std::vector<float> T::*, int64_t T::*>;
    // Sets an enumeration member from a member name; false when no member has that name.
    using SetEnum = std::function<bool(T&, std::string_view)>;

    std::string name;
    SheetFieldKind kind = SheetFieldKind::Other;
    Member member;
    SetEnum setEnum;
    // A second column name the field answers to; empty for none.
    std::string customName;

    SheetField(std::string n, std::string T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Text), member(m), customName(std::move(custom)) {
    }
    SheetField(std::string n, int T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Int), member(m), customName(std::move(custom)) {}
    SheetField(std::string n, float T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Float), member(m),
          customName(std::move(custom)) {}
    SheetField(std::string n, bool T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Bool), member(m), customName(std::move(custom)) {
    }
    SheetField(std::string n, engine::Vector3 T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Vector3), member(m),
          customName(std::move(custom)) {}
    SheetField(std::string n, std::vector<std::string> T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::TextList), member(m),
          customName(std::move(custom)) {}
    SheetField(std::string n, std::vector<int> T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::IntList), member(m),
          customName(std::move(custom)) {}
    SheetField(std::string n, std::vector<float> T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::FloatList), member(m),
          customName(std::move(custom)) {}
    SheetField(std::string n, int64_t T::*m, std::string custom = {})
        : name(std::move(n)), kind(SheetFieldKind::Int64), member(m),
          customName(std::move(custom)) {}
    // A field the readers cannot set (OtherList or Other).
    SheetField(std::string n, SheetFieldKind k, std::string custom = {})
        : name(std::move(n)), kind(k), customName(std::move(custom)) {}

    // An enumeration field: `members` names each value.
    template <class E>
    static SheetField Enum(std::string n, E T::*m,
                           std::vector<std::pair<std::string_view, E>> members,
                           std::string custom = {}) {
        SheetField field(std::move(n), SheetFieldKind::Enum, std::move(custom));
        field.setEnum = [m, members = std::move(members)](T& record, std::string_view text) {
            for (const auto& [memberName, value] : members)
                if (memberName == text) {
                    record.*m = value;
                    return true;
                }
            return false;
        };
        return field;
    }
};

template <class T>
class SheetFields {
public:
    SheetFields(std::initializer_list<SheetField<T>> fields) : fields_(fields) {}
    explicit SheetFields(std::vector<SheetField<T>> fields) : fields_(std::move(fields)) {}

    const std::vector<SheetField<T>>& fields() const { return fields_; }

private:
    std::vector<SheetField<T>> fields_;
};
