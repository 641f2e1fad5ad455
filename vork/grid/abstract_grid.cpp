// The abstract grid's construction, geometry, layout, colours and painting.
#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_tip.h"

#include "vork/grid/cell_renderer.h"
#include "vork/stream/archive.h"
#include "vork/thread/app.h"
#include "vork/widgets/scroll_bars.h"
#include "vork/widgets/toolkit_theme.h"
#include "vork/xml/archive_xml.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <sstream>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

// --- scrolled window

long ScrolledWindow::adjustStyle(long style, bool darkTheme)
{
    // A border style missing from this list, such as wxBORDER_THEME, does not count as a choice:
    // in a dark theme it is cleared and replaced by the simple border.
    const long explicitBorders
        = wxBORDER_NONE | wxBORDER_STATIC | wxBORDER_SIMPLE | wxBORDER_RAISED | wxBORDER_SUNKEN;
    if (darkTheme && (style & explicitBorders) == 0)
        style = (style & ~wxBORDER_MASK) | wxBORDER_SIMPLE;
    // A caller that names one scroll direction gets just that one; naming neither gives both.
    if ((style & (wxHSCROLL | wxVSCROLL)) == 0)
        style |= wxHSCROLL | wxVSCROLL;
    return style;
}

ScrolledWindow::ScrolledWindow() = default;

ScrolledWindow::ScrolledWindow(wxWindow* parent, long style, const wxString& name)
{
    Create(parent, style, name);
}

ScrolledWindow::~ScrolledWindow()
{
    // The bars were built on this window, so they go first, while the window and its other members
    // are still whole.
    customScrollBars_.reset();
}

bool ScrolledWindow::Create(wxWindow* parent, long style, const wxString& name)
{
    // Without an application object the window takes the light look and keeps the native scroll
    // bars.
    const bool dark = theApp && theApp->theme() != 0;
    const bool created = wxScrolledWindow::Create(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, adjustStyle(style, dark), name);
    if (created && dark) {
        customScrollBars_.reset();
        // the painter draws over the client area's edges and sends the scroll events the scroll
        // helper already handles; it also ends a hold or drag when the capture is lost
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        customScrollBars_ = std::make_unique<CustomScrollBars>(this);
    }
    return created;
}

void ScrolledWindow::SetScrollbar(int orientation, int position, int thumb, int range, bool refresh)
{
    if (!customScrollBars_) {
        wxScrolledWindow::SetScrollbar(orientation, position, thumb, range, refresh);
        return;
    }
    // The base class still has to store the numbers, because syncCustomScrollBars reads them back
    // through GetScrollRange, GetScrollThumb and GetScrollPos. Refresh is off since the native bar
    // is not shown.
    wxScrolledWindow::SetScrollbar(orientation, position, thumb, range, false);
    syncCustomScrollBars();
}

void ScrolledWindow::SetScrollPos(int orientation, int position, bool refresh)
{
    if (!customScrollBars_) {
        wxScrolledWindow::SetScrollPos(orientation, position, refresh);
        return;
    }
    wxScrolledWindow::SetScrollPos(orientation, position, false);
    syncCustomScrollBars();
}

bool ScrolledWindow::syncCustomScrollBars()
{
    if (!customScrollBars_)
        return false;
    // The result tells whether a bar appeared or went away, which changes the room for the
    // contents. A bar that merely moved or changed its thumb gives false.
    bool changed = false;
    for (int orientation : { wxVERTICAL, wxHORIZONTAL }) {
        const ScrollBarPainter::Bar& bar = customScrollBars_->bar(orientation);
        const int range = customBarsHidden_ ? 0 : GetScrollRange(orientation);
        const int thumb = customBarsHidden_ ? 0 : GetScrollThumb(orientation);
        const int position = customBarsHidden_ ? 0 : GetScrollPos(orientation);
        // A bar keeps its last position and not its range: a range of 100 is held as maximum 99. A
        // bar that already has these numbers is left alone.
        if (bar.maximum == range - 1 && bar.page == thumb && bar.position == position)
            continue;
        // Read before setScrollbar, so that the state before and after can be compared.
        const bool wasShown = bar.shown();
        customScrollBars_->setScrollbar(orientation, position, thumb, range);
        changed = changed || wasShown != bar.shown();
    }
    return changed;
}

wxRect ScrolledWindow::scrollContentRect() const
{
    return customScrollBars_ ? customScrollBars_->contentRect() : wxRect(GetClientSize());
}

void ScrolledWindow::hideCustomScrollBars()
{
    // The flag must be set before the sync, which then hands both bars a range of zero. Later
    // syncs read it too, so new scroll ranges do not bring the bars back.
    customBarsHidden_ = true;
    syncCustomScrollBars();
}

void ScrolledWindow::paintCustomScrollBars(wxDC& dc)
{
    if (!customScrollBars_)
        return;
    syncCustomScrollBars();
    customScrollBars_->paint(dc);
}

void ScrolledWindow::DoSetToolTip(wxToolTip* tip)
{
    // The text is copied out first because the base call takes over the tip. A wxToolTip belongs
    // to one window, so the target gets a tip of its own made from the text. A null tip passes on
    // an empty text.
    const wxString text = tip ? tip->GetTip() : wxString();
    wxScrolledWindow::DoSetToolTip(tip);
    wxWindow* target = GetTargetWindow();
    if (target && target != this)
        target->SetToolTip(text);
}

// --- viewport

GridViewport::GridViewport(AbstractGrid* grid, long style)
    : wxWindow(grid, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "viewport")
    , grid_(grid)
{
    // The system must not erase the viewport: onViewportPaint covers it with the finished buffer,
    // and an erase before that would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { grid_->onViewportPaint(e); });
    const wxEventTypeTag<wxMouseEvent> mouse[]
        = { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
              wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
              wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK,
              wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL, wxEVT_MAGNIFY };
    // The events are skipped after the grid has seen them, so the toolkit's own mouse handling
    // still runs, whatever the grid's handler decided.
    for (const auto& type : mouse)
        Bind(type, [this](wxMouseEvent& e) {
            grid_->onViewportMouse(e);
            e.Skip();
        });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& e) { grid_->onViewportCaptureLost(e); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) { grid_->onViewportCharHook(e); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        grid_->dismissCellTip();
        grid_->onViewportKeyDown(e);
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { grid_->onViewportKeyUp(e); });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { grid_->onViewportChar(e); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { grid_->onViewportSize(e); });
    // Skipped so that the event travels up to the grid, which handles wxEVT_CONTEXT_MENU itself.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent& e) { e.Skip(); });
}

void GridViewport::ScrollWindow(int dx, int dy, const wxRect*)
{
    // the toolkit's scroll would also move the hidden children (closed editors kept for the next
    // edit), which it refuses to place: the viewport repaints and moves only its shown children; a
    // hidden one is placed anew when it edits again
    if (dx != 0 || dy != 0) {
        for (wxWindow* child : GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            // wxSIZE_ALLOW_MINUS_ONE makes -1 a real coordinate. An editor at y 15 moved by -16
            // must land at -1, which Move would otherwise read as "keep the old position".
            const wxPoint to = child->GetPosition() + wxPoint(dx, dy);
            child->Move(to, wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
        }
        Refresh(false);
    }
    // Both calls are made even for a zero distance, so the tip goes and the grid is told whenever
    // the scroll helper comes here.
    grid_->dismissCellTip();
    grid_->onScrolled();
}

void GridViewport::GTKApplyToolTip(const char*)
{
    // the toolkit's tip would cover the rows below the pointer and take the click aimed at them
    wxWindow::GTKApplyToolTip(nullptr);
}

// --- construction

AbstractGrid::AbstractGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style)
    : ScrolledWindow(parent, style | wxWANTS_CHARS, "panel")
    , columnAxis_(columnAxis)
    , rowAxis_(rowAxis)
{
    // defaultRenderer_ holds the reference and renderer_ is the plain pointer used for painting.
    // The two must be changed together, or renderer_ could point to a released renderer.
    defaultRenderer_ = new DefaultGridCellRenderer;
    renderer_ = defaultRenderer_.get();
    buildColours();
    SetMinSize(wxSize(128, 16));
    SetScrollRate(16, 16);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // tab traversal lets an editor's Tab arrive as a navigation event
    viewport_ = new GridViewport(this, wxBORDER_NONE | wxTAB_TRAVERSAL | (style & wxWANTS_CHARS));
    // The SetFont call above ran before the viewport existed and so could not reach it; the font
    // is passed on by hand here.
    viewport_->SetFont(GetFont());
    viewport_->SetBackgroundColour(windowColour_.colour());
    // From here on the scroll helper scrolls the viewport and not the grid, so the headers beside
    // it stay in place.
    SetTargetWindow(viewport_);
    viewport_->SetSize(GetClientSize());
    // The destructor takes these observers off again by walking the same list.
    for (SmartColour* c : colours())
        c->addObserver(this);
    if (theApp)
        focusConnection_ = theApp->focusChangedSignal().connect(this, &AbstractGrid::onAppFocusChanged);
    // Needs the viewport: setRowSize ends in relayout, which uses viewport_ without a null check.
    updateRowSizeFromRenderer();
    autoScroller_.setCallback(
        [this](const wxPoint&, int orientation, int direction) { autoScrollStep(orientation, direction); });
    viewport_->Bind(wxEVT_NAVIGATION_KEY, [this](wxNavigationKeyEvent& e) { onViewportNavigationKey(e); });
    // Passing the member itself is allowed, since setBackgroundSmartColour compares addresses and
    // skips the assignment.
    setBackgroundSmartColour(windowColour_);

    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) { onSysColourChanged(e); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { onPaint(e); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) { onClose(e); });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { onContextMenu(e); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { onSize(e); });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent& e) { e.Skip(); });
}

