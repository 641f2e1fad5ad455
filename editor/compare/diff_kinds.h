// The comparison records of every object kind and the start of a comparison.
#pragma once

#include "editor/compare/diff_record.h"

#include <memory>

namespace editor {

class VSgbDatabase;
class VSgbDatabaseDocument;

/// A new record of the kind (an object type, or a VSgbDiffKind), without sides; null for a kind that
/// is not compared. database is the one of the side that asks (the database record lists environment
/// variables only when that database has them or the program-wide switch is on).
std::unique_ptr<VSgbDiffDataRoot> CreateDiffRecord(int kind, VSgbDatabase& database);

/// The record of two sides (data 0 the edited document, data 1 the reference; reference may be
/// null for a one-sided record), rebuilt and compared through the context.
std::unique_ptr<VSgbDiffDataRoot> CreateComparison(
    std::unique_ptr<VSgbDiffSide> data0, std::unique_ptr<VSgbDiffSide> data1, VSgbDiffContext& context);
/// The comparison of two whole databases.
std::unique_ptr<VSgbDiffDataRoot> CompareDatabases(
    VSgbDatabaseDocument& database, VSgbDatabaseDocument& reference, VSgbDiffContext& context);

} // namespace editor
