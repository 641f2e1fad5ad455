// Computing math channel samples: the evaluator's locking, caches and per-thread program copies.
#include "trelliq/math/math_channel_evaluator.h"

#include <algorithm>
#include <limits>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/internal/math_real_block.h"
#include "trelliq/math/math_channel.h"
#include "vork/thread/mutex.h"

namespace zdm {

namespace {

/// Thrown by the lock-order check; passes through the evaluation's failure handling.
class LockOrderViolation : public vork::Exception
{
public:
    LockOrderViolation()
        : vork::Exception(vork::String(L"Lock ordering violation"))
    {
    }
};

// Numbers, integers and raw payloads become doubles, tag 2 becomes positive infinity and the
// remaining tags become NaN, so a lane of another type never stops a block.
double laneToReal(const MathValue& v)
{
    switch (v.type) {
    case TagReal:
        return v.asReal();
    case TagInt:
        return double(v.asInt());
    case TagRaw:
        return double(v.payload);
    case 2:
        return std::numeric_limits<double>::infinity();
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The tests run in this order because each one dereferences what the one before it found to be
// non-null.
bool channelGone(const SampleCursor* entry)
{
    return !entry || !entry->channel() || entry->channel()->isDeleted();
}

/// Appends produced samples to the block.
struct Emitter
{
    SampleBlock& block;
    std::uint64_t produced = 0;

    /// Room for n samples without a reallocation (which would drop those emitted).
    void reserve(std::uint64_t n)
    {
        if (block.values.capacity() < n)
            block.values.reserve(std::size_t(n));
    }

    /// m samples of a fixed-rate channel from index `first`.
    void emitFixed(const double* values, std::uint64_t m, std::uint64_t first, std::int64_t period)
    {
        // The reserve comes first for the same reason as in emit: samples emitted earlier must
        // survive the growth.
        if (block.values.size() < produced + m) {
            block.values.reserve(std::size_t(produced + m));
            block.values.resize(std::size_t(produced + m));
        }
        // Taken after the resize, which may have moved the storage.
        vork::Number* v = block.values.data() + produced;
        for (std::uint64_t i = 0; i < m; ++i)
            v[i] = vork::Number::fromDouble(values[i]);
        // Times are filled as far as the block has room for them and values in full. With 100
        // times, 80 produced and m = 40, this gives 20 times and 40 values.
        const std::uint64_t timed = block.times.size() > produced
            ? std::min<std::uint64_t>(m, block.times.size() - produced)
            : 0;
        // a block without times has no data pointer to offset
        for (std::uint64_t i = 0; i < timed; ++i)
            block.times[produced + i] = std::int64_t(first + i) * period;
        produced += m;
    }

    void emit(double value, std::int64_t time)
    {
        // Capacity doubles so that single emits stay cheap: a full block of 8 grows to max(9, 16)
        // = 16, and an empty one to max(1, 0) = 1.
        if (block.values.size() <= produced) {
            // reserve keeps what was emitted; resize alone past the capacity would drop it
            if (block.values.capacity() <= produced)
                block.values.reserve(std::max<std::size_t>(std::size_t(produced + 1), 2 * block.values.capacity()));
            block.values.resize(std::size_t(produced + 1));
        }
        block.values[std::size_t(produced)] = vork::Number::fromDouble(value);
        if (produced < block.times.size())
            block.times[std::size_t(produced)] = time;
        ++produced;
    }
};

} // namespace

// --- per-thread data

MathChannelTlsData::MathChannelTlsData() = default;

// Defined here because the header merely forward-declares MathRealBlock, and destroying the
// unique_ptr to it needs the complete type.
MathChannelTlsData::~MathChannelTlsData() = default;

// Clearing realBlockTried lets the next program copy try its real-only form again. runCounter
// keeps its old value; produce sets it along with the new copy.
void MathChannelTlsData::discard()
{
    program.reset();
    realBlock.reset();
    realBlockTried = false;
    machine.releaseStack();
    values.clear();
    timed.clear();
}

MathChannelTlsRegistry& MathChannelTlsRegistry::instance()
{
    static MathChannelTlsRegistry registry;
    return registry;
}

// The lock covers the table, not the data, which the acquiring thread then uses without it. The
// returned reference keeps the data alive even if removeEvaluator drops the entry meanwhile.
vork::RCPtr<MathChannelTlsData> MathChannelTlsRegistry::acquire(const void* evaluator)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    vork::RCPtr<MathChannelTlsData>& slot = threads_[vork::currentThreadId()][evaluator];
    if (!slot)
        slot = vork::RCPtr<MathChannelTlsData>(new MathChannelTlsData);
    return slot;
}

void MathChannelTlsRegistry::removeEvaluator(const void* evaluator)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (auto& thread : threads_)
        thread.second.erase(evaluator);
}

std::size_t MathChannelTlsRegistry::count(const void* evaluator)
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    std::size_t n = 0;
    for (auto& thread : threads_)
        n += thread.second.count(evaluator);
    return n;
}

