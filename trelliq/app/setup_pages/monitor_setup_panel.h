// MonitorSetupPanel: the "Monitored Channels" page: the hidden code-10 gauges of screen page 0
// listed by their channel in a one-column grid, with Add, Remove and a channel picker in each cell.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/app/setup_pages/setup_panel.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/signals/guarded.h"

class Channel;
class ChannelFilterModel;
class ChannelPicker;
class MonitorSetupPanel;

namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class GenericModelEditor;
class LabelDivider;
} // namespace vork::gui::wx

/// The "Channel" column and the channel list that names and finds the rows' channels.
class MonitorChannelModelTraits : public vork::FieldTraits<SetupItemPtr>
{
public:
    MonitorChannelModelTraits();
    /// The channel of the list behind the row's key 66; null when there is none.
    Channel* channelOf(const SetupItemPtr& row) const;

    vork::RefCountedGuardedPtr<ChannelFilterModel> channels;
};

/// The rows; the grid's editor factory (a channel picker per cell).
class MonitorChannelModel final : public vork::DequeModel<SetupItemPtr, MonitorChannelModelTraits>,
                                  public vork::gui::wx::ModelEditorFactory
{
public:
    /// Replaces every row: removal of the old ones, insertion of the new ones, then a reset.
    void replaceRows(const std::vector<SetupItemPtr>& rows);

    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }

    vork::GuardedPtr<MonitorSetupPanel> panel;
};

class MonitorSetupPanel : public SetupPanel
{
public:
    explicit MonitorSetupPanel(wxWindow* parent);
    ~MonitorSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;

    /// The Add button: the chooser's selection dialog; the chosen channel is appended in one step.
    void addChannel();
    /// The Remove button: the selected rows' items in one step.
    void removeSelected();
    /// The row's item named after the channel and pointed at its item, in one step. Nothing for a
    /// gone channel, one without a stored channel, or an expired item.
    void setMonitorChannel(const SetupItemPtr& monitor, const vork::GuardedPtr<Channel>& channel);

    MonitorChannelModel& model() const { return *model_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::Button* addButton() const;
    vork::gui::wx::Button* removeButton() const;
    ChannelPicker* chooser() const { return chooser_; }
    const SetupGroupPtr& monitorGroup() const { return group_; }

private:
    void appendChosen();
    void detach();

    SetupGroupPtr group_;
    vork::RefCountedGuardedPtr<MonitorChannelModel> model_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> list_;
    vork::gui::wx::LabelDivider* divider_ = nullptr;
    ChannelPicker* chooser_ = nullptr;
    bool choosing_ = false; ///< the Add button opened the chooser's dialog
};
