/*
 * Lets a plain spin box edit a CanMultiplexor by mapping it to one whole number and back. Typed
 * text, steps and set values all end in the delegate's store(), which limits the number and tells
 * whether it changed. The box keeps its own CanMultiplexor beside that number: onValueChanged
 * converts the number back and emits only when the result differs from the stored one. Menu picks
 * take a separate path, applied silently first and reported by finishMenu after comparing with the
 * state before the menu.
 */
#include "trelliq/can/gui/can_multiplex_spin_box.h"

#include <algorithm>

#include <wx/sizer.h>

#include "vork/base/format.h"
#include "vork/gui/menu.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

// --- the delegate

vork::String CanMultiplexSpinDelegate::text()
{
    if (value_ == kOffValue)
        return vork::translate("Off");
    if (value_ == kMultiplexorValue)
        return vork::translate("Multiplexor");
    return vork::String::number(static_cast<long long>(value_));
}

// False means "nothing changed" as well as "not understood": typing "Off" while the value is
// already -1 also returns false. The words are compared in their translated form, the same form
// text() writes, so shown text can be read back.
bool CanMultiplexSpinDelegate::setText(const vork::String& text)
{
    const vork::String trimmed = text.trimmed();
    if (trimmed.empty() || trimmed.CmpNoCase(vork::translate("Off")) == 0)
        return store(kOffValue);
    if (trimmed.CmpNoCase(vork::translate("Multiplexor")) == 0)
        return store(kMultiplexorValue);
    bool ok = true;
    const std::int64_t number = trimmed.toInt64(&ok, -1);
    if (!ok)
        return false;
    return store(number);
}

bool CanMultiplexSpinDelegate::step(int step)
{
    // From index 0 one step down gives -1 (Off) and the next -2 (Multiplexor); a further one is
    // clamped to -2 and returns false.
    return store(value_ + step);
}

vork::Variant CanMultiplexSpinDelegate::value()
{
    return vork::Variant(value_);
}

bool CanMultiplexSpinDelegate::setValue(const vork::Variant& value)
{
    return store(value.toInt64());
}

bool CanMultiplexSpinDelegate::store(std::int64_t value)
{
    // The upper limit is the largest 32-bit unsigned number, so the cast in toMultiplexor cannot
    // lose bits.
    value = std::clamp<std::int64_t>(value, kMultiplexorValue, kMaximum);
    if (value == value_)
        return false;
    value_ = value;
    return true;
}

// -1 matches neither branch and returns a default-constructed CanMultiplexor; 7 becomes mode
// kMultiplexed with index 7.
CanMultiplexor CanMultiplexSpinDelegate::toMultiplexor(std::int64_t value)
{
    CanMultiplexor m;
    if (value == kMultiplexorValue) {
        m.mode = ::kMultiplexor;
    } else if (value >= 0) {
        m.mode = kMultiplexed;
        m.index = static_cast<std::uint32_t>(value);
    }
    return m;
}

std::int64_t CanMultiplexSpinDelegate::fromMultiplexor(const CanMultiplexor& multiplexor)
{
    if (multiplexor.mode == kMultiplexNone)
        return kOffValue;
    if (multiplexor.mode == ::kMultiplexor)
        return kMultiplexorValue;
    // The index is read only here, so one left over in the two other modes has no effect on the
    // number.
    return multiplexor.index;
}

// --- the box

namespace {

// The base takes its delegate over from a pointer the caller holds.
std::unique_ptr<vork::gui::wx::SpinBoxDelegate>& freshDelegate()
{
    // The caller gets a reference, so the pointer has to outlive this call. Refilling it each time
    // gives every box a delegate of its own.
    static thread_local std::unique_ptr<vork::gui::wx::SpinBoxDelegate> held;
    held = std::make_unique<CanMultiplexSpinDelegate>();
    return held;
}

} // namespace

