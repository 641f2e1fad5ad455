// Buttons, check box, slider, hyperlink and deferred destruction.
#include "vork/widgets/controls.h"

#include "vork/base/format.h"
#include "vork/settings/gui/settings_property_wx.h"
#include "vork/thread/delegate_server.h"
#include "vork/widgets/panel.h"

namespace vork::gui::wx {

Button::Button(wxWindow* parent, const String& label, long style, wxWindowID id)
    : wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "button")
{
    // GetId() is read after construction because wxID_ANY has been replaced by a real id by then;
    // binding with wxID_ANY itself would match button events of any id.
    Bind(wxEVT_BUTTON, &Button::onClicked, this, GetId());
    theme();
}

Button::Button(wxWindow* parent, const Icon& icon, const String& label, long style, wxWindowID id)
    : wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize,
        label.empty() ? style | wxBU_NOTEXT : style, wxDefaultValidator, "button")
    , icon_(icon)
{
    if (!icon.isNull())
        SetBitmap(icon.bitmapForWindow(parent));
    Bind(wxEVT_BUTTON, &Button::onClicked, this, GetId());
    theme();
}

void Button::setIcon(const Icon& icon)
{
    icon_ = icon;
    if (icon_.source()) {
        SetBitmap(icon_.bitmapForWindow(this), wxLEFT);
        // The greyed picture is derived from the bitmap just set, so it has to follow SetBitmap. A
        // themed window uses brightness 96 in place of the toolkit's default 255, which gives a
        // darker grey.
        SetBitmapDisabled(GetBitmap().ConvertToDisabled(themeMode() != 0 ? 96 : 255));
    } else {
        SetBitmap(wxNullBitmap);
    }
}

void Button::theme()
{
    // The tighter margins apply only when picture and label share the button; an image-only button
    // keeps the toolkit's spacing.
    if (GetBitmap().IsOk() && !GetLabel().empty())
        SetBitmapMargins(-3, -3);
    if (themeMode() != 0) {
        // a set colour holds in every state: a disabled button takes the grey text colour itself
        SetForegroundColour(SmartColour(IsThisEnabled() ? 18 : 17).colour());
        SetBackgroundColour(SmartColour(15).colour());
    }
    if (const wxBitmap picture = GetBitmap(); picture.IsOk())
        SetBitmapDisabled(picture.ConvertToDisabled(themeMode() != 0 ? 96 : 255));
}

bool Button::Enable(bool enable)
{
    // The base returns true only when the state really changed, so repeated calls do not set the
    // colour again. theme() picks the same pair of colours at construction.
    const bool changed = wxButton::Enable(enable);
    if (changed && themeMode() != 0)
        SetForegroundColour(SmartColour(enable ? 18 : 17).colour());
    return changed;
}

bool Button::SendClick()
{
    // The event takes the same path as a real click and ends in onClicked. With no slot on clicked
    // it is skipped there, so the result is false unless another handler, such as a parent's,
    // takes it.
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    return ProcessWindowEvent(event);
}

void Button::onClicked(wxCommandEvent& event)
{
    // With a receiver the event stops here. Otherwise Skip lets it travel on to the parent, which
    // is how a dialog gets to handle its wxID_OK and wxID_CANCEL buttons.
    if (clicked->liveSlotCount() > 0)
        clicked.emit();
    else
        event.Skip();
}

Icon& okIcon()
{
    // Built on the first call, so it can be used during static initialisation too. Buttons copy
    // the icon when created; replacing it later affects only new ones.
    static Icon icon;
    return icon;
}

Icon& cancelIcon()
{
    static Icon icon;
    return icon;
}

void setOkIcon(const Icon& icon)
{
    okIcon() = icon;
}

void setCancelIcon(const Icon& icon)
{
    cancelIcon() = icon;
}

namespace {
Button* standardButton(wxWindow* parent, const Icon& icon, const char* label, wxWindowID id)
{
    if (!icon.isNull())
        return new Button(parent, icon, translate(label), 0, id);
    return new Button(parent, translate(label), 0, id);
}
} // namespace

Button* createOkButton(wxWindow* parent)
{
    return standardButton(parent, okIcon(), "&Ok", wxID_OK);
}

Button* createCancelButton(wxWindow* parent)
{
    return standardButton(parent, cancelIcon(), "&Cancel", wxID_CANCEL);
}

// ---- check box

CheckBox::CheckBox(wxWindow* parent, const String& label, long style)
    : wxCheckBox(
        parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "check")
{
    // The toolkit raises this event for user clicks, not for SetValue, which keeps toggled apart
    // from stateChanged. An undetermined box reports false.
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { toggled.emit(Get3StateValue() == wxCHK_CHECKED); },
        GetId());
}

