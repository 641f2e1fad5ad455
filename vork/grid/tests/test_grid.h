// A small concrete grid for the tests: texts from a table, spans, a selection of cells, text
// editors, and a record of what was painted.
#pragma once

#include "vork/grid/abstract_grid.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace vork::gui::wx::testing {

class TestGrid : public AbstractGrid
{
public:
    explicit TestGrid(wxWindow* parent, GridAxis* columns = nullptr, GridAxis* rows = nullptr)
        : AbstractGrid(parent, columns, rows, wxBORDER_NONE)
    {
    }

    // Replaces the whole table, giving each cell a text made from its position, such as "r1c2".
    // The texts are in place before the counts change, so a cell asked for during the update
    // already has its new text.
    void setTable(int rows, int columns)
    {
        texts.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                texts[r][c] = "r" + std::to_string(r) + "c" + std::to_string(c);
        setColumnCountOnly(columns);
        setRowCount(rows);
    }

    String cellText(int row, int column) override
    {
        // Positions outside the table give an empty string. The row is checked before its columns
        // are looked at, because texts[row] needs a valid row.
        if (row < 0 || column < 0 || row >= static_cast<int>(texts.size())
            || column >= static_cast<int>(texts[row].size()))
            return String();
        return String(wxString::FromUTF8(texts[row][column]));
    }
    // An entry for exactly this cell wins; without one the base class decides.
    int columnSpan(int row, int column) override
    {
        auto it = columnSpans.find({ row, column });
        return it != columnSpans.end() ? it->second : AbstractGrid::columnSpan(row, column);
    }
    int rowSpan(int row, int column) override
    {
        auto it = rowSpans.find({ row, column });
        return it != rowSpans.end() ? it->second : AbstractGrid::rowSpan(row, column);
    }
    void paintRect(wxDC& dc, const wxRect& rect) override
    {
        paintedRects.push_back(rect);
        AbstractGrid::paintRect(dc, rect);
    }
    // The position and rectangle are recorded before the base class paints, because a renderer may
    // narrow context.cellRect while it works.
    void paintCell(GridCellPaintContext& context, wxDC& dc, const wxRect& rect) override
    {
        paintedCells.push_back({ context.row, context.column });
        paintedCellRects.push_back(context.cellRect);
        AbstractGrid::paintCell(context, dc, rect);
    }
    int cellState(int row, int column) override
    {
        int state = AbstractGrid::cellState(row, column);
        if (selected.count({ row, column }))
            state |= CellSelected;
        return state;
    }
    bool isCellSelected(int row, int column) override { return selected.count({ row, column }) > 0; }
    // Replaces the selected cells. The current cell follows only a selection of exactly one index;
    // with none or several it stays where it was.
    void setSelection(const ModelSelection& s) override
    {
        selected.clear();
        for (const ModelIndex& i : s)
            selected.insert({ i.row(), i.column() });
        currentSelection_ = s;
        if (s.size() == 1) {
            currentRow_ = s.at(0).row();
            currentColumn_ = s.at(0).column();
        }
        invalidateAll();
    }
    void clearSelection() override { selected.clear(); }
    // The editor is a child of the viewport, and the counter shows how often one was requested.
    wxWindow* createEditor(int row, int column) override
    {
        ++editorsCreated;
        auto* edit = new wxTextCtrl(viewport(), wxID_ANY, cellText(row, column));
        return edit;
    }
    void beginEdit(bool focus) override
    {
        ++beginEdits;
        // A negative current row or column, meaning none yet, is raised to 0, so editing then
        // starts in the first cell.
        editCell(std::max(currentRow_, 0), std::max(currentColumn_, 0), focus);
    }
    // Tab is claimed only while an editor is open.
    bool handlesTab(wxKeyEvent&, bool) override { return editor() != nullptr; }
    bool onDeleteKey(wxKeyEvent&) override
    {
        ++deleteKeys;
        return deleteHandled;
    }
    bool moveCurrent(int dx, int dy) override
    {
        // The step is recorded as requested, even if the base class then cannot move that far.
        moves.push_back({ dx, dy });
        return AbstractGrid::moveCurrent(dx, dy);
    }
    void onCellDrag(GridCellEvent& e) override
    {
        drags.push_back({ e.row, e.column });
        AbstractGrid::onCellDrag(e);
    }

    // Clears the paint records only; drags, moves and the counters go on accumulating.
    void resetRecords()
    {
        paintedRects.clear();
        paintedCells.clear();
        paintedCellRects.clear();
    }

    // UTF-8 texts, indexed by row and then column.
    std::vector<std::vector<std::string>> texts;
    // Keyed by row and column; a test fills this in directly.
    std::map<std::pair<int, int>, int> columnSpans;
    std::map<std::pair<int, int>, int> rowSpans;
    // Both cellState and isCellSelected answer from this set.
    std::set<std::pair<int, int>> selected;
    std::vector<wxRect> paintedRects;
    std::vector<std::pair<int, int>> paintedCells;
    std::vector<wxRect> paintedCellRects;
    std::vector<std::pair<int, int>> drags;
    std::vector<std::pair<int, int>> moves; ///< moveCurrent's steps
    int editorsCreated = 0;
    int beginEdits = 0;
    int deleteKeys = 0;
    bool deleteHandled = false; ///< what onDeleteKey answers
};

/// A frame holding one grid of the given client size, shown.
struct GridFrame
{
    explicit GridFrame(
        const wxSize& size = wxSize(300, 200), GridAxis* columns = nullptr, GridAxis* rows = nullptr)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(40, 40));
        grid = new TestGrid(frame, columns, rows);
        frame->SetClientSize(size);
        frame->Show();
        // Sized from the client area the frame really has, which need not equal the requested
        // size.
        grid->SetSize(frame->GetClientSize());
    }
    ~GridFrame()
    {
        // Destroys the grid along with its parent frame. A test that destroys the frame itself
        // must set the pointer to null first, so that it is not destroyed twice.
        if (frame)
            frame->Destroy();
    }
    /// Lets the window system show and paint everything.
    void settle();

    wxFrame* frame = nullptr;
    TestGrid* grid = nullptr;
};

} // namespace vork::gui::wx::testing
