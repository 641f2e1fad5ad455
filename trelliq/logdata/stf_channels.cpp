/*
 * Binds channels to the bytes of their samples and turns raw time stamps into microseconds. A
 * Source serves reads from its memory copy first, then a streamed value handle, then a pointer
 * into the stored value, with dataSize_ as the limit. An Output holds no samples itself and
 * follows its inputs to the Source at the end of the chain. A TimeSource converts the stamps of an
 * internal Source, which load creates, so load has to come before any reading of times.
 */
#include "trelliq/logdata/stf_channels.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace zdm::stf {

namespace {

constexpr std::uint32_t kFlagBit0 = 1u << 0;
constexpr std::uint32_t kFlagBit7 = 1u << 7;
constexpr std::uint32_t kFlagBit8 = 1u << 8;

__int128 absolute(__int128 v)
{
    return v < 0 ? -v : v;
}

// Works on magnitudes, since % keeps the sign of its left operand. If one argument is 0 the other
// comes back; 12 and 18 pass through (18, 12), (12, 6) and (6, 0) to give 6.
__int128 gcd(__int128 a, __int128 b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

/// num / den reduced, the sign on the numerator; a zero numerator stays as it is. den is not 0.
Fraction reduced(__int128 num, __int128 den)
{
    // Fraction promises a positive den: 6 / -4 becomes -6 / 4, then -3 / 2.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (num != 0) {
        const __int128 g = gcd(num, den);
        num /= g;
        den /= g;
    }
    return { num, den };
}

// Assembles the bytes lowest first whatever the host's byte order: 0x34 0x12 gives 0x1234. n may
// be at most 8, as a wider shift is undefined; toMicroseconds checks this first.
std::uint64_t readStamp(const std::uint8_t* p, std::uint32_t n)
{
    std::uint64_t v = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

/// t * scale + offset truncated toward zero; exact while the terms fit 128 bits, else through long
/// double (saturated to the 64-bit range).
std::int64_t convertStamp(std::uint64_t t, const Fraction& scale, const Fraction& offset)
{
    __int128 num = static_cast<__int128>(t);
    __int128 den = scale.den;
    // Cancelling common factors before the multiplication lets more stamps stay on the exact path.
    // For t = 0 this leaves 0 / 1.
    const __int128 g = gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    // An overflow leaves a wrapped product in num, which is why the fallback below starts again
    // from t.
    bool exact = !__builtin_mul_overflow(num, scale.num, &num);
    if (exact) {
        const Fraction part = reduced(num, den);
        // Both terms are brought to the least common denominator and added before the single
        // truncating division. With t = 2, scale 1000000/3 and offset 1000000/1 the sum is
        // 2000000/3 + 3000000/3 = 5000000/3, hence 1666666.
        const __int128 common = part.den / gcd(part.den, offset.den) * offset.den;
        __int128 a = 0;
        __int128 b = 0;
        exact = !__builtin_mul_overflow(part.num, common / part.den, &a)
            && !__builtin_mul_overflow(offset.num, common / offset.den, &b) && !__builtin_add_overflow(a, b, &a);
        if (exact) {
            const __int128 value = a / common;
            if (value > INT64_MAX)
                return INT64_MAX;
            if (value < INT64_MIN)
                return INT64_MIN;
            return static_cast<std::int64_t>(value);
        }
    }
    const long double value = static_cast<long double>(t) * static_cast<long double>(scale.num)
            / static_cast<long double>(scale.den)
        + static_cast<long double>(offset.num) / static_cast<long double>(offset.den);
    // Casting a floating value outside the 64-bit range is undefined, so both limits are tested
    // before the cast.
    if (value >= 9.2233720368547758e18L)
        return INT64_MAX;
    if (value <= -9.2233720368547758e18L)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

} // namespace

Channel::~Channel() = default;

// ---- Source

Source::Source()
{
    info_ = std::make_shared<LogChannelInfo>();
    info_->flags |= kFlagBit0 | kFlagBit8;
}

Source::~Source() = default;

StoreItem* Source::item(StoreSession* session)
{
    if (path.empty() || session == nullptr)
        return nullptr;
    return resolvePath(session, path);
}

// The copy is cleared too, because reads prefer it and would serve old bytes after the next
// bindData. The info keeps its sample count.
void Source::unbind()
{
    dataBookmark_ = -1;
    dataPointer_ = nullptr;
    dataSize_ = 0;
    dataHandle_ = nullptr;
    memoryCopy_.clear();
}

// Without a handle, readRaw and readBytes turn to the pointer. The size can only go down here, so
// an earlier trimToRunTime cut survives.
void Source::rebindInMemory(StoreItem* dataItem)
{
    dataHandle_ = nullptr;
    if (const auto* pointer = static_cast<const std::uint8_t*>(CBX_getValuePtr(dataItem, VID_DATA))) {
        dataPointer_ = pointer;
        dataSize_ = std::min<std::uint64_t>(dataSize_, CBX_getValueSize(dataItem, VID_DATA));
    } else {
        dataPointer_ = nullptr;
        dataSize_ = 0;
    }
}

// The info's format.size must be set beforehand, as the sample count is derived from it. The
// bookmark is taken before the checks and so is held even when the result is false.
bool Source::bindData(StoreItem* dataItem)
{
    dataBookmark_ = CBX_createBookmark(dataItem);
    std::uint8_t sizeBytes[4] = {};
    if (CBX_getValueSize(dataItem, VID_DATA_SIZE) != 4 || CBX_getValue(dataItem, VID_DATA_SIZE, sizeBytes, 4) != 4)
        return false;
    std::uint32_t size = 0;
    std::memcpy(&size, sizeBytes, 4);
    const std::uint32_t sampleBytes = sampleSize();
    const auto countOf = [&](std::uint64_t bytes) -> std::int64_t {
        return sampleBytes == 0 ? 0 : static_cast<std::int64_t>(bytes / sampleBytes);
    };
    // The store checks that VID_DATA matches VID_DATA_SIZE when it is set; a file may still hold
    // fewer bytes, so never trust the size beyond the value.
    if (CBX_isStreamed(CBX_getItemSession(dataItem))) {
        dataPointer_ = nullptr;
        dataSize_ = size;
        dataHandle_ = CBX_valueHandle(dataItem, VID_DATA);
        if (dataHandle_ == nullptr) {
            // Nothing can be read without a handle, yet the declared size still gives the channel
            // its sample count.
            info_->setSampleCount(countOf(size));
            return false;
        }
        const std::uint32_t stored = CBX_getValueSize(dataItem, VID_DATA);
        if (stored < size)
            dataSize_ = stored;
    } else {
        const auto* pointer = static_cast<const std::uint8_t*>(CBX_getValuePtr(dataItem, VID_DATA));
        if (pointer == nullptr)
            return false;
        dataHandle_ = nullptr;
        // Only the pointer is kept, not the bytes, so the source must be unbound or rebound when
        // the value goes away or moves.
        dataPointer_ = pointer;
        dataSize_ = std::min<std::uint64_t>(size, CBX_getValueSize(dataItem, VID_DATA));
    }
    info_->setSampleCount(countOf(dataSize_));
    return true;
}

// Applies to fixed rates only; a period of 0 or less leaves the data alone. With period 1000, run
// time 2500 and 4-byte samples, 2 samples or 8 bytes remain. A negative run time counts as 0.
void Source::trimToRunTime(std::int64_t runTime)
{
    if (dataSize_ == 0)
        return;
    const std::int32_t period = static_cast<std::int32_t>(info_->timeBase().period);
    if (period <= 0)
        return;
    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(runTime / period, 0)) * sampleSize();
    if (bytes < dataSize_) {
        dataSize_ = bytes;
        // Resizing an empty copy would fill it with zeros, which reads would then prefer to the
        // stored data.
        if (!memoryCopy_.empty())
            memoryCopy_.resize(bytes);
        info_->setSampleCount(sampleSize() == 0 ? 0 : static_cast<std::int64_t>(bytes / sampleSize()));
    }
}

std::size_t Source::readRaw(
    std::vector<std::uint8_t>& out, std::uint64_t first, std::uint64_t count, StoreSession* session) const
{
    const std::uint64_t size = sampleSize();
    // The copy can be shorter than dataSize_, because loadMemoryCopy takes whole samples only.
    const std::uint64_t available = std::min<std::uint64_t>(dataSize_, memoryCopy_.empty() ? dataSize_ : memoryCopy_.size());
    if (size == 0 || first >= available / size) {
        out.clear();
        return 0;
    }
    const std::uint64_t offset = first * size;
    // The count is cut in samples before it becomes bytes, so a huge count cannot overflow the
    // product. For 18 bytes of 4-byte samples, first 3 and count 10 give offset 12 and length 4.
    const std::uint64_t length = std::min(count, available / size - first) * size;
    if (!memoryCopy_.empty()) {
        out.assign(memoryCopy_.begin() + static_cast<std::ptrdiff_t>(offset),
            memoryCopy_.begin() + static_cast<std::ptrdiff_t>(offset + length));
    } else if (dataHandle_ != nullptr) {
        out.resize(length);
        // The store call takes 32-bit offsets and lengths; a larger range is refused, since the
        // casts would silently read other bytes.
        if (offset > UINT32_MAX || length > UINT32_MAX || session == nullptr
            || CBX_readValue(session, dataHandle_, static_cast<std::uint32_t>(offset), out.data(),
                   static_cast<std::uint32_t>(length))
                != 0) {
            out.clear();
            return 0;
        }
    } else if (dataPointer_ != nullptr) {
        out.assign(dataPointer_ + offset, dataPointer_ + offset + length);
    } else {
        out.clear();
        return 0;
    }
    return out.size();
}

bool Source::readBytes(StoreStreamHandle* stream, std::uint64_t offset, std::uint8_t* out, std::size_t length,
    StoreSession* session) const
{
    const std::uint64_t available = memoryCopy_.empty() ? dataSize_ : std::min<std::uint64_t>(dataSize_, memoryCopy_.size());
    // A range wholly past existing data yields zeros and false, while a source with no data at all
    // yields zeros and true.
    if (offset >= available || length == 0) {
        std::memset(out, 0, length);
        return length == 0 || dataSize_ == 0;
    }
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length, available - offset));
    // Only the part past the data is zeroed up front; a failed read zeroes the rest.
    std::memset(out + count, 0, length - count);
    if (!memoryCopy_.empty()) {
        std::memcpy(out, memoryCopy_.data() + offset, count);
        return true;
    }
    if (dataHandle_ != nullptr) {
        if (count > UINT32_MAX)
            return false;
        // Starts as failed, so having neither a stream nor a session that can reach the offset
        // ends in the error branch. Only the stream route takes offsets beyond 32 bits.
        int result = 1;
        if (stream != nullptr)
            result = CBX_readStream(stream, dataHandle_, offset, out, static_cast<std::uint32_t>(count));
        else if (session != nullptr && offset <= UINT32_MAX)
            result = CBX_readValue(session, dataHandle_, static_cast<std::uint32_t>(offset), out,
                static_cast<std::uint32_t>(count));
        if (result != 0) {
            std::memset(out, 0, length);
            return false;
        }
        return true;
    }
    if (dataPointer_ != nullptr)
        std::memcpy(out, dataPointer_ + offset, count);
    else
        std::memset(out, 0, count);
    return true;
}

