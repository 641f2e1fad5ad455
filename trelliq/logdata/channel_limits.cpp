// Channel limits: storing and publishing them, the exact on-demand scan, the envelope exchange, the
// range and decimal rules, the envelope's buckets and the limits cache file.
#include "trelliq/logdata/channel_limits.h"

#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/files/atomic_save.h"
#include "trelliq/logdata/channel_cache_paths.h"
#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "vork/files/file_ops.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

namespace zdm {

namespace {

// NaN counts as equal to NaN; otherwise a channel whose mean is NaN would look changed to
// setLimits on every call and notify each time.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameRange(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return same(a[0], b[0]) && same(a[1], b[1]);
}

std::array<double, 2> sorted(double a, double b)
{
    return b < a ? std::array<double, 2> { b, a } : std::array<double, 2> { a, b };
}

// Appends the raw bytes of the value in host order, so saveLimitsCache and loadLimitsCache have to
// agree on the exact type and order of each field.
template <class T> void put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T> void get(vork::TStream& in, T& value)
{
    in.read(&value, sizeof(T));
}

/// The last-write time of the channel's log file; 0 without one.
std::uint64_t logFileTime(const LogChannel& channel)
{
    LogDataSource* source = channel.source();
    if (!source)
        return 0;
    const vork::String path = source->path();
    return path.empty() ? 0 : vork::fileWriteTime(path);
}

} // namespace

ChannelEnvelope::ChannelEnvelope()
    : store(512, EnvelopeEntry())
{
}

ChannelEnvelope::~ChannelEnvelope() = default;

void normaliseRange(std::array<double, 2>& range)
{
    const double low = range[0];
    const double high = range[1];
    if (low < high || std::isnan(low) || std::isnan(high))
        return;
    if (low >= 1.0 || low <= -1.0)
        range = sorted(low - 1.0, high + 1.0);
    else if (low >= 0.0)
        range = sorted(0.0, high + 1.0);
    else
        range = { low - 1.0, 0.0 };
}

// Lowers divisor from 10^8 until it divides the first eight decimals of the value, counting one
// digit per step. For 0.25 these are 25000000: 10^8 and 10^7 leave a remainder, 10^6 does not, so
// digits is 2. The state carries over between values, so digits only grows.
void DecimalTracker::feed(double value)
{
    if (divisor < 2 || value == last || std::isnan(value))
        return;
    last = value;
    const double a = std::fabs(value);
    if (a > 1e-12 && a < 1e-8) {
        divisor = 0;
        return;
    }
    const double fraction = (a - std::floor(a)) * 100000000.0;
    // The negated test also turns away an infinity, whose fraction is NaN, before the conversion
    // to an integer, which would be undefined for it.
    if (!(fraction < 4294967296.0))
        return;
    const auto f = std::uint32_t(fraction);
    while (f % divisor != 0) {
        ++digits;
        divisor /= 10;
        // An eighth decimal was needed: divisor is now 1 and decimals() gives -1, so 7 is the
        // largest count it reports.
        if (divisor <= 1)
            break;
    }
}

// For 100,000 samples, 256 gives 391 buckets and 128 gives 782, both too few; 64 gives 1563 and is
// chosen. At 8, the last size tried, 1024 buckets take 1023 × 8 samples.
std::uint64_t envelopeBucketSize(std::uint64_t samples)
{
    std::uint64_t size = 256;
    while (samples / size + 1 < 1024) {
        if (size < 16)
            return 0;
        size /= 2;
    }
    return size;
}

EnvelopeEntry EnvelopeBucket::entry() const
{
    EnvelopeEntry e;
    if (minimum > maximum)
        return e;
    const double half = (maximum - minimum) * 0.5;
    e.halfRange = float(half);
    e.centre = float(minimum + half);
    if (e.halfRange == 0.0f && minimum != maximum)
        e.halfRange = 1.1920929e-7f;
    return e;
}

// --- the channel's limits