void CheckBox::SetValue(bool value)
{
    // The base setters can call back into these virtual overrides. While inSet_ is set such a call
    // goes straight to the base, so setState neither recurses nor emits twice.
    if (inSet_) {
        wxCheckBox::SetValue(value);
        return;
    }
    setState(value ? wxCHK_CHECKED : wxCHK_UNCHECKED);
}

void CheckBox::DoSet3StateValue(wxCheckBoxState state)
{
    if (inSet_) {
        wxCheckBox::DoSet3StateValue(state);
        return;
    }
    setState(state);
}

void CheckBox::setState(wxCheckBoxState state)
{
    if (state == Get3StateValue())
        return;
    inSet_ = true;
    if (Is3State())
        wxCheckBox::DoSet3StateValue(state);
    else
        wxCheckBox::SetValue(state == wxCHK_CHECKED);
    // Cleared before the emit, so a slot that sets the box again goes through setState in full and
    // gets its own signal.
    inSet_ = false;
    stateChanged.emit(state == wxCHK_CHECKED);
}

std::shared_ptr<SettingsProperty> CheckBox::makeSettingsProperty(const String& key, CheckBox* box)
{
    return std::make_shared<SettingsPropertyCheckBox>(key, box);
}

// ---- slider and hyperlink

Slider::Slider(wxWindow* parent)
    : wxSlider(parent, wxID_ANY, 100, 0, 200, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
        wxDefaultValidator, "slider")
{
    // One user action can raise several of these events; binding them all to one handler is fine
    // because onScroll drops a position it has already reported.
    for (wxEventType t : { wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE,
             wxEVT_SCROLL_CHANGED })
        Bind(static_cast<wxEventTypeTag<wxScrollEvent>>(t), &Slider::onScroll, this);
}

double Slider::fraction() const
{
    // Works from lastValue_, which only onScroll and setFraction update. On the initial range 0 to
    // 200 a position of 150 gives 0.75; an empty range gives 0 instead of dividing by zero.
    int r = range();
    return r == 0 ? 0.0 : double(lastValue_ - GetMin()) / r;
}

void Slider::setFraction(double f)
{
    // The cast truncates: 0.333 of 200 is 66.6 and becomes 66. Storing the position before
    // SetValue makes a scroll event for that same position look unchanged, so no signal follows.
    lastValue_ = GetMin() + int(range() * f);
    SetValue(lastValue_);
}

void Slider::onScroll(wxScrollEvent& event)
{
    int p = event.GetPosition();
    if (p == lastValue_)
        return;
    lastValue_ = p;
    valueChanged.emit(p);
    if (fractionChanged->liveSlotCount() > 0)
        fractionChanged.emit(fraction());
}

Hyperlink::Hyperlink(wxWindow* parent, const String& label)
    : wxGenericHyperlinkCtrl(
        parent, wxID_ANY, label, wxString(), wxDefaultPosition, wxDefaultSize, 0x200003, "hyperlink")
{
    bool dark = themeMode() == 1;
    wxColour normal = dark ? wxColour(122, 192, 255) : wxColour(0, 74, 255);
    SetNormalColour(normal);
    // Visited links get the normal colour, so a link looks the same after it has been followed.
    SetVisitedColour(normal);
    SetHoverColour(dark ? wxColour(241, 241, 241) : wxColour(170, 0, 0));
    Bind(wxEVT_HYPERLINK, &Hyperlink::onLink, this);
}

void Hyperlink::onLink(wxHyperlinkEvent& event)
{
    if (clicked->liveSlotCount() > 0)
        clicked.emit();
    else
        event.Skip();
}

void applyExplorerTheme(wxWindow*) { }

// ---- deferred destruction

DestroyLaterBody::DestroyLaterBody(wxWindow* parent)
    : wxWindow(parent, 5999, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW, "panel")
{
    Hide();
}

DestroyLaterBody::~DestroyLaterBody() = default;

DestroyLaterClosure::DestroyLaterClosure(wxWindow* window)
    : window_(window)
{
    // native controls take no children on this toolkit: the weak reference alone watches them
    if (window && !dynamic_cast<wxControl*>(window)) {
        // The window owns the body as its child, and body_ only observes it. hasBody_ records that
        // one was made, so a body that has died can be told from one that never existed.
        body_ = new DestroyLaterBody(window);
        hasBody_ = true;
    }
}

void DestroyLaterClosure::operator()() const
{
    // A plain window needs both itself and its body alive: if its children were destroyed
    // meanwhile, the request lapses. A native control needs only the weak reference. A null window
    // has neither, so nothing happens.
    if ((!hasBody_ || body_.get()) && window_.get())
        window_->Destroy();
}

void DestroyLaterClosure::post() const
{
    // A copy is posted because the closure itself may be gone when the server runs it, as with the
    // temporary in destroyLater.
    MessageDelegateServer::instance().post(makeMessageDelegate(*this));
}

void destroyLater(wxWindow* window)
{
    DestroyLaterClosure(window).post();
}

} // namespace vork::gui::wx