bool Source::fillMemoryCopy(StoreSession* session)
{
    if (dataHandle_ == nullptr) {
        dropMemoryCopy();
        return true;
    }
    return loadMemoryCopy(session);
}

bool Source::loadMemoryCopy(StoreSession* session)
{
    if (!memoryCopy_.empty() || dataSize_ == 0)
        return true;
    std::vector<std::uint8_t> bytes;
    // The floor of 1 only protects the division: readRaw returns 0 bytes for a zero sample size,
    // so such data reports failure. memoryCopy_ is replaced only after a full read.
    const std::uint64_t size = std::max<std::uint32_t>(sampleSize(), 1);
    if (readRaw(bytes, 0, dataSize_ / size, session) != dataSize_ / size * size)
        return false;
    memoryCopy_ = std::move(bytes);
    return true;
}

// ---- Output

Output::Output()
{
    info_ = std::make_shared<LogChannelInfo>();
}

Output::~Output() = default;

void Output::setInput(Channel* input)
{
    input_ = input;
    // dataSource returns the cached source without looking at the chain, so it has to go with the
    // old input.
    cachedSource_ = nullptr;
}

// Follows input_ until a channel that is no output names its source, or an output on the way
// already has a cached one. A null result is not remembered, so the next call walks again.
Source* Output::dataSource()
{
    if (cachedSource_ != nullptr)
        return cachedSource_;
    // Walk the chain without recursion: a chain that comes back on itself has no source.
    std::unordered_set<const Channel*> seen { this };
    Channel* at = input_;
    while (at != nullptr) {
        if (!seen.insert(at).second)
            return nullptr;
        Output* output = at->asOutput();
        if (output == nullptr) {
            cachedSource_ = at->dataSource();
            return cachedSource_;
        }
        if (output->cachedSource_ != nullptr) {
            cachedSource_ = output->cachedSource_;
            return cachedSource_;
        }
        at = output->input_;
    }
    return nullptr;
}

