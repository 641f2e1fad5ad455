// n-dimensional tables of doubles evaluated with linear interpolation along every axis, for the
// lookup-table queries of math expressions.
#pragma once

#include <cstdint>

#include "trelliq/logdata/sample_block.h"

namespace zdm {

class LookupTable
{
public:
    struct Location
    {
        std::uint64_t index = 0;
        double fraction = 0.0; ///< from 0 at points[index] towards 1 at points[index + 1]
    };

    struct Axis
    {
        PlainArray<double> points;
        std::uint8_t ascending = 0;
        std::uint8_t descending = 0;

        /// Where x lies: clamped at the ends of a flagged axis, found by scanning the point pairs
        /// otherwise; {0, 0} for fewer than 2 points, NaN or no matching pair.
        Location locate(double x) const;
    };

    /// Kept by the caller between evaluations, so that evaluating allocates nothing once grown.
    struct Scratch
    {
        PlainArray<Location> cells;
        PlainArray<std::uint64_t> indices;
        /// Beyond the capacity a new array of exactly n replaces the old one; the length becomes n.
        void resizeCells(std::size_t n) { cells.resize(n); }
    };

    /// Axis 0 first.
    PlainArray<Axis> axes;
    /// The cells with axis 0 varying fastest.
    PlainArray<double> values;

    /// The value at n inputs (1 <= n <= number of axes), one per axis in order.
    double evaluate(const double* inputs, std::size_t n, Scratch& scratch) const;
    /// The cell at the flat index of the first n indices; 0.0 past the value count.
    double valueAt(const std::uint64_t* indices, std::size_t n) const;
    /// Sum of indices[k] times the point counts of the axes before k.
    std::uint64_t flatIndex(const std::uint64_t* indices, std::size_t n) const;

private:
    double interpolate(std::size_t dimension, std::size_t n, Scratch& scratch) const;
};

} // namespace zdm
