// Built-in functions that tell an expression where it is evaluated: sample times and positions,
// sample counts and rates, laps, distances and layers.
#include "trelliq/math/math_vm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_cursor.h"

namespace zdm {

namespace {

// Result for a lap that does not exist in lapDurationAt and fnLapDurationOf, so that it cannot be
// mistaken for a lap of 0 seconds.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Seconds per sample from a cursor's period: 0 without one known, -1 for a channel whose
/// description has no fixed rate (the cursor keeps 0 for those).
double secondsPerSample(const SampleCursor* cursor)
{
    if (!cursor)
        return 0.0;
    // A cursor period of 0 may hide a channel without a fixed rate, so the channel's own
    // description is asked before 0 is accepted as unknown.
    std::int64_t period = cursor->period();
    if (period == 0 && cursor->channel())
        period = cursor->channel()->info()->timeBase().period;
    // Periods are in microseconds: 10000 gives 0.01 s. Whatever its size, a negative period comes
    // out as -1.
    return period > 0 ? double(period) * 0.000001 : period == 0 ? 0.0 : -1.0;
}

double hertz(double seconds)
{
    // 0 and -1 pass through unchanged, which avoids dividing by zero and keeps their meaning in
    // the hertz results: 0.01 s gives 100, -1 stays -1.
    return seconds > 0.0 ? 1.0 / seconds : seconds;
}

} // namespace

std::uint64_t MathVM::timeBaseSampleCount() const noexcept
{
    // Without a time base the expression counts as evaluated on a single sample.
    return timeBase_ ? timeBase_->sampleCount() : 1;
}

#define ZDM_LANE_FUNCTION(handler, setter, expression)                                                       \
    bool MathVM::handler() noexcept                                                                          \
    {                                                                                                        \
        if (!pushResultFrame())                                                                              \
            return false;                                                                                    \
        MathFrame& out = top();                                                                              \
        for (std::uint64_t i = 0; i < out.count; ++i)                                                        \
            out.lanes[i].setter(expression);                                                                 \
        out.uniform = 1;                                                                                     \
        return failure_.kind == Failure::None;                                                               \
    }

// Times are held in microseconds: 1500000 gives 1500 from fnMsecs and 1.5 from fnSeconds. Where a
// lane has no lap, the lap start and end times give 0.0, while fnLapDuration gives NaN.
ZDM_LANE_FUNCTION(fnUsecs, setReal, double(sampleTime(i)))
ZDM_LANE_FUNCTION(fnMsecs, setReal, double(sampleTime(i)) / 1000.0)
ZDM_LANE_FUNCTION(fnSeconds, setReal, double(sampleTime(i)) / 1000000.0)
ZDM_LANE_FUNCTION(fnSamplePos, setInt, blockStartIndex_ + std::int64_t(i))
ZDM_LANE_FUNCTION(fnLap, setInt, lapIndex(i))
ZDM_LANE_FUNCTION(fnLapStartSeconds, setReal, lapAt(i) ? double(lapAt(i)->start) / 1000000.0 : 0.0)
ZDM_LANE_FUNCTION(fnLapEndSeconds, setReal, lapAt(i) ? double(lapAt(i)->end) / 1000000.0 : 0.0)
ZDM_LANE_FUNCTION(fnLapSeconds, setReal, double(timeInLap(i)) / 1000000.0)
ZDM_LANE_FUNCTION(fnLapStartMetres, setReal, lapCacheDistance(lapIndex(i), false))
ZDM_LANE_FUNCTION(fnLapEndMetres, setReal, lapCacheDistance(lapIndex(i), true))
ZDM_LANE_FUNCTION(fnLayerSeconds, setReal, double(layerTime(i)) / 1000000.0)
ZDM_LANE_FUNCTION(fnIsLapStart, setInt, isLapStart(i) ? 1 : 0)
ZDM_LANE_FUNCTION(fnLapDuration, setReal, lapDurationAt(i))

#undef ZDM_LANE_FUNCTION

bool MathVM::laneDistances(int layer, double* out, std::uint64_t n) noexcept
{
    // The buffer is fixed, so n must not exceed kMathLanes.
    std::int64_t times[kMathLanes];
    for (std::uint64_t i = 0; i < n; ++i)
        times[i] = sampleTime(i);
    try {
        LayerDistance::distancesAt(program_->layer(layer), times, out, n);
    } catch (...) {
        // The method is noexcept, so an exception leaving it would end the process; it is turned
        // into a recorded failure here instead.
        return failWithCurrentException();
    }
    return true;
}

// Without layers every lane measures on one layer at its sample's time: the distances of the block
// come from one read of the distance channel. With them, the lanes of each layer in one read.
bool MathVM::fnMetresAbs() noexcept
{
    if (!pushResultFrame())
        return false;
    MathFrame& out = top();
    // currentLayer_ is tested for being negative before the cast, since -1 as a size_t would be a
    // huge index.
    if (!layersEnabled_ && program_ && currentLayer_ >= 0 && std::size_t(currentLayer_) < program_->layerCount()) {
        double distances[kMathLanes];
        if (!laneDistances(currentLayer_, distances, out.count))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(distances[i]);
    } else if (oneValueReads_) {
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(distanceAt(laneTime(i)));
    } else {
        // Also reached with layers off when currentLayer_ is out of range. With no fallback method
        // passed, such lanes read 0.0, the same value distanceAt gives them.
        double distances[kMathLanes];
        std::int32_t layers[kMathLanes];
        if (!layerLaneDistances(distances, layers, out.count, false, nullptr))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(distances[i]);
    }
    out.uniform = 1;
    return failure_.kind == Failure::None;
}

bool MathVM::fnLapMetres() noexcept
{
    if (!pushResultFrame())
        return false;
    MathFrame& out = top();
    if (!layersEnabled_ && program_ && currentLayer_ >= 0 && std::size_t(currentLayer_) < program_->layerCount()) {
        double distances[kMathLanes];
        if (!laneDistances(currentLayer_, distances, out.count))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i) {
            const std::int32_t index = lapIndex(i);
            double d = 0.0;
            try {
                // A lane outside any lap keeps its distance on the layer. Otherwise the lap's
                // start is taken off: 1250 on a lap starting at 1000 gives 250.
                d = index < 0 ? distances[i] : distances[i] - program_->lapStartDistance(index);
            } catch (...) {
                // The loop goes on with d still 0.0; the failure is reported by the return at the
                // end.
                failWithCurrentException();
            }
            out.lanes[i].setReal(d);
        }
    } else if (oneValueReads_) {
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(lapDistance(i));
    } else {
        double distances[kMathLanes];
        std::int32_t layers[kMathLanes];
        if (!layerLaneDistances(distances, layers, out.count, false, &MathVM::lapDistance))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i) {
            double d = distances[i];
            // Lanes marked -1 already hold the finished result of lapDistance, so subtracting the
            // lap start from them would take it off twice or distort it.
            if (layers[i] >= 0) {
                const std::int32_t index = lapIndex(i);
                try {
                    if (index >= 0)
                        d -= program_->lapStartDistance(index);
                } catch (...) {
                    failWithCurrentException();
                    // d already holds the distance on the layer, so it is cleared to give the same
                    // 0.0 as the block path above on failure.
                    d = 0.0;
                }
            }
            out.lanes[i].setReal(d);
        }
    }
    out.uniform = 1;
    return failure_.kind == Failure::None;
}

