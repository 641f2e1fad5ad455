// The rebuild of the library database from the tables: consistency failures, records made from
// object and relation rows, settings and export rules, generated attributes, multiplexing, the
// compatible format's flattening, warnings and the faults built sound.
#include "provider/diagnostics.h"
#include "provider/emulation.h"
#include "provider/provider_texts.h"
#include "provider/save_helpers.h"
#include "provider/settings.h"

#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

using namespace provider;
using namespace platform::oledb;
using platform::com::E_FAIL;
using platform::com::E_UNEXPECTED;
using platform::com::S_OK;
using provider::testing::OpenedDbc;
using provider::testing::TakeErrorRecords;
namespace fs = std::filesystem;

namespace {

// load puts this in front of every text, so the tests can begin at their nodes.
const std::string kHeader = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\n";

// Setting the profile and loading a DBC text; rebuilding and looking at the library's records.
class Rebuild : public ::testing::Test
{
protected:
    // The program path is set to a name in the scratch folder, which is where profile() writes
    // Sigbase.ini for the save to find. Error records left on the thread are dropped, so that a
    // test counts just its own.
    void SetUp() override
    {
        scratch = qor::testing::scratchFolder();
        SetHostProgramPath((scratch / "Sigbase").string());
        previousSink = SetDiagnosticSink([this](const std::string& line) { trace += line; });
        TakeErrorRecords();
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and has to be taken out before the fixture is
        // destroyed.
        SetDiagnosticSink(previousSink);
        SetHostProgramPath({});
        TakeErrorRecords();
    }

    // Writes the whole file, so profile("") takes back the settings of the case before.
    void profile(const std::string& text) { qor::testing::writeFile(scratch / "Sigbase.ini", text); }
    // The added lines continue the [SigbasePrv] section until they open one of their own.
    void vamrel(const std::string& more = {}) { profile("[SigbasePrv]\r\nVamrelExport=1\r\n" + more); }
    // Does not empty the emulation: a test that loads again calls ClearTables first. An ASSERT in
    // here leaves load, not the test that called it. Records of the load are dropped, so those
    // found later come from the rebuild.
    void load(const std::string& dbc)
    {
        db = std::make_unique<OpenedDbc>(kHeader + dbc);
        ASSERT_EQ(db->openResult(), 0);
        const HRESULT hr = db->load(e);
        ASSERT_TRUE(hr == S_OK || hr == DB_S_ERRORSOCCURRED);
        TakeErrorRecords();
    }
    // The library's database is emptied first. What a test finds there afterwards was therefore
    // made from the table rows and is not left from the opened file.
    HRESULT rebuild()
    {
        mgr().ClearDatabase(nullptr);
        return e.SetTables(db->name(), mgr());
    }

    SigbaseWriteManager& mgr() { return db->manager(); }
    template <class Row> std::list<Row, VSigbaseRowAllocator<Row>>& rows() { return e.Table<Row>().Rows(); }
    // Takes the row by value, so a copy of a row of the same list can be passed, and returns the
    // stored row for further changes.
    template <class Row> Row& add(Row row)
    {
        e.Table<Row>().Add(row);
        return rows<Row>().back();
    }

    // Null when no message has exactly this name; the tests use that to state that a message was
    // not made.
    msgblk* message(const char* name)
    {
        for (auto it = mgr().GetMessageIterator(db->name()); *it; ++it) {
            if (std::strcmp((*it)->name, name) == 0)
                return *it;
        }
        return nullptr;
    }
    // Accepts a null message and then gives null, so signal(message("M"), "X") needs no check in
    // between.
    static sigblk* signal(msgblk* m, const char* name)
    {
        for (sigblk* s = m ? m->signals : nullptr; s; s = s->next) {
            if (std::strcmp(s->name, name) == 0)
                return s;
        }
        return nullptr;
    }
    // Keeps the library's order, which the export rule test compares.
    std::vector<std::string> definitionNames()
    {
        std::vector<std::string> names;
        for (auto it = mgr().GetAttrDefIterator(db->name()); *it; ++it)
            names.push_back((*it)->name);
        return names;
    }
    attr_def* definition(const char* name) { return mgr().GetAttrDefinition(name, db->name()); }
    // Finds a value by the name of its definition. Null means that the object has no value of its
    // own, whatever default the definition has.
    static const attr* value(const attr* list, const char* name)
    {
        for (; list; list = list->next) {
            if (std::strcmp(list->def->name, name) == 0)
                return list;
        }
        return nullptr;
    }
    const attr* networkValue(const char* name)
    {
        for (auto it = mgr().GetAttributeIterator(db->name()); *it; ++it) {
            if (std::strcmp((*it)->def->name, name) == 0)
                return *it;
        }
        return nullptr;
    }
    std::size_t envVarCount()
    {
        std::size_t n = 0;
        for (auto it = mgr().GetEnvvarIterator(db->name()); *it; ++it)
            ++n;
        return n;
    }

    fs::path scratch;
    // Collects the lines of all rebuilds of a test; one that searches it after each round clears
    // it in between.
    std::string trace;
    DiagnosticSink previousSink;
    // Stands in for the message boxes and keeps their texts, captions and styles. They add up over
    // several rebuilds unless ui.clear() is called.
    platform::ui::ScriptedUi ui;
    std::unique_ptr<OpenedDbc> db;
    VSigbasePpEmulation e;
};

// A and B get the DB_IDs 1 and 2 when loaded, which tests below use directly. V is the one
// environment variable that shows how far a stopped rebuild came.
const std::string kSmall = "BU_: N1 N2\n\n"
                           "BO_ 1 M1: 8 N1\n"
                           " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                           " SG_ B : 8|8@1+ (1,0) [0|255] \"\" N2\n\n"
                           "EV_ V: 0 [0|10] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n\n";

TEST_F(Rebuild, NetworkTableOfOtherThanOneOrTwoRowsStopsBeforeAnyEnvironmentVariable)
{
    load(kSmall);
    // A copy, because the clear() below would destroy the row a reference pointed to.
    const VSigbaseTableRowNetwork network = rows<VSigbaseTableRowNetwork>().front();
    // The nearest counts on both sides of the allowed one and two.
    for (std::size_t count : { 0u, 3u }) {
        SCOPED_TRACE(count);
        rows<VSigbaseTableRowNetwork>().clear();
        for (std::size_t i = 0; i < count; ++i)
            add(network);
        // Otherwise the line from the first round would satisfy the search in the second.
        trace.clear();
        EXPECT_EQ(rebuild(), E_UNEXPECTED);
        EXPECT_EQ(envVarCount(), 0u);
        EXPECT_NE(trace.find("1 == mTableNetwork.size() || 2 == mTableNetwork.size()"), std::string::npos);
    }
    // With two rows the second one is the network.
    rows<VSigbaseTableRowNetwork>().clear();
    add(network);
    VSigbaseTableRowNetwork second = network;
    // The two rows differ in their comment, which tells which of them was used. The line end \r\n
    // of the table becomes \n in the library.
    std::strcpy(second.mComment, "second\r\nrow");
    add(second);
    EXPECT_EQ(rebuild(), S_OK);
    EXPECT_STREQ(mgr().GetDatabaseComment(db->name()), "second\nrow");
    EXPECT_EQ(envVarCount(), 1u);
}

TEST_F(Rebuild, MessageSignalRowOfADeletedMessageStopsTheRebuild)
{
    load(kSmall);
    // The rows of Sgb_Message_Signal stay and now point to a DB_ID that no message has.
    rows<VSigbaseTableRowMessage>().clear();
    EXPECT_EQ(rebuild(), E_UNEXPECTED);
    EXPECT_NE(trace.find("nLResult = dbIdMapMessage.find(lMsgSig->mMessageDbId, lSigbaseLibMsg)"),
        std::string::npos);
    // What was made before stays.
    EXPECT_EQ(envVarCount(), 1u);
    EXPECT_EQ(message("M1"), nullptr);

    // A deleted signal row: record 23 with the DB_ID and the table.
    e.ClearTables();
    load(kSmall);
    // Removes A, whose DB_ID 1 and table name are then the parameters of the record.
    rows<VSigbaseTableRowSignal>().pop_front();
    EXPECT_EQ(rebuild(), E_UNEXPECTED);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 23u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "1", "Sgb_Signal" }));
}

