// Fuzz target: help documents read into a fresh registry, then into one that rejects unknown ids.
#include "vork/base/exception.h"
#include "vork/gui/help.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    vork::gui::wx::HelpRegistry registry;
    try {
        vork::gui::wx::loadHelp(registry, begin, begin + size);
    } catch (const vork::Exception&) {
    }
    registry.rejectUnknownIds = true;
    try {
        vork::gui::wx::loadHelp(registry, begin, begin + size);
    } catch (const vork::Exception&) {
    }
    for (const auto& [id, entry] : registry.entries())
        if (entry.id != id)
            __builtin_trap();
    return 0;
}
