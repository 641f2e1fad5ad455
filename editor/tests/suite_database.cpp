#include "editor/tests/suite_database.h"

#include "editor/adapters/plugin_events.h"
#include "editor/data/data_ad_templates.h"
#include "editor/profile/profile.h"
#include "editor/tests/test_provider.h"

#include "testing/testsupport.h"

namespace editor::testing {

using platform::com::FAILED;
using platform::com::S_OK;
using platform::com::SUCCEEDED;

SuiteDatabase::~SuiteDatabase()
{
    Close();
}

HRESULT SuiteDatabase::Open(const std::string& path)
{
    Close();
    HRESULT hr = RegisterSigbaseProvider();
    if (SUCCEEDED(hr))
        hr = mConnection.Open(kSigbaseProgId, path);
    if (FAILED(hr))
        return hr;

    std::vector<VAttrDef> defs;
    std::vector<VAttrVal> values;
    const auto read = [&](HRESULT step) {
        if (SUCCEEDED(hr))
            hr = step;
    };
    read(ReadRecords<VAttrDef, VAttrDefColumns>(
        mConnection, u"Sgb_Attribute_Definition", columns::AttrDef(), defs));
    read(ReadRecords<VAttrVal, VAttrValColumns>(
        mConnection, u"Sgb_Attribute_Value", columns::AttrVal(), values));
    read(
        ReadRecords<VNetwork, VNetworkColumns>(mConnection, u"Sgb_Network", columns::Network(), networkRows));
    read(
        ReadRecords<VMessage, VMessageColumns>(mConnection, u"Sgb_Message", columns::Message(), messageRows));
    read(ReadRecords<VSignal, VSignalColumns>(mConnection, u"Sgb_Signal", columns::Signal(), signalRows));
    read(ReadRecords<VNode, VNodeColumns>(mConnection, u"Sgb_Node", columns::Node(), nodeRows));
    read(ReadRecords<VMessageSignal>(
        mConnection, u"Sgb_Message_Signal", columns::MessageSignal(), messageSignalRows));
    read(ReadRecords<VMultiplexExt, VMultiplexExtColumns>(
        mConnection, u"Sgb_Multiplexing_Ext", columns::MultiplexExt(), multiplexExtRows));
    read(ReadRecords<VNodeTxMsg>(
        mConnection, u"Sgb_Node_TxMessage", columns::NodeTxMessage(), nodeTxMessageRows));
    read(ReadRecords<VNodeRxSignal>(
        mConnection, u"Sgb_Node_RxSignal", columns::NodeRxSignal(), nodeRxSignalRows));
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    for (const VAttrDef& row : defs) {
        auto* def = new VAttrDefAd(row, nullptr, *this);
        attrDefs.Append(*def);
    }
    for (const VAttrVal& row : values) {
        VAttrDefAd* def = nullptr;
        for (VAttrDefAd* candidate : attrDefs)
            if (candidate->GetDbID()->id == row.attributeDefinition.id)
                def = candidate;
        if (!def)
            continue;
        auto* value = new VAttrValAd(row, *def, nullptr, *this);
        attrValues.Append(*value);
    }

    // The adapters; after each network the global protocol values follow it.
    for (const VNetwork& row : networkRows) {
        auto* network = new VNetworkAd(row, nullptr, *this);
        networks.Append(*network);
        SetGlobalProtocolKind(network->GetProtocol());
        if (ProviderCanSave())
            SetGlobalProtocolType(network->GetProtocolType());
    }
    for (const VMessage& row : messageRows)
        messages.Append(*new VMessageAd(row, nullptr, *this));
    for (const VSignal& row : signalRows)
        signals.Append(*new VSignalAd(row, nullptr, *this));
    auto byKey = [](const auto& list, const VSgbKey& key) {
        for (auto* ad : list)
            if (ad->GetDbID()->id == key.id)
                return ad;
        return decltype(*list.begin())(nullptr);
    };
    for (const VMessageSignal& row : messageSignalRows) {
        VMessageAd* message = byKey(messages, row.message);
        VSignalAd* signal = byKey(signals, row.signal);
        if (!message || !signal)
            continue;
        auto* ms = new VMessageSignalAd(row, *message, *signal, nullptr, *this);
        messageSignals.Append(*ms);
        message->AddMessageSignal(ms);
        signal->AddMessageSignal(ms);
    }
    for (const VMultiplexExt& row : multiplexExtRows) {
        VMessageSignalAd* multiplexed = nullptr;
        VMessageSignalAd* multiplexor = nullptr;
        for (VMessageSignalAd* ms : messageSignals) {
            if (ms->GetDbID()->id != row.message.id)
                continue;
            if (ms->GetOptID1()->id == row.signal.id)
                multiplexed = ms;
            if (ms->GetOptID1()->id == row.multiplexorSignal.id)
                multiplexor = ms;
        }
        if (multiplexed && multiplexor) {
            auto* ext = new VMultiplexExtAd(row, *multiplexed, *multiplexor, nullptr, *this);
            multiplexExts.Append(*ext);
            mLargeValues = mLargeValues || ext->HasLargeValues();
        }
    }
    mLinksStale = true;

    RegisterTestTablesProvider();
    hr = mExtra.Open(CLSID_TestTables, path);
    if (SUCCEEDED(hr))
        hr = ReadRecords<VVehicle, VNamedColumns>(mExtra, u"Sgb_Vehicle", columns::Vehicle(), vehicleRows);
    if (SUCCEEDED(hr))
        hr = ReadAdapters();
    if (FAILED(hr))
        Close();
    return hr;
}

void SuiteDatabase::Close()
{
    for (VMessageSignalAd* ms : messageSignals) {
        ms->ClearMultiplexLinks();
        ms->GetMessageAd().RemoveMessageSignal(ms);
        ms->GetSignalAd().RemoveMessageSignal(ms);
    }
    multiplexExts.Clear();
    messageSignals.Clear();
    signals.Clear();
    messages.Clear();
    networks.Clear();
    nodeTxMessageRows.clear();
    nodeRxSignalRows.clear();
    linkedValueTables.clear();
    mLargeValues = false;
    attrValues.Clear();
    attrDefs.Clear();
    networkRows.clear();
    messageRows.clear();
    signalRows.clear();
    nodeRows.clear();
    messageSignalRows.clear();
    multiplexExtRows.clear();
    vehicleRows.clear();
    mFiles.clear();
    mExtra.Close();
    mConnection.Close();
}

VAttrDefAd* SuiteDatabase::FindAttrDef(const std::string& name) const
{
    for (VAttrDefAd* def : attrDefs)
        if (def->GetName() == name)
            return def;
    return nullptr;
}

std::vector<VAttrDefAd*> SuiteDatabase::CollectAttrDefsOfObjectType(int objectType) const
{
    std::vector<VAttrDefAd*> out;
    for (VAttrDefAd* def : attrDefs)
        if (def->GetAttrObjectType() == objectType)
            out.push_back(def);
    return out;
}

VAttrValAd* SuiteDatabase::FindAttributeValue(
    const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey& optId1, const VSgbKey& optId2) const
{
    for (VAttrValAd* value : attrValues) {
        const VAttrVal& row = value->GetRow();
        if (row.objectId.id == object.id && row.attributeDefinition.id == attrDef.id
            && (row.optObjectId1.status != DBSTATUS_S_OK || row.optObjectId1.id == optId1.id)
            && (row.optObjectId2.status != DBSTATUS_S_OK || row.optObjectId2.id == optId2.id))
            return value;
    }
    return nullptr;
}

VValidationResult SuiteDatabase::AssignDataAdImp(
    VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    ++assignments;
    if (AssignRowOf<VAttrValAd>(lhs, rhs, setPrimaryKeys) || AssignRowOf<VNetworkAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMessageAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VSignalAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMessageSignalAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMultiplexExtAd>(lhs, rhs, setPrimaryKeys) || AssignRow(lhs, rhs, setPrimaryKeys))
        return VValidationResult(0);
    return VValidationResult(120);
}

VValidationResultSet SuiteDatabase::AssignAttrDefImp(
    VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    ++assignments;
    auto* target = dynamic_cast<VAttrDefAd*>(&lhs);
    const auto* source = dynamic_cast<const VAttrDefAd*>(&rhs);
    if (!target || !source)
        return VValidationResultSet(VValidationResult(120));
    const VSgbKey key = *target->GetDbID();
    *target = *source;
    if (!setPrimaryKeys)
        target->SetKey(key.id, key.status);
    return {};
}

VAttrDefAd* SuiteDatabase::FindAttrDef(const std::string& name, int objectType, int valueType) const
{
    for (VAttrDefAd* def : attrDefs)
        if (def->GetName() == name && def->GetAttrObjectType() == objectType
            && (valueType < 0 || def->GetValueType() == valueType))
            return def;
    return nullptr;
}

VAttrValAd* SuiteDatabase::CreateAttributeValue(VDataAdRoot& object, VAttrDefAd& definition)
{
    auto* value = new VAttrValAd(object, definition, definition.GetNumberValue(), "", nullptr, *this);
    attrValues.Append(*value);
    return value;
}

std::vector<VNetworkAd*> SuiteDatabase::GetNetworkAds() const
{
    return { networks.begin(), networks.end() };
}

std::vector<VMessageAd*> SuiteDatabase::GetMessageAds() const
{
    return { messages.begin(), messages.end() };
}

std::vector<VMessageAd*> SuiteDatabase::GetNetworkTxMessages(const VNetworkAd&) const
{
    // A DBC file has one network: every node transmits on it.
    std::vector<VMessageAd*> out;
    for (const VNodeTxMsg& row : nodeTxMessageRows)
        for (VMessageAd* message : messages)
            if (message->GetDbID()->id == row.second.id)
                out.push_back(message);
    return out;
}

bool SuiteDatabase::HasMessageTxType() const
{
    return IsAttributeMode() && FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 8, AttrValueType_Enum);
}

