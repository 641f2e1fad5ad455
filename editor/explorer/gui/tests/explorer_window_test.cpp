// The explorer window on a DBC database: the split and its stored width, the branches listed, a
// rename through the view data updating tree item and list row in place, the tree state kept across
// windows, and the owner colours and focus cell of the list as a person sees them.
#include "editor/explorer/gui/explorer_window.h"

#include "editor/adapters/message_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/gui/drag_drop.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The tests lean on small facts in this database. M3 has the lowest identifier (100) but comes
// last, so a list showing M1, M2, M3 is not in identifier order. N1 sends M1 and M3 and receives
// S2 of M2, which gives its tree item both kinds of children. The Levels table is there for the
// value description test, which needs a list that is not empty.
constexpr char kWindowBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 512 M2: 8 N2
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 100 M3: 4 N1
)";

// Shared base of the window tests: it opens kWindowBody as the document, puts explorer windows on
// it and keeps their frames. Tests that make frames of their own add them to the same vector, so
// that TearDown closes them too.
class ExplorerWindowTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The pane width and the tree state are stored outside the windows, so values left by an
        // earlier test would shape the next window. Both are set to known values before anything
        // is opened: 200 pixels, and no remembered branch.
        SetExplorerSplitterWidth(200);
        WriteAppProfileString("Explorer", "TreeState", "");
        OpenBody(kWindowBody, "window.dbc");
    }
    void TearDown() override
    {
        // The windows were made on the fixture's document, so they have to be gone before the base
        // class takes its things down.
        CloseFrames();
        ViewFixture::TearDown();
    }
    // Makes a frame with an explorer in it, waits until it is on the screen and returns the
    // explorer. The frame owns the window, so the reference holds until CloseFrames. The new frame
    // is frames.back(), which the tests use for screenshots and for resizing.
    VSgbExplorerWindow& OpenExplorer()
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(ExplorerTitle()), wxPoint(30, 30), wxSize(640, 360));
        auto* window = static_cast<VSgbExplorerWindow*>(CreateExplorerWindow(frame, *document));
        frame->Show();
        qor::testing::pumpUntil([window] { return window->IsShownOnScreen(); });
        // Being on the screen does not mean that sizes have settled. The extra layout and the
        // short run of the event loop let the splitter and the list take their final sizes, which
        // several tests read right after this call.
        frame->Layout();
        qor::testing::pumpFor(50);
        frames.push_back(frame);
        return *window;
    }
    // Destroy only schedules a frame for deletion; the event loop deletes it later. The wait makes
    // sure the windows are really gone on return, so that a test may read what they stored on
    // closing or open another document.
    void CloseFrames()
    {
        for (wxFrame* frame : frames)
            frame->Destroy();
        qor::testing::pumpUntil([this] {
            // The lookup compares pointers and does not follow them, so it also works for a frame
            // that is already deleted.
            for (wxFrame* frame : frames)
                if (wxTopLevelWindows.Find(frame))
                    return false;
            return true;
        });
        frames.clear();
    }
    // Looks among the direct children of one item for the object with this name. It compares the
    // object's own name and not the text the tree shows, so it still finds an item whose text
    // holds more than the name. Items without view data are passed over, and the answer is null
    // when nothing matches.
    static VSgbTreeItem ItemNamed(VSgbExplTreeView& tree, VSgbTreeItem parent, const std::string& name)
    {
        for (VSgbTreeItem child : tree.Children(parent))
            if (VSgbViewDataRoot* data = tree.GetData(child); data && data->GetData().GetName() == name)
                return child;
        return nullptr;
    }

    // Open frames, oldest first. The pointers do not own anything: the toolkit deletes the frames
    // after Destroy, and CloseFrames empties the vector afterwards.
    std::vector<wxFrame*> frames;
};

// Children are put in order wherever the first disorder is, at the start as at the end, two as
// well as many; equal ones (by the first letter here) keep the order they had.
TEST(ExplorerTreeSort, ChildrenOutOfOrderAnywhereAreSorted)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sort");
    // The tree is a child of the frame and goes with it, so one Destroy at the end of the test is
    // enough. The frame is not shown, as sorting needs no painting.
    auto* tree = new VSgbExplTreeView(frame);
    // Only the sign of the difference counts: "A" against "C" gives -2, so A goes first, while
    // "b2" against "b1" gives 0 and makes the two equal.
    const auto byFirstLetter = [tree](VSgbTreeItem a, VSgbTreeItem b) { return tree->GetText(a)[0] - tree->GetText(b)[0]; };
    // The mixed row shows why names carry a digit: from b2, a1, b1, a2, c1 the result must have b2
    // before b1, since they are equal by letter and b2 came first. A sort by the whole name would
    // swap them. The long row has 21 children, of which 20 are equal and in falling name order,
    // and only z has to move.
    const struct
    {
        std::vector<std::string> names;
        std::vector<std::string> sorted;
    } cases[] = {
        { { "B", "A", "C" }, { "A", "B", "C" } },
        { { "A", "C", "B" }, { "A", "B", "C" } },
        { { "A", "B", "C" }, { "A", "B", "C" } },
        { { "B", "A" }, { "A", "B" } },
        { { "A" }, { "A" } },
        { { "b2", "a1", "b1", "a2", "c1" }, { "a1", "a2", "b2", "b1", "c1" } },
        { { "c2", "c1", "b2", "b1" }, { "b2", "b1", "c2", "c1" } },
        // enough children for the sort to split them, not only to insert them one by one
        { { "z", "a20", "a19", "a18", "a17", "a16", "a15", "a14", "a13", "a12", "a11", "a10", "a09", "a08", "a07",
              "a06", "a05", "a04", "a03", "a02", "a01" },
            { "a20", "a19", "a18", "a17", "a16", "a15", "a14", "a13", "a12", "a11", "a10", "a09", "a08", "a07",
                "a06", "a05", "a04", "a03", "a02", "a01", "z" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        // One tree serves all cases, so it is emptied first; children left from the previous case
        // would be sorted along with the new ones.
        tree->DeleteAll();
        for (const std::string& name : c.names)
            tree->Insert(nullptr, VSgbTreeItems::Last(), name, 0, 0);
        // A null parent means the top level, here as in Insert and Children.
        tree->SortChildren(nullptr, byFirstLetter);
        std::vector<std::string> sorted;
        for (VSgbTreeItem child : tree->Children(nullptr))
            sorted.push_back(tree->GetText(child));
        EXPECT_EQ(sorted, c.sorted);
    }
    frame->Destroy();
}

// One renamed child of many (out of place at the start, in the middle, at the end) is put in its place
// with a few comparisons per child, not a full sort's; equal children keep their order.
TEST(ExplorerTreeSort, OneChildOutOfPlaceIsMovedWithFewComparisons)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "sort");
    auto* tree = new VSgbExplTreeView(frame);
    long comparisons = 0;
    // Names "name#n": ordered by name only, so the numbers show the order among equals.
    const auto byName = [tree, &comparisons](VSgbTreeItem a, VSgbTreeItem b) {
        ++comparisons;
        const std::string left = tree->GetText(a);
        const std::string right = tree->GetText(b);
        // Compares what stands before the '#': "m00600#600" and "m00600#601" both give "m00600"
        // and are equal, so their order after the sort shows whether equal children kept their
        // places.
        return left.substr(0, left.find('#')).compare(right.substr(0, right.find('#')));
    };
    constexpr int kChildren = 2000;
    // Halving and doubling rounds down to an even number, so neighbours share a name: 600 gives
    // "m00600#600" and 601 gives "m00600#601". The five digits with leading zeros make text order
    // the same as number order.
    const auto nameOf = [](int i) {
        char text[32];
        std::snprintf(text, sizeof text, "m%05d#%d", i / 2 * 2, i);
        return std::string(text);
    };
    for (const int moved : { 0, kChildren / 2, kChildren - 1 }) {
        // The three new names belong before all others, after all others, and level with a pair in
        // the middle. The last is "m00600#600x", whose compared part is "m00600". Where it lands
        // among its equals depends on where it started: a child moved from place 0 goes before 600
        // and 601, one from place 1000 or 1999 goes after them.
        for (const std::string& renamed : { std::string("a#x"), std::string("z#x"), nameOf(600) + "x" }) {
            SCOPED_TRACE(std::to_string(moved) + " renamed " + renamed);
            tree->DeleteAll();
            std::vector<std::string> expected;
            for (int i = 0; i < kChildren; ++i) {
                const std::string name = i == moved ? renamed : nameOf(i);
                tree->Insert(nullptr, VSgbTreeItems::Last(), name, 0, 0);
                expected.push_back(name);
            }
            // The standard sort wants a yes or no for "less", not the three-way result the tree
            // takes, so the same key is compared a second way here. This one does not count
            // comparisons.
            const auto byKey = [](const std::string& a, const std::string& b) {
                return a.substr(0, a.find('#')) < b.substr(0, b.find('#'));
            };
            // A stable sort of the plain names serves as the model. It starts from the same order
            // as the tree, so equal names must come out in the same order too.
            std::stable_sort(expected.begin(), expected.end(), byKey);
            // All nine runs share the counter, so it starts again from zero just before the sort
            // that is measured.
            comparisons = 0;
            tree->SortChildren(nullptr, byName);
            std::vector<std::string> sorted;
            for (VSgbTreeItem child : tree->Children(nullptr))
                sorted.push_back(tree->GetText(child));
            EXPECT_EQ(sorted, expected);
            // For 2000 children the limit is 6000 comparisons. A full comparison sort needs
            // roughly 2000 times 11, about 20000, so it would fail here, while one pass over the
            // neighbours plus a search for the new place stays well below.
            EXPECT_LE(comparisons, 3L * kChildren);
        }
    }
    frame->Destroy();
}

