/*
 * Shows a setup's tag definitions in a grid that stands on stacked models: the definitions, a back
 * inserter that adds one row for a new name, and the editor's sort proxy. Grid rows therefore
 * differ from definition rows; listRow() maps down the stack and insertRow() maps up. A typed name
 * runs from Enter in the cell's text field through onNameEntered() to defineTag(). A removal, by
 * button or Delete key, ends in removeSelected(). The dialog is also the grid's editor factory, so
 * grid, editor and list must be unhooked before its members go.
 */
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"

#include <wx/event.h>
#include <wx/sizer.h>

#include "platform/ui/ui.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tag_models.h"
#include "trelliq/setup/tag_name_validator.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/model/back_inserter_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

constexpr std::int32_t definitionEditorFlags = 2147; // Add, Remove, header, sorting, grid find
constexpr long definitionsDialogStyle = 536877120;
constexpr int removeAnywayId = 5117;
constexpr int cancelId = 5101;
// ASCII DEL, which is also the value of WXK_DELETE.
constexpr int deleteKeyCode = 127;
const wchar_t* const definitionsGeometryKey = L"TagsDefinitionsDialog/geometry";

/// The Add and Remove buttons of the grid are the dialog's.
class DefinitionListEditor final : public vork::gui::wx::GenericModelEditor
{
public:
    explicit DefinitionListEditor(TagsDefinitionsDialog& dialog)
        : dialog_(dialog)
    {
    }
    void onAdd() override
    {
        grid()->endEdit(vork::CloseEditorAction::Commit);
        dialog_.selectInsertRow();
    }
    void onRemove() override
    {
        // The Enter handler of an open editor carries the row number it was created with, so the
        // editor is closed before rows go away.
        grid()->endEdit(vork::CloseEditorAction::Commit);
        dialog_.removeSelected();
    }

private:
    // Not owned: the dialog owns this editor, and so outlives it.
    TagsDefinitionsDialog& dialog_;
};

// The separator stands only between names: "a" and "b" with ";" give "a;b", and an empty list
// gives an empty text.
vork::String joinedTagNames(const std::vector<vork::String>& names, const wchar_t* separator)
{
    vork::String out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += separator;
        out += names[i];
    }
    return out;
}

} // namespace

TagsDefinitionsDialog::TagsDefinitionsDialog(wxWindow* parent, Setup& setup)
    : vork::gui::wx::Dialog(parent, vork::translate("Edit Tag Definitions"), definitionsDialogStyle)
    , setup_(setup)
    , definitions_(setup.tagDefinitionsModel())
    , list_(new vork::ModelProxyBackInserter)
    , editor_(std::make_unique<DefinitionListEditor>(*this))
{
    using namespace vork::gui::wx;
    // With three definitions the list has rows 0 to 3, and row 3 is the insert row.
    list_->setSource(&definitions_);
    wxBoxSizer* listSizer = editor_->createGrid(this, definitionEditorFlags);
    editor_->setModel(list_.get());
    AbstractModelGrid* g = editor_->grid();
    g->setEditorFactory(this);
    ok_ = createOkButton(this);

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(listSizer, 1, wxEXPAND | wxALL, gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok_, 0);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(column);
    SetSize(dpiScaleSize(this, 320, 540));

    // The insert row maps to definitions_.size(), so the bound keeps it from emitting: with three
    // definitions, row 3 is dropped.
    g->indexActivated.connect(this, [this](vork::ModelIndex index) {
        const int row = index.isValid() ? listRow(index.row()) : -1;
        if (row >= 0 && row < definitions_.size())
            tagActivated.emit(definitions_.nameAt(row));
    });
    // The char hook comes before the normal key events, so onKey() sees Delete ahead of the grid's
    // own handling.
    g->Bind(wxEVT_CHAR_HOOK, &TagsDefinitionsDialog::onKey, this);

    // Read after SetSize(), so that a stored geometry wins over the default size; an empty one
    // leaves the default.
    const vork::String geometry = vork::gui::wx::theApp->settings().getValue(definitionsGeometryKey).toString();
    if (!geometry.empty())
        vork::restoreWindowGeometry(this, geometry);
}

TagsDefinitionsDialog::~TagsDefinitionsDialog()
{
    vork::Settings& store = vork::gui::wx::theApp->settings();
    store.setValue(definitionsGeometryKey, vork::Variant(vork::windowGeometryText(this)));
    // A std::exception that left this destructor would terminate the program.
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // the geometry is a convenience: a settings file that cannot be written loses only that
    }
    // The grid is a child window, destroyed by the base class only after the members here are
    // gone. It has to let go of the factory (this dialog) and of the model now, while both still
    // exist.
    if (vork::gui::wx::AbstractModelGrid* g = editor_->grid()) {
        g->endEdit(vork::CloseEditorAction::Cancel);
        g->setEditorFactory(nullptr);
        g->setModel(nullptr);
    }
    editor_.reset();
    list_->setSource(nullptr);
}

vork::gui::wx::AbstractModelGrid* TagsDefinitionsDialog::grid() const
{
    return editor_->grid();
}

vork::gui::wx::Button* TagsDefinitionsDialog::addButton() const
{
    return editor_->button(vork::gui::wx::GenericModelEditor::Add);
}

vork::gui::wx::Button* TagsDefinitionsDialog::removeButton() const
{
    return editor_->button(vork::gui::wx::GenericModelEditor::Remove);
}

