// The headless collaborators of grids and proxies: sort modes and sort policies, editor close
// actions, the editor host and the editor alignment record.
#pragma once

#include <cstdint>
#include <vector>

namespace vork {

class Model;

/// 0 unsorted, 1 ascending, 2 descending.
enum class ModelSortMode : std::int32_t { Unsorted = 0, Ascending = 1, Descending = 2 };

/// Row map of a sort proxy: entry i is the source row shown at proxy row i.
using ModelRowMap = std::vector<std::int32_t>;

/// Sorting handed over by a sort proxy. Not owned by the proxy; must outlive it or be replaced.
class ModelSortPolicy
{
public:
    virtual ~ModelSortPolicy();
    /// Reorders rowMap (source row numbers of source) in place by column and mode.
    virtual void sort(Model* source, ModelRowMap& rowMap, int column, ModelSortMode mode) = 0;
};

/// How an open cell editor is closed.
enum class CloseEditorAction : std::int32_t { Cancel = 0, Commit = 1 };

/// A window that hosts one cell editor at a time.
class ModelEditorHost
{
public:
    virtual ~ModelEditorHost();
    virtual void endEdit(CloseEditorAction action) = 0;
};

/// Alignment codes: 0 left or top, 1 centre, 2 right or bottom.
struct EditorAlignment
{
    int horizontal = 0;
    int vertical = 0;
};

} // namespace vork
