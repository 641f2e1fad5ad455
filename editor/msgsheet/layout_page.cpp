/*
 * Lets the user view and edit where a message's signals lie on a byte-by-bit grid. The page works
 * on lists and a DLC that belong to its caller, so a change takes effect there at once.
 * GetShownSignals picks the signals to draw from the fixed ones plus the chosen multiplex group or
 * records; UpdateLayout turns them into mGrid, which painting and hit tests share. Mouse, button
 * and list handlers change start bits or lists, adapt the DLC, rebuild mGrid and then repaint.
 * CreateControls has to run before the handlers, and OnDestroy clears the control pointers that
 * many methods test.
 */
#include "editor/msgsheet/layout_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/controls/resize_layout.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/msgsheet/arrange.h"
#include "editor/msgsheet/choose_objects.h"
#include "editor/msgsheet/internal/page_units.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/data_exchange.h"
#include "mfc/grid_list_ctrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <map>

namespace editor {
namespace {

// Passed to SgbAssert as the place of a failed check, together with a number.
constexpr char kLayoutSource[] = "Dialogs\\SgbMessageLayoutDialog";
// The extended multiplexing list's column widths: "Dialogs\" and the template id in hexadecimal.
constexpr char kMuxWidthsSection[] = "Dialogs\\133";
// The index is the list's column number, so the loops that load and save widths use one counter
// for both.
constexpr const char* kMuxWidthKeys[2] = { "ExtMuxValueCol0", "ExtMuxValueCol1" };

// The casts keep the low eight bits, so the parts have to lie in 0 to 255; 256 would come out as
// 0.
wxColour rgb(int r, int g, int b)
{
    return wxColour(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

const wxColour& greyBackground()
{
    static const wxColour colour = rgb(198, 198, 198);
    return colour;
}

// Callers allow 6 pixels a digit to set numbers flush right: 17 takes 12 pixels, 100 takes 18.
int digitsOf(int number)
{
    return static_cast<int>(std::to_string(number).size());
}

/// The 3D frame: top and left edges in the first colour, bottom and right in the second.
void draw3dRect(wxDC& dc, int x, int y, int width, int height, const wxColour& topLeft, const wxColour& bottomRight)
{
    // DrawLine leaves out its end point. The top line therefore stops one pixel short of the right
    // edge, and the line down the right side has to run to y + height to reach the bottom corner.
    // The top right and bottom left corners get the second colour.
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(x, y, x + width - 1, y);
    dc.DrawLine(x, y, x, y + height - 1);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(x + width - 1, y, x + width - 1, y + height);
    dc.DrawLine(x, y + height - 1, x + width - 1, y + height - 1);
}

// The transparent pen keeps an outline from being drawn around the fill. The pen and brush stay
// changed in the DC afterwards, so callers set their own again before they draw lines or polygons.
void fillRect(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// wxRect built from two points includes both of them, while layout::Rect ends before right and
// bottom. Hence the minus one: left 0 and right 100 give points 0 and 99 and a width of 100.
wxRect toWx(const layout::Rect& r)
{
    return wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1));
}

// The clipper restores the DC's former clipping when it goes out of scope, so a long name or
// number is cut at its own rectangle and later drawing is not limited by it.
void drawClipped(wxDC& dc, const std::string& text, const wxRect& clip, int x, int y)
{
    wxDCClipper clipper(dc, clip);
    dc.DrawText(wxString::FromUTF8(text), x, y);
}

/// The grid window: paints through the page, hands the mouse to it.
class VLayoutGridWindow : public wxWindow
{
public:
    // Keeps a reference to the page and calls it from each handler, so the page has to outlive
    // this window. A change of size repaints the whole window, because row and column sizes depend
    // on it.
    VLayoutGridWindow(wxWindow* parent, VSgbMessageLayoutDialog& page, const wxPoint& pos, const wxSize& size)
        : wxWindow(parent, VSgbMessageLayoutDialog::kGrid, pos, size, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
        , mPage(page)
    {
        // wxBufferedPaintDC draws the complete picture in memory first; this style stops the
        // system from erasing the background before that, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxBufferedPaintDC dc(this);
            mPage.DrawGrid(dc);
        });
        // a second press soon after the first arrives as a double click: it presses all the same
        for (const auto type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK })
            Bind(type, [this](wxMouseEvent& event) {
                SetFocus();
                mPage.OnButtonDown(event.GetPosition());
            });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { mPage.OnMouseMove(event.GetPosition()); });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { mPage.OnButtonUp(event.GetPosition()); });
        // wxWidgets requires a window that captures the mouse to handle the loss of the capture.
        // The drag ends here without moving the signal, as no button release may follow.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { mPage.CancelDrag(); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            // Escape is used up only while a button press is active; otherwise it goes on with the
            // other keys to the normal handling.
            if (event.GetKeyCode() == WXK_ESCAPE && mPage.IsPressed())
                mPage.CancelDrag();
            else
                event.Skip();
        });
    }

private:
    VSgbMessageLayoutDialog& mPage;
};

} // namespace

// The page is editable when the view's check for modification gives a result of type 0; a caller
// with its own answer uses the other constructor.
VSgbMessageLayoutDialog::VSgbMessageLayoutDialog(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& allSignals,
    std::vector<VMessageSignalAd*>& fixedSignals, std::vector<VSgbMultiplexGroup>& groups, int& dlc)
    : VSgbMessageLayoutDialog(view, allSignals, fixedSignals, groups, dlc, view.CheckModifiable(-1).Type() == 0)
{
}

// Stores the addresses of the lists, the groups and the DLC, not copies. They have to outlive the
// page, and the groups vector must not reallocate while mCurrentGroup points into it. Whether
// extended multiplexing is in use is read here once and decides the template and which multiplexor
// control exists.
VSgbMessageLayoutDialog::VSgbMessageLayoutDialog(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& allSignals,
    std::vector<VMessageSignalAd*>& fixedSignals, std::vector<VSgbMultiplexGroup>& groups, int& dlc, bool editable)
    : VSgbPropertyPage(view.GetDatabase().IsExtMultiplexingInUse() ? kTemplateExtended : kTemplateSimple)
    , mViewMessage(&view)
    , mAllSignals(&allSignals)
    , mFixedSignals(&fixedSignals)
    , mMultiplexGroups(&groups)
    , mDlc(&dlc)
    , mEditable(editable)
    , mExtended(view.GetDatabase().IsExtMultiplexingInUse())
{
    SetCaption("Layout");
    for (int id : { kToFront, kToBack, kArrange, kAdd, kRemove, kBitIndexGroup, kInverted })
        AddControl(static_cast<unsigned>(id), kMoveY);
    if (mExtended) {
        AddControl(kMultiplexorList, kSizeX);
        AddControl(kGrid, kSizeX | kSizeY);
        AddControl(kScrollBar, kMoveX | kSizeY);
    } else {
        AddControl(kMultiplexorCombo, kSizeX);
        AddControl(kGrid, kSizeX | kSizeY);
        AddControl(kScrollBar, kMoveX | kSizeY);
    }
}

