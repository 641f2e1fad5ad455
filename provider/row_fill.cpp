#include "provider/row_fill.h"

#include "provider/error_records.h"
#include "provider/row_helpers.h"

#include "zorov/db/write_manager.h"

#include <strings.h>

namespace provider {

using namespace platform::oledb;

namespace {

constexpr DBSTATUS OK = DBSTATUS_S_OK;
constexpr DBSTATUS ISNULL = DBSTATUS_S_ISNULL;

// A code the column does not know: the column keeps its value and reports it.
template <class Row>
void outOfRange(Row& row, ULONG column, std::int32_t code, const char* field, const char* method)
{
    row.SetColStatus(column, DBSTATUS_E_CANTCONVERTVALUE);
    AddProviderErrorRecord(__FILE__, __LINE__, method, platform::com::IID_NULL, platform::com::E_FAIL, 21,
        { ErrorParameter(code), ErrorParameter(field) });
}

bool sameNoCase(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

const attr_def* definition(SigbaseWriteManager& manager, const char* name, const char* dbName)
{
    return static_cast<SigbaseManager&>(manager).GetAttrDefinition(name, dbName);
}

template <class Row, class Record>
void fillSignal(Row& row, std::int32_t dbId, const Record& record, std::size_t nameLimit,
    std::uint32_t valueType, const char* field, const char* method)
{
    row.SetAllColStatus(OK);
    row.SetColStatus(6, ISNULL);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, record.name, nameLimit, 2, kTextPlain);
    row.GetSigbaseString(row.mUnit, record.unit, 32, 11, kTextPlain);
    row.GetSigbaseString(row.mComment, record.comment, sizeof row.mComment, 12, kTextCrLf);
    row.mBitsize = record.length;
    row.mByteorder = (record.flags & kSigFlagMotorola) ? 1 : 0;
    switch (valueType) {
    case kSigValueInteger:
        row.mValuetype = (record.flags & kSigFlagSigned) ? 0 : 1;
        break;
    case kSigValueFloat:
        row.mValuetype = 2;
        break;
    case kSigValueDouble:
        row.mValuetype = 3;
        break;
    default:
        outOfRange(row, 5, static_cast<std::int32_t>(valueType), field, method);
        break;
    }
    row.mFormulaFactor = record.factor;
    row.mFormulaOffset = record.offset;
    row.mMinimum = Limited(record.min);
    row.mMaximum = Limited(record.max);
}

} // namespace

VSigbaseTableRowNetwork& GetCurrentNetworkRow()
{
    static VSigbaseTableRowNetwork row;
    return row;
}

VSigbaseTableRowNetwork& SetValue(
    VSigbaseTableRowNetwork& row, std::int32_t dbId, SigbaseWriteManager& manager, const char* dbName)
{
    row.SetAllColStatus(OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, dbName, 32, 2, kTextPlain);
    row.GetSigbaseString(row.mComment, manager.GetDatabaseComment(dbName), sizeof row.mComment, 3, kTextCrLf);
    row.mProtocol = 0;
    row.mProtocolKind = 0;
    row.mBaudrate = 500000;

    auto set = [&](std::int32_t protocol, std::int32_t kind, std::int32_t baudrate) {
        row.mProtocol = protocol;
        row.mProtocolKind = kind;
        row.mBaudrate = baudrate;
    };
    auto text = [&](const char* name) -> const char* {
        const attr_def* def = definition(manager, name, dbName);
        if (!def || def->dtyp != kDtypString)
            return nullptr;
        const char* value = manager.GetAttrValue(dbName, name).text;
        return value ? value : "";
    };
    auto nonZeroInt = [&](const char* name) {
        const attr_def* def = definition(manager, name, dbName);
        return def && def->dtyp == kDtypInt && manager.GetAttrValue(dbName, name).number != 0;
    };

    struct Bus
    {
        const char* name;
        std::int32_t protocol;
        std::int32_t kind;
        std::int32_t baudrate;
    };
    static constexpr Bus buses[] = {
        { "LIN", 3, 4, 9600 },
        { "CANFD", 7, 0, 250000 },
        { "MOST", 4, 5, 25000000 },
        { "VAN", 2, 2, 125000 },
        { "FlexRay", 5, 6, 10000000 },
        { "BEAN", 6, 7, 10000 },
        { "AFDX", 0, 13, 250000 },
        { "ARINC429", 8, 16, 100000 },
    };
    if (const char* busType = text("BusType")) {
        for (const Bus& bus : buses) {
            if (sameNoCase(busType, bus.name)) {
                set(bus.protocol, bus.kind, bus.baudrate);
                break;
            }
        }
    }
    if (nonZeroInt("J1939PGN"))
        set(0, 3, 250000);
    if (nonZeroInt("IsNMEA"))
        set(0, 3, 250000);
    if (const char* protocolType = text("ProtocolType")) {
        if (sameNoCase(protocolType, "J1939") || sameNoCase(protocolType, "NMEA2000")
            || sameNoCase(protocolType, "ISO11783"))
            set(0, 9, 250000);
    }
    if (nonZeroInt("UseQbParameterIDs"))
        set(0, 8, 125000);
    return row;
}

VSigbaseTableRowControlUnit& SetValue(VSigbaseTableRowControlUnit& row, std::int32_t dbId, const symblk& node)
{
    row.SetAllColStatus(OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, node.name, 128, 2, kTextPlain);
    row.GetSigbaseString(row.mComment, node.comment, sizeof row.mComment, 3, kTextCrLf);
    return row;
}

VSigbaseTableRowNode& SetValue(VSigbaseTableRowNode& row, std::int32_t dbId, const symblk& node)
{
    row.SetAllColStatus(OK);
    row.SetColStatus(3, ISNULL);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, node.name, 128, 2, kTextPlain);
    row.GetSigbaseString(row.mComment, node.comment, sizeof row.mComment, 4, kTextCrLf);
    return row;
}

