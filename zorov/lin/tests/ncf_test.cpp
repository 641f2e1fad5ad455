// NCF databases and their nodes, frames, signals and encodings: defaults, setters and their codes,
// names that are unique per node, the indexes, conflicts, the whole-database checks and freeing
// every object once.
#include "zorov/lin/ncf_database.h"

#include "lin_test_support.h"

#include "zorov/lin/checker.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lintest::NcfAccess;

// Adds a clean last-error record and two list-flattening helpers to the shared base fixture. The
// tests use the `db` they inherit and open further databases of their own where a case needs a
// fresh or a second one.
class Ncf : public lintest::NcfDatabaseTest
{
protected:
    // The last-error record is reached through a static call, so it belongs to the process and not
    // to one database. Without this reset a code left behind by an earlier test would still be
    // there for the checks on GetErrorCode.
    void SetUp() override { SigbaseDatabase::GetLastDbError()->Reset(); }
    V_last_db_error& last() { return *SigbaseDatabase::GetLastDbError(); }
    // Flattens the linked list in its own order, so a comparison with a vector checks order and
    // duplicates as well as membership.
    std::vector<int> sids(const I_lin_db_ncf_node* node)
    {
        std::vector<int> values;
        for (const I_lin_db_ncf_support_sid* sid = node->GetSupportSids(); sid; sid = sid->GetNext())
            values.push_back(sid->GetValue());
        return values;
    }
    // Names come in list order, so the tests also see where a new or renamed frame stands.
    std::vector<std::string> frameNames(const I_lin_db_ncf_node* node)
    {
        return lintest::names(node->GetFrames(), &I_lin_db_ncf_frame::GetNext);
    }
};

// Pins what a node reports before any setter has run. Several later tests build on these values,
// above all protocol 2.0, the NAD form 1 and the bit rate kind 2.
TEST_F(Ncf, NewNodeDefaults)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    EXPECT_STREQ(node->GetName(), "N");
    EXPECT_STREQ(node->GetProtocolVersion(), "2.0");
    // This pair belongs to protocol 2.0. As long as HasDefaultSupportSids is true, a change of
    // protocol version may swap the list for the other protocol's defaults.
    EXPECT_EQ(sids(node), (std::vector<int> { 0xB1, 0xB2 }));
    EXPECT_TRUE(node->HasDefaultSupportSids());
    // Kind 2 goes with a fixed rate. Setting a minimum or maximum rate turns it to 0, and creating
    // a list entry turns it to 1.
    EXPECT_EQ(node->GetBitrateKind(), 2);
    EXPECT_EQ(node->GetFixedBitrate(), 1000);
    EXPECT_EQ(node->GetMinBitrate(), 1000);
    EXPECT_EQ(node->GetMaxBitrate(), 20000);
    EXPECT_EQ(node->GetBitrates(), nullptr);
    EXPECT_DOUBLE_EQ(node->GetP2Min(), 50.0);
    EXPECT_DOUBLE_EQ(node->GetSTMin(), 0.0);
    EXPECT_EQ(node->GetMaxMessageLength(), 4095);
    EXPECT_EQ(node->GetNADForm(), 1);
    EXPECT_EQ(node->GetNADCount(), 0);
    // An empty place and a negative position are answered differently: -1 for the first, 0 for the
    // second. A caller that tests only for -1 would take the 0 for a NAD.
    EXPECT_EQ(node->GetNAD(0), -1);
    EXPECT_EQ(node->GetNAD(-1), 0);
    EXPECT_EQ(node->GetSupplierID(), -1);
    EXPECT_EQ(node->GetFunctionID(), -1);
    EXPECT_EQ(node->GetVariant(), -1);
    EXPECT_STREQ(node->GetConformance(), "");
    ASSERT_NE(node->GetFreeText(), nullptr);
    EXPECT_STREQ(node->GetFreeText()->GetText(), "");
    ASSERT_NE(node->GetStatus(), nullptr);
    EXPECT_EQ(node->GetStatus()->GetResponseErrorSignal(), nullptr);
    double percent = 0;
    // The getter returns 0 for a value that was not set, yet still fills the out parameter with a
    // default, here 40.
    EXPECT_EQ(node->GetResponseTolerance(&percent), 0);
    EXPECT_DOUBLE_EQ(percent, 40.0);
    int diagnosticClass = 0;
    EXPECT_EQ(node->GetDiagnosticClass(&diagnosticClass), 0);
    EXPECT_EQ(diagnosticClass, 1);
    // Starts at 5 so that the 0 checked below can only have come from the getter.
    char wakeUp = 5;
    EXPECT_EQ(node->GetSendsWakeUpSignal(&wakeUp), 0);
    EXPECT_EQ(wakeUp, 0);
    EXPECT_EQ(node->GetConflicts(), 0u);
    // Conflicts are split over two sets with separate getters. Form 1, a list of NADs, already
    // counts as a conflict in the second set under protocol 2.0, so a new node is never free of
    // both.
    EXPECT_EQ(node->GetConflictsEx(), VNodeConflictsEx::kNCFListedNAD_With20);
}

// The service identifiers follow the protocol version only while they are the defaults; one added
// identifier ends that for good.
TEST_F(Ncf, ProtocolVersionAndServiceIdentifiers)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    EXPECT_EQ(node->SetProtocolVersion("2.1"), 0u);
    EXPECT_EQ(sids(node), (std::vector<int> { 0xB2, 0xB7 }));
    EXPECT_TRUE(node->HasDefaultSupportSids());
    // Null and "2.2" return the same code but differ in effect: null leaves "2.1" in place, while
    // the unknown "2.2" is stored. The return value alone does not tell whether the version
    // changed.
    EXPECT_EQ(node->SetProtocolVersion(nullptr), VNodeConflicts::kWrongLinProtocolVersion);
    EXPECT_STREQ(node->GetProtocolVersion(), "2.1");
    EXPECT_EQ(node->SetProtocolVersion("2.2"), VNodeConflicts::kWrongLinProtocolVersion);
    EXPECT_STREQ(node->GetProtocolVersion(), "2.2");
    // An unknown version spoils the identifier list too, since the list is judged by the rules of
    // the node's current protocol. That is why two bits appear after one bad call.
    EXPECT_EQ(
        node->GetConflicts(), VNodeConflicts::kWrongLinProtocolVersion | VNodeConflicts::kNCFInvalidSids);

    I_lin_db_ncf_node* other = NcfAccess::node(db, "O");
    // An identifier the node lists already changes nothing, not even the defaults' fate.
    EXPECT_EQ(other->CreateSupportSid(0xB1), nullptr);
    // The duplicate was turned away and the list still counts as default, so 0xB1, 0xB2 become
    // 0xB2, 0xB7.
    other->SetProtocolVersion("2.1");
    EXPECT_EQ(sids(other), (std::vector<int> { 0xB2, 0xB7 }));
    // 0xB0 is new to the list and ends its default state. The switch to 2.0 and back below must
    // therefore leave 0xB2, 0xB7, 0xB0 untouched, with the added one last.
    ASSERT_NE(other->CreateSupportSid(0xB0), nullptr);
    other->SetProtocolVersion("2.0");
    other->SetProtocolVersion("2.1");
    EXPECT_EQ(sids(other), (std::vector<int> { 0xB2, 0xB7, 0xB0 }));
    EXPECT_FALSE(other->HasDefaultSupportSids());
    // Removal unlinks the entry and hands it to the caller, who has to delete it.
    I_lin_db_ncf_support_sid* removed = other->RemoveSupportSid(other->GetSupportSids());
    EXPECT_EQ(removed->GetValue(), 0xB2);
    delete removed;
    EXPECT_EQ(other->RemoveSupportSid(removed), nullptr) << "no longer listed";
}

