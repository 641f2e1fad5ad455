// The owner-drawn header control and the model-bound header view.
#include "vork/grid/header_view.h"
#include "vork/gui/window_snapshot.h"

#include "vork/model/model.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

// Draws a row of column headers and turns mouse input on them into events for clicks, divider
// tracking and column dragging. The control keeps its columns in one list; hit tests and painting
// both add up the widths, starting from the scroll offset. A change drops the kept bitmap, and the
// next paint builds it again. On top of this, a view fills the columns from a model, reads the
// titles again whenever it is refreshed, and passes the events on as signals for widths, sorting
// and clicks.
wxIMPLEMENT_DYNAMIC_CLASS(VorkWxHeaderItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(VorkWxHeaderEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(VorkWxHeaderCtrl, wxControl);

wxDEFINE_EVENT(vorkEVT_HEADER_CLICK, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_RIGHT_CLICK, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_BEGIN_TRACK, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_TRACK, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_END_TRACK, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_BEGIN_DRAG, VorkWxHeaderEvent);
wxDEFINE_EVENT(vorkEVT_HEADER_END_DRAG, VorkWxHeaderEvent);

// --- items

VorkWxHeaderItem::VorkWxHeaderItem(const VorkWxHeaderItem& other)
    : wxObject(other)
{
    *this = other;
}

// Written out because a unique_ptr holds the attributes: they are cloned, so two items never share
// one set. The copy constructor comes through here too, so a new field must be added to this list
// or copies lose it.
VorkWxHeaderItem& VorkWxHeaderItem::operator=(const VorkWxHeaderItem& other)
{
    if (this == &other)
        return *this;
    flags = other.flags;
    reserved = other.reserved;
    state = other.state;
    text = other.text;
    image = other.image;
    alignment = other.alignment;
    width = other.width;
    sort = other.sort;
    attributes = other.attributes ? std::make_unique<Attributes>(*other.attributes) : nullptr;
    return *this;
}

VorkWxHeaderItem::~VorkWxHeaderItem() = default;

// --- control

namespace {
constexpr int defaultItemWidth = 80;
// HitDivider tests for a distance below this, so a divider can be grabbed up to 3 pixels to either
// side.
constexpr int dividerGrip = 4;

/// The bitmap at half strength: every pixel's opacity halved (a mask counts as opacity).
wxBitmap halfStrength(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    // GetAlpha returns null for an image without an alpha channel, so one is made first, taking
    // over a mask. After the loop an opacity of 255 is 127, and 0 stays 0.
    if (!image.HasAlpha())
        image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i)
        alpha[i] = static_cast<unsigned char>(alpha[i] / 2);
    return wxBitmap(image);
}
} // namespace

VorkWxHeaderCtrl::VorkWxHeaderCtrl() = default;

VorkWxHeaderCtrl::VorkWxHeaderCtrl(wxWindow* parent)
{
    Create(parent);
}

VorkWxHeaderCtrl::~VorkWxHeaderCtrl()
{
    if (ownsImages_)
        delete images_;
}

// The second step after the default constructor; the constructor with a parent calls it itself.
// When the window cannot be made it returns false with nothing bound.
bool VorkWxHeaderCtrl::Create(wxWindow* parent)
{
    if (!wxControl::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
            wxDefaultValidator, "headerCtrl"))
        return false;
    dark_ = vork::gui::wx::themeMode() != 0;
    // wxWidgets then leaves the background alone, so onPaint has to cover every pixel it is asked
    // for.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &VorkWxHeaderCtrl::onPaint, this);
    for (const auto& type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MOTION,
             wxEVT_LEAVE_WINDOW })
        Bind(type, &VorkWxHeaderCtrl::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &VorkWxHeaderCtrl::onCaptureLost, this);
    // what changes the drawing without a refresh of ours: the kept drawing goes
    for (const auto& type : { wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS })
        Bind(type, [this](wxFocusEvent& event) {
            painted_ = wxBitmap();
            event.Skip();
        });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        painted_ = wxBitmap();
        event.Skip();
    });
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        painted_ = wxBitmap();
        event.Skip();
    });
    SetSize(GetBestSize());
    return true;
}