VSigbaseTableRowEnvVar& SetValue(VSigbaseTableRowEnvVar& row, std::int32_t dbId, const env_var_blk& envVar)
{
    static constexpr char method[] = "VSigbaseTableRowEnvVar::SetValue(...)";
    row.SetAllColStatus(OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, envVar.name, 128, 2, kTextPlain);
    row.GetSigbaseString(row.mUnit, envVar.unit, 32, 4, kTextPlain);
    row.GetSigbaseString(row.mComment, envVar.comment, sizeof row.mComment, 10, kTextCrLf);
    if (envVar.type >= 0 && envVar.type <= 3)
        row.mType = envVar.type;
    else
        outOfRange(row, 3, envVar.type, "aEnvVar.type", method);
    row.mMinimum = envVar.min;
    row.mMaximum = envVar.max;
    row.mStartupValue = envVar.initial;
    row.mSize = static_cast<std::int32_t>(envVar.data_size);
    if (envVar.access_type <= 3)
        row.mAccess = static_cast<std::int32_t>(envVar.access_type);
    else
        outOfRange(row, 9, static_cast<std::int32_t>(envVar.access_type), "aEnvVar.access", method);
    return row;
}

std::int32_t MessageFormatOfNetwork(std::int32_t kind, bool extended)
{
    switch (kind) {
    case 0:
    case 1:
    case 14:
    case 15: return extended ? 1 : 0;
    case 3:
    case 8:
    case 9: return extended ? kind : 0;
    default: return kind;
    }
}

