// LIN nodes: defaults, setters and their codes, conflicts, configurable frames and composition.
#include "zorov/lin/node.h"

#include "lin_test_support.h"

#include "zorov/lin/signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using lintest::Access;

// The helpers go through Access to reach records of the fixture's own database, so each test names
// its nodes and signals by string and works on the pointers it gets back.
class LinNodeTest : public lintest::LinDatabaseTest
{
protected:
    I_lin_db_sym_t* node(const char* name) { return Access::node(db, name); }
    // The size is set here because the node's checks depend on it: a response error signal has to
    // be one bit wide.
    I_lin_db_sig_t_ext* signal(const char* name, int size)
    {
        I_lin_db_sig_t_ext* result = Access::signal(db, name);
        result->SetSize(size);
        return result;
    }
};

// -1 stands for an ID, variant or NAD that was not set, and the Is...Undefined calls further down
// agree with it. Getters that take a pointer write a usable default through it and tell by their
// return value where it came from.
TEST_F(LinNodeTest, NewNodeDefaults)
{
    I_lin_db_sym_t* slave = node("S1");
    EXPECT_STREQ(slave->GetName(), "S1");
    EXPECT_EQ(slave->GetConfiguredNAD(), -1);
    EXPECT_EQ(slave->GetSupplierID(), -1);
    EXPECT_EQ(slave->GetFunctionID(), -1);
    EXPECT_EQ(slave->GetVariant(), -1);
    EXPECT_EQ(slave->GetP2Min(), 50.0f);
    EXPECT_EQ(slave->GetSTMin(), 0.0f);
    EXPECT_EQ(slave->GetProtocolNumber(), 2.0f);
    const char* protocol = nullptr;
    EXPECT_EQ(slave->GetProtocolVersion(&protocol), 1);
    EXPECT_STREQ(protocol, "2.0");
    EXPECT_FALSE(slave->HasNodeAttributes());
    // A return of 0 means that the node has no initial NAD of its own, yet 127 is still written to
    // the argument. After SetInitialNAD(3) the same call returns 1 and writes 3.
    int nad = 0;
    EXPECT_EQ(slave->GetInitialNAD(&nad), 0);
    EXPECT_EQ(nad, 127);
    double value = 0;
    EXPECT_EQ(slave->GetMaxHeaderLength(&value), 0);
    EXPECT_EQ(value, 48.0);
    EXPECT_EQ(slave->GetResponseTolerance(&value), 0);
    EXPECT_EQ(value, 40.0);
    // The code is 2 here, not 0, because a new node speaks 2.0 and this timeout counts from 2.1
    // on. A 2.1 node returns 0 for the default and 1 for a value that was set.
    EXPECT_EQ(slave->GetNAsTimeout(&value), 2);
    EXPECT_EQ(value, 1000.0);
    EXPECT_FALSE(slave->IsMaster());
    EXPECT_TRUE(slave->IsConfiguredNADUndefined());
    EXPECT_TRUE(slave->IsSupplierIDUndefined());
    EXPECT_TRUE(slave->IsFunctionIDUndefined());
    EXPECT_TRUE(slave->IsVariantUndefined());
    // True even though the chain of configurable frames is still empty, as the null on the next
    // line shows.
    EXPECT_TRUE(slave->HasConfigurableFrameIDs());
    EXPECT_EQ(slave->GetConfigurableFrames(), nullptr);
    EXPECT_EQ(slave->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 0u);
    EXPECT_EQ(slave->GetFaultStateSignal(0), nullptr);
    EXPECT_EQ(slave->GetConflictsEx(), 0u);
    // The node is a node record of the database.
    EXPECT_EQ(Access::nodeRecords(db), static_cast<symblk*>(slave));
    EXPECT_STREQ(Access::nodeRecords(db)->name, "S1");
}

