// The six filter functions of the math language: symmetric FIR filters over a window centred on each
// output sample, whose inputs outside the block come from evaluating the argument there.
#include "trelliq/math/math_vm.h"

#include <algorithm>

#include "trelliq/math/internal/call_state.h"

namespace zdm {

namespace {

// Runs a symmetric FIR filter for a block of samples inside the math VM. The six handlers at the
// end only pass their kind to MathVM::filter, which reads its arguments from the stack, settles
// trivial cut-offs at once and otherwise fills a window of input values around each sample and
// sums it against the coefficients. The call site's state carries the design and the last window
// from lane to lane and from block to block, so that neither is recomputed without need. The
// result replaces the first argument on the stack.
enum FilterKind { LowPass, HighPass, BandStop, BandPass, Gaussian, Average };

/// Grows a window's storage to at least n, doubling at least.
void sizeWindow(std::vector<double>& w, std::size_t n)
{
    // Reserving at least twice the old capacity keeps reallocations rare when the tap count rises
    // from sample to sample.
    if (n > w.capacity())
        w.reserve(std::max(n, 2 * w.capacity()));
    // Old values may remain in the elements; filter overwrites all n of them before it sums.
    w.resize(n);
}

} // namespace

// Returns false on failure. Being noexcept, it has to turn exceptions from allocation and from the
// state look-up into a VM failure itself.
bool MathVM::filter(int kind) noexcept
{
    const double rate = program_ ? program_->timeBaseRate() : -1.0;
    // The negated test also rejects a NaN rate, and a VM without a program arrives here with -1.
    if (!(rate > 0.0))
        return fail("Cannot filter variable rate maths.");
    const std::uint32_t n = callArgumentCount();
    const bool band = kind == BandStop || kind == BandPass;
    // The number of arguments before the optional tap count. frameBelow counts down from the last
    // argument: for filter_bp(expr, a, b, taps) n is 4, so expr is at 3, a at 2, b at 1 and taps
    // at 0. Without taps n is 3 and the same formulas give 2, 1 and 0.
    const std::uint32_t fixed = band ? 3 : kind == Gaussian || kind == Average ? 1 : 2;
    const bool hasTaps = n > fixed;
    MathFrame& f = frameBelow(n - 1);
    MathFrame* taps = hasTaps ? &frameBelow(0) : nullptr;
    MathFrame* edgeA = fixed >= 2 ? &frameBelow(n - 2) : nullptr;
    MathFrame* edgeB = band ? &frameBelow(n - 3) : nullptr;
    // All casts come before the input is copied below, so the lanes can then be read with asReal
    // and asInt. Frames that were not passed are null and are skipped.
    if ((taps && !castInt(*taps)) || (edgeA && !castReal(*edgeA)) || (edgeB && !castReal(*edgeB))
        || !castReal(f))
        return false;
    FunctionCallState* state = nullptr;
    try {
        // The state is looked up by the call's position ip_, so two filter calls in one program do
        // not mix their designs or windows.
        state = &static_cast<FunctionCallState&>(program_->callSiteState(ip_));
    } catch (...) {
        return failWithCurrentException();
    }
    // Kept because evaluating the argument at other samples can move the VM away from this block;
    // returnToBlock gets it back at the end.
    const std::int64_t block = blockStartIndex_;
    const double nyquist = rate * 0.5;
    // Results are written into f lane by lane while later lanes still need the unfiltered input,
    // so the input is read from this copy.
    const MathFrame input = f;
    for (std::uint64_t lane = 0; lane < input.count; ++lane) {
        const std::int64_t i = block + std::int64_t(lane);
        const double x = input.lanes[lane].asReal();
        double lo = edgeA ? edgeA->lanes[lane].asReal() : 0.0;
        double hi = edgeB ? edgeB->lanes[lane].asReal() : 0.0;
        // Edges are read per lane and may be given in either order: 40 and 10 become 10 and 40.
        if (band && hi < lo)
            std::swap(lo, hi);
        // pass-through and blocked cases
        bool decided = true;
        double y = 0.0;
        switch (kind) {
        case LowPass:
            // At 100 samples per second the Nyquist frequency is 50: a cut-off of 60 passes x
            // through, 0 or less leaves y at 0, and 10 needs a real design.
            if (lo >= nyquist)
                y = x;
            else if (!(lo <= 0.0))
                decided = false;
            break;
        case HighPass:
            // The mirror image of the low-pass: nothing gets through a cut-off at or above
            // Nyquist, and everything through one at or below 0.
            if (lo >= nyquist)
                y = 0.0;
            else if (lo <= 0.0)
                y = x;
            else
                decided = false;
            break;
        case BandStop:
        case BandPass:
            // First the band that lies outside the usable range, so a stop band removes nothing
            // and a pass band lets nothing through; then the band that covers the whole range,
            // where the two swap roles.
            if ((lo >= nyquist && hi > nyquist) || (lo < 0.0 && hi < 0.0))
                y = kind == BandStop ? x : 0.0;
            else if (lo <= 0.0 && hi >= nyquist)
                y = kind == BandStop ? 0.0 : x;
            else
                decided = false;
            break;
        default:
            decided = false;
        }
        // A decided lane touches neither the design nor the window, so windowStart goes on
        // describing the last window that was built.
        if (decided) {
            f.lanes[lane].setReal(y);
            continue;
        }
        std::int64_t count;
        const std::int64_t given = taps ? std::int64_t(taps->lanes[lane].asInt()) : -1;
        // Without a tap count Gaussian and average use 5 taps and the sinc filters 51; a negative
        // count gives 51 for every kind.
        if (kind == Gaussian || kind == Average)
            count = !taps ? 5 : given < 0 ? 51 : given;
        else
            count = taps && given >= 0 ? given : 51;
        // An odd count gives the window a centre sample: 4 becomes 5, and 0 becomes 1.
        if (count % 2 == 0)
            ++count;
        const auto taps_ = std::size_t(count);
        FilterDesign& design = state->design;
        try {
            const double fl = lo / rate;
            const double fh = hi / rate;
            // Coefficients are reused while the length and the edges stay the same. A fresh state
            // has none, so its length of 0 never matches a count of 1 or more and the first lane
            // always designs. The kind is not compared, since each handler passes a fixed one.
            const bool sameLength = design.coefficients.size() == taps_;
            switch (kind) {
            case LowPass:
                if (!sameLength || design.firstEdge != fl)
                    filter_design::lowPass(design.coefficients, taps_, fl);
                design.firstEdge = fl;
                break;
            case HighPass:
                if (!sameLength || design.firstEdge != fl)
                    filter_design::highPass(design.coefficients, taps_, fl);
                design.firstEdge = fl;
                break;
            case BandStop:
            case BandPass:
                if (!sameLength || design.firstEdge != fl || design.secondEdge != fh) {
                    if (kind == BandStop)
                        filter_design::bandStop(design.coefficients, taps_, fl, fh);
                    else
                        filter_design::bandPass(design.coefficients, taps_, fl, fh);
                }
                design.firstEdge = fl;
                design.secondEdge = fh;
                break;
            case Gaussian:
                if (!sameLength)
                    filter_design::gaussian(design.coefficients, taps_);
                break;
            default:
                if (!sameLength)
                    filter_design::average(design.coefficients, taps_);
            }
            // The window of the last computed lane becomes the source for reuse, and the older
            // buffer is refilled. windowStart still refers to the swapped-out window until the new
            // one is complete.
            state->window.swap(state->previousWindow);
            sizeWindow(state->window, taps_);
        } catch (...) {
            return failWithCurrentException();
        }
        // For sample 10 with 5 taps the window covers samples 8 to 12.
        const std::int64_t first = i - count / 2;
        const std::vector<double>& before = state->previousWindow;
        // Each value comes from the cheapest source that has it: zero before the first sample,
        // this block's input, the previous window, and only then a new evaluation. If the previous
        // window began at 8 with 5 values, sample 11 needs 9 to 13 and finds 9 and 10 there.
        for (std::int64_t m = 0; m < count; ++m) {
            const std::int64_t j = first + m;
            double v = 0.0;
            if (j < 0) {
                v = 0.0;
            } else if (j == i) {
                v = x;
            } else if (j > i && j - block < std::int64_t(input.count)) {
                v = input.lanes[j - block].asReal();
            } else if (state->windowStart >= 0 && j >= state->windowStart
                && j - state->windowStart < std::int64_t(before.size())) {
                v = before[std::size_t(j - state->windowStart)];
            } else {
                MathFrame frame;
                bool exists = true;
                // Evaluates argument 0, the filtered expression, at sample j alone. A sample that
                // does not exist, such as one past the end, counts as 0, so the output fades
                // towards zero at the edges of the data.
                if (!evaluateArgumentsAt(std::uint64_t(j), 0, frame, exists))
                    return false;
                if (exists) {
                    if (!castReal(frame))
                        return false;
                    v = frame.lanes[0].asReal();
                }
            }
            state->window[std::size_t(m)] = v;
        }
        // Set only now that the window is full, so that the next lane finds values and start
        // position in step.
        state->windowStart = first;
        double sum = 0.0;
        const std::vector<double>& c = design.coefficients;
        // The coefficients run backwards, as in a convolution; for these symmetric sets this gives
        // the same sum apart from rounding.
        for (std::int64_t m = 0; m < count; ++m)
            sum += state->window[std::size_t(m)] * c[std::size_t(count - 1 - m)];
        f.lanes[lane].setReal(sum);
    }
    // Drops the n - 1 frames above the first argument, leaving f, which now holds the results, as
    // the top of the stack.
    top_ -= n - 1;
    f.uniform = 1;
    return returnToBlock(block);
}

// One handler serves the forms with and without a tap count, because filter tells them apart by
// the argument count of the call.
bool MathVM::fnFilterLowPass() noexcept
{
    return filter(LowPass);
}
bool MathVM::fnFilterHighPass() noexcept
{
    return filter(HighPass);
}
bool MathVM::fnFilterBandStop() noexcept
{
    return filter(BandStop);
}
bool MathVM::fnFilterBandPass() noexcept
{
    return filter(BandPass);
}
bool MathVM::fnFilterGaussian() noexcept
{
    return filter(Gaussian);
}
bool MathVM::fnFilterAverage() noexcept
{
    return filter(Average);
}

} // namespace zdm
