// TriggerSelectorUI: one trigger row of an editor panel (a caption label from the owner, a link
// showing the current trigger or "configure...", a clear button and an italic note), and
// TriggerSelectorDialog, the modeless dialog in which the user picks button gestures and trigger
// channels for the row's action on its target channel. The stored form is TriggerStore's.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "trelliq/alarms/trigger_store.h"
#include "trelliq/setup/channel.h"
#include "vork/gui/dialog.h"
#include "vork/signals/guarded.h"

class ChannelModel;
class wxBoxSizer;
class wxSizer;
class wxWindow;
namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class GenericModelEditor;
class GridKbdFindController;
class Hyperlink;
class ItemSelectorStrip;
class Label;
} // namespace vork::gui::wx

class TriggerSelectorDialog;

class TriggerSelectorUI : public vork::GuardedObject
{
public:
    TriggerSelectorUI() = default;
    ~TriggerSelectorUI() override;
    TriggerSelectorUI(const TriggerSelectorUI&) = delete;
    TriggerSelectorUI& operator=(const TriggerSelectorUI&) = delete;

    /// Builds the row's windows on the parent; the owner places the returned sizer.
    wxSizer* create(wxWindow* parent, std::uint8_t actionKind, wxWindow* captionLabel);

    /// Shows the target's trigger; another target closes an open dialog, the same one reloads it.
    void setTarget(const vork::GuardedPtr<Channel>& target);
    void showUnset();
    /// Shows or hides the row and its caption; hiding closes the dialog.
    void setVisible(bool visible);
    void openDialog();
    /// "Reset Timer Trigger" on the target.
    void reset();
    /// The reset button with click, long click and hold on page 0.
    void setTimerTriggerKey();
    void closeDialog();

    SetupItemPtr targetItem() const;
    Setup* setup() const;
    std::uint8_t actionKind() const { return kind_; }
    const vork::GuardedPtr<Channel>& target() const { return target_; }
    vork::String description(SetupItem& item) const;
    vork::String toolTip(SetupItem& item) const;

    vork::gui::wx::Hyperlink* link() const { return link_; }
    vork::gui::wx::Button* clearButton() const { return clear_; }
    vork::gui::wx::Label* noteLabel() const { return note_; }
    wxWindow* captionLabel() const { return caption_; }
    TriggerSelectorDialog* dialog() const { return dialog_.get(); }
    bool isShown() const;

private:
    std::uint8_t kind_ = 0;
    vork::gui::wx::Hyperlink* link_ = nullptr;
    vork::gui::wx::Button* clear_ = nullptr;
    vork::gui::wx::Label* note_ = nullptr;
    wxBoxSizer* row_ = nullptr;
    wxWindow* caption_ = nullptr;
    vork::GuardedPtr<Channel> target_;
    vork::GuardedPtr<TriggerSelectorDialog> dialog_;
};

class TriggerSelectorDialog : public vork::gui::wx::Dialog
{
public:
    struct ButtonRow
    {
        std::uint8_t code = 0;
        vork::gui::wx::Label* label = nullptr;
        vork::gui::wx::ItemSelectorStrip* strip = nullptr;
        std::vector<std::uint16_t> selectedGestures() const;
    };

    TriggerSelectorDialog(wxWindow* parent, TriggerSelectorUI& row);
    ~TriggerSelectorDialog() override;

    /// Reads the pages not cached yet and shows the cached entries of the (single) page.
    void loadTriggers(TriggerSelectorUI& row);
    void storeTriggers(const std::vector<std::uint16_t>& pages);
    std::vector<TriggerEntry> triggersFromUi() const;
    /// Writes the cache in one undo step "Set Trigger".
    void apply(TriggerSelectorUI& row);
    /// Runs the channel selection dialog and appends the chosen channels not listed yet; nothing when
    /// the dialog was closed meanwhile.
    void addChannels();
    /// Destroys the dialog (later, through the toolkit's pending deletion); while it runs the channel
    /// selection, once that run has returned: the selection is a window of the dialog's, and a run
    /// that has ended still handles the events that came meanwhile (an Escape in this dialog, which
    /// hides and so destroys it). Destroyed with it, that run would go on in a window that has gone.
    bool Destroy() override;
    /// Appends the channels not listed yet (same channel object).
    void addChannelsToList(const std::vector<vork::GuardedPtr<Channel>>& channels);
    void clearUi();
    /// Page 0: the dialog has no page grid.
    std::vector<std::uint16_t> selectedPages() const { return { 0 }; }

    const std::vector<ButtonRow>& buttonRows() const { return buttons_; }
    ChannelModel& channelList() { return *channels_; }
    vork::gui::wx::AbstractModelGrid* channelGrid() const;
    const TriggerPages& pageCache() const { return cache_; }

private:
    TriggerSelectorUI* row_;
    TriggerPages cache_;
    std::vector<ButtonRow> buttons_;
    vork::RefCountedGuardedPtr<ChannelModel> channels_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> list_;
    /// A name typed in the channel list chooses the row that starts with it; Return there answers Ok.
    std::unique_ptr<vork::gui::wx::GridKbdFindController> find_;
    bool choosing_ = false;
    bool closeWanted_ = false;
};
