// The runs of the setup checks: the ten check kinds, which algorithm serves each, the groups the
// setup document and the check views run, and the messages posted outside any check.
#pragma once

#include "trelliq/setup/setup_check_model.h"

/// The ten checks, in the order of their classes.
enum class SetupCheckKind : int {
    Predefined,
    Logging,
    Orphaned,
    References,
    Events,
    Can,
    Gauges,
    Monitor,
    Units,
    Alarms,
};

/// Gets or makes the check model's instance of the algorithm that serves a kind.
using SetupCheckProvider = SetupCheckAlgorithm& (*)(SetupCheckModel& model);

/// The provider of an algorithm class (the model keeps one instance per class).
template <class A> SetupCheckAlgorithm& setupCheckInstance(SetupCheckModel& model)
{
    return model.algorithm<A>();
}

/// Sets the algorithm that serves a kind, process-wide; null withdraws it. Returns the one before.
/// A kind that no algorithm serves is left out of every run.
SetupCheckProvider provideSetupCheck(SetupCheckKind kind, SetupCheckProvider provider);
SetupCheckProvider setupCheckProvider(SetupCheckKind kind);

/// One run in the algorithm's own scope (beginUpdate, run, endUpdate). When run throws, the scope is
/// ended and the exception goes on; a failure to end the scope then is dropped.
void runCheck(SetupCheckModel& model, SetupCheckAlgorithm& algorithm);
/// The run of the kind's algorithm; nothing when none serves it.
void runCheck(SetupCheckModel& model, SetupCheckKind kind);

/// The groups. An exception stops its group and goes to the caller.
/// Predefined, Logging, then runAllChecks.
void runStartupChecks(SetupCheckModel& model);
/// Orphaned, then runAllChecks.
void runOrphanChecks(SetupCheckModel& model);
void runGaugeChecks(SetupCheckModel& model);
/// References, Events, Monitor, Units, Alarms, Can.
void runAllChecks(SetupCheckModel& model);
/// runAllChecks, then Gauges (after a changed batch of edits).
void runStandardAndGaugeChecks(SetupCheckModel& model);
/// Whether any kind is served at all.
bool anySetupCheckProvided();
void runReferenceChecks(SetupCheckModel& model);
void runAlarmChecks(SetupCheckModel& model);
void runUnitChecks(SetupCheckModel& model);
void runMonitorChecks(SetupCheckModel& model);
/// References, Alarms, Gauges, Monitor, as one undo step of the model's setup.
void runEditChecks(SetupCheckModel& model);

/// An Info (always sticky) or a sticky Error about the item, under the ad hoc algorithm's own scope.
void reportSetupCheckInfo(SetupCheckModel& model, const vork::String& text, SetupItemPtr item);
void reportSetupCheckError(SetupCheckModel& model, const vork::String& text, SetupItemPtr item);
