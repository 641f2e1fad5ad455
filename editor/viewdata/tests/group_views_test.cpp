// Node-group views: captions and columns, linking nodes into groups and groups into networks with
// their refusals, the member and network rows, and copying groups onto the folder.
#include "editor/viewdata/group_views.h"

#include "editor/viewdata/node_views.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// Three nodes are enough for groups of different sizes. All three are also direct nodes of the
// file's one network, which several refusals below depend on.
constexpr char kGroupBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
)";

// Works on a DBC file with test tables laid over it, because a DBC file through its own provider
// keeps no node groups. The helpers count rows in the database and not in a view, so a view with
// an outdated state cannot hide a mistake.
class NodeGroupViewTest : public testing::ViewFixture
{
protected:
    // The group lists start out empty, so a single NewGroup gives the caption "1 Node Group(s)".
    // The database has to be open before it is moved into the document.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "groups.dbc");
        testing::TestTableContent content;
        content.writable = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    /// A new group of the name.
    VNodeGroupAd& NewGroup(const std::string& name)
    {
        // Creating and naming are two separate calls on the document, the second through a
        // short-lived view. Tests that compare undo steps therefore read the counter after this
        // helper has run.
        VNodeGroupAd* group = nullptr;
        EXPECT_EQ(document->CreateDataAd(group, nullptr).Type(), 0);
        EXPECT_NE(group, nullptr);
        VSgbViewNodeGroup view(*group, *document, 30);
        EXPECT_LT(view.SetName(name, true, nullptr).Type(), 120);
        return *group;
    }
    VNodeAd& Node(const std::string& name)
    {
        // A wrong name is reported but does not stop the test, and the pointer is dereferenced
        // anyway. Callers must pass a node of the body.
        VNodeAd* node = db().FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    VNetworkAd& Network() { return *db().GetNetworkList().front(); }
    /// The view of the network's node-group folder (it holds the branch adapter).
    VSgbViewNetworkNodeGroups NetworkGroupsOf(VNetworkAd& network)
    {
        // Each call makes a new branch over the same network. The links are rows of the database,
        // so a link made through a temporary view is still there when that view is gone.
        auto* branch = new VNetworkNodeGroupsAd(network);
        return VSgbViewNetworkNodeGroups(*branch, *document);
    }
    // Counts the membership rows the group owns, not the nodes themselves.
    std::size_t Members(const VNodeGroupAd& group) { return db().CollectByOwner(group).size(); }
    std::size_t NetworkRows(const VNodeGroupAd& group) { return db().CollectNetworkNodeGroupsOfNodeGroup(group).size(); }
};

TEST_F(NodeGroupViewTest, ADraggedNodeJoinsTheGroupOnce)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup group_view(group, *document, 30);
    // Targets are passed as views of any kind, as the explorer does.
    VSgbViewDataRoot& view = group_view;
    VSgbViewNode n1(Node("N1"), *document, 30);
    VSgbViewDataRoot& dragged = n1;
    // The modifier keys make no difference when a node is dragged onto a group. This differs from
    // a group dragged onto the folder, where Ctrl decides.
    for (unsigned keys : { 0u, kKeyStateControl, kKeyStateControl | kKeyStateShift })
        EXPECT_EQ(dragged.GetDropEffect(keys, view), DropLink) << keys;
    const std::size_t steps = UndoSteps();
    ASSERT_LT(dragged.Drop(view, nullptr).Type(), 120);
    EXPECT_EQ(Members(group), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The second attempt is refused with a message that names the group. It makes neither a row
    // nor an undo step, so the single Undo further down takes back the first link.
    EXPECT_EQ(dragged.InsertLink(view, nullptr).Type(), 3);
    EXPECT_NE(ui.texts().back().find("in the node group 'G'"), std::string::npos) << ui.texts().back();
    EXPECT_EQ(Members(group), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The member row reads as its node.
    const int format = GetNumberFormat();
    // The number format is a global setting. It is read first and put back after the checks, so
    // that other tests find the format they had.
    SetNumberFormat(2);
    VNodeGroupNodeAd* member = db().FindNodeGroupNode(group, Node("N1"));
    ASSERT_NE(member, nullptr);
    VSgbViewNodeGroupNode row(*member, *document, 30);
    EXPECT_EQ(row.GetDescription(), "Node: N1");
    VSgbTextList texts;
    row.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], row.GetNodeView().GetNodeIdText());
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "0x".
    EXPECT_EQ(texts[2].rfind("0x", 0), 0u);
    SetNumberFormat(format);
    Undo();
    EXPECT_EQ(Members(group), 0u);

