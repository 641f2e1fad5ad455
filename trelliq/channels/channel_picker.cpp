/*
 * Lets the user pick one channel by typing with completion, through a selection dialog, or by
 * dropping a channel on it. Rows flow from the channel filter model through pickerModel_, then
 * sortProxy_, then hideProxy_, which feeds the completion list; a chosen row is mapped back down
 * the same chain to its channel. Typing, dialog, drop and program calls end in setChannel, which
 * stores the channel, refreshes text and enabled state and then announces the change. Typed text
 * stays provisional until commitPendingEdit accepts it or puts the picked channel's text back.
 */
#include "trelliq/channels/channel_picker.h"

#include "vork/grid/model_grid.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "trelliq/channels/channel_list_copy_data.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel_model.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/drag_drop.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

// Builds the field and button, then stacks the models from the bottom up before the completion
// gets the topmost one. There is no channel model yet, so the lists have no channels to offer
// until setModel is called.
ChannelPicker::ChannelPicker(wxWindow* parent, std::uint32_t options, long style)
    : Panel(parent, style, "vorkpanel"), showNone_((options & HideNone) == 0)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    text_ = new TextEdit(this, vork::String(), wxBORDER_NONE);
    button_ = new Button(this, vork::String(L"\u2026"), wxBU_EXACTFIT); // the label needs the small button whole
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(text_, 1, wxEXPAND | wxTOP, 1);
    sizer->Add(button_, 0, wxEXPAND, 0);
    SetSizer(sizer);

    const int h = vork::gui::wx::textHeight();
    auto dc = vork::gui::wx::screenDcWithFont(vork::gui::wx::defaultGuiFont());
    const int w = dc->GetTextExtent(L"AAAAAAAAAAAAAAA").x;
    // Button and field share one height, text height plus 4: with a text height of 16 the button
    // is 20 by 20 and the field 20 high.
    button_->SetMinSize(wxSize(h + 4, h + 4));
    button_->SetSize(wxSize(h + 4, h + 4));
    text_->SetMinSize(wxSize(w + 30, h + 4));
    text_->SetSize(wxSize(w + 30, h + 4));
    SetSize(wxSize(dc->GetTextExtent(L"AAAAAAAAAAAAAAAAAAAAAAAAAAA").x, -1));

    pickerModel_.setShowNone(showNone_);
    pickerModel_.setNoneText(vork::String());
    pickerModel_.reset();
    sortProxy_.setSortPolicy(pickerModel_.sortPolicy());
    sortProxy_.setSort(0, vork::ModelSortMode::Ascending);
    sortProxy_.setSource(&pickerModel_);
    hideProxy_.setFilterEnabled(false);
    // Returning true takes a row out of the list. With neither an excluded channel nor a hidden_
    // test, or without a model, no row is taken out.
    hideProxy_.setFilter([this](const vork::Model*, int row) {
        Channel* excluded = excluded_.get();
        if ((!excluded && !hidden_) || !model_.get())
            return false;
        // The row counts in sortProxy_'s sorted order, so it has to be mapped to pickerModel_
        // before channelAt can name its channel; used directly it would test a different channel.
        const vork::ModelIndex index = sortProxy_.mapToSource(sortProxy_.index(row, 0));
        Channel* channel = pickerModel_.channelAt(index.row()).get();
        return channel && (isExcludedWith(*channel, excluded) || (hidden_ && hidden_(*channel)));
    });
    hideProxy_.setSource(&sortProxy_);

    completion_ = std::make_unique<AutoCompleteHandler>(text_);
    completion_->setListAllWhenEmpty();
    completion_->setModel(&hideProxy_);
    completion_->itemChosen.connect(this, [this](vork::ModelIndex index) { onChosen(index); });

    text_->textEdited.connect(this, [this](vork::String) { onUserEdit(); });
    text_->focusGained.connect(this, [this] { onFocus(true); });
    text_->focusLost.connect(this, [this] { onFocus(false); });
    button_->clicked.connect(this, [this] { openSelectionDialog(); });
    text_->Bind(wxEVT_KEY_DOWN, &ChannelPicker::onKey, this);
    button_->Bind(wxEVT_KEY_DOWN, &ChannelPicker::onKey, this);
    text_->Bind(wxEVT_MOUSEWHEEL, &ChannelPicker::onMouseWheel, this);
    button_->Bind(wxEVT_MOUSEWHEEL, &ChannelPicker::onMouseWheel, this);
    bindEvents(this);
    bindEvents(text_);
}

