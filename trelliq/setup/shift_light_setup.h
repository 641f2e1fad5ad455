// ShiftLightSetup: the alarm channels behind a display's eight shift lights and its two alarm LEDs,
// bound by reference keys of the shift light gauge on screen page 0: keys 1-8 the lights (8 the flash
// light), 9 and 10 the left and right LED channels. Every operation does nothing (and returns none)
// on a display without shift lights.
#pragma once

#include <array>
#include <cstdint>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class Channel;
class Setup;

class ShiftLightSetup : public SetupNodeListener, public SetupUpdateListener
{
public:
    static constexpr int shiftLightCount = 8;
    static constexpr int flashLightIndex = 7;
    static constexpr std::uint16_t shiftLightGaugeCode = 33;

    explicit ShiftLightSetup(Setup& setup);
    ~ShiftLightSetup() override;
    ShiftLightSetup(const ShiftLightSetup&) = delete;
    ShiftLightSetup& operator=(const ShiftLightSetup&) = delete;

    /// What an opened setup gets on a display with shift lights: inside the undo macro "Validate
    /// Shift Lights Setup" the shift light gauge is made sure of and both LED channels are checked
    /// (one without inputs is deleted). From then on it follows the LED channels and the setup's
    /// batches: a changed batch refreshes both LEDs, and a change of an LED channel is announced
    /// through `changed` at the end of its batch.
    void validate();

    /// An LED channel changed (emitted at the end of the batch).
    vork::Signal<> changed;

    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changedBatch) override;

    static vork::String autoShiftLightName(int index);
    static vork::String alarmLedName(int side);
    /// Whether a channel of this name is one that the shift lights make (a light or an alarm LED,
    /// in any case): such a channel cannot be what the lights follow.
    static bool isOwnChannelName(const vork::String& name);

    bool hasShiftLights() const;
    /// The "MONOCHROMELED" gauge of page 0, created when missing.
    SetupItemPtr shiftLightGauge();

    /// Index 0-7; others throw vork::InternalException "Invalid shift light index".
    SetupItemPtr lightAlarmChannel(int index);
    SetupItemPtr lightSensor(int index);
    SetupItemPtr lightSource(int index);
    SetupItemPtr shiftLightSource();
    /// NaN when the light has no limit.
    double shiftLightLimit(int index);
    /// Creates or updates one light's alarm (threshold, source); without a source its channel goes.
    SetupItemPtr setShiftLight(int index, double threshold, SetupItem* source);
    void populateShiftLights(double start, double step, SetupItem* source);
    /// Every light with a limit takes the source (none deletes them); the source is also remembered
    /// for lights that get a limit later (pickedShiftLightSource): the shift light gauge keeps it as
    /// its input (sourceKey), so the setup keeps a channel chosen before any light had a limit.
    void setShiftLightSource(SetupItem* source);
    /// The source last given to setShiftLightSource while it is still part of the setup, else the
    /// one the shift light gauge keeps; none before any, after none was given, or once the channel is
    /// gone.
    SetupItemPtr pickedShiftLightSource();
    /// The shift light gauge's reference key of the channel chosen before any light had a limit: the
    /// key of a gauge's input, which the display's shift lights leave alone.
    static constexpr std::uint16_t sourceKey = 66;

    SetupItemPtr getOrCreateAlarmChannel(const vork::String& name);
    void validateAlarmChannel(SetupItem& channel, const vork::String& name);
    SetupItemPtr alarmLed(int side);
    SetupItemPtr getOrCreateAlarmLed(const vork::String& name, std::uint16_t key);

    /// Throws NoFreeAlarmSlotsException for a 65th input.
    void addInput(SetupItem& alarm, SetupItem& item);
    void removeInput(SetupItem& alarm, SetupItem& item);
    /// Numbers the inputs 1, 2, ... and fits the conditions to them; true when a key changed.
    bool renumberInputs(SetupItem& alarm);
    bool isInputOf(SetupItem& alarm, SetupItem& item);
    bool isChannelInputOf(SetupItem& alarm, Channel& channel);
    bool hasNoConditions(SetupItem& alarm);
    /// Deletes an alarm without conditions (and its sensor when nothing else refers to it); clears
    /// the caller's reference.
    void removeIfNoConditions(SetupItemPtr& alarm);
    bool isUsedByShiftLightGauge(SetupItem& item);
    void refreshAlarmLed(int side);
    /// The shift light gauge (created when missing); none without shift lights.
    SetupItemPtr ledGauge() { return shiftLightGauge(); }
    /// Makes the channel a trigger of the left (0) or right (1) alarm LED or stops it being one, in
    /// the undo macro "Edit LED Triggers"; the LED channel is made when missing and deleted with its
    /// last trigger. Nothing without shift lights or for a channel without an item of its own. A
    /// 65th trigger throws NoFreeAlarmSlotsException.
    void editLedTrigger(int side, const vork::GuardedPtr<Channel>& channel, bool enable);
    /// Whether the LED channel exists and has the channel among its inputs.
    bool isLedTrigger(int side, const vork::GuardedPtr<Channel>& channel);
    void initAlarmLed(int side);
    /// Tests only: whether initAlarmLed makes (and deletes again) an LED channel that would have no
    /// inputs, as it once did, instead of leaving it out.
    static void setMakeUnusedLeds(bool on);
    SetupItemPtr rememberedAlarmLed(int side) const { return alarmLeds_[static_cast<std::size_t>(side & 1)]; }

private:
    SetupItemPtr outputChannelNamed(const vork::String& name);
    /// Make: the LED channel is made and checked; Bind or Keep: it would get no inputs and be deleted
    /// again, and only the gauge's binding to it is written (Bind) or left as it is (Keep).
    enum class UnusedLed { Make, Bind, Keep };
    UnusedLed unusedLed(int side);
    void bindMissingLed(int side);
    /// Listens to the remembered LED items (and only to them).
    void followLeds();
    void stopListening();
    std::vector<SetupItemPtr> inputEntries(SetupItem& alarm);
    /// The stored channel whose item an LED input names for the channel.
    SetupItemPtr triggerItemOf(Channel& channel);

    Setup& setup_;
    std::array<SetupItemPtr, 2> alarmLeds_;
    std::array<SetupItemPtr, 2> listenedLeds_;
    SetupItemPtr pickedSource_;
    bool listening_ = false;
    bool ledChanged_ = false;
    bool refreshing_ = false;
};
