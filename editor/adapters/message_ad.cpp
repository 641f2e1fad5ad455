/*
 * Implements the message object of the editor's data model, together with the free checks that
 * decide which identifiers, lengths, formats and names a message may have. Setters run a value
 * through those checks first where one applies, and a result code below 120 still lets the value
 * into the row, while 120 or more leaves the old one. Getters read the row directly, or in
 * attribute mode ask plug-ins first and fall back to attribute definitions found by name.
 * Validation runs the same checks over the finished object and adds the database-wide ones. The
 * uniqueness check of identifiers walks the message list unless an index scope is alive on the
 * thread, in which case it uses that index.
 */
#include "editor/adapters/message_ad.h"

#include "editor/data/data_ad_list.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/globals/code_texts.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/j1939_id.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace editor {

namespace {

// The limits of one identifier format, so that range checks and their error codes come from a
// single table.
struct FormatInfo
{
    // 64 bits wide because format 13 goes up to 0xFFFFFFFF, which a signed 32-bit field could not
    // hold.
    std::int64_t maxId;
    // The code CheckMessageId returns when an identifier lies outside the range of the format.
    int errorCode;
    std::int32_t maxDlc;
};

// A format outside -1 to 16 gets the widest limits and code 125, so an unknown format does not
// fail on range here; CheckIdFormat is what reports it, with 5.
FormatInfo InfoOf(int format)
{
    switch (format) {
    case -1:
        return { 0, 57, 8 };
    case 0:
        return { 0x7FF, 125, 8 };
    case 1:
        return { 0x1FFFFFFF, 126, 8 };
    case 2:
        return { 0xFFF, 127, 28 };
    case 3:
        return { 0x1FFFFFFF, 128, 1785 };
    case 4:
        return { 0x3F, 129, 8 };
    case 5:
        return { 0xFFFFFF, 130, 255 };
    case 6:
        return { 0x7FF, 131, 12 };
    case 7:
        return { 0xFF, 132, 11 };
    case 8:
        return { 0x1FFF, 147, 8 };
    case 9:
        return { 0x1FFFFFFF, 128, 1785 };
    case 10:
        return { 2147483647, 133, 1500 };
    case 11:
        return { 0x7FF, 135, 3825 };
    case 12:
        return { 0x1FFFFFFF, 136, 3825 };
    case 13:
        return { 0xFFFFFFFF, 134, 8192 };
    case 14:
        return { 0x7FF, 125, 64 };
    case 15:
        return { 0x1FFFFFFF, 126, 64 };
    case 16:
        return { 0xFF, 137, 4 };
    default:
        return { 2147483647, 125, 2147483647 };
    }
}

// Used for the "x" marker of GetCaption. MakeFullCanId has its own switch over the same formats,
// so a new extended format has to be entered in both.
bool IsExtendedFormat(int format)
{
    return format == 1 || format == 3 || format == 5 || format == 8 || format == 9 || format == 15;
}

} // namespace

std::int64_t GetMaxCanId(int format)
{
    return InfoOf(format).maxId;
}

std::int64_t GetMinCanId(int format)
{
    return format == 12 ? 0x1000000 : format == 16 ? 1 : 0;
}

std::int32_t GetMaxDlc(int format)
{
    return InfoOf(format).maxDlc;
}

int GetIdErrorCode(int format)
{
    return InfoOf(format).errorCode;
}

// Makes identifiers of different formats comparable as one number: 0x123 stays 0x123 in format 0
// but becomes 0x80000123 in format 1, so the two do not count as duplicates.
std::uint32_t MakeFullCanId(std::int32_t id, int format)
{
    const auto value = static_cast<std::uint32_t>(id);
    switch (format) {
    case 1:
    case 3:
    case 5:
    case 9:
    case 15:
        return value | 0x80000000u;
    case 8:
        // The mask keeps the shifted value within bits 13 to 30, clear of the flag in bit 31.
        // Identifier 1 gives 0x80002000.
        return 0x80000000u | ((value & 0x3FFFFu) << 13);
    default:
        return value;
    }
}

bool IsValidFdDlc(int dlc)
{
    return (dlc >= 0 && dlc <= 8) || dlc == 12 || dlc == 16 || dlc == 20 || dlc == 24 || dlc == 32
        || dlc == 48 || dlc == 64;
}