wxSize VorkWxHeaderCtrl::DoGetBestSize() const
{
    int width = 0;
    int lines = 1;
    for (const VorkWxHeaderItem& item : items_) {
        width += item.width;
        // Two line breaks make three lines. The title with the most lines decides, and three lines
        // add two character heights to the native button height.
        lines = std::max(lines, 1 + static_cast<int>(item.text.Freq(wxT('\n'))));
    }
    // a title of several lines makes the header taller by its further lines
    const int height = wxRendererNative::Get().GetHeaderButtonHeight(const_cast<VorkWxHeaderCtrl*>(this));
    return wxSize(width, height + (lines - 1) * GetCharHeight());
}

namespace {

// A title of several lines changes the header's height: the grid lays it out again.
void relayoutForLines(wxWindow* header, const wxString& text)
{
    if (!text.Contains(wxT('\n')))
        return;
    // wxWidgets caches the best size, so the old value has to go first. The size event is posted
    // rather than handled here, so the parent lays out after the current change is finished.
    header->InvalidateBestSize();
    if (wxWindow* parent = header->GetParent())
        parent->SendSizeEvent(wxSEND_EVENT_POST);
}

} // namespace

int VorkWxHeaderCtrl::InsertItem(int position, const VorkWxHeaderItem& item)
{
    // A position equal to the count appends: with three columns, 0 to 3 are accepted.
    if (position < 0 || position > GetItemCount())
        return -1;
    VorkWxHeaderItem stored = item;
    // A new column starts 80 wide whatever width the item carries; SetItemWidth changes it
    // afterwards. The flag bits tell which fields count: 2 for text, 4 for image, 0x40 for
    // alignment. A field without its bit gets its empty value, not what the item holds.
    stored.width = defaultItemWidth;
    if (!(item.flags & 2))
        stored.text.clear();
    if (!(item.flags & 4))
        stored.image = -1;
    if (!(item.flags & 0x40))
        stored.alignment = 0;
    items_.insert(items_.begin() + position, stored);
    VorkWxHeaderCtrl::Refresh();
    relayoutForLines(this, stored.text);
    return position;
}

int VorkWxHeaderCtrl::InsertTextItem(int position, const wxString& text)
{
    VorkWxHeaderItem item;
    item.flags = 2 | 0x40;
    item.text = text;
    item.alignment = 0;
    return InsertItem(position, item);
}

bool VorkWxHeaderCtrl::SetItem(int column, const VorkWxHeaderItem& item)
{
    if (column < 0 || column >= GetItemCount())
        return false;
    VorkWxHeaderItem& stored = items_[column];
    // Unlike in InsertItem, a field without its bit keeps its stored value; bit 1 stands for the
    // state. The sort arrow has no bit and is always taken, so a caller that changes just the text
    // must also pass the arrow it wants to keep. The width is not taken.
    if (item.flags & 1)
        stored.state = item.state;
    if (item.flags & 2)
        stored.text = item.text;
    if (item.flags & 4)
        stored.image = item.image;
    if (item.flags & 0x40)
        stored.alignment = item.alignment;
    stored.sort = item.sort;
    if (item.attributes)
        stored.attributes = std::make_unique<VorkWxHeaderItem::Attributes>(*item.attributes);
    VorkWxHeaderCtrl::Refresh();
    if (item.flags & 2)
        relayoutForLines(this, stored.text);
    return true;
}

bool VorkWxHeaderCtrl::GetItem(int column, VorkWxHeaderItem& item) const
{
    if (column < 0 || column >= GetItemCount())
        return false;
    const VorkWxHeaderItem& stored = items_[column];
    // Width and sort arrow are always filled in. The caller asks for the other fields by setting
    // their bits in item.flags before the call.
    item.width = stored.width;
    if (item.flags & 1)
        item.state = stored.state;
    if (item.flags & 2)
        item.text = stored.text;
    if (item.flags & 0x40)
        item.alignment = stored.alignment;
    if (item.flags & 4)
        item.image = stored.image;
    item.sort = stored.sort;
    return true;
}

bool VorkWxHeaderCtrl::SetItemText(int column, const wxString& text)
{
    if (column < 0 || column >= GetItemCount())
        return false;
    // HeaderView::Refresh sets the titles again on each call, so an unchanged title of several
    // lines must not post another layout to the parent.
    if (items_[column].text != text) {
        items_[column].text = text;
        VorkWxHeaderCtrl::Refresh();
        relayoutForLines(this, text);
    }
    return true;
}