VSgbMessageLayoutDialog::~VSgbMessageLayoutDialog() = default;

void VSgbMessageLayoutDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    // The extended page needs a taller list above the grid, so its grid starts 6 units lower and
    // is 6 units shorter. The bottom edge is the same in both: 30 + 85 and 24 + 91 are 115.
    const int top = mExtended ? 30 : 24;
    const int height = mExtended ? 85 : 91;
    mGridWindow = new VLayoutGridWindow(page, *this, Position(76, top), Size(141, height));
    mScrollBar = new wxScrollBar(page, kScrollBar, Position(217, top), Size(10, height), wxSB_VERTICAL);
    // The sunken frame lies outside the rectangles of the grid and the scroll bar, so the page
    // itself has to paint it.
    page->Bind(wxEVT_PAINT, [this, page](wxPaintEvent&) {
        wxPaintDC dc(page);
        DrawGridFrame(dc);
    });
    new wxStaticText(page, wxID_ANY, "Multiplexor Signal:", Position(7, mExtended ? 10 : 9), Size(57, 10));
    if (mExtended) {
        mMultiplexorList = new CGridListCtrlEx(page, kMultiplexorList, Position(76, 7), Size(151, 20));
        // Only the value column can be edited. When OfferedValues returns texts the cell becomes a
        // choice, otherwise a free text field.
        mMultiplexorList->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
            if (column != 1)
                return;
            if (const auto offered = OfferedValues(row))
                mMultiplexorList->StartCellChoice(row, column, *offered, text);
            else
                mMultiplexorList->StartCellEdit(row, column, text);
        };
        // A null text stores nothing in the record. EndListLabelEdit is called in either case,
        // after EndEditValue has refilled the list.
        mMultiplexorList->onEndLabelEdit = [this](int row, int column, const std::string* text) {
            if (column == 1 && text)
                EndEditValue(row, *text);
            mMultiplexorList->EndListLabelEdit();
        };
    } else {
        mMultiplexorCombo = new wxChoice(page, kMultiplexorCombo, Position(75, 7), Size(154, 14));
        mMultiplexorCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            SelectMultiplexGroup(mMultiplexorCombo->GetSelection());
        });
    }
    mArrangeButton = new wxButton(page, kArrange, "Arran&ge", Position(7, 7), Size(57, 14));
    mToFrontButton = new wxButton(page, kToFront, "To &Front", Position(7, 27), Size(57, 14));
    mToBackButton = new wxButton(page, kToBack, "To &Back", Position(7, 43), Size(57, 14));
    mAddButton = new wxButton(page, kAdd, "&Add...", Position(7, 63), Size(57, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", Position(7, 79), Size(57, 14));
    new wxStaticBox(page, kBitIndexGroup, "Bit index", Position(7, 96), Size(57, 20));
    mInvertedCheck = new wxCheckBox(page, kInverted, "&Inverted", Position(9, 105), Size(52, 10));

    mArrangeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnArrange(); });
    mToFrontButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToFront(); });
    mToBackButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToBack(); });
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mInvertedCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnInverted(); });
    // The numbers are the codes that Scroll switches on: 0 and 1 for a row, 2 and 3 for a page, 4
    // and 5 for a position of the thumb, which is passed along.
    mScrollBar->Bind(wxEVT_SCROLL_LINEUP, [this](wxScrollEvent&) { Scroll(0); });
    mScrollBar->Bind(wxEVT_SCROLL_LINEDOWN, [this](wxScrollEvent&) { Scroll(1); });
    mScrollBar->Bind(wxEVT_SCROLL_PAGEUP, [this](wxScrollEvent&) { Scroll(2); });
    mScrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, [this](wxScrollEvent&) { Scroll(3); });
    mScrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& event) { Scroll(5, event.GetPosition()); });
    mScrollBar->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) { Scroll(4, event.GetPosition()); });
    page->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Catches Escape also when the focus is not in the grid. Returning without Skip ends the
        // key here, so that it cancels the drag and does not go on to close the dialog.
        if (event.GetKeyCode() == WXK_ESCAPE && IsPressed()) {
            CancelDrag();
            return;
        }
        event.Skip();
    });
    mTimer = std::make_unique<wxTimer>();
    // The mouse position is read on the tick itself, since a cursor held still outside the grid
    // sends no motion events. It is converted to grid coordinates, which OnTimerTick compares with
    // the header row and the frame's bottom.
    mTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (mGridWindow)
            OnTimerTick(mGridWindow->ScreenToClient(wxGetMousePosition()));
    });
}

// The records have to be built before InitControls, which fills the multiplexor list from them in
// extended mode. The combo box is filled first as well, so that InitControls only has to enable
// it.
bool VSgbMessageLayoutDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    SetModified(0);
    UpdateScrollBar();
    if (mExtended)
        BuildRecords();
    else
        FillMultiplexorCombo();
    InitControls();
    return true;
}

bool VSgbMessageLayoutDialog::OnSetActive()
{
    VSgbPropertyPage::OnSetActive();
    // The signals and the DLC belong to the caller and can have changed while another page was in
    // front, so the grid is computed again before it is shown.
    UpdateScrollBar();
    Invalidate();
    return true;
}

void VSgbMessageLayoutDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    VSgbPropertyPage::DoDataExchange(pDX, full);
    // The check box does not exist before CreateControls or after OnDestroy. When saving there is
    // nothing to read from it, because OnInverted writes the setting at the click.
    if (!mInvertedCheck || pDX->m_bSaveAndValidate)
        return;
    // the setting shown; reading the page never changes it
    mInvertedCheck->SetValue(GetUseInvertedLayoutIndexing());
}

void VSgbMessageLayoutDialog::InitControls()
{
    for (wxButton* button : { mAddButton, mRemoveButton, mToFrontButton, mToBackButton, mArrangeButton })
        button->Enable(mEditable);
    if (mExtended) {
        mMultiplexorList->SetGridStyle();
        // Deleting column 0 moves the others down, so the loop ends with an empty header and a
        // repeated call does not add the columns twice.
        while (mMultiplexorList->GetColumnCount() > 0)
            mMultiplexorList->DeleteColumn(0);
        mMultiplexorList->InsertColumn(0, VResString(33421).str(), 100);
        mMultiplexorList->InsertColumn(1, VResString(33422).str(), LVSCW_AUTOSIZE_USEHEADER);
        FillMultiplexorList();
        // Comes after the columns are inserted, so that stored widths replace the initial ones.
        LoadColumnWidths();
    } else {
        mMultiplexorCombo->Enable(true);
    }
}