CanMultiplexSpinBox::CanMultiplexSpinBox(wxWindow* parent)
    : SpinBoxGeneric(parent, freshDelegate())
{
    dropDown_ = new vork::gui::wx::Button(this, vork::gui::wx::App::findThemedIcon("drop-down.png"), vork::String());
    if (wxSizer* row = GetSizer())
        row->Add(dropDown_, 0, wxEXPAND | wxSHAPED);
    valueChanged.connect(this, &CanMultiplexSpinBox::onValueChanged);
    dropDown_->clicked.connect(this, [this] { showMenu(); });
}

bool CanMultiplexSpinBox::Layout()
{
    const bool laidOut = SpinBoxGeneric::Layout();
    // a grid row leaves less inside the border than two arrows with the theme's button padding need:
    // the arrows keep that height, centred over the border, rather than being squeezed below it
    const int least = 2 * vork::gui::wx::dpiScaleSize(this, 0, 10).y;
    wxRect arrows = spinButton()->GetRect();
    if (arrows.height < least) {
        // With a least height of 20 and arrows laid out 14 high, the top moves up by 3 and the
        // height becomes 20, so 3 pixels stick out on either side. This has to follow the base
        // layout, which would otherwise overwrite it.
        arrows.y -= (least - arrows.height) / 2;
        arrows.height = least;
        spinButton()->SetSize(arrows);
    }
    return laidOut;
}

void CanMultiplexSpinBox::setMultiplexor(const CanMultiplexor& multiplexor)
{
    // Stored before the spin value is set, so that onValueChanged, if the base calls it, finds an
    // equal multiplexor and stays silent.
    multiplexor_ = multiplexor;
    setValue(vork::Variant(CanMultiplexSpinDelegate::fromMultiplexor(multiplexor)));
}

void CanMultiplexSpinBox::onValueChanged(const vork::Variant& value)
{
    const CanMultiplexor next = CanMultiplexSpinDelegate::toMultiplexor(value.toInt64());
    if (next == multiplexor_)
        return;
    multiplexor_ = next;
    if (!inMenu_)
        multiplexorChanged.emit(next);
}

vork::String CanMultiplexSpinBox::menuEntryText(int entry)
{
    if (entry == 0)
        return vork::translate("Off");
    if (entry == 1)
        return vork::translate("Multiplexor");
    return vork::FormatArgs(vork::translate("m=%0")).argInt(entry - 2).str();
}

// Entry 0 keeps the default-constructed value, entry 1 is the multiplexor, and entry 5 gives index
// 3.
void CanMultiplexSpinBox::applyMenuEntry(int entry)
{
    CanMultiplexor m;
    if (entry == 1) {
        m.mode = kMultiplexor;
    } else if (entry >= 2) {
        m.mode = kMultiplexed;
        m.index = static_cast<std::uint32_t>(entry - 2);
    }
    inMenu_ = true;
    setMultiplexor(m);
    inMenu_ = false;
}

void CanMultiplexSpinBox::finishMenu(const CanMultiplexor& before)
{
    if (!(multiplexor_ == before))
        multiplexorChanged.emit(multiplexor_);
}

void CanMultiplexSpinBox::chooseMenuEntry(int entry)
{
    const CanMultiplexor before = multiplexor_;
    applyMenuEntry(entry);
    finishMenu(before);
}

void CanMultiplexSpinBox::showMenu()
{
    const CanMultiplexor before = multiplexor_;
    // PopupMenu returns only after the menu has closed, and events handled meanwhile can destroy
    // the box. The guard is therefore asked before any member is touched again; a dismissed menu
    // leaves the multiplexor as it was and emits nothing.
    vork::GuardedPtr<CanMultiplexSpinBox> self(this);
    {
        vork::gui::wx::MenuPopup menu;
        for (int entry = 0; entry < kMenuEntries; ++entry)
            menu.append(menuEntryText(entry), [this, entry] { applyMenuEntry(entry); });
        PopupMenu(&menu, 0, GetClientSize().y - 1);
    }
    if (self)
        finishMenu(before);
}
