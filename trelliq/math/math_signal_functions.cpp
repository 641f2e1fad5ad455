// Built-in functions whose value at a sample depends on other samples of their argument: the
// integrators with their checkpoints, derivative and differences, de-clicking, previous values and
// lookups at other samples and times, and the evaluation of arguments elsewhere that they share.
#include "trelliq/math/math_vm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/internal/call_state.h"
#include "vork/base/format.h"

namespace zdm {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Upper limit for the width given to declick. The window reaches twice the width to both sides, so
// it holds at most 4 * 1048576 + 1 = 4194305 values.
constexpr std::int64_t kMaxClickWidth = 1048576;

} // namespace

// --- evaluation at other samples

bool MathVM::evaluateArgumentsAt(
    std::uint64_t index, std::uint32_t which, MathFrame& out, bool& exists, MathFrame* next) noexcept
{
    // Runs the instructions of the current call's arguments again for one sample and copies the
    // result number `which` to out, and the one after it to next if that is wanted. A sample that
    // cannot be reached leaves exists false and is no failure by itself. The machine stays at the
    // new sample, so a caller that still needs its block has to use returnToBlock.
    exists = false;
    if (!program_)
        return true;
    MathJumpRange range;
    try {
        range = program_->jumpRange(ip_);
    } catch (...) {
        return failWithCurrentException();
    }
    if (!seekSample(index))
        return failure_.kind == Failure::None;
    exists = true;
    // The results land above the frames in use, so the frames the caller is working on keep their
    // contents.
    const std::uint32_t depth = top_;
    if (!saveVariables())
        return false;
    bool ok = runRange(range, 1) && top_ > depth + which;
    if (ok) {
        // Resolved while the machine stands at the sample, and then copied, because the slot is
        // free for reuse once top_ goes back.
        MathFrame& argument = *frames_[depth + which];
        ok = resolveValues(argument);
        if (ok)
            out = argument;
        if (ok && next && top_ > depth + which + 1) {
            MathFrame& second = *frames_[depth + which + 1];
            ok = resolveValues(second);
            if (ok)
                *next = second;
        }
    }
    // Runs after success and failure alike, so the variables and the stack height are as they were
    // before the excursion.
    restoreVariables();
    top_ = depth;
    return ok;
}

// Runs the whole program for one sample and returns lane 0 as a real. fnPrevSelf uses it from
// inside that same program, so a call nests: the run reaches fnPrevSelf again at the earlier
// sample. An empty program or a sample that cannot be reached gives 0.
bool MathVM::evaluateProgramAt(std::uint64_t index, double& value) noexcept
{
    value = 0.0;
    if (!program_ || program_->instructions().empty())
        return true;
    MathJumpRange range;
    try {
        range = program_->jumpRange(program_->instructions().data());
    } catch (...) {
        return failWithCurrentException();
    }
    if (!seekSample(index))
        return failure_.kind == Failure::None;
    const std::uint32_t depth = top_;
    // The caller is in the middle of its own instruction, and callState and jumpRange find the
    // call through ip_, so it has to be put back afterwards.
    const MathInstruction* savedIp = ip_;
    if (!saveVariables())
        return false;
    bool ok = runRange(range, 1) && top_ > depth;
    if (ok) {
        MathFrame& result = top();
        ok = castReal(result);
        if (ok)
            value = result.lanes[0].asReal();
    }
    restoreVariables();
    top_ = depth;
    ip_ = savedIp;
    return ok;
}

namespace {

// The state belongs to the call site and not to the function, so two calls of the same function in
// one program keep separate caches and last results.
FunctionCallState* stateOf(MathProgram* program, const MathInstruction* call)
{
    return &static_cast<FunctionCallState&>(program->callSiteState(call));
}

} // namespace

// A null result means that the failure is already recorded and the caller just has to return
// false.
FunctionCallState* MathVM::callState() noexcept
{
    try {
        return stateOf(program_, ip_);
    } catch (...) {
        failWithCurrentException();
        return nullptr;
    }
}

/// The value of the call's first argument at a sample: from the call site's cache, else evaluated
/// there and cached. `exists` is false past the data.
bool MathVM::argumentValueAt(
    FunctionCallState& state, std::uint64_t index, double& value, bool& exists) noexcept
{
    exists = true;
    try {
        // The cache covers the whole time base and is allocated at the first lookup, so calls that
        // stay within their block do not pay for it.
        if (!state.argumentsAllocated) {
            state.cache.allocate(timeBaseSampleCount());
            state.argumentsAllocated = true;
        }
        if (state.cache.get(index, value))
            return true;
    } catch (...) {
        return failWithCurrentException();
    }
    MathFrame frame;
    if (!evaluateArgumentsAt(index, 0, frame, exists))
        return false;
    // A sample past the data gives 0 and is not cached; callers that care look at exists.
    if (!exists) {
        value = 0.0;
        return true;
    }
    if (!castReal(frame))
        return false;
    value = frame.lanes[0].asReal();
    try {
        state.cache.write(index, value);
    } catch (...) {
        return failWithCurrentException();
    }
    return true;
}

/// The time of a sample of the time base (aligned to the lane's layer).
std::int64_t MathVM::timeOfSample(std::uint64_t index, std::int64_t blockStart, std::uint64_t lane) noexcept
{
    std::int64_t t = 0;
    // Inside the current block the time comes from the machine, which must still stand at
    // blockStart. With blockStart 128, index 130 is lane 2. Other samples, or a machine that has
    // moved, go through the time base.
    if (std::int64_t(index) >= blockStart && std::int64_t(index) - blockStart < std::int64_t(kMathLanes)
        && blockStartIndex_ == blockStart) {
        t = sampleTime(index - std::uint64_t(blockStart));
    } else if (timeBase_) {
        try {
            t = timeBase_->timeOfIndex(index);
        } catch (...) {
            // The failure is recorded and the result is then based on time 0; the functions using
            // this notice it in returnToBlock or their own check of failure_.
            failWithCurrentException();
        }
    }
    return alignTime(t, lane);
}