void VSgbMessageLayoutDialog::LoadColumnWidths()
{
    const VProfile profile(GetSgbProfile().GetPath().c_str()); // as saved, not as read at start
    // A missing entry reads as 0 and leaves the column at the width it was inserted with.
    for (int column = 0; column < 2; ++column)
        if (const int width = profile.GetProfileInt(kMuxWidthsSection, kMuxWidthKeys[column], 0); width > 0)
            mMultiplexorList->SetColumnWidth(column, width);
}

void VSgbMessageLayoutDialog::SaveColumnWidths()
{
    VProfile profile(GetSgbProfile().GetPath().c_str());
    for (int column = 0; column < 2 && column < mMultiplexorList->GetColumnCount(); ++column)
        profile.WriteProfileInt(kMuxWidthsSection, kMuxWidthKeys[column], mMultiplexorList->GetColumnWidth(column));
}

void VSgbMessageLayoutDialog::OnSize(int cx, int cy)
{
    VSgbPropertyPage::OnSize(cx, cy);
    // A size message can arrive before the controls are created or after they are gone.
    if (!mScrollBar)
        return;
    UpdateScrollBar();
    Invalidate();
    GetSafeWnd()->Refresh(); // the frame around the grid moves with it
}

void VSgbMessageLayoutDialog::DrawGridFrame(wxDC& dc) const
{
    if (!mGridWindow || !mScrollBar)
        return;
    // sunken: grey and white outside, black and light grey inside, around the grid and its scroll bar
    const wxRect area = mGridWindow->GetRect().Union(mScrollBar->GetRect());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Two nested frames, each one pixel thick. For an area at x 100 with width 200 the outer one
    // starts at 98 with width 204, the inner one at 99 with width 202.
    draw3dRect(dc, area.x - 2, area.y - 2, area.width + 4, area.height + 4, rgb(132, 132, 132), *wxWHITE);
    draw3dRect(dc, area.x - 1, area.y - 1, area.width + 2, area.height + 2, *wxBLACK, rgb(222, 222, 222));
}

// The column widths are read and the mouse is released while the windows still exist, so both come
// before the base class call. After it the pointers are set to null, and handlers that still
// arrive find nothing to work on.
void VSgbMessageLayoutDialog::OnDestroy()
{
    if (mExtended && mMultiplexorList)
        SaveColumnWidths();
    if (mTimer)
        mTimer->Stop();
    if (mGridWindow && mGridWindow->HasCapture())
        mGridWindow->ReleaseMouse();
    VSgbPropertyPage::OnDestroy();
    mGridWindow = nullptr;
    mScrollBar = nullptr;
    mMultiplexorCombo = nullptr;
    mMultiplexorList = nullptr;
    mInvertedCheck = nullptr;
    mArrangeButton = mToFrontButton = mToBackButton = mAddButton = mRemoveButton = nullptr;
    mPressed = mDragging = false;
}

// Byte order 1 counts as Motorola here and any other value as Intel; LayoutIndexAt makes the same
// test, and the two have to agree.
layout::Span VSgbMessageLayoutDialog::SpanOf(const VMessageSignalAd& signal) const
{
    return layout::Span { signal.GetLinearStartBit(), signal.GetEndBit(), signal.GetSignalAd().GetByteOrder() == 1 };
}

// Fixed signals come first, followed by the records switched on by the chosen values, or by the
// members of the chosen group; without a chosen group the fixed ones stand alone. The order
// matters to callers: SpanAt returns the first match, and DrawGrid paints later signals over
// earlier ones. The result is a new vector, so the page's lists may change while a caller uses it.
std::vector<VMessageSignalAd*> VSgbMessageLayoutDialog::GetShownSignals() const
{
    std::vector<VMessageSignalAd*> shown = *mFixedSignals;
    if (mExtended) {
        for (const auto& [key, record] : mRecords)
            if (mux::IsSwitchedOn(mRecords, key))
                shown.push_back(mRecordSignals.at(key));
    } else if (mCurrentGroup) {
        shown.insert(shown.end(), mCurrentGroup->members.begin(), mCurrentGroup->members.end());
    }
    for (const VMessageSignalAd* signal : shown)
        SgbAssert(signal != nullptr, "msgSignal", kLayoutSource, 420);
    return shown;
}

// Has to run after a change to the DLC, the shown signals, their places or the window's size,
// because drawing and hit tests read the stored mGrid and do not compute it. Without a grid window
// the frame is empty.
void VSgbMessageLayoutDialog::UpdateLayout()
{
    std::vector<layout::Span> spans;
    for (const VMessageSignalAd* signal : GetShownSignals())
        spans.push_back(SpanOf(*signal));
    const wxSize size = mGridWindow ? mGridWindow->GetClientSize() : wxSize(0, 0);
    mGrid = layout::ComputeGrid(layout::Rect { 0, 0, size.x, size.y }, *mDlc, layout::LargestIndex(spans));
}

void VSgbMessageLayoutDialog::UpdateScrollBar()
{
    UpdateLayout();
    // Fewer rows or a taller window can leave the old position too far down: with 20 rows, 12 of
    // them visible, a position of 10 becomes 8.
    mScrollPos = layout::ClampScroll(mScrollPos, mGrid.totalRows, mGrid.visibleRows);
    if (!mScrollBar)
        return;
    mScrollBar->SetScrollbar(mScrollPos, mGrid.visibleRows, mGrid.totalRows, mGrid.visibleRows, true);
    // The bar is usable only when some rows are hidden.
    mScrollBar->Enable(mGrid.visibleRows < mGrid.totalRows);
}

// Turns a scroll code into a new first row and limits it. The timer uses codes 0 and 1 as well, so
// auto-scroll in a drag obeys the same limits as the arrows of the bar.
void VSgbMessageLayoutDialog::Scroll(int code, int position)
{
    SgbAssert(mScrollBar != nullptr, "pScrollBar != 0", kLayoutSource, 610);
    int pos = mScrollPos;
    switch (code) {
    case 0: pos -= 1; break;
    case 1: pos += 1; break;
    case 2: pos -= 8; break;
    case 3: pos += 8; break;
    case 4:
    case 5: pos = position; break;
    default: break;
    }
    const VMessageAd& message = mViewMessage->GetData();
    // single steps down may show rows up to the frame type's longest payload, never fewer than the layout's
    const int limit = code == 1 ? std::max(mGrid.totalRows, static_cast<int>(GetMaxDlc(message.GetIdFormat())))
                                : mGrid.totalRows;
    mScrollPos = layout::ClampScroll(pos, limit, mGrid.visibleRows);
    // The range grows with the position so that the thumb still fits: 8 rows, all visible,
    // scrolled down by 1 give a range of 9.
    mScrollBar->SetScrollbar(mScrollPos, mGrid.visibleRows, std::max(mGrid.totalRows, mScrollPos + mGrid.visibleRows),
        mGrid.visibleRows, true);
    Invalidate();
}

