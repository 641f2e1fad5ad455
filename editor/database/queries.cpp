// The open database's answers about protocols, names, attributes, value tables and usage: walks over
// the adapter lists in list order.
#include "editor/data/database.h"
#include "editor/database/internal/first_of.h"
#include "editor/database/internal/key_groups.h"
#include "editor/database/internal/pending_receptions.h"
#include "editor/database/internal/source_name.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/comparators.h"
#include "editor/database/session.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <strings.h>

namespace editor {

using namespace platform::oledb;

namespace {


bool EqualsNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

/// The stored value's text of the object's attribute of the definition; false when it has none.
bool StoredValueText(VDataAdRoot& object, const VAttrDefAd* definition, std::string& text)
{
    if (!definition)
        return false;
    VSgbAttribute* attribute = object.FindAttribute(*definition);
    if (!attribute || !attribute->GetAttrValAd())
        return false;
    text = attribute->GetAttrValAd()->GetValueText();
    return true;
}

/// A value row of a table without the further key columns leaves them unread (null): such a row
/// belongs to a plain object and matches whatever further keys the caller names.
bool OptionalIdMatches(const VSgbKey& column, const VSgbKey& given)
{
    return column.status != DBSTATUS_S_OK || column.id == given.id;
}
bool OptionalKeyMatches(const VSgbKey& column, const VSgbKey& given)
{
    return column.status != DBSTATUS_S_OK || column == given;
}

using detail::FirstOf;

} // namespace

// Bus type and protocol mode.

template <typename Pred> bool VSgbDatabase::AnyNetwork(Pred&& pred) const
{
    for (VNetworkAd* network : CopyNetworkList()) {
        SgbAssert(network != nullptr, "*iter", kDatabaseSource, __LINE__);
        if (pred(*network))
            return true;
    }
    return false;
}

bool VSgbDatabase::IsDataSourceReadOnly() const
{
    return mSigbaseSession->IsDataSourceReadOnly();
}

bool VSgbDatabase::HasJ1939Network() const
{
    return AnyNetwork([](const VNetworkAd& n) { return n.GetProtocol() == 9 || n.GetProtocol() == 3; });
}

bool VSgbDatabase::HasJ1939ProtocolTypeNetwork() const
{
    return AnyNetwork([](const VNetworkAd& n) { return n.GetProtocol() == 9; });
}

bool VSgbDatabase::HasEthernetNetwork() const
{
    return AnyNetwork([](const VNetworkAd& n) { return n.GetProtocol() == 10; });
}

bool VSgbDatabase::HasAfdxNetwork() const
{
    return AnyNetwork([](const VNetworkAd& n) { return n.GetProtocol() == 13; });
}

bool VSgbDatabase::HasArinc429Network() const
{
    if (!ProviderCanSave())
        return false;
    return AnyNetwork([](const VNetworkAd& n) { return n.GetProtocol() == 16; });
}

bool VSgbDatabase::IsJ1708() const
{
    const VAttrDefAd* busType = FindAttrDef("BusType");
    return AnyNetwork([busType](VNetworkAd& n) {
        std::string text;
        return n.GetProtocol() == 11 || (StoredValueText(n, busType, text) && EqualsNoCase(text, "J1708"));
    });
}

bool VSgbDatabase::GetJ1708Kind(bool& proprietary) const
{
    proprietary = false;
    bool result = false;
    const std::vector<VNetworkAd*> networks = CopyNetworkList();
    const VAttrDefAd* busType = FindAttrDef("BusType");
    const VAttrDefAd* format = FindAttrDef("J1587ProprietaryFormat");
    for (VNetworkAd* network : networks) {
        SgbAssert(network != nullptr, "*iter", kDatabaseSource, __LINE__);
        std::string text;
        if (network->GetProtocol() == 11)
            result = true;
        if (StoredValueText(*network, busType, text) && EqualsNoCase(text, "J1708"))
            result = true;
        if (StoredValueText(*network, format, text) && EqualsNoCase(text, "Vellin")) {
            proprietary = true;
            if (result)
                break;
        }
    }
    return result;
}

bool VSgbDatabase::HasProtocolType(const std::string& text) const
{
    const VAttrDefAd* definition = FindAttrDefByNameAndType(2, "ProtocolType", AttrValueType_String);
    if (!definition)
        return false;
    return AnyNetwork([&](VNetworkAd& n) {
        VSgbAttribute* attribute = n.FindAttribute(*definition);
        return attribute && attribute->GetValueText(false) == text;
    });
}

bool VSgbDatabase::IsMultiplexExtEnabled() const
{
    const VAttrDefAd* definition = FindAttrDef("MultiplexExtEnabled");
    VNetworkAd* network = GetFirstNetwork();
    if (!definition || !network)
        return false;
    VSgbAttribute* attribute = network->FindAttribute(*definition);
    return attribute && EqualsNoCase(attribute->GetValueText(false), "yes");
}

bool VSgbDatabase::UsesMultiplexExtTable() const
{
    return !ProviderCanSave() && mSigbaseSession->HasMultiplexExtTable();
}

bool VSgbDatabase::HasMultiplexedSignalGroup() const
{
    for (VMessageSignalGroupAd* link : *mMessageSignalGroups)
        if (link->GetSignalGroupAd().GetGroupType() == VSignalGroupAd::Multiplexor)
            return true;
    return false;
}

bool VSgbDatabase::IsExtMultiplexing() const
{
    const bool hasData = ProviderCanSave() ? mHasExtMultiplexingData : !mMultiplexExtensions->empty();
    if (hasData)
        return true;
    if (ProviderCanSave() && GetEnableExtMultiplexing())
        return mSpecialProtocol;
    return GetEnableExtMultiplexingZOD() && CanStoreExtMultiplexing();
}

void VSgbDatabase::SetSpecialProtocolFlag()
{
    mSpecialProtocol = false;
    if (!ProviderCanSave()) {
        mSpecialProtocol = UsesMultiplexExtTable();
        return;
    }
    mSpecialProtocol = HasJ1939Network() || HasEthernetNetwork() || IsCanOpenProtocol()
        || IsCanOpenSafetyProtocol() || IsAerospaceProtocol() || HasAfdxNetwork() || HasArinc429Network()
        || IsMultiplexExtEnabled();
}

// Names, captions and identifiers.

VAttrDefAd* VSgbDatabase::FindAttrDef(const std::string& name) const
{
    return FirstOf(*mAttrDefs, [&](const VAttrDefAd& d) { return d.GetName() == name; });
}

VAttrDefAd* VSgbDatabase::FindAttrDef(const std::string& name, int objectType, int valueType) const
{
    return FirstOf(*mAttrDefs, [&](const VAttrDefAd& d) {
        return d.GetName() == name && d.GetAttrObjectType() == objectType
            && (valueType < 0 || d.GetValueType() == valueType);
    });
}

VAttrValAd* VSgbDatabase::CreateAttributeValue(VDataAdRoot& object, VAttrDefAd& definition)
{
    const bool relationTable = object.IsRelation() || definition.GetValueType() == AttrValueType_File;
    if (!mSigbaseSession || (relationTable && !HasAttrRelValTable()))
        return nullptr;
    return new VAttrValAd(object, definition, definition.GetNumberValue(), definition.GetDefaultString(),
        &GetAttrValRowset(object, definition), *this);
}

VControlUnitAd* VSgbDatabase::FindControlUnit(const std::string& name) const
{
    return FirstOf(*mControlUnits, [&](const VControlUnitAd& a) { return a.GetName() == name; });
}

VEnvVarAd* VSgbDatabase::FindEnvVar(const std::string& name) const
{
    return FirstOf(*mEnvVars, [&](const VEnvVarAd& a) { return a.GetName() == name; });
}

VMessageAd* VSgbDatabase::FindMessage(const std::string& name) const
{
    return FirstOf(*mMessages, [&](const VMessageAd& a) { return a.GetName() == name; });
}

VNetworkAd* VSgbDatabase::FindNetwork(const std::string& name) const
{
    return FirstOf(*mNetworks, [&](const VNetworkAd& a) { return a.GetName() == name; });
}

VNodeAd* VSgbDatabase::FindNode(const std::string& name) const
{
    return FirstOf(*mNodes, [&](const VNodeAd& a) { return a.GetName() == name; });
}

VNodeGroupAd* VSgbDatabase::FindNodeGroup(const std::string& name) const
{
    return FirstOf(*mNodeGroups, [&](const VNodeGroupAd& a) { return a.GetName() == name; });
}

VNodeAd* VSgbDatabase::FindNodeByCaption(const std::string& caption) const
{
    return FirstOf(*mNodes, [&](const VNodeAd& a) { return a.GetDisplayName() == caption; });
}

VSignalAd* VSgbDatabase::FindSignal(const std::string& name) const
{
    return FirstOf(*mSignals, [&](const VSignalAd& a) { return a.GetName() == name; });
}

VSignalAd* VSgbDatabase::FindSignalByCaption(const std::string& caption) const
{
    return FirstOf(*mSignals, [&](const VSignalAd& a) { return GetSignalCaption(a) == caption; });
}

VSignalGroupAd* VSgbDatabase::FindSignalGroup(const std::string& name) const
{
    return FirstOf(*mSignalGroups, [&](const VSignalGroupAd& a) { return a.GetName() == name; });
}

VVehicleAd* VSgbDatabase::FindVehicle(const std::string& name) const
{
    return FirstOf(*mVehicles, [&](const VVehicleAd& a) { return a.GetName() == name; });
}

VVehicleAd* VSgbDatabase::FindVehicleByCaption(const std::string& caption) const
{
    return FirstOf(*mVehicles, [&](const VVehicleAd& a) { return a.GetDisplayName() == caption; });
}

VValueTableAd* VSgbDatabase::FindValueTableByName(const std::string& name) const
{
    return FirstOf(*mValueTables, [&](const VValueTableAd& a) { return a.GetName() == name; });
}

VMessageAd* VSgbDatabase::FindMessageById(std::int32_t id) const
{
    return FirstOf(*mMessages, [id](const VMessageAd& a) { return a.GetCanId() == id; });
}

std::string VSgbDatabase::GetSignalCaption(const VSignalAd& signal) const
{
    const std::string& name = GetSgbProfile().GetAttrSigLongName();
    if (VAttrDefAd* definition
        = name.empty() ? nullptr : FindAttrDefByNameAndType(10, name, AttrValueType_String))
        if (VAttrValAd* value = FindAttrValueOfDef(*signal.GetDbID(), *definition, NoKey(), NoKey()))
            if (!value->GetValueText().empty())
                return value->GetValueText();
    return signal.GetName();
}

void VSgbDatabase::CollectControlUnitNames(std::set<std::string>& names) const
{
    for (VControlUnitAd* unit : *mControlUnits)
        names.insert(unit->GetName());
}

void VSgbDatabase::CollectNodeNames(std::set<std::string>& names) const
{
    for (VNodeAd* node : *mNodes)
        names.insert(node->GetName());
}

void VSgbDatabase::CollectMessageNames(std::set<std::string>& names) const
{
    for (VMessageAd* message : *mMessages)
        names.insert(message->GetCompareKey());
}

namespace {

template <typename Ad>
void FillNames(const VSgbDataAdList<Ad>& from, std::vector<std::string>* list, int line)
{
    SgbAssert(list != nullptr, "m_pList", kDatabaseSource, line);
    list->clear();
    for (Ad* ad : from) {
        SgbAssert(ad != nullptr, "pDataAd", kDatabaseSource, line);
        list->push_back(ad->GetName());
    }
}

} // namespace

void VSgbDatabase::FillMessageNameList(std::vector<std::string>* list) const
{
    FillNames(*mMessages, list, __LINE__);
}

void VSgbDatabase::FillNodeNameList(std::vector<std::string>* list) const
{
    FillNames(*mNodes, list, __LINE__);
}

void VSgbDatabase::FillSignalNameList(std::vector<std::string>* list) const
{
    SgbAssert(list != nullptr, "m_pList", kDatabaseSource, __LINE__);
    for (VSignalAd* signal : *mSignals) {
        SgbAssert(signal != nullptr, "pDataAd", kDatabaseSource, __LINE__);
        list->push_back(signal->GetName());
    }
}

std::string VSgbDatabase::GetFilePath() const
{
    platform::com::Variant value;
    HRESULT hr = consumer::GetDataSourceProperty(
        mDataSource.get(), DBPROPSET_DATASOURCE, DBPROP_CURRENTCATALOG, value);
    if (FAILED(hr) || value.v.vt == platform::com::VT_EMPTY) {
        value = platform::com::Variant();
        hr = consumer::GetDataSourceProperty(
            mDataSource.get(), DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, value);
    }
    if (FAILED(hr) || value.v.vt == platform::com::VT_EMPTY)
        return std::string();
    SgbAssert(value.v.vt == platform::com::VT_BSTR, "dataSourceFile.vt == VT_BSTR", kDatabaseSource, __LINE__);
    std::string path = platform::com::Utf8FromUtf16(platform::com::bstrView(value.v.bstrVal));
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension) {
        // The extension of the provider that serves the file: its ProgID decides.
        platform::com::ComPtr<IPersist> persist;
        platform::com::CLSID clsid {};
        if (mDataSource && SUCCEEDED(mDataSource->QueryInterface(IPersist::iid, persist.putVoid()))
            && SUCCEEDED(persist->GetClassID(&clsid))) {
            for (const char* extension : { ".dbc", ".zod", ".xml", ".dbf" }) {
                platform::com::CLSID registered {};
                const int type = DataSourceTypeOfExtension(extension);
                if (SUCCEEDED(platform::com::CLSIDFromProgID(DataSourceProgId(type), &registered))
                    && registered == clsid) {
                    path += extension;
                    break;
                }
            }
        }
    }
    return path;
}

