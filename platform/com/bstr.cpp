/*
 * Builds each BSTR as one malloc block: a 32-bit byte count, the text, then a zero unit; callers
 * hold a pointer to the text. Allocation always ends in SysAllocStringLen, while SysFreeString and
 * SysStringLen step back to the count. Conversions pass through the codepage module's wide text.
 */
#include "platform/com/bstr.h"

#include "platform/codepage/codepage.h"

#include <cstdlib>
#include <cstring>

namespace platform::com {

namespace {

// The length prefix (bytes of text) sits just before the text.
std::uint32_t* prefixOf(BSTR text)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - sizeof(std::uint32_t));
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    const std::size_t bytes = std::size_t(length) * sizeof(OLECHAR);
    // Keeps the byte count within the 32-bit prefix and the sum below from wrapping.
    if (bytes > 0x7FFFFFF0u)
        return nullptr;
    // Three units store 6 in the prefix and take 4 + 6 + 2 = 12 bytes; the terminator is not
    // counted.
    auto* block = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const auto byteCount = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &byteCount, sizeof byteCount);
    auto* result = reinterpret_cast<BSTR>(block + sizeof(std::uint32_t));
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    return SysAllocString(std::u16string_view(text));
}

// An empty view, even one with null data, gives an allocated empty BSTR, not null.
BSTR SysAllocString(std::u16string_view text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SysFreeString(BSTR text)
{
    // malloc returned the prefix's address, so that is what must be freed.
    if (text)
        std::free(prefixOf(text));
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    // Read from the prefix, so zeros inside the text count.
    return *prefixOf(text) / sizeof(OLECHAR);
}

std::u16string Utf16FromAnsi(std::string_view ansi)
{
    return codepage::toUtf16(codepage::toWide(codepage::ansi, ansi));
}

std::string AnsiFromUtf16(std::u16string_view text)
{
    return codepage::fromWide(codepage::ansi, codepage::fromUtf16(text));
}

std::u16string Utf16FromUtf8(std::string_view utf8)
{
    return codepage::toUtf16(codepage::toWide(codepage::utf8, utf8));
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    return codepage::fromWide(codepage::utf8, codepage::fromUtf16(text));
}

BSTR BstrFromAnsi(std::string_view ansi)
{
    return SysAllocString(Utf16FromAnsi(ansi));
}

} // namespace platform::com
