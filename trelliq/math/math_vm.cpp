// The math machine: run loop, stack, casts, reading channel lanes at their times and layers, time
// and lap services, variables, failures, and the instruction handlers.
#include "trelliq/math/math_vm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_arithmetic.h"
#include "vork/base/format.h"

namespace zdm {

namespace rules = math_rules;

namespace {

// Returned by reference when a program is empty or leaves nothing on the stack; its count of 0
// tells the caller so.
const MathFrame kEmptyFrame {};

/// Thrown inside channel reading after a failure was recorded; caught where the reading started.
struct Stop
{
};

bool isValueTag(std::uint32_t tag)
{
    return tag == TagInt || tag == TagRaw || tag == TagReal;
}

bool isReferenceTag(std::uint32_t tag)
{
    return tag == TagChannelByName || tag == TagChannelBound || tag == TagVariable;
}

/// A channel's value as a real: doubles as they are, floats widened, integers by their signedness.
double numberToReal(const vork::Number& n)
{
    return detail::asDouble(n);
}

/// Clears the uniform mark when a lane differs from lane 0 in tag (or payload, for references).
void updateUniform(MathFrame& frame)
{
    // This can only clear the mark. Code that wants a frame judged anew sets the mark to 1 first,
    // as resolveFrame does after copying a variable.
    if (!frame.uniform)
        return;
    const MathValue& first = frame.lanes[0];
    for (std::uint64_t i = 1; i < frame.count; ++i) {
        const MathValue& v = frame.lanes[i];
        if (v.type != first.type || (isReferenceTag(first.type) && v.payload != first.payload)) {
            frame.uniform = 0;
            return;
        }
    }
}

} // namespace

MathVM::MathVM() = default;

MathVM::~MathVM() = default;

MathHandler MathVM::handlerFor(std::int32_t type) noexcept
{
    // The table follows the order of the instruction list, so the entry for number n must be the
    // nth in that list.
    static const MathHandler table[] = {
#define ZDM_MATH_HANDLER(number, name, operands, form, units, handler, meaning) &MathVM::handler,
        ZDM_MATH_INSTRUCTIONS(ZDM_MATH_HANDLER)
#undef ZDM_MATH_HANDLER
    };
    // A number outside the list gets a handler that reports it when it runs, so a caller never
    // receives null. The bound has to follow the list when it grows.
    if (type < 1 || type > 51)
        return &MathVM::opUnhandled;
    return table[type - 1];
}

// --- running

void MathVM::prepareStorage(const MathProgram& program)
{
    // Rounds the depth plus one up to whole growth steps, within the limit. If the step were 16, a
    // depth of 20 would need 21 frames and get 32. The extra frame keeps a free one above the top
    // for the next push.
    const std::size_t needed = std::min<std::size_t>(kMaxFrames,
        std::max<std::size_t>(
            kFrameGrowth, (program.stackDepth() + 1 + kFrameGrowth - 1) / kFrameGrowth * kFrameGrowth));
    // The frames are allocated one by one, so references to them stay good when the vector grows.
    // They are kept from run to run.
    while (frames_.size() < needed)
        frames_.push_back(std::make_unique<MathFrame>());
    // Grows but never clears: values of an earlier run stay until they are overwritten. A count of
    // 0 marks a variable that was never assigned.
    if (variables_.size() < program.variableNames().size())
        variables_.resize(program.variableNames().size());
    layerStack_.reserve(program.layerBeginCount() + 1);
}

void MathVM::run(MathFrame& result, MathProgram& program, std::uint64_t lanes)
{
    result = runInPlace(program, lanes);
}

// The returned reference points into the machine's own stack, or to the empty frame, and holds
// only until the next run or releaseStack. run makes a copy for callers that need to keep the
// result.
const MathFrame& MathVM::runInPlace(MathProgram& program, std::uint64_t lanes)
{
    // Unbinds on every way out, exceptions included, so that runRange outside a run finds no
    // program and refuses. During throwFailure the program is still bound, which the name of a
    // variable needs.
    struct Unbind
    {
        MathVM& vm;
        ~Unbind()
        {
            vm.program_ = nullptr;
            vm.ip_ = nullptr;
            vm.timeBase_ = nullptr;
        }
    } unbind { *this };
    layersEnabled_ = program.usesLayers();
    // Zero lanes run as one, and more than 64 are cut to 64, the size of the lane arrays used
    // throughout.
    laneCount_ = std::clamp<std::uint64_t>(lanes, 1, kMathLanes);
    const std::vector<MathInstruction>& code = program.instructions();
    if (code.empty())
        return kEmptyFrame;
    // Before prepare the handlers are null, and the loop below calls them without a test.
    if (!program.isPrepared())
        throw vork::InternalException(L"MathVM::run: the program is not prepared");
    prepareStorage(program);
    layerStack_.clear();
    timeBase_ = program.timeBase();
    // The block starts where the caller has placed the time base. Without data there, index and
    // time start at 0.
    if (timeBase_ && timeBase_->onData()) {
        blockStartIndex_ = std::int64_t(timeBase_->index());
        blockStartTime_ = timeBase_->time();
    } else {
        blockStartIndex_ = 0;
        blockStartTime_ = 0;
    }
    currentLayer_ = std::max(program.currentLayer(), 0);
    program_ = &program;
    top_ = 0;
    failure_ = Failure {};
    ip_ = code.data();
    // A handler returns false to stop, both at the regular end and on a failure. There is no bound
    // on ip_, so the code must close with an instruction that stops.
    while ((this->*(ip_->handler))())
        ++ip_;
    // The recorded failure tells an error from the regular end.
    if (failure_.kind != Failure::None)
        throwFailure();
    if (top_ == 0)
        return kEmptyFrame;
    // The result may still be a reference. It has to be read now, while program and time base are
    // bound.
    if (!resolveValues(top()))
        throwFailure();
    return top();
}

// Runs part of the current program from within a handler. ip_ and the lane count are put back
// afterwards, so that callee and callArgumentCount answer for the outer call again. What the range
// pushes stays on the stack.
bool MathVM::runRange(const MathJumpRange& range, std::uint64_t lanes) noexcept
{
    if (!program_)
        return false;
    const MathInstruction* savedIp = ip_;
    const std::uint64_t savedLanes = laneCount_;
    laneCount_ = std::clamp<std::uint64_t>(lanes, 1, kMathLanes);
    // Follows the time base to wherever the caller has moved it. The block start is not put back
    // here; seekSample sets it together with the time base.
    if (timeBase_ && timeBase_->onData()) {
        blockStartIndex_ = std::int64_t(timeBase_->index());
        blockStartTime_ = timeBase_->time();
    }
    const MathInstruction* code = program_->instructions().data();
    bool ok = true;
    // The last index belongs to the range.
    for (std::size_t i = range.first; i <= range.last && i < program_->instructions().size(); ++i) {
        ip_ = code + i;
        if (!(this->*(ip_->handler))()) {
            // Reaching the program's end inside a range is an error, while the same instruction
            // ends runInPlace in the regular way.
            if (ip_->type() == MathInstructionType::End)
                record(Failure { Failure::Untranslated, "Unexpected program termination" });
            ok = false;
            break;
        }
    }
    ip_ = savedIp;
    laneCount_ = savedLanes;
    return ok;
}

// Copies the range's top frame out and pops it, so later pushes cannot overwrite it. Lanes may
// still be references. False can also mean that the range left nothing on the stack, without a
// recorded failure.
bool MathVM::evaluateArguments(const MathJumpRange& range, MathFrame& result, std::uint64_t lanes) noexcept
{
    if (!runRange(range, lanes) || top_ == 0)
        return false;
    result = top();
    pop();
    return true;
}

// Frees the frames and read-ahead buffers, so it must not be called during a run or while a result
// of runInPlace is in use. The next run allocates again; variables are kept.
void MathVM::releaseStack()
{
    frames_.clear();
    frames_.shrink_to_fit();
    top_ = 0;
    readAhead_.clear();
    readAhead_.shrink_to_fit();
    readAheadUsed_ = 0;
    readAheadEnd_ = 0;
}

// The end is an exclusive sample index up to which channels may be read ahead. Resetting the used
// count makes all earlier contents stale but keeps their memory.
void MathVM::setReadAhead(std::uint64_t end) noexcept
{
    readAheadUsed_ = 0;
    readAheadEnd_ = end;
}

// An end of 0 turns reading ahead off.
void MathVM::clearReadAhead() noexcept
{
    readAheadUsed_ = 0;
    readAheadEnd_ = 0;
}

// Returns a buffer that covers the n samples from the block start, reading everything up to the
// end on the first request. With an end of 1000, the block at 0 reads 1000 values and the block at
// 64 finds its own among them. Null means the caller must read for itself. The pointer should be
// used before the next request, which may add a slot.
const MathVM::ReadAhead* MathVM::readAhead(
    SampleCursor* cursor, std::uint64_t n, bool atTimes, std::int64_t period)
{
    const auto start = std::uint64_t(blockStartIndex_);
    // A block that reaches past the announced end is not served from here.
    if (start + n > readAheadEnd_)
        return nullptr;
    // The lanes' times are the indices times the period only when the block's first one is.
    if (atTimes && (period <= 0 || blockStartTime_ != std::int64_t(start) * period))
        return nullptr;
    ReadAhead* slot = nullptr;
    for (std::size_t i = 0; i < readAheadUsed_; ++i) {
        // One cursor may have two slots, as values by index and values by time can differ.
        if (readAhead_[i].cursor == cursor && readAhead_[i].atTimes == atTimes) {
            slot = &readAhead_[i];
            break;
        }
    }
    // The whole block must lie inside the slot; otherwise the slot is filled again from the
    // current start.
    if (slot && start >= slot->start && start + n <= slot->start + slot->count)
        return slot;
    if (!slot) {
        if (readAheadUsed_ == readAhead_.size())
            readAhead_.emplace_back();
        slot = &readAhead_[readAheadUsed_++];
        slot->cursor = cursor;
        slot->atTimes = atTimes;
    }
    // The count is zero while reading, so that a read that throws does not leave a slot that looks
    // filled.
    slot->count = 0;
    const std::uint64_t count = readAheadEnd_ - start;
    if (slot->values.size() < count)
        slot->values.resize(std::size_t(count));
    LogChannel* channel = cursor->channel();
    if (atTimes) {
        cursor->realsAt(blockStartTime_, period, slot->values.data(), count);
        // A smaller number got than asked for means that the samples ended; readChannelLanes fills
        // the rest with NaN. By time every entry is filled, so there the two are equal.
        slot->got = count;
    } else if (!channel || cursor->sampleCount() < 2
        || !channel->readDoubles(start, count, slot->values.data(), slot->got)) {
        // Stored doubles are copied straight from the channel; a channel of one sample repeats it
        // at every index through the cursor.
        slot->got = cursor->readReals(start, slot->values.data(), count);
    }
    slot->start = start;
    slot->count = count;
    return slot;
}

// Calls a built-in function once on constant arguments, with one lane and outside any run. It uses
// the same stack, so it must not be called while a program is running.
bool MathVM::callOnConstants(MathProgram& program, const MathInstruction& call,
    const std::vector<MathValue>& arguments, MathValue& result)
{
    struct Unbind
    {
        MathVM& vm;
        ~Unbind()
        {
            vm.program_ = nullptr;
            vm.ip_ = nullptr;
        }
    } unbind { *this };
    const auto* function
        = reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(call.cell.payload));
    if (!function || !function->implementation)
        throw MathVMException(vork::translate("Unresolved function call"));
    const std::size_t needed = std::min<std::size_t>(kMaxFrames, arguments.size() + kFrameGrowth);
    while (frames_.size() < needed)
        frames_.push_back(std::make_unique<MathFrame>());
    program_ = &program;
    // Without layers and time base, sampleTime answers 0 and nothing is aligned.
    layersEnabled_ = false;
    laneCount_ = 1;
    timeBase_ = nullptr;
    blockStartIndex_ = 0;
    blockStartTime_ = 0;
    failure_ = Failure {};
    top_ = 0;
    // The arguments are pushed in order, the first deepest, just as a program would leave them for
    // the call.
    for (const MathValue& argument : arguments) {
        MathFrame& frame = *frames_[top_];
        frame.lanes[0] = argument;
        frame.count = 1;
        frame.uniform = 1;
        ++top_;
        // A free frame must remain above the top, since the function itself may push.
        if (top_ == frames_.size() && !growStack())
            throwFailure();
    }
    // The function finds its description and argument count through ip_.
    ip_ = &call;
    const bool ok = (this->*(function->implementation))();
    if (failure_.kind != Failure::None)
        throwFailure();
    // Stopping without a failure, or with an empty stack, means there is no result, and the
    // caller's value stays untouched.
    if (!ok || top_ == 0)
        return false;
    result = top().lanes[0];
    return true;
}

