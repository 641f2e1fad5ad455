// Tables and rows: the column lists, initial values of new rows, column statuses, the bounded text
// transfer, the row cache and the small helpers of the rows.
#include "provider/row_helpers.h"
#include "provider/simple_array.h"
#include "provider/table_rows.h"

#include "provider_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace provider;
using namespace platform::oledb;
using platform::com::Utf8FromUtf16;

namespace {

// Column lists written out from the tables' definitions: name, type, size and flags (W writable,
// F fixed length).
struct ExpectedColumn
{
    // UTF-8 text, while the provider's column names are UTF-16, so the test converts those before
    // comparing.
    const char* name;
    DBTYPE type;
    ULONG size;
    // Holds W, F, both or neither; an empty string means that the column carries no flag at all,
    // as for the Comment of Sgb_ECU.
    const char* flags;
};
// Short names keep the table below narrow enough to read one column per brace pair.
constexpr DBTYPE I4 = DBTYPE_I4, I2 = DBTYPE_I2, UI4 = DBTYPE_UI4, R8 = DBTYPE_R8, STR = DBTYPE_STR;

// The place of an entry in the list counts as well: it has to equal the numeric value of the
// provider's table id, and the columns have to stand in ordinal order.
struct ExpectedTable
{
    const char* name;
    const char* description;
    std::vector<ExpectedColumn> columns;
};

// Built on the first call and kept for the rest of the run, so callers may hold references into
// it. Inserting a table in the middle shifts the expected ids of those after it.
const std::vector<ExpectedTable>& expectedTables()
{
    static const std::vector<ExpectedTable> tables = {
        { "Sgb_Network", "Network Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Comment", STR, 1025, "W" },
                { "Protocol", I4, 4, "F" }, { "Baudrate", I4, 4, "F" } } },
        { "Sgb_ECU", "Control Unit Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Comment", STR, 1025, "" } } },
        { "Sgb_EnvVar", "Environment Variable Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Type", I4, 4, "WF" },
                { "Unit", STR, 257, "WF" }, { "Minimum", R8, 8, "WF" }, { "Maximum", R8, 8, "WF" },
                { "Startup_Value", R8, 8, "WF" }, { "Size", I4, 4, "WF" }, { "Access", I4, 4, "WF" },
                { "Comment", STR, 1025, "W" } } },
        { "Sgb_Node", "Node Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Node_ID", UI4, 4, "F" },
                { "Comment", STR, 1025, "W" } } },
        { "Sgb_Message", "Message Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Message_ID", I4, 4, "WF" },
                { "Message_Format", I4, 4, "WF" }, { "DLC", I4, 4, "WF" },
                { "Transmission_Type", I4, 4, "F" }, { "Cycletime", I4, 4, "F" }, { "Sender", I4, 4, "WF" },
                { "Comment", STR, 1025, "W" } } },
        { "Sgb_Signal", "Signal Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Bitsize", I4, 4, "WF" },
                { "Byteorder", I4, 4, "WF" }, { "Valuetype", I4, 4, "WF" }, { "Initialvalue", R8, 8, "F" },
                { "Formula_Factor", R8, 8, "WF" }, { "Formula_Offset", R8, 8, "WF" },
                { "Minimum", R8, 8, "WF" }, { "Maximum", R8, 8, "WF" }, { "Unit", STR, 257, "WF" },
                { "Comment", STR, 1025, "W" } } },
        { "Sgb_Message_Signal", "Message-Signal Relation Table",
            { { "Message", I4, 4, "WF" }, { "Signal", I4, 4, "WF" }, { "Offset", I4, 4, "WF" },
                { "Multiplexor_Signal", I2, 2, "WF" }, { "Multiplex_Dependent", I2, 2, "WF" },
                { "Multiplexor_Value", UI4, 4, "WF" } } },
        { "Sgb_Network_Node", "Network-Node Relation Table",
            { { "Network", I4, 4, "WF" }, { "Node", I4, 4, "WF" } } },
        { "Sgb_ECU_Node", "Control Unit-Node Relation Table",
            { { "ECU", I4, 4, "WF" }, { "Node", I4, 4, "WF" } } },
        { "Sgb_ECU_EnvVar", "Control Unit-EnvVar Relation Table",
            { { "ECU", I4, 4, "WF" }, { "EnvVar", I4, 4, "WF" } } },
        { "Sgb_Node_RxSignal", "Node-RxSignal Relation Table",
            { { "Node", I4, 4, "WF" }, { "Message", I4, 4, "WF" }, { "Signal", I4, 4, "WF" } } },
        { "Sgb_Attribute_Definition", "Attribute Definition Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Objecttype", I4, 4, "WF" },
                { "Valuetype", I4, 4, "WF" }, { "Minimum", R8, 8, "WF" }, { "Maximum", R8, 8, "WF" },
                { "Enumvalues", STR, 257, "WF" }, { "Default_Number", R8, 8, "WF" },
                { "Default_String", STR, 256, "WF" }, { "Column_Index", I4, 4, "F" },
                { "Comment", STR, 1025, "W" } } },
        { "Sgb_Attribute_Value", "Attribute Value Table",
            { { "Object_ID", I4, 4, "WF" }, { "Attribute_Definition", I4, 4, "WF" },
                { "Num_Value", R8, 8, "WF" }, { "String_Value", STR, 256, "WF" } } },
        { "Sgb_Group", "Group Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Object_Type", I4, 4, "WF" },
                { "Group_Type", I4, 4, "WF" }, { "Comment", STR, 1025, "W" } } },
        { "Sgb_Group_Object", "Group-Object Relation Table",
            { { "Parent_Type", I4, 4, "WF" }, { "Parent_DB_ID", I4, 4, "WF" }, { "Object_Type", I4, 4, "WF" },
                { "Object_DB_ID", I4, 4, "WF" }, { "Object_DB_ID_2", I4, 4, "WF" },
                { "Opt_Object_Ref_1", I4, 4, "WF" }, { "Opt_Object_Ref_2", I4, 4, "WF" },
                { "Opt_Object_Value", I4, 4, "WF" } } },
        { "Sgb_Object_Valuetable", "Object Value Table",
            { { "Object_Type", I4, 4, "WF" }, { "Object_DB_ID", I4, 4, "WF" },
                { "Valuetable", I4, 4, "WF" } } },
        { "Sgb_Value_Description", "Value Description Table",
            { { "Valuetable", I4, 4, "WF" }, { "Value", I4, 4, "WF" },
                { "Value_Description", STR, 256, "WF" } } },
        { "Sgb_Valuetable", "Value Table Table",
            { { "DB_ID", I4, 4, "WF" }, { "Name", STR, 257, "WF" }, { "Comment", STR, 1025, "" } } },
        { "Sgb_Node_TxMessage", "NodeTx-Message Relation Table",
            { { "Node", I4, 4, "WF" }, { "Message", I4, 4, "WF" } } },
        { "Sgb_AttributeRel_Value", "Relation-Attribute Value Table",
            { { "Object_ID", I4, 4, "WF" }, { "Attribute_Definition", I4, 4, "WF" },
                { "Num_Value", R8, 8, "WF" }, { "String_Value", STR, 256, "W" },
                { "Opt_Object_ID_1", I4, 4, "WF" }, { "Opt_Object_ID_2", I4, 4, "WF" } } },
        { "Sgb_Gateway_Signal", "Gatewaysignal Table",
            { { "DB_ID", I4, 4, "WF" }, { "Vehicle", I4, 4, "WF" }, { "Dest_Signal", I4, 4, "WF" },
                { "Dest_Network", I4, 4, "WF" }, { "Dest_Message", I4, 4, "WF" },
                { "Dest_TxNode", I4, 4, "WF" }, { "Gateway_ECU", I4, 4, "WF" }, { "Src_Signal", I4, 4, "WF" },
                { "Src_Network", I4, 4, "WF" }, { "Src_Message", I4, 4, "WF" }, { "Src_RxNode", I4, 4, "WF" },
                { "Comment", STR, 1025, "W" }, { "Reserved_ID", I4, 4, "WF" } } },
        { "Sgb_Multiplexing_Ext", "Multiplex Extension Table",
            { { "Message", I4, 4, "WF" }, { "Signal", I4, 4, "WF" }, { "Multiplexor_Signal", I4, 4, "F" },
                { "Multiplexor_Values", STR, 513, "W" } } },
    };
    return tables;
}

