// How the CAN pages set up their grid editors: the editor in its page, the grid options every CAN
// grid shares, the model with its sort policy, editor factory and renderer, and column widths from
// sample texts.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/base/string.h"
#include "vork/model/model_index.h"
#include "vork/signals/refcount.h"

class wxWindow;
class wxSizer;

namespace vork {
class Model;
class ModelSortPolicy;
} // namespace vork

namespace vork::gui::wx {
class AbstractModelGrid;
class GenericModelEditor;
class IGridCellRenderer;
class ModelEditorFactory;
} // namespace vork::gui::wx

namespace cangui {

/// Creates the editor's grid on the parent with the flags and the shared options; returns its sizer.
wxSizer* createEditor(wxWindow* parent, vork::gui::wx::GenericModelEditor& editor, std::int32_t flags);
/// The editor filling the page within the standard border.
void buildEditorPage(wxWindow* page, vork::gui::wx::GenericModelEditor& editor, std::int32_t flags);
/// The model shown (through the editor's sort proxy when it has one) with its editors and renderer.
template <class M>
void attachModel(vork::gui::wx::GenericModelEditor& editor, M* model,
    const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& renderer);
void attachModel(vork::gui::wx::GenericModelEditor& editor, vork::Model* model, vork::ModelSortPolicy* policy,
    vork::gui::wx::ModelEditorFactory* factory, const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& renderer);
/// The grid's current cell in the grid's own model (the selection's current cell, else its first);
/// invalid without a selection.
vork::ModelIndex currentGridIndex(const vork::gui::wx::AbstractModelGrid& grid);
/// The same cell in the root source model.
vork::ModelIndex currentBaseIndex(const vork::gui::wx::AbstractModelGrid& grid);
/// The index of the grid's own model that shows the root source model's row (top level) at column;
/// invalid without a model, for a negative row or a row the grid does not show.
vork::ModelIndex gridIndexOfBaseRow(const vork::gui::wx::AbstractModelGrid& grid, int modelRow, int column);
/// Makes the cell of the grid's own model the selection and current cell and scrolls it into view;
/// an invalid index clears the selection.
void selectCell(vork::gui::wx::AbstractModelGrid& grid, const vork::ModelIndex& index);

/// The texts of every row are read again: a repaint of the whole grid, or, while the grid is
/// sorted, an all-changed notice so that the order follows the values.
void refreshTexts(vork::gui::wx::GenericModelEditor& editor, vork::Model& model);

/// Orders the rows by the display text of the column, ignoring case, stable; other modes keep them.
void sortByText(vork::Model& model, std::vector<std::int32_t>& rowMap, int column, int mode);
/// Each column as wide as its sample followed by four spaces.
void sizeColumns(vork::gui::wx::AbstractModelGrid& grid, const std::vector<vork::String>& samples);

template <class M>
void attachModel(vork::gui::wx::GenericModelEditor& editor, M* model,
    const vork::RCPtr<vork::gui::wx::IGridCellRenderer>& renderer)
{
    attachModel(editor, model, model, model, renderer);
}

} // namespace cangui
