/*
 * Shows a packet's sub-signals as an 8 by 8 grid and lets the user select, drag, reorder, add and
 * remove them. The area window passes painting and mouse events to the page; SetAreaSize works out
 * the geometry that both painting and hit testing use, so it has to run before either. A press
 * selects, moves shift a preview, and the release writes the new offset. Edits act directly on the
 * list handed in, and its entries are matched by index with the results of the packet layout
 * functions.
 */
#include "editor/sigsheet/packet_layout_page.h"
#include "editor/gui/dialog_units.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/sigsheet/internal/subsignal_choice.h"
#include "editor/sigsheet/packet_layout.h"
#include "editor/viewdata/signal_views.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>

namespace editor {

namespace {

constexpr char kLayoutSource[] = "Dialogs\\SgbPacketSignalLayoutDialog";

const wxColour kLayoutWhite(255, 255, 255);
const wxColour kLayoutGrey(132, 132, 132);
const wxColour kLayoutLightGrey(198, 198, 198);
const wxColour kLayoutPaleGrey(222, 222, 222);
const wxColour kLayoutRed(255, 0, 0);
const wxColour kLayoutBlack(0, 0, 0);

// the sub-signal colours as 0x00BBGGRR
const unsigned kMemberColours[22] = { 0xC48442, 0x84C4FF, 0x84FF42, 0xC484FF, 0x42FF84, 0x42C484, 0x4284FF, 0x8442C4,
    0x84FFC4, 0xFFC442, 0x42C4FF, 0x84C442, 0xC4FF84, 0x4284C4, 0xFF8442, 0xC4FF42, 0x42FFC4, 0xFF4284, 0xFF84C4,
    0xC442FF, 0xFFC484, 0xC44284 };

// The lowest byte is red. The unsigned remainder keeps the index inside the table, so index 22
// gets the first colour again.
wxColour memberColour(int index)
{
    const unsigned value = kMemberColours[static_cast<unsigned>(index) % 22u];
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

wxPoint layoutAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize layoutSize(int width, int height)
{
    return DialogSize(width, height);
}

// the frame around the grid lies inside the area window
constexpr int kLayoutMargin = 2;

// wxDC leaves out a line's end point, so the last two lines reach one pixel further than the first
// two; the top right and bottom left corners thus take the bottomRight colour.
void draw3dRect(wxDC& dc, int x, int y, int width, int height, const wxColour& topLeft, const wxColour& bottomRight)
{
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(x, y, x + width - 1, y);
    dc.DrawLine(x, y, x, y + height - 1);
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(x + width - 1, y, x + width - 1, y + height);
    dc.DrawLine(x, y + height - 1, x + width, y + height - 1);
}

void drawClippedText(wxDC& dc, const std::string& text, const wxRect& clip, const wxColour& colour)
{
    // In a small area a caller's width such as CW - 3 can be zero or negative; nothing is drawn
    // then.
    if (clip.width <= 0 || clip.height <= 0)
        return;
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetClippingRegion(clip);
    dc.DrawText(text, clip.x, clip.y);
    // wxDC intersects a new clipping region with the one still set, so leaving this one in place
    // would cut the next text too.
    dc.DestroyClippingRegion();
}

int memberFirst(const VSignalSubsignalAd& member)
{
    return member.GetBitOffset();
}

// Inclusive: offset 8 with 4 bits ends at 11.
int memberLastPosition(const VSignalSubsignalAd& member)
{
    return member.GetBitOffset() + member.GetSignalAd().GetBitsize() - 1;
}

/// The drawing area: paints through the page and hands the mouse to it.
class VPacketLayoutArea : public wxWindow
{
public:
    VPacketLayoutArea(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
        std::function<void(wxDC&)> paint, std::function<void(wxMouseEvent&)> mouse)
        : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE)
        , mPaint(std::move(paint))
        , mMouse(std::move(mouse))
    {
        // wxBufferedPaintDC needs this background style. The area isn't erased beforehand, so the
        // paint callback has to fill it completely.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxBufferedPaintDC dc(this);
            mPaint(dc);
        });
        for (const auto& type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION })
            Bind(type, [this](wxMouseEvent& event) { mMouse(event); });
        // wxWidgets asserts when a window loses a mouse capture without handling this event, so
        // the handler has to stay although it is empty.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) { });
    }

