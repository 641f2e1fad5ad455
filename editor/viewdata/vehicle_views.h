// The views of vehicles: the folder of all vehicles, one vehicle (its ECU and network links) and the
// vehicle/ECU and vehicle/network rows.
#pragma once

#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/vehicle_ad.h"

#include <vector>

namespace editor {

inline VSgbDataAdList<VVehicleAd>& AdaptersOf(VSgbDatabase& database, const VVehicleAd*) { return database.GetVehicleList(); }
inline VControlUnitAd& RelationMember(VVehicleControlUnitAd& relation) { return relation.GetControlUnitAd(); }
inline VNetworkAd& RelationMember(VVehicleNetworkAd& relation) { return relation.GetNetworkAd(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehiclesAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleControlUnitsAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworksAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleGatewaysAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleGatewaySignalsAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkTxMessagesAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVehicleNetworkSignalsAd& adapter, int listKind);

class VSgbViewVehicles : public VSgbViewDataSet<VVehiclesAd, VVehicleAd, 32>
{
public:
    VSgbViewVehicles(VVehiclesAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Vehicle(s)".
    std::string GetDescription() const override;

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The vehicles list with its stored widths.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy (1) with Ctrl alone for a vehicle of the same document (the root has no slot for a
    /// dragged vehicle: the vehicle asks the folder directly).
    int GetVehicleDropEffect(unsigned keyState, VSgbViewVehicle& dragged);
    bool CanPaste(VSgbViewVehicle& pasted) override;
    /// A copy of the vehicle with its links.
    VValidationResultSet Paste(VSgbViewVehicle& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewVehicles& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 152; }
    int GetListMenuId() const override { return 152; }
};

class VSgbViewVehicle : public VSgbViewDataEntity<VVehicleAd, 32>
{
public:
    VSgbViewVehicle(VVehicleAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Vehicle: <name>".
    std::string GetDescription() const override;

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The contents list: 250 and 250, never stored.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// Only where the provider cannot save.
    bool CanDelete(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    /// Onto the vehicles folder only.
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    /// ECUs and networks dropped or linked onto the vehicle are linked to it (link effect 4).
    int GetDropEffect(unsigned keyState, VSgbViewControlUnit& dragged) override;
    int GetDropEffect(unsigned keyState, VSgbViewNetwork& dragged) override;
    VValidationResultSet Drop(VSgbViewControlUnit& dropped, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet Drop(VSgbViewNetwork& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewControlUnit& linked) override;
    bool CanInsertLink(VSgbViewNetwork& linked) override;
    VValidationResultSet InsertLink(VSgbViewControlUnit& linked, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet InsertLink(VSgbViewNetwork& linked, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewVehicle& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 154; }
    int GetListMenuId() const override { return 154; }
    /// None where the target's provider can save (false); else true when no vehicle of the name exists.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// The vehicle, then each linked ECU and each linked network with what hangs under it and its
    /// link to the vehicle's counterpart.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// Asks the other view for its link to this vehicle.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Name; from kind 30 the comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// A link the vehicle has already is refused with 3 after a message naming both.
    VValidationResultSet LinkControlUnit(VControlUnitAd& unit, VSgbDoneCommands* doneCommands);
    VValidationResultSet LinkNetwork(VNetworkAd& network, VSgbDoneCommands* doneCommands);
};

class VSgbViewVehicleControlUnit : public VSgbViewDataRelation<VVehicleControlUnitAd, 30>
{
public:
    VSgbViewVehicleControlUnit(VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Vehicle ECU: <ECU> [<vehicle>]".
    std::string GetDescription() const override;

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    int GetTreeMenuId() const override { return 159; }
    int GetListMenuId() const override { return 159; }
    /// ECU and vehicle columns give 205.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// ECU name, vehicle name.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual std::string GetVehicleName() const;
    virtual std::string GetControlUnitName() const;
};

class VSgbViewVehicleNetwork : public VSgbViewDataRelation<VVehicleNetworkAd, 18>
{
public:
    VSgbViewVehicleNetwork(VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Vehicle Network: <network> [<vehicle>]".
    std::string GetDescription() const override;

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    int GetTreeMenuId() const override { return 156; }
    int GetListMenuId() const override { return 156; }
    /// Network and vehicle columns give 205.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Network name, vehicle name.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual std::string GetVehicleName() const;
    virtual std::string GetNetworkName() const;
};

/// A vehicle's ECU folder: links ECUs into the vehicle.
class VSgbViewVehicleControlUnits : public VSgbViewDataBranch<VVehicleControlUnitsAd, 28>
{
public:
    VSgbViewVehicleControlUnits(VVehicleControlUnitsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> ECU(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The vehicle ECUs list (shared with the gateways folder).
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetDropEffect(unsigned keyState, VSgbViewControlUnit& dragged) override;
    VValidationResultSet Drop(VSgbViewControlUnit& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewControlUnit& linked) override;
    VValidationResultSet InsertLink(VSgbViewControlUnit& linked, VSgbDoneCommands* doneCommands) override;
    bool CanOpenView() override { return true; }
    /// Titled with the folder name, filled as the explorer list is.
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 239; }
    int GetListMenuId() const override { return 239; }

    VVehicleAd& GetVehicleAd() const;
};

/// A vehicle's network folder: links networks into the vehicle.
class VSgbViewVehicleNetworks : public VSgbViewDataBranch<VVehicleNetworksAd, 16>
{
public:
    VSgbViewVehicleNetworks(VVehicleNetworksAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Network(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetDropEffect(unsigned keyState, VSgbViewNetwork& dragged) override;
    VValidationResultSet Drop(VSgbViewNetwork& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNetwork& linked) override;
    VValidationResultSet InsertLink(VSgbViewNetwork& linked, VSgbDoneCommands* doneCommands) override;
    bool CanOpenView() override { return true; }
    /// Titled with the folder name, filled as the explorer list is.
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 237; }
    int GetListMenuId() const override { return 237; }

    VVehicleAd& GetVehicleAd() const;
};

/// A vehicle's gateways folder: its ECU links whose ECU is a gateway, listed with the ECUs folder's
/// columns and widths.
class VSgbViewVehicleGateways : public VSgbViewDataBranch<VVehicleGatewaysAd, 44>
{
public:
    VSgbViewVehicleGateways(VVehicleGatewaysAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Gateway(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 289; }
    int GetListMenuId() const override { return 0; }

    VVehicleAd& GetVehicleAd() const;
    /// The vehicle's ECU links whose ECU is a gateway.
    std::vector<VVehicleControlUnitAd*> CollectGateways() const;
};

/// A vehicle's gateway-signals folder (the list and its columns belong to the gateway-signal window).
class VSgbViewVehicleGatewaySignals : public VSgbViewDataBranch<VVehicleGatewaySignalsAd, 12>
{
public:
    VSgbViewVehicleGatewaySignals(VVehicleGatewaySignalsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Gateway Signal(s)", counting the vehicle's gateway signals.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The gateway-signal column set (kind 1027's stored widths).
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 284; }
    int GetListMenuId() const override { return 0; }

    VVehicleAd& GetVehicleAd() const;
};

/// The messages sent on the network of a vehicle/network link.
class VSgbViewVehicleNetworkTxMessages : public VSgbViewDataBranch<VVehicleNetworkTxMessagesAd, 8>
{
public:
    VSgbViewVehicleNetworkTxMessages(VVehicleNetworkTxMessagesAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Message(s)": the distinct messages the network's nodes send.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    bool CanOpenView() override { return true; }
    /// Titled "Tx Messages from network '<network>'".
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 182; }
    int GetListMenuId() const override { return 182; }

    VVehicleNetworkAd& GetVehicleNetworkAd() const;
};

/// The signals sent on the network of a vehicle/network link.
class VSgbViewVehicleNetworkSignals : public VSgbViewDataBranch<VVehicleNetworkSignalsAd, 12>
{
public:
    VSgbViewVehicleNetworkSignals(VVehicleNetworkSignalsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Signal(s)": the message signals sent on the network.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    bool CanOpenView() override { return true; }
    /// Titled "Tx Signals from network '<network>'".
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 251; }
    int GetListMenuId() const override { return 251; }

    VVehicleNetworkAd& GetVehicleNetworkAd() const;
};

} // namespace editor
