// Model grids, header views and header adapters over small models, on real windows.
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_snapshot.h"
#include "vork/model/header_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"
#include "testing/toolkit_complaints.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// Rows of texts under column titles; cells may be checkable or editable; check states live here.
class TableModel : public Model
{
public:
    // The loops run over titles_, not over the parameter, which has been moved from by the time
    // the body starts. Each text names its own place, so a test can tell which cell it was given:
    // a model of 5 rows with titles A and B holds "r3c1" in cells[3][1].
    TableModel(int rows, std::vector<std::string> titles)
        : titles_(std::move(titles))
    {
        for (int r = 0; r < rows; ++r) {
            cells.emplace_back();
            for (size_t c = 0; c < titles_.size(); ++c)
                cells.back().push_back("r" + std::to_string(r) + "c" + std::to_string(c));
        }
    }
    // Answers for the display text and the alternative text alike, and with an empty string for
    // other kinds. Indexes that name a whole row or column carry -1 on one axis and also get an
    // empty string, so callers may pass them without a check of their own.
    String text(const ModelIndex& i, int kind) const override
    {
        // The negative tests have to come along with the upper bounds, because cells is indexed
        // directly below. The sizes are cast to int so that the comparisons stay signed; against
        // an unsigned size a row of -1 would count as a huge number.
        if ((kind != RoleDisplay && kind != RoleAltText) || i.row() < 0
            || i.row() >= static_cast<int>(cells.size()) || i.column() < 0
            || i.column() >= static_cast<int>(titles_.size()))
            return String();
        return String(wxString::FromUTF8(cells[i.row()][i.column()]));
    }
    // The table is flat: a valid parent has no rows below it, and the invalid index, the root, has
    // them all. The count is read from cells each time, so it follows a change of that vector.
    int rowCount(const ModelIndex& parent = ModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(cells.size());
    }
    int columnCount(const ModelIndex& = ModelIndex()) const override
    {
        return static_cast<int>(titles_.size());
    }
    String columnTitle(int column, const ModelIndex& = ModelIndex()) const override
    {
        return column >= 0 && column < static_cast<int>(titles_.size()) ? String(titles_[column]) : String();
    }
    // Selectability belongs to the whole row, while the extra flags belong to one cell, and the
    // two are joined. With row 3 in unselectableRows and ItemEditable stored for {3, 0}, that cell
    // is editable but not selectable, and {3, 1} has no flags at all.
    std::uint32_t flags(const ModelIndex& i) const override
    {
        auto it = extraFlags.find({ i.row(), i.column() });
        const std::uint32_t selectable = unselectableRows.count(i.row()) ? 0u : ItemSelectable;
        return selectable | (it != extraFlags.end() ? it->second : 0u);
    }
    // Check states are kept sparsely: a cell without an entry reads as 0, unchecked. The lookup
    // uses find and not the subscript operator, which would insert an entry on reading; a test
    // that expects checks to stay empty while nothing is toggled depends on that. Other roles go
    // to the base class.
    Variant data(const ModelIndex& i, int role) const override
    {
        if (role == RoleCheckState) {
            auto it = checks.find({ i.row(), i.column() });
            return Variant(static_cast<std::int32_t>(it != checks.end() ? it->second : 0));
        }
        return Model::data(i, role);
    }
    // Only the check state can be written; a write to another role returns false and changes
    // nothing. The value is reduced to 0 or 1. It is stored before the change is announced, so a
    // listener that reads the cell during the notification finds the new state.
    bool setData(const ModelIndex& i, int role, const Variant& value) override
    {
        if (role != RoleCheckState)
            return false;
        checks[{ i.row(), i.column() }] = value.toBool() ? 1 : 0;
        notifyDataChanged(ModelSelection(i));
        return true;
    }
    // Brings each row to the new number of columns before the reset is announced, since text()
    // checks the column against titles_ and then indexes the row. Going from A, B, C to X, Y cuts
    // the third cell of each row; a wider set fills the added cells with "x". Passing the same
    // titles again is a plain way to cause a reset.
    void setTitles(std::vector<std::string> titles)
    {
        titles_ = std::move(titles);
        for (auto& row : cells)
            row.resize(titles_.size(), "x");
        reset();
    }

    // Public so that tests can change texts behind the grid's back: writing here announces
    // nothing. The grid or a proxy learns of it only by a notification or an invalidation that the
    // test makes itself.
    std::vector<std::vector<std::string>> cells;
    // Keyed by row and column. The flags are added to what flags() works out for the row, and a
    // cell without an entry gets nothing extra.
    std::map<std::pair<int, int>, std::uint32_t> extraFlags;
    std::map<std::pair<int, int>, int> checks;
    // Inserting a row here is silent too. The tests follow it with notifyDataChanged or with a
    // reset through setTitles, and only then can the grid drop that row from its selection.
    std::set<int> unselectableRows;

private:
    std::vector<std::string> titles_;
};

/// An editor factory that makes text editors.
class TextEditors : public ModelEditorFactory
{
public:
    // Makes a new text control for each call, filled with the cell's display text and parented to
    // the window the grid passes in. It keeps no pointer to the control, so ending an edit is left
    // to the base factory and the grid.
    wxWindow* createEditor(wxWindow* parent, Model* model, const ModelIndex& index, const EditorAlignment&,
        ModelEditorHost*) override
    {
        ++made;
        return new wxTextCtrl(parent, wxID_ANY, model->text(index, RoleDisplay));
    }
    // Counts the editors really built. A request the grid turns down before it asks the factory
    // leaves the number as it was, which is how a test tells a refusal from an editor made and
    // thrown away.
    int made = 0;
};

// The grid is a child window of the frame, so destroying the frame takes the grid with it and the
// destructor need not touch the grid. That matters where a listener has already destroyed the
// grid: the grid pointer then dangles, but the frame's is still good.
struct ModelGridFrame
{
    // The automatic grid fits its columns to the width and is made without scroll styles; the
    // plain one may scroll both ways. The cast gives both branches of the conditional the common
    // base type. The client size is set before the grid takes it over, so the grid has its size at
    // once, without waiting for a size event.
    explicit ModelGridFrame(const wxSize& size = wxSize(320, 240), bool automatic = false)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "model grid", wxPoint(40, 40));
        grid = automatic ? static_cast<AbstractModelGrid*>(new ModelGridAuto(frame, 0))
                         : new ModelGrid(frame, wxHSCROLL | wxVSCROLL);
        frame->SetClientSize(size);
        frame->Show();
        grid->SetSize(frame->GetClientSize());
    }
    // A top-level window is destroyed through Destroy and not with delete: the toolkit puts off
    // the deletion until events still queued for the window have been dealt with.
    ~ModelGridFrame() { frame->Destroy(); }
    // Brings the frame to the point where real input and screen readings make sense: raised so
    // that another window does not take the clicks, shown, laid out by the events pumped
    // meanwhile, and painted. Call it after the model is set; clicking by screen position earlier
    // could meet a layout that is about to change.
    void settle()
    {
        frame->Raise();
        pumpUntil([&] { return grid->viewport()->IsShownOnScreen(); });
        pumpFor(30);
        // Update carries out a pending repaint at once, so the viewport does not depend on a later
        // turn of the event loop for its first drawing.
        grid->viewport()->Update();
    }
    // The cell's rectangle is taken in the viewport's client coordinates, which include the
    // scrolling, and then turned into screen coordinates, because the input simulator and context
    // menu events expect those. Work the point out anew after a scroll or a resize.
    wxPoint cellCentre(int row, int column)
    {
        const wxRect r = grid->clientCellRect(row, column);
        return grid->viewport()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }

    wxFrame* frame;
    AbstractModelGrid* grid;
};

// Waits until the system reports the pointer at the point, since simulated moves may arrive late,
// and then pumps a little longer so that the motion event reaches the window before the caller
// presses a button.
void moveTo(const wxPoint& p)
{
    wxUIActionSimulator sim;
    sim.MouseMove(p);
    pumpUntil([p] { return wxGetMousePosition() == p; });
    pumpFor(10);
}

// Gives a selection's rows as a plain vector that can be compared with a literal list. Columns are
// lost in it, so tests that care about them look at the entries as well.
std::vector<int> selectedRows(const ModelSelection& s)
{
    return s.sortedRows();
}

// Walks through the grid's hold on its model: set, set again, cleared, and destroyed from outside.
// The list of announced models shows that setting the model already in place sends no second
// signal, while clearing it is announced with a null pointer.
TEST(ModelGrid, SettingModels)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A", "B" }));
    std::vector<Model*> changes;
    f.grid->modelChanged.connect(nullptr, [&](Model* m) { changes.push_back(m); });
    f.grid->setModel(model.get());
    EXPECT_EQ(f.grid->rowCount(), 5);
    EXPECT_EQ(f.grid->columnCount(), 2);
    EXPECT_EQ(f.grid->cellText(3, 1), String("r3c1"));
    f.grid->setModel(model.get());
    EXPECT_EQ(changes, (std::vector<Model*> { model.get() }));
    f.grid->setModel(nullptr);
    EXPECT_EQ(changes, (std::vector<Model*> { model.get(), nullptr }));
    EXPECT_EQ(f.grid->rowCount(), 0);
    EXPECT_EQ(f.grid->cellText(0, 0), String());
    // the grid holds a reference; a model destroyed by its owner leaves the grid without one
    f.grid->setModel(model.get());
    // From here the grid's own reference is the one that keeps the model alive. Deleting the
    // object directly goes past the reference count, so the grid can return null afterwards only
    // if its pointer is cleared by the model's destruction.
    model.reset();
    ASSERT_NE(f.grid->model(), nullptr);
    delete f.grid->model();
    EXPECT_EQ(f.grid->model(), nullptr);
    EXPECT_EQ(f.grid->cellText(0, 0), String());
}

// With whole rows selected, the press at row 5 sets the anchor and the shift press at row 2
// selects everything between, upwards here. That makes the 4 entries 2, 3, 4 and 5, each with
// column -1 although the second press was in column 1. The anchor has to stay at 5 so that a
// further shift press would measure from there.
TEST(ModelGrid, ShiftPressSelectsARangeFromTheAnchor)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(10, { "A", "B" }));
    f.grid->setModel(model.get());
    f.grid->setSelectionMode(3);
    f.grid->setSelectionBehavior(1);
    f.settle();
    wxUIActionSimulator sim;
    moveTo(f.cellCentre(5, 0));
    sim.MouseClick();
    // The first press must have taken effect before the next one is made, or the second could be
    // handled with no anchor set.
    ASSERT_TRUE(pumpUntil([&] { return f.grid->selection().size() == 1; }));
    moveTo(f.cellCentre(2, 1));
    // The key is held around the whole click, so the shift state is down for both the press and
    // the release.
    sim.KeyDown(WXK_SHIFT);
    sim.MouseClick();
    sim.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->selection().size() == 4; }));
    EXPECT_EQ(selectedRows(f.grid->selection()), (std::vector<int> { 2, 3, 4, 5 }));
    for (const ModelIndex& i : f.grid->selection())
        EXPECT_EQ(i.column(), -1);
    EXPECT_EQ(f.grid->anchorIndex().row(), 5);
    saveScreenshot(f.frame, "model-grid-range");
}

// Dragging from a selection selects what lies under the pointer, and makes it the current index: the
// cell, its whole row or its whole column, as the selection behaviour says.
TEST(ModelGrid, DragSelectsTheCellRowOrColumnUnderThePointer)
{
    const struct
    {
        const char* name;
        int behavior;
        // An index with -1 on one axis stands for a whole line: ModelIndex(1, -1) is row 1 and
        // ModelIndex(-1, 0) is column 0. The pointer is over cell (3, 2) in each case, and the
        // expected index is that cell with the axis the behaviour ignores replaced by -1.
        ModelIndex start;
        ModelIndex expected;
    } cases[] = {
        { "cells", 0, ModelIndex(1, 0), ModelIndex(3, 2) },
        { "rows", 1, ModelIndex(1, -1), ModelIndex(3, -1) },
        { "columns", 2, ModelIndex(-1, 0), ModelIndex(-1, 2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(6, { "A", "B", "C" }));
        f.grid->setModel(model.get());
        f.grid->setSelectionBehavior(c.behavior);
        ModelSelection start;
        start.select(c.start);
        f.grid->setSelection(start);
        // The drag handler is called directly with a hand-made event, without a real pointer or a
        // settled window. The left button is marked as down because a motion without a button is a
        // hover and no drag. The cell event holds only a pointer to this object, which has to live
        // until the call returns.
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetLeftDown(true);
        GridCellEvent e;
        e.row = 3;
        e.column = 2;
        e.event = &motion;
        f.grid->onCellDrag(e);
        // The size is asserted first because front() on an empty list of entries would be
        // undefined. One entry also shows that the starting selection was replaced and not added
        // to.
        ASSERT_EQ(f.grid->selection().size(), 1);
        EXPECT_EQ(f.grid->selection().entries().front(), c.expected);
        EXPECT_EQ(f.grid->currentIndex(), c.expected);
    }
}

// A selection made with nothing current, by code or with an arrow key, makes its first cell current;
// a later one keeps a current cell it still holds.
TEST(ModelGrid, AFirstSelectionMakesACurrentCell)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(6, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.settle();
    // Sends the key through the viewport's event handler, so it takes the way a real key press
    // takes after the toolkit has delivered it, including handlers bound to the viewport. Other
    // tests call onViewportKeyDown themselves and leave that part out.
    const auto down = [&](int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(f.grid->viewport());
        f.grid->viewport()->GetEventHandler()->ProcessEvent(key);
    };
    ASSERT_FALSE(f.grid->currentIndex().isValid());
    f.grid->setSelection(ModelSelection(ModelIndex(2, 1)));
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(2, 1)) << "by code";
    // Two corners make a block: rows 1 to 3 across columns 0 to 2. Cell (2, 1) lies inside it, so
    // it stays current although it is not the block's first cell. The next selection, (4, 2)
    // alone, no longer holds it, and the current cell moves.
    f.grid->setSelection(ModelSelection(ModelIndex(1, 0), ModelIndex(3, 2)));
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(2, 1)) << "still in the selection";
    f.grid->setSelection(ModelSelection(ModelIndex(4, 2)));
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(4, 2)) << "the old one left the selection";
    f.grid->clearSelection();
    EXPECT_FALSE(f.grid->currentIndex().isValid());
    down(WXK_DOWN);
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(0, 0)) << "Down from nothing";
    down(WXK_DOWN);
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(1, 0));
    // Clearing the selection also clears the current cell, which puts the grid back into the state
    // where Up starts from nothing. With 6 rows it then lands on row 5, the last, in column 0.
    f.grid->clearSelection();
    down(WXK_UP);
    EXPECT_EQ(f.grid->currentIndex(), ModelIndex(5, 0)) << "Up from nothing";
}

