// Fuzz target: any bytes as a settings file, read the way the store reads its file (the XML archive,
// then the stored values' JSON). Reading ends in values or in an exception of the library's family,
// never a crash; the values read must then save and read back unchanged.
#include "vork/settings/settings.h"

#include "vork/base/exception.h"
#include "vork/xml/archive_xml.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string saved(vork::Settings& settings)
{
    std::ostringstream out;
    {
        vork::ArchiveXml archive(&out, 0);
        settings.serialize(archive);
    }
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    vork::Settings first;
    try {
        vork::ArchiveXml archive(&input, vork::ArchiveLoad);
        first.serialize(archive);
    } catch (const vork::Exception&) {
        return 0;
    }
    // The first save fixes the kinds that JSON gives; from then on a save reads back as it was.
    const std::string once = saved(first);
    vork::Settings second;
    std::istringstream onceInput(once);
    vork::ArchiveXml onceArchive(&onceInput, vork::ArchiveLoad);
    second.serialize(onceArchive);
    const std::string twice = saved(second);
    vork::Settings third;
    std::istringstream twiceInput(twice);
    vork::ArchiveXml twiceArchive(&twiceInput, vork::ArchiveLoad);
    third.serialize(twiceArchive);
    if (saved(third) != twice || third.values().size() != second.values().size())
        __builtin_trap();
    return 0;
}