    auto other = std::make_unique<VSgbDatabaseDocument>();
    // The foreign document has the same node names, so the refusal has to come from the document
    // and not from a name that cannot be found.
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "other_groups.dbc")));
    VSgbViewNode foreign(*other->GetDatabase().FindNode("N2"), *other, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreign).GetDropEffect(0, view), DropNone);
    EXPECT_FALSE(group_view.CanInsertLink(foreign));
}

TEST_F(NodeGroupViewTest, CaptionCountsTheMembers)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    for (const char* name : { "N1", "N2", "N3" })
        ASSERT_LT(view.LinkNode(Node(name), nullptr).Type(), 120) << name;
    EXPECT_EQ(view.GetDescription(), "Node Group: G,     3 Node(s)");
    testing::RecordingList list;
    view.FillListView(list, nullptr);
    EXPECT_EQ(list.caption, "Node Group: G,     3 Node(s)");
    EXPECT_EQ(view.GetPropertyColumnCount(), 2);
    // The number a view is built with decides how many columns it shows: two with 30, one with 20.
    EXPECT_EQ(VSgbViewNodeGroup(group, *document, 20).GetPropertyColumnCount(), 1);
    EXPECT_EQ(view.GetIconIndex(true), 41);
    EXPECT_EQ(view.GetTreeMenuId(), 167);
    // The folder counts groups, not members: one group with three nodes reads as 1.
    VSgbViewNodeGroups folder(*new VNodeGroupsAd(db()), *document);
    EXPECT_EQ(folder.GetDescription(), "1 Node Group(s)");
    EXPECT_EQ(folder.GetPropertyColumnCount(), 0);
}

TEST_F(NodeGroupViewTest, LinkingAMemberAgainIsRefusedAndTold)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(view.LinkNode(Node("N1"), nullptr).Type(), 120);
    const std::size_t steps = UndoSteps();
    // Linking directly, without a drag, goes through the same check. The caller is told by the
    // result that the user has already seen the message.
    EXPECT_EQ(view.LinkNode(Node("N1"), nullptr).Type(), kLinkRefusedAndReported);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("The node 'N1' is already being used \nin the node group 'G'"), std::string::npos);
    EXPECT_EQ(Members(group), 1u);
    EXPECT_EQ(UndoSteps(), steps);
    // The refused call left no step behind, so this takes back the first link and empties the
    // group.
    Undo();
    EXPECT_EQ(Members(group), 0u);
}

