// ChannelsTab: the "Channels" page of the configure tab: the channel list at the left and the
// channel editor of the chosen channel at the right. Copy puts the edited channel's whole item on
// the clipboard as the XML text of a store tree; paste takes such a text back into a channel of the
// same item type, or else goes to the editor's sensor paste.
#pragma once

#include <memory>

#include "trelliq/dock/app_panel.h"
#include "vork/signals/guarded.h"

class Channel;
class ChannelEditor;
class ChannelListPanel;

namespace vork::gui::wx {
class Splitter;
}

/// Puts the channel's item, with everything below it, on the clipboard as XML text; false (the
/// clipboard untouched) when the channel is gone or has no item. Errors while copying are swallowed.
bool copyItemAsXmlText(const vork::GuardedPtr<Channel>& channel);

class ChannelsTab : public AppPanel
{
public:
    explicit ChannelsTab(wxWindow* parent);
    ~ChannelsTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    bool showItem(const void* location) override;
    void copy() override;
    void paste() override;
    bool canCopy() override { return true; }
    bool canPaste() override { return true; }
    /// The editor's sensor commands (the main window's context actions).
    bool copySensorAction() override;
    bool pasteSensorAction() override;

    /// The clipboard's channel item into the edited channel when the types match; false otherwise.
    bool pasteChannelItem();

    ChannelListPanel* list() const { return list_; }
    ChannelEditor* editor() const { return editor_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }

private:
    void restoreLayout();
    void saveLayout();

    vork::gui::wx::Splitter* splitter_ = nullptr;
    ChannelListPanel* list_ = nullptr;
    ChannelEditor* editor_ = nullptr;
};
