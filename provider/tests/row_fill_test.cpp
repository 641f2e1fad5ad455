// Rows filled from library records: texts and their limits, codes out of range, the network's bus
// attributes, message formats and identifiers, signal value types and attribute definitions.
#include "provider/row_fill.h"

#include "provider_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace provider;
using namespace platform::oledb;
using provider::testing::OpenedDbc;
using provider::testing::TakeErrorRecords;

namespace {

// The record structs hold plain char pointers, so literals and std::string buffers go in with
// const cast away. The result must not be written through or freed, and the text behind it must
// outlive the record that points to it.
char* text(const char* t)
{
    return const_cast<char*>(t);
}

// The sections that stand before the CM_ and BA_ lines in a DBC file. A case appends its own lines
// to this, so it must stay valid when nothing but a comment follows.
const char* dbcHeader = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Engine\n\n";

// Each case goes through a real file and the opened session rather than hand-built records,
// because the bus type may come from a value or from a definition's default. Lower-case names such
// as lin and afdx are recognised, but the whole name must match: LIN2 gives the same result as no
// attributes at all.
TEST(NetworkRow, TakesProtocolAndBaudrateFromTheBusAttributes)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        std::int32_t protocol;
        std::int32_t baudrate;
        // The kind separates networks that share a protocol: AFDX, J1939 and NMEA all report
        // protocol 0, but kinds 13, 3 and 9. CAN FD is the reverse, with kind 0 as for CAN and
        // protocol 7 to tell it apart.
        std::int32_t kind;
    } cases[] = {
        { "no attributes", "", 0, 500000, 0 },
        { "lin in lower case", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"lin\";\n", 3, 9600, 4 },
        { "CAN FD", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"CANFD\";\n", 7, 250000, 0 },
        { "BEAN", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"Bean\";\n", 6, 10000, 7 },
        { "ARINC 429", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"ARINC429\";\n", 8, 100000, 16 },
        { "VAN", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"VAN\";\n", 2, 125000, 2 },
        { "FlexRay, whose network keeps no values, from the default",
            "BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"FlexRay\";\n", 5, 10000000, 6 },
        { "AFDX", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"afdx\";\n", 0, 250000, 13 },
        { "a longer name is not listed", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"LIN2\";\n", 0,
            500000, 0 },
        { "an empty bus type", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"\";\n", 0, 500000, 0 },
        { "bus type from the default", "BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"MOST\";\n", 4,
            25000000, 5 },
        { "CAN is not listed", "BA_DEF_ \"BusType\" STRING ;\nBA_ \"BusType\" \"CAN\";\n", 0, 500000, 0 },
        { "integer bus type ignored", "BA_DEF_ \"BusType\" INT 0 9;\nBA_ \"BusType\" 3;\n", 0, 500000, 0 },
        { "J1939 PGN", "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_ \"J1939PGN\" 1;\n", 0, 250000, 3 },
        { "NMEA off", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_ \"IsNMEA\" 0;\n", 0, 500000, 0 },
        { "protocol type", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"nmea2000\";\n", 0,
            250000, 9 },
        { "Qb parameter ids win over LIN",
            "BA_DEF_ \"BusType\" STRING ;\nBA_DEF_ \"UseQbParameterIDs\" INT 0 1;\nBA_ \"BusType\" \"LIN\";\n"
            "BA_ \"UseQbParameterIDs\" 1;\n",
            0, 125000, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comment holds a bare line feed, which the row must return as carriage return and
        // line feed. The file is named bus.dbc because the row's name is expected to be bus.
        OpenedDbc db(std::string(dbcHeader) + "CM_ \"Line one\nline two\";\n" + c.attributes, "bus.dbc");
        ASSERT_EQ(db.openResult(), 0);
        VSigbaseTableRowNetwork row;
        SetValue(row, -7, db.manager(), db.name());
        EXPECT_EQ(row.mDbId, -7);
        EXPECT_STREQ(row.mName, "bus");
        EXPECT_STREQ(row.mComment, "Line one\r\nline two");
        EXPECT_EQ(row.mProtocol, c.protocol);
        EXPECT_EQ(row.mBaudrate, c.baudrate);
        EXPECT_EQ(row.mProtocolKind, c.kind);
        // Falling back to 0, 500000 and 0 for an unlisted, empty or integer bus type is not an
        // error, so no column may raise the summary.
        EXPECT_EQ(row.GetColStatusSummary(), 0u);
    }
}

