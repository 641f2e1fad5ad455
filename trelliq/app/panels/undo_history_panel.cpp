/*
 * Shows the application's command history in a grid and keeps the two in step. A change of the
 * history's position sets the grid's selection, and a selection in the grid goes through
 * onRowActivated back to the history. The isSelecting test there breaks the circle the two
 * connections would otherwise form. One panel serves the process through g_instance.
 */
#include "trelliq/app/panels/undo_history_panel.h"

#include "trelliq/app/command_history.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/model/model_selection.h"
#include "vork/undo/command_history.h"

#include <wx/sizer.h>

namespace {

UndoHistoryPanel* g_instance = nullptr;

} // namespace

UndoHistoryPanel* UndoHistoryPanel::instance(wxWindow* parent)
{
    if (!g_instance) {
        g_instance = new UndoHistoryPanel(parent);
        return g_instance;
    }
    // The panel already exists, so only its parent changes and the grid keeps its state and
    // connections.
    g_instance->moveToParent(parent);
    return g_instance;
}

UndoHistoryPanel* UndoHistoryPanel::existing()
{
    return g_instance;
}

UndoHistoryPanel::UndoHistoryPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "UndoHistoryPanel")
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    // one column across the width, one row per entry
    grid_ = new vork::gui::wx::ModelGrid(this, new vork::gui::GridAxisAutoVariable, nullptr, wxHSCROLL | wxVSCROLL);
    box->Add(grid_, 1, wxEXPAND);
    SetSizer(box);
    vork::CommandHistory& history = appCommandHistory();
    grid_->setModel(&history);
    grid_->setStretchLastColumn(true);
    grid_->relayout();
    Layout();
    vork::gui::wx::ModelGrid* grid = grid_;
    history.positionChanged.connect(static_cast<const vork::GuardedObject*>(grid),
        [grid](const vork::ModelSelection& selection) { grid->setSelection(selection); });
    grid_->selectionChanged.connect(this, &UndoHistoryPanel::onRowActivated);
    grid_->setSelection(vork::ModelSelection(history.index(history.position(), 0)));
}

UndoHistoryPanel::~UndoHistoryPanel()
{
    // Cleared so that existing() never returns a destroyed panel and the next instance() call
    // makes a new one.
    if (g_instance == this)
        g_instance = nullptr;
}

void UndoHistoryPanel::onRowActivated(const vork::ModelSelection& selection)
{
    vork::CommandHistory& history = appCommandHistory();
    if (history.isSelecting())
        return; // the history announcing its own position
    // Decided once and kept, because wxWidgets needs exactly one Thaw for each Freeze.
    const bool freeze = grid_ && !grid_->IsBeingDeleted();
    if (freeze)
        grid_->Freeze();
    history.onViewSelection(selection);
    if (grid_)
        grid_->Refresh();
    if (freeze)
        grid_->Thaw();
}
