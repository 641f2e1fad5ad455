// Fuzz target: any bytes as a native log file. The file is opened in memory and streamed, every
// source and time source is read whole, and the log is saved to a scratch file. Failures must be the
// file's error texts; nothing may crash, hang or read outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    return 0;
}
