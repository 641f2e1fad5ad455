#include "editor/adapters/vehicle_ad.h"

#include "editor/adapters/network_ad.h"
#include "editor/strings/res_string.h"

#include <ostream>

namespace editor {

VVehicleAd::VVehicleAd(VSgbRowsetVehicle* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33187, mRow.dbId);
    CreateBranches();
}

VVehicleAd::VVehicleAd(const VVehicle& row, VSgbRowsetVehicle* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(0);
    if (!(counter.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK && row.dbId.id < counter.id))
        counter = row.dbId;
    CreateBranches();
}

VVehicleAd::VVehicleAd(const VVehicleAd& other)
    : Base(other)
    , VSgbVersionInfoMixin()
{
    CreateBranches();
}

VVehicleAd::~VVehicleAd() noexcept(false)
{
    for (VDataAdRoot* branch : mBranches)
        if (branch)
            branch->Release();
}

void VVehicleAd::CreateBranches()
{
    mBranches[0] = new VVehicleNetworksAd(*this);
    mBranches[1] = new VVehicleGatewaysAd(*this);
    mBranches[2] = new VVehicleControlUnitsAd(*this);
    mBranches[3] = new VVehicleGatewaySignalsAd(*this);
    for (VDataAdRoot* branch : mBranches)
        branch->AddRef();
}

VVehicleAd& VVehicleAd::operator=(const VVehicleAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VVehicleAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAdVehicle", 150);
    return *this;
}

bool VVehicleAd::IsEqual(const VVehicleAd& other) const
{
    if (&other == this)
        return true;
    return mRow == other.mRow
        && const_cast<VVehicleAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VVehicleAd&>(other).GetAttributeList(), false, false, true);
}

void VVehicleAd::LabelVersion(VSgbDatabase& database)
{
    LabelVersionInfo(0, mRow.dbId);
    for (VVehicleControlUnitAd* link : database.GetVehicleControlUnitAds())
        if (link->IsOfVehicle(*this))
            link->GetControlUnitAd().LabelVersion(database);
    for (VVehicleNetworkAd* link : database.GetVehicleNetworkAds())
        if (link->IsOfVehicle(*this))
            link->GetNetworkAd().LabelVersion(database);
}

void VVehicleAd::MarkModified(VSgbDatabase&)
{
    MarkVersionModified(0, mRow.dbId);
}

VValidationResultSet VVehicleAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.dbId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.name.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.comment.status)));
    result.Add(VValidationResult(CheckObjectName(GetName(), false)));
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAdVehicle", 250);
    return result;
}

void VVehicleAd::AppendColumnTexts(std::vector<std::string>& texts, int level) const
{
    texts.push_back(GetName());
    if (level >= 30)
        texts.push_back(GetComment());
}

bool VVehicleAd::WriteVersionReport(
    std::ostream& out, VSgbDatabase& database, bool countPending, bool recurse, const std::string& prefix) const
{
    const int version = GetVersion() + (countPending && IsModified() ? 1 : 0);
    out << prefix << GetName() << ", " << VResString(33420).str() << version << "\r\n";
    if (!recurse)
        return true;
    const std::string inner = prefix + "    ";
    std::vector<VNetworkAd*> networks;
    for (VVehicleNetworkAd* link : database.GetVehicleNetworkAds())
        if (link->IsOfVehicle(*this))
            networks.push_back(&link->GetNetworkAd());
    std::vector<VControlUnitAd*> units;
    for (VVehicleControlUnitAd* link : database.GetVehicleControlUnitAds())
        if (link->IsOfVehicle(*this))
            units.push_back(&link->GetControlUnitAd());
    if (!networks.empty()) {
        out << inner << VResString(33236).str() << "\r\n";
        for (VNetworkAd* network : networks)
            network->WriteVersionReport(out, database, true, recurse, inner);
    }
    if (!units.empty()) {
        out << inner << VResString(33237).str() << "\r\n";
        for (VControlUnitAd* unit : units)
            unit->WriteVersionReport(out, database, true, recurse, inner);
    }
    return true;
}

VVehicleNetworkAd::VVehicleNetworkAd(
    VSgbRowsetVehicleNetwork* rowset, VVehicleAd& vehicle, VNetworkAd& network, VSgbDatabase& database)
    : Base(rowset, vehicle, network, database)
{
    CreateBranches();
}

VVehicleNetworkAd::VVehicleNetworkAd(const VVehicleNetwork& row, VVehicleAd& vehicle, VNetworkAd& network,
    VSgbRowsetVehicleNetwork* rowset, VSgbDatabase& database)
    : Base(row, vehicle, network, rowset, database)
{
    CreateBranches();
}

VVehicleNetworkAd::VVehicleNetworkAd(const VVehicleNetworkAd& other)
    : Base(other)
{
    CreateBranches();
}

VVehicleNetworkAd::~VVehicleNetworkAd() noexcept(false)
{
    mTxMessages->Release();
    mSignals->Release();
}

void VVehicleNetworkAd::CreateBranches()
{
    mTxMessages = new VVehicleNetworkTxMessagesAd(*this);
    mTxMessages->AddRef();
    mSignals = new VVehicleNetworkSignalsAd(*this);
    mSignals->AddRef();
}

VNetworkAd& VVehicleNetworkAd::GetNetworkAd() const
{
    return static_cast<VNetworkAd&>(*mSecond);
}

void VVehicleNetworkAd::AppendColumnTexts(std::vector<std::string>& texts) const
{
    texts.push_back(GetNetworkAd().GetName());
    texts.push_back(GetVehicleAd().GetName());
}

VVehicleControlUnitAd::VVehicleControlUnitAd(
    VSgbRowsetVehicleControlUnit* rowset, VVehicleAd& vehicle, VControlUnitAd& unit, VSgbDatabase& database)
    : VTwoKeyRelAd(rowset, vehicle, unit, database)
{
}

VVehicleControlUnitAd::VVehicleControlUnitAd(const VVehicleControlUnit& row, VVehicleAd& vehicle,
    VControlUnitAd& unit, VSgbRowsetVehicleControlUnit* rowset, VSgbDatabase& database)
    : VTwoKeyRelAd(row, vehicle, unit, rowset, database)
{
}

void VVehicleControlUnitAd::AppendColumnTexts(std::vector<std::string>& texts) const
{
    texts.push_back(GetControlUnitAd().GetName());
    texts.push_back(GetVehicleAd().GetName());
}

} // namespace editor