TEST_F(LinNodeTest, ProtocolNumberAndText)
{
    struct Case
    {
        float number;
        const char* text;
        unsigned result;
    };
    // The text is a form of the number, not a copy of it: 1.26f gives "1.3" and returns 0, and
    // 3.0f gives "3." without a final zero. A row with a conflict code still expects its number
    // and text to be stored.
    const Case cases[] = {
        { 2.1f, "2.1", VNodeConflicts::kWrongLinProtocolVersion },
        { 2.0f, "2.0", 0 },
        { 1.0f, "1.0", 0 },
        { 1.26f, "1.3", 0 },
        { 1.3f, "1.3", 0 },
        { 3.0f, "3.", VNodeConflicts::kWrongLinProtocolVersion },
        { 1.5f, "1.5", VNodeConflicts::kWrongLinProtocolVersion },
    };
    I_lin_db_sym_t* slave = node("S1");
    // One node takes all the rows in turn, so each call has to overwrite both the text and the
    // number left by the row before.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(slave->SetProtocolNumber(row.number), row.result);
        const char* text = nullptr;
        slave->GetProtocolVersion(&text);
        EXPECT_STREQ(text, row.text);
        // Exact comparison of floats is right here: the number must come back unrounded, so 1.26f
        // stays 1.26f even though its text says "1.3".
        EXPECT_EQ(slave->GetProtocolNumber(), row.number);
    }
    // This text has no leading number to read; it is recognised as a whole and stands for 1.5. The
    // number alone therefore cannot tell a J2602 node from one set to "1.5", and GetConflicts
    // treats the two differently.
    EXPECT_EQ(slave->SetProtocolVersion("J2602_1_1.0"), 0u);
    EXPECT_EQ(slave->GetProtocolNumber(), 1.5f);
    EXPECT_EQ(slave->SetProtocolVersion("2.1"), 0u);
    EXPECT_EQ(slave->GetProtocolNumber(), 2.1f);
    EXPECT_EQ(slave->SetProtocolVersion(nullptr), VGeneralConflicts::kInvalidParameter);
}

// A version text reads as the C library's atof reads it: leading blanks and a plus sign skipped, the
// number up to the first byte that cannot continue it, 0 when there is none. The text stays as given.
TEST_F(LinNodeTest, ProtocolVersionTextGivesItsLeadingNumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* text;
        float number;
    };
    // The edge rows show where reading stops: "1,5" ends at the comma and gives 1, "1.5e" drops an
    // exponent without digits and gives 1.5, while "1e1" has a complete one and gives 10.
    const Case cases[] = {
        { "2.1", 2.1f },
        { "  2.0", 2.0f },
        { "\t1.3", 1.3f },
        { "+1.3", 1.3f },
        { "-2", -2.0f },
        { "2.2 kbps", 2.2f },
        { "1,5", 1.0f },
        { "1e1", 10.0f },
        { "1.5e", 1.5f },
        { ".5", 0.5f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "+", 0.0f },
        { "inf", inf },
        { "-inf", -inf },
        { "INFINITY", inf },
        { " +Inf", inf },
    };
    I_lin_db_sym_t* slave = node("S1");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // 7 is a number that no row expects, so a setter that left the old number in place would
        // fail, above all in the rows that expect 0.
        ASSERT_EQ(slave->SetProtocolNumber(7.0f), VNodeConflicts::kWrongLinProtocolVersion);
        // The setter returns 0 even for "abc" or an empty text. An unknown version shows up later,
        // in GetConflicts.
        EXPECT_EQ(slave->SetProtocolVersion(row.text), 0u);
        EXPECT_EQ(slave->GetProtocolNumber(), row.number);
        const char* text = nullptr;
        slave->GetProtocolVersion(&text);
        EXPECT_STREQ(text, row.text);
    }
    // NaN is unequal to itself, so these texts cannot go through the equality check of the table
    // and need std::isnan.
    for (const char* text : { "nan", "NAN", "-nan" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(slave->SetProtocolVersion(text), 0u);
        EXPECT_TRUE(std::isnan(slave->GetProtocolNumber()));
    }
}

