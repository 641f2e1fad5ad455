/*
 * Shows a setup's channels as a sorted grid with buttons to add and remove them and a notice for
 * an empty list. Rows pass from the channel model through an optional owner proxy and the sort
 * proxy to the grid, so a row number means something only at its own stage; toChannelRows and
 * toGridRows convert between the ends. The panel remembers the channels last announced in shown_
 * and uses them to move the highlight after rows change places. Setup and filter changes go
 * through rebuild, and selections made by code through selectAndShow, which also tells the
 * listeners when the same rows hold other channels.
 */
#include "trelliq/channels/channel_list_panel.h"

#include <wx/textentry.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/settings.h>
#include <wx/sizer.h>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel.h"
#include "platform/ui/ui.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/window_help.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

using namespace vork::gui::wx;

// Reorders the row map only; the source model is not touched. Modes other than ascending and
// descending leave the order as it came. The lower-case key of each row is read once up front,
// because the comparison runs many times per row. Descending swaps the arguments instead of
// reversing the result, so rows with equal names keep their relative order in both directions.
void ChannelListSortPolicy::sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    if (!source || (mode != vork::ModelSortMode::Ascending && mode != vork::ModelSortMode::Descending))
        return;
    const int n = source->rowCount();
    std::vector<std::wstring> keys(static_cast<std::size_t>(std::max(n, 0)));
    for (int r = 0; r < n; ++r)
        keys[static_cast<std::size_t>(r)] = source->text(source->index(r, column), vork::RoleDisplay).Lower().ToStdWstring();
    // A row number outside the source counts as an empty name instead of reading past the keys.
    auto key = [&](int row) -> const std::wstring& {
        static const std::wstring none;
        return row >= 0 && row < n ? keys[static_cast<std::size_t>(row)] : none;
    };
    // natural order: "COUNTER (2)" before "COUNTER (10)"
    if (mode == vork::ModelSortMode::Ascending)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return vork::naturalLess(key(a), key(b)); });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return vork::naturalLess(key(b), key(a)); });
}

