// Node rows: the address in both number formats (each edit saved, read back and undone), refused and
// unchanged addresses, captions, columns and the list window.
#include "editor/viewdata/node_views.h"

#include "editor/adapters/plugin_events.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/network_views.h"

#include "editor/shell/settings.h"
#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

constexpr char kNodeBody[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_ "NmStationAddress" BU_ N1 31;
)";

class NodeViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNodeBody, "nodes.dbc");
        mFormat = GetNumberFormat();
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    std::unique_ptr<VSgbViewNode> View(const std::string& name, int listKind = 30)
    {
        VNodeAd* node = db().FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return std::make_unique<VSgbViewNode>(*node, *document, listKind);
    }

    int mFormat = 0;
};

TEST_F(NodeViewTest, AddressTextFollowsTheNumberFormat)
{
    // The address is read from the "NmStationAddress" attribute.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    auto view = View("N1");
    SetNumberFormat(2);
    EXPECT_EQ(view->GetNodeIdText(), "0x1F");
    VSgbTextList texts;
    view->GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "N1", "0x1F", "" }));
    SetNumberFormat(0);
    EXPECT_EQ(view->GetNodeIdText(), "31");
}

TEST_F(NodeViewTest, AddressEdits)
{
    struct Case
    {
        const char* name;
        int numberFormat;
        const char* text;
        int code;
        int stored;
    };
    const Case cases[] = {
        { "hex digits", 2, "1F", 0, 31 },
        { "hex with prefix", 2, "0x1F", 0, 31 },
        { "decimal", 0, "31", 0, 31 },
        { "decimal with hex prefix", 0, "0x1F", 0, 31 },
        { "negative", 0, "-5", 151, 7 },
        // a text that is no number is refused, the old address kept
        { "no number", 0, "zz", 191, 7 },
        { "a number with text behind it", 0, "12ab", 191, 7 },
        { "decimal digits in hexadecimal form", 2, "1G", 191, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View("N2");
        ASSERT_EQ(view->SetNodeIdText("7", nullptr).Type(), 0);
        SetNumberFormat(c.numberFormat);
        EXPECT_EQ(view->SetNodeIdText(c.text, nullptr).Type(), c.code);
        EXPECT_EQ(view->GetData().GetAddress(), c.stored);
        SetNumberFormat(0);
    }
}

TEST_F(NodeViewTest, AnAddressEditIsOneUndoStep)
{
    // The node row's own address column (a DBC file keeps addresses only as attribute values).
    auto view = View("N2");
    SetNumberFormat(0);
    const std::size_t before = UndoSteps();
    EXPECT_EQ(view->SetNodeIdText("0x2A", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(view->GetData().GetAddress(), 42);
    // The same address again makes no command.
    EXPECT_EQ(view->SetNodeIdText("42", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(view->GetData().GetAddress(), 0);
}

TEST_F(NodeViewTest, AnAddressKeptAsAnAttributeIsStoredWithOrWithoutAValue)
{
    // N1 has its own "NmStationAddress" value; N2 shows the default and has none.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    struct Case
    {
        const char* node;
        int before;
    };
    for (const Case& c : { Case { "N1", 31 }, Case { "N2", 0 } }) {
        SCOPED_TRACE(c.node);
        auto view = View(c.node);
        SetNumberFormat(0);
        ASSERT_EQ(view->GetData().GetAddress(), c.before);
        const std::size_t steps = UndoSteps();
        EXPECT_EQ(view->SetNodeIdText("42", nullptr).Type(), 0);
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(view->GetData().GetAddress(), 42);
        EXPECT_EQ(view->GetNodeIdText(), "42");
        {
            std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
            VNodeAd* saved = reopened->FindNode(c.node);
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->GetAddress(), 42);
        }
        Undo();
        EXPECT_EQ(view->GetData().GetAddress(), c.before);
        // A copy given an address reads it before it is assigned; the stored node keeps its own.
        VNodeAd copy(view->GetData());
        EXPECT_EQ(copy.SetAddress(7).Type(), 0);
        EXPECT_EQ(copy.GetAddress(), 7);
        EXPECT_EQ(view->GetData().GetAddress(), c.before);
    }
}

TEST_F(NodeViewTest, CaptionsColumnsAndMenus)
{
    auto view = View("N1");
    EXPECT_EQ(view->GetCaption(), "N1");
    EXPECT_EQ(view->GetDescription(), "Node: N1");
    EXPECT_EQ(view->GetIconIndex(false), 4);
    EXPECT_EQ(view->GetIconIndex(true), 5);
    EXPECT_EQ(view->GetTreeMenuId(), 124);
    EXPECT_TRUE(view->CanDelete());
    VSgbColumnTitles titles;
    view->GetColumnTitles(titles, 30);
    // Name, address, comment, then the address definition's column.
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0].title, "Name");
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[1].title, "Address");
    EXPECT_EQ(titles[1].width, 55);
    EXPECT_EQ(titles[2].width, 150);
    EXPECT_EQ(titles[3].title, "NmStationAddress");
    VSgbColumnTitles below;
    View("N1", 10)->GetColumnTitles(below, 10);
    EXPECT_EQ(below.size(), 2u);
    EXPECT_EQ(View("N1", 10)->GetPropertyColumnCount(), 2);
}

// A node's own list shows the signals it sends and receives: the node-signal column set, whose widths
// the node and every row standing for it (its network placement) store in one place.
TEST_F(NodeViewTest, TheNodesListUsesTheNodeSignalColumnSet)
{
    auto view = View("N1");
    VSgbColumnTitles titles;
    view->GetAllColumnTitles(titles);
    VSgbColumnTitles expected;
    BuildNodeSignalListColumns(*document, expected);
    ASSERT_EQ(titles.size(), expected.size());
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i].title, expected[i].title) << i;
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[1].title, "Message");

    // The list sets its columns up when it first shows them.
    std::vector<int> widths(static_cast<std::size_t>(GetNodeSignalListColumnCount()), 77);
    NodeSignalListColumnManager(*document).Setup(GetNodeSignalListColumnCount(), {}, widths);
    widths[0] = 123;
    view->StoreColumnWidths(widths);
    VSgbColumnTitles stored;
    View("N1")->GetAllColumnTitles(stored);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0].width, 123);

    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VSgbViewNetworkNode placement(*db().GetNetworkNodeList().front(), *document, 30);
    widths[0] = 201;
    placement.StoreColumnWidths(widths);
    VSgbColumnTitles again;
    View("N1")->GetAllColumnTitles(again);
    EXPECT_EQ(again[0].width, 201) << "the placement's widths are the node list's";
}

