// The in-memory data source: channels added as raw sample arrays, read block by block.
#include "trelliq/logdata/memory_source.h"

#include <algorithm>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace zdm {

MemoryLogDataSource::MemoryLogDataSource(LogDataSourceHost* host)
    : LogDataSource(host)
{
}

MemoryLogDataSource::~MemoryLogDataSource() = default;

std::uint64_t MemoryLogDataSource::addData(
    const LogChannelInfoPtr& info, std::vector<std::uint8_t> raw, std::vector<std::int64_t> times)
{
    SourceWriteLock guard(sourceLock());
    if (openFlag())
        throw vork::Exception("MemoryLogDataSource: channels are added before the source opens.");
    Data d;
    d.size = info->format.size;
    if (d.size == 0 || d.size > 8 || raw.size() % d.size != 0)
        throw vork::Exception("MemoryLogDataSource: raw samples do not fit the value size.");
    d.count = raw.size() / d.size;
    if (!times.empty() && times.size() != d.count)
        throw vork::Exception("MemoryLogDataSource: one time per sample is needed.");
    info->setSampleCount(std::int64_t(d.count));
    d.period = info->timeBase().period;
    d.info = info;
    d.raw = std::move(raw);
    d.times = std::move(times);
    data_.push_back(std::move(d));
    return data_.size() - 1;
}

std::uint64_t MemoryLogDataSource::addDoubles(const vork::String& name, std::int64_t period,
    const std::vector<double>& values, std::vector<std::int64_t> times)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = name;
    info->format.typeCode = 72;
    info->format.size = 8;
    info->ownTimeBase = SampleRate { period, -2 };
    info->interpolation = LogChannelInfo::InterpolationLinear;
    std::vector<std::uint8_t> raw(values.size() * 8);
    if (!values.empty())
        std::memcpy(raw.data(), values.data(), raw.size());
    return addData(info, std::move(raw), std::move(times));
}

void MemoryLogDataSource::setEndTime(std::int64_t time)
{
    SourceWriteLock guard(sourceLock());
    endTime_ = time;
}

void MemoryLogDataSource::setStoredMarkers(const std::vector<LogDataMarker>& markers)
{
    SourceWriteLock guard(sourceLock());
    storedMarkers_ = markers;
}

void MemoryLogDataSource::setOpenError(const vork::String& error)
{
    SourceWriteLock guard(sourceLock());
    openError_ = error;
}

bool MemoryLogDataSource::isStreamed()
{
    return false;
}

vork::String MemoryLogDataSource::userText()
{
    return vork::String();
}

vork::String MemoryLogDataSource::notesXml()
{
    return vork::String();
}

void MemoryLogDataSource::setUserText(const vork::String&) { }
void MemoryLogDataSource::setNotesXml(const vork::String&) { }
void MemoryLogDataSource::setLoggerVersion(const vork::String&) { }
void MemoryLogDataSource::setLoggerSerial(const vork::String&) { }

bool MemoryLogDataSource::save(vork::String& error, const vork::String&)
{
    error = vork::translate("Cannot save in-memory logs.");
    return false;
}

void MemoryLogDataSource::storeMathDefinition(LogChannelInfoConstPtr) { }

std::uint64_t MemoryLogDataSource::readSamples(
    std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    nextIndex = block.startIndex;
    if (channelIndex >= data_.size())
        return 0;
    const Data& d = data_[channelIndex];
    const std::uint64_t start = block.startIndex;
    const std::uint64_t n = start < d.count ? std::min<std::uint64_t>(block.count, d.count - start) : 0;
    if (block.reader()) {
        const std::size_t bytes = std::size_t(n) * d.size;
        if (block.rawBytes.size() < bytes)
            block.rawBytes.resize(bytes);
        if (bytes)
            std::memcpy(block.rawBytes.data(), d.raw.data() + start * d.size, bytes);
    } else {
        if (block.values.size() < n)
            block.values.resize(n);
        const std::uint8_t* p = d.raw.data() + start * d.size;
        if (d.info->format.typeCode == 72) {
            for (std::uint64_t i = 0; i < n; ++i) {
                double v;
                std::memcpy(&v, p + i * 8, 8);
                block.values[i] = vork::Number::fromDouble(v);
            }
        } else if (const SampleReader reader = readerForType(std::int32_t(d.info->format.typeCode))) {
            // The channel delivers values directly: decode its raw samples here.
            SampleBlock scratch;
            SampleFormat format;
            format.typeCode = std::int32_t(d.info->format.typeCode);
            scratch.setFormat(format);
            scratch.rawBytes.resize(std::size_t(n) * d.size);
            if (n)
                std::memcpy(scratch.rawBytes.data(), p, std::size_t(n) * d.size);
            for (std::uint64_t i = 0; i < n; ++i)
                block.values[i] = reader(scratch, i);
        }
    }
    if (block.times.size() >= n && !d.times.empty())
        std::copy(d.times.begin() + std::ptrdiff_t(start), d.times.begin() + std::ptrdiff_t(start + n),
            block.times.data());
    else if (block.times.size() >= n)
        for (std::uint64_t i = 0; i < n; ++i)
            block.times[i] = std::int64_t(start + i) * d.period;
    nextIndex = start + n;
    return n;
}