// --- failures

bool MathVM::record(Failure failure) noexcept
{
    // Only the first failure is kept, since later ones may merely follow from it. The result is
    // always false, so a handler can record and stop in one statement.
    if (failure_.kind == Failure::None)
        failure_ = std::move(failure);
    return false;
}

bool MathVM::fail(const char* text) noexcept
{
    return record(Failure { Failure::Text, text });
}

// The number takes the place of %0 when throwFailure builds the message.
bool MathVM::fail(const char* text, std::int64_t number) noexcept
{
    return record(Failure { Failure::Number, text, number });
}

bool MathVM::failInvalidArgument(const MathFunction& function) noexcept
{
    return record(Failure { Failure::InvalidArgument, nullptr, 0, &function });
}

// To be called only inside a catch block, where there is a current exception to keep.
bool MathVM::failWithCurrentException() noexcept
{
    return record(Failure { Failure::Exception, nullptr, 0, nullptr, std::current_exception() });
}

// Handlers are noexcept and only record; here, outside them, the record becomes an exception.
// Messages are translated at this point, apart from the kind marked as untranslated.
void MathVM::throwFailure()
{
    const Failure f = failure_;
    switch (f.kind) {
    case Failure::Text:
        throw MathVMException(vork::translate(f.text));
    case Failure::Number:
        throw MathVMException(
            vork::FormatArgs(vork::translate(f.text)).argNumber(static_cast<long long>(f.number)).str());
    case Failure::Untranslated:
        throw MathVMException(vork::String(f.text));
    case Failure::Variable:
        throw MathVMException(
            vork::FormatArgs(vork::translate("Variable '%0' does not have a value"))
                .arg(program_ ? program_->variableName(std::size_t(f.number)) : vork::String())
                .str());
    case Failure::InvalidArgument:
        throw MathVMInvalidArgument(f.function->name);
    case Failure::Exception:
        std::rethrow_exception(f.exception);
    // A handler that returned false without recording anything ends at the internal error below.
    case Failure::None:
        break;
    }
    throw vork::InternalException(L"MathVM: a run stopped without a failure");
}

// --- stack

bool MathVM::growStack() noexcept
{
    // Every push ends with this test, so frames_[top_] always exists and the next push can write
    // to it unchecked.
    if (top_ < frames_.size())
        return true;
    if (frames_.size() >= kMaxFrames)
        return fail("Stack overflow error");
    // Running out of memory must be recorded, as an exception leaving a noexcept function would
    // end the process.
    try {
        for (std::uint32_t i = 0; i < kFrameGrowth; ++i)
            frames_.push_back(std::make_unique<MathFrame>());
    } catch (...) {
        return failWithCurrentException();
    }
    return true;
}

bool MathVM::pushConstant(const MathValue& cell) noexcept
{
    // The frame at top_ is the free one above the stack; it becomes the top once top_ is raised.
    MathFrame& frame = *frames_[top_];
    // A copy: the cell may be a lane of this frame, and the loop keeps it in registers.
    const MathValue value = cell;
    const std::uint64_t n = laneCount_;
    for (std::uint64_t i = 0; i < n; ++i)
        frame.lanes[i] = value;
    frame.count = n;
    frame.uniform = 1;
    ++top_;
    return top_ < frames_.size() || growStack();
}

// The lanes and the uniform mark keep whatever the frame held before, so the caller must set both.
bool MathVM::pushResultFrame() noexcept
{
    frames_[top_]->count = laneCount_;
    ++top_;
    return top_ < frames_.size() || growStack();
}

// Takes over the source's count and mark, so the copy may have a lane count other than laneCount_.
bool MathVM::pushCopy(const MathFrame& frame) noexcept
{
    *frames_[top_] = frame;
    ++top_;
    return top_ < frames_.size() || growStack();
}

