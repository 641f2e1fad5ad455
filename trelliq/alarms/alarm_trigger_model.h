// AlarmTriggerModel: the check list of the alarm channels that switch the display to its alarm page.
// The choice lives in the setup as the output "Alarm Page Trigger" (references 1-64 to the chosen
// alarms, 65 to its math item), the math item "Alarm Page Math" (2n-1 entries: operand, OR,
// operand, ...) and a page-switch event on screen page 0. One model per open setup, made by the
// setup document; it repairs those items at load and after every change batch that touched them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/model/model.h"
#include "vork/signals/guarded.h"

class Channel;
class ChannelFilterModel;
class Setup;

class AlarmTriggerModel final : public vork::Model, public SetupNodeListener, public SetupUpdateListener
{
public:
    static constexpr int maxTriggers = 64;
    static constexpr std::uint8_t pageEventKey = 100;

    /// Binds the setup's alarm channel list (filter 0x1000) and synchronises.
    explicit AlarmTriggerModel(Setup& setup);
    ~AlarmTriggerModel() override;
    /// Lets go of the setup (its document closes; views may hold the model longer): no rows after.
    void detach();

    bool isTrigger(const Channel* channel) const;
    /// In the undo macro "Set Alarm Trigger". False only when a 65th channel is refused.
    bool setTrigger(Channel* channel, bool on);
    /// setTrigger for every row, first to last.
    void setAllTriggers(bool on);
    /// "Alarm Triggers: Select All" / "Alarm Triggers: Select None".
    void selectAll();
    void selectNone();
    vork::GuardedPtr<Channel> channelAt(int row) const;
    /// The chosen channels that still live.
    int selectedCount() const;
    const std::vector<vork::GuardedPtr<Channel>>& selected() const { return selected_; }

    /// Adopts the items by name, drops references that name no alarm channel (with a warning under
    /// SetupCheckAlarmTriggerModel), renumbers the rest, removes an empty trigger ("Removed empty
    /// Alarm Page Trigger") and links the page event, as one undo step. True when anything changed.
    bool synchronise();

    /// 5 on display type 8, else 0xffff.
    std::uint16_t alarmPageIndex() const;
    const SetupItemPtr& triggerItem() const { return trigger_; }
    const SetupItemPtr& mathItem() const { return math_; }

    // --- vork::Model: one check column over the alarm channel list
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    /// Role 9: whether the row's alarm is chosen.
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    // --- listeners: node events of the two items and insertions into or removals from the outputs
    // mark the model; the end of the batch synchronises (undo replays only re-read the items), and
    // so a deleted chosen alarm leaves the trigger in the same step. A change of the alarm list
    // re-reads the choice.
    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    class OutputsListener : public SetupNodeListener
    {
    public:
        OutputsListener(AlarmTriggerModel& owner, SetupGroupPtr group);
        ~OutputsListener() override;
        void onNodeEvent(const SetupNodeEvent& event) override;

    private:
        AlarmTriggerModel& owner_;
        SetupGroupPtr group_;
    };

    /// With repair unset nothing is written: the items and the chosen list are only read again.
    bool synchronise(bool repair);
    void ensureItems();
    void createMathItem();
    void linkItems();
    bool updateMathOperators();
    void removeItems();
    SetupItemPtr findTriggerItem() const;
    SetupItemPtr findMathItem() const;
    void releaseTriggerItem();
    void releaseMathItem();
    void releaseItems();
    SetupItemPtr alarmPageItem() const;
    std::vector<SetupItemPtr> referenceEntries() const;
    void setHeld(SetupItemPtr& holder, SetupItemPtr item);

    Setup* setup_;
    SetupItemPtr trigger_;
    SetupItemPtr math_;
    vork::RefCountedGuardedPtr<ChannelFilterModel> source_;
    std::vector<vork::GuardedPtr<Channel>> selected_;
    std::vector<vork::GuardedPtr<Channel>> scratch_;
    std::unique_ptr<OutputsListener> outputs_;
    vork::Connection sourceChanged_;
    bool busy_ = false;
    bool dirty_ = false;
};