// Sel selects between X and Y. The signals get the DB_IDs 1, 2 and 3 in this order, and each
// SG_MUL_VAL_ line gives one row of the extended multiplexing table, X first.
const std::string kExtended = "BU_: N\n\n"
                              "BO_ 1 M: 8 N\n"
                              " SG_ Sel M : 0|8@1+ (1,0) [0|255] \"\" N\n"
                              " SG_ X m1 : 8|8@1+ (1,0) [0|255] \"\" N\n"
                              " SG_ Y m2 : 16|8@1+ (1,0) [0|255] \"\" N\n\n"
                              "SG_MUL_VAL_ 1 X Sel 1-3, 5-5;\n"
                              "SG_MUL_VAL_ 1 Y Sel 2-2;\n";

// The rebuild drops the extended rows of a deleted signal as long as nobody has asked for that
// table. Once it has been opened, its rows count as the consumer's: they stay, and the one without
// a signal fails the rebuild.
TEST_F(Rebuild, DeletedMultiplexedSignalLosesItsUnopenedExtendedRows)
{
    for (const bool opened : { false, true }) {
        SCOPED_TRACE(opened);
        e.ClearTables();
        load(kExtended);
        ASSERT_EQ(rows<VSigbaseTableRowMultiplexExt>().size(), 2u);
        if (opened) {
            VSigbaseEmulationTable<VSigbaseTableRowMultiplexExt>* table = nullptr;
            // Asking for the table is all it takes to mark it as opened; the pointer itself is not
            // used.
            e.GetTableRef(table);
        }
        // The consumer deletes X (DB_ID 2) from Sgb_Signal and Sgb_Message_Signal.
        rows<VSigbaseTableRowSignal>().remove_if([](const auto& r) { return r.mDbId == 2; });
        // The place and receiver rows of X have to go too. A Sgb_Message_Signal row without its
        // signal would stop the rebuild by itself and hide what is tested here.
        rows<VSigbaseTableRowMessageSignal>().remove_if([](const auto& r) { return r.mSignal == 2; });
        rows<VSigbaseTableRowNodeRxSignal>().remove_if([](const auto& r) { return r.mSignal == 2; });
        if (opened) {
            EXPECT_EQ(rebuild(), E_UNEXPECTED);
            // The failed rebuild removed nothing from the opened table.
            EXPECT_EQ(rows<VSigbaseTableRowMultiplexExt>().size(), 2u);
            continue;
        }
        EXPECT_EQ(rebuild(), S_OK);
        ASSERT_EQ(rows<VSigbaseTableRowMultiplexExt>().size(), 1u);
        // The row left is that of Y, and it still ties Y to Sel in the library.
        EXPECT_EQ(rows<VSigbaseTableRowMultiplexExt>().front().mSignal, 3);
        EXPECT_EQ(signal(message("M"), "X"), nullptr);
        ASSERT_NE(signal(message("M"), "Y"), nullptr);
        EXPECT_EQ(signal(message("M"), "Y")->multiplexor, signal(message("M"), "Sel"));
    }
}

TEST_F(Rebuild, MultiplexorValueTextsAndTheirReduction)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* profile;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        // Whether the user is told that values are lost. "4-4" is a single value and loses
        // nothing, while "4;6" keeps 4 and loses 6, and "7-9" is cut to 7-7.
        bool reported;
    } cases[] = {
        { "ranges in text order", "1-3;5", "", { { 1, 3 }, { 5, 5 } }, false },
        { "an empty text is 0-0", "", "", { { 0, 0 } }, false },
        { "compatible: the first value only", "1-3;5", "[SigbasePrv]\r\nVamrelExport=1\r\n", { { 1, 1 } },
            true },
        { "compatible, one value", "4", "[SigbasePrv]\r\nVamrelExport=1\r\n", { { 4, 4 } }, false },
        { "compatible, one value as a range", "4-4", "[SigbasePrv]\r\nVamrelExport=1\r\n", { { 4, 4 } },
            false },
        { "compatible, two single values", "4;6", "[SigbasePrv]\r\nVamrelExport=1\r\n", { { 4, 4 } }, true },
        { "compatible, three single values", "4;6;8", "[SigbasePrv]\r\nVamrelExport=1\r\n", { { 4, 4 } },
            true },
        { "extended multiplexing removed", "7-9",
            "[SigbasePrv]\r\nVamrelExport=1\r\nCompatibleDbcFormat=0\r\nRemoveExtMultiplexingInfo=1\r\n",
            { { 7, 7 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, also when empty, so no case runs with the settings of the one
        // before.
        profile(c.profile);
        e.ClearTables();
        load(kExtended);
        // The first row belongs to X; Y keeps the text it was loaded with.
        std::strcpy(rows<VSigbaseTableRowMultiplexExt>().front().mMultiplexorValues, c.text);
        // Boxes of earlier cases would otherwise be found by the search below.
        ui.clear();
        ASSERT_EQ(rebuild(), S_OK);
        sigblk* x = signal(message("M"), "X");
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->multiplexor, signal(message("M"), "Sel"));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        for (const muxor_val_range* r = x->mux_ranges; r; r = r->next)
            ranges.emplace_back(r->first, r->last);
        EXPECT_EQ(ranges, c.ranges);
        // Looks through all the texts, because other reports can appear in the same save.
        bool reported = false;
        for (const std::string& text : ui.texts())
            reported
                = reported || text.find("Only one multiplexor value will be exported") != std::string::npos;
        EXPECT_EQ(reported, c.reported);
    }

    // A text that yields no range, or holds another character, fails the rebuild with a record.
    for (const char* bad : { ";", "1-3;x" }) {
        SCOPED_TRACE(bad);
        profile("");
        e.ClearTables();
        load(kExtended);
        std::strcpy(rows<VSigbaseTableRowMultiplexExt>().front().mMultiplexorValues, bad);
        EXPECT_EQ(rebuild(), E_UNEXPECTED);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].minor, 21u);
        // The parameters give the rejected text and the column it stands in.
        EXPECT_EQ(records[0].params, (std::vector<std::string> { bad, "Multiplexor_Values" }));
    }
}

