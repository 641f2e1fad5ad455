/*
 * Hosts a tree control whose columns and cells come from a delegate, and installs callbacks on the
 * tree that supply text, paint cells and draw grid lines. Painting the viewport drives column
 * updates: it runs SyncColumns, which refills mColumns from the delegate and pushes titles and
 * pending widths into the tree. Sideways scrolling works on mScroll, where a hidden column keeps
 * its width while the tree shows it at width 0. Create must succeed before the methods that use
 * the tree are called, and a delegate has to be set before Create to supply its own tree control.
 */
#include "editor/gui/tree_list_view.h"

#include "editor/shell/assertion.h"

#include "vork/grid/grid_axis.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

namespace editor {

namespace {

constexpr const char* kViewSource = "View\\TreeListView";

// Gives null when there is no tree or its column header is not a HeaderViewGridAdapter, so callers
// test the result before using it.
vork::gui::wx::HeaderView* HeaderOf(CTreeCtrl* tree)
{
    auto* adapter = tree ? dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(tree->columnHeader()) : nullptr;
    return adapter ? adapter->view() : nullptr;
}

} // namespace

CTreeCtrl* VTreeListView::VDelegate::CreateTreeCtrl(wxWindow* parent)
{
    return new CTreeCtrl(parent, wxID_ANY);
}

VTreeListView::VTreeListView()
{
    // SetOwner gives the timer a new id, so it has to come before the Bind below, which filters on
    // GetId().
    mColScrollTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &VTreeListView::OnColumnScrollTimer, this, mColScrollTimer.GetId());
}

// The tree is a child window and outlives this destructor body, being deleted later by the base
// window class. Its callbacks capture this, so they are cleared here; otherwise a late call from
// the tree would reach members that are already destroyed.
VTreeListView::~VTreeListView()
{
    mColScrollTimer.Stop();
    if (mTitleTip)
        mTitleTip->Destroy();
    if (mTree) {
        mTree->itemCellText = nullptr;
        mTree->cellPainter = nullptr;
        mTree->cellMouse = nullptr;
        mTree->rowPressed = nullptr;
        mTree->rowBackground = nullptr;
        mTree->overlayPainter = nullptr;
    }
}

