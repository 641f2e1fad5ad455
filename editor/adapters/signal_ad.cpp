/*
 * Checks and stores the properties of one signal: free functions turn a proposed length, value
 * type, factor, offset or initial value into a numeric code, and the VSignalAd setters consult
 * them before writing to mRow. Where a setter compares that code with 120, a lower code is
 * returned but the value is still stored, while 120 or more leaves the row as it was. Length is
 * judged against the current value type, and factor and offset against both, so set type, then
 * length, then scaling. The initial value lives in an attribute as a raw number if the database
 * defines one for it, otherwise in the row. Validate repeats the checks over the whole signal and
 * adds mapping, reception and transmission checks against the database.
 */
#include "editor/adapters/signal_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/database.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace editor {

namespace {

// One matching network is enough to make the whole database count. The comparison is exact,
// including case.
bool IsNmeaDatabase(const VSgbDatabase& database)
{
    for (VNetworkAd* network : database.GetNetworkAds()) {
        const std::string text = network->GetProtocolTypeAttribute();
        if (text == "NMEA2000" || text == "ISO11783")
            return true;
    }
    return false;
}

// Gates the extra limits on factor and offset: they apply to integer types 0 and 1 from 53 bits
// up, so a 52-bit signal is exempt even in a matching database. The network scan comes last and is
// skipped when type or length already rules the signal out.
bool LongIntegerInNmea(int valueType, int length, const VSgbDatabase& database)
{
    return (valueType == 0 || valueType == 1) && length >= 53 && IsNmeaDatabase(database);
}

bool InRange(int length, unsigned low, unsigned high)
{
    // The cast turns a negative length into a very large number, so the upper bound rejects it and
    // no separate sign test is needed.
    const auto n = static_cast<unsigned>(length);
    return n >= low && n <= high;
}

} // namespace

// The code for -1 is 8, which is below 120, so SetValuetype reports it and still stores the type.
int CheckValueType(int valueType)
{
    return valueType == -1 ? 8 : 0;
}

int CheckByteOrder(int)
{
    return 0;
}

// Each value type has its own length rule and code. With length validation switched off in the
// settings, every length passes, even for an unknown type.
int CheckSignalLength(int length, int valueType)
{
    if (!GetValidateSignalLen())
        return 0;
    switch (valueType) {
    case -1:
        return 56;
    case 0:
    case 1:
        return InRange(length, 1, 64) ? 0 : 164;
    case 2:
        return length == 32 ? 0 : 165;
    case 3:
        return length == 64 ? 0 : 166;
    case 4:
        return length == 1 ? 0 : 176;
    case 5:
        // Divisibility is tested before range, so the two mistakes get different codes: 12 bits
        // gives 178, while 72 bits, a multiple of 8 but too long, gives 174. Zero also passes the
        // first test and ends at 174. Types 6 and 7 follow the same order.
        return length % 8 != 0 ? 178 : InRange(length, 1, 64) ? 0 : 174;
    case 6:
        return length % 4 != 0 ? 180 : InRange(length, 1, 32) ? 0 : 171;
    case 7:
        return length % 16 != 0 ? 179 : InRange(length, 1, 64) ? 0 : 175;
    case 8:
        return InRange(length, 0, 64) ? 0 : 164;
    case 9:
        return InRange(length, 6, 23) ? 0 : 172;
    case 10:
        return InRange(length, 4, 21) ? 0 : 173;
    default:
        return 280;
    }
}

// Zero is refused with 167 for every type, which keeps SetFormulaFactor from storing a factor that
// the conversion from physical to raw value would divide by.
int CheckFactor(double factor, int valueType, int length, const VSgbDatabase& database)
{
    if (factor == 0)
        return 167;
    if (LongIntegerInNmea(valueType, length, database)) {
        // For long integers in such databases the factor must be a power of ten no greater than 1,
        // ignoring its sign. Factor 1 has exponent 0 and passes; 10 has exponent 1 and 0.5 about
        // -0.3, so both yield 117. Zero has returned already, so the logarithm is finite here.
        const double exponent = std::log10(std::fabs(factor));
        if (exponent > 0 || exponent != std::floor(exponent))
            return 117;
    }
    return 0;
}