// --- reading channels

MathValue MathVM::channelLaneValue(SampleCursor* cursor, std::int64_t time, bool raw)
{
    // Read as a real, the value comes straight from the cursor. Read raw, an integer keeps its 64
    // bits and its signedness.
    if (!raw)
        return MathValue::ofReal(cursor->realAt(time));
    cursor->seekTime(time);
    const vork::Number v = cursor->value();
    // Numbers of type 0 and floating ones take the real path at the end, even when raw was asked
    // for.
    if (v.type() != 0 && !v.isFloating()) {
        if (v.type() == vork::Number::U64)
            return MathValue::ofRaw(v.payload());
        return MathValue::ofInt(v.toInt64());
    }
    return MathValue::ofReal(numberToReal(v));
}

namespace {

/// A channel's number as a lane: integers as they are when read raw, everything else as a real.
MathValue laneOfNumber(const vork::Number& v, bool raw)
{
    if (raw && v.type() != 0 && !v.isFloating())
        return v.type() == vork::Number::U64 ? MathValue::ofRaw(v.payload()) : MathValue::ofInt(v.toInt64());
    return MathValue::ofReal(numberToReal(v));
}

} // namespace

/// Lanes of one channel at the samples' times: the time base by stepping, a channel of the time
/// base's fixed period by index, any other at each lane's time.
void MathVM::readChannelLanes(MathFrame& frame, SampleCursor* cursor, bool raw)
{
    // The caller sets the frame's count. The mark is not touched here.
    const std::uint64_t n = frame.count;
    auto current = [&]() -> MathValue { return laneOfNumber(cursor->value(), raw); };
    const std::int64_t period = timeBase_ ? timeBase_->period() : 0;
    // With equal periods the indices agree as well, so lane 3 of a block starting at 128 is sample
    // 131, and no search by time is needed.
    if (cursor == timeBase_ || (period > 0 && cursor->period() == period)) {
        // The time base's own cursor already holds the block the machine stands on.
        if (!raw && readAheadEnd_ != 0 && cursor != timeBase_) {
            if (const ReadAhead* ahead = readAhead(cursor, n)) {
                const std::uint64_t offset = std::uint64_t(blockStartIndex_) - ahead->start;
                const double* values = ahead->values.data() + offset;
                // The samples may end inside the block: with 1000 values got, an offset of 960 and
                // 64 lanes, 40 lanes get values and 24 become NaN.
                const std::uint64_t got = ahead->got > offset ? std::min(ahead->got - offset, n) : 0;
                for (std::uint64_t i = 0; i < got; ++i)
                    frame.lanes[i] = MathValue::ofReal(values[i]);
                for (std::uint64_t i = got; i < n; ++i)
                    frame.lanes[i] = MathValue::ofReal(std::numeric_limits<double>::quiet_NaN());
                return;
            }
        }
        if (!raw) {
            // consecutive samples straight from the cursor's block
            double values[kMathLanes];
            const std::uint64_t got = cursor->readReals(std::uint64_t(blockStartIndex_), values, n);
            for (std::uint64_t i = 0; i < n; ++i)
                frame.lanes[i]
                    = MathValue::ofReal(i < got ? values[i] : std::numeric_limits<double>::quiet_NaN());
        } else if (oneValueReads_) {
            // Reads one sample at a time where single reads are asked for; the branch below takes
            // the whole block at once.
            for (std::uint64_t i = 0; i < n; ++i) {
                cursor->seekIndex(std::uint64_t(blockStartIndex_) + i);
                frame.lanes[i] = current();
            }
        } else {
            // The samples' numbers from the cursor's block; past the samples the cursor has no data.
            vork::Number values[kMathLanes];
            const std::uint64_t got = cursor->readValues(std::uint64_t(blockStartIndex_), values, n);
            for (std::uint64_t i = 0; i < n; ++i)
                frame.lanes[i] = laneOfNumber(i < got ? values[i] : cursor->value(), raw);
        }
        // Reading has moved the time base's own cursor. It goes back to the block start, because
        // runRange takes the block's index and time from it.
        if (cursor == timeBase_)
            cursor->seekIndex(std::uint64_t(blockStartIndex_));
        return;
    }
    if (!raw) {
        // Every lane's time in one read of the cursor: read ahead over the request at the time
        // base's period, so that runs of few lanes do not read a value a call.
        if (period > 0 && readAheadEnd_ != 0) {
            if (const ReadAhead* ahead = readAhead(cursor, n, true, period)) {
                // Values read by time fill the whole buffer, so no lane needs the NaN of the
                // branch by index.
                const double* values
                    = ahead->values.data() + (std::uint64_t(blockStartIndex_) - ahead->start);
                for (std::uint64_t i = 0; i < n; ++i)
                    frame.lanes[i] = MathValue::ofReal(values[i]);
                return;
            }
        }
        double values[kMathLanes];
        // With a fixed period the start and the step describe all times; otherwise each lane's
        // time is looked up first.
        if (period > 0) {
            cursor->realsAt(blockStartTime_, period, values, n);
        } else {
            std::int64_t times[kMathLanes] = {};
            for (std::uint64_t i = 0; i < n; ++i)
                times[i] = sampleTime(i);
            cursor->realsAt(times, values, n);
        }
        for (std::uint64_t i = 0; i < n; ++i)
            frame.lanes[i] = MathValue::ofReal(values[i]);
        return;
    }
    // Raw values by time are read lane by lane, since each number's own type decides the lane's
    // tag.
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::int64_t t = period > 0 ? blockStartTime_ + std::int64_t(i) * period : sampleTime(i);
        frame.lanes[i] = channelLaneValue(cursor, t, raw);
    }
}

// In the returned array, entry i belongs to lane i of the block. Null when there is nothing to
// read ahead, or when layers are on, because alignment then shifts the lane times away from the
// even steps the buffer holds.
const double* MathVM::readAheadAtLaneTimes(SampleCursor* cursor, std::uint64_t n)
{
    if (layersEnabled_ || readAheadEnd_ == 0 || !timeBase_ || timeBase_->period() <= 0)
        return nullptr;
    const ReadAhead* ahead = readAhead(cursor, n, true, timeBase_->period());
    return ahead ? ahead->values.data() + (std::uint64_t(blockStartIndex_) - ahead->start) : nullptr;
}

// Looks through a variable, one step deep, for the channel behind a lane. Unlike loadLane it
// records no failure, so it can probe lanes that may turn out not to be channels.
bool MathVM::laneChannelCell(const MathValue& cell, std::uint64_t lane, MathValue& out) const noexcept
{
    out = cell;
    if (out.type == TagVariable) {
        const std::size_t index = std::size_t(out.payload);
        if (index >= variables_.size() || variables_[index].count == 0)
            return false;
        out = variables_[index].lanes[lane];
    }
    return out.type == TagChannelBound || out.type == TagChannelByName;
}

// Counts the neighbouring lanes, from the first on, that name the same channel, so that one read
// can serve them. The result is at least 1. With variablesOnly, a lane that names the channel
// directly ends the run.
std::uint64_t MathVM::sameChannelLanes(
    const MathFrame& frame, std::uint64_t first, const MathValue& channel, bool variablesOnly) const noexcept
{
    std::uint64_t end = first + 1;
    MathValue cell;
    while (end < frame.count && (!variablesOnly || frame.lanes[end].type == TagVariable)
        && laneChannelCell(frame.lanes[end], end, cell) && cell.type == channel.type
        && cell.payload == channel.payload)
        ++end;
    return end - first;
}

bool MathVM::loadLane(const MathValue& cell, std::uint64_t lane, MathValue& out)
{
    if (cell.type != TagVariable)
        return fail("Can not assign a value to a non-variable.");
    // The index is taken before the output is written, because laneValue passes the same object as
    // cell and as output.
    const std::size_t index = std::size_t(cell.payload);
    if (index >= variables_.size() || variables_[index].count == 0)
        return record(Failure { Failure::Variable, nullptr, std::int64_t(index) });
    out = variables_[index].lanes[lane];
    return true;
}