// Brings the machine back after an excursion to other samples, and does nothing when it is there
// already. The result reflects failure_, so it also reports a failure that was recorded earlier by
// something that could not return it.
bool MathVM::returnToBlock(std::int64_t blockStart) noexcept
{
    if (blockStartIndex_ == blockStart || !timeBase_)
        return failure_.kind == Failure::None;
    seekSample(std::uint64_t(blockStart));
    return failure_.kind == Failure::None;
}

// --- integrators

namespace {

enum Rule { Trapezoid, Rectangle, Sum };

// Adds one sample to the total. Times are in microseconds, hence the division by 1000000. For
// values 2 and 4 half a second apart, Trapezoid adds (2 + 4) * 500000 * 0.5 / 1000000 = 1.5,
// Rectangle adds the new value times the interval, 4 * 0.5 = 2, and Sum adds 4 whatever the times
// are.
double step(
    int rule, double total, double previousValue, double value, std::int64_t previousTime, std::int64_t time)
{
    switch (rule) {
    case Trapezoid:
        return total + (previousValue + value) * double(time - previousTime) * 0.5 / 1000000.0;
    case Rectangle:
        return total + value * double(time - previousTime) / 1000000.0;
    default:
        return total + value;
    }
}

} // namespace

// Keeps the total at indexes whose bits under kMask are zero, index 0 among them, and accepts the
// others without storing. Callers can thus offer every sample, and a later jump restarts from the
// nearest one kept.
bool MathVM::storeCheckpoint(FunctionCallState& state, std::uint64_t index, double value) noexcept
{
    if ((index & StridedSampleCache::kMask) != 0)
        return true;
    try {
        if (!state.strided.allocated())
            state.strided.allocate(timeBaseSampleCount());
        state.strided.store(index, value);
    } catch (...) {
        return failWithCurrentException();
    }
    return true;
}

bool MathVM::checkpointAt(FunctionCallState& state, std::uint64_t index, double& value) noexcept
{
    if (!state.strided.allocated())
        return false;
    try {
        return state.strided.find(index, value);
    } catch (...) {
        failWithCurrentException();
        return false;
    }
}

/// Where to restart the accumulation for a sample: the last result just before it, else the latest
/// checkpoint before it, else 0 at sample 0.
void MathVM::integrationStart(
    FunctionCallState& state, std::uint64_t index, std::uint64_t& start, double& total) noexcept
{
    // In sequential evaluation this is the usual case: after a block that ended at sample 127,
    // sample 128 restarts from 127 and nothing has to be walked.
    if (state.lastResultIndex >= 0 && std::uint64_t(state.lastResultIndex) + 1 == index) {
        start = index - 1;
        total = state.lastResultValue;
        return;
    }
    double value = 0.0;
    const std::int64_t kept = state.strided.latestBefore(index, value);
    if (kept >= 0) {
        start = std::uint64_t(kept);
        total = value;
        return;
    }
    // The integral is 0 at sample 0 by definition, and storing that gives later searches a
    // checkpoint to find.
    start = 0;
    total = 0.0;
    storeCheckpoint(state, 0, 0.0);
}

/// Accumulates over samples from..to (inclusive) after (time, value) at the sample before them,
/// evaluating the argument in blocks of 64. With a reset mode, a set flag makes the result 0.
bool MathVM::walkIntegration(FunctionCallState& state, int rule, int resetMode, std::uint64_t from,
    std::uint64_t to, std::int64_t& time, double& value, double& total) noexcept
{
    std::uint64_t k = from;
    while (k <= to && from <= to) {
        // From 1 to 99 this makes one block of 64 and one of 35.
        const std::uint64_t lanes = std::min<std::uint64_t>(kMathLanes, to - k + 1);
        // The samples walked lie before the one being computed, so not reaching one of them is an
        // error here, unlike in evaluateArgumentsAt.
        if (!seekSample(k))
            return failure_.kind == Failure::None ? fail("Integration time ordering error.") : false;
        MathJumpRange range;
        try {
            range = program_->jumpRange(ip_);
        } catch (...) {
            return failWithCurrentException();
        }
        const std::uint32_t depth = top_;
        if (!saveVariables())
            return false;
        bool ok = runRange(range, lanes) && top_ > depth;
        // The pointers stay usable after restoreVariables, because top_ is lowered again just when
        // the lanes have been consumed.
        MathFrame* values = ok ? frames_[depth].get() : nullptr;
        MathFrame* resets = ok && resetMode == 1 && top_ > depth + 1 ? frames_[depth + 1].get() : nullptr;
        ok = ok && castReal(*values) && (!resets || castBool(*resets));
        restoreVariables();
        if (!ok) {
            top_ = depth;
            return false;
        }
        for (std::uint64_t lane = 0; lane < lanes; ++lane) {
            // The times are those of the block at k, where the machine now stands.
            const std::int64_t t = layersEnabled_ ? laneTime(lane) : sampleTime(lane);
            const double v = values->lanes[lane].asReal();
            // Mode 1 takes the flag from the call's second argument, mode 2 from the start of a
            // lap, and mode 0 does not reset.
            const bool reset = resetMode == 1 ? (resets && resets->lanes[lane].payload != 0)
                : resetMode == 2              ? isLapStart(lane)
                                              : false;
            // Time has to rise from sample to sample. A reset is exempt, since the interval before
            // it does not enter the total.
            if (!reset && t <= time) {
                top_ = depth;
                return fail("Integration time ordering error.");
            }
            // The resetting sample itself gets 0, while its time and value still become the start
            // of the next interval.
            total = reset ? 0.0 : step(rule, total, value, v, time, t);
            time = t;
            value = v;
            if (!storeCheckpoint(state, k + lane, total)) {
                top_ = depth;
                return false;
            }
        }
        top_ = depth;
        k += lanes;
    }
    return true;
}

