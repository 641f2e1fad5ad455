// Fuzz target: arbitrary bytes through the XML scanner and the text decoding; the tree it builds is
// checked for balance, and the reported position must lie within the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vork/xml/internal/entity_codec.h"
#include "vork/xml/internal/xml_scanner.h"

namespace {

class CheckingSink final : public vork::xmlscan::Sink
{
public:
    void startElement(std::wstring_view) override { ++depth; }
    void endElement() override
    {
        if (depth == 0)
            __builtin_trap();
        --depth;
    }
    void attributeName(std::wstring_view) override {}
    void attributeValue(std::wstring_view value) override { decode(value); }
    void text(std::wstring_view value) override { decode(value); }
    void cdata(std::wstring_view) override {}
    void comment(std::wstring_view) override {}

    std::size_t depth = 0;

private:
    static void decode(std::wstring_view value)
    {
        const std::wstring plain = vork::xmlscan::unescapeText(value);
        // what the writer escapes must decode to itself
        if (vork::xmlscan::unescapeText(vork::xmlscan::escapeText(plain, true, true)) != plain)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // bytes widened one by one, plus a few wide code points made from byte pairs
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<wchar_t>((data[i + 1] << 8 | data[i + 2]) % 0xD800);
            i += 2;
        } else {
            text += static_cast<wchar_t>(data[i]);
        }
    }
    CheckingSink sink;
    const vork::xmlscan::Result r = vork::xmlscan::scan(text, sink);
    if (r.ok && sink.depth != 0)
        __builtin_trap();
    if (r.line < 0 || r.column < 0 || static_cast<std::size_t>(r.line) > size || static_cast<std::size_t>(r.column) > 2 * size)
        __builtin_trap();
    return 0;
}
