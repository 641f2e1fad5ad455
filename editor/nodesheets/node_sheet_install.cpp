/*
 * Connects ten view classes to the functions that open their property sheets, so a view can have
 * its sheet shown without knowing the sheet classes. Installing registers one small lambda per
 * view type with SetSheetOpener, and removing registers null for the same ten types. The two lists
 * have to stay in step: a type added to one belongs in the other as well.
 */
#include "editor/nodesheets/node_sheet_install.h"

#include "editor/nodesheets/node_sheets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"

namespace editor {

// The registration is keyed by the view's type, so the template argument and the lambda's first
// parameter have to name the same class.
void InstallNodeSheets()
{
    // The four object sheets pass the caller's command list on to the sheet; the lambda drops the
    // flag in the third argument.
    SetSheetOpener<VSgbViewControlUnit>(
        [](VSgbViewControlUnit& view, VSgbDoneCommands* handedIn, bool) { OpenControlUnitSheet(view, handedIn); });
    SetSheetOpener<VSgbViewEnvVar>(
        [](VSgbViewEnvVar& view, VSgbDoneCommands* handedIn, bool) { OpenEnvVarSheet(view, handedIn); });
    SetSheetOpener<VSgbViewNodeGroup>(
        [](VSgbViewNodeGroup& view, VSgbDoneCommands* handedIn, bool) { OpenNodeGroupSheet(view, handedIn); });
    SetSheetOpener<VSgbViewNode>([](VSgbViewNode& view, VSgbDoneCommands* handedIn, bool) { OpenNodeSheet(view, handedIn); });
    // The relation rows: their own sheets rather than their member's.
    SetSheetOpener<VSgbViewControlUnitEnvVar>(
        [](VSgbViewControlUnitEnvVar& view, VSgbDoneCommands*, bool) { OpenControlUnitEnvVarSheet(view); });
    // Relation sheets take no command list from outside, so the list handed in is dropped here
    // too.
    SetSheetOpener<VSgbViewControlUnitNode>(
        [](VSgbViewControlUnitNode& view, VSgbDoneCommands*, bool) { OpenControlUnitNodeSheet(view); });
    SetSheetOpener<VSgbViewNodeRxSig>(
        [](VSgbViewNodeRxSig& view, VSgbDoneCommands*, bool) { OpenNodeRxSigSheet(view); });
    SetSheetOpener<VSgbViewNodeTxSig>(
        [](VSgbViewNodeTxSig& view, VSgbDoneCommands*, bool) { OpenNodeTxSigSheet(view); });
    SetSheetOpener<VSgbViewNodeRxSignal>(
        [](VSgbViewNodeRxSignal& view, VSgbDoneCommands*, bool) { OpenNodeRxSignalSheet(view); });
    SetSheetOpener<VSgbViewNodeTxMsg>(
        [](VSgbViewNodeTxMsg& view, VSgbDoneCommands*, bool) { OpenNodeTxMsgSheet(view); });
}

void RemoveNodeSheets()
{
    SetSheetOpener<VSgbViewControlUnit>(nullptr);
    SetSheetOpener<VSgbViewEnvVar>(nullptr);
    SetSheetOpener<VSgbViewNodeGroup>(nullptr);
    SetSheetOpener<VSgbViewNode>(nullptr);
    SetSheetOpener<VSgbViewControlUnitEnvVar>(nullptr);
    SetSheetOpener<VSgbViewControlUnitNode>(nullptr);
    SetSheetOpener<VSgbViewNodeRxSig>(nullptr);
    SetSheetOpener<VSgbViewNodeTxSig>(nullptr);
    SetSheetOpener<VSgbViewNodeRxSignal>(nullptr);
    SetSheetOpener<VSgbViewNodeTxMsg>(nullptr);
}

} // namespace editor