// A cut item is drawn in the grey of disabled text until it is marked back; its siblings stay as they were.
TEST(ExplorerTreeCut, ACutItemIsGreyUntilItIsMarkedBack)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "cut");
    auto* tree = new VSgbExplTreeView(frame);
    VSgbTreeItem cut = tree->Insert(nullptr, VSgbTreeItems::Last(), "cut", 0, 0);
    VSgbTreeItem kept = tree->Insert(nullptr, VSgbTreeItems::Last(), "kept", 0, 0);
    // The grey depends on the desktop theme, so it is asked from the system and not written as a
    // fixed colour.
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    EXPECT_FALSE(tree->IsCut(cut));
    tree->SetCut(cut, true);
    EXPECT_TRUE(tree->IsCut(cut));
    EXPECT_EQ(tree->GetItemTextColour(wxTreeItemId(cut)), grey);
    EXPECT_FALSE(tree->IsCut(kept));
    EXPECT_NE(tree->GetItemTextColour(wxTreeItemId(kept)), grey);
    // No item is not cut; the question must be answered without an item behind it.
    EXPECT_FALSE(tree->IsCut(nullptr));
    tree->SetCut(cut, false);
    EXPECT_FALSE(tree->IsCut(cut));
    frame->Destroy();
}

// A null item (no item) has no image, parent, sibling or expansion, and a text change on it does
// nothing; a top-level item's parent is none either.
TEST(ExplorerTreeNullItem, NoItemAnswersNothing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "null");
    auto* tree = new VSgbExplTreeView(frame);
    // The two numbers are the picture indexes for normal and selected. They differ, so that an
    // answer with the wrong one of the two shows.
    VSgbTreeItem top = tree->Insert(nullptr, VSgbTreeItems::Last(), "top", 3, 4);
    VSgbTreeItem below = tree->Insert(top, VSgbTreeItems::Last(), "below", 3, 4);
    EXPECT_EQ(tree->GetImage(nullptr, false), -1);
    EXPECT_EQ(tree->GetImage(nullptr, true), -1);
    EXPECT_EQ(tree->GetImage(top, false), 3);
    EXPECT_EQ(tree->Parent(nullptr), nullptr);
    // Null stands for the level above the top in both directions: Children(nullptr) lists the
    // top-level items, and their Parent is null again. Code that walks up the tree can therefore
    // stop at null.
    EXPECT_EQ(tree->Parent(top), nullptr);
    EXPECT_EQ(tree->Parent(below), top);
    EXPECT_EQ(tree->NextSibling(nullptr), nullptr);
    tree->Expand(top, true);
    EXPECT_TRUE(tree->IsExpanded(top));
    EXPECT_FALSE(tree->IsExpanded(nullptr));
    // Changing the text of no item must neither fail nor reach another item, so the text of a real
    // one is read back afterwards.
    tree->SetText(nullptr, "none");
    EXPECT_EQ(tree->GetText(top), "top");
    frame->Destroy();
}

// The tree's width is kept for the next window whenever it changes, but a tree pressed to nothing
// keeps the width it had.
TEST(ExplorerTreeWidth, EveryWidthButNoneIsKeptForTheNextWindow)
{
    // This test runs without the fixture, which would reset the setting, so it remembers the width
    // stored before and puts it back at the end.
    const int stored = GetExplorerSplitterWidth();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "width");
    auto* tree = new VSgbExplTreeView(frame);
    // The size event is sent by hand, so the tree's handler has run when this returns, without a
    // shown frame or a turn of the event loop.
    const auto resize = [tree](int width) {
        tree->SetSize(width, 100);
        wxSizeEvent event(tree->GetSize(), tree->GetId());
        event.SetEventObject(tree);
        tree->HandleWindowEvent(event);
    };
    // The value 150 differs from both widths tried below. After width 0 it must still be stored;
    // after width 90 it must be replaced.
    SetExplorerSplitterWidth(150);
    resize(0);
    EXPECT_EQ(tree->GetSize().x, 0);
    EXPECT_EQ(GetExplorerSplitterWidth(), 150);
    resize(90);
    EXPECT_EQ(GetExplorerSplitterWidth(), 90);
    frame->Destroy();
    // Put back after the last resize, since a resize of the tree writes the setting itself.
    SetExplorerSplitterWidth(stored);
}

// The toolkit's tree puts an item first, last or after its sibling as the tree in memory does.
TEST(ExplorerTreeInsert, AnItemGoesFirstLastOrAfterItsSibling)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "insert");
    auto* tree = new VSgbExplTreeView(frame);
    // The second argument says where the item goes: First, Last, or a sibling to stand behind. The
    // steps give b, then a b, then a b c, then a a2 b c. Adding b before a matters, as First would
    // otherwise look the same as Last.
    VSgbTreeItem b = tree->Insert(nullptr, VSgbTreeItems::Last(), "b", 0, 0);
    VSgbTreeItem a = tree->Insert(nullptr, VSgbTreeItems::First(), "a", 0, 0);
    tree->Insert(nullptr, VSgbTreeItems::Last(), "c", 0, 0);
    tree->Insert(nullptr, a, "a2", 0, 0);
    // First is used twice under the same parent: b1 goes in, then b0 goes in front of it. If First
    // meant Last for a parent that has children, the order would be b1, b0.
    tree->Insert(b, VSgbTreeItems::First(), "b1", 0, 0);
    tree->Insert(b, VSgbTreeItems::First(), "b0", 0, 0);
    std::vector<std::string> top;
    for (VSgbTreeItem child : tree->Children(nullptr))
        top.push_back(tree->GetText(child));
    EXPECT_EQ(top, (std::vector<std::string> { "a", "a2", "b", "c" }));
    std::vector<std::string> below;
    for (VSgbTreeItem child : tree->Children(b))
        below.push_back(tree->GetText(child));
    EXPECT_EQ(below, (std::vector<std::string> { "b0", "b1" }));
    frame->Destroy();
}