// Returns false with no tree made if the panel itself can't be created. The header view has to be
// installed before the code below that looks up columnHeader(), or the header handlers and scroll
// buttons would not be attached to it.
bool VTreeListView::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxPanel::Create(parent, id, pos, size))
        return false;
    mTree = mDelegate ? mDelegate->CreateTreeCtrl(this) : new CTreeCtrl(this, wxID_ANY);
    SgbAssert(mTree != nullptr, "pTreeCtrl", kViewSource, 80);
    vork::gui::wx::createHeaderView(mTree);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mTree, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    // the tree takes the panel's room now: left at its first small size until the panel's first
    // size event, its scroll bars would be laid out in less room than they need
    Layout();

    // the toolkit may report no sizing frame: take the common 4 pixels then
    const int frame = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, this);
    // Extra width added to measured text when a column is sized: a frame of 4 gives 2 * 4 + 8 = 16
    // pixels.
    mTextMargin = 2 * (frame > 0 ? frame : 4) + 8;
    const int itemHeight = static_cast<int>(mTree->rowAxis()->defaultSize());
    // Rows of 1 to 16 pixels get a box 3 pixels smaller than the row, so a 16 pixel row has a 13
    // pixel box. Taller rows, or a default height of 0, get 16.
    mCheckBoxSize = itemHeight > 0 && itemHeight < 17 ? itemHeight - 3 : 16;

    mTree->itemCellText = [this](HTREEITEM item, int column) { return CellText(item, column); };
    mTree->cellPainter = [this](HTREEITEM item, int column, wxDC& dc, const wxRect& cell) {
        PaintCell(item, column, dc, cell);
        return true;
    };
    // A missing event, or one that is not a left button release, is reported to the delegate as a
    // press. Focus then goes to the viewport, whose loss of focus later clears the highlighted
    // row.
    mTree->cellMouse = [this](HTREEITEM item, int column, const wxMouseEvent* event) {
        if (mDelegate)
            mDelegate->OnCellMouse(item, column, event && event->LeftUp() ? kLeftButtonUp : kLeftButtonDown);
        mTree->viewport()->SetFocus();
        return true;
    };
    mTree->rowPressed = [this](HTREEITEM item) {
        mHotItem = item;
        mTree->viewport()->Refresh(false);
    };
    // Rows other than the pressed one get an invalid wxColour, meaning that no colour is chosen
    // here.
    mTree->rowBackground = [this](HTREEITEM item) { return item == mHotItem ? wxColour(235, 235, 235) : wxColour(); };
    mTree->overlayPainter = [this](wxDC& dc) { PaintGrid(dc); };
    // The mouse position is relative to the viewport, so the scroll offset from viewStart is added
    // to get the content coordinates that LabelTooltipAt works in. An unchanged tip is not set
    // again while the mouse moves.
    mTree->viewport()->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        int x = 0;
        int y = 0;
        mTree->viewStart(&x, &y);
        const wxString tip = wxString::FromUTF8(LabelTooltipAt(event.GetPosition() + wxPoint(x, y)));
        if (tip.empty())
            mTree->viewport()->UnsetToolTip();
        else if (mTree->viewport()->GetToolTipText() != tip)
            mTree->viewport()->SetToolTip(tip);
    });
    // The highlight from rowPressed lasts as long as the viewport keeps the focus. The repaint is
    // requested just when there was a highlighted row to clear.
    mTree->viewport()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (mHotItem) {
            mHotItem = nullptr;
            mTree->viewport()->Refresh(false);
        }
    });
    // Column changes made by the delegate, and widths stored by SetColumnWidths, take effect here
    // at the next paint. Skipping the event leaves the viewport's own painting in place.
    mTree->viewport()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        SyncColumns();
    });
    if (auto* header = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(mTree->columnHeader())) {
        header->view()->columnRightClicked.connect(mTree, [this](int column) { ShowColumnMenu(column, wxGetMousePosition()); });
    }
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { mTree->viewport()->SetFocus(); });
    if (wxWindow* header = mTree->columnHeader() ? mTree->columnHeader()->window() : nullptr) {
        // GetMetric can return -1 when a metric is unknown, so 16 pixels is the lower limit for
        // the square buttons.
        const int size = std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this), 16);
        auto* left = new wxButton(header, wxID_ANY, "<", wxDefaultPosition, wxSize(size, size), wxBU_EXACTFIT);
        auto* right = new wxButton(header, wxID_ANY, ">", wxDefaultPosition, wxSize(size, size), wxBU_EXACTFIT);
        // a press steps and repeats while held; the click that ends a held press steps no more
        for (wxButton* button : { left, right }) {
            const bool toRight = button == right;
            // A mouse press has already stepped in PressScrollButton, so the click that follows it
            // is swallowed. A click without such a press, for example from the keyboard, still
            // steps once.
            button->Bind(wxEVT_BUTTON, [this, toRight](wxCommandEvent&) {
                if (mSwallowClick)
                    return;
                if (toRight)
                    StepColumnsRight();
                else
                    StepColumnsLeft();
            });
            button->Bind(wxEVT_LEFT_DOWN, [this, toRight](wxMouseEvent& event) {
                event.Skip();
                PressScrollButton(toRight);
            });
            // The second press of a quick pair arrives as a double click instead of a button down,
            // so without this handler fast clicking would lose steps.
            button->Bind(wxEVT_LEFT_DCLICK, [this, toRight](wxMouseEvent& event) {
                event.Skip();
                PressScrollButton(toRight);
            });
            button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
                event.Skip();
                ReleaseScrollButton();
            });
            // Losing the capture or the focus can mean that no button up arrives. Both are treated
            // as a release, or the timer would go on stepping.
            button->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { ReleaseScrollButton(); });
            button->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
                event.Skip();
                ReleaseScrollButton();
            });
        }
        mLeftButton = left;
        mRightButton = right;
        header->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            UpdateScrollButtons();
        });
    }
    if (vork::gui::wx::HeaderView* header = HeaderOf(mTree)) {
        header->Bind(wxEVT_MOTION, &VTreeListView::OnHeaderMouse, this);
        header->Bind(wxEVT_LEAVE_WINDOW, &VTreeListView::OnHeaderMouse, this);
        // HeaderTooltipAt returns nothing while mHeaderResizing is set, so mouse moves during the
        // drag don't bring the tip back.
        header->Bind(vorkEVT_HEADER_BEGIN_TRACK, [this](VorkWxHeaderEvent& event) {
            event.Skip();
            mHeaderResizing = true;
            HideTitleTooltip();
        });
        header->Bind(vorkEVT_HEADER_END_TRACK, [this](VorkWxHeaderEvent& event) {
            event.Skip();
            mHeaderResizing = false;
        });
    }
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (VColumnScroller::ShowOneThatFits(ScrollState(), mTree->viewport()->GetClientSize().x))
            ApplyScrollState();
        // The buttons are updated after this event has been handled, because the skipped event
        // still has to lay out the child windows whose sizes decide the button positions.
        CallAfter([this] { UpdateScrollButtons(); });
    });
    // Gives the tree its columns at once instead of waiting for the first paint.
    if (mDelegate)
        SyncColumns();
    return true;
}