TEST_F(NodeGroupViewTest, NetworkLinksAreMadeOnceAndRemovedAlone)
{
    // The group has no members on purpose. A member that is a direct node of the network would
    // have the link refused for another reason.
    VNodeGroupAd& group = NewGroup("Empty");
    VSgbViewNodeGroup groupView(group, *document, 30);
    VSgbViewNetworkNodeGroups branch = NetworkGroupsOf(Network());
    // Insert Link offers the group to a network of its own document only.
    VSgbViewNetwork networkView(Network(), *document, 30);
    EXPECT_TRUE(networkView.CanInsertLink(groupView));
    auto other = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "foreign_net.dbc")));
    VSgbViewNetwork foreignNetwork(*other->GetDatabase().GetNetworkList().front(), *other, 30);
    EXPECT_FALSE(foreignNetwork.CanInsertLink(groupView));
    EXPECT_EQ(groupView.GetDropEffect(0, branch), DropLink);
    EXPECT_EQ(groupView.GetDropEffect(kKeyStateControl | kKeyStateShift, branch), DropLink);
    ASSERT_LT(groupView.InsertLink(branch, nullptr).Type(), 120);
    EXPECT_EQ(NetworkRows(group), 1u);
    // The first link was made by InsertLink on the group's view and the second is tried on the
    // branch. Both ways must see the same row, or the group would be on the network twice.
    EXPECT_EQ(branch.LinkNodeGroup(group, nullptr).Type(), kLinkRefusedAndReported);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("The node group 'Empty' is already being used"), std::string::npos);
    EXPECT_EQ(NetworkRows(group), 1u);

    VNetworkNodeGroupAd& row = *db().CollectNetworkNodeGroupsOfNodeGroup(group).front();
    VSgbViewNetworkNodeGroup rowView(row, *document, 30);
    VSgbTextList texts;
    rowView.GetPropertyTexts(texts, 30);
    // The network comes first and the group second, while a member row starts with its node.
    EXPECT_EQ(texts, (VSgbTextList { Network().GetName(), "Empty" }));
    EXPECT_EQ(rowView.GetPropertyColumnCount(), 2);
    EXPECT_EQ(rowView.GetIconIndex(false), 42);
    EXPECT_EQ(rowView.GetDescription(), "Node Group: Empty,     0 Node(s)");
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(rowView.FindInDatabase(*document, found));
    // Searched in its own document, the view has to find the very row it was made from.
    EXPECT_EQ(found, &row);
    ASSERT_LT(rowView.Delete(nullptr).Type(), 120);
    EXPECT_EQ(NetworkRows(group), 0u);
    // Deleting the row removes the link to the network and leaves the group in the database.
    EXPECT_NE(db().FindNodeGroup("Empty"), nullptr);
    EXPECT_EQ(branch.GetPropertyColumnCount(), 0);
    testing::RecordingList list;
    // The branch has no columns and no list of its own; asking it to fill one is a programming
    // error and ends in an assertion exception.
    EXPECT_THROW(branch.FillListView(list, nullptr), VSgbAssertException);
}

TEST_F(NodeGroupViewTest, DirectNetworkNodesDoNotJoinGroupsOfTheirNetwork)
{
    // Every node of the file is a direct node of its network.
    VNodeGroupAd& withMember = NewGroup("WithMember");
    VSgbViewNodeGroup memberView(withMember, *document, 30);
    // The rule is tried from both sides. Here the group gets its member first and is then refused
    // by the network, because N2 is already a direct node there.
    ASSERT_LT(memberView.LinkNode(Node("N2"), nullptr).Type(), 120);
    VSgbViewNetworkNodeGroups branch = NetworkGroupsOf(Network());
    EXPECT_EQ(branch.LinkNodeGroup(withMember, nullptr).Type(), kLinkRefusedAndReported);
    EXPECT_NE(ui.texts().back().find("The network node 'N2' is already being used \nin the network '" + Network().GetName() + "'"),
        std::string::npos);
    EXPECT_EQ(NetworkRows(withMember), 0u);

    VNodeGroupAd& linked = NewGroup("Linked");
    // Now the other way round: an empty group is accepted by the network, and from then on N3
    // cannot join it. Checking just one of the two orders would let the same conflict in through
    // the other.
    ASSERT_LT(branch.LinkNodeGroup(linked, nullptr).Type(), 120);
    VSgbViewNodeGroup linkedView(linked, *document, 30);
    EXPECT_EQ(linkedView.LinkNode(Node("N3"), nullptr).Type(), kLinkRefusedAndReported);
    EXPECT_NE(ui.texts().back().find("The network node 'N3'"), std::string::npos);
    EXPECT_EQ(Members(linked), 0u);
}

