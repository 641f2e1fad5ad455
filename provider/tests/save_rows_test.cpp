// Rows written back into library records: identifier names, identifier words, signal value types and
// layout, attribute definitions, codes a record cannot take, cut texts and comments.
#include "provider/row_save.h"

#include "provider_test_support.h"

#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace provider;
using namespace platform::oledb;
using provider::testing::OpenedDbc;
using provider::testing::TakeErrorRecords;

namespace {

// The smallest database the tests need. It has one node and no messages, so every record that a
// test examines is one it made itself.
const char kEmpty[] = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n";

// Each test builds a library record through the manager, fills a provider row, and lets GetValue
// carry the row into the record. Afterwards it checks three results: the record, the column
// statuses of the row, and the error records left behind.
class RowsToRecords : public ::testing::Test
{
protected:
    // Error records outlive the call that raised them. Emptying them before and after each test
    // keeps the exact counts checked here free of what another test left.
    void SetUp() override { TakeErrorRecords(); }
    void TearDown() override { TakeErrorRecords(); }
    SigbaseWriteManager& mgr() { return db.manager(); }
    // Every call makes another message, so two calls in one test give two separate records and not
    // the same one twice.
    msgblk& message() { return *mgr().CreateMessage(db.name(), 0); }

    // The fixture is built anew for each test, so records made in one test are not there in the
    // next.
    OpenedDbc db { kEmpty };
};

// Nodes, control units and environment variables share one naming rule, so each case runs through
// all three row types. Messages and signals are left out of the rule, as the end of the test shows
// for a message.
TEST_F(RowsToRecords, NodeAndVariableNamesBecomeIdentifiers)
{
    // Up to the first letter or underscore, each byte that cannot start a name turns into an
    // underscore; after that, unfit bytes are dropped. So "12" gives two underscores, while "_7up"
    // keeps its digit because the underscore already started the name. The rule works on bytes:
    // the umlaut takes two in UTF-8 and leaves two underscores.
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {
        { "Engine Control", "EngineControl" },
        { "2ndGateway", "_ndGateway" },
        { "1st node", "_stnode" },
        { "  Gateway-2", "__Gateway2" },
        { "12", "__" },
        { "_7up", "_7up" },
        { "A-B_c 9", "AB_c9" },
        { "\xC3\x96lpumpe", "__lpumpe" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSigbaseTableRowNode node;
        std::strcpy(node.mName, c.name);
        std::strcpy(node.mComment, "");
        symblk& n = *mgr().CreateNode(db.name(), 0);
        GetValue(node, mgr(), n);
        EXPECT_STREQ(n.name, c.expected);

        // A control unit is written into the same record type as a node, so it goes through
        // CreateNode as well.
        VSigbaseTableRowControlUnit ecu;
        std::strcpy(ecu.mName, c.name);
        symblk& e = *mgr().CreateNode(db.name(), 0);
        GetValue(ecu, mgr(), e);
        EXPECT_STREQ(e.name, c.expected);

        VSigbaseTableRowEnvVar envVar;
        std::strcpy(envVar.mName, c.name);
        // Type and access are set to 0, which is within their range, so that only the name is
        // under test.
        envVar.mType = 0;
        envVar.mAccess = 0;
        env_var_blk& v = *mgr().CreateEnvvar(db.name(), 0);
        GetValue(envVar, mgr(), v);
        EXPECT_STREQ(v.name, c.expected);
    }
    // At most 255 characters.
    EXPECT_EQ(MakeIdentifier(std::string(300, 'x').c_str()), std::string(255, 'x'));
    // Message and signal names stay as they are.
    VSigbaseTableRowMessage m;
    // A leading digit and a space, both of which would be changed in a node name.
    std::strcpy(m.mName, "1st message");
    m.mMessageFormat = 0;
    m.mMessageId = 1;
    msgblk& record = message();
    GetValue(m, mgr(), nullptr, record);
    EXPECT_STREQ(record.name, "1st message");
}

// The record has one 32-bit word for the identifier, and the row has a number plus a format. The
// format decides whether the top bit is set, whether the number is shifted, and whether a negative
// number is refused.
TEST_F(RowsToRecords, IdentifierWordsFollowTheFormat)
{
    // Formats 1, 3, 5, 9 and 15 add the top bit: 0x123 becomes 0x80000123. Format 8 keeps 18 bits,
    // shifts them left by 13 and adds the top bit: 1 becomes 0x2000 and then 0x80002000. Formats 0
    // and 14 store the number as it is, so -2 in format 0 passes as 0xFFFFFFFE without a report.
    struct Case
    {
        const char* name;
        std::int32_t id;
        std::int32_t format;
        std::uint32_t word;
        bool reported;
    } cases[] = {
        { "standard", 0x123, 0, 0x123u, false },
        { "extended", 0x123, 1, 0x80000123u, false },
        { "J1939", 0x123, 3, 0x80000123u, false },
        { "format 5", 0x123, 5, 0x80000123u, false },
        { "format 9", 0x123, 9, 0x80000123u, false },
        { "format 15", 0x123, 15, 0x80000123u, false },
        { "format 14 keeps the identifier", 0x123, 14, 0x123u, false },
        { "Qb parameter identifier", 0x3FFFF, 8, 0xFFFFE000u, false },
        { "Qb keeps 18 bits", 0x7FFFF, 8, 0xFFFFE000u, false },
        { "Qb of 1", 1, 8, 0x80002000u, false },
        { "negative standard", -2, 0, 0xFFFFFFFEu, false },
        { "negative extended", -2, 1, 0u, true },
        { "negative Qb", -2, 8, 0u, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSigbaseTableRowMessage row;
        row.SetAllColStatus(DBSTATUS_S_OK);
        std::strcpy(row.mName, "M");
        std::strcpy(row.mComment, "");
        row.mMessageId = c.id;
        row.mMessageFormat = c.format;
        // Has a bit set above the low 16, to show that the record's length code takes just the low
        // part: 0x10008 is stored as 8.
        row.mDlc = 0x10008;
        msgblk& record = message();
        // Starts from a known value, because the refused cases expect the word to be 0 afterwards.
        record.id = 0;
        GetValue(row, mgr(), nullptr, record);
        EXPECT_EQ(record.id, c.word);
        EXPECT_EQ(record.dlc, 8);
        const auto records = TakeErrorRecords();
        // The size is asserted first because records[0] is read below, and an unexpected report in
        // a good case has to fail too.
        ASSERT_EQ(records.size(), c.reported ? 1u : 0u);
        // Column 3 is the identifier. A refusal is visible in two places, the status of that
        // column and an error record with the value and the field name.
        EXPECT_EQ(row.GetColStatus(3), c.reported ? DBSTATUS_E_CANTCONVERTVALUE : DBSTATUS_S_OK);
        if (c.reported) {
            EXPECT_EQ(records[0].minor, 21u);
            EXPECT_EQ(records[0].params, (std::vector<std::string> { "-2", "mId" }));
        }
    }
    // The 18 bits sit above bit 12, so the low 13 bits stay free, even for the largest number.
    EXPECT_EQ(MakeCanId(0x3FFFF, 8) & 0x1FFFu, 0u);
}

TEST_F(RowsToRecords, SignalValueTypesAndTheSignedBit)
{
    // Value types 0 and 1 are both integers and differ only in the signed bit. 2 and 3 are the
    // floating types and always carry that bit. 4 is outside the known range and is reported.
    struct Case
    {
        std::int32_t valuetype;
        std::uint32_t libraryType;
        bool signedBit;
        bool reported;
    } cases[] = {
        { 0, kSigValueInteger, true, false }, { 1, kSigValueInteger, false, false },
        { 2, kSigValueFloat, true, false }, { 3, kSigValueDouble, true, false },
        { 4, kSigValueDouble, false, true }, // the record keeps what it held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuetype);
        VSigbaseTableRowSignal row;
        row.SetAllColStatus(DBSTATUS_S_OK);
        std::strcpy(row.mName, "S");
        std::strcpy(row.mUnit, "");
        std::strcpy(row.mComment, "");
        row.mBitsize = 8;
        row.mByteorder = 0;
        row.mValuetype = c.valuetype;
        sigblk& record = *mgr().CreateSignal(message(), 0);
        // The unknown type 4 must leave the type alone, so the record starts with a value that is
        // not integer, and with no flags set.
        record.value_type = kSigValueDouble;
        record.flags = 0;
        GetValue(row, mgr(), 0, 0, 0, 0, record);
        EXPECT_EQ(record.value_type, c.libraryType);
        EXPECT_EQ((record.flags & kSigFlagSigned) != 0, c.signedBit);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(records[0].minor, 21u);
            EXPECT_EQ(records[0].hr, platform::com::E_FAIL);
            EXPECT_EQ(records[0].params, (std::vector<std::string> { "4", "mValueType" }));
            // Column 5 is the value type. The other columns of the row are still written to the
            // record when this one is refused.
            EXPECT_EQ(row.GetColStatus(5), DBSTATUS_E_CANTCONVERTVALUE);
        }
    }
}

// The row describes the signal itself, while its place in a message comes from the separate
// arguments. The same row is therefore written twice with different arguments.
TEST_F(RowsToRecords, SignalLayoutAndSimpleMultiplexing)
{
    VSigbaseTableRowSignal row;
    row.SetAllColStatus(DBSTATUS_S_OK);
    std::strcpy(row.mName, "Sig");
    std::strcpy(row.mUnit, "km/h");
    std::strcpy(row.mComment, "a\r\nb");
    row.mBitsize = 12;
    row.mByteorder = 1;
    row.mValuetype = 1;
    row.mFormulaFactor = 0.5;
    row.mFormulaOffset = -3;
    row.mMinimum = -10;
    row.mMaximum = 100;
    row.mInitialvalue = 55;

    sigblk& placed = *mgr().CreateSignal(message(), 0);
    // The arguments 21, 1, 1 and 7 end up as start bit 21, the multiplexor flag and a range that
    // runs from 7 to 7.
    GetValue(row, mgr(), 21, 1, 1, 7, placed);
    EXPECT_STREQ(placed.name, "Sig");
    EXPECT_STREQ(placed.unit, "km/h");
    // Comments lose their carriage returns on the way: the row has CR LF and the record only LF.
    EXPECT_STREQ(placed.comment, "a\nb");
    EXPECT_EQ(placed.start_bit, 21);
    EXPECT_EQ(placed.length, 12);
    // An exact comparison, so the signed flag must be absent as well, which follows from value
    // type 1.
    EXPECT_EQ(placed.flags, kSigFlagMotorola | kSigFlagMultiplexor);
    // Has to stop the test on null, since the next lines read through the pointer.
    ASSERT_NE(placed.mux_ranges, nullptr);
    EXPECT_EQ(placed.mux_ranges->first, 7u);
    EXPECT_EQ(placed.mux_ranges->last, 7u);
    EXPECT_EQ(placed.mux_ranges->next, nullptr);
    EXPECT_EQ(placed.factor, 0.5);
    EXPECT_EQ(placed.offset, -3);
    EXPECT_EQ(placed.min, -10);
    EXPECT_EQ(placed.max, 100);

    // A signal carried by no message: start bit 0, no multiplexor bit, no range.
    sigblk& loose = *mgr().CreateSignal(message(), 0);
    // The multiplexor flag and the range are gone although the row is unchanged, but the byte
    // order flag stays because it comes from the row.
    GetValue(row, mgr(), 0, 0, 0, 0, loose);
    EXPECT_EQ(loose.start_bit, 0);
    EXPECT_EQ(loose.flags, kSigFlagMotorola);
    EXPECT_EQ(loose.mux_ranges, nullptr);

    // The name form cuts to 32 characters.
    std::strcpy(row.mName, std::string(40, 'n').c_str());
    // This overload fills a plain name field and no record. The 40 characters are cut to 32, with
    // the terminator after them.
    char field[kSigDbNameSize];
    GetValue(row, field);
    EXPECT_EQ(std::string(field), std::string(32, 'n'));
    EXPECT_EQ(row.GetColStatus(2), DBSTATUS_S_TRUNCATED);
}

// The cut must be noted on column 2, which holds the name, both in the status and in the error
// record. Value tables and groups are checked in the same way.
TEST_F(RowsToRecords, ValueTableAndGroupNamesCutTo32CharactersInTheNameColumn)
{
    // 32 characters still fit and 33 do not, so the limit lies exactly between the second and the
    // third case.
    struct Case
    {
        const char* name;
        std::size_t length;
        bool cut;
    } cases[] = {
        { "short", 5, false },
        { "exactly 32", 32, false },
        { "33", 33, true },
        { "100", 100, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name(c.length, 'w');
        const std::string expected = name.substr(0, 32);
        const DBSTATUS nameStatus = c.cut ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;

        VSigbaseTableRowValueTable table;
        table.SetAllColStatus(DBSTATUS_S_OK);
        std::strcpy(table.mName, name.c_str());
        // A zeroed record on the stack is enough here, as this GetValue needs no manager.
        valtable record {};
        TakeErrorRecords();
        GetValue(table, record);
        EXPECT_EQ(std::string(record.name), expected);
        EXPECT_EQ(table.GetColStatus(2), nameStatus);
        // Guards against marking the neighbour: the column after the name must keep its OK status
        // when the name is cut.
        EXPECT_EQ(table.GetColStatus(3), DBSTATUS_S_OK);
        auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), c.cut ? 1u : 0u);
        if (c.cut) {
            ASSERT_FALSE(records[0].params.empty());
            EXPECT_EQ(records[0].params[0], "2");
        }

        VSigbaseTableRowGroup group;
        group.SetAllColStatus(DBSTATUS_S_OK);
        std::strcpy(group.mName, name.c_str());
        char field[kSigDbNameSize];
        GetValue(group, field);
        EXPECT_EQ(std::string(field), expected);
        EXPECT_EQ(group.GetColStatus(2), nameStatus);
        EXPECT_EQ(group.GetColStatus(3), DBSTATUS_S_OK);
        records = TakeErrorRecords();
        ASSERT_EQ(records.size(), c.cut ? 1u : 0u);
        if (c.cut) {
            ASSERT_FALSE(records[0].params.empty());
            EXPECT_EQ(records[0].params[0], "2");
        }
    }
}

TEST_F(RowsToRecords, AttributeDefinitionKinds)
{
    // The two modes differ only for 7, 21 and 35. In extended mode these become relations between
    // a node and a received signal, an environment variable or a sent message. In compatible mode
    // they fall back to the plain object. A code that is not known, such as 99, counts as the
    // database in both.
    struct Case
    {
        std::int32_t objecttype;
        sig_db_obj_t compatible;
        sig_db_obj_t extended;
    } cases[] = {
        { 2, kObjDatabase, kObjDatabase },
        { 3, kObjNode, kObjNode },
        { 4, kObjNode, kObjNode },
        { 6, kObjNode, kObjNode },
        { 7, kObjSignal, kRelNodeRxSig },
        { 8, kObjMessage, kObjMessage },
        { 9, kObjSignal, kObjSignal },
        { 10, kObjSignal, kObjSignal },
        { 33, kObjSignal, kObjSignal },
        { 34, kObjSignal, kObjSignal },
        { 20, kObjEnvVar, kObjEnvVar },
        { 21, kObjEnvVar, kRelNodeEnvVar },
        { 32, kObjSigType, kObjSigType },
        { 35, kObjMessage, kRelNodeTxMsg },
        { 99, kObjDatabase, kObjDatabase },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objecttype);
        EXPECT_EQ(ObjectTypeToKind(c.objecttype, true), c.compatible);
        EXPECT_EQ(ObjectTypeToKind(c.objecttype, false), c.extended);
    }
}