// Counts the signals of all multiplex groups, not just the shown ones, since the DLC has to hold
// whichever group is sent. A largest last index of 17 needs 17 / 8 + 1 = 3 bytes.
int VSgbMessageLayoutDialog::GetNeededDlc() const
{
    std::vector<layout::Span> spans;
    for (const VMessageSignalAd* signal : *mAllSignals)
        spans.push_back(SpanOf(*signal));
    return layout::NeededDlc(spans);
}

// Can lower the DLC as well as raise it: with a DLC of 8 and signals that end in byte 2, the
// needed value is 3. The DLC stays as it is when the setting is off, when the confirmation is
// denied or when CheckDlc returns a code of 120 or more.
void VSgbMessageLayoutDialog::AdaptDlc()
{
    if (!GetAutomaticDlcAdaption())
        return;
    const int needed = GetNeededDlc();
    if (needed == *mDlc)
        return;
    if (!ConfirmAutomaticDlcAdaption(false))
        return;
    if (CheckDlc(needed, mViewMessage->GetData().GetIdFormat()).Code() < 120)
        *mDlc = needed;
}

void VSgbMessageLayoutDialog::Invalidate()
{
    // The background need not be erased, because DrawGrid fills the whole frame first.
    if (mGridWindow)
        mGridWindow->Refresh(false);
}

// Shared last step of the buttons that move, add or remove signals. The DLC is adapted before the
// layout is updated, because the number of rows depends on it.
void VSgbMessageLayoutDialog::Finish(bool adapt)
{
    if (adapt)
        AdaptDlc();
    UpdateLayout();
    SetModified(1);
    Invalidate();
}

bool VSgbMessageLayoutDialog::InCells(const wxPoint& point) const
{
    return mGrid.CellArea().Contains(point.x, point.y);
}

// The index is taken unmirrored because the shown signals can mix Intel and Motorola; SpanAt
// allows for each span's own direction. Spans and signals have the same order, so the hit is also
// the position in shown.
VMessageSignalAd* VSgbMessageLayoutDialog::SignalAt(const wxPoint& point) const
{
    const std::vector<VMessageSignalAd*> shown = GetShownSignals();
    std::vector<layout::Span> spans;
    for (const VMessageSignalAd* signal : shown)
        spans.push_back(SpanOf(*signal));
    const int hit = layout::SpanAt(spans, mGrid.IndexAt(point.x, point.y, false, mScrollPos));
    return hit < 0 ? nullptr : shown[static_cast<std::size_t>(hit)];
}

wxPoint VSgbMessageLayoutDialog::CellCentre(int index, bool motorola) const
{
    const layout::Rect cell = mGrid.CellRect(index, motorola, mScrollPos);
    return wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

// Gives the index in the counting of the selected signal, so that the difference of two results is
// the distance it moves. Row 1, column 2 is index 10 for a Motorola signal and bit 13 for an Intel
// one. Without a selection the unmirrored index is returned.
int VSgbMessageLayoutDialog::LayoutIndexAt(const wxPoint& point) const
{
    const bool intel = mSelectedSignal && mSelectedSignal->GetSignalAd().GetByteOrder() != 1;
    return mGrid.IndexAt(point.x, point.y, intel, mScrollPos);
}

bool VSgbMessageLayoutDialog::IsTimerRunning() const
{
    return mTimer && mTimer->IsRunning();
}

// Selects the signal under the cursor, or nothing when the cell is empty, and arms a drag. The
// press alone does not start one: OnMouseMove does that once the cursor leaves the pressed point.
void VSgbMessageLayoutDialog::OnButtonDown(const wxPoint& point)
{
    if (!mEditable || !InCells(point))
        return;
    mTimer->Start(kTimerMilliseconds);
    mPressPoint = point;
    mDragging = false;
    mPressed = true;
    VMessageSignalAd* hit = SignalAt(point);
    if (hit != mSelectedSignal) {
        mSelectedSignal = hit;
        Invalidate();
    }
    // With the capture, moves and the release reach the grid even outside its window; without it a
    // button released elsewhere would leave the press active.
    if (mGridWindow && !mGridWindow->HasCapture())
        mGridWindow->CaptureMouse();
}

// Updates the tool tip whether or not a button is down, then follows a drag. The signal keeps its
// start bit meanwhile; only mDragCurrent changes, and DrawGrid shows the preview from it.
void VSgbMessageLayoutDialog::OnMouseMove(const wxPoint& point)
{
    static wxPoint previous(-1, -1); // one for all layout pages
    if (point == previous)
        return;
    previous = point;
    if (mGridWindow) {
        const VMessageSignalAd* under = InCells(point) ? SignalAt(point) : nullptr;
        // an empty tip would stay as an empty box: off a signal there is none
        if (!under)
            mGridWindow->UnsetToolTip();
        else if (const wxString tip = wxString::FromUTF8(under->GetSignalAd().GetDisplayName());
                 mGridWindow->GetToolTipText() != tip)
            mGridWindow->SetToolTip(tip);
    }
    if (!mPressed || !mSelectedSignal || !InCells(point))
        return;
    if (!mDragging) {
        if (point == mPressPoint)
            return;
        mDragging = true;
        if (mGridWindow)
            mGridWindow->SetCursor(wxCursor(wxCURSOR_SIZING));
        // The start is the cell of the press, not the present one, so a fast first movement across
        // several cells counts in full.
        mDragStart = mDragCurrent = LayoutIndexAt(mPressPoint);
    }
    const int e = LayoutIndexAt(point);
    // The new first index must not fall below 0. With first index 4 and a drag begun at 10, index
    // 6 is accepted (4 + 6 - 10 = 0) while 5 would give -1, and the preview stays where it was.
    if (e != mDragCurrent && mSelectedSignal->GetLinearStartBit() + e - mDragStart >= 0) {
        mDragCurrent = e;
        Invalidate();
    }
}

// Ends a press and, after a drag, moves the signal for good. The timer is stopped before the test
// for a press, so it cannot go on scrolling after the release.
void VSgbMessageLayoutDialog::OnButtonUp(const wxPoint& point)
{
    if (mTimer)
        mTimer->Stop();
    if (!mPressed)
        return;
    mPressed = false;
    if (mGridWindow) {
        if (mGridWindow->HasCapture())
            mGridWindow->ReleaseMouse();
        mGridWindow->SetCursor(wxNullCursor);
    }
    if (mSelectedSignal && mDragging) {
        const int first = mSelectedSignal->GetLinearStartBit();
        int d = LayoutIndexAt(point) - mDragStart;
        // A release outside the cells, or one that would put the signal before index 0, takes the
        // last place the preview showed.
        if (!InCells(point) || first + d < 0)
            d = mDragCurrent - mDragStart;
        // A drag that ends where it began leaves the page unmodified and asks no question about
        // the DLC.
        if (d != 0) {
            mSelectedSignal->SetLinearStartBit(first + d);
            SetModified(1);
            // The DLC comes first, since UpdateScrollBar computes the rows from it and from the
            // signal's new place.
            AdaptDlc();
            UpdateScrollBar();
        }
    }
    mDragging = false;
    Invalidate();
}

// Clearing the flags is enough to undo a drag, as the start bit is not written before OnButtonUp.
// When the capture has already been lost, HasCapture is false and nothing is released.
void VSgbMessageLayoutDialog::CancelDrag()
{
    if (mTimer)
        mTimer->Stop();
    const bool wasDragging = mDragging;
    mPressed = false;
    mDragging = false;
    if (mGridWindow) {
        if (mGridWindow->HasCapture())
            mGridWindow->ReleaseMouse();
        mGridWindow->SetCursor(wxNullCursor);
    }
    if (wasDragging)
        Invalidate();
}

void VSgbMessageLayoutDialog::OnTimerTick(const wxPoint& cursor)
{
    ++mTickCount;
    // The header row is as high as a byte row, so rowHeight is also the top of the first byte row.
    // The tick count is passed along for the rule to use and is not reset between presses.
    const int step = layout::AutoScrollStep(mTickCount, cursor.y, mGrid.rowHeight, mGrid.frame.bottom);
    if (step < 0)
        Scroll(0);
    else if (step > 0)
        Scroll(1);
}

void VSgbMessageLayoutDialog::OnToFront()
{
    MoveSelectedSignal(&layout::ToFrontFirsts);
}

void VSgbMessageLayoutDialog::OnToBack()
{
    MoveSelectedSignal(&layout::ToBackFirsts);
}

// Both buttons run through here and differ only in the function that computes the new first
// indices. It sees the shown signals alone, so those of other multiplex groups keep their places.
void VSgbMessageLayoutDialog::MoveSelectedSignal(
    std::optional<std::vector<int>> (*firstsAfterMove)(const std::vector<layout::Span>&, std::size_t))
{
    if (!mSelectedSignal)
        return;
    const std::vector<VMessageSignalAd*> shown = GetShownSignals();
    std::vector<layout::Span> spans;
    // The size of the list stands for not found. That happens when a signal stays selected while
    // another group is chosen in which it is not shown.
    std::size_t selected = shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        spans.push_back(SpanOf(*shown[i]));
        if (shown[i] == mSelectedSignal)
            selected = i;
    }
    if (selected == shown.size())
        return;
    const auto firsts = firstsAfterMove(spans, selected);
    // Without a result nothing has to move, so the page is not marked as modified.
    if (!firsts)
        return;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if ((*firsts)[i] != spans[i].first)
            shown[i]->SetLinearStartBit((*firsts)[i]);
    Finish(true);
}