bool MathVM::fnLayerMetres() noexcept
{
    if (!pushResultFrame())
        return false;
    MathFrame& out = top();
    if (!layersEnabled_ && program_ && program_->layerCount() > 0) {
        double distances[kMathLanes];
        // A negative currentLayer_ is measured on layer 0. This path returns the distance as read,
        // without taking off the layer's startDistance.
        if (!laneDistances(std::max(currentLayer_, 0), distances, out.count))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(distances[i]);
    } else if (!program_ || program_->layerCount() == 0 || oneValueReads_) {
        for (std::uint64_t i = 0; i < out.count; ++i)
            out.lanes[i].setReal(layerDistance(i));
    } else {
        double distances[kMathLanes];
        std::int32_t layers[kMathLanes];
        if (!layerLaneDistances(distances, layers, out.count, true, &MathVM::layerDistance))
            return false;
        for (std::uint64_t i = 0; i < out.count; ++i) {
            double d = distances[i];
            // With layers on, the result counts from the layer's own start: 1800 on a layer
            // starting at 300 gives 1500. Lanes marked -1 come finished from layerDistance.
            if (layers[i] >= 0 && layersEnabled_)
                d -= program_->layer(layers[i]).startDistance.toDouble();
            out.lanes[i].setReal(d);
        }
    }
    out.uniform = 1;
    return failure_.kind == Failure::None;
}

