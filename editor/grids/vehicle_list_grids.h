// The context grids of a vehicle's lists: the nodes of a control unit placed in the vehicle, and the
// nodes of a vehicle network (on the network directly or through one of its node groups). The
// vehicle relation the list belongs to is given by the list and not owned.
#pragma once

#include "editor/grids/context_grid.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/vehicle_views.h"

namespace editor {

class VVehicleAd;
class VVehicleControlUnitAd;
class VVehicleNetworkAd;

using VSgbVehicleEcuNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewControlUnitNode>>;

/// Node, ECU, Address, Network (the vehicle's networks the node is on), Comment; attributes of the
/// pair (5), then of the node (6).
class VSgbGridEcuNodeForVehicleEcu : public VSgbVehicleEcuNodeContext
{
public:
    VSgbGridEcuNodeForVehicleEcu(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleControlUnitAd& vehicleEcu);

    VVehicleControlUnitAd& GetVehicleEcu() const { return *mVehicleEcu; }
    /// "-", the one network of the vehicle the node is on (directly or through a node group), or
    /// "<<multiple>>".
    std::string GetNetworksText() const;

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The list shows no plug-in columns: the row has none either.
    void GetPlugInColumnTexts(VSgbTextList& /*texts*/, int /*listKind*/) override { }
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override { return column == 2 || column == 4; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForVehicleEcu"; }

private:
    VSgbViewNode mViewNode;
    VVehicleControlUnitAd* mVehicleEcu;
};

using VSgbVehicleNetworkNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewNetworkNode>>;

/// Node, Network, Address, ECU (the vehicle's control units of the node), Comment; attributes of the
/// pair (3), then of the node (6).
class VSgbGridNetworkNodeForVehicleNetwork : public VSgbVehicleNetworkNodeContext
{
public:
    VSgbGridNetworkNodeForVehicleNetwork(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleNetworkAd& vehicleNetwork);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The list shows no plug-in columns: the row has none either.
    void GetPlugInColumnTexts(VSgbTextList& /*texts*/, int /*listKind*/) override { }
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override { return column == 2 || column == 4; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForVehicleNetwork"; }

private:
    VSgbViewNode mViewNode;
    VVehicleNetworkAd* mVehicleNetworkAd;
};

using VSgbVehicleNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewNode>>;

/// A node on the vehicle network through a node group: "-" under Network and in the pair's attributes.
class VSgbGridNodeForVehicleNetwork : public VSgbVehicleNodeContext
{
public:
    VSgbGridNodeForVehicleNetwork(VNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleNetworkAd& vehicleNetwork);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The list shows no plug-in columns: the row has none either.
    void GetPlugInColumnTexts(VSgbTextList& /*texts*/, int /*listKind*/) override { }
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override { return column == 2 || column == 4; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForVehicleNetwork"; }

private:
    VSgbViewNode mViewNode;
    VVehicleNetworkAd* mVehicleNetworkAd;
};

using VSgbVehicleNetworkContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewVehicleNetwork>>;

/// Network, Vehicle, Protocol, Baud Rate, Comment of a vehicle's network; attributes of the pair
/// (1), then of the network (2).
class VSgbGridVehicleNetworkForVehicleNetworks : public VSgbVehicleNetworkContext
{
public:
    VSgbGridVehicleNetworkForVehicleNetworks(VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    /// Network and Vehicle report typing, which their check refuses.
    bool CanEditProperty(unsigned column) override { return column != 2 && column < 5; }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    /// 205 for the names and for what the network table cannot write; then the document's check.
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForVehicleNetworks"; }

private:
    VSgbViewNetwork mViewNetwork;
    VSgbViewVehicleNetwork mViewVehicleNetwork;
};

using VSgbVehicleGatewayContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewVehicleControlUnit>>;

/// ECU, Vehicle, Networks (the vehicle's networks the control unit's nodes reach); attributes of
/// the pair (13), then of the control unit (4). Nothing typed.
class VSgbGridVehicleEcuForVehicleGateways : public VSgbVehicleGatewayContext
{
public:
    VSgbGridVehicleEcuForVehicleGateways(VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document, VVehicleAd& vehicle);

    /// "-", one name, two joined by " / ", or "<<multiple>>" for three and more.
    std::string GetNetworksText() const;

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForVehicleGateways"; }

private:
    VSgbViewControlUnit mViewControlUnit;
    VVehicleAd* mVehicleAd;
};

/// The control units of the vehicle that hold the node: "-", the one's name or "<<multiple>>".
std::string VehicleControlUnitsText(VSgbDatabase& database, const VNodeAd& node, const VVehicleAd& vehicle);
std::string VehicleControlUnitsText(VSgbDatabase& database, const VNodeAd& node, const VVehicleNetworkAd& vehicleNetwork);

} // namespace editor
