// Flat picture buttons drawn by themselves on the button face.
#include "vork/widgets/bitmap_button.h"

#include "vork/widgets/colour.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <memory>

namespace vork::gui::wx {

namespace {

constexpr int kPadding = 4; // between the frame and the picture or label
constexpr int kGap = 4; // between the picture and the label

/// A one-pixel frame just inside the rectangle, drawn as filled strips so that no line is
/// smoothed across two pixels.
void drawFrame(wxDC& dc, const wxRect& r, const wxColour& colour)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(r.x, r.y, r.width, 1);
    dc.DrawRectangle(r.x, r.GetBottom(), r.width, 1);
    dc.DrawRectangle(r.x, r.y, 1, r.height);
    dc.DrawRectangle(r.GetRight(), r.y, 1, r.height);
}

/// The picture in greys, each grey half way to the theme's grey text colour, so that it reads as
/// disabled on a light face and on a dark one.
wxBitmap greyed(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage().ConvertToGreyscale();
    const wxColour grey = SmartColour(17).colour();
    unsigned char* rgb = image.GetData();
    const long pixels = long(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        rgb[0] = static_cast<unsigned char>((rgb[0] + grey.Red()) / 2);
        rgb[1] = static_cast<unsigned char>((rgb[1] + grey.Green()) / 2);
        rgb[2] = static_cast<unsigned char>((rgb[2] + grey.Blue()) / 2);
    }
    wxBitmap out(image);
    out.SetScaleFactor(bitmap.GetScaleFactor());
    return out;
}

} // namespace

BitmapButton::BitmapButton(wxWindow* parent, const Icon& icon)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
        wxDefaultValidator, "button")
    , icon_(icon)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    bitmaps_[Normal] = icon.bitmapForWindow(parent);
    SetBackgroundColour(SmartColour(15).colour());
    SetForegroundColour(SmartColour(18).colour());
    SetInitialSize();
    Bind(wxEVT_BUTTON, &BitmapButton::onClick, this);
    Bind(wxEVT_DPI_CHANGED, &BitmapButton::onDpiChanged, this);
    Bind(wxEVT_PAINT, &BitmapButton::onPaint, this);
    const auto bindMouse = [this](const auto&... types) { (Bind(types, &BitmapButton::onMouse, this), ...); };
    bindMouse(wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
        wxEVT_LEAVE_WINDOW);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &BitmapButton::onCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &BitmapButton::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &BitmapButton::onKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &BitmapButton::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &BitmapButton::onFocus, this);
}

BitmapButton::~BitmapButton()
{
    if (HasCapture())
        ReleaseMouse();
}

wxBitmap BitmapButton::bitmapOf(const Icon& icon) const
{
    return icon.isNull() ? wxNullBitmap : icon.bitmapForWindow(this);
}

void BitmapButton::setStateBitmap(State state, const wxBitmap& bitmap)
{
    bitmaps_[state] = bitmap;
    if (state == Normal)
        InvalidateBestSize();
    Refresh();
}

void BitmapButton::SetBitmapPosition(wxDirection side)
{
    bitmapSide_ = side == wxRIGHT ? wxRIGHT : wxLEFT;
    Refresh();
}

void BitmapButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    InvalidateBestSize();
    Refresh();
}

bool BitmapButton::Enable(bool enable)
{
    if (!wxControl::Enable(enable))
        return false;
    if (!enable) {
        hot_ = false;
        spaceDown_ = false;
        if (mouseDown_ && HasCapture())
            ReleaseMouse();
        mouseDown_ = false;
    }
    Refresh();
    return true;
}

void BitmapButton::setHoverIcon(const Icon& icon)
{
    hoverIcon_ = icon;
    SetBitmapCurrent(bitmapOf(icon));
}

void BitmapButton::setPressedIcon(const Icon& icon)
{
    pressedIcon_ = icon;
    SetBitmapPressed(bitmapOf(icon));
}

void BitmapButton::setDisabledIcon(const Icon& icon)
{
    disabledIcon_ = icon;
    SetBitmapDisabled(bitmapOf(icon));
}

