// The writes of the group placement sheets over a DBC file without multiplexing rows: the multiplexor
// flag moved from the old to the new signal in one undo step, cleared by "no multiplexor", a nested
// group's value given to every member, and the warning about a value two children share.
#include "editor/netsheets/group_placement.h"

#include "editor/netsheets/multiplexing_apply.h"
#include "editor/tests/refusing_database.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

namespace editor {
namespace {

constexpr char kGroups[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C : 16|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 100 G1 1 : C;
)";

class GroupPlacementTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kGroups, "groups.dbc");
    }
    VMessageAd& message() { return *db().GetMessageList().front(); }
    VMessageSignalAd* signal(const char* name) { return FindMultiplexorByName(message(), name); }
    VMessageSignalGroupAd& placement()
    {
        for (VMessageSignalGroupAd* row : db().GetMessageSignalGroupList())
            if (row->GetSignalGroupAd().GetName() == "G1")
                return *row;
        ADD_FAILURE() << "G1";
        return *db().GetMessageSignalGroupList().front();
    }
    VSgbDoneCommands& registeredList()
    {
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        return *done;
    }
    /// The placement of G1 as kind 2 with that multiplexor, applied as one step.
    void placeWith(VMessageSignalAd* multiplexor)
    {
        VMessageSignalGroupAd& stored = placement();
        VMessageSignalGroupAd relation(stored);
        relation.SetMultiplexorSignal(multiplexor);
        VSignalGroupAd group(stored.GetSignalGroupAd());
        group.SetGroupKind(2);
        ASSERT_EQ(ApplyMessageGroupPlacement(*document, stored, relation, group, registeredList()).Type(), 0);
    }
};

TEST_F(GroupPlacementTest, ChangingTheMultiplexorMovesTheFlagInOneStep)
{
    ASSERT_FALSE(db().IsExtMultiplexingInUse());
    placeWith(signal("A"));
    EXPECT_TRUE(signal("A")->IsMultiplexor());
    EXPECT_EQ(placement().GetSignalGroupAd().GetGroupType(), 2);
    const VSgbCommand* before = testing::NewestStep();
    placeWith(signal("B"));
    EXPECT_NE(testing::NewestStep(), before);
    EXPECT_FALSE(signal("A")->IsMultiplexor());
    EXPECT_TRUE(signal("B")->IsMultiplexor());
    EXPECT_EQ(placement().LookupMultiplexorSignal(db()), signal("B"));
    Undo();
    EXPECT_TRUE(signal("A")->IsMultiplexor());
    EXPECT_FALSE(signal("B")->IsMultiplexor());
}

// A placement whose first change the database refuses with an error code, 120 the lowest, ends there
// with that refusal: the placement row, the group, the old multiplexor's flag, the new one's flag.
TEST_F(GroupPlacementTest, ARefusedChangeEndsThePlacementWithTheRefusal)
{
    const struct
    {
        const char* name;
        bool placedOnA; // A is the multiplexor before
        int code;
    } cases[] = {
        { "the placement row", false, 120 },
        { "the group", false, 120 },
        { "the old multiplexor", true, 120 },
        { "the new multiplexor", false, 120 },
        { "the new multiplexor, a run-time error", false, 282 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<testing::RefusingDatabase>();
        testing::RefusingDatabase& refusing = *owned;
        document = std::make_unique<VSgbDatabaseDocument>(std::move(owned));
        ASSERT_TRUE(document->OnOpenDocument(path));
        if (c.placedOnA)
            ASSERT_NO_FATAL_FAILURE(placeWith(signal("A")));
        const std::string what = c.name;
        refusing.refuseType = what == "the placement row" ? placement().GetObjectType()
            : what == "the group"                         ? placement().GetSignalGroupAd().GetObjectType()
                                                          : signal("A")->GetObjectType();
        refusing.refuseWith = c.code;
        VMessageSignalGroupAd& stored = placement();
        VMessageSignalGroupAd relation(stored);
        relation.SetMultiplexorSignal(signal("B"));
        VSignalGroupAd group(stored.GetSignalGroupAd());
        group.SetGroupKind(2);
        EXPECT_EQ(ApplyMessageGroupPlacement(*document, stored, relation, group, registeredList()).Type(), c.code);
        EXPECT_EQ(refusing.refused, 1);
        refusing.refuseWith = 0;
        EXPECT_FALSE(signal("B")->IsMultiplexor());
        document.reset();
    }
}

TEST_F(GroupPlacementTest, NoMultiplexorClearsTheOldOnesFlag)
{
    placeWith(signal("A"));
    placeWith(nullptr);
    EXPECT_FALSE(signal("A")->IsMultiplexor());
    EXPECT_EQ(placement().LookupMultiplexorSignal(db()), nullptr);
}

TEST_F(GroupPlacementTest, ANestedGroupsValueReachesEveryMemberAndASharedValueIsNamed)
{
    VSignalGroupAd& parent = placement().GetSignalGroupAd();
    VSignalGroupSignalGroupAd* first = nullptr;
    VSignalGroupSignalGroupAd* second = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, first, &registeredList()).Type(), 120);
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(parent, 3, second, &registeredList()).Type(), 120);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (const char* name : { "A", "B" }) {
        VSignalGroupSignalAd* member = nullptr;
        ASSERT_LT(document->CreateDataAd(first->GetChildGroupAd(), *signal(name), member, &registeredList()).Type(), 120);
    }
    for (int value : { 1, 2 }) {
        SCOPED_TRACE(value);
        VSignalGroupSignalGroupAd relation(*first);
        relation.SetObjectValue(value);
        VSignalGroupAd child(first->GetChildGroupAd());
        ASSERT_EQ(ApplyGroupGroupPlacement(*document, *first, relation, child, registeredList()).Type(), 0);
        EXPECT_EQ(first->GetObjectValue(), value);
        EXPECT_EQ(signal("A")->GetMultiplexValue(), value);
        EXPECT_EQ(signal("B")->GetMultiplexValue(), value);
        EXPECT_EQ(signal("C")->GetMultiplexValue(), 0);
    }
    {
        VSignalGroupSignalGroupAd relation(*second);
        relation.SetObjectValue(5);
        VSignalGroupAd child(second->GetChildGroupAd());
        ASSERT_EQ(ApplyGroupGroupPlacement(*document, *second, relation, child, registeredList()).Type(), 0);
    }
    const std::string secondName = second->GetChildGroupAd().GetName();
    EXPECT_EQ(SiblingUsingMultiplexValue(db(), *first, 5, first->GetChildGroupAd().GetName()), secondName);
    EXPECT_EQ(SiblingUsingMultiplexValue(db(), *second, 5, secondName), "");
    EXPECT_EQ(SiblingUsingMultiplexValue(db(), *first, 7, first->GetChildGroupAd().GetName()), "");
}

} // namespace
} // namespace editor
