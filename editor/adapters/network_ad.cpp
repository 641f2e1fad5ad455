/*
 * Derives a network's protocol type and kind from its row and attributes, checks and stores
 * changes, and passes the result on to the editor context, where the process-wide protocol values
 * live. In attribute mode the bus-type attribute takes precedence over the row's protocol column,
 * so reads go through GetProtocolType rather than the column. The kind is a finer value: most
 * types map to it by a fixed table, but types 0 and 1 need further attributes. Baud rate checks
 * depend on the type in effect, so a new type has to be set before its rate.
 */
#include "editor/adapters/network_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/globals/code_texts.h"
#include "editor/globals/editor_context.h"
#include "editor/profile/profile.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include <cmath>
#include <cstdint>
#include <ostream>

namespace editor {

int GetGlobalProtocolType()
{
    return GetEditorContext().GetCurrentProtocol();
}

void SetGlobalProtocolType(int type)
{
    GetEditorContext().SetCurrentProtocol(type);
}

int GetGlobalProtocolKind()
{
    return GetEditorContext().GetDefaultMessageType();
}

void SetGlobalProtocolKind(int kind)
{
    GetEditorContext().SetDefaultMessageType(kind);
}

namespace {

/// The kind of a protocol type 2..11; -1 for the others.
int KindOfType(int type, const std::string& protocolText)
{
    switch (type) {
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    case 6:
        return 7;
    case 7:
        return 10;
    case 8:
        return 11;
    case 9:
        return 13;
    case 10:
        // Type 10 is the one entry that needs the attribute text to settle its kind.
        return protocolText == "J1939" ? 9 : 0;
    case 11:
        return 16;
    default:
        return -1;
    }
}

} // namespace

void SetGlobalProtocolKindFromType(int type, const std::string& protocolText)
{
    if (type >= 2 && type <= 11) {
        SetGlobalProtocolKind(KindOfType(type, protocolText));
    } else if (type == 0 || type == 1) {
        const int kind = GetGlobalProtocolKind();
        // For types 0 and 1, GetProtocol can find the kinds 3, 8 and 9 only from attributes, which
        // are not at hand here. Such a kind is kept; another one, say 4 left by type 3, is reset
        // to 0.
        if (kind != 3 && kind != 8 && kind != 9)
            SetGlobalProtocolKind(0);
    }
}

double AttributeNumberOf(const VDataAdRoot& object, const VAttrDefAd& definition)
{
    // An own value is preferred even when it equals the default; the definition is used only if
    // the object has none.
    if (const VAttrValAd* value = object.GetDatabase()->FindAttributeValue(
            *object.GetDbID(), *definition.GetDbID(), NoKey(), NoKey()))
        return value->GetNumberValue();
    return definition.GetNumberValue();
}

std::string AttributeTextOf(const VDataAdRoot& object, const VAttrDefAd& definition)
{
    if (const VAttrValAd* value = object.GetDatabase()->FindAttributeValue(
            *object.GetDbID(), *definition.GetDbID(), NoKey(), NoKey()))
        return value->GetRow().stringValue.status == DBSTATUS_S_ISNULL ? std::string()
                                                                       : value->GetValueText();
    return definition.GetDefaultValueText(false);
}

VNetworkAd::VNetworkAd(VSgbRowsetNetwork* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33177, mRow.dbId);
    CreateChildBranches();
}

VNetworkAd::VNetworkAd(const VNetwork& row, VSgbRowsetNetwork* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(2);
    // Keeps the key counter from falling behind loaded rows. With both keys valid, a counter at 4
    // and a row with id 7 give 7, while id 3 leaves it at 4.
    if (counter.status != DBSTATUS_S_OK || row.dbId.status != DBSTATUS_S_OK || row.dbId.id > counter.id)
        counter = row.dbId;
    CreateChildBranches();
}

VNetworkAd::VNetworkAd(const VNetworkAd& other)
    : Base(other)
{
    // The branches are built on their network, so sharing the other object's branches would leave
    // the copy with ones that refer to the wrong network.
    CreateChildBranches();
}

VNetworkAd::~VNetworkAd() noexcept(false)
{
    for (VDataAdRoot* branch : { mTxSignals, mTxMessages, mNodeGroups })
        if (branch)
            branch->Release();
}

// Must run once per object, from a constructor: a second call would overwrite the pointers and
// lose the references that the destructor releases.
void VNetworkAd::CreateChildBranches()
{
    mNodeGroups = new VNetworkNodeGroupsAd(*this);
    mNodeGroups->AddRef();
    mTxMessages = new VNetworkTxMessagesAd(*this);
    mTxMessages->AddRef();
    mTxSignals = new VNetworkTxSignalsAd(*this);
    mTxSignals->AddRef();
}

VAttrDefAd* VNetworkAd::NetworkDef(const std::string& name, int valueType) const
{
    VSgbDatabase* db = GetDatabase();
    SgbAssert(db != nullptr, "database != 0", "Data\\SigbaseDataAd", 1510);
    return db->FindAttrDef(name, 2, valueType);
}

