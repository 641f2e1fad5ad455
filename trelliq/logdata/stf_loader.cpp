// Loading the channels of a native log file: sources, sensors and outputs from the logger setup
// kept in the file, the links between them, and the binding of the recorded sample data.
#include "trelliq/logdata/stf_file.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

namespace zdm::stf {

namespace {

// n must lie between 0 and 31, the width of the shifted value.
constexpr std::uint32_t kBit(int n)
{
    return 1u << n;
}

// loadSources uses this test to choose the parents to search, and loadSource uses it to choose how
// a source's values are read. Both must agree on the model, or items would be read with the wrong
// set of values.
bool isTypedSourceModel(int model)
{
    return model == 23 || model == 26;
}

// For these models loadSource derives flags 9, 12 and 13 from the position of the source among its
// siblings, overriding what the stored values set before.
bool isIndexedInputModel(int model)
{
    return model == 3 || model == 10 || model == 22;
}

int popCount8(std::uint8_t v)
{
    return __builtin_popcount(v);
}

/// "quantity:unit" split at the first colon; a bare unit is completed from the catalogue.
UnitReference unitOf(const vork::String& text)
{
    UnitReference unit;
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND) {
        unit.key = text;
        unit.normalize();
    } else {
        // Only the first colon separates, so "a:b:c" gives quantity "a" and key "b:c". With both
        // parts present the unit is taken as written and not normalized.
        unit.quantityId = text.Left(static_cast<std::size_t>(colon));
        unit.key = text.Mid(static_cast<std::size_t>(colon) + 1);
    }
    return unit;
}

bool sameNameIgnoringCase(const vork::String& a, const vork::String& b)
{
    return a.CmpNoCase(b) == 0;
}

} // namespace

// Looks the code up in a fixed table. The low four bits of a kind are its size in bytes, and
// loadSource turns bit 0x80 into flag 7. Code 4, for example, gives 0x84 with swapped true: four
// bytes, flag 7 set. New rows must keep this layout. An unknown code gives kind 0, hence size 0,
// and swapped false.
std::uint32_t File::kindFromDataType(int code, bool* swapped)
{
    struct Row
    {
        int code;
        std::uint32_t kind;
        bool swap;
    };
    static const Row rows[] = { { 0, 72, false }, { 1, 68, false }, { 2, 4, true }, { 3, 4, false },
        { 4, 0x84, true }, { 5, 0x84, false }, { 6, 2, true }, { 7, 2, false }, { 8, 0x82, true }, { 9, 0x82, false },
        { 10, 0x81, false }, { 11, 1, false }, { 19, 8, true }, { 20, 8, false }, { 21, 0x88, true },
        { 22, 0x88, false }, { 23, 3, true }, { 24, 3, false }, { 25, 0x83, true }, { 26, 0x83, false },
        { 27, 34, false }, { 28, 35, false }, { 29, 36, false }, { 30, 34, true }, { 31, 35, true }, { 32, 36, true },
        { 33, 72, true }, { 34, 68, true }, { 35, 17, false } };
    for (const Row& row : rows) {
        if (row.code == code) {
            if (swapped != nullptr)
                *swapped = row.swap;
            return row.kind;
        }
    }
    if (swapped != nullptr)
        *swapped = false;
    return 0;
}

// Builds a kind in the same layout as kindFromDataType, with n as the byte count in the low bits:
// code 0 with n 2 gives 0x82. Codes 2 and 3 accept a single size each, 4 and 8 bytes, and give 0
// for other sizes.
std::uint32_t File::kindFromDbcType(int code, std::uint32_t n)
{
    switch (code) {
    case 0:
        return 0x80 | n;
    case 1:
        return n;
    case 2:
        return n == 4 ? 68 : 0;
    case 3:
        return n == 8 ? 72 : 0;
    default:
        return 0;
    }
}