// A filter of 0 is replaced by 16, so filter_ is never 0. No model exists until setSetup, hence
// the last updateButtons call leaves both buttons disabled.
ChannelListPanel::ChannelListPanel(wxWindow* parent, ChannelFilterMask filter)
    : Panel(parent, 0, "channelListPanel"), filter_(filter == 0 ? 16 : filter),
      find_(std::make_unique<GridKbdFindController>())
{
    grid_ = new ModelGridAuto(this, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    sortProxy_->setSortPolicy(&sortPolicy_);
    grid_->setModel(sortProxy_.get());
    grid_->setSelectionMode(4);
    // a press on a selected row only selects: double click, Enter or F2 open an editor
    grid_->setEditTriggers(0x14);
    grid_->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));

    buttonBar_ = new Panel(this, 0, "buttonBar");
    showPredefined_ = new CheckBox(buttonBar_, vork::translate(L"Show Predefined"));
    addButton_ = new Button(buttonBar_, App::findThemedIcon(L"plus.png"), vork::String());
    removeButton_ = new Button(buttonBar_, App::findThemedIcon(L"minus.png"), vork::String());
    const int s = defaultSpacing();
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(showPredefined_, 0, wxALIGN_CENTER_VERTICAL);
    bar->AddStretchSpacer();
    bar->Add(addButton_, 0, wxALIGN_CENTER_VERTICAL);
    bar->AddSpacer(s);
    bar->Add(removeButton_, 0, wxALIGN_CENTER_VERTICAL);
    buttonBar_->SetSizer(bar);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid_, 1, wxEXPAND);
    column->AddSpacer(s);
    column->Add(buttonBar_, 0, wxEXPAND);
    SetSizer(column);

    wxWindow* cells = grid_->viewport();
    emptyNotice_ = new IconLabel(cells, App::findThemedIcon(L"info.png"), vork::translate(L"No Channels"));
    emptyNotice_->setBackgroundSmartColour(SmartColour(5));
    emptyNotice_->setForegroundSmartColour(SmartColour(8));
    // The notice is item 1 of this row, between the two stretch spacers; showEmptyNotice puts it
    // back at that index.
    noticeRow_ = new wxBoxSizer(wxHORIZONTAL);
    noticeRow_->AddStretchSpacer();
    noticeRow_->Add(emptyNotice_, 0, wxALIGN_CENTER_VERTICAL);
    noticeRow_->AddStretchSpacer();
    auto* noticeColumn = new wxBoxSizer(wxVERTICAL);
    noticeColumn->AddStretchSpacer();
    noticeColumn->Add(noticeRow_, 0, wxEXPAND);
    noticeColumn->AddStretchSpacer();
    cells->SetSizer(noticeColumn);

    header_ = createHeaderView(grid_)->view();
    header_->enableClickSorting();
    header_->sortOrderChanged.connect(this, [this](int column, vork::ModelSortMode mode) {
        sortProxy_->setSort(column, mode);
        postScroll();
    });
    header_->setSortIndicator(0, VorkWxHeaderSortUp);
    sortProxy_->setSort(0, vork::ModelSortMode::Ascending);
    find_->attach(grid_);

    setWindowHelp("ChannelList/grid", grid_);
    setWindowHelp("ChannelList/showPredefined", showPredefined_);
    setWindowHelp("ChannelList/addButton", addButton_);
    setWindowHelp("ChannelList/removeButton", removeButton_);
    setWindowHelp("ChannelList/gridHeader", header_);

    showPredefined_->toggled.connect(this, [this](bool) { rebuild(); });
    addButton_->clicked.connect(this, [this] { addChannel(); });
    removeButton_->clicked.connect(this, [this] { removeChannels(); });
    grid_->editorClosing.connect(this, [this](wxWindow*, vork::CloseEditorAction, bool&, bool&) { postScroll(); });
    scrollRequest_.connect(this, [this] { grid_->ensureSelectionVisible(); });
    grid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) { announceSelection(selection); });
    // When a follow is scheduled, the announcement is left to it: the rows highlighted at this
    // moment hold the wrong channels.
    sortProxy_->modelReset.connect(this, [this] {
        if (!followSelectedChannels())
            announceSelection(grid_->selection());
    });
    sortProxy_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
        updateButtons();
        followSelectedChannels();
    });
    updateButtons();
}

// The child windows are destroyed by the base class, after this panel's members. The grid
// therefore has to let go of the sort proxy here, and the find controller has to go while the grid
// still exists. Disconnecting first keeps a scroll request that is still posted from reaching the
// panel.
ChannelListPanel::~ChannelListPanel()
{
    scrollRequest_.disconnect(static_cast<const vork::GuardedObject*>(this));
    find_.reset();
    grid_->setModel(nullptr);
    sortProxy_->setSource(nullptr);
}

void ChannelListPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    setup_ = setup;
    rebuild();
}

void ChannelListPanel::rebuild()
{
    // Taken before the model changes, since afterwards the grid's rows can no longer be traced to
    // the old channels.
    const std::vector<vork::GuardedPtr<Channel>> remembered = selectedChannels();
    if (setup_) {
        // Bit 8 is added while the box is not ticked: a filter of 16 asks for model 24 then, and
        // for model 16 once it is ticked. A filter that already holds bit 8 gives the same model
        // either way.
        const ChannelFilterMask flags = filter_ | (showPredefined_->GetValue() ? 0u : 8u);
        channelModel_ = &setup_->channelFilterModel(flags);
        // The same model again needs no new source (which sorts all rows again).
        if (ownerProxy_) {
            if (ownerProxy_->sourceModel() != channelModel_)
                ownerProxy_->setSource(channelModel_);
            if (sortProxy_->sourceModel() != ownerProxy_)
                sortProxy_->setSource(ownerProxy_);
        } else if (sortProxy_->sourceModel() != channelModel_) {
            sortProxy_->setSource(channelModel_);
        }
        if (renderer_)
            grid_->setDefaultRenderer(renderer_);
    } else {
        // With an owner proxy in place the sort proxy stays on it and only the owner proxy loses
        // its source, so the chain is ready for the next setup.
        channelModel_ = nullptr;
        if (sortProxy_->sourceModel() != ownerProxy_ || !ownerProxy_)
            sortProxy_->setSource(nullptr);
        if (ownerProxy_)
            ownerProxy_->setSource(nullptr);
    }
    // Sent before the selection is restored, so that listeners know the new model (or null) when
    // channel rows of it arrive through selectionChanged.
    modelChanged.emit(vork::RefCountedGuardedPtr<ChannelFilterModel>(channelModel_));
    if (channelModel_) {
        vork::ModelSelection rows;
        for (const vork::GuardedPtr<Channel>& channel : remembered) {
            auto* unified = dynamic_cast<UnifiedChannel*>(channel.get());
            const vork::ModelIndex index
                = unified ? channelModel_->indexOf(vork::GuardedPtr<UnifiedChannel>(unified)) : vork::ModelIndex();
            if (index.isValid())
                rows.add(vork::ModelIndex(index.row(), 0));
        }
        // none of them listed (another setup): the highlighted rows hold other channels now, which
        // are shown (a row chosen above an empty editor, which a click on the row did not fill)
        selectAndShow(rows.isEmpty() ? toChannelRows(grid_->selection()) : rows);
    }
    updateButtons();
}