TEST_F(NodeGroupViewTest, AGroupOnTwoNetworksRefusesANodeDirectlyOnTheSecond)
{
    // Two networks from the test tables: N1 and N2 directly on "Powertrain", N3 only on "Body".
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    content.networks = testing::PowertrainAndBodyNetworks();
    // Each pair is a network followed by a node: { 2, 3 } puts the third node on the second
    // network.
    content.networkNodes = testing::NetworkNodeRows({ { 1, 1 }, { 1, 2 }, { 2, 3 } });
    const std::string twoNetworks = testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "two_networks.dbc");
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, twoNetworks, content), 0);
    // Replaces the document made in SetUp. Rows of the former database are gone after this line,
    // so the networks and nodes are looked up again from here on.
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    VNetworkAd* powertrain = db().FindNetwork("Powertrain");
    VNetworkAd* body = db().FindNetwork("Body");
    ASSERT_TRUE(powertrain && body);
    // Makes sure N3 is absent from the first network and present on the second. A check that
    // stopped at the group's first network would let it join.
    ASSERT_EQ(db().FindNetworkNode(*powertrain->GetDbID(), *Node("N3").GetDbID()), nullptr);
    ASSERT_NE(db().FindNetworkNode(*body->GetDbID(), *Node("N3").GetDbID()), nullptr);

    VNodeGroupAd& group = NewGroup("Spanning");
    ASSERT_LT(NetworkGroupsOf(*powertrain).LinkNodeGroup(group, nullptr).Type(), 120);
    ASSERT_LT(NetworkGroupsOf(*body).LinkNodeGroup(group, nullptr).Type(), 120);
    ASSERT_EQ(NetworkRows(group), 2u);
    // Counted before the attempt, so that exactly one message is expected, however many networks
    // the group is on.
    const std::size_t told = ui.texts().size();
    VSgbViewNodeGroup view(group, *document, 30);
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(view.LinkNode(Node("N3"), nullptr).Type(), kLinkRefusedAndReported);
    ASSERT_EQ(ui.texts().size(), told + 1);
    EXPECT_NE(ui.texts().back().find("The network node 'N3' is already being used \nin the network 'Body'"), std::string::npos)
        << ui.texts().back();
    EXPECT_EQ(Members(group), 0u);
    EXPECT_EQ(UndoSteps(), steps);
    // A node on neither network joins: none is left over here, so take N1 off "Powertrain" first.
    VNetworkNodeAd* n1 = db().FindNetworkNode(*powertrain->GetDbID(), *Node("N1").GetDbID());
    ASSERT_NE(n1, nullptr);
    ASSERT_LT(VSgbViewNetworkNode(*n1, *document, 30).Delete(nullptr).Type(), 120);
    EXPECT_LT(view.LinkNode(Node("N1"), nullptr).Type(), 120);
    EXPECT_EQ(Members(group), 1u);
}

TEST_F(NodeGroupViewTest, MemberRowsShowTheNodeFirst)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(view.LinkNode(Node("N1"), nullptr).Type(), 120);
    VNodeGroupNodeAd& member = *db().CollectByOwner(group).front();
    VSgbViewNodeGroupNode memberView(member, *document, 30);
    VSgbTextList texts;
    memberView.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "N1");
    EXPECT_EQ(texts[1], "G");
    // The address is 0, and its text follows the global number format, so the expected text is
    // chosen by that setting too.
    EXPECT_EQ(texts[2], GetNumberFormat() == 2 ? "0x0" : "0");
    EXPECT_EQ(memberView.GetPropertyColumnCount(), 4);
    EXPECT_EQ(memberView.GetName(), "N1");
    struct Case
    {
        int column;
        int code;
    };
    // The two names, in columns 0 and 1, cannot be changed in a member row and give 205. The
    // address and the comment in columns 2 and 3 raise no objection.
    for (const Case& c : { Case { 0, 205 }, Case { 1, 205 }, Case { 2, 0 }, Case { 3, 0 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(memberView.CheckModifiable(c.column).Type(), c.code);
    }
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(memberView.FindInDatabase(*document, found));
    EXPECT_EQ(found, &member);
    // Removing the member deletes the row only.
    ASSERT_LT(memberView.Delete(nullptr).Type(), 120);
    EXPECT_EQ(Members(group), 0u);
    // The node itself must survive, since the row is just its membership in the group.
    EXPECT_NE(db().FindNode("N1"), nullptr);
}

TEST_F(NodeGroupViewTest, CtrlAloneCopiesAGroupOntoTheFolder)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(view.LinkNode(Node("N1"), nullptr).Type(), 120);
    VSgbViewNodeGroups folder(*new VNodeGroupsAd(db()), *document);
    struct Case
    {
        const char* name;
        unsigned keys;
        int effect;
    };
    // As with the other folders, Ctrl has to be the only key: Ctrl with Alt, Shift alone and no
    // key at all have no effect.
    const Case cases[] = {
        { "ctrl", kKeyStateControl, DropCopy },
        { "none", 0, DropNone },
        { "ctrl alt", kKeyStateControl | kKeyStateAlt, DropNone },
        { "shift", kKeyStateShift, DropNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.GetDropEffect(c.keys, folder), c.effect);
    }
    const std::size_t groups = db().GetNodeGroupList().size();
    // The drop is given no key state; the keys were judged by GetDropEffect, and Drop carries out
    // the copy.
    ASSERT_LT(view.Drop(folder, nullptr).Type(), 120);
    ASSERT_EQ(db().GetNodeGroupList().size(), groups + 1);
    // Looks for the copy as the group that is not the original, so the order of the list does not
    // matter. The copy has one member of its own, which also shows that N1 may be in two groups.
    for (VNodeGroupAd* copy : db().GetNodeGroupList())
        if (copy != &group)
            EXPECT_EQ(Members(*copy), 1u);
    // One Undo takes back the new group together with its member row.
    Undo();
    EXPECT_EQ(db().GetNodeGroupList().size(), groups);
}

