// "Gateway Signals of "<vehicle>"": the user picks a gateway, the source and destination networks
// and nodes, one source and one or more destination signals and defines or removes gateway signals;
// OK writes the changes as one undo step. The working state is VGatewaySignalModel's.
#pragma once

#include "editor/netsheets/gateway_model.h"
#include "mfc/windows.h"

#include <memory>

class wxChoice;

namespace editor {

class VSgbListCtrlEx;

class VSgbGatewaySignalDialog : public CDialog
{
public:
    enum : int { kTemplateId = 283, kSourceNetwork = 1403, kGateway = 1412, kDestNetwork = 1404, kRxNode = 1405,
        kTxNode = 1406, kSourceList = 1410, kDestList = 1411, kGatewayList = 1407, kDefine = 1408, kRemove = 1409 };
    /// The model must have a gateway.
    explicit VSgbGatewaySignalDialog(VGatewaySignalModel& model, wxWindow* parent = nullptr);

    VGatewaySignalModel& Model() const { return *mModel; }
    VSgbListCtrlEx* SourceList() const { return mSourceList; }
    VSgbListCtrlEx* DestList() const { return mDestList; }
    VSgbListCtrlEx* GatewayList() const { return mGatewayList; }
    /// A combo box's choice as a user makes it (the entry's index).
    void ChooseIn(int comboId, int index);
    /// The selection of the source or destination list as a user leaves it (row indexes).
    void SelectRows(int listId, const std::vector<int>& rows);
    void OnDefine();
    void OnRemove();
    void OnOK() override;
    void OnCancel() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void Load();
    void FillGatewayList();
    void RememberState();

    VGatewaySignalModel* mModel;
    VSgbListCtrlEx* mSourceList = nullptr;
    VSgbListCtrlEx* mDestList = nullptr;
    VSgbListCtrlEx* mGatewayList = nullptr;
    bool mLoading = false;
};

/// The dialog command of a vehicle (only through the control unit when given): "No gateway
/// defined!" when the vehicle has none, else the dialog. 0 for no gateway, else the dialog's answer.
int EditGatewaySignals(VSgbDatabaseDocument& document, VVehicleAd& vehicle, VControlUnitAd* controlUnit = nullptr);

} // namespace editor
