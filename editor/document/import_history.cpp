// The copy history: identity set of the objects taken over, and the one-time bringing over of
// attribute definitions that the target database lacks.
#include "editor/document/import_history.h"

#include "editor/commands/assignment_command.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <vector>

namespace editor {
namespace {

/// A definition of the target with the source's columns: a create command, then an assignment of the
/// source's columns under the new key, both commands of the list.
VValidationResultSet CreateAttrDefLike(
    VSgbDatabaseDocument& target, const VAttrDefAd& source, VSgbDoneCommands& list)
{
    auto* create = new VSgbCreateAttrDefCommand(target);
    VValidationResultSet result;
    try {
        result = create->Do(false);
    } catch (...) {
        delete create;
        throw;
    }
    list.AddCommand(*create);
    VAttrDefAd* created = create->GetNewObject();
    if (result.Type() >= 120 || !created)
        return result;
    VAttrDefAd edited(*created);
    const VSgbKey key = edited.GetRow().dbId;
    const auto columnIndex = edited.GetRow().columnIndex;
    edited.GetRow() = source.GetRow();
    edited.GetRow().dbId = key;
    edited.GetRow().columnIndex = columnIndex;
    edited.RefreshEnumValueList();
    auto* assign = new VSgbAssignmentCommand<VAttrDefAd>(*created, edited, target, false);
    VValidationResultSet assigned;
    try {
        assigned = assign->Do(false);
    } catch (...) {
        delete assign;
        throw;
    }
    list.AddCommand(*assign);
    result.Append(assigned);
    return result;
}

} // namespace

VSgbDiffListViewImportHistory::~VSgbDiffListViewImportHistory() = default;

void VSgbDiffListViewImportHistory::AddObject(const VDataAdRoot& object)
{
    mImported.insert(&object);
}

bool VSgbDiffListViewImportHistory::ContainsObject(const VDataAdRoot& object) const
{
    return mImported.count(&object) != 0;
}

VValidationResultSet VSgbDiffListViewImportHistory::ImportMissingAttrDefs(
    VSgbDatabaseDocument& sourceDocument, VSgbDatabaseDocument& targetDocument, VSgbDoneCommands& doneCommands)
{
    VValidationResultSet result;
    if (!mExamineAttrDefs)
        return result;
    VSgbDatabase& target = targetDocument.GetDatabase();
    // The source is only read: its list keeps its order while the target grows.
    const std::vector<VAttrDefAd*> definitions(
        sourceDocument.GetDatabase().GetAttrDefList().begin(), sourceDocument.GetDatabase().GetAttrDefList().end());
    for (VAttrDefAd* definition : definitions) {
        if (target.FindAttrDef(definition->GetName()))
            continue;
        mExamineAttrDefs = false;
        const int answer = platform::ui::messageBox(VResString(34028).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        if (answer != platform::ui::IDYES)
            break;
        for (VAttrDefAd* candidate : definitions) {
            // A definition the target has by name stays as it is.
            if (ContainsObject(*candidate) || target.FindAttrDef(candidate->GetName()))
                continue;
            result.Append(CreateAttrDefLike(targetDocument, *candidate, doneCommands));
            AddObject(*candidate);
        }
    }
    mExamineAttrDefs = false;
    return result;
}

} // namespace editor
