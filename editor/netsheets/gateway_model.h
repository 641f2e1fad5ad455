// The working state of the gateway signal dialog of one vehicle, without a window: the routes and
// the gateway, network and node choices with their single-entry defaults, the source and destination
// signals with their selections, the working list that Define and Remove change, and OK's creates
// and deletes as one undo step. The last choices per vehicle and the list widths outlive the dialog.
#pragma once

#include "editor/validate/validation_result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VControlUnitAd;
class VGatewaySignalAd;
class VNetworkAd;
class VNodeAd;
class VSgbDatabaseDocument;
class VSignalAd;
class VVehicleAd;
struct VSgbGatewayRoute;
struct VSgbGatewaySignalRow;
template <typename Rowset, int N> class VNodeSigAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;

/// The column widths of the three lists, kept while the program runs (loaded and saved with the
/// settings under "VSgbGatewaySignalDialog_ColWidthsSourceMS", "..._ColWidthsDestMS", "..._ColWidthsGS").
struct VGatewayDialogWidths
{
    std::vector<int> source;
    std::vector<int> destination;
    std::vector<int> gatewaySignals;
};
/// The process's widths; lists shorter than the defaults are replaced by them on each construction.
VGatewayDialogWidths& GatewayDialogWidths();
/// Drops the remembered gateway and networks of every vehicle.
void ForgetGatewayChoices();

class VGatewaySignalModel
{
public:
    /// controlUnit (may be null) narrows the gateways to that unit.
    VGatewaySignalModel(VSgbDatabaseDocument& document, VVehicleAd& vehicle, VControlUnitAd* controlUnit, bool editable);
    ~VGatewaySignalModel();
    VGatewaySignalModel(const VGatewaySignalModel&) = delete;
    VGatewaySignalModel& operator=(const VGatewaySignalModel&) = delete;

    /// False when no control unit of the vehicle joins two of its networks ("No gateway defined!").
    bool HasGateway() const { return !mGateways.empty(); }
    bool IsEditable() const { return mEditable; }
    bool CanChooseGateway() const { return mGatewayChoosable && mEditable; }
    VVehicleAd& GetVehicle() const { return *mVehicle; }
    VSgbDatabaseDocument& GetDocument() const { return *mDocument; }

    const std::vector<VControlUnitAd*>& Gateways() const { return mGateways; }
    const std::vector<VNetworkAd*>& SourceNetworks() const { return mSourceNetworks; }
    const std::vector<VNetworkAd*>& DestNetworks() const { return mDestNetworks; }
    const std::vector<VNodeAd*>& RxNodes() const { return mRxNodes; }
    const std::vector<VNodeAd*>& TxNodes() const { return mTxNodes; }
    VControlUnitAd* Gateway() const { return mGateway; }
    VNetworkAd* SourceNetwork() const { return mSourceNetwork; }
    VNetworkAd* DestNetwork() const { return mDestNetwork; }
    VNodeAd* RxNode() const { return mRxNode; }
    VNodeAd* TxNode() const { return mTxNode; }

    void SelectGateway(VControlUnitAd* unit);
    /// Moves the destination off the same network (to the first other one, or none when it is the
    /// only one); then the Rx nodes of the network.
    void SelectSourceNetwork(VNetworkAd* network);
    void SelectDestNetwork(VNetworkAd* network);
    void SelectRxNode(VNodeAd* node);
    void SelectTxNode(VNodeAd* node);

    /// The Rx node's received signals and the Tx node's sent signals, by name.
    const std::vector<VNodeRxSigAd*>& SourceSignals() const { return mSourceSignals; }
    const std::vector<VNodeTxSigAd*>& DestSignals() const { return mDestSignals; }
    const std::vector<VNodeRxSigAd*>& SourceSelection() const { return mSourceSelection; }
    const std::vector<VNodeTxSigAd*>& DestSelection() const { return mDestSelection; }
    void SetSourceSelection(const std::vector<VNodeRxSigAd*>& selection);
    /// Used destinations are dropped from the selection.
    void SetDestSelection(const std::vector<VNodeTxSigAd*>& selection);
    /// Whether a gateway signal of the working list or a derived row already sends the signal on the
    /// destination network (grey, not selectable).
    bool IsDestinationUsed(const VNodeTxSigAd& destination) const;

    bool CanDefine() const;
    /// One gateway signal per selected destination from the one selected source; a destination whose
    /// adapter the database refuses is left out without a message.
    void Define();
    /// Whether any of the rows is in the working list (and the model is editable).
    bool CanRemove(const std::vector<const VGatewaySignalAd*>& rows) const;
    /// Takes the rows out of the working list; false (nothing more done) at a row that is not in it.
    bool Remove(const std::vector<const VGatewaySignalAd*>& rows);
    const std::vector<VGatewaySignalAd*>& WorkingList() const { return mWorking; }
    const std::vector<VSgbGatewaySignalRow>& DerivedRows() const { return *mDerived; }

    /// OK: one registered undo step that creates the working entries the database lacks and deletes
    /// the stored ones the working list lost; the errors of the commands merged (shown by the caller).
    VValidationResultSet Commit();
    /// Keeps the current gateway and networks for the vehicle's next opening.
    void RememberState() const;

private:
    void RefreshUsed();

    VSgbDatabaseDocument* mDocument;
    VVehicleAd* mVehicle;
    bool mEditable;
    bool mGatewayChoosable;
    std::vector<VSgbGatewayRoute> mRoutes;
    std::vector<VControlUnitAd*> mGateways;
    std::vector<VNetworkAd*> mSourceNetworks;
    std::vector<VNetworkAd*> mDestNetworks;
    std::vector<VNodeAd*> mRxNodes;
    std::vector<VNodeAd*> mTxNodes;
    VControlUnitAd* mGateway = nullptr;
    VNetworkAd* mSourceNetwork = nullptr;
    VNetworkAd* mDestNetwork = nullptr;
    VNodeAd* mRxNode = nullptr;
    VNodeAd* mTxNode = nullptr;
    std::vector<VNodeRxSigAd*> mSourceSignals;
    std::vector<VNodeTxSigAd*> mDestSignals;
    std::vector<VNodeRxSigAd*> mSourceSelection;
    std::vector<VNodeTxSigAd*> mDestSelection;
    std::vector<const VSignalAd*> mUsed;
    std::vector<VGatewaySignalAd*> mWorking; // one reference each
    std::unique_ptr<std::vector<VSgbGatewaySignalRow>> mDerived;
};

} // namespace editor
