// zdm::LogChannel, the base of every channel kind of an open log: the virtual operations the kinds
// implement, the deleted flag, the value index, and the plain operations the program calls on any
// channel. Channels are counted objects owned by their data source and shared with views, cursors
// and background work.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "trelliq/logdata/channel_limits.h"
#include "trelliq/mathbase/log_channel_base.h"

namespace zdm {

class LogDataSource;
class SampleBlock;

/// The compile result a channel reports when the source refreshes it.
struct ChannelCheckResult
{
    bool ok = true;
    std::int32_t first = 0;
    std::int32_t second = 1;
    std::wstring message;
};

struct ValueIndexEntry
{
    vork::Number key;
    std::int64_t sampleIndex = 0;
};

class LogChannel : public LogChannelBase
{
public:
    /// The source is both the owner and the lock-order source; null for a channel without one.
    LogChannel(LogChannelInfoConstPtr info, LogDataSource* source);
    ~LogChannel() override;

    // --- the operations of the channel kinds, in slot order

    /// Fills the block from its start index with up to its count of samples; nextIndex receives the
    /// index after the last one delivered. Returns the number delivered.
    virtual std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) = 0;
    /// Bulk path for channels whose samples are stored as doubles: up to n values from index start
    /// into out, exactly as read through blocks; got receives how many there were. False (nothing
    /// read) when the channel has no such path: read through readBlock then.
    virtual bool readDoubles(std::uint64_t start, std::uint64_t n, double* out, std::uint64_t& got);
    /// The index of the last sample at or before the time; false past the end.
    virtual bool indexAtTime(std::int64_t time, std::uint64_t& index) = 0;
    virtual std::int64_t timeAtIndex(std::uint64_t index) = 0;
    /// Under the lock: the entry of the value index with the greatest key not above the value (the
    /// first below every key, the last above every key); 0 without an index.
    virtual std::int64_t indexForValue(double value);
    virtual ChannelCheckResult validate();
    virtual bool needsValidation();
    virtual void announceChange();
    virtual bool hasData() = 0;
    /// Told by the source that a channel (possibly this one) changed.
    virtual bool onChannelChanged(LogChannel* channel) = 0;
    virtual bool refersToChannel(const vork::String& name);
    virtual bool onLapsChanged();
    /// Exact limits now: cancels the background calculation, scans every sample through a cursor
    /// and stores final limits. Nothing unless the range comes from the data and is not final yet.
    virtual void computeLimits();
    /// Microseconds after the first sample at which the channel ends.
    virtual std::int64_t endTime() = 0;
    virtual void attachContext();
    virtual bool auxiliaryRange(std::int64_t& first, std::int64_t& second) = 0;
    /// The descriptor's source text, or its root's when empty, into text and copy; status says
    /// whether it is empty.
    virtual void sourceText(vork::String& text, vork::String& copy, std::uint8_t& status);
    virtual void releaseCache();
    virtual bool isComputed() = 0;
    virtual void onSourceClosed();
    /// The source's channelUpdated for this channel.
    virtual void notifyChanged();
    /// The source's channelChanged for this channel, then the value index is cleared.
    virtual void reset();
    virtual void notifyLimitsChanged();
    virtual void notifyEnvelopeChanged();
    virtual std::uint32_t programRevision();
    /// Reads the channel's limits cache file: its envelope and, not final, its limits. False when
    /// there is no usable file (a stale one is deleted).
    virtual bool loadLimitsCache();

    // --- plain operations; each reads one descriptor snapshot

    std::int64_t sampleCount() const { return info()->sampleCount; }
    SampleRate sampleRate() const { return info()->timeBase(); }
    std::int64_t samplePeriod() const { return sampleRate().period; }
    bool isFixedRate() const { return samplePeriod() > 0; }
    bool isVariableRate() const { return samplePeriod() == -1; }
    /// Period not -1 and fewer than 2 samples.
    bool isConstant() const;
    vork::String name() const { return info()->name; }
    std::wstring nameWide() const { return info()->name.ToStdWstring(); }
    /// "~{" and the 32 upper-case hexadecimal digits of the GUID in memory order; empty for a nil
    /// GUID.
    vork::String idString() const;
    LogDataSource* source() const { return source_; }
    /// The raw value through the descriptor's logged-sensor conversion (unchanged without one),
    /// truncated to an integer.
    std::int64_t convertThroughSensor(std::int64_t raw) const;
    /// Decodes the raw bytes of a filled block into its values through the descriptor's
    /// logged-sensor description, or the block's readers without one.
    void decodeSamples(SampleBlock& block) const;
    bool isInUse() const { return info()->hasFlag(LogChannelInfo::FlagInUse); }
    /// Publishes the in-use flag when it is clear, then asks the source to prioritise the channel's
    /// limits.
    void markInUse();
    /// Publishes the distance flag.
    void markCalculated();
    /// Applies the units when the descriptor has none yet; notifies when it took them.
    bool setDefaultUnits(const UnitReference& units);
    /// Publishes a copy whose parent follows the channel (see LogChannelInfo::fixupOwningChannel).
    void fixupSourceChannel(LogChannel* channel);
    void requestLimits();
    void cancelLimits();
    /// Under the lock, swaps the given table with the value index.
    void setValueIndex(std::vector<ValueIndexEntry>& table);

    // --- limits and envelope

    /// Under the lock, publishes the limits when the current range or any of mean, deviation and
    /// decimals differs from the stored ones, or (final) the final range differs; then notifies.
    /// True when it published.
    bool setLimits(const std::array<double, 2>& range, double mean, double deviation, std::int32_t decimals,
        bool isFinal);
    /// Empties the envelope store, bucket size 0 (no lock).
    void clearEnvelope();
    /// Under the lock, exchanges bucket size and store with the envelope and counts a generation;
    /// then notifies.
    void swapEnvelope(ChannelEnvelope& envelope);
    /// Under the lock, writes the limits cache file when the channel has a stored log with a write
    /// time; a file that cannot be written is skipped.
    void saveLimitsCache();
    std::uint64_t envelopeBucketSize();
    std::uint32_t envelopeGeneration();
    /// Under the lock, up to count envelope entries from index; returns how many.
    std::uint64_t readEnvelope(std::uint64_t index, EnvelopeEntry* out, std::uint64_t count);

    bool isDeleted() const { return deleted_.load(std::memory_order_acquire); }
    /// Sets the deleted flag; true when it was clear. Never cleared again.
    bool markDeleted() { return !deleted_.exchange(true, std::memory_order_acq_rel); }

private:
    std::atomic<bool> deleted_ { false };
    LogDataSource* source_;
    std::vector<ValueIndexEntry> valueIndex_;
    ChannelEnvelope envelope_;
};

} // namespace zdm