bool LogChannel::setLimits(
    const std::array<double, 2>& range, double mean, double deviation, std::int32_t decimals, bool isFinal)
{
    bool changed = false;
    {
        // The published descriptor is not edited in place: a copy is altered and swapped in, so a
        // reader holding the old pointer keeps a consistent set of values.
        LogChannelLock guard(*this);
        const LogChannelInfoConstPtr now = info();
        changed = !sameRange(now->currentRange, range) || !same(now->mean, mean)
            || !same(now->standardDeviation, deviation) || now->decimals != decimals;
        // Only a final call looks at the final range. A non-final call with the values already
        // published changes nothing, so an existing final range stays; with other values it sets
        // the final range back to {0, 0}.
        if (isFinal && !sameRange(now->finalRange, range))
            changed = true;
        if (changed) {
            LogChannelInfoPtr copy = now->cloneDeep();
            copy->currentRange = range;
            copy->finalRange = isFinal ? range : std::array<double, 2> { 0.0, 0.0 };
            copy->mean = mean;
            copy->standardDeviation = deviation;
            copy->decimals = decimals;
            copy->displayWord.store(-1);
            setInfo(std::move(copy));
        }
    }
    if (changed)
        notifyLimitsChanged();
    return changed;
}

void LogChannel::computeLimits()
{
    cancelLimits();
    const LogChannelInfoConstPtr now = info();
    // Only a final range with low below high ends the work here; a flat one, as a constant or
    // empty channel gets, is scanned again on the next call.
    if (!now->hasFlag(LogChannelInfo::FlagAutoRange) || now->finalRange[0] < now->finalRange[1])
        return;

    SampleCursor cursor(this, 4096);
    cursor.rewind();
    bool any = false;
    vork::Number minimum;
    vork::Number maximum;
    double mean = 0.0;
    double sum = 0.0;
    std::uint64_t count = 0;
    DecimalTracker tracker;
    while (cursor.onData()) {
        if (isDeleted())
            return;
        const SampleBlock& block = cursor.currentBlock();
        for (std::uint64_t i = 0; i < block.count; ++i) {
            const vork::Number& v = block.values[i];
            if (v.type() == vork::Number::None)
                continue;
            const double x = v.toDouble();
            if (v.isFloating() && std::isnan(x))
                continue;
            tracker.feed(x);
            if (!any) {
                any = true;
                minimum = maximum = v;
                mean = x;
                count = 1;
                continue;
            }
            const double n = double(count);
            // Running mean and sum of squared deviations in one pass. For 2, 4, 6 the mean goes 2,
            // 3, 4 and the sum 0, 2, 8; the deviation is then sqrt(8 / 3), about 1.63, dividing by
            // the count and not by the count less one.
            const double delta = x - mean;
            ++count;
            mean += delta / double(count);
            sum += n / double(count) * delta * delta;
            if (v < minimum)
                minimum = v;
            if (v > maximum)
                maximum = v;
        }
        if (!cursor.nextWindow())
            break;
    }
    const double scale = cursor.gain();
    const double offset = cursor.offset();
    std::array<double, 2> range { offset, offset };
    double deviation = 0.0;
    std::int32_t decimals = 0;
    if (any) {
        // The extremes are found among the raw values and scaled once at the end. A negative gain
        // swaps them: raw 2 to 5 with gain -2 and offset 1 gives -3 and -9, sorted to {-9, -3}.
        range = sorted(scale * minimum.toDouble() + offset, scale * maximum.toDouble() + offset);
        deviation = std::sqrt(sum / double(count));
        decimals = tracker.decimals();
    } else {
        mean = 0.0;
    }
    setLimits(range, mean, deviation, decimals, true);
}

void LogChannel::clearEnvelope()
{
    envelope_.store.clear();
    envelope_.bucketSize = 0;
}

// Exchanges bucket size and store with the caller's envelope, so the lock is held for the swap
// only and the caller ends up with the former contents. The generation is not exchanged: the
// channel's own counter goes up by one.
void LogChannel::swapEnvelope(ChannelEnvelope& envelope)
{
    {
        LogChannelLock guard(*this);
        std::swap(envelope_.bucketSize, envelope.bucketSize);
        envelope_.store.swap(envelope.store);
        ++envelope_.generation;
    }
    notifyEnvelopeChanged();
}

std::uint64_t LogChannel::envelopeBucketSize()
{
    LogChannelLock guard(*this);
    return envelope_.bucketSize;
}

// Each getter locks for itself, so a bucket size and entries read in separate calls may belong to
// different envelopes; an equal generation before and after shows that no swapEnvelope came
// between.
std::uint32_t LogChannel::envelopeGeneration()
{
    LogChannelLock guard(*this);
    return envelope_.generation;
}

std::uint64_t LogChannel::readEnvelope(std::uint64_t index, EnvelopeEntry* out, std::uint64_t count)
{
    LogChannelLock guard(*this);
    return envelope_.store.read(index, out, count);
}