void VSgbDatabase::WriteDatabaseInfo(std::ostream& out) const
{
    VResString text(33345);
    text.Arg(GetName()).Arg(GetFilePath());
    out << text.str();
}

VNetworkAd* VSgbDatabase::GetFirstNetwork() const
{
    return mNetworks->front();
}

VSignalAd* VSgbDatabase::FindInSignalCounterparts(std::int32_t id) const
{
    const auto found = mSignalCounterparts.find(id);
    return found == mSignalCounterparts.end() ? nullptr : found->second;
}

VValueTableAd* VSgbDatabase::FindInValueTableCounterparts(std::int32_t id) const
{
    const auto found = mValueTableCounterparts.find(id);
    return found == mValueTableCounterparts.end() ? nullptr : found->second;
}

VSignalAd* VSgbDatabase::FindSignalCounterpart(const VDataAdRoot& signal) const
{
    return FindInSignalCounterparts(signal.GetDbID()->id);
}

// Attribute definitions and values.

VAttrDefAd* VSgbDatabase::FindAttrDefsByName(int objectType, const std::string& name) const
{
    if (name.empty())
        return nullptr;
    return FirstOf(*mAttrDefs,
        [&](const VAttrDefAd& d) { return d.GetAttrObjectType() == objectType && d.GetName() == name; });
}

