// FunctionTableEditorPanel: edits a copy of a function table in a two-column grid (Input, Output)
// with an empty row at the end for new points, insert and remove buttons, a context menu, copy and
// paste of tab-separated text, and the Interpolate and Signed boxes. The owner loads a table with
// setTable and reads the edited table back with getTable when the changed signal fires.
#pragma once

#include <memory>

#include "trelliq/setup/function_table.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/list_model.h"
#include "vork/model/model_selection.h"
#include "vork/model/sort_proxy.h"
#include "vork/signals/refcount.h"
#include "vork/widgets/panel.h"

namespace vork {
class ModelProxyBackInserter;
}
namespace vork::gui::wx {
class AbstractModelGrid;
class CheckBox;
class GenericModelEditor;
} // namespace vork::gui::wx

class FunctionTableEditorPanel;

/// The cell text of a table number: floating values in fixed notation without trailing zeros,
/// integers in decimal (signed or not as the type says).
vork::String functionTableNumberText(const vork::Number& number);

/// Columns "Input" and "Output"; their header help ids are "FunctionTableModel/Input" and
/// "FunctionTableModel/Output" (the latter also for any other column).
class FunctionTableEntryTraits : public vork::FieldTraits<FunctionTable::Entry>
{
public:
    FunctionTableEntryTraits();
    static const char* helpIdOf(int column);
};

/// The rows of the panel; sorted as text of the sort column (so 10 sorts before 9).
class FunctionTableEntryModel : public vork::DequeModel<FunctionTable::Entry, FunctionTableEntryTraits>,
                                public vork::ModelSortPolicy
{
public:
    void insert(int row, const FunctionTable::Entry& entry);
    void assign(const std::vector<FunctionTable::Entry>& entries);

    /// The first row whose input text equals the text (exactly, or ignoring case); column 0.
    vork::ModelIndex find(const vork::String& text, int kind, bool caseSensitive) const override;
    /// Help ids (kind 6) of the columns.
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;

    /// The panel's insert and remove (buttons and keys).
    void insertNewItem(const vork::ModelSelection& selection) override;
    bool removeSelection(const vork::ModelSelection& selection) override;
    bool removeRow(int row, const vork::ModelIndex& parent = vork::ModelIndex()) override;

    FunctionTableEditorPanel* owner = nullptr;
};

class FunctionTableEditorPanel : public vork::gui::wx::Panel, public vork::gui::wx::ModelEditorFactory
{
public:
    enum MenuCommand : int { InsertCommand = 6000, DeleteCommand = 6001, CopyCommand = 6005, PasteCommand = 6006 };

    explicit FunctionTableEditorPanel(wxWindow* parent);
    ~FunctionTableEditorPanel() override;

    /// Copies the table: its flags into the boxes, its points into the rows.
    void setTable(const FunctionTable& table);
    /// The edited table, rebuilt when modified: the rows sorted by input, the boxes' flags and the
    /// ranges recomputed. The rows keep their own order.
    vork::RCPtr<FunctionTable> getTable();
    bool isModified() const { return modified_; }

    /// The clipboard text of the rows: "Raw\tReal" and one "input\toutput" line per entry.
    vork::String copyText() const;
    /// Replaces the rows with the entries the text gives; false (nothing changed) when it gives none.
    bool pasteText(const vork::String& text);
    /// Copy and paste through the clipboard; a paste it cannot read shows "The clipboard does not
    /// appear to have compatible data". Nothing when the clipboard cannot be opened.
    void copy();
    void paste();

    /// Commits a cell text: on an entry's row replaces that number, on the row after the last
    /// appends an entry. The output column stores a double.
    void commitCell(int row, int column, const vork::String& text);
    /// Inserts a new entry before the row (at the end for a row outside the entries).
    void insertEntry(int row);
    /// Removes the entry of the row; false outside the entries.
    bool removeEntry(int row);
    void setInterpolate(bool on);
    void setSigned(bool on);

    /// The context menu's items for a row, as the popup would offer them: (command, text, enabled).
    struct MenuEntry
    {
        int command;
        vork::String text;
        bool enabled;
    };
    std::vector<MenuEntry> contextItems(int row) const;
    /// Runs a context menu command for the row.
    void runCommand(int command, int row);

    /// The editor of a cell (a text field); the entry is the row's or, on the new row, the default.
    wxWindow* createCellEditor(wxWindow* parent, const FunctionTable::Entry& entry, int row, int column,
        vork::ModelEditorHost* host);
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;

    FunctionTableEntryModel& model() { return *model_; }
    vork::ModelProxyBackInserter& inserter() { return *inserter_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::GenericModelEditor& editor() { return *editor_; }
    vork::gui::wx::CheckBox* interpolateBox() const { return interpolate_; }
    vork::gui::wx::CheckBox* signedBox() const { return signed_; }

    /// Every change of the rows or the flags.
    vork::Signal<> changed;

private:
    void markChanged();
    void onContextMenu(const vork::ModelIndex& index, const wxPoint& point);

    vork::RCPtr<FunctionTable> table_;
    vork::RefCountedGuardedPtr<FunctionTableEntryModel> model_;
    vork::RefCountedGuardedPtr<vork::ModelProxyBackInserter> inserter_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::gui::wx::CheckBox* interpolate_ = nullptr;
    vork::gui::wx::CheckBox* signed_ = nullptr;
    bool modified_ = true;
};