// The rows probe both sides of the limits: NAD 126 passes while 0 and 0x7F do not, P2_min 500
// passes and 49 does not, function 0xFFFE passes and 0xFFFF does not, variant 255 passes and 256
// does not. Supplier -1 is accepted, since it means undefined.
TEST_F(LinNodeTest, SettersStoreAndReport)
{
    I_lin_db_sym_t* slave = node("S1");
    struct Case
    {
        const char* label;
        // Lambdas without captures convert to this plain function pointer, so the node has to come
        // in as a parameter.
        unsigned (*set)(I_lin_db_sym_t&);
        unsigned result;
    };
    // Order matters, because all rows act on the same node and the checks after the loop read what
    // the last call of each setter left. Null is accepted as a response error signal, but refused
    // as a name, a fault state signal or a configurable frame.
    const Case cases[] = {
        { "NAD 0x7F", [](I_lin_db_sym_t& n) { return n.SetConfiguredNAD(0x7F); },
            VNodeConflicts::kNodeNADOutOfRange },
        { "NAD 0", [](I_lin_db_sym_t& n) { return n.SetConfiguredNAD(0); },
            VNodeConflicts::kNodeNADOutOfRange },
        { "NAD 126", [](I_lin_db_sym_t& n) { return n.SetConfiguredNAD(126); }, 0 },
        { "P2_min 49", [](I_lin_db_sym_t& n) { return n.SetP2Min(49); },
            VNodeConflicts::kP2minTimingOutOfRange },
        { "P2_min 500", [](I_lin_db_sym_t& n) { return n.SetP2Min(500); }, 0 },
        { "supplier 0x7FFF", [](I_lin_db_sym_t& n) { return n.SetSupplierID(0x7FFF); },
            VNodeConflicts::kSupplierIDOutOfRange },
        { "supplier -1", [](I_lin_db_sym_t& n) { return n.SetSupplierID(-1); }, 0 },
        { "function 0xFFFF", [](I_lin_db_sym_t& n) { return n.SetFunctionID(0xFFFF); },
            VNodeConflicts::kFunctionIDOutOfRange },
        { "function 0xFFFE", [](I_lin_db_sym_t& n) { return n.SetFunctionID(0xFFFE); }, 0 },
        { "variant 256", [](I_lin_db_sym_t& n) { return n.SetVariant(256); },
            VNodeConflicts::kVariantOutOfRange },
        { "variant 255", [](I_lin_db_sym_t& n) { return n.SetVariant(255); }, 0 },
        { "initial NAD 127", [](I_lin_db_sym_t& n) { return n.SetInitialNAD(127); },
            VNodeConflicts::kNodeNADOutOfRange },
        { "initial NAD 3", [](I_lin_db_sym_t& n) { return n.SetInitialNAD(3); }, 0 },
        { "time base", [](I_lin_db_sym_t& n) { return n.SetTimeBase(5); }, 0 },
        { "ST_min", [](I_lin_db_sym_t& n) { return n.SetSTMin(7); }, 0 },
        { "null name", [](I_lin_db_sym_t& n) { return n.SetName(nullptr); },
            VGeneralConflicts::kInvalidParameter },
        { "null response error signal", [](I_lin_db_sym_t& n) { return n.SetResponseErrorSignal(nullptr); },
            0 },
        { "null fault state signal", [](I_lin_db_sym_t& n) { return n.AddFaultStateSignal(nullptr); },
            VGeneralConflicts::kInvalidParameter },
        { "null configurable frame", [](I_lin_db_sym_t& n) { return n.InsertConfigurableFrame(nullptr, 0); },
            VGeneralConflicts::kInvalidParameter },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.set(*slave), row.result);
    }
    // Values out of range are stored all the same.
    EXPECT_EQ(slave->GetConfiguredNAD(), 126);
    EXPECT_EQ(slave->GetP2Min(), 500.0f);
    EXPECT_EQ(slave->GetFunctionID(), 0xFFFE);
    EXPECT_EQ(slave->GetVariant(), 255);
    int nad = 0;
    EXPECT_EQ(slave->GetInitialNAD(&nad), 1);
    EXPECT_EQ(nad, 3);
    EXPECT_EQ(slave->GetTimeBase(), 5.0f);
    EXPECT_EQ(slave->GetSTMin(), 7.0f);
    EXPECT_TRUE(slave->HasNodeAttributes());
}