private:
    std::function<void(wxDC&)> mPaint;
    std::function<void(wxMouseEvent&)> mMouse;
};

} // namespace

// Asks the view once whether it can be modified; a later change of that answer doesn't reach the
// page. The view, the list and the packet flag are kept as pointers and have to outlive the page's
// use of them.
VSgbPacketSignalLayoutDialog::VSgbPacketSignalLayoutDialog(VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket)
    : VSgbPropertyPage(kTemplateId)
    , mView(&view)
    , mSubsignals(subsignals)
    , mIsPacket(isPacket)
    , mEditable(view.CheckModifiable(-1).Type() == 0)
{
    Construct();
}

// The caller decides about editing here; the view isn't asked.
VSgbPacketSignalLayoutDialog::VSgbPacketSignalLayoutDialog(
    VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mView(&view)
    , mSubsignals(subsignals)
    , mIsPacket(isPacket)
    , mEditable(editable)
{
    Construct();
}

VSgbPacketSignalLayoutDialog::~VSgbPacketSignalLayoutDialog() = default;

void VSgbPacketSignalLayoutDialog::Construct()
{
    SetCaption("Layout");
    AddControl(kArea, kSizeX | kSizeY);
    for (int id : { kToFront, kToBack, kAdd, kRemove, kBitIndexGroup, kInverted })
        AddControl(static_cast<unsigned>(id), kMoveY);
}

void VSgbPacketSignalLayoutDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    // A paint renders the whole image and copies it to the window, so the drag preview, which is
    // made on the pixels, arrives together with the grid.
    mArea = new VPacketLayoutArea(
        page, kArea, layoutAt(7, 7), layoutSize(201, 86), [this](wxDC& dc) { dc.DrawBitmap(wxBitmap(Render()), 0, 0); },
        [this](wxMouseEvent& event) {
            if (event.LeftDown())
                OnPress(event.GetX(), event.GetY());
            else if (event.LeftUp())
                OnRelease(event.GetX(), event.GetY());
            else if (event.Dragging() || event.Moving())
                OnMove(event.GetX(), event.GetY());
        });
    // The geometry is renewed before the refresh, or the grid would be drawn with the old cell
    // sizes. Skip leaves the event to other handlers as well.
    mArea->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        SetAreaSize(event.GetSize().x, event.GetSize().y);
        mArea->Refresh();
    });
    new wxButton(page, kToFront, "To &Front", layoutAt(7, 101), layoutSize(45, 14));
    new wxButton(page, kToBack, "To &Back", layoutAt(55, 101), layoutSize(45, 14));
    new wxButton(page, kAdd, "&Add...", layoutAt(103, 101), layoutSize(45, 14));
    new wxButton(page, kRemove, "&Remove", layoutAt(151, 101), layoutSize(45, 14));
    new wxStaticBox(page, kBitIndexGroup, "Bit index", layoutAt(200, 95), layoutSize(66, 24));
    new wxCheckBox(page, kInverted, "&Inverted", layoutAt(204, 104), layoutSize(58, 10));
    // Button events travel up from the buttons to the page, so one handler serves all four; other
    // ids are passed on.
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kToFront:
            OnToFront();
            break;
        case kToBack:
            OnToBack();
            break;
        case kAdd:
            OnAdd();
            break;
        case kRemove:
            OnRemove();
            break;
        default:
            event.Skip();
        }
    });
    page->FindWindow(kInverted)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnInverted(); });
    // The area got its first size before the size handler was bound, so the geometry is set here
    // once directly.
    SetAreaSize(mArea->GetClientSize().x, mArea->GetClientSize().y);
}

bool VSgbPacketSignalLayoutDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    // Opening the page isn't an edit, so the modified state starts at 0.
    SetModified(0);
    UpdateButtons();
    return true;
}

bool VSgbPacketSignalLayoutDialog::OnSetActive()
{
    // The packet flag is read through a pointer and may have changed while another page was
    // active.
    UpdateButtons();
    return VSgbPropertyPage::OnSetActive();
}

void VSgbPacketSignalLayoutDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // Nothing is collected on saving: edits are already in the list, and OnInverted writes the
    // setting at once.
    if (pDX->m_bSaveAndValidate || !GetSafeWnd())
        return;
    if (auto* box = dynamic_cast<wxCheckBox*>(GetSafeWnd()->FindWindow(kInverted)))
        box->SetValue(GetUseInvertedLayoutIndexing());
}

// Combines the right to edit, fixed at construction, with the current packet flag; without a flag
// the page isn't editable.
bool VSgbPacketSignalLayoutDialog::IsEditableNow() const
{
    return mEditable && mIsPacket && *mIsPacket;
}

// The buttons don't depend on a selection, as the handlers that need one return without it. The
// area isn't disabled here, which is why OnPress asks IsEditableNow itself.
void VSgbPacketSignalLayoutDialog::UpdateButtons()
{
    if (!GetSafeWnd())
        return;
    const bool on = IsEditableNow();
    for (int id : { kAdd, kRemove, kToFront, kToBack, kInverted })
        GetSafeWnd()->FindWindow(id)->Enable(on);
}

// Divides each direction into nine parts, one header and eight cells. The pixels lost in rounding
// go to the header, so the cells are equal and the grid ends at the area's edge: a height of 200
// leaves 196, which gives rows of 21 and a header of 196 - 168 = 28.
void VSgbPacketSignalLayoutDialog::SetAreaSize(int width, int height)
{
    mAreaWidth = width - 2 * kLayoutMargin;
    mAreaHeight = height - 2 * kLayoutMargin;
    mRowHeight = mAreaHeight / 9;
    mColumnWidth = mAreaWidth / 9;
    mHeaderHeight = mAreaHeight - 8 * mRowHeight;
    mHeaderWidth = mAreaWidth - 8 * mColumnWidth;
}

wxPoint VSgbPacketSignalLayoutDialog::CellCentre(int row, int column) const
{
    return wxPoint(kLayoutMargin + mHeaderWidth + column * mColumnWidth + mColumnWidth / 2,
        kLayoutMargin + mHeaderHeight + row * mRowHeight + mRowHeight / 2);
}

// The right and bottom edges are excluded. The mouse handlers check this before they ask for a
// cell, because CellIndexAt doesn't: a point just left of the grid would round to column 0, and
// one to the right would count as a cell of the next row.
bool VSgbPacketSignalLayoutDialog::InBitRect(int x, int y) const
{
    const int left = kLayoutMargin + mHeaderWidth;
    const int top = kLayoutMargin + mHeaderHeight;
    return x >= left && y >= top && x < kLayoutMargin + mAreaWidth && y < kLayoutMargin + mAreaHeight;
}

int VSgbPacketSignalLayoutDialog::CellIndexAt(int x, int y) const
{
    // An area too small for nine parts has cells of size 0, by which the line below would divide.
    if (mColumnWidth <= 0 || mRowHeight <= 0)
        return 0;
    return (x - kLayoutMargin - mHeaderWidth) / mColumnWidth + ((y - kLayoutMargin - mHeaderHeight) / mRowHeight) * 8;
}

// One cell means different positions in the two byte orders, so a result can be compared with
// positions taken for the same member, as the drag does with its anchor.
int VSgbPacketSignalLayoutDialog::PositionUnder(const VSignalSubsignalAd& member, int x, int y) const
{
    return LayoutPositionAt(CellIndexAt(x, y), member.GetSignalAd().GetByteOrder());
}

void VSgbPacketSignalLayoutDialog::Repaint()
{
    if (mArea)
        mArea->Refresh();
}

void VSgbPacketSignalLayoutDialog::OnPress(int x, int y)
{
    if (!IsEditableNow() || !InBitRect(x, y))
        return;
    mPressX = x;
    mPressY = y;
    mDragging = false;
    // The hit index is applied to the list itself, so PacketMembersOf has to give one entry per
    // sub-signal in list order.
    const std::vector<VPacketMember> members = sigsheet::PacketMembersOf(*mSubsignals);
    const int hit = LayoutHit(members, CellIndexAt(x, y));
    // A press on a free cell clears the selection.
    VSignalSubsignalAd* selected = hit < 0 ? nullptr : (*mSubsignals)[static_cast<std::size_t>(hit)];
    if (selected != mSelection) {
        mSelection = selected;
        Repaint();
    }
    // With the mouse captured, the release arrives even when the pointer has left the area.
    // mCaptured is set whether or not a member was hit, so OnMove tests the selection as well.
    if (mArea && !mArea->HasCapture())
        mArea->CaptureMouse();
    mCaptured = true;
}

