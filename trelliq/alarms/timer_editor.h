// TimerEditor: the page of the timers tab that shows and edits one timer channel: name, type
// (stopwatch, count-down, performance), initial value, the performance setup with its quick setups,
// and the seven trigger rows. Every edit is written at once as one undo step "Modified Timer
// Channel"; the page reloads on node events of the channel and when the setup changed under it.
#pragma once

#include <array>
#include <cstdint>

#include "trelliq/alarms/timer_channel.h"
#include "trelliq/alarms/trigger_selector.h"
#include "trelliq/channels/channel_editor_page.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/widgets/combo_box.h"

class ChannelPicker;
class SetupChannel;
class UnitSelector;
class wxSizer;
class wxUpdateUIEvent;
namespace vork::gui::wx {
class Button;
class DoubleEdit;
class Label;
class LabelDivider;
class RadioButton;
class TextEdit;
class UIntEdit;
} // namespace vork::gui::wx

class TimerEditor : public ChannelEditorPage
{
public:
    static constexpr int triggerRowCount = 7;

    explicit TimerEditor(wxWindow* parent);
    ~TimerEditor() override;

    void refresh() override;
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Writes the controls into the channel; nothing while loading or writing. A write the setup
    /// refuses is said in a box and taken back whole, the page showing the timer as it was.
    void writeTimer();

    void showQuickSetupMenu();
    void runSpeedTimerDialog();
    void runDistanceTimerDialog();
    /// "Configure Speed Timer" / "Configure Distance Timer": the preset into the controls, then one write.
    void configureSpeedTimer(double from, double to, const vork::UnitAndQuantity& unit);
    void configureDistanceTimer(double distance, const vork::UnitAndQuantity& speedUnit);
    /// On display type 8, a Reset row without trigger gets the reset button's default gestures.
    void applyResetTriggerDefault();
    void onUpdateUI(wxUpdateUIEvent& event);

    /// The row of a trigger slot, or null.
    TriggerSelectorUI* triggerRow(std::uint8_t trigger);
    bool isInitialValueShown() const;
    bool isPerformanceShown() const;
    vork::gui::wx::TextEdit* nameEdit() const { return name_; }
    vork::gui::wx::RadioButton* typeButton(TimerType type) const;
    vork::gui::wx::UIntEdit* hoursEdit() const { return hours_; }
    vork::gui::wx::UIntEdit* minutesEdit() const { return minutes_; }
    vork::gui::wx::UIntEdit* secondsEdit() const { return seconds_; }
    vork::gui::wx::UIntEdit* millisecondsEdit() const { return milliseconds_; }
    ChannelPicker* inputPicker() const { return input_; }
    ChannelPicker* andPicker() const { return andInput_; }
    UnitSelector* unitSelector() const { return units_; }
    vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* startComparison() const { return startComparison_; }
    vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* stopComparison() const { return stopComparison_; }
    vork::gui::wx::DataBoundComboBoxNative<std::uint16_t>* operation() const { return operation_; }
    vork::gui::wx::DoubleEdit* startLimit() const { return startLimit_; }
    vork::gui::wx::DoubleEdit* stopLimit() const { return stopLimit_; }
    vork::gui::wx::Label* valueUnits() const { return valueUnits_; }
    vork::gui::wx::Button* quickSetupButton() const { return quickSetup_; }

private:
    void showTriggerRows(TimerType type);
    TimerType chosenType() const;
    /// The name, the initial value and the performance settings of a timer of that type.
    void writeValues(Channel& live, SetupChannel& own, TimerType type);
    void watchItem(SetupItemPtr item);

    bool updating_ = false;
    std::int64_t lastStamp_ = -1;
    SetupItemPtr watched_;

    vork::gui::wx::Label* nameLabel_ = nullptr;
    vork::gui::wx::TextEdit* name_ = nullptr;
    vork::gui::wx::LabelDivider* typeBox_ = nullptr;
    vork::gui::wx::RadioButton* performance_ = nullptr;
    vork::gui::wx::RadioButton* stopwatch_ = nullptr;
    vork::gui::wx::RadioButton* countDown_ = nullptr;
    vork::gui::wx::LabelDivider* initialBox_ = nullptr;
    vork::gui::wx::UIntEdit* hours_ = nullptr;
    vork::gui::wx::UIntEdit* minutes_ = nullptr;
    vork::gui::wx::UIntEdit* seconds_ = nullptr;
    vork::gui::wx::UIntEdit* milliseconds_ = nullptr;
    vork::gui::wx::LabelDivider* performanceBox_ = nullptr;
    vork::gui::wx::Button* quickSetup_ = nullptr;
    ChannelPicker* input_ = nullptr;
    UnitSelector* units_ = nullptr;
    vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* startComparison_ = nullptr;
    vork::gui::wx::DoubleEdit* startLimit_ = nullptr;
    ChannelPicker* andInput_ = nullptr;
    vork::gui::wx::DataBoundComboBoxNative<std::uint16_t>* operation_ = nullptr;
    vork::gui::wx::Label* valueUnits_ = nullptr;
    vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>* stopComparison_ = nullptr;
    vork::gui::wx::DoubleEdit* stopLimit_ = nullptr;
    vork::gui::wx::LabelDivider* triggersBox_ = nullptr;
    wxSizer* column_ = nullptr;
    wxSizer* initialSizer_ = nullptr;
    wxSizer* performanceSizer_ = nullptr;
    std::array<TriggerSelectorUI, triggerRowCount> triggers_;
    std::array<TriggerSelectorUI*, triggerRowCount> rows_ {};
};