ChannelPicker::~ChannelPicker()
{
    // The completion works on text_ and hideProxy_, so it goes first, while both still exist
    // whatever the order of the members.
    completion_.reset();
    // The channel model can outlive the picker, and its connected callback uses this.
    modelReset_.disconnect();
    if (ChannelSelectionDialog* dialog = dialog_.get())
        dialog->Destroy();
}

// Called for the panel and for its text field, so a drag over either is handled alike.
void ChannelPicker::bindEvents(wxWindow* window)
{
    window->Bind(EVT_DRAG_QUERY, &ChannelPicker::onDragQuery, this);
    window->Bind(EVT_DRAG_LEAVE, &ChannelPicker::onDragLeave, this);
    window->Bind(EVT_DRAG_DROP, &ChannelPicker::onDrop, this);
}

// Detaches from the former model before taking the new one; null leaves the picker without a
// source. The picked channel is kept even if the new model does not list it, and updateEnabled
// then decides whether the picker stays usable.
void ChannelPicker::setModel(const vork::RefCountedGuardedPtr<ChannelFilterModel>& model)
{
    modelReset_.disconnect();
    pickerModel_.setSource(nullptr);
    model_ = model;
    if (ChannelFilterModel* m = model_.get()) {
        pickerModel_.setSource(m);
        modelReset_ = m->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
            updateEnabled();
        });
    }
    updateEnabled();
}

// The common end of the ways to pick. A channel is replaced by its unified channel unless it is
// the number beside a text channel, so two members of one unified channel count as the same
// choice.
void ChannelPicker::setChannel(const vork::GuardedPtr<Channel>& requested)
{
    vork::GuardedPtr<Channel> channel = requested;
    // the number beside a text channel is a choice of its own, not its text channel
    if (Channel* c = channel.get(); c && !isNumberBesideText(c))
        channel = c->getUnifiedChannel();
    // An unchanged choice sends no signal, and clearing an empty picker counts as unchanged. The
    // text is still rewritten, which removes leftover typing.
    if (channel.get() == channel_.get()) {
        updateText();
        return;
    }
    channel_ = channel;
    updateText();
    updateEnabled();
    // Comes last, so that listeners already find the new channel, text and enabled state.
    channelChanged.emit(channel_);
}

// Picks the channel that owns the item. If none is found, the picker holds no channel but shows
// the item's name; that text must be set after setChannel, which would overwrite it, and it lasts
// until the next updateText.
void ChannelPicker::setChannelItem(SetupItem* item)
{
    vork::String fallback = item ? item->getString(VID_NAME) : vork::String();
    vork::GuardedPtr<Channel> found;
    ChannelFilterModel* model = model_.get();
    if (model && model->source() && item)
        found = model->source()->setup().channelForItem(item);
    setChannel(found);
    if (!found.get() && !fallback.empty())
        text_->setValue(fallback);
}

// Narrows the picked channel to its member matching filter 1024 and then to a setup channel. The
// result is empty when nothing is picked or either step finds nothing.
vork::GuardedPtr<SetupChannel> ChannelPicker::outputSetupChannel() const
{
    Channel* picked = channel_.get();
    if (!picked)
        return {};
    vork::GuardedPtr<Channel> member = picked->matchFilter(1024);
    Channel* c = member.get();
    return vork::GuardedPtr<SetupChannel>(c ? c->asSetupChannel() : nullptr);
}

SetupItemPtr ChannelPicker::channelItem() const
{
    vork::GuardedPtr<SetupChannel> channel = outputSetupChannel();
    return channel.get() ? channel->item() : SetupItemPtr();
}

