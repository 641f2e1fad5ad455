// zdm::MathChannelEvaluator computes a math channel's samples: the installed program and its
// machine, two sample caches and the reader/writer lock under which samples are computed. Complex
// programs and always-cached channels compute into the caches under the exclusive lock; simple
// programs are run on per-thread copies under shared holds, so many threads compute at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "trelliq/math/math_program.h"
#include "trelliq/math/math_vm.h"
#include "vork/thread/rw_mutex.h"

namespace zdm {

class LogChannel;
class MathChannel;
class MathRealBlock;
class SampleBlock;

/// A work buffer that grows by replacing its storage (contents not kept) and never shrinks.
template <class T> class ScratchArray
{
public:
    void resize(std::size_t n)
    {
        if (capacity_ < n) {
            data_ = std::make_unique<T[]>(n);
            capacity_ = n;
        }
        size_ = n;
    }
    T* data() { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void clear()
    {
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// One thread's copy of an evaluator's program, with a machine and buffers of its own.
class MathChannelTlsData : public vork::RCObject
{
public:
    MathChannelTlsData();
    ~MathChannelTlsData() override;

    std::unique_ptr<MathProgram> program;
    MathVM machine;
    /// The program's real-only form when it has one (tried once per program copy).
    std::unique_ptr<MathRealBlock> realBlock;
    bool realBlockTried = false;
    std::int32_t runCounter = 0;
    ScratchArray<double> values;
    ScratchArray<TimedSample> timed;

    /// Drops the program copy, the machine's stack and the buffers.
    void discard();
};

/// The process-wide table of per-thread data, by thread id and evaluator.
class MathChannelTlsRegistry
{
public:
    static MathChannelTlsRegistry& instance();
    /// The calling thread's data for the evaluator, made empty on first use.
    vork::RCPtr<MathChannelTlsData> acquire(const void* evaluator);
    /// Drops the evaluator's data of every thread.
    void removeEvaluator(const void* evaluator);
    /// Entries held for the evaluator, over all threads.
    std::size_t count(const void* evaluator);

private:
    std::recursive_mutex lock_;
    std::map<std::uint32_t, std::map<const void*, vork::RCPtr<MathChannelTlsData>>> threads_;
};

class MathChannelEvaluator
{
public:
    explicit MathChannelEvaluator(MathChannel& channel);
    ~MathChannelEvaluator();
    MathChannelEvaluator(const MathChannelEvaluator&) = delete;
    MathChannelEvaluator& operator=(const MathChannelEvaluator&) = delete;

    /// Commits the compile through the channel and, when committed, installs the program (an
    /// empty one for a failed status) and clears the stale flag. Throws vork::Exception "Lock
    /// ordering violation" when the caller holds the channel lock.
    bool install(std::unique_ptr<MathProgram> program, std::int32_t version, const MathParseResult& status);
    /// An empty program, no caches, no per-thread copies; the run counter moves on.
    void reset();
    /// Rewinds the program's run state and drops the caches and per-thread copies.
    void dropCaches();
    /// The referenced channel names of the program (none without one).
    void setReferencedNames(const MathProgram* program);

    bool references(const LogChannel* channel);
    bool referencesName(const vork::String& name);
    bool usesFunction(const vork::String& name);
    bool usesLaps();
    /// Of the program's time base; 0 or false without one, while stale or when its channel is gone.
    std::int64_t duration();
    std::int64_t timeAtIndex(std::uint64_t index);
    bool indexAtTime(std::int64_t time, std::uint64_t& index);

    /// Fills the block's values (doubles) and, when it has room for them, its times from its start
    /// index for up to its count; nextIndex is the index after the last produced. An evaluation
    /// failure is recorded on the channel, the caches are dropped and the evaluator turns stale: 0
    /// samples until a new install.
    std::uint64_t readSamples(SampleBlock& block, std::uint64_t& nextIndex);

    void setStale() { stale_.store(1, std::memory_order_release); }
    bool isStale() const { return stale_.load(std::memory_order_acquire) != 0; }
    std::int32_t runCounter() const { return runCounter_.load(std::memory_order_acquire); }
    vork::RwMutex& lock() { return lock_; }
    /// Whether the installed program computes into the caches.
    bool usesCaches() const { return alwaysCache_ || program_->isComplex(); }
    const MathProgram& program() const { return *program_; }

private:
    void checkLockOrder() const;
    void clearState();
    std::uint64_t produce(SampleBlock& block, vork::RwMutexSharedGuard& hold);
    /// Runs m lanes from the program's time-base position into out.
    static void computeBlock(MathProgram& program, MathVM& machine, std::uint64_t m, double* out);

    MathChannel& channel_;
    vork::RwMutex lock_;
    std::atomic<std::int32_t> stale_ { 0 };
    std::unique_ptr<MathProgram> program_;
    MathVM machine_;
    std::atomic<std::int32_t> runCounter_ { 0 };
    SampleCache<double> values_ { 512 };
    SampleCache<TimedSample> timed_ { 256 };
    std::set<vork::String> referencedNames_;
    bool alwaysCache_ = false;
};

} // namespace zdm