// The lookup table of one scope. It holds plain pointers to the database's messages and owns none
// of them.
struct VMessageIdIndexScope::Index
{
    VSgbDatabase* database = nullptr;
    /// The message list's version when the index was made: after a change (a plug-in's event) the walk
    /// answers.
    std::uint64_t version = 0;
    /// The messages of each full identifier, in list order.
    std::unordered_map<std::uint32_t, std::vector<VMessageAd*>> byFullId;
};

namespace {

// The innermost living scope's index, or null. Being per thread, it is not seen by other threads,
// whose checks walk the list instead.
thread_local VMessageIdIndexScope::Index* tActiveMessageIdIndex = nullptr;

/// The first message in list order with the full identifier whose key is not the one given, or null.
VMessageAd* FindOtherMessageWithId(std::uint32_t full, const VSgbKey& ownKey, VSgbDatabase& database)
{
    // The index answers only for the database it was built from and only while the list's version
    // is unchanged; otherwise its pointers might no longer match the list, and the walk below is
    // used.
    if (tActiveMessageIdIndex && tActiveMessageIdIndex->database == &database
        && tActiveMessageIdIndex->version == database.GetMessageList().Version()) {
        // Looked up with find rather than operator[], so that asking for an unused identifier adds
        // no empty entry.
        const auto found = tActiveMessageIdIndex->byFullId.find(full);
        if (found != tActiveMessageIdIndex->byFullId.end())
            for (VMessageAd* other : found->second)
                if (!(*other->GetDbID() == ownKey))
                    return other;
        // The index covers the whole list, so a miss is final and needs no walk.
        return nullptr;
    }
    for (VMessageAd* other : database.GetMessageAds())
        if (other->GetFullCanId() == full && !(*other->GetDbID() == ownKey))
            return other;
    return nullptr;
}

} // namespace

// Costs one pass over the messages, after which each lookup is a hash access. Worthwhile when many
// messages are checked in a row, since the walk would otherwise be repeated for each of them.
VMessageIdIndexScope::VMessageIdIndexScope(VSgbDatabase& database)
    : mIndex(new Index)
    , mOuter(tActiveMessageIdIndex)
{
    mIndex->database = &database;
    mIndex->version = database.GetMessageList().Version();
    // Appending in list order keeps the first match the same as the walk's, so error 139 names the
    // same message either way.
    for (VMessageAd* message : database.GetMessageAds())
        mIndex->byFullId[message->GetFullCanId()].push_back(message);
    // Made active only once it is filled. An inner scope for another database hides the outer one,
    // and checks on the outer database then walk until the inner scope ends.
    tActiveMessageIdIndex = mIndex;
}

VMessageIdIndexScope::~VMessageIdIndexScope()
{
    // Restores the scope that was active before, which requires nested scopes to end in the
    // reverse order of their creation.
    tActiveMessageIdIndex = mOuter;
    delete mIndex;
}

// Uniqueness is tested before the range, so an identifier that is both taken and out of range is
// reported as 139. The message being checked is left out by its key, not by its address, so a copy
// with the same key does not collide with the original.
VValidationResult CheckMessageId(std::int32_t id, int format, const VSgbKey& ownKey, VSgbDatabase& database)
{
    if (database.ProviderCanSave()) {
        if (const VMessageAd* other = FindOtherMessageWithId(MakeFullCanId(id, format), ownKey, database)) {
            VValidationResult entry(139);
            entry.AddParam(FormatIdValue(static_cast<std::uint32_t>(other->GetCanId()), GetNumberFormat()));
            entry.AddParam(other->GetName());
            return entry;
        }
    }
    // These two formats are judged by the parameter group number derived from the identifier, not
    // by the numeric range below.
    if (format == 3 || format == 9)
        return VValidationResult(IsValidPgn(PgnKeyFromCanId(static_cast<std::uint32_t>(id))) ? 0 : 128);
    // Any 32-bit pattern is valid here. Identifiers above 0x7FFFFFFF arrive as negative numbers,
    // which the range test below would reject.
    if (format == 13)
        return VValidationResult(0);
    // 57 is below 120, so SetCanId still stores an identifier while the format is undefined.
    if (format == -1)
        return VValidationResult(57);
    if (id < GetMinCanId(format) || id > GetMaxCanId(format))
        return VValidationResult(GetIdErrorCode(format));
    return VValidationResult(0);
}

