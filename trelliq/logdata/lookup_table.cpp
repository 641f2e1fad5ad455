// Locating inputs on table axes and interpolating over all dimensions.
#include "trelliq/logdata/lookup_table.h"

#include <algorithm>
#include <cmath>

namespace zdm {

LookupTable::Location LookupTable::Axis::locate(double x) const
{
    const std::size_t c = points.size();
    if (c < 2)
        return {};
    const double* p = points.data();
    if (ascending) {
        if (x >= p[c - 1])
            return { c - 1, 0.0 };
        if (x < p[0])
            return {};
    }
    if (descending) {
        if (x > p[0])
            return {};
        if (x < p[c - 1])
            return { c - 1, 0.0 };
    }
    for (std::size_t j = 1; j < c; ++j) {
        const double a = p[j - 1];
        const double b = p[j];
        if (ascending && a <= x && x < b && a != b)
            return { j - 1, (x - a) / (b - a) };
        if (!ascending && descending && b <= x && x < a && a != b)
            return { j - 1, 1.0 - (x - b) / (a - b) };
    }
    return {};
}

std::uint64_t LookupTable::flatIndex(const std::uint64_t* indices, std::size_t n) const
{
    std::uint64_t flat = 0;
    std::uint64_t stride = 1;
    for (std::size_t k = 0; k < n; ++k) {
        flat += indices[k] * stride;
        stride *= k < axes.size() ? axes[k].points.size() : 1;
    }
    return flat;
}

double LookupTable::valueAt(const std::uint64_t* indices, std::size_t n) const
{
    const std::uint64_t flat = flatIndex(indices, n);
    return flat < values.size() ? values[flat] : 0.0;
}

double LookupTable::interpolate(std::size_t d, std::size_t n, Scratch& scratch) const
{
    const Location cell = scratch.cells[d];
    const std::uint64_t last = axes[d].points.empty() ? 0 : axes[d].points.size() - 1;
    const std::uint64_t low = std::min<std::uint64_t>(cell.index, last);
    const std::uint64_t high = std::min<std::uint64_t>(cell.index + 1, last);
    double lo;
    double hi;
    scratch.indices[d] = low;
    lo = d > 0 ? interpolate(d - 1, n, scratch) : valueAt(scratch.indices.data(), n);
    scratch.indices[d] = high;
    hi = d > 0 ? interpolate(d - 1, n, scratch) : valueAt(scratch.indices.data(), n);
    return (hi - lo) * cell.fraction + lo;
}

double LookupTable::evaluate(const double* inputs, std::size_t n, Scratch& scratch) const
{
    if (n == 0 || n > axes.size())
        return 0.0;
    scratch.resizeCells(n);
    scratch.indices.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        scratch.cells[k] = axes[k].locate(inputs[k]);
    return interpolate(n - 1, n, scratch);
}

} // namespace zdm