int VNetworkAd::GetProtocolType() const
{
    SgbAssert(GetDatabase() != nullptr, "db != 0", "Data\\SigbaseDataAd", 1490);
    // Without a bus-type definition the row's protocol column is used even in attribute mode.
    if (IsAttributeMode()) {
        if (VAttrDefAd* bus = NetworkDef(GetSgbProfile().GetAttrBusType(), AttrValueType_String))
            return GetNetworkProtocolFromText(AttributeTextOf(*this, *bus));
    }
    return mRow.protocol.value;
}

std::string VNetworkAd::GetProtocolTypeAttribute() const
{
    VAttrDefAd* def = NetworkDef("ProtocolType", AttrValueType_String);
    if (!def)
        return std::string();
    return AttributeTextOf(*this, *def);
}

// Types other than 0 and 1 are settled by the table, with 0 for a type it lacks, such as -1. For 0
// and 1 the attributes are tried in a fixed order and the first match wins: a nonzero "J1939PGN"
// gives 3 even if "ProtocolType" says "J1939", which alone would give 9.
int VNetworkAd::GetProtocol() const
{
    const int type = GetProtocolType();
    if (type != 0 && type != 1) {
        const int kind = KindOfType(type, type == 10 ? GetProtocolTypeAttribute() : std::string());
        return kind < 0 ? 0 : kind;
    }
    if (VAttrDefAd* def = NetworkDef("J1939PGN", AttrValueType_Integer);
        def && AttributeNumberOf(*this, *def) != 0)
        return 3;
    if (VAttrDefAd* def = NetworkDef("ProtocolType", AttrValueType_String)) {
        const std::string text = AttributeTextOf(*this, *def);
        if (text == "J1939" || text == "NMEA2000" || text == "GBT27930" || text == "ISO11783")
            return 9;
    }
    if (VAttrDefAd* def = NetworkDef("IsNMEA", AttrValueType_Integer);
        def && AttributeNumberOf(*this, *def) != 0)
        return 3;
    if (VAttrDefAd* def = NetworkDef("UseQbParameterIDs", AttrValueType_Integer);
        def && AttributeNumberOf(*this, *def) != 0)
        return 8;
    return 0;
}

VValidationResult VNetworkAd::SetBaudrate(int rate)
{
    // The rate is judged against the current type. SetProtocolType does not look at the stored
    // rate again; that happens in ValidateChecked, if the database lets the protocol be edited.
    const int code = CheckBaudrate(static_cast<unsigned>(rate), GetProtocolType());
    if (code == 0)
        mRow.baudrate.Set(rate, DBSTATUS_S_OK);
    return VValidationResult(code);
}

VValidationResult VNetworkAd::SetProtocolType(int type)
{
    const int code = CheckProtocol(type);
    if (code != 0)
        return VValidationResult(code);
    const std::string text = GetNetworkProtocolText(type);
    // Attribute mode stores the type as text and GetProtocolType reads it back, so the text must
    // lead to the same type again.
    SgbAssert(GetNetworkProtocolFromText(text) == type, "prot == protocol", "Data\\SigbaseDataAd", 1620);
    if (IsAttributeMode()) {
        VSgbDatabase* db = GetDatabase();
        SgbAssert(db != nullptr, "db != 0", "Data\\SigbaseDataAd", 1625);
        if (VAttrDefAd* bus = NetworkDef(GetSgbProfile().GetAttrBusType(), AttrValueType_String)) {
            VAttrValAd* own = db->FindAttributeValue(*GetDbID(), *bus->GetDbID(), NoKey(), NoKey());
            VAttrValAd* value = nullptr;
            // An existing value is copied and the changed copy handed to the attribute, leaving
            // the found object untouched. Without one, a value is created only if the default
            // names another type; otherwise the default already gives the right answer.
            if (own)
                value = new VAttrValAd(*own);
            else if (GetNetworkProtocolFromText(bus->GetDefaultValueText(false)) != type)
                value = db->CreateAttributeValue(*this, *bus);
            if (value) {
                // The local reference keeps the value alive across the calls below and is given
                // back once the attribute has received it.
                value->AddRef();
                value->SetStringValue(text);
                VSgbAttribute* attribute = FindAttribute(*bus);
                SgbAssert(attribute != nullptr, "attr != NULL", "Data\\SigbaseDataAd", 1650);
                attribute->SetAttrValAd(value);
                value->Release();
            }
        }
    }
    // The column is written in attribute mode too, so it agrees with the attribute and can serve
    // when the definition is absent.
    mRow.protocol.Set(type, DBSTATUS_S_OK);
    // The attribute text matters for type 10 only. Type 3 sets the global kind to 4; type -1
    // leaves the kind alone, although the global type below still becomes -1.
    SetGlobalProtocolKindFromType(type, GetProtocolTypeAttribute());
    SetGlobalProtocolType(type);
    return VValidationResult(0);
}

VValidationResultSet VNetworkAd::SetName(const std::string& name)
{
    const int code = CheckObjectName(name, false);
    // A code from 1 to 119 is reported but the name is still stored; from 120 on the old name
    // stays.
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(VValidationResult(code));
}