int CheckOffset(double offset, int valueType, int length, const VSgbDatabase& database)
{
    return offset != 0 && LongIntegerInNmea(valueType, length, database) ? 118 : 0;
}

// Tests a physical value twice: against the signal's minimum and maximum, then against what the
// raw type can represent once scaled. A failure of the first test returns at once, so 103 is never
// combined with 101 or 102. The value table is optional; pass null when there is none.
VValidationResultSet CheckInitialValue(double value, double minimum, double maximum, double offset,
    double factor, int length, int valueType, const std::vector<long long>* valueTable)
{
    VValidationResultSet result;
    bool inTable = false;
    if (valueTable && factor != 0) {
        // Table entries are raw, so the value is converted back and rounded: value 25 with offset
        // 5 and factor 2 looks up 10. A hit waives only the minimum and maximum test below, not
        // the raw range test.
        const long long raw = std::llround((value - offset) / factor);
        inTable = std::find(valueTable->begin(), valueTable->end(), raw) != valueTable->end();
    }
    double low = 0, high = 0;
    // This is two to the power of the length. For 8 bits it is 256, giving -128 to 127 for type 0
    // and 0 to 255 for type 1.
    const double bits = std::ldexp(1.0, std::clamp(length, 0, 1100));
    switch (valueType) {
    case 0:
        low = -bits / 2;
        high = bits / 2 - 1;
        break;
    case 1:
        high = bits - 1;
        break;
    case 2:
    case 9:
    case 10:
        low = -3.4e38;
        high = 3.4e38;
        break;
    case 3:
        low = -1.7e308;
        high = 1.7e308;
        break;
    case 4:
        high = 1;
        break;
    case 6: {
        double nines = 0;
        // Builds the largest value whose hex digits are all 9, one digit per four bits. For length
        // 8 the loop yields 9, then 9 * 16 + 9 = 153, which is 0x99.
        for (int i = 0; i < length / 4; ++i)
            nines = nines * 16 + 9;
        high = nines;
        break;
    }
    default:
        break;
    }
    // Slack for floating-point rounding, in proportion to the largest scaled magnitude. An 8-bit
    // type 1 signal with factor 0.5 gets 0.5 * 255 / 2e14, about 6.4e-13. Other types are compared
    // exactly.
    const double tolerance = (valueType >= 0 && valueType <= 3)
        ? std::fabs(factor) * std::max(std::fabs(low), std::fabs(high)) / 2e14
        : 0.0;
    // Minimum and maximum both zero mean that no range has been set, so the test is skipped.
    if (!inTable && !(minimum == 0 && maximum == 0)) {
        if (value > maximum + tolerance)
            return result.Add(VValidationResult(103).AddParam(maximum));
        if (value < minimum - tolerance)
            return result.Add(VValidationResult(103).AddParam(minimum));
    }
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: {
        SgbAssert(low <= high, "minRawValueComputed <= maxRawValueComputed", "Data\\SigbaseDataAd", 2210);
        SgbAssert(high >= 0, "0 <= maxRawValueComputed", "Data\\SigbaseDataAd", 2211);
        const double a = low * factor + offset;
        const double b = high * factor + offset;
        // A negative factor swaps the ends of the range, so they are sorted first. With raw 0 to
        // 255, factor -1 and offset 0, the limits are -255 and 0.
        const double upper = std::max(a, b);
        const double lower = std::min(a, b);
        if (value > upper + tolerance)
            result.Add(VValidationResult(101));
        else if (value < lower - tolerance)
            result.Add(VValidationResult(102));
        break;
    }
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        break;
    case -1:
        result.Add(VValidationResult(55));
        break;
    default:
        result.Add(VValidationResult(280));
        break;
    }
    return result;
}