int VorkWxHeaderCtrl::GetItemWidth(int column) const
{
    return column >= 0 && column < GetItemCount() ? items_[column].width : 0;
}

bool VorkWxHeaderCtrl::SetItemWidth(int column, int width)
{
    if (column < 0 || column >= GetItemCount() || width < 0)
        return false;
    // No event goes out from here; HeaderView::setColumnWidth does the announcing.
    items_[column].width = width;
    VorkWxHeaderCtrl::Refresh();
    return true;
}

VorkWxHeaderSort VorkWxHeaderCtrl::GetSortArrow(int column) const
{
    return column >= 0 && column < GetItemCount() ? items_[column].sort : VorkWxHeaderSortNone;
}

bool VorkWxHeaderCtrl::SetSortArrow(int column, VorkWxHeaderSort sort)
{
    if (column < 0 || column >= GetItemCount())
        return false;
    items_[column].sort
        = (sort == VorkWxHeaderSortUp || sort == VorkWxHeaderSortDown) ? sort : VorkWxHeaderSortNone;
    VorkWxHeaderCtrl::Refresh();
    return true;
}

void VorkWxHeaderCtrl::ShowSortArrow(int column, VorkWxHeaderSort sort)
{
    // At most one column ends up with an arrow. A column that does not exist, such as -1, clears
    // them all.
    for (int i = 0; i < GetItemCount(); ++i)
        SetSortArrow(i, i == column ? sort : VorkWxHeaderSortNone);
}

bool VorkWxHeaderCtrl::DeleteFirstItem()
{
    return DeleteItem(0);
}

bool VorkWxHeaderCtrl::DeleteItem(int column)
{
    if (column < 0 || column >= GetItemCount())
        return false;
    items_.erase(items_.begin() + column);
    VorkWxHeaderCtrl::Refresh();
    return true;
}

void VorkWxHeaderCtrl::SetImageList(wxImageList* images)
{
    if (ownsImages_)
        delete images_;
    // The list is borrowed: neither the destructor nor the next call deletes it, so the caller
    // must keep it alive while it is set.
    images_ = images;
    ownsImages_ = false;
    VorkWxHeaderCtrl::Refresh();
}

int VorkWxHeaderCtrl::GetItemImage(int column) const
{
    return column >= 0 && column < GetItemCount() ? items_[column].image : -1;
}

void VorkWxHeaderCtrl::SetItemImage(int column, int image)
{
    if (column >= 0 && column < GetItemCount()) {
        items_[column].image = image;
        VorkWxHeaderCtrl::Refresh();
    }
}

void VorkWxHeaderCtrl::SetOffset(int offset)
{
    if (offset_ != offset) {
        offset_ = offset;
        VorkWxHeaderCtrl::Refresh();
    }
}

wxRect VorkWxHeaderCtrl::ItemRect(int column) const
{
    if (column < 0 || column >= GetItemCount())
        return wxRect();
    // Columns lie side by side starting at minus the offset. With widths of 80 and an offset of
    // 30, column 1 starts at 50 and column 0 at -30.
    int x = -offset_;
    for (int i = 0; i < column; ++i)
        x += items_[i].width;
    return wxRect(x, 0, items_[column].width, GetClientSize().y);
}

int VorkWxHeaderCtrl::HitColumn(const wxPoint& point) const
{
    const int height = GetClientSize().y;
    if (point.y < 0 || point.y >= height)
        return -1;
    int x = -offset_;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int w = items_[i].width;
        // The right edge belongs to the next column: with widths of 80 and no offset, x = 80 is
        // column 1. A column of width 0 is never hit.
        if (point.x >= x && point.x < x + w)
            return i;
        x += w;
    }
    return -1;
}

int VorkWxHeaderCtrl::HitDivider(const wxPoint& point) const
{
    int x = -offset_;
    for (int i = 0; i < GetItemCount(); ++i) {
        x += items_[i].width;
        // Divider i is the right edge of column i, and the height of the point does not matter.
        // The first match wins, so of two dividers close together the left one is taken.
        if (std::abs(point.x - x) < dividerGrip)
            return i;
    }
    return -1;
}

