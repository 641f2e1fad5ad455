// UndoHistoryPanel: the program's undo history as a grid; selecting an entry undoes or redoes every
// edit up to it. One instance per process.
#pragma once

#include "trelliq/dock/app_panel.h"

namespace vork {
class ModelSelection;
}

namespace vork::gui::wx {
class ModelGrid;
}

class UndoHistoryPanel : public AppPanel
{
public:
    /// Made with the parent on the first call; later calls move it to the parent given.
    static UndoHistoryPanel* instance(wxWindow* parent);
    /// The instance while it lives, else null.
    static UndoHistoryPanel* existing();
    ~UndoHistoryPanel() override;

    vork::gui::wx::ModelGrid* grid() const { return grid_; }
    /// The grid's selection moves the history to its first row; an empty one does nothing.
    void onRowActivated(const vork::ModelSelection& selection);

private:
    explicit UndoHistoryPanel(wxWindow* parent);

    vork::gui::wx::ModelGrid* grid_ = nullptr;
};
