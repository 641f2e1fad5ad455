/*
 * Lists the monitor channels of a setup in a grid and lets the user add, remove and reassign them.
 * Each row is a gauge item of the watched group that refers to a channel item; refresh picks these
 * rows out of the group and passes them to MonitorChannelModel, whose traits look up the channel
 * name for display. A pick in a cell goes straight to setMonitorChannel, while the Add button
 * opens the dialog of a hidden picker and appendChosen creates the item before setting its
 * channel. The channel list must be in the model's traits before refresh, since rows whose channel
 * is not found there are left out.
 */
#include "trelliq/app/setup_pages/monitor_setup_panel.h"

#include <algorithm>

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

namespace {

constexpr std::int32_t monitorListFlags = 0x1823; // Add, Remove, header, grid find, buttons below
constexpr std::uint16_t monitorChannelFilter = 3;

/// The list editor whose Add and Remove buttons are the page's.
class MonitorListEditor final : public vork::gui::wx::GenericModelEditor
{
public:
    explicit MonitorListEditor(MonitorSetupPanel& panel)
        : panel_(panel)
    {
    }
    void onAdd() override
    {
        // An open cell editor is closed first, so its pick is settled before the list changes
        // under it; onRemove does the same.
        grid()->endEdit(vork::CloseEditorAction::Commit);
        panel_.addChannel();
    }
    void onRemove() override
    {
        grid()->endEdit(vork::CloseEditorAction::Commit);
        panel_.removeSelected();
    }

private:
    // A plain reference, so the editor must not outlive the page; the page's destructor resets
    // list_ itself.
    MonitorSetupPanel& panel_;
};

// The group may hold other gauges too. An item without a gauge code reads as 0.
bool isMonitorGauge(SetupItem& item)
{
    return item.getValueT<std::uint16_t>(VID_GAUGE, 0) == monitors::gaugeCode;
}

} // namespace

// --- the rows

MonitorChannelModelTraits::MonitorChannelModelTraits()
{
    auto& column = addField(vork::translate("Channel"));
    // The name is looked up at each display and not kept in the row, and a row without a channel
    // shows an empty text.
    column.displayText = [this](const SetupItemPtr& row, const vork::ModelIndex&) {
        Channel* channel = channelOf(row);
        return channel ? channel->getName() : vork::String();
    };
}

// Goes from the row to its target item and from there to the channel. The result is null when the
// list is gone, the row is missing or invalid, the reference is not set, or the list does not
// contain the target; refresh uses that last case to hide rows.
Channel* MonitorChannelModelTraits::channelOf(const SetupItemPtr& row) const
{
    ChannelFilterModel* list = channels.get();
    if (!list || !row || !row->isValid())
        return nullptr;
    SetupItemPtr target = row->getReference(monitors::targetKey);
    return target ? list->findByItem(target.get()) : nullptr;
}

void MonitorChannelModel::replaceRows(const std::vector<SetupItemPtr>& rows)
{
    // The old count is taken before clearing because the removal notice needs it. Going from 3
    // rows to 2 reports rows 0 to 2 removed, then 0 to 1 inserted. An empty side sends no notice,
    // which avoids a range ending at -1.
    const int before = size();
    elements_.clear();
    if (before > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, before - 1);
    elements_.assign(rows.begin(), rows.end());
    if (!rows.empty())
        notifyRowsInserted(vork::ModelIndex(), 0, size() - 1);
    reset();
}

wxWindow* MonitorChannelModel::createEditor(
    wxWindow* parent, vork::Model*, const vork::ModelIndex& index, const vork::EditorAlignment&, vork::ModelEditorHost* host)
{
    if (!validRow(index.row()) || index.column() != 0)
        return nullptr;
    // The handler below captures the item and not the row number, so the pick still reaches the
    // right monitor if the rows have moved since.
    const SetupItemPtr monitor = at(index.row());
    auto* picker = new ChannelPicker(parent, ChannelPicker::HideNone, wxBORDER_THEME);
    picker->setModel(traits().channels);
    if (monitor && monitor->isValid())
        if (SetupItemPtr target = monitor->getReference(monitors::targetKey))
            picker->setChannelItem(target.get());
    // the cell's pick hands the picked channel to the page
    vork::GuardedPtr<MonitorSetupPanel> owner = panel;
    // Connected after the current channel was set, so opening the editor does not count as a pick.
    // The page is told first, and only then is the edit ended through the host.
    picker->channelChanged.connect(picker, [owner, monitor, picker, host](const vork::GuardedPtr<Channel>&) {
        if (MonitorSetupPanel* page = owner.get())
            page->setMonitorChannel(monitor, picker->channel());
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    });
    return picker;
}

