// The tree model template: announcements of inserted nodes, the index convention, moving and
// removing nodes, the depth-first walk, flags and colours, and the state icon of expanded rows.
#include "vork/grid/tree_model.h"

#include "vork/grid/tree_grid.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace vork {
namespace {

// Builds a small three-column model, ItemTree, on the tree model template and checks indexes,
// moves, removals, flags and signals against a known tree. sampleTree supplies the nodes; tests
// reach them by name through find, compare structure through shape, and compare signals through
// the text log of a Recorder. A Recorder is connected after the tree is filled, so its log holds
// just the changes a test makes. The last test gives the same tree to a TreeGrid as model,
// renderer and editor factory, and looks for icon colours in the painted image.
struct Item
{
    std::string name;
    gui::wx::Icon icon;
    gui::wx::Icon openIcon;
};

struct ItemTraits : FieldTraits<Item>
{
};

using ItemNode = TTreeModelValueNode<Item>;

class ItemTree : public TTreeModel<ItemNode, ItemTraits>
{
public:
    ItemTree()
    {
        auto& name = columns_.addField("Name");
        name.showsIcon = true;
        name.displayText = [](const Item& i, const ModelIndex&) { return String(i.name.c_str()); };
        name.getters[RoleIcon] = [](const Item& i, const ModelIndex&) { return Variant(i.icon); };
        name.getters[RoleStateIcon] = [](const Item& i, const ModelIndex&) { return Variant(i.openIcon); };
        auto& flagged = columns_.addField("Flagged");
        flagged.flags = ItemDisabled;
        auto& custom = columns_.addField("Custom");
        // The getter is asked per item; the two values differ by name so that FlagsAndColours can
        // tell which row's item it was given.
        custom.flagsGetter = [](const Item& i) { return i.name == "a" ? 0x21u : 0x01u; };
    }

    /// A node named name appended under parent (the root for null), announced.
    ItemNode* add(ItemNode* parent, const std::string& name)
    {
        NodePtr node(new ItemNode(Item { name, {}, {} }));
        appendNode(node, parent);
        return node.get();
    }
    ItemNode* find(const std::string& name) const { return find(root_.get(), name); }

