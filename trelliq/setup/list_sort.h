// The sort policy of list models whose texts come from their field traits: rows ordered by the
// display text of one column, without regard to case. Header only.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "vork/base/exception.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/model.h"

namespace trelliq {

/// Sorts rows (row numbers of source, or of model without source) by the kind-5 text of the column
/// ascending or descending, keeping the order of equal texts; other modes and fewer than two rows
/// leave them. A row that maps to no element throws vork::InternalException "Virtual item not
/// supported" before anything moves.
template <class M>
void sortByDisplayText(
    const M& model, const vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    if ((mode != vork::ModelSortMode::Ascending && mode != vork::ModelSortMode::Descending)
        || rows.size() < 2)
        return;
    const vork::Model* from = source ? source : &model;
    std::vector<std::pair<std::int32_t, vork::String>> keyed;
    keyed.reserve(rows.size());
    for (std::int32_t row : rows) {
        vork::ModelIndex index = from->index(row, column);
        if (from != &model)
            index = from->mapToModel(index, &model);
        const auto* element = model.item(index);
        if (!element)
            throw vork::InternalException("Virtual item not supported");
        keyed.emplace_back(row, model.traits().text(*element, index, vork::RoleDisplay));
    }
    const bool descending = mode == vork::ModelSortMode::Descending;
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        const int c = a.second.CmpNoCase(b.second);
        return descending ? c > 0 : c < 0;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].first;
}

} // namespace trelliq