// A press names the cell, its row or its column as the selection behaviour says, to both press
// signals, and selects it and makes it current.
TEST(ModelGrid, APressNamesTheCellRowOrColumnAsTheBehaviourSays)
{
    const struct
    {
        const char* name;
        int behavior;
        ModelIndex expected;
    } cases[] = {
        { "cells", 0, ModelIndex(3, 2) },
        { "rows", 1, ModelIndex(3, -1) },
        { "columns", 2, ModelIndex(-1, 2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(6, { "A", "B", "C" }));
        f.grid->setModel(model.get());
        f.grid->setSelectionBehavior(c.behavior);
        // Both signals report the same index here because the model is set on the grid without a
        // proxy, so grid indexes and source indexes agree.
        std::vector<ModelIndex> pressed, sourcePressed;
        f.grid->indexPressed.connect(nullptr, [&](ModelIndex i) { pressed.push_back(i); });
        f.grid->sourceIndexPressed.connect(nullptr, [&](ModelIndex i) { sourcePressed.push_back(i); });
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetLeftDown(true);
        GridCellEvent e;
        e.row = 3;
        e.column = 2;
        // The position is the middle of the cell in the coordinates cellRect returns, so row,
        // column and position of the hand-made press agree with each other. An event that named
        // one cell and pointed at another would test nothing useful.
        const wxRect cell = f.grid->cellRect(3, 2);
        e.position = wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2);
        e.event = &down;
        f.grid->onCellMouseDown(e);
        EXPECT_EQ(pressed, std::vector<ModelIndex> { c.expected });
        EXPECT_EQ(sourcePressed, std::vector<ModelIndex> { c.expected });
        ASSERT_EQ(f.grid->selection().size(), 1);
        EXPECT_EQ(f.grid->selection().entries().front(), c.expected);
        EXPECT_EQ(f.grid->currentIndex(), c.expected);
    }
}

// A press on the selection starts a drag only once the pointer has gone past the drag threshold, in
// any direction; within it nothing starts.
TEST(ModelGrid, DragFromTheSelectionStartsPastTheThreshold)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(8, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.settle();
    // GetMetric returns -1 where the platform has no such value, and max turns that into 0 so that
    // the sum cannot shrink. The assertion below then requires a sum of at least 2; with less, the
    // one-pixel cases might already count as a drag.
    const int tx = std::max(0, wxSystemSettings::GetMetric(wxSYS_DRAG_X, f.grid));
    const int ty = std::max(0, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, f.grid));
    ASSERT_GE(tx + ty, 2);
    // Far enough to pass any threshold built from the two metrics. With 4 and 4, for instance, the
    // distance is 2 * 8 + 2 = 18 pixels, while the short moves are a single pixel.
    const int far = 2 * (tx + ty) + 2;
    const struct
    {
        const char* name;
        wxPoint move;
        bool starts;
    } cases[] = {
        { "no move", wxPoint(0, 0), false },
        { "one pixel down", wxPoint(0, 1), false },
        { "one pixel up", wxPoint(0, -1), false },
        { "one pixel right", wxPoint(1, 0), false },
        { "one pixel left", wxPoint(-1, 0), false },
        { "far down", wxPoint(0, far), true },
        { "far up", wxPoint(0, -far), true },
        { "far right", wxPoint(far, 0), true },
        { "far left", wxPoint(-far, 0), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int started = 0;
        // One grid serves all the cases, so each connection is kept and cut again at the end of
        // its round. Left connected, the listener would refer to a counter that has gone out of
        // scope when the next case starts a drag.
        const Connection counting = f.grid->cellDragStarted.connect(nullptr, [&](GridCellEvent&) { ++started; });
        // The pressed cell has to be selected beforehand: pressing on the selection is what arms a
        // drag. The selection is set anew in each round so that a case does not inherit the state
        // the last one left.
        ModelSelection one;
        one.select(ModelIndex(4, 1));
        f.grid->setSelection(one);
        const wxRect cell = f.grid->cellRect(4, 1);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        GridCellEvent press;
        press.row = 4;
        press.column = 1;
        press.position = wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2);
        press.event = &down;
        f.grid->onCellMouseDown(press);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetLeftDown(true);
        // The motion copies the press, including its row and column, and shifts only the position.
        // What decides is therefore the distance from the press point and not a change of cell,
        // even where the far move would leave cell (4, 1).
        GridCellEvent drag = press;
        drag.position += c.move;
        drag.event = &motion;
        f.grid->onCellDrag(drag);
        EXPECT_EQ(started, c.starts ? 1 : 0);
        f.grid->cellDragStarted.disconnect(counting);
    }
}

// A press selects what the selection behaviour says lies under it: the cell, its whole row or its
// whole column; shift extends from the anchor and ctrl toggles, in the same unit.
TEST(ModelGrid, PressSelectsTheCellRowOrColumnUnderThePointer)
{
    enum Key { None, Shift, Ctrl };
    struct Press
    {
        int row;
        int column;
        Key key;
    };
    const struct
    {
        const char* name;
        // The behaviour picks the unit: 0 cells, 1 rows, 2 columns. The mode picks what a press
        // does to the selection, as the cases show: 1 replaces it, 2 toggles the pressed unit
        // without a key, 3 takes one unbroken run, and 4 takes shift for a range and ctrl for a
        // toggle.
        int behavior;
        int mode;
        std::vector<Press> presses;
        // Listed by row and then by column, the order the result is sorted into before the
        // comparison. An empty list means that the presses took everything out of the selection
        // again.
        std::vector<ModelIndex> expected;
    } cases[] = {
        { "cell", 0, 1, { { 2, 1, None } }, { ModelIndex(2, 1) } },
        { "row", 1, 1, { { 2, 1, None } }, { ModelIndex(2, -1) } },
        { "column", 2, 1, { { 2, 1, None } }, { ModelIndex(-1, 1) } },
        { "another column", 2, 1, { { 0, 0, None }, { 3, 2, None } }, { ModelIndex(-1, 2) } },
        { "columns by shift", 2, 4, { { 0, 0, None }, { 3, 2, Shift } },
            { ModelIndex(-1, 0), ModelIndex(-1, 1), ModelIndex(-1, 2) } },
        { "columns by ctrl", 2, 4, { { 0, 0, None }, { 3, 2, Ctrl } }, { ModelIndex(-1, 0), ModelIndex(-1, 2) } },
        { "columns toggled on", 2, 2, { { 1, 1, None }, { 4, 2, None } }, { ModelIndex(-1, 1), ModelIndex(-1, 2) } },
        { "column toggled off", 2, 2, { { 1, 1, None }, { 4, 1, None } }, {} },
        { "columns in one run", 2, 3, { { 1, 2, None }, { 0, 0, Shift } },
            { ModelIndex(-1, 0), ModelIndex(-1, 1), ModelIndex(-1, 2) } },
        { "rows by shift", 1, 4, { { 1, 0, None }, { 3, 2, Shift } },
            { ModelIndex(1, -1), ModelIndex(2, -1), ModelIndex(3, -1) } },
        { "cells by ctrl", 0, 4, { { 1, 0, None }, { 3, 2, Ctrl } }, { ModelIndex(1, 0), ModelIndex(3, 2) } },
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A", "B", "C" }));
        f.grid->setModel(model.get());
        f.grid->setSelectionBehavior(c.behavior);
        f.grid->setSelectionMode(c.mode);
        f.settle();
        int changes = 0;
        // Connected after the behaviour and the mode are set, so that the counter serves only to
        // notice the presses. Each round makes a new frame, and the counter goes with it.
        f.grid->selectionChanged.connect(nullptr, [&](const ModelSelection&) { ++changes; });
        for (const Press& p : c.presses) {
            // The count is taken before the click, and the wait is for it to grow. Waiting for a
            // certain selection would not do, as the presses of one case leave different
            // selections behind, an empty one among them.
            const int before = changes;
            moveTo(f.cellCentre(p.row, p.column));
            const int key = p.key == Shift ? WXK_SHIFT : WXK_CONTROL;
            if (p.key != None)
                sim.KeyDown(key);
            sim.MouseClick();
            if (p.key != None)
                sim.KeyUp(key);
            ASSERT_TRUE(pumpUntil([&] { return changes > before; }));
            pumpFor(20);
        }
        std::vector<ModelIndex> got(f.grid->selection().entries().begin(), f.grid->selection().entries().end());
        // The entries may stand in the order in which they were pressed or added, which is not
        // what the test is about. After sorting, pressing column 2 and then shift-pressing column
        // 0 compares equal to the list 0, 1, 2.
        std::sort(got.begin(), got.end(), [](const ModelIndex& a, const ModelIndex& b) {
            return std::make_pair(a.row(), a.column()) < std::make_pair(b.row(), b.column());
        });
        EXPECT_EQ(got, c.expected);
        const Press& last = c.presses.back();
        // Asks the grid about the cell itself: it has to count as selected when only its row or
        // column is in the selection. For the column toggled off the expected list is empty, and
        // the last pressed cell has to say no.
        EXPECT_EQ(f.grid->isCellSelected(last.row, last.column), !c.expected.empty());
        pumpFor(600); // no double click with the next case's press
    }
}

// The pointer right of the last column or below the last row hovers over no cell there, and a press
// there takes the last column or row.
TEST(ModelGrid, PressBeyondTheLastColumnOrRowTakesTheLastOne)
{
    enum Where { Right, Below, Corner };
    const struct
    {
        const char* name;
        int behavior;
        Where where;
        // The hover values are -1 on each axis where the pointer is past the end, and the true row
        // or column on the other axis. The selected index is worked out separately, by moving the
        // press back to the last row or column, so the two can differ: beyond both, the hover is
        // (-1, -1) and the selection (3, 1).
        int hoverRow;
        int hoverColumn;
        ModelIndex selected;
    } cases[] = {
        { "right of the last column", 0, Right, 2, -1, ModelIndex(2, 1) },
        { "below the last row", 0, Below, -1, 0, ModelIndex(3, 0) },
        { "beyond both", 0, Corner, -1, -1, ModelIndex(3, 1) },
        { "column right of the last", 2, Right, 2, -1, ModelIndex(-1, 1) },
        { "column below the last row", 2, Below, -1, 0, ModelIndex(-1, 0) },
        { "row right of the last column", 1, Right, 2, -1, ModelIndex(2, -1) },
        { "row below the last", 1, Below, -1, 0, ModelIndex(3, -1) },
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is wider than usual so that two columns leave empty room on the right, and
        // four rows leave some at the bottom. The assertions below make sure of it before a press
        // is aimed there.
        ModelGridFrame f(wxSize(420, 240));
        RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B" }));
        f.grid->setModel(model.get());
        f.grid->setSelectionBehavior(c.behavior);
        f.settle();
        const wxSize client = f.grid->viewport()->GetClientSize();
        const wxRect last = f.grid->clientCellRect(3, 1);
        // With more than 20 pixels of room, a pointer 8 pixels in from the viewport's edge is
        // still more than 12 pixels past the last cell. Without this check a wide default column
        // could quietly turn the case into a press on a real cell.
        ASSERT_LT(last.GetRight() + 20, client.x);
        ASSERT_LT(last.GetBottom() + 20, client.y);
        const wxRect row2 = f.grid->clientCellRect(2, 0);
        // Only the axis being tested goes past the end. For the case below the rows, x stays in
        // the middle of column 0, and for the case on the right, y stays in the middle of row 2;
        // the corner case uses both far values.
        const int x = c.where == Below ? row2.x + row2.width / 2 : client.x - 8;
        const int y = c.where == Right ? row2.y + row2.height / 2 : client.y - 8;
        moveTo(f.grid->viewport()->ClientToScreen(wxPoint(x, y)));
        // Waits for the hover to arrive before the click, which both checks the hover and makes
        // sure the motion has been handled. The values are printed if the wait runs out.
        ASSERT_TRUE(pumpUntil([&] { return f.grid->hoverRow() == c.hoverRow && f.grid->hoverColumn() == c.hoverColumn; }))
            << f.grid->hoverRow() << "," << f.grid->hoverColumn();
        sim.MouseClick();
        ASSERT_TRUE(pumpUntil([&] { return f.grid->selection().size() == 1; }));
        EXPECT_EQ(f.grid->selection().entries().front(), c.selected);
        pumpFor(600);
    }
}

TEST(ModelGrid, RightPressSelectsUnlessTurnedOff)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(6, { "A" }));
    f.grid->setModel(model.get());
    f.settle();
    wxUIActionSimulator sim;
    moveTo(f.cellCentre(3, 0));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->isCellSelected(3, 0); }));
    // The second half presses another row with the option off. Row 3 has to stay selected and row
    // 1 must not join it, which rules out both replacing and adding to the selection.
    f.grid->setRightClickSelects(false);
    moveTo(f.cellCentre(1, 0));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // Nothing is expected to happen, so there is no condition to wait for; the events are given a
    // fixed time in which a wrong selection could still show up.
    pumpFor(60);
    EXPECT_TRUE(f.grid->isCellSelected(3, 0));
    EXPECT_FALSE(f.grid->isCellSelected(1, 0));
}

// A check box stands in the middle of its cell's height, in a tall row as in a short one.
TEST(ModelGrid, ACheckBoxIsCentredInItsRow)
{
    // Two heights, because a box placed at a fixed distance from the top would look centred in a
    // row of 22 and stand far too high in one of 48.
    for (const int height : { 22, 48 }) {
        SCOPED_TRACE(height);
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(3, { "" }));
        model->extraFlags[{ 1, 0 }] = ItemCheckable;
        // A plain white background lets the search below tell the drawn box from the empty cell by
        // colour alone. It is set before the painting that the image is taken from.
        f.grid->setBackgroundSmartColour(SmartColour(wxColour(255, 255, 255)));
        f.grid->setModel(model.get());
        f.grid->setRowSize(static_cast<float>(height));
        f.grid->relayout();
        f.settle();
        // The image is read from the grid's own buffer and not from the screen, so the buffer must
        // be drawn anew with the changed row height first: invalidateAll marks it as stale and
        // Update paints at once.
        f.grid->invalidateAll();
        f.grid->viewport()->Update();
        const wxImage image = f.grid->bufferImage().ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        const wxRect cell = f.grid->clientCellRect(1, 0);
        const wxSize box = checkBoxSize(f.grid);
        ASSERT_GT(cell.height, box.y);
        int top = -1, bottom = -1;
        const wxColour background(255, 255, 255);
        // Starts one pixel inside the cell, away from its borders, and reaches only 12 pixels
        // beyond the box's width from the left. The first and the last row with ink give the top
        // and the bottom of what is drawn there.
        for (int y = cell.y + 1; y < cell.GetBottom(); ++y)
            for (int x = cell.x + 1; x < cell.x + box.x + 12 && x < image.GetWidth(); ++x) {
                // A pixel counts as ink when one of its channels is more than 40 away from white,
                // so faint smoothing at the edges does not stretch the measured height.
                const bool ink = std::abs(image.GetRed(x, y) - background.Red()) > 40
                    || std::abs(image.GetGreen(x, y) - background.Green()) > 40
                    || std::abs(image.GetBlue(x, y) - background.Blue()) > 40;
                if (ink) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
        ASSERT_GE(top, 0) << "a check box was drawn";
        // The middle is that of pixel rows counted from 0: a cell of 22 rows starting at y covers
        // y to y + 21, and its middle is y + 10.5. A box has whole-pixel edges and uneven lines,
        // so it may be off by up to 2.
        EXPECT_NEAR((top + bottom) / 2.0, cell.y + (cell.height - 1) / 2.0, 2.0);
    }
}