bool VNetworkAd::IsEqual(const VNetworkAd& other) const
{
    if (&other == this)
        return true;
    // Compares the columns first and turns to the attribute lists only when they all match.
    if (!(mRow.dbId == other.mRow.dbId && mRow.name == other.mRow.name && mRow.protocol == other.mRow.protocol
            && mRow.baudrate == other.mRow.baudrate && mRow.comment == other.mRow.comment))
        return false;
    return const_cast<VNetworkAd*>(this)->GetAttributeList().IsEqual(
        const_cast<VNetworkAd&>(other).GetAttributeList());
}

VNetworkAd& VNetworkAd::operator=(const VNetworkAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VNetworkAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 1700);
    // Comes after the row and the attributes are in place, because GetProtocol reads both.
    SetGlobalProtocolKind(GetProtocol());
    return *this;
}

void VNetworkAd::MarkModified(VSgbDatabase& database)
{
    MarkVersionModified(2, mRow.dbId);
    // A network can be linked to several vehicles, and each linked one is marked, since a change
    // in the network is also a change in them.
    for (VVehicleNetworkAd* link : database.GetVehicleNetworkAds())
        if (link->IsOfNetwork(*this))
            link->GetVehicleAd().MarkModified(database);
}

void VNetworkAd::LabelVersion(VSgbDatabase&)
{
    LabelVersionInfo(2, mRow.dbId);
}

bool VNetworkAd::WriteVersionReport(
    std::ostream& out, VSgbDatabase&, bool countPending, bool, const std::string& prefix) const
{
    // A modified network at version 4 is reported as 5 when pending changes count, and as 4
    // otherwise. The stored version is not changed.
    const int version = GetVersion() + (countPending && IsModified() ? 1 : 0);
    out << prefix << GetName() << ", " << VResString(33420).str() << version << "\r\n";
    return true;
}

VValidationResultSet VNetworkAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    ValidateChecked(result, database, {});
    return result;
}

void VNetworkAd::ValidateChecked(
    VValidationResultSet& out, VSgbDatabase& database, const std::set<int>& skipped)
{
    // Findings are gathered in a local set that replaces the caller's at the end, so anything
    // already in out is lost.
    VValidationResultSet result;
    for (DBSTATUS status : { mRow.dbId.status, mRow.name.status, mRow.protocol.status, mRow.baudrate.status,
             mRow.comment.status })
        result.Add(VValidationResult(CheckColumnStatus(status)));
    result.Add(VValidationResult(CheckObjectName(GetName(), false)));
    if (database.IsProtocolEditable()) {
        result.Add(VValidationResult(CheckProtocol(GetProtocolType())));
        result.Add(VValidationResult(CheckBaudrate(static_cast<unsigned>(GetBaudrate()), GetProtocolType())));
    }
    // Code 48 needs all three conditions: the provider cannot save, the caller has not skipped the
    // code, and the network belongs to no vehicle.
    if (!database.ProviderCanSave() && !skipped.count(48) && !database.IsNetworkInVehicle(*this))
        result.Add(VValidationResult(48));

    // Network management: the NM identifier range and the messages' NmMessage flags.
    if (VAttrDefAd* base = database.FindAttrDef("NmBaseAddress", 2, -1)) {
        // The base address alone is not enough: a missing count definition gives 36 and a missing
        // message flag definition gives 225. The messages are checked only when all three
        // definitions exist.
        VAttrDefAd* count = database.FindAttrDef("NmMessageCount", 2, -1);
        VAttrDefAd* flagDef = database.FindAttrDef("NmMessage", 8, -1);
        if (!count) {
            result.Add(VValidationResult(36));
        } else if (!flagDef) {
            result.Add(VValidationResult(225));
        } else {
            const auto first = static_cast<std::int32_t>(AttributeNumberOf(*this, *base));
            const auto size = static_cast<std::int32_t>(AttributeNumberOf(*this, *count));
            for (VMessageAd* message : database.GetNetworkTxMessages(*this)) {
                const std::int32_t id = message->GetCanId();
                const double flag = AttributeNumberOf(*message, *flagDef);
                // The range excludes its end: base 1024 and count 64 cover the ids 1024 to 1087,
                // and 1088 is outside. The sum is formed in 64 bits so that a large base and count
                // cannot overflow.
                const bool inside = first <= id && static_cast<std::int64_t>(id) < std::int64_t(first) + size;
                // Flag and range must agree in both directions: 226 reports an id inside the range
                // without the flag, 227 a flagged message outside it.
                if (inside && flag < 1)
                    result.Add(VValidationResult(226).AddParam(id).AddParam(message->GetName()));
                else if (!inside && flag > 0)
                    result.Add(VValidationResult(227).AddParam(id).AddParam(message->GetName()));
            }
        }
    }
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        OutputDebugText(FormatMessageText(
            VResString(33165).str(), { result.Type(), "valRes", "Data\\SigbaseDataAd", 1800 }));
    out = result;
}

} // namespace editor