// The conflict is judged against the database's list of NADs in use, which this test fills by
// hand. The setter takes a node's old entry out but does not enter the new NAD: the list ends as a
// single 5, without a 6.
TEST_F(LinNodeTest, NADInUseByAnotherNode)
{
    I_lin_db_sym_t* first = node("S1");
    I_lin_db_sym_t* second = node("S2");
    EXPECT_EQ(first->SetConfiguredNAD(5), 0u);
    Access::nodeNADs(db).push_back(5);
    EXPECT_EQ(second->SetConfiguredNAD(5), VNodeConflicts::kLDFNodeNADNotUnique);
    // The list now holds 5 twice, once for each node, and the duplicate is what GetConflicts
    // reports.
    Access::nodeNADs(db).push_back(5);
    EXPECT_TRUE(second->GetConflicts() & VNodeConflicts::kLDFNodeNADNotUnique);
    // Moving away takes the node's entry out of the list of NADs in use.
    EXPECT_EQ(second->SetConfiguredNAD(6), 0u);
    EXPECT_EQ(Access::nodeNADs(db), (std::vector<int> { 5 }));
    // With one 5 left, the first node is free of the conflict although nothing was called on it:
    // the result is worked out from the current list, not remembered.
    EXPECT_FALSE(first->GetConflicts() & VNodeConflicts::kLDFNodeNADNotUnique);
}

TEST_F(LinNodeTest, TimeoutsBelongToVersion21)
{
    I_lin_db_sym_t* old = node("S20");
    // On a 2.0 node the value does not take effect: the getter goes on giving 1000 with code 2.
    // That it was set is still noted, as a flag in GetConflictsEx.
    old->SetNAsTimeout(500);
    double ms = 0;
    EXPECT_EQ(old->GetNAsTimeout(&ms), 2);
    EXPECT_EQ(ms, 1000.0);
    EXPECT_EQ(old->GetConflictsEx(), VNodeConflictsEx::kNasTimeout_With20);
    old->SetNCrTimeout(600);
    old->SetInitialNAD(3);
    old->AddFaultStateSignal(signal("Fault", 1));
    // Each 2.1 feature used on a 2.0 node adds its own flag, and the earlier ones stay. The
    // comparison is exact, so an extra flag would fail as well.
    EXPECT_EQ(old->GetConflictsEx(),
        VNodeConflictsEx::kNasTimeout_With20 | VNodeConflictsEx::kNcrTimeout_With20
            | VNodeConflictsEx::kInitialNAD_With20 | VNodeConflictsEx::kFaultStateSignals_With20);

    I_lin_db_sym_t* fresh = node("S21");
    // The version comes first, so that the same kind of timeout call now counts: the default reads
    // with code 0, the set value 25 with code 1, and no conflict is raised.
    fresh->SetProtocolVersion("2.1");
    EXPECT_EQ(fresh->GetNCrTimeout(&ms), 0);
    EXPECT_EQ(ms, 1000.0);
    fresh->SetNCrTimeout(25);
    EXPECT_EQ(fresh->GetNCrTimeout(&ms), 1);
    EXPECT_EQ(ms, 25.0);
    EXPECT_EQ(fresh->GetConflictsEx(), 0u);
    // A response error signal in no frame.
    fresh->SetResponseErrorSignal(signal("RespErr", 1));
    EXPECT_EQ(fresh->GetConflictsEx(), VNodeConflictsEx::kUnmappedResponseErrorSignal);
}

