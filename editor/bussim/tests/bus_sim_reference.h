// The earlier, scan-based bus simulation kernel, kept for the tests to compare against.
#pragma once

#include "editor/bussim/bus_sim.h"

namespace editor::busref {

/// Runs one simulation with the scan-based kernel: the same records, counters, timeline and lists as
/// BusSimRun (without the elapsed time).
void ReferenceBusSimRun(const BusSimMessageSet& set, BusSimResult& result);

} // namespace editor::busref
