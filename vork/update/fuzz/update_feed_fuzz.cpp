// Fuzz target: arbitrary bytes, read as UTF-8, through the update feed parser. Malformed documents
// must end as the parser's exception and nothing else.
#include "vork/base/exception.h"
#include "vork/update/update_feed.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vork::String text = vork::String::fromUtf8Bytes(data, data + size);
    vork::AppUpdateItem item;
    try {
        vork::parseUpdateFeed(text, item);
    } catch (const vork::DomXmlException&) {
    }
    return 0;
}
