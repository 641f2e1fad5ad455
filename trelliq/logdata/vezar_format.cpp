// VEZar headers read and written in either byte order, and the extractor.
#include "trelliq/logdata/vezar_format.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/error_text/error_text.h"
#include "platform/files/atomic_save.h"
#include "trelliq/logdata/vezar_record_file.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

namespace zdm {

namespace {

constexpr std::size_t kOutputChunk = 0x10000;

std::string trimmedText(const std::string& text, std::size_t begin, std::size_t end)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::uint16_t readU16In(vork::TStream& stream, bool bigEndian)
{
    std::uint8_t b[2];
    stream.read(b, 2);
    return bigEndian ? std::uint16_t((b[0] << 8) | b[1]) : std::uint16_t(b[0] | (b[1] << 8));
}

std::uint32_t readU32In(vork::TStream& stream, bool bigEndian)
{
    std::uint8_t b[4];
    stream.read(b, 4);
    if (bigEndian)
        return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
        | (std::uint32_t(b[3]) << 24);
}

void appendWord(std::string& out, std::uint64_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(char(std::uint8_t(value >> shift)));
    }
}

/// The system error of a failed save as the exception the file layer throws.
[[noreturn]] void rethrowSaveError(const std::system_error& error, const char* context)
{
    const int code = error.code().category() == std::generic_category()
            || error.code().category() == std::system_category()
        ? error.code().value()
        : EIO;
    throw vork::WinApiException(vork::translate(context), platform::error_text::fromErrno(code));
}

} // namespace

void splitVEZarDescriptor(const std::string& text, std::string& name, std::string& unit)
{
    const std::size_t open = text.find('[');
    if (open == std::string::npos) {
        name.clear();
        unit.clear();
        return;
    }
    name = trimmedText(text, 0, open);
    std::size_t close = text.find(']', open + 1);
    if (close == std::string::npos)
        close = text.size();
    unit = trimmedText(text, open + 1, close);
}

void readVEZarHeader(vork::TStream& stream, VEZarHeader& header)
{
    char mark[4];
    stream.read(mark, 4);
    const std::string markText(mark, 4);
    if (markText == "EL-L")
        header.bigEndian = true;
    else if (markText == "L-LE")
        header.bigEndian = false;
    else
        throw std::runtime_error("unrecognised file type");
    const bool be = header.bigEndian;
    header.version = readU32In(stream, be);
    const std::uint16_t count = readU16In(stream, be);
    header.reserved = readU16In(stream, be);
    if (header.version != kVEZarVersion)
        throw std::runtime_error("Unrecognised VEZAR version");

    header.descriptors.assign(count, VEZarChannelDescriptor());
    header.timeHighIndex = kVEZarNoChannel;
    header.timeLowIndex = kVEZarNoChannel;
    for (std::uint16_t i = 0; i < count; ++i) {
        VEZarChannelDescriptor& d = header.descriptors[i];
        std::uint8_t length = 0;
        stream.read(&length, 1);
        d.text.resize(length);
        if (length)
            stream.read(d.text.data(), length);
        splitVEZarDescriptor(d.text, d.name, d.unit);
        if (d.name == "TimeHigh") {
            d.timeRole = VEZarChannelDescriptor::RoleTimeHigh;
            d.valueKind = 4;
            header.timeHighIndex = i;
        } else if (d.name == "TimeLow") {
            d.timeRole = VEZarChannelDescriptor::RoleTimeLow;
            d.valueKind = 4;
            header.timeLowIndex = i;
        }
    }
    std::uint8_t trailerLength = 0;
    stream.read(&trailerLength, 1);
    header.trailer.resize(trailerLength);
    if (trailerLength)
        stream.read(header.trailer.data(), trailerLength);
}

void writeVEZarHeader(std::string& out, const VEZarHeader& header)
{
    const bool be = header.bigEndian;
    out.append(be ? "EL-L" : "L-LE", 4);
    appendWord(out, header.version, 4, be);
    const std::size_t count = std::min<std::size_t>(header.descriptors.size(), 0xFFFF);
    appendWord(out, count, 2, be);
    appendWord(out, header.reserved, 2, be);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& text = header.descriptors[i].text;
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        out.push_back(char(std::uint8_t(length)));
        out.append(text, 0, length);
    }
    const std::size_t trailer = std::min<std::size_t>(header.trailer.size(), 255);
    out.push_back(char(std::uint8_t(trailer)));
    out.append(header.trailer, 0, trailer);
}