int VorkWxHeaderCtrl::DropPosition(const wxPoint& point) const
{
    if (GetItemCount() == 0)
        return -1;
    int x = -offset_;
    for (int i = 0; i < GetItemCount(); ++i) {
        x += items_[i].width;
        // Comparing right edges alone gives a point left of the header column 0 and, through the
        // return below, a point past the end the last column. A drag let go outside thus still has
        // a target; -1 means there are no columns.
        if (point.x < x)
            return i;
    }
    return GetItemCount() - 1;
}

bool VorkWxHeaderCtrl::send(wxEventType type, int column, const wxPoint& at, int width, int target)
{
    VorkWxHeaderEvent event(type, GetId());
    event.SetEventObject(this);
    event.column = column;
    event.target = target;
    event.x = at.x;
    event.y = at.y;
    event.item.width = width;
    const bool handled = GetEventHandler()->ProcessEvent(event);
    // False only when a handler took the event and vetoed it. Without a handler the action goes
    // ahead.
    return !(handled && !event.IsAllowed());
}

void VorkWxHeaderCtrl::onMouse(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint p = event.GetPosition();
    // the second press of a double click is a press too: two quick clicks sort twice
    if (event.LeftDown() || event.LeftDClick()) {
        // Dividers come before columns because their grip zone lies over the columns on both
        // sides.
        const int divider = HitDivider(p);
        if (divider >= 0) {
            // With no pressed column, the release after a vetoed track sends no click. The veto is
            // asked for before the tracking state is set, so there is nothing to undo.
            pressedItem_ = -1;
            if (!send(vorkEVT_HEADER_BEGIN_TRACK, divider, p, items_[divider].width))
                return;
            trackingItem_ = divider;
            // in column coordinates: the columns may scroll while the divider is dragged
            trackStartX_ = p.x + offset_;
            trackStartWidth_ = items_[divider].width;
            if (!HasCapture())
                CaptureMouse();
            return;
        }
        pressedItem_ = HitColumn(p);
        dragStartX_ = p.x;
        if (columnDrag_ && pressedItem_ >= 0 && !HasCapture())
            CaptureMouse();
        VorkWxHeaderCtrl::Refresh();
        return;
    }
    // Handled before the plain release, so that the end of a column drag is not taken for a click.
    if (event.LeftUp() && dragging_) {
        endColumnDrag(DropPosition(p));
        return;
    }
    if (event.LeftUp()) {
        // Gives back the capture that the press took for a possible column drag.
        if (HasCapture() && trackingItem_ < 0)
            ReleaseMouse();
        if (trackingItem_ >= 0) {
            const int column = trackingItem_;
            // Cleared before the release and the event, so that a handler does not find the
            // control still tracking; the local copy keeps the index.
            trackingItem_ = -1;
            if (HasCapture())
                ReleaseMouse();
            send(vorkEVT_HEADER_END_TRACK, column, p, items_[column].width);
            return;
        }
        const int pressed = pressedItem_;
        pressedItem_ = -1;
        VorkWxHeaderCtrl::Refresh();
        // The release must be over the pressed column, so moving off it before letting go cancels
        // the click.
        if (pressed >= 0 && pressed == HitColumn(p))
            send(vorkEVT_HEADER_CLICK, pressed, p, GetItemWidth(pressed));
        return;
    }
    if (event.RightUp()) {
        pressedItem_ = -1;
        // The column is -1 when the point is past the last one; the event goes out all the same.
        send(vorkEVT_HEADER_RIGHT_CLICK, HitColumn(p), p, 0);
        return;
    }
    if (event.Dragging() && trackingItem_ >= 0) {
        // A column 80 wide, grabbed at x = 100 and dragged to 130, becomes 110. If the header
        // scrolled by 20 meanwhile, it becomes 130, as the pointer is 50 further along the
        // columns. The width stops at 0.
        const int width = std::max(0, trackStartWidth_ + p.x + offset_ - trackStartX_);
        if (width != items_[trackingItem_].width) {
            // Stored before the event goes out, because HeaderView::onTrack reads the width back
            // from the item.
            items_[trackingItem_].width = width;
            VorkWxHeaderCtrl::Refresh();
            send(vorkEVT_HEADER_TRACK, trackingItem_, p, width);
        }
        return;
    }
    if (event.Dragging() && columnDrag_ && pressedItem_ >= 0) {
        // a few pixels first, so that a click stays a click
        if (!dragging_ && std::abs(p.x - dragStartX_) > 4) {
            if (!send(vorkEVT_HEADER_BEGIN_DRAG, pressedItem_, p, GetItemWidth(pressedItem_)))
                return;
            dragging_ = true;
        }
        if (dragging_ && DropPosition(p) != dropTarget_) {
            dropTarget_ = DropPosition(p);
            VorkWxHeaderCtrl::Refresh();
        }
        return;
    }
    if (event.Moving() || event.Leaving()) {
        // Moving means motion with no button held, so the highlighted column does not change
        // during a drag.
        const int hot = event.Leaving() ? -1 : HitColumn(p);
        SetCursor(!event.Leaving() && HitDivider(p) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        if (hot != hotItem_) {
            hotItem_ = hot;
            VorkWxHeaderCtrl::Refresh();
        }
    }
}

void VorkWxHeaderCtrl::endColumnDrag(int target)
{
    // The index is kept aside because the drag state is reset before the event; a handler then
    // sees a finished drag. A negative target falls back to the column itself, which means no
    // move.
    const int column = pressedItem_;
    dragging_ = false;
    dropTarget_ = -1;
    pressedItem_ = -1;
    if (HasCapture())
        ReleaseMouse();
    VorkWxHeaderCtrl::Refresh();
    send(vorkEVT_HEADER_END_DRAG, column, wxPoint(), column >= 0 ? GetItemWidth(column) : 0, target < 0 ? column : target);
}

void VorkWxHeaderCtrl::onCaptureLost(wxMouseCaptureLostEvent&)
{
    if (dragging_) {
        endColumnDrag(pressedItem_); // a lost drag moves nothing
        return;
    }
    // wxWidgets requires a window that captures the mouse to handle its loss. A divider keeps the
    // width reached so far, and the end event still goes out so that listeners see the track
    // finish.
    if (trackingItem_ >= 0) {
        const int column = trackingItem_;
        trackingItem_ = -1;
        send(vorkEVT_HEADER_END_TRACK, column, wxPoint(), items_[column].width);
    }
    pressedItem_ = -1;
}

void VorkWxHeaderCtrl::Refresh(bool eraseBackground, const wxRect* rect)
{
    // Without this, onPaint would copy the old drawing again. The methods of this class call this
    // version by its qualified name, so they do not start HeaderView::Refresh, which itself calls
    // several of them.
    painted_ = wxBitmap();
    wxControl::Refresh(eraseBackground, rect);
}

bool VorkWxHeaderCtrl::SetFont(const wxFont& font)
{
    painted_ = wxBitmap();
    return wxControl::SetFont(font);
}

bool VorkWxHeaderCtrl::SetBackgroundColour(const wxColour& colour)
{
    painted_ = wxBitmap();
    return wxControl::SetBackgroundColour(colour);
}

bool VorkWxHeaderCtrl::SetForegroundColour(const wxColour& colour)
{
    painted_ = wxBitmap();
    return wxControl::SetForegroundColour(colour);
}

void VorkWxHeaderCtrl::onPaint(wxPaintEvent&)
{
    // Made even when there is nothing to draw, as wxWidgets requires a paint DC in a paint
    // handler.
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // The toolkit repaints strips of the header many times a second without any change of ours (a
    // list's scroll bar fading in and out over it): those strips come from the kept drawing.
    if (!painted_.IsOk() || painted_.GetLogicalSize() != client) {
        painted_.CreateWithDIPSize(client, GetDPIScaleFactor());
        // A bitmap can be selected into one memory DC at a time, so this one has to end with the
        // block before the next is made.
        wxMemoryDC memory(painted_);
        vork::gui::wx::takeTextRendering(dc, memory);
        paintTo(memory);
    }
    wxMemoryDC memory(painted_);
    const wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(client));
    if (!box.IsEmpty())
        dc.Blit(box.GetPosition(), box.GetSize(), &memory, box.GetPosition());
}

