// Flat picture buttons over the toolkit's bitmap button.
#include "vork/widgets/bitmap_button.h"

#include "vork/widgets/colour.h"

#include <memory>

namespace vork::gui::wx {

BitmapButton::BitmapButton(wxWindow* parent, const Icon& icon)
    : wxBitmapButton(parent, wxID_ANY, icon.bitmapForWindow(parent), wxDefaultPosition,
        wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "button")
    , icon_(icon)
{
    SetBackgroundColour(SmartColour(15).colour());
    SetForegroundColour(SmartColour(18).colour());
    Bind(wxEVT_BUTTON, &BitmapButton::onClick, this);
    Bind(wxEVT_DPI_CHANGED, &BitmapButton::onDpiChanged, this);
}

wxBitmap BitmapButton::bitmapOf(const Icon& icon) const
{
    return icon.isNull() ? wxNullBitmap : icon.bitmapForWindow(this);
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
