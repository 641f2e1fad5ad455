// Readers that fill the frame types, ECUs, signal types and signal instances from their elements, and
// the frame operations that give a frame its name and message attributes.
#include "zorov/fibex/internal/elements.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/helpers.h"
#include "zorov/fibex/internal/messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Fibex;

namespace {

char* heapCopy(const std::string& text)
{
    return sig_db_strdup(text.c_str());
}

void copyName(char (&target)[kSigDbNameSize], const std::string& text)
{
    std::memset(target, 0, sizeof target);
    std::strncpy(target, text.c_str(), kSigDbNameMax);
}

// The value of a compu scale: its lower limit, else its upper limit; false for neither.
bool scaleValue(XmlNode* scale, std::int32_t& value, std::string& text)
{
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    bool hasLower = SelectInt(scale, "./ho:LOWER-LIMIT/text()", lower);
    bool hasUpper = SelectInt(scale, "./ho:UPPER-LIMIT/text()", upper);
    SelectText(scale, "./ho:COMPU-CONST/ho:VT/text()", text);
    if (!hasLower && !hasUpper)
        return false;
    value = hasLower ? lower : upper;
    return true;
}

// Value entries of the scales, in scale order; null when there is none.
val* valueEntries(const std::vector<XmlNode*>& scales)
{
    VFibexChainBuilder<val, &val::next> entries;
    for (XmlNode* scale : scales) {
        std::int32_t number = 0;
        std::string text;
        if (!scaleValue(scale, number, text))
            continue;
        val* entry = sig_db_create_value();
        if (!entry)
            continue;
        entry->value = number;
        entry->text = heapCopy(text);
        entries.Append(entry);
    }
    if (entries.Last())
        entries.Last()->next = nullptr;
    return entries.Head();
}

bool isPreVersion3(IFibexVersion& version)
{
    return version.IsVersion1_1() || version.IsVersion1_2() || version.IsVersion2_0();
}

} // namespace

// ---- frame types ----

bool VFibexFrameType::Read(XmlNode* frame)
{
    ReadOwnNameItem(frame, mId, kFibexIdentifier);
    ReadOwnNameItem(frame, mShortName, kFibexShortName);
    ReadOwnNameItem(frame, mDescription, kFibexDescription);
    SelectText(frame, "./fx:FRAME-TYPE/text()", mFrameType);
    SelectText(frame, "./fx:MANUFACTURER-EXTENSION/fx:FRAME-TYPE-EXTENSION/text()", mFrameTypeExtension);
    std::uint32_t length = 0;
    if (SelectUnsigned(frame, "./fx:BYTE-LENGTH/text()", length))
        mByteLength = length;
    // The frame type object knows every frame-type text but the last one.
    mFrameTypeCode = FrameTypeCodeFromText(mFrameType);
    if (mFrameTypeCode > 9)
        mFrameTypeCode = -1;
    return true;
}

// ---- ECUs ----

bool VFibexExportedECU::Read(VFibexDocument& document, std::int32_t channels, std::int32_t wakeUpChannel,
    const std::set<std::string>& controllers)
{
    mChannels = channels;
    mWakeUpChannel = wakeUpChannel;
    ReadOwnNameItem(mNode, mId, kFibexIdentifier);
    std::string text;
    ReadOwnNameItem(mNode, text, kFibexShortName);
    sig_db_mfree(name);
    name = heapCopy(text);
    ReadOwnNameItem(mNode, text, kFibexDescription);
    sig_db_mfree(comment);
    comment = heapCopy(text);
    ReadControllers(document, controllers);
    return true;
}

void VFibexExportedECU::ReadControllers(VFibexDocument& document, const std::set<std::string>& controllers)
{
    VFibexClusterIndex* index = document.ClusterIndex();
    for (const std::string& id : controllers) {
        XmlNode* node = index ? FindElement(index->elementsById, id) : nullptr;
        if (!node)
            continue;
        auto controller = std::make_unique<VFibexController>(node);
        controller->SetWakeUpChannel(mWakeUpChannel);
        mControllers.push_back(std::move(controller));
    }
    for (std::size_t i = 0; i < mControllers.size(); ++i)
        mControllers[i]->SetNext(i + 1 < mControllers.size() ? mControllers[i + 1].get() : nullptr);
}