TEST_F(LinNodeTest, ResponseErrorAndFaultStateSignals)
{
    I_lin_db_sym_t* slave = node("S1");
    I_lin_db_sym_t* other = node("S2");
    // Two bits wide and published by the other node, this signal breaks both rules for a response
    // error signal of S1 at once.
    I_lin_db_sig_t_ext* wide = signal("Wide", 2);
    wide->SetPublisher(other);
    EXPECT_EQ(slave->SetResponseErrorSignal(wide),
        VNodeConflicts::kResponseErrorSignalNotOneBit
            | VNodeConflicts::kLDFResponseErrorSignalNotSendFromNode);
    // A conflict code does not mean refusal: the signal is held in spite of both flags.
    EXPECT_EQ(slave->GetResponseErrorSignal(), wide);
    I_lin_db_sig_t_ext* bit = signal("Bit", 1);
    // A signal without a publisher passes; only one sent by a different node was reported above.
    EXPECT_EQ(slave->SetResponseErrorSignal(bit), 0u);
    bit->SetPublisher(slave);
    EXPECT_EQ(slave->SetResponseErrorSignal(bit), 0u);

    // The width does not matter for a fault state signal, so the two-bit signal gets only the flag
    // about its sender.
    EXPECT_EQ(slave->AddFaultStateSignal(wide), VNodeConflicts::kLDFFaultStateSignalNotSendFromNode);
    // The code covers the whole list, not just the signal being added. This node publishes "Bit",
    // so the sender flag is due to "Wide", which is already in the list; the second flag comes
    // from "Bit" also being the response error signal.
    EXPECT_EQ(slave->AddFaultStateSignal(bit),
        VNodeConflicts::kLDFFaultStateSignalNotSendFromNode
            | VNodeConflicts::kResponseErrorSignalInFaultStateSignals);
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 2u);
    EXPECT_EQ(slave->GetFaultStateSignal(1), bit);
    EXPECT_EQ(slave->GetFaultStateSignal(2), nullptr);
    slave->RemoveFaultStateSignal(wide);
    // Null is ignored: the two calls together lower the count from 2 to 1.
    slave->RemoveFaultStateSignal(nullptr);
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 1u);
    // A signal no longer in the list: nothing to remove, the rest stays.
    slave->RemoveFaultStateSignal(wide);
    ASSERT_EQ(slave->GetFaultStateSignalCount(), 1u);
    EXPECT_EQ(slave->GetFaultStateSignal(0), bit);
    slave->ClearFaultStateSignals();
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 0u);
}

TEST_F(LinNodeTest, ConfigurableFrames)
{
    I_lin_db_sym_t* slave = node("S1");
    I_lin_db_uncond_frame_t* a = Access::frame(db, "A", 1);
    I_lin_db_uncond_frame_t* b = Access::frame(db, "B", 2);
    I_lin_db_uncond_frame_t* c = Access::frame(db, "C", 3);
    // Joins the frame names in chain order, so one string comparison checks the links, and tests
    // on the way that the indexes run 0, 1, 2 without gaps. Entries behind an insertion or a
    // removal must therefore be renumbered.
    auto frames = [slave] {
        std::string text;
        int index = 0;
        for (const I_lin_db_sym_conf_frames* entry = slave->GetConfigurableFrames(); entry;
             entry = entry->GetNext()) {
            text += entry->GetFrame()->GetName();
            EXPECT_EQ(entry->GetIndex(), index++);
        }
        return text;
    };
    // The second argument is a position with a twist: B, added with 0, lands behind A, giving
    // "AB". C, added with 1, goes between them and gives "ACB".
    I_lin_db_sym_conf_frames* first = slave->AddConfigurableFrame(a, 0);
    slave->AddConfigurableFrame(b, 0);
    slave->AddConfigurableFrame(c, 1);
    EXPECT_EQ(frames(), "ACB");

    // Both -1 and 0xFFFF lie outside the range. GetConflicts repeats the report until a valid ID
    // such as 0x1234 is set.
    EXPECT_EQ(first->SetMessageID(-1), VConfigurableFramesConflicts::kMessageIDOutOfRange);
    EXPECT_EQ(first->GetConflicts(), VConfigurableFramesConflicts::kMessageIDOutOfRange);
    EXPECT_EQ(first->SetMessageID(0xFFFF), VConfigurableFramesConflicts::kMessageIDOutOfRange);
    EXPECT_EQ(first->SetMessageID(0x1234), 0u);
    EXPECT_EQ(first->GetMessageID(), 0x1234);
    EXPECT_EQ(first->SetFrame(nullptr), VGeneralConflicts::kInvalidParameter);

    // The last entry comes out of the chain too.
    I_lin_db_sym_conf_frames* last = slave->GetConfigurableFrames()->GetNext()->GetNext();
    // Removal only unlinks the entry and hands it back; the caller then owns it and has to delete
    // it, as the next line does.
    EXPECT_EQ(slave->RemoveConfigurableFrame(last), last);
    delete last;
    EXPECT_EQ(frames(), "AC");
    // Taking out the head moves the start of the chain to C, whose index must drop to 0 for the
    // helper's check to pass.
    delete slave->RemoveConfigurableFrame(first);
    EXPECT_EQ(frames(), "C");

    // The reset makes sure that the error code read below comes from the call with the null frame
    // and not from an earlier one. That call has no code to return, so it reports through the
    // database.
    db.GetLastDbError()->Reset();
    EXPECT_EQ(slave->AddConfigurableFrame(nullptr, 0), nullptr);
    EXPECT_EQ(db.GetLastDbError()->GetErrorCode(), VInvalidDBErrors::kInvalidObject);
}