CTreeCtrl& VTreeListView::GetTreeCtrl() const
{
    SgbAssert(mTree != nullptr, "mTreeCtrl", kViewSource, 120);
    return *mTree;
}

// Width of a title in the tree's font plus mTextMargin: a 50 pixel title with a margin of 16 gives
// 66. Needs the tree, whose font is measured.
int VTreeListView::TitleWidth(const std::string& title) const
{
    wxClientDC dc(mTree);
    dc.SetFont(mTree->GetFont());
    return dc.GetTextExtent(wxString::FromUTF8(title)).x + mTextMargin;
}

// Brings the tree in line with mColumns and then reads the real widths back, so a width changed in
// the tree, such as by dragging, is kept in mColumns. Runs on each viewport paint, so titles are
// set just when they differ and widths when requested, for a new column or for a hidden one.
void VTreeListView::SyncColumns()
{
    // Changing columns below can lead to another paint and so back into this method; the flag
    // makes such a nested call return at once.
    if (mSyncing || !mTree)
        return;
    mSyncing = true;
    if (mDelegate)
        mDelegate->FillColumns(mColumns);
    std::vector<std::string> titles;
    // The cut title is also the one compared below. Comparing the full text of a longer title
    // would find a difference at each paint and set the titles again and again.
    for (const VColumn& column : mColumns)
        titles.push_back(column.title.substr(0, 254));
    const int before = mTree->GetColumnCount();
    // An empty column list doesn't count as a change, so the tree then keeps the columns it has.
    bool titlesDiffer = before != static_cast<int>(titles.size()) && !titles.empty();
    for (int i = 0; !titlesDiffer && i < static_cast<int>(titles.size()); ++i)
        titlesDiffer = mTree->GetColumnTitle(i) != titles[static_cast<std::size_t>(i)];
    if (titlesDiffer)
        mTree->SetColumnTitles(titles);
    for (int i = 0; i < static_cast<int>(mColumns.size()); ++i) {
        VColumn& column = mColumns[static_cast<std::size_t>(i)];
        // Uses the count from before SetColumnTitles: with 2 old columns and 4 now, columns 2 and
        // 3 are new and get a width even without applyWidth.
        const bool inserted = i >= before;
        if (IsColumnHidden(i)) {
            mTree->SetColumnWidth(i, 0);
        } else if (column.applyWidth || inserted) {
            // A stored width of 0 asks for the width of the title.
            mTree->SetColumnWidth(i, column.width == 0 ? TitleWidth(column.title) : column.width);
        }
        column.width = mTree->GetColumnWidth(i);
        // The request is used up, so later paints leave a width the user has dragged alone.
        column.applyWidth = false;
    }
    mSyncing = false;
    UpdateScrollButtons();
}

// Appends to widths without clearing it. The values are those stored by the last SyncColumns,
// AutoSizeColumn or SetColumnWidths.
void VTreeListView::GetColumnWidths(std::vector<int>& widths) const
{
    for (const VColumn& column : mColumns)
        widths.push_back(column.width);
}

// Stores the widths as requests that SyncColumns applies, so it also works before Create. Missing
// entries are added to mColumns: 3 widths with no columns yet make 3 entries without titles.
// Columns past the end of widths stay as they are.
void VTreeListView::SetColumnWidths(const std::vector<int>& widths)
{
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i >= mColumns.size())
            mColumns.push_back(VColumn());
        mColumns[i].width = widths[i];
        mColumns[i].applyWidth = true;
    }
    if (mTree)
        mTree->viewport()->Refresh();
}

std::vector<VTreeListView::VCell> VTreeListView::CellsOf(HTREEITEM item) const
{
    std::vector<VCell> cells;
    if (mDelegate)
        mDelegate->FillRow(item, cells);
    return cells;
}