AbstractGrid::~AbstractGrid()
{
    cellTip_.reset();
    // The top window can outlive the grid, and a handler left bound to it would then run on a
    // destroyed object.
    if (wxWindow* top = toolTipTop_.get())
        top->Unbind(wxEVT_MOVE, &AbstractGrid::onToolTipTopMoved, this);
    focusConnection_.disconnect();
    // The scroller's callback holds this grid, so it must not fire once the members start to go.
    autoScroller_.stop();
    // a grid closed while a button is held must not leave the capture behind
    if (viewport_ && viewport_->HasCapture())
        viewport_->ReleaseMouse();
    // the headers go with the grid even when others still hold them
    if (GridHeader* h = columnHeader_.get())
        delete h;
    if (GridHeader* h = rowHeader_.get())
        delete h;
    for (SmartColour* c : colours())
        c->removeObserver(this);
}

void AbstractGrid::buildColours()
{
    windowColour_ = SmartColour(5);
    textColour_ = SmartColour(8);
    highlightColour_ = SmartColour(13);
    highlightTextColour_ = SmartColour(14);
    disabledColour_ = SmartColour(15);
    disabledTextColour_ = SmartColour(17);
    // The tints are given the addresses of the base colours, so those are built first and have to
    // stay where they are for as long as the tints are used.
    gridLineColour_ = SmartColour::tint(&windowColour_, &textColour_, 0.1);
    alternateRowColour_ = SmartColour::tint(&windowColour_, &highlightColour_, 0.05);
    disabledSelectionColour_ = SmartColour::tint(&disabledColour_, &highlightColour_, 0.05);
    disabledSelectionTextColour_ = SmartColour::tint(&disabledTextColour_, &highlightTextColour_, 0.05);
}

std::vector<SmartColour*> AbstractGrid::colours()
{
    // The constructor and the destructor both walk this list, which keeps adding and removing
    // observers in step. A new colour member has to be listed here, or its changes will not
    // repaint the grid.
    return { &gridLineColour_, &alternateRowColour_, &windowColour_, &textColour_, &highlightColour_,
        &highlightTextColour_, &disabledColour_, &disabledTextColour_, &disabledSelectionColour_,
        &disabledSelectionTextColour_ };
}

void AbstractGrid::colourChanged(IColourSource*)
{
    invalidateAll();
}

// --- geometry

GridAxis* AbstractGrid::columnAxis()
{
    // The axis is made at first use, so callers get a usable pointer without a null check. This
    // also covers a grid built with, or later given, a null axis.
    if (!columnAxis_)
        columnAxis_ = std::make_unique<GridAxisVariable>();
    return columnAxis_.get();
}

GridAxis* AbstractGrid::rowAxis()
{
    if (!rowAxis_)
        rowAxis_ = std::make_unique<GridAxisFixed>();
    return rowAxis_.get();
}

wxRect AbstractGrid::cellRect(int row, int column)
{
    // Negative indices mean the first row or column here, and the spans are asked for after this
    // change, so the whole-row answer for column -1 does not come into play.
    row = std::max(row, 0);
    column = std::max(column, 0);
    GridAxis* ca = columnAxis();
    GridAxis* ra = rowAxis();
    const int cs = columnSpan(row, column);
    const int rs = rowSpan(row, column);
    const int x = ca->position(column);
    const int y = ra->position(row);
    // The end is where the next cell after the span starts, less one gap. With columns at 0, 51
    // and 102 and a spacing of 1, a span of 1 at column 0 is 51 - 1 - 0 = 50 wide and a span of 2
    // is 101, inner gap included. A covered cell, span 0, gets a negative width of minus the
    // spacing.
    return wxRect(
        x, y, ca->position(column + cs) - ca->spacing() - x, ra->position(row + rs) - ra->spacing() - y);
}

wxRect AbstractGrid::rowRect(int row)
{
    // Unlike cellRect, a negative row gives an empty rectangle and not the first row.
    if (row < 0)
        return wxRect(0, 0, 0, 0);
    GridAxis* ra = rowAxis();
    const int rs = rowSpan(row, 0);
    const int y = ra->position(row);
    return wxRect(0, y, columnAxis()->totalSize(), ra->position(row + rs) - rs * ra->spacing() - y);
}

wxRect AbstractGrid::clientCellRect(int row, int column)
{
    wxRect r = cellRect(row, column);
    // Turns grid coordinates into viewport coordinates: with the view scrolled by 128, a cell at x
    // 300 is at 172 in the viewport.
    r.Offset(-viewStartPixels());
    return r;
}

void AbstractGrid::cellAt(int x, int y, int* rowOut, int* columnOut)
{
    // Takes unscrolled grid coordinates. A span of 0 marks a cell covered by a neighbour, so the
    // index steps back to the cell that owns the place: if column 1 spans three columns, a point
    // in column 3 passes 3 and 2 and gives 1.
    int column = columnAxis()->indexAt(x);
    int row = rowAxis()->indexAt(y);
    if (columnOut) {
        while (column >= 0 && columnSpan(row, column) == 0)
            --column;
        *columnOut = column;
    }
    if (rowOut) {
        // Uses the column found above. When columnOut is null that step was skipped, and the rows
        // are judged in the column under the point itself. A negative row is passed on unchanged.
        while (row >= 0 && rowSpan(row, column) == 0)
            --row;
        *rowOut = row;
    }
}

wxPoint AbstractGrid::viewStartPixels() const
{
    int x = 0;
    int y = 0;
    viewStart(&x, &y);
    return wxPoint(x, y);
}

void AbstractGrid::viewStart(int* x, int* y) const
{
    int ux = 0;
    int uy = 0;
    GetViewStart(&ux, &uy);
    int px = 0;
    int py = 0;
    GetScrollPixelsPerUnit(&px, &py);
    if (x)
        *x = ux * px;
    // The scroll helper counts in units, and the grid paints in pixels: unit 3 at a rate of 16 is
    // 48 pixels.
    if (y)
        *y = uy * py;
}

void AbstractGrid::visibleRows(int& first, int& last)
{
    const wxPoint o = viewStartPixels();
    const wxSize s = viewport_->GetClientSize();
    cellAt(o.x, o.y, &first, nullptr);
    cellAt(o.x + s.x, o.y + s.y, &last, nullptr);
    // When the viewport reaches below the last row there is no row at its lower edge, so the last
    // one is taken. With no rows at all last becomes -1.
    if (last < 0 || last >= rowCount())
        last = rowCount() - 1;
}

bool AbstractGrid::isCellVisible(int row, int column)
{
    // A cell counts as visible when some part of it shows, not just when it shows whole.
    const wxRect r = clientCellRect(row, column).Intersect(wxRect(viewport_->GetClientSize()));
    return r.width > 0 && r.height > 0;
}

void AbstractGrid::ensureCellVisible(int row, int column)
{
    const wxRect r = cellRect(row, column);
    const wxSize v = viewport_->GetClientSize();
    // A cell larger than the viewport is treated as being as large as the viewport, so its left or
    // upper edge is brought into view and its far end may stay outside.
    const int w = std::min(r.width, v.x);
    const int h = std::min(r.height, v.y);
    const wxPoint s = viewStartPixels();
    int ux = 1;
    int uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    ux = std::max(ux, 1);
    uy = std::max(uy, 1);
    int nx = s.x / ux;
    int ny = s.y / uy;
    bool move = false;
    if (r.x + w - 1 > s.x + v.x) {
        // The scroll position is rounded up to a whole unit so that the far edge is not cut off: a
        // target of 100 at a rate of 16 gives (100 + 15) / 16 = 7 units, or 112 pixels. The branch
        // for the near edge rounds down for the same reason, giving 6 units or 96 pixels.
        const int tx = columnAxis()->spacing() + r.x + w - v.x;
        nx = (tx + ux - 1) / ux;
        move = true;
    } else if (r.x < s.x) {
        nx = r.x / ux;
        move = true;
    }
    if (r.y + h - 1 > s.y + v.y) {
        const int ty = rowAxis()->spacing() + r.y + h - v.y;
        ny = (ty + uy - 1) / uy;
        move = true;
    } else if (r.y < s.y) {
        ny = r.y / uy;
        move = true;
    }
    // A cell already in view causes neither a scroll nor a full repaint.
    if (!move)
        return;
    Scroll(nx, ny);
    invalidateAll();
}