// --- evaluator

MathChannelEvaluator::MathChannelEvaluator(MathChannel& channel)
    : channel_(channel)
    , program_(std::make_unique<MathProgram>())
    , alwaysCache_(channel.info()->hasFlag(LogChannelInfo::FlagAlwaysCache))
{
}

MathChannelEvaluator::~MathChannelEvaluator()
{
    // Entries are keyed by address and the registry outlives the evaluator, so one left behind
    // would be found by a later evaluator created at the same address.
    MathChannelTlsRegistry::instance().removeEvaluator(this);
}

// The evaluator lock comes before the channel lock. A thread waiting for exclusive access while
// holding the channel lock could block a reader that needs that lock, and neither would go on.
void MathChannelEvaluator::checkLockOrder() const
{
    if (channel_.isLockedByCurrentThread())
        throw LockOrderViolation();
}

// The callers hold the exclusive lock, so no reader is using the machine, the caches or a
// per-thread copy while they are emptied.
void MathChannelEvaluator::clearState()
{
    machine_.releaseStack();
    values_.clear();
    timed_.clear();
    MathChannelTlsRegistry::instance().removeEvaluator(this);
}

bool MathChannelEvaluator::install(
    std::unique_ptr<MathProgram> program, std::int32_t version, const MathParseResult& status)
{
    checkLockOrder();
    vork::RwMutexExclusiveGuard hold(lock_);
    // Moves on even when the commit is then refused. Per-thread copies carry the counter they were
    // cloned under, so each thread replaces its own at its next simple read; install does not
    // remove them itself.
    runCounter_.fetch_add(1, std::memory_order_acq_rel);
    const LogChannelInfoConstPtr info = channel_.info();
    alwaysCache_ = info->hasFlag(LogChannelInfo::FlagAlwaysCache);
    // A null program is never committed. The commit works on the program before it is moved into
    // program_ below.
    const bool committed = program && channel_.commitProgram(*program, version, status);
    // The names follow the program passed in, whatever the commit or status says, so references()
    // also answers for channels named by a script that failed to compile.
    referencedNames_.clear();
    if (program)
        program->referencedChannelNames(referencedNames_);
    if (committed) {
        // the previous program's storage goes with it: a constant keeps its one sample in memory,
        // never in the cache file a long kept program had
        values_.clear();
        timed_.clear();
        if (status.ok) {
            program_ = std::move(program);
            if (alwaysCache_ || program_->isComplex()) {
                // Fetched again after the commit, so the cache is sized by the count and period
                // now in force. A negative count is taken as 0. A period below 1 means there is no
                // fixed rate, so each sample is cached with its own time.
                const LogChannelInfoConstPtr now = channel_.info();
                const auto count = std::uint64_t(std::max<std::int64_t>(now->sampleCount, 0));
                if (now->timeBase().period < 1)
                    timed_.allocate(count);
                else
                    values_.allocate(count);
            }
        } else {
            program_ = std::make_unique<MathProgram>();
        }
        // Cleared for a failed status too: the evaluator is then current, with an empty program.
        stale_.store(0, std::memory_order_release);
    }
    return committed;
}

void MathChannelEvaluator::reset()
{
    checkLockOrder();
    vork::RwMutexExclusiveGuard hold(lock_);
    runCounter_.fetch_add(1, std::memory_order_acq_rel);
    program_ = std::make_unique<MathProgram>();
    clearState();
}

