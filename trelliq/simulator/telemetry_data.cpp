// Reading the telemetry pipe's channel data.
#include "trelliq/simulator/telemetry_data.h"

#include "vork/value/json.h"

#include <algorithm>
#include <stdexcept>

namespace Zdm {

// Merges channel values from a JSON text into the caller's map, with handleChannelMessage first
// cutting that text out of a received record. Names absent from the text keep their old values, a
// repeated name takes its last value, and false means that nothing was set.
bool parseChannelData(std::string_view text, ChannelValues& values)
{
    vork::JsonObject document;
    if (!vork::parseJson(document, text))
        return false;
    const vork::JsonValue* cd = document.find("cd");
    if (!cd || cd->kind() != vork::JsonValue::Array)
        return false;
    bool set = false;
    for (const vork::JsonValue& element : cd->array()) {
        if (element.kind() != vork::JsonValue::Object)
            continue;
        const vork::JsonValue* name = element.asObject().find("n");
        const vork::JsonValue* value = element.asObject().find("v");
        if (!name || name->kind() != vork::JsonValue::String || !value || value->kind() != vork::JsonValue::Number)
            continue;
        const std::string& n = name->string();
        values[vork::String::fromUtf8(n.data(), n.size())] = value->number();
        set = true;
    }
    return set;
}

bool handleChannelMessage(const simrunner::Message::Record& record, ChannelValues& values)
{
    if (record.type != 0)
        throw std::runtime_error("Unknown message ID");
    const std::uint8_t* begin = record.cursor;
    // A null cursor gives an empty range, so record.end is never paired with it.
    const std::uint8_t* end = record.cursor ? record.end : record.cursor;
    const std::uint8_t* nul = begin ? std::find(begin, end, 0) : nullptr;
    // Without a NUL the search stops at end, and throwing here leaves values unchanged. Bytes
    // after the first NUL are ignored.
    if (!begin || nul == end)
        throw simrunner::Message::RecordExceptionRead();
    return parseChannelData(std::string_view(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(nul - begin)), values);
}

} // namespace Zdm
