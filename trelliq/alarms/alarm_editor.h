// AlarmEditor: the right-hand editor of the alarms and warnings tabs. For the channel picked in the
// tab's list it edits the name and shows the page of the channel's kind (alarm conditions for an
// alarm channel, messages for a warning text channel), or only "No Channel Selected". It copies and
// pastes a channel's sensor as the XML text of a store item tree.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_node.h"
#include "vork/widgets/panel.h"

class AlarmEditorPage;
class ClipboardTree;
class AlarmEditorPageAlarm;
class AlarmEditorPageWarningMessage;
class ShiftLightSetup;
namespace vork::gui::wx {
class PageContainer;
class TextEdit;
} // namespace vork::gui::wx

class AlarmEditor : public vork::gui::wx::Panel, public SetupUpdateListener
{
public:
    explicit AlarmEditor(wxWindow* parent);
    ~AlarmEditor() override;

    /// Moves the editor's update listener to the setup.
    void setSetup(const std::shared_ptr<Setup>& setup);
    /// Binds the channel's setup when none is held yet; throws std::bad_weak_ptr for a setup that is
    /// not held by a shared pointer.
    void setChannel(const vork::GuardedPtr<Channel>& channel);
    void setShiftLightSetup(ShiftLightSetup* setup);
    void refresh();
    /// A live channel that is not predefined (0x100).
    bool canEditChannel() const;

    /// The channel's sensor onto the clipboard; nothing without one.
    void copySensor();
    /// The clipboard's sensor into the channel ("Paste sensor on channel %0"), or a warning why not.
    void pasteSensor();
    /// The context menu's items as the popup offers them: (text, enabled).
    std::vector<std::pair<vork::String, bool>> contextItems();

    void beginUpdate() override { }
    void endUpdate(bool changed) override;

    Channel* channel() const { return channel_.get(); }
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    vork::gui::wx::TextEdit* nameEdit() const { return nameEdit_; }
    vork::gui::wx::Label* noChannelLabel() const { return noChannel_; }
    vork::gui::wx::PageContainer* pageArea() const { return pages_; }
    AlarmEditorPageAlarm* alarmPage() const { return alarmPage_; }
    AlarmEditorPageWarningMessage* warningPage() const { return warningPage_; }
    /// The page the kind flags choose: 0x1000 alarm, else 0x2000 warning text, else none.
    AlarmEditorPage* pageFor(ChannelFlags flags) const;
    AlarmEditorPage* currentPage() const;

    void onNameEdited(const vork::String& text);

private:
    void updateVisibility();
    void updateName();
    void showChannelPage();
    void detach();
    void onContextMenu(wxContextMenuEvent& event);
    /// The first child of the first sensor type the clipboard's store tree holds; null when none,
    /// with the reason in reason.
    StoreItem* clipboardSensor(ClipboardTree& tree, vork::String& reason, bool* readable);

    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<Channel> channel_;
    vork::gui::wx::Panel* top_ = nullptr;
    vork::gui::wx::Label* nameLabel_ = nullptr;
    vork::gui::wx::TextEdit* nameEdit_ = nullptr;
    vork::gui::wx::Label* noChannel_ = nullptr;
    vork::gui::wx::PageContainer* pages_ = nullptr;
    AlarmEditorPageAlarm* alarmPage_ = nullptr;
    AlarmEditorPageWarningMessage* warningPage_ = nullptr;
    std::vector<std::pair<int, AlarmEditorPage*>> pageList_;
    bool updating_ = false;
};
