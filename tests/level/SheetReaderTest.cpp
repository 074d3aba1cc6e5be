/*
 * Feeds small tab-separated sheets to XReader and TinyReader and compares both the records they
 * return and the exact lines they log. A table of sheets drives one parameterised test: Cases()
 * turns a shared sheet into one case per reader and adds those where the readers differ. Each
 * loaded Row goes through Describe, which prints just the fields that left their defaults, so an
 * expectation is a short string. The later tests call the readers directly for name clashes, key
 * and value pairs, single values and the limits on log lines and rows. Both fixtures capture the
 * log afresh for each test.
 */
#include "engine/core/Log.h"
#include "level/TinyReader.h"
#include "level/XReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Kind { Red, Green };

// A record with one field of every type the readers know, each with a default a cell can be told
// apart from.
struct Row {
    // These defaults are neither empty nor zero, so a cell that writes an empty text or a 0 shows
    // up in Describe.
    std::string id = "none";
    int count = -1;
    float ratio = -1;
    bool flag = true;
    Vector3 where{9, 9, 9};
    Kind kind = Kind::Green;
    std::vector<std::string> tags;
    std::vector<int> numbers;
    std::vector<float> weights;
    int64_t big = -1;
    // Bound below by kind alone, without a member pointer, so a reader has nowhere to put a value.
    // Describe leaves it out, and the points case checks the logged line instead.
    std::vector<Vector3> points;
    std::string note;

    static const SheetFields<Row>& Fields() {
        // Built once on the first call, so the returned reference stays valid for the whole run.
        // The first entry of a field is the header it answers to, unless a third one replaces it:
        // note is filled from a column headed memo.
        static const SheetFields<Row> fields{
            {"id", &Row::id},
            {"count", &Row::count},
            {"ratio", &Row::ratio},
            {"flag", &Row::flag},
            {"where", &Row::where},
            SheetField<Row>::Enum("kind", &Row::kind, {{"Red", Kind::Red}, {"Green", Kind::Green}}),
            {"tags", &Row::tags},
            {"numbers", &Row::numbers},
            {"weights", &Row::weights},
            {"big", &Row::big},
            {"points", SheetFieldKind::OtherList},
            {"note", &Row::note, "memo"},
        };
        return fields;
    }
};

// Two fields under one custom name: the later one takes the column.
struct Clash {
    std::string first, second;
    static const SheetFields<Clash>& Fields() {
        static const SheetFields<Clash> fields{{"first", &Clash::first, "same"},
                                               {"second", &Clash::second, "same"}};
        return fields;
    }
};

// The fields that differ from a fresh Row: "{id:A count:2}".
std::string Describe(const Row& r) {
    // A cell that writes the default looks the same as one that was skipped. In the flag sheet
    // both "true" and "1" give "{}", the first because it is left alone, the second because it
    // writes the true already there.
    const Row d;
    std::vector<std::string> parts;
    if (r.id != d.id) parts.push_back("id:" + r.id);
    if (r.count != d.count) parts.push_back(fmt::format("count:{}", r.count));
    if (r.ratio != d.ratio) parts.push_back(fmt::format("ratio:{}", r.ratio));
    if (r.flag != d.flag) parts.push_back(fmt::format("flag:{}", r.flag));
    if (!(r.where == d.where))
        parts.push_back(fmt::format("where:{},{},{}", r.where.x, r.where.y, r.where.z));
    // Kind has two values and Green is the default, so a difference can only mean Red. A third
    // enumerator would need its own text here.
    if (r.kind != d.kind) parts.push_back("kind:Red");
    if (!r.tags.empty()) parts.push_back(fmt::format("tags:{}", fmt::join(r.tags, "|")));
    if (!r.numbers.empty()) parts.push_back(fmt::format("numbers:{}", fmt::join(r.numbers, "|")));
    if (!r.weights.empty()) parts.push_back(fmt::format("weights:{}", fmt::join(r.weights, "|")));
    if (r.big != d.big) parts.push_back(fmt::format("big:{}", r.big));
    if (!r.note.empty()) parts.push_back("note:" + r.note);
    return "{" + fmt::format("{}", fmt::join(parts, " ")) + "}";
}

enum class Reader { X, Tiny };

// A sheet, what one reader makes of it (each record described, none for a null result) and the
// lines it logs.
struct SheetCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique for its reader.
    const char* name;
    Reader reader;
    std::string content;
    // No value means Load returned none, as for an empty text. An empty list means it succeeded
    // without records, as for a sheet with only a header.
    std::optional<std::vector<std::string>> records;
    // In logged order, without the custom name line of XReader, which the test adds itself.
    std::vector<std::string> lines;
    // XReader's device format.
    SheetNumberFormat numbers = SheetNumberFormat::Invariant();
};