// Checks both the order and the switch. Activation has to come before the toggle, so a listener of
// the activation still meets the old check state. With the toggle turned off, a double click
// activates and leaves the check alone.
TEST(ModelGrid, DoubleClickActivatesThenTogglesTheCheck)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A" }));
    model->extraFlags[{ 2, 0 }] = ItemCheckable;
    f.grid->setModel(model.get());
    // Without edit triggers a double click cannot open an editor, so the activation and the toggle
    // are what is left for it to do.
    f.grid->setEditTriggers(0);
    f.settle();
    std::vector<std::string> log;
    f.grid->indexActivated.connect(
        nullptr, [&](ModelIndex i) { log.push_back("activated " + std::to_string(i.row())); });
    f.grid->checkToggled.connect(nullptr, [&](ModelIndex i, bool on) {
        log.push_back("toggled " + std::to_string(i.row()) + (on ? " on" : " off"));
    });
    wxUIActionSimulator sim;
    // Moved 40 pixels right of the cell's middle, away from the box at the left. The toggle then
    // comes from the double click on the cell, not from a hit on the box itself, which would be
    // another path.
    moveTo(f.cellCentre(2, 0) + wxPoint(40, 0));
    sim.MouseDblClick();
    ASSERT_TRUE(pumpUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string> { "activated 2", "toggled 2 on" }));
    EXPECT_EQ(model->checks[std::make_pair(2, 0)], 1);
    // The model's map and the state the grid reports for the cell are checked separately: the
    // first shows that the write arrived, the second that the grid reads it back through the check
    // role.
    EXPECT_TRUE(f.grid->cellState(2, 0) & CellChecked);
    f.grid->setDoubleClickTogglesCheck(false);
    // The log is cleared but the check stays on, which makes the next assertion telling: a wrong
    // toggle would turn the stored 1 into 0.
    log.clear();
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    GridCellEvent cell;
    cell.row = 2;
    cell.event = &dclick;
    f.grid->onCellDoubleClick(cell);
    EXPECT_EQ(log, (std::vector<std::string> { "activated 2" }));
    EXPECT_EQ(model->checks[std::make_pair(2, 0)], 1);
}

TEST(ModelGrid, EnterTogglesTheSelectedCheckAndGoesOn)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A" }));
    model->extraFlags[{ 1, 0 }] = ItemCheckable;
    f.grid->setModel(model.get());
    f.settle();
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN); // nothing selected: nothing toggles
    pumpFor(50);
    // Holds because reading a check state adds no entry to the map; only a write through setData
    // does. It comes before the subscript operator is used further down, which does insert a 0 for
    // a missing cell.
    EXPECT_TRUE(model->checks.empty());
    f.grid->setSelection(ModelSelection(ModelIndex(1, 0)));
    // The selection is set by code, and the key goes to whichever window has the focus. Waiting
    // for the viewport to have it keeps the key from being lost to another window.
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == f.grid->viewport(); }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return model->checks[std::make_pair(1, 0)] == 1; }));
}

// Arrow keys, on the main keys and the number pad, move the current cell by one and stop at the edges.
TEST(ModelGrid, ArrowKeysMoveTheCurrentCellByOne)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B", "C", "D" }));
    f.grid->setModel(model.get());
    f.grid->setSelectionBehavior(0);
    f.settle();
    const struct
    {
        const char* name;
        int key;
        ModelIndex from;
        ModelIndex to;
    } cases[] = {
        { "right", WXK_RIGHT, ModelIndex(1, 1), ModelIndex(1, 2) },
        { "right to the last column", WXK_RIGHT, ModelIndex(1, 2), ModelIndex(1, 3) },
        { "right at the last column", WXK_RIGHT, ModelIndex(1, 3), ModelIndex(1, 3) },
        { "pad right", WXK_NUMPAD_RIGHT, ModelIndex(2, 0), ModelIndex(2, 1) },
        { "left", WXK_LEFT, ModelIndex(1, 2), ModelIndex(1, 1) },
        { "left at the first column", WXK_LEFT, ModelIndex(1, 0), ModelIndex(1, 0) },
        { "pad left", WXK_NUMPAD_LEFT, ModelIndex(2, 3), ModelIndex(2, 2) },
        { "down", WXK_DOWN, ModelIndex(1, 1), ModelIndex(2, 1) },
        { "down to the last row", WXK_DOWN, ModelIndex(2, 1), ModelIndex(3, 1) },
        { "down at the last row", WXK_DOWN, ModelIndex(3, 1), ModelIndex(3, 1) },
        { "pad down", WXK_NUMPAD_DOWN, ModelIndex(0, 3), ModelIndex(1, 3) },
        { "up", WXK_UP, ModelIndex(2, 2), ModelIndex(1, 2) },
        { "up at the first row", WXK_UP, ModelIndex(0, 2), ModelIndex(0, 2) },
        { "pad up", WXK_NUMPAD_UP, ModelIndex(3, 0), ModelIndex(2, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own cell, so they do not build on each other. Setting the
        // selection also sets the current cell where the old one is no longer in it, and the arrow
        // key then moves on from there.
        f.grid->setSelection(ModelSelection(c.from));
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        f.grid->onViewportKeyDown(key);
        // A move replaces the selection, so one entry is left even at an edge. Right from (1, 3)
        // in four columns has nowhere to go and leaves (1, 3) selected; it neither wraps to the
        // next row nor clears the selection.
        ASSERT_EQ(f.grid->selection().size(), 1);
        EXPECT_EQ(f.grid->selection().at(0), c.to);
    }
}

// Without a selection Down takes the first row; Up and the sideways keys take the last one.
TEST(ModelGrid, ArrowsWithoutASelectionTakeTheFirstOrTheLastRow)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.grid->setSelectionBehavior(0);
    f.settle();
    const struct
    {
        int key;
        ModelIndex to;
    } cases[] = {
        { WXK_DOWN, ModelIndex(0, 0) },
        { WXK_NUMPAD_DOWN, ModelIndex(0, 0) },
        { WXK_UP, ModelIndex(3, 0) },
        { WXK_RIGHT, ModelIndex(3, 0) },
        { WXK_LEFT, ModelIndex(3, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Clearing before each key puts every case at the same start, as the key of the round
        // before left a cell selected. With 4 rows, Up, Right and Left all end on (3, 0), and both
        // Down keys on (0, 0).
        f.grid->clearSelection();
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        f.grid->onViewportKeyDown(key);
        ASSERT_EQ(f.grid->selection().size(), 1);
        EXPECT_EQ(f.grid->selection().at(0), c.to);
    }
}

// Shift with the arrows grows the selection from its anchor where several may be selected; in the
// single selection mode it moves the one cell. Without a selection nothing is selected.
TEST(ModelGrid, ShiftArrowsExtendTheSelection)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.grid->setSelectionBehavior(0);
    f.settle();
    // Marks shift as held in the event itself; no real key is pressed. The grid therefore has to
    // take the modifier from the event and not from the keyboard's state.
    auto shiftKey = [&](int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetShiftDown(true);
        f.grid->onViewportKeyDown(key);
    };
    for (const int mode : { 2, 3, 4 }) {
        SCOPED_TRACE(mode);
        f.grid->setSelectionMode(mode);
        f.grid->clearSelection();
        shiftKey(WXK_DOWN);
        EXPECT_TRUE(f.grid->selection().isEmpty());
        // The anchor is set at (1, 1). Two steps down give rows 1, 2 and 3 with the current cell
        // at (3, 1), and one step up leaves rows 1 and 2. The last step shows that the moving end
        // is pulled back towards the anchor, and that no new row is added at the other side.
        f.grid->setSelection(ModelSelection(ModelIndex(1, 1)));
        shiftKey(WXK_DOWN);
        shiftKey(WXK_DOWN);
        EXPECT_EQ(f.grid->selection().size(), 3);
        EXPECT_EQ(selectedRows(f.grid->selection()), (std::vector<int> { 1, 2, 3 }));
        EXPECT_TRUE(f.grid->selection().contains(ModelIndex(3, 1)));
        EXPECT_EQ(f.grid->currentIndex(), ModelIndex(3, 1));
        shiftKey(WXK_UP);
        EXPECT_EQ(selectedRows(f.grid->selection()), (std::vector<int> { 1, 2 }));
    }
    // In mode 1 the shift key has no range to extend, so the same key moves the single cell from
    // (1, 1) to (2, 1) and the selection keeps one entry.
    f.grid->setSelectionMode(1);
    f.grid->setSelection(ModelSelection(ModelIndex(1, 1)));
    shiftKey(WXK_DOWN);
    ASSERT_EQ(f.grid->selection().size(), 1);
    EXPECT_EQ(f.grid->selection().at(0), ModelIndex(2, 1));
}

// A context menu request names the index under the pointer to whichever of the two signals has a
// listener (both when both have); without either the grid's plain request is sent with the point.
TEST(ModelGrid, ContextMenuNamesTheIndexToItsListeners)
{
    const struct
    {
        const char* name;
        bool forIndex, atIndex, plain;
    } cases[] = {
        { "index only", true, false, false },
        { "index and point only", false, true, false },
        { "both", true, true, false },
        { "neither", false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B", "C" }));
        f.grid->setModel(model.get());
        f.settle();
        std::vector<std::string> log;
        // Listeners are connected only where the case asks for them, because their presence is
        // what the grid decides by. A listener that was connected and merely kept quiet would
        // already suppress the plain request.
        if (c.forIndex)
            f.grid->contextMenuForIndex.connect(nullptr, [&](ModelIndex i) {
                log.push_back("for " + std::to_string(i.row()) + "," + std::to_string(i.column()));
            });
        if (c.atIndex)
            f.grid->contextMenuAtIndex.connect(nullptr, [&](ModelIndex i, wxPoint) {
                log.push_back("at " + std::to_string(i.row()) + "," + std::to_string(i.column()));
            });
        if (c.plain)
            f.grid->contextMenuRequested.connect(nullptr, [&](int, int) { log.push_back("plain"); });
        // A context menu event carries a screen position, and cellCentre returns one. The grid has
        // to turn it back into its own coordinates to find cell (2, 1).
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, f.grid->GetId(), f.cellCentre(2, 1));
        event.SetEventObject(f.grid);
        f.grid->GetEventHandler()->ProcessEvent(event);
        std::vector<std::string> expected;
        if (c.forIndex)
            expected.push_back("for 2,1");
        if (c.atIndex)
            expected.push_back("at 2,1");
        if (c.plain)
            expected.push_back("plain");
        // One comparison covers what was sent, what was not, and the order: with both listeners
        // the index request comes before the one with the point.
        EXPECT_EQ(log, expected);
    }
}

// A listener of the index request may close the grid: the request with the point is not sent then.
TEST(ModelGrid, GridClosedByTheFirstContextListenerSendsNoMore)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.settle();
    std::vector<std::string> log;
    // The listener destroys the grid through this copy of the pointer. Destroying a child window
    // deletes it at once, so neither this pointer nor the one in the fixture may be used after the
    // event below; only the log is read.
    AbstractModelGrid* grid = f.grid;
    grid->contextMenuForIndex.connect(nullptr, [&](ModelIndex) {
        log.push_back("for");
        grid->Destroy();
    });
    grid->contextMenuAtIndex.connect(nullptr, [&](ModelIndex, wxPoint) { log.push_back("at"); });
    // a weak user of the signal keeps its slots alive past the grid
    const auto atSlots = grid->contextMenuAtIndex.impl();
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, grid->GetId(), f.cellCentre(2, 1));
    event.SetEventObject(grid);
    // The handler is called directly on the grid, which is deleted while the call is still
    // running. To return properly the handler has to notice after the first signal that its object
    // is gone and touch no member from then on.
    grid->onContextMenu(event);
    EXPECT_EQ(log, (std::vector<std::string> { "for" }));
}

// Goes through the conditions for an editor: the cell must be editable, and with several cells
// selected the grid must have been told to edit all the same. Cell (0, 0) lacks the flag, and (2,
// 1) is refused until the option is turned on.
TEST(ModelGrid, EditorsFromTheFactory)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(4, { "A", "B" }));
    model->extraFlags[{ 1, 1 }] = ItemEditable;
    model->extraFlags[{ 2, 1 }] = ItemEditable;
    TextEditors editors;
    f.grid->setModel(model.get());
    f.grid->setEditorFactory(&editors);
    f.settle();
    EXPECT_EQ(f.grid->createEditor(0, 0), nullptr); // not editable
    wxWindow* editor = f.grid->editCell(1, 1, true);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(static_cast<wxTextCtrl*>(editor)->GetValue(), "r1c1");
    f.grid->endEdit(CloseEditorAction::Cancel);
    // Mode 4 lets two cells be selected at once, which is what the option about several selected
    // cells needs to have any effect.
    f.grid->setSelectionMode(4);
    ModelSelection two;
    two.add(ModelIndex(1, 1));
    two.add(ModelIndex(2, 1));
    f.grid->setSelection(two);
    f.grid->setEditWithMultipleSelection(false);
    EXPECT_EQ(f.grid->createEditor(2, 1), nullptr);
    f.grid->setEditWithMultipleSelection(true);
    wxWindow* second = f.grid->createEditor(2, 1);
    EXPECT_NE(second, nullptr);
    // createEditor only makes the window, unlike editCell, which starts an edit that endEdit
    // closes. The test therefore deletes this one itself.
    delete second;
    // One for editCell and one for the allowed createEditor. The two refused requests did not get
    // as far as the factory.
    EXPECT_EQ(editors.made, 2);
}