// Searches the model's unified channels first. An unknown name, an empty one that finds nothing,
// or a missing model clears the picker. Excluded and hidden channels can still be found here,
// since the search does not go through hideProxy_.
void ChannelPicker::setChannelByName(const vork::String& name)
{
    ChannelFilterModel* model = model_.get();
    UnifiedChannel* found = model ? model->findByName(name) : nullptr;
    if (!found && model && !name.empty()) {
        // or the number beside a text channel, by its own name
        for (int row = 0; row < pickerModel_.rowCount(); ++row)
            if (vork::GuardedPtr<Channel> listed = pickerModel_.channelAt(row);
                listed && isNumberBesideText(listed.get()) && listed->getName() == name) {
                setChannel(listed);
                return;
            }
    }
    setChannel(vork::GuardedPtr<Channel>(static_cast<Channel*>(found)));
}

vork::GuardedPtr<Channel> ChannelPicker::filteredChannel(const vork::GuardedPtr<Channel>& channel) const
{
    ChannelFilterModel* model = model_.get();
    Channel* c = channel.get();
    if (!model || !c)
        return {};
    return c->matchFilter(model->filter());
}

// The rows are filtered anew even when filtering was already on, because going from one excluded
// channel to another leaves the enabled flag unchanged.
void ChannelPicker::setExcludedChannel(const vork::GuardedPtr<Channel>& channel)
{
    excluded_ = channel;
    hideProxy_.setFilterEnabled(excluded_.get() != nullptr || hidden_);
    hideProxy_.refilter();
    hideProxy_.reset();
}

void ChannelPicker::setHiddenChannels(std::function<bool(Channel&)> hidden)
{
    hidden_ = std::move(hidden);
    // Called with the unchanged exclusion just to rerun the filter; hidden_ has to be stored
    // first, as the enabled flag depends on it.
    setExcludedChannel(excluded_);
}

// Changes just the display: channel_ keeps its value and no signal is sent, so the next updateText
// shows the picked channel again.
void ChannelPicker::showMultiple()
{
    text_->setValue(vork::String());
    text_->SetHint(vork::translate(L"{Multiple}"));
}

void ChannelPicker::setDisableWhenOutsideModel(bool on)
{
    disableWhenOutsideModel_ = on;
    updateEnabled();
}

void ChannelPicker::openSelectionDialog()
{
    if (!model_.get())
        return;
    // One dialog at a time: an earlier one still open is destroyed before its successor is made.
    if (ChannelSelectionDialog* old = dialog_.get())
        old->Destroy();
    auto* dialog = new ChannelSelectionDialog(this, model_, showNone_ ? ChannelSelectionDialog::ShowNone : 0);
    dialog->setExcludedChannel(excluded_);
    dialog->setHiddenChannels(hidden_);
    dialog->setCurrentChannel(channel_);
    dialog_ = dialog;
    dialog->channelsChosen().connect(this, [this] {
        // Reads dialog_ instead of capturing the pointer, so an answer arriving after the dialog
        // is gone is ignored.
        ChannelSelectionDialog* chosen = dialog_.get();
        if (!chosen)
            return;
        // The picker holds a single channel, so the first of several chosen ones is taken; an
        // empty choice clears it.
        std::vector<vork::GuardedPtr<Channel>> channels;
        chosen->chosenChannels(channels);
        if (channels.empty())
            clearChannel();
        else
            setChannel(channels.front());
        dialog_ = nullptr;
        chosen->Destroy();
    });
    dialog->Show(true);
}

void ChannelPicker::onWheelSteps(int)
{
}

// Stores the caller's wish, which updateEnabled may overrule. The result tells whether the actual
// state changed, so enabling a picker whose channel is outside the model can return false.
bool ChannelPicker::Enable(bool enable)
{
    requestedEnable_ = enable;
    const bool before = IsThisEnabled();
    updateEnabled();
    return before != IsThisEnabled();
}

// Combines the caller's wish with the outside-model rule. An empty picker is not disabled by that
// rule, and neither is one whose channel is merely excluded, because the row is looked up in
// pickerModel_, below hideProxy_.
void ChannelPicker::updateEnabled()
{
    bool effective = requestedEnable_;
    if (disableWhenOutsideModel_) {
        Channel* picked = channel_.get();
        ChannelFilterModel* model = model_.get();
        if (picked && model && pickerModel_.rowOf(picked) < 0)
            effective = false;
    }
    // IsThisEnabled ignores a disabled parent, which would otherwise look like a change. The base
    // version is called by name, since the override would lead straight back here.
    if (effective != IsThisEnabled())
        Panel::Enable(effective);
}

