/*
 * Ties column names to members in one table, built on the first call and shared by later ones, so
 * that a reader templated on the record can fill it without naming its fields.
 */
#pragma once
// A record with one field of every type the sheet readers convert, for their fuzz targets.

#include "level/SheetFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum class RowKind { Red, Green };

struct SheetRow {
    std::string id;
    int count = 0;
    float ratio = 0;
    bool flag = false;
    engine::Vector3 where;
    // Green has the value 1, so a kind left at its default differs from a zeroed one.
    RowKind kind = RowKind::Green;
    std::vector<std::string> tags;
    std::vector<int> numbers;
    std::vector<float> weights;
    int64_t big = 0;
    std::string note;

    static const SheetFields<SheetRow>& Fields() {
        // Both count and note pass "amount", so two fields share that extra name; "points" is
        // bound to no member, so the record itself has nowhere to keep it.
        static const SheetFields<SheetRow> fields{
            {"id", &SheetRow::id},
            {"count", &SheetRow::count, "amount"},
            {"ratio", &SheetRow::ratio},
            {"flag", &SheetRow::flag},
            {"where", &SheetRow::where},
            SheetField<SheetRow>::Enum("kind", &SheetRow::kind,
                                       {{"Red", RowKind::Red}, {"Green", RowKind::Green}}),
            {"tags", &SheetRow::tags},
            {"numbers", &SheetRow::numbers},
            {"weights", &SheetRow::weights},
            {"big", &SheetRow::big},
            {"points", SheetFieldKind::OtherList},
            {"note", &SheetRow::note, "amount"},
        };
        return fields;
    }
};

} // namespace fuzz
