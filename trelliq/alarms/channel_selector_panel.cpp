// The two-grid channel chooser.
#include "trelliq/alarms/channel_selector_panel.h"

#include <wx/sizer.h>

#include "trelliq/alarms/channel_selector_interface.h"
#include "trelliq/common/help_ids.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

using namespace vork::gui::wx;

namespace {

// Lets the user move channels between two sorted grids, while the lists themselves belong to a
// ChannelSelectorInterface. setInterface puts the selector's two models under the sort proxies
// that the grids display. A button click or an activated row calls moveToSelected or
// moveToAvailable, which hands the grid's selection to the selector. The panel changes no list
// itself, so what a move does is up to the selector.
constexpr int kMultipleSelection = 4;

void sortByFirstColumn(vork::ModelProxySort& proxy)
{
    proxy.setSort(0, vork::ModelSortMode::Ascending);
    proxy.reset();
}

} // namespace

ChannelSelectorPanel::ChannelSelectorPanel(wxWindow* parent)
    : Panel(parent, 0, "channelSelectorPanel")
{
    availableLabel_ = new Label(this, vork::translate("Available"));
    selectedLabel_ = new Label(this, vork::translate("Selected"));
    availableGrid_ = new ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    selectedGrid_ = new ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    toSelected_ = new Button(this, vork::gui::wx::App::findThemedIcon("chevron-right.png"), vork::String());
    toAvailable_ = new Button(this, vork::gui::wx::App::findThemedIcon("chevron-left.png"), vork::String());

    (void)trelliq_help::helpIds();
    setWindowHelp("ChannelSelectorPanel/availableLabel", availableLabel_);
    setWindowHelp("ChannelSelectorPanel/selectedLabel", selectedLabel_);
    setWindowHelp("ChannelSelectorPanel/availableGrid", availableGrid_);
    setWindowHelp("ChannelSelectorPanel/selectedGrid", selectedGrid_);
    setWindowHelp("ChannelSelectorPanel/moveToSelectedButton", toSelected_);
    setWindowHelp("ChannelSelectorPanel/moveToAvailableButton", toAvailable_);
    availableGrid_->setSelectionMode(kMultipleSelection);
    selectedGrid_->setSelectionMode(kMultipleSelection);

    const int s = defaultSpacing();
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(availableLabel_, 0, wxEXPAND);
    left->Add(availableGrid_, 1, wxEXPAND | wxTOP, s);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(toSelected_, 0);
    middle->Add(toAvailable_, 0, wxTOP, s);
    middle->AddStretchSpacer();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(selectedLabel_, 0, wxEXPAND);
    right->Add(selectedGrid_, 1, wxEXPAND | wxTOP, s);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND);
    row->Add(middle, 0, wxEXPAND | wxLEFT | wxRIGHT, s);
    row->Add(right, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    toSelected_->clicked.connect(this, [this] { moveToSelected(); });
    toAvailable_->clicked.connect(this, [this] { moveToAvailable(); });
    // Activating a row moves the whole selection, just as the button does; the index passed in is
    // not used.
    availableGrid_->indexActivated.connect(this, [this](vork::ModelIndex) { moveToSelected(); });
    selectedGrid_->indexActivated.connect(this, [this](vork::ModelIndex) { moveToAvailable(); });
    findAvailable_ = std::make_unique<GridKbdFindController>();
    findAvailable_->attach(availableGrid_);
    findSelected_ = std::make_unique<GridKbdFindController>();
    findSelected_->attach(selectedGrid_);

    sortByFirstColumn(*availableSort_);
    sortByFirstColumn(*selectedSort_);
    availableGrid_->setModel(availableSort_.get());
    selectedGrid_->setModel(selectedSort_.get());
}

ChannelSelectorPanel::~ChannelSelectorPanel()
{
    // The grids are child windows and go only with the base class, after this class's members, so
    // they must drop the sort proxies while those still exist.
    availableGrid_->setModel(nullptr);
    selectedGrid_->setModel(nullptr);
}

// The pointer is not owned: the selector has to outlive its use here or be replaced by null first.
// Null clears both proxy sources and turns the two moves into no-ops.
void ChannelSelectorPanel::setInterface(ChannelSelectorInterface* selector)
{
    selector_ = selector;
    availableSort_->setSource(selector ? &selector->availableModel() : nullptr);
    selectedSort_->setSource(selector ? &selector->selectedModel() : nullptr);
}

void ChannelSelectorPanel::moveToSelected()
{
    if (!selector_)
        return;
    // The proxies reorder the rows, so the selection is taken in the numbering of the source
    // model, which is what the selector expects. The first row shown may be row 5 there.
    const vork::ModelSelection rows = availableGrid_->sourceSelection();
    selector_->moveToSelected(rows);
}

void ChannelSelectorPanel::moveToAvailable()
{
    if (!selector_)
        return;
    const vork::ModelSelection rows = selectedGrid_->sourceSelection();
    selector_->moveToAvailable(rows);
}

void ChannelSelectorPanel::setReturnAction(std::function<void(bool available)> action)
{
    // Wrapping an empty function would give the controllers a non-empty action that throws when
    // called, so the empty case is passed on as empty.
    if (!action) {
        findAvailable_->setReturnAction({});
        findSelected_->setReturnAction({});
        return;
    }
    // Each wrapper holds its own copy of action and tells the caller which grid it came from: true
    // for available, false for selected.
    findAvailable_->setReturnAction([action] { action(true); });
    findSelected_->setReturnAction([action] { action(false); });
}