// --- sizes and options

void AbstractGrid::setRowSize(float size)
{
    int px = 16;
    int py = 16;
    GetScrollPixelsPerUnit(&px, &py);
    // One vertical scroll unit is one row, cut to whole pixels: 21.7 gives 21. The lower limit of
    // 1 matters because a rate of 0 turns scrolling off in that direction.
    SetScrollRate(px, std::max(1, static_cast<int>(size)));
    rowAxis()->setDefaultSize(size);
    positionEditor();
    relayout();
}

void AbstractGrid::setDefaultColumnSize(float size)
{
    columnAxis()->setDefaultSize(size);
    positionEditor();
    relayout();
}

void AbstractGrid::setColumnSize(int column, float size)
{
    // the header telling back the whole-pixel widths the grid has just given its automatic columns
    if (syncingColumnHeader_)
        return;
    GridAxis* ca = columnAxis();
    bool raised = false;
    // A negative minimum means that there is none. With a minimum of 20 a request for 5 becomes
    // 20, and raised remembers that whoever asked, perhaps the header, still shows the smaller
    // width.
    if (ca->minimumSize() >= 0.0f && size < ca->minimumSize()) {
        size = ca->minimumSize();
        raised = true;
    }
    const float old = ca->size(column);
    const bool resized = ca->resize(column, size);
    // The size is read back from the axis, which may have settled on another value than the one
    // asked for. Differences within the tolerance start no new layout.
    if (resized && std::fabs(ca->size(column) - old) > 0.0001f) {
        columnResized(column);
        relayout();
    }
    if (resized || raised) {
        // The header is told back after the present event has been handled, not from inside its
        // own resize call. The guarded pointer covers a grid destroyed before the call runs.
        GuardedPtr<AbstractGrid> self(this);
        CallAfter([self] {
            if (self)
                self->syncColumnHeader();
        });
    }
}

void AbstractGrid::setRowHeight(int row, float size)
{
    size = std::max(size, 0.0f);
    if (size != rowAxis()->size(row)) {
        rowAxis()->resize(row, size);
        rowResized(row);
        relayout();
    }
}

void AbstractGrid::setColumnSizes(const int* sizes, int count)
{
    // A negative count is taken as an empty list, since the cast to an unsigned size would
    // otherwise make it huge.
    columnAxis()->setSizes(sizes, static_cast<std::size_t>(std::max(count, 0)));
}

void AbstractGrid::setRelativeColumnSizes(const float* fractions, int count)
{
    columnAxis()->setRelativeSizes(fractions, static_cast<std::size_t>(std::max(count, 0)));
}

void AbstractGrid::setRelativeColumnSizes(const std::vector<float>& fractions)
{
    setRelativeColumnSizes(fractions.data(), static_cast<int>(fractions.size()));
}

void AbstractGrid::setColumnAlignment(int alignment, int column)
{
    if (column < 0)
        return;
    // The gap is filled with -1, which columnAlignment reads as "use the default": setting column
    // 3 in an empty list gives -1, -1, -1 and then the new value.
    if (static_cast<int>(columnAlignments_.size()) <= column)
        columnAlignments_.resize(static_cast<std::size_t>(column) + 1, -1);
    columnAlignments_[column] = alignment;
    if (GridHeader* h = columnHeader_.get())
        h->setSectionAlignment(column, alignment);
    invalidateAll();
}

int AbstractGrid::columnAlignment(int column) const
{
    if (column < 0 || column >= static_cast<int>(columnAlignments_.size()) || columnAlignments_[column] == -1)
        return defaultAlignment_;
    return columnAlignments_[column];
}

void AbstractGrid::centreTextHorizontally()
{
    // Applies to the columns without an alignment of their own; those set through
    // setColumnAlignment keep theirs.
    defaultAlignment_ = 1;
    invalidateAll();
}

void AbstractGrid::centreTextVertically()
{
    verticalAlignment_ = 1;
    invalidateAll();
}

void AbstractGrid::setEllipsizeText(bool on)
{
    ellipsizeText_ = on;
    invalidateAll();
}

void AbstractGrid::setAlternateRowColour(const SmartColour& colour)
{
    alternateRowColour_.assign(colour);
    if (alternateRows_)
        Update();
}

void AbstractGrid::setStretchColumn(int column)
{
    // The index is stored and not just used once, because later size changes fit the column again.
    // -2 stands for whichever column is last at that time, and other negative values switch
    // stretching off.
    stretchColumnIndex_ = column;
    stretchColumn(column);
}

void AbstractGrid::setRowSizeFollowsFont()
{
    rowSizeFollowsFont_ = true;
    updateRowSizeFromRenderer();
}

void AbstractGrid::updateRowSizeFromRenderer()
{
    // The renderer must be set before this runs. The new row height also becomes the vertical
    // scroll unit, through setRowSize.
    setRowSize(static_cast<float>(renderer_->preferredHeight(*this)));
}

void AbstractGrid::setDefaultRenderer(const RCPtr<IGridCellRenderer>& renderer)
{
    if (renderer != defaultRenderer_) {
        // A null renderer is replaced by a fresh default one, so renderer_ can be used without a
        // check.
        defaultRenderer_ = renderer ? renderer : RCPtr<IGridCellRenderer>(new DefaultGridCellRenderer);
        renderer_ = defaultRenderer_.get();
    }
    updateRowSizeFromRenderer();
    invalidateAll();
}

void AbstractGrid::setRenderer(IGridCellRenderer* renderer)
{
    if (renderer != renderer_) {
        // The grid holds no reference to a renderer set this way: the caller must keep it alive
        // while the grid uses it. The comparison above also matters for ownership, as passing the
        // current default renderer again must not release it.
        defaultRenderer_.reset();
        if (!renderer) {
            defaultRenderer_ = new DefaultGridCellRenderer;
            renderer = defaultRenderer_.get();
        }
        renderer_ = renderer;
    }
    updateRowSizeFromRenderer();
    invalidateAll();
}

void AbstractGrid::setBackgroundSmartColour(const SmartColour& colour)
{
    wxScrolledWindow::SetBackgroundColour(colour.colour());
    if (viewport_)
        viewport_->SetBackgroundColour(colour.colour());
    // The constructor passes windowColour_ itself, and assigning a colour to itself is avoided.
    if (&colour != &windowColour_)
        windowColour_.assign(colour);
    invalidateAll();
}

void AbstractGrid::setTextSmartColour(const SmartColour& colour)
{
    if (&colour != &textColour_)
        textColour_.assign(colour);
    invalidateAll();
}

bool AbstractGrid::SetBackgroundColour(const wxColour& colour)
{
    // Cells are painted from windowColour_ and not from the window's own background, so a plain
    // colour has to be stored there as well.
    setBackgroundSmartColour(SmartColour(colour));
    return wxScrolledWindow::SetBackgroundColour(colour);
}

bool AbstractGrid::SetForegroundColour(const wxColour& colour)
{
    setTextSmartColour(SmartColour(colour));
    return wxScrolledWindow::SetForegroundColour(colour);
}

namespace {
bool disabledLook(bool greyWhenDisabled, bool enabled, bool forced)
{
    // The forced look works together with greyWhenDisabled: without that option the grid keeps its
    // normal colours even when forced or disabled.
    return greyWhenDisabled && (!enabled || forced);
}
} // namespace

const SmartColour& AbstractGrid::backgroundColour() const
{
    // IsThisEnabled looks at the grid's own state and not at its parents, so a grid inside a
    // disabled panel is not greyed by this test.
    return disabledLook(greyWhenDisabled_, IsThisEnabled(), forceDisabledLook_) ? disabledColour_
                                                                                : windowColour_;
}

const SmartColour& AbstractGrid::textColour() const
{
    return disabledLook(greyWhenDisabled_, IsThisEnabled(), forceDisabledLook_) ? disabledTextColour_
                                                                                : textColour_;
}