// Replaces references by values in place. Whole-frame reads serve uniform frames; everything else
// goes lane by lane. A failure is already recorded when Stop is thrown.
void MathVM::resolveFrame(MathFrame& frame, bool raw)
{
    if (frame.uniform) {
        const std::uint32_t tag = frame.lanes[0].type;
        if (!isReferenceTag(tag))
            return;
        // A bound channel carries its cursor's address, so lane 0 speaks for the whole frame.
        if (tag == TagChannelBound) {
            readChannelLanes(frame,
                reinterpret_cast<SampleCursor*>(static_cast<std::uintptr_t>(frame.lanes[0].payload)), raw);
            return;
        }
        // With layers the same name can mean another cursor in each lane, so such a frame goes on
        // to the lane-by-lane part.
        if (tag == TagChannelByName && !layersEnabled_) {
            SampleCursor* cursor = channelOf(frame.lanes[0], 0);
            if (!cursor)
                throw Stop {};
            readChannelLanes(frame, cursor, raw);
            return;
        }
        if (tag == TagVariable) {
            const MathFrame* variable = loadVariable(std::size_t(frame.lanes[0].payload));
            if (!variable)
                throw Stop {};
            // The variable may have been stored with another lane count; the frame keeps its own.
            // The copied lanes can still be channel references, so they are resolved below.
            const std::uint64_t count = frame.count;
            std::copy(variable->lanes, variable->lanes + kMathLanes, frame.lanes);
            frame.count = count;
            // Uniform again at the end when every lane has one tag, as a frame of constants would be.
            frame.uniform = 1;
        }
    }
    if (oneValueReads_) {
        resolveLanesOneByOne(frame, raw);
        return;
    }
    // Each lane's value, or for a lane of a channel its cursor and time, in lane order; then the
    // lanes of each cursor in one read of it.
    SampleCursor* cursors[kMathLanes];
    std::int64_t times[kMathLanes];
    std::uint64_t aux[kMathLanes];
    const std::uint64_t n = frame.count;
    // channelOf selects the lane's layer, and laneTime then uses that same layer. Doing both in
    // one pass avoids switching back and forth.
    for (std::uint64_t i = 0; i < n; ++i) {
        MathValue v = laneValue(frame, i, raw);
        cursors[i] = nullptr;
        if (v.type == TagChannelBound || v.type == TagChannelByName) {
            cursors[i] = channelOf(v, i);
            if (!cursors[i])
                throw Stop {};
            // The extra word belongs to the lane and must survive the replacement of its value.
            aux[i] = v.aux;
            times[i] = laneTime(i);
            continue;
        }
        frame.lanes[i] = v;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        SampleCursor* cursor = cursors[i];
        if (!cursor)
            continue;
        std::uint64_t lanes[kMathLanes];
        std::int64_t at[kMathLanes];
        std::uint64_t m = 0;
        // Gathers all lanes of one cursor, neighbours or not: with cursors A, B, A, the first pass
        // reads lanes 0 and 2 and the second lane 1. Clearing the entry keeps a lane from being
        // read twice.
        for (std::uint64_t k = i; k < n; ++k) {
            if (cursors[k] == cursor) {
                lanes[m] = k;
                at[m++] = times[k];
                cursors[k] = nullptr;
            }
        }
        if (raw) {
            for (std::uint64_t k = 0; k < m; ++k) {
                MathValue v = channelLaneValue(cursor, at[k], true);
                v.aux = aux[lanes[k]];
                frame.lanes[lanes[k]] = v;
            }
            continue;
        }
        double values[kMathLanes];
        if (const double* ahead = readAheadAtLaneTimes(cursor, n)) {
            // Without layers the lanes read at their samples' times.
            for (std::uint64_t k = 0; k < m; ++k)
                values[k] = ahead[lanes[k]];
        } else if (m == 1) {
            values[0] = cursor->realAt(at[0]);
        } else {
            cursor->realsAt(at, values, m);
        }
        for (std::uint64_t k = 0; k < m; ++k) {
            frame.lanes[lanes[k]] = MathValue::ofReal(values[k]);
            frame.lanes[lanes[k]].aux = aux[lanes[k]];
        }
    }
    updateUniform(frame);
}

// Looks through a variable once and returns a channel reference unread. For a raw read, a real
// held by a variable becomes an integer here; a real standing in the lane itself is left to
// castRaw.
MathValue MathVM::laneValue(MathFrame& frame, std::uint64_t lane, bool raw)
{
    MathValue v = frame.lanes[lane];
    if (v.type == TagVariable) {
        if (!loadLane(v, lane, v))
            throw Stop {};
        if (raw && v.type == TagReal)
            v = MathValue::ofInt(rules::realToInt(v.asReal()));
    }
    return v;
}

void MathVM::resolveLanesOneByOne(MathFrame& frame, bool raw)
{
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue v = laneValue(frame, i, raw);
        if (v.type == TagChannelBound || v.type == TagChannelByName) {
            SampleCursor* cursor = channelOf(v, i);
            if (!cursor)
                throw Stop {};
            // Raw reads need each number's type, and with layers each lane has its own channel and
            // time, so only plain real reads are grouped.
            const std::uint64_t run = raw || layersEnabled_ ? 1 : sameChannelLanes(frame, i, v, false);
            if (run > 1) {
                // The lanes that follow on the same channel in one read of the cursor.
                std::int64_t times[kMathLanes];
                double values[kMathLanes];
                for (std::uint64_t k = 0; k < run; ++k)
                    times[k] = laneTime(i + k);
                cursor->realsAt(times, values, run);
                for (std::uint64_t k = 0; k < run; ++k) {
                    MathValue cell;
                    // The cell is looked up again for its aux before the lane is overwritten.
                    laneChannelCell(frame.lanes[i + k], i + k, cell);
                    const std::uint64_t aux = cell.aux;
                    frame.lanes[i + k] = MathValue::ofReal(values[k]);
                    frame.lanes[i + k].aux = aux;
                }
                // The loop adds one more, so a run of 5 starting at lane 2 goes on at lane 7.
                i += run - 1;
                continue;
            }
            const std::uint64_t aux = v.aux;
            v = channelLaneValue(cursor, laneTime(i), raw);
            v.aux = aux;
        }
        frame.lanes[i] = v;
    }
    updateUniform(frame);
}

// Frames of plain values leave at once. Exceptions end here: Stop has its failure recorded
// already, and anything else is recorded now.
bool MathVM::resolveValues(MathFrame& frame) noexcept
{
    if (frame.uniform && !isReferenceTag(frame.lanes[0].type))
        return true;
    try {
        resolveFrame(frame, false);
    } catch (const Stop&) {
        return false;
    } catch (...) {
        return failWithCurrentException();
    }
    // sampleTime and alignTime can only return a substitute time when they fail, so success must
    // be read from the failure record as well.
    return failure_.kind == Failure::None;
}

// The same as resolveValues, except that channel integers keep their own type and all 64 bits.
bool MathVM::resolveRawValues(MathFrame& frame) noexcept
{
    if (frame.uniform && !isReferenceTag(frame.lanes[0].type))
        return true;
    try {
        resolveFrame(frame, true);
    } catch (const Stop&) {
        return false;
    } catch (...) {
        return failWithCurrentException();
    }
    return failure_.kind == Failure::None;
}

// --- casts

bool MathVM::castInt(MathFrame& frame) noexcept
{
    const std::uint32_t tag = frame.lanes[0].type;
    if (frame.uniform && isValueTag(tag)) {
        // Only the tag changes, so an unsigned value above the signed range turns negative: 2^64 -
        // 1 becomes -1.
        if (tag == TagRaw) {
            for (std::uint64_t i = 0; i < frame.count; ++i)
                frame.lanes[i].type = TagInt;
        } else if (tag == TagReal) {
            for (std::uint64_t i = 0; i < frame.count; ++i)
                frame.lanes[i].setInt(rules::realToInt(frame.lanes[i].asReal()));
        }
        return true;
    }
    if (frame.uniform && !isReferenceTag(tag))
        return fail("castInt: invalid argument type.");
    if (!resolveValues(frame))
        return false;
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue& v = frame.lanes[i];
        if (v.type == TagReal)
            v.setInt(rules::realToInt(v.asReal()));
        else if (v.type == TagRaw)
            return fail("castInt: invalid argument type.");
        else
            v.type = TagInt;
    }
    frame.uniform = 1;
    return true;
}

