// The explorer tree over a DBC database: which root branches it shows, the saved tree state, the
// selection handed to the list, and refreshes that keep items, their expansion and the selection.
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/document.h"
#include "editor/viewdata/branch_views.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// N1 sends M1 and M3 and receives S2; N2 sends M2 and receives S1 and S3. The ids do not follow
// the names: M3 has the lowest, 100, yet is expected last, so an order by id would be noticed.
// There is no variable, and tests rely on that.
constexpr char kTreeBody[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 512 M2: 8 N2
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 100 M3: 4 N1
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" N2
)";

// Kept apart so that a test can choose whether the file has a variable. The body ends with a line
// break, so this line can simply be appended.
constexpr char kTreeEnvVarLine[] = "EV_ Level: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n";

// No database is opened in advance: tests call Open with the body they need, some of them several
// times. The helpers look items up by the name of the object behind them, because the displayed
// text may differ from it.
class ExplorerTreeTest : public testing::ExplorerFixture
{
protected:
    // Compares the adapter's name and not the item's text, and passes over items without view
    // data. The first match wins; null means none was found, and a null parent searches the top
    // level.
    VSgbTreeItem ItemOf(VSgbTreeItem parent, const std::string& name) const
    {
        for (VSgbTreeItem child : items->Children(parent))
            if (VSgbViewDataRoot* data = items->GetData(child); data && data->GetData().GetName() == name)
                return child;
        return nullptr;
    }
    // Reads the view data of the children without checking it, so it may only be used where they
    // have some. After a view has been released, or under a bare item, it would follow a null
    // pointer.
    std::vector<std::string> Names(VSgbTreeItem parent) const
    {
        std::vector<std::string> names;
        for (VSgbTreeItem child : items->Children(parent))
            names.push_back(items->GetData(child)->GetData().GetName());
        return names;
    }
    // Every item with its view data, depth first.
    std::vector<std::pair<VSgbTreeItem, VSgbViewDataRoot*>> Snapshot() const
    {
        std::vector<std::pair<VSgbTreeItem, VSgbViewDataRoot*>> all;
        // The null item stands for the invisible root, whose children are the top-level items, so
        // starting from it reaches the whole tree.
        std::vector<VSgbTreeItem> stack { nullptr };
        while (!stack.empty()) {
            VSgbTreeItem item = stack.back();
            stack.pop_back();
            for (VSgbTreeItem child : items->Children(item)) {
                // Records addresses and not names. Two equal snapshots mean the same items with
                // the same view objects, so a refresh that rebuilt an identical-looking tree would
                // be caught.
                all.emplace_back(child, items->GetData(child));
                stack.push_back(child);
            }
        }
        return all;
    }
};

TEST_F(ExplorerTreeTest, ShowsTheBranchesOfTheDatabase)
{
    struct Case
    {
        const char* name;
        std::string body;
        std::vector<VSgbExplBranch> shown;
    };
    const std::vector<Case> cases = {
        { "plain DBC: no vehicles, variables or node groups", kTreeBody,
            { VSgbExplBranch::Networks, VSgbExplBranch::ControlUnits, VSgbExplBranch::Nodes, VSgbExplBranch::Messages,
                VSgbExplBranch::Signals } },
        { "with a variable", std::string(kTreeBody) + kTreeEnvVarLine,
            { VSgbExplBranch::Networks, VSgbExplBranch::ControlUnits, VSgbExplBranch::EnvVars, VSgbExplBranch::Nodes,
                VSgbExplBranch::Messages, VSgbExplBranch::Signals } },
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses one fixture, so the database of the previous case is closed before the
        // next is opened. The counter gives each case a file name of its own.
        Close();
        Open(c.body, "branches" + std::to_string(++file) + ".dbc");
        std::vector<VSgbExplBranch> shown;
        // The branches are numbered 1 to 8, and Branch gives null for one that is not shown. They
        // are gathered in rising order, so the lists in the table must be written in that order
        // too.
        for (int number = 1; number <= 8; ++number)
            if (Branch(static_cast<VSgbExplBranch>(number)))
                shown.push_back(static_cast<VSgbExplBranch>(number));
        EXPECT_EQ(shown, c.shown);
        // The top-level items are the shown branches, in their order, none greyed.
        std::vector<VSgbTreeItem> expected;
        for (VSgbExplBranch branch : c.shown)
            expected.push_back(Branch(branch));
        // Stronger than the check above, which only asks whether the branches exist: this one also
        // fixes their order in the tree and rules out further top-level items.
        EXPECT_EQ(items->Children(nullptr), expected);
        for (VSgbTreeItem item : expected)
            EXPECT_FALSE(items->IsCut(item));
        EXPECT_EQ(Names(Branch(VSgbExplBranch::Messages)), (std::vector<std::string> { "M1", "M2", "M3" }));
    }
}