// A missing number beside "-" counts as 0, so "-7" is 0-7 and "8-" is 8-0. The ends are not put in
// order: "0012-0003" gives 12-3. Empty parts between semicolons give no range, but a part of
// blanks gives 0-0. In "5 6-7 8" the digits after the blanks are passed over, which leaves 5-7.
TEST(MultiplexorValues, Parse)
{
    struct Case
    {
        const char* text;
        bool ok;
        VMultiplexorRanges ranges;
    } cases[] = {
        { "1-3;7-7", true, { { 1, 3 }, { 7, 7 } } },
        { "5", true, { { 5, 5 } } },
        { "", true, {} },
        { ";;2-4;", true, { { 2, 4 } } },
        { " 1- 3; 9", true, { { 1, 3 }, { 9, 9 } } },
        // A number ends at its first blank: blanks after it, before "-", ";" or the end, are no digits.
        { "1 - 3", true, { { 1, 3 } } },
        { "12 ;4  ", true, { { 12, 12 }, { 4, 4 } } },
        { "6 -", true, { { 6, 0 } } },
        { "  ", true, { { 0, 0 } } },
        { "4294967295 ", true, { { 4294967295u, 4294967295u } } },
        { "4294967296 ", false, {} },
        { "1-2;3-4294967296", false, {} },
        { "-", true, { { 0, 0 } } },
        { "4294967295", true, { { 4294967295u, 4294967295u } } },
        { "4294967296", false, {} },
        { "1,2", false, {} },
        { "0x10", false, {} },
        { "1 - 3 ;9 ; 12 ", true, { { 1, 3 }, { 9, 9 }, { 12, 12 } } },
        { "5 6-7 8", true, { { 5, 7 } } },
        { "-7;8-", true, { { 0, 7 }, { 8, 0 } } },
        { "0012-0003", true, { { 12, 3 } } },
        { "0-4294967295", true, { { 0, 4294967295u } } },
        { "1-4294967296", false, {} },
        { "1 x", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The range already in the list shows that the parser appends, and that a failure leaves
        // the list as it was. "1-2;3-4294967296" fails in its second part, and 1-2 is not added
        // either.
        VMultiplexorRanges ranges { { 99, 99 } };
        EXPECT_EQ(ParseMultiplexorValues(c.text, ranges), c.ok);
        VMultiplexorRanges expected { { 99, 99 } };
        if (c.ok)
            expected.insert(expected.end(), c.ranges.begin(), c.ranges.end());
        EXPECT_EQ(ranges, expected);
    }
}

// Only the group has a place in the message, at 16, and the member lies 4 further on. A group byte
// order of 1 turns the 16 into 16 ^ 7 = 23 before the 4 is added; a member byte order of 1 applies
// ^ 7 to the sum. So 0/0 gives 20, 1/0 gives 27 and 0/1 gives 20 ^ 7 = 19.
TEST_F(Rebuild, SignalGroupRowsPlaceTheirMembers)
{
    struct Case
    {
        std::int32_t groupOrder;
        std::int32_t memberOrder;
        std::uint16_t startBit;
    } cases[] = {
        { 0, 0, 20 },
        { 1, 1, 28 }, // ((16 ^ 7) + 4) ^ 7
        { 1, 0, 27 },
        { 0, 1, 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groupOrder) + "/" + std::to_string(c.memberOrder));
        e.ClearTables();
        load(kSmall);
        VSigbaseTableRowSignal group = rows<VSigbaseTableRowSignal>().front();
        // Far above the DB_IDs of the loaded signals, so the new rows collide with none.
        group.mDbId = 100;
        std::strcpy(group.mName, "Grp");
        // This value type makes the row a group. The member, copied from it below, is set back to
        // 1 to be a plain signal.
        group.mValuetype = 8;
        group.mByteorder = c.groupOrder;
        add(group);
        VSigbaseTableRowSignal member = group;
        member.mDbId = 101;
        std::strcpy(member.mName, "Mem");
        member.mValuetype = 1;
        member.mByteorder = c.memberOrder;
        add(member);
        // Copied from the place of A, so the new row belongs to the same message; signal, offset
        // and multiplexing are then replaced.
        VSigbaseTableRowMessageSignal place = rows<VSigbaseTableRowMessageSignal>().front();
        place.mSignal = 100;
        place.mOffset = 16;
        place.mMultiplexorSignal = 0;
        place.mMultiplexDependent = 0;
        add(place);
        VSigbaseTableRowGroupObject link;
        // The row is built by hand and not loaded, so its columns have to be marked as filled.
        link.SetAllColStatus(DBSTATUS_S_OK);
        link.mParentType = 10;
        link.mParentDbId = 100;
        link.mObjectType = 10;
        link.mObjectDbId = 101;
        link.mObjectDbId2 = 0;
        link.mOptObjectRef1 = 0;
        link.mOptObjectRef2 = 0;
        // The member's distance from the start of the group, the 4 of the sums above.
        link.mOptObjectValue = 4;
        add(link);

        ASSERT_EQ(rebuild(), S_OK);
        msgblk* m = message("M1");
        ASSERT_NE(signal(m, "Mem"), nullptr);
        EXPECT_EQ(signal(m, "Mem")->start_bit, c.startBit);
        EXPECT_EQ(signal(m, "Grp"), nullptr);
        ASSERT_NE(m->groups, nullptr);
        EXPECT_STREQ(m->groups->name, "Grp");
        ASSERT_NE(m->groups->signals, nullptr);
        // The group points to the message's own signal record, not to a copy of it.
        EXPECT_EQ(m->groups->signals->signal, signal(m, "Mem"));
        // The member is placed, so no message of unmapped signals is made; the group row never is.
        EXPECT_EQ(message("KORVID__INDEPENDENT_SIG_MSG"), nullptr);
    }
}

// A relation value given to a signal group goes to those members that have no value of their own.
TEST_F(Rebuild, RelationValueOfASignalGroupFillsOnlyMembersWithoutAValue)
{
    // A has the value 5 of its own and B has none, so B would be left with the default 1 if the
    // group's value did not reach it.
    load(kSmall + "BA_DEF_ SG_ \"X\" INT 0 100;\nBA_DEF_DEF_ \"X\" 1;\nBA_ \"X\" SG_ 1 A 5;\n");
    // Looks DB_IDs up by name, so the test does not depend on how they are numbered. A missing
    // name gives -1, which the assertions below catch.
    auto dbIdOf = [](auto& list, const char* name) {
        for (const auto& r : list) {
            if (std::strcmp(r.mName, name) == 0)
                return r.mDbId;
        }
        return -1;
    };
    const std::int32_t a = dbIdOf(rows<VSigbaseTableRowSignal>(), "A");
    const std::int32_t b = dbIdOf(rows<VSigbaseTableRowSignal>(), "B");
    const std::int32_t m1 = dbIdOf(rows<VSigbaseTableRowMessage>(), "M1");
    const std::int32_t x = dbIdOf(rows<VSigbaseTableRowAttrDef>(), "X");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(x, 0);

    VSigbaseTableRowSignal group = rows<VSigbaseTableRowSignal>().front();
    group.mDbId = 100;
    std::strcpy(group.mName, "Grp");
    group.mValuetype = 8;
    add(group);
    // The third member has no signal behind it; it is passed over, and the rebuild still succeeds.
    for (const std::int32_t member : { a, b, 77 }) {
        VSigbaseTableRowGroupObject link;
        link.SetAllColStatus(DBSTATUS_S_OK);
        link.mParentType = 10;
        link.mParentDbId = 100;
        link.mObjectType = 10;
        link.mObjectDbId = member; // 77 is in no message
        link.mObjectDbId2 = 0;
        link.mOptObjectRef1 = 0;
        link.mOptObjectRef2 = 0;
        link.mOptObjectValue = 0;
        add(link);
    }
    VSigbaseTableRowAttrRelValue relation;
    relation.SetAllColStatus(DBSTATUS_S_OK);
    // The value is held by the message, and mOptObjectId1 names the group instead of a single
    // signal.
    relation.mObjectId = m1;
    relation.mAttributeDefinition = x;
    relation.mNumValue = 9;
    relation.mStringValue[0] = 0;
    relation.mOptObjectId1 = 100;
    relation.mOptObjectId2 = 0;
    add(relation);

    ASSERT_EQ(rebuild(), S_OK);
    msgblk* m = message("M1");
    ASSERT_NE(signal(m, "A"), nullptr);
    ASSERT_NE(signal(m, "B"), nullptr);
    const attr* ofA = value(signal(m, "A")->attrs, "X");
    const attr* ofB = value(signal(m, "B")->attrs, "X");
    ASSERT_NE(ofA, nullptr);
    ASSERT_NE(ofB, nullptr);
    EXPECT_EQ(ofA->value.number, 5);
    // B has taken the 9 of the group, while A kept its own 5.
    EXPECT_EQ(ofB->value.number, 9);
}