// Works on the signals of all groups, unlike To Front and To Back. After a refusal or a cancel the
// page is neither marked as modified nor drawn again.
void VSgbMessageLayoutDialog::OnArrange()
{
    const ArrangeOutcome outcome
        = ArrangeSignals(*mAllSignals, mViewMessage->GetDatabase(), mViewMessage->GetData().GetName());
    if (outcome == ArrangeOutcome::Refused || outcome == ArrangeOutcome::Cancelled)
        return;
    Finish(true);
}

// Offers the database's signals that the message does not contain yet and that are not subsignals.
// A view and its candidate pointer are added together, so an index chosen in the dialog is valid
// for both vectors; views owns the objects and has to live until the loop is done.
void VSgbMessageLayoutDialog::OnAdd()
{
    VSgbDatabase& database = mViewMessage->GetDatabase();
    VSgbDatabaseDocument& document = mViewMessage->GetDocument();
    std::vector<std::unique_ptr<VSgbViewSignal>> views;
    std::vector<VSgbViewDataRoot*> candidates;
    for (VSignalAd* signal : database.GetSignalList()) {
        const bool mapped = std::any_of(mAllSignals->begin(), mAllSignals->end(),
            [signal](const VMessageSignalAd* ms) { return &ms->GetSignalAd() == signal; });
        if (mapped || database.IsSubsignal(*signal))
            continue;
        views.push_back(std::make_unique<VSgbViewSignal>(*signal, document, 30));
        candidates.push_back(views.back().get());
    }
    VSgbColumnTitles titles;
    if (!views.empty())
        views.front()->GetColumnTitles(titles, 10);
    const auto chosen = ChooseObjects(GetSafeWnd(), candidates, titles);
    if (!chosen)
        return;
    for (std::size_t index : *chosen) {
        VSignalAd& signal = views[index]->GetData();
        // The first test compared addresses, this one compares database IDs. The list grows inside
        // the loop, so a signal added by an earlier pass is found too.
        const bool present = std::any_of(mAllSignals->begin(), mAllSignals->end(), [&signal](const VMessageSignalAd* ms) {
            return *ms->GetSignalAd().GetDbID() == *signal.GetDbID();
        });
        if (present)
            continue;
        VMessageSignalAd* created = nullptr;
        database.CreateDataAdImp(mViewMessage->GetData(), signal, -1, created, mAllSignals, true);
        if (!created)
            continue;
        // The page holds its own reference to a signal in mAllSignals; OnRemove gives it back with
        // Release.
        created->AddRef();
        mAllSignals->push_back(created);
        mFixedSignals->push_back(created);
        // Moves on with each new signal, so the last one added ends up selected.
        mSelectedSignal = created;
    }
    Finish(true);
}

void VSgbMessageLayoutDialog::OnRemove()
{
    if (!mSelectedSignal)
        return;
    VMessageSignalAd* removed = mSelectedSignal;
    if (mExtended) {
        // A record and its signal are erased together. GetShownSignals and FillMultiplexorList
        // look up a record's key with at(), which throws when the second map lacks it.
        mRecords.erase(removed->GetSignalAd().GetDbID()->id);
        mRecordSignals.erase(removed->GetSignalAd().GetDbID()->id);
        FillMultiplexorList();
    }
    std::erase(*mFixedSignals, removed);
    for (VSgbMultiplexGroup& group : *mMultiplexGroups)
        if (&group == mCurrentGroup)
            std::erase(group.members, removed);
    mSelectedSignal = nullptr;
    if (const auto it = std::find(mAllSignals->begin(), mAllSignals->end(), removed); it != mAllSignals->end()) {
        mAllSignals->erase(it);
        // Release comes last because the signal can be destroyed by it; the ID is read and the
        // selection cleared before that.
        removed->Release();
    }
    Finish(true);
}

// Switches the setting itself and then lets DoDataExchange set the check box from it. Only the
// displayed numbers change, not the places of signals.
void VSgbMessageLayoutDialog::OnInverted()
{
    VSgbEditorSettings& settings = GetEditorAppSettings().Settings();
    settings.useInvertedLayoutIndexing = !settings.useInvertedLayoutIndexing;
    UpdateData(false);
    Invalidate();
}