// A drop on the tree goes only where the drag went over first and onto an object: a drop without
// the drag-over, or on no object, does nothing, says nothing and reports no effect.
TEST_F(ExplorerWindowTest, ADropOnTheTreeNeedsTheDragOverAndAnObject)
{
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbExplTreeView& tree = window.TreeView();
    // The branch item is converted to the toolkit's own item type, as the rectangle is asked from
    // the toolkit's side of the tree.
    const wxTreeItemId messages(window.Tree().BranchItem(VSgbExplBranch::Messages));
    wxRect bounds;
    ASSERT_TRUE(tree.GetBoundingRect(messages, bounds, true));
    // Positions are in screen coordinates, as the drag state carries them. The rectangle covers
    // the text alone, so its middle is surely on the item and not on the free space behind it.
    const wxPoint onMessages = tree.ClientToScreen(wxPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
    const wxPoint onNothing = tree.ClientToScreen(wxPoint(tree.GetClientSize().x - 3, tree.GetClientSize().y - 3));
    // The cases mean something only if one point hits an object and the other hits none, so both
    // are checked before any event is sent. The second point is 3 pixels inside the bottom right
    // corner.
    ASSERT_NE(tree.HitTestViewData(tree.ScreenToClient(onMessages)), nullptr);
    ASSERT_EQ(tree.HitTestViewData(tree.ScreenToClient(onNothing)), nullptr);
    VSgbClipboardManager& clipboard = TheClipboardManager();
    const struct
    {
        const char* name;
        bool dragOver;
        bool onObject;
        bool dropped;
    } cases[] = {
        { "drag-over, then onto the message list", true, true, true },
        { "no drag-over, onto the message list", false, true, false },
        { "drag-over, then onto no object", true, false, false },
    };
    // Ctrl held: a message dropped on its own branch is copied
    wxUIActionSimulator keys;
    // The key is pressed in the system and not in an event, so the press arrives some time later.
    // The wait ends when the toolkit reports Ctrl as held; a drag sent earlier could still be
    // taken for one without Ctrl.
    keys.KeyDown(WXK_CONTROL);
    ASSERT_TRUE(qor::testing::pumpUntil([] { return wxGetKeyState(WXK_CONTROL); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewMessage m1(*db().FindMessage("M1"), *document, 30);
        // The drag list belongs to the shared clipboard manager, so it is emptied before a case
        // fills it. It is emptied again at the end of the pass, while m1, a local of the loop
        // body, still exists.
        clipboard.ClearDragList();
        clipboard.DragList().AddObject(&m1);
        vork::gui::wx::DragState state;
        state.position = c.onObject ? onMessages : onNothing;
        wxDragResult queried = wxDragNone;
        if (c.dragOver) {
            // The drag-over does two things the drop depends on: it marks the drag as seen in the
            // clipboard manager, and it settles the effect, which is kept to compare with the
            // drop's answer.
            vork::gui::wx::DragDropEvent query(vork::gui::wx::EVT_DRAG_QUERY, &state);
            tree.GetEventHandler()->ProcessEvent(query);
            ASSERT_TRUE(clipboard.IsDragOverSeen());
            queried = query.getResult();
        }
        // The counts are taken anew in each case, because the first one really adds a message: the
        // database goes from 3 to 4, and the refused drops start from 4.
        const std::size_t messagesBefore = db().GetMessageList().size();
        const std::size_t stepsBefore = UndoSteps();
        const std::size_t textsBefore = ui.texts().size();
        vork::gui::wx::DragDropEvent drop(vork::gui::wx::EVT_DRAG_DROP, &state);
        tree.GetEventHandler()->ProcessEvent(drop);
        if (c.dropped) {
            // a paste that went through tells the source what the drag-over promised
            EXPECT_EQ(drop.getResult(), wxDragCopy);
            EXPECT_EQ(drop.getResult(), queried);
        } else {
            EXPECT_EQ(drop.getResult(), wxDragNone);
        }
        EXPECT_EQ(db().GetMessageList().size(), messagesBefore + (c.dropped ? 1 : 0));
        EXPECT_EQ(UndoSteps(), stepsBefore + (c.dropped ? 1 : 0));
        EXPECT_EQ(ui.texts().size(), textsBefore) << ::testing::PrintToString(ui.texts());
        // A drop that went through uses up the drag list; a refused one leaves the dragged object
        // in it.
        EXPECT_EQ(clipboard.DragList().IsEmpty(), c.dropped);
        clipboard.ClearDragList();
    }
    // The simulated key stays down for the whole system until it is released, so tests that follow
    // would otherwise run with Ctrl held.
    keys.KeyUp(WXK_CONTROL);
    qor::testing::pumpUntil([] { return !wxGetKeyState(WXK_CONTROL); });
}

TEST_F(ExplorerWindowTest, TheTreePaneIsTwoHundredPixelsUntilAWidthIsStored)
{
    VSgbExplorerWindow& first = OpenExplorer();
    EXPECT_EQ(first.Splitter().GetSashPosition(), 200);
    EXPECT_EQ(first.TreeView().GetSize().x, 200);
    EXPECT_EQ(ExplorerTitle(), "Overall View");
    // Moving the sash resizes the tree pane, and that resize stores the width. The wait is for the
    // resize, as the setting is read directly after it.
    first.Splitter().SetSashPosition(260);
    qor::testing::pumpUntil([&first] { return first.TreeView().GetSize().x == 260; });
    EXPECT_EQ(GetExplorerSplitterWidth(), 260);
    // The first window is still open here, so the second one can have its 260 only from the stored
    // setting, written at the resize and not on closing.
    VSgbExplorerWindow& second = OpenExplorer();
    EXPECT_EQ(second.Splitter().GetSashPosition(), 260);
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-window");
}

// The tree pane can be dragged down to one pixel, not to nothing.
TEST_F(ExplorerWindowTest, TheTreePaneNarrowsToOnePixelAtTheLeast)
{
    VSgbExplorerWindow& window = OpenExplorer();
    // A splitter with a larger minimum pane size would answer with that minimum and not with the
    // width just set, so reading the position back shows the limit is no more than one pixel.
    for (const int width : { 1, 2, 3 }) {
        SCOPED_TRACE(width);
        window.Splitter().SetSashPosition(width);
        EXPECT_EQ(window.Splitter().GetSashPosition(), width);
    }
}

// the tree, the messages branch's list and the caption below them as the user sees them
TEST_F(ExplorerWindowTest, LayoutTable)
{
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbTreeItem messages = window.Tree().BranchItem(VSgbExplBranch::Messages);
    ASSERT_NE(messages, nullptr);
    // Selecting the branch fills the list and its caption, so the compared picture has content in
    // all parts of the window.
    window.TreeView().Select(messages);
    // The expected layout is a stored text table; a wanted change of the window's arrangement has
    // to be made in that file too.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frames.back(), QOR_TEST_DATA "/layouts/explorer_window.txt"));
}

// A window made but not shown, or one that opens while its frame is disabled (a sheet is open over
// the program), leaves the keyboard where it was; once shown, the keyboard works in its tree while
// the list is empty.
TEST_F(ExplorerWindowTest, TheKeyboardGoesOnlyToAShownWindowOfAnEnabledFrame)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(40, 40), wxSize(200, 100));
    // This text field in another frame holds the keyboard. If the new window takes the focus, the
    // field loses it, and that is what the cases look for.
    auto* keeper = new wxTextCtrl(other, wxID_ANY);
    frames.push_back(other);
    other->Show();
    qor::testing::pumpUntil([other] { return other->IsShownOnScreen(); });
    const struct
    {
        const char* name;
        bool shownDisabled;
    } cases[] = { { "a window not shown", false }, { "a window under a disabled frame", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is given back in each pass, as the frame of the pass before may have changed
        // it. The wait makes sure the case starts from a known state.
        keeper->SetFocus();
        ASSERT_TRUE(qor::testing::pumpUntil([keeper] { return wxWindow::FindFocus() == keeper; }));
        auto* frame = new wxFrame(nullptr, wxID_ANY, c.name, wxPoint(30, 30), wxSize(640, 360));
        frames.push_back(frame);
        wxWindow* window = CreateExplorerWindow(frame, *document);
        if (c.shownDisabled) {
            frame->Show();
            // Disabled straight after Show and before the event loop runs, so the call the
            // explorer posted for itself finds the frame disabled already.
            frame->Disable();
            ASSERT_TRUE(qor::testing::pumpUntil([window] { return window->IsShownOnScreen(); }));
        }
        // the window's own call after its making runs before this one
        bool after = false;
        frame->CallAfter([&after] { after = true; });
        ASSERT_TRUE(qor::testing::pumpUntil([&after] { return after; }));
        EXPECT_EQ(wxWindow::FindFocus(), keeper);
    }

    VSgbExplorerWindow& shown = OpenExplorer();
    ASSERT_TRUE(qor::testing::pumpUntil([&shown] {
        // The focus may sit on a child window inside the tree instead of the tree itself; both
        // count as the tree having the keyboard.
        wxWindow* focus = wxWindow::FindFocus();
        return focus == &shown.TreeView() || (focus && focus->GetParent() == &shown.TreeView());
    })) << "the tree, the list being empty";
}

// A window that opens on a branch with rows gives the keyboard to its list.
TEST_F(ExplorerWindowTest, TheKeyboardGoesToTheListWhenItHasRows)
{
    // Written before the window is made, as the state is read on opening. The same text is what a
    // window stores when the messages branch is selected and expanded.
    WriteAppProfileString("Explorer", "TreeState", "7,7,");
    VSgbExplorerWindow& window = OpenExplorer();
    ASSERT_EQ(window.TreeView().GetSelected(), window.Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_GT(window.ListView().GetItemCount(), 0);
    EXPECT_TRUE(qor::testing::pumpUntil([&window] {
        // The rows are painted and take keys in the list's viewport, so the focus is looked for
        // there or in a child of it, not on the list itself.
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == window.ListView().viewport() || focus->GetParent() == window.ListView().viewport());
    }));
}

// The Delete key takes the selected rows as the context menu's Delete does, and only where that
// command is enabled: in a read-only database the rows stay and nothing is said.
TEST_F(ExplorerWindowTest, TheDeleteKeyDeletesOnlyWhereDeleteIsEnabled)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        std::size_t messagesAfter;
    };
    const Case cases[] = {
        { "read-only", true, 3 },
        { "writable", false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous document is replaced below, so windows that show it are closed first. In
        // the first pass there are none yet.
        CloseFrames();
        // Whether a database is read-only is settled when it is opened. The switch is therefore
        // set before OpenBody and taken back directly after, so that the document keeps its state
        // while later ones open writable; the next line checks that it did.
        SetOpenDatabasesReadOnly(c.readOnly);
        OpenBody(kWindowBody, std::string(c.name) + ".dbc");
        SetOpenDatabasesReadOnly(false);
        ASSERT_EQ(document->IsReadOnly(), c.readOnly);
        VSgbExplorerWindow& window = OpenExplorer();
        window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
        qor::testing::pumpFor(20);
        VSgbExplListView& list = window.ListView();
        ASSERT_EQ(list.GetItemCount(), 3);
        // State and mask are both given: the mask names the bits to change, the state their new
        // values. Row 0 becomes the selected and the focused row.
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const std::size_t boxes = ui.boxes().size();
        // The key event goes straight to the viewport's handler, so the test does not depend on
        // which window the desktop gives the keyboard.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_DELETE;
        key.SetEventObject(list.viewport());
        list.viewport()->GetEventHandler()->ProcessEvent(key);
        qor::testing::pumpFor(20);
        EXPECT_EQ(db().GetMessageList().size(), c.messagesAfter);
        if (c.readOnly)
            EXPECT_EQ(ui.boxes().size(), boxes) << "nothing is said";
    }
}

// Ctrl+C copies the selected rows as the context menu's Copy does; where Copy is disabled (no row
// selected) it leaves what was copied before.
TEST_F(ExplorerWindowTest, CtrlCCopiesOnlyWhereCopyIsEnabled)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    qor::testing::pumpFor(20);
    VSgbExplListView& list = window.ListView();
    ASSERT_EQ(list.GetItemCount(), 3);
    VSgbClipboardManager& clipboard = TheClipboardManager();
    const auto pressCtrlC = [&list] {
        // A key-down event carries the upper-case letter and the Ctrl state apart from each other;
        // the control character would come only with a later character event.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'C';
        key.SetControlDown(true);
        key.SetEventObject(list.viewport());
        list.viewport()->GetEventHandler()->ProcessEvent(key);
        qor::testing::pumpFor(20);
    };
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pressCtrlC();
    ASSERT_EQ(clipboard.CopyList().Size(), 1u);
    EXPECT_EQ(clipboard.CopyList().At(0).GetData().GetName(), list.GetItemText(1, 0));
    // The mask holds only the selected bit, so the row keeps the focus. With a focused but
    // unselected row, Copy must still count as disabled.
    list.SetItemState(1, 0, LVIS_SELECTED);
    ASSERT_TRUE(list.SelectedRows().empty());
    pressCtrlC();
    // The size and the name are checked again: a copy of nothing would have emptied the list,
    // which is the loss this test guards against.
    ASSERT_EQ(clipboard.CopyList().Size(), 1u) << "a disabled Copy keeps the copied row";
    EXPECT_EQ(clipboard.CopyList().At(0).GetData().GetName(), list.GetItemText(1, 0));
    // The clipboard manager is shared with other tests, so the copied row is taken out before this
    // test's document goes.
    clipboard.ClearCopyList();
}

