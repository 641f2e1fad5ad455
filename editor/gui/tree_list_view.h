// A tree with columns: the framework's tree supplies the tree, expansion, selection and keys, a header
// shows the columns, and the columns right of the tree are painted per row from a delegate that the
// derived view implements (texts and check boxes). Clicks right of the tree go to the delegate and
// never change the selection.
#pragma once

#include "editor/controls/column_scroll.h"
#include "mfc/tree_ctrl.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <string>
#include <vector>

namespace editor {

class VTreeListView : public wxPanel
{
public:
    struct VColumn
    {
        std::string title;
        int width = 0; ///< pixels; 0 fits the title
        bool applyWidth = false; ///< the width goes to the header at the next synchronisation
        int image = 0;
    };
    enum CellKind : int { kEmpty = 0, kCheckBox = 1, kText = 2 };
    struct VCell
    {
        int kind = kEmpty;
        std::string text;
        bool ticked = false;
    };
    /// Mouse messages handed to OnCellMouse.
    enum : int { kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202 };

    class VDelegate
    {
    public:
        virtual ~VDelegate() = default;
        /// Brings the columns to the current set (called at creation and before every repaint).
        virtual void FillColumns(std::vector<VColumn>& columns) = 0;
        /// One cell per column for the item; cell 0's text is shown in the tree's column.
        virtual void FillRow(HTREEITEM item, std::vector<VCell>& cells) = 0;
        /// A click in a cell of column >= 1.
        virtual bool OnCellMouse(HTREEITEM item, int column, int message) = 0;
        /// The tree control (the view owns the window); the default is a plain tree.
        virtual CTreeCtrl* CreateTreeCtrl(wxWindow* parent);
    };

    VTreeListView();
    ~VTreeListView() override;

    /// Before Create.
    void SetDelegate(VDelegate* delegate) { mDelegate = delegate; }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    CTreeCtrl& GetTreeCtrl() const;
    void SetRootItemText(const std::string& text) { mRootItemText = text; }
    void GetColumnWidths(std::vector<int>& widths) const;
    /// The widths by position (more than there are columns add untitled ones); applied at the next
    /// synchronisation.
    void SetColumnWidths(const std::vector<int>& widths);
    /// mode 0 fits the contents, 1 the larger of contents and title; column < 0: every column.
    void AutoSizeColumn(int column, int mode);
    /// FillColumns, then the header takes the titles and the widths to apply.
    void SyncColumns();

    const std::vector<VColumn>& Columns() const { return mColumns; }
    int GetCheckBoxSize() const { return mCheckBoxSize; }
    int GetTextMargin() const { return mTextMargin; }
    /// Paints the cell of a column >= 1 (what the tree's cells show).
    void PaintCell(HTREEITEM item, int column, wxDC& dc, const wxRect& cell);
    /// The item last pressed with the left button (drawn on the hot-row colour), none after the tree
    /// lost the focus.
    HTREEITEM GetHotItem() const { return mHotItem; }
    /// The grid: a line after each column and below each row, right of the tree's column.
    void PaintGrid(wxDC& dc);

    /// The tooltip over a point of the tree (logical coordinates): the full text of an item whose
    /// label runs past the tree's column while the point lies inside that column; else empty.
    std::string LabelTooltipAt(const wxPoint& point);

    /// Column scrolling while the columns are wider than the view: a step right hides the first
    /// shown column after the tree's, a step left shows the last hidden one; false when nothing moved.
    bool StepColumnsRight();
    bool StepColumnsLeft();
    bool ColumnsOverflow() const;
    bool CanStepLeft() const;
    bool CanStepRight() const;
    bool IsColumnHidden(int column) const;
    /// The two arrow buttons at the header's right end (shown while the columns overflow).
    wxWindow* GetLeftScrollButton() const { return mLeftButton; }
    wxWindow* GetRightScrollButton() const { return mRightButton; }
    void UpdateScrollButtons();
    /// A held scroll button steps at once, again after the first delay and then at every repeat.
    static constexpr int kColumnScrollDelayMs = 500;
    static constexpr int kColumnScrollRepeatMs = 150;
    /// A left press on a scroll button (right: the right-arrow one); an inactive button ignores it.
    void PressScrollButton(bool right);
    /// The button is let go (or the focus went): the repeat stops.
    void ReleaseScrollButton();
    bool IsColumnScrollRepeating() const { return mColScrollTimer.IsRunning(); }

    /// The title tooltip over a header point (header coordinates): the full title of a column that
    /// is narrower than its title or whose title would run under the scroll buttons; else empty.
    std::string HeaderTooltipAt(const wxPoint& point) const;
    /// The window of the title tooltip (created at the first title shown), null before.
    wxWindow* GetTitleTooltip() const { return mTitleTip; }
    std::string GetTitleTooltipText() const;

    /// A right click on the header (column under the point, screen point); nothing by default.
    virtual void ShowColumnMenu(int /*column*/, const wxPoint& /*screen*/) { }

private:
    std::vector<VCell> CellsOf(HTREEITEM item) const;
    std::string CellText(HTREEITEM item, int column) const;
    int TitleWidth(const std::string& title) const;
    int ContentWidth(int column);

    std::vector<VColumn> mColumns;
    VDelegate* mDelegate = nullptr;
    CTreeCtrl* mTree = nullptr;
    int mTextMargin = 8;
    int mCheckBoxSize = 16;
    std::string mRootItemText = "Call VTreeListView::SetRootItemText";
    HTREEITEM mHotItem = nullptr;
    std::vector<VScrollColumn> mScroll; // per column: hidden flag and saved width
    wxWindow* mLeftButton = nullptr;
    wxWindow* mRightButton = nullptr;
    std::vector<VScrollColumn>& ScrollState();
    void ApplyScrollState();
    void OnColumnScrollTimer(wxTimerEvent& event);
    void OnHeaderMouse(wxMouseEvent& event);
    void ShowTitleTooltip(int column, const std::string& title);
    void HideTitleTooltip();
    bool mSyncing = false;
    wxTimer mColScrollTimer;
    bool mColScrollFirstDelay = false;
    int mPressedButton = 0; // 1 left, 2 right, 0 none
    bool mSwallowClick = false; // the toolkit's click after a held press
    bool mHeaderResizing = false;
    wxWindow* mTitleTip = nullptr;
    int mTitleTipColumn = -1;
};

} // namespace editor