void VSgbPacketSignalLayoutDialog::OnMove(int x, int y)
{
    if (!mCaptured || !mSelection || !InBitRect(x, y))
        return;
    if (!mDragging) {
        // A motion event without a change of place doesn't start a drag, so a plain click leaves
        // the offset alone.
        if (x == mPressX && y == mPressY)
            return;
        mDragging = true;
        if (mArea)
            mArea->SetCursor(wxCursor(wxCURSOR_HAND));
        // Anchor and drag position start equal, which is a shift of 0. The member keeps its offset
        // until OnRelease.
        mDragAnchor = mDragPosition = PositionUnder(*mSelection, x, y);
    }
    VPacketMember member;
    member.offset = mSelection->GetBitOffset();
    member.length = mSelection->GetSignalAd().GetBitsize();
    member.byteOrder = mSelection->GetSignalAd().GetByteOrder();
    // A refused step returns the old drag position, so the preview stops at the packet's ends and
    // nothing is repainted while the pointer stays over one cell.
    const int step = LayoutDragStep(member, mDragAnchor, mDragPosition, PositionUnder(*mSelection, x, y));
    if (step != mDragPosition) {
        mDragPosition = step;
        Repaint();
    }
}

void VSgbPacketSignalLayoutDialog::OnRelease(int x, int y)
{
    if (!mCaptured)
        return;
    mCaptured = false;
    if (mArea) {
        if (mArea->HasCapture())
            mArea->ReleaseMouse();
        mArea->SetCursor(wxNullCursor);
    }
    if (mSelection && mDragging) {
        const int first = memberFirst(*mSelection);
        const int last = memberLastPosition(*mSelection);
        // Both positions are in the member's own order, so their difference adds straight to the
        // offset: a member at 8..15 grabbed at 10 and dropped at 18 moves to 16.
        int delta = InBitRect(x, y) ? PositionUnder(*mSelection, x, y) - mDragAnchor : 0;
        // A drop outside the grid or beyond the packet's ends uses the last accepted step, which
        // is the place the preview shows.
        if (!InBitRect(x, y) || first + delta < 0 || last + delta > kPacketBits - 1)
            delta = mDragPosition - mDragAnchor;
        if (delta != 0) {
            mSelection->SetBitOffset(first + delta);
            SetModified(1);
        }
    }
    // Cleared before the repaint, since Paint leaves out the selected member while a drag is on.
    mDragging = false;
    Repaint();
}

void VSgbPacketSignalLayoutDialog::OnToFront()
{
    MoveSelection(&LayoutMoveToFront);
}

void VSgbPacketSignalLayoutDialog::OnToBack()
{
    MoveSelection(&LayoutMoveToBack);
}

// Shared by both moves, which differ in the function passed; that function works on a snapshot and
// returns one offset per list entry.
void VSgbPacketSignalLayoutDialog::MoveSelection(
    std::vector<int> (*offsetsAfterMove)(const std::vector<VPacketMember>&, std::size_t))
{
    if (!mSelection)
        return;
    // Adding and removing can shift the entries, so the index is looked up anew from the pointer.
    const auto at = std::find(mSubsignals->begin(), mSubsignals->end(), mSelection);
    if (at == mSubsignals->end())
        return;
    const std::vector<VPacketMember> members = sigsheet::PacketMembersOf(*mSubsignals);
    const std::vector<int> offsets = offsetsAfterMove(members, static_cast<std::size_t>(at - mSubsignals->begin()));
    // Just the offsets that differ are written, so a move without a neighbour on that side leaves
    // the page unmodified.
    bool moved = false;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] != members[i].offset) {
            (*mSubsignals)[i]->SetBitOffset(offsets[i]);
            moved = true;
        }
    if (moved) {
        SetModified(1);
        Repaint();
    }
}