// Compares the signal's "SigType" attribute with its value type, but only if some network has
// protocol type 3 or 9. A missing definition or missing entry counts as no objection.
int CheckSignalType(const VSgbDatabase& database, const VSignalAd& signal, int valueType)
{
    bool linOrAfdx = false;
    for (VNetworkAd* network : database.GetNetworkAds()) {
        const int type = network->GetProtocolType();
        linOrAfdx = linOrAfdx || type == 3 || type == 9;
    }
    if (!linOrAfdx)
        return 0;
    VAttrDefAd* def = database.FindAttrDef("SigType", 10, -1);
    if (!def)
        return 0;
    const VAttrValAd* value
        = database.FindAttributeValue(*signal.GetDbID(), *def->GetDbID(), NoKey(), NoKey());
    if (!value)
        return 0;
    std::string text = value->GetValueText();
    // Lower-casing makes the comparison ignore case. The lambda takes unsigned char because
    // std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "range")
        return valueType == 1 ? 0 : 115;
    if (text == "rangesigned")
        return valueType == 0 || valueType == 2 || valueType == 3 ? 0 : 116;
    return 0;
}

// Decides whether stored types 2 and 3 are presented as 9 and 10. GetValueType and SetValuetype
// both ask here, so the two directions of the mapping stay in step.
bool UsesExtendedValueTypes(const VSgbDatabase& database)
{
    if (!database.ProviderCanSave())
        return false;
    for (VNetworkAd* network : database.GetNetworkAds())
        if (network->GetProtocol() == 16)
            return true;
    return false;
}

VSignalAd::VSignalAd(VSgbRowsetSignal* rowset, VSgbDatabase& database, bool defaultName)
    : Base(database, rowset)
{
    if (defaultName)
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33181, mRow.dbId);
    mRow.bitsize.Set(8, DBSTATUS_S_OK);
    mRow.byteorder.Set(GetSgbProfile().GetSignalByteorder() == 1 ? 1 : 0, DBSTATUS_S_OK);
    mRow.valuetype.Set(GetDefaultSignalValueType(), DBSTATUS_S_OK);
    mRow.factor.Set(1.0, DBSTATUS_S_OK);
}

VSignalAd::VSignalAd(const VSignal& row, VSgbRowsetSignal* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(10);
    CheckColumnStatusValue(row.dbId.status);
    // Keeps the key counter at least as high as the loaded ids. With the counter at 12, a row with
    // id 7 leaves it alone and one with id 20 raises it to 20. The counter is a reference, so the
    // assignment changes the shared counter itself.
    if (!(counter.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK && row.dbId.id < counter.id))
        counter = row.dbId;
}

VSignalAd::VSignalAd(const VSignalAd& other)
    : Base(other)
{
}

// Takes over the row and the attribute list but not mMessageSignals, so the target keeps its own
// mappings. IsEqual compares the same two parts, which is why the assertion can hold afterwards.
VSignalAd& VSignalAd::operator=(const VSignalAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VSignalAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 2425);
    return *this;
}

bool VSignalAd::IsEqual(const VSignalAd& other) const
{
    if (&other == this)
        return true;
    if (!(mRow == other.mRow))
        return false;
    return const_cast<VSignalAd*>(this)->GetAttributeList().IsEqual(
        const_cast<VSignalAd&>(other).GetAttributeList());
}

// Returns the type as callers see it, which may differ from the row: a stored 2 reads as 9 and a
// stored 3 as 10 when extended types are in use. Code reading mRow.valuetype directly gets the
// untranslated number.
int VSignalAd::GetValueType() const
{
    const int stored = mRow.valuetype.value;
    if ((stored == 2 || stored == 3) && GetDatabase() && UsesExtendedValueTypes(*GetDatabase()))
        return stored == 2 ? 9 : 10;
    return stored;
}

// Prefers the attribute named in the profile and falls back to the plain name if the profile names
// none, or the definition or entry is absent. An entry that exists but is null gives an empty
// string, not the plain name.
std::string VSignalAd::GetDisplayName() const
{
    const std::string& longName = GetSgbProfile().GetAttrSigLongName();
    if (!longName.empty() && GetDatabase()) {
        if (VAttrDefAd* def = GetDatabase()->FindAttrDef(longName, 10, AttrValueType_String)) {
            if (const VAttrValAd* value
                = GetDatabase()->FindAttributeValue(*GetDbID(), *def->GetDbID(), NoKey(), NoKey()))
                return value->GetRow().stringValue.status == DBSTATUS_S_ISNULL ? std::string()
                                                                               : value->GetStringValue();
        }
    }
    return GetName();
}