// Each row prepares a fresh node and expects the exact set of flags. Conflicts are worked out from
// the node's state when asked for, so a row may set values that were already reported by their
// setters.
TEST_F(LinNodeTest, SlaveConflicts)
{
    Access::global(db, "2.1", "2.1", 19.2);
    struct Case
    {
        const char* label;
        void (*prepare)(I_lin_db_sym_t&);
        unsigned conflicts;
    };
    // The first row sets nothing, and its undefined NAD is not reported as out of range. Once a
    // NAD is set, the flag for a 2.0 node with no attributes goes away, while the one for missing
    // optional attributes stays. A 1.3 node may even carry NAD 0x7F without conflict.
    const Case cases[] = {
        { "2.0 node without attributes", [](I_lin_db_sym_t&) {},
            VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20
                | VNodeConflicts::kLDFNoNodeAttributes20Node },
        { "1.3 node with NAD 0x7F",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolNumber(1.3f);
                n.SetConfiguredNAD(0x7F);
            },
            0 },
        { "2.0 node with NAD 0x7F", [](I_lin_db_sym_t& n) { n.SetConfiguredNAD(0x7F); },
            VNodeConflicts::kNodeNADOutOfRange | VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20 },
        { "J2602 node outside 0x60..0x6E",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolVersion("J2602_1_1.0");
                // 5 would do for a plain 2.0 or 2.1 node; it is out of range only because the
                // J2602 version text narrows the limits.
                n.SetConfiguredNAD(5);
            },
            VNodeConflicts::kNodeNADOutOfRange | VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20 },
        { "2.1 node without configurable frames",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolVersion("2.1");
                n.SetConfiguredNAD(3);
            },
            VNodeConflicts::kLDF21_NoConfigurableFrames
                | VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20 },
        { "2.1 node with a supplier id alone",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolVersion("2.1");
                n.SetConfiguredNAD(3);
                // One ID is not enough: the expected flags are the same as in the row before,
                // which set no ID at all.
                n.SetSupplierID(0x1E);
            },
            VNodeConflicts::kLDF21_NoConfigurableFrames
                | VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20 },
        { "2.1 node with a function id alone",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolVersion("2.1");
                n.SetConfiguredNAD(3);
                n.SetFunctionID(0x22);
            },
            VNodeConflicts::kLDF21_NoConfigurableFrames
                | VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20 },
        { "1.3 node with 2.x attributes",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolNumber(1.3f);
                n.SetSupplierID(0x1E);
            },
            VNodeConflicts::kLDFOptionalNodeAttributesWith1x },
        { "unknown protocol text",
            [](I_lin_db_sym_t& n) {
                // The setter accepts this text, but GetConflicts rejects it. The J2602 text reads
                // as 1.5 too and is not rejected, so the check has to look at the text and not
                // only at the number.
                n.SetProtocolVersion("1.5");
                n.SetP2Min(60);
            },
            VNodeConflicts::kWrongLinProtocolVersion | VNodeConflicts::kLDFOptionalNodeAttributesWith1x },
        { "initial NAD out of range",
            [](I_lin_db_sym_t& n) {
                n.SetProtocolNumber(1.3f);
                // Unlike the supplier ID two rows above, an initial NAD on a 1.3 node is reported
                // for its range alone, not as a 2.x attribute.
                n.SetInitialNAD(0);
            },
            VNodeConflicts::kLDFInitialNADOutOfRange },
    };
    int number = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // A new name for each row, "N0", "N1" and so on, keeps settings of one row out of the
        // next. The temporary string lives until the end of the statement, long enough for the
        // call. Several rows use NAD 3 without a uniqueness conflict, since setting a NAD does not
        // enter it in the list of those in use.
        I_lin_db_sym_t* slave = node(("N" + std::to_string(number++)).c_str());
        row.prepare(*slave);
        EXPECT_EQ(slave->GetConflicts(), row.conflicts);
    }
}