// Replaces each $n by the name at index n of arguments, in single quotes, and copies the rest
// unchanged. With arguments { "RPM" } the script "$0*2" becomes "'RPM'*2". An index without an
// argument gives an empty pair of quotes, and a $ without digits stays a plain $.
vork::String File::scriptExpression(const vork::String& script, const std::vector<vork::String>& arguments)
{
    vork::String out;
    const std::size_t length = script.length();
    for (std::size_t i = 0; i < length;) {
        if (script[i] != '$') {
            out += script[i];
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::uint64_t n = 0;
        bool overflow = false;
        while (end < length && script[end] >= '0' && script[end] <= '9') {
            // Accumulation stops once n passes 100000000, so n cannot exceed 1000000009 and never
            // wraps round to a small, valid index. The remaining digits are still consumed, so
            // they do not leak into the output.
            if (n > 100000000)
                overflow = true;
            else
                n = n * 10 + static_cast<std::uint64_t>(script[end] - '0');
            ++end;
        }
        if (end == i + 1) {
            out += '$';
            ++i;
            continue;
        }
        out += '\'';
        if (!overflow && n < arguments.size())
            out += arguments[n];
        out += '\'';
        i = end;
    }
    return out;
}

// session_ takes over newSession before it is examined, so after a false return the session is
// still attached, with logItem null and modelCode unchanged. The other loading methods test
// logItem for this case.
bool File::attachSession(StoreSession* newSession)
{
    accessList.reset();
    session_.reset(newSession);
    int model = 0;
    logItem = newSession != nullptr ? findLogItem(CBX_getRoot(newSession), &model) : nullptr;
    if (logItem == nullptr) {
        lastError = vork::translate("Invalid log file format.");
        return false;
    }
    modelCode = static_cast<std::uint16_t>(model);
    return true;
}

void File::loadChannels()
{
    outputs.clear();
    markMathInfoOutOfDate();
    if (logItem != nullptr)
        runTime = readFixedOr<std::int32_t>(logItem, VID_RUNTIME, 0);
    // Sensors have to be loaded before outputs, because loadOutputs links each output to an entry
    // of the finished sensors list.
    loadSources();
    loadSensors();
    loadOutputs();
}

void File::loadSources()
{
    sources.clear();
    if (!session_ || logItem == nullptr)
        return;
    StoreItem* root = CBX_getRoot(session());
    const std::uint16_t model = modelCode;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> rows;
    // For typed models, TID_SOURCE items sit under root items of type 9, the type findLogItem
    // passes over, while the other source types sit under the model's own type. For other models
    // both source types share the model's item as parent.
    if (isTypedSourceModel(model))
        rows = { { TID_SOURCE, 9 }, { TID_A2D, model }, { TID_SPEED_SSR, model }, { TID_ZURUR_CAN_SOURCE, model },
            { TID_UBLOX_GPS_SOURCE, model } };
    else
        rows = { { TID_SOURCE, model }, { TID_ZERO_SOURCE, model } };
    for (const auto& [sourceType, parentType] : rows) {
        const std::uint32_t parents = CBX_getItemCount(root, parentType);
        for (std::uint32_t i = 0; i < parents; ++i) {
            StoreItem* parent = CBX_getItem(root, parentType, i);
            const std::uint32_t count = CBX_getItemCount(parent, sourceType);
            for (std::uint32_t j = 0; j < count; ++j)
                loadSource(CBX_getItem(parent, sourceType, j),
                    { { parentType, static_cast<std::int32_t>(i) }, { sourceType, static_cast<std::int32_t>(j) } },
                    sourceType, static_cast<std::int32_t>(j));
        }
    }
}

// Fills one Source from its item in stages: identity, input type and CAN IDs, the optional table
// entry of the same name, then the sample format. Later stages overwrite earlier ones, so the
// order of the reads decides which stored value wins. Multiplexed children are loaded by a
// recursive call at the end.
void File::loadSource(StoreItem* item, ItemPath itemPath, std::uint16_t sourceType, std::int32_t index)
{
    const std::string nameBytes = readNarrowText(item, VID_NAME);
    // readNarrowText gives an empty string both for a missing name and for an empty one, so the
    // handle tells them apart. An item with an empty name is kept; one with no name value is
    // skipped together with its multiplexed children.
    if (nameBytes.empty() && CBX_valueHandle(item, VID_NAME) == nullptr)
        return;
    SourcePtr source(new Source());
    LogChannelInfo& info = *source->info();
    readGuid(item, info.guid);
    source->path = itemPath;
    info.bookmark = CBX_createBookmark(item);
    info.position = index;
    info.name = readText(item, VID_NAME);
    Source::Input& input = source->input;
    input.comCode = readFixedOr<std::uint16_t>(item, VID_COMCODE, 0);
    if (auto id = readFixed<std::uint16_t>(item, VID_IDNUM))
        input.idNum = *id;

    const int model = modelCode;
    // The most recent call decides the ID and flag 17. Flag 24 is only ever set here, so it
    // survives a later call with isProtected false.
    const auto setCan = [&](std::uint32_t code, bool extended, bool isProtected) {
        info.canIdRegister = code;
        info.setFlag(kBit(17), extended);
        info.setFlag(kBit(9), true);
        if (isProtected)
            info.setFlag(kBit(24), true);
    };
    if (isTypedSourceModel(model)) {
        switch (sourceType) {
        case TID_SOURCE:
            // Input type 5 stands unless one of the four CAN values below is stored; any of them
            // makes it 3. When several are stored, the last one read supplies the ID.
            info.inputType = 5;
            if (auto v = readFixed<std::uint16_t>(item, VID_CAN_OUTPUT)) {
                info.canIdRegister = *v;
                info.setFlag(kBit(9), true);
                info.inputType = 3;
            }
            if (auto v = readFixed<std::uint16_t>(item, VID_PROTECTED_CANCODE)) {
                setCan(*v, false, true);
                info.inputType = 3;
            }
            if (auto v = readFixed<std::uint32_t>(item, VID_EXT_CAN_OUTPUT)) {
                setCan(*v, true, false);
                info.inputType = 3;
            }
            if (auto v = readFixed<std::uint32_t>(item, VID_PROTECTED_EXT_CAN_CODE)) {
                setCan(*v, true, true);
                info.inputType = 3;
            }
            break;
        case TID_A2D:
            info.inputType = 1;
            break;
        case TID_SPEED_SSR:
            info.inputType = 2;
            break;
        case TID_UBLOX_GPS_SOURCE:
            info.inputType = 8;
            break;
        case TID_ZURUR_CAN_SOURCE: {
            // A missing port reads as 255, which matches neither case and leaves inputType at its
            // initial value.
            const std::uint8_t port = readFixedOr<std::uint8_t>(item, VID_CAN_PORT, 255);
            if (port == 0)
                info.inputType = 6;
            else if (port == 1)
                info.inputType = 7;
            break;
        }
        default:
            break;
        }
    } else {
        info.inputType = readFixedOr<std::uint16_t>(item, VID_INPUT_TYPE, 0);
        if (auto v = readFixed<std::uint16_t>(item, VID_CANCODE))
            setCan(*v, false, false);
        if (auto v = readFixed<std::uint16_t>(item, VID_PROTECTED_CANCODE))
            setCan(*v, false, true);
        // Flag 9 at this point reflects only the two 16-bit IDs read above. The 32-bit IDs are
        // read further down and do not affect the input type of model 25.
        if (model == 25) {
            info.inputType = info.hasFlag(kBit(9)) ? 0 : 1;
        } else if (model == 28 || model == 30 || model == 31) {
            if (info.inputType == 2)
                input.canChannel = 1;
            if (info.inputType == 3) {
                info.setFlag(kBit(9), false);
                if (model != 28)
                    info.setFlag(kBit(12), true);
            }
        }
        if (auto v = readFixed<std::uint32_t>(item, VID_EXT_CAN_CODE))
            setCan(*v, true, false);
        if (auto v = readFixed<std::uint32_t>(item, VID_PROTECTED_EXT_CAN_CODE))
            setCan(*v, true, true);
        // A stored channel replaces the 1 chosen above for input type 2. The CCP case below runs
        // later still, so with input type 5 it puts channel 1 back.
        if (auto v = readFixed<std::uint8_t>(item, VID_CAN_CHANNEL))
            input.canChannel = *v;
        StoreItem* command = nullptr;
        // A CCP command takes precedence; XCP is looked at only when there is none. Either way
        // flag 9 is cleared, even if setCan has set it, and flag 10 or 11 takes its place.
        if (CBX_getItemCount(item, TID_CCP_TX) > 0) {
            command = CBX_getItem(item, TID_CCP_TX, 0);
            if (info.inputType == 5)
                input.canChannel = 1;
            info.setFlag(kBit(9), false);
            info.setFlag(kBit(10), true);
            input.commandNumber = readFixedOr<std::uint16_t>(command, VID_IDNUM, 0);
        } else if (CBX_getItemCount(item, TID_XCP_TX) > 0) {
            command = CBX_getItem(item, TID_XCP_TX, 0);
            info.setFlag(kBit(9), false);
            info.setFlag(kBit(11), true);
        }
        if (command != nullptr) {
            // The stored IDs are left-aligned. Shifting 32 bits right by 3 leaves 29 bits,
            // numbered 0 to 28, so bit 29 is free to mark the extended form. A 16-bit value
            // shifted by 5 leaves 11 bits: 0xE000 becomes 0x700.
            if (auto v = readFixed<std::uint32_t>(command, VID_EXT_CAN_CODE))
                input.commandId = (*v >> 3) | kBit(29);
            else
                input.commandId = readFixedOr<std::uint16_t>(command, VID_CANCODE, 0) >> 5;
            input.address = readFixedOr<std::uint32_t>(command, VID_ADDRESS_32, 0);
            input.addressExtension = readFixedOr<std::uint32_t>(command, VID_ADDRESS_EXTENSION, 0);
            input.byteLength = readFixedOr<std::uint8_t>(command, VID_BYTE_LENGTH, 0);
        }
        if (isIndexedInputModel(model)) {
            // These calls also clear: index 45 gets flag 9 alone of the three, index 10 gets flag
            // 12 alone, and index 30 loses all three, whatever was set before.
            info.setFlag(kBit(9), (index >= 39 && index <= 78) || (index >= 99 && index <= 138));
            info.setFlag(kBit(12), index >= 8 && index <= 15);
            info.setFlag(kBit(13), index >= 16 && index <= 23);
        } else if (model == 12) {
            info.setFlag(kBit(9), index < 104);
        }
    }

    if (auto v = readFixed<std::uint8_t>(item, VID_PULLUP)) {
        input.pullUp = *v;
        // For indexed models flag 12 has already been settled by the index, so a stored pull-up
        // value must not set it.
        if (!isIndexedInputModel(model))
            info.setFlag(kBit(12), true);
    }
    if (auto v = readFixed<std::uint8_t>(item, VID_CANMASK))
        input.canMask = *v;

    const std::uint8_t byteMask = static_cast<std::uint8_t>(readFixedOr<std::uint32_t>(item, VID_BYTE_MASK, 0));
    const auto shuffle = readFixed<std::uint64_t>(item, VID_SHUFFLE_VEC_64);
    info.format.setByteMask(byteMask, shuffle.value_or(~0ull));

    // The table entry is matched by the source's name. It supplies gain and data type, with 255
    // standing for no data type, and the source's own time base. A data type stored on the item
    // itself is read afterwards and wins.
    StoreItem* table = CBX_findShallowUtf8(logItem, TID_QZ99RECTAB, VID_NAME, nameBytes.c_str());
    if (table != nullptr) {
        input.gain = readFixedOr<std::uint8_t>(table, VID_GAIN, 0);
        input.dataType = readFixedOr<std::uint8_t>(table, VID_DATA_TYPE, 255);
        info.ownTimeBase = SampleRate::load(table, rateUnit);
    } else if (sourceType == TID_ZERO_SOURCE && info.ownTimeBase.period == 0) {
        info.ownTimeBase.period = -1;
        info.ownTimeBase.raw = -2;
    }
    if (auto v = readFixed<std::uint8_t>(item, VID_DATA_TYPE))
        input.dataType = *v;

    std::uint32_t size = info.format.size;
    std::uint32_t f = 0;
    // Without a data type the kind follows from the gain: two bytes for gain 0, otherwise one.
    // With data type 4 the table gives kind 0x84 and swapped true, so flag 8 is set and size
    // becomes 4.
    if (input.dataType == 255) {
        f = input.gain == 0 ? 2 : 1;
    } else {
        bool swapped = false;
        f = kindFromDataType(input.dataType, &swapped);
        info.setFlag(kBit(8), swapped);
        size = f & 0xF;
    }
    // This size must be known before the next step, because kindFromDbcType builds the kind from
    // it: byte length 2 with code 0 gives 0x82.
    if (CBX_valueHandle(item, VID_BYTE_LENGTH) != nullptr)
        size = readFixedOr<std::uint8_t>(item, VID_BYTE_LENGTH, 1);
    if (auto v = readFixed<std::uint8_t>(item, VID_CAN_DBC_DATA_TYPE))
        f = kindFromDbcType(*v, size);
    // A byte mask overrules the size found so far: mask 0x0F has four bits set, giving size 4 and
    // type code 0x8004. With neither mask nor shuffle vector, size is taken from the kind again,
    // so a stored byte length then counts only through the DBC kind. Flag 7 comes from the kind in
    // all cases.
    if (byteMask != 0) {
        info.setFlag(kBit(8), false);
        size = static_cast<std::uint32_t>(popCount8(byteMask));
        info.format.typeCode = 0x8000 + size;
    } else if (!shuffle) {
        size = f & 0xF;
        info.format.typeCode = f;
    } else {
        info.format.typeCode = 0x8000 + size;
    }
    info.format.size = size;
    info.setFlag(kBit(7), (f & 0x80) != 0);

    // The source goes into the list before its multiplexed children, so a parent precedes them
    // there. Recursion stops after one level, as children of type TID_MULTIPLEX are not searched
    // for further ones.
    sources.push_back(source);
    if (sourceType != TID_MULTIPLEX) {
        const std::uint32_t count = CBX_getItemCount(item, TID_MULTIPLEX);
        for (std::uint32_t i = 0; i < count; ++i) {
            ItemPath childPath = itemPath;
            childPath.push_back({ TID_MULTIPLEX, static_cast<std::int32_t>(i) });
            loadSource(CBX_getItem(item, TID_MULTIPLEX, i), childPath, TID_MULTIPLEX, static_cast<std::int32_t>(i));
        }
    }
}

void File::loadSensors()
{
    sensors.clear();
    if (logItem == nullptr)
        return;
    // The sensors list is grouped in the order of this array, not in the order of the items in the
    // file.
    static const std::uint16_t types[] = { TID_SCALAR, TID_FUNCTION, TID_FUNCTION_STRING, TID_BITMASK, TID_INTEGRATE,
        TID_INTEGRATOR, TID_BIT_STRING, TID_COMSTR, TID_MATHS };
    for (std::uint16_t tid : types) {
        const std::uint32_t count = CBX_getItemCount(logItem, tid);
        for (std::uint32_t i = 0; i < count; ++i) {
            StoreItem* item = CBX_getItem(logItem, tid, i);
            vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo());
            if (!sensor->load(item))
                continue;
            // linkSensor later resolves this bookmark to recognise the sensor an output refers to;
            // without it the sensor could not be matched.
            sensor->bookmark = CBX_createBookmark(item);
            sensors.push_back(sensor);
        }
    }
}

