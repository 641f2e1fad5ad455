// The owner-drawn grid window: geometry through two axes, a viewport child that shows the cells
// through a back buffer that survives scrolling, headers, colours, editors and input. What a cell
// shows, what is selected and which editor a cell gets belong to derived grids.
#pragma once

#include "vork/base/string.h"
#include "vork/grid/auto_scroller.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/pending_edit.h"

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

class wxDC;
class wxMemoryDC;
class wxPaintDC;

namespace vork {
class Model;
/// Marks the grid family.
class Grids
{
};
} // namespace vork

namespace vork::gui::wx {

class AbstractGrid;
class CellTip;

/// The cell and position of a mouse event over the cells.
struct GridCellEvent
{
    int column = 0;
    int row = 0;
    /// Logical: scroll position plus the viewport client position.
    wxPoint position;
    wxMouseEvent* event = nullptr;
};

/// A panel that scrolls; its own scroll target unless a descendant names another window.
class ScrollBarPainter;
/// The themed scroll bars a scrolled window draws itself in the dark theme.
using CustomScrollBars = ScrollBarPainter;

class ScrolledWindow : public wxScrolledWindow
{
public:
    ScrolledWindow();
    ScrolledWindow(wxWindow* parent, long style, const wxString& name);
    /// Deletes the custom scroll bars (and their repeat timer) before the window.
    ~ScrolledWindow() override;
    /// In the dark theme a default or themed border becomes a simple one; a style without either
    /// scroll-bar bit gets both. In the dark theme the window draws its own scroll bars (the
    /// toolkit's are hidden) for its whole life.
    bool Create(wxWindow* parent, long style, const wxString& name);
    /// The style Create would use (the adjustments only).
    static long adjustStyle(long style, bool darkTheme);

    /// Null unless the dark theme was in force at creation.
    CustomScrollBars* customScrollBars() const { return customScrollBars_.get(); }

    /// With custom scroll bars the toolkit's state is set without refresh and the bars take it.
    void SetScrollbar(int orientation, int position, int thumb, int range, bool refresh = true) override;
    void SetScrollPos(int orientation, int position, bool refresh = true) override;

protected:
    void DoSetToolTip(wxToolTip* tip) override;
    /// Takes the toolkit's scroll state into the custom bars (the toolkit sets its bars without
    /// SetScrollbar); true when a bar appeared or went. False without custom bars.
    bool syncCustomScrollBars();
    /// The client area less the strips of the shown custom bars.
    wxRect scrollContentRect() const;
    /// Custom bars stay hidden from now on (the toolkit's bars are hidden by ShowScrollbars).
    void hideCustomScrollBars();
    /// Paints the custom bars over the window's own client area (call from the paint handler).
    void paintCustomScrollBars(wxDC& dc);

private:
    std::unique_ptr<CustomScrollBars> customScrollBars_;
    bool customBarsHidden_ = false;
};

/// The child that shows the cells and receives the input; forwards everything to its grid.
class GridViewport : public wxWindow
{
public:
    GridViewport(AbstractGrid* grid, long style);
    AbstractGrid* grid() const { return grid_; }
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    bool AcceptsFocus() const override { return true; }
    /// The toolkit shows no tip of its own: the grid shows the viewport's tip text (CellTip).
    void GTKApplyToolTip(const char* tip) override;
    bool takesOwnKeys = false;

private:
    AbstractGrid* grid_;
};

class AbstractGrid : public ScrolledWindow,
                     public GuardedObject,
                     public Grids,
                     public IColourObserver,
                     public ModelEditorHost,
                     public PendingEdit
{
public:
    /// Takes ownership of the axes; either may be null (made on first use).
    AbstractGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style);
    ~AbstractGrid() override = 0;

    // --- geometry (logical pixels: relative to cell (0, 0) before scrolling)
    GridAxis* columnAxis();
    GridAxis* rowAxis();
    GridViewport* viewport() const { return viewport_; }
    /// The tip shown for the cell under the pointer; null until the first tip.
    CellTip* cellTip() const { return cellTip_.get(); }
    wxRect rowRect(int row);
    wxRect clientCellRect(int row, int column);
    /// The cell under a logical point; spans are followed to the covering cell.
    void cellAt(int x, int y, int* row, int* column);
    void visibleRows(int& first, int& last);
    bool isCellVisible(int row, int column);
    void viewStart(int* x, int* y) const;
    wxPoint viewStartPixels() const;
    void ensureCellVisible(int row, int column);
    int rowCount() { return rowAxis()->count(); }
    int columnCount() { return columnAxis()->count(); }
    int lastColumn() { return columnCount() - 1; }
    void setRowCountOnly(int n) { rowAxis()->setCount(n); }
    void setColumnCountOnly(int n) { columnAxis()->setCount(n); }

