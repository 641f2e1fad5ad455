// Consumer values into rows: the type pairs and values each column type takes, what is stored, the
// statuses and the error records; filling a whole row from an accessor's bindings.
#include "provider/table_rows.h"

#include "provider_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace provider;
using namespace platform::oledb;
using platform::com::BSTR;
using platform::com::S_OK;
using provider::testing::TakeErrorRecords;

namespace {

// Feeds consumer values into table rows and compares the result code, the column status, the
// stored text and the error records. Single values go through transfer(), which calls TransferData
// for one column of a fresh row; whole rows go through SetData with a buffer of bindings. Tests
// that check records empty the record list before the call, so what they take afterwards belongs
// to that call alone. The text readers used for wide strings are also tested directly, at the ends
// of their ranges.
struct Outcome
{
    HRESULT hr;
    DBSTATUS status;
    std::string stored;
    std::vector<provider::testing::Record> records;
};

// The value of a column of a row as text.
template <class Row> std::string stored(const Row& row, ULONG ordinal)
{
    // Renders all columns of the row and picks one. Ordinals count from 1 and the cells from 0, so
    // ordinal 3 reads cell 2.
    return provider::testing::CellsOfRecord(&row, SigbaseTable(Row::kTable).columns, row.mStatus)[ordinal - 1]
        .value;
}

// Runs one conversion on a newly built row. The status passed in is what the consumer claims about
// the value; TransferData may replace it through o.status, so the outcome carries the status after
// the call. The source must point to a value of sourceType, since nothing here can check it.
template <class Row>
Outcome transfer(ULONG ordinal, DBTYPE sourceType, const void* source, DBSTATUS status = DBSTATUS_S_OK)
{
    // Drops records of earlier calls, so that those taken at the end stem from this conversion.
    TakeErrorRecords();
    Row row;
    const VSigbaseColumn& column = SigbaseTable(Row::kTable).columns[ordinal - 1];
    // The column description gives the offset of its field within the row. This works only because
    // Row::kTable selects the description of that very row type.
    auto* field = reinterpret_cast<unsigned char*>(&row) + column.offset;
    Outcome o;
    o.status = status;
    o.hr = row.TransferData(ordinal - 1, sourceType, source, column.type, column.size, field, o.status);
    o.stored = stored(row, ordinal);
    o.records = TakeErrorRecords();
    return o;
}

// Copies the value's own bytes, so the type of the argument decides the size: bytes(1.0) gives 8
// and bytes(1.0f) gives 4. That is why integer cases name the type explicitly; a plain 300 would
// be an int of 4 bytes where an I2 needs 2.
template <class T> std::vector<unsigned char> bytes(T v)
{
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
std::vector<unsigned char> wide(const std::u16string& text)
{
    // One character more than size() for the terminating zero, at 2 bytes each: u"12" gives 6
    // bytes.
    std::vector<unsigned char> b((text.size() + 1) * 2);
    std::memcpy(b.data(), text.c_str(), b.size());
    return b;
}
std::vector<unsigned char> narrow(const std::string& text)
{
    // The range runs one past the text to take in the terminating zero, which c_str() guarantees.
    return std::vector<unsigned char>(text.c_str(), text.c_str() + text.size() + 1);
}

} // namespace

TEST(Transfer, ColumnTypesTakeTheirPairsAndValues)
{
    using Node = VSigbaseTableRowNode;
    using MsgSig = VSigbaseTableRowMessageSignal;
    using Sig = VSigbaseTableRowSignal;
    const std::string name256(256, 'n');
    // The case stores only the pointer to this string, so it must live until the loop has run.
    platform::com::Bstr bstr(u"from bstr");
    const BSTR nullBstr = nullptr;
    // A refused conversion must leave the field as it was. The text of a fresh row's Minimum is
    // taken from the code instead of being written out here.
    const std::string freshMinimum = stored(Sig {}, 9);

    struct Case
    {
        const char* name;
        // The cases use different row types; wrapping each call in a function of one type lets
        // them share a table.
        std::function<Outcome()> run;
        HRESULT hr;
        DBSTATUS status;
        std::string stored;
        std::uint32_t lookup; // 0: no record
        // For a refused conversion these are the column, the table, the type number of the source
        // and that of the column. "Node_ID", "Sgb_Node", "3", "19" thus tells of a DBTYPE_I4
        // offered to a DBTYPE_UI4 column. A cut name carries a different list.
        std::vector<std::string> params;
    };
    // The row argument only conveys its type, through decltype; its value is not used, and
    // transfer() builds a row of its own.
    auto at = [](auto row, ULONG ordinal, DBTYPE type, std::vector<unsigned char> source,
                  DBSTATUS status = DBSTATUS_S_OK) {
        // Captures by value, because the function runs long after at() has returned: the closure
        // owns the source bytes that source.data() points to.
        return std::function<Outcome()>(
            [=] { return transfer<decltype(row)>(ordinal, type, source.data(), status); });
    };
    // For the unsigned column the sign is judged before the fraction is dropped: -0.5 is a sign
    // mismatch although it would truncate to 0, while -0.0 passes as 0. The highest value is
    // 4294967295, so 4294967296 overflows, and NaN counts as overflow too. BOOL true is a 16-bit
    // -1; widened with its sign it becomes 4294967295 in an unsigned column and stays -1 in a
    // signed one. Text that is no number is not an error but stores 0.
    const Case cases[] = {
        { "I4 -1 into UI4 is a sign mismatch", at(Node {}, 3, DBTYPE_I4, bytes<std::int32_t>(-1)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_SIGNMISMATCH, "0", 19,
            { "Node_ID", "Sgb_Node", "3", "19" } },
        { "I2 -1 into UI4 is a sign mismatch", at(Node {}, 3, DBTYPE_I2, bytes<std::int16_t>(-1)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_SIGNMISMATCH, "0", 19,
            { "Node_ID", "Sgb_Node", "2", "19" } },
        { "R8 below 0 into UI4 is a sign mismatch", at(Node {}, 3, DBTYPE_R8, bytes(-0.5)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_SIGNMISMATCH, "0", 19,
            { "Node_ID", "Sgb_Node", "5", "19" } },
        { "R8 4294967296 into UI4 overflows", at(Node {}, 3, DBTYPE_R8, bytes(4294967296.0)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_DATAOVERFLOW, "0", 18,
            { "Node_ID", "Sgb_Node", "5", "19" } },
        { "R8 4294967295 into UI4 fits", at(Node {}, 3, DBTYPE_R8, bytes(4294967295.0)), S_OK, DBSTATUS_S_OK,
            "4294967295", 0, {} },
        { "R8 0 into UI4 is 0, not a sign mismatch", at(Node {}, 3, DBTYPE_R8, bytes(0.0)), S_OK,
            DBSTATUS_S_OK, "0", 0, {} },
        { "R8 -0 into UI4 is 0", at(Node {}, 3, DBTYPE_R8, bytes(-0.0)), S_OK, DBSTATUS_S_OK, "0", 0, {} },
        { "R4 0 into UI4 is 0", at(Node {}, 3, DBTYPE_R4, bytes(0.0f)), S_OK, DBSTATUS_S_OK, "0", 0, {} },
        { "R8 0.75 into UI4 drops to 0", at(Node {}, 3, DBTYPE_R8, bytes(0.75)), S_OK, DBSTATUS_S_OK, "0", 0,
            {} },
        { "R8 1 into UI4", at(Node {}, 3, DBTYPE_R8, bytes(1.0)), S_OK, DBSTATUS_S_OK, "1", 0, {} },
        { "R4 -1 into UI4 is a sign mismatch", at(Node {}, 3, DBTYPE_R4, bytes(-1.0f)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_SIGNMISMATCH, "0", 19,
            { "Node_ID", "Sgb_Node", "4", "19" } },
        { "R8 NaN into UI4 overflows",
            at(Node {}, 3, DBTYPE_R8, bytes(std::numeric_limits<double>::quiet_NaN())),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_DATAOVERFLOW, "0", 18,
            { "Node_ID", "Sgb_Node", "5", "19" } },
        { "I4 0 into UI4", at(Node {}, 3, DBTYPE_I4, bytes<std::int32_t>(0)), S_OK, DBSTATUS_S_OK, "0", 0,
            {} },
        { "I2 0 into UI4", at(Node {}, 3, DBTYPE_I2, bytes<std::int16_t>(0)), S_OK, DBSTATUS_S_OK, "0", 0,
            {} },
        { "UI4 top into UI4 is no sign mismatch",
            at(Node {}, 3, DBTYPE_UI4, bytes<std::uint32_t>(4294967295u)), S_OK, DBSTATUS_S_OK, "4294967295",
            0, {} },
        { "R4 2.75 into UI4 drops the fraction", at(Node {}, 3, DBTYPE_R4, bytes(2.75f)), S_OK, DBSTATUS_S_OK,
            "2", 0, {} },
        { "BOOL true into UI4", at(Node {}, 3, DBTYPE_BOOL, bytes<std::int16_t>(-1)), S_OK, DBSTATUS_S_OK,
            "4294967295", 0, {} },
        { "I4 into UI4", at(Node {}, 3, DBTYPE_I4, bytes<std::int32_t>(7)), S_OK, DBSTATUS_S_OK, "7", 0, {} },
        { "I2 into UI4 widens", at(Node {}, 3, DBTYPE_I2, bytes<std::int16_t>(300)), S_OK, DBSTATUS_S_OK,
            "300", 0, {} },
        { "WSTR into UI4", at(Node {}, 3, DBTYPE_WSTR, wide(u"4000000000")), S_OK, DBSTATUS_S_OK,
            "4000000000", 0, {} },
        { "BOOL true into I2", at(MsgSig {}, 4, DBTYPE_BOOL, bytes<std::int16_t>(-1)), S_OK, DBSTATUS_S_OK,
            "-1", 0, {} },
        { "BOOL false into I2", at(MsgSig {}, 4, DBTYPE_BOOL, bytes<std::int16_t>(0)), S_OK, DBSTATUS_S_OK,
            "0", 0, {} },
        { "I4 into I2 is a type conflict", at(MsgSig {}, 4, DBTYPE_I4, bytes<std::int32_t>(1)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_CANTCONVERTVALUE, "-1", 17,
            { "Multiplexor_Signal", "Sgb_Message_Signal", "3", "2" } },
        { "WSTR 12 into I4", at(Node {}, 1, DBTYPE_WSTR, wide(u"12")), S_OK, DBSTATUS_S_OK, "12", 0, {} },
        { "WSTR letters into I4 store 0", at(Node {}, 1, DBTYPE_WSTR, wide(u"abc")), S_OK, DBSTATUS_S_OK, "0",
            0, {} },
        { "WSTR blanks, sign, digits, rest into I4", at(Node {}, 1, DBTYPE_WSTR, wide(u"  -42x")), S_OK,
            DBSTATUS_S_OK, "-42", 0, {} },
        { "WSTR beyond the range into I4 clamps", at(Node {}, 1, DBTYPE_WSTR, wide(u"99999999999")), S_OK,
            DBSTATUS_S_OK, "2147483647", 0, {} },
        { "BOOL true into I4", at(Node {}, 1, DBTYPE_BOOL, bytes<std::int16_t>(-1)), S_OK, DBSTATUS_S_OK,
            "-1", 0, {} },
        { "R8 into I4 is a type conflict", at(Node {}, 1, DBTYPE_R8, bytes(1.0)), DB_E_UNSUPPORTEDCONVERSION,
            DBSTATUS_E_CANTCONVERTVALUE, "-1", 17, { "DB_ID", "Sgb_Node", "5", "3" } },
        { "WSTR 2.5 into R8", at(Sig {}, 9, DBTYPE_WSTR, wide(u"2.5")), S_OK, DBSTATUS_S_OK, "2.5", 0, {} },
        { "I4 into R8 is a type conflict", at(Sig {}, 9, DBTYPE_I4, bytes<std::int32_t>(2)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_CANTCONVERTVALUE, freshMinimum, 17,
            { "Minimum", "Sgb_Signal", "3", "5" } },
        { "I4 into a name is a type conflict", at(Sig {}, 2, DBTYPE_I4, bytes<std::int32_t>(2)),
            DB_E_UNSUPPORTEDCONVERSION, DBSTATUS_E_CANTCONVERTVALUE, "<invalid>", 17,
            { "Name", "Sgb_Signal", "3", "129" } },
        { "a 256-character name fits", at(Node {}, 2, DBTYPE_WSTR, wide(std::u16string(256, u'n'))), S_OK,
            DBSTATUS_S_OK, name256, 0, {} },
        { "a 257-character name is cut", at(Node {}, 2, DBTYPE_WSTR, wide(std::u16string(257, u'n'))),
            DB_S_ERRORSOCCURRED, DBSTATUS_S_TRUNCATED, name256, 14, { "Name", "256", "1" } },
        { "STR into STR", at(Node {}, 2, DBTYPE_STR, narrow("plain")), S_OK, DBSTATUS_S_OK, "plain", 0, {} },
        { "BSTR into STR", at(Node {}, 2, DBTYPE_BSTR, bytes(bstr.get())), S_OK, DBSTATUS_S_OK, "from bstr",
            0, {} },
        { "null BSTR into STR stores the empty text", at(Node {}, 2, DBTYPE_BSTR, bytes(nullBstr)), S_OK,
            DBSTATUS_S_OK, "", 0, {} },
        { "wide characters up to 255 become their byte", at(Node {}, 2, DBTYPE_WSTR, wide(u"\u00e4\u0100")),
            S_OK, DBSTATUS_S_OK, "\xe4?", 0, {} },
        { "null status stores the empty text",
            at(Node {}, 2, DBTYPE_I4, bytes<std::int32_t>(5), DBSTATUS_S_ISNULL), S_OK, DBSTATUS_S_ISNULL, "",
            0, {} },
        { "default status stores 0", at(Node {}, 1, DBTYPE_WSTR, wide(u"9"), DBSTATUS_S_DEFAULT), S_OK,
            DBSTATUS_S_DEFAULT, "0", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run works on its own row, so no case sees what another one stored.
        const Outcome o = c.run();
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.stored, c.stored);
        if (c.lookup == 0) {
            EXPECT_TRUE(o.records.empty());
        } else {
            // This check is fatal because the lines below index the first record; a wrong count
            // ends the whole test, not just this case.
            ASSERT_EQ(o.records.size(), 1u);
            EXPECT_EQ(o.records[0].minor, c.lookup);
            // A cut name is still stored, so its record carries the success code
            // DB_S_ERRORSOCCURRED, where the other recorded cases carry a failure.
            EXPECT_EQ(o.records[0].hr, c.lookup == 14 ? DB_S_ERRORSOCCURRED : DB_E_UNSUPPORTEDCONVERSION);
            EXPECT_EQ(o.records[0].iid, platform::com::IID_NULL);
            EXPECT_EQ(o.records[0].params, c.params);
        }
    }
}

TEST(Transfer, WideTextReadersFollowTheRuntime)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // and would give the literal a wider type.
    EXPECT_EQ(WideTextToLong(u"-2147483649"), -2147483647 - 1);
    EXPECT_EQ(WideTextToLong(u"+17"), 17);
    EXPECT_EQ(WideTextToLong(u""), 0);
    // The digits are read first and the minus is applied modulo 2 to the 32nd, so "-1" gives
    // 4294967295. The next text gives the same number for another reason: it lies beyond the range
    // and is held at its end.
    EXPECT_EQ(WideTextToUnsignedLong(u"-1"), 4294967295u);
    EXPECT_EQ(WideTextToUnsignedLong(u"4294967296"), 4294967295u);
    EXPECT_EQ(WideTextToUnsignedLong(u"\t 12 "), 12u);
    // Leading blanks are skipped, the exponent counts, and reading stops at the first character
    // that does not belong to the number: -1.5e3 is -1500 and the "z" is ignored.
    EXPECT_DOUBLE_EQ(WideTextToDouble(u" -1.5e3z"), -1500.0);
    EXPECT_DOUBLE_EQ(WideTextToDouble(u"x1"), 0.0);
}

// The readers at the ends of their ranges: the last value in range is read as it is, the first beyond
// it gives the nearest end; a minus before an unsigned value wraps it.
TEST(Transfer, WideTextReadersAtTheEndsOfTheirRanges)
{
    // Both readers get the same text. For "-2147483649" the signed one stops at its lowest value,
    // while the unsigned one wraps: 4294967296 - 2147483649 = 2147483647. For "-4294967296" the
    // digits alone are out of range, so the unsigned reader gives 4294967295 and the minus no
    // longer matters. In "- 5" the blank after the sign ends the number before any digit, which
    // gives 0.
    const struct
    {
        const char16_t* text;
        std::int32_t asLong;
        std::uint32_t asUnsigned;
    } cases[] = {
        { u"2147483647", 2147483647, 2147483647u },
        { u"2147483648", 2147483647, 2147483648u },
        { u"-2147483647", -2147483647, 2147483649u },
        { u"-2147483648", -2147483647 - 1, 2147483648u },
        { u"-2147483649", -2147483647 - 1, 2147483647u },
        { u"4294967295", 2147483647, 4294967295u },
        { u"-4294967295", -2147483647 - 1, 1u },
        { u"-4294967296", -2147483647 - 1, 4294967295u },
        { u"0", 0, 0u },
        { u"-0", 0, 0u },
        { u"+", 0, 0u },
        { u"- 5", 0, 0u },
        { u"\n\v\f\r 5x", 5, 5u },
        { u"007", 7, 7u },
    };
    for (const auto& c : cases) {
        // Shown as UTF-8, so that a failure message names the text in readable form.
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.text));
        EXPECT_EQ(WideTextToLong(c.text), c.asLong);
        EXPECT_EQ(WideTextToUnsignedLong(c.text), c.asUnsigned);
    }
}

namespace {

// A buffer with one binding per column of a table, each of the column's own type.
provider::testing::RowBuffer ownBuffer(VSigbaseTableId table)
{
    // Source and column types agree here, so a test that uses this buffer varies only the count,
    // the statuses or the pointers.
    return provider::testing::RowBuffer(provider::testing::OwnTypes(SigbaseTable(table).columns));
}

} // namespace

TEST(RowFill, BindingCountMustBeTheColumnCount)
{
    struct Case
    {
        const char* name;
        std::size_t bindings;
        std::string count;
    } cases[] = { { "four of five", 4, "4" }, { "none", 0, "0" }, { "six of five", 6, "6" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = ownBuffer(VSigbaseTableId::Network);
        // Sgb_Network has five columns. The list is cut to 4 or 0 entries, or lengthened to 6 with
        // a copy of the first binding, so the count is wrong while each binding is valid in
        // itself.
        buffer.bindings.resize(c.bindings, buffer.bindings.front());
        VSigbaseTableRowNetwork row;
        const VSigbaseTableRowNetwork before = row;
        TakeErrorRecords();
        EXPECT_EQ(row.SetData(
                      DBACCESSOR_ROWDATA, buffer.bindings.size(), buffer.bindings.data(), buffer.data.data()),
            DB_E_ERRORSOCCURRED);
        // Comparing the whole record, column statuses included, shows that the count is checked
        // before anything is written.
        EXPECT_EQ(std::memcmp(&row, &before, sizeof row), 0);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].hr, DB_E_ERRORSOCCURRED);
        EXPECT_EQ(records[0].minor, 27u);
        // The record names the expected number, the columns in order, the table and the number of
        // bindings received.
        EXPECT_EQ(records[0].params,
            (std::vector<std::string> {
                "5", "DB_ID, Name, Comment, Protocol, Baudrate", "Sgb_Network", c.count }));
    }
}

TEST(RowFill, StatusesDecideWhatEachColumnGets)
{
    auto buffer = ownBuffer(VSigbaseTableId::Node);
    // Indexes count from 0 here: DB_ID, Name, Node_ID, Comment. All four get a value, so that a
    // value stored in spite of its status would show up as "Gate", 9 or "note".
    buffer.set<std::int32_t>(0, 5);
    buffer.setText(1, "Gate");
    buffer.set<std::uint32_t>(2, 9);
    buffer.setText(3, "note");
    buffer.setStatus(0, DBSTATUS_S_OK);
    buffer.setStatus(1, DBSTATUS_S_IGNORE);
    buffer.setStatus(2, DBSTATUS_S_ISNULL);
    buffer.setStatus(3, DBSTATUS_S_DEFAULT);
    VSigbaseTableRowNode row;
    // An ignored column keeps its old status as well as its old value. A fresh row's columns do
    // not start at OK, so without this line the expected 0 beside "kept" would not hold.
    row.SetAllColStatus(DBSTATUS_S_OK);
    std::strcpy(row.mName, "kept");
    EXPECT_EQ(row.SetData(DBACCESSOR_ROWDATA, 4, buffer.bindings.data(), buffer.data.data()), S_OK);
    EXPECT_EQ(provider::testing::CellsOf(row),
        (std::vector<provider::testing::Cell> { { 0, "5" }, { 0, "kept" }, { 3, "" }, { 13, "" } }));
    // The cell's text is empty because its status is null, so it does not tell what the field
    // holds; reading the field shows that it was set to 0 and did not take the 9.
    EXPECT_EQ(row.mNodeId, 0u);
    EXPECT_EQ(row.GetColStatusSummary(), 13u);
}

TEST(RowFill, BindingWithoutStatusPartIsConverted)
{
    auto buffer = ownBuffer(VSigbaseTableId::Node);
    // Without DBPART_STATUS in the binding, the status bytes in the buffer have no meaning and
    // each column is converted as if its status were OK.
    for (auto& b : buffer.bindings)
        b.dwPart = DBPART_VALUE;
    buffer.setStatus(0, DBSTATUS_S_IGNORE); // not read without the status part
    buffer.set<std::int32_t>(0, 3);
    buffer.setText(1, "N");
    buffer.set<std::uint32_t>(2, 1);
    buffer.setText(3, "");
    VSigbaseTableRowNode row;
    // DB_ID takes the 3 although the buffer holds an ignore status for it, and all columns end
    // with status 0.
    EXPECT_EQ(row.SetData(DBACCESSOR_ROWDATA, 4, buffer.bindings.data(), buffer.data.data()), S_OK);
    EXPECT_EQ(provider::testing::CellsOf(row),
        (std::vector<provider::testing::Cell> { { 0, "3" }, { 0, "N" }, { 0, "1" }, { 0, "" } }));
}

TEST(RowFill, BindingsGoToColumnsByPositionAndStopAtTheFirstFailure)
{
    // The third binding (Node_ID) carries a negative I4: refused; the fourth is never reached.
    provider::testing::RowBuffer buffer(
        { { DBTYPE_I4, 4 }, { DBTYPE_STR, 257 }, { DBTYPE_I4, 4 }, { DBTYPE_STR, 1025 } });
    buffer.set<std::int32_t>(0, 8);
    buffer.setText(1, "New");
    // Node_ID is unsigned, so -3 is a sign mismatch.
    buffer.set<std::int32_t>(2, -3);
    buffer.setText(3, "never");
    // The ordinals name other columns: they are not read.
    buffer.bindings[0].iOrdinal = 4;
    buffer.bindings[1].iOrdinal = 3;
    VSigbaseTableRowNode row;
    TakeErrorRecords();
    EXPECT_EQ(row.SetData(DBACCESSOR_ROWDATA, 4, buffer.bindings.data(), buffer.data.data()),
        DB_E_UNSUPPORTEDCONVERSION);
    // Nothing is rolled back: the two columns before the failure keep their new values. The
    // refused column and the one after it still show the value and status 13 of a fresh row, so
    // the row does not record which column failed. After an error a row is half filled.
    EXPECT_EQ(provider::testing::CellsOf(row),
        (std::vector<provider::testing::Cell> {
            { 0, "8" }, { 0, "New" }, { 13, "0" }, { 13, "<invalid>" } }));
    // One record, for the refused column; stopping there adds no second one.
    EXPECT_EQ(TakeErrorRecords().size(), 1u);
}

TEST(RowFill, MissingDataIsRefusedBeforeAnyColumn)
{
    auto buffer = ownBuffer(VSigbaseTableId::Node);
    VSigbaseTableRowNode row;
    const VSigbaseTableRowNode before = row;
    // The count of 4 is right for Sgb_Node, so the refusal comes from the null pointer: first the
    // data, then the bindings.
    EXPECT_EQ(
        row.SetData(DBACCESSOR_ROWDATA, 4, buffer.bindings.data(), nullptr), platform::com::E_INVALIDARG);
    EXPECT_EQ(row.SetData(DBACCESSOR_ROWDATA, 4, nullptr, buffer.data.data()), platform::com::E_INVALIDARG);
    // One comparison covers both calls, since neither may touch the row.
    EXPECT_EQ(std::memcmp(&row, &before, sizeof row), 0);
}