// Works in two passes: the first fixes time and layer per lane, the second reads the distances
// with one call per distinct layer. On return, layers[i] is the layer used or -1, which tells the
// caller whether out[i] is a raw distance or came from single (0.0 if single is null). n must not
// exceed kMathLanes.
bool MathVM::layerLaneDistances(double* out, std::int32_t* layers, std::uint64_t n, bool onMain,
    double (MathVM::*single)(std::uint64_t) noexcept) noexcept
{
    std::int64_t times[kMathLanes];
    const std::int32_t count = program_ ? std::int32_t(program_->layerCount()) : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        times[i] = laneTime(i);
        // currentLayer_ is read again for each lane, after laneTime(i), so a change made by that
        // call counts for this lane. Keep this order, and keep the call to single in this pass,
        // while currentLayer_ still belongs to the lane.
        const std::int32_t layer = onMain ? std::max(currentLayer_, 0) : currentLayer_;
        layers[i] = layer >= 0 && layer < count ? layer : -1;
        out[i] = layers[i] < 0 && single ? (this->*single)(i) : 0.0;
    }
    bool done[kMathLanes] = {};
    for (std::uint64_t i = 0; i < n; ++i) {
        if (done[i] || layers[i] < 0)
            continue;
        std::uint64_t lanes[kMathLanes];
        std::int64_t at[kMathLanes];
        double values[kMathLanes];
        std::uint64_t m = 0;
        // Starting at i is enough, as earlier lanes are done or have no layer. Layers 0, 1, 0, -1
        // give a first group of lanes 0 and 2, a second of lane 1, and leave lane 3 alone.
        for (std::uint64_t k = i; k < n; ++k) {
            if (!done[k] && layers[k] == layers[i]) {
                done[k] = true;
                lanes[m] = k;
                at[m++] = times[k];
            }
        }
        try {
            LayerDistance::distancesAt(program_->layer(layers[i]), at, values, m);
        } catch (...) {
            // out may be partly filled at this point; the callers return at once on false and do
            // not read it.
            return failWithCurrentException();
        }
        // values is packed by group, so lanes[k] leads each distance back to the lane it belongs
        // to.
        for (std::uint64_t k = 0; k < m; ++k)
            out[lanes[k]] = values[k];
    }
    return true;
}

double MathVM::distanceAt(std::int64_t time) noexcept
{
    // No program or no valid layer is not an error: the distance is simply 0.0.
    if (!program_ || currentLayer_ < 0 || std::size_t(currentLayer_) >= program_->layerCount())
        return 0.0;
    try {
        return LayerDistance::distanceAt(program_->layer(currentLayer_), time);
    } catch (...) {
        // The 0.0 returned here looks like a real distance, so callers have to check failure_ to
        // tell them apart.
        failWithCurrentException();
        return 0.0;
    }
}

