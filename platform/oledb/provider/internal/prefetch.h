// Which parts of a record GetData's look-ahead brings into the cache for an accessor.
#pragma once

#include "platform/oledb/provider/columns.h"

#include <cstddef>
#include <span>
#include <vector>

namespace platform::oledb::detail {

/// The field offsets of the columns the bindings read, one per 64-byte line, ascending, always
/// starting with 0 (the record's first line). Ordinals outside the columns are skipped.
std::vector<std::size_t> prefetchOffsets(
    std::span<const DBBINDING> bindings, std::span<const ProviderColumn> columns);

} // namespace platform::oledb::detail
