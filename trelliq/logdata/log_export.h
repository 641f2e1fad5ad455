// What a data source is asked when it copies part of its log into a new file: the channels, the time
// range and the output, and the progress callback of long operations.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/base/string.h"

namespace zdm {

/// Channels by name, a time range in log time (microseconds, both ends inclusive) and the output.
struct LogExtractRequest
{
    std::vector<vork::String> channels;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    vork::String outputPath;
    vork::String notes; ///< for stored logs; VEZar files have no place for it
    vork::String metadata;
};

/// A context and a function of a fraction from 0 to 1; nothing is reported without a function.
struct LogProgressCallback
{
    void* context = nullptr;
    void (*function)(void* context, double fraction) = nullptr;

    void report(double fraction) const
    {
        if (function)
            function(context, fraction);
    }
};

} // namespace zdm