// The length rules depend on a setting; with it off, only a negative length is refused. With it
// on, format 14 gives 142 with the parameter 64 for a length of 70, and 143 for a length of 10,
// which is within the maximum but not a permitted step.
VValidationResult CheckDlc(int dlc, int format)
{
    if (GetValidateMessageLen()) {
        // Tested before the maximum so that any length but 4 gets the same code, whether it is too
        // long or too short.
        if (format == 16 && dlc != 4)
            return VValidationResult(144);
        if (dlc > GetMaxDlc(format))
            return VValidationResult(142).AddParam(static_cast<int>(GetMaxDlc(format)));
        if ((format == 14 || format == 15) && !IsValidFdDlc(dlc))
            return VValidationResult(143);
    }
    if (dlc < 0)
        return VValidationResult(142).AddParam(static_cast<int>(GetMaxDlc(format)));
    return VValidationResult(0);
}

int CheckCycleTime(int cycleTime)
{
    return cycleTime < 0 ? 145 : 0;
}

int CheckIdFormat(int format)
{
    return format == -1 ? 11 : (format >= 0 && format <= 16) ? 0 : 5;
}

int CheckTxType(int txType)
{
    if (IsAttributeMode())
        return 0;
    return txType == 0 ? 10 : (txType >= 1 && txType <= 5) ? 0 : 5;
}

int CheckTransmitterKey(const VSgbKey& sender)
{
    return sender.status == DBSTATUS_S_ISNULL ? 45 : 0;
}

int CheckMessageName(const std::string& name, bool limitLength)
{
    const int code = CheckStrictIdentifier(name, false);
    if (code != 0)
        return code;
    // A negative setting counts as 0. Converted to size_t unchanged, it would become a huge limit
    // and switch the check off.
    if (limitLength && name.size() > static_cast<std::size_t>(std::max(0, GetMessageNameLen())))
        return 188;
    return 0;
}

// Gives a new message defaults that fit the protocol kind: the kind itself as format, and a length
// of 2 for kind 4, 4 for kind 16 and 8 otherwise.
VMessageAd::VMessageAd(VSgbRowsetMessage* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    const int kind = GetGlobalProtocolKind();
    mRow.messageFormat.Set(kind, DBSTATUS_S_OK);
    mRow.dlc.Set(kind == 4 ? 2 : kind == 16 ? 4 : 8, DBSTATUS_S_OK);
    // A database that cannot keep them (a DBC file outside attribute mode) leaves them unknown, so
    // that a new message shows no transmission the file will not hold.
    const bool kept[] = { database.CanWriteMessageTxType(), database.CanWriteMessageCycleTime() };
    mRow.transmissionType.Set(kept[0] ? 1 : 0, kept[0] ? DBSTATUS_S_OK : DBSTATUS_S_ISNULL);
    mRow.cycletime.Set(kept[1] ? 100 : 0, kept[1] ? DBSTATUS_S_OK : DBSTATUS_S_ISNULL);
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33180, mRow.dbId);
}

// Wraps a row that already has a key and moves the counter for new message keys along with it, so
// that later keys do not repeat one already read.
VMessageAd::VMessageAd(const VMessage& row, VSgbRowsetMessage* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(8);
    // With the counter at 12, a row with id 9 leaves it at 12 and one with id 15 raises it to 15,
    // so rows may come in any order.
    if (counter.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK)
        counter.id = std::max(counter.id, row.dbId.id);
    else
        counter = row.dbId;
}

VMessageAd::VMessageAd(const VMessageAd& other)
    : Base(other)
{
}

// Takes over the row, key included, and the attributes. The signal list is left alone, because
// those links belong to the target object.
VMessageAd& VMessageAd::operator=(const VMessageAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VMessageAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAdMessage", 300);
    return *this;
}

