// TriggerStore: the triggers of one action kind on a target item, kept as keypad events of the screen
// pages. Button triggers use the button's code as key; channel triggers use the event slot of the
// trigger channel and gesture 3. Reads the texts that a trigger row shows and writes the choices
// of the trigger dialog, inside undo macros of the setup.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"

class Setup;

/// One trigger: a button gesture (empty channel name) or a trigger channel (button 255, gesture 3).
struct TriggerEntry
{
    vork::String channelName;
    std::uint8_t button = 255;
    std::uint8_t gesture = 3;

    static TriggerEntry forButton(std::uint8_t button, std::uint8_t gesture) { return { vork::String(), button, gesture }; }
    static TriggerEntry forChannel(const vork::String& name) { return { name, 255, 3 }; }
    bool isButton() const { return channelName.empty(); }
    friend bool operator==(const TriggerEntry& a, const TriggerEntry& b)
    {
        return a.channelName == b.channelName && a.button == b.button && a.gesture == b.gesture;
    }
};

using TriggerPages = std::map<std::uint16_t, std::vector<TriggerEntry>>;

class TriggerStore
{
public:
    static constexpr std::uint16_t resetButton = 1;

    TriggerStore(Setup& setup, std::uint8_t actionKind);

    /// The highest page index the texts and clearing walk (none when the display has 0xFFFF).
    int lastPage() const;

    // --- texts
    vork::String pageButtonText(SetupItem& target, std::uint16_t page) const;
    std::vector<SetupItemPtr> pageChannelItems(SetupItem& target, std::uint16_t page) const;
    vork::String conditionText(SetupItem& alarmChannel, SetupItem& condition) const;
    vork::String channelTriggerText(SetupItem& channelItem) const;
    vork::String pageDescription(SetupItem& target, std::uint16_t page) const;
    vork::String pageDetails(SetupItem& target, std::uint16_t page) const;
    /// "%0: %1" for one page, "Multiple Screens: %0" for several; empty without triggers.
    vork::String description(SetupItem& target) const;
    vork::String toolTip(SetupItem& target) const;

    // --- reading and writing
    /// The stored entries of one page: button gestures for the given buttons in order, then the
    /// trigger channels that still live.
    std::vector<TriggerEntry> readEntries(SetupItem& target, std::uint16_t page, const std::vector<std::uint8_t>& buttons) const;
    /// Writes the pages' entries in the undo macro "Set Trigger"; a button whose gestures are the same
    /// set is left alone. targetName names the nested channel macros.
    void write(SetupItem& target, const TriggerPages& pages, const std::vector<std::uint8_t>& buttons,
        const vork::String& targetName);
    /// "Reset Timer Trigger": channel events on every page, button events on page 0.
    void reset(SetupItem& target);
    void clearChannelTriggers(SetupItem& target);
    void clearButtonTriggers(SetupItem& target);
    /// "Set Timer Trigger Key": the reset button with click, long click and hold on page 0, priority 10.
    void setTimerTriggerKey(SetupItem& target);

private:
    bool isAlarmChannel(SetupItem& item) const;
    std::vector<SetupItemPtr> conditionsOf(SetupItem& alarmChannel) const;

    Setup* setup_;
    std::uint8_t kind_;
};