TEST(Tables, ListTheTwentyTwoTablesWithTheirColumns)
{
    const auto tables = SigbaseTables();
    // An assertion that stops the test, since the loop indexes the expected list with positions
    // taken from the provider's list. The column count below is guarded for the same reason.
    ASSERT_EQ(tables.size(), expectedTables().size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const ExpectedTable& expected = expectedTables()[t];
        SCOPED_TRACE(expected.name);
        // Table ids run from 0 without gaps in list order, so an id can be checked against the
        // loop index.
        EXPECT_EQ(static_cast<std::size_t>(tables[t].id), t);
        EXPECT_EQ(Utf8FromUtf16(tables[t].name), expected.name);
        EXPECT_STREQ(tables[t].description, expected.description);
        ASSERT_EQ(tables[t].columns.size(), expected.columns.size());
        for (std::size_t c = 0; c < expected.columns.size(); ++c) {
            const VSigbaseColumn& column = tables[t].columns[c];
            const ExpectedColumn& want = expected.columns[c];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(Utf8FromUtf16(column.name), want.name);
            // Ordinals start at 1 while the vector index starts at 0: DB_ID at index 0 has ordinal
            // 1.
            EXPECT_EQ(column.ordinal, c + 1);
            EXPECT_EQ(column.type, want.type);
            EXPECT_EQ(column.size, want.size);
            // Turns the letters into the OLE DB bits: "WF" gives both, "F" only the fixed length
            // bit, and "" gives 0. The comparison is on the whole value, so an extra bit in the
            // provider's definition fails too.
            const DBCOLUMNFLAGS flags = (std::strchr(want.flags, 'W') ? DBCOLUMNFLAGS_WRITE : 0)
                | (std::strchr(want.flags, 'F') ? DBCOLUMNFLAGS_ISFIXEDLENGTH : 0);
            EXPECT_EQ(column.flags, flags);
            // Only text columns without F expect 255. Comment (STR, "W") gives 255, Name (STR,
            // "WF") gives 0 because of its F, and Protocol (I4, "F") gives 0 because it is no
            // text.
            const int precision = (want.type == STR && !std::strchr(want.flags, 'F')) ? 255 : 0;
            EXPECT_EQ(column.precision, precision);
            // Scale repeats the precision, also for the text columns with 255.
            EXPECT_EQ(column.scale, precision);
        }
    }
}

