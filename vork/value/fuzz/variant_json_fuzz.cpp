// Fuzz target: any bytes as the JSON text of a Variant map (the settings file's values). Whatever
// is read writes a text that reads back whole, and from the second writing on the text is stable.
#include "vork/value/variant.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vork::String text = vork::String::fromUtf8(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    bool complete = false;
    const vork::VariantMap first = vork::Variant::mapFromJson(text, &ok, &complete);
    bool written = false;
    const vork::String once = vork::Variant::mapToJson(first, &written);
    if (!written)
        __builtin_trap(); // every value read from JSON has a JSON form
    const vork::VariantMap second = vork::Variant::mapFromJson(once, &ok, &complete);
    if (!ok || !complete || second.size() != first.size())
        __builtin_trap(); // the writer's text reads back whole
    const vork::String twice = vork::Variant::mapToJson(second);
    const vork::VariantMap third = vork::Variant::mapFromJson(twice, &ok, &complete);
    if (!complete || vork::Variant::mapToJson(third) != twice)
        __builtin_trap();
    return 0;
}