    // --- sizes and options
    void setRowSize(float size);
    void setDefaultColumnSize(float size);
    void setColumnSize(int column, float size);
    void setRowHeight(int row, float size);
    void setColumnSizes(const int* sizes, int count);
    void setRelativeColumnSizes(const float* fractions, int count);
    void setRelativeColumnSizes(const std::vector<float>& fractions);
    void setColumnAlignment(int alignment, int column);
    int columnAlignment(int column) const;
    int verticalAlignment() const { return verticalAlignment_; }
    void centreTextHorizontally();
    void centreTextVertically();
    void setEllipsizeText(bool on);
    bool ellipsizeText() const { return ellipsizeText_; }
    void enableToolTips(bool on) { toolTips_ = on; }
    void setAlternateRowColours(bool on) { alternateRows_ = on; }
    void setAlternateRowColour(const SmartColour& colour);
    void setStretchColumn(int column);
    void setStretchLastColumn(bool on) { setStretchColumn(on ? -2 : -1); }
    void restretch() { stretchColumn(stretchColumnIndex_); }
    void setRowSizeFollowsFont();
    void updateRowSizeFromRenderer();
    void setDefaultRenderer(const RCPtr<IGridCellRenderer>& renderer);
    void setRenderer(IGridCellRenderer* renderer);
    IGridCellRenderer* renderer() const { return renderer_; }
    void setBackgroundSmartColour(const SmartColour& colour);
    void setTextSmartColour(const SmartColour& colour);
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    const SmartColour& backgroundColour() const;
    const SmartColour& gridLineColour() const { return gridLineColour_; }
    const SmartColour& textColour() const;
    void hideScrollBars();
    /// The toolkit's scroll bars get room of their own beside the cells and show whenever the cells
    /// do not fit, in place of bars laid over the cells that fade in and out as the pointer moves
    /// (the default).
    void setScrollBarsBesideCells(bool on);
    bool scrollBarsBesideCells() const { return scrollBarsBeside_; }
    void viewportTakesOwnKeys() { viewport_->takesOwnKeys = true; }
    /// Column widths as an XML text; loading swallows every error.
    String saveColumnWidths(int archiveFlags = 0);
    void loadColumnWidths(const String& xml, int archiveFlags = 0);
    void scrollTo(const wxPoint& pixels);
    void setColumnAxis(GridAxis* axis);
    void setAxesSpacing(int spacing);
    void setColumnAxisValue(float minimumSize);
    void showSelectionWhenInactive() { hideInactiveSelection_ = false; }
    bool isHovering() const { return hoverRow_ >= 0 || hoverColumn_ >= 0; }
    bool isTypeToEdit() const { return (editTriggers_ & 0x80) != 0; }
    bool isUpdateLocked() const { return updateLock_ > 0; }
    void requestFullRepaint();
    void setHotTracking(bool on) { hotTracking_ = on; }
    void setAutoScroll(bool on) { autoScrollEnabled_ = on; }
    void setEndEditOnFocusLoss(bool on) { endEditOnFocusLoss_ = on; }
    void setDeleteKeyEnabled(bool on) { deleteKeyEnabled_ = on; }
    void setGreyWhenDisabled(bool on) { greyWhenDisabled_ = on; }
    void setForceDisabledLook(bool on) { forceDisabledLook_ = on; }
    void setHideInactiveSelection(bool on) { hideInactiveSelection_ = on; }
    void setDimInactiveSelection(bool on) { dimInactiveSelection_ = on; }
    bool focusInside() const { return focusInside_; }
    /// In a program without the shared focus signal (theApp): the grid watches the focus coming into
    /// it and leaving it itself, to show its selection (and focus frame) as the keyboard has it.
    /// Nothing where the signal is there.
    void followFocusItself();
    void setFocusInside(bool on) { focusInside_ = on; }
    int editTriggers() const { return editTriggers_; }
    int selectionBehavior() const { return selectionBehavior_; }
    int selectionMode() const { return selectionMode_; }
    int stretchColumnIndex() const { return stretchColumnIndex_; }
    wxWindow* editor() const { return editor_; }
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }
    int hoverRow() const { return hoverRow_; }
    int hoverColumn() const { return hoverColumn_; }
    GridHeader* columnHeader() const { return columnHeader_.get(); }
    GridHeader* rowHeader() const { return rowHeader_.get(); }
    void setCornerWindow(wxWindow* window) { cornerWindow_ = window; }
    /// The back buffer as last painted (its logical size is the viewport's client size).
    wxBitmap bufferImage() const;
    /// A bold copy of the font (process-wide list of 8, most recently used first).
    static wxFont boldFont(const wxFont& font);
    /// A halfway blend of a and b, opaque.
    static wxColour blend(const wxColour& a, const wxColour& b);
    /// The contrast ratio of two colours by their relative luminance (1 to 21).
    static double contrastRatio(const wxColour& a, const wxColour& b);
    /// Makes a selected cell's colours read at 4.5:1 at least: the text takes whichever of text and
    /// otherText reads better on the background; when that is still too little, the background goes
    /// towards black (under text that reads better on black) or white until it reads.
    static void readableSelection(wxColour& background, wxColour& text, const wxColour& otherText);

    // --- editing and finding (4.121)
    void endEdit(CloseEditorAction action) override;
    /// The open cell editor's value taken, as Return takes it.
    void commitPendingEdit() override { endEdit(CloseEditorAction::Commit); }
    bool nextCell();
    bool previousCell();
    void moveToCell(int row, int column);
    const ModelSelection& currentSelection() const { return currentSelection_; }
    wxSize DoGetBestSize() const override;
    bool Enable(bool enable = true) override;
    bool HasFocus() const override;
    bool AcceptsFocus() const override { return true; }
    bool SetFont(const wxFont& font) override;
    void colourChanged(IColourSource* source) override;

    // --- signals
    Signal<int, int> scrolled;
    Signal<GridCellEvent&> cellPressed;
    Signal<GridCellEvent&> cellClicked;
    Signal<GridCellEvent&> cellDoubleClicked;
    Signal<int, int> contextMenuRequested;
    Signal<int, int> columnSized;
    Signal<int, int> rowSized;
    Signal<wxWindow*, CloseEditorAction, bool&, bool&> editorClosing;

    // --- the grid's own virtual operations
    virtual String cellText(int row, int column);
    virtual String cellToolTip(int row, int column);
    virtual int columnSpan(int row, int column);
    virtual int rowSpan(int row, int column);
    virtual void setColumnHeader(GridHeader* header);
    virtual void setRowHeader(GridHeader* header);
    virtual void setRowCount(int count);
    virtual void setColumnCount(int count);
    virtual wxRect cellRect(int row, int column);
    virtual int cellState(int row, int column);
    virtual Model* model() const;
    virtual ModelIndex indexAt(int x, int y);
    virtual ModelIndex index(int row, int column);
    virtual ModelIndex cellIndex(int row, int column);
    virtual ModelIndex mapFromRootSource(const ModelIndex& index);
    virtual ModelIndex mapToRootSource(const ModelIndex& index);
    virtual const ModelSelection& selection();
    virtual const ModelSelection& sourceSelection();
    virtual int lockUpdates(bool lock);
    virtual void invalidateAll();
    virtual void relayout();
    virtual void cellsChanged(const ModelSelection& cells);
    virtual void invalidateCells(const ModelSelection& cells);
    virtual void stretchColumn(int column);
    virtual void setSelectionBehavior(int behavior);
    virtual void setSelectionMode(int mode);
    virtual void setEditTriggers(int flags) { editTriggers_ = flags; }
    virtual void setSelection(const ModelSelection& selection);
    virtual bool moveCurrent(int dx, int dy);
    virtual void ensureSelectionVisible();
    virtual void ensureIndexVisible(const ModelIndex& index);
    virtual bool onDeleteKey(wxKeyEvent& event);
    virtual int findRowStartingWith(const String& text, int column, int fromRow);
    virtual bool selectRowStartingWith(const String& text, int column, int fromRow);
    virtual int findRow(const String& text, int column, int fromRow);
    virtual bool selectRow(const String& text, int column, int fromRow);
    virtual void beginEdit(bool focus);
    virtual void clearSelection();
    virtual bool isCellSelected(int row, int column);
    virtual void cellColours(GridCellPaintContext& context, wxColour* background, wxColour* text);
    virtual wxWindow* editCell(int row, int column, bool focus);
    virtual bool setEditor(wxWindow* window, int row, int column, bool focus);
    virtual bool handlesTab(wxKeyEvent& event, bool backward);
    virtual void paintCell(GridCellPaintContext& context, wxDC& dc, const wxRect& rect);
    virtual wxRect editorRect(GridCellPaintContext& context);
    virtual void onSysColourChanged(wxSysColourChangedEvent& event);
    virtual void onClose(wxCloseEvent& event);
    virtual void onPaint(wxPaintEvent& event);
    virtual void onViewportPaint(wxPaintEvent& event);
    virtual void renderBuffer(wxMemoryDC& dc);
    virtual void blitBuffer(wxMemoryDC& dc, wxPaintDC& target);
    /// True while the keyboard is in the viewport and no selection shows it (none, or one that looks
    /// the same without the focus): a frame inside the viewport's edge does.
    bool showsFocusFrame();
    virtual void onViewportMouse(wxMouseEvent& event);
    /// Takes a shown cell tooltip away when the grid's top-level window moves (it would stay where
    /// the cell was), watching the top-level window the grid is in now.
    void watchToolTipTop();
    void onToolTipTopMoved(wxMoveEvent& event);
    /// Shows the viewport's tip text for the cell under the pointer, or takes it away (a click, the
    /// wheel, a drag, the pointer leaving).
    void updateCellTip(wxMouseEvent& event, int row, int column);
    /// A key or a scroll: the shown tip goes.
    void dismissCellTip();
    /// The grid's own window shows no toolkit tip over the viewport: the viewport's tip does.
    void GTKApplyToolTip(const char* tip) override;
    virtual void onViewportSize(wxSizeEvent& event);
    virtual void fitAxesToViewport();
    virtual void onViewportCaptureLost(wxMouseCaptureLostEvent& event);
    virtual void onSize(wxSizeEvent& event);
    virtual void paintRect(wxDC& dc, const wxRect& rect);
    virtual void paintOverlay(wxDC& dc, const wxRect& rect);
    virtual void paintGridLines(wxDC& dc, const wxRect& rect);
    virtual void paintAllCells(wxDC& dc, const wxRect& rect);
    virtual void paintCells(wxDC& dc, const wxRect& rect);
    virtual void onContextMenu(wxContextMenuEvent& event);
    virtual void onCellMouseDown(GridCellEvent& event);
    virtual void onCellMouseUp(GridCellEvent& event);
    virtual void onCellClick(GridCellEvent& event);
    virtual void onCellDoubleClick(GridCellEvent& event);
    virtual void onCellDrag(GridCellEvent& event);
    virtual void columnResized(int column);
    virtual void rowResized(int row);
    /// After the viewport scrolled: the headers follow and scrolled is emitted.
    virtual void onScrolled();
    /// A scroll the program asks for: the toolkit moves the viewport before it notes the new
    /// position, so the headers follow once more after it.
    void DoScroll(int x, int y) override;
    virtual void onCellEnter(GridCellEvent& event);
    virtual void onCellLeave(int row, int column);
    virtual void onEditorClose(wxCloseEvent& event);
    virtual void onViewportNavigationKey(wxNavigationKeyEvent& event);
    virtual wxWindow* createEditor(int row, int column);
    virtual void closeEditor(wxWindow*& editor, CloseEditorAction action);
    virtual void destroyEditor(wxWindow* editor);
    virtual void onViewportCharHook(wxKeyEvent& event);
    virtual void onViewportKeyDown(wxKeyEvent& event);
    virtual void onViewportKeyUp(wxKeyEvent& event);
    /// A character typed while the grid has the focus: into the open cell editor's text field.
    void onViewportChar(wxKeyEvent& event);
    /// Tab in an open editor: the next (Shift: previous) cell's editor; the edit ends, committed,
    /// where there is no such cell.
    void tabFromEditor(bool backward);
    virtual void autoScrollStep(int kind, int step);
    void onAppFocusChanged(wxWindow* previous, wxWindow* current);

    void layoutChildren();
    void placeViewport();
    void updateScrollExtent();
    /// Re-places the viewport while a custom bar appears or goes.
    void followCustomScrollBars();
    void positionEditor();
    void syncColumnHeader();
    void syncRowHeader();

