// The channel objects of a native log file: zdm::stf::Source (a logger input bound to its sample
// data in the store), zdm::stf::Output (a logged channel fed by a source or another output) and
// zdm::stf::TimeSource (a time index turning raw time stamps into microseconds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/mathbase/log_channel_info.h"
#include "vork/signals/refcount.h"

namespace zdm::stf {

class Source;
class Output;
class TimeSource;

class Channel : public vork::RCObject
{
public:
    ~Channel() override;

    virtual void onRelease() { }
    virtual Source* asSource() { return nullptr; }
    virtual Output* asOutput() { return nullptr; }
    virtual TimeSource* asTimeSource() { return nullptr; }
    /// The source whose bytes hold this channel's samples; null when there is none.
    virtual Source* dataSource() = 0;
    /// The channel's store item in session, or null.
    virtual StoreItem* item(StoreSession* session) = 0;

    /// Shared with the math and log channel layers; may outlive the channel. Null for a time source.
    const LogChannelInfoPtr& info() const { return info_; }

protected:
    void onLastRelease() override { onRelease(); }

    LogChannelInfoPtr info_;
};

using ChannelPtr = vork::RCPtr<Channel>;

class Source : public Channel
{
public:
    /// A fresh info with flag bits 0 and 8 set.
    Source();
    ~Source() override;

    Source* asSource() override { return this; }
    Source* dataSource() override { return this; }
    StoreItem* item(StoreSession* session) override;

    /// Binds a TID_DATA item: in memory through its value's bytes, streamed through its value
    /// handle. Sets the sample count. False when VID_DATA_SIZE is not a 4-byte value or the data is
    /// missing; the caller then gives the channel its error text.
    bool bindData(StoreItem* dataItem);
    /// Cuts the data to what a fixed rate records in runTime microseconds.
    void trimToRunTime(std::int64_t runTime);
    /// count samples from first into out (resized to the bytes read): from the memory copy, the
    /// streamed value or the value in memory. A range past the end of the data is cut to it; a
    /// source without data reads nothing. Returns the bytes read.
    std::size_t readRaw(std::vector<std::uint8_t>& out, std::uint64_t first, std::uint64_t count,
        StoreSession* session) const;

    /// Raw sample size in bytes (the info's).
    std::uint32_t sampleSize() const { return info_->format.size; }
    bool hasData() const { return dataSize_ != 0; }
    std::uint64_t dataSize() const { return dataSize_; }
    std::int32_t dataBookmark() const { return dataBookmark_; }
    StoreValue* dataHandle() const { return dataHandle_; }
    const std::uint8_t* dataPointer() const { return dataPointer_; }
    std::size_t memoryCopySize() const { return memoryCopy_.size(); }
    const std::uint8_t* memoryCopyData() const { return memoryCopy_.data(); }
    /// Forgets the bound data (the item is being removed or rebound).
    void unbind();
    /// After the session moved its values into memory: reads through the value's bytes in memory.
    void rebindInMemory(StoreItem* dataItem);

    /// length bytes from offset into out: the memory copy, the stream (when given) or the session
    /// for streamed data, the value in memory otherwise. Bytes outside the data read as zeros.
    /// False when a read fails (out then holds zeros).
    bool readBytes(StoreStreamHandle* stream, std::uint64_t offset, std::uint8_t* out, std::size_t length,
        StoreSession* session) const;
    /// Whole samples of the bound data (as the sample count of the info).
    std::uint32_t sampleCountOfData() const
    {
        return sampleSize() == 0 ? 0 : static_cast<std::uint32_t>(dataSize_ / sampleSize());
    }
    /// Streamed data: reads it whole into the memory copy. Data in memory: drops any copy.
    bool fillMemoryCopy(StoreSession* session);

    /// Copies the bound data into memory; false when it cannot be read.
    bool loadMemoryCopy(StoreSession* session);
    void dropMemoryCopy() { memoryCopy_.clear(); memoryCopy_.shrink_to_fit(); }
    bool hasMemoryCopy() const { return !memoryCopy_.empty(); }

    ItemPath path;
    TimeSource* timeSource = nullptr; ///< owned by the log file; null for fixed rates