// Signed lanes keep their bits, so -1 becomes 2^64 - 1. Reals are converted by the shared rule.
bool MathVM::castUInt(MathFrame& frame) noexcept
{
    if (!(frame.uniform && isValueTag(frame.lanes[0].type)) && !resolveValues(frame))
        return false;
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue& v = frame.lanes[i];
        if (v.type == TagInt)
            v.type = TagRaw;
        else if (v.type == TagReal)
            v.setRaw(rules::realToRaw(v.asReal()));
        else if (v.type != TagRaw)
            return fail("castInt: invalid argument type.");
    }
    frame.uniform = 1;
    return true;
}

// Every lane ends as a signed 0 or 1. The logical handlers depend on this, since they combine the
// payloads bit by bit.
bool MathVM::castBool(MathFrame& frame) noexcept
{
    if (!(frame.uniform && isValueTag(frame.lanes[0].type)) && !resolveValues(frame))
        return false;
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue& v = frame.lanes[i];
        if (v.type == TagInt || v.type == TagRaw)
            v.setInt(v.payload != 0 ? 1 : 0);
        else if (v.type == TagReal)
            v.setInt(rules::realTruth(v.asReal()) ? 1 : 0);
        else
            return fail("castBool: invalid argument type.");
    }
    frame.uniform = 1;
    return true;
}

// Integers beyond 2^53 may be rounded: 2^53 + 1 becomes 2^53. Functions that need every bit use
// castRaw instead.
bool MathVM::castReal(MathFrame& frame) noexcept
{
    const std::uint32_t tag = frame.lanes[0].type;
    if (frame.uniform && tag == TagReal)
        return true;
    if (!(frame.uniform && isValueTag(tag)) && !resolveValues(frame))
        return false;
    // A channel or a variable of reals comes out of resolving in this state and needs no second
    // loop.
    if (frame.uniform && frame.lanes[0].type == TagReal)
        return true; // a channel read as reals
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue& v = frame.lanes[i];
        if (v.type == TagInt)
            v.setReal(double(v.asInt()));
        else if (v.type == TagRaw)
            v.setReal(double(v.payload));
        else if (v.type != TagReal)
            return fail("castReal: invalid argument type.");
    }
    frame.uniform = 1;
    return true;
}

// Makes every lane an integer but keeps signed and unsigned apart, so the lanes may differ in tag
// afterwards. The mark is left as resolving set it.
bool MathVM::castRaw(MathFrame& frame) noexcept
{
    if (!resolveRawValues(frame))
        return false;
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        MathValue& v = frame.lanes[i];
        if (v.type == TagReal)
            v.setInt(rules::realToInt(v.asReal()));
        else if (v.type != TagInt && v.type != TagRaw)
            return fail("castRaw: invalid argument type.");
    }
    return true;
}

// Brings two operands to a common type. When both frames are uniform, the tag of a decides for
// both; otherwise each pair of lanes is settled by itself.
bool MathVM::unifyTypes(MathFrame& a, MathFrame& b) noexcept
{
    if (a.uniform && b.uniform) {
        const std::uint32_t tag = a.lanes[0].type;
        if (tag == TagReal)
            return castReal(a) && castReal(b);
        if (tag == TagRaw)
            return castUInt(a) && castUInt(b);
        return castInt(a) && castInt(b);
    }
    for (std::uint64_t i = 0; i < a.count; ++i) {
        MathValue& x = a.lanes[i];
        MathValue& y = b.lanes[i];
        auto toReal
            = [](MathValue& v) { v.setReal(v.type == TagInt ? double(v.asInt()) : double(v.payload)); };
        const bool xInteger = x.type == TagInt || x.type == TagRaw;
        const bool yInteger = y.type == TagInt || y.type == TagRaw;
        // In a pair a real wins over either integer type, and unsigned wins over signed. The
        // latter only changes the tag, so a signed -1 next to an unsigned value counts as 2^64 -
        // 1.
        if (x.type == TagReal && yInteger)
            toReal(y);
        else if (y.type == TagReal && xInteger)
            toReal(x);
        else if (x.type == TagRaw && y.type == TagInt)
            y.type = TagRaw;
        else if (y.type == TagRaw && x.type == TagInt)
            x.type = TagRaw;
    }
    updateUniform(a);
    updateUniform(b);
    return true;
}

// --- channels, time and layers

SampleCursor* MathVM::channelOf(const MathValue& cell, std::uint64_t lane) noexcept
{
    if (cell.type == TagChannelBound)
        return reinterpret_cast<SampleCursor*>(static_cast<std::uintptr_t>(cell.payload));
    if (cell.type == TagChannelByName && program_) {
        // The lane's layer must be selected first, because a name is bound to a channel for the
        // layer that is current.
        if (!selectLaneLayer(lane))
            return nullptr;
        try {
            return program_->boundChannel(std::size_t(cell.payload));
        } catch (...) {
            failWithCurrentException();
            return nullptr;
        }
    }
    fail("Failure to get channel from non-channel instruction");
    return nullptr;
}

// Argument 0 lies deepest: of three arguments it is frameBelow(2). Lane 0 stands for the whole
// frame. A missing argument gives null without a failure, unlike an argument that is no channel.
SampleCursor* MathVM::channelOfArgument(const MathInstruction* call, std::uint32_t argument) noexcept
{
    const auto n = std::uint32_t(static_cast<std::int64_t>(call->cell.aux));
    if (argument >= n || n > top_)
        return nullptr;
    return channelOf(frameBelow(n - 1 - argument).lanes[0], 0);
}

// Moves the time base and the block start together, so that lane times and later reads agree.
// False without a failure means there is no time base or no such sample.
bool MathVM::seekSample(std::uint64_t index) noexcept
{
    if (!timeBase_)
        return false;
    try {
        if (!timeBase_->seekIndex(index))
            return false;
        blockStartIndex_ = std::int64_t(index);
        blockStartTime_ = timeBase_->time();
    } catch (...) {
        return failWithCurrentException();
    }
    return true;
}

std::int64_t MathVM::sampleTime(std::uint64_t lane) noexcept
{
    if (lane == 0)
        return blockStartTime_;
    if (!timeBase_)
        return 0;
    const std::int64_t period = timeBase_->period();
    // A fixed period puts sample n at n times the period: block start 100, lane 3 and period 10
    // give 1030.
    if (period > 0)
        return (blockStartIndex_ + std::int64_t(lane)) * period;
    try {
        return timeBase_->timeOfIndex(std::uint64_t(blockStartIndex_) + lane);
    } catch (...) {
        // The 0 returned is only a filler; callers notice the failure through the record.
        failWithCurrentException();
        return 0;
    }
}

// The sample's time carried over to the lane's layer. It selects that layer as a side effect,
// which several methods below rely on when they read currentLayer_ afterwards.
std::int64_t MathVM::laneTime(std::uint64_t lane) noexcept
{
    return alignTime(sampleTime(lane), lane);
}

// The innermost layer block decides the layer; outside any block it is layer 0. The program is
// told only when the layer really changes.
bool MathVM::selectLaneLayer(std::uint64_t lane) noexcept
{
    if (!layersEnabled_ || !program_)
        return true;
    const std::int32_t layer = layerStack_.empty() ? 0 : layerStack_.back().layers[lane];
    if (layer == currentLayer_)
        return true;
    try {
        program_->selectLayer(layer);
    } catch (...) {
        return failWithCurrentException();
    }
    // Noted only after the program has switched, so a failed switch does not leave the two out of
    // step.
    currentLayer_ = layer;
    return true;
}

// Maps a time of the main layer to the matching time of the lane's layer, by a fixed shift or by
// distance. Layer 0 keeps its times. After a failure the time comes back unchanged and the failure
// is on record.
std::int64_t MathVM::alignTime(std::int64_t time, std::uint64_t lane) noexcept
{
    if (!layersEnabled_ || !program_ || !selectLaneLayer(lane) || currentLayer_ == 0)
        return time;
    try {
        MathLayerSlot& slot = program_->layer(currentLayer_);
        if (!program_->mapsByDistance())
            return time + slot.timeShift;
        if (!slot.distance) {
            // Messages count the layers from 1.
            fail("Invalid distance channel on layer %0", currentLayer_ + 1);
            return time;
        }
        MathLayerSlot& main = program_->layer(0);
        if (!main.distance) {
            fail("Invalid distance channel on main layer");
            return time;
        }
        // Finds the time at which this layer has gone as far from its start as the main layer has
        // from its own. With 350 on the main layer and starts of 100 and 40, it looks for 350 -
        // 100 + 40 = 290.
        const double d = LayerDistance::distanceAt(main, time + main.timeShift);
        return LayerDistance::timeAt(slot, d - main.startDistance.toDouble() + slot.startDistance.toDouble());
    } catch (...) {
        failWithCurrentException();
        return time;
    }
}

