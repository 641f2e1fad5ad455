// The alarm editor.
#include "trelliq/alarms/alarm_editor.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "platform/ui/ui.h"
#include "trelliq/alarms/add_channel_dialog.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/alarm_editor_page_warning.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/store_xml.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/menu.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

/// A store tree read from the clipboard's text, kept while its sensor is pasted.
class ClipboardTree
{
public:
    // Held by the caller because clipboardSensor returns a bare StoreItem pointer into this
    // session's tree; the pointer must not be used after the ClipboardTree is gone.
    Calbrin5::LegacySession session;
};

namespace {

void attachEditorHelp(const char* id, wxWindow* window)
{
    (void)trelliq_help::helpIds();
    setWindowHelp(id, window);
}

/// Sets a flag for its lifetime and restores the previous value.
class EditorUpdating
{
public:
    // The earlier value is remembered, not assumed false, so a nested guard leaves the flag set
    // until the outermost one ends.
    explicit EditorUpdating(bool& flag) : flag_(flag), previous_(flag) { flag = true; }
    ~EditorUpdating() { flag_ = previous_; }
    EditorUpdating(const EditorUpdating&) = delete;
    EditorUpdating& operator=(const EditorUpdating&) = delete;

private:
    bool& flag_;
    bool previous_;
};

bool isSensorTypeId(std::uint16_t tid)
{
    // Zero is excluded before the lookup, and an entry that carries another id than the one asked
    // for counts as no sensor type.
    return tid != 0 && sensorTypeInfo(tid).typeId == tid;
}

} // namespace

AlarmEditor::AlarmEditor(wxWindow* parent)
    : Panel(parent, 0, "AlarmEditor")
{
    installAddChannelRunner();
    top_ = new Panel(this, 0);
    nameLabel_ = new Label(top_, vork::translate("Alarm Channel Name"));
    nameEdit_ = new TextEdit(top_, vork::String());
    noChannel_ = new Label(top_, vork::translate("No Channel Selected"));
    wxFont bold = noChannel_->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    noChannel_->SetFont(bold);
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        nameEdit_->SetMinSize(wxSize(dc.GetTextExtent("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA").x + 8, -1));
    }
    pages_ = new PageContainer(this);
    alarmPage_ = new AlarmEditorPageAlarm(pages_);
    warningPage_ = new AlarmEditorPageWarningMessage(pages_);
    // Both pages are created once and stay for the editor's life; showChannelPage binds and
    // unbinds channels on them instead of creating pages per channel.
    pageList_ = { { 0, alarmPage_ }, { 1, warningPage_ } };
    for (const auto& entry : pageList_)
        pages_->addPage(entry.second);

    attachEditorHelp("AlarmEditor/channelNameLabel", nameLabel_);
    attachEditorHelp("AlarmEditor/channelName", nameEdit_);
    attachEditorHelp("AlarmEditor/noChannelSelectedLabel", noChannel_);

    const int s = defaultSpacing();
    auto* names = new wxFlexGridSizer(2, s, s);
    names->AddGrowableCol(1);
    names->Add(nameLabel_, 0, wxALIGN_CENTER_VERTICAL);
    names->Add(nameEdit_, 0, wxEXPAND);
    auto* topColumn = new wxBoxSizer(wxVERTICAL);
    topColumn->Add(names, 0, wxEXPAND | wxALL, s);
    topColumn->Add(noChannel_, 0, wxALL, s);
    top_->SetSizer(topColumn);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top_, 0, wxEXPAND);
    column->Add(pages_, 1, wxEXPAND);
    SetSizer(column);

    Bind(wxEVT_CONTEXT_MENU, &AlarmEditor::onContextMenu, this);
    nameEdit_->textCommitted.connect(this, [this](const vork::String& text) { onNameEdited(text); });
    // With no channel bound yet, this first pass hides the name row and the pages and leaves only
    // the "No Channel Selected" label.
    refresh();
}