// An empty text switches the notice off, as updateButtons tests it. The parent laid out is the
// viewport, or the grid while the notice is hidden.
void ChannelListPanel::setEmptyText(const vork::String& text)
{
    emptyNotice_->label()->SetLabel(text);
    emptyNotice_->InvalidateBestSize();
    emptyNotice_->Fit();
    emptyNotice_->GetParent()->Layout();
    updateButtons();
}

// Puts the proxy between the channel model and the sort proxy; null takes it out and joins the two
// directly again. The proxy gets its source before the sort proxy is set on it, so the sort starts
// from the real rows.
void ChannelListPanel::setOwnerProxy(vork::ModelProxy* proxy)
{
    if (proxy) {
        ownerProxy_ = proxy;
        if (channelModel_)
            ownerProxy_->setSource(channelModel_);
        sortProxy_->setSource(ownerProxy_);
        return;
    }
    if (ownerProxy_ && sortProxy_->sourceModel() == ownerProxy_)
        sortProxy_->setSource(channelModel_);
    ownerProxy_ = nullptr;
}

// Only stored here: the grid receives it in the next rebuild that has a setup, so call this before
// setSetup.
void ChannelListPanel::setDefaultRenderer(const vork::RCPtr<IGridCellRenderer>& renderer)
{
    renderer_ = renderer;
}

void ChannelListPanel::setColumnProportions(const std::vector<float>& proportions)
{
    const bool first = proportions_.empty();
    proportions_ = proportions;
    fitColumnProportions();
    // Bound on the first call only; a later call with new proportions would otherwise add a second
    // handler. Skip lets the grid handle the size event as well.
    if (first)
        grid_->viewport()->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            fitColumnProportions();
        });
}

// Example with a viewport 400 wide, padding 16 and proportions 0.8 and 0.2: a second title 84 wide
// needs 100 / 400 = 0.25, so it gets 0.25 and the first column 0.75. The first never falls below
// 0.25, so with wide titles the sum can exceed 1. Without a width, a model or a second column the
// proportions are passed on unchanged.
void ChannelListPanel::fitColumnProportions()
{
    // every column after the first at least as wide as its title; the first takes what is left
    std::vector<float> fitted = proportions_;
    const int width = grid_->viewport()->GetClientSize().x;
    vork::Model* model = grid_->model();
    if (width > 0 && model && fitted.size() > 1) {
        const int padding = static_cast<int>(dpiScale(this, 16));
        float others = 0;
        for (std::size_t i = 1; i < fitted.size(); ++i) {
            const int title = grid_->GetTextExtent(wxString(model->columnTitle(int(i)))).x + padding;
            fitted[i] = std::max(fitted[i], float(title) / float(width));
            others += fitted[i];
        }
        fitted[0] = std::max(0.25f, 1.0f - others);
    }
    grid_->setRelativeColumnSizes(fitted);
    keepTitlesWhole();
}

