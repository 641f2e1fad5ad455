// The Start command's run, headless.
#include "editor/busload/busload_run.h"

#include "editor/adapters/network_ad.h"
#include "editor/data/database.h"
#include "editor/scenarios/scenario_set.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "mfc/data_exchange.h"

#include <string>

namespace editor {

namespace {

// Runs the timing analysis as the Start command does, without windows: it checks the option
// fields, keeps the scenario selection for a database, runs the worst case with its optimistic
// comparison, and turns the result code into what to show. Fields are read as doubles so that
// fractions can be caught: 1.5 cut to 1 would pass a range of 1 to 5000, so a fraction is checked
// again as minValue - 1, which is bound to fail.
void exchangeRanged(CDataExchange* pDX, int id, std::uint32_t& value, long minValue, long maxValue)
{
    double number = value;
    pDX->PrepareEditCtrl(id);
    DDX_Text(pDX, id, number);
    if (pDX->m_bSaveAndValidate) {
        DDV_MinMaxLong(pDX, static_cast<long>(number), minValue, maxValue);
        if (number != static_cast<double>(static_cast<long>(number)))
            DDV_MinMaxLong(pDX, minValue - 1, minValue, maxValue);
        value = static_cast<std::uint32_t>(number);
    }
}

// The database the remembered selection belongs to, by serial: a later one at the same address
// starts afresh.
std::uint64_t gRememberedFor = 0;

} // namespace

void ExchangeBusloadOptions(CDataExchange* pDX, VBusloadOptions& options)
{
    // The fields go into a copy that is assigned only after the last one has passed. A failed
    // check throws, so options is left without a mixture of old and new values.
    VBusloadOptions read = options;
    exchangeRanged(pDX, kIdcBaudRate, read.mBaudRate, 1000, 10000000);
    exchangeRanged(pDX, kIdcSenderDelay, read.mSenderDelay, 1, 5000);
    exchangeRanged(pDX, kIdcReceiverDelay, read.mReceiverDelay, 1, 5000);
    exchangeRanged(pDX, kIdcNmCycleTime, read.mNMCycleTime, 1, 10000);
    exchangeRanged(pDX, kIdcDefCycleTime, read.mDefCycleTime, 1, 10000);
    options = read;
}

std::set<std::string>& RememberedScenarioNames(const VSgbDatabase* database)
{
    static std::set<std::string> names;
    const std::uint64_t serial = database ? database->Serial() : 0;
    // Serial 0 stands for no database, and then the selection starts afresh on each call. The set
    // is one static object, so references handed out earlier see the reset as well.
    if (gRememberedFor == 0 || gRememberedFor != serial) {
        gRememberedFor = serial;
        names.clear();
        for (int i = 0; i < 4; ++i)
            names.insert(GetBuiltInScenarioName(i));
    }
    return names;
}

std::uint32_t BusloadStartBaudRate(const VNetworkAd& network, std::uint32_t remembered)
{
    const int rate = network.GetBaudrate();
    // Compared while still signed: a negative rate would turn into a large number if it were cast
    // first.
    return rate >= 1000 && rate <= 10000000 ? static_cast<std::uint32_t>(rate) : remembered;
}

std::string BusloadFailureText(const std::string& status) { return VResString(36971).str() + status; }

VBusloadStartOutcome RunBusloadStart(VSgbDatabase& database, VNetworkAd& network, VVehicleAd* vehicle,
    const VBusloadOptions& options, const VSgbScenarioSet& scenarios)
{
    VBusloadStartOutcome outcome;
    outcome.computation = std::make_unique<VBusloadComputation>(&network, vehicle);
    VBusloadComputation& results = *outcome.computation;
    results.mStepLimit = 1000000;
    {
        // The block ends the life of the simulation input before the optimistic run builds its
        // own.
        VBusloadSimInput input;
        outcome.code = results.Prepare(database, options, true, outcome.status, outcome.results, input, &scenarios);
        if (outcome.code == 0)
            outcome.code = results.Evaluate(options, outcome.status, outcome.results, input);
    }
    // Happens when the bus carried less than the estimate counted, for instance with a slow
    // sender. The second run has its own status and results, so the outcome keeps those of the
    // worst case and takes over only the load.
    if (outcome.code == 0 && results.mOptimisticBusload > results.mBusload) {
        VBusloadComputation optimistic(&network, vehicle);
        std::string status;
        std::vector<VBusloadMessageResult> optimisticResults;
        VBusloadSimInput input;
        if (optimistic.Prepare(database, options, false, status, optimisticResults, input, &scenarios) == 0) {
            optimistic.Evaluate(options, status, optimisticResults, input);
            SgbAssert(optimistic.mBusload < results.mBusload, "optimisticResults.mBusload < results.mBusload",
                "Dialogs\\SgbBusLoadDialogs", __LINE__);
            results.mOptimisticBusload = optimistic.mBusload;
        }
    }
    switch (outcome.code) {
    case kBusloadReady:
        outcome.show = VBusloadShow::kResults;
        break;
    case kBusloadOverload:
        outcome.show = VBusloadShow::kStatusThenResults;
        break;
    case kBusloadNoMessages:
        outcome.show = VBusloadShow::kStatusThenList;
        break;
    case kBusloadStepsDeclined:
        outcome.show = VBusloadShow::kList;
        break;
    // Takes in the remaining codes, such as an unsupported protocol or an address problem.
    default:
        outcome.show = VBusloadShow::kFailure;
        break;
    }
    return outcome;
}

} // namespace editor