void BitmapButton::refreshBitmaps()
{
    SetBitmapLabel(bitmapOf(icon_));
    SetBitmapPosition(wxLEFT);
    if (!hoverIcon_.isNull())
        SetBitmapCurrent(bitmapOf(hoverIcon_));
    if (!pressedIcon_.isNull())
        SetBitmapPressed(bitmapOf(pressedIcon_));
    if (!disabledIcon_.isNull())
        SetBitmapDisabled(bitmapOf(disabledIcon_));
}

BitmapButton::State BitmapButton::state() const
{
    if (!IsEnabled())
        return Disabled;
    if ((mouseDown_ && hot_) || spaceDown_)
        return Pressed;
    return hot_ ? Current : Normal;
}

wxSize BitmapButton::DoGetBestClientSize() const
{
    const wxBitmap& bitmap = bitmaps_[Normal];
    wxSize content = bitmap.IsOk() ? wxSize(int(bitmap.GetScaledWidth()), int(bitmap.GetScaledHeight())) : wxSize();
    const wxString label = GetLabelText();
    if (!label.empty()) {
        const wxSize text = GetTextExtent(label);
        content.x += text.x + (bitmap.IsOk() ? kGap : 2 * kPadding);
        content.y = std::max(content.y, text.y);
    }
    const int padding = FromDIP(kPadding);
    return wxSize(std::max(content.x, 1) + 2 * padding, std::max(content.y, 1) + 2 * padding);
}

void BitmapButton::paintTo(wxDC& dc, State state, bool focused)
{
    const wxSize size = GetClientSize();
    const wxColour face = GetBackgroundColour();
    const wxColour shadow = SmartColour(16).colour();
    const wxColour fill = state == Pressed ? shadow : face;
    dc.SetBackground(wxBrush(fill));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(wxPoint(0, 0), size);

    wxBitmap bitmap = bitmaps_[state];
    if (!bitmap.IsOk()) {
        bitmap = bitmaps_[Normal];
        if (state == Disabled && bitmap.IsOk())
            bitmap = greyed(bitmap);
    }
    const wxString label = GetLabelText();
    const wxSize picture = bitmap.IsOk() ? wxSize(int(bitmap.GetScaledWidth()), int(bitmap.GetScaledHeight())) : wxSize();
    wxSize text;
    if (!label.empty()) {
        dc.SetFont(GetFont());
        text = dc.GetTextExtent(label);
    }
    const int gap = bitmap.IsOk() && !label.empty() ? kGap : 0;
    const int width = picture.x + gap + text.x;
    int x = (size.x - width) / 2;
    if (bitmap.IsOk()) {
        const int px = bitmapSide_ == wxRIGHT ? x + text.x + gap : x;
        dc.DrawBitmap(bitmap, px, (size.y - picture.y) / 2, true);
        if (bitmapSide_ == wxLEFT)
            x += picture.x + gap;
    }
    if (!label.empty()) {
        dc.SetTextForeground(state == Disabled ? SmartColour(17).colour() : GetForegroundColour());
        dc.DrawText(label, x, (size.y - text.y) / 2);
    }

    if (state == Current)
        drawFrame(dc, wxRect(size), shadow);
    if (focused && state != Disabled)
        drawFrame(dc, wxRect(size).Deflate(1), SmartColour(13).colour());
}

void BitmapButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paintTo(dc, state(), HasFocus());
}

void BitmapButton::sendClick()
{
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void BitmapButton::onMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    const State before = state();
    bool click = false;
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_MOTION) {
        hot_ = inside;
        event.Skip();
    } else if (type == wxEVT_LEAVE_WINDOW) {
        hot_ = false;
        event.Skip();
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) { // a quick second click comes as a double click
        hot_ = inside;
        mouseDown_ = true;
        if (!HasCapture())
            CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        hot_ = inside;
        if (mouseDown_) {
            mouseDown_ = false;
            if (HasCapture())
                ReleaseMouse();
            click = inside;
        }
    }
    if (state() != before)
        Refresh();
    if (click)
        sendClick(); // last: a receiver may destroy the button
}

void BitmapButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    mouseDown_ = false;
    Refresh();
}

void BitmapButton::onKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
        if (!event.HasAnyModifiers()) {
            if (!spaceDown_) {
                spaceDown_ = true;
                Refresh();
            }
            return;
        }
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!event.HasAnyModifiers()) {
            sendClick();
            return;
        }
        break;
    default:
        break;
    }
    event.Skip();
}

void BitmapButton::onKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && spaceDown_) {
        spaceDown_ = false;
        Refresh();
        sendClick();
        return;
    }
    event.Skip();
}

void BitmapButton::onFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_KILL_FOCUS && spaceDown_)
        spaceDown_ = false;
    Refresh();
    event.Skip();
}

void BitmapButton::onDpiChanged(wxDPIChangedEvent& event)
{
    event.Skip();
    refreshBitmaps();
}

void BitmapButton::emitClicked(wxCommandEvent& event)
{
    if (clicked->liveSlotCount() > 0)
        clicked.emit();
    else
        event.Skip();
}

void BitmapButton::onClick(wxCommandEvent& event)
{
    emitClicked(event);
}

BitmapToggleButton::BitmapToggleButton(wxWindow* parent)
    : BitmapButton(parent, Icon())
{
}

void BitmapToggleButton::addItem(int value, const Icon& icon, const Icon& hoverIcon, const Icon& pressedIcon)
{
    RCPtr<Item> item(new Item);
    item->value = value;
    item->icon = icon;
    item->pressedIcon = pressedIcon;
    if (hoverIcon.isNull())
        item->hoverIcon = Icon(std::make_shared<IconSourceBackground>(
            icon, SmartColour(wxColour(0xE2, 0xE5, 0xEE)), SmartColour(wxColour(0x33, 0x5E, 0xA8))));
    else
        item->hoverIcon = hoverIcon;
    items_.push_back(item);
    if (items_.size() == 1) {
        current_ = 0;
        applyItem(*item);
    }
}

void BitmapToggleButton::applyItem(const Item& item)
{
    SetBitmapLabel(bitmapOf(item.icon));
    SetBitmapCurrent(bitmapOf(item.hoverIcon));
    SetBitmapPressed(bitmapOf(item.pressedIcon));
    InvalidateBestSize();
    Refresh();
}

void BitmapToggleButton::selectValue(int value)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->value == value) {
            current_ = int(i);
            applyItem(*items_[i]);
            return;
        }
    }
}

int BitmapToggleButton::selectedValue() const
{
    if (current_ < 0 || current_ >= int(items_.size()))
        return -1;
    return items_[std::size_t(current_)]->value;
}

void BitmapToggleButton::advance()
{
    if (items_.empty())
        return;
    if (++current_ >= int(items_.size()))
        current_ = 0;
    const RCPtr<Item> item = items_[std::size_t(current_)];
    applyItem(*item);
    valueChanged.emit(item->value);
}

void BitmapToggleButton::refreshBitmaps()
{
    if (current_ >= 0 && current_ < int(items_.size()))
        applyItem(*items_[std::size_t(current_)]);
}

void BitmapToggleButton::onClick(wxCommandEvent& event)
{
    GuardedPtr<BitmapToggleButton> self(this);
    advance();
    if (self) // a receiver of valueChanged may have destroyed the button
        emitClicked(event);
}

MomentaryBitmapButton::MomentaryBitmapButton(wxWindow* parent, const Icon& icon)
    : BitmapButton(parent, icon)
{
    Bind(wxEVT_LEFT_DOWN, &MomentaryBitmapButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MomentaryBitmapButton::onLeftUp, this);
}

void MomentaryBitmapButton::setPressed(bool pressed)
{
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    pressedChanged.emit(pressed);
}

void MomentaryBitmapButton::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    setPressed(true);
}

void MomentaryBitmapButton::onLeftUp(wxMouseEvent& event)
{
    event.Skip();
    setPressed(false);
}

} // namespace vork::gui::wx