wxBitmap VorkWxHeaderCtrl::keptDrawing() const
{
    return painted_;
}

void VorkWxHeaderCtrl::paintTo(wxDC& dc)
{
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    wxRendererNative& renderer = wxRendererNative::Get();
    int right = -offset_;
    for (int i = 0; i < GetItemCount(); ++i) {
        const VorkWxHeaderItem& item = items_[i];
        const wxRect r = ItemRect(i);
        // GetRight is the last pixel inside, hence the 1. It is taken before the skip below, so
        // that it ends up as the edge of the last column even when that column is scrolled out of
        // view.
        right = r.GetRight() + 1;
        if (r.GetRight() < 0 || r.x >= client.x)
            continue;
        if (dark_) {
            paintDarkItem(dc, i, r);
            continue;
        }
        int flags = 0;
        if (i == pressedItem_)
            flags |= wxCONTROL_PRESSED;
        else if (i == hotItem_)
            flags |= wxCONTROL_CURRENT;
        wxHeaderButtonParams params;
        params.m_labelText = item.text;
        params.m_labelAlignment
            = item.alignment == 1 ? wxALIGN_RIGHT : (item.alignment == 2 ? wxALIGN_CENTRE : wxALIGN_LEFT);
        params.m_labelFont = GetFont();
        params.m_labelColour = GetForegroundColour();
        if (images_ && item.image >= 0 && item.image < images_->GetImageCount()) {
            params.m_labelBitmap = images_->GetBitmap(item.image);
            if (i == pressedItem_)
                params.m_labelBitmap = halfStrength(params.m_labelBitmap);
        } else if (i == 0 && images_ && images_->GetImageCount() > 0) {
            // the first column keeps the image's room even without an image
            int w = 0, h = 0;
            images_->GetSize(0, w, h);
            wxImage room(std::max(w, 1), std::max(h, 1));
            room.InitAlpha();
            std::fill_n(room.GetAlpha(), static_cast<size_t>(room.GetWidth()) * room.GetHeight(), 0);
            params.m_labelBitmap = wxBitmap(room);
        }
        const wxHeaderSortIconType arrow = item.sort == VorkWxHeaderSortUp ? wxHDR_SORT_ICON_UP
            : item.sort == VorkWxHeaderSortDown                            ? wxHDR_SORT_ICON_DOWN
                                                                           : wxHDR_SORT_ICON_NONE;
        renderer.DrawHeaderButton(this, dc, r, flags, arrow, &params);
        if (item.state & 1)
            renderer.DrawFocusRect(this, dc, wxRect(r).Deflate(1));
    }
    if (right < client.x) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(std::max(right, 0), 0, client.x - std::max(right, 0), client.y);
    }
    if (dragging_ && dropTarget_ >= 0 && dropTarget_ != pressedItem_) {
        // the drop marker: the edge the dragged column would take
        const wxRect target = ItemRect(dropTarget_);
        // A move to the left marks the target's left edge, a move to the right its right edge.
        // Dragging column 0 onto column 2, with widths of 80 and no offset, the target covers 160
        // to 239 and the marker 238 to 240.
        const int x = dropTarget_ < pressedItem_ ? target.x : target.GetRight() - 1;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(x, 0, 3, client.y);
    }
}

