// The comparison records the views ask for: the record of a pair of views of one kind, with both
// views' objects as its sides.
#pragma once

#include <memory>

namespace editor {

class VSgbDiffDataRoot;
class VSgbViewDataRoot;

/// The record kind of a view's object (an object type or a VSgbDiffKind); -1 for a view that has none.
int DiffKindOfView(const VSgbViewDataRoot& view);
/// The record of two views of one kind, first as side 0, both sides read and not yet compared; null
/// when the kinds differ or have no record.
std::unique_ptr<VSgbDiffDataRoot> CreateViewPairRecord(VSgbViewDataRoot& first, VSgbViewDataRoot& second);
/// Makes the views' CreateDiffData answer these records.
void InstallViewDiffRecords();

} // namespace editor
