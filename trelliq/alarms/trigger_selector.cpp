// The trigger row and its dialog.
#include "trelliq/alarms/trigger_selector.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

#include "trelliq/alarms/channel_list_model.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/selector_strip.h"

using namespace vork::gui::wx;

namespace {

// Shows a target channel's trigger as text in a row and lets the user change it in a modeless
// dialog. The row holds the target, the action kind and a guarded pointer to its open dialog. The
// dialog reads its page through TriggerStore into a cache, shows the entries on button strips and
// in a channel list, and on OK copies the picks back to the cache, which apply passes to
// TriggerStore::write. Since the dialog points back at the row, the row closes it when the target
// changes and when the row itself goes.
constexpr std::uint32_t kTriggerChannelFilter = 0x21000;
constexpr std::int32_t kChannelListFlags = 0x10F;
// Written by the dialog's destructor and read by its constructor, so the size and place carry over
// to the next dialog.
const wchar_t* const kTriggerDialogGeometryKey = L"TriggerSelectorDialog/singleScreen/geometry";

// Null without an application object; both callers then leave the geometry alone.
vork::Settings* triggerDialogSettings()
{
    return theApp ? &theApp->settings() : nullptr;
}

// Mixes each component linearly: fraction 0 gives a, 1 gives b. The fraction has to stay within
// that range for the result to fit a byte.
wxColour blendColours(const wxColour& a, const wxColour& b, double fraction)
{
    auto mix = [fraction](unsigned char x, unsigned char y) {
        // The cast truncates, so 0.5 is added to round to the nearest value. The difference may be
        // negative: from 200 to 100 at 0.3 gives 170.5, stored as 170.
        return static_cast<unsigned char>(x + (y - x) * fraction + 0.5);
    };
    return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

/// The channel list of the dialog, whose Add button asks for channels.
class TriggerChannelListEditor final : public GenericModelEditor
{
public:
    explicit TriggerChannelListEditor(TriggerSelectorDialog& dialog) : dialog_(dialog) { }
    void onAdd() override { dialog_.addChannels(); }

private:
    // A plain reference is enough, because the dialog owns this editor through list_.
    TriggerSelectorDialog& dialog_;
};

} // namespace

// --- row

TriggerSelectorUI::~TriggerSelectorUI()
{
    // An open dialog keeps a plain pointer to this row and its OK handler calls back into it, so
    // it has to be closed before the row goes.
    closeDialog();
}

wxSizer* TriggerSelectorUI::create(wxWindow* parent, std::uint8_t actionKind, wxWindow* captionLabel)
{
    caption_ = captionLabel;
    kind_ = actionKind;
    clear_ = new Button(parent, App::findThemedIcon("cross.png"), vork::String(), wxBU_EXACTFIT);
    // Stays hidden until setTarget finds a trigger that can be cleared.
    clear_->Hide();
    link_ = new Hyperlink(parent, vork::translate("configure..."));
    note_ = new Label(parent, vork::String());
    wxFont italic = note_->GetFont();
    italic.SetStyle(wxFONTSTYLE_ITALIC);
    note_->SetFont(italic);
    const wxColour normal = link_->GetNormalColour();
    // The link acts as a button, so it keeps its normal colour after a click.
    link_->SetVisitedColour(normal);
    link_->SetHoverColour(blendColours(normal, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 0.3));
    link_->SetCursor(wxCursor(wxCURSOR_HAND));
    note_->SetForegroundColour(normal);
    clear_->SetCursor(wxCursor(wxCURSOR_HAND));
    row_ = new wxBoxSizer(wxHORIZONTAL);
    const int s = defaultSpacing();
    row_->Add(clear_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    row_->Add(link_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    row_->Add(note_, 0, wxALIGN_CENTER_VERTICAL);
    link_->clicked.connect(this, [this] { openDialog(); });
    clear_->clicked.connect(this, [this] { reset(); });
    return row_;
}

// Prefers the main channel of the target and falls back to the target itself when that is a setup
// channel. Null when the target has gone or neither has an item, which callers treat as nothing to
// show or change.
SetupItemPtr TriggerSelectorUI::targetItem() const
{
    Channel* live = target_.get();
    vork::GuardedPtr<SetupChannel> own = live ? live->getMainChannel() : vork::GuardedPtr<SetupChannel>();
    SetupChannel* channel = own.get() ? own.get() : (live ? live->asSetupChannel() : nullptr);
    return channel ? channel->item() : nullptr;
}

Setup* TriggerSelectorUI::setup() const
{
    Channel* live = target_.get();
    return live ? &live->getSetup() : nullptr;
}

// The store is made for this one call and holds only the setup pointer and the kind, so nothing
// has to be kept in step between calls.
vork::String TriggerSelectorUI::description(SetupItem& item) const
{
    Setup* s = setup();
    return s ? TriggerStore(*s, kind_).description(item) : vork::String();
}

vork::String TriggerSelectorUI::toolTip(SetupItem& item) const
{
    Setup* s = setup();
    return s ? TriggerStore(*s, kind_).toolTip(item) : vork::String();
}

// Link and note take turns, so either one counts; false before create has run.
bool TriggerSelectorUI::isShown() const
{
    return link_ && (link_->IsShown() || note_->IsShown());
}

void TriggerSelectorUI::setTarget(const vork::GuardedPtr<Channel>& target)
{
    // Compared before target_ is overwritten; afterwards the two would match and a dialog for the
    // old target would stay open.
    if (target.get() != target_.get())
        closeDialog();
    target_ = target;
    // Before create there are no windows to update, but the target is already recorded.
    if (!link_)
        return;
    SetupItemPtr item = targetItem();
    if (!target_.get() || !item) {
        showUnset();
        return;
    }
    const vork::String text = description(*item);
    bool changed = false;
    bool showNote = false;
    bool showLink = false;
    // A predefined channel gets its text in the italic note, without link or clear button, so the
    // row offers no way to edit it.
    if (target_->getFlags() & ChannelPredefined) {
        if (note_->GetLabel() != text) {
            note_->SetLabel(text);
            changed = true;
        }
        // With nothing to tell, the caption goes too. This also closes the dialog.
        if (text.empty() && caption_ && caption_->IsShown())
            setVisible(false);
        showNote = !text.empty();
    } else {
        if (text.empty()) {
            showUnset();
            return;
        }
        if (link_->GetLabel() != text) {
            link_->SetLabel(text);
            changed = true;
        }
        link_->SetToolTip(toolTip(*item));
        note_->SetLabel(vork::String());
        showLink = true;
    }
    // Show returns true only if the visibility really changed. It stands left of the || so that it
    // runs even when changed is already true.
    changed = link_->Show(showLink) || changed;
    changed = clear_->Show(showLink) || changed;
    changed = note_->Show(showNote) || changed;
    if (changed)
        row_->Layout();
    // A dialog still open here belongs to the same target, as a different one closed it above.
    if (TriggerSelectorDialog* open = dialog_.get())
        open->loadTriggers(*this);
}

void TriggerSelectorUI::showUnset()
{
    if (!clear_ || !clear_->IsShown())
        return;
    clear_->Hide();
    note_->Hide();
    link_->SetLabel(vork::translate("configure..."));
    link_->UnsetToolTip();
    row_->Layout();
}

void TriggerSelectorUI::setVisible(bool visible)
{
    // Showing reveals the clear button and the note as well. The setTarget call that follows then
    // sorts out which of the three stay, and showUnset gets past its check of the clear button.
    if (row_)
        row_->ShowItems(visible);
    if (caption_)
        caption_->Show(visible);
    if (!visible)
        closeDialog();
}

void TriggerSelectorUI::closeDialog()
{
    if (TriggerSelectorDialog* open = dialog_.get())
        open->Destroy();
    // Destroy may leave the object alive for a while, so the pointer is dropped here and dialog()
    // reports none at once.
    dialog_ = vork::GuardedPtr<TriggerSelectorDialog>();
}

void TriggerSelectorUI::openDialog()
{
    // A row has at most one dialog, so a second click on the link replaces the first one and its
    // unsaved picks.
    closeDialog();
    if (!target_.get())
        return;
    wxWindow* parent = caption_ ? caption_->GetParent() : nullptr;
    auto* made = new TriggerSelectorDialog(parent, *this);
    // No caller waits for a modeless dialog to delete it, so hiding it has to end it.
    made->setDestroyOnHide(true);
    dialog_ = vork::GuardedPtr<TriggerSelectorDialog>(made);
    const vork::String caption = caption_ ? vork::String(caption_->GetLabel()) : vork::String();
    made->SetTitle(vork::FormatArgs(vork::translate("Select %0 Trigger")).arg(caption).str());
    // The handler uses this row when OK is pressed, which is why the row must not go before
    // closing the dialog.
    made->accepted.connect(made, [this, made] { made->apply(*this); });
    made->Show();
}

// Does nothing once the target or its item has gone. The row's own text is not touched here; it
// follows with the next setTarget.
void TriggerSelectorUI::reset()
{
    SetupItemPtr item = targetItem();
    Setup* s = setup();
    if (!item || !s)
        return;
    TriggerStore(*s, kind_).reset(*item);
}

void TriggerSelectorUI::setTimerTriggerKey()
{
    SetupItemPtr item = targetItem();
    Setup* s = setup();
    if (!item || !s)
        return;
    TriggerStore(*s, kind_).setTimerTriggerKey(*item);
}

// --- dialog

std::vector<std::uint16_t> TriggerSelectorDialog::ButtonRow::selectedGestures() const
{
    std::vector<std::uint16_t> out;
    for (ItemSelectorStrip::Item* item : strip->selectedItems())
        out.push_back(static_cast<std::uint16_t>(item->value.toInt()));
    return out;
}

TriggerSelectorDialog::TriggerSelectorDialog(wxWindow* parent, TriggerSelectorUI& row)
    : Dialog(parent, vork::translate("Select Trigger"), wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER)
    , row_(&row)
    , channels_(new ChannelModel)
    , list_(std::make_unique<TriggerChannelListEditor>(*this))
{
    (void)trelliq_help::helpIds();
    Setup* setup = row.setup();
    auto* buttonsDivider = new LabelDivider(this, vork::translate("Button Triggers"));
    // Without a setup there are no button rows, and the rest of the dialog is still built.
    if (setup) {
        KeypadEvents events(*setup);
        const DisplayModelInfo& display = setup->displayModel();
        for (std::uint8_t code : display.buttons) {
            ButtonRow r;
            r.code = code;
            r.label = new Label(this, events.keyName(code));
            r.strip = new ItemSelectorStrip(this);
            for (std::uint8_t gesture : display.buttonEvents) {
                ItemSelectorStrip::Item item;
                item.label = KeypadEvents::eventTypeName(gesture);
                // Stored as a 32-bit integer because loadTriggers selects by a value of that same
                // type.
                item.value = vork::Variant(static_cast<std::int32_t>(gesture));
                r.strip->addItem(item);
            }
            setWindowHelp("TriggerButtonSelectorUI/label", r.label);
            setWindowHelp("TriggerButtonSelectorUI/triggerTypeStrip", r.strip);
            buttons_.push_back(r);
        }
    }
    auto* channelsDivider = new LabelDivider(this, vork::translate("Trigger Channels"));
    wxBoxSizer* listSizer = list_->createGrid(this, kChannelListFlags);
    list_->setModel(channels_.get());
    find_ = std::make_unique<GridKbdFindController>();
    find_->attach(list_->grid());
    find_->setReturnAction([this] {
        // Return in the channel list raises the same command event as a click on OK, so both take
        // one path.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        runGuarded(ok);
    });
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);
    // Return takes what is picked; Space picks and un-picks on a strip
    setEnterButton(ok);
    setWindowHelp("TriggerSelectorDialog/buttonsDivider", buttonsDivider);
    setWindowHelp("TriggerSelectorDialog/channelsDivider", channelsDivider);

    const int margin = static_cast<int>(dpiScale(this, 10));
    const int s = defaultSpacing();
    auto* grid = new wxFlexGridSizer(2, s, s);
    // Only the strip column grows; the labels keep their natural width.
    grid->AddGrowableCol(1);
    for (const ButtonRow& r : buttons_) {
        grid->Add(r.label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(r.strip, 1, wxEXPAND);
    }
    auto* okCancel = new wxBoxSizer(wxHORIZONTAL);
    okCancel->AddStretchSpacer();
    okCancel->Add(ok, 0);
    okCancel->Add(cancel, 0, wxLEFT, s);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttonsDivider, 0, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxTOP | wxBOTTOM, s);
    column->Add(channelsDivider, 0, wxEXPAND);
    column->Add(listSizer, 1, wxEXPAND | wxTOP | wxBOTTOM, s);
    column->Add(okCancel, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, margin);
    SetSizerAndFit(outer);

    // Needs the strips, the channel model and the grid to exist, so it comes after all of them are
    // built.
    loadTriggers(row);
    // Restored last, because SetSizerAndFit resizes the window and would undo the saved size.
    if (vork::Settings* settings = triggerDialogSettings()) {
        const vork::String geometry = settings->getValue(kTriggerDialogGeometryKey).toString();
        if (!geometry.empty())
            vork::restoreWindowGeometry(this, geometry);
    }
}

TriggerSelectorDialog::~TriggerSelectorDialog()
{
    // The geometry has to be read here, while the window still exists.
    if (vork::Settings* settings = triggerDialogSettings())
        settings->setValue(kTriggerDialogGeometryKey, vork::Variant(vork::windowGeometryText(this)));
    // Child windows are destroyed by the base class after the members, so the grid would outlive
    // this dialog's hold on channels_. It is detached from the model first.
    list_->setModel(nullptr);
}

vork::gui::wx::AbstractModelGrid* TriggerSelectorDialog::channelGrid() const
{
    return list_->grid();
}

// Empties what is shown but leaves cache_ alone, so loadTriggers can clear and then refill from
// it.
void TriggerSelectorDialog::clearUi()
{
    for (ButtonRow& r : buttons_)
        r.strip->clearSelection();
    channels_->assign({});
}

void TriggerSelectorDialog::loadTriggers(TriggerSelectorUI& row)
{
    // addChannels takes its setup from this pointer later on.
    row_ = &row;
    Setup* setup = row.setup();
    SetupItemPtr item = row.targetItem();
    if (!setup || !item)
        return;
    wxWindowUpdateLocker freeze(this);
    std::vector<std::uint8_t> codes;
    for (const ButtonRow& r : buttons_)
        codes.push_back(r.code);
    const TriggerStore store(*setup, row.actionKind());
    const std::vector<std::uint16_t> pages = selectedPages();
    for (std::uint16_t page : pages)
        if (cache_.find(page) == cache_.end())
            cache_[page] = store.readEntries(*item, page, codes);
    // The strips and the list can show the entries of one page only.
    if (pages.size() != 1)
        return;
    clearUi();
    for (const TriggerEntry& entry : cache_[pages.front()]) {
        if (entry.isButton()) {
            for (ButtonRow& r : buttons_)
                if (r.code == entry.button)
                    r.strip->selectByValue(vork::Variant(static_cast<std::int32_t>(entry.gesture)));
            continue;
        }
        // A name that finds no channel under this filter is left out of the list, and so out of
        // what triggersFromUi returns.
        vork::GuardedPtr<Channel> channel = setup->channelGuardByName(entry.channelName, kTriggerChannelFilter);
        if (channel)
            channels_->appendChannel(channel);
    }
}

// Buttons come first in row order, then channels in list order. Channels are recorded by name, and
// one that has gone since it was listed is skipped.
std::vector<TriggerEntry> TriggerSelectorDialog::triggersFromUi() const
{
    std::vector<TriggerEntry> out;
    for (const ButtonRow& r : buttons_)
        for (std::uint16_t gesture : r.selectedGestures())
            out.push_back(TriggerEntry::forButton(r.code, static_cast<std::uint8_t>(gesture)));
    for (const vork::GuardedPtr<Channel>& channel : channels_->channels())
        if (channel)
            out.push_back(TriggerEntry::forChannel(channel->getName()));
    return out;
}

void TriggerSelectorDialog::storeTriggers(const std::vector<std::uint16_t>& pages)
{
    const std::vector<TriggerEntry> entries = triggersFromUi();
    for (std::uint16_t page : pages)
        cache_[page] = entries;
}

void TriggerSelectorDialog::apply(TriggerSelectorUI& row)
{
    // The picks must reach the cache before the write, as write sees only the cache.
    storeTriggers(selectedPages());
    Setup* setup = row.setup();
    SetupItemPtr item = row.targetItem();
    if (!setup || !item)
        return;
    std::vector<std::uint8_t> codes;
    for (const ButtonRow& r : buttons_)
        codes.push_back(r.code);
    // The codes limit the write to buttons that have a row here. The target is live at this point,
    // because targetItem found an item through it.
    TriggerStore(*setup, row.actionKind()).write(*item, cache_, codes, row.target()->getName());
}

bool TriggerSelectorDialog::Destroy()
{
    if (choosing_) {
        // Reports success although nothing is destroyed yet; addChannels sees the flag and calls
        // Destroy again.
        closeWanted_ = true;
        return true;
    }
    return Dialog::Destroy();
}

void TriggerSelectorDialog::addChannelsToList(const std::vector<vork::GuardedPtr<Channel>>& chosen)
{
    wxWindowUpdateLocker freeze(this);
    for (const vork::GuardedPtr<Channel>& channel : chosen)
        if (channel && !channels_->contains(channel.get()))
            channels_->appendChannel(channel);
}

void TriggerSelectorDialog::addChannels()
{
    Setup* setup = row_ ? row_->setup() : nullptr;
    if (!setup)
        return;
    // The same filter as in loadTriggers, so a channel offered here can be found again by its
    // name.
    vork::RefCountedGuardedPtr<ChannelFilterModel> source(&setup->channelFilterModel(kTriggerChannelFilter));
    ChannelSelectionDialog picker(this, source, ChannelSelectionDialog::MultiSelect);
    choosing_ = true;
    const int answer = picker.ShowModal();
    // Cleared before the check below; otherwise Destroy would only set closeWanted_ again and the
    // dialog would stay.
    choosing_ = false;
    if (closeWanted_) {
        // closed meanwhile: what was chosen is for a target it no longer shows
        Destroy();
        return;
    }
    if (answer != wxID_OK)
        return;
    std::vector<vork::GuardedPtr<Channel>> chosen;
    picker.chosenChannels(chosen);
    addChannelsToList(chosen);
}