TEST_F(LinNodeTest, MasterConflicts)
{
    I_lin_db_sym_t* master = node("M");
    master->SetMaster(true);
    EXPECT_TRUE(master->IsMaster());
    // A master needs no NAD or other attributes, so defaults that give a 2.0 slave two conflicts
    // give it none.
    EXPECT_EQ(master->GetConflicts(), 0u);
    master->SetConfiguredNAD(3);
    // Here the NAD itself is the mistake: 3 is a valid number, but only slaves have one.
    EXPECT_EQ(master->GetConflicts(), VNodeConflicts::kLDFNodeIsNoSlave);
    master->SetProtocolVersion("0.9");
    EXPECT_EQ(
        master->GetConflicts(), VNodeConflicts::kLDFNodeIsNoSlave | VNodeConflicts::kWrongLinProtocolVersion);
    EXPECT_EQ(db.GetMasterNode(), master);
}

TEST_F(LinNodeTest, A21NodeInA20Cluster)
{
    Access::global(db, "2.0", "2.0", 19.2);
    I_lin_db_sym_t* slave = node("S1");
    slave->SetProtocolVersion("2.1");
    // Only the one bit is tested, because this slave has no attributes and may carry other flags
    // as well.
    EXPECT_TRUE(slave->GetConflicts() & VNodeConflicts::kLDF21NodeIn20File);
}

TEST_F(LinNodeTest, Composition)
{
    I_lin_db_sym_t* composite = node("Composite");
    I_lin_db_sym_t* other = node("Other");
    // Counted after the two nodes are made and before the configuration, so a return to this
    // number means that everything added below was freed and the nodes were not.
    const long before = lintest::liveAllocations();
    I_lin_db_configuration_t* configuration = Access::configuration(db, "Config1");
    I_lin_db_composite_node_t* first = configuration->AddCompositeNode(composite, 0);
    I_lin_db_composite_node_t* second = configuration->AddCompositeNode(other, 0);
    // The same node may stand in a configuration more than once; each call makes its own entry,
    // and the three entries keep the order of the calls.
    I_lin_db_composite_node_t* third = configuration->AddCompositeNode(composite, 1);
    EXPECT_EQ(configuration->GetCompositeNodes(), first);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNext(), third);
    EXPECT_EQ(third->GetNext(), nullptr);
    // As with configurable frames, the removed entry passes to the caller, who deletes it.
    delete configuration->RemoveCompositeNode(third);
    EXPECT_EQ(second->GetNext(), nullptr);

    db.GetLastDbError()->Reset();
    EXPECT_EQ(first->AddFunctionalNode(nullptr, 0), nullptr);
    EXPECT_EQ(db.GetLastDbError()->GetErrorCode(), VInvalidDBErrors::kInvalidObject);
    // The refused call must leave no half-made entry behind in the list.
    EXPECT_EQ(first->GetFunctionalNodes(), nullptr);
    EXPECT_EQ(configuration->AddCompositeNode(nullptr, 0), nullptr);

    // The logical nodes belong to their entries; the composite nodes stay in the database.
    first->AddFunctionalNode(new V_lin_db_sym_t("Logical1", &db), 0);
    // Position 3 lies past the end of a list with one entry; the node is simply put last.
    first->AddFunctionalNode(new V_lin_db_sym_t("Logical2", &db), 3);
    EXPECT_STREQ(first->GetFunctionalNodes()->GetNode()->GetName(), "Logical1");
    EXPECT_STREQ(first->GetFunctionalNodes()->GetNext()->GetNode()->GetName(), "Logical2");
    // Removing the configuration takes down the whole tree: its two remaining composite entries,
    // their functional entries and the logical nodes made with new above.
    Access::remove(db, configuration);
    EXPECT_EQ(lintest::liveAllocations(), before);
    EXPECT_EQ(Access::configurations(db), nullptr);
    // The composite nodes are only referred to by the configuration, so they and the link between
    // them outlive it.
    EXPECT_EQ(Access::firstNode(db), composite);
    EXPECT_EQ(composite->GetNext(), other);
    EXPECT_NE(Access::configuration(db, "Config1"), nullptr);
}

} // namespace