// Compares row and attributes but not the signal list. The casts are needed because
// GetAttributeList is not const.
bool VMessageAd::IsEqual(const VMessageAd& other) const
{
    if (&other == this)
        return true;
    const VMessage& a = mRow;
    const VMessage& b = other.mRow;
    if (!(a.dbId == b.dbId && a.name == b.name && a.messageId == b.messageId
            && a.messageFormat == b.messageFormat && a.dlc == b.dlc && a.sender == b.sender
            && a.comment == b.comment))
        return false;
    // In attribute mode both getters take these values from plug-ins or attributes, so differences
    // in the row columns do not count.
    if (!IsAttributeMode() && !(a.transmissionType == b.transmissionType && a.cycletime == b.cycletime))
        return false;
    return const_cast<VMessageAd*>(this)->GetAttributeList().IsEqual(
        const_cast<VMessageAd&>(other).GetAttributeList());
}

// Removes every entry with this pointer and deletes nothing; a pointer that is not in the list
// changes nothing.
void VMessageAd::RemoveMessageSignal(VMessageSignalAd* messageSignal)
{
    std::erase(mMessageSignals, messageSignal);
}

// The stored column alone does not give the format: for a saving provider the global protocol kind
// decides how it is read. Callers that need the effective format use this and not the column.
int VMessageAd::GetIdFormat() const
{
    const int column = mRow.messageFormat.value;
    SgbAssert(GetDatabase() != nullptr, "db != 0", "Data\\SigbaseDataAdMessage", 400);
    if (!GetDatabase()->ProviderCanSave())
        return column;
    const int kind = GetGlobalProtocolKind();
    switch (kind) {
    case 0:
    case 1:
    case 9:
    case 14:
    case 15:
        // Under these kinds each message carries its own format, so the column counts as it
        // stands.
        return column;
    case 3:
    case 8:
        // Column 0 stays format 0 and any other value is read as the kind: under kind 3 a column
        // of 1 gives 3.
        return column != 0 ? kind : 0;
    case 11:
        // Reverses the mapping SetIdFormat applies when storing, where 11 is written as 0 and 12
        // as 1.
        return column == 0 ? 11 : column == 1 ? 12 : column;
    default:
        return kind;
    }
}

std::string VMessageAd::GetDisplayName() const
{
    std::string text
        = GetName() + " (" + FormatIdValue(static_cast<std::uint32_t>(GetCanId()), GetNumberFormat()) + ")";
    if (GetIdFormat() == 1)
        text += "x";
    return text;
}

// The name must pass the general identifier check first. The stricter message rules, including the
// length setting, apply only when the profile allows names of at most 32 characters.
VValidationResultSet VMessageAd::SetName(const std::string& name)
{
    int code = CheckIdentifier(name, true, false);
    if (code < 120 && GetSgbProfile().GetMaxMsgNameLen() <= 32)
        code = CheckMessageName(name, true);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(VValidationResult(code));
}

// The initial value is returned only when the database has no such definition, so callers can
// choose one that tells "not defined" from a real number, as IsNmMessage does with -1.
double VMessageAd::MessageAttributeNumber(const std::string& name, double initial) const
{
    VAttrDefAd* def = GetDatabase()->FindAttrDef(name, 8, -1);
    if (!def)
        return initial;
    return AttributeNumberOf(*this, *def);
}

// Changes a copy of the message's own value, not the value found in the database. Without an own
// value, a number equal to the definition's default is not stored: with a default of 3, setting 3
// creates nothing, while setting 5 creates a value.
void VMessageAd::StoreAttributeNumber(VAttrDefAd& definition, double number)
{
    VSgbDatabase* db = GetDatabase();
    VAttrValAd* value = nullptr;
    if (VAttrValAd* own = db->FindAttributeValue(*GetDbID(), *definition.GetDbID(), NoKey(), NoKey()))
        value = new VAttrValAd(*own);
    else if (number != definition.GetNumberValue())
        value = db->CreateAttributeValue(*this, definition);
    if (!value)
        return;
    // Holds a reference across the hand-over to the attribute; the Release at the end gives up
    // only this function's share.
    value->AddRef();
    value->SetNumberValue(number);
    VSgbAttribute* attribute = FindAttribute(definition);
    SgbAssert(attribute != nullptr, "attr != NULL", "Data\\SigbaseDataAdMessage", 450);
    attribute->SetAttrValAd(value);
    value->Release();
}

