// ChannelSelectionDialog: chooses one channel, or several, from a filtered channel list shown as a
// sorted grid of names, optionally headed by a row that stands for no channel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/channels/channel_picker_model.h"
#include "vork/gui/dialog.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/sort_proxy.h"

namespace vork {
class Settings;
}
namespace vork::gui::wx {
class Button;
class GridKbdFindController;
class HeaderView;
class ModelGridAuto;
} // namespace vork::gui::wx

class Setup;

class ChannelSelectionDialog : public vork::gui::wx::Dialog
{
public:
    static constexpr std::uint32_t ShowNone = 1;
    static constexpr std::uint32_t MultiSelect = 2;

    /// The geometry and sort order are kept in the settings (the application's store when null).
    ChannelSelectionDialog(wxWindow* parent, const vork::RefCountedGuardedPtr<ChannelFilterModel>& source,
        std::uint32_t options, vork::Settings* settings = nullptr);
    ~ChannelSelectionDialog() override;

    void setExcludedChannel(const vork::GuardedPtr<Channel>& channel);
    /// Channels never listed, by a test (empty: none besides the excluded one).
    void setHiddenChannels(std::function<bool(Channel&)> hidden);
    /// Makes the channel's row the only selection (none when the list does not hold it).
    void setCurrentChannel(const vork::GuardedPtr<Channel>& channel);
    /// The channel of the first selected row; empty for none, the None row or a dead channel.
    vork::GuardedPtr<Channel> chosenChannel() const;
    /// The channels of the selected rows in selection order, the None row left out.
    void chosenChannels(std::vector<vork::GuardedPtr<Channel>>& out) const;
    void setMultipleSelection(bool on);
    /// Only the alarm-channel lists (filter exactly 0x1000 or 0x21000) can add channels here.
    static bool canAddChannels(ChannelFilterMask filter);
    bool canAddChannels() const;
    void saveSettings();
    void restoreSettings();

    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::Button* addButton() const { return addButton_; }
    vork::gui::wx::Button* okButton() const { return okButton_; }
    ChannelPickerModel& pickerModel() { return *pickerModel_; }
    vork::ModelProxySort& sortProxy() { return *sortProxy_; }
    vork::ModelProxyHide& hideProxy() { return *hideProxy_; }
    /// Grid rows (of the hide proxy) of picker-model rows.
    vork::ModelSelection gridSelectionOf(const std::vector<int>& pickerRows) const;

    /// Runs the add-channel dialog for an alarm channel of the setup over the dialog; the new
    /// channel, or empty when cancelled. Installed by the alarm editors; without one Add cancels.
    static std::function<vork::GuardedPtr<Channel>(ChannelSelectionDialog&, Setup&)>& addChannelRunner();
    /// The add button: a new channel becomes the choice (accepted); a cancelled one cancels.
    void addChannel();

    /// Accepted (OK, a double click, or a channel added): the choice is ready.
    vork::Signal<>& channelsChosen() { return accepted; }

private:
    std::vector<int> selectedPickerRows() const;
    vork::Settings& settings() const;
    void onClose(wxCloseEvent& event);
    void onOkOrCancel(wxCommandEvent& event);

    vork::RefCountedGuardedPtr<ChannelFilterModel> source_;
    // Heap objects: the grid keeps a counted reference to the model it shows.
    vork::RefCountedGuardedPtr<ChannelPickerModel> pickerModel_ { new ChannelPickerModel };
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::HeaderView* header_ = nullptr;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sortProxy_ { new vork::ModelProxySort };
    vork::RefCountedGuardedPtr<vork::ModelProxyHide> hideProxy_ { new vork::ModelProxyHide };
    vork::gui::wx::Button* addButton_ = nullptr;
    vork::gui::wx::Button* okButton_ = nullptr;
    vork::gui::wx::Button* cancelButton_ = nullptr;
    std::unique_ptr<vork::gui::wx::GridKbdFindController> find_;
    std::uint32_t options_;
    vork::GuardedPtr<Channel> excluded_;
    std::function<bool(Channel&)> hidden_;
    vork::Settings* settings_;
};
