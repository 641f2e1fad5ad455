// Registry store files: any input either fails to parse or parses into a tree whose written form
// reads back to the same text.
#include "platform/registry/internal/tree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::registry::detail;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto tree = readTree(text, &error);
    if (!tree)
        return 0;
    std::string written = writeTree(*tree, "HKEY_CURRENT_USER");
    auto again = readTree(written, &error);
    if (!again || writeTree(*again, "HKEY_CURRENT_USER") != written)
        std::abort();
    return 0;
}
