// Fuzz target: any bytes as a VEZar file. The file is opened as a data source, every channel is read
// whole through a cursor and by time, and the file is extracted. Failures must be the source's error
// texts or the file layer's exceptions; nothing may crash or read outside the file.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/logdata/vezar_source.h"
#include "vork/base/exception.h"

namespace {

std::string tempPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/vezar-fuzz-" + std::to_string(::getpid()) + name;
}

/// Every record of the data channels; the first samples of the internal ones, whose length follows
/// the file's time stamps.
void readChannels(zdm::LogDataSourceVEZar& source)
{
    for (const zdm::LogChannelPtr& channel : source.allChannels()) {
        zdm::SampleCursor cursor(channel.get(), 64);
        double sum = 0.0;
        const bool internal = channel->info()->hasFlag(zdm::LogChannelInfo::FlagInternal);
        std::uint64_t read = 0;
        for (cursor.rewind(); cursor.onData() && (!internal || read < 1000); cursor.advance(1), ++read)
            sum += cursor.value().toDouble() + double(cursor.time());
        const std::int64_t end = channel->endTime();
        for (std::int64_t t : { std::int64_t(-1), std::int64_t(0), end / 2, end, end + 1 })
            sum += cursor.valueAt(t).toDouble();
        std::uint64_t index = 0;
        if (channel->indexAtTime(end / 3, index))
            sum += double(channel->timeAtIndex(index));
        if (sum == 1.2345e300)
            std::abort(); // keeps the reads
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = tempPath("-in.vezar");
    static const std::string output = tempPath("-out.vezar");
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    {
        vork::RCPtr<zdm::LogDataSourceVEZar> source(new zdm::LogDataSourceVEZar);
        vork::String error;
        if (source->open(vork::String::fromUtf8Bytes(input.data(), input.data() + input.size()), &error)) {
            readChannels(*source);
            zdm::LogExtractRequest request;
            for (const zdm::LogChannelPtr& channel : source->allChannels())
                if (request.channels.size() % 2 == 0 || channel->name().length() % 2)
                    request.channels.push_back(channel->name());
            request.startTime = 0;
            request.endTime = source->endTime(nullptr) / 2;
            request.outputPath = vork::String::fromUtf8Bytes(output.data(), output.data() + output.size());
            std::atomic<bool> running { true };
            try {
                source->exportData(request, {}, &running);
            } catch (const vork::Exception&) {
            }
            source->close();
        } else if (error.empty()) {
            std::abort(); // a failure always says why
        }
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