TEST_F(NodeGroupViewTest, ATargetWithoutAPlaceForGroupsGetsAWarningAndNothingElse)
{
    VNodeGroupAd& group = NewGroup("G");
    // A DBC file through its own (saving) provider keeps no node groups.
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "no_groups.dbc")));
    // Rules out another reason for the refusal: the target can be saved, so the result below comes
    // from its having no place for groups.
    ASSERT_TRUE(target->ProviderCanSave());
    const std::size_t groups = target->GetDatabase().GetNodeGroupList().size();
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNodeGroup view(group, *document, 30);
    const VValidationResultSet result = view.CopyToDocument(*target, command, state);
    EXPECT_EQ(result.Type(), kTakeOverNotOffered);
    // The command stays empty, so there is nothing to carry out or take back in the target.
    EXPECT_EQ(command.Size(), 0u);
    EXPECT_EQ(target->GetDatabase().GetNodeGroupList().size(), groups);
}

TEST_F(NodeGroupViewTest, ANetworkLinkIsTakenOverOnce)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNetworkNodeGroups branch = NetworkGroupsOf(Network());
    ASSERT_LT(branch.LinkNodeGroup(group, nullptr).Type(), 120);
    // The same file name in another folder: a DBC network is named after its file.
    const auto folder = qor::testing::scratchFolder() / "group_target";
    std::filesystem::create_directories(folder);
    const std::string targetPath = (folder / "groups.dbc").string();
    qor::testing::writeFile(targetPath, std::string(testing::kHeader) + kGroupBody);
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    VSgbDatabaseDocument target(std::move(database));
    VSgbDatabase& other = target.GetDatabase();
    ASSERT_NE(other.FindNetwork(Network().GetName()), nullptr);

    VSgbViewNodeGroup view(group, *document, 30);
    VSgbViewNetwork network(Network(), *document, 30);
    VDataAdRoot* existing = nullptr;
    // Possible although the target has no group "G" yet; the first CopyLinkTo below brings the
    // group along with the link.
    EXPECT_TRUE(view.CanCopyLinkTo(target, network, existing));
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(view.CopyLinkTo(target, network, command, state, false).Type(), 120);
    // The same call a second time succeeds but must not add a second row, which the count of 1
    // below confirms.
    EXPECT_LT(view.CopyLinkTo(target, network, command, state, false).Type(), 120);
    VNodeGroupAd* copied = other.FindNodeGroup("G");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(other.CollectNetworkNodeGroupsOfNodeGroup(*copied).size(), 1u);
    // Once the link is there the answer turns to false, and the existing object is handed back
    // through the last argument.
    EXPECT_FALSE(view.CanCopyLinkTo(target, network, existing));
    EXPECT_NE(existing, nullptr);
}