// Replaces the values of the top frame by their running total. The first lane takes its total from
// a checkpoint or from an earlier sample, walking the gap between if there is one; the other lanes
// follow from the lane before them.
bool MathVM::accumulate(int rule) noexcept
{
    MathFrame& f = top();
    if (!castReal(f))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    const auto first = std::uint64_t(block);
    double total = 0.0;
    std::int64_t previousTime = 0;
    double previousValue = 0.0;
    double cached = 0.0;
    // Reads the time at the machine's present position: after seekSample(start), lane 0 means
    // sample start and no longer the first sample of the block.
    auto laneTimeOf = [&](std::uint64_t lane) { return layersEnabled_ ? laneTime(lane) : sampleTime(lane); };
    // The total at the first lane is known, so no earlier sample is needed; its time and value
    // just become the start for lane 1.
    if (checkpointAt(*state, first, cached) || first == 0) {
        total = first == 0 ? 0.0 : cached;
        if (first == 0 && !storeCheckpoint(*state, 0, 0.0))
            return false;
        previousTime = laneTimeOf(0);
        previousValue = f.lanes[0].asReal();
    } else {
        std::uint64_t start = 0;
        integrationStart(*state, first, start, total);
        // the argument at the start sample
        if (state->lastInputIndex == std::int64_t(start)) {
            previousValue = state->lastInputValue;
        } else {
            double v = 0.0;
            bool exists = true;
            MathFrame frame;
            if (!evaluateArgumentsAt(start, 0, frame, exists))
                return false;
            if (exists) {
                if (!castReal(frame))
                    return false;
                v = frame.lanes[0].asReal();
            }
            previousValue = v;
        }
        // Moves to the start sample so that the next line reads its time.
        if (!seekSample(start) && failure_.kind != Failure::None)
            return false;
        previousTime = laneTimeOf(0);
        // Covers the samples strictly between start and the block. With start 0 and first 128 it
        // walks 1 to 127; with start 127 there is nothing to walk.
        if (start + 1 < first
            && !walkIntegration(*state, rule, 0, start + 1, first - 1, previousTime, previousValue, total))
            return false;
        // Has to come before the time of lane 0 is read, or it would be that of a walked sample.
        if (!returnToBlock(block))
            return false;
        const std::int64_t t = laneTimeOf(0);
        const double v = f.lanes[0].asReal();
        if (t <= previousTime)
            return fail("Integration time ordering error.");
        total = step(rule, total, previousValue, v, previousTime, t);
        previousTime = t;
        previousValue = v;
        if (!storeCheckpoint(*state, first, total))
            return false;
    }
    // On the checkpoint path the machine has not moved, but this also catches a failure recorded
    // by checkpointAt, whose false looks like a missing checkpoint.
    if (!returnToBlock(block))
        return false;
    f.lanes[0].setReal(total);
    for (std::uint64_t lane = 1; lane < f.count; ++lane) {
        const std::int64_t t = laneTimeOf(lane);
        const double v = f.lanes[lane].asReal();
        if (t <= previousTime)
            return fail("Integration time ordering error.");
        total = step(rule, total, previousValue, v, previousTime, t);
        previousTime = t;
        previousValue = v;
        if (!storeCheckpoint(*state, first + lane, total))
            return false;
        f.lanes[lane].setReal(total);
    }
    // The last lane is where the next block in order starts from, through integrationStart and the
    // test of lastInputIndex above.
    state->lastInputIndex = block + std::int64_t(f.count) - 1;
    state->lastInputValue = previousValue;
    state->lastResultIndex = state->lastInputIndex;
    state->lastResultValue = total;
    // Every lane has been set to a real by now.
    f.uniform = 1;
    return true;
}