VAttrDefAd* VSgbDatabase::FindAttrDefByNameAndType(
    int objectType, const std::string& name, int valueType) const
{
    VAttrDefAd* found = FindAttrDefsByName(objectType, name);
    return found && found->GetValueType() == valueType ? found : nullptr;
}

std::vector<VAttrDefAd*>& VSgbDatabase::CollectAttrDefsOfObjectType(
    int objectType, std::vector<VAttrDefAd*>& list) const
{
    for (VAttrDefAd* def : *mAttrDefs)
        if (def->GetAttrObjectType() == objectType)
            list.push_back(def);
    return list;
}

std::vector<VAttrDefAd*>& VSgbDatabase::CollectAttrDefsBySimilarName(
    const std::string& pattern, std::vector<VAttrDefAd*>& list) const
{
    const ComparatorSimilarNameEq comparator(pattern);
    for (VAttrDefAd* def : *mAttrDefs)
        if (comparator.Matches(*def))
            list.push_back(def);
    return list;
}

std::vector<VAttrValAd*>& VSgbDatabase::CollectAttrValuesOfDef(
    const VSgbKey& definition, std::vector<VAttrValAd*>& list) const
{
    VAttrDefAd* def = FindAttrDefByKey(definition);
    if (!def)
        return list;
    for (VAttrValAd* value : def->GetValues())
        if (value->GetRow().attributeDefinition == definition)
            list.push_back(value);
    return list;
}

VAttrValAd* VSgbDatabase::FindAttrValue(
    const VSgbKey& object, const VSgbKey& definition, const VSgbKey& key3, const VSgbKey& key4) const
{
    VAttrDefAd* def = FindAttrDefByKey(definition);
    if (!def)
        return nullptr;
    for (VAttrValAd* value : def->GetValues()) {
        const VAttrVal& row = value->GetRow();
        if (row.objectId.id == object.id && row.attributeDefinition.id == definition.id
            && OptionalIdMatches(row.optObjectId1, key3) && OptionalIdMatches(row.optObjectId2, key4))
            return value;
    }
    return nullptr;
}

VAttrValAd* VSgbDatabase::FindAttrValueOfDef(
    const VSgbKey& object, const VAttrDefAd& definition, const VSgbKey& key3, const VSgbKey& key4) const
{
    for (VAttrValAd* value : definition.GetValues()) {
        const VAttrVal& row = value->GetRow();
        if (row.objectId == object && OptionalKeyMatches(row.optObjectId1, key3)
            && OptionalKeyMatches(row.optObjectId2, key4))
            return value;
    }
    return nullptr;
}

