// Allocation helpers for records that have no creator of their own.
#pragma once

#include "zorov/core/records.h"

namespace zorov_core {

/// A zero-filled attribute value of the definition, or null (error 24 recorded).
attr* createAttr(attr_def* def);
/// A filter category reference, or null (error 24 recorded).
c* createCategoryRef(cat* category);
/// Records error 24 as the last error detail.
void recordOutOfMemory();

} // namespace zorov_core
