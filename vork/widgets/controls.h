// Small controls: the push button with a click signal and the standard OK and Cancel buttons, the
// check box that tells user clicks from program changes, the slider, the hyperlink, and deferred
// window destruction.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/slider.h>
#include <wx/weakref.h>

#include <wx/generic/hyperlink.h> // needs the base class of wx/hyperlink.h first

#include <memory>

namespace vork {
class SettingsProperty;
}

namespace vork::gui::wx {

/// Item state bits of a button's drawing request.
enum ButtonItemState : unsigned {
    ItemSelected = 0x1,
    ItemDisabled = 0x4,
    ItemFocus = 0x10,
};

/// How a button is drawn.
enum ButtonDrawState : int {
    DrawNormal = 0,
    DrawHot = 1,
    DrawPressed = 2,
    DrawDisabled = 3,
    DrawFocused = 4,
};

class Button : public wxButton, public GuardedObject
{
public:
    Button(wxWindow* parent, const String& label, long style = 0, wxWindowID id = wxID_ANY);
    /// An empty label makes an image-only button.
    Button(wxWindow* parent, const Icon& icon, const String& label, long style = 0, wxWindowID id = wxID_ANY);
    bool AcceptsFocus() const override { return acceptsFocus; }
    /// A disabled button shows its label and picture greyed in the program's own themes too.
    bool Enable(bool enable = true) override;
    /// Sends a button event through the control's command processing; true when handled.
    bool SendClick();
    /// Disabled, else pressed, else hot (the button has the mouse capture or the pointer is over it
    /// or a child), else focused, else normal.
    int GetDrawState(unsigned itemState) const;
    /// Keeps the icon; with a source the bitmap for the button's scale goes left of the label,
    /// without one the bitmap is cleared.
    void setIcon(const Icon& icon);
    const Icon& icon() const { return icon_; }
    /// Draws the native push button for the item state over the parent's background into rect and
    /// shrinks rect to the content area (filled with the button's own background colour if set).
    void DrawThemedBackground(wxDC& dc, wxRect& rect, unsigned itemState);

    /// Emitted per click while it has a receiver; without one the toolkit handles the click.
    Signal<> clicked;
    bool acceptsFocus = true;

protected:
    virtual void onClicked(wxCommandEvent& event);

private:
    void theme();
    Icon icon_;
};

Button* createOkButton(wxWindow* parent);
Button* createCancelButton(wxWindow* parent);
Icon& okIcon();
Icon& cancelIcon();
void setOkIcon(const Icon& icon);
void setCancelIcon(const Icon& icon);

class CheckBox : public wxCheckBox, public GuardedObject
{
public:
    CheckBox(wxWindow* parent, const String& label, long style = 0);
    void SetValue(bool value) override;
    /// A settings binding for the box (loading ignores empty values; 2 means undetermined).
    static std::shared_ptr<SettingsProperty> makeSettingsProperty(const String& key, CheckBox* box);

    /// A click by the user, with whether the box is now checked.
    Signal<bool> toggled;
    /// A change made by the program that really changed the state.
    Signal<bool> stateChanged;

protected:
    void DoSet3StateValue(wxCheckBoxState state) override;

private:
    void setState(wxCheckBoxState state);
    bool inSet_ = false;
};

class Slider : public wxSlider, public GuardedObject
{
public:
    explicit Slider(wxWindow* parent);
    int range() const { return GetMax() - GetMin(); }
    double fraction() const;
    void setFraction(double f);

    Signal<int> valueChanged;
    Signal<double> fractionChanged;

private:
    void onScroll(wxScrollEvent& event);
    int lastValue_ = 100;
};

class Hyperlink : public wxGenericHyperlinkCtrl, public GuardedObject
{
public:
    Hyperlink(wxWindow* parent, const String& label);
    Signal<> clicked;

private:
    void onLink(wxHyperlinkEvent& event);
};

/// Native windows keep the platform's look on this system: nothing to change.
void applyExplorerTheme(wxWindow* window);

/// A hidden child that dies with its window; watched by a deferred destruction request.
class DestroyLaterBody : public wxWindow, public GuardedObject
{
public:
    explicit DestroyLaterBody(wxWindow* parent);
    ~DestroyLaterBody() override;
};

class DestroyLaterClosure
{
public:
    explicit DestroyLaterClosure(wxWindow* window);
    /// Destroys the window when it and the request's body still exist.
    void operator()() const;
    /// Hands a copy to the delegate server.
    void post() const;

private:
    wxWeakRef<wxWindow> window_;
    GuardedPtr<DestroyLaterBody> body_;
    bool hasBody_ = false;
};

/// Destroys the window on a later pass of the GUI loop, unless it went by another path (or lost its
/// children) first.
void destroyLater(wxWindow* window);

} // namespace vork::gui::wx
