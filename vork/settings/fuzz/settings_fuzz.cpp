// Fuzz target: any bytes as a settings file, read the way the store reads its file (the XML archive,
// then the stored values' JSON). Reading ends in values or in an exception of the library's family,
// never a crash; the values read must then save and read back, and the saved file settle.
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
    // Kinds settle within three saves (a real saved as 1e+15 reads back whole-valued, is saved as
    // an integer, reads back as UInt64 and is then saved as a quoted text); from then on a save
    // reads back to the same file.
    std::string previous;
    vork::Settings* current = &first;
    vork::Settings next[4];
    for (int save = 0; save < 4; ++save) {
        const std::string file = saved(*current);
        if (save == 3 && file != previous)
            __builtin_trap();
        std::istringstream again(file);
        vork::ArchiveXml archive(&again, vork::ArchiveLoad);
        next[save].serialize(archive);
        if (next[save].values().size() != current->values().size())
            __builtin_trap();
        current = &next[save];
        previous = file;
    }
    return 0;
}