bool VSgbDatabase::GetAttrNumberValue(int objectType, const VSgbKey& object, const std::string& name,
    double& number, const VSgbKey& key3, const VSgbKey& key4) const
{
    VAttrDefAd* def = FirstOf(*mAttrDefs,
        [&](const VAttrDefAd& d) { return d.GetAttrObjectType() == objectType && d.GetName() == name; });
    if (!def)
        return false;
    switch (def->GetValueType()) {
    case AttrValueType_Integer:
    case AttrValueType_Float:
    case AttrValueType_Enum:
    case AttrValueType_Hex: {
        const VAttrValAd* value = FindAttrValue(object, *def->GetDbID(), key3, key4);
        number = value ? value->GetNumberValue() : def->GetNumberValue();
        return true;
    }
    default:
        return false;
    }
}

bool VSgbDatabase::FindAttrValueByName(int objectType, const VSgbKey& object, const std::string& name,
    int valueType, VAttrValAd*& value, const VSgbKey& key3, const VSgbKey& key4) const
{
    value = nullptr;
    VAttrDefAd* def = FirstOf(*mAttrDefs,
        [&](const VAttrDefAd& d) { return d.GetAttrObjectType() == objectType && d.GetName() == name; });
    if (!def || def->GetValueType() != valueType)
        return false;
    value = FindAttrValue(object, *def->GetDbID(), key3, key4);
    return value != nullptr;
}

std::vector<VAttrValAd*>& VSgbDatabase::CollectAttrValuesOfObject(int objectType, const VSgbKey& object,
    std::vector<VAttrValAd*>& values, std::vector<VAttrDefAd*>& unset, const VSgbKey& key3,
    const VSgbKey& key4) const
{
    for (VAttrDefAd* def : *mAttrDefs) {
        if (def->GetAttrObjectType() != objectType)
            continue;
        if (VAttrValAd* value = FindAttrValueOfDef(object, *def, key3, key4))
            values.push_back(value);
        else
            unset.push_back(def);
    }
    return values;
}

const std::string& VSgbDatabase::GetMessageLongNameAttrName()
{
    static const std::string name = "MessageLongName";
    return name;
}

const std::string& VSgbDatabase::GetNodeLongNameAttrName()
{
    static const std::string name = "NodeLongName";
    return name;
}

const std::string& VSgbDatabase::GetSignalLongNameAttrName()
{
    static const std::string name = "SignalLongName";
    return name;
}

// Special attribute definitions.

namespace {

bool IsLongNameAttribute(const VSgbAttribute* attribute, int objectType, const std::string& name)
{
    if (!attribute)
        return false;
    const VAttrDefAd* def = attribute->GetAttrDefAd();
    SgbAssert(def != nullptr, "pAttrDef", kDatabaseSource, __LINE__);
    return def->GetAttrObjectType() == objectType && def->GetValueType() == AttrValueType_String
        && def->GetName() == name;
}

int LongNameDefState(const VAttrDefAd* def, int objectType)
{
    if (!def)
        return 0;
    return def->GetAttrObjectType() == objectType && def->GetValueType() == AttrValueType_String ? 2 : 1;
}

} // namespace

bool VSgbDatabase::IsMessageLongNameAttribute(const VSgbAttribute* attribute) const
{
    return IsLongNameAttribute(attribute, 8, GetMessageLongNameAttrName());
}

bool VSgbDatabase::IsNodeLongNameAttribute(const VSgbAttribute* attribute) const
{
    return IsLongNameAttribute(attribute, 6, GetNodeLongNameAttrName());
}

bool VSgbDatabase::IsSignalLongNameAttribute(const VSgbAttribute* attribute) const
{
    return IsLongNameAttribute(attribute, 10, GetSignalLongNameAttrName());
}

int VSgbDatabase::GetMessageLongNameDefState() const
{
    return LongNameDefState(FindAttrDef(GetMessageLongNameAttrName()), 8);
}

int VSgbDatabase::GetNodeLongNameDefState() const
{
    return LongNameDefState(FindAttrDef(GetNodeLongNameAttrName()), 6);
}

int VSgbDatabase::GetSignalLongNameDefState() const
{
    return LongNameDefState(FindAttrDef(GetSignalLongNameAttrName()), 10);
}

VAttrDefAd* VSgbDatabase::GetJ1939PgAppearanceAttrDef()
{
    if (!(mLookupDone & 0x40)) {
        mJ1939PgAppearanceDef = nullptr;
        VAttrDefAd* def = FindAttrDefsByName(8, "J1939PgAppearanceOnBus");
        if (def && def->GetValueType() == AttrValueType_Enum)
            mJ1939PgAppearanceDef = def;
        mLookupDone |= 0x40;
    }
    return mJ1939PgAppearanceDef;
}

VAttrDefAd* VSgbDatabase::GetSigLongNameAttrDef()
{
    if (!(mLookupDone & 0x20)) {
        VAttrDefAd* def = FindAttrDefsByName(10, GetSgbProfile().GetAttrSigLongName());
        if (def && def->GetValueType() == AttrValueType_String) {
            mLookupFound |= 0x20;
            mSigLongNameDef = def;
        }
        mLookupDone |= 0x20;
    }
    return (mLookupFound & 0x20) ? mSigLongNameDef : nullptr;
}

VSgbRowsetAttrVal& VSgbDatabase::GetAttrValRowset(const VDataAdRoot& object, const VAttrDefAd& definition)
{
    if (object.IsRelation() || definition.GetValueType() == AttrValueType_File)
        return mSigbaseSession->GetRowsetAttrRelVal();
    return mSigbaseSession->GetRowsetAttrVal();
}