// Mode 0 is the plain trapezoid total and is done by accumulate a block at a time. Mode 1 restarts
// at 0 where the second argument is true and mode 2 where a lap starts; these work lane by lane,
// since each lane may be a reset, a checkpoint or a continuation.
bool MathVM::integrate(int mode) noexcept
{
    if (mode == 0)
        return accumulate(Trapezoid);
    // a copy: walking earlier samples reuses the popped frame's slot
    MathFrame resetFlags;
    const MathFrame* resets = nullptr;
    if (mode == 1) {
        if (!castBool(top()))
            return false;
        resetFlags = top();
        resets = &resetFlags;
        pop();
    }
    MathFrame& f = top();
    if (!castReal(f))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    auto laneTimeOf = [&](std::uint64_t lane) { return layersEnabled_ ? laneTime(lane) : sampleTime(lane); };
    for (std::uint64_t lane = 0; lane < f.count; ++lane) {
        // The lane before may have moved the machine to earlier samples, while isLapStart and the
        // lane's time need it at the block.
        if (!returnToBlock(block))
            return false;
        const std::uint64_t i = std::uint64_t(block) + lane;
        double result = 0.0;
        // The last result is not updated on this path; the next lane can pick up this checkpoint
        // through integrationStart.
        if (checkpointAt(*state, i, result)) {
            f.lanes[lane].setReal(result);
            continue;
        }
        const double v = f.lanes[lane].asReal();
        const bool reset = mode == 1 ? resets->lanes[lane].payload != 0 : isLapStart(lane);
        const std::int64_t t = laneTimeOf(lane);
        // At a reset the result stays 0 and no earlier sample matters.
        if (!reset) {
            std::uint64_t start = 0;
            double total = 0.0;
            integrationStart(*state, i, start, total);
            // Happens at sample 0, where there is no interval before it to integrate.
            if (start == i) {
                result = 0.0;
            } else {
                double startValue = 0.0;
                if (state->lastInputIndex == std::int64_t(start)) {
                    startValue = state->lastInputValue;
                } else {
                    MathFrame values;
                    MathFrame flags;
                    bool exists = true;
                    // In mode 1 the flag at the start sample is fetched along with its value, as
                    // both come from the same run of the arguments.
                    if (!evaluateArgumentsAt(start, 0, values, exists, mode == 1 ? &flags : nullptr))
                        return false;
                    if (exists) {
                        if (!castReal(values) || (mode == 1 && !castBool(flags)))
                            return false;
                        startValue = values.lanes[0].asReal();
                        // A start sample that is itself a reset contributes nothing from before
                        // it. isLapStart(0) refers to that sample because the evaluation left the
                        // machine there.
                        if (mode == 1 ? flags.lanes[0].payload != 0 : isLapStart(0))
                            total = 0.0;
                    }
                }
                // Needed when the value came from lastInputValue, as the machine has then not
                // moved to the start sample.
                if (!seekSample(start) && failure_.kind != Failure::None)
                    return false;
                std::int64_t previousTime = laneTimeOf(0);
                double previousValue = startValue;
                if (start + 1 < i
                    && !walkIntegration(
                        *state, Trapezoid, mode, start + 1, i - 1, previousTime, previousValue, total))
                    return false;
                // The time t of the lane was taken before the excursion, so it is still that of
                // sample i.
                if (!returnToBlock(block))
                    return false;
                if (t <= previousTime)
                    return fail("Integration time ordering error.");
                result = step(Trapezoid, total, previousValue, v, previousTime, t);
            }
        }
        if (!storeCheckpoint(*state, i, result))
            return false;
        // Updated after each lane, so that the next one starts from it directly: once sample 10 is
        // done, sample 11 adds a single interval. After a reset the value kept is that of the
        // resetting sample.
        state->lastInputIndex = std::int64_t(i);
        state->lastInputValue = v;
        state->lastResultIndex = std::int64_t(i);
        state->lastResultValue = result;
        f.lanes[lane].setReal(result);
    }
    f.uniform = 1;
    return returnToBlock(block);
}

bool MathVM::fnIntegrate() noexcept
{
    return integrate(0);
}
bool MathVM::fnIntegrateReset() noexcept
{
    return integrate(1);
}
bool MathVM::fnIntegrateLap() noexcept
{
    return integrate(2);
}
// Each value counts for the whole interval since the sample before it.
bool MathVM::integrateAdd() noexcept
{
    return accumulate(Rectangle);
}
// A running sum in which times matter just for the check that they rise. Sample 0 gives 0 and its
// own value is not included: the inputs 5, 3, 4 give 0, 3, 7.
bool MathVM::integrateSum() noexcept
{
    return accumulate(Sum);
}

// --- derivative and differences

bool MathVM::fnDerivative() noexcept
{
    // The result is the mean of the slopes between neighbouring samples in a window around each
    // sample. The optional second argument gives the number of samples to either side, 2 by
    // default.
    const std::uint32_t n = callArgumentCount();
    MathFrame* windows = nullptr;
    if (n == 2) {
        windows = &top();
        if (!castInt(*windows))
            return false;
    }
    MathFrame& f = frameBelow(n - 1);
    if (!castReal(f))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    const std::uint64_t total = timeBaseSampleCount();
    // A copy, because f receives the results while later lanes still need the original values of
    // earlier ones.
    const MathFrame input = f;
    auto valueAt = [&](std::uint64_t k, double& v, bool& exists) {
        if (std::int64_t(k) >= block && k - std::uint64_t(block) < input.count) {
            v = input.lanes[k - std::uint64_t(block)].asReal();
            exists = true;
            return true;
        }
        // Outside the block the value comes from the call site's cache or an evaluation there,
        // which can move the machine; hence the returnToBlock after each use.
        return argumentValueAt(*state, k, v, exists);
    };
    for (std::uint64_t lane = 0; lane < input.count; ++lane) {
        if (windows && windows->lanes[lane].type != TagInt)
            return fail("Fatal error in MathVM::derivative_i");
        // The sign of the width is ignored, so -3 means the same as 3.
        const std::int64_t w
            = windows ? std::abs(std::int64_t(std::int32_t(windows->lanes[lane].payload))) : 2;
        // A width of 0 still looks one sample back, which gives the slope from the previous sample
        // alone.
        const std::int64_t back = std::max<std::int64_t>(w, 1);
        const std::int64_t s = block + std::int64_t(lane);
        const std::int64_t a = std::max<std::int64_t>(s - back, 0);
        double previous = 0.0;
        bool exists = true;
        if (!valueAt(std::uint64_t(a), previous, exists))
            return false;
        if (!returnToBlock(block))
            return false;
        std::int64_t previousTime = timeOfSample(std::uint64_t(a), block, lane);
        double sum = 0.0;
        std::int64_t count = 0;
        // For sample 10 and width 2 this visits samples 9 to 12 after starting at 8, which makes
        // four slopes. At the start and end of the data the window is cut and the mean is taken
        // over the slopes that remain.
        for (std::int64_t k = a + 1; k <= s + w; ++k) {
            if (std::uint64_t(k) >= total)
                break;
            double v = 0.0;
            if (!valueAt(std::uint64_t(k), v, exists))
                return false;
            if (!exists)
                break;
            if (!returnToBlock(block))
                return false;
            const std::int64_t t = timeOfSample(std::uint64_t(k), block, lane);
            // The factor 1e-6 turns microseconds into seconds, so the slope is per second.
            sum += (v - previous) / (double(t - previousTime) * 1e-6);
            ++count;
            previous = v;
            previousTime = t;
        }
        // No slope exists, for example, at sample 0 with width 0, and the result is then 0.
        f.lanes[lane].setReal(count == 0 ? 0.0 : sum / double(count));
    }
    if (windows)
        pop();
    f.uniform = 1;
    return returnToBlock(block);
}

