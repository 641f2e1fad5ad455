// Byte counts as text.
#include "trelliq/common/byte_size.h"

#include "vork/base/format.h"

vork::String formatByteSize(std::uint64_t bytes)
{
    struct Unit
    {
        std::uint64_t size;
        const char* text;
    };
    static const Unit units[] = {
        { 1ULL << 40, "%0 TiB" }, { 1ULL << 30, "%0 GiB" }, { 1ULL << 20, "%0 MiB" }, { 1ULL << 10, "%0 KiB" }
    };
    for (const Unit& unit : units)
        if (bytes >= unit.size)
            return vork::FormatArgs(vork::translate(unit.text)).argReal(double(bytes) / double(unit.size), 'f', 2).str();
    return vork::FormatArgs(vork::translate("%0 B")).argNumber(static_cast<unsigned long long>(bytes)).str();
}
