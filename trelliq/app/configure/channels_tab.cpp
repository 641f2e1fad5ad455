// The Channels page.
#include "trelliq/app/configure/channels_tab.h"

#include <cstdint>
#include <vector>

#include <wx/sizer.h>
#include <wx/utils.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/store_xml.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/splitter.h"
#include "vork/widgets/dpi.h"

namespace {

// Ties a channel list to a channel editor and moves whole channels through the clipboard as XML.
// The list's two signals drive the editor: a new channel model and a new selection are both passed
// straight on. Copy and paste work on the editor's current channel through a temporary store
// session, so the setup itself is touched only once a pasted text has been read and its type
// matched. The sash position is kept in the user settings under this key, read when the page is
// built and written when it is destroyed.
constexpr const char* kChannelsSplitterKey = "ChannelsTab/splitter/main";

SetupItemPtr channelItemOf(Channel& channel)
{
    vork::GuardedPtr<SetupChannel> main = channel.getMainChannel();
    return main ? main->item() : SetupItemPtr();
}

} // namespace

// True means that the channel had an item, not that the clipboard was filled: an exception during
// the copy still ends in true.
bool copyItemAsXmlText(const vork::GuardedPtr<Channel>& channel)
{
    Channel* live = channel.get();
    if (!live)
        return false;
    SetupItemPtr item = channelItemOf(*live);
    if (!item)
        return false;
    try {
        wxBusyCursor busy;
        Calbrin5::LegacySession session;
        item->copyTo(session.root());
        const vork::String text = storeItemToXml(session.root());
        setClipboardText(text);
    } catch (...) {
        // The clipboard keeps what it had.
    }
    return true;
}

ChannelsTab::ChannelsTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
{
    splitter_ = new vork::gui::wx::Splitter(this);
    splitter_->setContentsLeast(true);
    list_ = new ChannelListPanel(splitter_, 0);
    editor_ = new ChannelEditor(splitter_, nullptr, &UserSettings::instance());
    list_->setNewItemField(editor_->nameEdit());
    splitter_->split(list_, editor_, 1);
    // the sash stops where the list's button row (the check box and the add and remove buttons)
    // would be cut; the list keeps room for its header and a few rows above it
    if (wxWindow* buttons = list_->FindWindow("buttonBar"))
        list_->SetMinSize(wxSize(buttons->GetBestSize().x,
            buttons->GetBestSize().y + static_cast<int>(vork::gui::wx::dpiScale(this, 100u))));
    // A default for the sash; restoreLayout() runs later so that a saved position can replace it.
    splitter_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 250u)), -1);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(splitter_, 1, wxEXPAND);
    SetSizer(box);
    restoreLayout();

    // The handlers hold a guarded pointer, which turns null when the editor is destroyed, so a
    // late signal does nothing.
    vork::GuardedPtr<ChannelEditor> editor(editor_);
    list_->modelChanged.connect(this, [editor](vork::RefCountedGuardedPtr<ChannelFilterModel> model) {
        if (editor)
            editor->setChannelModel(model);
    });
    list_->selectionChanged.connect(this, [editor](const vork::ModelSelection& selection) {
        if (editor)
            editor->setSelection(selection);
    });
}

ChannelsTab::~ChannelsTab()
{
    saveLayout();
    list_->modelChanged.disconnect(this);
    list_->selectionChanged.disconnect(this);
}

void ChannelsTab::restoreLayout()
{
    splitter_->restoreState(UserSettings::instance().getValue(kChannelsSplitterKey).toString());
}

void ChannelsTab::saveLayout()
{
    UserSettings::instance().setValue(kChannelsSplitterKey, splitter_->saveState());
}

void ChannelsTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    list_->setSetup(setup);
    editor_->setSetup(setup);
}

// The location must point to a SetupItem, as the cast from void cannot check it; null gives false.
bool ChannelsTab::showItem(const void* location)
{
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    return item && list_->selectItem(item);
}

void ChannelsTab::copy()
{
    copyItemAsXmlText(vork::GuardedPtr<Channel>(editor_->channel()));
}

// The checks that can refuse the paste come before the undo scope, so a refusal leaves the channel
// unchanged and paste() can go on to the sensor paste.
bool ChannelsTab::pasteChannelItem()
{
    Channel* live = editor_->channel();
    if (!live)
        return false;
    SetupItemPtr item = channelItemOf(*live);
    vork::String text;
    if (!item || !getClipboardText(text) || text.empty() || text[0] != L'<')
        return false;
    Calbrin5::LegacySession session;
    StoreItem* root = session.root();
    try {
        storeItemFromXml(root, text);
    } catch (const vork::Exception&) {
        return false;
    }
    // Looks for an item of the channel's own type; a text that holds only other types ends here.
    StoreItem* copied = CBX_getItem(root, item->tid(), 0);
    if (!copied)
        return false;
    // The name stays: it is the channel's identity within the setup.
    const vork::String name = item->getString(VID_NAME);
    SetupUndoScope scope(*item, vork::FormatArgs(vork::translate("Paste channel %0")).arg(live->getDisplayName()).str());
    // The old contents go first so that nothing the copied item lacks stays behind. The name is
    // written last because the copy can bring its own: pasting "Oil" over "Fuel" leaves a channel
    // still called "Fuel".
    item->clearChildren();
    item->clearAll();
    item->copyContentsFrom(copied);
    item->insertUtf16(VID_NAME, name);
    return true;
}

void ChannelsTab::paste()
{
    if (!pasteChannelItem())
        editor_->pasteSensor();
}

bool ChannelsTab::copySensorAction()
{
    editor_->copySensor();
    return true;
}

bool ChannelsTab::pasteSensorAction()
{
    editor_->pasteSensor();
    return true;
}