// --- the page

MonitorSetupPanel::MonitorSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
    , model_(new MonitorChannelModel)
    , list_(std::make_unique<MonitorListEditor>(*this))
{
    using namespace vork::gui::wx;
    // Lets the cell editors reach the page. It is a guarded pointer, which their handler tests
    // before use.
    model_->panel = vork::GuardedPtr<MonitorSetupPanel>(this);
    divider_ = new LabelDivider(this, vork::translate("Monitor Channels"));
    wxBoxSizer* listSizer = list_->createGrid(this, monitorListFlags);
    list_->setModel(model_.get());
    AbstractModelGrid* g = list_->grid();
    g->setEditorFactory(model_.get());
    // Never shown: this picker only provides the channel list and the selection dialog for the Add
    // button.
    chooser_ = new ChannelPicker(this, ChannelPicker::HideNone, wxBORDER_THEME);
    chooser_->Hide();
    chooser_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) {
        // The picker also changes when it is cleared or given another list; only a change while
        // the dialog is choosing adds a row. Dropping the flag first means one pick adds one
        // monitor.
        if (!choosing_)
            return;
        choosing_ = false;
        appendChosen();
    });
    g->setAxesSpacing(1);
    g->setColumnAxisValue(static_cast<float>(dpiScale(this, 48)));
    // Room for 19 rows of default height, used as both the initial and the minimum height; -1
    // leaves the width open.
    const int height = 19 * static_cast<int>(g->rowAxis()->defaultSize());
    SetInitialSize(wxSize(-1, height));
    SetMinSize(wxSize(-1, height));

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(divider_, 0, wxEXPAND);
    column->Add(listSizer, 1, wxEXPAND | wxTOP, gap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, gap);
    SetSizer(outer);

    setWindowHelp("MonitorSetupPanel/box", divider_);
    setWindowHelp("MonitorSetupPanel/grid", g);
    setWindowHelp("MonitorSetupPanel/deleteButton", list_->button(GenericModelEditor::Remove));
    setWindowHelp("MonitorSetupPanel/addButton", list_->button(GenericModelEditor::Add));
}

MonitorSetupPanel::~MonitorSetupPanel()
{
    detach();
    if (vork::gui::wx::AbstractModelGrid* g = list_->grid()) {
        // The grid is taken apart before the model is let go: an open edit is cancelled, not
        // committed, so closing the page writes nothing, and then the grid loses its factory and
        // its model.
        g->endEdit(vork::CloseEditorAction::Cancel);
        g->setEditorFactory(nullptr);
        g->setModel(nullptr);
    }
    list_.reset();
    // Clears the model's way back to the page and its channel list, in case something still holds
    // the model.
    model_->panel = nullptr;
    model_->traits().channels = {};
}

vork::gui::wx::AbstractModelGrid* MonitorSetupPanel::grid() const
{
    return list_->grid();
}

vork::gui::wx::Button* MonitorSetupPanel::addButton() const
{
    return list_->button(vork::gui::wx::GenericModelEditor::Add);
}

vork::gui::wx::Button* MonitorSetupPanel::removeButton() const
{
    return list_->button(vork::gui::wx::GenericModelEditor::Remove);
}

void MonitorSetupPanel::detach()
{
    if (group_)
        group_->removeListener(this);
    group_ = nullptr;
}

void MonitorSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    UpdatingScope updating(*this);
    detach();
    SetupPanel::setSetup(setup);
    vork::RefCountedGuardedPtr<ChannelFilterModel> channels;
    if (setup) {
        // The group is looked up only when the setup has a first page; otherwise group_ stays
        // null, and the list is empty and Add does nothing.
        if (setup->pageItem(0)) {
            group_ = monitorGaugeGroup(*setup);
            if (group_)
                group_->addListener(this);
        }
        channels = vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(monitorChannelFilter));
    }
    model_->traits().channels = channels;
    chooser_->setModel(channels);
    refresh();
}