protected:
    /// Opens the cell's editor or commits the open one, by the press triggers and pressOnSelected_.
    void applyPressEditTriggers(GridCellEvent& event);

    ModelSelection currentSelection_;
    ModelSelection rootSourceSelection_;
    ModelSelection invalidCells_;
    int selectionBehavior_ = 0;
    int selectionMode_ = 1;
    int editTriggers_ = 0x16;
    int currentRow_ = -1;
    int currentColumn_ = -1;
    wxWindow* editor_ = nullptr;
    bool pressOnSelected_ = false;
    bool dragging_ = false;
    int pressedColumn_ = -1;
    int pressedRow_ = -1;
    int pressedFlag_ = -1;

private:
    void paintWalk(wxDC& dc, const wxRect& rect, bool all);
    int headerExtent(const RefCountedGuardedPtr<GridHeader>& header, bool width) const;
    void buildColours();
    std::vector<SmartColour*> colours();
    void paintStrip(wxMemoryDC& dc, const wxRect& rect);
    void ensureBuffer(int width, int height, bool keepContents);
    void endMouseTracking();
    void moveToCellAndEdit(int row, int column);

    RCPtr<IGridCellRenderer> defaultRenderer_;
    IGridCellRenderer* renderer_ = nullptr;
    RefCountedGuardedPtr<GridHeader> columnHeader_;
    RefCountedGuardedPtr<GridHeader> rowHeader_;
    Connection columnHeaderConnection_;
    Connection rowHeaderConnection_;
    wxWindow* cornerWindow_ = nullptr;
    std::unique_ptr<GridAxis> columnAxis_;
    std::unique_ptr<GridAxis> rowAxis_;
    SmartColour gridLineColour_;
    SmartColour alternateRowColour_;
    SmartColour windowColour_;
    SmartColour textColour_;
    SmartColour highlightColour_;
    SmartColour highlightTextColour_;
    SmartColour disabledColour_;
    SmartColour disabledTextColour_;
    SmartColour disabledSelectionColour_;
    SmartColour disabledSelectionTextColour_;
    bool alternateRows_ = false;
    int stretchColumnIndex_ = -1;
    int updateLock_ = 0;
    bool pressedInCell_ = false;
    bool capturing_ = false;
    bool resizingColumn_ = false;
    bool resizingRow_ = false;
    int resizeIndex_ = -1;
    int resizeStartPosition_ = -1;
    int resizeStartSize_ = 0;
    wxPoint bufferOrigin_ { 0, 0 };
    int toolTipRow_ = -1;
    int toolTipColumn_ = -1;
    wxWeakRef<wxWindow> toolTipTop_;
    std::unique_ptr<CellTip> cellTip_;
    bool fullRepaint_ = true;
    /// The colour paintRect filled its rectangle with while its cells paint (invalid otherwise).
    wxColour filledBackground_;
    wxBitmap backBuffer_;
    wxBitmap spareBuffer_;
    wxSize bufferSize_ { 0, 0 }; ///< logical size of the buffer (the viewport's client size)
    int bufferWidth_ = 0; ///< allocation: the largest client size seen
    int bufferHeight_ = 0;
    bool toolTips_ = true;
    bool rowSizeFollowsFont_ = false;
    bool hideInactiveSelection_ = false;
    bool ellipsizeText_ = false;
    bool endEditOnFocusLoss_ = false;
    bool focusInside_ = false;
    bool dimInactiveSelection_ = true;
    bool focusFrameShown_ = false; ///< what the viewport's last paint drew of the focus frame
    bool deleteKeyEnabled_ = true;
    int defaultAlignment_ = 0;
    std::vector<int> columnAlignments_;
    int verticalAlignment_ = 0;
    int hoverRow_ = -1;
    int hoverColumn_ = -1;
    bool hotTracking_ = false;
    bool autoScrollEnabled_ = false;
    AutoScroller autoScroller_;
    std::unique_ptr<wxMouseEvent> dragEvent_;
    int dragRow_ = -1;
    int dragColumn_ = -1;
    bool forceDisabledLook_ = false;
    bool greyWhenDisabled_ = true;
    bool scrollBarsHidden_ = false;
    bool scrollBarsBeside_ = false;
    bool placingForBars_ = false;
    bool syncingColumnHeader_ = false; ///< the column header being given the automatic columns' widths
    bool lastFocusState_ = false;
    bool useTrackedFocus_ = false;
    Connection focusConnection_;
    std::vector<wxWeakRef<wxWindow>> focusWatched_; ///< the windows inside whose focus loss is heard
    bool focusFollowed_ = false;
    GridViewport* viewport_ = nullptr;

    friend class GridViewport;
};

} // namespace vork::gui::wx