bool SuiteDatabase::IsMessageReceived(const VMessageAd& message) const
{
    for (const VNodeRxSignal& row : nodeRxSignalRows)
        if (row.message.id == message.GetDbID()->id)
            return true;
    return false;
}

bool SuiteDatabase::IsMessageTransmitted(const VMessageAd& message) const
{
    for (const VNodeTxMsg& row : nodeTxMessageRows)
        if (row.second.id == message.GetDbID()->id)
            return true;
    return false;
}

bool SuiteDatabase::IsMessageSignalReceived(const VMessageSignalAd& ms) const
{
    for (const VNodeRxSignal& row : nodeRxSignalRows)
        if (row.message.id == ms.GetDbID()->id && row.signal.id == ms.GetOptID1()->id)
            return true;
    return false;
}

bool SuiteDatabase::GetLinkedValueTable(const VSignalAd& signal, std::vector<long long>& rawValues) const
{
    const auto it = linkedValueTables.find(signal.GetDbID()->id);
    if (it == linkedValueTables.end())
        return false;
    rawValues = it->second;
    return true;
}

void SuiteDatabase::LinkMultiplexExt()
{
    if (!mLinksStale)
        return;
    mLinksStale = false;
    for (VMessageSignalAd* ms : messageSignals)
        ms->ClearMultiplexLinks();
    for (VMultiplexExtAd* ext : multiplexExts) {
        ext->GetMultiplexedSignalAd().SetMultiplexExtAd(ext);
        ext->GetMultiplexorAd().AddMultiplexorExtAd(ext);
    }
}