VSigbaseTableRowMessage& SetValue(
    VSigbaseTableRowMessage& row, std::int32_t dbId, const msgblk& message, std::int32_t senderDbId)
{
    row.SetAllColStatus(OK);
    row.SetColStatus(6, ISNULL);
    row.SetColStatus(7, ISNULL);
    row.mTransmissionType = 0;
    row.mCycletime = 0;
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, message.name, 128, 2, kTextPlain);
    row.GetSigbaseString(row.mComment, message.comment, sizeof row.mComment, 9, kTextCrLf);
    row.mDlc = message.dlc;
    row.mSender = senderDbId;

    const bool extended = (message.id & 0x80000000u) != 0;
    row.mMessageFormat = MessageFormatOfNetwork(GetCurrentNetworkRow().mProtocolKind, extended);
    if (row.mMessageFormat == 8 && extended)
        row.mMessageId = static_cast<std::int32_t>((message.id >> 13) & 0x3FFFFu);
    else if (row.mMessageFormat == 13)
        row.mMessageId = static_cast<std::int32_t>(message.id);
    else
        row.mMessageId = static_cast<std::int32_t>(message.id & 0x7FFFFFFFu);
    return row;
}

VSigbaseTableRowSignal& SetValue(VSigbaseTableRowSignal& row, std::int32_t dbId, const sigblk& signal)
{
    fillSignal(row, dbId, signal, 128, signal.value_type, "aSignal.val_type",
        "VSigbaseTableRowSignal::SetValue(...)");
    return row;
}

VSigbaseTableRowSignal& SetValue(VSigbaseTableRowSignal& row, std::int32_t dbId, const sigtype& signalType)
{
    fillSignal(row, dbId, signalType, 32, signalType.value_type, "aSignalType.val_type",
        "VSigbaseTableRowSignal::SetValue(...)");
    return row;
}

VSigbaseTableRowAttrDef& SetValue(VSigbaseTableRowAttrDef& row, std::int32_t dbId, const attr_def& def)
{
    row.SetAllColStatus(ISNULL);
    for (ULONG column : { 1u, 2u, 3u, 4u })
        row.SetColStatus(column, OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, def.name, 32, 2, kTextPlain);
    row.mObjecttype = ObjectTypeFromLibraryKind(static_cast<std::uint32_t>(def.obj));
    if (def.dtyp < kDtypInt || def.dtyp > kDtypHex) {
        row.mValuetype = -1;
        return row;
    }
    row.mValuetype = def.dtyp;
    switch (def.dtyp) {
    case kDtypString:
        row.SetColStatus(9, OK);
        row.GetSigbaseString(
            row.mDefaultString, def.default_value.text, sizeof row.mDefaultString, 9, kTextCrLf);
        break;
    case kDtypEnum: {
        row.SetColStatus(7, OK);
        row.SetColStatus(8, OK);
        row.GetSigbaseString(row.mEnumvalues, def.enum_values, sizeof row.mEnumvalues, 7, kTextCrLf);
        std::vector<std::string> names;
        SplitEnumValues(row.mEnumvalues, names);
        const char* defaultName = def.default_value.text;
        row.mDefaultNumber = static_cast<double>(PositionInList(names, defaultName ? defaultName : ""));
        break;
    }
    default:
        for (ULONG column : { 5u, 6u, 8u })
            row.SetColStatus(column, OK);
        row.mMinimum = Limited(def.min);
        row.mMaximum = Limited(def.max);
        row.mDefaultNumber = Limited(def.default_value.number);
        break;
    }
    return row;
}

namespace {

// The value of an attribute into Num_Value (column numberColumn) or String_Value (stringColumn).
template <class Row>
void fillAttributeValue(Row& row, const attr& value, ULONG numberColumn, ULONG stringColumn)
{
    if (value.def && value.def->dtyp == kDtypString) {
        row.SetColStatus(stringColumn, OK);
        row.GetSigbaseString(
            row.mStringValue, value.value.text, sizeof row.mStringValue, stringColumn, kTextCrLf);
    } else {
        row.SetColStatus(numberColumn, OK);
        row.mNumValue = Limited(value.value.number);
    }
}

} // namespace

VSigbaseTableRowAttrValue& SetValue(
    VSigbaseTableRowAttrValue& row, const attr& value, std::int32_t definitionDbId, std::int32_t objectDbId)
{
    row.SetColStatus(1, OK);
    row.SetColStatus(2, OK);
    row.SetColStatus(3, ISNULL);
    row.SetColStatus(4, ISNULL);
    row.mObjectId = objectDbId;
    row.mAttributeDefinition = definitionDbId;
    fillAttributeValue(row, value, 3, 4);
    return row;
}