void ChannelListPanel::keepTitlesWhole()
{
    // the list is never narrower than its column titles side by side, nor than its button row
    vork::Model* model = grid_->model();
    if (!model || proportions_.size() < 2)
        return;
    const int padding = static_cast<int>(dpiScale(this, 16));
    int titles = 0;
    for (std::size_t i = 0; i < proportions_.size(); ++i)
        titles += grid_->GetTextExtent(wxString(model->columnTitle(int(i)))).x + padding;
    // room for the grid's border and its vertical scroll bar, shown or not
    const int frame = grid_->GetWindowBorderSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // The present minimum is one of the candidates, so this width can grow but never shrink.
    // Titles of 60 and 84 with padding 16 give 176; with a frame of 18 the minimum is 194, unless
    // the button bar or the present minimum is wider.
    const int least = std::max({ titles + frame, buttonBar_->GetBestSize().x, GetMinSize().x });
    if (least != GetMinSize().x)
        SetMinSize(wxSize(least, GetMinSize().y));
}

// The hidden box keeps its value, and rebuild goes on reading it to choose the model.
void ChannelListPanel::hideShowPredefined()
{
    showPredefined_->Hide();
    buttonBar_->Layout();
}

// Undoes the stages from the grid inwards, sort proxy first. With channels B, A sorted as A, B,
// grid row 0 becomes channel row 1. toGridRows takes the same stages in the opposite order.
vork::ModelSelection ChannelListPanel::toChannelRows(const vork::ModelSelection& gridSelection) const
{
    vork::ModelSelection rows = sortProxy_->mapSelectionToSource(gridSelection);
    if (ownerProxy_ && sortProxy_->sourceModel() == ownerProxy_)
        rows = ownerProxy_->mapSelectionToSource(rows);
    return rows;
}

vork::ModelSelection ChannelListPanel::toGridRows(const vork::ModelSelection& channelRows) const
{
    vork::ModelSelection rows = channelRows;
    if (ownerProxy_ && sortProxy_->sourceModel() == ownerProxy_)
        rows = ownerProxy_->mapSelectionFromSource(rows);
    return sortProxy_->mapSelectionFromSource(rows);
}

// Takes channel rows, not grid rows. If setSelection already led to announceSelection, shown_ is
// up to date and no second signal is sent. While a follow is pending, announceSelection leaves
// shown_ alone, so it is set here; the follow then finds the wanted channels selected and does
// nothing.
void ChannelListPanel::selectAndShow(const vork::ModelSelection& channelRows)
{
    const vork::ModelSelection rows = toGridRows(channelRows);
    grid_->setSelection(rows);
    // the grid tells only of other row numbers: the same rows may hold other channels now (a row
    // added where the shown one was, a new setup), and a chosen selection wins over one that a
    // pending follow would put back
    if (selectedChannels() != shown_) {
        shown_ = selectedChannels();
        updateButtons();
        selectionChanged.emit(channelModel_ ? toChannelRows(grid_->selection()) : vork::ModelSelection());
    }
    if (!rows.isEmpty())
        grid_->ensureIndexVisible(rows.at(0));
}

// Answers false and keeps the selection when no listed channel owns the item, for instance because
// the filter leaves that channel out.
bool ChannelListPanel::selectItem(SetupItem* item)
{
    if (!channelModel_ || !item)
        return false;
    UnifiedChannel* owner = channelModel_->findByItem(item);
    const vork::ModelIndex index
        = owner ? channelModel_->indexOf(vork::GuardedPtr<UnifiedChannel>(owner)) : vork::ModelIndex();
    if (!index.isValid())
        return false;
    selectAndShow(vork::ModelSelection(vork::ModelIndex(index.row(), 0)));
    return true;
}