// Outside attribute mode a DBC file keeps a node's address only in its address attribute: with the
// definition the address reads from it and a typed one is stored there (the value the file holds
// and the J1939 plug-in reads); without the definition only the address is refused.
TEST_F(NodeViewTest, OutsideAttributeModeTheAddressLivesInItsAttribute)
{
    ASSERT_FALSE(IsAttributeMode());
    {
        auto view = View("N1");
        EXPECT_TRUE(db().CanWriteNodeAddress());
        EXPECT_EQ(view->GetData().GetAddress(), 31);
        EXPECT_EQ(View("N2")->GetData().GetAddress(), 0) << "the definition's default";
        EXPECT_EQ(view->CheckModifiable(1).Type(), 0);
        ASSERT_EQ(view->SetNodeIdText("0x25", nullptr).Type(), 0);
        EXPECT_EQ(View("N1")->GetData().GetAddress(), 37);
        VAttrDefAd* def = db().FindAttrDef("NmStationAddress", 6, -1);
        ASSERT_NE(def, nullptr);
        const VAttrValAd* value = db().FindAttributeValue(*db().FindNode("N1")->GetDbID(), *def->GetDbID(), NoKey(), NoKey());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetNumberValue(), 37);
    }
    OpenBody("BU_: N1 N2\nBO_ 291 M1: 8 N1\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N2\n", "plain_nodes.dbc");
    auto view = View("N1");
    EXPECT_FALSE(db().CanWriteNodeAddress());
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 205 }, { 2, 0 } };
    for (const auto& [column, code] : cases) {
        SCOPED_TRACE(column);
        EXPECT_EQ(view->CheckModifiable(column).Type(), code);
    }
}

TEST_F(NodeViewTest, ReadOnlyDocumentRefusesTheAddress)
{
    auto view = View("N1");
    EXPECT_EQ(view->CheckModifiable(0).Type(), 0);
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kNodeBody, "locked.dbc"), true));
    VSgbViewNode locked(*readOnly->GetDatabase().FindNode("N1"), *readOnly, 30);
    const int address = locked.GetData().GetAddress();
    EXPECT_EQ(locked.CheckModifiable(1).Type(), 204);
    EXPECT_EQ(locked.SetNodeIdText("5", nullptr).Type(), 204);
    EXPECT_EQ(locked.GetData().GetAddress(), address);
}

// A node becomes a message's transmitter by a drop within its own document only.
TEST_F(NodeViewTest, ANodeIsOfferedAsTransmitterOfMessagesOfItsOwnDocument)
{
    auto node = View("N2");
    VSgbViewMessage here(*db().FindMessage("M1"), *document, 30);
    EXPECT_TRUE(node->CanInsertLink(here));
    auto other = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kNodeBody, "other_nodes.dbc")));
    VSgbViewMessage there(*other->GetDatabase().FindMessage("M1"), *other, 30);
    EXPECT_FALSE(node->CanInsertLink(there));
}

