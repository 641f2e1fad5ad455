// Fuzz target: arbitrary bytes through the link file reader. Whatever it accepts must survive a
// write and a second read unchanged, and its URL must decode to an absolute path or nothing.
#include "platform/shell/link_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entry = platform::shell::readLinkFile(bytes);
    if (!entry)
        return 0;
    const auto again = platform::shell::readLinkFile(platform::shell::writeLinkFile(*entry));
    if (!again || !(*again == *entry))
        __builtin_trap();
    if (const auto path = platform::shell::pathFromFileUrl(entry->url)) {
        if (path->empty() || (*path)[0] != '/')
            __builtin_trap();
        const auto back = platform::shell::pathFromFileUrl(platform::shell::fileUrlFromPath(*path));
        if (!back || *back != *path)
            __builtin_trap();
    }
    return 0;
}
