/*
 * Registers one opener per view class, each a lambda that passes the view and the handed-in
 * commands to the sheet's open function and drops the third argument.
 */
#include "editor/sheets/definition_sheet_install.h"

#include "editor/sheets/attr_def_sheet.h"
#include "editor/sheets/value_table_sheet.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/value_table_views.h"

namespace editor {

void InstallDefinitionSheets()
{
    // Neither sheet has a view-only form: both open as they would for Edit.
    SetSheetOpener<VSgbViewAttrDef>(
        [](VSgbViewAttrDef& view, VSgbDoneCommands* handedIn, bool) { OpenAttrDefSheet(view, handedIn); });
    SetSheetOpener<VSgbViewValueTable>(
        [](VSgbViewValueTable& view, VSgbDoneCommands* handedIn, bool) { OpenValueTableSheet(view, handedIn); });
}

void RemoveDefinitionSheets()
{
    // Null replaces the lambda set for the same class, so both functions must cover the same
    // classes.
    SetSheetOpener<VSgbViewAttrDef>(nullptr);
    SetSheetOpener<VSgbViewValueTable>(nullptr);
}

} // namespace editor