void AbstractGrid::hideScrollBars()
{
    // The flag stays on because one call is not enough: updateScrollExtent and onViewportPaint
    // read it and hide the bars again after the toolkit has had a chance to show them.
    scrollBarsHidden_ = true;
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    hideCustomScrollBars();
    placeViewport();
}

void AbstractGrid::setScrollBarsBesideCells(bool on)
{
    scrollBarsBeside_ = on;
    showScrollBarsBesideContents(this, on);
    placeViewport();
}

void AbstractGrid::scrollTo(const wxPoint& pixels)
{
    int ux = 1;
    int uy = 1;
    GetScrollPixelsPerUnit(&ux, &uy);
    // Pixels are rounded down to whole units, so 100 at a rate of 16 scrolls to unit 6, or 96
    // pixels. The test for a rate of 0 avoids a division by zero in a direction that does not
    // scroll.
    Scroll(ux > 0 ? pixels.x / ux : 0, uy > 0 ? pixels.y / uy : 0);
    invalidateAll();
}

void AbstractGrid::setColumnAxis(GridAxis* axis)
{
    // The grid owns its axis. Resetting the unique_ptr to the pointer it already holds would
    // delete the axis and keep its address.
    if (axis == columnAxis_.get())
        return;
    columnAxis_.reset(axis);
    // A new axis does not yet know the room it has, so it is given the available size here. A null
    // axis is replaced by the default one on the way, through columnAxis().
    fitAxesToViewport();
}

void AbstractGrid::setAxesSpacing(int spacing)
{
    columnAxis()->setSpacing(spacing);
    rowAxis()->setSpacing(spacing);
    positionEditor();
    relayout();
}

void AbstractGrid::setColumnAxisValue(float minimumSize)
{
    columnAxis()->setMinimumSize(minimumSize);
    positionEditor();
    relayout();
}

// --- column widths as text

String AbstractGrid::saveColumnWidths(int archiveFlags)
{
    try {
        // The load bit is taken out of the caller's flags, so the archive writes whatever mode was
        // passed.
        ArchiveXml archive(static_cast<ArchiveMode>(archiveFlags) & ~ArchiveMode(ArchiveLoad));
        archive.beginGroup(L"cols");
        // The total goes with the widths because the loader sets it as the axis's available size
        // before it applies them.
        int total = columnAxis()->totalSize();
        archive.exchangeElement(L"total", total);
        std::wostringstream widths;
        for (int i = 0; i < columnCount(); ++i) {
            if (i)
                widths << L';';
            // Sizes keep their fractions and are separated by semicolons, as in 80;120.5;64.
            widths << columnAxis()->size(i);
        }
        String text(widths.str());
        archive.exchangeElement(L"widths", text);
        archive.endGroup();
        String out;
        archive.toString(out, false);
        return out;
    } catch (...) {
        return String();
    }
}

void AbstractGrid::loadColumnWidths(const String& xml, int archiveFlags)
{
    try {
        // Everything is read and checked before the axis is touched, so text that cannot be parsed
        // leaves the present widths as they are.
        std::istringstream input(std::string(xml.utf8_str()));
        ArchiveXml archive(&input, static_cast<ArchiveMode>(archiveFlags) | ArchiveLoad);
        if (!archive.beginGroup(L"cols")) {
            archive.endGroup();
            return;
        }
        int total = 0;
        String widths;
        const bool complete
            = archive.exchangeElement(L"total", total) && archive.exchangeElement(L"widths", widths);
        archive.endGroup();
        if (!complete || total < 0)
            return;
        std::vector<float> values;
        std::wistringstream in(widths.ToStdWstring());
        std::wstring item;
        while (std::getline(in, item, L';')) {
            std::wistringstream one(item);
            float v = 0.0f;
            // An empty item is refused as well: in 80;;64 the middle one yields no number and the
            // whole list is dropped. A semicolon at the very end does no harm, since getline gives
            // no further item after it.
            if (!(one >> v) || !std::isfinite(v) || v < 0.0f)
                return; // a damaged list changes nothing
            values.push_back(v);
        }
        GridAxis* ca = columnAxis();
        // Has to come before the widths, which were saved for this total and not for the present
        // size of the window.
        ca->setAvailableSize(total);
        for (int i = 0; i < ca->count() && i < static_cast<int>(values.size()); ++i) {
            // A column the user may not resize still takes its saved width: it is made resizable
            // for the one call and then gets its own setting back. Surplus values are ignored, and
            // columns without a value keep their size.
            const bool resizable = ca->isResizable(i);
            ca->setResizable(i, true);
            ca->resize(i, values[i]);
            ca->setResizable(i, resizable);
        }
        relayout();
    } catch (...) {
    }
}

// --- update control

int AbstractGrid::lockUpdates(bool lock)
{
    // Locks are counted, so nested callers can each lock and unlock. While the count is above zero
    // relayout does nothing and renderBuffer paints nothing new. Surplus unlocks stop at zero, and
    // the last unlock does not start a layout itself.
    if (lock)
        ++updateLock_;
    else if (updateLock_ > 0)
        --updateLock_;
    return updateLock_;
}

void AbstractGrid::invalidateAll()
{
    // Refresh alone would paint the old buffer again. The flag makes renderBuffer draw the cells
    // anew.
    fullRepaint_ = true;
    Refresh(true);
    if (viewport_)
        viewport_->Refresh(false);
}

void AbstractGrid::requestFullRepaint()
{
    fullRepaint_ = true;
    Refresh(false);
    if (viewport_)
        viewport_->Refresh(false);
}

void AbstractGrid::invalidateCells(const ModelSelection& cells)
{
    // Stored with row and column alone, the form in which paintWalk looks the cells up.
    for (const ModelIndex& i : cells)
        invalidCells_.add(ModelIndex(i.row(), i.column()));
}

void AbstractGrid::relayout()
{
    // A call made while locked is dropped and not remembered, so whoever unlocks has to ask for
    // the layout.
    if (updateLock_ > 0)
        return;
    invalidateAll();
    syncColumnHeader();
    // This may resize the column, and setColumnSize then calls relayout again. The inner call
    // finds the column at the wanted width and goes no deeper.
    stretchColumn(stretchColumnIndex_);
    updateScrollExtent();
    Refresh();
}

void AbstractGrid::cellsChanged(const ModelSelection& cells)
{
    // An empty selection stands for "everything may have changed". Otherwise the listed cells are
    // redrawn into the buffer and the layout stays as it is.
    if (cells.isEmpty()) {
        invalidateAll();
        relayout();
        return;
    }
    invalidateCells(cells);
    viewport_->Refresh(false);
}

// --- layout

int AbstractGrid::headerExtent(const RefCountedGuardedPtr<GridHeader>& header, bool width) const
{
    GridHeader* h = header.get();
    // A missing header takes no room, so the layout sums need no special case for it. The best
    // size is used, not the present one, because the header may not have been placed yet.
    if (!h || !h->window())
        return 0;
    const wxSize best = h->window()->GetBestSize();
    return width ? best.x : best.y;
}

void AbstractGrid::placeViewport()
{
    const int rw = headerExtent(rowHeader_, true);
    const int ch = headerExtent(columnHeader_, false);
    const wxSize size = scrollContentRect().GetSize();
    // With contents of 300 by 200, a row header 40 wide and a column header 20 high, the viewport
    // sits at 40, 20 and is 260 by 180. The lower limit of zero covers a window smaller than its
    // headers.
    viewport_->SetSize(rw, ch, std::max(0, size.x - rw), std::max(0, size.y - ch));
}

void AbstractGrid::layoutChildren()
{
    // The viewport goes first, because the headers take their position and length from it. The
    // column header follows the horizontal scroll offset and the row header the vertical one,
    // which keeps their sections in line with the cells.
    placeViewport();
    const wxRect v = viewport_->GetRect();
    const wxSize vc = viewport_->GetClientSize();
    const wxPoint o = viewStartPixels();
    if (GridHeader* h = columnHeader_.get()) {
        h->setGeometry(wxRect(v.x, 0, vc.x, headerExtent(columnHeader_, false)));
        h->setScrollOffset(o.x);
    }
    if (GridHeader* h = rowHeader_.get()) {
        h->setGeometry(wxRect(0, v.y, headerExtent(rowHeader_, true), vc.y));
        h->setScrollOffset(o.y);
    }
    if (cornerWindow_)
        cornerWindow_->SetSize(0, 0, headerExtent(rowHeader_, true), headerExtent(columnHeader_, false));
}

void AbstractGrid::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsBeingDeleted())
        return;
    // Holds back drawing while the viewport and the stretched column change, so the steps between
    // are not seen. A changed viewport sends its own size event, and onViewportSize does the rest
    // of the layout.
    wxWindowUpdateLocker lock(this);
    placeViewport();
    stretchColumn(stretchColumnIndex_);
}