StoreItem* Output::item(StoreSession* session)
{
    if (info_->bookmark < 0 || session == nullptr)
        return nullptr;
    return CBX_getBookmark(session, info_->bookmark);
}

// ---- TimeSource

TimeSource::TimeSource(StoreSession* session)
    : session_(session)
{
}

TimeSource::~TimeSource() = default;

StoreItem* TimeSource::item(StoreSession* session)
{
    if (path_.empty() || session == nullptr)
        return nullptr;
    return resolvePath(session, path_);
}

// The first problem found sets the error text and ends the load. Binding comes last, so an earlier
// problem leaves the internal source without data: timeAt then gives 0 and indexAt false.
void TimeSource::load(StoreItem* indexItem)
{
    path_ = pathOf(indexItem);
    base_ = TimeBase();
    bool validBase = true;
    if (CBX_getItemCount(indexItem, TID_TIME_BASE) > 0) {
        StoreItem* baseItem = CBX_getItem(indexItem, TID_TIME_BASE, 0);
        base_.multiplier = readFixedOr<std::int64_t>(baseItem, VID_MULTIPLIER_64, 1);
        base_.divisor = readFixedOr<std::int64_t>(baseItem, VID_DIVISOR_64, 1);
        base_.offset = readFixedOr<std::int64_t>(baseItem, VID_OFFSET_64, 0);
        base_.offsetDivisor = readFixedOr<std::int64_t>(baseItem, VID_OFFSET_DIVISOR_64, 1);
    }
    // reduced must not receive a zero denominator, so the default 0 / 1 is used until the error is
    // reported below.
    if (base_.divisor == 0 || base_.offsetDivisor == 0) {
        validBase = false;
        scale_ = Fraction();
        offset_ = Fraction();
    } else {
        // The factor from seconds to microseconds goes in here, widened first because 64 bits
        // could overflow. Multiplier 1 and divisor 1000 give 1000 / 1, so stamp 5 becomes 5000.
        scale_ = reduced(static_cast<__int128>(base_.multiplier) * 1000000, base_.divisor);
        offset_ = reduced(static_cast<__int128>(base_.offset) * 1000000, base_.offsetDivisor);
    }

    data_ = SourcePtr(new Source());
    data_->path = path_;
    LogChannelInfo& info = *data_->info();
    info.inputType = 255;
    info.name = readText(indexItem, VID_NAME);
    readGuid(indexItem, info.guid);

    rawSize_ = readFixedOr<std::uint8_t>(indexItem, VID_BYTE_LENGTH, 0);
    // One bit per stamp byte: size 3 gives (1 << 3) - 1 = 7. The shift is capped because the size
    // is checked only further down.
    info.format.byteMask = rawSize_ == 0 ? 0xFF : static_cast<std::uint8_t>((1u << std::min(rawSize_, 8u)) - 1);
    info.flags &= ~(kFlagBit7 | kFlagBit8);
    info.format.size = rawSize_;
    info.format.typeCode = 0x8000 + rawSize_;

    indexType_ = readFixedOr<std::uint32_t>(indexItem, VID_TIME_INDEX_TYPE, 0);
    if (indexType_ != 0) {
        info.errorText = vork::translate("Unsupported time index type");
        return;
    }
    if (rawSize_ == 0) {
        // Without a stamp size no sample count can be worked out.
        info.errorText = vork::translate("Time stamp size is missing in file");
        return;
    }
    if (rawSize_ > 8) {
        info.errorText = vork::translate("Raw sample size cannot exceed 64bits for time channels");
        return;
    }
    if (!validBase) {
        info.errorText = vork::translate("Invalid time base");
        return;
    }
    if (CBX_getItemCount(indexItem, TID_DATA) > 0 && !data_->bindData(CBX_getItem(indexItem, TID_DATA, 0)))
        info.errorText = vork::translate("Data is missing in file");
}