// GoogleTest finds this through the argument's namespace and prints the name rather than the raw
// bytes of the case.
void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.name;
}

// Decimal sign first, then the group sign: "1,5" reads as 1.5 and "2.5" as 25.
const SheetNumberFormat kGerman{',', '.'};
// Compared letter for letter with the log, so the spelling has to follow the text the readers
// write.
const std::string kWarn = "Songthing wrong, value out of attribute range";

class SheetTableTest : public ::testing::TestWithParam<SheetCase> {
protected:
    void SetUp() override { Log::SetStderr(false); }
    ScopedLogCapture log;
};

TEST_P(SheetTableTest, GivesTheRecordsAndLines) {
    const SheetCase& c = GetParam();
    const std::optional<std::vector<Row>> rows =
        c.reader == Reader::X ? XReader::Load<Row>(c.content, '\t', ';', c.numbers)
                              : TinyReader::Load<Row>(c.content, '\t');
    // Fatal on a mismatch, because the block below dereferences c.records whenever rows has a
    // value.
    ASSERT_EQ(rows.has_value(), c.records.has_value());
    if (rows) {
        std::vector<std::string> described;
        for (const Row& row : *rows)
            described.push_back(Describe(row));
        EXPECT_EQ(described, *c.records);
    }
    std::vector<std::string> lines;
    for (const LogEntry& entry : log->entries())
        lines.push_back(entry.text);
    // XReader names the custom column of Row on every read.
    std::vector<std::string> expected = c.lines;
    // An empty text makes XReader log nothing at all. Otherwise the line goes to the front, since
    // the fields are gone through before any cell can be complained about.
    if (c.reader == Reader::X && !c.content.empty())
        expected.insert(expected.begin(), "Add new Field: note - CustomName: memo");
    EXPECT_EQ(lines, expected);
}