// The format depends on both the network's kind and the top bit of the identifier. Standard
// identifiers of kinds 0, 3 and 8 give format 0; extended ones give 1 for kinds 0 and 15, and the
// kind itself for 8 and 9. The LIN case gives its kind, 4, without the top bit.
TEST(MessageRow, FormatAndIdentifierFollowTheProtocolKind)
{
    // The top bit marks an extended identifier, and 0x1234 sits from bit 13 upwards. Read as plain
    // CAN, the word without its top bit is 0x1234 * 8192 = 38174720; read as kind 8, it is shifted
    // back down to 0x1234.
    const std::uint32_t qbWord = 0x80000000u | (0x1234u << 13);
    struct Case
    {
        const char* name;
        std::int32_t kind;
        std::uint32_t id;
        std::int32_t format;
        // The extended bit is removed, so 0x98FEF100 becomes 0x18FEF100. AFDX is the exception:
        // its word is kept whole, and 0x80000001 is then negative in this signed field.
        std::int32_t messageId;
    } cases[] = {
        { "CAN standard", 0, 0x123, 0, 0x123 },
        { "CAN extended", 0, qbWord, 1, 38174720 },
        { "CAN FD extended", 15, 0x80000005u, 1, 5 },
        { "Qb parameter id", 8, qbWord, 8, 0x1234 },
        { "Qb standard", 8, 0x10, 0, 0x10 },
        { "J1939 extended", 9, 0x98FEF100u, 9, 0x18FEF100 },
        { "NMEA standard", 3, 0x7FF, 0, 0x7FF },
        { "AFDX keeps the word", 13, 0x80000001u, 13, static_cast<std::int32_t>(0x80000001u) },
        { "LIN", 4, 0x21, 4, 0x21 },
    };
    msgblk message {};
    message.name = text("Status");
    message.dlc = 8;
    message.comment = text("a\nb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message fill takes no kind as an argument; it reads it from the current network row,
        // which is shared state. It has to be set before SetValue is called.
        GetCurrentNetworkRow().mProtocolKind = c.kind;
        message.id = c.id;
        VSigbaseTableRowMessage row;
        SetValue(row, 3, message, 12);
        EXPECT_EQ(row.mMessageFormat, c.format);
        EXPECT_EQ(row.mMessageId, c.messageId);
        EXPECT_EQ(row.mDbId, 3);
        EXPECT_EQ(row.mSender, 12);
        EXPECT_EQ(row.mDlc, 8);
        EXPECT_STREQ(row.mComment, "a\r\nb");
        // The record carries no attributes, so these columns are null while the transmission type
        // and cycle time below still hold a defined 0.
        EXPECT_EQ(row.GetColStatus(6), DBSTATUS_S_ISNULL);
        EXPECT_EQ(row.GetColStatus(7), DBSTATUS_S_ISNULL);
        EXPECT_EQ(row.mTransmissionType, 0);
        EXPECT_EQ(row.mCycletime, 0);
    }
    // The last case leaves kind 4 in the shared network row; without this reset, message rows
    // filled later in the same process would be treated as LIN.
    GetCurrentNetworkRow().mProtocolKind = 0;
}

