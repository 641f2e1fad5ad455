// Fuzz target: any bytes as a typed (binary) archive. The bytes also choose what is read next, so
// every value form, string and sequence meets arbitrary data; reading ends in values or in the
// archive's exceptions, and never allocates more than the input can hold.
#include "vork/stream/archive.h"

#include "vork/base/exception.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    vork::Archive archive(&input, vork::ArchiveLoad | ((data[0] & 1) ? vork::ArchiveTyped : 0));
    archive.setWideStrings((data[0] & 2) != 0);
    try {
        for (int step = 0; step < 256; ++step) {
            unsigned char what = 0;
            archive.exchange(what);
            switch (what % 12) {
            case 0: { bool v; archive.exchange(v); break; }
            case 1: { char v; archive.exchange(v); break; }
            case 2: { short v; archive.exchange(v); break; }
            case 3: { unsigned int v; archive.exchange(v); break; }
            case 4: { long long v; archive.exchange(v); break; }
            case 5: { float v; archive.exchange(v); break; }
            case 6: { double v; archive.exchange(v); break; }
            case 7: { vork::String v; archive.exchange(v); break; }
            case 8: { std::wstring v; archive.exchange(v); break; }
            case 9: { std::string v; archive.readUtf8(v); break; }
            case 10: { std::vector<int> v; archive.exchangeSequence(v); break; }
            default: { std::list<vork::String> v; archive.exchangeSequence(v); break; }
            }
        }
    } catch (const vork::Exception&) {
    }
    return 0;
}
