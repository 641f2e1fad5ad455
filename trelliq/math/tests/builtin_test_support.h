// Helpers of the built-in function tests: programs over the built-in model, run on an in-memory log,
// and the first lane or all lanes of the result.
#pragma once

#include "math_test_support.h"
#include "trelliq/math/math_functions.h"

namespace builtintest {

using namespace mathtest;

inline MathInfoPtr builtInInfo()
{
    MathInfoPtr info(new MathInfo);
    info->functions = zdm::builtInMathFunctionModel();
    info->units = zdm::unitsCatalogueSnapshot();
    return info;
}

/// The result of a run of the text over a log, from sample `first` for `lanes` samples.
inline zdm::MathFrame evaluate(
    const wchar_t* text, zdm::LogDataSource* source, std::uint64_t lanes = 1, std::uint64_t first = 0)
{
    auto p = prepared(text, builtInInfo(), { source });
    MathVM vm;
    return runBlock(*p, vm, lanes, first);
}

/// Every sample of a run over the whole time base, in blocks of `block` lanes.
inline std::vector<double> evaluateAll(
    const wchar_t* text, zdm::LogDataSource* source, std::uint64_t block = 64)
{
    auto p = prepared(text, builtInInfo(), { source });
    MathVM vm;
    std::vector<double> out;
    const std::uint64_t n = p->timeBase() ? p->timeBase()->sampleCount() : 1;
    for (std::uint64_t first = 0; first < n; first += block) {
        const zdm::MathFrame f = runBlock(*p, vm, std::min(block, n - first), first);
        for (std::uint64_t i = 0; i < f.count; ++i)
            out.push_back(realLane(f, i));
    }
    return out;
}

} // namespace builtintest
