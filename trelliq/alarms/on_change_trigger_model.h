// OnChangeTriggerModel: the setup's on-change trigger, a list of up to 64 trigger channels whose
// change switches the display to its on-change page and back after the revert timeout. Kept as two
// on-change items (trigger and revert, with the initial delay and revert timeout), two outputs that
// refer to them and to the channels, and two page events. Two channel lists for the chooser; writes
// happen on apply and on the delay setters, each as one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/alarms/channel_list_model.h"
#include "trelliq/alarms/channel_selector_interface.h"
#include "trelliq/setup/setup_node.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class ChannelFilterModel;
class Setup;

class OnChangeTriggerModel final : public SetupNodeListener,
                                   public SetupUpdateListener,
                                   public ChannelSelectorInterface,
                                   public vork::GuardedObject
{
public:
    static constexpr int maxChannels = 64;
    static constexpr std::uint8_t eventKey = 101;

    explicit OnChangeTriggerModel(Setup& setup);
    ~OnChangeTriggerModel() override;

    /// Milliseconds of the trigger on-change item; 0 without it.
    std::uint16_t initialDelay() const;
    std::uint16_t revertTimeout() const;
    /// Both on-change items, one undo step; nothing when the value is the stored one.
    void setInitialDelay(std::uint32_t ms);
    /// Clamped to 1000-30000 ms on both items; compared with the stored value before clamping.
    void setRevertTimeout(std::uint32_t ms);
    /// 6 on display type 8, else 0xFFFF.
    std::uint16_t revertPage() const;

    /// After a reload caused by setup changes.
    vork::Signal<> changed;

    ChannelModel& available() { return *available_; }
    ChannelModel& selected() { return *selected_; }
    const SetupItemPtr& triggerOutput() const { return triggerOutput_; }
    const SetupItemPtr& revertOutput() const { return revertOutput_; }

    // --- ChannelSelectorInterface
    vork::Model& availableModel() override { return *available_; }
    vork::Model& selectedModel() override { return *selected_; }
    void moveToSelected(const vork::ModelSelection& selection) override;
    void moveToAvailable(const vork::ModelSelection& selection) override;
    /// An empty list removes both outputs and their events ("Remove On Change Triggers"); otherwise
    /// "Set On Change Triggers" writes keys 1..n on both outputs and the page events.
    void apply() override;
    void reload() override;

    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

    static bool isSelectableChannel(const vork::GuardedPtr<Channel>& channel);

private:
    SetupItemPtr findOnChangeItem(const char* name) const;
    SetupItemPtr ensureOnChangeItem(const char* name, std::uint8_t direction);
    void findTriggerOutput();
    void findRevertOutput();
    void ensureTriggerOutput();
    void ensureRevertOutput();
    void ensureOutput(SetupItemPtr& holder, const char* name, const char* undoText, std::uint8_t direction);
    void findOutput(SetupItemPtr& holder, const char* name);
    void removeTriggers();
    void registerOutputEvent(SetupItem& output, std::uint16_t page, std::uint8_t eventType);
    void removeOutputEvents();
    void moveRows(ChannelModel& from, ChannelModel& to, const vork::ModelSelection& selection, int limit);

    Setup* setup_;
    SetupItemPtr triggerOutput_;
    SetupItemPtr revertOutput_;
    SetupGroupPtr onChangeGroup_;
    vork::RefCountedGuardedPtr<ChannelFilterModel> source_;
    vork::RefCountedGuardedPtr<ChannelModel> available_;
    vork::RefCountedGuardedPtr<ChannelModel> selected_;
    vork::Connection sourceChanged_;
    bool dirty_ = false;
};