// Tests the checker on its own: the list comes from a node, but the protocol it is judged by is
// passed in as text.
TEST_F(Ncf, ServiceIdentifiersOfEachProtocol)
{
    const VLINConsistencyChecker& c = GetLINConsistencyChecker();
    struct Case
    {
        const char* protocol;
        std::vector<int> sids;
        bool valid;
    };
    // One identifier outside the protocol's set is enough to fail. 0xB5 shows that the sets
    // differ, as it fails under 2.0 and passes under J2602_1_1.0; an empty list passes under 2.1.
    const Case cases[] = {
        { "2.0", { 0xB0, 0xB4 }, true },
        { "2.0", { 0xB5 }, false },
        { "2.1", { 0xB7 }, true },
        { "2.1", { 0xB8 }, false },
        { "2.1", {}, true },
        { "J2602_1_1.0", { 0xB0, 0xB5, 0xC0 }, true },
        { "J2602_1_1.0", { 0xB6 }, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.protocol);
        NCFdbDatabase base(nullptr);
        I_lin_db_ncf_node* node = NcfAccess::node(base, "N");
        // A new node already lists 0xB1 and 0xB2, which would be judged along with the row's own
        // identifiers. The loop takes the head until the list is empty and deletes each entry it
        // gets back.
        while (I_lin_db_ncf_support_sid* sid = node->GetSupportSids())
            delete node->RemoveSupportSid(sid);
        for (int sid : row.sids)
            node->CreateSupportSid(sid);
        // The node keeps its initial version 2.0 throughout, so the result depends on the text in
        // the row. For the row without identifiers the checker receives a null list head.
        EXPECT_EQ(c.AreValidSupportSids(node->GetSupportSids(), row.protocol), row.valid);
    }
}