// The program stays installed and the run counter stays as it is. Removing the per-thread copies
// is what makes simple reads start from a fresh clone.
void MathChannelEvaluator::dropCaches()
{
    checkLockOrder();
    vork::RwMutexExclusiveGuard hold(lock_);
    program_->resetRunState();
    clearState();
}

void MathChannelEvaluator::setReferencedNames(const MathProgram* program)
{
    checkLockOrder();
    vork::RwMutexExclusiveGuard hold(lock_);
    referencedNames_.clear();
    if (program)
        program->referencedChannelNames(referencedNames_);
}

// A channel counts when the program is bound to it or when it bears a referenced name, which also
// covers a channel that is not bound.
bool MathChannelEvaluator::references(const LogChannel* channel)
{
    vork::RwMutexSharedGuard hold(lock_);
    if (program_->findBoundEntry(channel))
        return true;
    return channel && referencedNames_.count(channel->name()) != 0;
}

bool MathChannelEvaluator::referencesName(const vork::String& name)
{
    vork::RwMutexSharedGuard hold(lock_);
    return referencedNames_.count(name) != 0;
}

bool MathChannelEvaluator::usesFunction(const vork::String& name)
{
    vork::RwMutexSharedGuard hold(lock_);
    return program_->usesFunction(name);
}

bool MathChannelEvaluator::usesLaps()
{
    vork::RwMutexSharedGuard hold(lock_);
    return program_->callsLaps();
}

std::int64_t MathChannelEvaluator::duration()
{
    vork::RwMutexSharedGuard hold(lock_);
    // The cursor belongs to program_, so the pointer is good just as long as the shared hold keeps
    // install and reset out.
    SampleCursor* entry = program_->timeBase();
    if (isStale() || channelGone(entry))
        return 0;
    return entry->channel()->endTime();
}

std::int64_t MathChannelEvaluator::timeAtIndex(std::uint64_t index)
{
    vork::RwMutexSharedGuard hold(lock_);
    SampleCursor* entry = program_->timeBase();
    if (isStale() || channelGone(entry))
        return 0;
    return entry->timeOfIndex(index);
}

bool MathChannelEvaluator::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    vork::RwMutexSharedGuard hold(lock_);
    SampleCursor* entry = program_->timeBase();
    if (isStale() || channelGone(entry))
        return false;
    // The math channel shares the sample positions of its time base, so the index found there is
    // its own.
    return entry->channel()->indexAtTime(time, index);
}

void MathChannelEvaluator::computeBlock(MathProgram& program, MathVM& machine, std::uint64_t m, double* out)
{
    const MathFrame& frame = machine.runInPlace(program, m);
    // In a uniform frame the first lane's type stands for all of them, which saves the type switch
    // per sample.
    if (frame.uniform && frame.lanes[0].type == TagReal) {
        for (std::uint64_t i = 0; i < m; ++i)
            out[i] = frame.lanes[i].asReal();
        return;
    }
    for (std::uint64_t i = 0; i < m; ++i)
        out[i] = laneToReal(frame.lanes[i]);
}

std::uint64_t MathChannelEvaluator::readSamples(SampleBlock& block, std::uint64_t& nextIndex)
{
    // Set before anything can return, so that an early exit or a failed evaluation leaves the
    // reader where it started.
    nextIndex = block.startIndex;
    if (isStale() || channel_.isDeleted())
        return 0;
    vork::RwMutexSharedGuard hold(lock_);
    try {
        const std::uint64_t produced = produce(block, hold);
        nextIndex = block.startIndex + produced;
        // Must precede the std::exception handler, which would otherwise record a caller's locking
        // mistake as a script error and turn the evaluator stale.
        return produced;
    } catch (const LockOrderViolation&) {
        throw;
    } catch (const std::exception& e) {
        // vork::Exception carries a detail text; other failures (such as the numeric library's
        // overflow) are recorded with their own text.
        const auto* ve = dynamic_cast<const vork::Exception*>(&e);
        channel_.setRuntimeError(
            ve ? ve->message() : vork::String(e.what()), ve ? ve->details() : vork::String());
        // Shared state can be reset under an exclusive hold alone, and that may not be waited for
        // while this thread has the channel lock. In that case the caches stay as they are, and
        // the stale flag below keeps readers from them.
        if (!hold.upgraded() && !channel_.isLockedByCurrentThread())
            hold.upgrade();
        if (hold.upgraded()) {
            program_->resetRunState();
            values_.clearRanges();
            timed_.clearRanges();
        }
        stale_.store(1, std::memory_order_release);
        return 0;
    }
}