namespace {

/// The cached property test of bit b: looks once while the profile takes properties from attributes.
template <typename Find> bool CachedLookup(unsigned& done, unsigned& found, unsigned bit, Find&& find, bool looks)
{
    if (done & bit)
        return (found & bit) != 0;
    if (looks && find())
        found |= bit;
    done |= bit;
    return (found & bit) != 0;
}

} // namespace

bool VSgbDatabase::HasCycleTimeAttribute()
{
    return CachedLookup(mLookupDone, mLookupFound, 0x01, [this] {
        const std::string& name = GetSgbProfile().GetAttrMsgCycleTime();
        return FindAttrDefByNameAndType(8, name, AttrValueType_Integer)
            || FindAttrDefByNameAndType(8, name, AttrValueType_Hex);
    }, GetSgbProfile().IsPropsFromUserAttrs());
}

bool VSgbDatabase::HasSendTypeAttribute()
{
    return CachedLookup(mLookupDone, mLookupFound, 0x02, [this] {
        return FindAttrDefByNameAndType(8, GetSgbProfile().GetAttrMsgSendType(), AttrValueType_Enum)
            != nullptr;
    }, GetSgbProfile().IsPropsFromUserAttrs());
}

bool VSgbDatabase::HasBusTypeAttribute()
{
    return CachedLookup(mLookupDone, mLookupFound, 0x08, [this] {
        const VAttrDefAd* def = FindAttrDef(GetSgbProfile().GetAttrBusType());
        return def && def->GetAttrObjectType() == 2 && def->GetValueType() == AttrValueType_String;
    }, GetSgbProfile().IsPropsFromUserAttrs());
}

bool VSgbDatabase::HasNodeAddressAttribute()
{
    return CachedLookup(mLookupDone, mLookupFound, 0x10, [this] {
        const std::string& name = GetSgbProfile().GetAttrNodeAddress();
        return FindAttrDefByNameAndType(6, name, AttrValueType_Hex)
            || FindAttrDefByNameAndType(6, name, AttrValueType_Integer);
    }, GetSgbProfile().IsPropsFromUserAttrs());
}

namespace {

/// A signal definition of that name with a number kind (integer, float, hexadecimal); null when none.
VAttrDefAd* StartValueDefinition(const VSgbDatabase& database)
{
    VAttrDefAd* def = database.FindAttrDef(GetSgbProfile().GetAttrSigInitialStartValue(), 10, -1);
    const bool number = def
        && (def->GetValueType() == AttrValueType_Integer || def->GetValueType() == AttrValueType_Float
            || def->GetValueType() == AttrValueType_Hex);
    return number ? def : nullptr;
}

} // namespace

bool VSgbDatabase::HasStartValueAttribute()
{
    return CachedLookup(
        mLookupDone, mLookupFound, 0x04, [this] { return StartValueDefinition(*this) != nullptr; },
        KeepsInitialValueInAttribute());
}

bool VSgbDatabase::KeepsInitialValueInAttribute()
{
    return GetSgbProfile().IsPropsFromUserAttrs()
        || (mSigbaseSession && !IsWritable(mSigbaseSession->GetRowsetSignal(), 6));
}

VAttrDefAd* VSgbDatabase::InitialValueAttrDef()
{
    return HasStartValueAttribute() ? StartValueDefinition(*this) : nullptr;
}