TEST_F(Rebuild, UnmappedSignalsGoIntoAMessageOfTheirOwn)
{
    struct Case
    {
        const char* name;
        std::string profile;
        // Whether the message for unmapped signals is expected after the save.
        bool exported;
    } cases[] = {
        { "no profile", "", true },
        { "VamrelExport, key default", "[SigbasePrv]\r\nVamrelExport=1\r\n", true },
        { "ExportUnmappedSignals=0", "[SigbasePrv]\r\nVamrelExport=1\r\nExportUnmappedSignals=0\r\n", false },
    };
    // The order of the cases matters: the last one turns the export off, and the rebuild after the
    // loop relies on that still being so.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile(c.profile);
        e.ClearTables();
        load(kSmall);
        // Both signals lose their place; a group row of no message is never written.
        rows<VSigbaseTableRowMessageSignal>().clear();
        rows<VSigbaseTableRowNodeRxSignal>().clear();
        VSigbaseTableRowSignal group = rows<VSigbaseTableRowSignal>().front();
        group.mDbId = 50;
        group.mValuetype = 8;
        std::strcpy(group.mName, "G");
        add(group);
        ASSERT_EQ(rebuild(), S_OK);
        msgblk* loose = message("KORVID__INDEPENDENT_SIG_MSG");
        if (!c.exported) {
            EXPECT_EQ(loose, nullptr);
            continue;
        }
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(loose->id, 0xC0000000u);
        EXPECT_EQ(loose->dlc, 0);
        EXPECT_EQ(loose->station, nullptr);
        EXPECT_STREQ(loose->comment,
            "This is a message for not used signals, created by Korvid Sigbase++ DBC OLE DB Provider.");
        std::vector<std::string> names;
        for (sigblk* s = loose->signals; s; s = s->next) {
            names.push_back(s->name);
            // The message has no layout: every signal stays at bit 0, and the length is 0.
            EXPECT_EQ(s->start_bit, 0);
        }
        // The signals come in table order, and the group row G is not among them.
        EXPECT_EQ(names, (std::vector<std::string> { "A", "B" }));
        EXPECT_EQ(message("M1")->signals, nullptr);
    }
    // An earlier save in the process that read the key as off keeps it off without VamrelExport.
    profile("");
    e.ClearTables();
    load(kSmall);
    rows<VSigbaseTableRowMessageSignal>().clear();
    rows<VSigbaseTableRowNodeRxSignal>().clear();
    ASSERT_EQ(rebuild(), S_OK);
    EXPECT_EQ(message("KORVID__INDEPENDENT_SIG_MSG"), nullptr);
}

TEST(SaveSettings, LoadedAtTheStartOfASave)
{
    const fs::path scratch = qor::testing::scratchFolder();
    const std::string ini = (scratch / "Tool.ini").string();
    // StoreEcuNameWithNode, CompatibleDbcFormat, UseEcuAttribute, CreateGatewayAttribute,
    // CreateDBNameAttribute, CreateBusspecificAttributes, ExportUnmappedSignals, RemoveExtMultiplexingInfo.
    using Flags = std::vector<bool>;
    // Reads the flags in the order listed above, so that a position in expected stands for the
    // same setting.
    auto current = [] {
        return Flags { IsStoreEcuNameWithNode(), IsCompatibleDbcFormat(), IsUseEcuAttribute(),
            IsCreateGatewayAttribute(), IsCreateDBNameAttribute(), IsCreateBusspecificAttributes(),
            IsExportUnmappedSignals(), IsRemoveExtMultiplexingInfo() };
    };
    struct Case
    {
        const char* name;
        // Just the value 1 turns a key on; 2 counts as off. Unless VamrelExport or ZodExport is 1,
        // the other keys are ignored, and the flags but ExportUnmappedSignals are off. Key names
        // match regardless of case: CreateDbNameAttribute sets the same flag as
        // CreateDBNameAttribute.
        std::string text;
        Flags expected;
    } cases[] = {
        { "no VamrelExport: all off but ExportUnmappedSignals",
            "[SigbasePrv]\r\nCompatibleDbcFormat=1\r\nStoreEcuNameWithNode=1\r\nRemoveExtMultiplexingInfo="
            "1\r\n",
            { false, false, false, false, false, false, true, false } },
        { "VamrelExport, keys at their defaults", "[SigbasePrv]\r\nVamrelExport=1\r\n",
            { true, true, true, true, false, true, true, false } },
        { "CompatibleDbcFormat = 2 is off", "[SigbasePrv]\r\nVamrelExport=1\r\nCompatibleDbcFormat=2\r\n",
            { true, false, true, true, false, true, true, false } },
        // The editor's exports write their options under ZodExport = 1.
        { "the editor's export: ZodExport and the DBName box",
            "[SigbasePrv]\r\nZodExport=1\r\nCompatibleDbcFormat=0\r\nCreateDbNameAttribute=1\r\n",
            { true, false, true, true, true, true, true, false } },
        { "ZodExport = 0 is off", "[SigbasePrv]\r\nZodExport=0\r\nCreateDbNameAttribute=1\r\n",
            { false, false, false, false, false, false, true, false } },
        { "every key turned",
            "[SigbasePrv]\r\nVamrelExport=1\r\nStoreEcuNameWithNode=0\r\nCompatibleDbcFormat=0\r\n"
            "UseEcuAttribute=0\r\nCreateGatewayAttribute=0\r\nCreateDBNameAttribute=1\r\n"
            "CreateBusspecificAttributes=0\r\nExportUnmappedSignals=0\r\nRemoveExtMultiplexingInfo=1\r\n",
            { false, false, false, false, true, false, false, true } },
        { "VamrelExport = 2 is off; ExportUnmappedSignals stays as last read",
            "[SigbasePrv]\r\nVamrelExport=2\r\n",
            { false, false, false, false, false, false, false, false } },
    };
    // Runs in order within one process. The case that turns every key leaves ExportUnmappedSignals
    // off, and the last case, which does not read the key, expects to find it so.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(ini, c.text);
        LoadSettingsForSave(ini);
        EXPECT_EQ(current(), c.expected);
    }
}

