// CanMultiplexSpinBox: the editor of a received signal's multiplexing. One spin value runs through
// "Multiplexor", "Off" and the indexes 0, 1, 2, ...; a drop-down button offers "Off", "Multiplexor"
// and the indexes 0 to 15. Every change made by the user is reported as one CanMultiplexor.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/can/can_items.h"
#include "vork/widgets/spin_box.h"

namespace vork::gui::wx {
class Button;
}

/// The spin value: -1 "Off", -2 "Multiplexor", 0 and above a multiplex index.
class CanMultiplexSpinDelegate final : public vork::gui::wx::SpinBoxDelegate
{
public:
    static constexpr std::int64_t kOffValue = -1;
    static constexpr std::int64_t kMultiplexorValue = -2;
    static constexpr std::int64_t kMaximum = 4294967295LL;

    vork::String text() override;
    /// Empty or "Off" (any case) is -1, "Multiplexor" (any case) -2, else a number (base by prefix);
    /// anything else is refused and leaves the value.
    bool setText(const vork::String& text) override;
    bool step(int step) override;
    vork::Variant value() override;
    /// Limited to -2 .. 4294967295.
    bool setValue(const vork::Variant& value) override;

    std::int64_t number() const { return value_; }
    static CanMultiplexor toMultiplexor(std::int64_t value);
    static std::int64_t fromMultiplexor(const CanMultiplexor& multiplexor);

private:
    bool store(std::int64_t value);

    std::int64_t value_ = kOffValue;
};

class CanMultiplexSpinBox : public vork::gui::wx::SpinBoxGeneric
{
public:
    explicit CanMultiplexSpinBox(wxWindow* parent);

    /// Stores the multiplexor and shows it; emits nothing.
    void setMultiplexor(const CanMultiplexor& multiplexor);
    const CanMultiplexor& multiplexor() const { return multiplexor_; }
    vork::gui::wx::Button* dropDownButton() const { return dropDown_; }
    /// As the spin box, but the step arrows are never laid out shorter than the theme lets them be.
    bool Layout() override;

    /// The menu's entries: "Off", "Multiplexor", then "m=0" to "m=15".
    static constexpr int kMenuEntries = 18;
    static vork::String menuEntryText(int entry);
    /// What picking a menu entry does: the choice, then one signal when the multiplexor changed.
    void chooseMenuEntry(int entry);
    /// Pops the menu up under the box.
    void showMenu();

    /// After every change by typing, stepping or the menu, with the new multiplexor.
    vork::Signal<CanMultiplexor> multiplexorChanged;

private:
    void onValueChanged(const vork::Variant& value);
    void applyMenuEntry(int entry);
    void finishMenu(const CanMultiplexor& before);

    vork::gui::wx::Button* dropDown_ = nullptr;
    CanMultiplexor multiplexor_;
    bool inMenu_ = false;
};
