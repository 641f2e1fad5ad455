// A sort policy made of two row comparisons, one per sort direction.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "vork/model/grid_interfaces.h"

namespace vork {

/// Each comparison takes (column, source row a, source row b) and answers whether a goes first; the
/// first serves ascending order, the second descending. Any other mode leaves the rows as they are.
/// The sort is not stable.
class ModelSortPolicyGeneric : public ModelSortPolicy
{
public:
    using Less = std::function<bool(int column, int a, int b)>;
    ModelSortPolicyGeneric(Less ascending, Less descending)
        : ascending_(std::move(ascending)), descending_(std::move(descending))
    {
    }
    void sort(Model*, ModelRowMap& rowMap, int column, ModelSortMode mode) override
    {
        const Less* less = mode == ModelSortMode::Ascending ? &ascending_
            : mode == ModelSortMode::Descending             ? &descending_
                                                            : nullptr;
        if (less && *less)
            std::sort(rowMap.begin(), rowMap.end(), [&](int a, int b) { return (*less)(column, a, b); });
    }

private:
    Less ascending_;
    Less descending_;
};

} // namespace vork