TEST(SaveSettings, ExportRulesFromThreeSections)
{
    const fs::path scratch = qor::testing::scratchFolder();
    const std::string ini = (scratch / "Tool.ini").string();
    struct Case
    {
        const char* name;
        std::string text;
        // Each rule holds the attribute, the new name and its kind: 2 for a duplicate, 1 for a
        // suppression, 3 for a rename. A suppression has an empty new name.
        VSigbaseExportList expected;
    } cases[] = {
        { "none", "", {} },
        { "duplicates, suppressions, renames in that order",
            "[Export_RenamedAttrs]\r\nAttributeName1=R\r\nDuplicateName1=R2\r\n"
            "[Export_SuppressedAttrs]\r\nAttributeName1=S*\r\nAttributeName2=T\r\n"
            "[Export_DuplicatedAttrs]\r\nAttributeName1=D\r\nDuplicateName1=D2\r\n",
            { { "D", "D2", 2 }, { "S*", "", 1 }, { "T", "", 1 }, { "R", "R2", 3 } } },
        { "a section ends at its first incomplete number",
            "[Export_DuplicatedAttrs]\r\nAttributeName1=D\r\nAttributeName2=E\r\nDuplicateName2=E2\r\n"
            "[Export_SuppressedAttrs]\r\nAttributeName1=S\r\nAttributeName3=U\r\n",
            { { "S", "", 1 } } },
        { "texts are cut to 199 characters",
            "[Export_SuppressedAttrs]\r\nAttributeName1=" + std::string(250, 'x') + "\r\n",
            { { std::string(199, 'x'), "", 1 } } },
        { "a text of 199 characters stays whole, one of 200 loses its last",
            "[Export_RenamedAttrs]\r\nAttributeName1=" + std::string(199, 'a')
                + "\r\nDuplicateName1=" + std::string(199, 'b')
                + "c\r\nAttributeName2=" + std::string(198, 'd') + "\r\nDuplicateName2=e\r\n",
            { { std::string(199, 'a'), std::string(199, 'b'), 3 }, { std::string(198, 'd'), "e", 3 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(ini, c.text);
        // Starts with a rule in the list to show that loading replaces the contents and does not
        // add to them, even when the profile has no rules.
        VSigbaseExportList list { { "old", "", 1 } };
        LoadExportRules(list, ini);
        EXPECT_EQ(list, c.expected);
    }
}

// Two attributes have "ycle" in their names and a value on M. Other has neither, so it remains
// when a suppression takes the two away.
const std::string kCycle = "BU_: N\n\n"
                           "BO_ 1 M: 8 N\n\n"
                           "BA_DEF_ BO_ \"CycleTime\" INT 0 100;\n"
                           "BA_DEF_ BO_ \"MyCycleX\" INT 0 100;\n"
                           "BA_DEF_ BO_ \"Other\" INT 0 100;\n"
                           "BA_DEF_DEF_ \"CycleTime\" 0;\n"
                           "BA_DEF_DEF_ \"MyCycleX\" 0;\n"
                           "BA_DEF_DEF_ \"Other\" 0;\n"
                           "BA_ \"CycleTime\" BO_ 1 5;\n"
                           "BA_ \"MyCycleX\" BO_ 1 6;\n";

TEST_F(Rebuild, ExportRulesDuplicateSuppressAndRename)
{
    struct Case
    {
        const char* name;
        std::string rules;
        std::vector<std::string> definitions;
        std::vector<std::pair<std::string, double>> values;
    } cases[] = {
        { "no rules", "", { "CycleTime", "MyCycleX", "Other" }, { { "CycleTime", 5 }, { "MyCycleX", 6 } } },
        { "a duplicate: the copy first, the values on both",
            "[Export_DuplicatedAttrs]\r\nAttributeName1=CycleTime\r\nDuplicateName1=GenMsgCycleTime\r\n",
            { "GenMsgCycleTime", "CycleTime", "MyCycleX", "Other" },
            { { "GenMsgCycleTime", 5 }, { "CycleTime", 5 }, { "MyCycleX", 6 } } },
        { "a suppression matches the text anywhere", "[Export_SuppressedAttrs]\r\nAttributeName1=ycle*\r\n",
            { "Other" }, {} },
        { "a rename",
            "[Export_RenamedAttrs]\r\nAttributeName1=CycleTime\r\nDuplicateName1=GenMsgCycleTime\r\n",
            { "GenMsgCycleTime", "MyCycleX", "Other" }, { { "GenMsgCycleTime", 5 }, { "MyCycleX", 6 } } },
        // Built sound: the rename keeps the definition and its values instead of dropping both.
        { "a rename onto the same name",
            "[Export_RenamedAttrs]\r\nAttributeName1=CycleTime\r\nDuplicateName1=CycleTime\r\n",
            { "CycleTime", "MyCycleX", "Other" }, { { "CycleTime", 5 }, { "MyCycleX", 6 } } },
        { "a duplicate onto the same name makes no copy",
            "[Export_DuplicatedAttrs]\r\nAttributeName1=CycleTime\r\nDuplicateName1=CycleTime\r\n",
            { "CycleTime", "MyCycleX", "Other" }, { { "CycleTime", 5 }, { "MyCycleX", 6 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key has to come first, while the text is still in [SigbasePrv], since the rules open
        // sections of their own. With bus-specific attributes on, a BusType definition would join
        // the expected ones.
        vamrel("CreateBusspecificAttributes=0\r\n" + c.rules);
        for (int save = 0; save < 2; ++save) {
            // Two saves in one process give the same definitions.
            e.ClearTables();
            load(kCycle);
            ASSERT_EQ(rebuild(), S_OK);
            EXPECT_EQ(definitionNames(), c.definitions);
            std::vector<std::pair<std::string, double>> values;
            for (const attr* a = message("M")->attrs; a; a = a->next)
                values.emplace_back(a->def->name, a->value.number);
            // The order of the values on the message is not part of the test, unlike that of the
            // definitions, so both lists are sorted.
            std::sort(values.begin(), values.end());
            auto expected = c.values;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(values, expected);
        }
    }
}

// Characters that an identifier can't hold are dropped from names on the way to the library. Two
// different names that end up equal stop the rebuild, whereas names that were equal from the start
// pass.
TEST_F(Rebuild, NamesThatBecomeOneIdentifierFailTheRebuild)
{
    load("BU_: EngineControl Dash\n\nEV_ Speed: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Dash;\n"
         "EV_ Speed2: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Dash;\n\n");
    // Dash renamed "Engine Control": both nodes would be EngineControl.
    std::strcpy(std::next(rows<VSigbaseTableRowNode>().begin())->mName, "Engine Control");
    EXPECT_EQ(rebuild(), E_UNEXPECTED);
    auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 21u);
    // The parameters give the name as it stands in the table and the identifier it would become.
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "Engine Control", "EngineControl" }));

    // Equal names stay allowed; environment variables are checked the same way.
    std::strcpy(std::next(rows<VSigbaseTableRowNode>().begin())->mName, "EngineControl");
    // Speed2 becomes "Speed!", which without its last character meets the first variable. The
    // nodes are equal by now and no longer in the way, so this record is the single one.
    std::strcpy(std::next(rows<VSigbaseTableRowEnvVar>().begin())->mName, "Speed!");
    EXPECT_EQ(rebuild(), E_UNEXPECTED);
    records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "Speed!", "Speed" }));
    std::strcpy(std::next(rows<VSigbaseTableRowEnvVar>().begin())->mName, "Speed");
    EXPECT_EQ(rebuild(), S_OK);
}

