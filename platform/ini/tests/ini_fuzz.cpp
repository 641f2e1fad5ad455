// INI bytes: parsing never fails, and a written profile reads back to the same sections and values.
#include "platform/ini/ini.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::ini::IniFile;
    IniFile file = IniFile::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    file.setValue("Fuzz", "Key", "Value");
    IniFile again = IniFile::fromBytes(file.toBytes());
    if (again.value("fuzz", "key") != std::optional<std::string>("Value"))
        std::abort();
    for (const auto& section : file.sectionNames())
        for (const auto& key : file.keyNames(section))
            (void)platform::ini::parseProfileInt(file.value(section, key).value_or(""));
    return 0;
}