void AbstractGrid::onViewportSize(wxSizeEvent& event)
{
    event.Skip();
    // The axes come first, as the headers and the editor are placed from the sizes they settle on.
    fitAxesToViewport();
    layoutChildren();
    positionEditor();
}

void AbstractGrid::fitAxesToViewport()
{
    // The old totals are kept to find out whether an axis changed with the room it was given. If
    // neither did, the repaint and the header updates are saved.
    const int oldW = columnAxis()->totalSize();
    const int oldH = rowAxis()->totalSize();
    const wxSize client = scrollContentRect().GetSize();
    columnAxis()->setAvailableSize(std::max(0, client.x - headerExtent(rowHeader_, true)));
    rowAxis()->setAvailableSize(std::max(0, client.y - headerExtent(columnHeader_, false)));
    updateScrollExtent();
    if (oldW != columnAxis()->totalSize() || oldH != rowAxis()->totalSize()) {
        invalidateAll();
        syncColumnHeader();
        syncRowHeader();
        positionEditor();
    }
}

void AbstractGrid::updateScrollExtent()
{
    const int tw = columnAxis()->totalSize();
    const int th = rowAxis()->totalSize();
    const wxSize client = GetClientSize();
    const wxSize v = viewport_->GetSize();
    // The grid's virtual size must include the room its headers take from the viewport. With a
    // client width of 400, a viewport of 360 and columns of 1000 in total it is 400 - 360 + 1000 =
    // 1040. Columns of 200 would give 240, which is raised to 400, so nothing scrolls.
    const wxSize virt(std::max(client.x, client.x - v.x + tw), std::max(client.y, client.y - v.y + th));
    // Stops when nothing changed. Changing the virtual size can lead to size events that come back
    // here, and this check ends that round.
    if (virt == GetVirtualSize() && viewport_->GetVirtualSize() == wxSize(tw, th))
        return;
    viewport_->SetVirtualSize(tw, th);
    SetVirtualSize(virt);
    // New virtual sizes can make the toolkit show its bars again.
    if (scrollBarsHidden_)
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    followCustomScrollBars();
}

void AbstractGrid::followCustomScrollBars()
{
    // a custom bar that appears or goes changes the room left for the viewport
    if (!customScrollBars() || placingForBars_)
        return;
    placingForBars_ = true;
    // A vertical bar that appears narrows the viewport, which can call for a horizontal one, which
    // in turn takes height. The limit of three passes ends the loop even if the bars keep
    // switching each other on and off.
    for (int pass = 0; pass < 3 && syncCustomScrollBars(); ++pass)
        placeViewport();
    placingForBars_ = false;
}

void AbstractGrid::stretchColumn(int column)
{
    if (column == -2)
        column = lastColumn();
    if (column < 0 || column >= columnCount())
        return;
    GridAxis* ca = columnAxis();
    // The column gets what the others leave. With a client width of 400, a spacing of 1 and two
    // other columns of 100 and 120 that is 400 - 1 - 101 - 121 = 177, and it does not go below 5.
    int width = viewport_->GetClientSize().x - ca->spacing();
    for (int i = 0; i < columnCount(); ++i)
        if (i != column)
            width -= static_cast<int>(ca->size(i)) + ca->spacing();
    width = std::max(width, 5);
    // Compared in whole pixels, so a fraction kept by the axis does not cause another resize. This
    // comparison also ends the recursion through setColumnSize and relayout.
    if (static_cast<int>(ca->size(column)) != width)
        setColumnSize(column, static_cast<float>(width));
    layoutChildren();
    updateScrollExtent();
}

void AbstractGrid::columnResized(int column)
{
    // The column header listens to this signal and takes the new width from it.
    columnSized.emit(column, static_cast<int>(columnAxis()->size(column)));
    layoutChildren();
    // When another column changed, the leftover width changed too and the stretched column is
    // fitted again. A change of the stretched column itself needs no more than new scroll extents.
    const int stretch = stretchColumnIndex_ == -2 ? lastColumn() : stretchColumnIndex_;
    if (column == stretch)
        updateScrollExtent();
    else
        stretchColumn(stretchColumnIndex_);
    positionEditor();
}

void AbstractGrid::rowResized(int row)
{
    // The row header gets its new height through this signal, as the column header does for
    // widths.
    rowSized.emit(row, static_cast<int>(rowAxis()->size(row)));
    layoutChildren();
    positionEditor();
}

void AbstractGrid::syncColumnHeader()
{
    GridHeader* h = columnHeader_.get();
    if (!h)
        return;
    GridAxis* ca = columnAxis();
    // automatic columns share the width by weight: the header's whole-pixel widths told back would
    // move the weights a little at every resize; other axes take them as before (a column below the
    // least width is raised to it)
    syncingColumnHeader_ = dynamic_cast<GridAxisAutoVariable*>(ca) != nullptr;
    // Clears the flag on every way out, including the early return for uniform columns. Left on,
    // it would make setColumnSize ignore all later requests.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { syncingColumnHeader_ };
    // Equal columns are passed on as one size, without walking through all the sections.
    if (ca->isUniform()) {
        h->setUniformSectionSize(ca->uniformSize());
        return;
    }
    // The header and the axis can have different counts for a while, for instance after
    // setColumnCount, so just the sections both of them have are set.
    const int n = std::min(h->sectionCount(), ca->count());
    for (int i = 0; i < n; ++i)
        h->setSectionSize(i, ca->size(i));
}

void AbstractGrid::syncRowHeader()
{
    GridHeader* h = rowHeader_.get();
    if (!h)
        return;
    GridAxis* ra = rowAxis();
    if (ra->isUniform()) {
        h->setUniformSectionSize(ra->uniformSize());
        return;
    }
    const int n = std::min(h->sectionCount(), ra->count());
    for (int i = 0; i < n; ++i)
        h->setSectionSize(i, ra->size(i));
}

void AbstractGrid::positionEditor()
{
    if (!editor_ || !viewport_)
        return;
    // The editor's place is found the way a cell's contents are placed when painted: the same kind
    // of context goes to editorRect, which asks the renderer. The DC is there for measuring with
    // the viewport's font; nothing is drawn on it.
    wxClientDC dc(viewport_);
    dc.SetFont(viewport_->GetFont());
    GridCellPaintContext context(
        this, dc, clientCellRect(currentRow_, currentColumn_), currentRow_, currentColumn_, 0);
    editor_->SetSize(editorRect(context));
}

wxSize AbstractGrid::DoGetBestSize() const
{
    // The axis getters are not const because they may create a default axis; the cast is for them
    // alone. The result has room for every cell and both headers, without an upper limit.
    auto* self = const_cast<AbstractGrid*>(this);
    wxSize s(self->columnAxis()->totalSize(), self->rowAxis()->totalSize());
    s.x += headerExtent(rowHeader_, true);
    s.y += headerExtent(columnHeader_, false);
    return s;
}

bool AbstractGrid::Enable(bool enable)
{
    const bool changed = wxScrolledWindow::Enable(enable);
    // The enabled state chooses between the normal and the disabled colours, so the cells have to
    // be drawn again.
    if (changed)
        invalidateAll();
    return changed;
}

bool AbstractGrid::SetFont(const wxFont& font)
{
    if (!wxScrolledWindow::SetFont(font))
        return false;
    // The cells are drawn with the viewport's font, so setting the grid's font alone would not
    // change them.
    if (viewport_)
        viewport_->SetFont(font);
    if (rowSizeFollowsFont_)
        updateRowSizeFromRenderer();
    return true;
}

// --- default virtual operations

String AbstractGrid::cellText(int, int)
{
    return String();
}
String AbstractGrid::cellToolTip(int row, int column)
{
    // A derived grid that supplies cellText gets tips with the same text without further work.
    return cellText(row, column);
}
int AbstractGrid::columnSpan(int, int column)
{
    // A negative column stands for the whole row. Overrides return 0 for a cell covered by its
    // neighbour, which is the value cellAt and paintWalk look for.
    return column < 0 ? columnCount() : 1;
}
int AbstractGrid::rowSpan(int row, int)
{
    return row < 0 ? rowCount() : 1;
}

void AbstractGrid::setColumnHeader(GridHeader* header)
{
    // The old connection writes to the old header, so it is cut before that header is replaced.
    columnHeaderConnection_.disconnect();
    columnHeader_.reset(header);
    syncColumnHeader();
    layoutChildren();
    if (GridHeader* h = columnHeader_.get()) {
        // The slot holds a guarded pointer because the header may be destroyed elsewhere while the
        // connection still exists. A null header leaves the grid without one and without a
        // connection.
        GuardedPtr<GridHeader> weak(h);
        columnHeaderConnection_ = columnSized.connect(h, [weak](int column, int size) {
            if (weak)
                weak->setSectionSize(column, static_cast<float>(size));
        });
    }
    relayout();
}