// Writes the format twice, to the attribute if it is defined and to the row, with different
// mappings: format 9 becomes 3 in the attribute but stays 9 in the row. The format is not checked
// here; Validate does that.
VValidationResult VMessageAd::SetIdFormat(int format)
{
    if (VAttrDefAd* def = GetDatabase()->FindAttrDef("VFrameFormat", 8, AttrValueType_Enum)) {
        const int number = format == 9 ? 3 : format == 11 ? 0 : format == 12 ? 1 : format;
        StoreAttributeNumber(*def, number);
    }
    mRow.messageFormat.Set(format == 11 ? 0 : format == 12 ? 1 : format, DBSTATUS_S_OK);
    return VValidationResult(0);
}

// In attribute mode a plug-in answer of 0 or more wins, then the attribute named in the profile,
// then 0. Outside it a row without a cycle time also gives 0, so HasCycleTime is needed to tell
// that from a stored 0.
int VMessageAd::GetCycleTime() const
{
    if (!IsAttributeMode())
        return mRow.cycletime.status != DBSTATUS_S_OK ? 0 : mRow.cycletime.value;
    const long asked
        = AskPlugIns(ISigbaseCycleTime::iid, kEventMessageCycleTime, const_cast<VMessageAd&>(*this));
    if (asked >= 0)
        return static_cast<int>(asked);
    VAttrDefAd* def = GetDatabase()->FindAttrDef(GetSgbProfile().GetAttrMsgCycleTime(), 8, -1);
    if (!def)
        return 0;
    return static_cast<int>(AttributeNumberOf(*this, *def));
}

bool VMessageAd::HasCycleTime() const
{
    return IsAttributeMode() || mRow.cycletime.status == DBSTATUS_S_OK;
}

std::string VMessageAd::GetAttributeCycleTimeText() const
{
    VSgbDatabase* database = GetDatabase();
    VAttrDefAd* def = database ? database->FindAttrDef(GetSgbProfile().GetAttrMsgCycleTime(), 8, -1) : nullptr;
    if (!def
        || (def->GetValueType() != AttrValueType_Integer && def->GetValueType() != AttrValueType_Hex
            && def->GetValueType() != AttrValueType_Float))
        return std::string();
    // Without a value of its own the message shows the default, so a default of 100 appears as
    // "100*" and an own value of 100 as "100".
    const bool inherited = database->FindAttributeValue(*GetDbID(), *def->GetDbID(), NoKey(), NoKey()) == nullptr;
    const long long number = static_cast<long long>(AttributeNumberOf(*this, *def));
    return std::to_string(number) + (inherited ? "*" : "");
}

bool VMessageAd::HasTxType() const
{
    return IsAttributeMode() || mRow.transmissionType.status == DBSTATUS_S_OK;
}

std::string VMessageAd::GetKeptTransmissionText() const
{
    return HasTxType() ? GetTransmissionText() : GetSendTypeText(0);
}

// The source tells the caller which set of texts the number belongs to, since row, plug-in and
// attribute values are turned into text differently by GetTransmissionText.
int VMessageAd::GetTxType(int* source) const
{
    if (!IsAttributeMode()) {
        if (source)
            *source = 0;
        return mRow.transmissionType.status != DBSTATUS_S_OK ? 0 : mRow.transmissionType.value;
    }
    if (source)
        *source = 1;
    const long asked = AskPlugIns(ISigbaseTxType::iid, kEventMessageTxType, const_cast<VMessageAd&>(*this));
    // 255 means that no plug-in supplied a type. Source was set to 1 in advance and is corrected
    // to 2 from here on, even if the attribute turns out to be missing and the result is 0.
    if (asked != 255)
        return static_cast<int>(asked);
    if (source)
        *source = 2;
    VAttrDefAd* def = GetDatabase()->FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 8, AttrValueType_Enum);
    if (!def)
        return 0;
    return static_cast<int>(static_cast<unsigned>(AttributeNumberOf(*this, *def)));
}

std::string VMessageAd::GetTxMethodText() const
{
    if (!IsAttributeMode())
        return std::string();
    return AskPlugInsText(IZurividIdgTxMethod::iid, kEventMessageTxMethod, const_cast<VMessageAd&>(*this));
}

