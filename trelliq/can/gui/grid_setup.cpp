/*
 * Sets up the model grids of the editor pages and holds the helpers that work on them. A page
 * first gets its grid, then its model with sort policy, editor factory and renderer. The selection
 * helpers translate between rows as the grid shows them and rows of the base model, which differ
 * once a sort proxy reorders them.
 */
#include "trelliq/can/gui/internal/grid_setup.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

namespace cangui {

wxSizer* createEditor(wxWindow* parent, vork::gui::wx::GenericModelEditor& editor, std::int32_t flags)
{
    using namespace vork::gui::wx;
    // createGrid comes first because grid() is used right after it for the spacing and colours.
    wxSizer* sizer = editor.createGrid(parent, flags);
    AbstractModelGrid* grid = editor.grid();
    grid->setAxesSpacing(1);
    grid->setColumnAxisValue(static_cast<float>(dpiScale(grid, 48)));
    grid->setAlternateRowColours(true);
    grid->setAlternateRowColour(SmartColour("Preferences/AltRowColour"));
    return sizer;
}

void buildEditorPage(wxWindow* page, vork::gui::wx::GenericModelEditor& editor, std::int32_t flags)
{
    wxSizer* inner = createEditor(page, editor, flags);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(inner, 1, wxEXPAND);
    page->SetSizer(sizer);
}

void attachModel(vork::gui::wx::GenericModelEditor& editor, vork::Model* model, vork::ModelSortPolicy* policy,
    vork::gui::wx::ModelEditorFactory* factory, const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& renderer)
{
    // The policy goes to the editor's sort proxy; an editor without one takes the model unsorted
    // and the policy is not used.
    if (vork::ModelProxySort* proxy = editor.sortProxy())
        proxy->setSortPolicy(policy);
    editor.setModel(model);
    editor.grid()->setEditorFactory(factory);
    editor.setDefaultRenderer(renderer);
}

namespace {

// The current index counts only if it is also selected; otherwise the first selected index is
// taken. With the current cell in row 5 but only row 2 selected, the answer is in row 2. An empty
// selection gives an invalid index.
vork::ModelIndex currentOf(const vork::ModelSelection& selection)
{
    if (selection.current().isValid() && selection.contains(selection.current()))
        return selection.current();
    return selection.isEmpty() ? vork::ModelIndex() : selection.at(0);
}

} // namespace

vork::ModelIndex currentGridIndex(const vork::gui::wx::AbstractModelGrid& grid)
{
    return currentOf(grid.currentSelection());
}

// Answers in rows of the source model, where currentGridIndex answers in rows as shown.
vork::ModelIndex currentBaseIndex(const vork::gui::wx::AbstractModelGrid& grid)
{
    auto& g = const_cast<vork::gui::wx::AbstractModelGrid&>(grid);
    return currentOf(g.sourceSelection());
}

// A negative row or a grid without a model gives an invalid index, which selectCell takes as a
// request to clear the selection.
vork::ModelIndex gridIndexOfBaseRow(const vork::gui::wx::AbstractModelGrid& grid, int modelRow, int column)
{
    const vork::Model* shown = grid.model();
    if (!shown || modelRow < 0)
        return {};
    return shown->indexOfBaseRow(modelRow, column);
}

void selectCell(vork::gui::wx::AbstractModelGrid& grid, const vork::ModelIndex& index)
{
    if (!index.isValid()) {
        grid.clearSelection();
        return;
    }
    vork::ModelSelection selection(index);
    selection.setRange(index, index);
    grid.setSelection(selection);
    grid.ensureIndexVisible(index);
}

void refreshTexts(vork::gui::wx::GenericModelEditor& editor, vork::Model& model)
{
    // the all-changed notice also lays the grid out again, which a change of values never needs
    const vork::ModelProxySort* proxy = editor.sortProxy();
    // In a sorted grid a changed value can move its row, so the model must announce the change;
    // otherwise repainting is enough.
    if (proxy && proxy->sortMode() != vork::ModelSortMode::Unsorted && proxy->sortColumn() >= 0)
        model.notifyAllChanged();
    else
        editor.grid()->invalidateAll();
}

// Reorders rowMap, whose entries are model rows, by the display text of one column. Mode 1 sorts
// upwards, 2 downwards, and other modes leave the map as it is. With rows {4, 7, 9} showing "b",
// "A", "a", mode 1 gives {7, 9, 4} and mode 2 gives {4, 7, 9}.
void sortByText(vork::Model& model, std::vector<std::int32_t>& rowMap, int column, int mode)
{
    if (mode != 1 && mode != 2)
        return;
    // The texts are fetched once per row here, not again at each comparison.
    std::vector<vork::String> keys(rowMap.size());
    for (std::size_t i = 0; i < rowMap.size(); ++i)
        keys[i] = model.text(model.index(rowMap[i], column), vork::RoleDisplay);
    std::vector<std::size_t> order(rowMap.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Both directions compare strictly, so texts equal but for case keep their previous order even
    // when sorting downwards.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = keys[a].CmpNoCase(keys[b]);
        return mode == 2 ? c > 0 : c < 0;
    });
    std::vector<std::int32_t> sorted(rowMap.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = rowMap[order[i]];
    rowMap.swap(sorted);
}

// The position of a sample is its column number; columns past the last sample keep their size. The
// four spaces leave room beside the text.
void sizeColumns(vork::gui::wx::AbstractModelGrid& grid, const std::vector<vork::String>& samples)
{
    wxClientDC dc(&grid);
    dc.SetFont(grid.GetFont());
    for (std::size_t c = 0; c < samples.size(); ++c)
        grid.setColumnSize(static_cast<int>(c), static_cast<float>(dc.GetTextExtent(samples[c] + "    ").x));
}

} // namespace cangui
