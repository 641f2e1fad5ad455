// The Start command of the timing analysis without its windows: the options' checks, the scenario set
// from the selection, the worst-case run with its optimistic comparison, and what is to be shown.
#pragma once

#include "editor/busload/busload_computation.h"
#include "editor/scenarios/scenario_set.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {

class CDataExchange;
class VSgbDatabase;
class VSgbScenarioManager;

/// Control ids of the options dialog's fields.
enum VBusloadOptionControl : int {
    kIdcBaudRate = 1318,
    kIdcSenderDelay = 1319,
    kIdcReceiverDelay = 1320,
    kIdcNmCycleTime = 1322,
    kIdcDefCycleTime = 1327,
};

/// Loads the fields into the controls or reads and checks them: baud rate 1000 to 10000000, the
/// delays 1 to 5000 µs, the two cycle times 1 to 10000 ms. A value out of range shows the framework's
/// range message and throws VDataExchangeFailure; the options keep what was read before.
void ExchangeBusloadOptions(CDataExchange* pDX, VBusloadOptions& options);

/// The program's remembered scenario selection: names, bound to the database it was made for. For
/// another database it starts again with the four built-in names.
std::set<std::string>& RememberedScenarioNames(const VSgbDatabase* database);

/// What the Start command shows after a run.
enum class VBusloadShow {
    kResults, ///< the results dialog
    kStatusThenResults, ///< the status, then the results dialog (load at or above 100 %)
    kStatusThenList, ///< the status, then the message list when there are results
    kList, ///< the message list when there are results (steps declined)
    kFailure, ///< "Initialization failed for the following reasons:\n" and the status
};

struct VBusloadStartOutcome
{
    int code = 0;
    std::string status;
    std::unique_ptr<VBusloadComputation> computation;
    std::vector<VBusloadMessageResult> results;
    VBusloadShow show = VBusloadShow::kResults;
};

/// Runs the analysis as Start does: worst case with a step limit of 1000000, then, when the estimated
/// optimistic load is above the simulated one, a separate run without stuffing whose load becomes the
/// optimistic load.
VBusloadStartOutcome RunBusloadStart(VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle,
    const VBusloadOptions& options, const VSgbScenarioSet& scenarios);

/// The baud rate a run starts with: the network's when it lies within the allowed 1000 to 10000000
/// bit/s, else the remembered one.
std::uint32_t BusloadStartBaudRate(const VNetworkAd& network, std::uint32_t remembered);

/// The status text the failure case shows.
std::string BusloadFailureText(const std::string& status);

} // namespace editor
