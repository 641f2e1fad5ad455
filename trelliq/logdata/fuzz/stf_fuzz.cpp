// Fuzz target: any bytes as a native log file. The file is opened in memory and streamed, every
// source and time source is read whole, and the log is saved to a scratch file; then the same file
// is opened through the data source, whose channel readers read every channel with its times.
// Failures must be the file's error texts; nothing may crash, hang or read outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/stf_data_source.h"
#include "trelliq/logdata/stf_file.h"
#include "vork/base/exception.h"

namespace {

std::string tempPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/stf-fuzz-" + std::to_string(::getpid()) + name;
}

void readEverything(zdm::stf::File& file)
{
    std::uint64_t sum = 0;
    std::vector<std::uint8_t> bytes;
    for (const zdm::stf::SourcePtr& source : file.sources) {
        const std::uint32_t size = source->sampleSize();
        const std::uint64_t count = size == 0 ? 0 : source->dataSize() / size;
        for (std::uint64_t first = 0; first < count; first += 4096) {
            source->readRaw(bytes, first, 4096, file.session());
            for (std::uint8_t b : bytes)
                sum += b;
        }
    }
    for (const zdm::stf::TimeSourcePtr& time : file.timeSources) {
        zdm::stf::Source* data = time->dataSource();
        if (data == nullptr || time->rawSize() < 1 || time->rawSize() > 8)
            continue;
        data->readRaw(bytes, 0, 1024, file.session());
        std::vector<std::int64_t> micros(bytes.size() / time->rawSize() + 1);
        time->toMicroseconds(micros.data(), bytes.size() / time->rawSize(), bytes.data());
        for (std::int64_t t : micros)
            sum += static_cast<std::uint64_t>(t);
    }
    for (const zdm::stf::OutputPtr& output : file.outputs)
        sum += output->dataSource() != nullptr;
    if (sum == 0x123456789ABCDEFull)
        std::abort(); // keeps the reads
}

/// Every channel of the data source read in blocks with times, and a few time look-ups. Widths the
/// readers refuse are their documented errors.
void readThroughSource(const vork::String& path, bool streamed)
{
    vork::RCPtr<zdm::LogDataSourceStf> source(new zdm::LogDataSourceStf);
    source->setStreamedMode(streamed);
    vork::String error;
    if (!source->open(path, &error)) {
        if (error.empty())
            std::abort();
        return;
    }
    zdm::LogDataSourceInfo info;
    source->getInfo(info);
    std::uint64_t sum = 0;
    for (std::uint64_t channel = 0; channel < info.channelDefinitions; ++channel) {
        const zdm::LogChannelInfoConstPtr definition = source->channelDefinition(channel);
        const std::uint32_t width = definition ? definition->format.size : 0;
        if (width < 1 || width > 8)
            continue;
        zdm::SampleBlock block;
        zdm::SampleFormat format;
        format.typeCode = static_cast<std::int32_t>(width);
        block.setFormat(format);
        // Samples in memory lent to every other channel's block, copied to the rest.
        block.acceptsLentBytes = channel % 2 == 0;
        std::uint64_t next = 0;
        try {
            for (int blocks = 0; blocks < 64; ++blocks) {
                block.startIndex = next;
                block.count = 1024;
                block.times.resize(1024);
                if (source->readSamples(channel, block, next) == 0)
                    break;
                const zdm::RawBytes& raw = std::as_const(block.rawBytes);
                sum += raw.size() ? raw[0] + raw[raw.size() - 1] : 0;
            }
            sum += static_cast<std::uint64_t>(source->sampleTime(channel, 3));
            std::uint64_t index = 0;
            sum += source->findSample(channel, 1000, index) ? index : 0;
        } catch (const vork::Exception&) {
        }
    }
    source->setDataCached(true);
    source->setDataCached(false);
    if (sum == 0x123456789ABCDEFull)
        std::abort(); // keeps the reads
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = tempPath("-in.stf");
    static const std::string output = tempPath("-out.stf");
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    for (bool streamed : { false, true }) {
        zdm::stf::File file;
        const vork::String path = vork::String::fromUtf8(input.data(), input.size());
        const bool opened = streamed ? file.openStreamed(path) : file.openInMemory(path);
        if (!opened && file.lastError.empty())
            std::abort(); // a failed open must say why
        if (file.session() == nullptr)
            continue;
        readEverything(file);
        file.saveAs(vork::String::fromUtf8(output.data(), output.size()));
    }
    std::remove(output.c_str());
    const vork::String path = vork::String::fromUtf8(input.data(), input.size());
    readThroughSource(path, false);
    readThroughSource(path, true);
    return 0;
}
