// Setup check runs: the table of algorithms that serve the ten kinds, the scoped run of one
// algorithm, the groups and the ad hoc messages.
#include "trelliq/setup/setup_checks.h"

#include <array>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace {

// Finds the algorithm for a check kind in one process-wide table and runs it inside its own scope
// on the model. The group functions run their kinds one after another, so without an outer scope
// the model sweeps after each algorithm, not once per group. Ad hoc messages take the same begin
// and end path under an algorithm whose run does nothing.
std::array<SetupCheckProvider, 10>& providers()
{
    static std::array<SetupCheckProvider, 10> table {};
    return table;
}

std::size_t slotOf(SetupCheckKind kind)
{
    // The enum value is the table index, Predefined 0 to Alarms 9. The callers index with at(), so
    // a value outside the table throws std::out_of_range.
    return static_cast<std::size_t>(kind);
}

void runKinds(SetupCheckModel& model, std::initializer_list<SetupCheckKind> kinds)
{
    for (SetupCheckKind kind : kinds)
        runCheck(model, kind);
}

// Each call counts as a new run of the ad hoc algorithm. A message from run 1 that is not
// persistent would be swept when run 2 ends, which is why both callers post persistent ones.
template <class Add> void reportAdhoc(SetupCheckModel& model, Add&& add)
{
    SetupCheckAlgorithm& adhoc = model.algorithm<SetupCheckAlgorithmAdhoc>();
    model.beginUpdate(adhoc);
    try {
        add();
    } catch (...) {
        try {
            model.endUpdate(adhoc);
        } catch (...) {
            // the first failure is the one reported
        }
        throw;
    }
    model.endUpdate(adhoc);
}

} // namespace

SetupCheckProvider provideSetupCheck(SetupCheckKind kind, SetupCheckProvider provider)
{
    SetupCheckProvider& slot = providers().at(slotOf(kind));
    const SetupCheckProvider previous = slot;
    slot = provider;
    return previous;
}

SetupCheckProvider setupCheckProvider(SetupCheckKind kind)
{
    return providers().at(slotOf(kind));
}

void runCheck(SetupCheckModel& model, SetupCheckAlgorithm& algorithm)
{
    model.beginUpdate(algorithm);
    try {
        algorithm.run();
    } catch (...) {
        try {
            // Ending the scope can still sweep: messages of earlier runs that this run had not
            // repeated before it threw are removed unless persistent.
            model.endUpdate(algorithm);
        } catch (...) {
            // the run's own failure is the one reported
        }
        throw;
    }
    model.endUpdate(algorithm);
}

void runCheck(SetupCheckModel& model, SetupCheckKind kind)
{
    if (SetupCheckProvider provider = setupCheckProvider(kind))
        runCheck(model, provider(model));
}

void runStartupChecks(SetupCheckModel& model)
{
    runKinds(model, { SetupCheckKind::Predefined, SetupCheckKind::Logging });
    runAllChecks(model);
}

void runOrphanChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::Orphaned);
    runAllChecks(model);
}

void runGaugeChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::Gauges);
}

// Despite the name, Predefined, Logging, Orphaned and Gauges are not included; callers that need
// them run them separately.
void runAllChecks(SetupCheckModel& model)
{
    runKinds(model,
        { SetupCheckKind::References, SetupCheckKind::Events, SetupCheckKind::Monitor, SetupCheckKind::Units,
            SetupCheckKind::Alarms, SetupCheckKind::Can });
}

void runStandardAndGaugeChecks(SetupCheckModel& model)
{
    runAllChecks(model);
    runGaugeChecks(model);
}

bool anySetupCheckProvided()
{
    for (SetupCheckProvider provider : providers())
        if (provider)
            return true;
    return false;
}

void runReferenceChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::References);
}

void runAlarmChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::Alarms);
}

void runUnitChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::Units);
}

void runMonitorChecks(SetupCheckModel& model)
{
    runCheck(model, SetupCheckKind::Monitor);
}

void runEditChecks(SetupCheckModel& model)
{
    const auto group = [&] {
        runKinds(model,
            { SetupCheckKind::References, SetupCheckKind::Alarms, SetupCheckKind::Gauges,
                SetupCheckKind::Monitor });
    };
    if (Setup* setup = model.setup()) {
        // The scope object has to live until group() returns, so that the repairs of all four
        // checks fall into it.
        SetupUndoScope scope(*setup, SetupUndoScope::Immediate);
        group();
    } else {
        group();
    }
}

void reportSetupCheckInfo(SetupCheckModel& model, const vork::String& text, SetupItemPtr item)
{
    reportAdhoc(model, [&] { model.addInfo(text, std::move(item)); });
}

void reportSetupCheckError(SetupCheckModel& model, const vork::String& text, SetupItemPtr item)
{
    reportAdhoc(model, [&] { model.addError(text, std::move(item), true); });
}

void SetupCheckModel::recheck()
{
    // Clearing first also removes persistent messages, which no sweep would take. Ad hoc messages
    // do not come back from the checks that follow.
    clear();
    runEditChecks(*this);
}