// Every case that holds the same for both readers, once per reader.
std::vector<SheetCase> Cases() {
    // The reader given here is replaced for the second copy below. In the first sheet the empty
    // header cell is dropped, leaving the columns id and count; the row "A 2 3" then puts 2 into
    // count, and 3 has no column, which costs one warning per row. A cell that can't be converted
    // leaves its field alone, except that a vector with three parts takes 0 for a bad one: "1,x,3"
    // gives 1,0,3.
    const std::vector<SheetCase> both = {
        {"EmptyHeaderCellShiftsTheColumnsLeft",
         Reader::X,
         "id\t\tcount\nA\t2\t3\nB\t4\t5\n",
         {{"{id:A count:2}", "{id:B count:4}"}},
         {kWarn, kWarn}},
        {"EndingWithoutNewline", Reader::X, "id\tcount\nA\t1", {{"{id:A count:1}"}}, {}},
        {"EndingWithOneNewline", Reader::X, "id\tcount\nA\t1\n", {{"{id:A count:1}"}}, {}},
        {"EmptyLastLineIsOneMoreRecord",
         Reader::X,
         "id\tcount\nA\t1\n\n",
         {{"{id:A count:1}", "{}"}},
         {}},
        {"CarriageReturnsAreTrimmed", Reader::X, "id\tcount\r\nA\t1\r\n", {{"{id:A count:1}"}}, {}},
        {"EmptyTextCellIsSetEmpty", Reader::X, "id\tcount\n\t5\n", {{"{id: count:5}"}}, {}},
        {"EmptyNumberCellLeavesTheField", Reader::X, "count\tid\n\tA\n", {{"{id:A}"}}, {}},
        {"OnlyOneCharacterBooleansCount",
         Reader::X,
         "flag\ntrue\n1\n0\nt\n",
         {{"{}", "{}", "{flag:false}", "{flag:false}"}},
         {}},
        {"IntThatDoesNotParseIsLoggedAndLeft",
         Reader::X,
         "count\nabc\n+7\n",
         {{"{}", "{count:7}"}},
         {"Parse int fail: val abc"}},
        {"VectorNeedsThreeParts",
         Reader::X,
         "where\n1,2,3\n1,2\n1,x,3\n",
         {{"{where:1,2,3}", "{}", "{where:1,0,3}"}},
         {}},
        {"EnumByCaseSensitiveName", Reader::X, "kind\nRed\nred\n", {{"{kind:Red}", "{}"}}, {}},
        {"UnsupportedListIsLogged",
         Reader::X,
         "points\n1,2,3\n",
         {{"{}"}},
         {"Unsupported type: 1,2,3"}},
        {"UnknownColumnIsIgnored", Reader::X, "size\tid\n4\tA\n", {{"{id:A}"}}, {}},
        {"HeaderOnlyGivesNoRecords", Reader::X, "id\tcount\n", {{}}, {}},
        {"EmptyTextGivesNone", Reader::X, "", std::nullopt, {}},
    };
    std::vector<SheetCase> cases;
    // Taken by value because the reader is changed after the first push; the copy already in the
    // list keeps Reader::X.
    for (SheetCase c : both) {
        cases.push_back(c);
        c.reader = Reader::Tiny;
        cases.push_back(c);
    }
    // TinyReader takes a comma as a group sign, so "1,5" is 15, and it reads "(2.5)" and "2.5-" as
    // negative. Lists drop empty and unreadable parts with either separator: "1;x;3" gives 1 and
    // 3. The value 9000000000 does not fit 32 bits; TinyReader stores it, while XReader leaves big
    // at -1 without a line.
    const std::vector<SheetCase> differing = {
        {"DecimalCommaOnAGermanDevice",
         Reader::X,
         "ratio\n1,5\n2.5\n",
         {{"{ratio:1.5}", "{ratio:25}"}},
         {},
         kGerman},
        {"DecimalCommaOnAnEnglishDevice", Reader::X, "ratio\n1,5\n", {{"{ratio:15}"}}, {}},
        {"DecimalCommaIsAGroupInvariantly",
         Reader::Tiny,
         "ratio\n1,5\n(2.5)\n2.5-\n",
         {{"{ratio:15}", "{ratio:-2.5}", "{ratio:-2.5}"}},
         {}},
        {"ListsSplitAtTheGivenSeparator",
         Reader::X,
         "tags\tnumbers\tweights\na;;b\t1;x;3\t0.5;y;2\n",
         {{"{tags:a|b numbers:1|3 weights:0.5|2}"}},
         {}},
        {"ListsSplitAtComma",
         Reader::Tiny,
         "tags\tnumbers\na,,b\t1,x,3\n",
         {{"{tags:a|b numbers:1|3}"}},
         {}},
        {"NoFloatLists", Reader::Tiny, "weights\n0.5,2\n", {{"{}"}}, {"Unsupported type: 0.5,2"}},
        {"NoLongIntegers", Reader::X, "big\n9000000000\n", {{"{}"}}, {}},
        {"LongIntegers", Reader::Tiny, "big\n9000000000\n", {{"{big:9000000000}"}}, {}},
        {"CustomNameLogged", Reader::X, "memo\nhello\n", {{"{note:hello}"}}, {}},
        {"CustomNameNotLogged", Reader::Tiny, "memo\nhello\n", {{"{note:hello}"}}, {}},
    };
    cases.insert(cases.end(), differing.begin(), differing.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetTableTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SheetCase>& param) {
                             // GoogleTest demands unique names, and the shared cases occur once
                             // per reader under the same name, so the reader is appended.
                             return std::string(param.param.name) +
                                    (param.param.reader == Reader::X ? "_X" : "_Tiny");
                         });

class SheetReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    ScopedLogCapture log;
};

TEST_F(SheetReaderTest, ALaterFieldWithTheSameCustomNameTakesTheColumn) {
    const auto rows = XReader::Load<Clash>("same\nx\n", '\t', ';');
    ASSERT_TRUE(rows && rows->size() == 1);
    // The column goes to one field only: first keeps its empty default, and x lands in second.
    EXPECT_EQ((*rows)[0].first, "");
    EXPECT_EQ((*rows)[0].second, "x");
    EXPECT_EQ(log->Count("Add new Field: first - CustomName: same"), 1u);
    EXPECT_EQ(log->Count("Dupplicated custome name! Field: second <---> CustomName: same"), 1u);
}