TEST(ModelGrid, EditorMovedWithTheSelectionKeepsItsPlaceOnTheScreen)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(100, { "A" }));
    for (int r = 0; r < 100; ++r) {
        char name[8];
        // Three digits with leading zeros make the order of the texts the order of the numbers;
        // unpadded, "10" would sort before "2". The buffer of 8 has room for the digits and the
        // terminating zero.
        std::snprintf(name, sizeof name, "%03d", r);
        model->cells[r][0] = name;
        model->extraFlags[{ r, 0 }] = ItemEditable;
    }
    RefCountedGuardedPtr<ModelProxySort> sorted(new ModelProxySort);
    sorted->setSource(model.get());
    sorted->setSort(0, ModelSortMode::Ascending);
    TextEditors editors;
    f.grid->setModel(sorted.get());
    f.grid->setEditorFactory(&editors);
    f.settle();
    f.grid->setSelection(ModelSelection(ModelIndex(10, 0)));
    wxWindow* editor = f.grid->editCell(10, 0, true);
    ASSERT_NE(editor, nullptr);
    pumpFor(30);
    ASSERT_EQ(f.grid->editor(), editor);
    // The editor's place is remembered in screen coordinates, because the test is about what the
    // user sees. In the scrolled contents the editor will have moved by many rows, while on the
    // screen it must not move at all.
    const wxPoint onScreen = editor->GetScreenPosition();
    EXPECT_EQ(f.grid->viewStartPixels().y, 0);

    // the texts reverse unannounced and the order is sorted again on demand: source row 10 is
    // now grid row 89, and a selection of the same source row follows it there
    for (int r = 0; r < 100; ++r) {
        char name[8];
        std::snprintf(name, sizeof name, "%03d", 99 - r);
        model->cells[r][0] = name;
    }
    // The texts were changed without a notification, so the proxy still holds its old order.
    // Source row 10 now reads "089", which comes at place 89 once the rows are sorted again.
    sorted->invalidate();
    ASSERT_EQ(sorted->mapFromBase(ModelIndex(10, 0)).row(), 89);
    // The source selection is mapped after the new sorting. Mapped before it, it would name row
    // 10, and the editor would have no reason to move.
    f.grid->setSelection(sorted->mapSelectionFromBase(ModelSelection(ModelIndex(10, 0))));
    pumpFor(30);
    ASSERT_EQ(f.grid->editor(), editor);
    // The rows have the same height, so the position of row 1 is the height of one row. The editor
    // stood at row 10 with no scrolling; for row 89 to appear at the same height the view has to
    // start 89 - 10 = 79 rows down.
    const int rowHeight = f.grid->rowAxis()->position(1);
    EXPECT_EQ(f.grid->viewStartPixels().y, 79 * rowHeight);
    EXPECT_EQ(editor->GetScreenPosition(), onScreen);
    EXPECT_EQ(f.grid->clientCellRect(89, 0).y, f.grid->viewport()->ScreenToClient(onScreen).y);
}

/// A factory that keeps its one text editor hidden in the viewport for the next edit.
class KeptTextEditor : public ModelEditorFactory
{
public:
    // The kept control is taken again only when it is a child of the window asked for; for another
    // parent a new one is made. ChangeValue sets the text without sending a text event, so filling
    // the control anew does not look like typing.
    wxWindow* createEditor(wxWindow* parent, Model* model, const ModelIndex& index, const EditorAlignment&,
        ModelEditorHost*) override
    {
        if (kept && kept->GetParent() == parent) {
            kept->ChangeValue(model->text(index, RoleDisplay));
            kept->Show();
            return kept;
        }
        ++made;
        kept = new wxTextCtrl(parent, wxID_ANY, model->text(index, RoleDisplay));
        return kept;
    }
    // Hides the control instead of destroying it. It stays a child of the viewport and is deleted
    // along with it, so its parent owns it and this factory just remembers it.
    void destroyEditor(wxWindow* editor, Model*, const ModelIndex&, const EditorAlignment&, ModelEditorHost*) override
    {
        editor->Hide();
    }
    // Not owned here: the pointer is valid as long as the window it was made in. A test that makes
    // a new frame also makes a new factory, so that the pointer of an earlier frame is not looked
    // at again.
    wxTextCtrl* kept = nullptr;
    int made = 0;
};

// An editor kept hidden for the next edit gives the focus back to the grid when it closes, stays
// where it is while the grid scrolls (no toolkit complaint), and edits the next cell on that cell.
TEST(ModelGrid, AKeptEditorWaitsHiddenThroughScrollingAndEditsTheNextCellInPlace)
{
    // Committing and cancelling are both tried, since each way of closing has to hide the control
    // and hand back the focus.
    const CloseEditorAction actions[] = { CloseEditorAction::Commit, CloseEditorAction::Cancel };
    for (CloseEditorAction action : actions) {
        SCOPED_TRACE(action == CloseEditorAction::Commit ? "committed" : "cancelled");
        ModelGridFrame f;
        RefCountedGuardedPtr<TableModel> model(new TableModel(100, { "A" }));
        for (int r = 0; r < 100; ++r)
            model->extraFlags[{ r, 0 }] = ItemEditable;
        KeptTextEditor editors;
        f.grid->setModel(model.get());
        f.grid->setEditorFactory(&editors);
        f.settle();
        std::string complaints;
        // From here on the toolkit's complaints are gathered in the string. The collector holds
        // its address, so it is given a null pointer further down, before the string goes out of
        // scope.
        qor::testing::collectToolkitComplaints(&complaints);

        f.grid->setSelection(ModelSelection(ModelIndex(1, 0)));
        wxWindow* editor = f.grid->editCell(1, 0, true);
        ASSERT_NE(editor, nullptr);
        // The editor must really have the focus before the edit ends; otherwise finding the focus
        // on the viewport afterwards would prove nothing.
        ASSERT_TRUE(focusForTyping(editor));
        f.grid->endEdit(action);
        pumpFor(30);
        EXPECT_FALSE(editor->IsShown());
        EXPECT_EQ(wxWindow::FindFocus(), f.grid->viewport());

        f.grid->setSelection(ModelSelection(ModelIndex(80, 0)));
        f.grid->ensureCellVisible(80, 0);
        pumpFor(30);
        // Makes sure the grid did scroll while the control was hidden. With row 80 already in
        // view, the case of a hidden child under a scrolled window would not have been reached.
        ASSERT_GT(f.grid->viewStartPixels().y, 0);
        // The same pointer comes back, which shows that the hidden control is used again, and the
        // count of 1 below confirms it. Its text and its place must then be those of row 80, not
        // those left over from row 1.
        EXPECT_EQ(f.grid->editCell(80, 0, true), editor);
        f.settle();
        EXPECT_EQ(editors.made, 1);
        EXPECT_TRUE(editor->IsShownOnScreen());
        EXPECT_EQ(editors.kept->GetValue(), "r80c0");
        const wxRect cell = f.grid->clientCellRect(80, 0);
        const wxPoint at = f.grid->viewport()->ScreenToClient(editor->GetScreenPosition());
        EXPECT_TRUE(cell.Contains(at)) << "editor at " << at.y << ", cell at " << cell.y;
        f.grid->endEdit(CloseEditorAction::Cancel);
        f.grid->ensureCellVisible(0, 0);
        f.settle();
        qor::testing::collectToolkitComplaints(nullptr);
        EXPECT_EQ(complaints, "");
    }
}

TEST(ModelGrid, ModelChangesReachTheGrid)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    model->fill({ { "a", 1 }, { "b", 2 }, { "c", 3 } });
    f.grid->setModel(model.get());
    f.settle();
    EXPECT_EQ(f.grid->rowCount(), 3);
    // Inserting before row 1 gives a, x, y, b, c, so row 2 reads "y".
    model->insertRows(1, { { "x", 9 }, { "y", 8 } });
    EXPECT_EQ(f.grid->rowCount(), 5);
    EXPECT_EQ(f.grid->cellText(2, 0), String("y"));
    f.grid->setSelection(ModelSelection(ModelIndex(4, 0)));
    // The arguments are the first and the last row to go, not a count: 0 to 1 takes two rows away
    // and leaves 3 of the 5.
    model->removeRows(0, 1);
    EXPECT_EQ(f.grid->rowCount(), 3);
    EXPECT_TRUE(f.grid->selection().isEmpty()); // row 4 is gone
}

/// The entries of a selection as "row,column" texts, in order.
std::vector<std::string> entries(const ModelSelection& s)
{
    // Turns indexes into text so that a failing comparison prints readable cells. A whole row
    // shows as "2,-1". The order is that of the selection, so tests that use it also fix the order
    // of the entries.
    std::vector<std::string> out;
    for (const ModelIndex& i : s)
        out.push_back(std::to_string(i.row()) + "," + std::to_string(i.column()));
    return out;
}

TEST(ModelGrid, SelectionsAreBoundToTheModel)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A", "B" }));
    // Set before the grid gets the model, so no notification is needed for it. Row 3 is the one
    // that the cases try to select in vain.
    model->unselectableRows = { 3 };
    RefCountedGuardedPtr<ModelProxySort> sorted(new ModelProxySort);
    sorted->setSource(model.get());
    f.grid->setModel(sorted.get());
    f.settle();
    using Entries = std::vector<std::string>;
    struct Case
    {
        const char* name;
        // Chooses the way in: the selection is given either in the grid's rows or in those of the
        // source model, and both ways have to apply the same limits.
        bool fromSource;
        std::vector<ModelIndex> given;
        Entries kept;
    };
    const Case cases[] = {
        { "a row past the end goes", false, { ModelIndex(1, 0), ModelIndex(7, 0) }, { "1,0" } },
        { "an unselectable row goes", false, { ModelIndex(2, 0), ModelIndex(3, 1) }, { "2,0" } },
        { "nothing selectable is left", false, { ModelIndex(3, 0) }, {} },
        { "a cell of the last row stays", false, { ModelIndex(4, 1) }, { "4,1" } },
        { "source: a row past the end goes", true, { ModelIndex(9, 0), ModelIndex(0, 1) }, { "0,1" } },
        { "source: an unselectable row goes", true, { ModelIndex(3, 0), ModelIndex(2, 1) }, { "2,1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.grid->clearSelection();
        ModelSelection given;
        for (const ModelIndex& i : c.given)
            given.add(i);
        if (c.fromSource)
            f.grid->selectSource(given);
        else
            f.grid->setSelection(given);
        // What is left must be the given selection without the bad entries; one bad entry does not
        // cause the whole selection to be refused. Cell (4, 1) in the last of 5 rows stays, while
        // row 7 goes.
        EXPECT_EQ(entries(f.grid->selection()), c.kept);
        EXPECT_EQ(entries(f.grid->sourceSelection()), c.kept); // unsorted: the same rows
    }
}

TEST(ModelGrid, KeptSourceSelectionLeavesARowThatBecameUnselectable)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A" }));
    for (int r = 0; r < 5; ++r)
        model->extraFlags[{ r, 0 }] = ItemEditable;
    TextEditors editors;
    f.grid->setModel(model.get());
    f.grid->setEditorFactory(&editors);
    f.grid->setKeepSourceSelection(true);
    f.settle();
    std::vector<CloseEditorAction> closed;
    f.grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { closed.push_back(a); });
    f.grid->setSelection(ModelSelection(ModelIndex(2, 0)));
    // An open editor is part of the test: when the selected row has to leave the selection, the
    // edit in it must be given up too, and by cancelling, so that no text is written to a row the
    // user can no longer select.
    ASSERT_NE(f.grid->editCell(2, 0, true), nullptr);
    // a change elsewhere keeps selection and editor
    model->notifyDataChanged(ModelSelection(ModelIndex(4, 0)));
    EXPECT_NE(f.grid->editor(), nullptr);
    EXPECT_EQ(entries(f.grid->sourceSelection()), std::vector<std::string> { "2,0" });
    // the selected row may no longer be selected: the edit is cancelled and the row leaves
    model->unselectableRows.insert(2);
    // Inserting into unselectableRows announces nothing, so this notification is what makes the
    // grid look at the row's flags again.
    model->notifyDataChanged(ModelSelection(ModelIndex(2, 0)));
    EXPECT_EQ(f.grid->editor(), nullptr);
    EXPECT_EQ(closed, std::vector<CloseEditorAction> { CloseEditorAction::Cancel });
    EXPECT_TRUE(f.grid->selection().isEmpty());
    EXPECT_TRUE(f.grid->sourceSelection().isEmpty());
}

TEST(ModelGrid, ResetKeepsTheSourceSelectionToSelectableRows)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(5, { "A" }));
    f.grid->setModel(model.get());
    f.settle();
    ModelSelection two;
    two.add(ModelIndex(1, 0));
    two.add(ModelIndex(4, 0));
    f.grid->setSelection(two);
    std::vector<std::vector<std::string>> emitted;
    // Connected after the selection has been set, so the list holds only what the reset causes.
    // One entry is expected: the reduced selection, announced once and without an empty one in
    // between.
    f.grid->sourceSelectionChanged.connect(nullptr, [&](const ModelSelection& s) { emitted.push_back(entries(s)); });
    // row 4 becomes unselectable and the model is reset: the source selection leaves it
    model->unselectableRows.insert(4);
    // The titles are the same as before; the call is here for the reset it ends with. Rows and
    // cells do not change, so the selection shrinks for no other reason than row 4's flags.
    model->setTitles({ "A" });
    EXPECT_EQ(entries(f.grid->sourceSelection()), std::vector<std::string> { "1,0" });
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], std::vector<std::string> { "1,0" });
}