TEST_F(ExplorerWindowTest, TheMessagesBranchListsEveryMessageAndARenameStaysInPlace)
{
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbExplTreeView& tree = window.TreeView();
    VSgbTreeItem messages = window.Tree().BranchItem(VSgbExplBranch::Messages);
    ASSERT_NE(messages, nullptr);
    tree.Select(messages);
    qor::testing::pumpFor(20);
    VSgbExplListView& list = window.ListView();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "M1");
    EXPECT_EQ(list.GetItemText(2, 0), "M3");
    EXPECT_EQ(window.GetListCaption(), "3 Message(s)");

    VSgbTreeItem item = ItemNamed(tree, messages, "M3");
    ASSERT_NE(item, nullptr);
    // The row object is remembered by its address, so the end of the test can tell a row that was
    // updated from one that was removed and made anew.
    VSgbViewDataRoot* row = list.GetViewData(2);
    // The rename goes through a view data object of its own, not through the row or the tree item.
    // Both windows must therefore learn of it from the document.
    VSgbViewMessage view(*db().FindMessage("M3"), *document, 30);
    // A result type below 120 counts as success in these tests; the checks that follow would mean
    // nothing after a refused rename.
    ASSERT_LT(view.SetName("A0", true, nullptr).Type(), 120);
    qor::testing::pumpFor(20);
    // Tree and list react differently. In the tree the same item is moved from third to first, as
    // A0 sorts before M1. In the list the row stays at index 2 and only its text changes. Code
    // that holds items or rows over a rename relies on both.
    EXPECT_EQ(ItemNamed(tree, messages, "A0"), item);
    EXPECT_EQ(tree.FirstChild(messages), item) << "sorted first";
    EXPECT_EQ(tree.GetText(item), tree.GetData(item)->GetTreeText());
    EXPECT_EQ(list.GetViewData(2), row);
    EXPECT_EQ(list.GetItemText(2, 0), "A0");
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-messages");
}

// The network's own list painted in the window: each node row shows the node's attributes, and
// drawing it raises no assertion.
TEST_F(ExplorerWindowTest, ANetworksListShowsItsNodesAttributes)
{
    // N1 has a value for the attribute, and N2 falls back to the empty default, so one row must
    // show a text and the other nothing.
    OpenBody(R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "NodeLayerModules" STRING ;
BA_DEF_DEF_ "NodeLayerModules" "";
BA_ "NodeLayerModules" BU_ N1 "first.dll";
)",
        "network_window.dbc");
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbExplTreeView& tree = window.TreeView();
    VSgbTreeItem networks = window.Tree().BranchItem(VSgbExplBranch::Networks);
    ASSERT_NE(networks, nullptr);
    // The network item is fetched as the first child after expanding the branch, and selecting it
    // puts the list of its nodes beside the tree.
    tree.Expand(networks, true);
    VSgbTreeItem network = tree.FirstChild(networks);
    ASSERT_NE(network, nullptr);
    tree.Select(network);
    VSgbExplListView& list = window.ListView();
    ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetItemCount() == 2; }));
    // The column is looked up by its title, as the place of an attribute column depends on the
    // columns in front of it. The start value -1 remains if the attribute has no column.
    int modules = -1;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        if (list.GetColumnTitle(column) == "NodeLayerModules")
            modules = column;
    ASSERT_GE(modules, 0);
    // An assertion while drawing can show only if drawing takes place, so the list is marked for
    // repainting and painted at once, before the held assertions are asked for.
    list.Refresh();
    list.Update();
    qor::testing::pumpFor(30);
    EXPECT_FALSE(HasHeldAssertion());
    EXPECT_EQ(list.GetItemText(0, 0), "N1");
    EXPECT_EQ(list.GetItemText(0, modules), "first.dll");
    EXPECT_EQ(list.GetItemText(1, modules), "");
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-network-nodes");
}

// The toolkit measures and redraws an item for each picture it is given, so the first refresh
// after the tree is built must not hand every item its selected picture; the item that is or
// becomes selected still shows it.
TEST_F(ExplorerWindowTest, TheFirstRefreshGivesTheToolkitOnlyTheSelectedPictureItShows)
{
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbExplTreeView& tree = window.TreeView();
    // Two answers are kept apart in this test: this one is the picture the toolkit really has,
    // while GetImage with true is the picture the explorer has noted for the item. They differ
    // until the noted picture is handed over.
    const auto shownSelected = [&tree](VSgbTreeItem item) {
        return tree.GetItemImage(wxTreeItemId(item), wxTreeItemIcon_Selected);
    };
    // All items of the tree, parents before their children. The function calls itself, so it needs
    // a named std::function. The order fixes the index that links this list with the pictures
    // recorded below.
    std::vector<VSgbTreeItem> all;
    const std::function<void(VSgbTreeItem)> collect = [&](VSgbTreeItem parent) {
        for (VSgbTreeItem child : tree.Children(parent)) {
            all.push_back(child);
            collect(child);
        }
    };
    collect(nullptr);
    VSgbTreeItem node = ItemNamed(tree, window.Tree().BranchItem(VSgbExplBranch::Nodes), "N1");
    ASSERT_NE(node, nullptr);
    // The second group below the node holds the messages it receives. M2 is found there because N1
    // is the receiver of its signal S2.
    VSgbTreeItem received = tree.NextSibling(tree.FirstChild(node));
    ASSERT_NE(received, nullptr);
    VSgbTreeItem receivedMessage = ItemNamed(tree, received, "M2");
    ASSERT_NE(receivedMessage, nullptr);
    const int nodeImage = tree.GetImage(node, false);
    const int messageImage = tree.GetImage(receivedMessage, false);
    ASSERT_EQ(shownSelected(node), nodeImage) << "a new item starts with its normal picture";
    ASSERT_EQ(shownSelected(receivedMessage), messageImage);
    // The node is selected before the pictures are recorded, so the later count covers the refresh
    // alone and not the change of selection.
    tree.Select(node);
    qor::testing::pumpFor(20);
    std::vector<int> before;
    for (VSgbTreeItem item : all)
        before.push_back(shownSelected(item));
    const int changesBefore = tree.PictureChanges();

    // Any change of the document would do; the rename is what sets off the refresh that is
    // measured.
    VSgbViewMessage view(*db().FindMessage("M3"), *document, 30);
    ASSERT_LT(view.SetName("A0", true, nullptr).Type(), 120);
    qor::testing::pumpFor(20);

    int changed = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(tree.GetText(all[i]));
        if (shownSelected(all[i]) != before[i])
            ++changed;
        // Both items have a new selected picture noted, one above the normal one, though only the
        // selected item's was handed over. Without this check, a refresh that did nothing for the
        // unselected item would pass too.
        if (all[i] == node || all[i] == receivedMessage) {
            EXPECT_EQ(tree.GetImage(all[i], true), tree.GetImage(all[i], false) + 1) << "refreshed";
        }
    }
    EXPECT_EQ(changed, 1) << "only the selected item's picture, of " << all.size() << " items";
    // The tree's own counter confirms the comparison: it would also show a picture set twice or
    // set to the same value, which comparing before and after cannot.
    EXPECT_EQ(tree.PictureChanges() - changesBefore, 1);
    EXPECT_EQ(shownSelected(node), nodeImage + 1) << "the selected item shows its picture at once";

    // Selected later, by the program or as a click does, an item shows the picture it was given.
    const struct
    {
        const char* how;
        bool byToolkit;
    } cases[] = { { "Select", false }, { "toolkit", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Going back to the node makes the message unselected, so its picture can be handed over
        // again in this pass.
        tree.Select(node);
        qor::testing::pumpFor(10);
        ASSERT_NE(shownSelected(receivedMessage), messageImage + 1) << "not handed over while unselected";
        // The first way goes through the tree's own Select, the second calls the toolkit directly,
        // as a click does, so that the tree can learn of it only from the selection event.
        if (c.byToolkit)
            tree.SelectItem(wxTreeItemId(receivedMessage));
        else
            tree.Select(receivedMessage);
        qor::testing::pumpFor(10);
        EXPECT_EQ(tree.GetSelected(), receivedMessage);
        EXPECT_EQ(shownSelected(receivedMessage), messageImage + 1);
        // Puts the normal picture back in the toolkit, or the second pass would find the selected
        // one there already and could not tell who set it.
        tree.SetItemImage(wxTreeItemId(receivedMessage), messageImage, wxTreeItemIcon_Selected);
    }
}