void MonitorSetupPanel::refresh()
{
    // Covers both no setup and a setup without the group, and removes rows left from the previous
    // one.
    if (!group_) {
        model_->replaceRows({});
        return;
    }
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    std::vector<SetupItemPtr> rows;
    const int n = group_->size();
    for (int i = 0; i < n; ++i) {
        SetupItemPtr item = group_->item(i);
        if (!item || !isMonitorGauge(*item))
            continue;
        // An item with a target is shown only if its channel is in the list. One without a target
        // is shown only in last place: of four gauges, an unset one at index 1 is hidden, while an
        // unset one at index 3 appears.
        if (item->isValid() && item->hasReference(monitors::targetKey)) {
            if (model_->traits().channelOf(item))
                rows.push_back(item);
        } else if (i == n - 1) {
            rows.push_back(item); // just appended, its channel not set yet
        }
    }
    // the rows' items stay selected across the reset
    std::vector<SetupItemPtr> selected;
    vork::gui::wx::AbstractModelGrid* g = grid();
    // The selection is remembered as items, since row numbers may mean other monitors afterwards.
    // If row 2 was selected and the monitor in row 0 is gone, row 1 is selected again.
    for (int row : g->selection().sortedRows())
        if (model_->validRow(row))
            selected.push_back(model_->at(row));
    model_->replaceRows(rows);
    vork::ModelSelection kept;
    for (int row = 0; row < model_->size(); ++row)
        if (std::find(selected.begin(), selected.end(), model_->at(row)) != selected.end())
            kept.add(g->index(row, 0));
    if (!kept.isEmpty())
        g->setSelection(kept);
}

void MonitorSetupPanel::addChannel()
{
    if (!group_)
        return;
    // Clearing the picker can itself report a channel change, so the flag is off during that call.
    // The clearing also ensures that choosing the same channel as last time counts as a change.
    choosing_ = false;
    chooser_->clearChannel();
    choosing_ = true;
    chooser_->openSelectionDialog();
    ChannelSelectionDialog* dialog = chooser_->selectionDialog();
    // Without a dialog nothing can be picked, and a flag left on would make a later change of the
    // picker add a monitor.
    if (!dialog) {
        choosing_ = false;
        return;
    }
    // The method returns while the dialog may still be open; a pick ends in appendChosen, a cancel
    // only drops the flag.
    dialog->rejected.connect(this, [this] { choosing_ = false; });
}

void MonitorSetupPanel::appendChosen()
{
    const vork::GuardedPtr<Channel> channel = chooser_->channel();
    if (!channel || !group_ || !setup())
        return;
    {
        SetupUndoScope scope(*setup(), vork::translate("Add monitor channel"));
        // The new item goes to the end of the group and has neither gauge code nor channel yet.
        // Both are set within the same scope, so the addition belongs to one undo step.
        SetupItemPtr item = group_->insert(-1);
        if (!item)
            return;
        item->insertValueT<std::uint16_t>(VID_GAUGE, monitors::gaugeCode);
        setMonitorChannel(item, channel);
    }
    // Called after the undo scope has closed, so that the list holds the finished item before its
    // last row is selected and scrolled into view.
    refresh();
    vork::gui::wx::AbstractModelGrid* g = grid();
    if (model_->size() > 0) {
        const vork::ModelIndex last = g->index(model_->size() - 1, 0);
        g->setSelection(vork::ModelSelection(last));
        g->ensureIndexVisible(last);
    }
}

void MonitorSetupPanel::removeSelected()
{
    if (!group_ || !setup())
        return;
    SetupUndoScope scope(*setup(), vork::translate("Remove monitor channel"));
    // The items are collected before the first removal, because the page listens to the group and
    // its rows may be rebuilt while items disappear; row numbers read in between could then point
    // at the wrong monitors.
    std::vector<SetupItemPtr> doomed;
    for (int row : grid()->selection().sortedRows())
        if (model_->validRow(row))
            doomed.push_back(model_->at(row));
    for (const SetupItemPtr& item : doomed)
        if (item && item->isValid())
            item->remove();
}

// Used by the cell editor and by appendChosen. A channel without a setup channel of its own, or a
// monitor deleted in the meantime, changes nothing and opens no undo scope.
void MonitorSetupPanel::setMonitorChannel(const SetupItemPtr& monitor, const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* own = primarySetupChannel(channel.get());
    if (!own || !monitor || !monitor->isValid())
        return;
    const SetupItemPtr target = own->item();
    SetupUndoScope scope(*monitor, vork::translate("Set monitor channel"));
    if (target) {
        // The monitor stores the target's name as text next to the reference, taken at the moment
        // of the pick.
        monitor->insertUtf8(VID_NAME, vork::toUtf8(target->name()).c_str());
        monitor->setReference(monitors::targetKey, target.get());
    } else if (monitor->hasReference(monitors::targetKey)) {
        // A setup channel without an item leaves nothing to refer to, so an existing reference is
        // dropped, while the name stored earlier stays.
        monitor->removeReference(monitors::targetKey);
    }
}