std::int32_t MathVM::lapIndex(std::uint64_t lane) noexcept
{
    // The time has to be taken first, since laneTime selects the layer whose laps are searched
    // next.
    const std::int64_t t = laneTime(lane);
    if (!program_ || currentLayer_ < 0 || std::size_t(currentLayer_) >= program_->layerCount())
        return -1;
    return lapIndexAtTime(program_->layer(currentLayer_).definition.laps.get(), t);
}

// Null when the lane is in no lap. lapIndex has already selected the lane's layer and checked it
// against the layer count.
const LogDataLap* MathVM::lapAt(std::uint64_t lane) noexcept
{
    const std::int32_t index = lapIndex(lane);
    if (index < 0)
        return nullptr;
    const LogDataLapInfo* laps = program_->layer(currentLayer_).definition.laps.get();
    return laps && std::size_t(index) < laps->laps.size() ? &laps->laps[std::size_t(index)] : nullptr;
}

// The time must already belong to the lane's layer; it is not aligned again. timeInLap passes the
// result of laneTime for this reason.
const LogDataLap* MathVM::lapAtTime(std::int64_t time, std::uint64_t lane) noexcept
{
    if (!program_ || !selectLaneLayer(lane) || currentLayer_ < 0
        || std::size_t(currentLayer_) >= program_->layerCount())
        return nullptr;
    const LogDataLapInfo* laps = program_->layer(currentLayer_).definition.laps.get();
    const std::int32_t index = lapIndexAtTime(laps, time);
    return index >= 0 && laps && std::size_t(index) < laps->laps.size() ? &laps->laps[std::size_t(index)]
                                                                        : nullptr;
}

std::int64_t MathVM::timeInLap(std::uint64_t lane) noexcept
{
    const std::int64_t t = laneTime(lane);
    const LogDataLap* lap = lapAtTime(t, lane);
    // Outside the lap's bounds the time is returned as it is; inside, a time of 12000 in a lap
    // that starts at 10000 gives 2000.
    if (!lap || t < lap->start || t > lap->end)
        return t;
    return t - lap->start;
}

double MathVM::lapDistance(std::uint64_t lane) noexcept
{
    const std::int64_t t = laneTime(lane);
    const std::int32_t index = lapIndex(lane);
    try {
        const double here = LayerDistance::distanceAt(program_->layer(currentLayer_), t);
        // Outside any lap the distance is not reduced by a lap's start.
        return index < 0 ? here : here - program_->lapStartDistance(index);
    } catch (...) {
        failWithCurrentException();
        return 0.0;
    }
}

double MathVM::layerDistance(std::uint64_t lane) noexcept
{
    const std::int64_t t = laneTime(lane);
    if (!program_ || program_->layerCount() == 0)
        return 0.0;
    try {
        MathLayerSlot& slot = program_->layer(std::max(currentLayer_, 0));
        const double here = LayerDistance::distanceAt(slot, t);
        // With layers the distance counts from the layer's own start, so that layers can be
        // compared; without them it is the channel's plain distance.
        return layersEnabled_ ? here - slot.startDistance.toDouble() : here;
    } catch (...) {
        failWithCurrentException();
        return 0.0;
    }
}

std::int64_t MathVM::layerTime(std::uint64_t lane) noexcept
{
    if (!layersEnabled_ || !program_)
        return sampleTime(lane);
    // laneTime comes before the layer is looked up, because it makes the lane's layer current.
    const std::int64_t t = laneTime(lane);
    return t - program_->layer(currentLayer_).alignedStart;
}

// True for the first sample at or after a lap's start, since samples seldom fall exactly on it.
// With a start of 1005 and samples at 1000, 1010 and 1020, only 1010 counts.
bool MathVM::isLapStart(std::uint64_t lane) noexcept
{
    if (!program_ || !selectLaneLayer(lane) || currentLayer_ < 0
        || std::size_t(currentLayer_) >= program_->layerCount())
        return false;
    const LogDataLapInfo* laps = program_->layer(currentLayer_).definition.laps.get();
    if (!laps || laps->laps.empty())
        return false;
    const std::int64_t t = laneTime(lane);
    const std::int32_t index = lapIndexAtTime(laps, t);
    if (index < 0)
        return false;
    const LogDataLap& lap = laps->laps[std::size_t(index)];
    if ((t == 0 && index == 0) || t == lap.start)
        return true;
    if (t < lap.start)
        return false;
    std::int64_t previous;
    if (lane > 0) {
        // The sample before this lane; for lane 0 it belongs to the previous block and is asked
        // from the time base.
        previous = sampleTime(lane - 1);
    } else {
        // With no earlier sample to compare, the first sample inside a lap counts as its start.
        if (!timeBase_ || blockStartIndex_ == 0)
            return true;
        try {
            previous = timeBase_->timeOfIndex(std::uint64_t(blockStartIndex_ - 1));
        } catch (...) {
            return failWithCurrentException();
        }
    }
    // The earlier time is aligned with this lane's layer, not its own, so that both times are
    // measured on the same laps.
    return alignTime(previous, lane) < lap.start;
}

// --- variables

bool MathVM::loadVariableLane(const MathValue& cell, std::uint64_t lane, MathValue& out) noexcept
{
    return loadLane(cell, lane, out);
}

// The pointer holds only until the variables grow, which storeVariableLane can cause.
const MathFrame* MathVM::loadVariable(std::size_t index) noexcept
{
    if (index >= variables_.size() || variables_[index].count == 0) {
        record(Failure { Failure::Variable, nullptr, std::int64_t(index) });
        return nullptr;
    }
    return &variables_[index];
}

bool MathVM::storeVariableLane(const MathValue& target, const MathValue& value, std::uint64_t lane) noexcept
{
    if (target.type != TagVariable)
        return fail("Internal error: assigning to non-variable.");
    const std::size_t index = std::size_t(target.payload);
    if (index >= variables_.size()) {
        try {
            // Growing to at least twice the size keeps repeated new variables cheap.
            variables_.resize(std::max(index + 1, 2 * variables_.size()));
        } catch (...) {
            return failWithCurrentException();
        }
    }
    MathFrame& frame = variables_[index];
    // The count covers the whole block although one lane is written, so callers must store every
    // lane; the others keep their old contents. The frame's mark is not kept up here, and
    // resolveFrame works it out when the variable is read.
    frame.count = laneCount_;
    frame.lanes[lane] = value;
    return true;
}

// Copies all variables onto a stack of saved states, to be matched by one restoreVariables. The
// depth rises only after the copy succeeded, so a failed save needs no restore.
bool MathVM::saveVariables() noexcept
{
    try {
        if (savedDepth_ == savedVariables_.size())
            savedVariables_.emplace_back();
        savedVariables_[savedDepth_] = variables_;
        ++savedDepth_;
    } catch (...) {
        return failWithCurrentException();
    }
    return true;
}

void MathVM::restoreVariables() noexcept
{
    if (savedDepth_ == 0)
        return;
    --savedDepth_;
    // Swapping instead of copying cannot fail, and the discarded values leave their memory to the
    // next save.
    std::swap(variables_, savedVariables_[savedDepth_]);
}

// --- handlers

bool MathVM::opHalt() noexcept
{
    return false;
}

bool MathVM::opEnd() noexcept
{
    return false;
}

bool MathVM::opUnhandled() noexcept
{
    return fail("Unhandled Instruction.");
}

bool MathVM::opUnits() noexcept
{
    return fail("Unresolved Units.");
}

// Pushes the cell with its tag, so a channel or variable goes onto the stack as a reference and is
// read only when something needs its value.
bool MathVM::opPush() noexcept
{
    return pushConstant(ip_->cell);
}