VNetworkAd* SuiteDatabase::FindNetwork(const std::string& name) const
{
    for (VNetworkAd* ad : networks)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VMessageAd* SuiteDatabase::FindMessage(const std::string& name) const
{
    for (VMessageAd* ad : messages)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VSignalAd* SuiteDatabase::FindSignal(const std::string& name) const
{
    for (VSignalAd* ad : signals)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VMessageSignalAd* SuiteDatabase::FindMessageSignal(
    const std::string& message, const std::string& signal) const
{
    for (VMessageSignalAd* ms : messageSignals)
        if (ms->GetMessageAd().GetName() == message && ms->GetSignalAd().GetName() == signal)
            return ms;
    return nullptr;
}

std::string SuiteDatabase::ReadAttributeFile(const VAttrValAd& value)
{
    const auto it = mFiles.find(&value);
    return it == mFiles.end() ? std::string() : it->second;
}

void SuiteDatabase::WriteAttributeFile(const VAttrValAd& value, const std::string& bytes)
{
    mFiles[&value] = bytes;
}

HRESULT SuiteDocument::Open(const std::string& path)
{
    const HRESULT hr = database->Open(path);
    ResetNewKeyCounters();
    return hr;
}

std::string WriteScratchDbc(const std::string& text, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, text);
    return path.string();
}

} // namespace editor::testing