// Appends to outputs without clearing the list, which loadChannels does beforehand. Each output
// gets its texts, format and sensor here; inputs are connected at the end, when all outputs are
// known.
void File::loadOutputs()
{
    if (logItem == nullptr)
        return;
    linkEcu();
    const std::uint32_t count = CBX_getItemCount(logItem, TID_OUTPUT);
    for (std::uint32_t k = 0; k < count; ++k) {
        StoreItem* item = CBX_getItem(logItem, TID_OUTPUT, k);
        OutputPtr output(new Output());
        LogChannelInfo& info = *output->info();
        // bindInputs uses this position to fetch the same TID_OUTPUT item again.
        info.position = static_cast<std::int32_t>(k);
        info.bookmark = CBX_createBookmark(item);
        info.name = readText(item, VID_NAME);
        if (CBX_valueHandle(item, VID_UNITS) != nullptr)
            info.setBaseUnits(unitOf(readText(item, VID_UNITS)));
        info.canSpec = readText(item, VID_CANSPEC);
        info.comment = readText(item, VID_COMMENT);
        info.formatText = readText(item, VID_FORMAT);
        info.buildFormatter();
        info.interpolation = readFixedOr<std::uint8_t>(item, VID_INTERPOLATE, 0);
        // An output with no stored visibility counts as visible, because the fallback is 1.
        info.setFlag(kBit(14), readFixedOr<std::uint8_t>(item, VID_VISIBLE, 1) != 0);
        readGuid(item, info.guid);
        info.zeroTriggerIndex = readFixedOr<std::int16_t>(item, VID_ZERO_TRIGGER_INDEX, -1);
        outputs.push_back(output);
        info.ownTimeBase = SampleRate::load(item, rateUnit);

        RawValueFormat& format = info.format;
        const std::uint8_t byteMask = static_cast<std::uint8_t>(readFixedOr<std::uint32_t>(item, VID_BYTE_MASK, 0));
        format.bitLength = readFixedOr<std::uint8_t>(item, VID_CAN_DBC_LENGTH, 0);
        format.startBit = readFixedOr<std::uint8_t>(item, VID_CAN_DBC_START_BIT, 0);
        format.bitMask = readFixedOr<std::uint64_t>(item, VID_BITMASK_64, 0);
        format.bitShift = static_cast<std::int16_t>(readFixedOr<std::uint16_t>(item, VID_BIT_SHIFT, 0));
        const auto shuffle = readFixed<std::uint64_t>(item, VID_SHUFFLE_VEC_64);
        format.setByteMask(byteMask, shuffle.value_or(~0ull));
        // Protected values are read after the plain ones and replace them. Any protected value
        // that is present also sets flag 24 on the channel.
        if (auto v = readFixed<std::uint8_t>(item, VID_PROTECTED_CAN_DBC_LENGTH)) {
            format.bitLength = *v;
            info.setFlag(kBit(24), true);
        }
        if (auto v = readFixed<std::uint8_t>(item, VID_PROTECTED_CAN_DBC_START_BIT)) {
            format.startBit = *v;
            info.setFlag(kBit(24), true);
        }
        if (auto v = readFixed<std::uint8_t>(item, VID_PROTECTED_CAN_DBC_DATA_TYPE)) {
            format.setDataKind(*v);
            info.setFlag(kBit(24), true);
        } else if (auto plain = readFixed<std::uint8_t>(item, VID_CAN_DBC_DATA_TYPE)) {
            format.setDataKind(*plain);
        }
        if (auto v = readFixed<std::uint8_t>(item, VID_PROTECTED_LITTLE_ENDIAN)) {
            // byteOrder has three states: 1 for a nonzero stored value, 2 for a stored zero and 0
            // when neither value exists, so an absent setting stays distinct from an explicit
            // zero.
            format.byteOrder = *v != 0 ? 1 : 2;
            info.setFlag(kBit(24), true);
        } else if (auto plain = readFixed<std::uint8_t>(item, VID_LITTLE_ENDIAN)) {
            format.byteOrder = *plain != 0 ? 1 : 2;
        } else {
            format.byteOrder = 0;
        }
        // A mask of 0x03 gives size 2 and type code 0x8002. With only a bit mask or shift, the
        // size already in format is kept and goes into the type code. With none of these the type
        // code is not touched.
        if (byteMask != 0) {
            format.size = static_cast<std::uint32_t>(popCount8(byteMask));
            format.typeCode = 0x8000 + format.size;
        } else if (format.bitMask != 0 || format.bitShift != 0) {
            format.typeCode = 0x8000 + format.size;
        }

        // Has to run before the test of flag 1, which it sets for maths outputs. Those have their
        // own display range, which the sensor's limits must not replace.
        linkSensor(item, *output);
        if (!info.hasFlag(kBit(1))) {
            if (const auto* sensor = dynamic_cast<const LogSensorInfo*>(info.sensor.get())) {
                // The limits are put in order because a sensor may store them reversed: minimum
                // 100 and maximum 0 give a display range of 0 to 100.
                info.displayMinimum = std::min(sensor->minimum, sensor->maximum);
                info.displayMaximum = std::max(sensor->minimum, sensor->maximum);
            }
            // ECU parameters logged by address stay hidden; the objects of the installed ECU
            // description at that address become channels of their own.
            vork::String digits;
            if (info.name.StartsWith("Param_0x", &digits)) {
                // For "Param_0x1A2B" digits holds "1A2B". The sensor is released only when the
                // call succeeds, while flag 14 is cleared in both cases.
                if (generateEcuOutputs(*output, digits))
                    info.sensor.reset();
                info.setFlag(kBit(14), false);
            }
        }
    }
    // Runs after the loop because an output can read from one that comes later in the file.
    bindInputs();
}