// Setters here mostly store a bad value and return its code; only a bad position or a null object
// is refused. Rules that compare two values show up in GetConflicts and not in the setters.
TEST_F(Ncf, NADsAndBitRates)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    // The second argument is a position. On an empty list both 2 and -1 are refused and the count
    // stays 0, whereas a position equal to the count appends, as 0 and later 1 do below.
    EXPECT_EQ(node->SetNAD(5, 2), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(node->SetNAD(5, -1), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(node->GetNADCount(), 0);
    // 127 is reported as out of range but stored all the same, as the next line shows.
    EXPECT_EQ(node->SetNAD(127, 0), VNodeConflicts::kNodeNADOutOfRange);
    EXPECT_EQ(node->GetNAD(0), 127);
    // Position 0 exists by now, so its value is replaced and the list does not grow.
    EXPECT_EQ(node->SetNAD(3, 0), 0u);
    EXPECT_EQ(node->GetNAD(0), 3);
    EXPECT_EQ(node->SetNAD(2, 1), 0u);
    int nad = 0;
    EXPECT_EQ(node->GetNADAt(&nad, 1), 1);
    EXPECT_EQ(nad, 2);
    // A position past the end writes -1 into the out parameter instead of leaving the old 2 there.
    EXPECT_EQ(node->GetNADAt(&nad, 2), 2);
    EXPECT_EQ(nad, -1);
    EXPECT_FALSE(node->IsSingleNAD());
    // A list: every NAD tested; a range: the second one and the order too.
    EXPECT_EQ(node->AddNAD(0), VNodeConflicts::kNodeNADOutOfRange | VNodeConflictsEx::kNCFListedNAD_With20);
    // AddNAD returned the bits of both conflict sets merged. GetConflicts gives only its own set,
    // so the bit for a NAD list under 2.0 is absent here.
    EXPECT_EQ(node->GetConflicts(), VNodeConflicts::kNodeNADOutOfRange);
    node->SetNAD(3, 0);
    node->SetNAD(2, 1);
    // With two NADs and form 2 the entries are read as a range from the first to the second. 3 to
    // 2 runs backwards, and the 0 added above no longer raises its own conflict.
    static_cast<V_lin_db_ncf_node*>(node)->SetTwoNADs(true);
    node->SetNADForm(2);
    EXPECT_EQ(node->GetConflicts(), VNodeConflicts::kNCFMinNADBiggerMaxNAD);
    // The range 3 to 127 is in order, but its end is out of range, which has a code of its own,
    // distinct from the one for a listed NAD.
    node->SetNAD(127, 1);
    EXPECT_EQ(node->GetConflicts(), VNodeConflicts::kNCFSecondNADOutOfRange);

    // 25000 is too high but stored, and the call also switches the node from a fixed rate to a
    // minimum and maximum, kind 0.
    EXPECT_EQ(node->SetMaxBitrate(25000), VNodeConflicts::kNCFBitratesOutOfRange);
    EXPECT_EQ(node->GetBitrateKind(), 0);
    EXPECT_EQ(node->GetMaxBitrate(), 25000);
    // Each setter tests only its own value, so 19200 and then 9600 both return 0. Their wrong
    // order is found when the node is checked as a whole.
    EXPECT_EQ(node->SetMinBitrate(19200), 0u);
    EXPECT_EQ(node->SetMaxBitrate(9600), 0u);
    // Masked to the bit rate bits, because the NAD range left over from above still adds its
    // conflict.
    EXPECT_EQ(node->GetConflicts()
            & (VNodeConflicts::kNCFBitratesOutOfRange | VNodeConflicts::kNCFMinBitrateBiggerMaxBitrate),
        VNodeConflicts::kNCFMinBitrateBiggerMaxBitrate);
    ASSERT_NE(node->CreateBitrate(9600), nullptr);
    // Creating entries has moved the node to kind 1, so the list is what counts now, and 30000
    // alone puts it out of range.
    node->CreateBitrate(30000);
    EXPECT_EQ(node->GetBitrateKind(), 1);
    EXPECT_EQ(node->GetConflicts() & VNodeConflicts::kNCFBitratesOutOfRange,
        VNodeConflicts::kNCFBitratesOutOfRange);
    // Takes out the 30000 and keeps the 9600, after which the range conflict is gone. The removed
    // entry belongs to the caller.
    delete node->RemoveBitrate(node->GetBitrates()->GetNext());
    EXPECT_EQ(node->GetConflicts() & VNodeConflicts::kNCFBitratesOutOfRange, 0u);
    // Too low this time, and the node is back at kind 2. Setting any form of rate makes that form
    // the current one.
    EXPECT_EQ(node->SetFixedBitrate(500), VNodeConflicts::kNCFBitratesOutOfRange);
    EXPECT_EQ(node->GetBitrateKind(), 2);
    EXPECT_EQ(node->AddBitrate(nullptr), VGeneralConflicts::kInvalidParameter);
}

// Some values belong to one protocol only. Setting one on a node of the other protocol returns a
// code from the second conflict set, and the same bit then appears in GetConflictsEx.
TEST_F(Ncf, ValuesOfTheOtherProtocol)
{
    I_lin_db_ncf_node* node20 = NcfAccess::node(db, "N20");
    I_lin_db_ncf_node* node21 = NcfAccess::node(db, "N21");
    node21->SetProtocolVersion("2.1");
    EXPECT_EQ(node20->SetNCrTimeout(500), VNodeConflictsEx::kNCFDiagnosticNxTimings_With20);
    EXPECT_EQ(node20->SetNAsTimeout(500), VNodeConflictsEx::kNCFDiagnosticNxTimings_With20);
    double ms = 0;
    // Three answers are told apart: 2 under protocol 2.0, where the 500 just set is not given out
    // and 1000 appears; 0 under 2.1 with nothing set; 1 under 2.1 with the caller's own value.
    EXPECT_EQ(node20->GetNCrTimeout(&ms), 2);
    EXPECT_DOUBLE_EQ(ms, 1000.0);
    EXPECT_EQ(node21->GetNCrTimeout(&ms), 0);
    EXPECT_DOUBLE_EQ(ms, 1000.0);
    EXPECT_EQ(node21->SetNCrTimeout(500), 0u);
    EXPECT_EQ(node21->GetNCrTimeout(&ms), 1);
    EXPECT_DOUBLE_EQ(ms, 500.0);
    EXPECT_EQ(node20->SetDiagnosticClass(2), VNodeConflictsEx::kNCFDiagnosticClass_With20);
    // The setter accepts 4 without a code, but the getter does not give it back: it returns 2 and
    // writes 0.
    EXPECT_EQ(node21->SetDiagnosticClass(4), 0u);
    int value = 0;
    EXPECT_EQ(node21->GetDiagnosticClass(&value), 2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(node20->SetSendsWakeUpSignal(1), VNodeConflictsEx::kNCFSendWakeUpSignal_With20);
    // The wake-up value clashes with either protocol here, each time under another bit: under 2.0
    // for itself, under 2.1 as one of the attributes of the 2.0 general section.
    EXPECT_EQ(node21->SetSendsWakeUpSignal(1), VNodeConflictsEx::kNCFGeneralSection20Attr_With21);
    // Four bits: three from the calls above, and the one for a NAD list that a 2.0 node carries
    // from the start.
    EXPECT_EQ(node20->GetConflictsEx(),
        VNodeConflictsEx::kNCFSendWakeUpSignal_With20 | VNodeConflictsEx::kNCFListedNAD_With20
            | VNodeConflictsEx::kNCFDiagnosticClass_With20
            | VNodeConflictsEx::kNCFDiagnosticNxTimings_With20);
    EXPECT_EQ(node21->GetConflictsEx(), VNodeConflictsEx::kNCFGeneralSection20Attr_With21);
    EXPECT_EQ(node21->GetConflicts(), 0u);
    node21->SetP2Min(600);
    EXPECT_EQ(node21->GetConflicts(), VNodeConflicts::kP2minTimingOutOfRange);
}

// Under 2.1 a missing value can be a conflict and so can a present one. The two nodes differ only
// in whether voltage and temperature are marked as not given.
TEST_F(Ncf, NodesAThirdDescriptionLeavesOut)
{
    // As read from a file without wake-up value, diagnostic class, voltage, temperature or
    // conformance.
    I_lin_db_ncf_node* read = NcfAccess::node(db, "Read");
    read->SetProtocolVersion("2.1");
    // Both marks are set through the implementation class. With both in place the conflict for
    // attributes of the 2.0 general section stays away, and only the two missing values are
    // reported.
    static_cast<V_lin_db_ncf_node*>(read)->SetVoltageNotGiven(true);
    static_cast<V_lin_db_ncf_node*>(read)->SetTemperatureNotGiven(true);
    EXPECT_EQ(read->GetConflictsEx(),
        VNodeConflictsEx::kNCFSendWakeUpSignal_MissingIn21 | VNodeConflictsEx::kNCFNoDiagnosticClass_With21);
    // Returns 0, unlike the wake-up call on the 2.1 node of the previous test, whose voltage and
    // temperature were not marked as left out.
    EXPECT_EQ(read->SetSendsWakeUpSignal(0), 0u);
    // A node made by calls counts as having a voltage and a temperature, so it gets the 2.0
    // attribute bit on top of the two for missing values.
    I_lin_db_ncf_node* made = NcfAccess::node(db, "Made");
    made->SetProtocolVersion("2.1");
    EXPECT_EQ(made->GetConflictsEx(),
        VNodeConflictsEx::kNCFSendWakeUpSignal_MissingIn21 | VNodeConflictsEx::kNCFGeneralSection20Attr_With21
            | VNodeConflictsEx::kNCFNoDiagnosticClass_With21);
    // The temperature is still marked as not given, so the voltage alone is enough to bring the
    // bit back.
    static_cast<V_lin_db_ncf_node*>(read)->SetVoltageNotGiven(false);
    EXPECT_NE(read->GetConflictsEx() & VNodeConflictsEx::kNCFGeneralSection20Attr_With21, 0u);
}

// Compares what a setter returns with what the node reports afterwards; the two differ wherever a
// setter stores without testing or refuses the value.
TEST_F(Ncf, RangesOfTheNode)
{
    struct Case
    {
        const char* label;
        // May call several setters and join their codes with a bitwise or, so a row with a pair of
        // values passes only if neither call reports anything.
        std::function<unsigned(I_lin_db_ncf_node&)> set;
        unsigned result;
        // The complete value of GetConflicts and not a mask, so an unexpected extra conflict fails
        // the row.
        unsigned conflicts;
    };
    // Single values out of range give the same code twice. A pair in the wrong order, such as 14
    // volts minimum and 7 maximum, passes both setters and is found only by the node. A null
    // conformance is refused and leaves no conflict behind.
    const std::vector<Case> cases = {
        { "supplier 0x7FFF", [](I_lin_db_ncf_node& n) { return n.SetSupplierID(0x7FFF); },
            VNodeConflicts::kSupplierIDOutOfRange, VNodeConflicts::kSupplierIDOutOfRange },
        { "function 0xFFFF", [](I_lin_db_ncf_node& n) { return n.SetFunctionID(0xFFFF); },
            VNodeConflicts::kFunctionIDOutOfRange, VNodeConflicts::kFunctionIDOutOfRange },
        { "variant 256", [](I_lin_db_ncf_node& n) { return n.SetVariant(256); },
            VNodeConflicts::kVariantOutOfRange, VNodeConflicts::kVariantOutOfRange },
        { "voltages the wrong way round",
            [](I_lin_db_ncf_node& n) { return n.SetMinVoltage(14) | n.SetMaxVoltage(7); }, 0,
            VNodeConflicts::kNCFMinVoltBiggerMaxVolt },
        { "temperatures the wrong way round",
            [](I_lin_db_ncf_node& n) { return n.SetMinTemperature(80) | n.SetMaxTemperature(-40); }, 0,
            VNodeConflicts::kNCFMinTempBiggerMaxTemp },
        { "message length 0", [](I_lin_db_ncf_node& n) { return n.SetMaxMessageLength(0); }, 0,
            VNodeConflicts::kNCFMaxMessageLengthOutOfRange },
        { "conformance", [](I_lin_db_ncf_node& n) { return n.SetConformance("LIN2.1"); }, 0, 0 },
        { "no conformance", [](I_lin_db_ncf_node& n) { return n.SetConformance(nullptr); },
            VGeneralConflicts::kInvalidParameter, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // A fresh database for each row keeps the bad values of one row out of the conflicts of
        // the next.
        NCFdbDatabase base(nullptr);
        I_lin_db_ncf_node* node = NcfAccess::node(base, "N");
        EXPECT_EQ(row.set(*node), row.result);
        EXPECT_EQ(node->GetConflicts(), row.conflicts);
    }
}

TEST_F(Ncf, GlobalDataAndNodesOfTheDatabase)
{
    // The argument is the language version; the protocol version keeps its own default of 2.0.
    I_lin_db_global_t* global = NcfAccess::global(db, "2.1");
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(global->GetProtocolVersion(), "2.0");
    EXPECT_STREQ(global->GetLanguageVersion(), "2.1");
    EXPECT_EQ(global->GetSpeed(), 0.0);
    EXPECT_EQ(db.GetNCFGlobal(), global);
    // An NCF database never applies a channel postfix.
    NcfAccess::node(db, "N");
    global->SetChannelName("C1");
    EXPECT_STREQ(NcfAccess::firstNode(db)->GetName(), "N");
    // Null is refused and recorded as an invalid object. A node without a name, tested next, also
    // gives null but records no error, hence the reset in between.
    EXPECT_EQ(NcfAccess::global(db, nullptr), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);

    last().Reset();
    EXPECT_EQ(NcfAccess::node(db, nullptr), nullptr);
    EXPECT_EQ(last().GetErrorCode(), 0u);
    EXPECT_EQ(NcfAccess::node(db, "N"), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_STREQ(last().GetErrorName(), "N");
    NcfAccess::node(db, "A", 1);
    NcfAccess::node(db, "Z");
    // Position 0 does not mean the front: B lands behind Z, just as a node without a position
    // does.
    NcfAccess::node(db, "B", 0);
    EXPECT_EQ(lintest::names(NcfAccess::firstNode(db), &I_lin_db_ncf_node::GetNext),
        (std::vector<std::string> { "N", "A", "Z", "B" }));
    EXPECT_EQ(NcfAccess::conflicts(db), 0u);
    // Removing a node from the middle keeps the order of the others and releases its name, which
    // the second A below relies on.
    NcfAccess::remove(db, NcfAccess::firstNode(db)->GetNext());
    EXPECT_EQ(lintest::names(NcfAccess::firstNode(db), &I_lin_db_ncf_node::GetNext),
        (std::vector<std::string> { "N", "Z", "B" }));
    EXPECT_NE(NcfAccess::node(db, "A"), nullptr) << "the name is free again";
    // Null is ignored.
    NcfAccess::remove(db, nullptr);
    // A node of another database is left alone.
    NCFdbDatabase other(nullptr);
    I_lin_db_ncf_node* kept = NcfAccess::firstNode(db);
    // The node is looked for in the database the call is made on, so the foreign one must stay
    // both linked and readable.
    NcfAccess::remove(other, kept);
    EXPECT_EQ(NcfAccess::firstNode(db), kept);
    EXPECT_STREQ(kept->GetName(), "N");
}

// A node's name is the key under which its frames, message identifiers and signals are found, so
// renaming has to carry all of these along.
TEST_F(Ncf, NodeNamesAndRenaming)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    NcfAccess::node(db, "O");
    EXPECT_EQ(node->SetName("O"), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(node->SetName(nullptr), VGeneralConflicts::kInvalidParameter);
    // Frame, signal and message identifier are created before the renaming, so each is first filed
    // under "N" and has to move.
    I_lin_db_ncf_frame* frame = node->CreateFrame("F");
    frame->SetFrameID(5);
    frame->CreateSignal("S");
    // Makes the frame's conflicts depend on finding the right node. The new node "N" created below
    // has protocol 2.0, under which a message identifier is no conflict, so a stale lookup by the
    // old name would lose the bit tested at the end.
    node->SetProtocolVersion("2.1");
    EXPECT_EQ(node->SetName("M"), 0u);
    EXPECT_STREQ(node->name, "M");
    EXPECT_NE(NcfAccess::node(db, "N"), nullptr);
    // The frame and its signal follow their node.
    EXPECT_STREQ(static_cast<V_lin_db_ncf_frame*>(frame)->NodeName(), "M");
    EXPECT_STREQ(static_cast<V_lin_db_ncf_signal*>(frame->GetSignals())->NodeName(), "M");
    // The list of message identifiers is kept by node name; the 5 set under "N" has to be found
    // under "M".
    EXPECT_EQ(NcfAccess::messageIds(db, "M"), std::vector<int> { 5 });
    // Refused because the unique-name entry for the frame moved along with the node.
    EXPECT_EQ(node->CreateFrame("F"), nullptr);
    EXPECT_NE(frame->GetConflicts() & VUnconditionalFrameConflicts::kNCFMessageID_With21, 0u)
        << "the frame finds its 2.1 node";
}

TEST_F(Ncf, FrameNamesAreUniquePerNode)
{
    I_lin_db_ncf_node* a = NcfAccess::node(db, "A");
    I_lin_db_ncf_node* b = NcfAccess::node(db, "B");
    I_lin_db_ncf_frame* first = a->CreateFrame("F");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a->CreateFrame("F"), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_STREQ(last().GetErrorName(), "F");
    EXPECT_NE(b->CreateFrame("F"), nullptr);
    // Renaming releases "F" and occupies "G" at once, which the next two calls check from both
    // sides.
    EXPECT_EQ(first->SetName("G"), 0u);
    EXPECT_NE(a->CreateFrame("F"), nullptr);
    EXPECT_EQ(a->CreateFrame("G"), nullptr);
    // A refused renaming changes nothing; the list below still shows "G" first.
    EXPECT_EQ(first->SetName("F"), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(frameNames(a), (std::vector<std::string> { "G", "F" }));
    last().Reset();
    // Unlike a node without a name, a frame without one records an error.
    EXPECT_EQ(a->CreateFrame(nullptr), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);
    // A removed frame is the caller's; once deleted its name is free in the node.
    I_lin_db_ncf_frame* removed = a->RemoveFrame(first);
    EXPECT_EQ(removed, first);
    EXPECT_EQ(frameNames(a), (std::vector<std::string> { "F" }));
    delete removed;
    EXPECT_NE(a->CreateFrame("G"), nullptr);
}

// Runs through a frame's values one by one: what is stored with a code, what is refused, and which
// identifiers must be unique among the frames of a node.
TEST_F(Ncf, FrameValues)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    I_lin_db_ncf_frame* frame = node->CreateFrame("F");
    EXPECT_EQ(frame->GetFrameID(), -1);
    EXPECT_EQ(frame->GetFrameSize(), 1);
    EXPECT_TRUE(frame->IsPublished());
    EXPECT_EQ(frame->GetFrameType(), 3);
    // No event trigger goes with an event-triggered identifier of -1; setting an identifier, even
    // one out of range, ends this state.
    EXPECT_TRUE(frame->HasNoEventTrigger());
    EXPECT_EQ(frame->GetEventTriggeredID(), -1);
    EXPECT_EQ(frame->GetMinPeriod(), 0);
    // 9 is too large but kept, 0 is refused and leaves the 9. Code that relies on the size must
    // therefore not assume it is valid.
    EXPECT_EQ(frame->SetFrameSize(9), VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize);
    EXPECT_EQ(frame->GetFrameSize(), 9);
    EXPECT_EQ(frame->SetFrameSize(0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(frame->GetFrameSize(), 9);
    // Only the range bit is compared, so other conflicts may be returned along with it.
    EXPECT_EQ(frame->SetEventTriggeredID(70000) & VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange,
        VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange);
    EXPECT_EQ(frame->GetEventTriggeredID(), 70000);
    EXPECT_FALSE(frame->HasNoEventTrigger());
    EXPECT_EQ(frame->SetFrameID(70000), VUnconditionalFrameConflicts::kNCFMessageIDOutOfRange);
    EXPECT_EQ(frame->SetFrameID(4), 0u);
    I_lin_db_ncf_frame* twin = node->CreateFrame("Twin");
    // Reports the clash with the first frame. The 6 that follows replaces the 4 of this frame in
    // the node's list, which then holds 4 and 6 without a leftover.
    EXPECT_EQ(twin->SetFrameID(4), VUnconditionalFrameConflicts::kNCFMessageIDNotUniq);
    EXPECT_EQ(twin->SetFrameID(6), 0u);
    EXPECT_EQ(NcfAccess::messageIds(db, "N"), (std::vector<int> { 4, 6 }));
    const char* triggerName = nullptr;
    // Returns 0 until a name is set and 1 afterwards.
    EXPECT_EQ(frame->GetEventTriggeredFrameName(&triggerName), 0);
    EXPECT_EQ(frame->SetEventTriggeredFrameName("E"), 0u);
    EXPECT_EQ(frame->GetEventTriggeredFrameName(&triggerName), 1);
    EXPECT_STREQ(triggerName, "E");
    // Refused without clearing the name: the twin's clash on "E" just below needs the first frame
    // to have kept it.
    EXPECT_EQ(frame->SetEventTriggeredFrameName(nullptr), VGeneralConflicts::kInvalidParameter);
    // A second frame of the node with the same event trigger.
    EXPECT_EQ(twin->SetEventTriggeredFrameName("E"), VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq);
    EXPECT_EQ(frame->SetPublished(false), 0u);
    EXPECT_FALSE(frame->IsPublished());
}

// Every row starts from the same conflict-free frame, changes it and compares the complete set of
// conflicts, so a side effect on another rule fails the row too.
TEST_F(Ncf, FrameConflicts)
{
    struct Case
    {
        const char* label;
        const char* protocol;
        // Gets the database as well as the frame, because one row has to add a second node.
        std::function<void(NCFdbDatabase&, I_lin_db_ncf_frame&)> change;
        unsigned expected;
    };
    using Codes = VUnconditionalFrameConflicts;
    using Frame = I_lin_db_ncf_frame;
    // The base frame has bits 0 to 15 and one signal "S" in bits 8 to 15, which leaves the first
    // byte free. A start bit of 10 would thus run to bit 17 and leave the frame.
    const std::vector<Case> cases = {
        { "a frame with one signal", "2.1", [](NCFdbDatabase&, Frame&) {}, 0 },
        { "no signal", "2.1", [](NCFdbDatabase&, Frame& f) { f.RemoveSignal(f.GetSignals()); },
            Codes::kNCFEmptyUncFrameInFile },
        { "an empty frame another node triggers", "2.1",
            [](NCFdbDatabase& base, Frame& f) {
                f.RemoveSignal(f.GetSignals());
                // Under 2.1 a trigger is resolved by frame name, so this frame of another node
                // makes "F" an event-triggered frame, and such a frame may be empty.
                I_lin_db_ncf_node* other = NcfAccess::node(base, "O");
                other->SetProtocolVersion("2.1");
                other->CreateFrame("Trigger")->SetEventTriggeredFrameName("F");
            },
            0 },
        { "a message identifier under 2.1", "2.1", [](NCFdbDatabase&, Frame& f) { f.SetFrameID(3); },
            Codes::kNCFMessageID_With21 },
        { "a message identifier under 2.0", "2.0", [](NCFdbDatabase&, Frame& f) { f.SetFrameID(3); }, 0 },
        { "a byte boundary crossed under 2.0", "2.0",
            [](NCFdbDatabase&, Frame& f) {
                // Ten bits from bit 7 cover bits 7 to 16 and so touch three bytes. The frame grows
                // to three bytes first, or the signal would also run past its end.
                f.SetFrameSize(3);
                f.GetSignals()->SetSize(10);
                f.GetSignals()->SetStartBit(7);
            },
            Codes::kLINWrongByteBoundryCrossing },
        { "a byte boundary crossed under 2.1", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                // The same layout as in the row above: only protocol 2.0 objects to it.
                f.SetFrameSize(3);
                f.GetSignals()->SetSize(10);
                f.GetSignals()->SetStartBit(7);
            },
            0 },
        { "periods the wrong way round", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                f.SetMinPeriod(20);
                f.SetMaxPeriod(10);
            },
            Codes::kNCFMinPeriodBiggerMaxPeriod },
        { "periods one apart the wrong way round", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                // 11 against 10 marks the exact limit, together with the rows for equal periods
                // and for 10 against 11, which pass.
                f.SetMinPeriod(11);
                f.SetMaxPeriod(10);
            },
            Codes::kNCFMinPeriodBiggerMaxPeriod },
        { "equal periods", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                f.SetMinPeriod(10);
                f.SetMaxPeriod(10);
            },
            0 },
        { "periods one apart", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                f.SetMinPeriod(10);
                f.SetMaxPeriod(11);
            },
            0 },
        { "only a minimum period", "2.1", [](NCFdbDatabase&, Frame& f) { f.SetMinPeriod(50); }, 0 },
        { "only a maximum period", "2.1", [](NCFdbDatabase&, Frame& f) { f.SetMaxPeriod(0); }, 0 },
        { "an event trigger with a signal in the first byte", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                // An event trigger reserves the first byte of the frame, and moving the signal
                // from bit 8 to bit 0 puts it right there.
                f.SetEventTriggeredFrameName("E");
                f.GetSignals()->SetStartBit(0);
            },
            Codes::kNCFETFFirstByteNotReserved },
        { "overlapping signals", "2.1",
            [](NCFdbDatabase&, Frame& f) {
                // Four bits from bit 12 lie within the frame but inside the 8 to 15 of "S", so the
                // overlap is the only conflict.
                I_lin_db_sig_t_ext* second = f.CreateSignal("T");
                second->SetSize(4);
                second->SetStartBit(12);
            },
            Codes::kLINSignalsOverlapInFrame },
        { "a signal beyond the frame", "2.1",
            [](NCFdbDatabase&, Frame& f) { f.GetSignals()->SetStartBit(10); },
            Codes::kLINSignalOutOfFrameSpace },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        NCFdbDatabase base(nullptr);
        NcfAccess::global(base, row.protocol);
        I_lin_db_ncf_node* node = NcfAccess::node(base, "N");
        node->SetProtocolVersion(row.protocol);
        I_lin_db_ncf_frame* frame = node->CreateFrame("F");
        frame->SetFrameSize(2);
        I_lin_db_sig_t_ext* signal = frame->CreateSignal("S");
        signal->SetSize(8);
        signal->SetStartBit(8);
        row.change(base, *frame);
        EXPECT_EQ(frame->GetConflicts(), row.expected);
        // A signal taken out of its frame is the caller's.
        if (!frame->GetSignals())
            delete signal;
    }
}