bool MathVM::difference(bool absolute) noexcept
{
    MathFrame& f = top();
    if (!castReal(f))
        return false;
    const std::int64_t block = blockStartIndex_;
    // Starting from the sample's own value makes the first difference of the data 0. For later
    // blocks it is replaced by the argument at the sample before the block.
    double before = f.lanes[0].asReal();
    if (block > 0) {
        FunctionCallState* state = callState();
        if (!state)
            return false;
        bool exists = true;
        if (!argumentValueAt(*state, std::uint64_t(block - 1), before, exists) || !returnToBlock(block))
            return false;
    }
    for (std::uint64_t lane = 0; lane < f.count; ++lane) {
        const double x = f.lanes[lane].asReal();
        const double d = x - before;
        f.lanes[lane].setReal(absolute ? std::fabs(d) : d);
        // Takes the value read before the lane was overwritten, not the difference just stored.
        before = x;
    }
    return true;
}

bool MathVM::fnDelta() noexcept
{
    return difference(false);
}
bool MathVM::fnAbsDelta() noexcept
{
    return difference(true);
}

// --- previous values and lookups

bool MathVM::fnPrev() noexcept
{
    // Works on values of whatever type the argument has, without a cast to reals, and shifts them
    // by one sample.
    MathFrame& f = top();
    if (!resolveValues(f))
        return false;
    const std::int64_t block = blockStartIndex_;
    MathValue before = MathValue::ofReal(0.0);
    if (block > 0) {
        MathFrame frame;
        bool exists = true;
        if (!evaluateArgumentsAt(std::uint64_t(block - 1), 0, frame, exists) || !returnToBlock(block))
            return false;
        if (exists)
            before = frame.lanes[0];
    }
    // Each swap puts the carried value in the lane and picks up the old one: with 9 before the
    // block, lanes 1, 2, 3 become 9, 1, 2 and 3 is left over.
    for (std::uint64_t lane = 0; lane < f.count; ++lane)
        std::swap(before, f.lanes[lane]);
    // Lane 0 comes from another evaluation, or is the real 0.0 at the start of the data, and can
    // differ in type from the other lanes.
    refreshUniform(f);
    return true;
}

// Gives each lane the result of the whole program at the sample before it, with 0 at sample 0. The
// call's cache holds program results here, where argumentValueAt uses it for arguments.
bool MathVM::fnPrevSelf() noexcept
{
    FunctionCallState* state = nullptr;
    try {
        state = stateOf(program_, ip_);
        if (!state->argumentsAllocated) {
            state->cache.allocate(timeBaseSampleCount());
            state->argumentsAllocated = true;
        }
    } catch (...) {
        return failWithCurrentException();
    }
    const std::int64_t block = blockStartIndex_;
    const std::uint64_t lanes = laneCount_;
    // Collected locally, as the result frame is pushed after all evaluations are done.
    double values[kMathLanes];
    for (std::uint64_t lane = 0; lane < lanes; ++lane) {
        const std::int64_t s = block + std::int64_t(lane);
        double v = 0.0;
        if (s == 0) {
            v = 0.0;
        } else if (state->lastIndex == s - 1) {
            v = state->lastValue;
        } else if (state->cache.get(std::uint64_t(s - 1), v)) {
        } else {
            const std::int64_t cachedBefore = state->cache.lastCachedBefore(std::uint64_t(s - 1));
            // Rising order keeps the nesting shallow: the run for sample k comes back to this
            // function, asks for k - 1 and finds it in lastIndex, where the previous turn put it.
            // With sample 2 cached and s = 5, samples 3 and 4 are computed; going straight to 4
            // would make each run start another one inside it.
            for (std::int64_t k = cachedBefore + 1; k <= s - 1; ++k) {
                double computed = 0.0;
                if (!evaluateProgramAt(std::uint64_t(k), computed))
                    return false;
                try {
                    state->cache.write(std::uint64_t(k), computed);
                } catch (...) {
                    return failWithCurrentException();
                }
                state->lastIndex = k;
                state->lastValue = computed;
            }
            v = state->lastValue;
            // The program runs have moved the machine, and the lanes still to come belong to this
            // block.
            if (!returnToBlock(block))
                return false;
        }
        values[lane] = v;
    }
    if (!pushResultFrame())
        return false;
    MathFrame& out = top();
    for (std::uint64_t lane = 0; lane < out.count; ++lane)
        out.lanes[lane].setReal(values[lane]);
    out.uniform = 1;
    return true;
}

bool MathVM::fnAtSample() noexcept
{
    MathFrame& samples = top();
    MathFrame& f = frameBelow(1);
    if (!castInt(samples))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    for (std::uint64_t lane = 0; lane < f.count; ++lane) {
        // A negative index reads sample 0.
        const std::int64_t index = std::max<std::int64_t>(samples.lanes[lane].asInt(), 0);
        // The sample looked up last is remembered in the call's state, so a constant index is
        // evaluated once and not for each lane.
        if (index != state->lastIndex) {
            MathFrame frame;
            bool exists = true;
            if (!evaluateArgumentsAt(std::uint64_t(index), 0, frame, exists))
                return false;
            // A sample past the data gives NaN. A failed cast takes the same path, and the check
            // after it tells the two apart.
            state->lastValue = exists && castReal(frame) ? frame.lanes[0].asReal() : kNaN;
            if (failure_.kind != Failure::None)
                return false;
            // Set after the checks, so a failed lookup is not remembered as a valid one.
            state->lastIndex = index;
        }
        f.lanes[lane].setReal(state->lastValue);
    }
    pop();
    f.uniform = 1;
    return returnToBlock(block);
}