std::uint64_t MathChannelEvaluator::produce(SampleBlock& block, vork::RwMutexSharedGuard& hold)
{
    const std::int32_t run = runCounter();
    const std::uint64_t start = block.startIndex;
    Emitter out { block };
    // Gets the exclusive hold that running the shared program needs. If an install or reset got in
    // first, the run counter differs and entry may point into a program that is gone, so false
    // means stop without touching either. Once upgraded, later calls just compare the counter.
    auto upgrade = [&] {
        if (hold.upgraded())
            return runCounter() == run;
        checkLockOrder();
        hold.upgrade();
        return runCounter() == run && !isStale() && !channel_.isDeleted();
    };
    SampleCursor* entry = program_->timeBase();
    if (!entry) {
        // a constant: one sample at time 0
        if (start != 0 || block.count == 0)
            return 0;
        if (values_.inFile())
            throw vork::Exception(
                vork::String(L"Internal error: Streamed buffers should not be used for constant channels"));
        double v = 0.0;
        if (values_.get(0, v)) {
            out.emit(v, 0);
            return 1;
        }
        if (!upgrade())
            return 0;
        computeBlock(*program_, machine_, 1, &v);
        values_.write(0, v);
        program_->resetRunState();
        out.emit(v, 0);
        return 1;
    }
    if (channelGone(entry))
        return 0;
    const LogChannelInfoConstPtr info = channel_.info();
    const auto total = std::uint64_t(std::max<std::int64_t>(info->sampleCount, 0));
    const std::int64_t period = info->timeBase().period;
    // With 1000 samples in total, a start of 900 and a count of 256, 100 are wanted. Testing start
    // first keeps the unsigned subtraction from wrapping.
    const std::uint64_t wanted = start >= total ? 0 : std::min<std::uint64_t>(total - start, block.count);
    // A program with variables runs one sample at a time; others run up to kMathLanes together.
    const std::uint64_t lanes = program_->variableNames().empty() ? kMathLanes : 1;

    // Here the per-thread data lends just its scratch buffers; the shared program and machine do
    // the computing under the exclusive hold.
    if (alwaysCache_ || program_->isComplex()) {
        vork::RCPtr<MathChannelTlsData> tls = MathChannelTlsRegistry::instance().acquire(this);
        if (period < 1) {
            tls->timed.resize(std::size_t(wanted));
            bool upgraded = false;
            std::uint64_t index = start;
            while (out.produced < wanted) {
                // Takes what the cache has from this index and computes a run where it has
                // nothing. For 300 wanted with the first 200 cached, one read gives 200 and the
                // rest is computed, cached and emitted.
                const std::uint64_t k = timed_.read(index, tls->timed.data(), wanted - out.produced);
                if (k > 0) {
                    for (std::uint64_t i = 0; i < k; ++i)
                        out.emit(tls->timed[i].value, tls->timed[i].time);
                    index += k;
                    continue;
                }
                // Samples already emitted are disowned by returning 0, since the reader goes by
                // the returned count.
                if (!upgrade())
                    return 0;
                upgraded = true;
                if (!program_->seekTimebase(index))
                    break;
                const std::uint64_t m = std::min<std::uint64_t>(wanted - out.produced, lanes);
                double computed[kMathLanes];
                computeBlock(*program_, machine_, m, computed);
                for (std::uint64_t i = 0; i < m; ++i) {
                    const TimedSample sample { computed[i], entry->timeOfIndex(index + i) };
                    timed_.write(index + i, sample);
                    out.emit(sample.value, sample.time);
                }
                index += m;
            }
            // With every sample cached the program need not run again, so its run state can go.
            if (upgraded && timed_.availableFrom(0) >= total)
                program_->resetRunState();
            return out.produced;
        }
        tls->values.resize(std::size_t(wanted));
        double* scratch = tls->values.data();
        bool computedAny = false;
        std::uint64_t done = 0;
        while (done < wanted) {
            // As above, but samples gather in the scratch buffer and reach the block after the
            // loop, their times following from index and period.
            const std::uint64_t k = values_.read(start + done, scratch + done, wanted - done);
            if (k > 0) {
                done += k;
                continue;
            }
            if (!upgrade())
                return 0;
            if (!program_->seekTimebase(start + done))
                break;
            const std::uint64_t m = std::min<std::uint64_t>(wanted - done, lanes);
            computeBlock(*program_, machine_, m, scratch + done);
            done += m;
            computedAny = true;
        }
        for (std::uint64_t i = 0; i < done; ++i)
            out.emit(scratch[i], std::int64_t(start + i) * period);
        if (computedAny) {
            // One write covers the whole span, including the part that was read from the cache.
            values_.write(start, scratch, done);
            if (values_.availableFrom(0) >= total)
                program_->resetRunState();
        }
        return out.produced;
    }

    vork::RCPtr<MathChannelTlsData> tls = MathChannelTlsRegistry::instance().acquire(this);
    if (tls->program && tls->runCounter != run)
        tls->discard();
    if (!tls->program) {
        // Cloned under the shared hold, so program_ cannot be replaced meanwhile. From here on
        // this thread works on its own copy and needs no exclusive access.
        tls->program = program_->clone();
        tls->runCounter = run;
    }
    MathProgram& copy = *tls->program;
    SampleCursor* copyBase = copy.timeBase();
    if (period >= 1 && !tls->realBlockTried) {
        // Set before the attempt, so a program without a real-only form is not compiled again at
        // every read.
        tls->realBlockTried = true;
        auto real = std::make_unique<MathRealBlock>();
        if (real->compile(copy))
            tls->realBlock = std::move(real);
    }
    if (period >= 1 && tls->realBlock && tls->realBlock->channelsAtTimeBaseRate()) {
        // The samples the machine would compute: runs of `lanes` while the time base has each
        // run's first sample (a time base's samples run from 0 without gaps, so when the last run
        // has its first sample all have); then all of them at once.
        if (isStale() || channel_.isDeleted())
            return 0;
        std::uint64_t count = 0;
        // The first index of the last run. With 10 wanted and 4 lanes it is 9 / 4 * 4 = 8; with 8
        // wanted it is 7 / 4 * 4 = 4, which is why 1 is subtracted.
        const std::uint64_t lastRun = wanted == 0 ? 0 : (wanted - 1) / lanes * lanes;
        if (wanted > 0 && copy.seekTimebase(start + lastRun)) {
            count = wanted;
        } else {
            // The time base ends early, so whole runs are counted until a first sample is lacking.
            // With 10 wanted, 4 lanes and 6 samples left, the seeks at 0 and 4 succeed and the one
            // at 8 fails, giving 8.
            while (count < wanted) {
                if (!copy.seekTimebase(start + count))
                    break;
                count += std::min<std::uint64_t>(wanted - count, lanes);
            }
        }
        tls->values.resize(std::size_t(count));
        tls->realBlock->run(start, count, tls->values.data());
        out.reserve(count);
        out.emitFixed(tls->values.data(), count, start, period);
        return out.produced;
    }
    // Channels are read ahead over the whole request, each once, while this thread computes it.
    struct ReadAheadScope
    {
        // The machine outlives this read, so the limit is cleared on every way out, including the
        // stale return and an exception.
        MathVM& machine;
        ~ReadAheadScope() { machine.clearReadAhead(); }
    } scope { tls->machine };
    tls->machine.setReadAhead(start + wanted);
    out.reserve(wanted);
    double computed[kMathLanes];
    std::uint64_t index = start;
    while (out.produced < wanted) {
        // setStale takes no lock, so the flag can turn during a long read; it is tested before
        // each run.
        if (isStale() || channel_.isDeleted())
            return 0;
        if (!copy.seekTimebase(index))
            break;
        const std::uint64_t m = std::min<std::uint64_t>(wanted - out.produced, lanes);
        computeBlock(copy, tls->machine, m, computed);
        if (period >= 1) {
            out.emitFixed(computed, m, index, period);
        } else {
            // Times come from this copy's own cursor, as the one in program_ is shared with other
            // threads.
            for (std::uint64_t i = 0; i < m; ++i)
                out.emit(computed[i], copyBase->timeOfIndex(index + i));
        }
        index += m;
    }
    return out.produced;
}

} // namespace zdm