// Channels that are not listed are skipped; if none is listed, the selection becomes empty.
void ChannelListPanel::selectChannels(const std::vector<vork::GuardedPtr<Channel>>& channels)
{
    if (!channelModel_)
        return;
    vork::ModelSelection rows;
    for (const vork::GuardedPtr<Channel>& channel : channels) {
        auto* unified = dynamic_cast<UnifiedChannel*>(channel.get());
        const vork::ModelIndex index
            = unified ? channelModel_->indexOf(vork::GuardedPtr<UnifiedChannel>(unified)) : vork::ModelIndex();
        if (index.isValid())
            rows.add(vork::ModelIndex(index.row(), 0));
    }
    selectAndShow(rows);
}

// Callers compare the result with shown_ element by element, so the order of the channels counts
// too.
std::vector<vork::GuardedPtr<Channel>> ChannelListPanel::selectedChannels() const
{
    std::vector<vork::GuardedPtr<Channel>> channels;
    if (!channelModel_)
        return channels;
    for (const vork::ModelIndex& index : toChannelRows(grid_->selection())) {
        if (UnifiedChannel* channel = index.isValid() ? channelModel_->objectAt(index.row()) : nullptr)
            channels.emplace_back(static_cast<Channel*>(channel));
    }
    return channels;
}

vork::GuardedPtr<Channel> ChannelListPanel::selectedChannel() const
{
    if (grid_->selection().size() != 1)
        return {};
    // One selected row is not enough: a row that leads to no channel also answers with an empty
    // pointer.
    std::vector<vork::GuardedPtr<Channel>> channels = selectedChannels();
    return channels.size() == 1 ? channels.front() : vork::GuardedPtr<Channel>();
}

// Answers true only when it has scheduled a follow. Example: A, B, C with A selected; A is renamed
// Z, the rows become B, C, Z, and the highlight on row 0 now means B. shown_ still holds the
// renamed channel, so the follow selects row 2. A null entry in shown_ cancels this, as the old
// selection cannot be restored whole.
bool ChannelListPanel::followSelectedChannels()
{
    // a rename sorts the rows again: the highlight goes with the channels, not with the row numbers
    if (shown_.empty() || followPending_)
        return false;
    for (const vork::GuardedPtr<Channel>& channel : shown_)
        if (!channel)
            return false;
    if (selectedChannels() == shown_)
        return false;
    // Further resets before the posted call runs schedule nothing more, and announceSelection
    // keeps shown_ as the goal until then.
    followPending_ = true;
    CallAfter([this] {
        followPending_ = false;
        std::vector<vork::GuardedPtr<Channel>> wanted;
        for (const vork::GuardedPtr<Channel>& channel : shown_)
            if (channel)
                wanted.push_back(channel);
        // Checked again because channels may have gone, or another selection may have been made,
        // since the call was posted.
        if (!wanted.empty() && wanted.size() == shown_.size() && selectedChannels() != wanted)
            selectChannels(wanted);
    });
    return true;
}

// Listeners receive channel rows, whatever the sort order, and an empty selection when there is no
// model.
void ChannelListPanel::announceSelection(const vork::ModelSelection& gridSelection)
{
    updateButtons();
    if (!followPending_)
        shown_ = selectedChannels();
    const vork::ModelSelection rows = channelModel_ ? toChannelRows(gridSelection) : vork::ModelSelection();
    selectionChanged.emit(rows);
}

void ChannelListPanel::updateButtons()
{
    addButton_->Enable(channelModel_ != nullptr);
    // Called on selection, data and model changes; the notice is touched only when its state
    // really differs, which spares a new layout each time.
    removeButton_->Enable(channelModel_ != nullptr && !grid_->selection().isEmpty());
    // An empty notice text means the list shows no notice at all.
    const bool empty = (!channelModel_ || channelModel_->rowCount() == 0) && !emptyNotice_->label()->GetLabel().empty();
    if (empty != emptyNotice_->IsShown())
        showEmptyNotice(empty);
}

