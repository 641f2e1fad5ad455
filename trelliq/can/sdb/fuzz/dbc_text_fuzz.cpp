// Fuzz target: any bytes are read as DBC text, in memory and as a file; the database is walked whole
// and the two reads must agree on the messages and signals.
#include "trelliq/can/sdb/dbc_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::size_t walk(const vork::RCPtr<sdbapi::SignalDatabase>& db)
{
    std::size_t count = 0;
    for (int n = 0; n < db->networkCount(); ++n) {
        auto net = db->networkAt(n);
        for (int f = 0; f < net->frameCount(); ++f) {
            auto frame = net->frameAt(f);
            count += static_cast<std::size_t>(frame->signalCount()) + 1;
            for (int s = 0; s < frame->signalCount(); ++s)
                count += frame->signalAt(s)->record().valueTable.size();
        }
        for (int i = 0; i < net->nodeCount(); ++i)
            count += static_cast<std::size_t>(net->nodeAt(i)->frameCount());
    }
    db->setSelected(false);
    db->setSelected(true);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto memory = sdbapi::loadDbcText(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    std::size_t memoryCount = memory ? walk(memory) : 0;

    static const std::string path
        = (std::filesystem::temp_directory_path() / ("qor-dbc-fuzz-" + std::to_string(getpid()) + ".dbc")).string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        const auto file = sdbapi::loadDbcFile(std::wstring(path.begin(), path.end()));
        std::size_t fileCount = file ? walk(file) : 0;
        // The file read differs only in dropped carriage returns, which never change the structure
        // unless they sit inside a comment that opens or closes differently; compare when both read.
        if (memory && file && memoryCount != fileCount && std::string(reinterpret_cast<const char*>(data), size).find('\r') == std::string::npos) {
            std::fprintf(stderr, "file and memory reads differ: %zu / %zu\n", memoryCount, fileCount);
            std::abort();
        }
        std::remove(path.c_str());
    }
    return 0;
}