    /// "a(a1,a2(a21)),b" from the root down.
    std::string shape(const ItemNode* node = nullptr) const
    {
        const ItemNode* n = node ? node : root_.get();
        std::string out;
        for (const NodePtr& c : n->children) {
            if (!out.empty())
                out += ",";
            out += c->value.name;
            if (!c->children.empty())
                out += "(" + shape(c.get()) + ")";
        }
        return out;
    }

private:
    // Depth first: a child is compared, then its whole subtree is searched, before the next
    // sibling. The start node itself is not compared, and the first match wins, so names in a test
    // tree have to be unique. Returns null when nothing matches.
    static ItemNode* find(ItemNode* n, const std::string& name)
    {
        for (const NodePtr& c : n->children) {
            if (c->value.name == name)
                return c.get();
            if (ItemNode* below = find(c.get(), name))
                return below;
        }
        return nullptr;
    }
};

/// a(a1, a2(a21)), b, c
RefCountedGuardedPtr<ItemTree> sampleTree()
{
    RefCountedGuardedPtr<ItemTree> tree(new ItemTree);
    // The expected signal texts count from these rows: a, b and c are 0, 1 and 2 at the top, a1
    // and a2 are 0 and 1 below a.
    ItemNode* a = tree->add(nullptr, "a");
    tree->add(a, "a1");
    ItemNode* a2 = tree->add(a, "a2");
    tree->add(a2, "a21");
    tree->add(nullptr, "b");
    tree->add(nullptr, "c");
    return tree;
}

/// Every signal of the model as text, the index given by its node's name.
struct Recorder
{
    // The slots capture this, so a Recorder must stay where it is once connected; a copy would not
    // be the one that logs.
    explicit Recorder(ItemTree& tree)
        : model(tree)
    {
        // The name is looked up while the signal runs, so a parent must already be resolvable when
        // its rows are announced; "?" in the log means it was not.
        auto name = [this](const ModelIndex& parent) {
            if (!parent.isValid())
                return std::string("root");
            ItemNode* n = model.valueAt(parent);
            return n ? n->value.name : std::string("?");
        };
        tree.rowsInserted.connect(nullptr, [this, name](const ModelIndex& p, int first, int last) {
            log.push_back("ins " + name(p) + " " + std::to_string(first) + "-" + std::to_string(last));
        });
        tree.rowsRemoved.connect(nullptr, [this, name](const ModelIndex& p, int first, int last) {
            log.push_back("del " + name(p) + " " + std::to_string(first) + "-" + std::to_string(last));
        });
        tree.dataChanged.connect(nullptr, [this](const ModelSelection& cells) {
            log.push_back(cells.isEmpty() ? "all changed" : "changed " + std::to_string(cells.size()));
        });
    }
    ItemTree& model;
    std::vector<std::string> log;
};

TEST(TreeModel, InsertedNodesAnnounceTheirDescendantsPreOrder)
{
    auto tree = sampleTree();
    Recorder r(*tree);
    ItemTree::NodePtr x(new ItemNode(Item { "x", {}, {} }));
    ItemTree::NodePtr x2(new ItemNode(Item { "x2", {}, {} }));
    // With a null model the subtree is put together silently; nothing is announced until its top
    // node joins the tree.
    x->appendChild(ItemTree::NodePtr(new ItemNode(Item { "x1", {}, {} })), nullptr);
    x->appendChild(x2, nullptr);
    x2->appendChild(ItemTree::NodePtr(new ItemNode(Item { "x21", {}, {} })), nullptr);
    tree->appendNode(x, tree->find("b"));
    // One entry per parent, parents before children: b gets x, x gets x1 and x2 as one range 0-1,
    // then x2 gets x21. The final change signal has an empty selection.
    EXPECT_EQ(r.log, (std::vector<std::string> { "ins b 0-0", "ins x 0-1", "ins x2 0-0", "all changed" }));
    EXPECT_EQ(tree->shape(), "a(a1,a2(a21)),b(x(x1,x2(x21))),c");
    // a position past the end, or a negative one, appends
    r.log.clear();
    // b holds only x here, so 9 is cut to row 1 and y lands there; -3 then appends z at row 2, and
    // 0 puts w in front.
    tree->find("b")->insertChild(9, ItemTree::NodePtr(new ItemNode(Item { "y", {}, {} })), tree.get());
    tree->find("b")->insertChild(-3, ItemTree::NodePtr(new ItemNode(Item { "z", {}, {} })), tree.get());
    tree->find("b")->insertChild(0, ItemTree::NodePtr(new ItemNode(Item { "w", {}, {} })), tree.get());
    EXPECT_EQ(r.log, (std::vector<std::string> { "ins b 1-1", "ins b 2-2", "ins b 0-0" }));
    EXPECT_EQ(tree->shape(tree->find("b")), "w,x(x1,x2(x21)),y,z");
}

TEST(TreeModel, IndexesFollowTheTreeConvention)
{
    auto tree = sampleTree();
    for (const char* name : { "a", "a1", "a2", "a21", "b", "c" }) {
        SCOPED_TRACE(name);
        ItemNode* n = tree->find(name);
        // An index carries its row and its parent's node, not its own: a21 is row 0 with node a2,
        // and a top-level row has a null node.
        const ModelIndex i = tree->indexOf(n);
        EXPECT_EQ(tree->valueAt(i), n);
        EXPECT_EQ(tree->text(i, RoleDisplay), String(name));
        const ModelIndex p = tree->parent(i);
        EXPECT_EQ(tree->valueAt(p), n->parent == tree->root().get() ? nullptr : n->parent);
        EXPECT_EQ(tree->index(i.row(), 0, p), i);
        EXPECT_EQ(tree->rowCount(i), static_cast<int>(n->children.size()));
        EXPECT_EQ(tree->hasChildren(i), !n->children.empty());
    }
    EXPECT_EQ(tree->rowCount(), 3);
    EXPECT_FALSE(tree->indexOf(tree->root().get()).isValid());
    EXPECT_EQ(tree->indexOf(tree->find("a")), ModelIndex(0, 0, nullptr));
    EXPECT_EQ(tree->indexOf(tree->find("a21")), ModelIndex(0, 0, tree->find("a2")));
    // rows outside the children and nodes of another type refer to nothing
    const struct
    {
        const char* name;
        // a has two children, so rows 0 and 1 exist and 2 is the first past them; the last entry
        // names a parent that is no ItemNode, which the model has to notice before it looks for
        // children.
        ModelIndex index;
    } nothing[] = {
        { "a negative row", ModelIndex(-1, 0, tree->find("a")) },
        { "a row past the children", ModelIndex(2, 0, tree->find("a")) },
        { "a top-level row past the end", ModelIndex(3, 0) },
        { "a node of another type", ModelIndex(0, 0, new ModelPrivate) },
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree->valueAt(c.index), nullptr);
        EXPECT_EQ(tree->rowCount(c.index), 0);
        EXPECT_EQ(tree->flags(c.index), 0u);
        EXPECT_TRUE(tree->text(c.index, RoleDisplay).empty());
        EXPECT_FALSE(tree->parent(c.index).isValid());
        ModelColour colour;
        EXPECT_FALSE(tree->colour(c.index, RoleBackgroundColour, colour));
    }
}