// Reads just the first value table found for the signal. emplace keeps an existing entry, so the
// first description wins when a value occurs twice. The map is empty for a signal without a table.
std::map<long long, std::string> VSgbMessageLayoutDialog::ValueDescriptions(const VMessageSignalAd& signal) const
{
    std::map<long long, std::string> descriptions;
    VSgbDatabase& database = mViewMessage->GetDatabase();
    std::vector<VValueTableAd*> tables;
    database.CollectValueTablesOfKind(signal.GetSignalAd(), tables);
    if (tables.empty() || !tables.front())
        return descriptions;
    std::vector<VValueDescriptionAd*> values;
    database.CollectMatching(*tables.front(), values);
    for (const VValueDescriptionAd* value : values)
        descriptions.emplace(value->GetValue(), value->GetDescription());
    return descriptions;
}

// Entry 0 stands for no group and the groups follow in order, so group i is entry i + 1;
// SelectMultiplexGroup relies on this. A group without a multiplexor gets an empty name and no
// description.
void VSgbMessageLayoutDialog::FillMultiplexorCombo()
{
    mMultiplexorCombo->Enable(false);
    mMultiplexorCombo->Clear();
    mMultiplexorCombo->Append(wxString::FromUTF8(VResString(33411).str()));
    const int format = GetNumberFormat();
    for (const VSgbMultiplexGroup& group : *mMultiplexGroups) {
        std::string description;
        if (group.multiplexor) {
            const auto descriptions = ValueDescriptions(*group.multiplexor);
            if (const auto it = descriptions.find(group.value); it != descriptions.end())
                description = it->second;
        }
        const std::string name = group.multiplexor ? group.multiplexor->GetSignalAd().GetName() : std::string();
        mMultiplexorCombo->Append(wxString::FromUTF8(mux::GroupText(name, group.value, description, format)));
    }
    mMultiplexorCombo->SetSelection(0);
    mMultiplexorCombo->Enable(true);
}

// Entry 3 selects group 2 of the vector. Entry 0, the -1 of an empty selection and numbers past
// the end select no group, which leaves only the fixed signals on show.
void VSgbMessageLayoutDialog::SelectMultiplexGroup(int item)
{
    mCurrentGroup = item > 0 && static_cast<std::size_t>(item) <= mMultiplexGroups->size()
        ? &(*mMultiplexGroups)[static_cast<std::size_t>(item - 1)]
        : nullptr;
    if (mMultiplexorCombo && mMultiplexorCombo->GetSelection() != item)
        mMultiplexorCombo->SetSelection(item);
    UpdateLayout();
    Invalidate();
}

// Makes one record for each signal of the page that the database already knows, keyed by the
// signal's database ID. The multiplexing data come from the stored signal, whereas the start bit
// and the signal to draw come from the page's own copy, which may have been moved.
void VSgbMessageLayoutDialog::BuildRecords()
{
    VSgbDatabase& database = mViewMessage->GetDatabase();
    database.LinkMultiplexExt();
    std::map<int, VMessageSignalAd*> copies;
    for (VMessageSignalAd* signal : *mAllSignals)
        copies.emplace(signal->GetSignalAd().GetDbID()->id, signal);
    const auto workingCopy = [&copies](VMessageSignalAd& adapter) {
        const auto it = copies.find(adapter.GetSignalAd().GetDbID()->id);
        return it == copies.end() ? &adapter : it->second;
    };
    std::vector<int> order;
    for (VMessageSignalAd* signal : *mAllSignals) {
        const VMessageSignalAd* stored = database.FindSameMessageSignal(*signal);
        if (!stored)
            continue; // added during this opening
        const int key = signal->GetSignalAd().GetDbID()->id;
        // The first signal with an ID wins; a second would overwrite nothing but would appear
        // twice in order.
        if (mRecords.count(key))
            continue;
        mux::Record record;
        // Without extended multiplexing data the record keeps its defaults and has no ranges.
        if (VMultiplexExtAd* row = stored->GetMultiplexExtAd()) {
            record.multiplexorKey = row->GetMultiplexorAd().GetSignalAd().GetDbID()->id;
            std::vector<VValueRange> ranges;
            row->GetValueRanges(ranges);
            for (const VValueRange& range : ranges)
                record.switchedBy.push_back(mux::Range { range.first, range.second });
        }
        VMessageSignalAd* copy = workingCopy(const_cast<VMessageSignalAd&>(*stored));
        SgbAssert(copy != nullptr, "mMessageSignalAd", kLayoutSource, 1210);
        record.startBit = copy->GetStartBit();
        mRecords.emplace(key, record);
        mRecordSignals.emplace(key, copy);
        order.push_back(key);
    }
    // Needs the complete set of records, so it runs after the loop; order holds the keys in the
    // sequence of the signal list.
    mux::CollectMultiplexorRanges(mRecords, order);
}

// Gives -1 for a row outside the list. Callers test for this before they use at() on the records.
int VSgbMessageLayoutDialog::RecordKeyOfRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < mListKeys.size() ? mListKeys[static_cast<std::size_t>(row)] : -1;
}

// Called again after each changed value, as a choice can switch other multiplexors on or off.
// mListKeys is replaced along with the rows, so that row n of the control belongs to mListKeys[n].
void VSgbMessageLayoutDialog::FillMultiplexorList()
{
    if (!mMultiplexorList)
        return;
    mMultiplexorList->DeleteAllItems();
    mListKeys = mux::ShownMultiplexors(mRecords);
    const int format = GetNumberFormat();
    int row = 0;
    for (int key : mListKeys) {
        const VMessageSignalAd* signal = mRecordSignals.at(key);
        const int item = mMultiplexorList->InsertItem(row, signal->GetSignalAd().GetName());
        SgbAssert(item != -1, "itemIdx != -1", kLayoutSource, 1400);
        const std::string value = mux::ChoiceText(mRecords.at(key), ValueDescriptions(*signal), format);
        SgbAssert(mMultiplexorList->SetItemText(item, 1, value),
            "mExtMultiplexValuesCtrl.SetItemText( itemIdx, 1, valueText.c_str())", kLayoutSource, 1410);
        mMultiplexorList->SetItemData(item, key);
        ++row;
    }
    // the list's height follows its rows; the grid and scroll bar start 5 pixels below it
    const int height = (mListKeys.size() < 2 ? 4 : static_cast<int>(mListKeys.size()) + 3) * 15;
    wxWindow* page = GetSafeWnd();
    if (page && mGridWindow && mScrollBar) {
        const wxRect list = mMultiplexorList->GetRect();
        // None or one multiplexor gives 4 * 15 = 60 pixels, two give 75 and three give 90.
        mMultiplexorList->SetSize(list.x, list.y, list.width, height);
        const int gridTop = list.y + height + 5;
        const wxRect grid = mGridWindow->GetRect();
        // The bottom edge of the grid stays in place and its top moves. GetBottom is the last
        // pixel inside, hence the plus one: top 100 and bottom 299 make a height of 200. A list
        // longer than the space leaves a height of 0, not a negative one.
        const int bottom = grid.GetBottom();
        mGridWindow->SetSize(grid.x, gridTop, grid.width, std::max(0, bottom - gridTop + 1));
        const wxRect bar = mScrollBar->GetRect();
        mScrollBar->SetSize(bar.x, gridTop, bar.width, std::max(0, bottom - gridTop + 1));
    }
    UpdateLayout();
    Invalidate();
}

