/*
 * Lets the user pick channels from a grid and turns the selected rows back into channels. Rows
 * travel from the picker model through a sort proxy and then a hide proxy to the grid; selections
 * are mapped through both proxies, in one order to set them and in the reverse to read them. The
 * constructor builds this chain, then restores the stored size and sort order, which the button
 * and close handlers save again. After acceptance the caller reads the choice from the grid's
 * selection. Creating a new channel is handed to a runner that other code installs.
 */
#include "trelliq/channels/channel_selection_dialog.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include "trelliq/setup/enum_names.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

using namespace vork::gui::wx;

namespace {

// Values saved earlier are found only under these exact keys.
const wchar_t* const kGeometryKey = L"ChannelSelectionDialog/geometry";
const wchar_t* const kSortKey = L"ChannelSelectionDialog/sort";

} // namespace

// One runner serves all dialogs and is empty until somebody assigns to the returned reference.
// Being a local static, it is constructed on first use, so it can be installed at any point of
// start-up.
std::function<vork::GuardedPtr<Channel>(ChannelSelectionDialog&, Setup&)>& ChannelSelectionDialog::addChannelRunner()
{
    static std::function<vork::GuardedPtr<Channel>(ChannelSelectionDialog&, Setup&)> runner;
    return runner;
}

ChannelSelectionDialog::ChannelSelectionDialog(wxWindow* parent,
    const vork::RefCountedGuardedPtr<ChannelFilterModel>& source, std::uint32_t options, vork::Settings* settings)
    : Dialog(parent, vork::translate(L"Channel Selection"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      source_(source), find_(std::make_unique<GridKbdFindController>()), options_(options), settings_(settings)
{
    pickerModel_->setShowNone((options & ShowNone) != 0);
    pickerModel_->reset();
    pickerModel_->setSource(source_.get());

    grid_ = new ModelGridAuto(this, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    // The proxy gets a plain pointer to a policy the picker model owns, so the picker model has to
    // outlive its use.
    sortProxy_->setSortPolicy(pickerModel_->sortPolicy());
    sortProxy_->setSource(pickerModel_.get());
    // Filtering stays off until setExcludedChannel finds something to hide.
    hideProxy_->setFilterEnabled(false);
    hideProxy_->setFilter([this](const vork::Model*, int row) {
        Channel* excluded = excluded_.get();
        if ((!excluded && !hidden_) || !source_.get())
            return false;
        // The filter is given a row of the sort proxy, which must be mapped back before the picker
        // model can name its channel. The None row yields no channel and is therefore kept.
        const vork::ModelIndex index = sortProxy_->mapToSource(sortProxy_->index(row, 0));
        Channel* channel = pickerModel_->channelAt(index.row()).get();
        return channel && (isExcludedWith(*channel, excluded) || (hidden_ && hidden_(*channel)));
    });
    hideProxy_->setSource(sortProxy_.get());
    grid_->setModel(hideProxy_.get());
    grid_->SetMinSize(FromDIP(wxSize(240, 240)));
    grid_->setSelectionMode(4);
    header_ = createHeaderView(grid_)->view();
    header_->enableClickSorting();
    // Sorting reorders only the proxy; picker rows keep their numbers, so mapped selections still
    // lead to the same channels.
    header_->sortOrderChanged.connect(this, [this](int column, vork::ModelSortMode mode) {
        sortProxy_->setSort(column, mode);
    });
    find_->attach(grid_);
    header_->setSortIndicator(0, VorkWxHeaderSortUp);

    // Without this right addButton_ stays null, which the layout below checks for.
    if (canAddChannels()) {
        addButton_ = new Button(this, App::findThemedIcon(L"plus.png"), vork::translate(L"&Add..."));
        addButton_->clicked.connect(this, [this] { addChannel(); });
    }
    okButton_ = createOkButton(this);
    cancelButton_ = createCancelButton(this);
    setEnterButton(okButton_);

    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(s);
    column->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->AddSpacer(s);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(s);
    if (addButton_)
        row->Add(addButton_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    row->Add(okButton_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(s);
    row->Add(cancelButton_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(s);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(s);
    SetSizerAndFit(column);
    SetSize(FromDIP(wxSize(300, 420)));

    grid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) {
        okButton_->Enable(!selection.isEmpty());
    });
    grid_->indexActivated.connect(this, [this](vork::ModelIndex index) {
        // Activating a row narrows the selection to it, so with multiple selection a double click
        // chooses that row alone.
        grid_->setSelection(vork::ModelSelection(vork::ModelIndex(index.row(), 0)));
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        runGuarded(event);
    });
    okButton_->Bind(wxEVT_BUTTON, &ChannelSelectionDialog::onOkOrCancel, this);
    cancelButton_->Bind(wxEVT_BUTTON, &ChannelSelectionDialog::onOkOrCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &ChannelSelectionDialog::onClose, this);

    // Centred before the settings are restored, so that a stored position wins over this one.
    centreOn(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    setMultipleSelection((options & MultiSelect) != 0);
    restoreSettings();
    // nothing chosen yet: Ok (and Return) waits for a row
    okButton_->Enable(!grid_->selection().isEmpty());
    // the keyboard starts in the list, so that typing finds a channel and the arrows move
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        grid_->viewport()->SetFocus();
        // The second call comes from the event queue, after other handling of this event may have
        // moved the focus. The guarded pointer covers a dialog destroyed in the meantime.
        vork::GuardedPtr<ChannelSelectionDialog> self(this);
        CallAfter([self] {
            if (ChannelSelectionDialog* dialog = self.get())
                dialog->grid_->viewport()->SetFocus();
        });
    });
}

ChannelSelectionDialog::~ChannelSelectionDialog()
{
    // The grid is a child window, destroyed by the base class after the members here. It lets go
    // of the models first, since the hide filter captures this dialog and reads its members.
    grid_->setModel(nullptr);
}

vork::Settings& ChannelSelectionDialog::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

void ChannelSelectionDialog::setExcludedChannel(const vork::GuardedPtr<Channel>& channel)
{
    excluded_ = channel;
    // With neither an excluded channel nor a test there is nothing to hide, and the filter is
    // switched off again.
    hideProxy_->setFilterEnabled(excluded_.get() != nullptr || hidden_);
    hideProxy_->refilter();
    hideProxy_->reset();
}

void ChannelSelectionDialog::setHiddenChannels(std::function<bool(Channel&)> hidden)
{
    hidden_ = std::move(hidden);
    // Setting the same excluded channel again runs the steps that switch the filter and apply it,
    // now with the new test.
    setExcludedChannel(excluded_);
}

vork::ModelSelection ChannelSelectionDialog::gridSelectionOf(const std::vector<int>& pickerRows) const
{
    vork::ModelSelection selection;
    for (int row : pickerRows) {
        // Picker row to sorted row to shown row, the order in which the proxies are stacked. A
        // hidden row has no shown index and is dropped, so the result can hold fewer rows than
        // were asked for.
        const vork::ModelIndex sorted = sortProxy_->mapFromSource(pickerModel_->index(row, 0));
        const vork::ModelIndex shown = hideProxy_->mapFromSource(sorted);
        if (shown.isValid() && shown.row() >= 0)
            selection.add(vork::ModelIndex(shown.row(), 0));
    }
    return selection;
}

void ChannelSelectionDialog::setCurrentChannel(const vork::GuardedPtr<Channel>& channel)
{
    // a listed channel or the number beside a text channel
    const int row = pickerModel_->rowOf(channel.get());
    if (row < 0) {
        grid_->clearSelection();
        return;
    }
    // A channel that is listed but hidden maps to an empty selection, so nothing ends up selected
    // in that case either.
    grid_->setSelection(gridSelectionOf({ row }));
    grid_->ensureSelectionVisible();
}

std::vector<int> ChannelSelectionDialog::selectedPickerRows() const
{
    std::vector<int> rows;
    for (const vork::ModelIndex& index : grid_->selection()) {
        // The way back from gridSelectionOf: the hide proxy is undone first because it lies on top
        // of the sort proxy.
        const vork::ModelIndex sorted = hideProxy_->mapToSource(vork::ModelIndex(index.row(), 0));
        const vork::ModelIndex picked = sortProxy_->mapToSource(sorted);
        if (picked.isValid())
            rows.push_back(picked.row());
    }
    return rows;
}

vork::GuardedPtr<Channel> ChannelSelectionDialog::chosenChannel() const
{
    const std::vector<int> rows = selectedPickerRows();
    // An empty result looks the same for no selection and for the None row; a caller who must tell
    // them apart has to look at the grid.
    if (rows.empty())
        return {};
    return pickerModel_->channelAt(rows.front());
}

void ChannelSelectionDialog::chosenChannels(std::vector<vork::GuardedPtr<Channel>>& out) const
{
    out.clear();
    for (int row : selectedPickerRows()) {
        // Picker row 0 is the None row only with ShowNone; otherwise it is a real channel and is
        // kept.
        if ((options_ & ShowNone) && row == 0)
            continue;
        out.push_back(pickerModel_->channelAt(row));
    }
}

void ChannelSelectionDialog::setMultipleSelection(bool on)
{
    // The option bit and the grid's mode are changed together so that they do not disagree.
    options_ = on ? (options_ | MultiSelect) : (options_ & ~MultiSelect);
    grid_->setSelectionMode(on ? 4 : 1);
}

bool ChannelSelectionDialog::canAddChannels(ChannelFilterMask filter)
{
    // The whole mask is compared, not single bits: 0x1001 contains 0x1000 and is still refused.
    return filter == 0x1000 || filter == 0x21000;
}

bool ChannelSelectionDialog::canAddChannels() const
{
    ChannelFilterModel* source = source_.get();
    return source && canAddChannels(source->filter());
}

void ChannelSelectionDialog::addChannel()
{
    ChannelFilterModel* source = source_.get();
    // Checked again at the time of the call, as the source is held by a guarded pointer and may
    // have died since the button was made.
    if (!canAddChannels() || !source->source())
        return;
    auto& runner = addChannelRunner();
    vork::GuardedPtr<Channel> added = runner ? runner(*this, source->source()->setup()) : vork::GuardedPtr<Channel>();
    if (added.get()) {
        // The choice is read from the grid, so the new channel must be selected before the dialog
        // is accepted.
        setCurrentChannel(added);
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        runGuarded(event);
    } else {
        wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
        rejectGuarded(event);
    }
}

void ChannelSelectionDialog::saveSettings()
{
    vork::Settings& store = settings();
    store.setValue(kGeometryKey, vork::Variant(vork::windowGeometryText(this)));
    vork::String sort;
    // The order is stored by name, which restoreSettings looks up in the same table.
    channelListSortNames().nameOf(static_cast<std::int32_t>(sortProxy_->sortMode()), sort);
    store.setValue(kSortKey, vork::Variant(sort));
    // This runs inside the button and close handlers, so a failed write must not keep the dialog
    // from ending.
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // The settings stay in memory; the next save writes them.
    }
}

void ChannelSelectionDialog::restoreSettings()
{
    vork::Settings& store = settings();
    const vork::String geometry = store.getValue(kGeometryKey).toString();
    // With nothing stored, the size and the centring from the constructor stay.
    if (!geometry.empty())
        vork::restoreWindowGeometry(this, geometry);
    const vork::String sort = store.getValue(kSortKey).toString();
    // Mode 1, shown with the upward arrow, applies when no order was stored.
    std::int32_t mode = 1;
    if (!sort.empty())
        channelListSortNames().findValue(sort, mode);
    // The proxy does the sorting and the header shows the arrow; both take the same mode so that
    // the arrow tells the truth.
    sortProxy_->setSort(0, static_cast<vork::ModelSortMode>(mode));
    header_->setSortIndicator(0, mode == 1 ? VorkWxHeaderSortUp : mode == 2 ? VorkWxHeaderSortDown : VorkWxHeaderSortNone);
}

void ChannelSelectionDialog::onOkOrCancel(wxCommandEvent& event)
{
    // Saved while the window still exists with its geometry; Skip then lets the dialog's own
    // handling of the button go on.
    saveSettings();
    event.Skip();
}

void ChannelSelectionDialog::onClose(wxCloseEvent& event)
{
    // Closing from the title bar arrives here and not first as a press of one of the buttons, so
    // the settings are saved here as well.
    saveSettings();
    event.Skip();
}