TEST_F(ExplorerTreeTest, AMissingMessageTableGreysItsBranch)
{
    Open(kTreeBody);
    // The flag is changed through the reference that the getter returns, and the tree is built
    // again to take it in. The branch then still exists but is greyed, while the nodes branch
    // stays as it was. The flag is set back at the end.
    db().HasMessageTable() = false;
    tree->Build();
    ASSERT_NE(Branch(VSgbExplBranch::Messages), nullptr);
    EXPECT_TRUE(items->IsCut(Branch(VSgbExplBranch::Messages)));
    EXPECT_FALSE(items->IsCut(Branch(VSgbExplBranch::Nodes)));
    db().HasMessageTable() = true;
}

TEST_F(ExplorerTreeTest, ACursorAddsChildrenAndReleasesTheirViews)
{
    Open(kTreeBody);
    VSgbMemoryTree scratch;
    // A cursor with a tree but no item stands for the invisible root. Adding a child through it
    // makes a top-level item, which the null parent below confirms.
    VSgbTreeCursor top(nullptr, &scratch);
    auto node = std::make_unique<VSgbViewNode>(*db().FindNode("N1"), *document, 30);
    // Text and image are read now because the view is moved into the tree two lines later, and the
    // pointer is null after that.
    const std::string text = node->GetTreeText();
    const int image = node->GetIconIndex(false);
    VSgbTreeCursor parent = top.AddChild(std::move(node));
    ASSERT_NE(parent.GetItem(), nullptr);
    EXPECT_EQ(scratch.Parent(parent.GetItem()), nullptr) << "a top-level item";
    EXPECT_EQ(scratch.GetText(parent.GetItem()), text);
    EXPECT_EQ(scratch.GetImage(parent.GetItem(), false), image);
    EXPECT_EQ(scratch.GetImage(parent.GetItem(), true), image);
    VSgbTreeCursor first = parent.AddChild(std::make_unique<VSgbViewMessage>(*db().FindMessage("M1"), *document, 30));
    VSgbTreeCursor second = parent.AddChild(std::make_unique<VSgbViewMessage>(*db().FindMessage("M2"), *document, 30));
    EXPECT_EQ(scratch.Children(parent.GetItem()), (std::vector<VSgbTreeItem> { first.GetItem(), second.GetItem() }));
    VSgbTreeCursor copy = first;
    EXPECT_EQ(copy.GetViewData(), first.GetViewData());
    // Even a deep release does nothing from a cursor without an item, so the views below it
    // survive.
    top.ReleaseViewData(true);
    EXPECT_NE(parent.GetViewData(), nullptr) << "a cursor without an item has no view to release";
    EXPECT_NE(first.GetViewData(), nullptr);
    parent.ReleaseViewData(false);
    EXPECT_EQ(parent.GetViewData(), nullptr);
    EXPECT_NE(first.GetViewData(), nullptr) << "not deep";
    // The parent's own view is already gone, yet the deep release still goes on to the children.
    // Releasing touches views only: the parent and its two messages remain, hence the count of 3.
    parent.ReleaseViewData(true);
    EXPECT_EQ(first.GetViewData(), nullptr);
    EXPECT_EQ(second.GetViewData(), nullptr);
    EXPECT_EQ(scratch.Count(), 3u) << "the items stay";
    // A cursor built without arguments has no tree to store the view in, so the call reports
    // false.
    EXPECT_FALSE(VSgbTreeCursor().SetViewData(nullptr));
}

/// The texts of an item's children, in order.
std::vector<std::string> TextsBelow(const VSgbMemoryTree& tree, VSgbTreeItem item)
{
    std::vector<std::string> texts;
    for (VSgbTreeItem child : tree.Children(item))
        texts.push_back(tree.GetText(child));
    return texts;
}

TEST(MemoryTree, InsertPutsTheItemFirstLastOrAfterItsSibling)
{
    VSgbMemoryTree tree;
    VSgbTreeItem b = tree.Insert(nullptr, VSgbTreeItems::Last(), "b", 1, 2);
    VSgbTreeItem a = tree.Insert(nullptr, VSgbTreeItems::First(), "a", 3, 4);
    tree.Insert(nullptr, VSgbTreeItems::Last(), "c", 5, 6);
    // The order grows as b, then a b, then a b c. The last insertion names a as the sibling to
    // follow and gives a a2 b c.
    tree.Insert(nullptr, a, "a2", 7, 8);
    EXPECT_EQ(TextsBelow(tree, nullptr), (std::vector<std::string> { "a", "a2", "b", "c" }));
    EXPECT_EQ(tree.GetImage(a, false), 3);
    EXPECT_EQ(tree.GetImage(a, true), 4);
    EXPECT_EQ(tree.GetImage(nullptr, false), -1);
    // `after` must be a child of the parent.
    VSgbTreeItem inner = tree.Insert(b, VSgbTreeItems::Last(), "b1", 0, 0);
    // Here inner is a child of b and not of the top level, and on the next line a is top-level and
    // not below b. Both calls return null and add nothing, so the count stays at 5: a, a2, b, c
    // and b1.
    EXPECT_EQ(tree.Insert(nullptr, inner, "lost", 0, 0), nullptr);
    EXPECT_EQ(tree.Insert(b, a, "lost", 0, 0), nullptr);
    EXPECT_EQ(tree.Count(), 5u);
    EXPECT_EQ(tree.Parent(inner), b);
    EXPECT_EQ(tree.Parent(b), nullptr) << "a top-level item";
    EXPECT_EQ(tree.NextSibling(a), tree.Children(nullptr)[1]);
    EXPECT_EQ(tree.NextSibling(tree.Children(nullptr)[3]), nullptr) << "the last item";
    EXPECT_EQ(tree.NextSibling(inner), nullptr) << "an only child";
    EXPECT_EQ(tree.FirstChild(inner), nullptr);
}