// Makes a new definition on every call, so nothing written for one value type can show up in the
// checks of the next.
attr_def& freshDefinition(SigbaseWriteManager& mgr, const char* dbName)
{
    return *mgr.CreateAttrDefinition(dbName, 0);
}

// Fills the number fields, the default text and the enumeration texts whatever the value type is.
// The tests can then show which of them GetValue uses for a given type and which it passes over.
VSigbaseTableRowAttrDef definitionRow(std::int32_t valuetype)
{
    VSigbaseTableRowAttrDef row;
    row.SetAllColStatus(DBSTATUS_S_OK);
    std::strcpy(row.mName, "Def");
    // Object type 10 means a signal in both modes, so the mode passed to GetValue does not affect
    // the object kind in these tests.
    row.mObjecttype = 10;
    row.mValuetype = valuetype;
    row.mMinimum = 1;
    row.mMaximum = 9;
    row.mDefaultNumber = 4;
    // The texts contain CR LF so that the removal of the carriage returns can be checked.
    std::strcpy(row.mDefaultString, "x\r\ny");
    std::strcpy(row.mEnumvalues, "A\r\nB");
    return row;
}

TEST_F(RowsToRecords, AttributeDefinitionValues)
{
    // These three value types are numbers and keep their code in the record. Limits and default
    // come from the number fields, and the default text is ignored.
    for (std::int32_t type : { 0, 1, 4 }) {
        SCOPED_TRACE(type);
        VSigbaseTableRowAttrDef row = definitionRow(type);
        attr_def& def = GetValue(row, freshDefinition(mgr(), db.name()), true);
        EXPECT_STREQ(def.name, "Def");
        EXPECT_EQ(def.obj, kObjSignal);
        EXPECT_EQ(def.dtyp, type);
        EXPECT_EQ(def.min, 1);
        EXPECT_EQ(def.max, 9);
        EXPECT_EQ(def.default_value.number, 4);
    }
    // Both codes end up as the one string type, so the record no longer tells which of the two the
    // row had. The default now comes from the text field, without its CR.
    for (std::int32_t type : { 2, 5 }) {
        SCOPED_TRACE(type);
        VSigbaseTableRowAttrDef row = definitionRow(type);
        attr_def& def = GetValue(row, freshDefinition(mgr(), db.name()), true);
        EXPECT_EQ(def.dtyp, kDtypString);
        EXPECT_STREQ(def.default_value.text, "x\ny");
    }
    {
        // An unknown value type is stored as -1 with no default. Unlike an unknown signal value
        // type, it raises no error record.
        VSigbaseTableRowAttrDef row = definitionRow(6);
        attr_def& def = GetValue(row, freshDefinition(mgr(), db.name()), true);
        EXPECT_EQ(static_cast<int>(def.dtyp), -1);
        EXPECT_EQ(def.default_value.text, nullptr);
        EXPECT_TRUE(TakeErrorRecords().empty());
    }
    // Enumerations: the texts without CRs; the default is the name at Default_Number.
    struct Case
    {
        // The position counts from 0 and its fraction is cut off, so 1.9 picks index 1, which is
        // B. With the two names A and B, positions 2 and -1 are out of range and give an empty
        // text instead of a null pointer.
        double position;
        const char* expected;
    } cases[] = { { 0, "A" }, { 1, "B" }, { 1.9, "B" }, { 2, "" }, { -1, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        VSigbaseTableRowAttrDef row = definitionRow(3);
        row.mDefaultNumber = c.position;
        attr_def& def = GetValue(row, freshDefinition(mgr(), db.name()), false);
        EXPECT_EQ(def.dtyp, kDtypEnum);
        EXPECT_STREQ(def.enum_values, "A\nB");
        EXPECT_STREQ(def.default_value.text, c.expected);
    }
}

// Sets the two limits against each other: a definition name of 40 characters is cut to 32 and
// reported, while a comment of 1024 characters passes whole and without a report.
TEST_F(RowsToRecords, LongNamesAreCutAndCommentsKeptWhole)
{
    VSigbaseTableRowAttrDef row = definitionRow(0);
    std::strcpy(row.mName, std::string(40, 'a').c_str());
    attr_def& def = GetValue(row, freshDefinition(mgr(), db.name()), true);
    EXPECT_EQ(std::string(def.name), std::string(32, 'a'));
    EXPECT_EQ(row.GetColStatus(2), DBSTATUS_S_TRUNCATED);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    // A cut text has its own code, 14, apart from the 21 used for codes that a record cannot take.
    // The first parameter is the column number.
    EXPECT_EQ(records[0].minor, 14u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "2", "31", "8" }));

    // 1024 characters with CR LF line ends reach the library whole, with LF.
    std::string comment;
    // Builds lines of eight letters plus CR LF, ten characters each. 102 such lines make 1020
    // characters and four letters fill up to 1024, so 922 characters remain once the CRs are gone.
    while (comment.size() < 1024)
        comment += comment.size() % 10 == 8 ? "\r\n" : "c";
    comment.resize(1024);
    VSigbaseTableRowNode node;
    node.SetAllColStatus(DBSTATUS_S_OK);
    std::strcpy(node.mName, "N");
    // The extra byte is the terminator, which the row's text needs because GetValue gets no
    // length.
    std::memcpy(node.mComment, comment.c_str(), comment.size() + 1);
    symblk& n = *mgr().CreateNode(db.name(), 0);
    GetValue(node, mgr(), n);
    std::string withoutCr;
    for (char c : comment) {
        if (c != '\r')
            withoutCr += c;
    }
    EXPECT_EQ(std::string(n.comment), withoutCr);
    // Column 4 is the comment. Dropping the carriage returns does not count as a cut, so the
    // status stays OK.
    EXPECT_EQ(node.GetColStatus(4), DBSTATUS_S_OK);
    EXPECT_TRUE(TakeErrorRecords().empty());
}