// Takes the place of the native button when dark_ is set. The numbers are SmartColour indices,
// chosen in pairs for text and background: pressed wins over hovered, and pressed with the focus
// has a pair of its own.
void VorkWxHeaderCtrl::paintDarkItem(wxDC& dc, int column, const wxRect& r)
{
    using vork::gui::wx::dpiScale;
    using vork::gui::wx::SmartColour;
    const VorkWxHeaderItem& item = items_[column];
    const bool pressed = column == pressedItem_;
    int text = 8, background = 5;
    if (pressed && HasFocus()) {
        text = 14;
        background = 13;
    } else if (pressed) {
        text = 18;
        background = 16;
    } else if (column == hotItem_) {
        text = 18;
        background = 15;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SmartColour(background).colour()));
    dc.DrawRectangle(r);

    wxRect label = r;
    if (images_ && item.image >= 0 && item.image < images_->GetImageCount()) {
        const wxBitmap image = pressed ? halfStrength(images_->GetBitmap(item.image)) : images_->GetBitmap(item.image);
        dc.DrawBitmap(image, r.x + 2, r.y + (r.height - image.GetHeight()) / 2, true);
        // The label starts after the image and its gap, so the text is shortened to the room that
        // is left.
        label.x += image.GetWidth() + 2;
        label.width -= image.GetWidth() + 2;
    }

    const wxColour line = SmartColour(16).colour();
    dc.SetPen(wxPen(line));
    // DrawLine leaves out its end point, so the 1 makes the line reach the bottom pixel.
    dc.DrawLine(r.GetRight(), r.y, r.GetRight(), r.GetBottom() + 1);

    if (item.sort != VorkWxHeaderSortNone) {
        // The arrow is half as high as it is wide. In a header 24 high, a is 3: pointing down, the
        // first two pixels lie 3 to either side of the centre in the top row, and each row below
        // brings them one closer until they meet 3 rows down. Pointing up runs the same way from
        // the bottom row.
        const int a = r.height / 8;
        const int centre = r.x + r.width / 2;
        const int top = r.y + 1;
        const int tip = item.sort == VorkWxHeaderSortDown ? top + a : top;
        const int ends = item.sort == VorkWxHeaderSortDown ? top : top + a;
        // pixel by pixel: a smoothed line would blur the small shape
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(SmartColour(18).colour()));
        const int step = tip > ends ? 1 : -1;
        for (int i = 0; i <= a; ++i) {
            dc.DrawRectangle(centre - a + i, ends + i * step, 1, 1);
            dc.DrawRectangle(centre + a - i, ends + i * step, 1, 1);
        }
    }

    const int margin = static_cast<int>(dpiScale(this, 4));
    // A pressed label sits one pixel lower than a released one.
    label.y += pressed ? 2 : 1;
    if (item.alignment != 2)
        label.Deflate(margin, 0);
    if (label.width <= 0)
        return;
    dc.SetTextForeground(SmartColour(text).colour());
    const wxString shown = wxControl::Ellipsize(item.text, dc, wxELLIPSIZE_END, label.width);
    // drawn as it is: an "&" is no mnemonic mark here
    const wxSize extent = dc.GetMultiLineTextExtent(shown);
    const int x = item.alignment == 2 ? label.x + (label.width - extent.x) / 2 : label.x;
    // Ellipsize has already dealt with the width; the clip cuts text that is too tall for the
    // header.
    wxDCClipper clip(dc, label);
    dc.DrawText(shown, x, label.y + (label.height - extent.y) / 2);
}