VValidationResultSet VSignalAd::SetName(const std::string& name)
{
    const int code = CheckStrictIdentifier(name, false);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(VValidationResult(code));
}

// The length is judged against the current value type, so a change to both must set the type
// first: 32 bits for type 2 is accepted only once the type is 2.
VValidationResult VSignalAd::SetBitsize(int length)
{
    const int code = CheckSignalLength(length, GetValueType());
    if (code < 120)
        mRow.bitsize.Set(length, DBSTATUS_S_OK);
    return VValidationResult(code);
}

VValidationResult VSignalAd::SetByteorder(int byteOrder)
{
    mRow.byteorder.Set(byteOrder, DBSTATUS_S_OK);
    return VValidationResult(0);
}

// Translates 9 and 10 back to 2 and 3 before checking, the reverse of GetValueType. The stored
// length, factor and offset are not re-examined here; Validate reports any that no longer fit.
VValidationResult VSignalAd::SetValuetype(int valueType)
{
    int stored = valueType;
    if ((valueType == 9 || valueType == 10) && GetDatabase() && UsesExtendedValueTypes(*GetDatabase()))
        stored = valueType == 9 ? 2 : 3;
    const int code = CheckValueType(stored);
    if (code < 120)
        mRow.valuetype.Set(stored, DBSTATUS_S_OK);
    return VValidationResult(code);
}

VValidationResult VSignalAd::SetFormulaFactor(double factor)
{
    const int code = CheckFactor(factor, GetValueType(), GetBitsize(), *GetDatabase());
    if (code < 120)
        mRow.factor.Set(factor, DBSTATUS_S_OK);
    return VValidationResult(code);
}

VValidationResult VSignalAd::SetFormulaOffset(double offset)
{
    const int code = CheckOffset(offset, GetValueType(), GetBitsize(), *GetDatabase());
    if (code < 120)
        mRow.offset.Set(offset, DBSTATUS_S_OK);
    return VValidationResult(code);
}

// The new minimum is compared with the current maximum, so the order of calls matters. Moving a
// range from 0..10 to 20..30 by setting the minimum first fails with 196; raise the maximum first
// or use SetMinMaxValue.
VValidationResult VSignalAd::SetMinValue(double minimum)
{
    if (GetValueType() == 6) {
        VValidationResult bcd = CheckBcdValue(static_cast<std::uint32_t>(minimum), 8);
        if (bcd.Code() != 0)
            return bcd;
    }
    if (minimum > GetMaximum())
        return VValidationResult(196);
    mRow.minimum.Set(minimum, DBSTATUS_S_OK);
    return VValidationResult(0);
}

VValidationResult VSignalAd::SetMaxValue(double maximum)
{
    if (GetValueType() == 6) {
        VValidationResult bcd = CheckBcdValue(static_cast<std::uint32_t>(maximum), 8);
        if (bcd.Code() != 0)
            return bcd;
    }
    if (maximum < GetMinimum())
        return VValidationResult(196);
    mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    return VValidationResult(0);
}

// Compares the two new values only with each other, so a range can move anywhere in one step. On
// failure neither value is written.
VValidationResult VSignalAd::SetMinMaxValue(double minimum, double maximum)
{
    if (minimum > maximum)
        return VValidationResult(196);
    mRow.minimum.Set(minimum, DBSTATUS_S_OK);
    mRow.maximum.Set(maximum, DBSTATUS_S_OK);
    return VValidationResult(0);
}

VValidationResult VSignalAd::SetUnit(const std::string& unit)
{
    const VValidationResult result = CheckUnit(unit);
    if (result.Code() < 120)
        mRow.unit.Set(unit, DBSTATUS_S_OK);
    return result;
}

VAttrDefAd* VSignalAd::InitialValueDef() const
{
    return GetDatabase()->InitialValueAttrDef();
}