// ---- signal types ----

bool VFibexSignalType::Read(XmlNode* node, VFibexDocument& document)
{
    std::string text;
    ReadOwnNameItem(node, text, kFibexShortName);
    SetShortName(text.c_str());
    VFibexVersion& version = document.Version();
    if (version.HasFibexPlusVersion()) {
        if (SelectText(node, "./fx:MANUFACTURER-EXTENSION/fx:CLAMP-15-OFF/text()", text))
            mClamp15OffState = SignalStatusFromText(text);
    } else if (XmlNode* behavior = SelectNode(node,
                   std::string("./fx:ECU-SENDING-BEHAVIORS/fx:ECU-SENDING-BEHAVIOR[@fx:SYSTEM-STATE='")
                       + "CLAMP_15_OFF" + "']")) {
        mClamp15OffState = SignalStatusFromText(NodeText(behavior));
    }
    ReadOwnNameItem(node, text, kFibexDescription);
    sig_db_mfree(comment);
    comment = heapCopy(text);
    VFibexClusterIndex* index = document.ClusterIndex();
    if (!index)
        return true;
    XmlNode* coding = document.ReferenceResolver().ResolveIdRef(node, "./fx:CODING-REF", index->codings);
    std::vector<XmlNode*> scales;
    XmlNode* compuMethod = nullptr;
    if (coding && index->FindTextTable(coding, scales, &compuMethod)) {
        std::string tableName;
        ReadOwnNameItem(compuMethod, tableName, kFibexShortName);
        ReadValueTable(scales, tableName);
    }
    return true;
}

void VFibexSignalType::ReadValueTable(const std::vector<XmlNode*>& scales, const std::string& tableName)
{
    valtable* table = sig_db_create_valtable();
    if (!table)
        return;
    value_list = table;
    table->values = valueEntries(scales);
    copyName(table->name, tableName);
}

// ---- signal instances ----