// --- view

namespace vork::gui::wx {

HeaderView::HeaderView(wxWindow* parent)
    : VorkWxHeaderCtrl(parent)
{
    // Both events share a handler, so listeners get the width during the drag and once more at its
    // end.
    Bind(vorkEVT_HEADER_TRACK, &HeaderView::onTrack, this);
    Bind(vorkEVT_HEADER_END_TRACK, &HeaderView::onTrack, this);
    Bind(vorkEVT_HEADER_CLICK, &HeaderView::onClick, this);
    Bind(vorkEVT_HEADER_RIGHT_CLICK, &HeaderView::onRightClick, this);
    // The base constructor has already bound its own motion handler. wxWidgets calls the one bound
    // later first, so onMotion must skip the event or hovering and dragging would stop working.
    Bind(wxEVT_MOTION, &HeaderView::onMotion, this);
    SetBackgroundColour(SmartColour(5).colour());
    SetForegroundColour(SmartColour(8).colour());
}

HeaderView::~HeaderView()
{
    if (Model* m = model_.get())
        m->dataChanged.disconnect(static_cast<const GuardedObject*>(this));
}

void HeaderView::setModel(Model* newModel)
{
    // Also passed when the same model is set again, so its signal stays connected just once.
    if (Model* old = model_.get())
        old->dataChanged.disconnect(static_cast<const GuardedObject*>(this));
    model_ = newModel;
    if (Model* m = model_.get()) {
        Refresh(true, nullptr);
        m->dataChanged.connect(this, [this] { Refresh(true, nullptr); });
        return;
    }
    clearModel();
}

void HeaderView::clearModel()
{
    if (Model* old = model_.get())
        old->dataChanged.disconnect(static_cast<const GuardedObject*>(this));
    model_.reset();
    // DeleteFirstItem returns false once no column is left, which ends the loop.
    while (DeleteFirstItem()) { }
}

void HeaderView::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (Model* m = model_.get()) {
        // With five columns shown and three in the model, columns 4 and 3 go and 0 to 2 get their
        // titles. With two shown and four in the model, 2 and 3 are added at the default width.
        // Columns that stay keep their width and arrow.
        const int n = m->columnCount(ModelIndex());
        // a model with fewer columns than shown: the surplus columns would keep stale titles
        while (GetItemCount() > n)
            DeleteItem(GetItemCount() - 1);
        for (int j = 0; j < std::min(GetItemCount(), n); ++j)
            SetItemText(j, m->columnTitle(j));
        for (int j = GetItemCount(); j < n; ++j)
            InsertTextItem(j, m->columnTitle(j));
    }
    VorkWxHeaderCtrl::Refresh(eraseBackground, rect);
}