// --- extraction

struct VEZarExtractor::Output
{
    explicit Output(const vork::String& path)
        : save(vork::nativePath(path))
    {
    }
    platform::files::AtomicSave save;
};

VEZarExtractor::VEZarExtractor(VEZarRecordFile& file, const LogExtractRequest& request,
    const LogProgressCallback& progress, const std::atomic<bool>* running)
    : file_(file)
    , request_(request)
    , progress_(progress)
    , running_(running)
{
    try {
        output_ = std::make_unique<Output>(request.outputPath);
    } catch (const std::system_error& error) {
        rethrowSaveError(error, "Failed to open file");
    }
}

VEZarExtractor::~VEZarExtractor() = default;

void VEZarExtractor::select()
{
    const VEZarHeader& header = *file_.header();
    const auto& channels = file_.channels();
    std::map<vork::String, std::uint16_t> byName;
    cellOffsets_.assign(channels.size(), 0);
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::int32_t position = channels[i]->position;
        if (position >= 0 && std::size_t(position) < header.descriptors.size())
            byName[channels[i]->name] = std::uint16_t(position);
        cellOffsets_[i] = offset;
        offset += channels[i]->format.size;
    }
    selection_.clear();
    auto selected = [this](std::uint16_t index) {
        return std::find(selection_.begin(), selection_.end(), index) != selection_.end();
    };
    for (const vork::String& name : request_.channels) {
        const auto it = byName.find(name);
        if (it != byName.end())
            selection_.push_back(it->second);
    }
    if (!selected(header.timeHighIndex))
        selection_.push_back(header.timeHighIndex);
    if (!selected(header.timeLowIndex))
        selection_.push_back(header.timeLowIndex);
}

void VEZarExtractor::flush(bool last)
{
    if (buffer_.empty() || (!last && buffer_.size() < kOutputChunk))
        return;
    try {
        output_->save.write(buffer_);
    } catch (const std::system_error& error) {
        throw vork::EWriteError(vork::String("Failed to write to stream: ") + vork::String(error.what()));
    }
    buffer_.clear();
}

bool VEZarExtractor::run()
{
    select();
    const VEZarHeader& source = *file_.header();
    VEZarHeader header;
    header.bigEndian = source.bigEndian;
    header.version = source.version;
    header.reserved = source.reserved;
    header.trailer = source.trailer;
    for (std::uint16_t index : selection_)
        header.descriptors.push_back(source.descriptors[index]);
    writeVEZarHeader(buffer_, header);

    vork::TFileStream& stream = *file_.stream();
    const std::uint64_t count = file_.recordCount();
    std::vector<std::uint8_t> record(file_.recordSize());
    if (!stream.seek(std::int64_t(file_.dataStart()), vork::SeekBegin))
        throw vork::EReadError(vork::translate("Failed to read from stream: End of stream"));
    bool stopped = false;
    for (std::uint64_t r = 0; r < count; ++r) {
        stream.read(record.data(), record.size());
        const std::int64_t time = file_.recordTime(record.data());
        if (request_.startTime <= time && time <= request_.endTime) {
            for (std::uint16_t index : selection_)
                buffer_.append(reinterpret_cast<const char*>(record.data()) + cellOffsets_[index], 4);
            flush(false);
        }
        if (!running_->load()) {
            stopped = true;
            break;
        }
        const std::uint64_t percent = r * 100 / count;
        if (percent != 0)
            progress_.report(double(percent) / 100.0);
    }
    flush(true);
    try {
        output_->save.commit();
    } catch (const std::system_error& error) {
        throw vork::EWriteError(vork::String("Failed to write to stream: ") + vork::String(error.what()));
    }
    if (stopped)
        return false;
    progress_.report(1.0);
    return running_->load();
}

} // namespace zdm
