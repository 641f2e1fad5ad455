// ChannelListPanel: the channel list of the configuration tabs: a sorted grid of the setup's channels
// that pass one filter, "Show Predefined", and buttons that add a channel and remove the selected
// ones. It reports the channel model it shows and the selected rows (in rows of that model).
#pragma once

#include <memory>
#include <vector>

#include "trelliq/setup/channel_filter_model.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/model_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

namespace vork::gui::wx {
class Button;
class CheckBox;
class GridKbdFindController;
class HeaderView;
class IconLabel;
class IGridCellRenderer;
class ModelGridAuto;
} // namespace vork::gui::wx

class Setup;
class wxBoxSizer;

/// Sorts the rows of a channel list by their texts without regard to case, each text read once
/// (comparing through the channel models maps both rows to the setup's list every time).
class ChannelListSortPolicy final : public vork::ModelSortPolicy
{
public:
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
};

class ChannelListPanel : public vork::gui::wx::Panel
{
public:
    /// Filter 0 is taken as 16 (the plain user channels).
    ChannelListPanel(wxWindow* parent, ChannelFilterMask filter = 0);
    ~ChannelListPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup);
    /// Takes the setup's filter model for the filter (plus 8 unless predefined channels are shown),
    /// announces it, and selects again the remembered channels it still lists.
    void rebuild();
    /// The notice of an empty list; an empty text shows no notice.
    void setEmptyText(const vork::String& text);
    /// A model layer of the owner between the sort proxy and the channel model (null removes it).
    void setOwnerProxy(vork::ModelProxy* proxy);
    void setDefaultRenderer(const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& renderer);
    /// Column widths as parts of the list's width; a column after the first is never narrower than
    /// its title, the first takes the rest.
    void setColumnProportions(const std::vector<float>& proportions);
    /// The kind of channel the add button creates (7 unless set).
    void setAddKind(int kind) { addKind_ = kind; }
    /// The field that takes the keyboard once Add made a channel (its editor's name), or none.
    void setNewItemField(wxWindow* field) { newItemField_ = field; }
    void hideShowPredefined();

    /// Selects the channel that owns the item and scrolls to it; false (selection unchanged) when the
    /// list has none.
    bool selectItem(SetupItem* item);
    void selectChannels(const std::vector<vork::GuardedPtr<Channel>>& channels);
    /// The channels of the selected rows, in selection order.
    std::vector<vork::GuardedPtr<Channel>> selectedChannels() const;
    /// The channel of the one selected row; empty for none or several.
    vork::GuardedPtr<Channel> selectedChannel() const;

    /// The add button: a channel of the add kind, selected when the list shows it.
    void addChannel();
    /// The remove button: the selected channels in one undo step; a refusal is shown in an error box.
    void removeChannels();

    ChannelFilterModel* channelModel() const { return channelModel_; }
    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::HeaderView* header() const { return header_; }
    vork::gui::wx::CheckBox* showPredefinedBox() const { return showPredefined_; }
    vork::gui::wx::Button* addButton() const { return addButton_; }
    vork::gui::wx::Button* removeButton() const { return removeButton_; }
    vork::gui::wx::IconLabel* emptyNotice() const { return emptyNotice_; }
    vork::ModelProxySort& sortProxy() { return *sortProxy_; }

    /// After every rebuild, with the channel model now shown (empty without a setup).
    vork::Signal<vork::RefCountedGuardedPtr<ChannelFilterModel>> modelChanged;
    /// After every change of the selection, in rows of the channel model.
    vork::Signal<const vork::ModelSelection&> selectionChanged;

private:
    vork::ModelSelection toChannelRows(const vork::ModelSelection& gridSelection) const;
    vork::ModelSelection toGridRows(const vork::ModelSelection& channelRows) const;
    void selectAndShow(const vork::ModelSelection& channelRows);
    void announceSelection(const vork::ModelSelection& gridSelection);
    void updateButtons();
    void showEmptyNotice(bool shown);
    void focusNewItemField(const vork::GuardedPtr<Channel>& added, int tries);
    /// After the rows moved: selects the announced channels again (later); true when it will.
    bool followSelectedChannels();
    void postScroll();
    void reportFailure();

    std::shared_ptr<Setup> setup_;
    ChannelFilterModel* channelModel_ = nullptr;
    ChannelFilterMask filter_;
    int addKind_ = 7;
    vork::ModelProxy* ownerProxy_ = nullptr;
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
    void fitColumnProportions();
    void keepTitlesWhole();
    std::vector<float> proportions_;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::HeaderView* header_ = nullptr;
    ChannelListSortPolicy sortPolicy_;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sortProxy_ { new vork::ModelProxySort };
    std::unique_ptr<vork::gui::wx::GridKbdFindController> find_;
    vork::gui::wx::Panel* buttonBar_ = nullptr;
    vork::gui::wx::CheckBox* showPredefined_ = nullptr;
    vork::gui::wx::Button* addButton_ = nullptr;
    wxWindow* newItemField_ = nullptr;
    std::vector<vork::GuardedPtr<Channel>> shown_; ///< the channels last announced as selected
    bool followPending_ = false;
    vork::gui::wx::Button* removeButton_ = nullptr;
    vork::Signal<> scrollRequest_;
    vork::gui::wx::IconLabel* emptyNotice_ = nullptr;
    wxBoxSizer* noticeRow_ = nullptr; ///< the notice's row in the cells' sizer
};