// Each lane keeps its type. An unsigned value wraps: 5 becomes 2^64 - 5. Reals have the bits
// flipped that fnAbs clears.
bool MathVM::opNegate() noexcept
{
    MathFrame& a = top();
    if (!resolveValues(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i) {
        MathValue& v = a.lanes[i];
        if (v.type == TagReal)
            v.payload ^= rules::kIntegerNaN;
        else if (v.type == TagInt || v.type == TagRaw)
            v.payload = std::uint64_t(0) - v.payload;
    }
    return true;
}

bool MathVM::opLogicalNot() noexcept
{
    MathFrame& a = top();
    if (!castBool(a))
        return false;
    // castBool left 0 or 1, so flipping the lowest bit is the negation.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload ^= 1;
    return true;
}

// The popped frame is still readable until something is pushed, and casts push nothing. The result
// overwrites the left operand, which is now the top. Both frames are reals by then, so only the
// payload is written.
template <class Op> bool MathVM::realBinary(Op op) noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!castReal(a) || !castReal(b))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = std::bit_cast<std::uint64_t>(op(a.lanes[i].asReal(), b.lanes[i].asReal()));
    return true;
}

// Operands are read raw, so channel integers keep all their bits, and are brought to signed
// integers before the operation. The result is signed as well.
template <class Op> bool MathVM::integerBinary(Op op) noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!resolveRawValues(a) || !resolveRawValues(b) || !unifyTypes(a, b) || !castInt(a) || !castInt(b))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = static_cast<std::uint64_t>(op(a.lanes[i].asInt(), b.lanes[i].asInt()));
    return true;
}

// Both sides are compared as doubles, so integers beyond 2^53 that differ slightly can come out
// equal. With NaN every comparison is false except opNotEqual. The result is a signed 0 or 1.
template <class Op> bool MathVM::comparison(Op op) noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!castReal(a) || !castReal(b))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setInt(op(a.lanes[i].asReal(), b.lanes[i].asReal()) ? 1 : 0);
    return true;
}

bool MathVM::opAdd() noexcept
{
    return realBinary([](double a, double b) { return a + b; });
}

bool MathVM::opSubtract() noexcept
{
    return realBinary([](double a, double b) { return a - b; });
}

bool MathVM::opMultiply() noexcept
{
    return realBinary([](double a, double b) { return a * b; });
}

bool MathVM::opDivide() noexcept
{
    return realBinary([](double a, double b) { return rules::divide(a, b); });
}

bool MathVM::opPower() noexcept
{
    return realBinary([](double a, double b) { return rules::power(a, b); });
}

bool MathVM::opShiftLeft() noexcept
{
    return integerBinary(rules::shiftLeft);
}

bool MathVM::opShiftRight() noexcept
{
    return integerBinary(rules::shiftRight);
}

bool MathVM::opBitAnd() noexcept
{
    return integerBinary([](std::int64_t a, std::int64_t b) { return a & b; });
}

bool MathVM::opBitOr() noexcept
{
    return integerBinary([](std::int64_t a, std::int64_t b) { return a | b; });
}

bool MathVM::opBitXor() noexcept
{
    return integerBinary([](std::int64_t a, std::int64_t b) { return a ^ b; });
}

// Keeps the operands' common type, where the other arithmetic operators work on reals: signed,
// unsigned and real pairs each have their own remainder rule.
bool MathVM::opModulo() noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!resolveValues(a) || !resolveValues(b) || !unifyTypes(a, b))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i) {
        MathValue& x = a.lanes[i];
        const MathValue& y = b.lanes[i];
        if (x.type != y.type)
            continue;
        if (x.type == TagInt)
            x.payload = static_cast<std::uint64_t>(rules::remainder(x.asInt(), y.asInt()));
        else if (x.type == TagRaw)
            x.payload = rules::remainder(x.payload, y.payload);
        else if (x.type == TagReal)
            x.payload = std::bit_cast<std::uint64_t>(rules::remainder(x.asReal(), y.asReal()));
    }
    return true;
}

// Both operands are already computed when this runs, so a false left side does not prevent a
// failure on the right.
bool MathVM::opLogicalAnd() noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!castBool(a) || !castBool(b))
        return false;
    // On values of 0 and 1 the bitwise operation equals the logical one.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload &= b.lanes[i].payload;
    return true;
}

bool MathVM::opLogicalOr() noexcept
{
    MathFrame& b = top();
    pop();
    MathFrame& a = top();
    if (!castBool(a) || !castBool(b))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload |= b.lanes[i].payload;
    return true;
}

bool MathVM::opEqual() noexcept
{
    return comparison([](double a, double b) { return a == b; });
}

bool MathVM::opNotEqual() noexcept
{
    return comparison([](double a, double b) { return a != b; });
}

bool MathVM::opGreater() noexcept
{
    return comparison([](double a, double b) { return a > b; });
}

bool MathVM::opLess() noexcept
{
    return comparison([](double a, double b) { return a < b; });
}

bool MathVM::opGreaterEqual() noexcept
{
    return comparison([](double a, double b) { return a >= b; });
}

bool MathVM::opLessEqual() noexcept
{
    return comparison([](double a, double b) { return a <= b; });
}

// Works with the constant in the instruction's own cell, so nothing is pushed or popped. The
// constant is passed first, which matters for opConstSub and opConstDiv.
template <class Op> bool MathVM::realConst(Op op) noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    // The payload is read as a double whatever the cell's tag says, so the constant must be stored
    // in that form.
    const double k = ip_->cell.asReal();
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = std::bit_cast<std::uint64_t>(op(k, a.lanes[i].asReal()));
    return true;
}

bool MathVM::opMulConst() noexcept
{
    return realConst([](double k, double x) { return k * x; });
}

bool MathVM::opAddConst() noexcept
{
    return realConst([](double k, double x) { return k + x; });
}

bool MathVM::opConstSub() noexcept
{
    return realConst([](double k, double x) { return k - x; });
}

bool MathVM::opConstDiv() noexcept
{
    return realConst([](double k, double x) { return rules::divide(k, x); });
}

bool MathVM::opScale() noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    // The payload is the address of a scale and offset pair. With 1.8 and 32, a value of 20
    // becomes 68.
    const auto* pair
        = reinterpret_cast<const std::pair<double, double>*>(static_cast<std::uintptr_t>(ip_->cell.payload));
    // Without a pair the values stay the same, but they have already become reals.
    if (!pair)
        return true;
    const double scale = pair->first;
    const double offset = pair->second;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].payload = std::bit_cast<std::uint64_t>(a.lanes[i].asReal() * scale + offset);
    return true;
}

// Like opScale, with a list of pairs, one for each layer. A lane whose layer is beyond the list
// stays unscaled.
bool MathVM::opLayerScale() noexcept
{
    MathFrame& a = top();
    if (!castReal(a))
        return false;
    const auto* pairs = reinterpret_cast<const std::vector<std::pair<double, double>>*>(
        static_cast<std::uintptr_t>(ip_->cell.payload));
    if (!pairs)
        return true;
    for (std::uint64_t i = 0; i < a.count; ++i) {
        // The layer has to be selected before currentLayer_ can serve as the index for this lane.
        if (!selectLaneLayer(i))
            return false;
        if (currentLayer_ < 0 || std::size_t(currentLayer_) >= pairs->size())
            continue;
        const auto& p = (*pairs)[std::size_t(currentLayer_)];
        a.lanes[i].payload = std::bit_cast<std::uint64_t>(a.lanes[i].asReal() * p.first + p.second);
    }
    return true;
}

// Takes a layer number for each lane from the stack and opens a block in which the lanes read from
// those layers. Nothing is switched here; selectLaneLayer does that when a lane is read.
bool MathVM::opLayerBegin() noexcept
{
    MathFrame& a = top();
    if (!castInt(a))
        return false;
    try {
        layerStack_.emplace_back();
    } catch (...) {
        return failWithCurrentException();
    }
    LaneLayers& record = layerStack_.back();
    record.count = a.count;
    // Programs count layers from 1 and the machine from 0, so the number 2 selects layer 1.
    for (std::uint64_t i = 0; i < a.count; ++i)
        record.layers[i] = std::int32_t(std::uint64_t(a.lanes[i].asInt()) - 1); // wraps, as the layer index did
    pop();
    return true;
}