TEST(HeaderView, SortIndicatorCycles)
{
    struct Case
    {
        const char* name;
        VorkWxHeaderSort preferred;
        std::vector<VorkWxHeaderSort> cycle;
    };
    const Case cases[] = {
        { "no preference", VorkWxHeaderSortNone,
            { VorkWxHeaderSortUp, VorkWxHeaderSortDown, VorkWxHeaderSortNone, VorkWxHeaderSortUp } },
        { "prefers descending", VorkWxHeaderSortDown,
            { VorkWxHeaderSortDown, VorkWxHeaderSortNone, VorkWxHeaderSortDown } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorkWxHeaderSort s = VorkWxHeaderSortNone;
        for (VorkWxHeaderSort expected : c.cycle) {
            // Each result is fed back as the next state. Without a preference the round is none,
            // up, down, none. With a preference for down it starts with down and goes straight
            // back to none, leaving up out.
            s = HeaderView::nextSort(s, c.preferred);
            EXPECT_EQ(s, expected);
        }
    }
}

TEST(HeaderView, ClickingSortsThroughTheProxyAndLeavesTheModel)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<modeltest::ListModel> base(new modeltest::ListModel);
    base->fill({ { "b", 2 }, { "c", 3 }, { "a", 1 } });
    RefCountedGuardedPtr<ModelProxySort> sorted(new ModelProxySort);
    sorted->setSource(base.get());
    f.grid->setModel(sorted.get());
    HeaderViewGridAdapter* adapter = createHeaderView(f.grid);
    HeaderView* view = adapter->view();
    view->enableClickSorting();
    view->setPreferredSort(1, VorkWxHeaderSortDown);
    // The header only announces the order; the sorting is done here, by passing it to the proxy.
    // The base model is not involved, which the comparison of its names at the end confirms.
    view->sortOrderChanged.connect(
        nullptr, [&](int column, ModelSortMode mode) { sorted->setSort(column, mode); });
    std::vector<std::string> arrows;
    view->sortIndicatorChanged.connect(nullptr, [&](int column, VorkWxHeaderSort s) {
        // The log takes the number of the arrow. As the clicks below show, 1 is up, 2 is down and
        // 0 is none, so "0:2" means that column 0 turned to descending.
        arrows.push_back(std::to_string(column) + ":" + std::to_string(static_cast<int>(s)));
    });
    f.settle();
    ASSERT_EQ(view->GetItemCount(), 2);
    EXPECT_EQ(view->GetSize().y > 0, true);
    saveScreenshot(f.frame, "model-grid-header");

    wxUIActionSimulator sim;
    auto clickColumn = [&](int column) {
        // The middle of the column is clear of the dividers on both sides, where a press would
        // start a resize instead of a click. The function returns whether an arrow change arrived
        // before the wait ran out.
        const wxRect r = view->ItemRect(column);
        moveTo(view->ClientToScreen(wxPoint(r.x + r.width / 2, r.height / 2)));
        const size_t before = arrows.size();
        sim.MouseClick();
        return pumpUntil([&] { return arrows.size() > before; });
    };
    ASSERT_TRUE(clickColumn(0));
    EXPECT_EQ(modeltest::rowNames(*sorted), (std::vector<std::string> { "a", "b", "c" }));
    ASSERT_TRUE(clickColumn(0));
    EXPECT_EQ(modeltest::rowNames(*sorted), (std::vector<std::string> { "c", "b", "a" }));
    ASSERT_TRUE(clickColumn(0));
    ASSERT_TRUE(clickColumn(1));
    ASSERT_TRUE(clickColumn(1));
    // Three clicks on column 0 go through up, down and none. Column 1 prefers down, so its first
    // click gives 2 and its second already clears it.
    EXPECT_EQ(arrows, (std::vector<std::string> { "0:1", "0:2", "0:0", "1:2", "1:0" }));
    EXPECT_EQ(view->GetSortArrow(0), VorkWxHeaderSortNone);
    EXPECT_EQ(base->names(), (std::vector<std::string> { "b", "c", "a" }));
    // a press on one column and a release on another is no click
    const wxRect r0 = view->ItemRect(0);
    // Ten pixels into the column is beyond the reach of the divider's grip, so this is a press on
    // the column itself and not the start of a resize.
    moveTo(view->ClientToScreen(wxPoint(r0.x + 10, r0.height / 2)));
    sim.MouseDown();
    pumpFor(20);
    moveTo(view->ClientToScreen(wxPoint(view->ItemRect(1).x + 10, r0.height / 2)));
    sim.MouseUp();
    pumpFor(50);
    EXPECT_EQ(arrows.size(), 5u);
}

TEST(HeaderView, RefreshDropsColumnsTheModelNoLongerHas)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(2, { "A", "B", "C" }));
    auto* view = new HeaderView(f.frame);
    view->setModel(model.get());
    ASSERT_EQ(view->GetItemCount(), 3);
    // The reset leaves the model with two columns while the header still may hold three items. The
    // refresh has to drop the surplus item and also take over the new titles, which the text of
    // column 1 shows.
    model->setTitles({ "X", "Y" });
    view->Refresh();
    ASSERT_EQ(view->GetItemCount(), 2);
    VorkWxHeaderItem item;
    // The flags tell GetItem which parts to fill in; 2 asks for the text. The other parts of the
    // item are not what is being looked at here.
    item.flags = 2;
    ASSERT_TRUE(view->GetItem(1, item));
    EXPECT_EQ(item.text, "Y");
    view->setModel(nullptr);
    EXPECT_EQ(view->GetItemCount(), 0);
}

TEST(HeaderView, WidthsReachTheGridWithoutRecursion)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(2, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    HeaderViewGridAdapter* adapter = createHeaderView(f.grid);
    HeaderView* view = adapter->view();
    int calls = 0;
    view->columnResized.connect(nullptr, [&](int column, int width) {
        ++calls;
        // Called from within the signal it would set off again. If this inner call were carried
        // out, each one would announce a width one larger and call itself once more; as it is
        // ignored, the column stays at 70 and the count at 1.
        view->setColumnWidth(column, width + 1); // ignored while the first call runs
    });
    view->setColumnWidth(1, 70);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view->GetItemWidth(1), 70);
    EXPECT_EQ(f.grid->columnAxis()->size(1), 70.0f);
    // The listener is still connected and asks for 41 each time, and is ignored again. All the
    // columns therefore end at 40 exactly.
    adapter->setUniformSectionSize(40);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->GetItemWidth(i), 40) << i;
    // the grid's column sizes reach the header
    f.grid->setColumnSize(2, 55);
    // The way from the grid to the header goes through the event loop, unlike the way from the
    // header to the grid above, which is checked without pumping.
    pumpFor(30);
    EXPECT_EQ(view->GetItemWidth(2), 55);
}

// The adapter's sort flags: 1 down, 2 up (1 wins over 2), none without either.
TEST(HeaderView, AdapterSortFlagsShowTheArrow)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(2, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    HeaderViewGridAdapter* adapter = createHeaderView(f.grid);
    HeaderView* view = adapter->view();
    // The flags are read as bits: 3 has both set and shows down, and 4 has neither and shows no
    // arrow. The cases run on one header, so the later ones also show that an earlier arrow is
    // replaced or removed.
    const struct
    {
        int flags;
        VorkWxHeaderSort sort;
    } cases[] = { { 1, VorkWxHeaderSortDown }, { 2, VorkWxHeaderSortUp }, { 3, VorkWxHeaderSortDown },
        { 0, VorkWxHeaderSortNone }, { 4, VorkWxHeaderSortNone } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        adapter->setSortIndicator(1, c.flags);
        EXPECT_EQ(view->GetSortArrow(1), c.sort);
        EXPECT_EQ(view->GetSortArrow(0), VorkWxHeaderSortNone);
    }
}

// The adapter's sizes reach exactly the header's columns: a uniform size resizes each once and no
// column beyond them, an unchanged size announces nothing, a fractional size is cut to whole pixels;
// a section the header lacks or a negative size changes and announces nothing.
TEST(HeaderView, AdapterSizesResizeOnlyTheHeadersColumns)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(2, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    HeaderViewGridAdapter* adapter = createHeaderView(f.grid);
    HeaderView* view = adapter->view();
    ASSERT_EQ(adapter->sectionCount(), 3);
    std::vector<std::string> resized;
    view->columnResized.connect(
        nullptr, [&](int column, int width) { resized.push_back(std::to_string(column) + ":" + std::to_string(width)); });
    struct Step
    {
        const char* name;
        int section; // -1: every section
        float size;
        // The announcements expected from this step alone, as "column:width". The widths below are
        // the state after the step, and they carry over into the next one, so the order of the
        // steps matters.
        std::vector<std::string> resized;
        std::vector<int> widths;
    };
    const Step steps[] = {
        { "uniform", -1, 40.0f, { "0:40", "1:40", "2:40" }, { 40, 40, 40 } },
        { "uniform again", -1, 40.0f, {}, { 40, 40, 40 } },
        { "one section, cut to whole pixels", 1, 63.9f, { "1:63" }, { 40, 63, 40 } },
        { "uniform over a differing one", -1, 40.0f, { "1:40" }, { 40, 40, 40 } },
        { "a section past the last", 3, 50.0f, {}, { 40, 40, 40 } },
        { "a negative size", 0, -5.0f, {}, { 40, 40, 40 } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Emptied before each step so that a repeated size can be seen to announce nothing. Only
        // column 1 differs from 40 when the uniform size is set for the third time, so "1:40" is
        // the one entry then.
        resized.clear();
        if (s.section < 0)
            adapter->setUniformSectionSize(s.size);
        else
            adapter->setSectionSize(s.section, s.size);
        // The header's own widths, the number of its items and the sizes on the grid's axis are
        // all compared after each step. A size given for section 3, past the last one, must
        // neither add a column nor disturb the others.
        EXPECT_EQ(resized, s.resized);
        ASSERT_EQ(view->GetItemCount(), 3);
        EXPECT_EQ(f.grid->columnAxis()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view->GetItemWidth(i), s.widths[i]) << i;
            EXPECT_EQ(f.grid->columnAxis()->size(i), float(s.widths[i])) << i;
        }
    }
}