bool MemoryLogDataSource::readDoubles(
    std::uint64_t channelIndex, std::uint64_t start, std::uint64_t n, double* out, std::uint64_t& got)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    got = 0;
    if (channelIndex >= data_.size() || data_[channelIndex].info->format.typeCode != 72
        || data_[channelIndex].size != 8)
        return false;
    const Data& d = data_[channelIndex];
    got = start < d.count ? std::min<std::uint64_t>(n, d.count - start) : 0;
    if (got)
        std::memcpy(out, d.raw.data() + start * 8, std::size_t(got) * 8);
    return true;
}

bool MemoryLogDataSource::findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (channelIndex >= data_.size())
        return false;
    const Data& d = data_[channelIndex];
    if (d.times.empty())
        return fixedRateIndexAtTime(time, d.period, std::int64_t(d.count), index);
    const auto after = std::upper_bound(d.times.begin(), d.times.end(), time);
    index = after == d.times.begin() ? 0 : std::uint64_t(after - d.times.begin() - 1);
    return time <= d.times.back();
}

std::int64_t MemoryLogDataSource::sampleTime(std::uint64_t channelIndex, std::uint64_t index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (channelIndex >= data_.size())
        return 0;
    const Data& d = data_[channelIndex];
    if (d.times.empty())
        return std::int64_t(index) * d.period;
    return index < d.times.size() ? d.times[index] : 0;
}

bool MemoryLogDataSource::channelQuery(LogChannel*, std::int64_t&, std::int64_t&)
{
    return false;
}

std::int64_t MemoryLogDataSource::endOf(const Data& d) const
{
    if (!d.times.empty())
        return d.times.back();
    return d.period > 0 ? std::int64_t(d.count) * d.period : 0;
}

std::int64_t MemoryLogDataSource::endTime(LogChannel* channel)
{
    auto* data = dynamic_cast<LogDataChannel*>(channel);
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!data || data->handle() >= data_.size())
        return 0;
    return endOf(data_[data->handle()]);
}

bool MemoryLogDataSource::extractSetup(const vork::String&)
{
    return false;
}

vork::String MemoryLogDataSource::fileExtension()
{
    return vork::String();
}

bool MemoryLogDataSource::openFile(const vork::String&, vork::String& error, SourceWriteLock&)
{
    if (!openError_.empty()) {
        error = openError_;
        return false;
    }
    clearActiveWhenSuspended();
    publishMarkers(storedMarkers_);
    buildChannels();
    rebuildIndex();
    computeLaps();
    return true;
}

void MemoryLogDataSource::closeFile(SourceWriteLock&) { }

void MemoryLogDataSource::info(LogDataSourceInfo& record)
{
    record.channelRecords = data_.size();
    record.channelDefinitions = data_.size();
    record.outputs = 0;
    record.mathDefinitions = 0;
    std::int64_t end = endTime_;
    if (end < 0) {
        end = 0;
        for (const Data& d : data_)
            end = std::max(end, endOf(d));
    }
    record.endTime = end;
    record.lapMarkerKind = lapMarkerKind_;
}

LogChannelInfoConstPtr MemoryLogDataSource::channelRecord(std::uint64_t index)
{
    return index < data_.size() ? data_[index].info : nullptr;
}

LogChannelInfoConstPtr MemoryLogDataSource::channelDefinition(std::uint64_t index)
{
    return index < data_.size() ? LogChannelInfoConstPtr(data_[index].info->cloneDeep()) : nullptr;
}

LogChannelInfoConstPtr MemoryLogDataSource::mathDefinition(std::uint64_t)
{
    return nullptr;
}

bool MemoryLogDataSource::exportData(const LogExtractRequest&, const LogProgressCallback&, const std::atomic<bool>*)
{
    return false;
}

vork::RCPtr<LogSensorInfo> MemoryLogDataSource::output(std::uint64_t)
{
    return nullptr;
}

} // namespace zdm