void LogChannel::saveLimitsCache()
{
    LogChannelLock guard(*this);
    const LogChannelInfoConstPtr now = info();
    if (now->hasFlag(LogChannelInfo::FlagMath) || !source())
        return;
    const std::uint64_t fileTime = logFileTime(*this);
    if (fileTime == 0)
        return;
    const vork::String path = channelCachePath(*this);
    if (path.empty())
        return;

    // The order of the fields must match the reads in loadLimitsCache; a change of layout needs a
    // new kVersion, which makes files of the old layout be deleted on load.
    std::string bytes;
    const std::string digest = vork::toNarrow(now->definitionDigest());
    put(bytes, fileTime);
    put(bytes, LimitsCacheRecord::kVersion);
    put(bytes, std::uint32_t(digest.size()));
    bytes += digest;
    put(bytes, now->finalRange[0]);
    put(bytes, now->finalRange[1]);
    put(bytes, now->mean);
    put(bytes, now->standardDeviation);
    put(bytes, now->decimals);
    // The store is read until it gives nothing, so the entry count is known only afterwards: 0
    // holds its place here and the memcpy below overwrites it.
    const std::size_t countAt = bytes.size();
    put(bytes, std::uint32_t(0));
    put(bytes, std::uint32_t(envelope_.bucketSize));
    std::uint32_t written = 0;
    EnvelopeEntry chunk[1024];
    for (;;) {
        const std::uint64_t got = envelope_.store.read(written, chunk, 1024);
        if (got == 0)
            break;
        for (std::uint64_t i = 0; i < got; ++i) {
            put(bytes, chunk[i].centre);
            put(bytes, chunk[i].halfRange);
        }
        written += std::uint32_t(got);
    }
    std::memcpy(bytes.data() + countAt, &written, 4);
    platform::files::trySaveFileAtomically(vork::nativePath(path), bytes);
}

// Reads the file and restores the envelope under the channel lock, then publishes the limits after
// releasing it, as setLimits locks for itself and notifies. False means that setLimits was not
// called.
bool LogChannel::loadLimitsCache()
{
    LimitsCacheRecord record;
    {
        LogChannelLock guard(*this);
        const LogChannelInfoConstPtr now = info();
        if (now->hasFlag(LogChannelInfo::FlagMath) || !source())
            return false;
        const std::uint64_t fileTime = logFileTime(*this);
        if (fileTime == 0)
            return false;
        const vork::String path = channelCachePath(*this);
        if (path.empty() || !vork::pathExists(path))
            return false;
        try {
            vork::TFileStream in(path, vork::FileOpenReadAccess | vork::FileOpenShare);
            get(in, record.logFileTime);
            get(in, record.version);
            // Written in another layout or for another state of the log file, so it is of no use
            // now; the stream is closed before its file is deleted.
            if (record.version != LimitsCacheRecord::kVersion || record.logFileTime != fileTime) {
                in.close();
                vork::deleteFile(path);
                return false;
            }
            std::uint32_t length = 0;
            get(in, length);
            if (length > LimitsCacheRecord::kMaximumDigest)
                return false;
            record.digest.resize(length);
            if (length)
                in.read(record.digest.data(), length);
            // A changed channel definition also rejects the file, but leaves it on disk, where a
            // later save uses the same path.
            if (record.digest != vork::toNarrow(now->definitionDigest()))
                return false;
            get(in, record.low);
            get(in, record.high);
            get(in, record.mean);
            get(in, record.deviation);
            get(in, record.decimals);
            get(in, record.entryCount);
            get(in, record.bucketSize);
            // Checked before allocate, so that a damaged count cannot ask for more than 8,388,607
            // entries.
            if (record.entryCount > LimitsCacheRecord::kMaximumEntries)
                return false;
            if (record.entryCount == 0) {
                envelope_.store.clearRanges();
            } else {
                envelope_.bucketSize = record.bucketSize;
                envelope_.store.clearRanges();
                envelope_.store.allocate(record.entryCount);
                for (std::uint32_t i = 0; i < record.entryCount; ++i) {
                    EnvelopeEntry entry;
                    get(in, entry.centre);
                    get(in, entry.halfRange);
                    envelope_.store.write(i, entry);
                }
            }
        } catch (const vork::EReadError&) {
            return false; // cut short: the entries read so far stay
        } catch (const vork::WinApiException&) {
            return false;
        }
    }
    // Published as not final, so a loaded range does not by itself keep computeLimits from making
    // its exact scan.
    setLimits(sorted(record.low, record.high), record.mean, record.deviation, record.decimals, false);
    return true;
}

} // namespace zdm