void ChannelPicker::SetFocus()
{
    text_->SetFocus();
}

void ChannelPicker::DoSetToolTipText(const wxString& tip)
{
    Panel::DoSetToolTipText(tip);
    text_->SetToolTip(tip);
}

// A window owns its wxToolTip, so the field gets one of its own made from the text; sharing the
// pointer would have it deleted twice.
void ChannelPicker::DoSetToolTip(wxToolTip* tip)
{
    Panel::DoSetToolTip(tip);
    if (tip)
        text_->SetToolTip(tip->GetTip());
    else
        text_->UnsetToolTip();
}

// Shows the plain name while the field has the focus, because typed text is matched against names,
// and the label otherwise.
void ChannelPicker::updateText()
{
    Channel* c = channel_.get();
    vork::String text;
    if (c)
        text = text_->HasFocus() ? c->getName() : c->getLabel();
    text_->setValue(text);
}

// Opens or updates the list for the typed text, then puts the caret and the focus back so that
// typing can go on.
void ChannelPicker::onUserEdit()
{
    const long insertion = text_->GetInsertionPoint();
    completion_->showPopup(text_->getValue(), GetScreenRect());
    text_->SetInsertionPoint(insertion);
    if (!text_->HasFocus())
        text_->SetFocus();
}

void ChannelPicker::onChosen(const vork::ModelIndex& index)
{
    if (!model_.get())
        return;
    // the list names an accepted row in the model beneath all its proxies, where the number beside
    // a text channel has no row of its own: the list's highlighted row that stands for it is taken
    // in the list's own model instead (taken for a row of that model, a typed and accepted name
    // picked another channel, mostly none at all)
    vork::ModelIndex listed = index;
    vork::gui::wx::ModelGrid* grid = completion_->grid();
    if (grid && grid->model() && completion_->isPopupShown()) {
        const vork::ModelSelection& highlighted = grid->currentSelection();
        // The highlighted row is used only if it stands for the very index reported; otherwise
        // that index is kept.
        if (!highlighted.isEmpty() && grid->model()->mapToBase(highlighted.at(0)) == index)
            listed = grid->model()->mapToModel(highlighted.at(0), &hideProxy_);
    }
    if (!listed.isValid())
        return;
    // Walks down the chain one proxy at a time: hidden rows first, then the sort order. A row that
    // leads to no channel clears the picker.
    const vork::ModelIndex sorted = hideProxy_.mapToSource(listed);
    const vork::ModelIndex picked = sortProxy_.mapToSource(sorted);
    const vork::GuardedPtr<Channel> channel = picked.isValid() ? pickerModel_.channelAt(picked.row()) : vork::GuardedPtr<Channel>();
    if (!channel) {
        clearChannel();
        return;
    }
    setChannel(channel);
    text_->SelectAll();
}

// Searches the rows left in hideProxy_, so an excluded or hidden channel cannot be picked by
// typing its name. The first match in list order wins.
vork::GuardedPtr<Channel> ChannelPicker::offeredChannelNamed(const vork::String& name)
{
    if (!model_.get() || name.empty())
        return {};
    for (int row = 0; row < hideProxy_.rowCount(); ++row) {
        const vork::ModelIndex sorted = hideProxy_.mapToSource(hideProxy_.index(row, 0));
        const vork::ModelIndex listed = sortProxy_.mapToSource(sorted);
        if (!listed.isValid())
            continue;
        vork::GuardedPtr<Channel> channel = pickerModel_.channelAt(listed.row());
        if (channel && channel->getName() == name)
            return channel;
    }
    return {};
}