void HeaderView::setColumnWidth(int column, int width)
{
    // A listener of columnResized may set the width here again while the signal is being emitted;
    // the flag stops that. An equal width emits nothing, so an echo of a dragged width, already
    // stored in the item, ends here too.
    if (settingWidth_ || GetItemWidth(column) == width)
        return;
    settingWidth_ = true;
    struct Reset
    {
        // Clears the flag on both ways out, the early return included.
        bool& flag;
        ~Reset() { flag = false; }
    } reset { settingWidth_ };
    if (!SetItemWidth(column, width))
        return; // no such column, or a negative width: nothing was resized
    columnResized.emit(column, width);
}

void HeaderView::setSortIndicator(int column, VorkWxHeaderSort sort)
{
    // An arrow already in place emits nothing, so a listener that sets the same arrow again does
    // not start a loop.
    if (GetSortArrow(column) == sort)
        return;
    ShowSortArrow(column, sort);
    sortIndicatorChanged.emit(column, sort);
    sortOrderChanged.emit(column, toSortMode(sort));
}

VorkWxHeaderSort HeaderView::preferredSort(int column) const
{
    auto it = preferredSort_.find(column);
    return it != preferredSort_.end() ? it->second : VorkWxHeaderSortNone;
}

VorkWxHeaderSort HeaderView::nextSort(VorkWxHeaderSort current, VorkWxHeaderSort preferred)
{
    // No preference counts as up. Repeated clicks then go none, up, down, none; with down
    // preferred they go none, down, none.
    if (preferred != VorkWxHeaderSortDown)
        preferred = VorkWxHeaderSortUp;
    switch (current) {
    case VorkWxHeaderSortNone:
        return preferred;
    case VorkWxHeaderSortUp:
        return preferred == VorkWxHeaderSortUp ? VorkWxHeaderSortDown : VorkWxHeaderSortNone;
    default:
        return VorkWxHeaderSortNone;
    }
}

ModelSortMode HeaderView::toSortMode(VorkWxHeaderSort sort)
{
    if (sort == VorkWxHeaderSortUp)
        return ModelSortMode::Ascending;
    if (sort == VorkWxHeaderSortDown)
        return ModelSortMode::Descending;
    return ModelSortMode::Unsorted;
}

void HeaderView::onTrack(VorkWxHeaderEvent& event)
{
    columnResized.emit(event.column, GetItemWidth(event.column));
}

void HeaderView::onClick(VorkWxHeaderEvent& event)
{
    const int column = event.column;
    // A slot may destroy the view, so this is checked after each sort signal before a member is
    // used again.
    GuardedPtr<HeaderView> self(this);
    if (clickSorting_ == 1) {
        auto it = preferredSort_.find(column);
        const VorkWxHeaderSort preferred = it != preferredSort_.end() ? it->second : VorkWxHeaderSortUp;
        const VorkWxHeaderSort next = nextSort(GetSortArrow(column), preferred);
        ShowSortArrow(column, next);
        sortIndicatorChanged.emit(column, next);
        if (!self)
            return;
        sortOrderChanged.emit(column, toSortMode(next));
        if (!self)
            return;
    }
    columnClicked.emit(column);
}

void HeaderView::onRightClick(VorkWxHeaderEvent& event)
{
    columnRightClicked.emit(event.column);
}

void HeaderView::onMotion(wxMouseEvent& event)
{
    event.Skip();
    Model* m = model_.get();
    if (!m)
        return;
    const int column = columnAt(event.GetPosition());
    // Past the columns the tip is empty, which takes the previous column's tip away.
    const wxString tip
        = column >= 0 ? m->headerData(ModelIndex(0, column), RoleAltText).toString() : wxString();
    // Motion events come in quick succession, so the tip is set just when its text changes.
    if (tip != GetToolTipText())
        SetToolTip(tip);
}

} // namespace vork::gui::wx
