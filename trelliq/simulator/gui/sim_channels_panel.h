// SimChannelsPanel: the grid of setup channels whose values can be set by hand during a simulation,
// each with the editor that fits it (named values, On/Off, a number or a knob over its range), and
// the values the data-analysis program publishes over its telemetry pipe.
#pragma once

#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/panel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class Channel;
class Setup;
class SetupChannel;
class SetupItem;
class Simulator;
class ZdmTelemetry;

namespace vork::gui::wx {
class ModelGridAuto;
}

/// How a row's value is edited.
/// TwoValues: a channel over a two-state input (a button) reaches only the two values of its range.
enum class SimEditorKind { None, Names, OnOff, Number, Knob, TwoValues };

/// One row: a channel of the setup's channel list.
class SimChannel
{
public:
    /// The editor a range gives: On/Off for 0 to 1 of an integer or boolean kind, a knob for two
    /// different finite numbers, else a number edit.
    static SimEditorKind rangeKind(const vork::Variant& minimum, const vork::Variant& maximum);

    /// From a channel-list entry.
    explicit SimChannel(Channel& entry);

    vork::String name() const;
    /// The channel's current value; empty when it is gone.
    vork::Variant value() const;
    void setValue(const vork::Variant& value);
    vork::String valueText() const;
    /// The channel's flag bit 12, read live.
    bool isLogical() const;
    bool isComputed() const { return computed_; }
    bool isOnOff() const { return onOff_; }
    bool hasRange() const { return hasRange_; }
    /// Its input has two states: the values are the range's two ends.
    bool isTwoState() const { return twoState_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    /// The channel's named values (value, text); empty when it has none.
    std::vector<std::pair<std::uint64_t, vork::String>> enumeration() const;
    SetupChannel* channel() const;
    Channel* source() const { return source_.get(); }
    /// The editor the value cell gets now.
    SimEditorKind editorKind() const;

private:
    vork::GuardedPtr<Channel> source_;
    vork::GuardedPtr<Channel> channel_;
    bool logical_ = false;
    bool computed_ = false;
    bool onOff_ = false;
    bool hasRange_ = false;
    bool twoState_ = false;
    double minimum_ = 0;
    double maximum_ = 0;
    vork::String name_;
};

using SimChannelPtr = std::shared_ptr<SimChannel>;

class SimChannelsModelTraits : public vork::FieldTraits<SimChannelPtr>
{
public:
    SimChannelsModelTraits();
};

/// Which channel-list entries get rows.
struct SimChannelFilter
{
    bool showPredefined = true;
    bool usedOnly = true;
    std::set<std::uint16_t> pages;
    bool acceptUnnumberedPage = true;
    bool skipRelated = false;

    bool accepts(Channel& entry) const;
    /// Used by a gauge, or (unless skipRelated) one of the channels that take it as a source is.
    bool isUsed(SetupChannel& channel) const;
    /// A gauge on an accepted page refers to the channel (cross references apart).
    bool usedByGauge(SetupChannel& channel) const;
    bool gaugeOnAcceptedPage(SetupItem& gauge) const;
    /// VID_IDNUM of the gauge's page set; 0xFFFF without one.
    static std::uint16_t pageOf(SetupItem& gauge);
};

class SimChannelsModel final : public vork::DequeModel<SimChannelPtr, SimChannelsModelTraits>,
                               public vork::gui::wx::ModelEditorFactory
{
public:
    /// Overwrites, appends and removes rows in place, then announces the change.
    void replaceRows(std::vector<SimChannelPtr> rows);
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }
    /// Emitted after a value was set through an editor or the telemetry.
    vork::Signal<> valuesChanged;
};

class SimChannelsPanel : public vork::gui::wx::Panel
{
public:
    explicit SimChannelsPanel(wxWindow* parent);
    ~SimChannelsPanel() override;

    void setSetup(std::shared_ptr<Setup> setup);
    void setSimulator(Simulator* simulator);
    void setShowPredefined(bool on);
    void setUsedOnly(bool on);
    void refresh();
    void refreshIfDirty();
    bool startTelemetry();
    void stopTelemetry();
    /// Sets the rows whose channel has a name of the map.
    void onTelemetryValues(const std::map<vork::String, double>& values);

    SimChannelsModel& model() { return *model_; }
    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    const SimChannelFilter& filter() const { return filter_; }
    ZdmTelemetry* telemetry() const { return telemetry_.get(); }
    int refreshCount() const { return refreshCount_; }

private:
    std::shared_ptr<Setup> setup_;
    vork::RefCountedGuardedPtr<SimChannelsModel> model_;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    std::unique_ptr<ZdmTelemetry> telemetry_;
    vork::Connection listConnection_;
    vork::Connection simulatorConnection_;
    SimChannelFilter filter_;
    bool dirty_ = false;
    vork::GuardedPtr<Simulator> simulator_;
    int refreshCount_ = 0;
};
