// Display scripts that older setups keep as token items: reading them from the store and turning
// them into the definition of a computed channel.
#include "trelliq/mathbase/display_script.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/mathbase/log_channel_info.h"

namespace zdm::CalbrinMath {

namespace {

// Turns a stored script item into a token list, argument names and a display range, then writes
// these into a channel definition. convertLegacyDisplayScript runs the two halves in order: read
// fills the script object, and applyTo copies from it without touching the store. Values absent
// from the store keep the script object's defaults or what an earlier read left there.
constexpr std::uint32_t kSourceReference = 65;
constexpr std::uint32_t kDoubleType = 72;

} // namespace

bool LegacyDisplayScript::read(StoreItem* scriptItem)
{
    name = stf::readText(scriptItem, VID_NAME);
    tokens.clear();
    argumentNames.clear();
    if (StoreItem* tokenItem = CBX_getReference(scriptItem, kSourceReference))
        readTokens(tokenItem);
    const std::uint32_t count = CBX_getItemCount(scriptItem, TID_REFERENCE);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* entry = CBX_getItem(scriptItem, TID_REFERENCE, i);
        const std::uint16_t position = stf::readFixedOr<std::uint16_t>(entry, VID_RID, 0);
        // Positions count from 1, and the list grows to the highest one seen. Names at positions 1
        // and 3 give three entries, the second an empty string; a repeated position keeps the
        // later name.
        if (position < 1 || position > 64)
            continue;
        if (argumentNames.size() < position)
            argumentNames.resize(position);
        argumentNames[position - 1u] = stf::readText(entry, VID_NAME);
    }
    return true;
}

bool LegacyDisplayScript::readTokens(StoreItem* tokenItem)
{
    tokens.clear();
    automaticRange = stf::readFixedOr<std::uint8_t>(tokenItem, VID_AUTO, 1) != 0;
    // A stored pair of VID_MIN and VID_MAX switches the automatic range off, whatever VID_AUTO
    // said. With VID_MIN alone, its value is only the fallback for VID_LOW: 5 stays the minimum
    // unless VID_LOW is present.
    if (const auto low = stf::readFixed<double>(tokenItem, VID_MIN)) {
        minimum = *low;
        if (const auto high = stf::readFixed<double>(tokenItem, VID_MAX)) {
            maximum = *high;
            automaticRange = false;
        } else {
            minimum = stf::readFixedOr<double>(tokenItem, VID_LOW, minimum);
            maximum = stf::readFixedOr<double>(tokenItem, VID_HIGH, maximum);
        }
    } else {
        minimum = stf::readFixedOr<double>(tokenItem, VID_LOW, minimum);
        maximum = stf::readFixedOr<double>(tokenItem, VID_HIGH, maximum);
    }
    // Stored argument codes are not trusted: arguments are numbered in order of appearance.
    std::int32_t arguments = 0;
    // Per open bracket: whether it opens the argument list of a call. A child with neither value is
    // the separator between a call's arguments there, and is passed over anywhere else.
    std::vector<bool> groups;
    std::int32_t previous = 0;
    const std::uint32_t count = CBX_getItemCount(tokenItem, TID_GROUP);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* child = CBX_getItem(tokenItem, TID_GROUP, i);
        // Codes from 1 up are kept as stored. Anything lower becomes the next argument code, so
        // three arguments get 0, -1 and -2.
        if (const auto code = stf::readFixed<std::int16_t>(child, VID_OPERATOR)) {
            if (*code >= 1)
                tokens.push_back({ *code, 0.0 });
            else
                tokens.push_back({ -arguments++, 0.0 });
        } else if (const auto value = stf::readFixed<double>(child, VID_DOUBLE)) {
            tokens.push_back({ TokenNumber, *value });
        } else if (!groups.empty() && groups.back()) {
            tokens.push_back({ TokenSeparator, 0.0 });
        } else {
            // Nothing was added, so the bracket tracking below must be skipped: it looks at the
            // last token, which would be an earlier one or none at all.
            continue;
        }
        const std::int32_t code = tokens.back().code;
        // In a call f(a, (b), c) the outer bracket is marked true and the inner one false, so an
        // empty child inside the inner bracket is dropped while one after it becomes a separator.
        if (code == TokenOpen)
            groups.push_back(isFunctionToken(previous) || previous == TokenPower);
        else if (code == TokenClose && !groups.empty())
            groups.pop_back();
        previous = code;
    }
    return count > 0;
}

void LegacyDisplayScript::applyTo(LogChannelInfo& definition) const
{
    vork::String text;
    normalizedText(text);
    definition.name = name;
    definition.setFlag(LogChannelInfo::FlagMath, true);
    definition.setFlag(LogChannelInfo::FlagDoubleValues, false);
    definition.format.typeCode = kDoubleType;
    definition.format.size = 8;
    definition.script = text;
    definition.setFlag(LogChannelInfo::FlagAutoRange, automaticRange);
    definition.displayMinimum = std::min(minimum, maximum);
    definition.displayMaximum = std::max(minimum, maximum);

    const auto* existing = dynamic_cast<const LogSensorInfo*>(definition.sensor.get());
    // The existing sensor is copied and the copy changed, so other holders of it see no
    // difference. A null sensor, or one of another type, gives a new one.
    vork::RCPtr<LogSensorInfo> sensor
        = existing ? existing->copy() : vork::RCPtr<LogSensorInfo>(new LogSensorInfo);
    sensor->dataType = kDoubleType;
    sensor->widthClass = 8;
    sensor->minimum = minimum;
    sensor->maximum = maximum;
    definition.sensor = sensor;
}

void convertLegacyDisplayScript(StoreItem* scriptItem, LogChannelInfo& definition)
{
    LegacyDisplayScript script;
    script.read(scriptItem);
    script.applyTo(definition);
}

} // namespace zdm::CalbrinMath