TEST_F(ExplorerWindowTest, ADoubleClickOnAHeaderDividerGivesTheColumnItsOptimalWidth)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    qor::testing::pumpFor(20);
    VSgbExplListView& list = window.ListView();
    ASSERT_GE(list.GetColumnCount(), 2);
    // The list knows its header only through an interface. The cast reaches the adapter and,
    // through it, the real header window that takes the mouse events.
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(list.columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    // the width the Optimal Width command gives the first column
    list.Commands().SetHeaderMenuColumn(0);
    // The command works on the column that was set as the header menu's column just before, so the
    // two calls belong together in this order.
    list.Commands().Execute(33720);
    const int optimal = list.GetColumnWidth(list.ColumnAtPosition(0));
    const int second = list.GetColumnWidth(list.ColumnAtPosition(1));
    ASSERT_GT(optimal, 3);

    // A double click arrives as four events: press, release, double click, release. The button
    // counts as held in all but the releases, and the header may keep state between them, so the
    // full series is sent.
    const auto doubleClick = [&header](const wxPoint& at) {
        for (wxEventType type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP }) {
            wxMouseEvent event(type);
            event.SetEventObject(&header);
            event.SetPosition(at);
            event.m_x = at.x;
            event.m_y = at.y;
            event.m_leftDown = type != wxEVT_LEFT_UP;
            header.GetEventHandler()->ProcessEvent(event);
        }
    };
    const struct
    {
        const char* name;
        int x; ///< relative to the first column's right edge
        bool sized;
    } cases[] = {
        { "on the divider", 0, true },
        { "inside the column", -20, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The column is made 60 pixels too wide first, so that a double click that sizes it gives
        // optimal and one that does nothing leaves optimal + 60.
        list.SetColumnWidth(list.ColumnAtPosition(0), optimal + 60);
        qor::testing::pumpFor(20);
        const wxRect first = header.ItemRect(0);
        // GetRight names the last pixel inside a rectangle: a column from 0 with a width of 100
        // has 99 there, and its divider lies at 100. Hence the 1 added before the case's own
        // offset.
        doubleClick(wxPoint(first.GetRight() + 1 + c.x, first.GetHeight() / 2));
        qor::testing::pumpFor(20);
        EXPECT_EQ(list.GetColumnWidth(list.ColumnAtPosition(0)), c.sized ? optimal : optimal + 60);
        EXPECT_EQ(list.GetColumnWidth(list.ColumnAtPosition(1)), second);
    }
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-optimal-width");
}

// The explorer's list gives its scroll bars room of their own beside the rows, so they stay shown
// and do not fade in and out as the pointer moves; the editor's other lists keep them laid over
// their rows.
TEST_F(ExplorerWindowTest, TheListsScrollBarsHaveRoomOfTheirOwn)
{
    VSgbExplorerWindow& window = OpenExplorer();
    // An ordinary list of the editor in the same frame, for comparison. The frame owns it and
    // deletes it.
    auto* other = new VSgbListCtrlEx(frames.back(), wxID_ANY);
    VSgbExplListView& list = window.ListView();
    EXPECT_EQ(vork::gui::wx::testing::toolkitOverlayScrolling(other), 1);
    for (const VSgbExplBranch branch : { VSgbExplBranch::Messages, VSgbExplBranch::Signals }) {
        SCOPED_TRACE(static_cast<int>(branch));
        // The setting is checked for two branches, as selecting another one gives the list a
        // different set of columns and must not bring the overlay bars back.
        window.TreeView().Select(window.Tree().BranchItem(branch));
        qor::testing::pumpUntil([&list] { return list.GetColumnCount() >= 3; });
        EXPECT_EQ(vork::gui::wx::testing::toolkitOverlayScrolling(&list), 0);
    }
    // the Signals columns are wider than the list: the horizontal bar takes the bottom strip
    const bool room = qor::testing::pumpUntil([&list] {
        // Three signs together show a bar with room of its own: the columns are wider than the
        // visible part, the visible part is lower than the list, and the rows end at the last
        // pixel of the visible part, not under the bar.
        return list.columnAxis()->totalSize() > list.GetClientSize().x && list.GetClientSize().y < list.GetSize().y
            && list.viewport()->GetRect().GetBottom() == list.GetClientSize().y - 1;
    }, 10000);
    EXPECT_TRUE(room) << "columns " << list.columnAxis()->totalSize() << ", client " << list.GetClientSize().x << "x"
                      << list.GetClientSize().y << " of " << list.GetSize().x << "x" << list.GetSize().y;
}

// A column title may be dragged only where the list allows it and keeps a column order.
TEST_F(ExplorerWindowTest, ATitleDragNeedsTheListsPermission)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Signals));
    qor::testing::pumpUntil([&window] { return window.ListView().GetColumnCount() >= 3; });
    VSgbExplListView& list = window.ListView();
    // The order of columns is kept by the column manager. Without one a drag would be refused even
    // where the list allows it, and the allowed case below would prove nothing.
    ASSERT_NE(list.Logic().GetColumnManager(), nullptr);
    auto* header = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(list.columnHeader());
    ASSERT_NE(header, nullptr);
    for (const bool allowed : { false, true }) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        list.SetHeaderDragDrop(allowed);
        // The begin event is sent as the header sends it. The list answers by vetoing it or not,
        // and the test reads that answer from the same event object.
        VorkWxHeaderEvent drag(vorkEVT_HEADER_BEGIN_DRAG, header->view()->GetId());
        drag.column = 1;
        drag.SetEventObject(header->view());
        header->view()->GetEventHandler()->ProcessEvent(drag);
        EXPECT_EQ(drag.IsAllowed(), allowed);
        // Dropped where it started: nothing moves.
        VorkWxHeaderEvent drop(vorkEVT_HEADER_END_DRAG, header->view()->GetId());
        drop.column = 1;
        drop.target = 1;
        drop.SetEventObject(header->view());
        header->view()->GetEventHandler()->ProcessEvent(drop);
    }
}

TEST_F(ExplorerWindowTest, TheOptimalWidthOfTheLastColumnFillsTheList)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Signals));
    qor::testing::pumpUntil([&window] { return window.ListView().GetColumnCount() >= 3; });
    VSgbExplListView& list = window.ListView();
    ASSERT_NE(list.Logic().GetColumnManager(), nullptr);
    // A wide frame makes sure that columns of 20 pixels together stay far below the list's width,
    // so there is free space for the last column to take.
    frames.back()->SetSize(wxSize(1600, 360));
    qor::testing::pumpUntil([&list] { return list.ClientWidth() > 1000; });
    const int count = list.GetColumnCount();
    const int last = count - 1;
    const auto widthAt = [&list](int position) { return list.GetColumnWidth(list.ColumnAtPosition(position)); };
    const auto sum = [&] {
        int total = 0;
        for (int position = 0; position < count; ++position)
            total += widthAt(position);
        return total;
    };
    // what the last column needs for its texts and title
    list.SetColumnWidthAt(last, -1);
    const int content = std::max(widthAt(last), list.HeaderTextWidth(last) + 5);
    const int client = list.ClientWidth();
    ASSERT_GT(client, 100);

    const struct
    {
        const char* name;
        int narrow; ///< width of every column before the command
        int command;
        int column;
        // Filling means that the widths add up to the list's width. With n columns, the last one
        // gets the list's width less what the other n - 1 take. If those already take more than
        // the list has, the last column falls back to the width of its contents.
        bool fills;
    } cases[] = {
        { "the last column of narrow columns", 20, 33720, last, true },
        { "another column", 20, 33720, 0, false },
        { "the last column of columns wider than the list", client, 33720, last, false },
        { "all columns", 20, 33722, -1, true },
        { "its divider double clicked", 20, 0, last, true },
    };
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(list.columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int position = 0; position < count; ++position)
            list.SetColumnWidth(list.ColumnAtPosition(position), c.narrow);
        // The header takes over new widths a little later than the list. The double click uses the
        // header's rectangles, so it has to wait until they match.
        qor::testing::pumpUntil([&] { return header.GetItemWidth(0) == c.narrow; });
        if (c.command != 0) {
            // The last case has command 0 and takes the other path, a real double click. The case
            // for all columns passes -1, as its command is not about one column.
            list.Commands().SetHeaderMenuColumn(c.column);
            list.Commands().Execute(static_cast<unsigned>(c.command));
        } else {
            const wxRect item = header.ItemRect(c.column);
            const wxPoint at(item.GetRight() + 1, item.GetHeight() / 2);
            for (wxEventType type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP }) {
                wxMouseEvent event(type);
                event.SetEventObject(&header);
                event.SetPosition(at);
                event.m_leftDown = type != wxEVT_LEFT_UP;
                header.GetEventHandler()->ProcessEvent(event);
            }
        }
        // Three outcomes are told apart: the last column fills the list; it gets just its content
        // width and the columns stay wider than the list; or another column was sized, and the
        // last stays at 20 with free space behind it.
        if (c.fills) {
            EXPECT_EQ(sum(), client);
            EXPECT_GT(widthAt(last), content);
        } else if (c.column == last) {
            EXPECT_EQ(widthAt(last), content);
            EXPECT_GT(sum(), client);
        } else {
            EXPECT_EQ(widthAt(last), c.narrow);
            EXPECT_LT(sum(), client);
        }
        if (c.command == 33722)
            vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-last-column-fills");
    }
}