// No result means that the row has no record; the cell is then edited as free text.
std::optional<std::vector<std::string>> VSgbMessageLayoutDialog::OfferedValues(int row) const
{
    const int key = RecordKeyOfRow(row);
    if (key < 0)
        return std::nullopt;
    return mux::OfferedValueTexts(mRecords.at(key), ValueDescriptions(*mRecordSignals.at(key)), GetNumberFormat());
}

// Stores the entered value in the record, which decides through GetShownSignals which signals
// appear.
void VSgbMessageLayoutDialog::EndEditValue(int row, const std::string& text)
{
    const int key = RecordKeyOfRow(row);
    if (key < 0)
        return;
    const mux::Choice choice = mux::ReadChoiceText(text, GetNumberFormat());
    mux::Record& record = mRecords.at(key);
    record.chosenValue = choice.value;
    record.noMultiplexor = choice.noMultiplexor;
    FillMultiplexorList();
    // The refilled list can be shorter than before, so the row is selected again only if it still
    // exists.
    if (mMultiplexorList && row < mMultiplexorList->GetItemCount())
        mMultiplexorList->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateLayout();
    Invalidate();
}

// Looks up by the address of the signal, the same key that DrawGrid hands to Assign. A signal that
// has not been drawn yet has no number.
std::optional<int> VSgbMessageLayoutDialog::ColourNumberOf(const VMessageSignalAd* signal) const
{
    return mColours.Find(&signal->GetSignalAd());
}