VSigbaseTableRowAttrRelValue& SetValue(VSigbaseTableRowAttrRelValue& row, std::int32_t nodeDbId,
    std::int32_t definitionDbId, const attr& value, std::int32_t firstDbId, std::int32_t secondDbId,
    std::int32_t relation)
{
    for (ULONG column : { 1u, 2u, 5u, 6u })
        row.SetColStatus(column, OK);
    row.mObjectId = nodeDbId;
    row.mAttributeDefinition = definitionDbId;
    row.mOptObjectId1 = firstDbId;
    row.mOptObjectId2 = secondDbId;
    row.mRelation = relation;
    fillAttributeValue(row, value, 3, 4);
    return row;
}

VSigbaseTableRowGroup& SetValue(VSigbaseTableRowGroup& row, std::int32_t dbId, const siggroupblk& group)
{
    row.SetAllColStatus(OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, group.name, 32, 2, kTextPlain);
    row.mObjectType = 9;
    row.mGroupType = 0;
    row.GetSigbaseString(row.mComment, group.aux_text, sizeof row.mComment, 5, kTextCrLf);
    return row;
}

namespace {

// A signal group's rows hold no optional reference or value: those columns are null.
void setUnusedGroupColumnsNull(VSigbaseTableRowGroupObject& row)
{
    for (ULONG column = 6; column <= 8; ++column)
        row.SetColStatus(column, platform::oledb::DBSTATUS_S_ISNULL);
}

} // namespace

VSigbaseTableRowGroupObject& SetValue(VSigbaseTableRowGroupObject& row, const VSigbaseTableRowGroup& group,
    const VSigbaseTableRowMessage& message, std::int32_t signalDbId)
{
    for (ULONG column = 1; column <= 5; ++column)
        row.SetColStatus(column, OK);
    setUnusedGroupColumnsNull(row);
    row.mParentType = 17;
    row.mParentDbId = group.mDbId;
    row.mObjectType = 9;
    row.mObjectDbId = message.mDbId;
    row.mObjectDbId2 = signalDbId;
    return row;
}

VSigbaseTableRowGroupObject& SetValue(VSigbaseTableRowGroupObject& row,
    const VSigbaseTableRowMessage& message, const VSigbaseTableRowGroup& group)
{
    for (ULONG column = 1; column <= 5; ++column)
        row.SetColStatus(column, OK);
    setUnusedGroupColumnsNull(row);
    row.mParentType = 8;
    row.mParentDbId = message.mDbId;
    row.mObjectType = 17;
    row.mObjectDbId = group.mDbId;
    row.mObjectDbId2 = 0;
    return row;
}

VSigbaseTableRowObjectValueTable& SetValue(VSigbaseTableRowObjectValueTable& row, std::int32_t objectType,
    std::int32_t objectDbId, std::int32_t valueTableDbId)
{
    row.SetAllColStatus(OK);
    row.mObjectType = objectType;
    row.mObjectDbId = objectDbId;
    row.mValuetable = valueTableDbId;
    return row;
}

VSigbaseTableRowValueTable& SetValue(
    VSigbaseTableRowValueTable& row, std::int32_t dbId, const char* name, const char* comment)
{
    row.SetAllColStatus(OK);
    row.mDbId = dbId;
    row.GetSigbaseString(row.mName, name, 256, 2, kTextPlain);
    row.GetSigbaseString(row.mComment, comment, sizeof row.mComment, 3, kTextCrLf);
    return row;
}

VSigbaseTableRowValueDescription& SetValue(
    VSigbaseTableRowValueDescription& row, std::int32_t valueTableDbId, const val& entry)
{
    row.SetAllColStatus(OK);
    row.mValuetable = valueTableDbId;
    row.mValue = entry.value;
    row.GetSigbaseString(row.mValueDescription, entry.text, 255, 3, kTextPlain);
    return row;
}

} // namespace provider
