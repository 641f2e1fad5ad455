/*
 * Offers the display models for a new setup and reports the chosen one by its id. The constructor
 * fills the grid with one item per known model, each carrying its id under kModelRole, and every
 * later step reads the choice back through that role. Ok, Enter and the activation of a row all
 * depend on selectedModel() being non-zero. Callers read selectedModel() after the dialog has
 * ended.
 */
#include "trelliq/app/new_setup_dialog.h"

#include "trelliq/display/display_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/model/model_selection.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

#include <wx/sizer.h>

NewSetupDialog::NewSetupDialog(wxWindow* parent)
    : vork::gui::wx::Dialog(parent, vork::translate("New Setup"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    grid_ = new vork::gui::wx::StandardItemGrid(this);
    ok_ = vork::gui::wx::createOkButton(this);
    cancel_ = vork::gui::wx::createCancelButton(this);
    for (std::int16_t code : DisplayModelTable::newSetupModels()) {
        const DisplayModelRow* row = DisplayModelTable::byCode(code);
        // A listed code without a table row has no name to show and is left out.
        if (!row)
            continue;
        vork::RCPtr<vork::StandardModelItem> item(new vork::StandardModelItem(row->name));
        item->setValue(kModelRole, vork::Variant(static_cast<int>(code)));
        grid_->addItem(item);
    }
    const int spacing = vork::gui::wx::defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok_, 0);
    buttons->AddSpacer(spacing);
    buttons->Add(cancel_, 0);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(grid_, 1, wxEXPAND | wxALL, spacing);
    box->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizer(box);
    SetSize(vork::gui::wx::dpiScaleSize(this, 240, 240));
    Centre(wxBOTH);

    // The button follows the selection by asking for it at each update event, so no selection
    // handler is needed.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        ok_->Enable(selectedModel() != 0);
        event.Skip();
    });
    grid_->indexActivated.connect(this, [this](vork::ModelIndex) { acceptIfSelected(); });
    // The hook sees Enter before the grid's own key handling; returning without Skip() keeps the
    // key from going further.
    grid_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
            acceptIfSelected();
            return;
        }
        event.Skip();
    });
    // the only choice is chosen: Ok works at once
    if (grid_->itemModel()->rowCount() == 1)
        selectModel(static_cast<std::uint16_t>(grid_->itemModel()->data(grid_->itemModel()->index(0, 0), kModelRole).toInt()));
    // Gives the button its right state before the first update event arrives.
    ok_->Enable(selectedModel() != 0);
    grid_->SetFocus();
}

void NewSetupDialog::acceptIfSelected()
{
    if (selectedModel() == 0)
        return;
    // Enter and row activation are turned into a press of Ok, so they end the dialog the same way
    // as the button.
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    runGuarded(event);
}

void NewSetupDialog::selectModel(std::uint16_t model)
{
    vork::StandardItemModel* items = grid_->itemModel();
    for (int row = 0; row < items->rowCount(); ++row) {
        const vork::ModelIndex index = items->index(row, 0);
        if (items->data(index, kModelRole).toInt() == model) {
            // The search runs over the source model, but the grid shows the rows through its sort
            // proxy, so the index has to be mapped before it is selected.
            const vork::ModelIndex shown = grid_->sortProxy()->mapFromSource(index);
            grid_->setSelection(vork::ModelSelection(shown.isValid() ? shown : index));
            return;
        }
    }
}

std::uint16_t NewSetupDialog::selectedModel() const
{
    vork::ModelIndex current = grid_->currentIndex();
    // A row can be selected without being current; the first selected one then counts as the
    // choice.
    if (!current.isValid() && !grid_->currentSelection().isEmpty())
        current = grid_->currentSelection().at(0);
    vork::Model* model = grid_->model();
    if (!current.isValid() || !model)
        return 0;
    return static_cast<std::uint16_t>(model->data(current, kModelRole).toInt());
}