// The root's first column takes mRootItemText and does not ask the delegate. Column 0 returns its
// text whatever the cell's kind; other columns do so for text cells alone, so a check box yields
// an empty string. A column the delegate didn't fill is empty as well.
std::string VTreeListView::CellText(HTREEITEM item, int column) const
{
    if (column == 0 && item == mTree->GetRootItem())
        return mRootItemText;
    const std::vector<VCell> cells = CellsOf(item);
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return {};
    const VCell& cell = cells[static_cast<std::size_t>(column)];
    return column == 0 || cell.kind == kText ? cell.text : std::string();
}

// Draws columns from 1 up and does nothing for column 0. The cells are asked from the delegate
// anew for each painted cell, so FillRow should be cheap.
void VTreeListView::PaintCell(HTREEITEM item, int column, wxDC& dc, const wxRect& cell)
{
    const std::vector<VCell> cells = CellsOf(item);
    if (column < 1 || column >= static_cast<int>(cells.size()))
        return;
    const VCell& content = cells[static_cast<std::size_t>(column)];
    switch (content.kind) {
    case kCheckBox:
        // The box is drawn just when it is narrower than the cell, so a narrow or hidden column
        // shows none. A 13 pixel box in a 40 pixel cell starts 13 pixels in.
        if (mCheckBoxSize < cell.width) {
            const wxRect box(cell.x + (cell.width - mCheckBoxSize) / 2, cell.y + (cell.height - mCheckBoxSize) / 2,
                mCheckBoxSize, mCheckBoxSize);
            wxRendererNative::Get().DrawCheckBox(mTree->viewport(), dc, box, content.ticked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
        }
        break;
    case kText: {
        wxRect area = cell;
        area.x += 2;
        // Cells narrower than the 2 pixel inset would give a negative width, so it stops at 0.
        area.width = std::max(0, area.width - 2);
        const wxString text = wxControl::Ellipsize(wxString::FromUTF8(content.text), dc, wxELLIPSIZE_END, area.width);
        dc.DrawLabel(text, area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
        break;
    }
    case kEmpty:
        break;
    default:
        SgbAssert(false, "0", kViewSource, 240);
    }
}

// Takes content coordinates and returns the label of column 0 when its text runs past the column's
// right edge. With text starting at 40 and 80 wide, the label ends at 120; a column ending at 100
// gives a tip for points left of 100. Otherwise the result is empty.
std::string VTreeListView::LabelTooltipAt(const wxPoint& point)
{
    if (mColumns.empty())
        return {};
    int row = -1;
    int column = -1;
    mTree->cellAt(point.x, point.y, &row, &column);
    HTREEITEM item = mTree->ItemAtRow(row);
    if (!item || column != 0)
        return {};
    const wxRect cell = mTree->cellRect(row, 0);
    const auto layout = mTree->cellLayout(row, 0, cell);
    const std::string text = CellText(item, 0);
    wxClientDC dc(mTree);
    dc.SetFont(mTree->GetFont());
    const int labelRight = layout.text.x + dc.GetTextExtent(wxString::FromUTF8(text)).x;
    const int columnRight = cell.x + mTree->GetColumnWidth(0);
    return labelRight > columnRight && point.x < columnRight ? text : std::string();
}

// Brings mScroll up to date with the tree and returns it for VColumnScroller to read or change.
// Hidden columns are skipped because the tree holds 0 for them; copying that would lose the width
// needed to show them again.
std::vector<VScrollColumn>& VTreeListView::ScrollState()
{
    mScroll.resize(mColumns.size());
    for (std::size_t i = 0; i < mScroll.size(); ++i)
        if (!mScroll[i].hidden)
            mScroll[i].width = mTree->GetColumnWidth(static_cast<int>(i));
    return mScroll;
}

void VTreeListView::ApplyScrollState()
{
    for (std::size_t i = 0; i < mScroll.size(); ++i)
        mTree->SetColumnWidth(static_cast<int>(i), mScroll[i].hidden ? 0 : mScroll[i].width);
    mTree->viewport()->Refresh();
    UpdateScrollButtons();
}

// Does nothing until Create has made both buttons, so SyncColumns can call it at any time. The
// buttons appear when the columns overflow the viewport, and each is enabled according to whether
// a step its way is possible.
void VTreeListView::UpdateScrollButtons()
{
    if (!mLeftButton || !mRightButton)
        return;
    const bool overflow = ColumnsOverflow();
    mLeftButton->Show(overflow);
    mRightButton->Show(overflow);
    if (!overflow)
        return;
    mLeftButton->Enable(CanStepLeft());
    mRightButton->Enable(CanStepRight());
    const wxSize header = mRightButton->GetParent()->GetClientSize();
    const wxSize button = mRightButton->GetSize();
    // Both buttons sit at the right end: in a 300 pixel header, 16 pixel buttons are placed at 284
    // and 268. Raising them keeps them above sibling windows in the header.
    mRightButton->SetPosition(wxPoint(header.x - button.x, 0));
    mLeftButton->SetPosition(wxPoint(header.x - 2 * button.x, 0));
    mRightButton->Raise();
    mLeftButton->Raise();
}

// Steps once at once, then starts a one-shot delay after which OnColumnScrollTimer takes over the
// repeating. A press that can't step leaves the state untouched.
void VTreeListView::PressScrollButton(bool right)
{
    wxWindow* button = right ? mRightButton : mLeftButton;
    if (!button || !button->IsShown() || !(right ? CanStepRight() : CanStepLeft()))
        return;
    // 1 stands for the left button, 2 for the right and 0 for none; the timer handler picks its
    // direction from this.
    mPressedButton = right ? 2 : 1;
    mSwallowClick = true;
    if (right)
        StepColumnsRight();
    else
        StepColumnsLeft();
    mColScrollFirstDelay = true;
    mColScrollTimer.Start(kColumnScrollDelayMs, wxTIMER_ONE_SHOT);
}

void VTreeListView::ReleaseScrollButton()
{
    mPressedButton = 0;
    mColScrollTimer.Stop();
    if (mSwallowClick)
        CallAfter([this] { mSwallowClick = false; }); // after the toolkit's click of this release
    if (mRightButton)
        mRightButton->GetParent()->Refresh();
}

// The first tick ends the initial delay and restarts the timer at the repeat rate, and it steps as
// well. The timer stops once a step fails, such as at the last column, or when no button is
// pressed.
void VTreeListView::OnColumnScrollTimer(wxTimerEvent&)
{
    if (mColScrollFirstDelay) {
        mColScrollFirstDelay = false;
        mColScrollTimer.Start(kColumnScrollRepeatMs, wxTIMER_CONTINUOUS);
    }
    const bool stepped = mPressedButton == 2 ? CanStepRight() && StepColumnsRight()
        : mPressedButton == 1                 ? CanStepLeft() && StepColumnsLeft()
                                              : false;
    if (!stepped)
        mColScrollTimer.Stop();
}

std::string VTreeListView::HeaderTooltipAt(const wxPoint& point) const
{
    vork::gui::wx::HeaderView* header = HeaderOf(mTree);
    if (!header || mHeaderResizing)
        return {};
    const bool buttons = mLeftButton && mLeftButton->IsShown();
    // The button's position is converted to the header view's coordinates. INT_MAX stands for no
    // buttons, so the test below then rejects no real point.
    const int buttonsLeft = buttons ? mLeftButton->GetPosition().x - header->GetPosition().x : INT_MAX;
    if (point.x >= buttonsLeft)
        return {};
    const int column = header->HitColumn(point);
    if (column < 0 || column >= header->GetItemCount())
        return {};
    const wxRect rect = header->ItemRect(column);
    SgbAssert(!rect.IsEmpty(), "GetItemRect", kViewSource, 330);
    const std::string title = mTree->GetColumnTitle(column);
    wxClientDC dc(header);
    dc.SetFont(header->GetFont());
    const int width = dc.GetTextExtent(wxString::FromUTF8(title)).x;
    // The title counts as covered when its text plus 6 pixels passes the first button: text at 100
    // that is 50 wide reaches 156, past buttons at 150. Apart from that, a 50 pixel title gets a
    // tip in a column narrower than 62.
    const bool underButtons = buttons && rect.x + width + 6 > buttonsLeft;
    return underButtons || rect.width < width + 12 ? title : std::string();
}

// Serves both the header view and the label of the tip lying over it. Events from the label carry
// label coordinates, so the pointer's screen position is converted to the header instead.
void VTreeListView::OnHeaderMouse(wxMouseEvent& event)
{
    event.Skip();
    vork::gui::wx::HeaderView* header = HeaderOf(mTree);
    if (!header)
        return;
    const wxPoint point = header->ScreenToClient(wxGetMousePosition());
    // When the tip pops up under the pointer, the header gets a leave event although the pointer
    // is still above it. Testing the real pointer position keeps the tip open then, where hiding
    // it would make it flicker. A true leave becomes (-1, -1), which hides the tip.
    const wxPoint at = event.Leaving() && !wxRect(header->GetClientSize()).Contains(point) ? wxPoint(-1, -1)
        : event.GetEventObject() == header                                                ? event.GetPosition()
                                                                                          : point;
    const std::string title = at.x < 0 ? std::string() : HeaderTooltipAt(at);
    if (title.empty()) {
        HideTitleTooltip();
        return;
    }
    ShowTitleTooltip(header->HitColumn(at), title);
}

// Does nothing if the tip is already shown for this column, so moving along one title doesn't
// rebuild it. The popup is created on first use and reused, with its text, size and position set
// anew.
void VTreeListView::ShowTitleTooltip(int column, const std::string& title)
{
    vork::gui::wx::HeaderView* header = HeaderOf(mTree);
    if (!header || (mTitleTip && mTitleTip->IsShown() && column == mTitleTipColumn))
        return;
    if (!mTitleTip) {
        auto* tip = new wxPopupWindow(this, wxBORDER_SIMPLE);
        // the theme's tooltip colours, opaque (the popup is not blended with what lies below)
        const auto opaque = [](const wxColour& colour) { return wxColour(colour.Red(), colour.Green(), colour.Blue()); };
        tip->SetBackgroundColour(opaque(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
        auto* label = new wxStaticText(tip, wxID_ANY, wxEmptyString);
        label->SetBackgroundColour(tip->GetBackgroundColour());
        label->SetForegroundColour(opaque(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)));
        label->SetFont(header->GetFont());
        // the tip lies over the title: moving on it is moving on the header, a press ends it
        label->Bind(wxEVT_MOTION, &VTreeListView::OnHeaderMouse, this);
        label->Bind(wxEVT_LEAVE_WINDOW, &VTreeListView::OnHeaderMouse, this);
        label->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { HideTitleTooltip(); });
        mTitleTip = tip;
    }
    // The label is the popup's first child, which this cast and the one in GetTitleTooltipText
    // rely on; another child added before it would break both.
    auto* label = static_cast<wxStaticText*>(mTitleTip->GetChildren().GetFirst()->GetData());
    label->SetLabel(wxString::FromUTF8(title));
    const wxSize size = label->GetBestSize();
    label->SetSize(wxRect(wxPoint(2, 1), size));
    // Leaves 2 pixels at the sides and 1 above and below: a 50 by 15 label gets a 54 by 17 popup.
    mTitleTip->SetClientSize(size + wxSize(4, 2));
    mTitleTip->Move(header->ClientToScreen(header->ItemRect(column).GetTopLeft()));
    mTitleTipColumn = column;
    mTitleTip->Show();
}

void VTreeListView::HideTitleTooltip()
{
    if (mTitleTip && mTitleTip->IsShown())
        mTitleTip->Hide();
    mTitleTipColumn = -1;
}

std::string VTreeListView::GetTitleTooltipText() const
{
    if (!mTitleTip || !mTitleTip->IsShown())
        return {};
    return static_cast<wxStaticText*>(mTitleTip->GetChildren().GetFirst()->GetData())->GetLabel().utf8_string();
}

// VColumnScroller changes mScroll, and ApplyScrollState then carries that over to the tree. False
// means that nothing moved, which ends the repeating in OnColumnScrollTimer.
bool VTreeListView::StepColumnsRight()
{
    if (!CanStepRight() || !VColumnScroller::StepRight(ScrollState()))
        return false;
    ApplyScrollState();
    return true;
}

bool VTreeListView::StepColumnsLeft()
{
    if (!CanStepLeft() || !VColumnScroller::StepLeft(ScrollState()))
        return false;
    ApplyScrollState();
    return true;
}

bool VTreeListView::ColumnsOverflow() const
{
    // The const_cast is needed because ScrollState refreshes mScroll, so this const query does
    // write to the object.
    return VColumnScroller::Overflows(const_cast<VTreeListView*>(this)->ScrollState(), mTree->viewport()->GetClientSize().x);
}

bool VTreeListView::CanStepLeft() const
{
    // The order matters: ColumnsOverflow refreshes mScroll before LeftActive reads it.
    return ColumnsOverflow() && VColumnScroller::LeftActive(mScroll);
}

bool VTreeListView::CanStepRight() const
{
    return ColumnsOverflow()
        && VColumnScroller::RightActive(const_cast<VTreeListView*>(this)->ScrollState(), mTree->viewport()->GetClientSize().x);
}

bool VTreeListView::IsColumnHidden(int column) const
{
    // Columns that mScroll doesn't cover yet count as shown, which holds for new ones until
    // ScrollState resizes it.
    return column >= 0 && column < static_cast<int>(mScroll.size()) && mScroll[static_cast<std::size_t>(column)].hidden;
}

// Draws a vertical line at the last pixel of each column: widths 100 and 50 give lines at 99 and
// 149. These reach at least the viewport's height, even below the last row.
void VTreeListView::PaintGrid(wxDC& dc)
{
    if (mColumns.empty())
        return;
    dc.SetPen(wxPen(wxColour(220, 220, 220)));
    const int rows = mTree->rowCount();
    const int height = rows > 0 ? mTree->rowRect(rows - 1).GetBottom() + 1 : 0;
    int total = 0;
    for (int c = 0; c < mTree->GetColumnCount(); ++c) {
        total += mTree->GetColumnWidth(c);
        // Leading columns of width 0 would otherwise put a line at -1.
        if (total > 0)
            dc.DrawLine(total - 1, 0, total - 1, std::max(height, mTree->viewport()->GetClientSize().y));
    }
    // Row lines start at the right edge of column 0, so the tree column has none.
    const int left = mTree->GetColumnWidth(0);
    for (int row = 0; row < rows; ++row) {
        const int y = mTree->rowRect(row).GetBottom();
        dc.DrawLine(left, y, total, y);
    }
}

// Measures the widest content over all the tree's rows. Column 0 counts from the cell's left edge
// to the end of the label and gets no margin: text starting 40 pixels in and 80 wide gives 120.
// Other columns add mTextMargin, so 60 pixels of text with a margin of 16 gives 76, and a column
// without content gives the margin alone.
int VTreeListView::ContentWidth(int column)
{
    wxClientDC dc(mTree);
    dc.SetFont(mTree->GetFont());
    int width = 0;
    for (int row = 0; row < mTree->rowCount(); ++row) {
        HTREEITEM item = mTree->ItemAtRow(row);
        if (column == 0) {
            const auto layout = mTree->cellLayout(row, 0, mTree->cellRect(row, 0));
            width = std::max(width, layout.text.x - mTree->cellRect(row, 0).x
                    + dc.GetTextExtent(wxString::FromUTF8(CellText(item, 0))).x);
            continue;
        }
        const std::vector<VCell> cells = CellsOf(item);
        if (column >= static_cast<int>(cells.size()))
            continue;
        const VCell& cell = cells[static_cast<std::size_t>(column)];
        if (cell.kind == kCheckBox)
            width = std::max(width, mCheckBoxSize);
        else if (cell.kind == kText)
            width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(cell.text)).x);
        else
            SgbAssert(cell.kind == kEmpty, "0", kViewSource, 270);
    }
    return width + (column == 0 ? 0 : mTextMargin);
}

// A negative column sizes them all. Mode 0 fits the content; mode 1 also makes room for the title,
// so content of 40 with a title width of 66 gives 66.
void VTreeListView::AutoSizeColumn(int column, int mode)
{
    SgbAssert(mode == 0 || mode == 1, "0", kViewSource, 280);
    wxBusyCursor wait;
    for (int c = 0; c < static_cast<int>(mColumns.size()); ++c) {
        if (column >= 0 && c != column)
            continue;
        int width = ContentWidth(c);
        if (mode == 1)
            width = std::max(width, TitleWidth(mColumns[static_cast<std::size_t>(c)].title));
        mTree->SetColumnWidth(c, width);
    }
    // Reads back the widths the tree now has and drops pending requests, or the next SyncColumns
    // would put an older requested width over the new one.
    for (int c = 0; c < static_cast<int>(mColumns.size()); ++c) {
        mColumns[static_cast<std::size_t>(c)].width = mTree->GetColumnWidth(c);
        mColumns[static_cast<std::size_t>(c)].applyWidth = false;
    }
    mTree->viewport()->Refresh();
}

} // namespace editor