TEST(Rows, StatusCountsFollowTheColumns)
{
    // One more than the six columns listed for Sgb_AttributeRel_Value above: this row type has a
    // seventh status. The other four counts equal the number of listed columns.
    EXPECT_EQ(VSigbaseTableRowAttrRelValue::kStatusCount, 7u);
    EXPECT_EQ(VSigbaseTableRowAttrDef::kStatusCount, 11u);
    EXPECT_EQ(VSigbaseTableRowGatewaySignal::kStatusCount, 13u);
    EXPECT_EQ(VSigbaseTableRowNetwork::kStatusCount, 5u);
    EXPECT_EQ(VSigbaseTableRowMessageSignal::kStatusCount, 6u);
    // Statuses come first in every row.
    EXPECT_EQ(offsetof(VSigbaseTableRowSignal, mStatus), 0u);
}

TEST(Rows, FreshRowsHoldTheInitialValues)
{
    // The exponent bits of this pattern are zero, which makes it a subnormal number very close to
    // 0.0. The checks therefore compare bit patterns, which tell it apart from zero without any
    // floating point arithmetic.
    const double mark = std::bit_cast<double>(std::uint64_t { 0x000C396C98F8D898u });
    EXPECT_EQ(std::bit_cast<std::uint64_t>(InvalidNumberMark()), 0x000C396C98F8D898u);

    VSigbaseTableRowNode node;
    EXPECT_EQ(node.mDbId, -1);
    EXPECT_STREQ(node.mName, "<invalid>");
    // The unsigned id starts at 0, unlike the signed DB_ID, which starts at -1.
    EXPECT_EQ(node.mNodeId, 0u);
    EXPECT_STREQ(node.mComment, "<invalid>");
    // Column numbers given to the status methods start at 1, so a node row with four columns
    // answers to 1 through 4.
    for (ULONG c = 1; c <= 4; ++c)
        EXPECT_EQ(node.GetColStatus(c), DBSTATUS_S_DEFAULT);
    // 13 is the numeric value of DBSTATUS_S_DEFAULT. A fresh row thus doesn't summarise as OK
    // until its statuses have been set.
    EXPECT_EQ(node.GetColStatusSummary(), 13u);

    VSigbaseTableRowSignal signal;
    // The number fields of a signal start with the mark and not with 0.0, so a field nobody has
    // filled can be told from a real zero.
    for (double v : { signal.mInitialvalue, signal.mFormulaFactor, signal.mFormulaOffset, signal.mMinimum,
             signal.mMaximum })
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(mark));
    EXPECT_EQ(signal.mBitsize, -1);
    EXPECT_EQ(signal.mByteorder, -1);
    EXPECT_EQ(signal.mValuetype, -1);

    VSigbaseTableRowMessageSignal place;
    EXPECT_EQ(place.mMultiplexorSignal, -1);
    EXPECT_EQ(place.mMultiplexDependent, -1);
    // Unsigned as well, hence 0, where the two signed 16-bit fields before it start at -1.
    EXPECT_EQ(place.mMultiplexorValue, 0u);

    VSigbaseTableRowAttrRelValue relation;
    // The seventh status is reachable by number and starts like the others, although the table
    // lists six columns.
    EXPECT_EQ(relation.GetColStatus(7), DBSTATUS_S_DEFAULT);
    // Starts at 0, an exception among the signed fields checked here, which start at -1.
    EXPECT_EQ(relation.mRelation, 0);
    EXPECT_EQ(relation.mOptObjectId2, -1);
    EXPECT_STREQ(relation.mStringValue, "<invalid>");
}

