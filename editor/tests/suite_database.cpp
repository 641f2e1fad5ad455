#include "editor/tests/suite_database.h"

#include "editor/data/data_ad_templates.h"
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
    if (AssignRowOf<VAttrValAd>(lhs, rhs, setPrimaryKeys) || AssignRow(lhs, rhs, setPrimaryKeys))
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
    ResetNewKeyCounters();
    return database->Open(path);
}

std::string WriteScratchDbc(const std::string& text, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, text);
    return path.string();
}

} // namespace editor::testing
