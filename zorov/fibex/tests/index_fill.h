// Test fill of the cluster index: the tests and the fuzz target fill the maps from the document, so
// that the element readers run on the elements of the selected cluster.
#pragma once

#include "zorov/fibex/internal/cluster_index.h"

namespace fibextest {

/// Fills every map of the index from the document below the cluster node (nothing for a null one).
void FillIndex(VFibexClusterIndex& index, Fibex::XmlNode* cluster);

/// Makes every index of its lifetime fill itself with FillIndex.
class ScopedIndexFill
{
public:
    ScopedIndexFill() { VFibexClusterIndex::SetTestFill(FillIndex); }
    ~ScopedIndexFill() { VFibexClusterIndex::SetTestFill(nullptr); }
    ScopedIndexFill(const ScopedIndexFill&) = delete;
    ScopedIndexFill& operator=(const ScopedIndexFill&) = delete;
};

} // namespace fibextest