// Paints in layers, where the order decides what stays visible: background, rows within the DLC,
// headers, lines, numbers of the cells, signals and last the drag preview. Sizes come from mGrid,
// so UpdateLayout must have run after the latest change.
void VSgbMessageLayoutDialog::DrawGrid(wxDC& dc)
{
    const layout::Grid& g = mGrid;
    const int left = g.frame.left;
    const int top = g.frame.top;
    const int H = g.rowHeight;
    const int W = g.columnWidth;
    const int R = g.rowHeight;
    const int C = g.columnWidth;
    const int V = g.visibleRows;
    const bool inverted = GetUseInvertedLayoutIndexing();
    const wxColour grey132 = rgb(132, 132, 132);
    const wxColour grey222 = rgb(222, 222, 222);
    const wxColour red = rgb(255, 0, 0);
    const wxFont font(wxFontInfo(wxSize(0, 14)).FaceName("Arial").Weight(500));
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);

    fillRect(dc, toWx(g.frame), greyBackground());
    // A window too small for a row or column shows the plain background.
    if (V <= 0 || R <= 0 || C <= 0)
        return;
    fillRect(dc, wxRect(left + W, top + H, 8 * C + 1, V * R + 1), grey222);
    // Rows inside the DLC are white, those after it grey. With a DLC of 8, scrolled down by 3 and
    // 8 rows visible, the first 5 are white; scrolled past the DLC the count is held at 0.
    const int withinDlc = std::clamp(*mDlc - mScrollPos, 0, V);
    if (withinDlc > 0)
        fillRect(dc, wxRect(left + W, top + H, 8 * C + 1, withinDlc * R + 1), *wxWHITE);

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    draw3dRect(dc, left + 1, top + 1, W - 1, H - 1, *wxWHITE, grey132);
    const wxPen gridPen(greyBackground());
    dc.SetPen(gridPen);
    dc.DrawLine(left, top, g.frame.right, top);
    for (int m = 0; m < V; ++m) {
        const int y = top + H + m * R;
        dc.SetPen(gridPen);
        dc.DrawLine(left, y, left + W + 8 * C, y);
        draw3dRect(dc, left + 1, y + 1, W - 1, R - 1, *wxWHITE, greyBackground());
        const int byte = mScrollPos + m;
        // The numbers of bytes beyond the DLC are red.
        dc.SetTextForeground(byte < *mDlc ? *wxBLACK : red);
        dc.DrawText(std::to_string(byte), left + W - 6 * digitsOf(byte) - 5, y + H / 2 - 6);
    }
    dc.SetPen(gridPen);
    dc.DrawLine(left, top + H + 8 * R, left + W + 8 * C, top + H + 8 * R);
    dc.DrawLine(left, top, left, top + H + V * R);
    dc.SetTextForeground(*wxBLACK);
    for (int c = 0; c <= 8; ++c) {
        const int x = left + W + c * C;
        dc.SetPen(gridPen);
        dc.DrawLine(x, top, x, top + H + V * R);
        if (c < 8) {
            draw3dRect(dc, x + 1, top + 1, C - 1, H - 1, *wxWHITE, grey132);
            dc.DrawText(std::to_string(inverted ? c : 7 - c), x + W / 2 - 6, top + H / 2 - 6);
        }
    }
    // the bit numbers of the cells
    dc.SetTextForeground(grey132);
    for (int i = 0; i < V; ++i)
        for (int c = 0; c < 8; ++c) {
            // Row 2, column 1 shows 22 in normal counting (16 + 7 - 1) and 17 in inverted counting
            // (16 + 1).
            const int number = inverted ? (mScrollPos + i) * 8 + c : (mScrollPos + i) * 8 + 7 - c;
            const int cellRight = left + W + (c + 1) * C;
            const int cellBottom = top + H + (i + 1) * R;
            const wxRect clip(cellRight - 6 * digitsOf(number), cellBottom - 14, C - 3, R - 1);
            drawClipped(dc, std::to_string(number), clip, clip.x, clip.y);
        }

    const std::vector<VMessageSignalAd*> shown = GetShownSignals();
    std::vector<const void*> keys;
    for (const VMessageSignalAd* signal : shown)
        keys.push_back(&signal->GetSignalAd());
    // Returns one number per signal in the order of shown. The dragged signal is included although
    // it is skipped below, so that numbers[s] fits shown[s] and its colour is kept.
    const std::vector<int> numbers = mColours.Assign(keys);
    const wxPen linePen(grey132);
    // Where signals overlap, the later one replaces the entry just as it covers the cell, so the
    // preview inverts the colour that is seen.
    std::map<int, wxColour> cellFills; // bit number: the fill drawn last
    for (std::size_t s = 0; s < shown.size(); ++s) {
        const VMessageSignalAd* signal = shown[s];
        // The dragged signal is left out at its old place; only the preview stands for it.
        if (mDragging && signal == mSelectedSignal)
            continue;
        const layout::Span span = SpanOf(*signal);
        const int length = span.Length();
        const std::string name = signal->GetSignalAd().GetName();
        struct Cell
        {
            int k;
            int b;
            int r;
            wxRect rect;
        };
        std::vector<Cell> cells;
        wxRect nameRect;
        for (int k = span.first; k <= span.last; ++k) {
            const int b = layout::BitOfIndex(k, span.motorola);
            // Cells scrolled out of view are skipped one by one, so a long signal is still drawn
            // in the rows that are visible.
            const int r = b / 8 - mScrollPos;
            if (r < 0 || r >= V)
                continue;
            const wxRect cell(left + W + layout::ColumnOfBit(b) * C + 1, top + H + r * R + 1, C - 1, R - 1);
            // Motorola signals enter a row at bit 7 on the left, Intel ones at bit 0 on the right.
            // The name's rectangle starts anew there, so it ends up in the last visible row: an
            // Intel signal from 4 to 11 has its name at the leftmost cell of bits 8 to 11.
            const bool rowStart = span.motorola ? b % 8 == 7 : b % 8 == 0;
            nameRect = (rowStart || nameRect.IsEmpty()) ? cell : nameRect.Union(cell);
            cells.push_back(Cell { k, b, r, cell });
        }
        if (!cells.empty()) {
            // Only the corner of the joined cells is kept; the size now follows the text, so a
            // long name may reach past the signal's cells.
            nameRect.Offset(1, -2);
            nameRect.width = dc.GetTextExtent(wxString::FromUTF8(name)).x + 10;
            nameRect.height = 15;
        }
        const layout::Rgb fill = layout::SignalColour(numbers[s]);
        const wxColour fillColour = rgb(fill.red, fill.green, fill.blue);
        // The distance of the line from the cell's bottom and the length of an arrow head, both
        // smaller in rows under 20 pixels.
        const int o = R < 20 ? 3 : 5;
        const int a = R < 20 ? 6 : 9;
        const int msb = layout::MsbIndex(span);
        const int lsb = layout::LsbIndex(span);
        for (const Cell& cell : cells) {
            fillRect(dc, cell.rect, fillColour);
            cellFills[cell.b] = fillColour;
            // The selected signal keeps its colour below a red strip of at most 14 pixels.
            if (signal == mSelectedSignal)
                fillRect(dc, wxRect(cell.rect.x, cell.rect.y, cell.rect.width, std::min(14, cell.rect.height)), red);
            // Mirrors the number within its byte: bit 10 is shown as 8 + 7 - 2 = 13.
            const int label = inverted ? (cell.b / 8) * 8 + 7 - cell.b % 8 : cell.b;
            const int digits = digitsOf(label);
            const wxRect labelRect(
                left + W + (8 - cell.b % 8) * C - 6 * digits, top + H + (cell.r + 1) * R - 17 + (R < 20 ? 2 : 0), C - 3, 15);
            // A number that would run into the signal's name is left out.
            if (!labelRect.Intersects(nameRect)) {
                dc.SetTextForeground(*wxBLACK);
                drawClipped(dc, std::to_string(label), labelRect, labelRect.x, labelRect.y);
            }
            const int y = top + H + (cell.r + 1) * R - o;
            const int x0 = left + W + layout::ColumnOfBit(cell.b) * C;
            const int x1 = x0 + C;
            dc.SetPen(linePen);
            // The line stops short of the right edge in the least significant cell, where the
            // arrow head takes up that space.
            dc.DrawLine(x0, y, cell.k == lsb ? x1 - a : x1, y);
            const int column = layout::ColumnOfBit(cell.b);
            // Heads stand at the ends of the signal and where it goes on in another row, and they
            // point left, towards the higher bits. Red marks a true end, white a break between
            // rows.
            if (column == 0 || cell.k == msb) {
                // The text needs a row at least 31 pixels high, and a signal of one bit has no
                // ends to tell apart.
                if (cell.k == msb && R - 1 >= 30 && length > 1) {
                    dc.SetTextForeground(*wxBLACK);
                    drawClipped(dc, "msb", cell.rect, cell.rect.x + a + 2, cell.rect.y + R - o - 14);
                }
                const wxPoint head[3] = { wxPoint(x0 + a, y - 2), wxPoint(x0, y), wxPoint(x0 + a, y + 2) };
                dc.SetPen(linePen);
                dc.SetBrush(wxBrush(cell.k == msb ? red : *wxWHITE));
                dc.DrawPolygon(3, head);
            }
            if (column == 7 || cell.k == lsb) {
                if (cell.k == lsb && R - 1 >= 30 && length > 1) {
                    dc.SetTextForeground(*wxBLACK);
                    drawClipped(dc, "lsb", cell.rect, cell.rect.x + 2, cell.rect.y + R - o - 14);
                }
                const wxPoint head[3] = { wxPoint(x1, y - 2), wxPoint(x1 - a, y), wxPoint(x1, y + 2) };
                dc.SetPen(linePen);
                dc.SetBrush(wxBrush(cell.k == lsb ? red : *wxWHITE));
                dc.DrawPolygon(3, head);
            }
        }
        if (!cells.empty() && nameRect.x > 10) {
            // The name is drawn after the last cell, otherwise the fill of a following cell would
            // cover it.
            dc.SetTextForeground(*wxBLACK);
            drawClipped(dc, name, nameRect, nameRect.x, nameRect.y);
        }
    }
    // the drag preview: the cells of the new place in the inverse of what they show
    if (mDragging && mSelectedSignal) {
        const layout::Span span = SpanOf(*mSelectedSignal);
        const int d = mDragCurrent - mDragStart;
        for (int k = span.first + d; k <= span.last + d; ++k) {
            const int bit = layout::BitOfIndex(k, span.motorola);
            const int row = bit / 8 - mScrollPos;
            // A negative k needs its own test: division truncates towards zero, so -1 / 8 is 0 and
            // would pass as row 0.
            if (k < 0 || row < 0 || row >= V)
                continue;
            const auto filled = cellFills.find(bit);
            // A cell without a signal has the colour of its row. White turns into black, and grey
            // 222 into 33.
            const wxColour base = filled != cellFills.end() ? filled->second : (bit / 8 < *mDlc ? *wxWHITE : grey222);
            const wxColour inverse(255 - base.Red(), 255 - base.Green(), 255 - base.Blue());
            fillRect(dc, toWx(g.CellRect(k, span.motorola, mScrollPos)), inverse);
        }
    }
}

} // namespace editor