// How a trigger is matched depends on the protocol of the triggered frame's node: by name under
// 2.1, by message identifier under 2.0. J2602_1_1.0 does not match by name.
TEST_F(Ncf, EventTriggeringFrames)
{
    struct Case
    {
        const char* protocol;
        bool byName;
        bool found;
    };
    for (const Case& row :
        { Case { "2.1", true, true }, Case { "2.1", false, false }, Case { "2.0", false, true },
            Case { "2.0", true, false }, Case { "J2602_1_1.0", true, false } }) {
        SCOPED_TRACE(std::string(row.protocol) + (row.byName ? " by name" : " by identifier"));
        NCFdbDatabase base(nullptr);
        I_lin_db_ncf_node* node = NcfAccess::node(base, "N");
        node->SetProtocolVersion(row.protocol);
        // The frame has both a name and a message identifier that a trigger could match, so each
        // row shows which of the two the protocol uses.
        I_lin_db_ncf_frame* triggered = node->CreateFrame("E");
        triggered->SetFrameID(20);
        // This node keeps its initial version 2.0 in every row. The 2.1 row by name still finds
        // its trigger, so the triggering node's version does not decide.
        I_lin_db_ncf_node* other = NcfAccess::node(base, "O");
        I_lin_db_ncf_frame* trigger = other->CreateFrame("T");
        if (row.byName)
            trigger->SetEventTriggeredFrameName("E");
        else
            trigger->SetEventTriggeredID(20);
        EXPECT_EQ(triggered->FindEventTriggeringFrame(), row.found ? trigger : nullptr);
        // A frame of the node itself never counts.
        I_lin_db_ncf_frame* own = node->CreateFrame("Own");
        // Set up to match both by name and by identifier, so that only its belonging to the same
        // node can rule it out.
        own->SetEventTriggeredFrameName("E");
        own->SetEventTriggeredID(20);
        EXPECT_EQ(triggered->FindEventTriggeringFrame(), row.found ? trigger : nullptr);
    }
}