// Settles typed text in a fixed order: a current row in the open list wins, unchanged text does
// nothing, empty text clears or restores, and a name on offer is picked. Anything else is refused
// and the former text returns.
void ChannelPicker::commitPendingEdit()
{
    if (completion_->isPopupShown() && completion_->currentIndex().isValid()) {
        completion_->acceptCurrent();
        return;
    }
    completion_->hidePopup();
    const vork::String typed = text_->getValue();
    if (typed == text_->committedText())
        return;
    // Surrounding blanks do not count: " Volume " finds the channel "Volume", and a text of blanks
    // alone is treated as empty.
    const vork::String name = typed.trimmed();
    if (name.empty()) {
        // no channel where none is offered, else the picked one shown again
        if (showNone_)
            clearChannel();
        else
            updateText();
        return;
    }
    if (vork::GuardedPtr<Channel> named = offeredChannelNamed(name)) {
        setChannel(named);
        return;
    }
    // The typed text was copied beforehand, as this call replaces it and the refusal message still
    // has to quote it.
    updateText();
    vork::noteRefusedValue();
    const vork::String field = fieldName_.empty() ? vork::translate("the channel") : fieldName_;
    // once the running key or focus change is done (a cell's editor may be gone by then)
    if (wxTheApp)
        wxTheApp->CallAfter([typed, field] { vork::sayRefusedValue(typed, field); });
}

// Returns true even after a refused name, so a dialog's transfer is not stopped by it; the refusal
// is reported by commitPendingEdit itself.
bool ChannelPicker::TransferDataFromWindow()
{
    commitPendingEdit();
    return true;
}

// Switches between label and name as the focus comes and goes. Losing the focus commits nothing:
// typing not yet committed is replaced by the picked channel's label.
void ChannelPicker::onFocus(bool gained)
{
    if (!gained) {
        updateText();
        return;
    }
    const long insertion = text_->GetInsertionPoint();
    const vork::String before = text_->getValue();
    updateText();
    const vork::String after = text_->getValue();
    // Name and label can differ in length, so the caret is limited to the new text: position 9 in
    // a ten-letter label becomes 6 in the name "Volume".
    if (after != before && insertion >= 0)
        text_->SetInsertionPoint(std::min<long>(insertion, static_cast<long>(after.length())));
}

// Keys go to the completion while its list is open; otherwise Skip leaves them to the normal
// handling, without which the field could not be typed in.
void ChannelPicker::onKey(wxKeyEvent& event)
{
    if (completion_->isPopupShown())
        completion_->onKey(event);
    else
        event.Skip();
}

// wheel_ turns rotation into whole steps, and nothing happens until there is one. The sign is
// reversed because turning the wheel up gives positive steps while rows count downwards: 1 step up
// moves the selection by -1.
void ChannelPicker::onWheel(int rotation, int delta)
{
    const int steps = wheel_.add(rotation, delta);
    if (steps == 0)
        return;
    if (completion_->isPopupShown())
        completion_->moveSelection(-steps);
    else
        onWheelSteps(-steps);
}

// The event is not skipped, so a window around the picker does not scroll along.
void ChannelPicker::onMouseWheel(wxMouseEvent& event)
{
    onWheel(event.GetWheelRotation(), event.GetWheelDelta());
}

void ChannelPicker::onDragQuery(DragDropEvent& event)
{
    if (!ChannelListCopyData::isSupported(event)) {
        event.setResult(wxDragNone);
        return;
    }
    event.setResult(wxDragCopy);
    // Marks the field as a drop target; onDragLeave takes the colour off again.
    text_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    text_->Refresh();
    text_->Update();
}

void ChannelPicker::onDragLeave(DragDropEvent&)
{
    text_->SetBackgroundColour(wxNullColour);
    text_->Refresh();
    text_->Update();
}

void ChannelPicker::onDrop(DragDropEvent& event)
{
    ChannelFilterModel* model = model_.get();
    if (!model || !model->source() || !ChannelListCopyData::isSupported(event))
        return;
    // The dropped data is read against the setup of the current model, which is why a model with a
    // source is required above. Of several dropped channels the first is picked.
    ChannelListCopyData data(model->source()->setup());
    if (!copyDataObject(event.getDataObject(), &data))
        return;
    if (!data.channels().empty())
        setChannel(data.channels().front());
    event.setResult(wxDragCopy);
}