TEST(Rows, StatusesAreSetReadAndSummarised)
{
    VSigbaseTableRowNode row;
    // For a node row 0 and 5 lie just outside the valid range 1 to 4. Both setter and getter
    // answer with a status code there and don't throw.
    EXPECT_EQ(row.SetColStatus(0, DBSTATUS_S_OK), DBSTATUS_E_BADACCESSOR);
    EXPECT_EQ(row.SetColStatus(5, DBSTATUS_S_OK), DBSTATUS_E_BADACCESSOR);
    EXPECT_EQ(row.GetColStatus(5), DBSTATUS_E_BADACCESSOR);
    // The return value reports whether the call worked and isn't the status stored: storing ISNULL
    // returns S_OK, and only the getter shows ISNULL.
    EXPECT_EQ(row.SetColStatus(4, DBSTATUS_S_ISNULL), DBSTATUS_S_OK);
    EXPECT_EQ(row.GetColStatus(4), DBSTATUS_S_ISNULL);

    // The summary is the first status in column order that is neither OK (0) nor null (3), or OK
    // when there is none. In { 0, 13, 4, 0 } the second column decides, so the result is 13 and
    // the 4 behind it is not reported.
    struct Case
    {
        const char* name;
        std::vector<DBSTATUS> statuses;
        DBSTATUS summary;
    } cases[] = {
        { "all ok", { 0, 0, 0, 0 }, 0 },
        { "ok and null", { 3, 0, 3, 0 }, 0 },
        { "null then truncated", { 3, 4, 0, 0 }, 4 },
        { "first that is neither", { 0, 13, 4, 0 }, 13 },
        { "cannot convert last", { 0, 0, 0, 2 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the four statuses, so nothing of the previous case remains in the shared row.
        for (ULONG i = 0; i < 4; ++i)
            row.SetColStatus(i + 1, c.statuses[i]);
        EXPECT_EQ(row.GetColStatusSummary(), c.summary);
    }
    EXPECT_EQ(row.SetAllColStatus(DBSTATUS_S_OK), 0u);
    EXPECT_EQ(row.GetColStatusSummary(), 0u);
    EXPECT_EQ(Utf8FromUtf16(VSigbaseTableRowNode::GetColumnName(3)), "Node_ID");
    // A column number out of range yields a message text in place of a name, with different texts
    // for 0 and for a number past the last column. A caller can't recognise the failure by a null
    // or empty result.
    EXPECT_EQ(Utf8FromUtf16(VSigbaseTableRowNode::GetColumnName(0)), "Column number not null!");
    EXPECT_EQ(Utf8FromUtf16(VSigbaseTableRowNode::GetColumnName(4)), "Comment");
    EXPECT_EQ(Utf8FromUtf16(VSigbaseTableRowNode::GetColumnName(5)), "Column not exists!");
}

// The length means something different in each mode. With length n the cases show room for n - 2
// characters in CRLF mode, n - 1 in LF mode and n in plain mode, with the terminator after them.
// In plain mode the buffer must therefore have n + 1 bytes: length 5 stores "abcde" and puts the
// terminator in the sixth.
TEST(Rows, TextTransferKeepsToItsLimit)
{
    struct Case
    {
        const char* name;
        const char* source;
        std::size_t length;
        int mode;
        std::string expected; // bytes before the terminator
        bool fits;
        // Parameters of the truncation record: the column number, the length minus one in each
        // mode, and the number of source characters left over. Plain "abcdefg" with length 5 gives
        // 2, 4 and 2, since "fg" is left, although five characters were stored.
        std::vector<std::string> params;
    } cases[] = {
        { "crlf fits", "a\nb", 6, kTextCrLf, "a\r\nb", true, {} },
        { "crlf cut", "a\nb", 5, kTextCrLf, "a\r\n", false, { "2", "4", "1" } },
        { "crlf drops cr", "a\r\nb", 8, kTextCrLf, "a\r\nb", true, {} },
        { "lf keeps lf", "a\r\nb", 4, kTextLf, "a\nb", true, {} },
        { "lf cut", "abcd", 4, kTextLf, "abc", false, { "2", "3", "1" } },
        { "plain exact", "abcde", 5, kTextPlain, "abcde", true, {} },
        { "plain cut", "abcdefg", 5, kTextPlain, "abcde", false, { "2", "4", "2" } },
        { "plain keeps cr lf", "a\r\n", 5, kTextPlain, "a\r\n", true, {} },
        { "null source", nullptr, 5, kTextPlain, "", true, {} },
        { "crlf without line ends at the limit", "abc", 5, kTextCrLf, "abc", true, {} },
        { "crlf without line ends one over", "abcd", 5, kTextCrLf, "abc", false, { "2", "4", "1" } },
        { "lf without line ends at the limit", "abc", 4, kTextLf, "abc", true, {} },
        { "plain one over", "abcdef", 5, kTextPlain, "abcde", false, { "2", "4", "1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list of records first, so that the count checked further down covers this
        // one transfer.
        provider::testing::TakeErrorRecords();
        VSigbaseTableRowNode row;
        // The statuses of a fresh row are DEFAULT; the expected S_OK after a transfer that fits
        // needs this start value.
        row.SetAllColStatus(DBSTATUS_S_OK);
        char buffer[16];
        // Filled with a visible character, so that a terminator written too late shows up as extra
        // x characters in the compared text.
        std::memset(buffer, 'x', sizeof buffer);
        // The 2 is the column whose status turns to TRUNCATED on a cut, and it comes back as the
        // first parameter of the record. A null source counts as an empty text that fits.
        EXPECT_EQ(row.GetSigbaseString(buffer, c.source, c.length, 2, c.mode), c.fits);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(row.GetColStatus(2), c.fits ? DBSTATUS_S_OK : DBSTATUS_S_TRUNCATED);
        const auto records = provider::testing::TakeErrorRecords();
        if (c.fits) {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            // A success code, not an error: cut text is still delivered, and the record only warns
            // about it.
            EXPECT_EQ(records[0].hr, DB_S_STOPLIMITREACHED);
            EXPECT_EQ(records[0].minor, 14u);
            EXPECT_EQ(records[0].params, c.params);
        }
    }
}

// A full cache grows by half its capacity, rounded down, but by at least one row. From 1 the half
// is 0, so it becomes 2; from 9 the half is 4, so it becomes 13; from 19 it becomes 28, which the
// 28th row fills exactly.
TEST(RowCache, GrowsByHalfItsCapacity)
{
    VSgbSimpleArray<VSigbaseTableRowNode> cache;
    std::vector<std::uint32_t> capacities;
    VSigbaseTableRowNode row;
    for (int i = 0; i < 28; ++i) {
        cache.Add(row);
        // Notes a capacity only when it differs from the last one, leaving the sequence of growth
        // steps.
        if (capacities.empty() || capacities.back() != cache.GetCapacity())
            capacities.push_back(cache.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::uint32_t> { 1, 2, 3, 4, 6, 9, 13, 19, 28 }));

    VSgbSimpleArray<VSigbaseTableRowNode> stepped;
    // The second argument replaces the growth by half: the first row added to the empty cache
    // brings the capacity to 5, where the cache above went to 1.
    stepped.SetCount(0, 5);
    stepped.Add(row);
    EXPECT_EQ(stepped.GetCapacity(), 5u);
}

TEST(RowCache, SetCountMakesFreshRows)
{
    VSgbSimpleArray<VSigbaseTableRowNode> cache;
    // Setting the count on an empty cache reserves exactly that many rows, without the growth rule
    // that applies to Add.
    ASSERT_TRUE(cache.SetCount(10));
    EXPECT_EQ(cache.GetCount(), 10u);
    EXPECT_EQ(cache.GetCapacity(), 10u);
    EXPECT_EQ(cache[9].mDbId, -1);
    EXPECT_STREQ(cache[9].mName, "<invalid>");
    EXPECT_EQ(cache[9].GetColStatus(1), DBSTATUS_S_DEFAULT);

    // Marks two rows that the next call drops. Growing again to 5 reuses their places, as the
    // capacity stays at 10, and must give them initial values; otherwise 77 and 78 would reappear.
    cache[3].mDbId = 77;
    cache[4].mDbId = 78;
    ASSERT_TRUE(cache.SetCount(3));
    ASSERT_TRUE(cache.SetCount(5));
    EXPECT_EQ(cache.GetCount(), 5u);
    EXPECT_EQ(cache.GetCapacity(), 10u);
    EXPECT_EQ(cache[3].mDbId, -1);
    EXPECT_EQ(cache[4].mDbId, -1);

    // A count of 0 also releases the storage, whereas shrinking to 3 kept it.
    ASSERT_TRUE(cache.SetCount(0));
    EXPECT_EQ(cache.GetCapacity(), 0u);
    EXPECT_THROW(cache[0], VSigbaseHresultException);
}

TEST(RowCache, RemoveAtMovesLaterRowsUp)
{
    VSgbSimpleArray<VSigbaseTableRowNode> cache;
    VSigbaseTableRowNode row;
    for (int id : { 1, 2, 3 }) {
        row.mDbId = id;
        cache.Add(row);
    }
    try {
        // Rows 2 and 3 are asked for but only row 2 exists. The call is refused as a whole and
        // removes nothing, which the count of 3 afterwards confirms.
        cache.RemoveAt(2, 2);
        FAIL() << "no exception";
    } catch (const VSigbaseHresultException& e) {
        EXPECT_EQ(e.GetErrNum(), platform::com::E_INVALIDARG);
    }
    EXPECT_EQ(cache.GetCount(), 3u);
    // In 32 bits this position plus 2 wraps round to 1, which a plain check of the sum against the
    // count of 3 would accept. The range check has to hold without that sum.
    EXPECT_THROW(cache.RemoveAt(0xFFFFFFFFu, 2), VSigbaseHresultException);
    // Without a second argument one row is removed.
    cache.RemoveAt(0);
    ASSERT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache[0].mDbId, 2);
    EXPECT_EQ(cache[1].mDbId, 3);
    // Removing rows doesn't shrink the storage; the three additions had brought it to 3.
    EXPECT_EQ(cache.GetCapacity(), 3u);
}

// Removals one after another (forwards, backwards, scattered, ranges) mixed with appends, count
// changes and reservations: the cache always reads like a plain list given the same calls.
TEST(RowCache, RemovalsAndAppendsMatchAPlainList)
{
    struct Step
    {
        char op; // r remove, a append, s set count, v reserve
        // A position for r, the new count for s and the capacity for v. An append adds at + count
        // rows, and the cases leave this at 0 there.
        std::uint32_t at;
        std::uint32_t count;
    };
    // Each position refers to the rows left by the steps before it. In "forwards", removing
    // position 1 moves DB_ID 4 to position 3, so the second step removes 4 and not 3. Each range
    // must fit the current count, because the plain list is erased without a check. The last case
    // ends with zero rows at position 23 of 23, which is allowed.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        { "forwards", { { 'r', 1, 1 }, { 'r', 3, 1 }, { 'r', 5, 2 }, { 'r', 9, 1 }, { 'a', 0, 3 } } },
        { "backwards", { { 'r', 20, 1 }, { 'r', 15, 3 }, { 'r', 2, 1 }, { 'r', 0, 1 }, { 'a', 0, 1 } } },
        { "scattered", { { 'r', 10, 1 }, { 'r', 2, 1 }, { 'r', 18, 1 }, { 'a', 0, 2 }, { 'r', 5, 4 },
                           { 'r', 0, 1 }, { 'a', 0, 1 } } },
        { "last rows", { { 'r', 23, 1 }, { 'r', 22, 1 }, { 'a', 0, 2 }, { 'r', 23, 1 } } },
        { "everything", { { 'r', 3, 1 }, { 'r', 0, 23 }, { 'a', 0, 2 } } },
        { "count and room", { { 'r', 4, 2 }, { 's', 30, 0 }, { 'r', 12, 1 }, { 'v', 100, 0 }, { 'r', 0, 1 },
                                { 's', 7, 0 }, { 'a', 0, 1 } } },
        { "nothing", { { 'r', 6, 0 }, { 'r', 7, 1 }, { 'r', 23, 0 } } },
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        VSgbSimpleArray<VSigbaseTableRowNode> cache;
        std::vector<int> model;
        VSigbaseTableRowNode row;
        // Goes on counting across the steps, so an id never occurs twice and a row in the wrong
        // place can't pass for another.
        int next = 0;
        // Gives both lists the same new id. The increment comes last, after the row has taken the
        // value.
        const auto append = [&]() {
            row.mDbId = next;
            cache.Add(row);
            model.push_back(next++);
        };
        for (int i = 0; i < 24; ++i)
            append();
        for (const Step& step : steps) {
            if (step.op == 'r') {
                cache.RemoveAt(step.at, step.count);
                // The same half-open range as in the cache: position 5 with count 2 drops
                // positions 5 and 6.
                model.erase(model.begin() + step.at, model.begin() + step.at + step.count);
            } else if (step.op == 'a') {
                for (std::uint32_t i = 0; i < step.at + step.count; ++i)
                    append();
            } else if (step.op == 's') {
                ASSERT_TRUE(cache.SetCount(step.at));
                model.resize(step.at, -1); // fresh rows hold DB_ID -1
            } else {
                ASSERT_TRUE(cache.Reserve(step.at));
                // Only a lower bound, because a reservation below the present capacity need not
                // change it.
                EXPECT_GE(cache.GetCapacity(), step.at);
            }
            // Compares the complete contents after each step, not just at the end, so a failure
            // points to the step that caused it and a later removal can't hide it.
            ASSERT_EQ(cache.GetCount(), model.size());
            for (std::uint32_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(cache[i].mDbId, model[i]) << "position " << i;
            // The first position past the end must throw even when there is storage behind it, as
            // after the reservation of 100 rows: the limit is the count, not the capacity.
            EXPECT_THROW(cache[static_cast<std::uint32_t>(model.size())], VSigbaseHresultException);
        }
    }
}

// Kinds 0 to 8 are known. Any other kind tried here gets code 2, the same as Network, so the code
// alone doesn't reveal an unknown kind; only the name does.
TEST(RowHelpers, MapLibraryKinds)
{
    struct Case
    {
        std::uint32_t kind;
        std::int32_t code;
        const char* name;
    } cases[] = {
        { 0, 2, "Network" },
        { 1, 6, "Node" },
        { 2, 8, "Message" },
        { 3, 10, "Signal" },
        { 4, 20, "EnvVar" },
        { 5, 32, "SignalType" },
        { 6, 7, "Node - Mapped Rx Signal" },
        { 7, 35, "Node - Tx Msg" },
        { 8, 21, "ControlUnit - EnvVar" },
        { 9, 2, "Unknown type" },
        { 0xFFFFFFFFu, 2, "Unknown type" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ObjectTypeFromLibraryKind(c.kind), c.code);
        EXPECT_EQ(LibraryKindName(c.kind), c.name);
    }
}

// Texts are split at the line feed, and the carriage return before it doesn't become part of the
// name. There is always one name more than line feeds: "A\r\nB\r\n" gives three, the last one
// empty, and an empty text gives one empty name.
TEST(RowHelpers, SplitEnumerationTexts)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        { "two names", "Off\r\nOn", { "Off", "On" } },
        { "trailing line end", "A\r\nB\r\n", { "A", "B", "" } },
        { "single", "Single", { "Single" } },
        { "empty", "", { "" } },
        { "line feed first", "\nA", { "", "A" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an entry that must be gone afterwards, which shows that the list is replaced
        // and not extended.
        std::vector<std::string> list { "stale" };
        SplitEnumValues(c.text, list);
        EXPECT_EQ(list, c.names);
    }
    EXPECT_EQ(PositionInList({ "A", "B", "C" }, "C"), 2u);
    // A name that isn't found gives the size of the list, here 3, so callers must compare with the
    // size before they use the result as an index. Upper and lower case are distinguished.
    EXPECT_EQ(PositionInList({ "A", "B", "C" }, "D"), 3u);
    EXPECT_EQ(PositionInList({ "A", "B", "C" }, "c"), 3u);
}

TEST(RowHelpers, DoublesBeyondTheFiniteRangeGoToTheNearestEnd)
{
    using L = std::numeric_limits<double>;
    const double top = L::max();
    // The closest double below the maximum. It must come back unchanged, which shows that limiting
    // starts only beyond the finite range and not somewhat before it.
    const double belowTop = std::nextafter(top, 0.0);
    struct Case
    {
        const char* name;
        double value;
        double limited;
    } cases[] = {
        { "minus infinity", -L::infinity(), -top },
        { "lowest", -top, -top },
        { "next above the lowest", -belowTop, -belowTop },
        { "minus one", -1.0, -1.0 },
        { "zero", 0.0, 0.0 },
        { "smallest subnormal", L::denorm_min(), L::denorm_min() },
        { "two and a half", 2.5, 2.5 },
        { "next below the top", belowTop, belowTop },
        { "top", top, top },
        { "plus infinity", L::infinity(), top },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = Limited(c.value);
        // Compares bits, since an ordinary comparison would take 0.0 and -0.0 as equal; the value
        // is printed as well, because the bit patterns are hard to read in a failure.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.limited)) << got;
    }
    // Zero keeps its sign, and NaN passes through without being moved to either end. A caller that
    // needs a finite number must still test for NaN itself.
    EXPECT_TRUE(std::signbit(Limited(-0.0)));
    EXPECT_TRUE(std::isnan(Limited(L::quiet_NaN())));
}

} // namespace
