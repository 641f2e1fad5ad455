// Flat picture buttons: a self-drawn borderless icon button with optional hovered, pressed and
// disabled icons; a toggle button that cycles through valued items; and a momentary button that
// reports while it is held down.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

#include <wx/bitmap.h>
#include <wx/control.h>

#include <vector>

namespace vork::gui::wx {

/// Draws itself flat on the button face: the state's bitmap (left of the label when there is one),
/// a frame while hovered, a darker face while pressed, a greyed picture while disabled and an inner
/// frame while it has the keyboard. A left click, Enter or a released Space sends wxEVT_BUTTON.
class BitmapButton : public wxControl, public GuardedObject
{
public:
    /// The picture states.
    enum State
    {
        Normal = 0,
        Current = 1, // hovered
        Pressed = 2,
        Disabled = 3,
    };

    /// The icon's bitmap at the parent's scale (null without a source); no border, button-face
    /// background, button-text foreground.
    BitmapButton(wxWindow* parent, const Icon& icon);
    ~BitmapButton() override;

    void setHoverIcon(const Icon& icon);
    void setPressedIcon(const Icon& icon);
    void setDisabledIcon(const Icon& icon);
    const Icon& icon() const { return icon_; }
    const Icon& hoverIcon() const { return hoverIcon_; }
    const Icon& pressedIcon() const { return pressedIcon_; }
    const Icon& disabledIcon() const { return disabledIcon_; }

    /// Gives every set icon's bitmap again at the window's current scale.
    virtual void refreshBitmaps();

    /// The bitmap of each state; a null one falls back to the normal bitmap (greyed when disabled).
    void SetBitmapLabel(const wxBitmap& bitmap) { setStateBitmap(Normal, bitmap); }
    void SetBitmapCurrent(const wxBitmap& bitmap) { setStateBitmap(Current, bitmap); }
    void SetBitmapPressed(const wxBitmap& bitmap) { setStateBitmap(Pressed, bitmap); }
    void SetBitmapDisabled(const wxBitmap& bitmap) { setStateBitmap(Disabled, bitmap); }
    wxBitmap GetBitmap() const { return bitmaps_[Normal]; }
    wxBitmap GetBitmapLabel() const { return bitmaps_[Normal]; }
    wxBitmap GetBitmapCurrent() const { return bitmaps_[Current]; }
    wxBitmap GetBitmapPressed() const { return bitmaps_[Pressed]; }
    wxBitmap GetBitmapDisabled() const { return bitmaps_[Disabled]; }
    /// Where the bitmap stands beside the label (wxLEFT or wxRIGHT).
    void SetBitmapPosition(wxDirection side);
    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

    /// The state drawn now: disabled, else pressed (mouse held inside or Space held), else hovered.
    State state() const;
    /// Draws the button in `state` over its client size; `focused` adds the keyboard frame.
    void paintTo(wxDC& dc, State state, bool focused);
    /// Sends wxEVT_BUTTON with this button's id, as a click does.
    void sendClick();

    /// Emitted per click while it has a receiver; without one the button event goes on to the parent.
    Signal<> clicked;

protected:
    virtual void onClick(wxCommandEvent& event);
    /// The icon's bitmap at this window's scale, or the null bitmap.
    wxBitmap bitmapOf(const Icon& icon) const;
    void emitClicked(wxCommandEvent& event);

    wxSize DoGetBestClientSize() const override;

private:
    void setStateBitmap(State state, const wxBitmap& bitmap);
    void onDpiChanged(wxDPIChangedEvent& event);
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);

    wxBitmap bitmaps_[4];
    wxDirection bitmapSide_ = wxLEFT;
    bool hot_ = false;
    bool mouseDown_ = false; // held by the left button (the mouse is captured)
    bool spaceDown_ = false;
    Icon icon_;
    Icon pressedIcon_;
    Icon hoverIcon_;
    Icon disabledIcon_;
};

class BitmapToggleButton : public BitmapButton
{
public:
    struct Item : RCObject
    {
        int value = 0;
        Icon icon;
        Icon hoverIcon;
        Icon pressedIcon;
    };

    explicit BitmapToggleButton(wxWindow* parent);

    /// Without a hover icon the item is shown hovered on a light blue box (#E2E5EE) framed in
    /// #335EA8. The first item is shown at once.
    void addItem(int value, const Icon& icon, const Icon& hoverIcon = Icon(), const Icon& pressedIcon = Icon());
    /// Shows the first item of that value, without a signal; an unknown value changes nothing.
    void selectValue(int value);
    /// The shown item's value; -1 without items.
    int selectedValue() const;
    int current() const { return current_; }
    const std::vector<RCPtr<Item>>& items() const { return items_; }

    /// Shows the next item (wrapping) and emits valueChanged with its value; nothing without items.
    void advance();
    void refreshBitmaps() override;

    Signal<int> valueChanged;

protected:
    void onClick(wxCommandEvent& event) override;

private:
    void applyItem(const Item& item);

    int current_ = 0;
    std::vector<RCPtr<Item>> items_;
};

class MomentaryBitmapButton : public BitmapButton
{
public:
    MomentaryBitmapButton(wxWindow* parent, const Icon& icon);

    /// Emits pressedChanged when the state changes.
    void setPressed(bool pressed);
    bool isPressed() const { return pressed_; }

    Signal<bool> pressedChanged;

private:
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);

    bool pressed_ = false;
};

} // namespace vork::gui::wx
