// Arbitrary bytes read as a stored code page table: a table or one of the two errors, never a crash.
#include "trelliq/common/code_page.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const CustomCodePage table = readCustomCodePage(data, size);
        // What the reader of a setup image does with the table next.
        const std::array<std::uint32_t, 128> glyphs = glyphCodePoints(table);
        for (unsigned b = 0; b < 256; ++b)
            (void)codePointForByte(glyphs, static_cast<std::uint8_t>(b));
        (void)table.byteFor(0xE9);
    } catch (const std::runtime_error& e) {
        if (std::strcmp(e.what(), "read error") != 0 && std::strcmp(e.what(), "Unsupported codepage table format") != 0)
            std::abort();
    }
    return 0;
}