TEST_F(NodeGroupViewTest, AGroupIsTakenOverWithItsMembers)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    for (const char* name : { "N1", "N2" })
        ASSERT_LT(view.LinkNode(Node(name), nullptr).Type(), 120) << name;
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "members_target.dbc");
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    VSgbDatabaseDocument target(std::move(database));
    VSgbDatabase& other = target.GetDatabase();
    // Answers the overwrite question with a fixed value, so the test does not wait for a user. The
    // former question is put back as soon as the copy is done.
    const VSgbOverwriteQuestion previous = SetOverwriteQuestion([](const std::string&) { return 3; });
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(view.CopyHierarchyToDocument(target, command, state).Type(), 120);
    SetOverwriteQuestion(previous);
    VNodeGroupAd* copied = other.FindNodeGroup("G");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(other.CollectByOwner(*copied).size(), 2u);
    // Checked by node as well as by number: a count of 2 could also come from the wrong nodes.
    EXPECT_NE(other.FindNodeGroupNode(*copied, *other.FindNode("N2")), nullptr);
    // An existing membership stays as it is: a second run adds nothing.
    VSgbTakeOverState again;
    const std::size_t commands = command.Size();
    VSgbViewNode n1(Node("N1"), *document, 30);
    EXPECT_LT(n1.CopyLinkTo(target, view, command, again, true).Type(), 120);
    // No new entry in the command means that the second run changed nothing and that the Undo
    // below belongs to the first run alone.
    EXPECT_EQ(command.Size(), commands);
    // Undoing the command removes the group from the target along with the rest of what was taken
    // over.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindNodeGroup("G"), nullptr);
}

// Taken into another document, a member row and a network row need the group there: without it
// nothing is made; with a group of that name each is made once and found again.
TEST_F(NodeGroupViewTest, MemberAndNetworkRowsAreMadeAgainUnderTheGroupOfAnotherDocument)
{
    // A direct network node joins no group of its network: one group has the member, another the network.
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(view.LinkNode(Node("N1"), nullptr).Type(), 120);
    VNodeGroupAd& linked = NewGroup("H");
    VSgbViewNetworkNodeGroups branch = NetworkGroupsOf(Network());
    // Read before and after the link on the same view: the branch counts the groups on its
    // network, so the group "G", which is not linked, is left out.
    EXPECT_EQ(branch.GetDescription(), "0 Node Group(s)");
    ASSERT_LT(branch.LinkNodeGroup(linked, nullptr).Type(), 120);
    EXPECT_EQ(branch.GetDescription(), "1 Node Group(s)");
    ASSERT_NE(db().FindNodeGroupNode(group, Node("N1")), nullptr);
    ASSERT_EQ(NetworkRows(linked), 1u);
    VSgbViewNodeGroupNode member(*db().FindNodeGroupNode(group, Node("N1")), *document, 30);
    VSgbViewNetworkNodeGroup onNetwork(*db().CollectNetworkNodeGroupsOfNodeGroup(linked).front(), *document, 30);

    const auto folder = qor::testing::scratchFolder() / "row_target";
    std::filesystem::create_directories(folder);
    const std::string targetPath = (folder / "groups.dbc").string();
    qor::testing::writeFile(targetPath, std::string(testing::kHeader) + kGroupBody);
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
    VSgbDatabaseDocument target(std::move(database));
    VSgbDatabase& other = target.GetDatabase();

    // The pointer starts with a value that is neither null nor a real object. Finding null
    // afterwards proves that the call cleared it; the value itself is not dereferenced.
    VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_FALSE(view.FindInDatabase(target, found));
    EXPECT_EQ(found, nullptr);
    struct Row
    {
        const char* name;
        VSgbViewDataRoot& view;
    };
    const Row rows[] = { { "member", member }, { "network", onNetwork } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        // The target has the nodes and the network but not the groups. The row does not create its
        // group on the way; it declines and clears the result.
        EXPECT_EQ(row.view.CreateInDatabase(target, command, created).Type(), kTakeOverNotOffered);
        EXPECT_EQ(created, nullptr);
        EXPECT_FALSE(row.view.FindInDatabase(target, found));
    }
    VNodeGroupAd* copy = nullptr;
    VNodeGroupAd* linkedCopy = nullptr;
    // Makes both groups in the target with nothing but their names. Each pair holds the address of
    // the pointer to fill, so copy and linkedCopy are set by the loop and can be used after it.
    for (auto [made, name] : { std::pair { &copy, "G" }, std::pair { &linkedCopy, "H" } }) {
        ASSERT_EQ(target.CreateDataAd(*made, nullptr).Type(), 0);
        ASSERT_LT(VSgbViewNodeGroup(**made, target, 30).SetName(name, true, nullptr).Type(), 120);
    }
    EXPECT_TRUE(view.FindInDatabase(target, found));
    EXPECT_EQ(found, copy);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::ExpectMadeAgainIn(row.view, target, [&](VDataAdRoot* created) {
            // The rows come back as their common base class, so the name of the case decides which
            // type to cast to. It is compared as a std::string because comparing two character
            // pointers would compare addresses.
            return row.name == std::string("member") ? CreateViewFor(target, *static_cast<VNodeGroupNodeAd*>(created), 30)
                                                      : CreateViewFor(target, *static_cast<VNetworkNodeGroupAd*>(created), 30);
        });
    }
    // Looks into the target database directly: the member row is under "G" and the network row
    // under "H", one each.
    EXPECT_NE(other.FindNodeGroupNode(*copy, *other.FindNode("N1")), nullptr);
    EXPECT_EQ(other.CollectNetworkNodeGroupsOfNodeGroup(*linkedCopy).size(), 1u);
}