// Follows reference 65 of the output item. A maths item turns the output into a script output, or
// into one without input when the script is empty; flag 1 then makes bindInputs pass over it. Any
// other target is looked up among the loaded sensors, and without a match the output keeps no new
// sensor.
void File::linkSensor(StoreItem* outputItem, Output& output)
{
    StoreItem* target = CBX_getReference(outputItem, 65);
    if (target == nullptr)
        return;
    if (CBX_getTid(target, nullptr) == TID_MATHS) {
        const vork::String script = readText(target, VID_MATH_FUNCTION);
        if (!script.empty()) {
            makeScriptOutput(outputItem, output, script);
            return;
        }
        output.info()->setFlag(kBit(1), true);
        output.setInput(nullptr);
        return;
    }
    for (const auto& sensor : sensors) {
        if (session_ && CBX_getBookmark(session(), sensor->bookmark) == target) {
            output.info()->sensor = vork::RCPtr<const SensorRecord>(sensor.get());
            return;
        }
    }
}

void File::makeScriptOutput(StoreItem* outputItem, Output& output, const vork::String& script)
{
    std::vector<vork::String> arguments;
    const std::uint32_t references = CBX_getItemCount(outputItem, TID_REFERENCE);
    for (std::uint32_t i = 0; i < references; ++i) {
        StoreItem* reference = CBX_getItem(outputItem, TID_REFERENCE, i);
        const auto rid = readFixed<std::uint16_t>(reference, VID_RID);
        // Reference ids count from 1 and the script's placeholders from 0, so id 1 fills $0. The
        // limit of 64 bounds the resize below. Ids may come in any order: id 3 alone gives three
        // slots, the first two empty. If an id repeats, the last name wins.
        if (!rid || *rid < 1 || *rid > 64)
            continue;
        if (arguments.size() < *rid)
            arguments.resize(*rid);
        arguments[*rid - 1u] = readText(reference, VID_NAME);
    }
    LogChannelInfo& info = *output.info();
    info.name = readText(outputItem, VID_NAME);
    info.setFlag(kBit(23), false);
    info.setFlag(kBit(1), true);
    // 72 is 0x48, whose low four bits agree with the size of 8 set next; the two have to change
    // together.
    info.format.typeCode = 72;
    info.format.size = 8;
    info.script = scriptExpression(script, arguments);
    if (StoreItem* maths = CBX_getReference(outputItem, 65)) {
        info.setFlag(kBit(21), readFixedOr<std::uint8_t>(maths, VID_AUTO, 1) != 0);
        double high = readFixedOr<double>(maths, VID_MAX, 0.0);
        double low = readFixedOr<double>(maths, VID_MIN, 0.0);
        if (high < low)
            std::swap(high, low);
        info.displayMinimum = low;
        info.displayMaximum = high;
        // Written as a negation so that a NaN limit also clears flag 21, as equal limits do. With
        // both limits missing they are 0 and 0, and the flag is cleared even though VID_AUTO
        // defaults to 1.
        if (!(low < high))
            info.setFlag(kBit(21), false);
        info.formatText = readText(maths, VID_FORMAT);
        info.buildFormatter();
    }
    // An output without a sensor gets a new one that carries only the display range, so
    // info.sensor is set for every script output.
    if (!info.sensor) {
        vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo());
        sensor->minimum = info.displayMinimum;
        sensor->maximum = info.displayMaximum;
        info.sensor = vork::RCPtr<const SensorRecord>(sensor.get());
    }
    output.setInput(nullptr);
}