void AbstractGrid::setRowHeader(GridHeader* header)
{
    // Same order as for the column header: cut the connection, replace, sync and place, then
    // connect anew to rowSized.
    rowHeaderConnection_.disconnect();
    rowHeader_.reset(header);
    syncRowHeader();
    layoutChildren();
    if (GridHeader* h = rowHeader_.get()) {
        GuardedPtr<GridHeader> weak(h);
        rowHeaderConnection_ = rowSized.connect(h, [weak](int row, int size) {
            if (weak)
                weak->setSectionSize(row, static_cast<float>(size));
        });
    }
    relayout();
}

void AbstractGrid::setRowCount(int count)
{
    rowAxis()->setCount(count);
    relayout();
}

void AbstractGrid::setColumnCount(int count)
{
    columnAxis()->setCount(count);
    relayout();
}

int AbstractGrid::cellState(int row, int column)
{
    // With behaviour 1 the whole row under the pointer is hot, otherwise the one cell. Selection
    // is not reported here; a derived grid has to add CellSelected.
    if (hotTracking_ && row == hoverRow_ && (selectionBehavior_ == 1 || column == hoverColumn_))
        return CellHot;
    return 0;
}

Model* AbstractGrid::model() const
{
    return nullptr;
}

ModelIndex AbstractGrid::indexAt(int x, int y)
{
    int row = -1;
    int column = -1;
    cellAt(x, y, &row, &column);
    return index(row, column);
}

ModelIndex AbstractGrid::index(int row, int column)
{
    return ModelIndex(row, column);
}
ModelIndex AbstractGrid::cellIndex(int row, int column)
{
    return ModelIndex(row, column);
}
ModelIndex AbstractGrid::mapFromRootSource(const ModelIndex& index)
{
    // The grid itself has no layers of models between view and source, so both mappings give the
    // index back unchanged.
    return index;
}
ModelIndex AbstractGrid::mapToRootSource(const ModelIndex& index)
{
    return index;
}
const ModelSelection& AbstractGrid::selection()
{
    return currentSelection_;
}
const ModelSelection& AbstractGrid::sourceSelection()
{
    return rootSourceSelection_;
}

void AbstractGrid::setSelectionBehavior(int behavior)
{
    // Cleared first, while the old behaviour is still in force, so that an override of
    // clearSelection sees the rules under which the selection was made.
    clearSelection();
    selectionBehavior_ = behavior;
}

void AbstractGrid::setSelectionMode(int mode)
{
    clearSelection();
    selectionMode_ = mode;
}

// The base grid has no selection or editing of its own: these hooks do nothing or answer false or
// null until a derived grid overrides them.
void AbstractGrid::setSelection(const ModelSelection&) { }
bool AbstractGrid::moveCurrent(int, int)
{
    return false;
}
void AbstractGrid::ensureSelectionVisible() { }
void AbstractGrid::ensureIndexVisible(const ModelIndex&) { }
bool AbstractGrid::onDeleteKey(wxKeyEvent&)
{
    return false;
}
void AbstractGrid::beginEdit(bool) { }
void AbstractGrid::clearSelection() { }
bool AbstractGrid::isCellSelected(int, int)
{
    return false;
}
bool AbstractGrid::handlesTab(wxKeyEvent&, bool)
{
    return false;
}
wxWindow* AbstractGrid::createEditor(int, int)
{
    return nullptr;
}

void AbstractGrid::paintCell(GridCellPaintContext& context, wxDC&, const wxRect&)
{
    renderer_->paint(context);
}

wxRect AbstractGrid::editorRect(GridCellPaintContext& context)
{
    // By default the editor covers the area where the renderer puts the cell's contents, so the
    // text does not jump when editing starts.
    return renderer_->contentRect(context);
}

void AbstractGrid::onSysColourChanged(wxSysColourChangedEvent& event)
{
    event.Skip();
    invalidateAll();
}

void AbstractGrid::onClose(wxCloseEvent& event)
{
    // An open edit is dropped, not stored, before the window goes. The skip afterwards lets the
    // normal closing go on.
    endEdit(CloseEditorAction::Cancel);
    event.Skip();
}

void AbstractGrid::onPaint(wxPaintEvent&)
{
    // A paint handler must create its wxPaintDC even if it draws nothing, or the window stays
    // invalid. The cells are painted by the viewport; the custom scroll bars are what is drawn
    // here.
    wxPaintDC dc(this);
    if (customScrollBars()) {
        followCustomScrollBars();
        paintCustomScrollBars(dc);
    }
}

// --- colours

wxColour AbstractGrid::blend(const wxColour& a, const wxColour& b)
{
    // Halfway between the two, cut to a whole number: 100 and 201 give 150.
    auto mix = [](int x, int y) { return static_cast<unsigned char>(static_cast<int>((y - x) * 0.5 + x)); };
    return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()), 255);
}

namespace {

double channelLuminance(unsigned char value)
{
    // Undoes the sRGB curve. Channel values are not proportional to light, so they cannot be
    // weighted and added as they are.
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const wxColour& c)
{
    return 0.2126 * channelLuminance(c.Red()) + 0.7152 * channelLuminance(c.Green())
        + 0.0722 * channelLuminance(c.Blue());
}

// The contrast that the WCAG accessibility guidelines ask for with normal-size text.
constexpr double kReadableContrast = 4.5;

} // namespace

double AbstractGrid::contrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The order of the two colours does not matter. Equal colours give 1, and black with white
    // gives 1.05 / 0.05 = 21. The added 0.05 also keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void AbstractGrid::readableSelection(wxColour& background, wxColour& text, const wxColour& otherText)
{
    // Both parameters are read and written. The text is settled first, as it decides which way the
    // background has to move.
    if (contrastRatio(background, otherText) > contrastRatio(background, text))
        text = otherText;
    // towards black under text that reads better on black, else towards white
    const wxColour towards = contrastRatio(text, *wxBLACK) > contrastRatio(text, *wxWHITE) ? *wxBLACK : *wxWHITE;
    // a little at a time, so the selection keeps as much of its colour as it can
    wxColour shown = background;
    // Each step mixes from the original background, not from the last result: at step 5 a channel
    // of 200 moving towards 0 becomes 150. The last step is pure black or white. A colour's
    // contrasts with those two multiply to 21, so the larger is at least about 4.58 and the goal
    // is reached by then.
    for (int step = 1; step <= 20 && contrastRatio(shown, text) < kReadableContrast; ++step) {
        const double t = step / 20.0;
        auto mix = [t](int from, int to) { return static_cast<unsigned char>(std::lround(from + (to - from) * t)); };
        shown = wxColour(mix(background.Red(), towards.Red()), mix(background.Green(), towards.Green()),
            mix(background.Blue(), towards.Blue()), 255);
    }
    background = shown;
}

void AbstractGrid::cellColours(GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    const bool selected = (context.state & CellSelected) != 0;
    wxColour bg;
    wxColour fg;
    if (!disabledLook(greyWhenDisabled_, IsThisEnabled(), forceDisabledLook_)) {
        // Rows count from 0, so the second, fourth and later even-numbered lines get the alternate
        // colour.
        const wxColour base
            = (alternateRows_ && (context.row & 1)) ? alternateRowColour_.colour() : windowColour_.colour();
        if (selected) {
            fg = highlightTextColour_.colour();
            // Three looks for a selected cell: the full highlight with focus or when dimming is
            // off, no sign of the selection when it is to be hidden, and otherwise a highlight
            // mixed half and half with the window colour.
            if (focusInside_ || !dimInactiveSelection_) {
                bg = highlightColour_.colour();
            } else if (hideInactiveSelection_) {
                fg = textColour_.colour();
                bg = windowColour_.colour();
            } else {
                bg = blend(highlightColour_.colour(), windowColour_.colour());
            }
        } else {
            fg = textColour_.colour();
            bg = base;
        }
        // A cell that shows the base colour moves halfway to the highlight, while one that shows a
        // selection moves halfway back to the base. The hover is thus visible on both.
        if (context.state & CellHot)
            bg = bg == base ? blend(bg, highlightColour_.colour()) : blend(bg, base);
        // Runs after the hover mix, because mixing can bring the background too close to the text.
        // The other text colour is offered as a replacement. A hidden selection looks like a
        // normal cell and is left alone.
        if (selected && !(hideInactiveSelection_ && !focusInside_ && dimInactiveSelection_))
            readableSelection(bg, fg, fg == textColour_.colour() ? highlightTextColour_.colour() : textColour_.colour());
    } else if (selected && !hideInactiveSelection_) {
        fg = disabledSelectionTextColour_.colour();
        bg = disabledSelectionColour_.colour();
    } else {
        fg = disabledTextColour_.colour();
        bg = disabledColour_.colour();
    }
    // Any transparency in the colours is dropped, so the results are opaque.
    bg = wxColour(bg.Red(), bg.Green(), bg.Blue(), 255);
    fg = wxColour(fg.Red(), fg.Green(), fg.Blue(), 255);
    if (background)
        *background = bg;
    if (text)
        *text = fg;
}