bool MathVM::fnAtSeconds() noexcept
{
    MathFrame& seconds = top();
    MathFrame& f = frameBelow(1);
    if (!castReal(seconds))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    for (std::uint64_t lane = 0; lane < f.count; ++lane) {
        // Seconds become whole microseconds, cut and not rounded, and negative times become 0: 1.5
        // gives 1500000.
        const std::int64_t t = std::int64_t(std::max(seconds.lanes[lane].asReal(), 0.0) * 1e6);
        const std::int32_t layer
            = layersEnabled_ && !layerStack_.empty() ? layerStack_.back().layers[lane] : 0;
        // The layer is part of the key, because with layers enabled the same time may give another
        // value in another layer.
        if (t != state->lastTime || layer != state->lastLayer) {
            std::uint64_t index = 0;
            try {
                index = timeBase_ ? timeBase_->indexOfTime(t) : 0;
            } catch (...) {
                return failWithCurrentException();
            }
            MathFrame frame;
            bool exists = true;
            if (!evaluateArgumentsAt(index, 0, frame, exists))
                return false;
            state->lastValue = exists && castReal(frame) ? frame.lanes[0].asReal() : kNaN;
            if (failure_.kind != Failure::None)
                return false;
            state->lastIndex = std::int64_t(index);
            state->lastTime = t;
            state->lastLayer = layer;
        }
        f.lanes[lane].setReal(state->lastValue);
    }
    pop();
    f.uniform = 1;
    return returnToBlock(block);
}

bool MathVM::fnAtSecondsLerp() noexcept
{
    MathFrame& seconds = top();
    MathFrame& f = frameBelow(1);
    if (!castReal(seconds))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    // Looks in the two samples kept from the previous lane before evaluating. When the position
    // moves on from the pair 10, 11 to 11, 12, sample 11 is found as the old second one and just
    // 12 is computed.
    auto lookup = [&](std::int64_t index, double& v, bool& exists) {
        exists = true;
        if (index == state->lastIndex) {
            v = state->lastValue;
            return true;
        }
        if (index == state->secondIndex) {
            v = state->secondValue;
            return true;
        }
        MathFrame frame;
        if (!evaluateArgumentsAt(std::uint64_t(index), 0, frame, exists))
            return false;
        v = exists && castReal(frame) ? frame.lanes[0].asReal() : kNaN;
        return failure_.kind == Failure::None;
    };
    for (std::uint64_t lane = 0; lane < f.count; ++lane) {
        // Kept as a double so that the interpolation sees fractions of a microsecond; the index
        // lookup uses the whole part.
        const double t = std::max(seconds.lanes[lane].asReal(), 0.0) * 1e6;
        std::int64_t d = 0;
        try {
            d = timeBase_ ? std::int64_t(timeBase_->indexOfTime(std::int64_t(t))) : 0;
        } catch (...) {
            return failWithCurrentException();
        }
        double v0 = 0.0, v1 = 0.0;
        bool exists0 = true, exists1 = true;
        if (!lookup(d, v0, exists0) || !lookup(d + 1, v1, exists1))
            return false;
        // Replaced after both lookups, as the second one may still need the old pair.
        state->lastIndex = d;
        state->lastValue = v0;
        state->secondIndex = d + 1;
        state->secondValue = v1;
        double result = v0;
        if (exists1 && timeBase_) {
            std::int64_t t0 = 0, t1 = 0;
            try {
                t0 = timeBase_->timeOfIndex(std::uint64_t(d));
                t1 = timeBase_->timeOfIndex(std::uint64_t(d + 1));
            } catch (...) {
                return failWithCurrentException();
            }
            // With samples 4 at 1000000 and 6 at 1010000, the time 1005000 gives 4 + 2 * 5000 /
            // 10000 = 5. Two samples at the same time keep v0, which avoids a division by zero.
            if (t1 != t0)
                result = v0 + (v1 - v0) * (t - double(t0)) / double(t1 - t0);
        }
        f.lanes[lane].setReal(result);
    }
    pop();
    f.uniform = 1;
    return returnToBlock(block);
}

// --- de-clicking