// Works in three passes: it connects each output to its input while refusing cycles, sorts the
// outputs so that inputs come first, then copies shapes along that order. The sort must precede
// the copying, since a shape can pass through several outputs.
void File::bindInputs()
{
    for (const OutputPtr& output : outputs) {
        LogChannelInfo& info = *output->info();
        if (output->input() != nullptr || info.hasFlag(kBit(1)) || logItem == nullptr || info.position < 0)
            continue;
        if (static_cast<std::uint32_t>(info.position) >= CBX_getItemCount(logItem, TID_OUTPUT))
            continue;
        Channel* input = inputOfItem(CBX_getItem(logItem, TID_OUTPUT, static_cast<std::uint32_t>(info.position)));
        if (input == nullptr || input == output.get() || input->info().get() == &info)
            continue; // an output reading itself stays without input
        if (input->asOutput() != nullptr) {
            // Follow the input links; a chain that comes back here would be a cycle.
            bool cycle = false;
            // If A and B read each other, A is linked to B first. For B the walk starts at A,
            // reaches B through A's parent and refuses the link, so B stays without input. The
            // seen set ends the walk if it enters a loop that does not contain this output.
            std::unordered_set<const LogChannelInfo*> seen;
            for (LogChannelInfoConstPtr at = input->info(); at; at = at->parent()) {
                if (at.get() == &info) {
                    cycle = true;
                    break;
                }
                if (!seen.insert(at.get()).second)
                    break;
            }
            if (cycle)
                continue;
        }
        input->info()->appendChild(output->info());
        output->setInput(input);
        info.setParent(input->info());
    }
    for (const OutputPtr& output : outputs)
        output->setInput(output->input());

    // Every output after the output it reads from; a queue that moves nothing stops.
    std::vector<Output*> order;
    std::unordered_set<const Output*> placed;
    std::deque<Output*> waiting;
    for (const OutputPtr& output : outputs) {
        Channel* input = output->input();
        if (input == nullptr || input->asOutput() == nullptr) {
            order.push_back(output.get());
            placed.insert(output.get());
        } else {
            waiting.push_back(output.get());
        }
    }
    // stalled counts turns in a row that placed nothing; once it exceeds the queue length, no
    // remaining output can be placed. With A placed and B, C waiting, where C reads B and B reads
    // A, C is put back first, B is placed and resets the count, then C follows.
    std::size_t stalled = 0;
    while (!waiting.empty() && stalled <= waiting.size()) {
        Output* next = waiting.back();
        waiting.pop_back();
        if (placed.count(next->input()->asOutput()) != 0) {
            order.push_back(next);
            placed.insert(next);
            stalled = 0;
        } else {
            waiting.push_front(next);
            ++stalled;
        }
    }
    // Going by order means an input has received its own shape before it is copied on. Outputs
    // still waiting are not in order and receive none.
    for (Output* output : order)
        if (Channel* input = output->input(); input != nullptr && input->info())
            output->info()->copyShape(*input->info());
    for (const OutputPtr& output : outputs)
        output->info()->updateFlag0();
    if (!waiting.empty())
        lastError = vork::translate("Output channels read from each other in a loop");
}