VFibexFlexRaySignalInstance* VFibexFlexRaySignalInstance::CreateSignalInstance(
    const VFibexBitPositionConverter& converter, VFibexDocument& document,
    const VFibexSignalInstanceContext& context, VFibexFlexRayFrame& frame, VFibexImportMessages& messages)
{
    VFibexClusterIndex* index = document.ClusterIndex();
    if (!index)
        return nullptr;
    std::string shortName;
    if (!ReadOwnNameItem(context.signal, shortName, kFibexShortName))
        return nullptr;
    std::string description;
    ReadOwnNameItem(context.signal, description, kFibexDescription);
    XmlNode* coding
        = document.ReferenceResolver().ResolveIdRef(context.signal, "./fx:CODING-REF", index->codings);
    if (!coding)
        return nullptr;

    VFibexVersion& version = document.Version();
    std::int32_t updateBit = -1;
    std::uint32_t floatKind = 0;
    bool isSigned = false;
    std::string unit;
    double offset = 0.0;
    double factor = 1.0;
    double notValidLower = 0.0;
    double notValidUpper = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::int32_t bitPosition = 0;
    std::int32_t startBit = 0;

    if (version.HasFibexPlusVersion()) {
        std::int32_t number = 0;
        if (SelectInt(context.position, "./fx:MANUFACTURER-EXTENSION/fx:UPDATE-BIT-POSITION/text()", number))
            updateBit = number;
    }
    std::uint32_t length = index->GetCodedBitLength(coding);
    index->GetBaseDataType(coding, floatKind, isSigned);
    std::int32_t category = -1;
    XmlNode* compuMethod = index->FindCompuMethod(coding, category);
    bool limits = false;
    if (compuMethod) {
        index->GetNotValidRange(compuMethod, category, offset, factor, notValidLower, notValidUpper);
        index->GetUnitName(compuMethod, unit);
        limits = index->GetPhysicalLimits(compuMethod, minimum, maximum);
    }
    if (!limits)
        RawValueRange(isSigned, static_cast<std::int32_t>(length), minimum, maximum);
    double defaultValue = 0.0;
    if (SelectDouble(context.signal, "./fx:DEFAULT-VALUE/text()", defaultValue)
        && version.HasFibexPlusVersion())
        defaultValue = defaultValue * factor + offset;
    unsigned char highLow = 0;
    SelectBool(context.position, "./fx:IS-HIGH-LOW-BYTE-ORDER/text()", highLow);
    bool h = highLow != 0;
    auto n = static_cast<std::int32_t>(length);

    if (context.directPosition) {
        std::uint32_t position = 0;
        SelectUnsigned(context.position, "./fx:BIT-POSITION/text()", position);
        bitPosition = static_cast<std::int32_t>(position);
        if (isPreVersion3(version))
            startBit = converter.SignalStartBit(bitPosition, n, h);
        else
            startBit = converter.SignalStartBit(converter.ShiftedPosition(h, bitPosition, n), n, h);
    } else {
        std::int32_t containerPosition = 0;
        std::int32_t position = 0;
        std::int32_t containerLength = 0;
        SelectInt(context.containerPosition, "./fx:BIT-POSITION/text()", containerPosition);
        SelectInt(context.position, "./fx:BIT-POSITION/text()", position);
        SelectInt(context.containerLength, "./ho:BIT-LENGTH/text()", containerLength);
        bitPosition = containerPosition;
        startBit = converter.MemberStartBit(
            h, converter.SignalStartBit(containerPosition, n, h), position, containerLength);
    }

    // The placement must lie inside the frame.
    const std::int64_t frameBits = 8 * static_cast<std::int64_t>(frame.dlc);
    const std::int64_t start = startBit;
    const std::int64_t bits = length;
    bool wrong = start < 0 || start >= frameBits || bits == 0 || bits > frameBits
        || (h ? start + bits - 7 > frameBits : start + bits > frameBits);
    if (wrong) {
        messages.Add(VFibexImportMessages::kSignalMapping, shortName.c_str());
        return nullptr;
    }

    auto* instance = new VFibexFlexRaySignalInstance;
    instance->name = heapCopy(shortName);
    instance->comment = heapCopy(description);
    if (!unit.empty())
        copyName(instance->unit, unit);
    instance->message = &frame;
    instance->mBitPosition = bitPosition;
    instance->mUpdateBitPosition = updateBit;
    instance->value_type = floatKind;
    instance->flags
        = static_cast<std::uint16_t>((isSigned ? kSigFlagSigned : 0) | (h ? kSigFlagMotorola : 0));
    instance->offset = offset;
    instance->factor = factor;
    instance->mNotValidLowerLimit = notValidLower;
    instance->mNotValidUpperLimit = notValidUpper;
    instance->mDefaultValue = defaultValue;
    instance->min = minimum;
    instance->max = maximum;
    instance->start_bit = static_cast<std::uint16_t>(startBit);
    instance->length = static_cast<std::uint16_t>(length);
    std::vector<XmlNode*> scales;
    if (index->FindTextTable(coding, scales))
        instance->ReadValueDescriptions(scales);
    frame.CountSignal();
    return instance;
}

void VFibexFlexRaySignalInstance::ReadPlain(
    const VFibexBitPositionConverter& converter, XmlNode* switchNode, VFibexFlexRayFrame& frame)
{
    flags |= kSigFlagMultiplexor;
    message = &frame;
    frame.CountSignal();
    std::string text;
    ReadOwnNameItem(switchNode, text, kFibexShortName);
    sig_db_mfree(name);
    name = heapCopy(text);
    ReadOwnNameItem(switchNode, text, kFibexDescription);
    sig_db_mfree(comment);
    comment = heapCopy(text);
    unsigned char highLow = 0;
    SelectBool(switchNode, "./fx:IS-HIGH-LOW-BYTE-ORDER/text()", highLow);
    if (highLow)
        flags |= kSigFlagMotorola;
    std::uint32_t bits = 0;
    if (SelectUnsigned(switchNode, "./ho:BIT-LENGTH/text()", bits))
        length = static_cast<std::uint16_t>(bits);
    std::int32_t position = 0;
    if (SelectInt(switchNode, "./fx:BIT-POSITION/text()", position))
        start_bit = static_cast<std::uint16_t>(converter.SignalStartBit(position, length, highLow != 0));
}