// A method text from a plug-in takes precedence over the type. Otherwise the source reported by
// GetTxType selects the text table.
std::string VMessageAd::GetTransmissionText() const
{
    std::string method = GetTxMethodText();
    if (!method.empty())
        return method;
    int source = 0;
    const int type = GetTxType(&source);
    if (source == 0)
        return GetSendTypeText(type);
    if (source == 1)
        return GetTxTypeText(type);
    VAttrDefAd* def = GetDatabase()->FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 8, -1);
    // The attribute's number is an index into the enumeration, so it is bounds-checked: with three
    // entries, 0 to 2 give a name and 3 falls through to the text for type 0.
    if (def && def->GetValueType() == AttrValueType_Enum && type >= 0
        && static_cast<std::size_t>(type) < def->GetEnumValueList().size())
        return def->GetEnumValue(static_cast<unsigned>(type));
    return GetTxTypeText(0);
}

int VMessageAd::GetPriority() const
{
    const int format = GetIdFormat();
    const char* name = format == 3 ? "J1939PGPrio" : format == 8 ? "Prio" : nullptr;
    if (!name)
        return 0;
    // The definition may be of integer or hexadecimal type, and the integer one is preferred if
    // both are found. SetPriority searches in the same order, so both use the same definition.
    VAttrDefAd* def = GetDatabase()->FindAttrDef(name, 8, AttrValueType_Integer);
    if (!def)
        def = GetDatabase()->FindAttrDef(name, 8, AttrValueType_Hex);
    if (!def)
        return 0;
    return static_cast<int>(AttributeNumberOf(*this, *def));
}

VValidationResult VMessageAd::SetPriority(const int& priority)
{
    // A negative priority is passed on as 8, just above the valid range, because the conversion to
    // unsigned would otherwise turn it into a huge number.
    VValidationResult entry = ValidateJ1939Priority(static_cast<unsigned long>(priority < 0 ? 8 : priority));
    if (entry.Code() >= 120)
        return entry;
    const int format = GetIdFormat();
    const char* name = format == 3 ? "J1939PGPrio" : format == 8 ? "Prio" : nullptr;
    // The valid result is returned although nothing is stored, so success does not prove that the
    // message has a priority attribute.
    if (!name)
        return entry;
    VAttrDefAd* def = GetDatabase()->FindAttrDef(name, 8, AttrValueType_Integer);
    if (!def)
        def = GetDatabase()->FindAttrDef(name, 8, AttrValueType_Hex);
    if (def)
        StoreAttributeNumber(*def, priority);
    return entry;
}

std::string VMessageAd::GetCompareKey() const
{
    if (GetCompareMessages() == 1)
        return GetName();
    return FormatIdValue(static_cast<std::uint32_t>(GetCanId()), GetNumberFormat());
}

// Compares keys rather than addresses, so a copy of the signal object finds the same mapping.
VMessageSignalAd* VMessageAd::FindMessageSignal(const VDataAdRoot& signal) const
{
    for (VMessageSignalAd* ms : mMessageSignals)
        if (*ms->GetSignalAd().GetDbID() == *signal.GetDbID())
            return ms;
    return nullptr;
}

bool VMessageAd::IsFdFrame() const
{
    const int format = GetIdFormat();
    if (format == 14 || format == 15)
        return true;
    // Format 9 alone does not tell the frame type; the attribute does, and a missing definition
    // counts as no FD frame.
    return format == 9 && MessageAttributeNumber("J1939PgAppearanceOnBus", 0) == 2;
}

bool VMessageAd::IsDiagnostic() const
{
    for (const char* name : { "DiagRequest", "DiagResponse", "DiagPG" })
        if (MessageAttributeNumber(name, 0) > 0)
            return true;
    return false;
}

bool VMessageAd::IsNetworkInitialization() const
{
    return MessageAttributeNumber("NetworkInitializationCommand", 0) > 0;
}

// The range is 256 identifiers starting at the network's base address: a base of 1536 covers 1536
// to 1791. A missing or zero base makes no message match.
bool VMessageAd::IsTpMessage(const VNetworkAd& network) const
{
    VAttrDefAd* def = GetDatabase()->FindAttrDef("TpBaseAddress", 2, -1);
    const double base = def ? AttributeNumberOf(network, *def) : 0;
    return base > 0 && base <= GetCanId() && GetCanId() < base + 256;
}