wxFont AbstractGrid::boldFont(const wxFont& font)
{
    struct Pair
    {
        wxFont font;
        wxFont bold;
    };
    // Shared by all grids and kept in order of last use. There is no lock, so calls must come from
    // one thread.
    static std::list<Pair> cache;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->font == font) {
            // splice moves the entry to the front without copying it, and the return right after
            // ends the loop over the reordered list.
            cache.splice(cache.begin(), cache, it);
            return cache.front().bold;
        }
    }
    wxFont bold(font);
    bold.SetNumericWeight(700);
    // The least recently used pair goes before a new one is added, which keeps the list at eight
    // entries or fewer.
    if (cache.size() >= 8)
        cache.pop_back();
    cache.push_front(Pair { font, bold });
    return bold;
}

// --- painting

wxBitmap AbstractGrid::bufferImage() const
{
    if (!backBuffer_.IsOk() || bufferSize_.x <= 0 || bufferSize_.y <= 0)
        return wxBitmap();
    // The bitmap can be larger than the area in use, because ensureBuffer does not shrink it, so
    // only the painted part is handed out.
    return backBuffer_.GetSubBitmap(wxRect(wxPoint(0, 0), bufferSize_));
}

void AbstractGrid::ensureBuffer(int width, int height, bool keepContents)
{
    if (backBuffer_.IsOk() && width <= bufferWidth_ && height <= bufferHeight_)
        return;
    // The buffer grows in each direction separately and does not shrink: 300 by 200 followed by a
    // request for 200 by 400 gives 300 by 400. Small size changes then need no new bitmap.
    bufferWidth_ = std::max(bufferWidth_, width);
    bufferHeight_ = std::max(bufferHeight_, height);
    wxBitmap fresh(std::max(bufferWidth_, 1), std::max(bufferHeight_, 1));
    if (keepContents && backBuffer_.IsOk()) {
        wxMemoryDC to(fresh);
        wxMemoryDC from(backBuffer_);
        to.Blit(0, 0, backBuffer_.GetWidth(), backBuffer_.GetHeight(), &from, 0, 0);
    }
    backBuffer_ = fresh;
    // The spare must match the back buffer in size; renderBuffer makes a new one at the next
    // scroll.
    spareBuffer_ = wxBitmap();
}

void AbstractGrid::onViewportPaint(wxPaintEvent&)
{
    if (scrollBarsHidden_)
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    wxMemoryDC memory;
    // The cells are drawn into the bitmap first and reach the screen in one copy, so no
    // half-painted state shows. If updates are locked before the first paint, the DC has no bitmap
    // and nothing is copied.
    renderBuffer(memory);
    wxPaintDC target(viewport_);
    if (memory.IsOk())
        blitBuffer(memory, target);
    const bool frame = showsFocusFrame();
    if (frame != focusFrameShown_) {
        // a paint of some cells only would leave the rest of the frame (or of its absence) behind
        focusFrameShown_ = frame;
        GuardedPtr<AbstractGrid> self(this);
        CallAfter([self] {
            if (self && self->viewport_)
                self->viewport_->Refresh(false);
        });
    }
    if (frame) {
        // over the blitted cells, never into the buffer, which scrolls
        const wxSize client = viewport_->GetClientSize();
        const int width = std::max(1, viewport_->FromDIP(2));
        target.SetPen(wxPen(highlightColour_.colour(), width));
        target.SetBrush(*wxTRANSPARENT_BRUSH);
        // The pen is centred on the outline, so the rectangle is moved in by half its width to
        // keep the line inside the viewport.
        target.DrawRectangle(width / 2, width / 2, client.x - width + 1, client.y - width + 1);
    }
    // The headers are not updated from here: GTK draws a window's widgets in one pass, so an
    // invalid header is drawn in this pass anyway, and a synchronous update from inside the pass
    // begins a second drawing context on the same window (a crash).
}

bool AbstractGrid::showsFocusFrame()
{
    wxWindow* focus = wxWindow::FindFocus();
    // An editor or other child that has the focus shows it itself, so the frame is limited to
    // focus on the grid or its viewport.
    if (!viewport_ || (focus != viewport_ && focus != this))
        return false;
    // With dimming on, a selection already shows the focus by its colour. The frame is for the
    // cases where nothing would: no dimming, or nothing selected.
    return !dimInactiveSelection_ || selection().isEmpty();
}

void AbstractGrid::paintStrip(wxMemoryDC& dc, const wxRect& rect)
{
    if (rect.width > 0 && rect.height > 0)
        paintRect(dc, rect);
}

void AbstractGrid::renderBuffer(wxMemoryDC& dc)
{
    const wxPoint o = viewStartPixels();
    const wxSize client = viewport_->GetClientSize();
    const int w = client.x;
    const int h = client.y;
    // While locked the last picture is shown again as it was. fullRepaint_ and the invalid cells
    // are left alone, so the work is done at the first paint after the lock.
    if (updateLock_ > 0 || w <= 0 || h <= 0) {
        if (backBuffer_.IsOk())
            dc.SelectObject(backBuffer_);
        return;
    }
    // How far the view has moved since the buffer was last drawn; positive means towards later
    // columns or rows.
    const int dx = o.x - bufferOrigin_.x;
    const int dy = o.y - bufferOrigin_.y;
    const bool scrolled = dx != 0 || dy != 0;
    // After a jump of a whole viewport or more nothing in the old buffer can be used again.
    if (std::abs(dx) >= w || std::abs(dy) >= h || !backBuffer_.IsOk())
        fullRepaint_ = true;

    auto prepare = [&] {
        dc.SelectObject(backBuffer_);
        // The origin is shifted so that all painting code can work in unscrolled grid coordinates.
        dc.SetDeviceOrigin(-o.x, -o.y);
        dc.SetBackground(wxBrush(backgroundColour().colour()));
        dc.SetTextForeground(textColour().colour());
        dc.SetFont(viewport_->GetFont());
    };

    if (fullRepaint_) {
        ensureBuffer(w, h, false);
        bufferSize_ = wxSize(w, h);
        prepare();
        paintRect(dc, wxRect(o.x, o.y, w + 1, h + 1));
    } else {
        if (scrolled) {
            // the old contents move by the scroll distance; a second bitmap avoids an overlapping copy
            if (!spareBuffer_.IsOk() || spareBuffer_.GetSize() != backBuffer_.GetSize())
                spareBuffer_ = wxBitmap(backBuffer_.GetWidth(), backBuffer_.GetHeight());
            {
                // The inner block ends both DCs before the swap, because a bitmap may be selected
                // into just one wxMemoryDC at a time and prepare selects it next.
                wxMemoryDC from(backBuffer_);
                wxMemoryDC to(spareBuffer_);
                to.Blit(-dx, -dy, backBuffer_.GetWidth(), backBuffer_.GetHeight(), &from, 0, 0);
            }
            std::swap(backBuffer_, spareBuffer_);
        }
        const int bw = bufferSize_.x;
        const int bh = bufferSize_.y;
        prepare();
        // fullRepaint_ is off at this point, so the walk redraws the listed cells and leaves the
        // rest. The rectangle stops at the old buffer's size, since the area beyond it has not
        // been painted yet.
        if (!invalidCells_.isEmpty())
            paintRect(dc, wxRect(o.x, o.y, std::min(w, bw), std::min(h, bh)));
        if (scrolled) {
            // Now every cell in the strips has to be drawn, listed or not. With a width of 300 and
            // dx 16 the new strip starts 284 pixels from the left edge and is 16 wide.
            fullRepaint_ = true;
            if (dx > 0)
                paintStrip(dc, wxRect(o.x + w - dx, o.y, dx, h));
            else if (dx < 0)
                paintStrip(dc, wxRect(o.x, o.y, -dx, h));
            if (dy > 0)
                paintStrip(dc, wxRect(o.x, o.y + h - dy, w, dy));
            else if (dy < 0)
                paintStrip(dc, wxRect(o.x, o.y, w, -dy));
        }
        if (w != bw || h != bh) {
            if (w > bufferWidth_ || h > bufferHeight_) {
                // The bitmap must be released first: ensureBuffer copies from it through another
                // DC and then replaces it.
                dc.SelectObject(wxNullBitmap);
                ensureBuffer(w, h, true);
                prepare();
            }
            bufferSize_ = wxSize(w, h);
            fullRepaint_ = true;
            // From 300 by 200 to 340 by 230, the right strip is 40 by 200 and the lower one 340 by
            // 30, so together they cover the new area without painting the corner twice.
            if (w > bw)
                paintStrip(dc, wxRect(o.x + bw, o.y, w - bw, bh));
            if (h > bh)
                paintStrip(dc, wxRect(o.x, o.y + bh, w, h - bh));
        }
    }
    // Cleared only after painting, since paintRect and paintWalk read it. The origin is stored as
    // the base for the next scroll distance.
    fullRepaint_ = false;
    bufferOrigin_ = o;
}