AlarmEditor::~AlarmEditor()
{
    // The listener goes first, so no endUpdate can start a refresh while the pages are being
    // unbound. The pages are child windows that the wxWindow base destructor destroys after this
    // body, so they are still alive to release their channel here.
    detach();
    for (const auto& entry : pageList_)
        entry.second->setChannel(vork::GuardedPtr<Channel>());
    pageList_.clear();
    channel_ = vork::GuardedPtr<Channel>();
}

void AlarmEditor::detach()
{
    if (setup_)
        setup_->removeSetupListener(this);
}

void AlarmEditor::setSetup(const std::shared_ptr<Setup>& setup)
{
    // Setting the same setup again must not register the listener a second time.
    if (setup == setup_)
        return;
    // Has to run before setup_ is replaced, since detach removes the listener from whatever setup_
    // holds.
    detach();
    setup_ = setup;
    if (setup_)
        setup_->addSetupListener(this);
}

void AlarmEditor::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    channel_ = channel;
    // A setup is looked up only for a live channel while none is held, so the editor hears
    // endUpdate even if setSetup was not called before. Clearing the channel leaves the held setup
    // and its listener in place.
    if (Channel* live = channel_.get(); live && !setup_) {
        auto* owned = dynamic_cast<std::enable_shared_from_this<Setup>*>(&live->getSetup());
        if (!owned)
            throw std::bad_weak_ptr();
        setSetup(owned->shared_from_this());
    }
    refresh();
}

void AlarmEditor::setShiftLightSetup(ShiftLightSetup* setup)
{
    alarmPage_->setShiftLightSetup(setup);
}

void AlarmEditor::endUpdate(bool changed)
{
    if (changed)
        refresh();
}

void AlarmEditor::refresh()
{
    // Stays set through all three steps, so a textCommitted raised while the name field is filled
    // is ignored by onNameEdited and not taken for a rename.
    EditorUpdating updating(updating_);
    updateVisibility();
    updateName();
    showChannelPage();
}

bool AlarmEditor::canEditChannel() const
{
    Channel* live = channel_.get();
    return live && (live->getFlags() & ChannelPredefined) == 0;
}

AlarmEditorPage* AlarmEditor::pageFor(ChannelFlags flags) const
{
    // The alarm flag is tested first, so a channel with both flags (0x3000) gets the alarm page.
    // With neither flag the result is null and showChannelPage unbinds both pages.
    if (flags & ChannelAlarm)
        return alarmPage_;
    if (flags & ChannelText)
        return warningPage_;
    return nullptr;
}

AlarmEditorPage* AlarmEditor::currentPage() const
{
    return dynamic_cast<AlarmEditorPage*>(pages_->currentPage());
}

void AlarmEditor::updateVisibility()
{
    const bool has = channel_.get() != nullptr;
    bool changed = false;
    const auto show = [&changed](wxWindow* window, bool on) {
        // IsShown is the window's own flag, whatever its parents do, so the comparison also holds
        // while the whole tab is hidden. Only a real change costs a layout.
        if (window->IsShown() != on) {
            window->Show(on);
            changed = true;
        }
    };
    show(noChannel_, !has);
    show(nameLabel_, has);
    show(nameEdit_, has);
    show(pages_, has);
    if (changed) {
        // Showing or hiding the name row changes the height of the top panel, so each parent up to
        // the top-level window is laid out again, innermost first.
        for (wxWindow* w = noChannel_; w; w = w->GetParent()) {
            w->Layout();
            if (w->IsTopLevel())
                break;
        }
    }
}

void AlarmEditor::updateName()
{
    if (Channel* live = channel_.get()) {
        nameEdit_->setValue(live->getName());
        // A predefined channel shows its name but the field stays disabled.
        nameEdit_->Enable(canEditChannel());
    } else {
        nameEdit_->setValue(vork::String());
        nameEdit_->Enable(false);
    }
}

void AlarmEditor::showChannelPage()
{
    Channel* live = channel_.get();
    AlarmEditorPage* chosen = live ? pageFor(live->getFlags()) : nullptr;
    for (const auto& entry : pageList_) {
        AlarmEditorPage* page = entry.second;
        // Only the chosen page gets the channel; the other one is given an empty pointer, so it no
        // longer works on a channel it doesn't show.
        const vork::GuardedPtr<Channel> wanted = page == chosen ? channel_ : vork::GuardedPtr<Channel>();
        // A page already bound right is left alone. The second test covers a channel that was
        // destroyed: the page's channel and the wanted one are then both null and look equal, but
        // the page may still hold a sensor item and must be told to let go.
        if (page->channel() != wanted.get() || (!wanted.get() && page->sensorItem()))
            page->setChannel(wanted);
    }
    pages_->showPage(chosen);
}

