// Messages with packet signals and signal groups in the explorer: the packet signals and groups under
// a message item, the virtual signals under a packet signal, where new packet signals go, and the
// substitute rows a message's list gets for its virtual signals.
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// No signal here is a packet signal yet; the tests turn Carrier and Second into one when they need
// it. M2's signals do not overlap: Plain takes bits 0 to 7, Carrier 12 to 27, Second 32 to 47 and
// Grouped 48 to 55.
constexpr char kPacketTreeBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ PartA : 0|4@1+ (1,0) [0|15] "" N2
 SG_ PartB : 4|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
 SG_ Second : 32|16@1+ (1,0) [0|65535] "" N2
 SG_ Plain : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Grouped : 48|8@1+ (1,0) [0|255] "" N2
SIG_GROUP_ 200 Grp 1 : Grouped;
)";

class PacketRefreshTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        Open(kPacketTreeBody, "packets.dbc");
    }
    // Changes the signal's row and leaves the tree as it is, so a test that looks at the items
    // calls Update on the tree afterwards.
    void MakePacket(const std::string& name)
    {
        VSignalAd& signal = *db().FindSignal(name);
        VSignal row = signal.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        signal.SetRow(row);
        ASSERT_TRUE(signal.IsPacketSignal());
    }
    // Drops the part on the packet signal, with the Yes prepared beforehand. The callers run
    // MakePacket on the target first.
    void MapInto(const std::string& part, const std::string& packet)
    {
        VSgbViewSignal target(*db().FindSignal(packet), *document, 30);
        VSgbViewSignal dragged(*db().FindSignal(part), *document, 30);
        ui.answer(platform::ui::IDYES);
        ASSERT_LT(dragged.Drop(static_cast<VSgbViewDataRoot&>(target), nullptr).Type(), 120);
    }
    // Looks only at the direct children of the Messages branch and returns null when none has the
    // name.
    VSgbTreeItem MessageItem(const std::string& name) const
    {
        for (VSgbTreeItem child : items->Children(Branch(VSgbExplBranch::Messages)))
            if (items->GetData(child)->GetData().GetName() == name)
                return child;
        return nullptr;
    }
    // The kinds and names of an item's children.
    std::vector<std::string> Shape(VSgbTreeItem item) const
    {
        // The kind comes from the type of the item's view and the name from its shown text. A view
        // of another type is listed as "other", so an unexpected item shows up in the result.
        std::vector<std::string> shape;
        for (VSgbTreeItem child : items->Children(item)) {
            VSgbViewDataRoot* data = items->GetData(child);
            const char* kind = dynamic_cast<VSgbViewMessageSignal*>(data) ? "packet "
                : dynamic_cast<VSgbViewMessageSignalGroup*>(data)         ? "group "
                : dynamic_cast<VSgbViewVirtMessageSignal*>(data)          ? "virtual "
                                                                          : "other ";
            shape.push_back(kind + items->GetText(child));
        }
        return shape;
    }
};

TEST_F(PacketRefreshTest, AMessageShowsItsPacketSignalsAndGroupsOnly)
{
    MakePacket("Carrier");
    MapInto("PartA", "Carrier");
    MapInto("PartB", "Carrier");
    tree->Update(nullptr);
    VSgbTreeItem m2 = MessageItem("M2");
    ASSERT_NE(m2, nullptr);
    const std::vector<std::string> shape = Shape(m2);
    // M2 has four signals, but Plain, Second and Grouped get no item of their own: what remains is
    // the packet signal Carrier and the group.
    ASSERT_EQ(shape.size(), 2u) << ::testing::PrintToString(shape);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the name open.
    EXPECT_EQ(shape[0].rfind("packet ", 0), 0u);
    EXPECT_EQ(shape[1].rfind("group ", 0), 0u);
    // The packet signal precedes the group, as just checked, so the first child is Carrier. Its
    // own children are the two mapped parts.
    VSgbTreeItem carrier = items->FirstChild(m2);
    const std::vector<std::string> virtuals = Shape(carrier);
    ASSERT_EQ(virtuals.size(), 2u);
    for (const std::string& entry : virtuals)
        EXPECT_EQ(entry.rfind("virtual ", 0), 0u) << entry;
    EXPECT_TRUE(items->Children(MessageItem("M1")).empty()) << "plain signals are not shown";
}

TEST_F(PacketRefreshTest, NewPacketSignalsGoToTheTopOrAfterTheLastPacketSignal)
{
    VSgbTreeItem m2 = MessageItem("M2");
    ASSERT_EQ(Shape(m2).size(), 1u);
    // The group's handle is kept to show later that the updates insert beside it and do not build
    // M2's children anew.
    VSgbTreeItem group = items->FirstChild(m2);
    // No packet signal item yet: the new one goes to the top.
    MakePacket("Carrier");
    tree->Update(nullptr);
    auto shape = Shape(m2);
    ASSERT_EQ(shape.size(), 2u);
    EXPECT_EQ(shape[0].rfind("packet ", 0), 0u);
    EXPECT_EQ(items->Children(m2)[1], group) << "the group item stays";
    VSgbTreeItem carrier = items->FirstChild(m2);
    // With one: the next goes right after it, before the group.
    MakePacket("Second");
    tree->Update(nullptr);
    const std::vector<VSgbTreeItem> children = items->Children(m2);
    ASSERT_EQ(children.size(), 3u);
    // The order is now Carrier, Second, group. Carrier and the group are compared by handle, so
    // both must have survived the second update, and the item between them is the new one.
    EXPECT_EQ(children[0], carrier);
    EXPECT_EQ(Shape(m2)[1].rfind("packet ", 0), 0u);
    EXPECT_EQ(children[2], group);
}

TEST_F(PacketRefreshTest, AMessageListGetsASubstituteRowPerVirtualSignal)
{
    MakePacket("Carrier");
    MapInto("PartA", "Carrier");
    MapInto("PartB", "Carrier");
    // The list is filled from the database through the message view, so no tree update is needed
    // here.
    VSgbViewMessage message(*db().FindMessage("M2"), *document, 30);
    message.FillListView(*list, nullptr);
    std::vector<VMessageSignalAd*> relations;
    db().CollectSignalsOfMessage(*db().FindMessage("M2"), relations);
    // The expected count is taken from the relations the database collects for M2, plus one row
    // each for PartA and PartB.
    EXPECT_EQ(rows->RowCount(), static_cast<int>(relations.size()) + 2);
    // The list pane and the grid behind it must agree on the number of rows, substitutes included.
    EXPECT_EQ(list->GetRowCount(), rows->RowCount());
}

} // namespace
} // namespace editor