TEST_F(Rebuild, LinNetworkGetsItsSpeedAndProtocolDefinitions)
{
    vamrel();
    load("BU_: N\n\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N\n\n"
         "BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"\";\nBA_ \"BusType\" \"LIN\";\n");
    // The protocol number was derived from the BusType text while loading. The LIN definitions
    // below depend on it, so the test stops here if it is wrong.
    ASSERT_EQ(rows<VSigbaseTableRowNetwork>().front().mProtocol, 3);
    rows<VSigbaseTableRowNetwork>().front().mBaudrate = 19200;
    VSigbaseTableRowSignal& s = rows<VSigbaseTableRowSignal>().front();
    s.SetColStatus(6, DBSTATUS_S_OK);
    // With its status set, the 12 counts as given and ends up as the signal's LinInitValue.
    s.mInitialvalue = 12;
    ASSERT_EQ(rebuild(), S_OK);

    const attr_def* speed = definition("LinSpeedDefinition");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->obj, kObjDatabase);
    EXPECT_EQ(speed->dtyp, kDtypFloat);
    EXPECT_EQ(speed->min, 0.2);
    EXPECT_EQ(speed->max, 20.0);
    EXPECT_EQ(speed->default_value.number, 9.6);
    ASSERT_NE(networkValue("LinSpeedDefinition"), nullptr);
    // 19200 is divided down to 19.2 in single precision and then widened. The result is about
    // 19.20000076, so a comparison with the double 19.2 would fail.
    EXPECT_EQ(networkValue("LinSpeedDefinition")->value.number, static_cast<double>(19.2f));

    const attr_def* protocol = definition("LinProtocolType");
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->dtyp, kDtypEnum);
    EXPECT_STREQ(protocol->enum_values, "LDF\nDBC");
    EXPECT_STREQ(protocol->default_value.text, "DBC");
    // An enumeration value is the position in the list, counted from 0: 1 is DBC, the same as the
    // default text.
    EXPECT_EQ(networkValue("LinProtocolType")->value.number, 1);

    const attr_def* init = definition("LinInitValue");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->obj, kObjSignal);
    EXPECT_EQ(init->max, 65535);
    const attr* initValue = value(signal(message("M"), "S")->attrs, "LinInitValue");
    ASSERT_NE(initValue, nullptr);
    EXPECT_EQ(initValue->value.number, 12);
    // BusType existed: kept as it was.
    EXPECT_STREQ(networkValue("BusType")->value.text, "LIN");

    // One box names the three definitions that were made. BusType is not in it, because it came
    // with the file.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0],
        "Information for export of network <" + std::string(db->name())
            + "> : \n\nThe following bus type-specific attributes were created:\n    - LinProtocolType\n"
              "    - LinSpeedDefinition\n    - LinInitValue\n");
    EXPECT_EQ(ui.boxes()[0].caption, "Sigbase++ - Export into Network File");
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

TEST_F(Rebuild, BusTypeAndBaudRateDefinitions)
{
    struct Case
    {
        const char* name;
        std::string dbc;
        std::int32_t protocol;
        std::int32_t baudrate;
        // A null also means that the file has a BusType definition for nodes, which the save must
        // leave as it is.
        const char* busType; ///< the network's value afterwards; null: none
        bool baudRateDefinition;
        // The definition depends on the protocol, the value on the rate: FlexRay with rate 0 gets
        // the definition alone.
        bool baudRateValue;
    } cases[] = {
        { "CAN: BusType made", "", 0, 500000, "CAN", false, false },
        { "FlexRay without rate: Baud Rate without value", "", 5, 0, "FlexRay", true, false },
        { "FlexRay with rate", "", 5, 2500000, "FlexRay", true, true },
        { "an unknown protocol gives the empty text", "", 42, 1, "", false, false },
        { "an existing BusType keeps its value",
            "BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"\";\nBA_ \"BusType\" \"MOST\";\n", 0, 1,
            "MOST", false, false },
        { "a BusType of nodes is left alone",
            "BA_DEF_ BU_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"\";\n", 0, 1, nullptr, false,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vamrel();
        e.ClearTables();
        load("BU_: N\n\n" + c.dbc);
        // Replaces what the load derived from the text, so the rebuild works from the numbers of
        // the case, even where the file's own BusType says otherwise.
        rows<VSigbaseTableRowNetwork>().front().mProtocol = c.protocol;
        rows<VSigbaseTableRowNetwork>().front().mBaudrate = c.baudrate;
        ASSERT_EQ(rebuild(), S_OK);
        const attr* bus = networkValue("BusType");
        if (c.busType) {
            ASSERT_NE(bus, nullptr);
            EXPECT_STREQ(bus->value.text, c.busType);
        } else {
            EXPECT_EQ(bus, nullptr);
            EXPECT_EQ(definition("BusType")->obj, kObjNode);
        }
        EXPECT_EQ(definition("Baud Rate") != nullptr, c.baudRateDefinition);
        if (c.baudRateDefinition) {
            // The default stays 5000000 also when the network's own rate is 2500000.
            EXPECT_EQ(definition("Baud Rate")->default_value.number, 5000000);
        }
        EXPECT_EQ(networkValue("Baud Rate") != nullptr, c.baudRateValue);
        if (c.baudRateValue) {
            EXPECT_EQ(networkValue("Baud Rate")->value.number, c.baudrate);
        }
    }
}

// A relation value belongs to a pair of node and signal. The flattening makes one signal attribute
// per node out of the relation definition and stores the value for N on S under the name that ends
// in _N.
TEST_F(Rebuild, CompatibleFormatFlattensTimeoutsPerNode)
{
    // Without the bus-specific attributes the report holds nothing but the two parts checked at
    // the end.
    vamrel("CreateBusspecificAttributes=0\r\n");
    load("BU_: N Other\n\n"
         "BO_ 1 M: 8 Other\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N\n SG_ T : 8|8@1+ (1,0) [0|255] \"\" "
         "N,Other\n\n"
         "BA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutTime\" INT 0 65535;\n"
         "BA_DEF_DEF_REL_ \"GenSigTimeoutTime\" 0;\n"
         "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ N SG_ 1 S 100;\n");
    ASSERT_EQ(rebuild(), S_OK);
    EXPECT_EQ(definition("GenSigTimeoutTime"), nullptr);
    const attr_def* perNode = definition("GenSigTimeoutTime_N");
    ASSERT_NE(perNode, nullptr);
    EXPECT_EQ(perNode->obj, kObjSignal);
    EXPECT_EQ(perNode->dtyp, kDtypInt);
    EXPECT_EQ(perNode->max, 65535);
    // Each node gets its definition, also one that no value refers to.
    ASSERT_NE(definition("GenSigTimeoutTime_Other"), nullptr);
    const attr* v = value(signal(message("M"), "S")->attrs, "GenSigTimeoutTime_N");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value.number, 100);
    // T has a receiver in N but no stored value, so no attribute is written on it.
    EXPECT_EQ(signal(message("M"), "T")->attrs, nullptr);
    // The report tells of the dropped relation values (0x2) and the flattening (0x8).
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(
        ui.texts()[0], ComposeSaveReport(kReportRelationValues | kReportTimeoutTime, db->name(), false));
}