bool TimeSource::readTimes(std::uint64_t first, std::int64_t* out, std::size_t count, StoreStreamHandle* stream) const
{
    if (count == 0)
        return true;
    const std::uint32_t n = rawSize_;
    if (n < 1 || n > 8 || !data_)
        throw vork::Exception(vork::translate("TimeSource: Invalid sample size"));
    // Packing the stamps against the end of out lets the forward conversion overwrite only stamps
    // already read. With count 3 and n 2 they sit at bytes 18, 20 and 22, and slot 1 ends at 16.
    auto* tail = reinterpret_cast<std::uint8_t*>(out) + count * 8 - count * n;
    const bool read = data_->readBytes(stream, first * n, tail, count * n, session_);
    toMicroseconds(out, count, tail);
    return read;
}

std::int64_t TimeSource::timeAt(std::uint64_t index, StoreStreamHandle* stream) const
{
    const std::uint32_t count = data_ ? data_->sampleCountOfData() : 0;
    if (count == 0)
        return 0;
    std::int64_t t = 0;
    readTimes(std::min<std::uint64_t>(index, count - 1), &t, 1, stream);
    return t;
}

// A binary search reading one stamp per step, so times must not decrease. For 10, 20, 20, 30, t =
// 25 stops at 3 and steps back to 2; t = 20 gives 1, the first of the equals; t = 5 gives 0 and t
// = 40 gives 3.
bool TimeSource::indexAt(std::int64_t t, std::uint64_t& index, StoreStreamHandle* stream) const
{
    const std::uint32_t count = data_ ? data_->sampleCountOfData() : 0;
    if (count == 0)
        return false;
    // First index whose time is not below t.
    std::uint64_t low = 0;
    std::uint64_t high = count;
    // Holds the time at high once high has moved; the loop ends with low equal to high, so the
    // final comparison needs no further read.
    std::int64_t foundTime = 0;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        std::int64_t time = 0;
        readTimes(middle, &time, 1, stream);
        if (time < t) {
            low = middle + 1;
        } else {
            high = middle;
            foundTime = time;
        }
    }
    if (low == count)
        index = count - 1;
    else
        index = (low > 0 && foundTime > t) ? low - 1 : low;
    return true;
}

void TimeSource::toMicroseconds(std::int64_t* out, std::size_t count, const std::uint8_t* raw) const
{
    const std::uint32_t n = rawSize_;
    if (n < 1 || n > 8)
        throw vork::Exception(vork::translate("TimeSource: Invalid sample size"));
    for (std::size_t i = 0; i < count; ++i) {
        // The stamp is taken into a local before out[i] is written, because the slot may cover the
        // stamp's own bytes.
        const std::uint64_t t = readStamp(raw + i * n, n);
        out[i] = convertStamp(t, scale_, offset_);
    }
}

} // namespace zdm::stf