void VFibexFlexRaySignalInstance::SetReceivers(const std::vector<IFibexExportedECU*>& ecus)
{
    rxblk** link = &receivers;
    while (*link)
        link = &(*link)->next;
    for (IFibexExportedECU* ecu : ecus) {
        rxblk* entry = sig_db_create_rx(ecu);
        if (!entry)
            continue;
        *link = entry;
        link = &entry->next;
        ++rx_count;
    }
}

void VFibexFlexRaySignalInstance::SetMultiplexor(
    VFibexFlexRaySignalInstance* multiplexorInstance, std::uint32_t value)
{
    multiplexor = multiplexorInstance;
    muxor_val_range* range = sig_db_create_muxor_value_range();
    if (!range)
        return;
    range->first = value;
    range->last = value;
    muxor_val_range** link = &mux_ranges;
    while (*link)
        link = &(*link)->next;
    *link = range;
}

void VFibexFlexRaySignalInstance::ReadValueDescriptions(const std::vector<XmlNode*>& scales)
{
    val** link = &value_list;
    while (*link)
        link = &(*link)->next;
    *link = valueEntries(scales);
}

// ---- frame names and attributes ----

void VFibexFlexRayFrame::SetNames(
    const std::string& shortName, std::int32_t channel, bool bothChannels, int extra)
{
    std::string text = shortName;
    if (bothChannels && channel == 1)
        text += "_Ch_A";
    else if (bothChannels && channel == 2)
        text += "_Ch_B";
    std::size_t size = shortName.size() + 5 + static_cast<std::size_t>(extra > 0 ? extra : 0);
    auto* heapName = static_cast<char*>(sig_db_malloc(std::max(size, text.size() + 1)));
    if (heapName)
        std::memcpy(heapName, text.c_str(), text.size());
    SetName(heapName, shortName.c_str());
}

namespace {

attr* newValue(attr_def* definition)
{
    auto* value = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
    if (value)
        value->def = definition;
    return value;
}

attr_def* numberDefinition(VFibexAttributeDefinitions& definitions, const std::string& name)
{
    if (attr_def* found = definitions.Find(name.c_str()))
        return found;
    return definitions.DefineNumber(
        name.c_str(), kObjMessage, kDtypFloat, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
}

} // namespace

void VFibexFlexRayFrame::SetAttributes(const std::string& identifier,
    const std::vector<VFibexEventControlledTiming*>& timings, VFibexAttributeDefinitions& definitions)
{
    VFibexChainBuilder<attr, &attr::next> values;
    attr_def* idDefinition = definitions.MessageIdDefinition();
    if (attr* id = idDefinition ? newValue(idDefinition) : nullptr) {
        id->value.text = heapCopy(identifier);
        values.Append(id);
    }
    int counter = 0;
    for (VFibexEventControlledTiming* timing : timings) {
        IFibexTimeRange* range = timing->GetFirstDebounceTimeRange();
        if (!range)
            continue;
        std::string number = std::to_string(++counter);
        const char* text = nullptr;
        if (range->GetValue(&text) == XMLNodeReadOk) {
            std::string name = "TR_" + number;
            attr_def* definition = definitions.Find(name.c_str());
            if (!definition)
                definition = definitions.DefineText(name.c_str(), kObjMessage, "");
            if (attr* value = definition ? newValue(definition) : nullptr) {
                value->value.text = sig_db_strdup(text ? text : "");
                values.Append(value);
            }
        }
        auto addNumber = [&](const char* prefix, double number_) {
            attr_def* definition = numberDefinition(definitions, prefix + number);
            if (attr* value = definition ? newValue(definition) : nullptr) {
                value->value.number = number_;
                values.Append(value);
            }
        };
        int code = 0;
        if (timing->GetActiveCondition(&code) == XMLNodeReadOk)
            addNumber("AC_", code);
        if (timing->GetSendCondition(&code) == XMLNodeReadOk)
            addNumber("SC_", code);
        unsigned short repetitions = 0;
        if (timing->GetFinalRepetitions(&repetitions) == XMLNodeReadOk)
            addNumber("FR_", repetitions);
    }
    if (values.Last())
        values.Last()->next = nullptr;
    attr** link = &attrs;
    while (*link)
        link = &(*link)->next;
    *link = values.Head();
}