bool MathVM::opLayerEnd() noexcept
{
    // The block's result may still be a channel reference. It must be read before the block
    // closes, or it would be read from the enclosing layer.
    if (top_ > 0 && !resolveValues(top()))
        return false;
    if (!layerStack_.empty())
        layerStack_.pop_back();
    // When the outermost block closes, the program goes back to the main layer at once. After an
    // inner block the next read selects the enclosing layer by itself.
    if (layerStack_.empty() && program_) {
        try {
            program_->selectLayer(0);
        } catch (...) {
            return failWithCurrentException();
        }
        currentLayer_ = 0;
    }
    return true;
}

// --- assignments

bool MathVM::opAssign() noexcept
{
    // The value lies on top of the target. The target frame stays on the stack as a reference, so
    // an assignment has the variable itself as its result.
    MathFrame& v = top();
    pop();
    MathFrame& t = top();
    if (t.uniform) {
        if (t.lanes[0].type != TagVariable)
            return fail("operator=: assignment to a non-variable is not allowed.");
    } else {
        // A mixed frame must hold a variable in every lane, though not necessarily the same one.
        for (std::uint64_t i = 0; i < t.count; ++i)
            if (t.lanes[i].type != TagVariable)
                return fail("operator=: assignment to a non-variable is not allowed.");
    }
    if (layersEnabled_ && !oneValueReads_)
        return assignLayerLanes(t, v);
    for (std::uint64_t i = 0; i < t.count; ++i) {
        MathValue value = v.lanes[i];
        // A variable on the right is read now, including a channel it refers to. A channel named
        // directly is stored as a reference and read whenever the variable is used.
        if (value.type == TagVariable) {
            if (!loadLane(value, i, value))
                return false;
            if (value.type == TagChannelBound || value.type == TagChannelByName) {
                SampleCursor* cursor = channelOf(value, i);
                if (!cursor)
                    return false;
                // Neighbouring lanes whose variables hold the same channel are read together. With
                // layers each lane may have its own cursor, so it is read alone.
                const std::uint64_t run = layersEnabled_ ? 1 : sameChannelLanes(v, i, value, true);
                const double* ahead = nullptr;
                try {
                    ahead = readAheadAtLaneTimes(cursor, t.count);
                } catch (...) {
                    return failWithCurrentException();
                }
                if (run > 1) {
                    std::int64_t times[kMathLanes];
                    double values[kMathLanes];
                    if (ahead) {
                        // The buffer is indexed by lane, so the run starts at entry i.
                        std::copy(ahead + i, ahead + i + run, values);
                    } else {
                        for (std::uint64_t k = 0; k < run; ++k)
                            times[k] = laneTime(i + k);
                        try {
                            cursor->realsAt(times, values, run);
                        } catch (...) {
                            return failWithCurrentException();
                        }
                    }
                    for (std::uint64_t k = 0; k < run; ++k)
                        if (!storeVariableLane(t.lanes[i + k], MathValue::ofReal(values[k]), i + k))
                            return false;
                    // The loop's own step makes up the last lane of the run.
                    i += run - 1;
                    continue;
                }
                try {
                    value = MathValue::ofReal(ahead ? ahead[i] : cursor->realAt(laneTime(i)));
                } catch (...) {
                    return failWithCurrentException();
                }
            }
        }
        if (!storeVariableLane(t.lanes[i], value, i))
            return false;
    }
    return true;
}

// With layers each lane reads the channel of its own layer at its own time: every lane's value or
// cursor first, then each cursor's lanes in one read of it, then the stores in lane order.
bool MathVM::assignLayerLanes(const MathFrame& target, const MathFrame& source) noexcept
{
    const std::uint64_t n = target.count;
    MathValue values[kMathLanes];
    SampleCursor* cursors[kMathLanes];
    std::int64_t times[kMathLanes];
    for (std::uint64_t i = 0; i < n; ++i) {
        values[i] = source.lanes[i];
        cursors[i] = nullptr;
        if (values[i].type != TagVariable)
            continue;
        if (!loadLane(values[i], i, values[i]))
            return false;
        if (values[i].type == TagChannelBound || values[i].type == TagChannelByName) {
            cursors[i] = channelOf(values[i], i);
            if (!cursors[i])
                return false;
            // Taken right after channelOf, while the lane's layer is still the selected one.
            times[i] = laneTime(i);
        }
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        SampleCursor* cursor = cursors[i];
        if (!cursor)
            continue;
        std::uint64_t lanes[kMathLanes];
        std::int64_t at[kMathLanes];
        double reals[kMathLanes];
        std::uint64_t m = 0;
        for (std::uint64_t k = i; k < n; ++k) {
            // Collects every lane of this cursor and clears its entry, so the outer loop passes
            // over it later.
            if (cursors[k] == cursor) {
                cursors[k] = nullptr;
                lanes[m] = k;
                at[m++] = times[k];
            }
        }
        try {
            cursor->realsAt(at, reals, m);
        } catch (...) {
            return failWithCurrentException();
        }
        for (std::uint64_t k = 0; k < m; ++k)
            values[lanes[k]] = MathValue::ofReal(reals[k]);
    }
    // Storing comes last, so a failed read leaves the target variables as they were.
    for (std::uint64_t i = 0; i < n; ++i)
        if (!storeVariableLane(target.lanes[i], values[i], i))
            return false;
    return true;
}

// Splits the two operands of a compound assignment. The target's current value is resolved in
// scratch_, because the stack frame must go on naming the variable to store to. As scratch_ is
// shared, only one such operation can be under way at a time.
bool MathVM::compoundTarget(MathFrame*& target, MathFrame*& operand) noexcept
{
    operand = &top();
    pop();
    target = &top();
    scratch_ = *target;
    return resolveValues(scratch_);
}

// With x at 3, adding 2 stores the real 5. The target frame itself is not changed, so the variable
// remains on the stack as the result.
template <class Op> bool MathVM::compoundReal(Op op) noexcept
{
    MathFrame* t = nullptr;
    MathFrame* b = nullptr;
    if (!compoundTarget(t, b) || !castReal(scratch_) || !castReal(*b))
        return false;
    for (std::uint64_t i = 0; i < t->count; ++i)
        if (!storeVariableLane(
                t->lanes[i], MathValue::ofReal(op(scratch_.lanes[i].asReal(), b->lanes[i].asReal())), i))
            return false;
    return true;
}

// Both sides become signed integers first, so the variable holds a signed integer afterwards, even
// if it was a real.
template <class Op> bool MathVM::compoundInt(Op op) noexcept
{
    MathFrame* t = nullptr;
    MathFrame* b = nullptr;
    if (!compoundTarget(t, b) || !castInt(scratch_) || !castInt(*b))
        return false;
    for (std::uint64_t i = 0; i < t->count; ++i)
        if (!storeVariableLane(
                t->lanes[i], MathValue::ofInt(op(scratch_.lanes[i].asInt(), b->lanes[i].asInt())), i))
            return false;
    return true;
}

bool MathVM::opAddAssign() noexcept
{
    return compoundReal([](double a, double b) { return a + b; });
}

bool MathVM::opSubAssign() noexcept
{
    return compoundReal([](double a, double b) { return a - b; });
}

bool MathVM::opMulAssign() noexcept
{
    return compoundReal([](double a, double b) { return a * b; });
}

// Uses the same division rule as opDivide, so both treat special operands alike.
bool MathVM::opDivAssign() noexcept
{
    return compoundReal(rules::divide);
}

bool MathVM::opShlAssign() noexcept
{
    return compoundInt(rules::shiftLeft);
}

bool MathVM::opShrAssign() noexcept
{
    return compoundInt(rules::shiftRight);
}

// Always an integer remainder, unlike opModulo, which keeps reals as reals.
bool MathVM::opModAssign() noexcept
{
    return compoundInt([](std::int64_t a, std::int64_t b) { return rules::remainder(a, b); });
}

bool MathVM::opAndAssign() noexcept
{
    return compoundInt([](std::int64_t a, std::int64_t b) { return a & b; });
}

bool MathVM::opOrAssign() noexcept
{
    return compoundInt([](std::int64_t a, std::int64_t b) { return a | b; });
}

// Works on all 64 bits of the signed values: 6 with 3 stores 5.
bool MathVM::opXorAssign() noexcept
{
    return compoundInt([](std::int64_t a, std::int64_t b) { return a ^ b; });
}

} // namespace zdm