bool VSgbDatabase::IsControlUnitInVehicle(const VDataAdRoot& controlUnit) const
{
    for (VVehicleControlUnitAd* link : *mVehicleControlUnits)
        if (*link->GetControlUnitKey() == *controlUnit.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsNetworkInVehicle(const VNetworkAd& network) const
{
    for (VVehicleNetworkAd* link : *mVehicleNetworks)
        if (*link->GetNetworkKey() == *network.GetDbID())
            return true;
    return false;
}

// Value tables.

namespace {

bool IsLinkOf(const VObjectValueTableAd& link, const VDataAdRoot& object)
{
    return *link.GetObjectKey() == *object.GetDbID() && link.GetLinkedObjectType() == object.GetObjectType();
}

} // namespace

VObjectValueTableAd* VSgbDatabase::FindObjectValueTable(
    const VDataAdRoot& object, const VDataAdRoot& valueTable) const
{
    return FirstOf(*mObjectValueTables, [&](const VObjectValueTableAd& link) {
        return IsLinkOf(link, object) && link.IsOfValueTable(valueTable);
    });
}

std::vector<VObjectValueTableAd*>& VSgbDatabase::CollectObjectValueTablesOf(
    const VDataAdRoot& object, std::vector<VObjectValueTableAd*>& list) const
{
    for (VObjectValueTableAd* link : *mObjectValueTables)
        if (IsLinkOf(*link, object))
            list.push_back(link);
    return list;
}

std::vector<VObjectValueTableAd*>& VSgbDatabase::CollectObjectValueTablesOfValueTable(
    const VDataAdRoot& valueTable, std::vector<VObjectValueTableAd*>& list) const
{
    for (VObjectValueTableAd* link : *mObjectValueTables)
        if (link->IsOfValueTable(valueTable))
            list.push_back(link);
    return list;
}

namespace {

[[noreturn]] void ReportBrokenKey(const std::string& table, const std::string& referenced, DB_ID id, int line)
{
    VResString text(33253);
    text.Arg(table).Arg(referenced).Arg(std::to_string(id)).Arg(kDatabaseSource).Arg(std::to_string(line));
    platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    AssertFailed("0", kDatabaseSource, line);
}

} // namespace

std::vector<VEnvVarAd*>& VSgbDatabase::CollectEnvVarsOfValueTable(
    const VDataAdRoot& valueTable, std::vector<VEnvVarAd*>& list) const
{
    for (VObjectValueTableAd* link : *mObjectValueTables) {
        if (link->GetLinkedObjectType() != 20 || !link->IsOfValueTable(valueTable))
            continue;
        VEnvVarAd* variable = FindEnvVarByKey(*link->GetObjectKey());
        if (!variable)
            ReportBrokenKey(mSigbaseSession->GetRowsetObjectValueTable().GetTableName(),
                mSigbaseSession->GetRowsetEnvVar().GetTableName(), link->GetObjectKey()->id, __LINE__);
        list.push_back(variable);
    }
    return list;
}

VValueTableAd* VSgbDatabase::FindValueTableOfObject(const VDataAdRoot& object) const
{
    const VSgbKey& key = *object.GetDbID();
    const lookup::TypedKey typed { key.id, key.status, object.GetObjectType() };
    const auto* group = mLookups->valueTableLinksByObject.Find(*mObjectValueTables, mRowWrites, typed,
        [](const VObjectValueTableAd& link) {
            const VSgbKey& of = *link.GetObjectKey();
            return lookup::TypedKey { of.id, of.status, link.GetLinkedObjectType() };
        });
    if (group)
        return group->empty() ? nullptr : FindValueTable(*group->front()->GetValueTableKey());
    for (VObjectValueTableAd* link : *mObjectValueTables)
        if (IsLinkOf(*link, object))
            return FindValueTable(*link->GetValueTableKey());
    return nullptr;
}

std::vector<VValueTableAd*>& VSgbDatabase::CollectValueTablesLinkedTo(
    std::int32_t linkedType, const VDataAdRoot& object, std::vector<VValueTableAd*>& list) const
{
    for (VObjectValueTableAd* link : *mObjectValueTables) {
        if (link->GetLinkedObjectType() != linkedType || *link->GetObjectKey() != *object.GetDbID())
            continue;
        VValueTableAd* table = FindValueTable(*link->GetValueTableKey());
        if (!table)
            ReportBrokenKey(mSigbaseSession->GetRowsetObjectValueTable().GetTableName(),
                mSigbaseSession->GetRowsetValueTable().GetTableName(), link->GetValueTableKey()->id,
                __LINE__);
        list.push_back(table);
    }
    return list;
}

std::vector<VValueTableAd*>& VSgbDatabase::CollectValueTablesOfKind(
    const VDataAdRoot& signal, std::vector<VValueTableAd*>& list) const
{
    return CollectValueTablesLinkedTo(10, signal, list);
}

std::vector<VValueTableAd*>& VSgbDatabase::CollectValueTablesOfEnvVar(
    const VDataAdRoot& envVar, std::vector<VValueTableAd*>& list) const
{
    return CollectValueTablesLinkedTo(20, envVar, list);
}

std::vector<VSignalAd*>& VSgbDatabase::CollectSignalsOfValueTable(
    const VDataAdRoot& valueTable, std::vector<VSignalAd*>& list) const
{
    for (VObjectValueTableAd* link : *mObjectValueTables) {
        if (link->GetLinkedObjectType() != 10 || !link->IsOfValueTable(valueTable))
            continue;
        VSignalAd* signal = FindSignalByKey(*link->GetObjectKey());
        if (!signal)
            ReportBrokenKey(mSigbaseSession->GetRowsetObjectValueTable().GetTableName(),
                mSigbaseSession->GetRowsetSignal().GetTableName(), link->GetObjectKey()->id, __LINE__);
        list.push_back(signal);
    }
    return list;
}

VValueDescriptionAd* VSgbDatabase::FindValueDescription(
    const VDataAdRoot& valueTable, std::int32_t value) const
{
    if (const auto* indexed = IndexedValueDescriptions(*this, valueTable.GetDbID()->id)) {
        for (VValueDescriptionAd* d : *indexed)
            if (d->BelongsTo(valueTable) && d->GetValue() == value)
                return d;
        return nullptr;
    }
    return FirstOf(*mValueDescriptions,
        [&](const VValueDescriptionAd& d) { return d.BelongsTo(valueTable) && d.GetValue() == value; });
}

VValueDescriptionAd* VSgbDatabase::FindValueDescriptionByText(
    const VDataAdRoot& valueTable, std::int32_t value, const std::string& text) const
{
    return FirstOf(*mValueDescriptions, [&](const VValueDescriptionAd& d) {
        return d.BelongsTo(valueTable) && d.GetValue() == value && d.GetDescription() == text;
    });
}

std::vector<VValueDescriptionAd*>& VSgbDatabase::CollectMatching(
    const VDataAdRoot& valueTable, std::vector<VValueDescriptionAd*>& list) const
{
    if (const auto* indexed = IndexedValueDescriptions(*this, valueTable.GetDbID()->id)) {
        for (VValueDescriptionAd* d : *indexed)
            if (d->BelongsTo(valueTable))
                list.push_back(d);
        return list;
    }
    for (VValueDescriptionAd* d : *mValueDescriptions)
        if (d->BelongsTo(valueTable))
            list.push_back(d);
    return list;
}

std::vector<VValueDescriptionAd*>& VSgbDatabase::CollectValueDescriptionsSorted(
    const VDataAdRoot& valueTable, std::vector<VValueDescriptionAd*>& list) const
{
    std::vector<VValueDescriptionAd*> own;
    CollectMatching(valueTable, own);
    std::stable_sort(own.begin(), own.end(), [](const VValueDescriptionAd* a, const VValueDescriptionAd* b) {
        return a->GetValue() < b->GetValue();
    });
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

void VSgbDatabase::GetValueTableStringsForListViews(std::vector<std::string>& texts) const
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    texts.push_back(VResString(33336).str());
    std::vector<VValueTableAd*> tables(mValueTables->begin(), mValueTables->end());
    std::stable_sort(tables.begin(), tables.end(),
        [](const VValueTableAd* a, const VValueTableAd* b) { return a->GetName() < b->GetName(); });
    for (VValueTableAd* table : tables)
        texts.push_back(table->GetName());
    char trace[96];
    std::snprintf(trace, sizeof trace, "GetValueTableStringsForListViews consumed: %u ms \n",
        static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now() - start).count()));
    OutputDebugText(trace);
}

