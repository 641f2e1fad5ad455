// What the stateful built-in functions keep per call site between blocks of one evaluation pass.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/math/math_filter_design.h"
#include "trelliq/math/math_program.h"

namespace zdm {

/// Made by the program for every call site on first use. The base's cache holds argument values
/// by sample (the argument sampler's cache; prev() keeps the program's own values there); its
/// strided cache keeps the integrators' results at every 128th sample.
struct FunctionCallState : CallSiteState
{
    bool argumentsAllocated = false;
    std::int64_t lastInputIndex = -1;
    double lastInputValue = 0.0;
    std::int64_t lastResultIndex = -1;
    double lastResultValue = 0.0;

    // filters
    std::int64_t windowStart = -1;
    std::vector<double> window;
    FilterDesign design;
    std::vector<double> previousWindow;

    // declick
    std::vector<double> clickWindow;
    std::int64_t clickWindowStart = -1;
    std::vector<double> clickScratch;

    // declick_if: the samples around the last corrected run whose condition was false
    std::int64_t beforeIndex = -1;
    std::int64_t beforeTime = 0;
    double beforeValue = 0.0;
    std::int64_t afterIndex = -1;
    std::int64_t afterTime = 0;
    double afterValue = 0.0;
    bool neverFalse = false;

    // prev(), at_sample, at_seconds, at_seconds_lerp, gps_haversine_delta
    std::int64_t lastIndex = -1;
    double lastValue = 0.0;
    std::int32_t lastLayer = -1;
    std::int64_t lastTime = -1;
    std::int64_t secondIndex = -1;
    double secondValue = 0.0;
    double lastLongitude = 0.0;
    double lastLatitude = 0.0;
};

} // namespace zdm