// The signed flag matters for integers alone: signed gives 0 and unsigned 1, while the float case
// sets the flag and still gives 2. An unknown type stores -1, marks its column and leaves one
// error record.
TEST(SignalRow, MapsValueTypesAndLimitsDoubles)
{
    constexpr double top = std::numeric_limits<double>::max();
    struct Case
    {
        const char* name;
        std::uint32_t valueType;
        std::uint16_t flags;
        std::int32_t expected;
        DBSTATUS status;
    } cases[] = {
        { "signed integer", 0, kSigFlagSigned, 0, DBSTATUS_S_OK },
        { "unsigned integer", 0, 0, 1, DBSTATUS_S_OK },
        { "float", 1, kSigFlagSigned, 2, DBSTATUS_S_OK },
        { "double", 2, 0, 3, DBSTATUS_S_OK },
        { "unknown", 7, 0, -1, DBSTATUS_E_CANTCONVERTVALUE },
    };
    sigblk signal {};
    signal.name = text("Speed");
    signal.length = 12;
    signal.factor = 0.5;
    signal.offset = -3;
    // Infinite limits must come out as the largest finite doubles, negative and positive.
    signal.min = -std::numeric_limits<double>::infinity();
    signal.max = std::numeric_limits<double>::infinity();
    std::strcpy(signal.unit, "km/h");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Error records pile up until they are taken. Emptying them first makes the count below
        // belong to this case's SetValue alone.
        TakeErrorRecords();
        signal.value_type = c.valueType;
        // The byte order bit is added to every case to show that it does not disturb the signed
        // flag beside it.
        signal.flags = c.flags | kSigFlagMotorola;
        VSigbaseTableRowSignal row;
        SetValue(row, 4, signal);
        EXPECT_EQ(row.mValuetype, c.expected);
        EXPECT_EQ(row.GetColStatus(5), c.status);
        EXPECT_EQ(row.mByteorder, 1);
        EXPECT_EQ(row.mBitsize, 12);
        EXPECT_EQ(row.mMinimum, -top);
        EXPECT_EQ(row.mMaximum, top);
        EXPECT_EQ(row.mFormulaFactor, 0.5);
        EXPECT_EQ(row.mFormulaOffset, -3);
        EXPECT_STREQ(row.mUnit, "km/h");
        EXPECT_EQ(row.GetColStatus(6), DBSTATUS_S_ISNULL);
        const auto records = TakeErrorRecords();
        if (c.status == DBSTATUS_S_OK) {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].hr, platform::com::E_FAIL);
            EXPECT_EQ(records[0].minor, 21u);
            // The parameters are the rejected value as text and the name of the field it came
            // from.
            EXPECT_EQ(records[0].params, (std::vector<std::string> { "7", "aSignal.val_type" }));
        }
    }
    // NaN is not a number beyond a limit, so it is passed on as it is instead of being clamped.
    signal.min = std::nan("");
    // The loop ended with the unknown type 7. Left in place, it would add a second error record
    // and break the count of one below.
    signal.value_type = kSigValueDouble;
    VSigbaseTableRowSignal row;
    SetValue(row, 4, signal);
    EXPECT_TRUE(std::isnan(row.mMinimum));

    sigtype type {};
    // The name has exactly 32 characters and must arrive uncut; with its terminator it takes 33
    // bytes of the record.
    std::strcpy(type.name, "Type_with_a_name_of_32_letters_x");
    type.value_type = 9;
    // The row that held a signal is filled again from a signal type, so the new values have to
    // replace the old ones.
    SetValue(row, 5, type);
    EXPECT_STREQ(row.mName, "Type_with_a_name_of_32_letters_x");
    EXPECT_EQ(row.GetColStatus(5), DBSTATUS_E_CANTCONVERTVALUE);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    // The field name differs from the one reported for a signal, which shows which of the two
    // fills rejected the value.
    EXPECT_EQ(records[0].params[1], "aSignalType.val_type");
}

// Two bad codes in one record: each becomes -1 with its own column status and its own error
// record, in the order type, then access. A bad code does not stop the fill, so size and start
// value are still taken, but the summary reports the failure.
TEST(EnvVarRow, KeepsValuesItCannotTake)
{
    env_var_blk envVar {};
    envVar.name = text("Speed");
    envVar.type = 5;
    envVar.access_type = 6;
    envVar.data_size = 16;
    envVar.initial = 2.5;
    VSigbaseTableRowEnvVar row;
    TakeErrorRecords();
    SetValue(row, 2, envVar);
    EXPECT_EQ(row.mType, -1);
    EXPECT_EQ(row.GetColStatus(3), DBSTATUS_E_CANTCONVERTVALUE);
    EXPECT_EQ(row.mAccess, -1);
    EXPECT_EQ(row.GetColStatus(9), DBSTATUS_E_CANTCONVERTVALUE);
    EXPECT_EQ(row.mSize, 16);
    EXPECT_EQ(row.mStartupValue, 2.5);
    EXPECT_EQ(row.GetColStatusSummary(), DBSTATUS_E_CANTCONVERTVALUE);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "5", "aEnvVar.type" }));
    EXPECT_EQ(records[1].params, (std::vector<std::string> { "6", "aEnvVar.access" }));
}

