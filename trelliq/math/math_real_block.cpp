// Real-only programs on arrays of doubles. The value kinds of the machine are tracked at compile:
// a channel reference is read as reals by every consumer accepted here, and comparison results
// (integers 0 and 1) turn into the same reals wherever they are used, so one double per sample
// carries what a lane carries.
#include "trelliq/math/internal/math_real_block.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_arithmetic.h"
#include "trelliq/math/math_program.h"
#include "trelliq/math/math_vm.h"
#include "trelliq/math/internal/real_sine.h"

namespace zdm {

namespace {

namespace rules = math_rules;

/// What a stack entry holds in the machine.
enum class Kind : std::uint8_t {
    Real, ///< real lanes
    Reference, ///< a bound channel, read as reals by its consumer
    Integer, ///< 0 and 1 integers, or lanes copied from reals and such integers
};

// The elementary functions whose handlers apply the plain library function to the real lanes.
#define ZDM_REAL_FUNCTIONS(X)                                                                            \
    X(fnSin, std::sin) X(fnCos, std::cos) X(fnTan, std::tan) X(fnAsin, std::asin) X(fnAcos, std::acos) \
    X(fnAtan, std::atan) X(fnSinh, std::sinh) X(fnCosh, std::cosh) X(fnTanh, std::tanh)                 \
    X(fnExp, std::exp) X(fnLn, std::log) X(fnLog, std::log10) X(fnFloor, std::floor)                    \
    X(fnCeil, std::ceil) X(fnSqrt, std::sqrt)

// The enumerators and kRealFunctionHandlers expand from the same list, so an enumerator's value is
// the index of its handler in that table. compile stores this index as the operand of a Unary step
// and run switches on it, so a new function needs just an entry in the list.
enum RealFunction : std::uint32_t {
#define ZDM_REAL_ENUM(handler, function) handler,
    ZDM_REAL_FUNCTIONS(ZDM_REAL_ENUM)
#undef ZDM_REAL_ENUM
};

const MathHandler kRealFunctionHandlers[] = {
#define ZDM_REAL_HANDLER(handler, function) &MathVM::handler,
    ZDM_REAL_FUNCTIONS(ZDM_REAL_HANDLER)
#undef ZDM_REAL_HANDLER
};

// Element i of the result depends on element i of the inputs alone, and both are read before
// out[i] is written. out may therefore be the same array as a or b, which run relies on when it
// writes a result into the slot that already holds its left operand.
template <class F> void binary(double* out, const double* a, const double* b, std::uint64_t n, F f)
{
    for (std::uint64_t i = 0; i < n; ++i)
        out[i] = f(a[i], b[i]);
}

template <class F> void unary(double* out, const double* a, std::uint64_t n, F f)
{
    for (std::uint64_t i = 0; i < n; ++i)
        out[i] = f(a[i]);
}

} // namespace

// Translates the program in one pass while tracking the kind of each stack entry, and gives up
// with false at the first instruction it cannot carry as plain reals. The work goes into local
// vectors that are moved to the members at the very end, so after a refusal the steps, channels
// and constants are empty and the depth is 0.
bool MathRealBlock::compile(const MathProgram& program)
{
    steps_.clear();
    channels_.clear();
    constants_.clear();
    depth_ = 0;
    timeBase_ = program.timeBase();
    // Steps have no notion of layers or variables, and run addresses samples by index on the time
    // base, so a program that needs the former or lacks the latter is refused before its
    // instructions are looked at.
    if (!program.isPrepared() || !timeBase_ || program.usesLayers() || !program.variableNames().empty())
        return false;
    std::vector<Kind> kinds;
    std::vector<Step> steps;
    std::vector<Channel> channels;
    std::vector<double> constants;
    auto pop = [&](std::size_t n) {
        // Too few entries leaves the stack as it was and reports false, which every caller that
        // has not checked the size itself turns into a refusal.
        if (kinds.size() < n)
            return false;
        kinds.resize(kinds.size() - n);
        return true;
    };
    // Operands the machine casts to reals: every kind here reads as the same reals.
    auto reals = [&](std::size_t n) { return kinds.size() >= n; };
    bool ended = false;
    for (const MathInstruction& in : program.instructions()) {
        if (!in.handler)
            return false;
        Step step;
        switch (in.type()) {
        case MathInstructionType::End:
            ended = true;
            break;
        case MathInstructionType::ConstReal:
            step.op = Op::Constant;
            // The operand is the number of the constant's chunk, taken before the values are
            // appended: the first constant gets 0, the second 1. run multiplies it by kChunk to
            // find the array again.
            step.operand = std::uint32_t(constants.size() / kChunk);
            // The value is repeated for a whole chunk so that a constant looks like any other
            // operand array and the loops need no special case for it.
            constants.insert(constants.end(), kChunk, in.cell.asReal());
            kinds.push_back(Kind::Real);
            break;
        case MathInstructionType::ChannelBound: {
            auto* cursor = reinterpret_cast<SampleCursor*>(static_cast<std::uintptr_t>(in.cell.payload));
            if (!cursor)
                return false;
            // One slot per distinct cursor: a channel that the program names twice is read once
            // per chunk and both steps point to the same values.
            std::size_t slot = 0;
            while (slot < channels.size() && channels[slot].cursor != cursor)
                ++slot;
            if (slot == channels.size()) {
                channels.emplace_back();
                channels.back().cursor = cursor;
            }
            step.op = Op::Channel;
            step.operand = std::uint32_t(slot);
            kinds.push_back(Kind::Reference);
            break;
        }
        case MathInstructionType::Add:
        case MathInstructionType::Subtract:
        case MathInstructionType::Multiply:
        case MathInstructionType::Divide:
        case MathInstructionType::Equal:
        case MathInstructionType::NotEqual:
        case MathInstructionType::Greater:
        case MathInstructionType::Less:
        case MathInstructionType::GreaterEqual:
        case MathInstructionType::LessEqual: {
            if (!reals(2) || !pop(2))
                return false;
            const MathInstructionType t = in.type();
            step.op = t == MathInstructionType::Add ? Op::Add
                : t == MathInstructionType::Subtract ? Op::Subtract
                : t == MathInstructionType::Multiply ? Op::Multiply
                : t == MathInstructionType::Divide   ? Op::Divide
                : t == MathInstructionType::Equal    ? Op::Equal
                : t == MathInstructionType::NotEqual ? Op::NotEqual
                : t == MathInstructionType::Greater  ? Op::Greater
                : t == MathInstructionType::Less     ? Op::Less
                : t == MathInstructionType::GreaterEqual ? Op::GreaterEqual
                                                         : Op::LessEqual;
            // This depends on the order of the Op enumerators: the four arithmetic operations lie
            // before Equal and the six comparisons from Equal on. run tests ranges of the same
            // enumeration, so reordering it changes both places.
            const bool comparison = step.op >= Op::Equal;
            kinds.push_back(comparison ? Kind::Integer : Kind::Real);
            break;
        }
        case MathInstructionType::MulConst:
        case MathInstructionType::AddConst:
        case MathInstructionType::ConstSub:
        case MathInstructionType::ConstDiv:
            if (!reals(1) || !pop(1))
                return false;
            step.op = in.type() == MathInstructionType::MulConst ? Op::MulConst
                : in.type() == MathInstructionType::AddConst     ? Op::AddConst
                : in.type() == MathInstructionType::ConstSub     ? Op::ConstSub
                                                                 : Op::ConstDiv;
            // The constant is the left operand in run: ConstSub gives k - x and ConstDiv divides k
            // by x.
            step.k = in.cell.asReal();
            kinds.push_back(Kind::Real);
            break;
        case MathInstructionType::Scale: {
            if (!reals(1) || !pop(1))
                return false;
            const auto* pair = reinterpret_cast<const std::pair<double, double>*>(
                static_cast<std::uintptr_t>(in.cell.payload));
            if (!pair) {
                // a cast to reals only
                kinds.push_back(Kind::Real);
                // Skips the push at the end of the loop, so no step is made: the operand's array
                // already holds reals and passes on unchanged, with just its kind updated.
                continue;
            }
            step.op = Op::Scale;
            // run computes x * k + k2, so the pair (2, 5) turns a sample of 3 into 11.
            step.k = pair->first;
            step.k2 = pair->second;
            kinds.push_back(Kind::Real);
            break;
        }
        case MathInstructionType::Negate:
            // Integers negate as integers (0 stays +0): only reals here.
            if (kinds.empty() || kinds.back() == Kind::Integer)
                return false;
            kinds.back() = Kind::Real;
            step.op = Op::Negate;
            break;
        case MathInstructionType::Call: {
            const auto arguments = std::uint32_t(static_cast<std::int64_t>(in.cell.aux));
            if (in.handler == &MathVM::fnIf) {
                // The condition is read as values; the chosen lanes are copied as they are, so the
                // two branches must hold values already.
                if (arguments != 3 || kinds.size() < 3 || kinds[kinds.size() - 1] == Kind::Reference
                    || kinds[kinds.size() - 2] == Kind::Reference)
                    return false;
                // The last entry is the branch for false and the one below it the branch for true.
                // Both have to be Real for a Real result; a single integer branch makes it
                // Integer, so that a later Negate is refused rather than applied to lanes that may
                // be integers.
                const bool real
                    = kinds[kinds.size() - 1] == Kind::Real && kinds[kinds.size() - 2] == Kind::Real;
                pop(3);
                kinds.push_back(real ? Kind::Real : Kind::Integer);
                step.op = Op::If;
                break;
            }
            if (in.handler == &MathVM::fnMax || in.handler == &MathVM::fnMin) {
                // Zero arguments are refused because run starts from args[k - 1], which needs at
                // least one.
                if (arguments == 0 || !reals(arguments) || !pop(arguments))
                    return false;
                step.op = in.handler == &MathVM::fnMax ? Op::Max : Op::Min;
                step.operand = arguments;
                kinds.push_back(Kind::Real);
                break;
            }
            // The position in the table, or the table's size when the handler is not in it, which
            // the next test turns into a refusal.
            const std::size_t function = std::size_t(
                std::find(std::begin(kRealFunctionHandlers), std::end(kRealFunctionHandlers), in.handler)
                - std::begin(kRealFunctionHandlers));
            if (function == std::size(kRealFunctionHandlers) || arguments != 1 || !reals(1) || !pop(1))
                return false;
            step.op = Op::Unary;
            step.operand = std::uint32_t(function);
            kinds.push_back(Kind::Real);
            break;
        }
        default:
            return false;
        }
        // The End instruction makes no step, and whatever follows it in the program is not looked
        // at.
        if (ended)
            break;
        steps.push_back(step);
    }
    // run copies its result from the bottom entry of the stack, so exactly one value has to be
    // left when End is reached.
    if (!ended || kinds.size() != 1 || steps.empty())
        return false;
    // The deepest stack.
    std::uint32_t depth = 0;
    // Replays the steps to find how many entries are in use at once. For channel, constant, Add
    // the count goes 1, 2, 1 and the depth is 2. The count cannot drop below 1 here, because the
    // kinds were checked for enough operands in the pass above.
    std::uint32_t d = 0;
    for (const Step& s : steps) {
        switch (s.op) {
        case Op::Channel:
        case Op::Constant:
            ++d;
            break;
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Equal:
        case Op::NotEqual:
        case Op::Greater:
        case Op::Less:
        case Op::GreaterEqual:
        case Op::LessEqual:
            --d;
            break;
        case Op::If:
            // Three entries go in and one comes out.
            d -= 2;
            break;
        case Op::Max:
        case Op::Min:
            // The arguments shrink to one result: with four of them the count falls by 3.
            d -= s.operand - 1;
            break;
        default:
            break;
        }
        depth = std::max(depth, d);
    }
    steps_ = std::move(steps);
    channels_ = std::move(channels);
    constants_ = std::move(constants);
    // The buffers get their full size here, so run can fill and read up to kChunk samples without
    // allocating.
    for (Channel& c : channels_)
        c.values.resize(kChunk);
    depth_ = depth;
    // One result array of kChunk doubles per stack level, and one pointer per level that tells
    // where the values of that entry lie at the moment.
    stack_.assign(std::size_t(depth_) * kChunk, 0.0);
    operands_.assign(depth_, nullptr);
    return true;
}

// Tells whether one sample index can be used for all channels, as run does: it passes the same
// start to each of them without converting times. A channel qualifies when it is the time base
// itself or has the same period, and a period of 0 or less matches nothing but the time base.
bool MathRealBlock::channelsAtTimeBaseRate() const
{
    if (!timeBase_)
        return false;
    const std::int64_t period = timeBase_->period();
    for (const Channel& c : channels_)
        if (c.cursor != timeBase_ && !(period > 0 && c.cursor->period() == period))
            return false;
    return true;
}

// Fills the channel's buffer with n samples from start. The bulk read of the channel is tried
// first and the cursor is the fallback, which starts over from the beginning of the buffer and
// replaces the count in got.
void MathRealBlock::readChannel(Channel& channel, std::uint64_t start, std::uint64_t n)
{
    double* out = channel.values.data();
    SampleCursor* cursor = channel.cursor;
    LogChannel* logChannel = cursor->channel();
    std::uint64_t got = 0;
    // A channel of one sample repeats it at every index: through the cursor.
    if (!logChannel || cursor->sampleCount() < 2 || !logChannel->readDoubles(start, n, out, got))
        got = cursor->readReals(start, out, n);
    // Samples that could not be read become NaN, so values left from the previous chunk do not
    // show through. With n = 100 and got = 70 the entries 70 to 99 are filled.
    std::fill(out + std::min(got, n), out + n, std::numeric_limits<double>::quiet_NaN());
}

// Evaluates n samples from start into out, which must have room for n doubles. It needs a compile
// that returned true. The channel buffers, stack_ and operands_ are rewritten for each chunk, so
// two runs must not share one block at the same time.
void MathRealBlock::run(std::uint64_t start, std::uint64_t n, double* out)
{
    for (std::uint64_t done = 0; done < n;) {
        const std::uint64_t m = std::min(kChunk, n - done);
        // All channels are read before the first step, since a Channel step does no reading and
        // just points to the buffer.
        for (Channel& c : channels_)
            readChannel(c, start + done, m);
        // The number of entries on the stack; the topmost one is operands_[top - 1].
        std::uint32_t top = 0;
        for (const Step& s : steps_) {
            switch (s.op) {
            case Op::Channel:
                // A pointer is pushed and nothing is copied. Results go to stack_ and not to this
                // buffer, so the values are still intact when a later step uses the channel again.
                operands_[top++] = channels_[s.operand].values.data();
                continue;
            case Op::Constant:
                operands_[top++] = constants_.data() + std::size_t(s.operand) * kChunk;
                continue;
            default:
                break;
            }
            if (s.op == Op::If) {
                // With top = 3 this leaves 1: the condition is operands_[0], the branches are
                // operands_[1] and operands_[2], and the result goes to slot 0.
                top -= 2;
                double* r = stack_.data() + std::size_t(top - 1) * kChunk;
                const double* c = operands_[top - 1];
                const double* yes = operands_[top];
                const double* no = operands_[top + 1];
                // Both branches are computed already and this just picks per sample. NaN differs
                // from 0 and so picks the branch for true. r can be the array of c, as c[i] is
                // read before r[i] is written.
                for (std::uint64_t i = 0; i < m; ++i)
                    r[i] = c[i] != 0.0 ? yes[i] : no[i];
                operands_[top - 1] = r;
                continue;
            }
            if (s.op == Op::Max || s.op == Op::Min) {
                // As the machine: from the last argument back to the first.
                const std::uint32_t k = s.operand;
                top -= k - 1;
                double* r = stack_.data() + std::size_t(top - 1) * kChunk;
                // args[0] is the first argument and args[k - 1] the last.
                const double* const* args = operands_.data() + (top - 1);
                const bool greatest = s.op == Op::Max;
                for (std::uint64_t i = 0; i < m; ++i) {
                    // With a single argument the inner loop does not run and the values pass
                    // through. With three, args[2] is combined with args[1] and then with args[0].
                    double v = args[k - 1][i];
                    for (std::uint32_t j = 1; j < k; ++j) {
                        const double d = args[k - 1 - j][i];
                        v = greatest ? rules::maximum(v, d) : rules::minimum(v, d);
                    }
                    r[i] = v;
                }
                operands_[top - 1] = r;
                continue;
            }
            const bool two = s.op >= Op::Add && s.op <= Op::Divide;
            const bool comparison = s.op >= Op::Equal && s.op <= Op::LessEqual;
            if (two || comparison) {
                // The result takes the entry and the slot of the left operand; the right one falls
                // off the stack.
                --top;
                double* r = stack_.data() + std::size_t(top - 1) * kChunk;
                const double* a = operands_[top - 1];
                const double* b = operands_[top];
                switch (s.op) {
                case Op::Add:
                    binary(r, a, b, m, [](double x, double y) { return x + y; });
                    break;
                case Op::Subtract:
                    binary(r, a, b, m, [](double x, double y) { return x - y; });
                    break;
                case Op::Multiply:
                    binary(r, a, b, m, [](double x, double y) { return x * y; });
                    break;
                case Op::Divide:
                    binary(r, a, b, m, [](double x, double y) { return rules::divide(x, y); });
                    break;
                case Op::Equal:
                    // Comparisons give 1.0 or 0.0, so their result can be added, multiplied or
                    // used as a condition like any other array. With a NaN operand NotEqual gives
                    // 1 and the other five give 0.
                    binary(r, a, b, m, [](double x, double y) { return x == y ? 1.0 : 0.0; });
                    break;
                case Op::NotEqual:
                    binary(r, a, b, m, [](double x, double y) { return x != y ? 1.0 : 0.0; });
                    break;
                case Op::Greater:
                    binary(r, a, b, m, [](double x, double y) { return x > y ? 1.0 : 0.0; });
                    break;
                case Op::Less:
                    binary(r, a, b, m, [](double x, double y) { return x < y ? 1.0 : 0.0; });
                    break;
                case Op::GreaterEqual:
                    binary(r, a, b, m, [](double x, double y) { return x >= y ? 1.0 : 0.0; });
                    break;
                default:
                    binary(r, a, b, m, [](double x, double y) { return x <= y ? 1.0 : 0.0; });
                    break;
                }
                operands_[top - 1] = r;
                continue;
            }
            // What remains takes one operand, so top stays. The operand may lie in a channel or
            // constant array, but the result goes to the stack slot of that entry.
            double* r = stack_.data() + std::size_t(top - 1) * kChunk;
            const double* a = operands_[top - 1];
            const double k = s.k;
            switch (s.op) {
            case Op::MulConst:
                unary(r, a, m, [k](double x) { return k * x; });
                break;
            case Op::AddConst:
                unary(r, a, m, [k](double x) { return k + x; });
                break;
            case Op::ConstSub:
                unary(r, a, m, [k](double x) { return k - x; });
                break;
            case Op::ConstDiv:
                unary(r, a, m, [k](double x) { return rules::divide(k, x); });
                break;
            case Op::Scale: {
                const double offset = s.k2;
                unary(r, a, m, [k, offset](double x) { return x * k + offset; });
                break;
            }
            case Op::Negate:
                unary(r, a, m, [](double x) { return rules::negate(x); });
                break;
            default:
                // each function called directly in its own loop; sine many at a time
                if (s.operand == fnSin) {
                    // The input comes first and the output second, the reverse of unary.
                    detail::sineOfReals(a, r, m);
                    break;
                }
                // The list still expands to a case for sine, but the branch above has handled it
                // before this switch is reached.
                switch (s.operand) {
#define ZDM_REAL_CASE(handler, function)                                                                     \
    case handler:                                                                                            \
        unary(r, a, m, [](double x) { return function(x); });                                                \
        break;
                    ZDM_REAL_FUNCTIONS(ZDM_REAL_CASE)
#undef ZDM_REAL_CASE
                }
                break;
            }
            operands_[top - 1] = r;
        }
        // One entry is left, as compile made sure. It is copied because it need not lie in stack_:
        // for a program that is a single channel it points to that channel's buffer.
        std::copy(operands_[0], operands_[0] + m, out + done);
        done += m;
    }
}

} // namespace zdm
