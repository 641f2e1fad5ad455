// The table of source types.
#include "trelliq/display/source_types.h"

#include "setupvocab/vocabulary.h"

namespace {

// Maps a source type id to its output type and name suffix through one constant table, scanned
// from the front by sourceTypeOf. The "none" row must stay first, as it is the answer for
// unmatched ids. The array size is fixed: an extra row fails to compile, while a missing one
// leaves a zeroed entry with a null suffix.
const SourceTypeEntry kSourceTypes[sourceTypeCount] = {
    { 0, 0, "" },
    { TID_SCALAR, 1, "_scalar" },
    { TID_FUNCTION, 1, "" },
    { TID_BITMASK, 1, "" },
    { TID_ALARM, 1, "" },
    { TID_BIT_STRING, 2, "_bit string" },
    { TID_COMSTR, 2, "" },
    { TID_ERROR_STRING, 2, "" },
    { TID_FUNCTION_STRING, 2, "" },
    { TID_BITMAP_SEL, 2, "" },
    { TID_COLOUR_GRADIENT, 1, "" },
    { TID_MIN, 1, "" },
    { TID_MAX, 1, "" },
    { TID_LIMIT_FILTER, 1, "" },
    { TID_RATE_FILTER, 1, "" },
    { TID_TIME_FILTER_SSR, 1, "" },
    { TID_AVERAGE, 1, "" },
    { TID_ETA_SSR, 1, "" },
    { TID_FREEZE, 1, "" },
    { TID_TIMEOUT_SSR, 1, "" },
    { TID_INTEGRATOR, 1, "" },
    { TID_DIFFERENTIATOR, 1, "" },
    { TID_MATHS, 1, "" },
    { TID_VX_TIMER_SSR, 1, "" },
    { TID_STOPWATCH, 1, "" },
    { TID_PERFORMANCE_TIMER, 1, "" },
    { TID_CAN_OUTPUT_SSR, 1, "" },
};

} // namespace

const SourceTypeEntry* sourceTypeTable()
{
    return kSourceTypes;
}

const SourceTypeEntry& sourceTypeOf(std::uint16_t typeId)
{
    // Id 0 is never matched here and takes the fallback below, which is the same first row.
    for (const SourceTypeEntry& entry : kSourceTypes)
        if (entry.typeId == typeId && typeId != 0)
            return entry;
    return kSourceTypes[0];
}
