// One context compares the same documents again after they changed and the context was cleared:
// nothing the comparison kept of the first run (transmitters of a message, the objects' names as
// pairing keys, the attribute definitions of an object type) may answer for the second.
#include "editor/compare/diff_kinds.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

using testing::CompareFixture;

// M1 is sent by N1 and received by N3 and N2, in that order; M2 by N2, received by N1.
constexpr char kReuseDatabase[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N3,N2
 SG_ S2 : 8|8@1+ (2,0) [0|255] "" N3
BO_ 200 M2: 8 N2
 SG_ S3 : 0|16@1+ (0.5,0) [0|100] "" N1
)";

class CompareReuseTest : public CompareFixture
{
protected:
    /// The overall status text of the whole comparison, run again in the cleared context.
    std::string CompareAgain()
    {
        context.Clear();
        whole = CompareWhole();
        return whole ? whole->GetCompareStatus().StatusText() : "no record";
    }
    VSgbDiffDataRoot* NodeRecord(const std::string& name)
    {
        return context.Find(database->GetDatabase().FindNode(name));
    }
};

TEST_F(CompareReuseTest, ATransmitterAddedBetweenComparisonsIsSeenByTheReceptions)
{
    Open(kReuseDatabase, kReuseDatabase);
    ASSERT_EQ(CompareAgain(), "");
    ASSERT_NE(NodeRecord("N3"), nullptr);
    EXPECT_EQ(NodeRecord("N3")->GetCompareStatus().StatusText(), "");

    // The reference's M1 gets a second transmitting node: its receptions pair N1 against N1 and N2.
    VSgbDatabase& ref = reference->GetDatabase();
    ASSERT_TRUE(ref.HasNodeTxMsgTable());
    VNodeTxMsgAd* relation = nullptr;
    ASSERT_LT(reference->CreateDataAd(*ref.FindNode("N2"), *ref.FindMessage("M1"), false, relation).Type(), 120);
    EXPECT_EQ(CompareAgain(), "Difference Missing");
    for (const char* node : { "N3", "N2" }) {
        SCOPED_TRACE(node);
        const VSgbDiffDataRoot* record = NodeRecord(node);
        ASSERT_NE(record, nullptr);
        const VDiffCompareStatus& reception = record->GetLineCompareStatus(LineOf(*record, "M1::S1"));
        EXPECT_EQ(reception.StatusText(), "Difference Missing");
    }
    // M2 keeps its one transmitter: N1's reception of it stays equal.
    const VSgbDiffDataRoot* n1 = NodeRecord("N1");
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->GetLineCompareStatus(LineOf(*n1, "M2::S3")).StatusText(), "");
}

TEST_F(CompareReuseTest, ASignalRenamedBetweenComparisonsPairsByItsNewName)
{
    Open(kReuseDatabase, kReuseDatabase);
    ASSERT_EQ(CompareAgain(), "");

    VSignalAd& signal = *database->GetDatabase().FindSignal("S1");
    VSignalAd renamed(signal);
    ASSERT_LT(renamed.SetName("S9").Type(), 120);
    ASSERT_LT(database->AssignObject(signal, renamed).Type(), 120);
    EXPECT_EQ(CompareAgain(), "Difference Missing");
    // N3 and N2 receive "M1::S9" against "M1::S1", N1 sends S9 against S1: lines missing on one side.
    for (const char* node : { "N3", "N2", "N1" }) {
        SCOPED_TRACE(node);
        ASSERT_NE(NodeRecord(node), nullptr);
        EXPECT_EQ(NodeRecord(node)->GetCompareStatus().StatusText(), "Difference Missing");
    }

    // Named back, every pair is equal again.
    VSignalAd& again = *database->GetDatabase().FindSignal("S9");
    VSignalAd back(again);
    ASSERT_LT(back.SetName("S1").Type(), 120);
    ASSERT_LT(database->AssignObject(again, back).Type(), 120);
    EXPECT_EQ(CompareAgain(), "");
}

TEST_F(CompareReuseTest, AnAttributeDefinitionAddedOrRemovedBetweenComparisonsIsSeenByItsObjects)
{
    Open(kReuseDatabase, kReuseDatabase);
    ASSERT_EQ(CompareAgain(), "");

    // A new definition applies to messages: every message of the reference has it, none of the
    // database's (a line missing on side 0), while the signals stay equal.
    VAttrDefAd* added = nullptr;
    ASSERT_LT(reference->CreateDataAd(added).Type(), 120);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->GetAttrObjectType(), 8);
    const std::string name = added->GetName();
    EXPECT_EQ(CompareAgain(), "Difference Missing");
    struct Row
    {
        const char* object;
        bool message;
    };
    const auto statusOf = [this](const Row& row) {
        VDataAdRoot* object = row.message ? static_cast<VDataAdRoot*>(database->GetDatabase().FindMessage(row.object))
                                          : database->GetDatabase().FindSignal(row.object);
        const VSgbDiffDataRoot* record = context.Find(object);
        return record ? record->GetCompareStatus().StatusText() : std::string("no record");
    };
    for (const Row& row : { Row { "M1", true }, Row { "M2", true }, Row { "S1", false }, Row { "S3", false } }) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(statusOf(row), row.message ? "Difference Missing" : "");
    }
    const VSgbDiffDataRoot* m1 = context.Find(database->GetDatabase().FindMessage("M1"));
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->GetLineCompareStatus(LineOf(*m1, name, "User-defined Attribute")).StatusText(), "Missing");

    // Gone again, every pair is equal.
    ASSERT_LT(reference->DeleteDataAd(*reference->GetDatabase().FindAttrDef(name, 8, added->GetValueType())).Type(), 120);
    EXPECT_EQ(CompareAgain(), "");
    for (const Row& row : { Row { "M1", true }, Row { "M2", true } }) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(statusOf(row), "");
    }
}

} // namespace
} // namespace editor