TEST_F(Ncf, SignalValues)
{
    NcfAccess::global(db, "2.1");
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    I_lin_db_ncf_frame* frame = node->CreateFrame("F");
    I_lin_db_sig_t_ext* signal = frame->CreateSignal("S");
    EXPECT_EQ(frame->GetSignals(), signal);
    // The signal stores its frame as a msgblk pointer. Casting down to the implementation class
    // and then to that base yields the address of the right base part for the comparison.
    EXPECT_EQ(signal->message, static_cast<msgblk*>(static_cast<V_lin_db_ncf_frame*>(frame)));
    // 0 means that no size was set; it cannot be set again, as the refused SetSize(0) below shows.
    EXPECT_EQ(signal->GetSize(), 0);
    EXPECT_DOUBLE_EQ(signal->factor, 1.0);
    EXPECT_EQ(signal->SetStartBit(0), 0u);
    EXPECT_EQ(signal->SetStartBit(65535), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(signal->SetSize(0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(signal->SetSize(17), VSignalConflicts::kWrongScalarSignalSize);
    EXPECT_EQ(signal->SetSize(4), 0u);
    // Four bits hold 0 to 15, so 16 is the first value too many.
    EXPECT_EQ(signal->SetInitValue(16), VSignalConflicts::kSignalInitValueInvalidRange);
    EXPECT_EQ(signal->SetInitValue(15), 0u);
    // Switching to a byte array returns 0 although the size is still 4 bits; the rule of whole
    // bytes is tested when the size is set, as 12 and 16 show.
    EXPECT_EQ(signal->SetByteArray(true), 0u);
    EXPECT_EQ(signal->SetSize(12), VSignalConflicts::kByteArrayWrongSize);
    EXPECT_EQ(signal->SetSize(16), 0u);
    // 16 bits need two initial bytes. After the first one the count is wrong, and setting the
    // second completes it, so a caller has to expect this code while filling an array.
    EXPECT_EQ(signal->SetInitValueByte(0, 0x12), VSignalConflicts::kByteArrayWrongNumberInitValues);
    EXPECT_EQ(signal->SetInitValueByte(1, 0x34), 0u);
    EXPECT_EQ(signal->SetInitValueByte(-1, 1), VSignalConflicts::kByteArrayWrongNumberInitValues);
    // The database has language version 2.1, so the first byte is the high one: 0x12 * 256 + 0x34.
    EXPECT_EQ(signal->GetInitValue64(), 0x1234);
    EXPECT_EQ(signal->GetInitValueByte(1), 0x34);
    EXPECT_EQ(signal->GetInitValueByte(2), 0);
    // Two faults at once: 0x100 does not fit a byte, and writing position 3 makes four initial
    // bytes for a signal of two.
    EXPECT_EQ(signal->SetInitValueByte(3, 0x100),
        VSignalConflicts::kSignalInitValueInvalidRange | VSignalConflicts::kByteArrayWrongNumberInitValues);
    EXPECT_EQ(signal->GetInitValueCount(), 4);
    EXPECT_EQ(signal->GetInitValueByte(2), 0x100) << "new places hold the value";
    // Subscribers and publishers are not kept for NCF signals.
    EXPECT_EQ(signal->AddSubscriber(nullptr, 0), nullptr);
    EXPECT_EQ(signal->InsertSubscriber(nullptr, 0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(signal->GetSubscribers(), nullptr);
    EXPECT_EQ(signal->SetPublisher(nullptr), VGeneralConflicts::kInvalidParameter);
}

TEST_F(Ncf, ByteArraysFollowTheLanguageVersion)
{
    // The same bytes 0x12 and 0x34 are read with the first as high byte under 2.1, giving 0x1234,
    // and with the first as low byte under 2.0, giving 0x3412.
    for (const auto& [language, expected] : { std::pair<const char*, std::int64_t> { "2.1", 0x1234 },
             std::pair<const char*, std::int64_t> { "2.0", 0x3412 } }) {
        SCOPED_TRACE(language);
        NCFdbDatabase base(nullptr);
        NcfAccess::global(base, language);
        I_lin_db_sig_t_ext* signal = NcfAccess::node(base, "N")->CreateFrame("F")->CreateSignal("S");
        signal->SetSize(16);
        signal->SetByteArray(true);
        signal->SetInitValueByte(0, 0x12);
        signal->SetInitValueByte(1, 0x34);
        EXPECT_EQ(signal->GetInitValue64(), expected);
    }
}

// Follows signals through the places that refer to them: the names of the node, the database-wide
// signal index, the status with its response error signal and its fault-state list.
TEST_F(Ncf, SignalNamesAndTheStatus)
{
    I_lin_db_ncf_node* a = NcfAccess::node(db, "A");
    I_lin_db_ncf_node* b = NcfAccess::node(db, "B");
    I_lin_db_ncf_frame* frameA = a->CreateFrame("F");
    I_lin_db_sig_t_ext* error = frameA->CreateSignal("Error");
    I_lin_db_sig_t_ext* state = frameA->CreateSignal("State");
    I_lin_db_sig_t_ext* foreign = b->CreateFrame("G")->CreateSignal("Foreign");
    // The index covers the whole database and is keyed by name, while uniqueness applies per node;
    // the checks on "State" below show what happens when two nodes share a name.
    EXPECT_TRUE(NcfAccess::signalIndexed(db, "Error", error));
    // The status takes a response error signal of its own node only.
    auto* status = new V_lin_db_ncf_status(&db);
    // Refused because no response error signal is set yet. A refused status stays with the caller,
    // which is why the same object can be completed and offered again.
    EXPECT_EQ(a->SetStatus(status), VGeneralConflicts::kInvalidParameter);
    status->SetResponseErrorSignal(foreign);
    EXPECT_EQ(a->SetStatus(status), VGeneralConflicts::kInvalidParameter);
    status->SetResponseErrorSignal(error);
    status->AddFaultStateSignal(state);
    EXPECT_EQ(a->SetStatus(status), 0u);
    EXPECT_EQ(a->GetStatus(), status);
    // Setting the current status again must not free it as a replaced one; the test goes on using
    // it.
    EXPECT_EQ(a->SetStatus(status), 0u) << "the same object again";
    // The node reads the signal's size when it is checked, so a change made after SetStatus still
    // shows up.
    error->SetSize(2);
    EXPECT_EQ(a->GetConflicts(), VNodeConflicts::kResponseErrorSignalNotOneBit);
    // A signal may not be both the response error signal and a fault-state signal. The list
    // accepts it and the node reports it, next to the size conflict that is still there.
    status->AddFaultStateSignal(error);
    EXPECT_EQ(a->GetConflicts(),
        VNodeConflicts::kResponseErrorSignalNotOneBit
            | VNodeConflicts::kResponseErrorSignalInFaultStateSignals);
    EXPECT_EQ(status->GetFaultStateSignal(1), error);
    EXPECT_EQ(status->GetFaultStateSignal(2), nullptr);
    status->RemoveFaultStateSignal(error);
    EXPECT_EQ(status->GetFaultStateSignalCount(), 1u);

    // Signal names are unique within a node.
    EXPECT_EQ(state->SetName("Error"), VInvalidDBErrors::kObjectNotUnique);
    // Renaming moves the index entry: the new name is found and the old one no longer is.
    EXPECT_EQ(foreign->SetName("Other"), 0u);
    EXPECT_TRUE(NcfAccess::signalIndexed(db, "Other", foreign));
    EXPECT_FALSE(NcfAccess::signalIndexed(db, "Foreign", foreign));
    EXPECT_EQ(foreign->SetName("State"), 0u) << "a name of another node";
    EXPECT_TRUE(NcfAccess::signalIndexed(db, "State", state)) << "the first signal keeps the entry";
    EXPECT_EQ(foreign->SetName(nullptr), VGeneralConflicts::kInvalidParameter);

    // Taking the signal out of its frame drops it as response error signal.
    frameA->RemoveSignal(error);
    EXPECT_EQ(status->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(frameA->GetSignals(), state);
    // Deleted, the signal leaves the index, and the fault-state list drops it.
    frameA->RemoveSignal(state);
    delete state;
    EXPECT_EQ(status->GetFaultStateSignalCount(), 0u);
    EXPECT_FALSE(NcfAccess::signalIndexed(db, "State", state));
    // Frees the name "Error" in the node, so the signal created next is accepted.
    delete error;
    EXPECT_NE(frameA->CreateSignal("Error"), nullptr);
    EXPECT_EQ(frameA->CreateSignal(nullptr), nullptr);
}

// Encoding types are named and kept per node; their values are judged on demand, and a signal can
// take its scaling from one.
TEST_F(Ncf, EncodingTypes)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    I_lin_db_signal_encoding_type* type = node->CreateEncodingType("E", 0);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(node->CreateEncodingType("E", 0), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(node->CreateEncodingType(nullptr, 0), nullptr);
    node->CreateEncodingType("D", 1);
    node->CreateEncodingType("C", 0);
    EXPECT_EQ(lintest::names(node->GetEncodingTypes(), &I_lin_db_signal_encoding_type::GetNext),
        (std::vector<std::string> { "E", "D", "C" }));
    I_lin_db_encoding_type_comdval* logical = type->AddValue(1, 5);
    EXPECT_EQ(logical->SetLogicalValue(70000), 0u) << "stored without a test";
    EXPECT_EQ(logical->GetConflicts(), VSignalEncodingTypeConflicts::kWrongSignalValueRange);
    // The type takes over the new value. Position 0 again appends, so the value is the second in
    // the list, and its minimum 10 above its maximum 5 is reported by the value itself.
    type->InsertValue(new V_lin_db_ncf_encoding_type_comdval(0, "km/h", 10, 5, 0.5, 1.0), 0);
    EXPECT_EQ(
        type->GetValues()->GetNext()->GetConflicts(), VSignalEncodingTypeConflicts::kMinValueBiggerMaxValue);
    // Null returns 0 and not the code for an invalid parameter.
    EXPECT_EQ(type->InsertValue(nullptr, 0), 0u);
    EXPECT_EQ(type->SetName("F"), 0u);

    I_lin_db_ncf_frame* frame = node->CreateFrame("Fr");
    I_lin_db_sig_t_ext* signal = frame->CreateSignal("S");
    EXPECT_EQ(signal->SetEncodingType(type), 0u);
    // Scales the raw limits by factor and offset: 10 * 0.5 + 1 gives 6.0 and 5 * 0.5 + 1 gives
    // 3.5. The limits are taken over as they stand, even in the wrong order.
    EXPECT_EQ(signal->ApplyPhysicalEncoding(type->GetValues()->GetNext()), 0u);
    EXPECT_DOUBLE_EQ(signal->factor, 0.5);
    EXPECT_DOUBLE_EQ(signal->offset, 1.0);
    EXPECT_DOUBLE_EQ(signal->min, 6.0);
    EXPECT_DOUBLE_EQ(signal->max, 3.5);
    EXPECT_STREQ(signal->unit, "km/h");
    EXPECT_EQ(signal->ApplyPhysicalEncoding(nullptr), VGeneralConflicts::kInvalidParameter);
    // Removal also clears the link from each signal checked here, so deleting the type afterwards
    // leaves the signal with null and not a dangling pointer.
    I_lin_db_signal_encoding_type* removed = node->RemoveEncodingType(type);
    EXPECT_EQ(removed, type);
    EXPECT_EQ(signal->GetEncodingType(), nullptr);
    delete removed;
    EXPECT_EQ(node->RemoveEncodingType(removed), nullptr);
}

// A consistent NCF database; each row spoils one thing.
TEST(NcfDatabaseChecks, AnalyzerAndWriteCheck)
{
    // Declared ahead of the loop, so it outlives every database the rows create.
    platform::ui::ScriptedUi ui;
    struct Case
    {
        const char* label;
        std::function<void(NCFdbDatabase&, I_lin_db_ncf_node&, I_lin_db_ncf_frame&)> change;
        // 0 if no object has a conflict, 1 as soon as one has; it does not say which.
        unsigned consistent;
        // Collects what would keep the database from being written. The two checks are
        // independent: a database can fail either one alone.
        unsigned writeErrors;
    };
    using Frame = I_lin_db_ncf_frame;
    using Node = I_lin_db_ncf_node;
    const std::vector<Case> cases = {
        { "consistent", [](NCFdbDatabase&, Node&, Frame&) {}, 0, 0 },
        { "a single NAD needs no second one",
            [](NCFdbDatabase&, Node& n, Frame&) {
                // Form 0 uses one NAD, so the missing second entry is no fault.
                n.SetNADForm(0);
                n.SetNAD(5, 0);
            },
            0, 0 },
        { "a wrong language version",
            [](NCFdbDatabase& db, Node&, Frame&) { db.GetNCFGlobal()->SetLanguageVersion("3.0"); }, 1, 0 },
        { "a node", [](NCFdbDatabase&, Node& n, Frame&) { n.SetVariant(300); }, 1, 0 },
        { "a frame", [](NCFdbDatabase&, Node&, Frame& f) { f.SetFrameSize(9); }, 1, 0 },
        { "an event-triggered identifier is tested only with an event trigger",
            [](NCFdbDatabase&, Node&, Frame& f) {
                // "X" names no frame, hence the write error. The signal moves out of the byte
                // reserved by the trigger, which leaves the identifier 70000 as the value out of
                // range.
                static_cast<V_lin_db_ncf_frame&>(f).SetEventTriggeredFrameName("X");
                f.SetEventTriggeredID(70000);
                f.GetSignals()->SetStartBit(8);
            },
            1, VLINWriteErrors::kNCFETFNotDefined },
        { "a signal", [](NCFdbDatabase&, Node&, Frame& f) { f.GetSignals()->SetSize(17); }, 1, 0 },
        { "an encoding value",
            [](NCFdbDatabase&, Node& n, Frame& f) {
                I_lin_db_signal_encoding_type* type = n.CreateEncodingType("E", 0);
                type->AddValue(1, 0)->SetLogicalValue(-1);
                f.GetSignals()->SetEncodingType(type);
            },
            1, 0 },
        { "no global data", [](NCFdbDatabase& db, Node&, Frame&) { NcfAccess::removeGlobal(db); }, 0,
            VLINWriteErrors::kNoGlobalDataDefined },
        { "a node without frames", [](NCFdbDatabase& db, Node&, Frame&) { NcfAccess::node(db, "Empty"); }, 0,
            VLINWriteErrors::kNoUnconditionalFramesDefined },
        { "a selectable bit rate without rates",
            [](NCFdbDatabase&, Node& n, Frame&) { delete n.RemoveBitrate(n.GetBitrates()); }, 0,
            VLINWriteErrors::kNCFNoBitrateListDefined },
        { "a 2.0 frame without message identifier",
            [](NCFdbDatabase&, Node& n, Frame&) {
                n.SetProtocolVersion("2.0");
                n.CreateFrame("NoId")->CreateSignal("X")->SetSize(1);
            },
            1, VLINWriteErrors::kNCFNoMessageIDWith20 },
        { "an event trigger that names a frame of the node",
            [](NCFdbDatabase&, Node& n, Frame&) {
                // The counterpart to the trigger named "X": "F" exists in the node, and the signal
                // at bit 8 keeps the reserved first byte free, so both checks pass.
                Frame* other = n.CreateFrame("Other");
                other->SetFrameSize(2);
                other->SetEventTriggeredFrameName("F");
                other->CreateSignal("Y")->SetSize(1);
                other->GetSignals()->SetStartBit(8);
            },
            0, 0 },
        { "no response error signal",
            [](NCFdbDatabase&, Node& n, Frame&) {
                // Drops the response error signal from a status the node has already accepted;
                // SetStatus itself would refuse a status without one.
                static_cast<V_lin_db_ncf_status*>(n.GetStatus())
                    ->Forget(n.GetStatus()->GetResponseErrorSignal());
            },
            0, VLINWriteErrors::kNCFNoResponseErrorSigDefined },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        NCFdbDatabase db(nullptr);
        NcfAccess::global(db, "2.1");
        I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
        node->SetProtocolVersion("2.1");
        // Makes the rate selectable with a single entry. The row that removes this entry leaves
        // the node selecting from an empty list.
        node->CreateBitrate(19200);
        I_lin_db_ncf_frame* frame = node->CreateFrame("F");
        frame->SetFrameSize(2);
        I_lin_db_sig_t_ext* error = frame->CreateSignal("Error");
        // A response error signal must have exactly one bit, otherwise the unchanged row would not
        // be consistent.
        error->SetSize(1);
        auto* status = new V_lin_db_ncf_status(&db);
        status->SetResponseErrorSignal(error);
        // From here on the node owns the status. The test stops if it is refused, since the rows
        // need it in place.
        ASSERT_EQ(node->SetStatus(status), 0u);
        row.change(db, *node, *frame);
        EXPECT_EQ(db.IsNCFdbConsistent(), row.consistent);
        EXPECT_EQ(db.IsNCFdbWriteConsistent(), row.writeErrors);
    }
}

// An event trigger without a frame name resolves by message identifier: the frame needs one, and
// another frame of the node needs one that differs from it.
TEST(NcfDatabaseChecks, EventTriggerByMessageIdentifier)
{
    platform::ui::ScriptedUi ui;
    struct Case
    {
        const char* label;
        int ownId; ///< the triggering frame's message identifier, -1 for none
        int otherId; ///< a second frame's, -1 for none, -2 for no second frame
        unsigned writeErrors;
    };
    // Only the last row resolves. 0x10 and 0x11 show that the two identifiers need not fit
    // together in any way except being different.
    const Case cases[] = {
        { "no message identifier of its own", -1, 0x11, VLINWriteErrors::kNCFETFNotDefined },
        { "no other frame", 0x10, -2, VLINWriteErrors::kNCFETFNotDefined },
        { "the other frame has no message identifier", 0x10, -1, VLINWriteErrors::kNCFETFNotDefined },
        { "the other frame shares the identifier", 0x10, 0x10, VLINWriteErrors::kNCFETFNotDefined },
        { "the other frame has another identifier", 0x10, 0x11, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        NCFdbDatabase db(nullptr);
        NcfAccess::global(db, "2.1");
        I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
        node->SetProtocolVersion("2.1");
        node->CreateBitrate(19200);
        I_lin_db_ncf_frame* frame = node->CreateFrame("F");
        frame->SetFrameSize(2);
        I_lin_db_sig_t_ext* error = frame->CreateSignal("Error");
        error->SetSize(1);
        auto* status = new V_lin_db_ncf_status(&db);
        status->SetResponseErrorSignal(error);
        ASSERT_EQ(node->SetStatus(status), 0u);
        // A row with -1 skips the call, which leaves the frame at its initial state without an
        // identifier.
        if (row.ownId >= 0)
            frame->SetFrameID(row.ownId);
        // The trigger has a number but no frame name. 20 equals neither 0x10 nor 0x11, so the last
        // row passes without any frame carrying that identifier.
        frame->SetEventTriggeredID(20);
        if (row.otherId != -2) {
            I_lin_db_ncf_frame* other = node->CreateFrame("Other");
            other->SetFrameSize(1);
            if (row.otherId >= 0)
                other->SetFrameID(row.otherId);
        }
        // A message identifier under 2.1 is a conflict of the frame but no write error, so the
        // last row can still expect 0.
        EXPECT_EQ(db.IsNCFdbWriteConsistent(), row.writeErrors);
    }
}

// Follows one error into the two places that keep it: the database's own text and the shared
// last-error record.
TEST_F(Ncf, ErrorRecording)
{
    NcfAccess::setError(db, "Wrong", "Name", "more", VInvalidDBErrors::kNCFEtfWithSignals, 7);
    EXPECT_STREQ(db.GetInfoStringLastDBError(), "Wrong Identifier name: Name more");
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kNCFEtfWithSignals);
    EXPECT_STREQ(last().GetErrorName(), "Name");
    EXPECT_EQ(last().GetErrorLine(), 7u);
    // Without a name the text gets no identifier part, and of the record the code is renewed while
    // the line stays at 7 although 3 was passed.
    NcfAccess::setError(db, "Text", "", "", VInvalidDBErrors::kMissingParser, 3);
    EXPECT_STREQ(db.GetInfoStringLastDBError(), "Text ");
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kMissingParser);
    EXPECT_EQ(last().GetErrorLine(), 7u) << "the code only";
    // Once the database has failed, a further error changes neither text nor code, so the first
    // cause stays visible.
    NcfAccess::setStatus(db, kSigbaseFailed);
    NcfAccess::setError(db, "Later", "X", nullptr, VInvalidDBErrors::kObjectNotUnique, 9);
    EXPECT_STREQ(db.GetInfoStringLastDBError(), "Text ");
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kMissingParser);
}

TEST_F(Ncf, FileHeaderAndFilesThatCannotBeReadYet)
{
    EXPECT_FALSE(db.AddNCFFileHeader(nullptr));
    EXPECT_TRUE(db.AddNCFFileHeader("/* header */"));
    NCFdbDatabase fromFile("/nonexistent/node.ncf");
    EXPECT_EQ(fromFile.GetDbStatus(), 1);
    // The two failures are told apart: a database given a path that cannot be opened reports a
    // different code from the fixture's own.
    EXPECT_EQ(NcfAccess::reopen(fromFile), kSigbaseFailed);
    EXPECT_EQ(NcfAccess::reopen(db), kSigbaseFileMissing);
}

// Every object of an NCF database, with links between them.
void buildNcf(NCFdbDatabase& db)
{
    NcfAccess::global(db, "2.1")->SetComment("global");
    // Both nodes use the same frame and encoding type names, which is allowed because these are
    // unique per node.
    for (const char* name : { "A", "B" }) {
        I_lin_db_ncf_node* node = NcfAccess::node(db, name);
        // Set before the extra identifier is added: afterwards the list would no longer be the
        // default one and would keep the 2.0 identifiers.
        node->SetProtocolVersion("2.1");
        node->CreateBitrate(9600);
        node->CreateSupportSid(0xB0);
        node->SetFreeText(new V_lin_db_ncf_freetext("text"));
        I_lin_db_signal_encoding_type* type = node->CreateEncodingType("E", 0);
        type->AddValue(1, 0)->SetText("on");
        type->AddValue(0, 0);
        for (const char* frameName : { "F", "G" }) {
            I_lin_db_ncf_frame* frame = node->CreateFrame(frameName);
            // The first letter serves as message identifier, so "F" and "G" get different ones.
            frame->SetFrameID(frameName[0]);
            frame->SetComment("frame");
            frame->SetEventTriggeredID(7);
            // Both frames get the same trigger name, and "F" even names itself. The codes are
            // ignored, since the aim is objects that hold strings and links.
            frame->SetEventTriggeredFrameName("F");
            I_lin_db_sig_t_ext* signal = frame->CreateSignal((std::string(name) + frameName).c_str());
            signal->SetEncodingType(type);
            signal->SetComment("signal");
            frame->CreateSignal((std::string(name) + frameName + "2").c_str());
        }
        auto* status = new V_lin_db_ncf_status(&db);
        // Ties the status to signals of two different frames, so that freeing a frame, a signal or
        // the status in any order meets a link to something else.
        status->SetResponseErrorSignal(node->GetFrames()->GetSignals());
        status->AddFaultStateSignal(node->GetFrames()->GetNext()->GetSignals());
        node->SetStatus(status);
    }
}

TEST(NcfDatabaseLifetime, EveryObjectIsFreedOnceInAnyOrder)
{
    platform::ui::ScriptedUi ui;
    using Step = std::function<void(NCFdbDatabase&)>;
    auto first = [](NCFdbDatabase& db) { return NcfAccess::firstNode(db); };
    // Each entry lists the steps run before the destructor. Building again after a clear works
    // only if the clear also emptied the name indexes, because the same names are used again.
    const std::vector<std::pair<const char*, std::vector<Step>>> orders = {
        { "destroy at once", {} },
        { "clear and build again", { [](NCFdbDatabase& db) { NcfAccess::clear(db); }, buildNcf } },
        { "clear as records", { [](NCFdbDatabase& db) { NcfAccess::clearAsRecords(db); } } },
        { "nodes one by one",
            { [&](NCFdbDatabase& db) { NcfAccess::remove(db, first(db)->GetNext()); },
                [&](NCFdbDatabase& db) { NcfAccess::remove(db, first(db)); },
                [](NCFdbDatabase& db) { NcfAccess::removeGlobal(db); } } },
        { "removed frames, signals and types deleted by the caller",
            { [&](NCFdbDatabase& db) {
                 I_lin_db_ncf_node* node = first(db);
                 I_lin_db_ncf_frame* frame = node->GetFrames();
                 // This is the response error signal of the node's status, so taking it out and
                 // deleting it has to clear that link as well.
                 I_lin_db_sig_t_ext* signal = frame->GetSignals();
                 frame->RemoveSignal(signal);
                 delete signal;
                 delete node->RemoveFrame(node->GetFrames());
                 // Signals of the remaining frame "G" still use this type; they must let go of it
                 // before it is deleted.
                 delete node->RemoveEncodingType(node->GetEncodingTypes());
                 delete node->RemoveBitrate(node->GetBitrates());
                 delete node->RemoveSupportSid(node->GetSupportSids());
             },
                [&](NCFdbDatabase& db) { NcfAccess::remove(db, first(db)); } } },
        { "replaced free text and status", { [&](NCFdbDatabase& db) {
             I_lin_db_ncf_node* node = first(db);
             // The node frees the old text when it gets a new one, and likewise the old status
             // below; the count at the end would show either left behind.
             node->SetFreeText(new V_lin_db_ncf_freetext("other"));
             node->GetFreeText()->SetText("changed");
             auto* status = new V_lin_db_ncf_status(&db);
             status->SetResponseErrorSignal(node->GetFrames()->GetNext()->GetSignals());
             node->SetStatus(status);
         } } },
    };
    {
        // the library's lasting records (its placeholders, the last error's name) come with the first
        // database and outlive it
        NCFdbDatabase warm(nullptr);
        buildNcf(warm);
    }
    for (const auto& [label, steps] : orders) {
        // Taken after the warm-up and before the database exists. The block below ends the
        // database's life before the second count, so a higher number means that something was not
        // freed.
        const long before = lintest::liveAllocations();
        {
            NCFdbDatabase db(nullptr);
            buildNcf(db);
            for (const Step& step : steps)
                step(db);
        }
        EXPECT_EQ(lintest::liveAllocations(), before) << label;
    }
}

} // namespace

// A value is removed from the encoding type that holds it and handed back; a value of another type
// or none is refused.
TEST_F(Ncf, EncodingValuesAreRemovedFromTheirOwnType)
{
    I_lin_db_ncf_node* node = NcfAccess::node(db, "N");
    I_lin_db_signal_encoding_type* type = node->CreateEncodingType("E", 0);
    I_lin_db_signal_encoding_type* other = node->CreateEncodingType("O", 0);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(other, nullptr);
    I_lin_db_encoding_type_comdval* first = type->AddValue(1, 0);
    // Same kind and same arguments as the first value, so a removal that went by content could not
    // tell the two apart.
    I_lin_db_encoding_type_comdval* second = type->AddValue(1, 0);
    I_lin_db_encoding_type_comdval* foreign = other->AddValue(1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto count = [](const I_lin_db_signal_encoding_type* t) {
        int n = 0;
        for (const I_lin_db_encoding_type_comdval* v = t->GetValues(); v; v = v->GetNext())
            ++n;
        return n;
    };
    ASSERT_EQ(count(type), 2);
    // The value is in another type's list, so nothing is unlinked from either; both counts are
    // checked again below.
    EXPECT_EQ(type->RemoveValue(foreign), nullptr);
    EXPECT_EQ(type->RemoveValue(nullptr), nullptr);
    EXPECT_EQ(count(type), 2);
    EXPECT_EQ(count(other), 1);
    I_lin_db_encoding_type_comdval* removed = type->RemoveValue(first);
    EXPECT_EQ(removed, first);
    EXPECT_EQ(count(type), 1);
    delete removed;
    // The value is now the only one left. Its removal must reset the list head to null, and it is
    // then the test's to delete.
    EXPECT_EQ(type->RemoveValue(second), second);
    EXPECT_EQ(type->GetValues(), nullptr);
    delete second;
}