bool MathVM::fnDeclickIf() noexcept
{
    // Where the condition holds, the value is replaced by a straight line between the nearest
    // samples before and after at which it does not hold. Other samples keep their value.
    MathFrame& conditions = top();
    MathFrame& f = frameBelow(1);
    if (!castBool(conditions) || !castReal(f))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    const std::int64_t total = std::int64_t(timeBaseSampleCount());
    // A copy, so that the ends of the line are original values and not lanes already replaced.
    const MathFrame input = f;
    // condition and value of a sample: from the block, else evaluated there
    auto sampleAt = [&](std::int64_t k, bool& condition, double& value) {
        if (k >= block && k - block < std::int64_t(input.count)) {
            condition = conditions.lanes[k - block].payload != 0;
            value = input.lanes[k - block].asReal();
            return true;
        }
        MathFrame values;
        MathFrame flags;
        bool exists = true;
        if (!evaluateArgumentsAt(std::uint64_t(k), 0, values, exists, &flags))
            return false;
        // A missing sample counts as one where the condition holds, so it is not chosen as an end
        // of the line.
        if (!exists) {
            condition = true;
            value = 0.0;
            return true;
        }
        if (!castReal(values) || !castBool(flags))
            return false;
        condition = flags.lanes[0].payload != 0;
        value = values.lanes[0].asReal();
        return true;
    };
    for (std::uint64_t lane = 0; lane < input.count; ++lane) {
        if (conditions.lanes[lane].payload == 0 || state->neverFalse)
            continue;
        const std::int64_t s = block + std::int64_t(lane);
        // Neighbouring samples in one stretch share its two ends. With ends at 9 and 15 the scan
        // runs for sample 10 and is reused for 11 to 14. A stretch without an end after it is
        // reused as well, provided that a sample before it was found.
        const bool reuse = state->beforeIndex < s
            && (s < state->afterIndex || (state->beforeIndex >= 0 && state->afterIndex == -1));
        if (!reuse) {
            state->beforeIndex = -1;
            state->afterIndex = -1;
            bool condition = true;
            double value = 0.0;
            for (std::int64_t k = s - 1; k >= 0; --k) {
                if (!sampleAt(k, condition, value))
                    return false;
                if (!condition) {
                    state->beforeIndex = k;
                    state->beforeValue = value;
                    break;
                }
            }
            for (std::int64_t k = s + 1; k < total; ++k) {
                if (!sampleAt(k, condition, value))
                    return false;
                if (!condition) {
                    state->afterIndex = k;
                    state->afterValue = value;
                    break;
                }
            }
            // The scans may have gone outside the block, and the times below are read from it.
            if (!returnToBlock(block))
                return false;
            if (state->beforeIndex >= 0)
                state->beforeTime = timeOfSample(std::uint64_t(state->beforeIndex), block, lane);
            if (state->afterIndex >= 0)
                state->afterTime = timeOfSample(std::uint64_t(state->afterIndex), block, lane);
        }
        double result;
        if (state->beforeIndex >= 0 && state->afterIndex >= 0) {
            // With the value 2 at time 100 and 6 at time 500, a sample at time 200 becomes 2 + 4 *
            // 100 / 400 = 3. Ends at the same time give the value before.
            const double t = double(sampleTime(lane));
            const double span = double(state->afterTime - state->beforeTime);
            result = span == 0.0 ? state->beforeValue
                                 : state->beforeValue
                    + (state->afterValue - state->beforeValue) * (t - double(state->beforeTime)) / span;
        } else if (state->beforeIndex >= 0) {
            // With an end on one side alone its value is held: here the one before, below the one
            // after.
            result = state->beforeValue;
        } else if (state->afterIndex >= 0) {
            result = state->afterValue;
        } else {
            // Remembered so that later lanes pass through at once instead of scanning all the data
            // again.
            state->neverFalse = true;
            return fail("declick_if: condition is never true");
        }
        f.lanes[lane].setReal(result);
    }
    pop();
    f.uniform = 1;
    return returnToBlock(block);
}

namespace {

/// Walks back from position `from` with `later` the value after it; returns whether an edge start
/// was found, with its position, level and direction.
bool leadingEdge(const std::vector<double>& w, std::int64_t from, double later, double threshold,
    std::int64_t& edge, double& level, bool& up)
{
    // An edge is a change between neighbours of at least the threshold, and further ones in the
    // same direction are joined to it across flat stretches. An opposite edge or a small change
    // that is not 0 ends the walk. For w = 1, 1, 4 with 9 after it and threshold 2, the steps 4 to
    // 9 and 1 to 4 join and the edge starts at position 1 with level 1, going up.
    bool found = false;
    for (std::int64_t k = from; k >= 0; --k) {
        const double d = later - w[std::size_t(k)];
        if (std::fabs(d) >= threshold) {
            const bool direction = d > 0.0;
            if (found && direction != up)
                break;
            edge = k;
            level = w[std::size_t(k)];
            up = direction;
            found = true;
        } else if (found && d != 0.0) {
            break;
        }
        later = w[std::size_t(k)];
    }
    return found;
}

} // namespace