void AbstractGrid::blitBuffer(wxMemoryDC& dc, wxPaintDC& target)
{
    // The buffer holds just the visible part, so it is copied in plain viewport pixels without the
    // scroll shift.
    dc.SetDeviceOrigin(0, 0);
    const wxSize client = viewport_->GetClientSize();
    target.Blit(0, 0, client.x + 1, client.y + 1, &dc, 0, 0, wxCOPY);
}

void AbstractGrid::paintRect(wxDC& dc, const wxRect& rect)
{
    // A new clipping region is intersected with the present one, so the old one has to be removed
    // first.
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(rect);
    // On a partial paint the old background and the unchanged cells must stay, so nothing is
    // filled.
    if (fullRepaint_) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(dc.GetBackground());
        dc.DrawRectangle(rect);
        // Remembered so that paintWalk can tell renderers which colour already lies under the
        // cell. A patterned or translucent brush does not count.
        const wxBrush& fill = dc.GetBackground();
        if (fill.IsOk() && fill.GetStyle() == wxBRUSHSTYLE_SOLID
            && fill.GetColour().Alpha() == wxALPHA_OPAQUE)
            filledBackground_ = fill.GetColour();
    }
    paintGridLines(dc, rect);
    if (fullRepaint_ || !invalidCells_.isEmpty())
        paintCells(dc, rect);
    // The colour holds for this rectangle's fill alone and must not reach a later paint that did
    // not fill.
    filledBackground_ = wxColour();
    paintOverlay(dc, rect);
    dc.DestroyClippingRegion();
}

void AbstractGrid::paintOverlay(wxDC&, const wxRect&) { }

void AbstractGrid::paintGridLines(wxDC& dc, const wxRect& rect)
{
    GridAxis* ca = columnAxis();
    GridAxis* ra = rowAxis();
    if (ca->count() == 0 || ra->count() == 0)
        return;
    // Lines are drawn as filled rectangles as wide as the spacing, so they fit the gap exactly at
    // any width.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(gridLineColour_.colour()));
    const int rowTotal = ra->totalSize();
    const int columnTotal = ca->totalSize();
    const int sc = ca->spacing();
    const int sr = ra->spacing();
    int firstRow = 0;
    int firstColumn = 0;
    // A covered cell gives the cell that owns it, so the loops may start a little before the
    // rectangle; the clipping cuts off the surplus.
    cellAt(rect.x, rect.y, &firstRow, &firstColumn);
    firstRow = std::max(firstRow, 0);
    firstColumn = std::max(firstColumn, 0);
    // The gap belonging to column j lies just before its position. Lines end at the last row and
    // do not run on into the empty area below.
    if (sc > 0 && rect.y <= rowTotal)
        for (int j = firstColumn; j < ca->count() && ca->position(j) <= rect.x + rect.width; ++j)
            dc.DrawRectangle(ca->position(j) - sc, rect.y, sc, rowTotal - rect.y);
    if (sr > 0 && rect.x <= columnTotal)
        for (int i = firstRow; i < ra->count() && ra->position(i) <= rect.y + rect.height; ++i)
            dc.DrawRectangle(rect.x, ra->position(i) - sr, columnTotal - rect.x, sr);
    // The gap after the last column is part of the total size, so with a total of 153 and a
    // spacing of 1 the closing line is drawn at 152.
    if (sc > 0 && columnTotal - sc < rect.x + rect.width)
        dc.DrawRectangle(columnTotal - sc, rect.y, sc, rowTotal - rect.y);
    if (sr > 0 && rowTotal - sr < rect.y + rect.height)
        dc.DrawRectangle(rect.x, rowTotal - sr, columnTotal - rect.x, sr);
}

void AbstractGrid::paintCells(wxDC& dc, const wxRect& rect)
{
    paintWalk(dc, rect, false);
}

void AbstractGrid::paintAllCells(wxDC& dc, const wxRect& rect)
{
    // Draws the cells without reading or clearing the list of invalid ones, so a pending repaint
    // is not lost.
    paintWalk(dc, rect, true);
}

void AbstractGrid::paintWalk(wxDC& dc, const wxRect& rect, bool all)
{
    GridAxis* ca = columnAxis();
    GridAxis* ra = rowAxis();
    const int rows = ra->count();
    const int columns = ca->count();
    if (rows == 0 || columns == 0)
        return;
    int firstRow = ra->indexAt(rect.y);
    int firstColumn = ca->indexAt(rect.x);
    // indexAt may give a negative index for a place outside the cells; the walk then begins at 0.
    firstRow = std::clamp(firstRow, 0, rows);
    firstColumn = std::clamp(firstColumn, 0, columns);
    const int bottom = rect.y + rect.height - 1;
    const int right = rect.x + rect.width - 1;
    const bool full = all || fullRepaint_;
    std::vector<std::pair<int, int>> drawnCovers;
    // each cell sets its own clip; the painted rectangle's clip is back in place afterwards
    struct ClipBack
    {
        wxDC& dc;
        const wxRect& rect;
        bool changed = false;
        // Also runs on the early return inside the loops, so paintOverlay gets the clipping it
        // expects.
        ~ClipBack()
        {
            if (!changed)
                return;
            dc.DestroyClippingRegion();
            dc.SetClippingRegion(rect);
        }
    } clipBack { dc, rect };
    for (int row = firstRow; row < rows && ra->position(row) <= bottom; ++row) {
        for (int column = firstColumn; column < columns && ca->position(column) <= right; ++column) {
            int r = row;
            int c = column;
            if (columnSpan(r, c) == 0 || rowSpan(r, c) == 0) {
                // covered: a cell that spans in from outside the rectangle is drawn from its edge
                const bool fromLeft = column == firstColumn && columnSpan(r, c) == 0;
                const bool fromAbove = row == firstRow && rowSpan(r, c) == 0;
                // Covered by a cell whose own place is in the walk, so that cell is drawn there.
                if (!fromLeft && !fromAbove)
                    continue;
                // If the cell at 0, 0 spans three columns and the rectangle starts in column 1,
                // the walk meets the covered cell 0, 1 first and this call leads back to 0, 0. The
                // list of covers keeps a cell spanning several rows or columns from being drawn
                // once per covered place.
                cellAt(ca->position(column), ra->position(row), &r, &c);
                if (r < 0 || c < 0
                    || std::find(drawnCovers.begin(), drawnCovers.end(), std::make_pair(r, c))
                        != drawnCovers.end())
                    continue;
                drawnCovers.emplace_back(r, c);
            }
            const ModelIndex cell(r, c);
            const bool invalid = !all && invalidCells_.contains(cell);
            if (!full && !invalid)
                continue;
            const wxRect cr = cellRect(r, c);
            // the cell alone, inside the painted rectangle (one clip instead of a clip within a clip)
            dc.DestroyClippingRegion();
            dc.SetClippingRegion(cr.Intersect(rect));
            clipBack.changed = true;
            GridCellPaintContext context(this, dc, cr, r, c, cellState(r, c));
            if (full && !all)
                context.filled = filledBackground_;
            paintCell(context, dc, rect);
            if (invalid) {
                // Taken off the list as soon as it is drawn. On a partial paint the walk ends when
                // the list is empty, which saves going through the remaining visible cells.
                invalidCells_.remove(cell);
                if (!full && invalidCells_.isEmpty())
                    return;
            }
        }
        // An entry with column -1 matches no cell of the walk, so it has to be removed by row;
        // left in, it would keep the list from becoming empty.
        if (!all)
            invalidCells_.remove(ModelIndex(row, -1));
    }
    // What is still listed was not met in this rectangle. It can be dropped, as cells that scroll
    // into view later are drawn in full by the strips in renderBuffer.
    if (!all)
        invalidCells_.clear();
}

} // namespace vork::gui::wx