double MathVM::lapCacheDistance(std::int32_t lap, bool end) noexcept
{
    // A lane outside any lap has a negative index and reads 0.0 without recording a failure.
    if (!program_ || lap < 0)
        return 0.0;
    try {
        return end ? program_->lapEndDistance(lap) : program_->lapStartDistance(lap);
    } catch (...) {
        failWithCurrentException();
        return 0.0;
    }
}

double MathVM::lapDurationAt(std::uint64_t lane) noexcept
{
    const LogDataLap* lap = lapAtTime(laneTime(lane), lane);
    return lap ? double(lap->duration) / 1000000.0 : kNaN;
}

bool MathVM::fnSampleCount() noexcept
{
    // The count is the same for the whole block, so one constant is pushed instead of filling
    // lanes.
    return pushConstant(MathValue::ofInt(std::int64_t(timeBaseSampleCount())));
}

bool MathVM::fnRateSeconds() noexcept
{
    return pushConstant(MathValue::ofReal(secondsPerSample(timeBase_)));
}

bool MathVM::fnRateHz() noexcept
{
    return pushConstant(MathValue::ofReal(hertz(secondsPerSample(timeBase_))));
}

/// what: 0 sample count, 1 seconds per sample, 2 hertz.
bool MathVM::channelQuery(int what) noexcept
{
    // The argument frame doubles as the result frame: the channel in a lane is replaced by its
    // answer, so no frame is pushed or popped.
    MathFrame& a = top();
    for (std::uint64_t i = 0; i < a.count; ++i) {
        MathValue& v = a.lanes[i];
        if (v.type != TagChannelBound && v.type != TagChannelByName)
            return failInvalidArgument(callee());
        // The cursor must be fetched before v is assigned, because v refers to the lane that holds
        // the channel.
        SampleCursor* cursor = channelOf(v, i);
        if (!cursor)
            return false;
        if (what == 0)
            v = MathValue::ofInt(std::int64_t(cursor->sampleCount()));
        else if (what == 1)
            v = MathValue::ofReal(secondsPerSample(cursor));
        else
            v = MathValue::ofReal(hertz(secondsPerSample(cursor)));
    }
    // The lanes changed from channels to numbers, so what the frame records about them has to be
    // worked out again.
    refreshUniform(a);
    return true;
}

bool MathVM::fnSampleCountOf() noexcept
{
    return channelQuery(0);
}

bool MathVM::fnRateSecondsOf() noexcept
{
    return channelQuery(1);
}

bool MathVM::fnRateHzOf() noexcept
{
    return channelQuery(2);
}

bool MathVM::fnLapDurationOf() noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    // The table is fetched once and held by this pointer, so it stays alive and the same for all
    // lanes of the block.
    vork::RCPtr<LogDataLapInfo> laps;
    try {
        laps = program_ ? program_->currentLapTable() : vork::RCPtr<LogDataLapInfo>();
    } catch (...) {
        return failWithCurrentException();
    }
    for (std::uint64_t i = 0; i < a.count; ++i) {
        const double x = a.lanes[i].asReal();
        // Converting a double that does not fit is undefined, so NaN and out-of-range values
        // become -1 first. The cast drops the fraction: 2.9 selects lap 2 and -0.5 lap 0. The
        // lower bound is -2147483649 because -2147483648.5 still truncates to a valid int32.
        const std::int32_t n
            = std::isnan(x) || x <= -2147483649.0 || x >= 2147483648.0 ? -1 : std::int32_t(x);
        // A missing table, a negative number or one past the end gives NaN, not a failure: with 5
        // laps, 4 is the last valid index.
        const bool inside = laps && n >= 0 && std::size_t(n) < laps->laps.size();
        a.lanes[i].setReal(inside ? double(laps->laps[std::size_t(n)].duration) / 1000000.0 : kNaN);
    }
    return true;
}

} // namespace zdm