// The compatible format drops the values of the node-signal and node-environment-variable
// relations and reports it once; node-message relation values are kept without a report.
struct RelationCase
{
    // Also the last part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The keyword of the relation, put into the definition line and the value line alike.
    const char* kind;
    // What follows the keyword in the value line: "N SG_ 1 S" ends up as BA_REL_ "R" BU_SG_REL_ N
    // SG_ 1 S 3;
    const char* target;
    bool dropped;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes.
void PrintTo(const RelationCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture with the parameter, so TEST_P can use the helpers of the one and GetParam of
// the other.
class RebuildRelation : public Rebuild, public ::testing::WithParamInterface<RelationCase>
{
};

TEST_P(RebuildRelation, CompatibleFormatReportsDroppedRelationValues)
{
    const RelationCase& c = GetParam();
    vamrel("CreateBusspecificAttributes=0\r\n");
    // The network holds one target for each kind of relation: S received by N, E accessed by N,
    // and M sent by Other.
    load(std::string("BU_: N Other\n\n"
                     "BO_ 1 M: 8 Other\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N\n\n"
                     "EV_ E: 0 [0|10] \"\" 0 1 DUMMY_NODE_ZETA0 N;\n\n"
                     "BA_DEF_REL_ ")
        + c.kind + " \"R\" INT 0 10;\nBA_DEF_DEF_REL_ \"R\" 0;\nBA_REL_ \"R\" " + c.kind + " " + c.target
        + " 3;\n");
    ASSERT_EQ(rebuild(), S_OK) << trace;
    // Where the values are dropped, the definition goes with them.
    EXPECT_EQ(definition("R") == nullptr, c.dropped);
    if (c.dropped) {
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(ui.texts()[0], ComposeSaveReport(kReportRelationValues, db->name(), false));
    } else {
        // The text after << is evaluated only when the check fails, and then there is a first text
        // to show.
        EXPECT_TRUE(ui.texts().empty()) << ui.texts()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RebuildRelation,
    ::testing::Values(RelationCase { "NodeAndReceivedSignal", "BU_SG_REL_", "N SG_ 1 S", true },
        RelationCase { "NodeAndEnvironmentVariable", "BU_EV_REL_", "N E", true },
        RelationCase { "NodeAndSentMessage", "BU_BO_REL_", "Other 1", false }),
    [](const ::testing::TestParamInfo<RelationCase>& info) { return std::string(info.param.name); });

// A per-node timeout definition is named by the prefix and the node's name, cut to 31 characters.
TEST_F(Rebuild, PerNodeTimeoutDefinitionNamesAreCutTo31Characters)
{
    // The prefix GenSigTimeoutTime_ has 18 characters, which leaves 13 for the node. Twelve
    // letters give a name of 30, thirteen fill it to 31, and from the fourteenth on the letters
    // are lost.
    const struct
    {
        const char* node;
        const char* definitionName;
    } cases[] = {
        { "ABCDEFGHIJKL", "GenSigTimeoutTime_ABCDEFGHIJKL" },
        { "ABCDEFGHIJKLM", "GenSigTimeoutTime_ABCDEFGHIJKLM" },
        { "ABCDEFGHIJKLMN", "GenSigTimeoutTime_ABCDEFGHIJKLM" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "GenSigTimeoutTime_ABCDEFGHIJKLM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        vamrel("CreateBusspecificAttributes=0\r\n");
        e.ClearTables();
        const std::string node = c.node;
        load("BU_: " + node + " Other\n\nBO_ 1 M: 8 Other\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" " + node
            + "\n\nBA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutTime\" INT 0 65535;\n"
              "BA_DEF_DEF_REL_ \"GenSigTimeoutTime\" 0;\n"
              "BA_REL_ \"GenSigTimeoutTime\" BU_SG_REL_ "
            + node + " SG_ 1 S 100;\n");
        ASSERT_EQ(rebuild(), S_OK);
        const attr_def* perNode = definition(c.definitionName);
        ASSERT_NE(perNode, nullptr);
        EXPECT_EQ(std::strlen(perNode->name), std::strlen(c.definitionName));
        // The value has to follow its definition under the shortened name.
        const attr* v = value(signal(message("M"), "S")->attrs, c.definitionName);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value.number, 100);
    }
}

// Fewer than one significant character is a broken invariant: the call fails with its record.
TEST(SaveHelpers, AmbiguityWarningNeedsOneSignificantCharacter)
{
    std::string log;
    // The sink writes into a local variable, so the previous one is put back at the end of the
    // test.
    auto previous = SetDiagnosticSink([&log](const std::string& line) { log += line; });
    TakeErrorRecords();
    // The number of characters left to a name is 31 minus the prefix: 30 leaves one and is still
    // allowed, 31 leaves none.
    const struct
    {
        std::int32_t prefixLen;
        bool fails;
    } cases[] = { { 0, false }, { 29, false }, { 30, false }, { 31, true }, { 32, true }, { 40, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefixLen);
        log.clear();
        if (c.fails) {
            // The broken condition shows up three ways: as the exception, in an error record and
            // in the diagnostic log.
            EXPECT_THROW(ComposeAmbiguityWarning({ "X1", "Y1" }, c.prefixLen), VSigbaseInvariantError);
            const auto records = TakeErrorRecords();
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].params.at(0), "prefixLen < 32 - 1");
            EXPECT_NE(log.find("prefixLen < 32 - 1"), std::string::npos);
        } else {
            // X1 and Y1 differ in their first character, so they stay apart even with the longest
            // allowed prefix.
            EXPECT_EQ(ComposeAmbiguityWarning({ "X1", "Y1" }, c.prefixLen), "");
            EXPECT_TRUE(TakeErrorRecords().empty());
            EXPECT_EQ(log, "");
        }
    }
    SetDiagnosticSink(previous);
}

TEST(SaveHelpers, AmbiguousNodeNamesAndTimeoutDefinitionNames)
{
    // With a prefix of 18 characters, 13 of a node name count.
    EXPECT_EQ(ComposeAmbiguityWarning({ "ABCDEFGHIJKLMNopq", "ABCDEFGHIJKLMNxyz", "Other" }, 18),
        "The following names will lead to ambiguous names \nfor attribute-definitions (e.g. "
        "'GenSigTimeoutTime_...'): \n- ABCDEFGHIJKLMNopq\n- ABCDEFGHIJKLMNxyz\nThis may lead to an invalid "
        "dbc-File!\n");
    // The shorter name has exactly 13 characters and equals the cut form of the longer one. The
    // warning lists the names sorted, not in the order they were given.
    EXPECT_EQ(ComposeAmbiguityWarning({ "ABCDEFGHIJKLMNopq", "ABCDEFGHIJKLM" }, 18),
        "The following names will lead to ambiguous names \nfor attribute-definitions (e.g. "
        "'GenSigTimeoutTime_...'): \n- ABCDEFGHIJKLM\n- ABCDEFGHIJKLMNopq\nThis may lead to an invalid "
        "dbc-File!\n");
    // A name that fills the 13 characters is no conflict by itself; it takes a second one.
    EXPECT_EQ(ComposeAmbiguityWarning({ "ABCDEFGHIJKLM" }, 18), "");
    EXPECT_EQ(ComposeAmbiguityWarning({ "A", "B" }, 18), "");
    EXPECT_EQ(ComposeAmbiguityWarning({ "X1", "Y1" }, 30), "");
    // With one character left, both names shrink to X.
    EXPECT_NE(ComposeAmbiguityWarning({ "X1", "X2" }, 30), "");
    platform::ui::ScriptedUi ui;
    // An empty warning opens no box at all.
    CheckAmbiguousAttrNames({ "A", "B" }, 18, "Net");
    EXPECT_TRUE(ui.boxes().empty());
    CheckAmbiguousAttrNames({ "ABCDEFGHIJKLMNopq", "ABCDEFGHIJKLMNxyz" }, 18, "Net");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Warning for network: Net");
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK);
}