std::string VSgbDatabase::GetIdText(std::int32_t id, const std::string& prefix) const
{
    const auto found = mValueTableUsageTexts.find(id);
    return found == mValueTableUsageTexts.end() ? std::string() : prefix + found->second;
}

bool VSgbDatabase::GetLinkedValueTable(const VSignalAd& signal, std::vector<long long>& rawValues) const
{
    VValueTableAd* table = FindValueTableOfObject(signal);
    if (!table)
        return false;
    rawValues.clear();
    for (VValueDescriptionAd* d : *mValueDescriptions)
        if (d->BelongsTo(*table))
            rawValues.push_back(d->GetValue());
    return true;
}

// Usage checks and identifiers.

bool VSgbDatabase::IsNodeInNetwork(const VDataAdRoot& node) const
{
    for (VNetworkNodeAd* link : *mNetworkNodes)
        if (link->GetNodeKey() == *node.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsSignalReceivedByNode(const VSignalAd& signal) const
{
    for (VNodeRxSigAd* link : *mNodeRxSigs)
        if (*link->GetSecondAd()->GetDbID() == *signal.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsSignalTransmittedByNode(const VSignalAd& signal) const
{
    for (VNodeTxSigAd* link : *mNodeTxSigs)
        if (*link->GetSecondAd()->GetDbID() == *signal.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsMessageReceived(const VMessageAd& message) const
{
    for (VMessageSignalAd* ms : message.GetMessageSignals())
        for (VNodeRxSignalAd* rx : ms->GetRxSignals())
            if (rx->GetMessageKey() == *message.GetDbID())
                return true;
    return false;
}

bool VSgbDatabase::IsMessageSignalReceived(const VMessageSignalAd& messageSignal) const
{
    // A list's status pictures ask this of every signal: rows not made into receptions yet answer.
    if (mPendingReceptions)
        return mPendingReceptions->IsReceived(messageSignal);
    return !messageSignal.GetRxSignals().empty();
}

bool VSgbDatabase::IsSignalReceivedInMessage(const VSignalAd& signal) const
{
    for (VMessageSignalAd* ms : signal.GetMessageSignals())
        for (VNodeRxSignalAd* rx : ms->GetRxSignals())
            if (rx->GetSignalKey() == *signal.GetDbID())
                return true;
    return false;
}

bool VSgbDatabase::IsSignalReceivedBy(const VDataAdRoot& node, const VSignalAd& signal) const
{
    for (VMessageSignalAd* ms : signal.GetMessageSignals())
        for (VNodeRxSignalAd* rx : ms->GetRxSignals())
            if (rx->GetSignalKey() == *signal.GetDbID() && rx->GetNodeKey() == *node.GetDbID())
                return true;
    return false;
}

bool VSgbDatabase::FindDuplicateMessageIds(
    const VNetworkAd& network, std::multimap<std::uint32_t, VMessageAd*>& duplicates) const
{
    // The network's messages: those whose transmitter column or a node-transmits-message relation names
    // one of its nodes (directly or through a node group).
    std::vector<VNodeAd*> nodes;
    CollectNetworkNodePartners(network, nodes);
    auto onNetwork = [&nodes](const VSgbKey& key) {
        return std::any_of(
            nodes.begin(), nodes.end(), [&key](const VNodeAd* node) { return *node->GetDbID() == key; });
    };
    std::vector<VMessageAd*> messages;
    for (VMessageAd* message : *mMessages) {
        bool passes = onNetwork(message->GetRow().sender);
        for (auto it = mNodeTxMsgs->begin(); !passes && it != mNodeTxMsgs->end(); ++it)
            passes = (*it)->GetMessageKey() == *message->GetDbID() && onNetwork((*it)->GetNodeKey());
        if (passes)
            messages.push_back(message);
    }
    std::multimap<std::uint32_t, VMessageAd*> all;
    std::set<std::uint32_t> repeated;
    for (VMessageAd* message : messages) {
        const std::uint32_t key = message->GetFullCanId();
        if (all.count(key))
            repeated.insert(key);
        all.emplace(key, message);
    }
    duplicates.clear();
    if (repeated.empty())
        return true;
    for (std::uint32_t key : repeated) {
        const auto range = all.equal_range(key);
        duplicates.insert(range.first, range.second);
    }
    return false;
}

bool VSgbDatabase::HasDuplicateMessageIds() const
{
    std::map<std::uint32_t, const VMessageAd*> seen;
    for (VMessageAd* message : *mMessages) {
        const auto [it, inserted] = seen.emplace(message->GetFullCanId(), message);
        if (!inserted) {
            VValidationResult entry(140);
            entry.AddParam(FormatIdValue(static_cast<std::uint32_t>(message->GetCanId()), GetNumberFormat()));
            entry.AddParam(message->GetName());
            entry.AddParam(it->second->GetName());
            VValidationResultSet(entry).ShowMessage(140);
            return true;
        }
    }
    return false;
}

// The lists the adapters walk.

std::vector<VMessageAd*> VSgbDatabase::GetNetworkTxMessages(const VNetworkAd& network) const
{
    std::vector<VMessageAd*> out;
    std::vector<VNodeTxMsgAd*> relations;
    CollectNodeTxMsgsOfNetwork(network, relations);
    for (VNodeTxMsgAd* relation : relations)
        out.push_back(&relation->GetMessageAd());
    return out;
}

bool VSgbDatabase::IsMessageTransmitted(const VMessageAd& message) const
{
    for (VNodeTxMsgAd* relation : *mNodeTxMsgs)
        if (relation->GetMessageKey() == *message.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsSubsignal(const VSignalAd& signal) const
{
    for (VSignalSubsignalAd* link : *mSignalSubsignals)
        if (*link->GetOptID1() == *signal.GetDbID())
            return true;
    return false;
}

// Column capabilities, assignment memory, message checks.

bool VSgbDatabase::IsWritable(VSgbRowsetBase& rowset, std::size_t column)
{
    if (!rowset.GetRowset() || column > rowset.GetColumnCount())
        return false;
    return rowset.IsColumnWritable(column);
}

bool VSgbDatabase::CanWriteAttrDefColumnIndex()
{
    return IsWritable(mSigbaseSession->GetRowsetAttrDef(), 10);
}

bool VSgbDatabase::CanWriteControlUnitName()
{
    return IsWritable(mSigbaseSession->GetRowsetControlUnit(), 2);
}

bool VSgbDatabase::CanWriteControlUnitComment()
{
    return IsWritable(mSigbaseSession->GetRowsetControlUnit(), 3);
}

bool VSgbDatabase::CanWriteNetworkName()
{
    return IsWritable(mSigbaseSession->GetRowsetNetwork(), 2);
}

bool VSgbDatabase::CanWriteNetworkComment()
{
    return IsWritable(mSigbaseSession->GetRowsetNetwork(), 3);
}

bool VSgbDatabase::CanWriteNetworkBaudrate()
{
    return IsWritable(mSigbaseSession->GetRowsetNetwork(), 5);
}

bool VSgbDatabase::CanWriteNetworkProtocol()
{
    return HasBusTypeAttribute() || IsWritable(mSigbaseSession->GetRowsetNetwork(), 4);
}

bool VSgbDatabase::CanWriteMessageCycleTime()
{
    return HasCycleTimeAttribute() || IsWritable(mSigbaseSession->GetRowsetMessage(), 7);
}

bool VSgbDatabase::CanWriteMessageTxType()
{
    return HasSendTypeAttribute() || IsWritable(mSigbaseSession->GetRowsetMessage(), 6);
}

bool VSgbDatabase::CanWriteNodeAddress()
{
    if (HasNodeAddressAttribute() || KeepsNodeAddressColumn())
        return true;
    // without a column of its own the address lives in its attribute when the database defines it
    const std::string& name = GetSgbProfile().GetAttrNodeAddress();
    return FindAttrDefByNameAndType(6, name, AttrValueType_Hex) || FindAttrDefByNameAndType(6, name, AttrValueType_Integer);
}

bool VSgbDatabase::KeepsNodeAddressColumn()
{
    return mSigbaseSession && IsWritable(mSigbaseSession->GetRowsetNode(), 3);
}

bool VSgbDatabase::CanWriteSignalInitialValue()
{
    // A saving provider keeps it in the start-value attribute, whose definition is made when needed.
    return HasStartValueAttribute() || IsWritable(mSigbaseSession->GetRowsetSignal(), 6)
        || (ProviderCanSave() && KeepsInitialValueInAttribute() && HasAttrDefTable());
}

bool VSgbDatabase::CanWriteValueTableName()
{
    return IsWritable(mSigbaseSession->GetRowsetValueTable(), 2);
}

bool VSgbDatabase::CanWriteValueTableComment()
{
    return IsWritable(mSigbaseSession->GetRowsetValueTable(), 3);
}

void VSgbDatabase::RememberAssignedSignal(VSignalAd* lhs, const VDataAdRoot* rhs)
{
    // The first assignment of a source key wins.
    if (lhs && rhs)
        mSignalCounterparts.emplace(rhs->GetDbID()->id, lhs);
}

void VSgbDatabase::RememberAssignedValueTable(VValueTableAd* lhs, const VDataAdRoot* rhs)
{
    if (lhs && rhs)
        mValueTableCounterparts.emplace(rhs->GetDbID()->id, lhs);
}

bool VSgbDatabase::HasAttrValues(const VSgbKey& definition) const
{
    VAttrDefAd* def = FindAttrDefByKey(definition);
    if (!def)
        return false;
    for (VAttrValAd* value : def->GetValues())
        if (value->GetRow().attributeDefinition == definition)
            return true;
    return false;
}

VValidationResultSet& VSgbDatabase::CheckMessages(VValidationResultSet& result, const VSgbDatabase& database,
    const std::function<bool(const VMessageAd&)>& filter) const
{
    VValidationResultSet found;
    if (!ProviderCanSave()) {
        result = VValidationResultSet(VValidationResult(0));
        return result;
    }
    std::vector<VMessageAd*> messages;
    for (VMessageAd* message : database.GetMessageAds())
        if (!filter || filter(*message))
            messages.push_back(message);
    if (messages.empty()) {
        result = VValidationResultSet(VValidationResult(0));
        return result;
    }
    SgbAssert(mSigbaseSession->GetRowsetMessage().GetRowset() != nullptr, "messageSet", kDatabaseSource, __LINE__);
    std::vector<std::pair<std::int32_t, VMessageAd*>> recorded;
    std::set<std::int32_t> repeated;
    for (VMessageAd* message : messages) {
        const auto key = static_cast<std::int32_t>(message->GetFullCanId());
        for (const auto& entry : recorded)
            if (entry.first == key)
                repeated.insert(key);
        recorded.emplace_back(key, message);
        int multiplexorGroups = 0;
        for (VMessageSignalGroupAd* link : database.GetMessageSignalGroupAds())
            if (link->IsParent(*message)
                && link->GetSignalGroupAd().GetGroupType() == VSignalGroupAd::Multiplexor)
                ++multiplexorGroups;
        if (multiplexorGroups > 1) {
            VValidationResult entry(66);
            entry.AddParam(message->GetName());
            found.Add(entry);
        }
    }
    for (std::int32_t key : repeated)
        for (const auto& entry : recorded)
            if (entry.first == key) {
                VValidationResult duplicate(139);
                duplicate.AddParam(
                    FormatIdValue(static_cast<std::uint32_t>(entry.second->GetCanId()), GetNumberFormat()));
                duplicate.AddParam(entry.second->GetName());
                found.Add(duplicate);
            }
    result = found;
    return result;
}

} // namespace editor
