/*
 * Opens and closes the in-place edit of a list cell. Beginning an edit remembers the shown text
 * and picks an edit box, a choice list or nothing from what the row's view data allows. Ending it
 * trims the entry, then either stores it through a command group or, when it equals the
 * attribute's default and the user agrees, deletes the stored value. View updates are held back
 * until the row has been refreshed, so the text with the default mark goes in last. The question's
 * preselected button is shared by all lists.
 */
#include "editor/explorer/list_editing.h"

#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/internal/command_steps.h"
#include "editor/explorer/list_pane.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/view_data_root.h"
#include "platform/ui/ui.h"

#include <memory>

namespace editor {

namespace {

unsigned gResetQuestionDefault = platform::ui::MB_DEFBUTTON2;

std::string TrimmedEntry(const std::string& text)
{
    // Strips spaces only, tabs stay: "  a b " becomes "a b", and a text of nothing but spaces
    // becomes empty.
    if (text.find(' ') == std::string::npos)
        return text;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string WithoutDefaultMarks(std::string text)
{
    // A shown "5*" opens in the editor as "5", so the mark is not stored with the entry.
    while (!text.empty() && text.back() == '*')
        text.pop_back();
    return text;
}

} // namespace

VSgbExplListEditing::VSgbExplListEditing(VSgbExplList& list)
    : mList(list)
{
}

unsigned VSgbExplListEditing::DefaultButtonChoice()
{
    return gResetQuestionDefault;
}

void VSgbExplListEditing::SetDefaultButtonChoice(unsigned style)
{
    gResetQuestionDefault = style;
}

VSgbCellEditor VSgbExplListEditing::BeginLabelEdit(int row, int displayColumn, bool editorOpen)
{
    VSgbCellEditor editor;
    // Set before the checks, since EndLabelEdit falls back on it for a cancelled or refused edit.
    mEditStartText = row >= 0 && row < mList.Rows().RowCount() ? mList.GetCellText(row, displayColumn) : std::string();
    if (mList.IsColumnOutsideSet(displayColumn) || row < 0 || row >= mList.Rows().RowCount())
        return editor;
    VSgbViewDataRoot* view = mList.Rows().GetViewData(row);
    const int column = mList.ColumnIdOf(displayColumn);
    if (!view || column < 0)
        return editor;
    if (view->CheckModifiable(column).Type() != 0) {
        view->CheckModifiable(-1).ShowMessage(5);
        return editor;
    }
    const unsigned id = static_cast<unsigned>(column);
    editor.text = WithoutDefaultMarks(view->GetColumnText(id));
    if (view->CanEditColumn(id)) {
        // With an editor open already only the text is handed back; kind stays None.
        if (!editorOpen)
            editor.kind = VSgbCellEditor::EditBox;
        return editor;
    }
    if (view->GetColumnValueList(id, editor.choices, true) && !editor.choices.empty())
        editor.kind = VSgbCellEditor::ChoiceList;
    return editor;
}

VSgbCellEditEnd VSgbExplListEditing::EndLabelEdit(int row, int displayColumn, const std::string* text)
{
    VSgbCellEditEnd end;
    const std::string entered = text ? TrimmedEntry(*text) : std::string();
    end.shownText = text ? entered : mEditStartText;
    VSgbViewDataRoot* view = row >= 0 && row < mList.Rows().RowCount() ? mList.Rows().GetViewData(row) : nullptr;
    if (!view)
        return end;
    // The merged update of the edit arrives when this ends; the cell's finished text is set after it.
    auto deferred = std::make_unique<VSgbDeferredViewUpdates>(view->GetDocument());
    view->GetDatabase().ClearChangeFlags();
    if (!text)
        return end;
    const int column = mList.ColumnIdOf(displayColumn);
    if (column < 0)
        return end;
    // Attribute columns follow the property and plug-in columns: with 5 and 2 of those, column 9
    // is attribute 2, while column 4 gives -3 and no attribute.
    const int index = column - view->GetPropertyColumnCount() - view->GetPlugInColumnCount();
    VSgbAttribute* attribute = index >= 0 ? view->GetAttribute(static_cast<unsigned>(index)) : nullptr;
    bool store = true;
    if (attribute && attribute->GetAttrDefAd() && entered == attribute->GetAttrDefAd()->GetDefaultValueText(false)) {
        const int answer = platform::ui::messageBox(VResString(34035).str(), {},
            platform::ui::MB_ICONQUESTION | platform::ui::MB_YESNO | gResetQuestionDefault);
        if (answer == platform::ui::IDYES) {
            if (attribute->GetAttrValAd())
                view->DeleteAttributeValue(*attribute->GetAttrDefAd(), nullptr);
            gResetQuestionDefault = platform::ui::MB_DEFBUTTON1;
            end.shownText = entered + "*";
            end.resetToDefault = true;
            store = false;
        } else {
            // "No" leaves store set, so the default's text is stored as a value of its own.
            gResetQuestionDefault = platform::ui::MB_DEFBUTTON2;
        }
    }
    if (store) {
        std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
        const VValidationResultSet result = view->SetColumnText(static_cast<unsigned>(column), entered, group.get());
        if (result.Type() >= 120) {
            // The group is dropped unfinished before the dialog opens.
            group.reset();
            result.ShowDialog(5);
            end.accepted = false;
            end.shownText = mEditStartText;
            return end;
        }
        FinishRootGroup(std::move(group));
    }
    VSgbUpdateHint hint(VSgbUpdateHint::Modified, view->GetData(), view->GetDatabase());
    mList.ApplyHintIncrementally(&hint, 11);
    deferred.reset();
    if (end.resetToDefault)
        mList.SetShownCellText(row, displayColumn, end.shownText);
    return end;
}

} // namespace editor