namespace {

// An empty name and a missing one are the same to the reader: GetName gives null for both, whether
// the name came from the constructor or from SetName.
TEST(LinNodeName, AnEmptyOrMissingNameReadsAsNone)
{
    const struct
    {
        const char* label;
        const char* made;
        // Null means that the row does no renaming, so SetName is not called for it; null could
        // not serve as a new name anyway, because SetName refuses it.
        const char* renamed;
        const char* expected;
    } cases[] = {
        { "named", "Master", nullptr, "Master" },
        { "one letter", "M", nullptr, "M" },
        { "made without a name", nullptr, nullptr, nullptr },
        { "made with an empty name", "", nullptr, nullptr },
        { "renamed to empty", "Master", "", nullptr },
        { "renamed from empty", "", "Slave", "Slave" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        V_lin_db_sym_t node(c.made, nullptr);
        if (c.renamed)
            EXPECT_EQ(node.SetName(c.renamed), 0u);
        // EXPECT_STREQ tells a null pointer from an empty string, so the rows expecting null would
        // fail if GetName returned "".
        EXPECT_STREQ(node.GetName(), c.expected);
        // The const reference checks that a read-only node gives the same answer.
        const V_lin_db_sym_t& constant = node;
        EXPECT_STREQ(constant.GetName(), c.expected);
    }
}

} // namespace

namespace {

// A node that counts its deletions.
struct CountedNode : V_lin_db_sym_t
{
    explicit CountedNode(int* deletions)
        : V_lin_db_sym_t("Counted", nullptr)
        , deletions(deletions)
    {
    }
    // The base destructor is virtual, as override requires, so the count goes up even when the
    // holder deletes the node through a base pointer.
    ~CountedNode() override { ++*deletions; }
    // Not owned: the counter belongs to the test and must outlive the node, whose destructor
    // writes to it.
    int* deletions;
};

} // namespace

// A functional node owns the node it holds: a new one replaces and deletes the old, the same one
// again changes nothing, and the holder deletes what it holds last.
TEST(LinFunctionalNode, OwnsTheNodeItHoldsLast)
{
    // Declared outside the block, so that it is still there when the holder's destructor deletes
    // the last node and can be read afterwards.
    int deletions = 0;
    {
        V_lin_db_functional_node holder;
        auto* first = new CountedNode(&deletions);
        auto* second = new CountedNode(&deletions);
        EXPECT_EQ(holder.SetNode(nullptr), VGeneralConflicts::kInvalidParameter);
        EXPECT_EQ(holder.GetNode(), nullptr);
        EXPECT_EQ(holder.SetNode(first), 0u);
        // The holder has to compare before it deletes: freeing the old node first would leave it
        // pointing at the very node it was just given.
        EXPECT_EQ(holder.SetNode(first), 0u);
        EXPECT_EQ(deletions, 0) << "the same node again is kept";
        EXPECT_EQ(holder.GetNode(), first);
        // Reads through the held pointer, which needs the node to be still alive after being set
        // twice.
        EXPECT_STREQ(holder.GetNode()->name, "Counted");
        EXPECT_EQ(holder.SetNode(second), 0u);
        EXPECT_EQ(deletions, 1) << "the old node goes";
        EXPECT_EQ(holder.GetNode(), second);
    }
    // One deletion for the replaced node and one for the node held at the end of the block. The
    // test deletes neither itself, since SetNode took them over.
    EXPECT_EQ(deletions, 2);
}