TEST_F(NodeGroupViewTest, GroupWindowsAreTitledByTheirGroupOrNode)
{
    // Two groups are needed, because N2 is a direct node of the network: the group with N2 as a
    // member cannot be linked to that network.
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(view.LinkNode(Node("N2"), nullptr).Type(), 120);
    VNodeGroupAd& linked = NewGroup("H");
    ASSERT_LT(NetworkGroupsOf(Network()).LinkNodeGroup(linked, nullptr).Type(), 120);
    ASSERT_NE(db().FindNodeGroupNode(group, Node("N2")), nullptr);
    ASSERT_EQ(NetworkRows(linked), 1u);
    VSgbViewNodeGroupNode member(*db().FindNodeGroupNode(group, Node("N2")), *document, 30);
    VSgbViewNetworkNodeGroup onNetwork(*db().CollectNetworkNodeGroupsOfNodeGroup(linked).front(), *document, 30);
    testing::RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    struct Case
    {
        const char* name;
        VSgbViewDataRoot& view;
        const char* title;
    };
    // The group and the network row are titled by the group whose nodes they list. The member row
    // stands for its node, and so its window is about the signals of N2.
    const Case cases[] = { { "group", view, "Node from node group 'G'" }, { "member", member, "Signals from node 'N2'" },
        { "network row", onNetwork, "Node from node group 'H'" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.opens = true;
        ASSERT_NE(c.view.OpenView(), nullptr);
        EXPECT_EQ(host.lists.back()->title, c.title);
        EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
        host.opens = false;
        EXPECT_EQ(c.view.OpenView(), nullptr);
    }
    SetExplorerHost(previous);
    VSgbTextList texts;
    // The group name is shown alone up to 29, and from 30 on there is a second text. The list is
    // emptied in between so that the second count covers one call.
    view.GetPropertyTexts(texts, 29);
    EXPECT_EQ(texts, (VSgbTextList { "G" }));
    texts.clear();
    view.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts.size(), 2u);
}