TEST(NodeRow, CutsLongNamesAt128Characters)
{
    // The node points into this string, which therefore has to live until the second fill below is
    // done.
    const std::string longName(200, 'n');
    symblk node {};
    node.name = text(longName.c_str());
    TakeErrorRecords();
    VSigbaseTableRowNode row;
    SetValue(row, 1, node);
    EXPECT_EQ(std::string(row.mName), std::string(128, 'n'));
    EXPECT_EQ(row.GetColStatus(2), DBSTATUS_S_TRUNCATED);
    // A missing comment is both null in its status and an empty text in the row, so reading the
    // field is still defined.
    EXPECT_EQ(row.GetColStatus(3), DBSTATUS_S_ISNULL);
    EXPECT_STREQ(row.mComment, "");
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    // The first parameter is the column and the last the number of characters lost: 200 - 128 =
    // 72.
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "2", "127", "72" }));

    VSigbaseTableRowControlUnit ecu;
    SetValue(ecu, 1, node);
    EXPECT_EQ(ecu.GetColStatus(2), DBSTATUS_S_TRUNCATED);
    TakeErrorRecords();
}

// The lengths stand on both sides of the limit: 128 characters fit whole without a record, and 129
// is the first length to be cut. A cut name must leave the comment and its status alone.
TEST(ControlUnitRow, KeepsNamesUpTo128CharactersAndCutsLongerOnes)
{
    struct Case {
        std::size_t length;
        std::size_t kept;
        bool truncated;
    };
    const Case cases[] = {
        { 1, 1, false },
        { 127, 127, false },
        { 128, 128, false },
        { 129, 128, true },
        { 130, 128, true },
        { 256, 128, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'e');
        symblk node {};
        node.name = text(name.c_str());
        node.comment = text("Engine");
        TakeErrorRecords();
        VSigbaseTableRowControlUnit row;
        SetValue(row, 7, node);
        EXPECT_EQ(row.mDbId, 7);
        EXPECT_EQ(std::string(row.mName), std::string(c.kept, 'e'));
        EXPECT_STREQ(row.mComment, "Engine");
        EXPECT_EQ(row.GetColStatus(3), DBSTATUS_S_OK);
        const auto records = TakeErrorRecords();
        if (c.truncated) {
            EXPECT_EQ(row.GetColStatus(2), DBSTATUS_S_TRUNCATED);
            ASSERT_EQ(records.size(), 1u);
            // The reported loss follows the length: 1 for 129, 2 for 130 and 128 for 256.
            EXPECT_EQ(records[0].params,
                (std::vector<std::string> { "2", "127", std::to_string(c.length - c.kept) }));
        } else {
            EXPECT_EQ(row.GetColStatus(2), DBSTATUS_S_OK);
            EXPECT_TRUE(records.empty());
        }
    }
}