// Without a sort proxy both numberings are the same. The result may also be the insert row, one
// past the last definition, so callers check it against definitions_.size() before they ask for a
// name.
int TagsDefinitionsDialog::listRow(int gridRow) const
{
    vork::ModelProxySort* sorted = editor_->sortProxy();
    if (!sorted)
        return gridRow;
    const vork::ModelIndex source = sorted->mapToSource(sorted->index(gridRow, 0));
    return source.isValid() ? source.row() : -1;
}

int TagsDefinitionsDialog::insertRow() const
{
    const vork::ModelIndex insert = list_->insertRowIndex();
    vork::ModelProxySort* sorted = editor_->sortProxy();
    if (!sorted || !insert.isValid())
        return insert.row();
    const vork::ModelIndex shown = sorted->mapFromSource(insert);
    return shown.isValid() ? shown.row() : -1;
}

std::vector<vork::String> TagsDefinitionsDialog::selectedTags() const
{
    std::vector<vork::String> names;
    for (int gridRow : grid()->selection().rows()) {
        const int row = listRow(gridRow);
        if (row >= 0 && row < definitions_.size())
            names.push_back(definitions_.nameAt(row));
    }
    return names;
}

void TagsDefinitionsDialog::selectInsertRow()
{
    const int row = insertRow();
    if (row < 0)
        return;
    vork::gui::wx::AbstractModelGrid* g = grid();
    const vork::ModelIndex index = g->index(row, 0);
    g->setSelection(vork::ModelSelection(index));
    g->moveToCell(row, 0);
    g->ensureIndexVisible(index);
}

void TagsDefinitionsDialog::onKey(wxKeyEvent& event)
{
    // With a cell editor open, Delete belongs to its text and is passed on; otherwise the key is
    // consumed here.
    if (event.GetKeyCode() == deleteKeyCode && !grid()->editor()) {
        removeSelected();
        return;
    }
    event.Skip();
}

wxWindow* TagsDefinitionsDialog::createEditor(
    wxWindow* parent, vork::Model* model, const vork::ModelIndex& index, const vork::EditorAlignment&, vork::ModelEditorHost*)
{
    if (!model || !index.isValid())
        return nullptr;
    auto* edit = new vork::gui::wx::TextEdit(parent, model->text(index, vork::RoleDisplay), wxTE_PROCESS_ENTER);
    edit->setValidator(vork::RCPtr<vork::gui::wx::Validator>(new TagNameValidator));
    // A grid row, the same numbering that insertRow() returns for the comparison in
    // onNameEntered().
    const int row = index.row();
    edit->enterPressed.connect(this, [this, row](vork::String text) { onNameEntered(text, row); });
    return edit;
}

void TagsDefinitionsDialog::onNameEntered(const vork::String& text, int row)
{
    const vork::String name = text.trimmed();
    if (name.empty())
        return;
    // Existing definitions are not renamed: Enter in their rows just drops the typed text.
    if (row < 0 || row == insertRow())
        defineTag(name);
    else
        grid()->endEdit(vork::CloseEditorAction::Cancel);
}

void TagsDefinitionsDialog::defineTag(const vork::String& name)
{
    if (definitions_.contains(name)) {
        grid()->endEdit(vork::CloseEditorAction::Cancel);
        platform::ui::messageBox(
            vork::toUtf8(vork::FormatArgs(vork::translate("The tag '%0' has already been defined.")).arg(name).str()), {},
            platform::ui::MB_OK | platform::ui::MB_ICONERROR, this);
        return;
    }
    definitions_.defineTag(name);
    // The name is in the model by now, so the cell's own text is dropped, and the selection goes
    // to the insert row, ready for another name.
    grid()->endEdit(vork::CloseEditorAction::Cancel);
    selectInsertRow();
}

void TagsDefinitionsDialog::removeSelected()
{
    const std::vector<vork::String> names = selectedTags();
    if (names.empty())
        return;
    std::vector<vork::String> users;
    bool used = false;
    // The call stands left of the "or" so that it runs for every name; the other way round, the
    // first used tag would end the collecting of users.
    for (const vork::String& name : names)
        used = definitions_.isTagUsed(name, &users) || used;
    if (used) {
        // Five users are listed one per line; six give "Used by 6 items".
        const vork::String details = users.size() < 6
            ? joinedTagNames(users, L"\n")
            : vork::FormatArgs(vork::translate("Used by %0 items")).arg(vork::String::number(static_cast<int>(users.size()))).str();
        platform::ui::TaskDialogRequest request;
        request.title = vork::toUtf8(vork::translate("Tags are in use"));
        request.heading
            = vork::toUtf8(vork::translate("The tag(s) selected for removal are being used by items in the setup:"));
        request.text = vork::toUtf8(details);
        request.icon = platform::ui::MB_ICONWARNING;
        request.buttons.push_back({ removeAnywayId, vork::toUtf8(vork::translate("Remove tags anyway")) });
        request.buttons.push_back({ cancelId, vork::toUtf8(vork::translate("Cancel")) });
        request.defaultButton = cancelId; // without a user (headless) nothing is removed
        request.owner = this;
        if (platform::ui::taskDialog(request).button != removeAnywayId)
            return;
    }
    // Opened after the question, so that Cancel leaves no undo step. Tags "a" and "b" give the
    // step "Remove Tags: a;b".
    SetupUndoScope scope(setup_, vork::FormatArgs(vork::translate("Remove Tags: %0")).arg(joinedTagNames(names, L";")).str());
    // Goes by name, because row numbers shift as definitions are removed.
    for (const vork::String& name : names)
        definitions_.removeTag(name);
}
