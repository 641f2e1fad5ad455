/*
 * Rows come from a scan of the setup's channel model, keeping the channels that carry a request
 * item for the chosen port. Edits are written to setup nodes and come back through onNodeEvent,
 * which only records what changed. refresh() then rebuilds or resets the model, from the update-UI
 * handler or directly after an add or delete. The grid shows the model through a sort proxy, so
 * grid rows and model rows are different numbers and must be converted before use. setSetup moves
 * the listener and the rows from one setup to the next.
 */
#include "trelliq/can/gui/can_request_tab.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/can/can_transmit.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_request_model.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

CanRequestTab::CanRequestTab(wxWindow* parent)
    : AppPanel(parent)
{
    const int gap = defaultSpacing();
    splitter_ = new Splitter(this);
    // the sash stops where a control would be cut; a smaller window scrolls the page
    splitter_->setContentsLeast(true);
    auto* content = new wxPanel(splitter_);
    // The second pane stays empty. It takes the width the content does not use, so the sash can
    // limit how wide the page's controls grow.
    auto* filler = new wxPanel(splitter_);
    portPanel_ = new CanPortPanel(content);
    auto* list = new wxPanel(content);
    // The editor object is owned here, while the raw control pointers belong to their wx parents
    // and are destroyed with them.
    editor_ = std::make_unique<GenericModelEditor>();
    wxSizer* editorSizer = cangui::createEditor(list, *editor_, 0x1C63);
    AbstractModelGrid* grid = editor_->grid();
    grid->setSelectionBehavior(3);
    grid->setSelectionMode(4);
    grid->setKeepSourceSelection(true);

    clearButton_ = new Button(list, App::findThemedIcon("cross.png"), vork::translate("Clear Port"));
    cangui::keepBestSizeNow(clearButton_);
    delayLabel_ = new Label(list, vork::translate("Transmit Delay [s]"));
    delayEdit_ = new UIntEdit(list, 0, 0xFFFF, 0, 10, 0);
    // The inserts go in front of the buttons already in the row, at rising positions 0 to 4. The
    // stretch spacer at 5 then takes the spare width and pushes the editor's own buttons to the
    // right end.
    if (wxSizer* row = editor_->button(GenericModelEditor::Add)->GetContainingSizer()) {
        row->Insert(0, clearButton_, 0, wxALIGN_CENTER_VERTICAL);
        row->Insert(1, gap, 0);
        row->Insert(2, delayLabel_, 0, wxALIGN_CENTER_VERTICAL);
        row->Insert(3, gap, 0);
        row->Insert(4, delayEdit_, 0, wxALIGN_CENTER_VERTICAL);
        row->InsertStretchSpacer(5, 1);
    }
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    listSizer->Add(editorSizer, 1, wxEXPAND | wxALL, gap);
    list->SetSizer(listSizer);

    hexBox_ = new CheckBox(content, vork::translate("Show CAN IDs in Hexadecimal"));
    auto* hexRow = new wxBoxSizer(wxHORIZONTAL);
    hexRow->AddSpacer(gap);
    hexRow->Add(hexBox_, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(portPanel_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    column->Add(hexRow, 0, wxEXPAND | wxALL, gap);
    content->SetSizer(column);
    splitter_->split(content, filler, 1);
    splitter_->setSizes(static_cast<int>(dpiScale(this, 1200)), -1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter_, 1, wxEXPAND | wxALL, gap);
    SetSizer(sizer);

    cangui::attachHelp("CanRequestTab/hexadecimalIds", hexBox_);
    cangui::attachHelp("CanRequestTab/signalsGrid", grid);
    cangui::attachHelp("CanRequestTab/txDelayLabel", delayLabel_);
    cangui::attachHelp("CanRequestTab/txDelayEdit", delayEdit_);
    cangui::attachHelp("CanRequestTab/clearButton", clearButton_);
    cangui::attachHelp("CanRequestTab/deleteSignalButton", editor_->button(GenericModelEditor::Remove));
    cangui::attachHelp("CanRequestTab/insertSignalButton", editor_->button(GenericModelEditor::Add));

    model_ = vork::RefCountedGuardedPtr<CanRequestModel>(new CanRequestModel);
    cangui::attachModel(*editor_, model_.get(), model_->cellRenderer());
    editor_->sortByColumn1();
    cangui::sizeColumns(*grid, model_->traits().widthSamples());
    grid->setColumnAlignment(2, 2);

    // The toggle only stores the preference. The model's ID format changes in applyHexPreference,
    // which onSettingsChanged calls.
    hexBox_->toggled.connect(this, [](bool on) { cangui::setHexCanIdsPreferred(on); });
    delayEdit_->textCommitted.connect(this, [this] { onTransmitDelayEntered(); });
    // The order matters: updateTransmitDelay looks at the rates of the rows in the model, so the
    // new port's rows must be loaded first.
    portPanel_->portChanged.connect(this, [this] {
        reloadItems();
        updateTransmitDelay();
    });
    editor_->button(GenericModelEditor::Remove)->clicked.connect(this, [this] { deleteSelected(); });
    editor_->button(GenericModelEditor::Add)->clicked.connect(this, [this] { addItem(); });
    clearButton_->clicked.connect(this, [this] { clearPort(); });
    Bind(wxEVT_UPDATE_UI, &CanRequestTab::onUpdateUi, this);
    Bind(EVT_SETTINGS_CHANGED, &CanRequestTab::onSettingsChanged, this);

    properties_ = { splitter_->settingsProperty("CanRequestTab/splitter/outer"),
        editor_->createSettingsProperty("CanRequestTab/items") };
    // Stored settings are loaded after the defaults set above, so that they override them, for
    // example the sash position.
    cangui::loadProperties(properties_);
    applyHexPreference();
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    updateTransmitDelay();
}

// The listener is taken off first, so the setup keeps no pointer to a destroyed page. Settings are
// saved while the grid still has its model, and an open edit is cancelled before the editor
// factory and the model are detached.
CanRequestTab::~CanRequestTab()
{
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    cangui::saveProperties(properties_);
    editor_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    editor_->grid()->setEditorFactory(nullptr);
    editor_->grid()->setModel(nullptr);
}

AbstractModelGrid* CanRequestTab::grid() const
{
    return editor_->grid();
}

int CanRequestTab::modelRowOf(int gridRow) const
{
    vork::Model* shown = grid()->model();
    if (!shown || gridRow < 0)
        return -1;
    // With sorting active, grid row 0 may be model row 3; mapToBase gives the 3.
    const vork::ModelIndex base = shown->mapToBase(shown->index(gridRow, 0));
    return base.isValid() ? base.row() : -1;
}

int CanRequestTab::gridRowOf(int modelRow) const
{
    const vork::ModelIndex index = cangui::gridIndexOfBaseRow(*grid(), modelRow, 0);
    return index.isValid() ? index.row() : -1;
}

// Takes a model row, not a grid row. If the row has no place in the grid, the selection is cleared
// instead of staying on some other item.
void CanRequestTab::makeCurrent(int modelRow, int column)
{
    const int row = gridRowOf(modelRow);
    if (row < 0) {
        grid()->clearSelection();
        return;
    }
    cangui::selectCell(*grid(), grid()->model()->index(row, column));
}

// Returns a copy, so it stays usable after the rows are replaced. Without a valid current row the
// result is an empty item.
CanRequestItem CanRequestTab::currentItem() const
{
    const vork::ModelIndex current = cangui::currentGridIndex(*grid());
    const int row = modelRowOf(current.isValid() ? current.row() : -1);
    return model_->validRow(row) ? model_->at(row) : CanRequestItem();
}

// Everything tied to the old setup is let go before setup_ is overwritten: the open edit, the port
// panel's setup, the listener on the old root and the rows. A null setup leaves the page empty and
// the delay controls disabled.
void CanRequestTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    portPanel_->setSetup(nullptr);
    if (setup_)
        if (SetupItemPtr root = setup_->rootItem())
            root->removeListener(this);
    // The rows must be emptied here, because reloadItems returns at once when the setup is null
    // and would leave the old ones in place.
    model_->replaceRows({});
    setup_ = std::move(setup);
    if (setup_) {
        portPanel_->setSetup(setup_);
        if (SetupItemPtr root = setup_->rootItem())
            root->addListener(this);
    }
    reloadItems();
    updateTransmitDelay();
}

void CanRequestTab::onNodeEvent(const SetupNodeEvent& event)
{
    refreshNeeded_ = true;
    // Both bits must be set for the change to count as a plain value change. An event with only
    // one of them, or neither, may alter which items exist, so it asks for a rebuild.
    if ((event.flags & (NodeItem | NodeValueChanged)) != (NodeItem | NodeValueChanged))
        rebuildNeeded_ = true;
    // These two states are noted now because refresh() runs later, when the write is over and the
    // editor may be closed. A later event overwrites them.
    modelWasWriting_ = model_->traits().updating;
    gridWasEditing_ = grid()->editor() != nullptr;
}

// Builds the rows anew while keeping the current item, its column and the scroll position. All
// three are read before the edit is cancelled and the rows are replaced, as they could not be
// recovered afterwards.
void CanRequestTab::reloadItems()
{
    if (!setup_)
        return;
    AbstractModelGrid* g = grid();
    wxWindowUpdateLocker freeze(g);
    const wxPoint scroll = g->viewStartPixels();
    const CanRequestItem remembered = currentItem();
    const int column = std::max(cangui::currentGridIndex(*g).column(), 0);
    g->endEdit(vork::CloseEditorAction::Cancel);
    std::vector<CanRequestItem> items;
    const int port = portPanel_->portIndex();
    UnifiedChannelModel& channels = setup_->channelModel();
    // The port test in the loop condition means that with no port chosen (a negative index) no
    // channel is read and the list becomes empty.
    for (int row = 0; port >= 0 && row < channels.size(); ++row) {
        CanRequestItem item(vork::GuardedPtr<Channel>(channels.at(row)), port);
        if (!item.isEmpty())
            items.push_back(item);
    }
    if (model_->replaceRows(items))
        if (vork::ModelProxySort* proxy = editor_->sortProxy())
            proxy->ensureSorted();
    makeCurrent(model_->indexOf(remembered), column);
    // Comes after makeCurrent, since selecting a cell can scroll the grid.
    g->scrollTo(scroll);
}

void CanRequestTab::refresh()
{
    if (rebuildNeeded_) {
        // Cleared before the reload, so an event raised during it can request another pass.
        rebuildNeeded_ = false;
        reloadItems();
    }
    if (!refreshNeeded_)
        return;
    // reloadItems above may already have closed the editor, so the state noted by onNodeEvent
    // counts as well.
    const bool editing = grid()->editor() != nullptr || gridWasEditing_;
    // If the change came from the model's own write, the edit is not cancelled here. Any other
    // change cancels it, so that an old value in the editor is not written over the new one.
    if (!modelWasWriting_)
        grid()->endEdit(vork::CloseEditorAction::Cancel);
    refreshNeeded_ = false;
    model_->reset();
    updateTransmitDelay();
    if (editing && !grid()->editor())
        grid()->beginEdit(true);
}

void CanRequestTab::updateTransmitDelay()
{
    if (const SetupItemPtr& port = portPanel_->currentPort())
        delayEdit_->setValue(static_cast<unsigned long long>(port->getValueT<std::uint16_t>(VID_MILLISECS, 0)));
    bool startup = false;
    // One row with rate 0 is enough: rates 10, 0 and 5 enable the delay, while 10 and 5, or an
    // empty list, disable it. Without a port the edit keeps its last value.
    for (const CanRequestItem& item : model_->elements())
        startup = startup || item.rate() == 0;
    delayLabel_->Enable(startup);
    delayEdit_->Enable(startup);
}

void CanRequestTab::onTransmitDelayEntered()
{
    const SetupItemPtr& port = portPanel_->currentPort();
    if (!port)
        return;
    // The node stores 16 bits. The mask makes the narrowing explicit: 65535 is kept, 65536 would
    // become 0.
    port->insertValueT<std::uint16_t>(VID_MILLISECS, static_cast<std::uint16_t>(delayEdit_->value() & 0xFFFF));
}

void CanRequestTab::addItem()
{
    // The cast also yields null for a null setup, so this one test covers both cases.
    auto* model = dynamic_cast<SetupModel*>(setup_.get());
    if (!model)
        return;
    const CanRequestItem created = CanRequestItem::create(*model, currentItem(), portPanel_->portIndex());
    // Pending node events are delivered and applied at once rather than at the next update-UI
    // pass. Until the rows are rebuilt, indexOf cannot find the new item to select it.
    model->flushNodeEvents();
    refresh();
    makeCurrent(model_->indexOf(created), 0);
}

// Needs a non-null setup_, which deleteSelected checks. The undo scope groups the removals into
// one step.
void CanRequestTab::deleteItems()
{
    SetupUndoScope macro(*setup_, vork::translate("Delete CAN items"));
    std::vector<CanRequestItem> doomed;
    // All items are collected before the first is removed, because row numbers may stop matching
    // once items go.
    for (int row : grid()->selection().rows()) {
        const int modelRow = modelRowOf(row);
        if (model_->validRow(modelRow))
            doomed.push_back(model_->at(modelRow));
    }
    for (CanRequestItem& item : doomed) {
        rebuildNeeded_ = true;
        item.remove();
    }
}

void CanRequestTab::deleteSelected()
{
    if (!setup_)
        return;
    // Remembers the grid position, not the item, which is about to vanish. With five rows and row
    // 2 deleted, the former row 3 moves up and is selected; if row 4 was deleted, no row 4 is left
    // and nothing is selected here.
    const vork::ModelIndex remembered = cangui::currentGridIndex(*grid());
    const int row = remembered.row();
    const int column = std::max(remembered.column(), 0);
    deleteItems();
    setup_->flushNodeEvents();
    refresh();
    if (row >= 0 && row < grid()->model()->rowCount())
        cangui::selectCell(*grid(), grid()->model()->index(row, column));
}

void CanRequestTab::clearPort()
{
    if (!setup_)
        return;
    SetupUndoScope macro(*setup_,
        vork::FormatArgs(vork::translate("Delete all CAN Request items on %0")).arg(portPanel_->portName()).str());
    // Works on a copy, so the loop does not depend on the model's list while items are removed.
    // The grid is not refreshed here: rebuildNeeded_ makes the next update-UI pass reload it, and
    // an empty list leaves the flag alone.
    std::vector<CanRequestItem> doomed(model_->elements().begin(), model_->elements().end());
    for (CanRequestItem& item : doomed) {
        rebuildNeeded_ = true;
        item.remove();
    }
}

void CanRequestTab::applyHexPreference()
{
    const bool hex = cangui::hexCanIdsPreferred();
    hexBox_->SetValue(hex);
    model_->traits().idFormat = hex ? 0 : 2;
    model_->reset();
}

void CanRequestTab::onSettingsChanged(SettingsChangedEvent& event)
{
    // Skip lets other handlers see the event too.
    event.Skip();
    applyHexPreference();
}

void CanRequestTab::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    refresh();
}