VDataAdRoot* VMessageAd::GetTransmitterAd(VSgbDatabase& database) const
{
    return database.FindNodeAd(mRow.sender);
}

void VMessageAd::MarkModified(VSgbDatabase& database)
{
    if (VDataAdRoot* transmitter = GetTransmitterAd(database))
        transmitter->MarkModified(database);
}

// The identifier is written in decimal here, independent of the number format GetDisplayName
// follows, and the "x" marks more formats than there. Identifier 291 in format 1 appears as
// "291x".
std::string VMessageAd::GetCaption() const
{
    const std::string marker = IsExtendedFormat(GetIdFormat()) && GetIdFormat() != 5 ? "x" : "";
    const std::string id = std::to_string(GetCanId()) + marker;
    switch (GetCaptionFormat()) {
    case 1:
        return GetName();
    case 2:
        return id;
    case 3:
        return GetName() + " (" + id + ")";
    case 4:
        return id + " [" + GetName() + "]";
    default:
        return std::string();
    }
}

bool VMessageAd::IsNmMessage(const VNetworkAd& network) const
{
    // The default of -1 separates a missing definition from an explicit 0. If the flag is defined,
    // it decides alone and the address range is not consulted.
    const double flag = MessageAttributeNumber("NmMessage", -1);
    if (flag >= 0)
        return flag > 0;
    VAttrDefAd* baseDef = GetDatabase()->FindAttrDef("NmBaseAddress", 2, -1);
    const double base = baseDef ? AttributeNumberOf(network, *baseDef) : -1;
    if (!(base > 0))
        return false;
    VAttrDefAd* countDef = GetDatabase()->FindAttrDef("NmMessageCount", 2, -1);
    // Without a count definition 64 identifiers are assumed: a base of 1024 then covers 1024 to
    // 1087.
    const double count = countDef ? AttributeNumberOf(network, *countDef) : 64;
    return base <= GetCanId() && GetCanId() < base + count;
}

// The first argument is the network's protocol type, whose numbering differs from that of the
// formats: type 3 takes format 4. An undefined format or type, or a type above 11, is accepted
// because there is nothing to compare.
bool VMessageAd::IsFormatCompatible(int type, const std::string& protocolText) const
{
    const int f = GetIdFormat();
    if (f == -1 || type == -1 || type > 11)
        return true;
    switch (type) {
    case 0:
    case 1:
        return f == 0 || f == 1 || f == 3 || f == 8 || f == 9;
    case 2:
        return f == 2;
    case 3:
        return f == 4;
    case 4:
        return f == 5;
    case 5:
        return f == 6;
    case 6:
        return f == 7;
    case 7:
        return f == 10;
    case 8:
        return f == 11 || f == 12;
    case 9:
        return f == 13;
    case 10:
        // Format 9 is accepted under this type only if the network's protocol attribute reads
        // exactly "J1939".
        return f == 0 || f == 1 || f == 14 || f == 15 || (f == 9 && protocolText == "J1939");
    case 11:
        return f == 16;
    default:
        return true;
    }
}

VValidationResult VMessageAd::CheckFrameFormat(VSgbDatabase& database) const
{
    if (!database.ProviderCanSave())
        return VValidationResult(0);
    const std::vector<VNetworkAd*> networks = database.GetNetworkAds();
    // A message's format can be held against one protocol only, so with no network or several of
    // them the check is left out.
    if (networks.size() != 1)
        return VValidationResult(0);
    const int type = networks[0]->GetProtocolType();
    if (IsFormatCompatible(type, networks[0]->GetProtocolTypeAttribute()))
        return VValidationResult(0);
    return VValidationResult(33)
        .AddParam(GetMessageTypeText(GetIdFormat()))
        .AddParam(GetNetworkProtocolText(type));
}

int VMessageAd::CheckByteOrderMix() const
{
    bool motorola = false, other = false;
    for (VMessageSignalAd* ms : mMessageSignals) {
        const VSignalAd& signal = ms->GetSignalAd();
        // A signal of one bit reads the same in either byte order, so it cannot cause a mix.
        if (signal.GetBitsize() <= 1)
            continue;
        (signal.GetByteOrder() == 1 ? motorola : other) = true;
    }
    return motorola && other ? 29 : 0;
}