// Matches each data item to a source by name, so loadSources must have run before. It fails only
// without a log item or with a zero run time; a source whose data cannot be bound gets an error
// text, and the result is still true.
bool File::bindLogData()
{
    if (logItem == nullptr)
        return false;
    runTime = readFixedOr<std::int32_t>(logItem, VID_RUNTIME, 0);
    if (runTime == 0) {
        lastError = vork::translate("Zero run time");
        return false;
    }
    const std::uint32_t count = CBX_getItemCount(logItem, TID_DATA);
    if (count > 0)
        hasData = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* data = CBX_getItem(logItem, TID_DATA, i);
        if (CBX_valueHandle(data, VID_NAME) == nullptr)
            continue;
        const vork::String name = readText(data, VID_NAME);
        const auto found = std::find_if(sources.begin(), sources.end(), [&](const SourcePtr& source) {
            // Sources that already have data are passed over, so two data items with the same name
            // go to two sources of that name in list order.
            return !source->hasData() && sameNameIgnoringCase(source->info()->name, name);
        });
        if (found == sources.end())
            continue;
        Source& source = **found;
        if (source.bindData(data)) {
            // The cast comes before the multiplication because the product can exceed 32 bits: a
            // run time of 3000000 gives 3000000000.
            source.trimToRunTime(static_cast<std::int64_t>(runTime) * 1000);
            attachTimeSource(source);
        } else {
            source.info()->errorText = vork::translate("Data is missing in file");
        }
    }
    return true;
}

void File::attachTimeSource(Source& source)
{
    StoreItem* item = source.item(session());
    StoreItem* target = item != nullptr ? CBX_getReference(item, 96) : nullptr;
    if (target == nullptr)
        return;
    // Searching by path lets sources that refer to the same item share one TimeSource instead of
    // loading it again.
    TimeSource* time = findTimeSourceByPath(pathOf(target));
    if (time == nullptr) {
        TimeSourcePtr created(new TimeSource(session()));
        created->load(target);
        // The list keeps a reference to the new object, so time stays valid after created goes out
        // of scope.
        timeSources.push_back(created);
        time = created.get();
    }
    source.timeSource = time;
}

} // namespace zdm::stf