// The definition's value type decides which columns are filled, and the rest stay null. Four
// definitions are tried: an enumeration, an integer, a text and a type outside the known ones.
TEST(AttrDefRow, FillsTheColumnsOfItsValueType)
{
    attr_def def {};
    std::strcpy(def.name, "Choice");
    def.obj = kRelNodeTxMsg;
    def.dtyp = kDtypEnum;
    // Enumeration entries are separated by line feeds in the record and by carriage return and
    // line feed in the row.
    def.enum_values = text("A\nB\nC");
    def.default_value.text = text("C");
    VSigbaseTableRowAttrDef row;
    SetValue(row, 1, def);
    EXPECT_EQ(row.mObjecttype, 35);
    EXPECT_EQ(row.mValuetype, 3);
    EXPECT_STREQ(row.mEnumvalues, "A\r\nB\r\nC");
    // An enumeration's default is stored as its position counted from 0: C in A, B, C is 2.
    EXPECT_EQ(row.mDefaultNumber, 2);
    EXPECT_EQ(row.GetColStatus(7), DBSTATUS_S_OK);
    EXPECT_EQ(row.GetColStatus(8), DBSTATUS_S_OK);
    EXPECT_EQ(row.GetColStatus(5), DBSTATUS_S_ISNULL);
    // D is not among the entries. The default then becomes 3, one past the last position, and so
    // cannot be mistaken for an entry.
    def.default_value.text = text("D");
    SetValue(row, 1, def);
    EXPECT_EQ(row.mDefaultNumber, 3);

    attr_def number {};
    std::strcpy(number.name, "Cycle");
    number.obj = kObjMessage;
    number.dtyp = kDtypInt;
    number.min = 0;
    number.max = std::numeric_limits<double>::infinity();
    number.default_value.number = 100;
    VSigbaseTableRowAttrDef numberRow;
    SetValue(numberRow, 2, number);
    EXPECT_EQ(numberRow.mObjecttype, 8);
    EXPECT_EQ(numberRow.mMaximum, std::numeric_limits<double>::max());
    EXPECT_EQ(numberRow.mDefaultNumber, 100);
    // An integer has its default in column 8, as the enumeration does, and also fills column 5,
    // which was null there.
    for (ULONG c : { 5u, 6u, 8u })
        EXPECT_EQ(numberRow.GetColStatus(c), DBSTATUS_S_OK);
    EXPECT_EQ(numberRow.GetColStatus(9), DBSTATUS_S_ISNULL);
    EXPECT_EQ(numberRow.GetColStatus(10), DBSTATUS_S_ISNULL);

    attr_def textDef {};
    std::strcpy(textDef.name, "Note");
    textDef.dtyp = kDtypString;
    textDef.default_value.text = text("x\ny");
    VSigbaseTableRowAttrDef textRow;
    SetValue(textRow, 3, textDef);
    EXPECT_STREQ(textRow.mDefaultString, "x\r\ny");
    EXPECT_EQ(textRow.GetColStatus(9), DBSTATUS_S_OK);
    // The object type was left at zero in the record, and that maps to 2.
    EXPECT_EQ(textRow.mObjecttype, 2);

    attr_def odd {};
    // A value type the library does not define. Unlike a signal's unknown type it is no column
    // error: the type becomes -1, columns 5 to 11 are null and the summary stays 0.
    odd.dtyp = static_cast<sig_db_data_t>(9);
    VSigbaseTableRowAttrDef oddRow;
    SetValue(oddRow, 4, odd);
    EXPECT_EQ(oddRow.mValuetype, -1);
    for (ULONG c = 5; c <= 11; ++c)
        EXPECT_EQ(oddRow.GetColStatus(c), DBSTATUS_S_ISNULL) << c;
    EXPECT_EQ(oddRow.GetColStatusSummary(), 0u);
}