void VSgbPacketSignalLayoutDialog::OnRemove()
{
    if (!mSelection)
        return;
    const auto at = std::find(mSubsignals->begin(), mSubsignals->end(), mSelection);
    if (at != mSubsignals->end()) {
        // The entry leaves the list before it is released, and the selection is cleared before the
        // repaint, so that painting meets no released entry.
        mSubsignals->erase(at);
        mSelection->Release();
    }
    mSelection = nullptr;
    SetModified(1);
    Repaint();
}

void VSgbPacketSignalLayoutDialog::OnAdd()
{
    if (sigsheet::ChooseSubsignals(GetSafeWnd(), *mView, *mSubsignals)) {
        SetModified(1);
        Repaint();
    }
}

void VSgbPacketSignalLayoutDialog::OnInverted()
{
    // Flips an editor setting and not the signal's data, so the page isn't marked modified.
    // UpdateData then sets the check box from the setting through DoDataExchange.
    bool& inverted = GetEditorAppSettings().Settings().useInvertedLayoutIndexing;
    inverted = !inverted;
    UpdateData(false);
    Repaint();
}

wxImage VSgbPacketSignalLayoutDialog::Render()
{
    const int width = mAreaWidth + 2 * kLayoutMargin;
    const int height = mAreaHeight + 2 * kLayoutMargin;
    // A bitmap needs at least one pixel each way, even when the area has no size.
    wxBitmap bitmap(std::max(width, 1), std::max(height, 1), 24);
    {
        // The inner block ends the drawing context, which lets go of the bitmap before it is
        // converted.
        wxMemoryDC dc(bitmap);
        Paint(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    // The cells a dragged member would cover at the drop are shown inverted. Done on the pixels:
    // the toolkit's drawing contexts do not all carry out an inverting raster operation.
    if (mDragging && mSelection) {
        const int order = mSelection->GetSignalAd().GetByteOrder();
        const wxRect bounds(0, 0, image.GetWidth(), image.GetHeight());
        unsigned char* pixels = image.GetData();
        // An Intel member at 8..11 grabbed at 9, with the drag at 17, covers 16..19: row 2,
        // columns 7 down to 4.
        for (int p = mDragPosition + memberFirst(*mSelection) - mDragAnchor;
             p <= mDragPosition + memberLastPosition(*mSelection) - mDragAnchor; ++p) {
            const auto cell = LayoutCellOf(p, order);
            // Cut to the image, because the loops below write into the pixel buffer without
            // further bounds checks.
            const wxRect rect = wxRect(kLayoutMargin + mHeaderWidth + cell.second * mColumnWidth,
                kLayoutMargin + mHeaderHeight + cell.first * mRowHeight, mColumnWidth, mRowHeight)
                                    .Intersect(bounds);
            for (int y = rect.GetTop(); y < rect.GetTop() + rect.GetHeight(); ++y)
                for (int x = rect.GetLeft(); x < rect.GetLeft() + rect.GetWidth(); ++x)
                    for (int k = 0; k < 3; ++k) {
                        unsigned char& value = pixels[(static_cast<std::size_t>(y) * image.GetWidth() + x) * 3 + k];
                        value = static_cast<unsigned char>(255 - value);
                    }
        }
    }
    return image;
}

// Paints from back to front: background and frames, grid lines, headers and bit numbers, then the
// members over them. Cell contents start one pixel inside the cell so that the grid lines stay
// visible.
void VSgbPacketSignalLayoutDialog::Paint(wxDC& dc)
{
    const int L = kLayoutMargin;
    const int T = kLayoutMargin;
    const int RH = mRowHeight;
    const int CW = mColumnWidth;
    const int HH = mHeaderHeight;
    const int HW = mHeaderWidth;
    const bool inverted = GetUseInvertedLayoutIndexing();
    dc.SetBackground(wxBrush(kLayoutLightGrey));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kLayoutLightGrey));
    dc.DrawRectangle(L, T, mAreaWidth, mAreaHeight);
    dc.SetBrush(wxBrush(kLayoutWhite));
    dc.DrawRectangle(L + HW, T + HH, 8 * CW, 8 * RH);
    draw3dRect(dc, L - 2, T - 2, HW + 8 * CW + 4, HH + 8 * RH + 4, kLayoutGrey, kLayoutWhite);
    draw3dRect(dc, L - 1, T - 1, HW + 8 * CW + 2, HH + 8 * RH + 2, kLayoutBlack, kLayoutPaleGrey);
    draw3dRect(dc, L + 1, T + 1, HW - 1, HH - 1, kLayoutWhite, kLayoutGrey);
    for (int r = 0; r < 8; ++r)
        draw3dRect(dc, L + 1, T + HH + r * RH + 1, HW - 1, RH - 1, kLayoutWhite, kLayoutGrey);
    for (int c = 0; c < 8; ++c)
        draw3dRect(dc, L + HW + c * CW + 1, T + 1, CW - 1, HH - 1, kLayoutWhite, kLayoutGrey);
    const int bottom = T + HH + 8 * RH;
    dc.SetPen(wxPen(kLayoutLightGrey));
    dc.DrawLine(L, T, L + HW + 8 * CW, T);
    for (int r = 0; r < 8; ++r)
        dc.DrawLine(L, T + HH + r * RH, L + HW + 8 * CW, T + HH + r * RH);
    dc.DrawLine(L, bottom, L + HW + 8 * CW, bottom);
    dc.DrawLine(L, T, L, bottom);
    for (int c = 0; c <= 8; ++c)
        dc.DrawLine(L + HW + c * CW, T, L + HW + c * CW, bottom);

    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 14)).FaceName("Arial").Weight(500)));
    for (int r = 0; r < 8; ++r) {
        const std::string label = std::to_string(r);
        // Right-aligned by reckoning 6 pixels for a digit.
        const int x = L + HW - 6 * static_cast<int>(label.size()) - 5;
        const int y = T + HH + r * RH + HH / 2 - 8;
        drawClippedText(dc, label, wxRect(x, y, HW, RH), kLayoutBlack);
    }
    for (int c = 0; c < 8; ++c) {
        const std::string label = std::to_string(inverted ? c : 7 - c);
        drawClippedText(dc, label, wxRect(L + HW + c * CW + HW / 2 - 6, T + HH / 2 - 6, CW, HH), kLayoutBlack);
    }
    auto cellLabel = [&](int row, int column) {
        const std::string label = std::to_string(LayoutCellLabel(row, column, inverted));
        const int right = L + HW + (column + 1) * CW;
        drawClippedText(dc, label,
            wxRect(right - 6 * static_cast<int>(label.size()), T + HH + row * RH + 1, CW - 3, RH - 1), kLayoutGrey);
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cellLabel(r, c);

    // Sorted as a copy, because the hit test and the moves index into the list's own order. Where
    // members overlap, the one with the greater offset is painted later and covers the other.
    std::vector<VSignalSubsignalAd*> sorted = *mSubsignals;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const VSignalSubsignalAd* a, const VSignalSubsignalAd* b) { return a->GetBitOffset() < b->GetBitOffset(); });
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        VSignalSubsignalAd* member = sorted[k];
        SgbAssert(member != nullptr, "signalSubsignal", kLayoutSource, 420);
        // The dragged member's old cells look free meanwhile; Render marks the new place.
        if (member == mSelection && mDragging)
            continue;
        const VSignalAd* signal = &member->GetSignalAd();
        auto colour = mColours.find(signal);
        // A signal keeps the colour index from its first painting, so colours don't jump when a
        // move changes the order by offset.
        if (colour == mColours.end())
            colour = mColours.emplace(signal, static_cast<int>(k)).first;
        PaintMember(dc, *member, colour->second, member == mSelection);
    }
}

