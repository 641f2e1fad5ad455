// The pieces of a channel's limits: the envelope (a down-sampled band of per-bucket centre and
// half-range in a sample cache), the range normalisation, the decimal-places tracker, the envelope's
// bucket size and entries, and the limits cache file of a channel.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "trelliq/mathbase/sample_cache.h"

namespace zdm {

/// One bucket of an envelope; {NaN, 0} for a bucket without a finite value.
struct EnvelopeEntry
{
    float centre = std::numeric_limits<float>::quiet_NaN();
    float halfRange = 0.0f;
};

using EnvelopeStore = SampleCache<EnvelopeEntry>;

/// A channel's envelope: entry k stands for samples k × bucketSize up to the next bucket.
struct ChannelEnvelope
{
    /// An empty store with blocks of 512 entries.
    ChannelEnvelope();
    ~ChannelEnvelope();
    ChannelEnvelope(const ChannelEnvelope&) = delete;
    ChannelEnvelope& operator=(const ChannelEnvelope&) = delete;

    std::uint64_t bucketSize = 0; ///< 0: no envelope
    std::uint32_t generation = 1;
    EnvelopeStore store;
};

/// A flat or inverted range becomes a usable one: {5, 5} {4, 6}, {0.5, 0.5} {0, 1.5}, {-0.5, -0.5}
/// {-1.5, 0}. A rising range (or one with a NaN) stays.
void normaliseRange(std::array<double, 2>& range);

/// Counts the decimal places the values fed to it need.
struct DecimalTracker
{
    std::int32_t digits = 0;
    double last = 0.0;
    std::uint32_t divisor = 100000000;

    void feed(double value);
    /// The digits, or -1 once the tracker gave up.
    std::int32_t decimals() const { return divisor >= 2 ? digits : -1; }
};

/// The samples per bucket of a channel of n samples: the largest of 256, 128, ... 8 that gives at
/// least 1024 buckets; 0 (no envelope) below 8,184 samples.
std::uint64_t envelopeBucketSize(std::uint64_t samples);
/// The bucket count of n samples at that size: n / size + 1.
inline std::uint64_t envelopeBucketCount(std::uint64_t samples, std::uint64_t size)
{
    return samples / size + 1;
}

/// The minimum and maximum of the finite values of one bucket.
struct EnvelopeBucket
{
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();

    void feed(double value)
    {
        if (value >= -std::numeric_limits<double>::max() && value <= std::numeric_limits<double>::max()) {
            if (value < minimum)
                minimum = value;
            if (value > maximum)
                maximum = value;
        }
    }
    /// {NaN, 0} without a finite value; a half-range that rounds to 0 while the values differ is
    /// 2^-23.
    EnvelopeEntry entry() const;
    void reset() { *this = EnvelopeBucket(); }
};

/// The limits cache file of a channel, little-endian: the log file's write time, the version, the
/// definition digest, the final range, mean, deviation, decimals, the bucket size and the entries.
struct LimitsCacheRecord
{
    static constexpr std::uint32_t kVersion = 8;
    static constexpr std::uint32_t kMaximumEntries = 0x7FFFFF;
    static constexpr std::uint32_t kMaximumDigest = 1024;

    std::uint64_t logFileTime = 0;
    std::uint32_t version = kVersion;
    std::string digest;
    double low = 0.0;
    double high = 0.0;
    double mean = 0.0;
    double deviation = 0.0;
    std::int32_t decimals = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t bucketSize = 0;
};

} // namespace zdm
