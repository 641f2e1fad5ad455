// Fuzz target: arbitrary bytes through the JSON tree parser and the pull reader. Whatever parses
// must write and read back to the same text, and the reader must stop without crashing.
#include "vork/value/json.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vork::JsonObject object;
    if (vork::parseJson(object, text)) {
        const std::string written = vork::toJson(object);
        vork::JsonObject again;
        if (!vork::parseJson(again, written) || vork::toJson(again) != written)
            __builtin_trap();
    }

    vork::JsonReader reader(text, false);
    for (int i = 0; i < 1 << 16 && reader.token() != vork::JsonToken::None; ++i)
        if (!reader.skipValue())
            break;

    try {
        vork::JsonReader throwing(text);
        throwing.skipValue();
    } catch (const vork::JsonParserException& e) {
        if (e.line() < 0 || e.column() < 0 || static_cast<std::size_t>(e.column()) > size)
            __builtin_trap();
    }
    return 0;
}
