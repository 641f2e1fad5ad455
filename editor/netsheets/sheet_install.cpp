/*
 * Ties each view class to the function that opens its sheet, so that the view side needs no window
 * code. SetSheetOpener is keyed by its template argument, the view class, and takes a lambda that
 * drops the arguments its sheet has no use for. Installing and removing cover the same nine
 * classes, so a class added to one function belongs in the other too.
 */
#include "editor/netsheets/sheet_install.h"

#include "editor/netsheets/group_sheets.h"
#include "editor/netsheets/network_sheet.h"
#include "editor/netsheets/vehicle_sheet.h"
#include "editor/netsheets/virtual_signal_sheets.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/virt_signal_views.h"

namespace editor {

void InstallNetworkSheets()
{
    // Only the editing sheet receives the handed-in command list; with viewOnly set the view goes
    // to ShowNetworkSheet alone and handedIn is dropped.
    SetSheetOpener<VSgbViewNetwork>([](VSgbViewNetwork& view, VSgbDoneCommands* handedIn, bool viewOnly) {
        viewOnly ? ShowNetworkSheet(view) : OpenNetworkSheet(view, handedIn);
    });
    // The command list and the flag stay unnamed here: they are present only because every opener
    // is called with the same three arguments.
    SetSheetOpener<VSgbViewNetworkNode>(
        [](VSgbViewNetworkNode& view, VSgbDoneCommands*, bool) { OpenNetworkNodeSheet(view); });
    SetSheetOpener<VSgbViewVehicle>([](VSgbViewVehicle& view, VSgbDoneCommands* handedIn, bool viewOnly) {
        viewOnly ? ShowVehicleSheet(view) : OpenVehicleSheet(view, handedIn);
    });
    SetSheetOpener<VSgbViewVehicleNetwork>(
        [](VSgbViewVehicleNetwork& view, VSgbDoneCommands*, bool) { OpenVehicleNetworkSheet(view); });
    SetSheetOpener<VSgbViewVehicleControlUnit>(
        [](VSgbViewVehicleControlUnit& view, VSgbDoneCommands*, bool) { OpenVehicleControlUnitSheet(view); });
    SetSheetOpener<VSgbViewMessageSignalGroup>(
        [](VSgbViewMessageSignalGroup& view, VSgbDoneCommands* handedIn, bool) { OpenMessageSignalGroupSheet(view, handedIn); });
    SetSheetOpener<VSgbViewSignalGroupSignalGroup>([](VSgbViewSignalGroupSignalGroup& view, VSgbDoneCommands* handedIn,
                                                       bool) { OpenSignalGroupSignalGroupSheet(view, handedIn); });
    SetSheetOpener<VSgbViewVirtMessageSignal>(
        [](VSgbViewVirtMessageSignal& view, VSgbDoneCommands*, bool) { OpenVirtMessageSignalSheet(view); });
    SetSheetOpener<VSgbViewVirtNodeRxSignal>(
        [](VSgbViewVirtNodeRxSignal& view, VSgbDoneCommands*, bool) { OpenVirtNodeRxSignalSheet(view); });
}

void RemoveNetworkSheets()
{
    // A null opener takes the place of the lambda, one call per class, since the template argument
    // is what selects the entry.
    SetSheetOpener<VSgbViewNetwork>(nullptr);
    SetSheetOpener<VSgbViewNetworkNode>(nullptr);
    SetSheetOpener<VSgbViewVehicle>(nullptr);
    SetSheetOpener<VSgbViewVehicleNetwork>(nullptr);
    SetSheetOpener<VSgbViewVehicleControlUnit>(nullptr);
    SetSheetOpener<VSgbViewMessageSignalGroup>(nullptr);
    SetSheetOpener<VSgbViewSignalGroupSignalGroup>(nullptr);
    SetSheetOpener<VSgbViewVirtMessageSignal>(nullptr);
    SetSheetOpener<VSgbViewVirtNodeRxSignal>(nullptr);
}

} // namespace editor
