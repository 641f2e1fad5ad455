// ChannelPicker: the one-line chooser of a channel of the open setup: a text field with completion
// over the channels of a filtered list, a browse button, and drops of channel lists.
#pragma once

#include <functional>

#include <memory>

#include "trelliq/channels/channel_picker_model.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/pending_edit.h"

namespace vork::gui::wx {
class AutoCompleteHandler;
class Button;
class DragDropEvent;
class TextEdit;
} // namespace vork::gui::wx

class ChannelSelectionDialog;

class ChannelPicker : public vork::gui::wx::Panel, public vork::gui::wx::PendingEdit
{
public:
    /// Option: no row that stands for no channel.
    static constexpr std::uint32_t HideNone = 4;

    ChannelPicker(wxWindow* parent, std::uint32_t options = 0, long style = wxBORDER_THEME);
    ~ChannelPicker() override;

    /// The channels offered; the picked channel stays.
    void setModel(const vork::RefCountedGuardedPtr<ChannelFilterModel>& model);
    ChannelFilterModel* model() const { return model_.get(); }
    vork::GuardedPtr<Channel> channel() const { return channel_; }
    /// Takes the channel's unified form; emits channelChanged when that differs from the picked one.
    void setChannel(const vork::GuardedPtr<Channel>& channel);
    void clearChannel() { setChannel(vork::GuardedPtr<Channel>()); }
    /// Shows the channel the item stands for (the setup's channelForItem); when no live channel is
    /// found the item's stored name stays in the text box.
    void setChannelItem(SetupItem* item);
    /// The item of outputSetupChannel; null without one.
    SetupItemPtr channelItem() const;
    /// The picked channel's member that passes the output filter 1024, as a setup channel; empty
    /// when there is none.
    vork::GuardedPtr<SetupChannel> outputSetupChannel() const;
    /// The first channel of the model named exactly so, or none.
    void setChannelByName(const vork::String& name);
    /// The member of the channel that passes the model's filter; empty without a model.
    vork::GuardedPtr<Channel> filteredChannel(const vork::GuardedPtr<Channel>& channel) const;
    /// A channel never offered (empty: every channel is offered).
    void setExcludedChannel(const vork::GuardedPtr<Channel>& channel);
    /// Channels never offered, by a test (empty: none besides the excluded one); the selection
    /// dialog offers them neither.
    void setHiddenChannels(std::function<bool(Channel&)> hidden);
    /// Empty text with the hint "{Multiple}"; the picked channel stays.
    void showMultiple();
    void setDisableWhenOutsideModel(bool on);
    /// The name a refused text is said with ("the channel" until set).
    void setFieldName(const vork::String& name) { fieldName_ = name; }

    /// A typed text ended: the completion list's highlighted channel, else the offered channel named
    /// exactly so; an empty text picks none where none is offered. A text that names no offered
    /// channel is said in a box (counted at once, shown once the running event is done) and the
    /// picked channel shown again. Nothing when nothing was typed.
    void commitPendingEdit() override;
    /// A cell editor's commit: commitPendingEdit.
    bool TransferDataFromWindow() override;

    /// The browse button: the selection dialog, modeless, over the model. Nothing without a model.
    virtual void openSelectionDialog();
    /// Wheel steps while the completion list is hidden; nothing here.
    virtual void onWheelSteps(int steps);

    bool Enable(bool enable = true) override;
    void SetFocus() override;

    vork::gui::wx::TextEdit* textBox() const { return text_; }
    vork::gui::wx::Button* browseButton() const { return button_; }
    vork::gui::wx::AutoCompleteHandler* completion() const { return completion_.get(); }
    ChannelPickerModel& pickerModel() { return pickerModel_; }
    ChannelSelectionDialog* selectionDialog() const { return dialog_.get(); }
    vork::ModelProxyHide& hideProxy() { return hideProxy_; }
    int wheelRemainder() const { return wheel_.remainder; }

    /// After every change of the picked channel, with the new one (empty for none).
    vork::Signal<const vork::GuardedPtr<Channel>&> channelChanged;

    /// Handles one wheel rotation as the picker does (public for tests).
    void onWheel(int rotation, int delta);

protected:
    void DoSetToolTipText(const wxString& tip) override;
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void updateText();
    void updateEnabled();
    void onUserEdit();
    void onChosen(const vork::ModelIndex& index);
    void onFocus(bool gained);
    void onKey(wxKeyEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onDragQuery(vork::gui::wx::DragDropEvent& event);
    void onDragLeave(vork::gui::wx::DragDropEvent& event);
    void onDrop(vork::gui::wx::DragDropEvent& event);
    void bindEvents(wxWindow* window);
    /// The channel of the list that is named so exactly, or none.
    vork::GuardedPtr<Channel> offeredChannelNamed(const vork::String& name);

    vork::gui::wx::TextEdit* text_ = nullptr;
    vork::gui::wx::Button* button_ = nullptr;
    vork::RefCountedGuardedPtr<ChannelFilterModel> model_;
    vork::ModelProxyHide hideProxy_;
    vork::ModelProxySort sortProxy_;
    ChannelPickerModel pickerModel_;
    vork::GuardedPtr<ChannelSelectionDialog> dialog_;
    bool showNone_ = true;
    bool disableWhenOutsideModel_ = false;
    WheelSteps wheel_;
    vork::GuardedPtr<Channel> channel_;
    std::unique_ptr<vork::gui::wx::AutoCompleteHandler> completion_;
    vork::GuardedPtr<Channel> excluded_;
    std::function<bool(Channel&)> hidden_;
    bool requestedEnable_ = true;
    vork::String fieldName_;
    vork::Connection modelReset_;
};