void AlarmEditor::onNameEdited(const vork::String& text)
{
    Channel* live = channel_.get();
    if (updating_ || !live)
        return;
    if (text != live->getName())
        live->setName(text);
    // The field is filled again from the channel, so it shows the name the channel really holds
    // and not just the typed text. The guard keeps this write from coming back as another edit.
    EditorUpdating updating(updating_);
    updateName();
}

// --- the clipboard

void AlarmEditor::copySensor()
{
    if (Channel* live = channel_.get())
        copySensorToClipboard(*live);
}

// Fails in two ways: text that doesn't begin with '<' returns null with reason left empty, which
// pasteSensor passes over in silence, while XML that can't be read or holds no sensor type sets a
// reason to show.
StoreItem* AlarmEditor::clipboardSensor(ClipboardTree& tree, vork::String& reason, bool* readable)
{
    if (readable)
        *readable = false;
    vork::String text;
    if (!getClipboardText(text) || text.empty() || text[0] != L'<')
        return nullptr;
    if (readable)
        *readable = true;
    tree.session.create();
    StoreItem* root = tree.session.root();
    try {
        storeItemFromXml(root, text);
    } catch (const vork::Exception&) {
        reason = vork::translate("Clipboard does not appear to contain valid sensor data.");
        return nullptr;
    }
    // The first call, without a buffer, only gives the number of types; the second fills the
    // vector sized by it. An empty tree skips the second call and ends at the last reason below.
    std::vector<std::uint16_t> types(CBX_getTypeList(root, nullptr, 0));
    if (!types.empty())
        CBX_getTypeList(root, types.data(), static_cast<std::uint32_t>(types.size()));
    for (std::uint16_t tid : types)
        if (isSensorTypeId(tid))
            return CBX_getItem(root, tid, 0);
    reason = vork::translate("Can't paste sensor of this type.");
    return nullptr;
}

void AlarmEditor::pasteSensor()
{
    Channel* live = channel_.get();
    // Checked here as well as in contextItems, because this method is public and can be called
    // without the menu.
    if (!canEditChannel() || !live)
        return;
    ClipboardTree tree;
    vork::String reason;
    bool readable = false;
    StoreItem* sensor = clipboardSensor(tree, reason, &readable);
    if (sensor) {
        // The sensor still belongs to the local tree, so the paste has to finish before this
        // function returns.
        live->pasteSensor(sensor);
        return;
    }
    if (!reason.empty())
        platform::ui::messageBox(vork::toUtf8(reason), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING, this);
}

std::vector<std::pair<vork::String, bool>> AlarmEditor::contextItems()
{
    bool paste = false;
    if (canEditChannel()) {
        vork::String text;
        // Looks only at the first character, to keep opening the menu cheap. Paste can therefore
        // be enabled for XML that holds no sensor; pasteSensor then shows the warning.
        paste = getClipboardText(text) && !text.empty() && text[0] == L'<';
    }
    return { { vork::translate("Copy Sensor"), channel_.get() != nullptr }, { vork::translate("Paste Sensor"), paste } };
}

void AlarmEditor::onContextMenu(wxContextMenuEvent&)
{
    const auto items = contextItems();
    MenuPopup menu;
    // The indexes rely on the order in contextItems: 0 is copy, 1 is paste.
    MenuItem* copy = menu.append(items[0].first, App::findThemedIcon(L"copy.png"), [this] { copySensor(); });
    MenuItem* paste = menu.append(items[1].first, App::findThemedIcon(L"paste.png"), [this] { pasteSensor(); });
    copy->Enable(items[0].second);
    paste->Enable(items[1].second);
    // PopupMenu returns only once the menu has closed, so the menu can live on the stack.
    PopupMenu(&menu);
}
