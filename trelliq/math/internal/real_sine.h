// zdm::detail::sineOfReals: std::sin over an array, many values at a time, bit for bit what
// std::sin gives for each value.
#pragma once

#include <cstddef>

namespace zdm::detail {

/// out[i] = std::sin(in[i]) for i < n; in and out may be the same array.
void sineOfReals(const double* in, double* out, std::size_t n);

} // namespace zdm::detail