TEST(ModelGridAuto, EqualColumnsShareTheWidth)
{
    ModelGridFrame f(wxSize(400, 200), true);
    RefCountedGuardedPtr<TableModel> model(new TableModel(3, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    f.settle();
    // The grid's outer width includes borders and the like, so the difference to the viewport is
    // added to get an exact viewport width. The axes are then fitted by a direct call, which
    // spares the test from waiting for a delayed layout.
    auto viewportFor = [&](int width) {
        const int extra = f.grid->GetSize().x - f.grid->viewport()->GetClientSize().x;
        f.grid->SetSize(wxSize(width + extra, 200));
        pumpUntil([&] { return f.grid->viewport()->GetClientSize().x == width; });
        f.grid->fitAxesToViewport();
    };
    struct Case
    {
        int width;
        std::vector<int> positions;
    };
    const Case cases[] = { { 300, { 0, 100, 200, 300 } }, { 450, { 0, 150, 300, 450 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        viewportFor(c.width);
        std::vector<int> positions;
        // Runs to 3 inclusive: with three columns there are four borders, and the last position is
        // the total width. A width of 300 gives borders at 0, 100, 200 and 300.
        for (int i = 0; i <= 3; ++i)
            positions.push_back(f.grid->columnAxis()->position(i));
        EXPECT_EQ(positions, c.positions);
    }
    // a user resize moves only the border between the two neighbours
    f.grid->columnAxis()->resize(0, 200.0f);
    EXPECT_EQ(f.grid->columnAxis()->position(1), 200);
    EXPECT_EQ(f.grid->columnAxis()->position(2), 300);
    EXPECT_TRUE(f.grid->ellipsizeText());
}

/// A mouse event at the header's point; a press and a move hold the left button.
void pressAt(VorkWxHeaderCtrl* header, wxEventType type, const wxPoint& at)
{
    // Goes through the header's event handler, so the real pointer is not moved and other windows
    // play no part. The release leaves the button marked as up, which a handler may use to tell a
    // drag from a plain move.
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    e.SetEventObject(header);
    header->GetEventHandler()->ProcessEvent(e);
}

// An automatic-width grid of three columns with a header view, and its viewport sized in steps.
struct HeaderedAutoGrid
{
    // The members below are initialised before this body runs, so the grid and the model are there
    // already. The header view is made after the model is set and before the settling, so that the
    // first layout includes it.
    HeaderedAutoGrid()
    {
        f.grid->setModel(model.get());
        header = createHeaderView(f.grid)->view();
        f.settle();
    }
    // The four borders of the three columns, with the total width last. They come from the grid's
    // axis, whose sizes can have fractions, while headerWidths reads the header's whole pixels;
    // the tests compare the two views of the same columns.
    std::vector<int> places() const
    {
        std::vector<int> at;
        for (int i = 0; i <= 3; ++i)
            at.push_back(f.grid->columnAxis()->position(i));
        return at;
    }
    std::vector<int> headerWidths() const
    {
        std::vector<int> widths;
        for (int i = 0; i < 3; ++i)
            widths.push_back(header->GetItemWidth(i));
        return widths;
    }
    /// The viewport at the width, its columns fitted to it, once the header shows them.
    void viewportFor(int width)
    {
        // What the grid's frame takes from its width is added to the wanted width, so that the
        // viewport and not the whole grid gets it. It is measured on each call, as it may change
        // with the layout.
        const int extra = f.grid->GetSize().x - f.grid->viewport()->GetClientSize().x;
        f.grid->SetSize(wxSize(width + extra, 200));
        pumpUntil([&] { return f.grid->viewport()->GetClientSize().x == width; });
        f.grid->fitAxesToViewport();
        // The header follows later, through events, and shows whole pixels, so the grid's size is
        // cut before comparing: 451 shared by three is 150.33, and the header shows 150. Checking
        // the places without this wait would miss the moment when the header's widths could come
        // back to the grid.
        const auto shown = [&] {
            for (int i = 0; i < 3; ++i)
                if (header->GetItemWidth(i) != static_cast<int>(f.grid->columnAxis()->size(i)))
                    return false;
            return true;
        };
        // A failed assertion in a helper returns only from the helper, so the test goes on; the
        // width is printed to show which step it was.
        ASSERT_TRUE(pumpUntil(shown, 30000)) << width;
    }

    ModelGridFrame f { wxSize(700, 200), true };
    RefCountedGuardedPtr<TableModel> model { new TableModel(3, { "LED", "Limit", "Note" }) };
    HeaderView* header = nullptr;
};

// The header shows the shares the grid gives its columns; its whole-pixel widths do not come back
// as the user's sizes: the columns stand where they stood once the grid is at its first width again,
// whichever widths it was given meanwhile (a docked panel squeezing the page and going).
TEST(ModelGridAuto, TheColumnsComeBackAtTheirPlacesAfterTheGridWasSizedAndSizedBack)
{
    for (const int theme : { 0, 1 }) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        HeaderedAutoGrid g;
        // 451 cannot be divided by 3, and neither can several of the widths that follow, so the
        // header has to cut fractions. If a cut width were taken for a size set by the user, the
        // shares would drift a little at each step and the last comparison would fail.
        g.viewportFor(451);
        const std::vector<int> first = g.places();
        for (const int width : { 347, 350, 353, 361, 397, 419, 433, 449 })
            g.viewportFor(width);
        g.viewportFor(451);
        EXPECT_EQ(g.places(), first);
        g.f.grid->viewport()->Update();
        saveScreenshot(g.f.frame, theme ? "grid-columns-sized-back-dark" : "grid-columns-sized-back-light");
    }
}

// A column the user sizes by dragging its divider in the header keeps the user's share: the border
// moves between the two neighbours only, and stays where the user left it once the grid has been
// given other widths and its first one again.
TEST(ModelGridAuto, AColumnSizedInTheHeaderKeepsTheUsersShareWhenTheGridIsSizedAndSizedBack)
{
    HeaderedAutoGrid g;
    g.viewportFor(450);
    // The starting borders are checked, and the header's offset after them, because the mouse
    // positions below are header coordinates: the first divider is at 150 only while nothing is
    // scrolled.
    ASSERT_EQ(g.places(), (std::vector<int> { 0, 150, 300, 450 }));
    ASSERT_EQ(g.header->GetOffset(), 0);
    const auto mouse = [&](wxEventType type, int x) { pressAt(g.header, type, wxPoint(x, 8)); };
    // the first column's divider dragged 50 pixels to the right
    mouse(wxEVT_LEFT_DOWN, 150);
    // Two motions, so that the width is also taken over while the drag is going on and not only at
    // its end. The last motion and the release are both at 200.
    mouse(wxEVT_MOTION, 180);
    mouse(wxEVT_MOTION, 200);
    mouse(wxEVT_LEFT_UP, 200);
    EXPECT_EQ(g.places(), (std::vector<int> { 0, 200, 300, 450 }));
    EXPECT_TRUE(pumpUntil([&] { return g.headerWidths() == std::vector<int> { 200, 100, 150 }; }, 30000))
        << g.headerWidths()[0] << "," << g.headerWidths()[1] << "," << g.headerWidths()[2];
    struct Case
    {
        int width;
        std::vector<int> places;
    };
    // The drag leaves widths of 200, 100 and 150 out of 450, and these shares are kept. At 397 the
    // borders come to 200 / 450 * 397 = 176.4 and 300 / 450 * 397 = 264.7, which are cut to 176
    // and 264; at 450 the user's own values are back.
    const Case cases[] = {
        { 300, { 0, 133, 200, 300 } },
        { 397, { 0, 176, 264, 397 } },
        { 450, { 0, 200, 300, 450 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        g.viewportFor(c.width);
        EXPECT_EQ(g.places(), c.places);
        EXPECT_EQ(g.headerWidths()[0], c.places[1]);
    }
}

TEST(GridHeaderAdapter, HeaderGridFollowsTheMainGrid)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(new TableModel(20, { "A", "B", "C" }));
    f.grid->setModel(model.get());
    GridAxisGridAdapter* adapter = createGridHeader(f.grid);
    // The adapter hands out the header as a plain grid; the cast is good because createGridHeader
    // makes a model grid, and it is needed to read the texts. The titles are the cells of the
    // header's row 0, so column B is cell (0, 1).
    AbstractModelGrid* header = static_cast<AbstractModelGrid*>(adapter->headerGrid());
    f.settle();
    EXPECT_EQ(header->columnCount(), 3);
    EXPECT_EQ(header->cellText(0, 1), String("B"));
    saveScreenshot(f.frame, "model-grid-grid-header");
    // A size set in the header grid has to arrive on the main grid's axis at once, without
    // pumping. The second model afterwards shows that the header takes its titles from whichever
    // model the main grid has now.
    header->setColumnSize(1, 77);
    EXPECT_EQ(f.grid->columnAxis()->size(1), 77.0f);
    RefCountedGuardedPtr<TableModel> other(new TableModel(2, { "P", "Q" }));
    f.grid->setModel(other.get());
    EXPECT_EQ(header->cellText(0, 0), String("P"));
}

// The header grid follows the main grid's scroll offset in its own scroll units; a header grid that
// does not scroll across (a zero unit) stays where it is.
TEST(GridHeaderAdapter, ScrollOffsetIsTakenInTheHeadersUnits)
{
    ModelGridFrame f;
    RefCountedGuardedPtr<TableModel> model(
        new TableModel(20, { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L" }));
    f.grid->setModel(model.get());
    GridAxisGridAdapter* adapter = createGridHeader(f.grid);
    AbstractGrid* header = adapter->headerGrid();
    f.settle();
    int ux = 0;
    int uy = 0;
    header->GetScrollPixelsPerUnit(&ux, &uy);
    ASSERT_EQ(ux, 16);
    // The header must be wide enough to be scrolled at all, or its start would stay at 0 whatever
    // it was told. With more than 400 pixels of columns in a frame of 320 there are over 80 to
    // scroll, and the largest case needs 3 units of 16, which is 48.
    ASSERT_GT(header->columnAxis()->totalSize(), 400);
    const struct
    {
        const char* name;
        int unit;
        int offset;
        int start; // the header's view start, in units
    } cases[] = {
        { "no offset", 16, 0, 0 },
        { "part of a unit", 16, 15, 0 },
        { "one unit", 16, 16, 1 },
        { "some units", 16, 50, 3 },
        { "back to the start", 16, 0, 0 },
        { "no unit across", 0, 50, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit is set anew for each case, and the offset in pixels is divided by it with the
        // rest dropped: 15 gives 0, 16 gives 1 and 50 gives 3. A unit of 0 means no scrolling
        // across, and the division must not be tried then.
        header->SetScrollRate(c.unit, uy);
        adapter->setScrollOffset(c.offset);
        EXPECT_EQ(header->GetViewStart().x, c.start);
    }
}

/// A shown header control of three 80-pixel columns "A", "B", "C" in a frame.
struct HeaderFrame
{
    // The columns cover x 0 to 80, 80 to 160 and 160 to 240, which leaves 60 pixels of the 300
    // without a column. The tests below take their mouse positions and pixels from these numbers,
    // so a change here moves them all. The frame's place can be chosen so that two of them do not
    // overlap.
    explicit HeaderFrame(wxPoint at = wxPoint(40, 40))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "header", at);
        header = new VorkWxHeaderCtrl(frame);
        for (const char* title : { "A", "B", "C" })
            header->InsertTextItem(header->GetItemCount(), title);
        frame->SetClientSize(300, 60);
        frame->Show();
        header->SetSize(0, 0, 300, 24);
        pumpUntil([&] { return header->IsShownOnScreen(); });
    }
    ~HeaderFrame() { frame->Destroy(); }
    // Draws into a bitmap, independent of what covers the window. The inner block ends the memory
    // context before the bitmap is converted, because a bitmap should not be read while it is
    // still selected into one.
    wxImage paint() const
    {
        wxBitmap bitmap(300, 24);
        {
            wxMemoryDC dc(bitmap);
            header->paintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    /// The same at the header's size with the text rendered as on its window.
    wxImage paintAsOnScreen() const
    {
        // Uses the header's real client size instead of the fixed 300 by 24, as the result is
        // compared pixel by pixel with the kept drawing and with the screen, where a different
        // size alone would already fail.
        wxBitmap bitmap(header->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            wxClientDC screen(header);
            takeTextRendering(screen, dc);
            header->paintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    wxFrame* frame = nullptr;
    VorkWxHeaderCtrl* header = nullptr;
};

// Gives the colour as text of the form "#FF0000", so that a failed comparison prints something
// readable, and so that it can be compared with systemColour directly.
std::string pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

std::string systemColour(wxSystemColour index)
{
    return wxSystemSettings::GetColour(index).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

TEST(HeaderCtrl, DarkThemeDrawsColoursDividersAndChevrons)
{
    // The header is made inside the theme's scope but used after it has ended. It keeps the theme
    // it was made under, as the assertion below checks, while the pointer lets it outlive the
    // inner block.
    std::unique_ptr<HeaderFrame> f;
    {
        ThemeScope dark(1);
        f = std::make_unique<HeaderFrame>();
    }
    ASSERT_TRUE(f->header->darkTheme());
    f->header->SetSortArrow(1, VorkWxHeaderSortUp);
    f->header->SetSortArrow(2, VorkWxHeaderSortDown);
    const wxImage image = f->paint();
    saveImage(image, "header-dark");
    // With a height of 24 this is 3. Column B runs from 80 to 160, so its arrow is centred on 120:
    // the ascending tip is at (120, 1) and the left end at (117, 4). Column C is centred on 200:
    // the descending tip is at (200, 4) and the right end at (203, 1).
    const int a = 24 / 8; // one eighth of the item height
    struct Case
    {
        const char* name;
        int x, y;
        wxSystemColour colour;
    };
    const Case cases[] = {
        { "background away from the text", 70, 20, wxSYS_COLOUR_WINDOW },
        { "divider at the first right edge", 79, 12, wxSYS_COLOUR_BTNSHADOW },
        { "divider at the last right edge", 239, 3, wxSYS_COLOUR_BTNSHADOW },
        { "no chevron on an unsorted column", 40, 1 + a, wxSYS_COLOUR_WINDOW },
        { "ascending chevron tip at the top", 120, 1, wxSYS_COLOUR_BTNTEXT },
        { "ascending chevron's left end lower", 120 - a, 1 + a, wxSYS_COLOUR_BTNTEXT },
        { "below the ascending tip", 120, 1 + a, wxSYS_COLOUR_WINDOW },
        { "descending chevron tip lower", 200, 1 + a, wxSYS_COLOUR_BTNTEXT },
        { "descending chevron's right end at the top", 200 + a, 1, wxSYS_COLOUR_BTNTEXT },
        { "above the descending tip", 200, 1, wxSYS_COLOUR_WINDOW },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(image, c.x, c.y), systemColour(c.colour)) << c.name;
    // the text is drawn in the window text colour, left with a 4-pixel margin
    bool textSeen = false;
    // Looks for a single pixel of the exact text colour, since smoothing leaves most of a letter's
    // edge in mixed colours. The search ends at the first hit.
    for (int x = 4; x < 20 && !textSeen; ++x)
        for (int y = 4; y < 20 && !textSeen; ++y)
            textSeen = pixel(image, x, y) == systemColour(wxSYS_COLOUR_WINDOWTEXT);
    EXPECT_TRUE(textSeen);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(pixel(image, x, y), systemColour(wxSYS_COLOUR_WINDOW)) << x << "," << y;
}

// Column drag: off unless asked for; a press moved a few pixels begins it (vetoable), the release
// reports the column under the pointer as the target and is no click; a marker shows the drop edge.
TEST(HeaderCtrl, ColumnDragReportsTheDropAndAClickStaysAClick)
{
    for (const int theme : { 0, 1 }) {
        SCOPED_TRACE(theme == 1 ? "dark" : "light");
        std::unique_ptr<HeaderFrame> f;
        {
            ThemeScope scope(theme);
            f = std::make_unique<HeaderFrame>();
        }
        VorkWxHeaderCtrl& header = *f->header;
        std::vector<std::string> seen;
        header.Bind(vorkEVT_HEADER_CLICK, [&](VorkWxHeaderEvent& e) { seen.push_back("click " + std::to_string(e.column)); });
        // The veto for column 2 lets the same header show both outcomes. A vetoed drag must send
        // no end, and the release must not count as a click either.
        header.Bind(vorkEVT_HEADER_BEGIN_DRAG, [&](VorkWxHeaderEvent& e) {
            seen.push_back("begin " + std::to_string(e.column));
            if (e.column == 2)
                e.Veto();
        });
        header.Bind(vorkEVT_HEADER_END_DRAG, [&](VorkWxHeaderEvent& e) {
            seen.push_back("end " + std::to_string(e.column) + " at " + std::to_string(e.target));
        });
        // The height of 12 is the middle of the header. The button is marked as down for
        // everything except the release, so the motions count as drags.
        const auto mouse = [&header](wxEventType type, int x) {
            wxMouseEvent event(type);
            event.SetEventObject(&header);
            event.SetPosition(wxPoint(x, 12));
            event.m_leftDown = type != wxEVT_LEFT_UP;
            header.GetEventHandler()->ProcessEvent(event);
        };
        // Each drag makes a small first move of 3 pixels towards the target and then jumps there.
        // Going from 40 to 42 therefore passes through 43 and still has to end as a click, which
        // shows that 3 pixels do not begin a drag.
        const auto drag = [&](int from, int to, bool shot) {
            seen.clear();
            mouse(wxEVT_LEFT_DOWN, from);
            mouse(wxEVT_MOTION, from + (to > from ? 3 : -3));
            mouse(wxEVT_MOTION, to);
            if (shot) {
                const wxImage image = f->paint();
                // The marker is looked for while the button is still down, as the release removes
                // it. Dragging column 0 to column 2 marks the right edge of C near 240, and the
                // middle of B must stay unmarked.
                vork::gui::wx::testing::saveImage(image, theme == 1 ? "header-column-drag-dark" : "header-column-drag");
                // the marker at the right edge of the target column (C ends at 240)
                EXPECT_EQ(pixel(image, 238, 12), systemColour(wxSYS_COLOUR_HIGHLIGHT));
                EXPECT_NE(pixel(image, 120, 12), systemColour(wxSYS_COLOUR_HIGHLIGHT));
            }
            mouse(wxEVT_LEFT_UP, to);
            return seen;
        };
        using Seen = std::vector<std::string>;
        EXPECT_EQ(drag(40, 200, false), Seen({})) << "off unless the owner asks";
        header.enableColumnDrag(true);
        EXPECT_EQ(drag(40, 42, false), Seen({ "click 0" })) << "a few pixels stay a click";
        EXPECT_EQ(drag(40, 200, true), Seen({ "begin 0", "end 0 at 2" }));
        EXPECT_EQ(drag(200, 10, false), Seen({ "begin 2" })) << "a vetoed drag ends in nothing";
        EXPECT_EQ(drag(120, 500, false), Seen({ "begin 1", "end 1 at 2" })) << "past the last column";
        EXPECT_EQ(drag(120, -30, false), Seen({ "begin 1", "end 1 at 0" })) << "left of the first";
        EXPECT_EQ(drag(120, 100, false), Seen({ "begin 1", "end 1 at 1" })) << "onto itself";
        // After all the endings, the vetoed one included, no item may be left as the dragged one.
        EXPECT_EQ(header.draggedItem(), -1);
    }
}

TEST(HeaderCtrl, DarkThemeHotItemUsesTheButtonColours)
{
    std::unique_ptr<HeaderFrame> f;
    {
        ThemeScope dark(1);
        f = std::make_unique<HeaderFrame>();
    }
    wxUIActionSimulator sim;
    // The hot item is set by the pointer's real movement, so the test waits for the header to
    // notice it. The points compared later lie low in their columns, away from the titles and the
    // dividers, so that they show the plain background.
    sim.MouseMove(f->header->ClientToScreen(wxPoint(120, 12)));
    ASSERT_TRUE(pumpUntil([&] { return f->header->hotItem() == 1; }));
    const wxImage image = f->paint();
    EXPECT_EQ(pixel(image, 150, 20), systemColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(pixel(image, 70, 20), systemColour(wxSYS_COLOUR_WINDOW));
}

TEST(HeaderCtrl, FocusedItemGetsAFocusRectangleInTheLightTheme)
{
    HeaderFrame f;
    ASSERT_FALSE(f.header->darkTheme());
    const wxImage plain = f.paint();
    VorkWxHeaderItem item;
    // As in GetItem, the flags say which parts of the item count: 1 means the state, and the state
    // 1 is the focus. The text and the other parts of column 1 are left as they are.
    item.flags = 1;
    item.state = 1;
    ASSERT_TRUE(f.header->SetItem(1, item));
    const wxImage focused = f.paint();
    saveImage(focused, "header-focused");
    // The two drawings are compared pixel by pixel and the differences sorted by place. Column 1
    // covers x 80 to 159, so a focus rectangle has to leave its differences there and none
    // outside.
    int inFocused = 0, elsewhere = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 300; ++x)
            if (pixel(plain, x, y) != pixel(focused, x, y))
                ++((x >= 80 && x < 160) ? inFocused : elsewhere);
    EXPECT_GT(inFocused, 20);
    EXPECT_EQ(elsewhere, 0);
}

// The sizes are compared first, because the length of the data is worked out from the first image
// alone. There are 3 bytes to a pixel; an alpha channel, if there is one, is not looked at.
bool sameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

TEST(HeaderCtrl, KeepsItsDrawingUntilSomethingDrawnChanges)
{
    // A synthetic move to x 200, inside the third column, makes that column the hot one without
    // moving the real pointer.
    const auto hover = [](VorkWxHeaderCtrl& h) {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(200, 12));
        e.SetEventObject(&h);
        h.GetEventHandler()->ProcessEvent(e);
    };
    struct Case
    {
        const char* name;
        std::function<void(VorkWxHeaderCtrl&)> change;
        // A bit for each theme, tested with 1 << theme: theme 0 gives 1 and theme 1 gives 2, so
        // the default of 3 covers both. With 0 the kept drawing still has to be dropped, but the
        // new one may look the same.
        int shownIn = 3; // the themes whose drawing shows the change (1 light, 2 dark)
    } cases[] = {
        { "a title", [](VorkWxHeaderCtrl& h) { h.SetItemText(1, "Qwil"); } },
        { "a width", [](VorkWxHeaderCtrl& h) { h.SetItemWidth(0, 50); } },
        { "a sort arrow", [](VorkWxHeaderCtrl& h) { h.SetSortArrow(2, VorkWxHeaderSortUp); } },
        { "the offset", [](VorkWxHeaderCtrl& h) { h.SetOffset(12); } },
        { "a new column", [](VorkWxHeaderCtrl& h) { h.InsertTextItem(0, "Zeta"); } },
        { "a column gone", [](VorkWxHeaderCtrl& h) { h.DeleteItem(0); } },
        { "the focused item", [](VorkWxHeaderCtrl& h) {
             VorkWxHeaderItem item;
             item.flags = 1;
             item.state = 1;
             h.SetItem(1, item);
         },
            1 }, // the dark theme draws no focus rectangle
        { "the pointer over another column", hover, 2 }, // the light hover look may be the plain one
        { "the font", [](VorkWxHeaderCtrl& h) { h.SetFont(h.GetFont().Bold().Larger()); } },
        { "the background", [](VorkWxHeaderCtrl& h) { h.SetBackgroundColour(wxColour(200, 30, 30)); } },
        // the dark theme draws its titles in its own colour
        { "the text colour", [](VorkWxHeaderCtrl& h) { h.SetForegroundColour(wxColour(30, 30, 200)); }, 1 },
        { "the system colours", [](VorkWxHeaderCtrl& h) {
             wxSysColourChangedEvent e;
             e.SetEventObject(&h);
             h.GetEventHandler()->ProcessEvent(e);
         },
            0 },
        { "the keyboard focus", [](VorkWxHeaderCtrl& h) {
             wxFocusEvent e(wxEVT_SET_FOCUS, h.GetId());
             e.SetEventObject(&h);
             h.GetEventHandler()->ProcessEvent(e);
         },
            0 },
        { "a refresh from outside", [](VorkWxHeaderCtrl& h) { h.Refresh(); }, 0 },
    };
    for (int theme : { 0, 1 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (theme ? ", dark" : ", light"));
            // A new header for each case and theme, so that the changes do not pile up and the
            // drawing kept at the start is that of an untouched header.
            std::unique_ptr<HeaderFrame> f;
            {
                ThemeScope scope(theme);
                f = std::make_unique<HeaderFrame>();
            }
            VorkWxHeaderCtrl& header = *f->header;
            // what the header draws at its size now (a larger font makes the frame lay it out anew)
            const auto drawn = [&] { return f->paintAsOnScreen(); };
            ASSERT_TRUE(pumpUntil([&] { return header.keptDrawing().IsOk(); }));
            EXPECT_TRUE(sameImage(header.keptDrawing().ConvertToImage(), drawn()));
            const wxImage before = drawn();
            c.change(header);
            // The kept drawing must be gone as soon as the change returns, before the event loop
            // runs. Kept any longer, it could be painted once more with the old contents.
            EXPECT_FALSE(header.keptDrawing().IsOk());
            // Guards the table itself: a change that alters no pixel would pass the last
            // comparison even if the old drawing had been kept. The check applies only to the
            // themes named in shownIn.
            if (c.shownIn & (1 << theme))
                ASSERT_FALSE(sameImage(drawn(), before)) << "the case changes nothing drawn";
            ASSERT_TRUE(pumpUntil([&] { return header.keptDrawing().IsOk(); }));
            const wxImage kept = header.keptDrawing().ConvertToImage(), now = drawn();
            if (!sameImage(kept, now)) {
                saveImage(kept, "header-kept");
                saveImage(now, "header-now");
            }
            EXPECT_TRUE(sameImage(kept, now));
        }
    }
}

TEST(HeaderCtrl, LooksAsDrawnStraightOntoItsWindow)
{
    for (int theme : { 0, 1 }) {
        SCOPED_TRACE(theme ? "dark" : "light");
        std::unique_ptr<HeaderFrame> kept, straight;
        {
            ThemeScope scope(theme);
            // The two frames stand one above the other and do not overlap, since both are read
            // from the screen and one covering the other would spoil the comparison.
            kept = std::make_unique<HeaderFrame>(wxPoint(40, 40));
            straight = std::make_unique<HeaderFrame>(wxPoint(40, 160));
        }
        // the second one's paints go straight onto the window, past the kept drawing
        straight->header->Bind(wxEVT_PAINT, [h = straight->header](wxPaintEvent&) {
            wxPaintDC dc(h);
            h->paintTo(dc);
        });
        // Both headers get the same changes, a sort arrow and a longer title, so that lines,
        // shapes and text all take part in the comparison.
        for (HeaderFrame* f : { kept.get(), straight.get() }) {
            f->header->SetSortArrow(1, VorkWxHeaderSortUp);
            f->header->SetItemText(2, "Qwil Zeta Korvid");
        }
        const auto shown = [](const HeaderFrame& f) {
            return grabScreen(wxRect(f.header->ClientToScreen(wxPoint(0, 0)), f.header->GetClientSize()));
        };
        ASSERT_TRUE(pumpUntil([&] { return kept->header->keptDrawing().IsOk(); }));
        // the text exactly as there; the arrow's smoothed edge may differ by a shade (the window's
        // surface smooths shapes by other means than a bitmap's)
        const auto close = [](const wxImage& a, const wxImage& b) {
            if (!a.IsOk() || a.GetSize() != b.GetSize())
                return false;
            // For each pixel the largest difference among the three channels counts. More than 32
            // in one pixel fails at once; smaller ones are allowed in fewer than 40 pixels, which
            // leaves room for the edge of an arrow but not for a line of text drawn differently.
            int differing = 0;
            for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i) {
                int most = 0;
                for (int k = 0; k < 3; ++k)
                    most = std::max(most, std::abs(int(a.GetData()[3 * i + k]) - int(b.GetData()[3 * i + k])));
                if (most > 32)
                    return false;
                differing += most > 0 ? 1 : 0;
            }
            return differing < 40;
        };
        // The screen is read again until the two agree, because the windows may be painted and
        // shown at different moments.
        EXPECT_TRUE(pumpUntil([&] { return close(shown(*kept), shown(*straight)); }));
    }
}

TEST(HeaderCtrl, RepaintsAnUncoveredStripFromItsKeptDrawing)
{
    HeaderFrame f;
    VorkWxHeaderCtrl& header = *f.header;
    header.SetSortArrow(1, VorkWxHeaderSortDown);
    int paints = 0;
    // Counts the paints and passes the event on with Skip, so that the header's own handler still
    // does the drawing. Without it the header would stay unpainted.
    header.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    const wxImage expected = f.paintAsOnScreen();
    const wxRect onScreen(header.ClientToScreen(wxPoint(0, 0)), header.GetClientSize());
    ASSERT_TRUE(pumpUntil([&] { return header.keptDrawing().IsOk() && sameImage(grabScreen(onScreen), expected); }));
    // Bitmaps share their data, and copies point to the same block. If the pointer is the same
    // after the strips have been uncovered, the header has painted from the drawing it had and has
    // not made a new one.
    const wxObjectRefData* kept = header.keptDrawing().GetRefData();
    // a strip over the second column's title and the third's start: uncovered, the toolkit
    // repaints it without a refresh of the header's
    for (const wxRect& strip : { wxRect(82, 0, 30, 24), wxRect(150, 4, 20, 10) }) {
        SCOPED_TRACE(strip.x);
        // The cover is a child of the header, so destroying it leaves a part of the header to be
        // repainted by the system. The second strip does not reach the header's full height, which
        // also tries a part cut off at the top and bottom.
        auto* cover = new wxWindow(&header, wxID_ANY, strip.GetPosition(), strip.GetSize());
        cover->SetBackgroundColour(wxColour(0, 200, 0));
        ASSERT_TRUE(pumpUntil([&] { return cover->IsShownOnScreen() && !sameImage(grabScreen(onScreen), expected); }));
        // Taken after the cover has appeared, so that paints caused by showing it are not mistaken
        // for the one that follows its removal.
        const int before = paints;
        cover->Destroy();
        ASSERT_TRUE(pumpUntil([&] { return paints > before && sameImage(grabScreen(onScreen), expected); }));
        EXPECT_EQ(header.keptDrawing().GetRefData(), kept) << "drawn anew";
    }
}

/// A list of one 16 x 16 image of one colour and opacity.
std::unique_ptr<wxImageList> solidImages(const wxColour& colour, unsigned char alpha)
{
    // The alpha channel has to be created by InitAlpha before it can be filled. With an alpha of 0
    // the image takes up the same room but shows nothing, which a test uses to see what lies
    // beneath it. The caller owns the list and must take it off the header before it goes.
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), 16 * 16, alpha);
    auto list = std::make_unique<wxImageList>(16, 16, false, 1);
    list->Add(wxBitmap(image));
    return list;
}

// A press holds the pointer only for a column drag, which needs a column under it; the release lets
// it go.
TEST(HeaderCtrl, APressCapturesThePointerOnlyForAColumnDrag)
{
    const struct
    {
        const char* name;
        // Capturing needs both: the column drag switched on and a column under the press. The
        // columns end at 240, so 270 is in the empty part of the header, and 40 and 120 are in the
        // middle of a column.
        bool drag;
        int x;
        bool captured;
    } cases[] = {
        { "no column drag, on a column", false, 40, false },
        { "no column drag, past the columns", false, 270, false },
        { "column drag, on a column", true, 120, true },
        { "column drag, past the columns", true, 270, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFrame f;
        f.header->enableColumnDrag(c.drag);
        pressAt(f.header, wxEVT_LEFT_DOWN, wxPoint(c.x, 12));
        EXPECT_EQ(f.header->HasCapture(), c.captured);
        pressAt(f.header, wxEVT_LEFT_UP, wxPoint(c.x, 12));
        EXPECT_FALSE(f.header->HasCapture());
    }
}


// Dragging a divider resizes the column to its left, measured from the press (also when the columns
// scroll meanwhile), never below nothing; the release ends the tracking. A right click names the
// column under the pointer.
TEST(HeaderCtrl, DividerDragResizesTheColumnAndRightClickNamesOne)
{
    HeaderFrame f;
    std::vector<std::string> events;
    // Returns a handler that notes the event's name, column and width. The name is copied into the
    // handler, as the parameter ends with this call, while the list is taken by reference and has
    // to outlive the handlers' use.
    auto record = [&](const char* name) {
        return [&events, name](VorkWxHeaderEvent& e) {
            events.push_back(std::string(name) + " " + std::to_string(e.column) + " " + std::to_string(e.item.width));
        };
    };
    f.header->Bind(vorkEVT_HEADER_BEGIN_TRACK, record("begin"));
    f.header->Bind(vorkEVT_HEADER_TRACK, record("track"));
    f.header->Bind(vorkEVT_HEADER_END_TRACK, record("end"));
    f.header->Bind(vorkEVT_HEADER_RIGHT_CLICK, record("right"));
    f.header->Bind(vorkEVT_HEADER_CLICK, record("click"));
    const auto mouse = [&](wxEventType type, int x) { pressAt(f.header, type, wxPoint(x, 12)); };
    // The width is the starting 80 plus the distance from the press at 160, with the offset
    // counted in. At 175 that is 95; with the offset at 10 the same point gives 105; at 0 it would
    // be 80 + 10 - 160 = -70, which is held at 0.
    mouse(wxEVT_LEFT_DOWN, 160); // the divider after B
    mouse(wxEVT_MOTION, 175);
    mouse(wxEVT_MOTION, 175); // no change, no event
    f.header->SetOffset(10);
    mouse(wxEVT_MOTION, 175); // the columns moved 10 to the left under the pointer
    mouse(wxEVT_MOTION, 0);
    mouse(wxEVT_LEFT_UP, 0);
    EXPECT_EQ(f.header->GetItemWidth(1), 0);
    EXPECT_EQ(events,
        (std::vector<std::string> { "begin 1 80", "track 1 95", "track 1 105", "track 1 0", "end 1 0" }));
    EXPECT_FALSE(f.header->HasCapture());

    events.clear();
    // Puts the offset and the width back, so that the positions used next are again those of
    // columns of 80 pixels.
    f.header->SetOffset(0);
    f.header->SetItemWidth(1, 80);
    mouse(wxEVT_LEFT_DOWN, 40);
    mouse(wxEVT_LEFT_UP, 40);
    wxMouseEvent right(wxEVT_RIGHT_UP);
    right.SetPosition(wxPoint(200, 12));
    f.header->GetEventHandler()->ProcessEvent(right);
    // The click reports the column's width of 80. The right click fills in only the column, so its
    // width reads 0.
    EXPECT_EQ(events, (std::vector<std::string> { "click 0 80", "right 2 0" }));

    // the first column's divider: the release ends the tracking and lets the pointer go
    events.clear();
    mouse(wxEVT_LEFT_DOWN, 80);
    mouse(wxEVT_MOTION, 100);
    mouse(wxEVT_LEFT_UP, 100);
    EXPECT_EQ(f.header->GetItemWidth(0), 100);
    EXPECT_EQ(events, (std::vector<std::string> { "begin 0 80", "track 0 100", "end 0 100" }));
    EXPECT_FALSE(f.header->HasCapture());
    // A motion after the release, with the button still marked as down, must not resize the
    // column. It shows that the release ended the tracking, not just a button that went up.
    mouse(wxEVT_MOTION, 120);
    EXPECT_EQ(f.header->GetItemWidth(0), 100) << "still tracking after the release";
}

// A divider is grabbed within 3 pixels either side of it; farther off a press is on a column.
TEST(HeaderCtrl, DividerGripReachesThreePixelsEachWay)
{
    const struct
    {
        // The first column's divider is at 80, so the grip covers 77 to 83 with both ends
        // included. The values 76 and 84 are the first ones outside on either side.
        int x;
        bool divider;
    } cases[] = { { 76, false }, { 77, true }, { 80, true }, { 83, true }, { 84, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        HeaderFrame f;
        // -1 stands for no event. It cannot be confused with a column, as the divider tried here
        // belongs to column 0.
        int begun = -1;
        f.header->Bind(vorkEVT_HEADER_BEGIN_TRACK, [&](VorkWxHeaderEvent& e) { begun = e.column; });
        pressAt(f.header, wxEVT_LEFT_DOWN, wxPoint(c.x, 12));
        EXPECT_EQ(begun, c.divider ? 0 : -1);
        pressAt(f.header, wxEVT_LEFT_UP, wxPoint(c.x, 12));
        // The check comes first because releasing a mouse that is not captured is an error in the
        // toolkit.
        if (f.header->HasCapture())
            f.header->ReleaseMouse();
    }
}

// In the light theme a sort arrow is drawn at the right of its column only: an unsorted column's right
// part is as plain as its background, each row one colour.
TEST(HeaderCtrl, LightThemeDrawsArrowsOnlyOnSortedColumns)
{
    HeaderFrame f;
    ASSERT_FALSE(f.header->darkTheme());
    // each row across x 44..74 of a column (after the text, before the divider) is one colour
    auto plain = [](const wxImage& image, int column) {
        // Compares each pixel with the first one of its own row, so that a background shaded from
        // top to bottom still counts as plain. The top and bottom 3 rows are left out. For column
        // 1 the range starts at 80 + 44 = 124 and ends at 154.
        const int from = column * 80 + 44;
        for (int y = 3; y < 21; ++y)
            for (int x = from; x < from + 31; ++x)
                if (image.GetRed(x, y) != image.GetRed(from, y) || image.GetGreen(x, y) != image.GetGreen(from, y)
                    || image.GetBlue(x, y) != image.GetBlue(from, y))
                    return false;
        return true;
    };
    const wxImage unsorted = f.paint();
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(plain(unsorted, column)) << column;
    f.header->SetSortArrow(1, VorkWxHeaderSortDown);
    f.header->SetSortArrow(2, VorkWxHeaderSortUp);
    const wxImage sorted = f.paint();
    EXPECT_TRUE(plain(sorted, 0));
    EXPECT_FALSE(plain(sorted, 1));
    EXPECT_FALSE(plain(sorted, 2));
}

// A lost capture ends the tracking of a divider.
TEST(HeaderCtrl, LostCaptureEndsTheTracking)
{
    HeaderFrame f;
    std::vector<int> ends;
    // Collects only the end events, with their widths. The drag from 80 to 100 gives 80 + 20 =
    // 100, and the lost capture must report this width once, as a release would.
    f.header->Bind(vorkEVT_HEADER_END_TRACK, [&](VorkWxHeaderEvent& e) { ends.push_back(e.item.width); });
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(80, 12));
    down.m_leftDown = true;
    f.header->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetPosition(wxPoint(100, 12));
    drag.m_leftDown = true;
    f.header->GetEventHandler()->ProcessEvent(drag);
    wxMouseCaptureLostEvent lost;
    f.header->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(ends, (std::vector<int> { 100 }));
    // Sends the same motion once more. With the tracking still on, it could end up as a second end
    // or a changed width; neither may happen.
    f.header->GetEventHandler()->ProcessEvent(drag); // tracking is over
    EXPECT_EQ(f.header->GetItemWidth(0), 100);
    EXPECT_EQ(ends.size(), 1u);
    if (f.header->HasCapture())
        f.header->ReleaseMouse();
}

// A column without a preferred sort has none.
TEST(HeaderView, PreferredSortDefaultsToNone)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "header", wxPoint(40, 40));
    auto* view = new HeaderView(frame);
    EXPECT_EQ(view->preferredSort(3), VorkWxHeaderSortNone);
    // The preference is stored by column number and needs no such column: the view here has no
    // model. Setting it for column 3 must not spill over to column 2.
    view->setPreferredSort(3, VorkWxHeaderSortUp);
    EXPECT_EQ(view->preferredSort(3), VorkWxHeaderSortUp);
    EXPECT_EQ(view->preferredSort(2), VorkWxHeaderSortNone);
    frame->Destroy();
}

TEST(HeaderCtrl, PressedItemsImageIsDrawnAtHalfStrength)
{
    for (const int theme : { 0, 1 }) {
        SCOPED_TRACE(theme ? "dark theme" : "light theme");
        std::unique_ptr<HeaderFrame> f;
        {
            ThemeScope scope(theme);
            f = std::make_unique<HeaderFrame>();
        }
        // The lists are declared after the header and so are destroyed before it at the end of the
        // round. That is why the header is given a null list as the last step.
        const auto red = solidImages(wxColour(255, 0, 0), 255);
        const auto clear = solidImages(wxColour(255, 0, 0), 0);
        f->header->SetImageList(red.get());
        f->header->SetItemImage(1, 0);
        const wxImage normal = f->paint();
        // the image's pixels in the second column
        std::vector<wxPoint> imagePixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 80; x < 160; ++x)
                if (pixel(normal, x, y) == "#FF0000")
                    imagePixels.push_back(wxPoint(x, y));
        // The image has 256 pixels; at least 100 of them have to be found in pure red, so that the
        // comparison below covers a good part of it and does not pass on an empty list.
        ASSERT_GE(imagePixels.size(), 100u);
        // The press at 150 is inside the second column and clear of its divider, whose grip starts
        // at 157, so it presses the item and does not start a resize.
        pressAt(f->header, wxEVT_LEFT_DOWN, wxPoint(150, 12));
        ASSERT_EQ(f->header->pressedItem(), 1);
        const wxImage pressed = f->paint();
        saveImage(pressed, theme ? "header-pressed-image-dark" : "header-pressed-image");
        // Swaps in the image with no opacity while the item is still pressed. The drawing then
        // shows the pressed item's background at the same places, which may differ from the
        // background of an item at rest.
        f->header->SetImageList(clear.get());
        const wxImage under = f->paint(); // what lies under the image when pressed
        for (const wxPoint& p : imagePixels) {
            // Half of the image and half of what is below it. Over a background of 241, 241, 241
            // the red becomes (255 + 241 + 1) / 2 = 248 and the green 241 / 2 = 120. The tolerance
            // of 2 allows for different ways of rounding.
            const int expectedRed = (255 + under.GetRed(p.x, p.y) + 1) / 2;
            const int expectedGreen = under.GetGreen(p.x, p.y) / 2;
            const int expectedBlue = under.GetBlue(p.x, p.y) / 2;
            ASSERT_NEAR(pressed.GetRed(p.x, p.y), expectedRed, 2) << p.x << "," << p.y;
            ASSERT_NEAR(pressed.GetGreen(p.x, p.y), expectedGreen, 2) << p.x << "," << p.y;
            ASSERT_NEAR(pressed.GetBlue(p.x, p.y), expectedBlue, 2) << p.x << "," << p.y;
        }
        // released: full strength again
        f->header->SetImageList(red.get());
        pressAt(f->header, wxEVT_LEFT_UP, wxPoint(150, 12));
        ASSERT_EQ(f->header->pressedItem(), -1);
        const wxImage released = f->paint();
        for (const wxPoint& p : imagePixels)
            ASSERT_EQ(pixel(released, p.x, p.y), "#FF0000");
        f->header->SetImageList(nullptr);
    }
}

/// The leftmost column of a pixel that differs from the item's background in the first column.
int firstInk(const wxImage& image)
{
    // The background is sampled near the top at x 75, beyond a short title and before the divider.
    // The search goes column by column, so the first hit is the leftmost ink; -1 means that
    // nothing was drawn.
    const std::string background = pixel(image, 75, 2);
    for (int x = 0; x < 75; ++x)
        for (int y = 2; y < 22; ++y)
            if (pixel(image, x, y) != background)
                return x;
    return -1;
}

// An inserted item keeps only the parts its flags name: without them no text, no image (-1) and left
// alignment; every item starts 80 pixels wide.
TEST(HeaderCtrl, InsertedItemsKeepThePartsTheirFlagsName)
{
    HeaderFrame f;
    struct Case
    {
        const char* name;
        // The parts are named by bits: 2 for the text, 4 for the image and 0x40 for the alignment.
        // Each case fills in all the values and varies only the flags, so a value that gets
        // through without its flag is noticed.
        int flags;
        wxString text;
        int image;
        int alignment;
    };
    const Case cases[] = {
        { "no flags", 0, "", -1, 0 },
        { "text", 2, "T", -1, 0 },
        { "image", 4, "", 3, 0 },
        { "alignment", 0x40, "", -1, 2 },
        { "all three", 2 | 4 | 0x40, "T", 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorkWxHeaderItem item;
        item.flags = c.flags;
        item.text = "T";
        item.image = 3;
        item.alignment = 2;
        // A width is given as well and has to be ignored: what comes back is 80 in each case.
        item.width = 17;
        const int at = f.header->GetItemCount();
        ASSERT_EQ(f.header->InsertItem(at, item), at);
        VorkWxHeaderItem back;
        // All three parts are asked for when reading back, whatever was set, so that the defaults
        // of the parts left out can be seen too.
        back.flags = 2 | 4 | 0x40;
        ASSERT_TRUE(f.header->GetItem(at, back));
        EXPECT_EQ(back.text, c.text);
        EXPECT_EQ(back.image, c.image);
        EXPECT_EQ(f.header->GetItemImage(at), c.image);
        EXPECT_EQ(back.alignment, c.alignment);
        EXPECT_EQ(back.width, 80);
    }
    // Items can be inserted from 0 up to the count, where the count itself means at the end, as
    // the cases above do. One below and one beyond are refused with -1.
    EXPECT_EQ(f.header->InsertItem(-1, VorkWxHeaderItem()), -1);
    EXPECT_EQ(f.header->InsertItem(f.header->GetItemCount() + 1, VorkWxHeaderItem()), -1);
}

// A column past the last, one just deleted included, has no width, arrow, image or item, and
// refuses changes.
TEST(HeaderCtrl, ColumnsPastTheLastHaveNothing)
{
    HeaderFrame f;
    // A fourth column is given a width, an arrow and an image and is then deleted. Should the
    // header keep any of this by column number, reading column 3 afterwards would bring it to
    // light.
    f.header->InsertTextItem(3, "D");
    ASSERT_TRUE(f.header->SetItemWidth(3, 123));
    ASSERT_TRUE(f.header->SetSortArrow(3, VorkWxHeaderSortUp));
    f.header->SetItemImage(3, 5);
    ASSERT_EQ(f.header->GetSortArrow(3), VorkWxHeaderSortUp);
    ASSERT_TRUE(f.header->DeleteItem(3));
    ASSERT_EQ(f.header->GetItemCount(), 3);
    for (int column : { -1, 3, 4 }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(f.header->GetItemWidth(column), 0);
        EXPECT_EQ(f.header->GetSortArrow(column), VorkWxHeaderSortNone);
        EXPECT_EQ(f.header->GetItemImage(column), -1);
        VorkWxHeaderItem item;
        EXPECT_FALSE(f.header->GetItem(column, item));
        EXPECT_FALSE(f.header->SetItemWidth(column, 50));
        EXPECT_FALSE(f.header->SetSortArrow(column, VorkWxHeaderSortDown));
        EXPECT_FALSE(f.header->SetItemText(column, "X"));
        EXPECT_FALSE(f.header->DeleteItem(column));
    }
    EXPECT_EQ(f.header->GetItemCount(), 3);
    // The refused changes must not have landed on a neighbour: the three columns left still have
    // their first width and no arrow.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(f.header->GetItemWidth(column), 80) << column;
        EXPECT_EQ(f.header->GetSortArrow(column), VorkWxHeaderSortNone) << column;
    }
}

TEST(HeaderCtrl, FirstColumnKeepsTheImagesRoomInTheLightTheme)
{
    HeaderFrame f;
    ASSERT_FALSE(f.header->darkTheme());
    // Broad letters give clear ink near the left edge, which firstInk then finds in both drawings.
    f.header->SetItemText(0, "WWW");
    const wxImage plain = f.paint();
    const auto images = solidImages(wxColour(255, 0, 0), 255);
    f.header->SetImageList(images.get());
    // Column 0 has no image of its own (-1), while column 1 shows one. The room in the first
    // column therefore comes from the header having an image list, not from an image drawn there.
    f.header->SetItemImage(0, -1);
    f.header->SetItemImage(1, 0);
    const wxImage withList = f.paint();
    saveImage(withList, "header-first-column-room");
    const int before = firstInk(plain);
    const int after = firstInk(withList);
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    // the text moved right by the image's width (16) and its gap
    EXPECT_GE(after - before, 16);
    // no image pixels in the first column
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_NE(pixel(withList, x, y), "#FF0000");
    // The list is destroyed before the frame, so it is taken off the header here.
    f.header->SetImageList(nullptr);
}

} // namespace
} // namespace vork::gui::wx::testing