// With an attribute definition the stored number is raw and is scaled here: raw 10, factor 2 and
// offset 5 read as 25. Changing factor or offset therefore changes the result. The row column
// holds the physical value and is returned unscaled, with null read as 0.
double VSignalAd::GetInitialValue() const
{
    if (VAttrDefAd* def = InitialValueDef()) {
        // Its own entry first: an edited copy holds the new value there before it is stored.
        if (const VSgbAttribute* own = const_cast<VSignalAd*>(this)->FindAttribute(*def); own && own->GetAttrValAd())
            return GetFactor() * own->GetAttrValAd()->GetNumberValue() + GetOffset();
        return GetFactor() * AttributeNumberOf(*this, *def) + GetOffset();
    }
    return mRow.initialValue.status == DBSTATUS_S_ISNULL ? 0.0 : mRow.initialValue.value;
}

// Checks the physical value first, then stores it where GetInitialValue will look for it. Codes
// 101 to 103 are below 120, so a value outside the range is not by itself refused here.
VValidationResultSet VSignalAd::SetInitialValue(double value)
{
    std::vector<long long> table;
    const bool hasTable = GetDatabase()->GetLinkedValueTable(*this, table);
    VValidationResultSet result = CheckInitialValue(value, GetMinimum(), GetMaximum(), GetOffset(),
        GetFactor(), GetBitsize(), GetValueType(), hasTable ? &table : nullptr);
    if (result.Type() >= 120)
        return result;
    VAttrDefAd* def = InitialValueDef();
    if (!def) {
        mRow.initialValue.Set(value, DBSTATUS_S_OK);
        return result;
    }
    const double raw = (value - GetOffset()) / GetFactor();
    // The attribute's own range holds too.
    result.Append(VValidationResultSet(VAttrValAd::ValidateNumberValue(*def, raw, def->GetName())));
    if (result.Type() >= 120)
        return result;
    VSgbDatabase* db = GetDatabase();
    VAttrValAd* attrValue = nullptr;
    // An existing entry is copied, so the edit does not touch the one found in the database.
    // Without an entry, one is created only if the raw value differs from the definition's
    // default; otherwise there is nothing to store.
    if (VAttrValAd* own = db->FindAttributeValue(*GetDbID(), *def->GetDbID(), NoKey(), NoKey()))
        attrValue = new VAttrValAd(*own);
    else if (raw != def->GetNumberValue())
        attrValue = db->CreateAttributeValue(*this, *def);
    if (attrValue) {
        // AddRef and Release bracket the handover, so this function's reference lasts until the
        // attribute has been given the value.
        attrValue->AddRef();
        attrValue->SetNumberValue(raw);
        VSgbAttribute* attribute = FindAttribute(*def);
        SgbAssert(attribute != nullptr, "attr != NULL", "Data\\SigbaseDataAd", 2300);
        attribute->SetAttrValAd(attrValue);
        attrValue->Release();
    }
    return result;
}

// Adding or removing a mapping flags the multiplex links as stale, so changes to mMessageSignals
// should go through this pair of methods.
void VSignalAd::AddMessageSignal(VMessageSignalAd* messageSignal)
{
    mMessageSignals.push_back(messageSignal);
    if (GetDatabase())
        GetDatabase()->MarkMultiplexLinksStale();
}

void VSignalAd::RemoveMessageSignal(VMessageSignalAd* messageSignal)
{
    mMessageSignals.erase(messageSignal);
    if (GetDatabase())
        GetDatabase()->MarkMultiplexLinksStale();
}

VValidationResultSet VSignalAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    ValidateChecked(result, database, {});
    return result;
}