// Type and access are checked one by one. A code outside 0 to 3 is reported and leaves that field
// of the record as it was, while everything else in the row is still written.
TEST_F(RowsToRecords, EnvironmentVariableCodesOutOfRange)
{
    // The last case has both codes wrong and expects two reports, type first and then access. In
    // the second case only the type is refused, and the access value 1 is stored.
    struct Case
    {
        std::int32_t type;
        std::int32_t access;
        std::vector<std::vector<std::string>> reported;
    } cases[] = {
        { 2, 3, {} },
        { 4, 1, { { "4", "mType" } } },
        { 1, -1, { { "-1", "mAccess" } } },
        { -1, 9, { { "-1", "mType" }, { "9", "mAccess" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        VSigbaseTableRowEnvVar row;
        row.SetAllColStatus(DBSTATUS_S_OK);
        std::strcpy(row.mName, "V");
        std::strcpy(row.mUnit, "rpm");
        std::strcpy(row.mComment, "");
        row.mType = c.type;
        row.mAccess = c.access;
        row.mMinimum = 1;
        row.mMaximum = 2;
        row.mStartupValue = 3;
        row.mSize = 4;
        env_var_blk& v = *mgr().CreateEnvvar(db.name(), 0);
        // Values the record holds beforehand, so that a refused code can be seen to change
        // nothing.
        v.type = 1;
        v.access_type = 2;
        GetValue(row, mgr(), v);
        // With type 4 the record must still say 1, and with type 2 it must say 2.
        EXPECT_EQ(v.type, c.type >= 0 && c.type <= 3 ? c.type : 1);
        EXPECT_EQ(v.access_type, c.access >= 0 && c.access <= 3 ? std::uint32_t(c.access) : 2u);
        EXPECT_STREQ(v.unit, "rpm");
        EXPECT_EQ(v.min, 1);
        EXPECT_EQ(v.max, 2);
        EXPECT_EQ(v.initial, 3);
        EXPECT_EQ(v.data_size, 4u);
        std::vector<std::vector<std::string>> reported;
        for (const auto& r : TakeErrorRecords()) {
            EXPECT_EQ(r.minor, 21u);
            reported.push_back(r.params);
        }
        // Compares the whole list at once, so a missing report, one too many or the wrong order
        // all fail.
        EXPECT_EQ(reported, c.reported);
    }
}

} // namespace