    /// What the logger's setup says about the input beyond the channel description.
    struct Input
    {
        std::uint16_t comCode = 0;
        std::int32_t idNum = -1;
        std::int32_t canChannel = -1;
        std::int32_t pullUp = -1;
        std::int32_t canMask = -1;
        std::uint8_t gain = 0;
        std::uint8_t dataType = 255; ///< 255: none
        std::uint32_t commandId = 0; ///< CCP or XCP measurement
        std::uint32_t address = 0;
        std::uint32_t addressExtension = 0;
        std::uint8_t byteLength = 0;
        std::uint16_t commandNumber = 0;
    } input;

private:
    std::int32_t dataBookmark_ = -1;
    const std::uint8_t* dataPointer_ = nullptr;
    std::uint64_t dataSize_ = 0;
    StoreValue* dataHandle_ = nullptr;
    std::vector<std::uint8_t> memoryCopy_;
};

using SourcePtr = vork::RCPtr<Source>;

class Output : public Channel
{
public:
    Output();
    ~Output() override;

    Output* asOutput() override { return this; }
    /// The cached answer, else the end of the input chain (cached); null without input or when the
    /// chain comes back on itself.
    Source* dataSource() override;
    /// The item of the info's bookmark; null while the bookmark is negative.
    StoreItem* item(StoreSession* session) override;

    Channel* input() const { return input_; }
    /// Sets the input (non-owning) and forgets the cached data source.
    void setInput(Channel* input);

private:
    Channel* input_ = nullptr;
    Source* cachedSource_ = nullptr;
};

using OutputPtr = vork::RCPtr<Output>;

/// A raw time stamp t stands for t * multiplier / divisor + offset / offsetDivisor seconds.
struct TimeBase
{
    std::int64_t multiplier = 1;
    std::int64_t divisor = 1;
    std::int64_t offset = 0;
    std::int64_t offsetDivisor = 1;
};

/// A fraction num / den with den > 0.
struct Fraction
{
    __int128 num = 0;
    __int128 den = 1;
};

class TimeSource : public Channel
{
public:
    explicit TimeSource(StoreSession* session);
    ~TimeSource() override;

    TimeSource* asTimeSource() override { return this; }
    Source* dataSource() override { return data_.get(); }
    StoreItem* item(StoreSession* session) override;

    /// Loads the time index item a source's reference 96 names: time base, internal source with its
    /// name, GUID and raw format, and its sample data. Problems become the internal source's error
    /// text.
    void load(StoreItem* indexItem);
    /// Converts count raw stamps (little-endian, unsigned, rawSize bytes each, packed) to
    /// microseconds, exactly in fractions, truncated toward zero. out may overlap raw as long as
    /// slot i ends before stamp i + 1 begins. Throws vork::Exception "TimeSource: Invalid sample
    /// size" when the raw size is not 1 to 8.
    void toMicroseconds(std::int64_t* out, std::size_t count, const std::uint8_t* raw) const;

    /// count times from sample first into out, in microseconds: the raw stamps are read into the
    /// tail of out and converted in place. False when the stamps cannot be read.
    bool readTimes(std::uint64_t first, std::int64_t* out, std::size_t count, StoreStreamHandle* stream) const;
    /// The time of sample index (the last one past the end); 0 without samples.
    std::int64_t timeAt(std::uint64_t index, StoreStreamHandle* stream = nullptr) const;
    /// The last sample at or before t (the first when t lies before it); false without samples.
    bool indexAt(std::int64_t t, std::uint64_t& index, StoreStreamHandle* stream = nullptr) const;

    const TimeBase& timeBase() const { return base_; }
    const Fraction& scale() const { return scale_; }
    const Fraction& offset() const { return offset_; }
    std::uint32_t rawSize() const { return rawSize_; }
    std::uint32_t indexType() const { return indexType_; }
    const ItemPath& path() const { return path_; }
    StoreSession* session() const { return session_; }

private:
    StoreSession* session_;
    TimeBase base_;
    Fraction scale_;
    Fraction offset_;
    SourcePtr data_;
    std::uint32_t rawSize_ = 0;
    ItemPath path_;
    std::uint32_t indexType_ = 0;
};

using TimeSourcePtr = vork::RCPtr<TimeSource>;

} // namespace zdm::stf