// Gathers every finding instead of stopping at the first, and replaces the content of out at the
// end. The skipped set suppresses only codes 38, 41, 42 and 43; anything else in it has no effect.
void VSignalAd::ValidateChecked(
    VValidationResultSet& out, VSgbDatabase& database, const std::set<int>& skipped)
{
    VValidationResultSet result;
    const VSignal& r = mRow;
    for (DBSTATUS status : { r.dbId.status, r.name.status, r.bitsize.status, r.byteorder.status,
             r.valuetype.status, r.initialValue.status, r.factor.status, r.offset.status, r.minimum.status,
             r.maximum.status, r.unit.status, r.comment.status })
        result.Add(VValidationResult(CheckColumnStatus(status)));
    result.Add(VValidationResult(CheckStrictIdentifier(GetName(), true)));
    result.Add(VValidationResult(CheckByteOrder(GetByteOrder())));
    result.Add(VValidationResult(CheckValueType(GetValueType())));
    result.Add(VValidationResult(CheckSignalLength(GetBitsize(), GetValueType())));
    result.Add(VValidationResult(CheckFactor(GetFactor(), GetValueType(), GetBitsize(), database)));
    result.Add(VValidationResult(CheckOffset(GetOffset(), GetValueType(), GetBitsize(), database)));
    result.Add(VValidationResult(CheckMinMax(GetMinimum(), GetMaximum())));
    result.Add(VValidationResult(CheckText(GetUnit(), false)));
    // The range test runs only when the initial value is kept as an attribute. A value held in the
    // row column gets just the status check above.
    if (InitialValueDef()) {
        std::vector<long long> table;
        const bool hasTable = database.GetLinkedValueTable(*this, table);
        result.Append(CheckInitialValue(GetInitialValue(), GetMinimum(), GetMaximum(), GetOffset(),
            GetFactor(), GetBitsize(), GetValueType(), hasTable ? &table : nullptr));
    }
    result.Append(GetAttributeList().Validate(database));
    const bool subsignal = database.IsSubsignal(*this);
    if (IsPacketSignal() && subsignal)
        result.Add(VValidationResult(244));
    // Subsignals are exempt from the mapping, reception and transmission checks.
    if (!subsignal) {
        const bool mapped = !mMessageSignals.empty();
        const bool receivedDirectly = database.IsSignalReceivedDirectly(*this);
        bool mappedReceived = false;
        for (VMessageSignalAd* ms : mMessageSignals)
            mappedReceived = mappedReceived || database.IsMessageSignalReceived(*ms);
        if (!skipped.count(38) && !mapped)
            result.Add(VValidationResult(38));
        // Applies to a signal that a node receives directly and that is mapped, while none of its
        // mappings is received. Code 41 below needs the signal to be unmapped, so the two exclude
        // each other, but 38 and 41 can appear together.
        if (!skipped.count(42) && receivedDirectly && mapped && !mappedReceived)
            result.Add(VValidationResult(42));
        if (!skipped.count(41) && database.HasNodeRxSigTable() && !receivedDirectly && !mapped)
            result.Add(VValidationResult(41));
        if (!skipped.count(43) && database.HasNodeTxSigTable()
            && !database.IsSignalTransmittedDirectly(*this))
            result.Add(VValidationResult(43));
    }
    result.Add(VValidationResult(CheckSignalType(database, *this, GetValueType())));
    if (result.Type() > 243)
        OutputDebugText(FormatMessageText(
            VResString(33165).str(), { result.Type(), "valRes", "Data\\SigbaseDataAd", 2380 }));
    out = result;
}

// Passes a change of the signal on to the messages that carry it and the nodes that receive it;
// the signal itself is not marked here.
void VSignalAd::MarkModified(VSgbDatabase& database)
{
    // The messages that map the signal, each once, through its own mappings: asking every message
    // for the pair scanned all mappings for each message without one.
    std::vector<VMessageAd*> messages;
    for (VMessageSignalAd* mapping : mMessageSignals) {
        VMessageAd* message = &mapping->GetMessageAd();
        if (std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.push_back(message);
    }
    // Going through the database's own list marks messages in that list's order and leaves out any
    // that the given database does not contain.
    for (VMessageAd* message : database.GetMessageAds())
        if (std::find(messages.begin(), messages.end(), message) != messages.end())
            message->MarkModified(database);
    // Receptions refer to a mapping, so the signal is reached through it and compared by address.
    // A node with several receptions of this signal is marked once for each.
    for (VNodeRxSignalAd* reception : database.GetNodeRxSignalAds())
        if (&reception->GetMessageSignalAd().GetSignalAd() == this)
            reception->GetNodeAd().MarkModified(database);
}

} // namespace editor