TEST_F(ExplorerWindowTest, DraggingADividerPastTheListsBorderScrollsTheList)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Signals));
    qor::testing::pumpUntil([&window] { return window.ListView().GetColumnCount() >= 6; });
    VSgbExplListView& list = window.ListView();
    // Equal widths make positions easy to work out: without scrolling, the divider of column 1
    // lies at 300.
    for (int column = 0; column < list.GetColumnCount(); ++column)
        list.SetColumnWidth(column, 150);
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(list.columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    const int client = list.ClientWidth();
    ASSERT_LT(client, 150 * list.GetColumnCount() - 100);
    const auto mouse = [&header](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetEventObject(&header);
        event.SetPosition(at);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        header.GetEventHandler()->ProcessEvent(event);
    };
    const int y = header.GetClientSize().y / 2;
    // 13 pixels in whole units of the list's scrolling
    int unit = 1;
    int rowUnit = 1;
    list.GetScrollPixelsPerUnit(&unit, &rowUnit);
    // Rounds 13 up to whole scroll units: a unit of 1 gives 13, a unit of 10 gives (13 + 9) / 10 *
    // 10 = 20. The toolkit reports 0 for a direction that does not scroll, so the unit is taken as
    // at least 1, which also avoids a division by zero.
    const int step = (13 + std::max(unit, 1) - 1) / std::max(unit, 1) * std::max(unit, 1);
    const auto scrollList = [&list](int x) {
        list.scrollTo(wxPoint(x, 0));
        // The header is set to the position the list really reached, not to the one asked for, as
        // the list stops at its end and at whole units. Header and rows would otherwise be out of
        // line.
        list.columnHeader()->setScrollOffset(list.viewStartPixels().x);
    };
    // The third case scrolls back. Column 1 covers 150 to 300, so with the list at about 200 its
    // left edge is 50 pixels outside and its divider shows near 100. A drag at 120 is inside the
    // list, yet the hidden edge makes the list move left, one step a move.
    const struct
    {
        const char* name;
        int start; ///< the list's scroll position before the press
        int column; ///< whose divider is pressed
        int to; ///< client x the pointer moves to, relative to the list's width when past it
        bool pastRight;
        bool pressed;
        int moved; ///< steps the list scrolled after two moves
    } cases[] = {
        { "past the right border", 0, 1, 20, true, true, 2 },
        { "inside the list", 0, 1, -40, true, true, 0 },
        { "a column whose left edge is scrolled out", 200, 1, 120, false, true, -2 },
        { "without a press", 0, 1, 20, true, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scrollList(c.start);
        // Read back, as the scroll position may be rounded to a unit; the expected end is counted
        // from where the list really stands.
        const int start = list.viewStartPixels().x;
        ASSERT_GE(start, c.start - step);
        const int divider = header.ItemRect(c.column).GetRight() + 1;
        if (c.pressed) {
            mouse(wxEVT_LEFT_DOWN, wxPoint(divider, y));
            ASSERT_TRUE(list.IsHeaderDragActive());
        }
        const wxPoint to(c.pastRight ? client + c.to : c.to, y);
        mouse(wxEVT_MOTION, to);
        // The second move goes one pixel further, so it is a different position for the header,
        // and two moves must give two steps.
        mouse(wxEVT_MOTION, to + wxPoint(1, 0));
        EXPECT_EQ(list.viewStartPixels().x, start + c.moved * step);
        EXPECT_EQ(header.GetOffset(), list.viewStartPixels().x) << "the header follows the list";
        if (c.pressed) {
            mouse(wxEVT_LEFT_UP, to + wxPoint(1, 0));
            EXPECT_FALSE(list.IsHeaderDragActive());
        }
        // Without scrolling, the width follows the last pointer position. With a list 438 wide the
        // moves go to 398 and 399; the divider started at 300, so the column becomes 150 + 399 -
        // 300 = 249.
        if (c.moved == 0 && c.pressed)
            EXPECT_EQ(list.GetColumnWidth(c.column), 150 + to.x + 1 - divider) << "the divider follows the pointer";
        // The drag changed the width of a column, and the next case computes its positions from
        // 150, so all are set back.
        for (int column = 0; column < list.GetColumnCount(); ++column)
            list.SetColumnWidth(column, 150);
    }
    // a divider dragged on past the border after the list scrolled widens its column by the scroll too
    const int last = list.GetColumnCount() - 1;
    // Asks for more than there is, so that the list stops at its right end.
    scrollList(150 * list.GetColumnCount());
    const int offset = header.GetOffset();
    ASSERT_GT(offset, 0);
    const int divider = header.ItemRect(last).GetRight() + 1;
    mouse(wxEVT_LEFT_DOWN, wxPoint(divider, y));
    const wxPoint past(client + 60, y);
    // At the end there is nothing left to scroll, so this move widens the column by the way from
    // the divider to the pointer. That makes the content longer than the view again, which is why
    // the same position can scroll the list in the next move.
    mouse(wxEVT_MOTION, past); // the list is at its end: the column widens
    const int widened = list.GetColumnWidth(last);
    EXPECT_EQ(widened, 150 + past.x - divider);
    mouse(wxEVT_MOTION, past); // now the list can scroll on, a step a move
    EXPECT_EQ(list.viewStartPixels().x, offset + step);
    EXPECT_EQ(list.GetColumnWidth(last), widened) << "a move that scrolls is used up";
    // The pointer stays where it is, and the moves scroll until one does not. Ten moves limit the
    // loop in case the list never comes to rest.
    for (int moves = 0; moves < 10; ++moves) {
        const int before = list.viewStartPixels().x;
        mouse(wxEVT_MOTION, past);
        if (list.viewStartPixels().x == before)
            break;
    }
    EXPECT_GT(list.viewStartPixels().x, offset + step);
    // The pointer's place within the content is its place in the window plus the scroll, so the
    // column grows by the scrolled pixels as well: 26 pixels scrolled since the widening make it
    // 26 wider.
    EXPECT_EQ(list.GetColumnWidth(last), widened + list.viewStartPixels().x - offset) << "the scrolled pixels count";
    mouse(wxEVT_LEFT_UP, past);
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-header-drag-scrolled");
}

TEST_F(ExplorerWindowTest, DraggingAColumnTitleMovesTheColumnAndTheListKeepsTheOrder)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Signals));
    qor::testing::pumpUntil([&window] { return window.ListView().GetColumnCount() >= 6; });
    VSgbExplListView& list = window.ListView();
    ASSERT_NE(list.Logic().GetColumnManager(), nullptr);
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(list.columnHeader());
    ASSERT_NE(adapter, nullptr);
    vork::gui::wx::HeaderView& header = *adapter->view();
    const int count = list.GetColumnCount();
    // each column its own width, so that a width that stays with the wrong column shows
    for (int column = 0; column < count; ++column)
        list.SetColumnWidth(list.ColumnAtPosition(column), 140 + 4 * column);
    const auto titles = [&list] {
        std::vector<std::string> shown;
        for (int position = 0; position < list.GetColumnCount(); ++position)
            shown.push_back(list.GetColumnTitle(list.ColumnAtPosition(position)));
        return shown;
    };
    // Widths are kept by title and not by position, so the map stays equal when a column moves and
    // takes its width with it.
    const auto widths = [&list] {
        std::map<std::string, int> byTitle;
        for (int position = 0; position < list.GetColumnCount(); ++position)
            byTitle[list.GetColumnTitle(list.ColumnAtPosition(position))]
                = list.GetColumnWidth(list.ColumnAtPosition(position));
        return byTitle;
    };
    const std::map<std::string, int> startWidths = widths();
    const auto mouse = [&header](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetEventObject(&header);
        event.SetPosition(at);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        header.GetEventHandler()->ProcessEvent(event);
    };
    const int y = header.GetClientSize().y / 2;
    const int client = list.ClientWidth();
    ASSERT_LT(client, 140 * count - 100);
    const auto centre = [&header](int column) {
        const wxRect item = header.ItemRect(column);
        return item.x + item.width / 2;
    };
    const struct
    {
        const char* name;
        int from;
        int to; ///< the display column the pointer is released over; -1 past the list's right border
        // The place is counted after the column was taken out, which is how the expected order is
        // built: A B C D with A landing at 3 becomes B C D A.
        int lands; ///< where the column ends up
    } cases[] = {
        { "the first onto the last", 0, count - 1, count - 1 },
        { "the last onto the first", count - 1, 0, 0 },
        { "a column onto itself", 2, 2, 2 },
        { "past the right border, the list scrolling", 1, -1, count - 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the list scrolled. List and header both go back to the
        // start, as the points to press are taken from the header's rectangles.
        list.scrollTo(wxPoint(0, 0));
        list.columnHeader()->setScrollOffset(0);
        std::vector<std::string> expected = titles();
        const std::string moved = expected[static_cast<std::size_t>(c.from)];
        expected.erase(expected.begin() + c.from);
        expected.insert(expected.begin() + c.lands, moved);
        mouse(wxEVT_LEFT_DOWN, wxPoint(centre(c.from), y));
        // Past the border the pointer is 20 pixels outside. A column dropped on itself is still
        // moved by 10 pixels, which is enough to begin a drag, while the 3 pixels at the end of
        // this test remain a click.
        const int to = c.to < 0 ? client + 20 : centre(c.to) + (c.to == c.from ? 10 : 0);
        mouse(wxEVT_MOTION, wxPoint(to, y));
        EXPECT_TRUE(list.IsHeaderDragActive());
        EXPECT_EQ(header.draggedItem(), c.from);
        if (c.to < 0) {
            // each move past the border scrolls a step, until the list is at its end
            for (int moves = 0; moves < 200; ++moves) {
                const int before = list.viewStartPixels().x;
                mouse(wxEVT_MOTION, wxPoint(to, y));
                if (list.viewStartPixels().x == before)
                    break;
            }
            EXPECT_GT(list.viewStartPixels().x, 0);
            EXPECT_EQ(header.GetOffset(), list.viewStartPixels().x);
            // With the list at its end, the space past the border counts as the last place, so the
            // column will land behind all others.
            EXPECT_EQ(header.DropPosition(wxPoint(to, y)), count - 1);
            // Paints the header at once, so that the screenshot has the mark of the drop place in
            // it.
            header.Update();
            vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-column-drag-marker");
        }
        const int scrolled = list.viewStartPixels().x;
        mouse(wxEVT_LEFT_UP, wxPoint(to, y));
        EXPECT_FALSE(list.IsHeaderDragActive());
        EXPECT_EQ(header.draggedItem(), -1);
        // The new order may arrive after the release, so it is waited for. A column dropped on
        // itself changes nothing there could be to wait for.
        if (c.from != c.lands)
            qor::testing::pumpUntil([&] { return titles() == expected; });
        // Runs what the release may have posted. For the column dropped on itself, this is what
        // would bring an unwanted move to light before the order is compared.
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(titles(), expected);
        EXPECT_EQ(list.Logic().GetSortColumn(), -1) << "a drag does not sort";
        EXPECT_EQ(widths(), startWidths) << "the widths stay with their columns";
        EXPECT_EQ(list.viewStartPixels().x, scrolled) << "the list stays scrolled";
        if (c.to < 0)
            vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-column-dragged");
    }
    // the column manager keeps the order: the kind shows it again the next time
    const std::vector<std::string> kept = titles();
    // Showing the messages gives the list other columns, and the wait proves that they came. When
    // the signals return, their columns are built again, so the moved order and the widths can
    // come only from what was kept for this kind.
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    qor::testing::pumpUntil([&] { return titles() != kept; });
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Signals));
    qor::testing::pumpUntil([&] { return titles() == kept; });
    EXPECT_EQ(titles(), kept);
    EXPECT_EQ(widths(), startWidths);
    // a click without a move stays a click: it sorts
    mouse(wxEVT_LEFT_DOWN, wxPoint(centre(1), y));
    // Three pixels are too few to count as a drag. The release is then taken as a click on the
    // title, which sorts by column 1 and leaves the order as it was.
    mouse(wxEVT_MOTION, wxPoint(centre(1) + 3, y));
    mouse(wxEVT_LEFT_UP, wxPoint(centre(1) + 3, y));
    EXPECT_FALSE(list.IsHeaderDragActive());
    EXPECT_EQ(list.Logic().GetSortColumn(), 1);
    EXPECT_EQ(titles(), kept);
}