// Walks the positions in order, which runs right to left within a row for Intel and left to right
// for Motorola, and joins the cells of one row into a segment that carries the signal's name.
void VSgbPacketSignalLayoutDialog::PaintMember(wxDC& dc, const VSignalSubsignalAd& member, int colour, bool selected)
{
    const int L = kLayoutMargin;
    const int T = kLayoutMargin;
    const int RH = mRowHeight;
    const int CW = mColumnWidth;
    const int HH = mHeaderHeight;
    const int HW = mHeaderWidth;
    const bool inverted = GetUseInvertedLayoutIndexing();
    const VSignalAd& signal = member.GetSignalAd();
    const bool motorola = signal.GetByteOrder() == 1;
    const int first = memberFirst(member);
    const int last = memberLastPosition(member);
    // Intel has its most significant bit at the highest position, Motorola at the lowest.
    const int msb = motorola ? first : last;
    const int lsb = motorola ? last : first;
    const bool large = RH >= 22;
    // U is the marker line's distance from the bottom of the row, h half the height of an arrow
    // and a its length.
    const int U = large ? 5 : 3;
    const int h = large ? 3 : 2;
    const int a = large ? 9 : 6;
    const wxColour fill = memberColour(colour);
    wxRect label;
    for (int j = first; j <= last; ++j) {
        // Position 10 lands in row 1, at column 5 for Intel and, mirrored to 13, at column 2 for
        // Motorola; LayoutCellOf gives the same cells, so the drag preview matches.
        const int d = motorola ? MirrorInByte(j) : j;
        const int row = d / 8;
        const int column = 7 - d % 8;
        const wxRect cell(L + HW + column * CW + 1, T + HH + row * RH + 1, CW - 1, RH - 1);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(cell);
        if (selected) {
            dc.SetBrush(wxBrush(kLayoutRed, wxBRUSHSTYLE_FDIAGONAL_HATCH));
            dc.DrawRectangle(cell);
        }
        // The fill has covered the number Paint drew here, so it is drawn again.
        const std::string number = std::to_string(LayoutCellLabel(row, column, inverted));
        const int right = L + HW + (column + 1) * CW;
        drawClippedText(dc, number,
            wxRect(right - 6 * static_cast<int>(number.size()), cell.y, CW - 3, RH - 1), kLayoutGrey);
        const bool segmentStart = motorola ? column == 0 : column == 7;
        // A finished segment gets its name when the next one starts, since the fill of a later
        // cell would cover text drawn earlier. An Intel member at 4..11 fills columns 3 to 0 of
        // row 0, then opens a new segment at column 7 of row 1. The test for an empty label
        // catches a first cell in the middle of a row.
        if (segmentStart || label.IsEmpty()) {
            if (!label.IsEmpty())
                drawClippedText(dc, signal.GetName(), label, kLayoutBlack);
            label = cell;
        } else {
            label.Union(cell);
        }
        // the byte markers along the bottom of the cell
        const int y = T + HH + (row + 1) * RH - U;
        const int leftLine = L + HW + column * CW;
        const int rightLine = leftLine + CW;
        dc.SetPen(wxPen(kLayoutGrey));
        dc.DrawLine(leftLine, y, j == lsb ? rightLine - a : rightLine, y);
        // Red arrows mark the member's two ends, white ones the row edges it runs across. A member
        // of one bit gets both red arrows in its single cell.
        if (column == 0 || j == msb) {
            if (j == msb && cell.height >= 30)
                drawClippedText(dc, "msb",
                    wxRect(cell.x + 2 + a, cell.y + RH - h - U - 12, cell.GetRight() - (cell.x + 2 + a), 12 + h),
                    kLayoutGrey);
            const wxPoint points[] = { { leftLine + a, y - h }, { leftLine, y }, { leftLine + a, y + h } };
            dc.SetBrush(wxBrush(j == msb ? kLayoutRed : kLayoutWhite));
            dc.DrawPolygon(3, points);
        }
        if (column == 7 || j == lsb) {
            if (j == lsb && cell.height >= 30)
                drawClippedText(dc, "lsb", wxRect(cell.x + 2, cell.y + RH - h - U - 12, cell.width - 2, 12 + h),
                    kLayoutGrey);
            const wxPoint points[] = { { rightLine, y - h }, { rightLine - a, y }, { rightLine, y + h } };
            dc.SetBrush(wxBrush(j == lsb ? kLayoutRed : kLayoutWhite));
            dc.DrawPolygon(3, points);
        }
    }
    // The last segment has no following one to draw its name. A member without bits leaves the
    // label empty, and nothing is drawn.
    drawClippedText(dc, signal.GetName(), label, selected ? kLayoutRed : kLayoutBlack);
}

} // namespace editor