namespace {
class NodeNoWindowHost : public VSgbExplorerHost
{
public:
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot&) override { return nullptr; }
};
class NodeOneWindowHost : public VSgbExplorerHost
{
public:
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot&) override { return &list; }
    testing::RecordingList list;
};
} // namespace

TEST_F(NodeViewTest, OpeningAListWindow)
{
    auto view = View("N1");
    NodeNoWindowHost none;
    VSgbExplorerHost* previous = SetExplorerHost(&none);
    EXPECT_EQ(view->OpenView(), nullptr);
    NodeOneWindowHost one;
    SetExplorerHost(&one);
    EXPECT_EQ(view->OpenView(), &one.list);
    EXPECT_EQ(one.list.title, "Signals from network node 'N1'");
    EXPECT_EQ(one.list.caption, "Node: N1");
    SetExplorerHost(previous);
}

TEST_F(NodeViewTest, TheFactoryGivesNodeViews)
{
    VSgbViewPtr view = CreateViewFor(*document, *db().FindNode("N2"), 30);
    ASSERT_NE(dynamic_cast<VSgbViewNode*>(view.get()), nullptr);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(view->FindInDatabase(*document, found));
    EXPECT_EQ(found, db().FindNode("N2"));
}

TEST_F(NodeViewTest, ATransmittingNodeIsNamedAndComparedOnly)
{
    // The view owns its copy of the node (it goes with the view's reference).
    auto* sender = new VTxNodeAd(*db().FindNode("N1"));
    VSgbViewTxNode view(*sender, *document, 30);
    EXPECT_EQ(view.GetCaption(), "N1");
    EXPECT_EQ(view.GetTreeText(), "N1");
    EXPECT_EQ(view.GetIconIndex(false), 4);
    EXPECT_EQ(view.GetIconIndex(true), 5);
    EXPECT_EQ(view.GetTreeMenuId(), 0);
    EXPECT_FALSE(view.CanDelete());
    EXPECT_THROW(view.Delete(nullptr), VSgbAssertException);
    EXPECT_NE(db().FindNode("N1"), nullptr);
    testing::RecordingList list;
    EXPECT_THROW(view.FillListView(list, nullptr), VSgbAssertException);
    VSgbColumnTitles titles;
    EXPECT_THROW(view.GetAllColumnTitles(titles), VSgbAssertException);
    std::unique_ptr<VSgbViewDataRoot> clone = view.Clone();
    ASSERT_NE(dynamic_cast<VSgbViewTxNode*>(clone.get()), nullptr);
    EXPECT_TRUE(view.IsSameObject(*clone));
    EXPECT_TRUE(view.CanCompare(static_cast<VSgbViewDataRoot&>(*clone)));
    EXPECT_FALSE(View("N1")->CanCompare(static_cast<VSgbViewDataRoot&>(view)));
    EXPECT_EQ(view.SetColumnText(0, "N9", nullptr).Type(), 282);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

/// A node row over a document that accepts every assignment with a warning.
class WarnedNodeView : public VSgbViewNode
{
public:
    using VSgbViewNode::VSgbViewNode;
    static constexpr int kWarning = 81;

protected:
    VValidationResultSet AssignEdited(const VNodeAd& edited, VSgbDoneCommands* doneCommands) override
    {
        VValidationResultSet result = VSgbViewNode::AssignEdited(edited, doneCommands);
        if (result.Type() < 120)
            result.Add(VValidationResult(kWarning));
        return result;
    }
};

TEST_F(NodeViewTest, ADocumentWarningReachesTheCallerOfARenameButNotOfACommentChange)
{
    WarnedNodeView view(*db().FindNode("N2"), *document, 30);
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(view.SetComment("Rear node", nullptr).Type(), 0);
    EXPECT_EQ(view.SetName("N9", true, nullptr).Type(), WarnedNodeView::kWarning);
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(view.GetData().GetComment(), "Rear node");
    EXPECT_EQ(view.GetData().GetName(), "N9");
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VNodeAd* saved = reopened->FindNode("N9");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetComment(), "Rear node");
    }
    // Unchanged texts reach no assignment, so no warning either.
    EXPECT_EQ(view.SetName("N9", true, nullptr).Type(), 0);
    EXPECT_EQ(view.SetComment("Rear node", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps + 2);
    Undo();
    EXPECT_EQ(view.GetData().GetName(), "N2");
    Undo();
    EXPECT_EQ(view.GetData().GetComment(), "");
}

} // namespace
} // namespace editor