TEST_F(ExplorerWindowTest, TheTreeStateIsKeptForTheNextWindow)
{
    struct Case
    {
        const char* name;
        bool selectMessage;
        const char* saved;
    };
    // A selected message is not remembered: the first number is then 0, while the second still
    // names the expanded branch. The next window opens with the branch expanded and nothing
    // selected.
    const std::vector<Case> cases = {
        { "the messages branch selected and expanded", false, "7,7," },
        { "a message selected", true, "0,7," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbExplorerWindow& window = OpenExplorer();
        VSgbExplTreeView& tree = window.TreeView();
        VSgbTreeItem messages = window.Tree().BranchItem(VSgbExplBranch::Messages);
        tree.Expand(messages, true);
        tree.Select(c.selectMessage ? ItemNamed(tree, messages, "M2") : messages);
        // The stored text is read after this call, which waits until the window is really deleted;
        // the closing window has written its state by then.
        CloseFrames();
        EXPECT_EQ(GetAppProfileString("Explorer", "TreeState", ""), c.saved);
        VSgbExplorerWindow& next = OpenExplorer();
        VSgbTreeItem nextMessages = next.Tree().BranchItem(VSgbExplBranch::Messages);
        EXPECT_TRUE(next.TreeView().IsExpanded(nextMessages));
        EXPECT_EQ(next.TreeView().GetSelected(), c.selectMessage ? nullptr : nextMessages);
        CloseFrames();
    }
}

TEST_F(ExplorerWindowTest, AValueDescriptionLeavesTheListAsItIs)
{
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    ASSERT_EQ(window.ListView().GetItemCount(), 3);
    ASSERT_FALSE(db().GetValueDescriptionList().empty());
    VSgbViewValueDescription description(*db().GetValueDescriptionList().front(), *document, 30);
    // The messages stay listed when a value description is to be shown: neither the rows nor the
    // caption change.
    window.ShowObjectInList(description);
    EXPECT_EQ(window.ListView().GetItemCount(), 3);
    EXPECT_EQ(window.GetListCaption(), "3 Message(s)");
}

TEST_F(ExplorerWindowTest, AListFrameShowsTheViewsListAndFollowsUpdates)
{
    // The application's side: a frame with the list window for every OpenView.
    class Host : public VSgbExplorerHost
    {
    public:
        // Holds the fixture's vector by reference, so the frames made here are closed with all
        // others in TearDown.
        explicit Host(std::vector<wxFrame*>& frames)
            : mFrames(frames)
        {
        }
        // Reached through OpenView of the messages view below, which asks the current host for a
        // place to show its list. The frame owns the list window; the pointer returned is just for
        // the caller's use.
        VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& /*owner*/) override
        {
            auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(60, 60), wxSize(480, 240));
            mFrames.push_back(frame);
            VSgbExplorerList* list = CreateExplorerListWindow(frame, document, &window);
            frame->Show();
            return list;
        }
        wxWindow* window = nullptr;

    private:
        std::vector<wxFrame*>& mFrames;
    };
    Host host(frames);
    // The host is a local object, so it is set only around the one call that needs it. The
    // previous one is back before the first check that could end the test.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbExplorerList* list = messages.OpenView();
    SetExplorerHost(previous);
    ASSERT_NE(list, nullptr);
    // The interface is cast to the pane behind it; the reference form throws if the list is of
    // another type, so no null check is needed.
    auto& pane = dynamic_cast<VSgbExplList&>(*list);
    EXPECT_EQ(pane.Rows().RowCount(), 3);
    EXPECT_FALSE(pane.ShowsCaption());
    EXPECT_EQ(frames.back()->GetTitle().utf8_string(), pane.GetWindowTitle());
    EXPECT_FALSE(pane.GetWindowTitle().empty());
    VMessageAd* created = nullptr;
    // The type of the pointer passed in decides that a message is made. The row count is read
    // without a turn of the event loop, so the list must have been told during the call itself.
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    EXPECT_EQ(pane.Rows().RowCount(), 4) << "the list follows the document";
}

TEST_F(ExplorerWindowTest, DoubleClickingABranchExpandsOrCollapsesIt)
{
    VSgbExplorerWindow& window = OpenExplorer();
    VSgbExplTreeView& tree = window.TreeView();
    VSgbTreeItem nodes = window.Tree().BranchItem(VSgbExplBranch::Nodes);
    ASSERT_NE(nodes, nullptr);
    // Selecting alone must not expand the branch, or the first activation below would collapse it
    // and the test would read the wrong way round.
    tree.Select(nodes);
    ASSERT_FALSE(tree.IsExpanded(nodes));
    wxRect row;
    ASSERT_TRUE(tree.GetBoundingRect(wxTreeItemId(nodes), row, true));
    // The middle of the text must give the branch's own object, and a point 2 pixels above the
    // bottom edge, below the last row, must give none.
    EXPECT_EQ(tree.HitTestViewData(wxPoint(row.x + row.width / 2, row.y + row.height / 2)), tree.GetData(nodes));
    EXPECT_EQ(tree.HitTestViewData(wxPoint(row.x + 2, tree.GetClientSize().y - 2)), nullptr) << "empty space";
    // The same call is made twice: the first expands the closed branch, the second closes it
    // again. The selection is not touched, so the list keeps showing the two nodes.
    tree.ActivateItem(nodes);
    EXPECT_TRUE(tree.IsExpanded(nodes));
    tree.ActivateItem(nodes);
    EXPECT_FALSE(tree.IsExpanded(nodes));
    EXPECT_EQ(window.ListView().GetItemCount(), 2) << "the nodes are listed";
}

/// A row whose columns have fixed owners and one edit rule.
class OwnerRow : public VSgbViewMessage
{
public:
    // The owners are given column by column, and one flag makes all cells editable or none. The
    // list can then be painted in known combinations without a database that has them.
    OwnerRow(VMessageAd& message, VSgbDatabaseDocument& document, std::vector<int> owners, bool editable)
        : VSgbViewMessage(message, document, 30)
        , mOwners(std::move(owners))
        , mEditable(editable)
    {
    }
    // Each text names the edit rule and the owner, as "edit 2" or "read 0", so a wrong cell can be
    // recognised in the picture.
    void GetItemTexts(VSgbTextList& texts, int /*listKind*/) override
    {
        texts.clear();
        for (int owner : mOwners)
            texts.push_back((mEditable ? "edit " : "read ") + std::to_string(owner));
    }
    // A column past the end of the given owners has owner 0, the same as the column titled None in
    // the test.
    int GetColumnOwner(unsigned column) override { return column < mOwners.size() ? mOwners[column] : 0; }
    bool CanEditColumn(unsigned /*column*/) override { return mEditable; }
    bool GetColumnValueList(unsigned /*column*/, VSgbTextList& /*list*/, bool /*flag*/) override { return false; }
    int GetStatusIconIndex(const VSgbCheckOptions* /*shownChecks*/) override { return 0; }

private:
    std::vector<int> mOwners;
    bool mEditable;
};

