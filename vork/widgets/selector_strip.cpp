// The item selector strip.
#include "vork/widgets/selector_strip.h"

#include "vork/widgets/colour.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace vork::gui::wx {

ItemSelectorStrip::ItemSelectorStrip(wxWindow* parent)
    : Panel(parent, wxWANTS_CHARS)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) { });
    Bind(wxEVT_PAINT, &ItemSelectorStrip::onPaintEvent, this);
    Bind(wxEVT_KEY_DOWN, &ItemSelectorStrip::onKeyDown, this);
    Bind(wxEVT_MOTION, &ItemSelectorStrip::onMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &ItemSelectorStrip::onMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &ItemSelectorStrip::onClick, this);
    Bind(wxEVT_LEFT_DCLICK, &ItemSelectorStrip::onClick, this);
    Bind(wxEVT_SET_FOCUS, &ItemSelectorStrip::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &ItemSelectorStrip::onFocus, this);
    layout();
}

ItemSelectorStrip::~ItemSelectorStrip() = default;

void ItemSelectorStrip::addItem(Item item)
{
    item.index = int(items_.size());
    items_.push_back(std::move(item));
    layout();
}

ItemSelectorStrip::Item* ItemSelectorStrip::itemAt(int index)
{
    return index >= 0 && index < int(items_.size()) ? &items_[std::size_t(index)] : nullptr;
}

void ItemSelectorStrip::layout()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int charHeight = dc.GetCharHeight();
    spacing_ = 2 * dc.GetCharWidth() / 3;
    boxSize_ = charHeight;
    margin_ = 1;
    stripHeight_ = charHeight + 2 * (spacing_ + margin_);
    int widest = 0;
    for (const Item& item : items_)
        widest = std::max(widest, dc.GetTextExtent(item.label).x);
    itemWidth_ = widest + charHeight + 2 + margin_;
    const wxSize size(itemWidth_ * int(items_.size()) + margin_, stripHeight_);
    SetMinSize(size);
    SetInitialSize(size);
    SetMaxSize(wxSize(-1, stripHeight_));
}

void ItemSelectorStrip::changed()
{
    Refresh();
    notifySelectionChanged();
}

void ItemSelectorStrip::notifySelectionChanged()
{
    selectionChanged.emit();
}

void ItemSelectorStrip::toggle(int index)
{
    if (single_) {
        select(index);
        return;
    }
    Item* item = itemAt(index);
    if (!item)
        return;
    item->selected = !item->selected;
    changed();
}

void ItemSelectorStrip::select(int index)
{
    Item* item = itemAt(index);
    if (!item || item->selected)
        return;
    if (single_)
        for (Item& other : items_)
            other.selected = false;
    item->selected = true;
    changed();
}

void ItemSelectorStrip::setSelectedIndex(int index)
{
    bool any = false;
    for (Item& item : items_) {
        const bool selected = item.index == index;
        any |= item.selected != selected;
        item.selected = selected;
    }
    if (any)
        changed();
}

void ItemSelectorStrip::selectByValue(const Variant& value)
{
    for (const Item& item : items_)
        if (item.value == value)
            select(item.index);
}

void ItemSelectorStrip::setSelectedValues(const std::vector<Variant>& values)
{
    bool any = false;
    for (Item& item : items_) {
        const bool selected = std::find(values.begin(), values.end(), item.value) != values.end();
        any |= item.selected != selected;
        item.selected = selected;
    }
    if (any)
        changed();
}

void ItemSelectorStrip::clearSelection()
{
    setSelectedIndex(-1);
}

std::vector<ItemSelectorStrip::Item*> ItemSelectorStrip::selectedItems()
{
    std::vector<Item*> out;
    for (Item& item : items_)
        if (item.selected)
            out.push_back(&item);
    return out;
}

int ItemSelectorStrip::firstSelectedIndex() const
{
    for (const Item& item : items_)
        if (item.selected)
            return item.index;
    return -1;
}

void ItemSelectorStrip::setSingleSelection()
{
    single_ = true;
    setSelectedIndex(firstSelectedIndex());
}

int ItemSelectorStrip::hitTest(int x) const
{
    if (itemWidth_ <= 0 || x < 0)
        return -1;
    const int index = x / itemWidth_;
    return index < int(items_.size()) ? index : -1;
}

void ItemSelectorStrip::navigate(bool forward)
{
    Navigate((forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward)
        | wxNavigationKeyEvent::FromTab);
}

void ItemSelectorStrip::onKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        navigate(!event.ShiftDown());
        break;
    case WXK_RETURN:
    case WXK_SPACE:
    case WXK_NUMPAD_ENTER:
        if (focus_ < 0) {
            focus_ = 0;
            Refresh();
        }
        toggle(focus_);
        break;
    case WXK_LEFT:
    case WXK_RIGHT: {
        const int step = event.GetKeyCode() == WXK_LEFT ? -1 : 1;
        if (focus_ < 0) {
            focus_ = 0;
            Refresh();
            break;
        }
        const int next = focus_ + step;
        if (next < 0 || next >= int(items_.size())) {
            navigate(step > 0);
            break;
        }
        focus_ = next;
        Refresh();
        break;
    }
    default:
        event.Skip();
    }
}

void ItemSelectorStrip::onMouseMove(wxMouseEvent& event)
{
    event.Skip();
    const int index = event.GetEventType() == wxEVT_LEAVE_WINDOW ? -1 : hitTest(event.GetX());
    if (index == hover_)
        return;
    hover_ = index;
    if (event.GetEventType() != wxEVT_LEAVE_WINDOW) {
        if (const Item* item = itemAt(index))
            SetToolTip(item->tooltip);
        else
            UnsetToolTip();
    }
    Refresh();
}

void ItemSelectorStrip::onClick(wxMouseEvent& event)
{
    event.Skip();
    const int index = hitTest(event.GetX());
    if (index < 0)
        return;
    focus_ = index;
    toggle(index);
}

void ItemSelectorStrip::onFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void ItemSelectorStrip::onPaintEvent(wxPaintEvent&)
{
    BufferedPaintDC dc(buffer_, this);
    paint(dc);
}

void ItemSelectorStrip::paint(wxDC& dc)
{
    const wxColour background = GetBackgroundColour();
    const wxColour text = GetForegroundColour();
    const wxColour selected = SmartColour(13).colour();
    const wxColour outline = SmartColour(16).colour();
    const wxColour hovered = SmartColour(20).colour();
    const wxColour both((selected.Red() + hovered.Red()) / 2, (selected.Green() + hovered.Green()) / 2,
        (selected.Blue() + hovered.Blue()) / 2);
    const bool focused = HasFocus();
    const wxColour frame = focused ? selected : outline;
    const wxSize client = GetClientSize();

    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
    int x = 0;
    for (const Item& item : items_) {
        const bool hot = item.index == hover_;
        const wxColour& fill = hot && item.selected ? both : hot ? hovered : item.selected ? selected : background;
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(x, 0, itemWidth_ + 1, client.y);
        const wxSize extent = dc.GetTextExtent(item.label);
        dc.DrawText(item.label, x + (itemWidth_ - extent.x) / 2, (client.y - extent.y) / 2);
        x += itemWidth_;
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(frame, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, client.x, client.y);
    if (focused && itemAt(focus_)) {
        dc.SetPen(wxPen(text, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(focus_ * itemWidth_, 0, itemWidth_, client.y);
    }
}

} // namespace vork::gui::wx