TEST_F(Rebuild, TimeoutDefinitionNamesHoldThirtyOneCharacters)
{
    vamrel("CreateBusspecificAttributes=0\r\n");
    // The node's name has 40 characters, so the full definition name would have 58. No value is
    // given: the relation definition alone is enough for the per-node ones to be made.
    const std::string node = "N" + std::string(39, 'x');
    load("BU_: " + node + " Other\n\nBO_ 1 M: 8 Other\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" " + node
        + "\n\n"
          "BA_DEF_REL_ BU_SG_REL_ \"GenSigTimeoutTime\" INT 0 65535;\nBA_DEF_DEF_REL_ \"GenSigTimeoutTime\" "
          "0;\n");
    ASSERT_EQ(rebuild(), S_OK);
    const std::string name = ("GenSigTimeoutTime_" + node).substr(0, 31);
    ASSERT_NE(definition(name.c_str()), nullptr);
    EXPECT_EQ(std::strlen(definition(name.c_str())->name), 31u);
}

TEST_F(Rebuild, EcuAttributeFromControlUnitsOfTheNodes)
{
    // UseEcuAttribute keeps its default, which is on under VamrelExport, and that is what creates
    // the ECU attribute.
    vamrel("StoreEcuNameWithNode=0\r\nCreateBusspecificAttributes=0\r\n");
    load("BU_: N1 N2\n\n");
    // The load made one control unit for each node, in node order; giving them names of their own
    // shows which one a node's attribute takes.
    auto ecu = rows<VSigbaseTableRowControlUnit>().begin();
    std::strcpy(ecu->mName, "Ecu1");
    std::strcpy(std::next(ecu)->mName, "Ecu2");
    // N1 (node 1) belongs to Ecu2 as well.
    VSigbaseTableRowControlUnitNode link = rows<VSigbaseTableRowControlUnitNode>().front();
    link.mEcu = 2;
    link.mNode = 1;
    add(link);
    ASSERT_EQ(rebuild(), S_OK);
    const attr_def* def = definition("ECU");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->obj, kObjNode);
    EXPECT_EQ(def->dtyp, kDtypString);
    std::vector<std::string> values;
    for (auto it = mgr().GetNodeIterator(db->name()); *it; ++it)
        values.push_back(std::string((*it)->name) + "=" + value((*it)->attrs, "ECU")->value.text);
    // N1 keeps the unit of its first link. The second link, added at the end of the table, changes
    // nothing but the warning.
    EXPECT_EQ(values, (std::vector<std::string> { "N1=Ecu1", "N2=Ecu2" }));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, std::string("Warning for network: ") + db->name());
    EXPECT_EQ(ui.boxes()[0].text,
        "The following nodes are connected with multiple ECUs, \nbut only one ECU can be stored in the "
        "node's "
        "ECU-attribute: \n- N1\n");
}

// One gateway row marks both of its signals with the row's own DB_ID, here 1, so source and
// destination can be matched by the same number.
TEST_F(Rebuild, GatewayIdOnSourceAndDestination)
{
    vamrel("CreateBusspecificAttributes=0\r\n");
    load(kSmall);
    VSigbaseTableRowGatewaySignal gateway;
    gateway.SetAllColStatus(DBSTATUS_S_OK);
    gateway.mDbId = 1;
    // The DB_IDs of A and B.
    gateway.mSrcSignal = 1;
    gateway.mDestSignal = 2;
    add(gateway);
    ASSERT_EQ(rebuild(), S_OK);
    const attr_def* def = definition("Gateway_ID");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->obj, kObjSignal);
    EXPECT_EQ(def->dtyp, kDtypInt);
    for (const char* name : { "A", "B" }) {
        SCOPED_TRACE(name);
        const attr* v = value(signal(message("M1"), name)->attrs, "Gateway_ID");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value.number, 1);
    }
}

TEST_F(Rebuild, AttributeValueOfAnUnexpectedKindFails)
{
    // The value on N is loaded while the definition still belongs to nodes. Changing the object
    // type afterwards leaves a value whose definition no longer fits its owner.
    load("BU_: N\n\nBA_DEF_ BU_ \"Weight\" INT 0 9;\nBA_DEF_DEF_ \"Weight\" 0;\nBA_ \"Weight\" BU_ N 3;\n");
    // The definition now belongs to signal types, which hold no values here.
    rows<VSigbaseTableRowAttrDef>().front().mObjecttype = 32;
    // This failure gives E_FAIL and a message box, unlike the broken row references above, which
    // give E_UNEXPECTED.
    EXPECT_EQ(rebuild(), E_FAIL);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Sigbase++ Data Provider");
    EXPECT_EQ(ui.boxes()[0].text,
        "Unexpected attribute found\n  attribute name : \"Weight\" \n  attribute owner type: \"SignalType\". "
        "\n"
        "Hint: Imported database and destination database contain two attribute definitions with the same "
        "name "
        "but different object type.");
}

// Values of the three relation kinds are stored on the link between the two objects: on the entry
// in the signal's receivers, the message's transmitters or the variable's access nodes. No profile
// is written here, so the compatible format, which would drop two of the kinds, is off.
TEST_F(Rebuild, RelationValuesOnReceiversTransmittersAndAccessNodes)
{
    load("BU_: A B\n\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\n\nBO_TX_BU_ 1 : A,B;\n\n"
         "EV_ V: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 B;\n\n"
         "BA_DEF_REL_ BU_SG_REL_ \"Rx\" INT 0 9;\nBA_DEF_REL_ BU_BO_REL_ \"Tx\" STRING ;\n"
         "BA_DEF_REL_ BU_EV_REL_ \"Ev\" INT 0 9;\n"
         "BA_REL_ \"Rx\" BU_SG_REL_ B SG_ 1 S 3;\nBA_REL_ \"Tx\" BU_BO_REL_ B 1 \"t\";\n"
         "BA_REL_ \"Ev\" BU_EV_REL_ B V 4;\n");
    ASSERT_EQ(rebuild(), S_OK);
    msgblk* m = message("M");
    ASSERT_NE(m->transmitters, nullptr);
    ASSERT_NE(m->transmitters->next, nullptr);
    // The transmitters keep the order of the BO_TX_BU_ line, so the value of B is on the second
    // entry.
    EXPECT_STREQ(m->transmitters->symbol->name, "A");
    EXPECT_STREQ(m->transmitters->next->symbol->name, "B");
    ASSERT_NE(value(m->transmitters->next->attrs, "Tx"), nullptr);
    EXPECT_STREQ(value(m->transmitters->next->attrs, "Tx")->value.text, "t");
    // B is the one receiver of S, so its entry is the first in the list.
    EXPECT_EQ(value(signal(m, "S")->receivers->attrs, "Rx")->value.number, 3);
    env_var_blk* v = *mgr().GetEnvvarIterator(db->name());
    EXPECT_EQ(value(v->access_nodes->attrs, "Ev")->value.number, 4);
}

} // namespace
