// Fuzz target: decoding any bytes in the common code pages never fails, and re-encoding what UTF-8 and
// UTF-16 decoding produced gives text that decodes to the same characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/codepage/codepage.h"

namespace cp = platform::codepage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (unsigned page : { cp::ansi, cp::oem, cp::latin1 }) {
        const std::wstring text = cp::toWide(page, bytes);
        if (text.size() != bytes.size() || cp::fromWide(page, text).size() != bytes.size())
            std::abort();
    }
    for (unsigned page : { cp::utf8, cp::utf16le, cp::utf16be }) {
        const std::wstring text = cp::toWide(page, bytes);
        if (cp::toWide(page, cp::fromWide(page, text)) != text)
            std::abort();
        if (cp::fromUtf16(cp::toUtf16(text)) != text || cp::utf16Length(text) != cp::toUtf16(text).size())
            std::abort();
    }
    cp::toWide(932, bytes);
    return 0;
}