// A group's window lists its member nodes; a network's group row lists the group's nodes on the network.
TEST_F(NodeGroupViewTest, GroupListsHaveTheColumnsOfTheirNodes)
{
    VNodeGroupAd& group = NewGroup("G");
    VSgbViewNodeGroup view(group, *document, 30);
    ASSERT_LT(NetworkGroupsOf(Network()).LinkNodeGroup(group, nullptr).Type(), 120);
    VSgbViewNetworkNodeGroup onNetwork(*db().CollectNetworkNodeGroupsOfNodeGroup(group).front(), *document, 30);
    // Keeps just the headings, since the widths may be changed by the user and are not the subject
    // here.
    const auto names = [](const VSgbColumnTitles& titles) {
        std::vector<std::string> list;
        for (const VSgbColumnTitle& title : titles)
            list.push_back(title.title);
        return list;
    };
    VSgbColumnTitles members;
    view.GetAllColumnTitles(members);
    EXPECT_EQ(names(members), (std::vector<std::string> { "Node", "Node Group", "Address", "Comment" }));
    VSgbColumnTitles nodes;
    onNetwork.GetAllColumnTitles(nodes);
    // The two lists differ in their second column: the group's own list names the group, the
    // network row's list names the network.
    EXPECT_EQ(names(nodes), (std::vector<std::string> { "Node", "Network", "Address", "Comment" }));
}

// The node groups list stores its widths in a column set of its own; the nodes list keeps its widths.
TEST_F(NodeGroupViewTest, TheNodeGroupsListKeepsItsOwnColumnWidths)
{
    VSgbViewNodeGroups folder(*new VNodeGroupsAd(db()), *document);
    VSgbColumnTitles titles;
    folder.GetAllColumnTitles(titles);
    ASSERT_FALSE(titles.empty());
    VSgbColumnManager* groups = document->GetUserInfos().GetColumnManager(1004);
    VSgbColumnManager* nodes = document->GetUserInfos().GetColumnManager(1005);
    ASSERT_TRUE(groups && nodes);
    // the list sets its column set up when it opens
    std::vector<int> defaults;
    for (const VSgbColumnTitle& title : titles)
        defaults.push_back(title.width);
    // Gives the set its column count and default widths, as an opening list would, before new
    // widths are stored in it.
    groups->Setup(static_cast<int>(titles.size()), {}, defaults);
    // This is a copy, so a later change to the nodes list's widths would show up in the
    // comparison.
    const std::vector<int> nodeWidths = nodes->GetColumns();
    std::vector<int> widths;
    for (std::size_t i = 0; i < titles.size(); ++i)
        widths.push_back(111 + static_cast<int>(i));
    folder.StoreColumnWidths(widths);
    EXPECT_EQ(nodes->GetColumns(), nodeWidths);
    ASSERT_GE(groups->GetColumns().size(), widths.size());
    // Compares the first entries only, because the set may hold more columns than the list shows.
    EXPECT_EQ(std::vector<int>(groups->GetColumns().begin(), groups->GetColumns().begin() + widths.size()), widths);
    VSgbColumnTitles again;
    folder.GetAllColumnTitles(again);
    ASSERT_EQ(again.size(), titles.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].width, widths[i]) << i;
}

// A group's member list adds a column per definition of the group-member relation, not of the group.
TEST_F(NodeGroupViewTest, AGroupsMemberListAddsTheMemberRelationsAttributes)
{
    // Both definitions are in the database, with object type 15 for the member relation and 14 for
    // the group. A list that ignored the type would show both.
    const std::pair<int, const char*> definitions[] = { { 15, "MemberLevel" }, { 14, "GroupLevel" } };
    DB_ID key = 9300;
    for (const auto& [objectType, name] : definitions) {
        VAttrDef row;
        // Raised before use, so the rows get the keys 9301 and 9302 and do not collide with each
        // other.
        row.dbId = testing::Key(++key);
        row.name.Set(name, DBSTATUS_S_OK);
        row.objectType = { objectType, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        // Put straight into the list and not through the document, so there is no command behind
        // these rows and no step to undo.
        db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, db()));
    }
    VSgbViewNodeGroup view(NewGroup("G"), *document, 30);
    VSgbColumnTitles members;
    view.GetAllColumnTitles(members);
    std::vector<std::string> names;
    for (const VSgbColumnTitle& title : members)
        names.push_back(title.title);
    // MemberLevel follows the four fixed columns. GroupLevel must be missing, because it describes
    // the group and not the rows listed here.
    EXPECT_EQ(names, (std::vector<std::string> { "Node", "Node Group", "Address", "Comment", "MemberLevel" }));
}

} // namespace
} // namespace editor