TEST(ValueRows, FillTextsAndNumbers)
{
    attr_def textDef {};
    textDef.dtyp = kDtypString;
    attr value {};
    value.def = &textDef;
    value.value.text = text("one\ntwo");
    VSigbaseTableRowAttrValue row;
    SetValue(row, value, 5, 9);
    EXPECT_EQ(row.mObjectId, 9);
    EXPECT_EQ(row.mAttributeDefinition, 5);
    EXPECT_STREQ(row.mStringValue, "one\r\ntwo");
    EXPECT_EQ(row.GetColStatus(3), DBSTATUS_S_ISNULL);
    EXPECT_EQ(row.GetColStatus(4), DBSTATUS_S_OK);

    attr_def numberDef {};
    numberDef.dtyp = kDtypFloat;
    // The definition decides whether the text or the number of the value is read, so it has to be
    // exchanged together with the value.
    value.def = &numberDef;
    value.value.number = -2.25;
    VSigbaseTableRowAttrRelValue relation;
    SetValue(relation, 1, 2, value, 3, -1, 0);
    EXPECT_EQ(relation.mNumValue, -2.25);
    EXPECT_EQ(relation.GetColStatus(3), DBSTATUS_S_OK);
    // A relation row marks its unused text column as default, where the plain attribute row above
    // marks its unused column as null. The text itself keeps the row's initial content, checked
    // below.
    EXPECT_EQ(relation.GetColStatus(4), DBSTATUS_S_DEFAULT);
    EXPECT_EQ(relation.GetColStatus(7), DBSTATUS_S_DEFAULT);
    EXPECT_EQ(relation.mOptObjectId1, 3);
    EXPECT_EQ(relation.mOptObjectId2, -1);
    EXPECT_STREQ(relation.mStringValue, "<invalid>");

    // Value descriptions have a limit of 255 characters, so 45 of these 300 are dropped.
    const std::string longText(300, 't');
    val entry { 4, text(longText.c_str()), nullptr };
    VSigbaseTableRowValueDescription description;
    TakeErrorRecords();
    SetValue(description, 6, entry);
    EXPECT_EQ(description.mValue, 4);
    EXPECT_EQ(std::string(description.mValueDescription), std::string(255, 't'));
    EXPECT_EQ(description.GetColStatus(3), DBSTATUS_S_TRUNCATED);
    TakeErrorRecords();

    // A value table's long name and long comment are each cut and marked in their own column.
    struct Case {
        const char* name;
        std::size_t nameLength;
        std::size_t commentLength;
        DBSTATUS nameStatus;
        DBSTATUS commentStatus;
        // The column expected as the first parameter of the single error record, or null when no
        // record may appear.
        const char* recordColumn;
    } tables[] = {
        { "both fit", 10, 10, DBSTATUS_S_OK, DBSTATUS_S_OK, nullptr },
        { "long comment", 10, 3000, DBSTATUS_S_OK, DBSTATUS_S_TRUNCATED, "3" },
        { "long name", 400, 10, DBSTATUS_S_TRUNCATED, DBSTATUS_S_OK, "2" },
    };
    for (const Case& c : tables) {
        SCOPED_TRACE(c.name);
        const std::string tableName(c.nameLength, 'v');
        const std::string tableComment(c.commentLength, 'c');
        VSigbaseTableRowValueTable table;
        TakeErrorRecords();
        SetValue(table, 8, tableName.c_str(), tableComment.c_str());
        EXPECT_EQ(table.mDbId, 8);
        EXPECT_EQ(table.GetColStatus(2), c.nameStatus);
        EXPECT_EQ(table.GetColStatus(3), c.commentStatus);
        const std::string stored(table.mComment);
        // The limit is taken from the array itself, so the check holds for another size too: the
        // text must leave room for its terminator and be an unchanged beginning of the source.
        EXPECT_LT(stored.size(), sizeof table.mComment);
        EXPECT_EQ(stored, tableComment.substr(0, stored.size()));
        // The prefix check alone would also accept a shortened text, so a column reported as good
        // must hold all of it.
        if (c.commentStatus == DBSTATUS_S_OK) {
            EXPECT_EQ(stored, tableComment);
        }
        const auto records = TakeErrorRecords();
        if (c.recordColumn) {
            ASSERT_EQ(records.size(), 1u);
            ASSERT_FALSE(records[0].params.empty());
            EXPECT_EQ(records[0].params[0], c.recordColumn);
        } else {
            EXPECT_TRUE(records.empty());
        }
    }

    siggroupblk group {};
    std::strcpy(group.name, "Grp");
    VSigbaseTableRowGroup groupRow;
    SetValue(groupRow, 7, group);
    // Nothing in the record supplies these two numbers: it is zero apart from its name, and the
    // row still reports 9 and 0.
    EXPECT_EQ(groupRow.mObjectType, 9);
    EXPECT_EQ(groupRow.mGroupType, 0);
    EXPECT_STREQ(groupRow.mComment, "");
}

} // namespace