// The notice stands in the cells only while shown: scrolling the cells moves every window in them,
// and the toolkit refuses to move a hidden one, so a hidden notice waits in the grid beside them.
void ChannelListPanel::showEmptyNotice(bool shown)
{
    wxWindow* cells = grid_->viewport();
    if (shown) {
        // The parent tells whether the notice is in the sizer: in the cells means in noticeRow_,
        // in the grid means detached. Both have to change together, or Insert would add it twice.
        if (emptyNotice_->GetParent() != cells) {
            emptyNotice_->Reparent(cells);
            noticeRow_->Insert(1, emptyNotice_, 0, wxALIGN_CENTER_VERTICAL);
        }
        emptyNotice_->Show();
        cells->Layout();
        return;
    }
    emptyNotice_->Hide();
    if (emptyNotice_->GetParent() == cells) {
        noticeRow_->Detach(emptyNotice_);
        emptyNotice_->Reparent(grid_);
        cells->Layout();
    }
}

// The scroll is posted so that it runs after the sort or the closing of the editor that asked for
// it. Without an application object it happens at once.
void ChannelListPanel::postScroll()
{
    if (theApp)
        theApp->postToMainThread(scrollRequest_.impl());
    else
        grid_->ensureSelectionVisible();
}

// Call it only inside a catch block: it throws the current exception again to find its type, and
// with none in flight the program would terminate. vork::Exception is caught first so that its own
// message is used.
void ChannelListPanel::reportFailure()
{
    std::string text;
    try {
        throw;
    } catch (const vork::Exception& e) {
        text = vork::toUtf8(e.message());
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = vork::toUtf8(vork::translate(L"Unspecified Exception"));
    }
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, this);
}

void ChannelListPanel::addChannel()
{
    if (!channelModel_)
        return;
    try {
        // The index is a row of the channel model; selectAndShow turns it into the grid row where
        // the sort has put the new channel.
        const vork::ModelIndex index = channelModel_->addChannel(addKind_);
        if (index.isValid())
            selectAndShow(vork::ModelSelection(vork::ModelIndex(index.row(), 0)));
        // the new channel is named next: its name field takes the keyboard once the editor shows it
        if (index.isValid() && newItemField_)
            focusNewItemField(selectedChannel(), 20);
    } catch (...) {
        reportFailure();
    }
}

// Each try is posted as a new event, so the editor's refresh can run in between. Starting with 20
// tries the field is checked at most 21 times, then the attempt is dropped without a message.
// Selecting another channel or losing the field ends it earlier.
void ChannelListPanel::focusNewItemField(const vork::GuardedPtr<Channel>& added, int tries)
{
    // the editor shows the new channel once its own refresh has run: until then, try again later;
    // the field never takes the keys while another channel is selected (they would rename that one)
    CallAfter([this, added, tries] {
        wxWindow* field = newItemField_;
        if (!field || !added || selectedChannel() != added)
            return;
        if (!field->IsEnabled() || !field->IsShownOnScreen()) {
            if (tries > 0)
                focusNewItemField(added, tries - 1);
            return;
        }
        field->SetFocus();
        // With the whole name selected, the first key typed replaces it; a field that is no text
        // entry just gets the focus.
        if (auto* entry = dynamic_cast<wxTextEntry*>(field))
            entry->SelectAll();
    });
}

void ChannelListPanel::removeChannels()
{
    if (!channelModel_)
        return;
    // The selection is copied and mapped to channel rows before anything changes, since both the
    // clearing and the removal would make it useless. Clearing first also empties shown_ through
    // the grid's signal, so the resets during the removal do not try to bring the removed channels
    // back. If the removal fails, the selection stays cleared.
    const vork::ModelSelection copied = grid_->selection();
    const vork::ModelSelection rows = toChannelRows(copied);
    grid_->clearSelection();
    try {
        channelModel_->removeRows(rows);
    } catch (...) {
        reportFailure();
        return;
    }
    // The highlight stays at the grid row of the first removed entry, or moves to the last row
    // when the list has become shorter: with rows 3 and 4 of five removed, three are left and row
    // 3 becomes 2. An empty selection gives -1 and selects nothing.
    int row = copied.isEmpty() ? -1 : copied.at(0).row();
    const int count = channelModel_ ? channelModel_->rowCount() : 0;
    if (row >= count)
        row = count - 1;
    if (count != 0 && row >= 0)
        grid_->setSelection(vork::ModelSelection(vork::ModelIndex(row, 0)));
}