TEST(MemoryTree, DeletingTheSelectionSelectsTheNextThenThePreviousThenTheParent)
{
    struct Case
    {
        const char* name;
        const char* selected;
        const char* deleted;
        const char* expected; // "" for none
        int changes;
    };
    // The tree is p with p0, p1 and p2, then q with q0, then r with r0. When q goes while q0 is
    // selected, the neighbours of q count and r is chosen; when r goes with r0 selected, nothing
    // follows it and q is chosen.
    const Case cases[] = {
        { "a middle item: the next one", "p1", "p1", "p2", 1 },
        { "the first item: the next one", "p0", "p0", "p1", 1 },
        { "the last item: the previous one", "p2", "p2", "p1", 1 },
        { "an only child: its parent", "q0", "q0", "q", 1 },
        { "an item below the deleted one: the next of the deleted", "q0", "q", "r", 1 },
        { "the selection below the last top-level item: the previous one", "r0", "r", "q", 1 },
        { "another item: the selection stays", "p0", "p2", "p0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbMemoryTree tree;
        std::map<std::string, VSgbTreeItem> item;
        VSgbTreeItem p = tree.Insert(nullptr, VSgbTreeItems::Last(), "p", 0, 0);
        for (const char* name : { "p0", "p1", "p2" })
            item[name] = tree.Insert(p, VSgbTreeItems::Last(), name, 0, 0);
        item["q"] = tree.Insert(nullptr, VSgbTreeItems::Last(), "q", 0, 0);
        item["q0"] = tree.Insert(item["q"], VSgbTreeItems::Last(), "q0", 0, 0);
        item["r"] = tree.Insert(nullptr, VSgbTreeItems::Last(), "r", 0, 0);
        item["r0"] = tree.Insert(item["r"], VSgbTreeItems::Last(), "r0", 0, 0);
        // Selected before the callback is installed, so this first change is not counted and the
        // numbers in the table concern the deletion alone.
        tree.Select(item[c.selected]);
        int changes = 0;
        VSgbTreeItem told = nullptr;
        tree.onSelectionChanged = [&](VSgbTreeItem selected) {
            ++changes;
            told = selected;
        };
        tree.Delete(item[c.deleted]);
        const std::string shown = tree.GetSelected() ? tree.GetText(tree.GetSelected()) : std::string();
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(changes, c.changes);
        // The reported item means something only if a notification came. In the last case none
        // does, and told is still null although p0 is selected.
        if (c.changes)
            EXPECT_EQ(told, tree.GetSelected());
    }
}

TEST(MemoryTree, TheOnlyItemLeavesNoSelectionAndTheStatesStayPerItem)
{
    VSgbMemoryTree tree;
    VSgbTreeItem only = tree.Insert(nullptr, VSgbTreeItems::Last(), "only", 0, 0);
    int changes = 0;
    tree.onSelectionChanged = [&](VSgbTreeItem) { ++changes; };
    tree.Select(only);
    tree.Select(only);
    EXPECT_EQ(changes, 1) << "selecting the selected item again tells nothing";
    tree.Delete(only);
    EXPECT_EQ(tree.GetSelected(), nullptr);
    // Losing the selection is a change as well: with no sibling and no parent to move to, the
    // callback is told a second time.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tree.Count(), 0u);

    VSgbTreeItem x = tree.Insert(nullptr, VSgbTreeItems::Last(), "x", 0, 0);
    VSgbTreeItem y = tree.Insert(nullptr, VSgbTreeItems::Last(), "y", 0, 0);
    // One state is set on x and the other on y, then both are read on both items. This catches a
    // state kept for the whole tree or one flag used for two purposes.
    tree.SetCut(x, true);
    tree.Expand(y, true);
    EXPECT_TRUE(tree.IsCut(x));
    EXPECT_FALSE(tree.IsCut(y));
    EXPECT_FALSE(tree.IsExpanded(x));
    EXPECT_TRUE(tree.IsExpanded(y));
    EXPECT_FALSE(tree.IsCut(nullptr));
    EXPECT_FALSE(tree.IsExpanded(nullptr));
}

TEST(MemoryTree, SortingKeepsTheOrderOfEqualItems)
{
    VSgbMemoryTree tree;
    // Both letters that occur twice are needed here: b2 is inserted before b1, so a sort that also
    // looked at the digits would turn them round, and the a items must move ahead of them without
    // changing places.
    for (const char* text : { "b2", "a1", "b1", "a2", "c1" })
        tree.Insert(nullptr, VSgbTreeItems::Last(), text, 0, 0);
    // By the first letter only: the digits show the order kept among equals.
    tree.SortChildren(nullptr, [&tree](VSgbTreeItem a, VSgbTreeItem b) { return tree.GetText(a)[0] - tree.GetText(b)[0]; });
    EXPECT_EQ(TextsBelow(tree, nullptr), (std::vector<std::string> { "a1", "a2", "b2", "b1", "c1" }));
}

TEST_F(ExplorerTreeTest, SelectedImagesOfNewAndRefreshedItems)
{
    Open(kTreeBody);
    VSgbTreeItem node = ItemOf(Branch(VSgbExplBranch::Nodes), "N1");
    VSgbTreeItem message = ItemOf(Branch(VSgbExplBranch::Messages), "M1");
    const int nodeImage = items->GetData(node)->GetIconIndex(false);
    // A new node item has the same image whether selected or not. The first refresh gives the
    // selected state the normal image plus one, so the two values differ before and after Update.
    EXPECT_EQ(items->GetImage(node, true), nodeImage) << "new: the normal image until the first refresh";
    EXPECT_EQ(items->GetImage(message, true), items->GetData(message)->GetIconIndex(true)) << "a new message: its own";
    // A null hint asks for a full refresh, and the images are set anew even though nothing in the
    // database has changed.
    tree->Update(nullptr);
    EXPECT_EQ(items->GetImage(node, false), nodeImage);
    EXPECT_EQ(items->GetImage(node, true), nodeImage + 1);
    EXPECT_EQ(items->GetImage(message, true), items->GetData(message)->GetIconIndex(false) + 1);
}

TEST_F(ExplorerTreeTest, TreeStateIsParsedAsFarAsItGoes)
{
    struct Case
    {
        const char* text;
        int selected;
        std::vector<int> expanded;
    };
    // The first number is the selection and the rest are the expanded branches. In "7,7," the
    // final comma adds no entry. In "x,7," the unreadable start gives selection 0 and the 7 is not
    // used. In "9,4," both numbers are taken as they are: whether such branches are shown is not
    // decided here.
    const std::vector<Case> cases = {
        { "", 0, {} },
        { "7,7,", 7, { 7 } },
        { "6,2,6,7,", 6, { 2, 6, 7 } },
        { "9,4,", 9, { 4 } },
        { "x,7,", 0, {} },
        { "3", 3, {} },
        { "0,2,x,", 0, { 2, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const VSgbTreeState state = ParseTreeState(c.text);
        EXPECT_EQ(state.selected, c.selected);
        EXPECT_EQ(state.expanded, c.expanded);
    }
    // Writing is the reverse: the selection first, then the expanded branches, each number
    // followed by a comma. An empty state is therefore "0," and not an empty text.
    EXPECT_EQ(FormatTreeState(VSgbTreeState { 6, { 2, 6, 7 } }), "6,2,6,7,");
    EXPECT_EQ(FormatTreeState(VSgbTreeState {}), "0,");
}

TEST_F(ExplorerTreeTest, RestoringTheStateSelectsAndExpandsShownBranchesOnly)
{
    Open(kTreeBody);
    struct Case
    {
        const char* text;
        VSgbExplBranch selected; // Vehicles stands for none here (not shown in a DBC database)
        std::vector<VSgbExplBranch> expanded;
        const char* saved;
    };
    // The saved column is not always the input. In "9,4," neither number belongs to a branch shown
    // here, so nothing is selected or expanded and "0," is saved.
    const std::vector<Case> cases = {
        { "", VSgbExplBranch::Vehicles, {}, "0," },
        { "7,7,", VSgbExplBranch::Messages, { VSgbExplBranch::Messages }, "7,7," },
        { "9,4,", VSgbExplBranch::Vehicles, {}, "0," },
        { "6,2,6,7,", VSgbExplBranch::Nodes, { VSgbExplBranch::Networks, VSgbExplBranch::Nodes, VSgbExplBranch::Messages },
            "6,2,6,7," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The tree is built anew for each text, so that branches expanded by the case before do
        // not count as expanded by this one.
        tree->Build();
        rows->rows.clear();
        tree->RestoreState(c.text);
        EXPECT_EQ(items->GetSelected(), Branch(c.selected));
        for (int number = 1; number <= 8; ++number) {
            const auto branch = static_cast<VSgbExplBranch>(number);
            const bool wanted = std::count(c.expanded.begin(), c.expanded.end(), branch) != 0;
            // A branch that is not shown has a null item and counts as not expanded.
            EXPECT_EQ(Branch(branch) && items->IsExpanded(Branch(branch)), wanted) << number;
        }
        EXPECT_EQ(tree->SaveState(), c.saved);
    }
}

TEST_F(ExplorerTreeTest, SelectingTheMessagesBranchListsEveryMessage)
{
    Open(kTreeBody);
    // Restoring the state selects the messages branch, and that selection alone fills the list.
    // The rows, the caption and the owner checked below follow from it without a separate call.
    tree->RestoreState("7,7,");
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "M1", "M2", "M3" }));
    EXPECT_EQ(list->GetCaption(), "3 Message(s)");
    ASSERT_NE(list->GetListOwner(), nullptr);
    EXPECT_NE(dynamic_cast<const VSgbViewMessages*>(list->GetListOwner()), nullptr);
}

TEST_F(ExplorerTreeTest, AMessageSelectedStoresNoBranch)
{
    Open(kTreeBody);
    items->Expand(Branch(VSgbExplBranch::Messages), true);
    items->Select(ItemOf(Branch(VSgbExplBranch::Messages), "M2"));
    // The saved selection can only name a root branch. A selected message gives 0, and the
    // expanded messages branch still adds its 7.
    EXPECT_EQ(tree->SaveState(), "0,7,");
    EXPECT_EQ(tree->GetSelectedParentViewData(), items->GetData(Branch(VSgbExplBranch::Messages)));
}

TEST_F(ExplorerTreeTest, ARefreshWithNothingChangedKeepsEveryItem)
{
    Open(kTreeBody);
    items->Expand(Branch(VSgbExplBranch::Nodes), true);
    VSgbTreeItem node = ItemOf(Branch(VSgbExplBranch::Nodes), "N1");
    ASSERT_NE(node, nullptr);
    items->Expand(node, true);
    items->Select(ItemOf(Branch(VSgbExplBranch::Messages), "M3"));
    // The snapshot is taken after expanding and selecting, so whatever those two steps add to the
    // tree does not count as a change made by the refresh.
    const auto before = Snapshot();
    const VSgbTreeItem selected = items->GetSelected();
    tree->Update(nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(items->GetSelected(), selected);
    EXPECT_TRUE(items->IsExpanded(node));
    EXPECT_TRUE(items->IsExpanded(Branch(VSgbExplBranch::Nodes)));
}

TEST_F(ExplorerTreeTest, RenamingAMessageUpdatesItsItemAndListRowInPlace)
{
    Open(kTreeBody);
    tree->RestoreState("7,7,");
    VSgbTreeItem messages = Branch(VSgbExplBranch::Messages);
    VSgbTreeItem item = ItemOf(messages, "M3");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(rows->rows.size(), 3u);
    // The row's address is kept to prove that the rename updates this very object and does not
    // replace it by an equal one.
    const VSgbViewDataRoot* rowBefore = rows->rows[2].get();
    const int inserts = rows->inserts;
    // Whatever the caption shows, the list's first column is the name.
    ASSERT_EQ(list->GetCellText(2, 0), "M3");

    VSgbViewMessage view(*db().FindMessage("M3"), *document, 30);
    // The name is changed through a view of the test's own and not through the tree's. The tree
    // and the list learn of it only from the document's update.
    ASSERT_LT(view.SetName("A0", true, nullptr).Type(), 120);
    EXPECT_GT(updatesSeen, 0);

    EXPECT_EQ(ItemOf(messages, "A0"), item) << "the item stays";
    EXPECT_EQ(items->GetText(item), items->GetData(item)->GetTreeText());
    // Tree and list differ here: in the tree A0 moves to the front of its siblings, while in the
    // list the renamed row stays at index 2.
    EXPECT_EQ(Names(messages), (std::vector<std::string> { "A0", "M1", "M2" })) << "siblings sorted again";
    ASSERT_EQ(rows->rows.size(), 3u);
    EXPECT_EQ(rows->rows[2].get(), rowBefore) << "the row stays";
    EXPECT_EQ(rows->inserts, inserts);
    EXPECT_EQ(rows->updates[rowBefore], 1);
    EXPECT_EQ(list->GetCellText(2, 0), "A0");
}

TEST_F(ExplorerTreeTest, ANewNodeArrivesWithItsBranches)
{
    Open(kTreeBody);
    VSgbTreeItem nodes = Branch(VSgbExplBranch::Nodes);
    const std::size_t before = items->Children(nodes).size();
    VNodeAd* created = nullptr;
    // The type of the pointer passed in decides what is created, and the pointer receives the new
    // adapter. Other tests use the same call for variables and control units.
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(items->Children(nodes).size(), before + 1);
    VSgbTreeItem item = ItemOf(nodes, created->GetName());
    ASSERT_NE(item, nullptr);
    const auto children = items->Children(item);
    // A node has four folders in a fixed order: sent messages, received messages, sent signals,
    // received signals. Other tests pick them by index, so a change of this order affects them
    // too.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_NE(dynamic_cast<VSgbViewNodeTxMessages*>(items->GetData(children[0])), nullptr);
    // received messages, sent and received message signals: the view data's folders of the node
    auto* rxMessages = dynamic_cast<VSgbViewNodeRxMessages*>(items->GetData(children[1]));
    auto* txSignals = dynamic_cast<VSgbViewNodeTxSignals*>(items->GetData(children[2]));
    auto* rxSignals = dynamic_cast<VSgbViewNodeRxSignals*>(items->GetData(children[3]));
    ASSERT_NE(rxMessages, nullptr);
    ASSERT_NE(txSignals, nullptr);
    ASSERT_NE(rxSignals, nullptr);
    EXPECT_EQ(&rxMessages->GetNode(), created);
    EXPECT_EQ(&txSignals->GetNode(), created);
    EXPECT_EQ(&rxSignals->GetNode(), created);
}

TEST_F(ExplorerTreeTest, ECUsGetAVariablesBranchOnlyWhileTheyHaveNoChildren)
{
    struct Case
    {
        const char* name;
        bool variableInFile;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "variables in the file: every ECU gets the branch", true, true },
        { "a variable created later: ECUs with children get none", false, false },
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Open(std::string(kTreeBody) + (c.variableInFile ? kTreeEnvVarLine : ""), "ecus" + std::to_string(++file) + ".dbc");
        // In the second case the control units already have children when the variable is created,
        // so they stay without the branch. In the first, the variable was there when the tree was
        // built.
        if (!c.variableInFile) {
            VEnvVarAd* created = nullptr;
            ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
        }
        const auto units = items->Children(Branch(VSgbExplBranch::ControlUnits));
        ASSERT_FALSE(units.empty());
        for (VSgbTreeItem unit : units) {
            int branches = 0;
            // Counting, where finding one would do, also catches a unit that was given the branch
            // twice.
            for (VSgbTreeItem child : items->Children(unit))
                branches += dynamic_cast<VSgbViewControlUnitEnvVars*>(items->GetData(child)) != nullptr ? 1 : 0;
            EXPECT_EQ(branches, c.expected ? 1 : 0) << items->GetText(unit);
            EXPECT_FALSE(items->Children(unit).empty());
        }
    }
}

// A file read without variables: once one is created, an ECU created after it gets the branch
// (it has no children yet); the variables, not the file, decide.
TEST_F(ExplorerTreeTest, AnECUCreatedAfterTheFirstVariableGetsTheVariablesBranch)
{
    Open(kTreeBody);
    // The point of the test is that the variable arrives after loading, so the file must not have
    // brought one.
    ASSERT_FALSE(db().HasEnvVars());
    VEnvVarAd* variable = nullptr;
    ASSERT_LT(document->CreateDataAd(variable, nullptr).Type(), 120);
    VSgbTreeItem unitsBranch = Branch(VSgbExplBranch::ControlUnits);
    const std::size_t before = items->Children(unitsBranch).size();
    VControlUnitAd* unit = nullptr;
    ASSERT_LT(document->CreateDataAd(unit, nullptr).Type(), 120);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(items->Children(unitsBranch).size(), before + 1);
    VSgbTreeItem item = ItemOf(unitsBranch, unit->GetName());
    ASSERT_NE(item, nullptr);
    const auto children = items->Children(item);
    // The new unit had no children of its own, so the variables branch is its only one.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(dynamic_cast<VSgbViewControlUnitEnvVars*>(items->GetData(children[0])), nullptr);
}

TEST_F(ExplorerTreeTest, ANodeShowsWhatItSendsAndReceives)
{
    Open(kTreeBody);
    VSgbTreeItem n2 = ItemOf(Branch(VSgbExplBranch::Nodes), "N2");
    ASSERT_NE(n2, nullptr);
    const auto branches = items->Children(n2);
    ASSERT_EQ(branches.size(), 4u);
    // N2 sends M2 and receives the signals of M1 and M3.
    EXPECT_EQ(Names(branches[0]), std::vector<std::string> { "M2" });
    EXPECT_EQ(Names(branches[1]), (std::vector<std::string> { "M1", "M3" }));
    EXPECT_TRUE(items->Children(branches[2]).empty()) << "signal branches list their content only";
    // Selecting the received-signals branch lists them.
    items->Select(branches[3]);
    // The list gets two rows, S1 and S3, although the tree shows no items below this folder.
    EXPECT_EQ(rows->RowCount(), 2);
}

// The rows of a node's sent signals carry the node they are sent by, as the tree's own items do.
TEST_F(ExplorerTreeTest, ANodesSentSignalRowsKnowTheirNode)
{
    Open(kTreeBody);
    // Both nodes are tried because they send different signals: N1 sends S1 and S3, N2 sends S2. A
    // row that always named the same node would fail for one of them.
    for (const char* name : { "N1", "N2" }) {
        SCOPED_TRACE(name);
        VSgbTreeItem node = ItemOf(Branch(VSgbExplBranch::Nodes), name);
        ASSERT_NE(node, nullptr);
        const auto branches = items->Children(node);
        ASSERT_GE(branches.size(), 3u);
        ASSERT_NE(dynamic_cast<VSgbViewNodeTxSignals*>(items->GetData(branches[2])), nullptr);
        items->Select(branches[2]);
        ASSERT_GT(rows->RowCount(), 0);
        for (const auto& row : rows->rows) {
            auto* sent = dynamic_cast<VSgbViewMessageSignalTx*>(row.get());
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(sent->GetTxNode(), db().FindNode(name));
        }
        // A refresh keeps the rows with their node.
        const VSgbViewDataRoot* first = rows->rows.front().get();
        // A full refresh of the list has to keep the row objects, which the address comparison
        // shows, and the node stored in them. Rows made anew without the node would lose it.
        list->OnUpdate(nullptr);
        EXPECT_EQ(rows->rows.front().get(), first);
        EXPECT_EQ(dynamic_cast<VSgbViewMessageSignalTx*>(rows->rows.front().get())->GetTxNode(), db().FindNode(name));
    }
}

TEST_F(ExplorerTreeTest, ANetworkShowsItsBranchesFirst)
{
    Open(kTreeBody);
    VSgbTreeItem networks = Branch(VSgbExplBranch::Networks);
    const auto all = items->Children(networks);
    // The file describes a single network, which is why its sent-messages folder lists all three
    // messages below.
    ASSERT_EQ(all.size(), 1u);
    const auto children = items->Children(all[0]);
    ASSERT_GE(children.size(), 2u);
    auto* txMessages = dynamic_cast<VSgbViewNetworkTxMessages*>(items->GetData(children[0]));
    auto* txSignals = dynamic_cast<VSgbViewNetworkTxSignals*>(items->GetData(children[1]));
    ASSERT_NE(txMessages, nullptr);
    ASSERT_NE(txSignals, nullptr);
    items->Select(children[0]);
    EXPECT_EQ(rows->RowCount(), 3) << "every message is sent on the only network";
}

TEST_F(ExplorerTreeTest, OfTwoItemsShowingOneAdapterTheSecondGoes)
{
    Open(kTreeBody);
    VSgbTreeItem nodes = Branch(VSgbExplBranch::Nodes);
    VSgbTreeItem first = ItemOf(nodes, "N1");
    ASSERT_NE(first, nullptr);
    // The second item shows N1 again through a view of its own. The refresh keeps the one that
    // comes first among the siblings, so the item inserted last is the one to go.
    VSgbTreeItem second = items->Insert(nodes, VSgbTreeItems::Last(), "copy", 4, 4);
    items->SetData(second, new VSgbViewNode(*db().FindNode("N1"), *document, 30));
    tree->Update(nullptr);
    EXPECT_EQ(ItemOf(nodes, "N1"), first);
    EXPECT_EQ(Names(nodes), (std::vector<std::string> { "N1", "N2" }));
}

TEST_F(ExplorerTreeTest, AModifyOnlyHintTouchesNoChildren)
{
    Open(kTreeBody);
    VSgbTreeItem messages = Branch(VSgbExplBranch::Messages);
    VSgbTreeItem m1 = ItemOf(messages, "M1");
    // A stray child that a full refresh of the message deletes.
    VSgbTreeItem stray = items->Insert(m1, VSgbTreeItems::Last(), "stray", 8, 8);
    items->SetData(stray, new VSgbViewMessage(*db().FindMessage("M2"), *document, 30));
    // The hint names M1 alone and says that it was modified. It may refresh the item's text but
    // not compare its children, so the stray stays until the full refresh removes it, and M1's own
    // item survives both.
    VSgbUpdateHint modified(VSgbUpdateHint::Modified, *db().FindMessage("M1"), db());
    tree->Update(&modified);
    EXPECT_EQ(items->Children(m1), std::vector<VSgbTreeItem> { stray });
    tree->Update(nullptr);
    EXPECT_TRUE(items->Children(m1).empty());
    EXPECT_EQ(ItemOf(messages, "M1"), m1);
}

// A node's messages follow every change that may move them, but the change of one signal's or
// message's own row only refreshes texts: a stray item under a node's received messages stays
// through such a hint and goes with hints merged into one.
TEST_F(ExplorerTreeTest, OneRowsChangeLeavesTheNodesMessagesAlone)
{
    Open(kTreeBody);
    VSgbTreeItem n2 = ItemOf(Branch(VSgbExplBranch::Nodes), "N2");
    ASSERT_NE(n2, nullptr);
    // Index 1 is the folder of received messages. N2 receives S1 and S3, which are carried by M1
    // and M3.
    const VSgbTreeItem received = items->Children(n2)[1];
    ASSERT_EQ(Names(received), (std::vector<std::string> { "M1", "M3" }));
    // Kept as a function because the stray is needed twice: the merged hint removes the first one,
    // and the part about renaming needs another. N2 sends M2 itself, so the refresh has a reason
    // to remove it.
    const auto plantStray = [&] {
        VSgbTreeItem stray = items->Insert(received, VSgbTreeItems::Last(), "stray", 8, 8);
        items->SetData(stray, new VSgbViewNodeRxMessage(*db().FindMessage("M2"), *db().FindNode("N2"), *document, 30));
    };
    plantStray();
    VSgbUpdateHint signal(VSgbUpdateHint::Modified, *db().FindSignal("S1"), db());
    tree->Update(&signal);
    // The stray is still at the end where it was inserted, so the hint for one signal has neither
    // removed nor sorted the node's messages.
    EXPECT_EQ(Names(received), (std::vector<std::string> { "M1", "M3", "M2" }));

    VSgbUpdateHint merged(signal);
    // Merging a hint for S3 into the one for S1 makes it stand for more than one row. The tree
    // then compares the node's messages in full, and the stray goes.
    merged.Merge(VSgbUpdateHint(VSgbUpdateHint::Modified, *db().FindSignal("S3"), db()));
    tree->Update(&merged);
    EXPECT_EQ(Names(received), (std::vector<std::string> { "M1", "M3" }));

    // A message's own row decides no node's messages either where a table keeps who sends what;
    // a renamed message is sorted in its place under the node.
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    plantStray();
    VSgbViewMessage view(*db().FindMessage("M3"), *document, 30);
    ASSERT_LT(view.SetName("A0", true, nullptr).Type(), 120);
    // The rename sorts the folder, so A0 comes first, but M2 is still there: sorting does not
    // check whether an item belongs under the node. The merged hint below does so and removes it.
    EXPECT_EQ(Names(received), (std::vector<std::string> { "A0", "M1", "M2" }));
    EXPECT_EQ(items->GetText(items->Children(received)[0]), items->GetData(items->Children(received)[0])->GetTreeText());
    tree->Update(&merged);
    EXPECT_EQ(Names(received), (std::vector<std::string> { "A0", "M1" }));
}

TEST_F(ExplorerTreeTest, DeletingTheSelectedItemWithAnotherSelectsTheParent)
{
    Open(kTreeBody);
    VSgbTreeItem messages = Branch(VSgbExplBranch::Messages);
    items->Select(ItemOf(messages, "M2"));
    // Two answers of Yes are queued ahead, one for each message, because the test cannot reply
    // while the deletion is running.
    ui.answer(platform::ui::IDYES);
    ui.answer(platform::ui::IDYES);
    {
        // The updates are held back until the block ends, so the explorer learns of both deletions
        // together. The checks stand after the block for that reason.
        VSgbDeferredUpdates deferred(*document);
        ASSERT_LT(document->DeleteDataAd(*db().FindMessage("M1"), nullptr).Type(), 120);
        ASSERT_LT(document->DeleteDataAd(*db().FindMessage("M2"), nullptr).Type(), 120);
    }
    EXPECT_EQ(Names(messages), std::vector<std::string> { "M3" });
    // The parent is chosen although M3 is still there. Deleting a single selected item from the
    // plain memory tree would have moved the selection to a sibling.
    EXPECT_EQ(items->GetSelected(), messages);
}

TEST_F(ExplorerTreeTest, TheVariablesBranchAppearsOnlyWhenTheExplorerIsOpenedAgain)
{
    Open(kTreeBody);
    ASSERT_EQ(Branch(VSgbExplBranch::EnvVars), nullptr);
    VEnvVarAd* created = nullptr;
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    EXPECT_EQ(Branch(VSgbExplBranch::EnvVars), nullptr);
    // The second explorer has its own items over the same document. They are declared before the
    // tree that refers to them, so they are destroyed after it.
    VSgbMemoryTree otherItems;
    VSgbExplTree other(otherItems, *document);
    other.Build();
    EXPECT_NE(other.BranchItem(VSgbExplBranch::EnvVars), nullptr);
}

TEST_F(ExplorerTreeTest, DropEffectsNeedATargetAndAgreement)
{
    Open(kTreeBody);
    VSgbViewMessages messagesFolder(*db().GetMessagesRoot(), *document);
    VSgbViewMessage m1(*db().FindMessage("M1"), *document, 30);
    VSgbViewMessage m2(*db().FindMessage("M2"), *document, 30);
    VSgbViewNode n1(*db().FindNode("N1"), *document, 30);
    constexpr unsigned kControl = kKeyStateControl;
    // The expected value is taken from one message on its own and not written as a fixed number.
    // It must differ from DropNone, or the case of two agreeing messages would look the same as a
    // refusal.
    const int copy = m1.GetDropEffect(kControl, messagesFolder);
    ASSERT_NE(copy, DropNone) << "a message copies onto its folder";
    struct Case
    {
        const char* name;
        std::vector<VSgbViewDataRoot*> dragged;
        VSgbViewDataRoot* target;
        int expected;
    };
    // The combined effect is the common one of the dragged objects. M1 and M2 give the same effect
    // and keep it, whereas M1 and N1 do not agree and give DropNone, as do an empty drag and a
    // missing target.
    const std::vector<Case> cases = {
        { "empty space", { &m1 }, nullptr, DropNone },
        { "nothing dragged", {}, &messagesFolder, DropNone },
        { "two messages agree", { &m1, &m2 }, &messagesFolder, copy },
        { "a message and a node differ", { &m1, &n1 }, &messagesFolder, DropNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DropEffectFor(c.dragged, kControl, c.target), c.expected);
    }
}

} // namespace
} // namespace editor