TEST_F(SheetReaderTest, HorizontalPairsInOrderWithBlankLinesAndWithoutFurtherDelimiters) {
    std::vector<XReader::KeyValue> pairs;
    for (const XReader::KeyValue& pair :
         XReader::GetHorizontalData(" a \t 1 \n\nb\t2\t3\n//c\tx\nlast\tv", '\t'))
        pairs.push_back(pair);
    // Spaces around keys and values are trimmed, and a blank line still yields an empty pair.
    // Delimiters after the first vanish from the value, so "b 2 3" gives "23". A leading "//" is
    // ordinary text, and the last line counts without a newline.
    const std::vector<XReader::KeyValue> expected = {
        {"a", "1"}, {"", ""}, {"b", "23"}, {"//c", "x"}, {"last", "v"}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(SheetReaderTest, HorizontalPairsAreMadeAsTheyAreAskedFor) {
    // Held in a variable so that the sequence outlives the iterator taken from it.
    auto data = XReader::GetHorizontalData("a\t1\nb\t2\n", '\t');
    auto it = data.begin();
    ASSERT_FALSE(it == data.end());
    EXPECT_EQ(it->key, "a");
    ++it;
    EXPECT_EQ(it->key, "b");
    ++it;
    // The newline that ends the text does not produce a third, empty pair.
    EXPECT_TRUE(it == data.end());
}

TEST_F(SheetReaderTest, TinyHorizontalPairsDropEmptyKeysAndValues) {
    // The blank line, "b" without a value and "2" without a key all disappear, where XReader keeps
    // a pair for a blank line.
    const std::vector<TinyReader::KeyValue> expected = {{"a", "1"}, {"c", "3"}};
    EXPECT_EQ(TinyReader::GetHorizontalData("a\t1\n\nb\t\n\t2\nc\t3", '\t'), expected);
}

TEST_F(SheetReaderTest, VerticalRecordReadsNamedLinesButNotAnUnendedLastOne) {
    // The leading space keeps " count" from matching the field, so count stays 3 instead of
    // becoming 9. The ratio line has no newline after it and is not read.
    const Row row = XReader::LoadVerticleData<Row>(
        "id\tA\ncount\t3\ntags\tx,,y\n count\t9\nratio\t0.5", '\t', SheetNumberFormat::Invariant());
    EXPECT_EQ(Describe(row), "{id:A count:3 tags:x|y}");
    EXPECT_EQ(Describe(XReader::LoadVerticleData<Row>("", '\t')), "{}");
}

TEST_F(SheetReaderTest, GetValueConvertsByType) {
    EXPECT_EQ(XReader::GetValue<std::string>(" a "), " a ");
    EXPECT_EQ(XReader::GetValue<int>("12"), 12);
    // A failed number gives 0 here, whereas Load leaves the field as it was. The failure is logged
    // in both.
    EXPECT_EQ(XReader::GetValue<int>("x"), 0);
    EXPECT_EQ(XReader::GetValue<float>("1,5", kGerman), 1.5f);
    EXPECT_EQ(TinyReader::GetValue<float>("1,5"), 15.f);
    EXPECT_EQ(XReader::GetValue<float>("y"), 0.f);
    EXPECT_EQ(XReader::GetValue<bool>("1"), true);
    EXPECT_EQ(XReader::GetValue<bool>("0"), false);
    EXPECT_EQ(XReader::GetValue<Vector3>("1,2,3"), Vector3(1, 2, 3));
    EXPECT_EQ(XReader::GetValue<Vector3>("1,2"), Vector3());
    const std::vector<std::pair<std::string_view, Kind>> kinds = {{"Red", Kind::Red}};
    EXPECT_EQ(XReader::GetValue<Kind>("Red", kinds), Kind::Red);
    // An unknown enum name and a type the reader doesn't support give no value, unlike the failed
    // numbers above.
    EXPECT_EQ(XReader::GetValue<Kind>("Blue", kinds), std::nullopt);
    EXPECT_EQ(XReader::GetValue<int64_t>("5"), std::nullopt);
    EXPECT_EQ(log->Count("Parse int fail: val x"), 1u);
    EXPECT_EQ(log->Count("Parse float fail: val y"), 1u);
}

TEST_F(SheetReaderTest, AHostileSheetLogsABoundedNumberOfLines) {
    std::string content = "id\n";
    for (int i = 0; i < 1000; ++i)
        content += "a\tb\tc\n";
    // Only "id" is a column, so two cells of each row are left over: 1000 rows make 2000
    // complaints. With 16 of them logged, 1984 remain for the closing line, a number that changes
    // with kMaxCellLines.
    const auto rows = TinyReader::Load<Row>(content);
    ASSERT_TRUE(rows);
    // The limit holds back log lines, not data.
    EXPECT_EQ(rows->size(), 1000u);
    EXPECT_EQ(log->Count(kWarn), static_cast<size_t>(SheetLimits::kMaxCellLines));
    EXPECT_EQ(log->Count("[TinyReader] 1984 more lines about cells were left out"), 1u);
}

TEST_F(SheetReaderTest, RowsPastTheBoundAreSetAsideAndNamedOnce) {
    const std::string content = "id\n" + std::string(SheetLimits::kMaxRows + 10, '\n');
    const auto rows = TinyReader::Load<Row>(content);
    ASSERT_TRUE(rows);
    // The header uses up one of the kMaxRows rows. Each blank line after it counts as a record
    // until the bound is reached.
    EXPECT_EQ(rows->size(), SheetLimits::kMaxRows - 1);
    EXPECT_EQ(
        log->Count(fmt::format("[TinyReader] sheet longer than {} rows; the rest is set aside",
                               SheetLimits::kMaxRows)),
        1u);
}

} // namespace