TEST_F(ExplorerWindowTest, ListCellsShowTheirOwnerColoursAndTheFocusCell)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner colours", wxPoint(30, 30), wxSize(420, 150));
    frames.push_back(frame);
    auto* list = new VSgbExplListView(frame);
    list->SetSize(frame->GetClientSize());
    // The titles go with the owners 1, 2, 0 and 3 of the rows below, in that order.
    list->InsertColumns({ { "Self", 100 }, { "Member", 100 }, { "None", 100 }, { "Other", 100 } }, nullptr);
    VMessageAd& message = *db().FindMessage("M1");
    // Three rows show the same message: row 0 editable, row 1 read-only, row 2 editable again and
    // with the focus. Rows 0 and 2 differ in the focus alone, so it can be told from the owner
    // colours.
    list->InsertViewData(0, std::make_unique<OwnerRow>(message, *document, std::vector<int> { 1, 2, 0, 3 }, true));
    list->InsertViewData(1, std::make_unique<OwnerRow>(message, *document, std::vector<int> { 1, 2, 0, 3 }, false));
    list->InsertViewData(2, std::make_unique<OwnerRow>(message, *document, std::vector<int> { 1, 2, 0, 3 }, true));
    list->SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    // The focus cell is made of the focused row and the current column, here row 2 under Member.
    list->SetCurColumn(1);
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([list] { return list->IsShownOnScreen(); }));
    // The rows are painted completely now, since the picture is read from the list's own buffer
    // and would otherwise hold an older or partial drawing.
    list->viewport()->Refresh();
    list->viewport()->Update();
    qor::testing::pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(frame, "explorer-list-owner-colours");
    const wxImage image = list->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // The comparison answers with an empty text when the picture matches the stored one and with a
    // description when it does not, which the check then prints.
    EXPECT_EQ(vork::gui::wx::testing::compareGoldenIn(EDITOR_TEST_DATA, image,
                  "explorer_list_owner_colours.png", 8),
        "");
}


// A list of many messages: M000 to M299 (identifiers 0x400 up), each with one signal.
std::string ManyMessages(int count)
{
    std::string body = "BU_: N1 N2\n";
    for (int i = 0; i < count; ++i) {
        char line[160];
        // For 5 the line reads "BO_ 1029 M005: 8 N1", with the signal S005 below it. Three digits
        // with leading zeros make name order, identifier order and file order the same for 300
        // messages, so the tests can work out the row of any message.
        std::snprintf(line, sizeof line, "BO_ %d M%03d: 8 N1\n SG_ S%03d : 0|8@1+ (1,0) [0|255] \"\" N2\n", 0x400 + i, i, i);
        body += line;
    }
    return body;
}

// Searches in the order the columns are displayed and returns the position of the first one with
// exactly this title, or -1.
int ColumnTitled(VSgbExplListView& list, const std::string& title)
{
    for (int column = 0; column < list.GetColumnCount(); ++column)
        if (list.GetColumnTitle(list.ColumnAtPosition(column)) == title)
            return column;
    return -1;
}

// Finds a row by the object behind it, compared by address and not by name, so the answer stays
// right after a rename and after a sort. Rows without view data are passed over; -1 means the
// object is not listed.
int RowOf(VSgbExplListView& list, const VDataAdRoot& adapter)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetViewData(row) && &list.GetViewData(row)->GetData() == &adapter)
            return row;
    return -1;
}

TEST_F(ExplorerWindowTest, ALongListAsksOnlyTheRowsItShowsAndEveryRowIsRightUnderItsHeader)
{
    constexpr int kCount = 300;
    OpenBody(ManyMessages(kCount), "long.dbc");
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    VSgbExplListView& list = window.ListView();
    // Texts are asked for when rows are drawn, so a cache that is no longer empty shows that the
    // list was painted. This has to come before the loop below, which asks for the texts of all
    // rows itself.
    qor::testing::pumpUntil([&list] { return list.GetItemCount() == kCount && list.Logic().CachedRowCount() > 0; });
    qor::testing::pumpFor(20);
    ASSERT_EQ(list.GetItemCount(), kCount);
    EXPECT_EQ(window.GetListCaption(), "300 Message(s)");
    // The window shows some twenty rows: only those were asked for their texts.
    EXPECT_GT(list.Logic().CachedRowCount(), 0u);
    EXPECT_LT(list.Logic().CachedRowCount(), 60u);

    const int name = ColumnTitled(list, "Name");
    const int id = ColumnTitled(list, "ID");
    ASSERT_EQ(name, 0);
    ASSERT_GT(id, 0);
    // Name and identifier are checked together, so a row whose cells come from two different
    // messages would be noticed: row 5 must show M005 and 0x405.
    for (int row = 0; row < kCount; ++row) {
        SCOPED_TRACE(row);
        char expectedName[16];
        std::snprintf(expectedName, sizeof expectedName, "M%03d", row);
        char expectedId[16];
        std::snprintf(expectedId, sizeof expectedId, "0x%X", 0x400 + row);
        ASSERT_NE(list.GetViewData(row), nullptr);
        EXPECT_EQ(list.GetViewData(row)->GetData().GetName(), expectedName);
        EXPECT_EQ(list.GetItemText(row, name), expectedName);
        EXPECT_EQ(list.GetItemText(row, id), expectedId);
    }
    // The last rows are drawn when scrolled to.
    list.Logic().InvalidateCache();
    list.ensureCellVisible(kCount - 1, 0);
    list.Refresh();
    // INT_MAX is the start an empty cache reports, so it is ruled out first; it would otherwise
    // pass as a row behind the middle.
    qor::testing::pumpUntil([&list] { return list.Logic().CacheStart() != INT_MAX && list.Logic().CacheStart() > kCount / 2; });
    EXPECT_LT(list.Logic().CachedRowCount(), 60u);
    EXPECT_EQ(list.GetItemText(kCount - 1, name), "M299");
    vork::gui::wx::testing::saveScreenshot(frames.back(), "explorer-long-list");
}

TEST_F(ExplorerWindowTest, ALongListSortsKeepsItsSelectionAndShowsAnEditAtOnce)
{
    constexpr int kCount = 300;
    OpenBody(ManyMessages(kCount), "sorted.dbc");
    VSgbExplorerWindow& window = OpenExplorer();
    window.TreeView().Select(window.Tree().BranchItem(VSgbExplBranch::Messages));
    VSgbExplListView& list = window.ListView();
    qor::testing::pumpUntil([&list] { return list.GetItemCount() == kCount; });
    // The tests keep the messages themselves and not their row numbers, as sorting gives them
    // other rows.
    VMessageAd& chosen = *db().FindMessage("M005");
    VMessageAd& renamed = *db().FindMessage("M010");
    list.SetItemState(RowOf(list, chosen), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // The name column sorted twice: descending, then ascending again; the selection moves with its row.
    for (const bool ascending : { false, true }) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        // Sorting by the same column again turns the direction round. The first call may give
        // either direction, depending on what was sorted before, so a second one follows where
        // needed.
        list.Logic().SortByColumn(0);
        if (list.Logic().IsSortAscending() != ascending)
            list.Logic().SortByColumn(0);
        qor::testing::pumpFor(20);
        ASSERT_EQ(list.GetItemCount(), kCount);
        for (int row = 1; row < kCount; ++row) {
            // Neighbours are compared strictly, which is right because the names are all
            // different; a row shown twice would fail as well.
            const std::string before = list.GetItemText(row - 1, 0);
            const std::string after = list.GetItemText(row, 0);
            EXPECT_TRUE(ascending ? before < after : before > after) << before << " / " << after;
        }
        EXPECT_EQ(list.GetItemText(0, 0), ascending ? "M000" : "M299");
        EXPECT_EQ(list.SelectedRows(), std::vector<int> { RowOf(list, chosen) });
        // M005 is row 5 in rising order and row 300 - 1 - 5 = 294 in falling order.
        EXPECT_EQ(RowOf(list, chosen), ascending ? 5 : kCount - 1 - 5);
    }

    // A rename refreshes the renamed row in place; the selection stays, the other rows keep their texts.
    list.Logic().InvalidateCache();
    qor::testing::pumpFor(20);
    const int renamedRow = RowOf(list, renamed);
    VSgbViewMessage view(renamed, *document, 30);
    ASSERT_LT(view.SetName("A_renamed", true, nullptr).Type(), 120);
    qor::testing::pumpFor(20);
    ASSERT_EQ(list.GetItemCount(), kCount);
    // The new name would sort to the very top, but a rename does not sort the list again: the row
    // stays where it was, at the place of M010.
    EXPECT_EQ(RowOf(list, renamed), renamedRow);
    EXPECT_LT(list.Logic().CachedRowCount(), 60u) << "a refresh asks only the rows it shows";
    EXPECT_EQ(list.GetItemText(renamedRow, 0), "A_renamed");
    EXPECT_EQ(list.GetItemText(RowOf(list, chosen), 0), "M005");
    EXPECT_EQ(list.SelectedRows(), std::vector<int> { RowOf(list, chosen) });
    // The last row is far outside the visible part, so its text is fetched now and shows that the
    // rename left the rows beyond the view in order.
    EXPECT_EQ(list.GetItemText(kCount - 1, 0), "M299");
}

} // namespace
} // namespace editor
