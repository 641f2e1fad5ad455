#include "editor/nodesheets/node_sheet_install.h"

#include "editor/nodesheets/node_sheets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"

namespace editor {

void InstallNodeSheets()
{
    SetSheetOpener<VSgbViewControlUnit>(
        [](VSgbViewControlUnit& view, VSgbDoneCommands* handedIn, bool) { OpenControlUnitSheet(view, handedIn); });
    SetSheetOpener<VSgbViewEnvVar>(
        [](VSgbViewEnvVar& view, VSgbDoneCommands* handedIn, bool) { OpenEnvVarSheet(view, handedIn); });
    SetSheetOpener<VSgbViewNodeGroup>(
        [](VSgbViewNodeGroup& view, VSgbDoneCommands* handedIn, bool) { OpenNodeGroupSheet(view, handedIn); });
    SetSheetOpener<VSgbViewNode>([](VSgbViewNode& view, VSgbDoneCommands* handedIn, bool) { OpenNodeSheet(view, handedIn); });
}

void RemoveNodeSheets()
{
    SetSheetOpener<VSgbViewControlUnit>(nullptr);
    SetSheetOpener<VSgbViewEnvVar>(nullptr);
    SetSheetOpener<VSgbViewNodeGroup>(nullptr);
    SetSheetOpener<VSgbViewNode>(nullptr);
}

} // namespace editor