void VMessageAd::CheckDuplicateSignalNames(VValidationResultSet& result) const
{
    // The map is sorted, so the findings come out in name order, whatever the order of the
    // signals. A name used three times still gives one finding.
    std::map<std::string, int> counts;
    for (VMessageSignalAd* ms : mMessageSignals)
        ++counts[ms->GetSignalAd().GetName()];
    for (const auto& [name, count] : counts)
        if (count > 1)
            result.Add(VValidationResult(67).AddParam(name).AddParam(GetName()));
}

VValidationResult VMessageAd::SetCanId(std::int32_t id, VSgbDatabase& database)
{
    VValidationResult entry = CheckMessageId(id, GetIdFormat(), *GetDbID(), database);
    if (entry.Code() < 120)
        mRow.messageId.Set(id, DBSTATUS_S_OK);
    return entry;
}

VValidationResult VMessageAd::SetDlc(int dlc)
{
    VValidationResult entry = CheckDlc(dlc, GetIdFormat());
    if (entry.Code() < 120)
        mRow.dlc.Set(dlc, DBSTATUS_S_OK);
    return entry;
}

// In attribute mode a valid time is accepted but not written to the row, since GetCycleTime does
// not read it from there.
VValidationResult VMessageAd::SetCycleTime(int cycleTime)
{
    const int code = CheckCycleTime(cycleTime);
    if (code < 120 && !IsAttributeMode())
        mRow.cycletime.Set(cycleTime, DBSTATUS_S_OK);
    return VValidationResult(code);
}

// In attribute mode the argument is ignored and the row takes the type currently in effect. The
// type is not checked here; Validate reports an unsuitable one.
VValidationResult VMessageAd::SetTxType(int txType)
{
    mRow.transmissionType.Set(IsAttributeMode() ? GetTxType() : txType, DBSTATUS_S_OK);
    return VValidationResult(0);
}

VValidationResult VMessageAd::SetTransmitter(const VDataAdRoot* node)
{
    mRow.sender = node ? *node->GetDbID() : NullKey();
    return VValidationResult(0);
}

VValidationResultSet VMessageAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    ValidateChecked(result, database, {});
    return result;
}

// Collects all findings instead of stopping at the first. The skipped set affects only codes 44
// and 45, which callers can leave out; the other checks run regardless.
void VMessageAd::ValidateChecked(
    VValidationResultSet& out, VSgbDatabase& database, const std::set<int>& skipped)
{
    VValidationResultSet result;
    const VMessage& r = mRow;
    for (DBSTATUS status : { r.dbId.status, r.name.status, r.messageId.status, r.messageFormat.status,
             r.dlc.status, r.transmissionType.status, r.cycletime.status, r.sender.status, r.comment.status })
        result.Add(VValidationResult(CheckColumnStatus(status)));
    // The getters are used instead of the raw columns, so the values checked are those in effect
    // under the current protocol kind and attribute mode.
    result.Add(VValidationResult(CheckMessageName(GetName(), true)));
    result.Add(VValidationResult(CheckIdFormat(GetIdFormat())));
    result.Add(CheckMessageId(GetCanId(), GetIdFormat(), *GetDbID(), database));
    result.Add(CheckDlc(GetDlc(), GetIdFormat()));
    result.Add(VValidationResult(CheckCycleTime(GetCycleTime())));
    if (database.HasMessageTxType())
        result.Add(VValidationResult(CheckTxType(GetTxType())));
    // A message without signals is not reported as unreceived.
    if (!skipped.count(44) && !mMessageSignals.empty() && !database.IsMessageReceived(*this))
        result.Add(VValidationResult(44));
    if (!skipped.count(45) && !database.IsMessageTransmitted(*this))
        result.Add(VValidationResult(CheckTransmitterKey(r.sender)));
    result.Add(CheckFrameFormat(database));
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        OutputDebugText(FormatMessageText(
            VResString(33165).str(), { result.Type(), "valRes", "Data\\SigbaseDataAdMessage", 900 }));
    // Replaces whatever the caller's set held before; a caller that gathers results from several
    // objects has to append them itself.
    out = result;
}

} // namespace editor
