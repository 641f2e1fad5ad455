// Fuzz target: any bytes as the JSON text of a Variant map (the settings file's values). Whatever
// is read writes a text that reads back whole. Kinds settle within three writings (a real written
// as 1e+15 reads back whole-valued, is written as an integer, reads back as UInt64 and is then
// written as a quoted text); from then on the text is stable.
#include "vork/value/variant.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vork::String text = vork::String::fromUtf8(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    bool complete = false;
    vork::VariantMap values = vork::Variant::mapFromJson(text, &ok, &complete);
    vork::String previous;
    for (int writing = 1; writing <= 4; ++writing) {
        bool written = false;
        const vork::String json = vork::Variant::mapToJson(values, &written);
        if (!written)
            __builtin_trap(); // every value read from JSON has a JSON form
        if (writing == 4 && json != previous)
            __builtin_trap();
        const std::size_t count = values.size();
        values = vork::Variant::mapFromJson(json, &ok, &complete);
        if (!ok || !complete || values.size() != count)
            __builtin_trap(); // the writer's text reads back whole
        previous = json;
    }
    return 0;
}
