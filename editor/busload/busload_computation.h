// One timing analysis of a CAN network: the network's nodes, stations and message copies, frame
// lengths and the estimated loads, the bus simulation over the considered period, and what it found.
#pragma once

#include "editor/busload/busload_model.h"
#include "editor/busload/busload_result.h"
#include "editor/charts/histogram_chart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class VNetworkAd;
class VVehicleAd;
class VSgbDatabase;
struct VSgbScenarioSet;
struct BusSimMessageSet;

/// The simulation kernel's messages of a prepared input, as Evaluate runs them.
void BusloadKernelInput(const VBusloadSimInput& input, BusSimMessageSet& set);

/// Prepare's result codes.
enum VBusloadPrepareCode : int {
    kBusloadReady = 0,
    kBusloadProtocolNotSupported = 1,
    kBusloadNoMessages = 2,
    kBusloadOverload = 4,
    kBusloadStepsDeclined = 5,
    kBusloadAddressProblem = 6,
    kBusloadSetRefused = 7, // the simulation refused the prepared set (its reason in the status)
};

class VBusloadComputation
{
public:
    /// network may be null for a run prepared from a model (PrepareModel).
    VBusloadComputation(VNetworkAd* network, VVehicleAd* vehicle);

    /// Reads the network from the database, builds the simulation input and estimates the loads.
    /// Messages for the user go to status (emptied first for codes 2, 4 and 6); results receives the
    /// excluded results, then one per simulation record. scenarios may be null.
    int Prepare(VSgbDatabase& database, const VBusloadOptions& options, bool worstCaseStuffing, std::string& status,
        std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input, const VSgbScenarioSet* scenarios);
    /// Prepare's steps after the messages were collected into the model.
    int PrepareModel(VBusloadNetworkModel& model, const VBusloadOptions& options, bool worstCaseStuffing,
        std::string& status, std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input);
    /// Runs the simulation and fills the charts, the measured load and the results' sendings; 0, or
    /// kBusloadSetRefused with the reason added to status when the simulation refuses the input.
    int Evaluate(const VBusloadOptions& options, std::string& status, std::vector<VBusloadMessageResult>& results,
        VBusloadSimInput& input);

    static void BuildSimulationInput(VBusloadNetworkModel& model, const VBusloadOptions& options,
        bool worstCaseStuffing, std::vector<VBusloadMessageResult>& results, VBusloadSimInput& input);

    VNetworkAd* GetNetwork() const { return mNetwork; }
    VVehicleAd* GetVehicle() const { return mVehicle; }

    double mBusload = 0; ///< worst case after Prepare, measured after Evaluate
    double mOptimisticBusload = 0;
    VHistogramChart mIdlePhases;
    VHistogramChart mBusyPhases;
    VHistogramChart mRelativeLatencies;
    VHistogramChart mPriorityInversions;
    double mHyperPeriod = 0; ///< s
    double mConsideredPeriod = 0; ///< s
    /// Whether Evaluate ran the simulation: the phases, the considered period and the inversions
    /// are measured only then (not after an overload, for one).
    bool mSimulated = false;
    std::uint32_t mStepLimit = 0xFFFFFFFFu;

private:
    int CollectMessages(VSgbDatabase& database, std::string& status, std::vector<VBusloadMessageResult>& results,
        const VSgbScenarioSet* scenarios, VBusloadNetworkModel& model);

    VNetworkAd* mNetwork;
    VVehicleAd* mVehicle;
};

} // namespace editor
