// The built-in units catalogue: every quantity of measure the program knows, with its units.
#pragma once

#include "trelliq/setup/units.h"

/// A fresh read-only copy of the whole catalogue, quantities and units in catalogue order. The
/// catalogue itself is filled on first use (names translated then) and never changed. Any thread.
vork::RefCountedGuardedPtr<ConstUnitQuantityModel> getBuiltInUnits();
