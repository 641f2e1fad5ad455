// Vehicles and their links to networks and control units; a change of a link marks the vehicle for
// version management, and labelling a vehicle labels what it holds.
#pragma once

#include "editor/adapters/relation_ad.h"
#include "editor/adapters/version_info.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetVehicle;
class VSgbRowsetVehicleNetwork;
class VSgbRowsetVehicleControlUnit;

class VVehicleAd : public VDataAdEntityImp<VVehicle, VSgbRowsetVehicle, 0>, public VSgbVersionInfoMixin
{
    using Base = VDataAdEntityImp<VVehicle, VSgbRowsetVehicle, 0>;

public:
    /// A new vehicle: "New_Vehicle_<n>" with the next key.
    VVehicleAd(VSgbRowsetVehicle* rowset, VSgbDatabase& database);
    VVehicleAd(const VVehicle& row, VSgbRowsetVehicle* rowset, VSgbDatabase& database);
    /// Copies row and rowset; fresh version information and branches.
    VVehicleAd(const VVehicleAd& other);
    ~VVehicleAd() noexcept(false) override;

    VVehicleAd& operator=(const VVehicleAd& other);
    bool IsEqual(const VVehicleAd& other) const;
    bool operator==(const VVehicleAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override { return GetName(); }
    std::string GetDisplayText() const override { return GetVersionText(GetDisplayName()); }
    /// Labels the vehicle, then its control units and networks.
    void LabelVersion(VSgbDatabase& database) override;
    void MarkModified(VSgbDatabase& database) override;
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VDataAdRoot* GetNetworksAd() const { return mBranches[0]; }
    VDataAdRoot* GetGatewaysAd() const { return mBranches[1]; }
    VDataAdRoot* GetControlUnitsAd() const { return mBranches[2]; }
    VDataAdRoot* GetGatewaySignalsAd() const { return mBranches[3]; }

    /// The name, and from level 30 the comment.
    void AppendColumnTexts(std::vector<std::string>& texts, int level) const;
    void SetRow(const VVehicle& row) { mRow = row; }
    /// "<prefix><name>, Version <n>", then with recurse the networks and control units below.
    bool WriteVersionReport(std::ostream& out, VSgbDatabase& database, bool countPending, bool recurse,
        const std::string& prefix) const;

private:
    void CreateBranches();
    VDataAdRoot* mBranches[4] = {};
};

class VVehicleNetworkAd : public VTwoKeyRelAd<VVehicleNetwork, VSgbRowsetVehicleNetwork, 1>
{
    using Base = VTwoKeyRelAd<VVehicleNetwork, VSgbRowsetVehicleNetwork, 1>;

public:
    VVehicleNetworkAd(
        VSgbRowsetVehicleNetwork* rowset, VVehicleAd& vehicle, VNetworkAd& network, VSgbDatabase& database);
    VVehicleNetworkAd(const VVehicleNetwork& row, VVehicleAd& vehicle, VNetworkAd& network,
        VSgbRowsetVehicleNetwork* rowset, VSgbDatabase& database);
    VVehicleNetworkAd(const VVehicleNetworkAd& other);
    ~VVehicleNetworkAd() noexcept(false) override;

    VVehicleAd& GetVehicleAd() const { return static_cast<VVehicleAd&>(*mFirst); }
    VNetworkAd& GetNetworkAd() const;
    const VSgbKey* GetVehicleKey() const { return &mRow.first; }
    const VSgbKey* GetNetworkKey() const { return &mRow.second; }
    bool IsOfVehicle(const VVehicleAd& vehicle) const { return IsFirst(vehicle); }
    bool IsOfNetwork(const VDataAdRoot& network) const { return IsSecond(network); }
    VDataAdRoot* GetTxMessagesAd() const { return mTxMessages; }
    VDataAdRoot* GetSignalsAd() const { return mSignals; }
    /// Network name, then vehicle name.
    void AppendColumnTexts(std::vector<std::string>& texts) const;

private:
    void CreateBranches();
    VDataAdRoot* mTxMessages = nullptr;
    VDataAdRoot* mSignals = nullptr;
};

class VVehicleControlUnitAd : public VTwoKeyRelAd<VVehicleControlUnit, VSgbRowsetVehicleControlUnit, 13>
{
public:
    VVehicleControlUnitAd(VSgbRowsetVehicleControlUnit* rowset, VVehicleAd& vehicle, VControlUnitAd& unit,
        VSgbDatabase& database);
    VVehicleControlUnitAd(const VVehicleControlUnit& row, VVehicleAd& vehicle, VControlUnitAd& unit,
        VSgbRowsetVehicleControlUnit* rowset, VSgbDatabase& database);
    VVehicleControlUnitAd(const VVehicleControlUnitAd&) = default;

    VVehicleAd& GetVehicleAd() const { return static_cast<VVehicleAd&>(*mFirst); }
    VControlUnitAd& GetControlUnitAd() const { return static_cast<VControlUnitAd&>(*mSecond); }
    const VSgbKey* GetVehicleKey() const { return &mRow.first; }
    const VSgbKey* GetControlUnitKey() const { return &mRow.second; }
    bool IsOfVehicle(const VVehicleAd& vehicle) const { return IsFirst(vehicle); }
    bool IsOfControlUnit(const VDataAdRoot& unit) const { return IsSecond(unit); }
    /// Control unit name, then vehicle name.
    void AppendColumnTexts(std::vector<std::string>& texts) const;
};

} // namespace editor