TEST(TreeModel, MovingNodes)
{
    struct Case
    {
        const char* name;
        // 0 puts the nodes before the target, 1 after it and 2 inside it; 7 is expected to act as
        // 0.
        int action;
        const char* target; ///< null: an index that refers to no node
        std::vector<const char*> selection;
        bool result;
        const char* shape;
        // Dropping a2 and a21 on c moves a2 alone, since a21 travels inside it; the order in which
        // the two are listed makes no difference.
        std::vector<const char*> moved;
    };
    const char* unchanged = "a(a1,a2(a21)),b,c";
    const Case cases[] = {
        { "into its own descendant", 2, "a21", { "a" }, false, unchanged, {} },
        { "onto itself", 0, "a", { "a" }, false, unchanged, {} },
        { "a parent with its child moves the parent only", 2, "c", { "a2", "a21" }, true,
            "a(a1),b,c(a2(a21))", { "a2" } },
        { "the child listed first", 2, "c", { "a21", "a2" }, true, "a(a1),b,c(a2(a21))", { "a2" } },
        { "before the target", 0, "a1", { "c" }, true, "a(c,a1,a2(a21)),b", { "c" } },
        { "another action acts as before", 7, "a1", { "c" }, true, "a(c,a1,a2(a21)),b", { "c" } },
        { "after a target with a next sibling", 1, "a1", { "c" }, true, "a(a1,c,a2(a21)),b", { "c" } },
        { "after the last child appends to its parent", 1, "a2", { "c", "b" }, true, "a(a1,a2(a21),c,b)",
            { "c", "b" } },
        { "several keep their order", 0, "a1", { "b", "c" }, true, "a(b,c,a1,a2(a21))", { "b", "c" } },
        { "into a leaf", 2, "b", { "c" }, true, "a(a1,a2(a21)),b(c)", { "c" } },
        { "no target node", 2, nullptr, { "c" }, false, unchanged, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tree = sampleTree();
        ModelSelection items;
        for (const char* name : c.selection)
            items.add(tree->indexOf(tree->find(name)));
        const ModelIndex target = c.target ? tree->indexOf(tree->find(c.target)) : ModelIndex(5, 0);
        ModelSelection out;
        // A stale entry is put in first: on success the size check below proves that the output
        // was replaced, not added to.
        out.add(ModelIndex(9, 9));
        EXPECT_EQ(tree->dropSelection(c.action, target, items, &out), c.result);
        EXPECT_EQ(tree->shape(), c.shape);
        if (!c.result)
            continue;
        ASSERT_EQ(out.size(), static_cast<int>(c.moved.size()));
        for (int i = 0; i < out.size(); ++i)
            EXPECT_EQ(tree->valueAt(out.at(i)), tree->find(c.moved[static_cast<std::size_t>(i)]));
    }
}

TEST(TreeModel, MovesAreAnnouncedAsRemovalAndInsertion)
{
    auto tree = sampleTree();
    Recorder r(*tree);
    ModelSelection items(tree->indexOf(tree->find("a2")));
    ASSERT_TRUE(tree->dropSelection(0, tree->indexOf(tree->find("b")), items, nullptr));
    // a2 leaves row 1 of a and takes b's row 1 at the top, pushing b to 2; its child a21 is then
    // announced under a2.
    EXPECT_EQ(r.log, (std::vector<std::string> { "del a 1-1", "ins root 1-1", "ins a2 0-0", "all changed" }));
}

TEST(TreeModel, RemovingASelection)
{
    auto tree = sampleTree();
    Recorder r(*tree);
    ModelSelection items;
    items.add(tree->indexOf(tree->find("a1")));
    items.add(tree->indexOf(tree->find("c")));
    // No node is at row 7; the entry is skipped and the call still succeeds.
    items.add(ModelIndex(7, 0));
    // This reference keeps a1 alive once the tree has let go of it; its parent is read below.
    ItemTree::NodePtr a1(tree->find("a1"));
    EXPECT_TRUE(tree->removeSelection(items));
    EXPECT_EQ(tree->shape(), "a(a2(a21)),b");
    EXPECT_EQ(r.log, (std::vector<std::string> { "del a 0-0", "del root 2-2" }));
    EXPECT_EQ(a1->parent, nullptr);
    // a node that its parent does not hold is left alone
    tree->detachNode(a1.get());
    EXPECT_EQ(r.log.size(), 2u);
}

TEST(TreeModel, DepthFirstWalk)
{
    auto tree = sampleTree();
    std::vector<std::string> order;
    // nextNode goes to the first child, else to the next sibling, else to the next sibling of the
    // nearest ancestor that has one: from a21 it climbs past a2 and a to b. The walk is not
    // bounded by a's subtree and ends with null after c.
    for (ItemNode* n = tree->find("a"); n; n = ItemTree::nextNode(n))
        order.push_back(n->value.name);
    EXPECT_EQ(order, (std::vector<std::string> { "a", "a1", "a2", "a21", "b", "c" }));
}

TEST(TreeModel, FlagsAndColours)
{
    auto tree = sampleTree();
    const ModelIndex a = tree->indexOf(tree->find("a"));
    const ModelIndex b = tree->indexOf(tree->find("b"));
    auto at = [](ModelIndex i, int column) {
        i.setColumn(column);
        return i;
    };
    EXPECT_EQ(tree->flags(a), ItemPlain);
    EXPECT_EQ(tree->flags(at(a, 1)), ItemPlain | ItemDisabled);
    EXPECT_EQ(tree->flags(at(a, 2)), 0x21u);
    EXPECT_EQ(tree->flags(at(b, 2)), 0x01u);
    EXPECT_EQ(tree->flags(at(a, 5)), ItemPlain);
    EXPECT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(tree->columnTitle(1), String("Flagged"));
    EXPECT_TRUE(tree->columnTitle(3).empty());

    // the row colour fills the background of flagged columns once it is set
    ModelColour colour;
    EXPECT_FALSE(tree->colour(at(a, 1), RoleBackgroundColour, colour));
    tree->columns().setFlaggedBackground([](ModelColour& out) {
        out = { 10, 20, 30, 255 };
        return true;
    });
    EXPECT_TRUE(tree->colour(at(a, 1), RoleBackgroundColour, colour));
    EXPECT_EQ(colour, (ModelColour { 10, 20, 30, 255 }));
    // Column 0 has no ItemDisabled flag, so it gets no fill; the text role is not covered either.
    EXPECT_FALSE(tree->colour(a, RoleBackgroundColour, colour));
    EXPECT_FALSE(tree->colour(at(a, 1), RoleTextColour, colour));
}

wxBitmap solid(const wxColour& colour)
{
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap is taken out of the dc before it is returned; on some platforms wx cannot use a
    // bitmap that is still selected.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

/// Whether the grid's cell shows the colour somewhere.
bool cellShows(gui::wx::AbstractTreeGrid& grid, int row, const wxColour& colour)
{
    const wxImage image = grid.bufferImage().ConvertToImage();
    const wxRect cell = grid.cellRect(row, 0);
    // wxRect's right and bottom are the last pixels inside, so < leaves out the outermost line;
    // the image size is a second limit for cells that reach past the buffer. A single pixel with
    // exactly the three colour values is enough.
    for (int y = cell.y; y < cell.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = cell.x; x < cell.GetRight() && x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
                && image.GetBlue(x, y) == colour.Blue())
                return true;
    return false;
}

TEST(TreeModel, AnExpandedRowShowsTheStateIcon)
{
    auto tree = sampleTree();
    // The window goes before the model, at once: a window left for a later loop pass would paint
    // with the model gone.
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "tree model", wxPoint(40, 40)));
    auto* grid = new gui::wx::TreeGrid(frame.get(), wxHSCROLL | wxVSCROLL);
    frame->SetClientSize(wxSize(240, 160));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    const wxColour closed(200, 30, 30);
    const wxColour open(30, 30, 200);
    for (const char* name : { "a", "a1", "a2", "a21", "b", "c" }) {
        // Every node gets both icons, so a missing colour later comes from the row's state and not
        // from an absent icon.
        tree->find(name)->value.icon = gui::wx::Icon::fixed(solid(closed));
        tree->find(name)->value.openIcon = gui::wx::Icon::fixed(solid(open));
    }
    grid->setModel(tree.get());
    grid->setRenderer(tree.get());
    grid->setEditorFactory(tree.get());
    grid->relayout();
    grid->Refresh();
    grid->Update();
    qor::testing::pumpFor(50);
    EXPECT_TRUE(cellShows(*grid, 0, closed));
    EXPECT_FALSE(cellShows(*grid, 0, open));
    grid->setExpanded(grid->index(0, 0), true);
    grid->Refresh();
    grid->Update();
    qor::testing::pumpFor(50);
    // a2 stays closed, so opening a adds a1 and a2 but not a21: 3 + 2 rows.
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_TRUE(cellShows(*grid, 0, open));
    EXPECT_FALSE(cellShows(*grid, 0, closed));
    EXPECT_TRUE(cellShows(*grid, 1, closed)); // a1 has no children
    gui::wx::testing::saveScreenshot(frame.get(), "tree-model-state-icon");
    // the model makes no editors of its own
    EXPECT_EQ(tree->createEditor(grid, tree.get(), grid->index(0, 0), EditorAlignment(), grid), nullptr);
}

} // namespace
} // namespace vork