bool MathVM::fnDeclick() noexcept
{
    // Treats a sample as part of a click when a step leads up to it and an opposite step follows
    // within the width. Such a sample is replaced by a line between the levels outside the two
    // steps.
    MathFrame& widths = frameBelow(0);
    MathFrame& thresholds = frameBelow(1);
    MathFrame& f = frameBelow(2);
    if (!castReal(thresholds) || !castInt(widths) || !castReal(f))
        return false;
    FunctionCallState* state = callState();
    if (!state)
        return false;
    const std::int64_t block = blockStartIndex_;
    const std::int64_t total = std::int64_t(timeBaseSampleCount());
    const MathFrame input = f;
    for (std::uint64_t lane = 0; lane < input.count; ++lane) {
        if (widths.lanes[lane].type != TagInt)
            return fail("Fatal error in MathVM::declick");
        const double threshold = std::fabs(thresholds.lanes[lane].asReal());
        const std::int64_t width = std::abs(std::int64_t(std::int32_t(widths.lanes[lane].payload)));
        const std::int64_t g = block + std::int64_t(lane);
        const double x = input.lanes[lane].asReal();
        if (width > kMaxClickWidth) {
            try {
                // Thrown and caught at once, so that the message takes the same route as any other
                // exception.
                throw MathVMException(vork::FormatArgs(
                    vork::translate("Maximum window size of %0 exceeded in declick() at sample %1"))
                                          .argNumber(static_cast<long long>(kMaxClickWidth))
                                          .argNumber(static_cast<long long>(g))
                                          .str());
            } catch (...) {
                return failWithCurrentException();
            }
        }
        // For sample 100 and width 5 the window is 90 to 110, with p = 10 and last = 20. Near the
        // ends of the data it is cut and p shrinks with it. Positions in the window turn into
        // sample indexes by adding ws.
        const std::int64_t ws = std::max<std::int64_t>(g - 2 * width, 0);
        const std::int64_t we = std::min<std::int64_t>(g + 2 * width, total - 1);
        const std::int64_t p = g - ws;
        const std::int64_t last = we - ws;
        try {
            // The previous window moves to the scratch buffer, where the loop below takes the
            // overlapping values from, and its old storage is reused for the new one.
            state->clickScratch.swap(state->clickWindow);
            state->clickWindow.assign(std::size_t(last + 1), 0.0);
        } catch (...) {
            return failWithCurrentException();
        }
        std::vector<double>& w = state->clickWindow;
        const std::vector<double>& before = state->clickScratch;
        // The value comes from the first source that has it: the lane itself, the block, the
        // previous window, and last the cache or an evaluation, which may move the machine.
        for (std::int64_t k = 0; k <= last; ++k) {
            const std::int64_t j = ws + k;
            double v = 0.0;
            bool exists = true;
            if (j == g)
                v = x;
            else if (j >= block && j - block < std::int64_t(input.count))
                v = input.lanes[j - block].asReal();
            else if (state->clickWindowStart >= 0 && j >= state->clickWindowStart
                && j - state->clickWindowStart < std::int64_t(before.size()))
                v = before[std::size_t(j - state->clickWindowStart)];
            else if (!argumentValueAt(*state, std::uint64_t(j), v, exists))
                return false;
            w[std::size_t(k)] = v;
        }
        // Changed after the loop, as until then it locates the previous window.
        state->clickWindowStart = ws;
        if (!returnToBlock(block))
            return false;
        double result = x;
        std::int64_t lead = 0;
        double leadLevel = 0.0;
        bool up = false;
        // The walk starts at the sample before this one, with x as the value after it. With width
        // 0 the window has nothing before the sample, so no edge is found and the value stays.
        if (g > 0 && leadingEdge(w, p - 1, x, threshold, lead, leadLevel, up)) {
            bool trailing = false;
            std::int64_t trail = 0;
            double trailLevel = 0.0;
            bool lastUp = false;
            bool lastSet = false;
            double earlier = x;
            // A click may span at most width samples counted from its leading edge.
            const std::int64_t end = std::min(lead + width, last);
            for (std::int64_t j = p + 1; j <= end; ++j) {
                const double d = w[std::size_t(j)] - earlier;
                // Flat stretches are passed over, but once a trailing step was seen, a small
                // change that is not 0 means that the signal has settled and the search ends.
                if (std::fabs(d) < threshold) {
                    if (trailing && d != 0.0)
                        break;
                } else {
                    const bool stepUp = d > 0.0;
                    if (trailing && lastSet && stepUp != lastUp)
                        break;
                    lastUp = stepUp;
                    lastSet = true;
                    // A step against the leading direction closes the click. Further steps the
                    // same way move the end on, so a fall in two stages ends at the second.
                    if (stepUp != up) {
                        trailing = true;
                        trail = j;
                        trailLevel = w[std::size_t(j)];
                    } else {
                        // A step in the leading direction can mean that the sample lies on the way
                        // back out of a click that began earlier. For levels 5, 1, 3, 5 with the
                        // sample at 3, threshold 2 and width 3, the edge found first is 1 to 3.
                        // The one before it, 5 to 1, goes down, so it becomes the leading edge and
                        // the step 3 to 5 closes the click.
                        std::int64_t lead2 = 0;
                        double level2 = 0.0;
                        bool up2 = false;
                        if (leadingEdge(w, lead - 1, leadLevel, threshold, lead2, level2, up2)
                            && j - lead2 <= width) {
                            lead = lead2;
                            leadLevel = level2;
                            up = up2;
                            if (stepUp != up) {
                                trailing = true;
                                trail = j;
                                trailLevel = w[std::size_t(j)];
                            }
                        }
                    }
                }
                earlier = w[std::size_t(j)];
            }
            if (trailing) {
                double sum = 0.0;
                std::int64_t used = 0;
                // The mean leaves out samples reached by a step above the threshold, so it
                // reflects the quiet parts of the window. It starts at 1 because each test needs
                // the sample before.
                for (std::int64_t k = 1; k <= last; ++k)
                    if (std::fabs(w[std::size_t(k - 1)] - w[std::size_t(k)]) <= threshold) {
                        sum += w[std::size_t(k)];
                        ++used;
                    }
                bool keep = false;
                if (used > 0) {
                    const double mean = sum / double(used);
                    // The sample stays as it is when it lies nearer to this mean than one of the
                    // two outer levels does: it is then taken as signal and the surroundings as
                    // the deviation.
                    keep = std::fabs(x - mean) < std::fabs(leadLevel - mean)
                        || std::fabs(x - mean) < std::fabs(trailLevel - mean);
                }
                if (!keep) {
                    // The edges are positions in the window, so ws turns them into samples. Equal
                    // times give the leading level and avoid a division by zero.
                    const double t0 = double(timeOfSample(std::uint64_t(ws + lead), block, lane));
                    const double t1 = double(timeOfSample(std::uint64_t(ws + trail), block, lane));
                    const double t = double(sampleTime(lane));
                    result
                        = t1 == t0 ? leadLevel : leadLevel + (trailLevel - leadLevel) * (t - t0) / (t1 - t0);
                }
            }
        }
        f.lanes[lane].setReal(result);
    }
    // Drops the width and the threshold, which leaves the results on top.
    top_ -= 2;
    f.uniform = 1;
    return returnToBlock(block);
}

} // namespace zdm
