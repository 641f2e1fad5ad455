// The views of gateway signals: one row of the gateway-signal table, and one routed signal of a
// vehicle as the gateway-signal dialog computes it. Both show the same seven columns and change
// nothing.
#pragma once

#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/env_var_ad.h"

#include <string>
#include <vector>

namespace editor {

class VControlUnitAd;
class VMessageAd;
class VNetworkAd;
class VNodeAd;
class VSignalAd;

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VGatewaySignalAd& adapter, int listKind);

/// "-" without a message, the name of the only one, "<<multiple>>" for more.
std::string GatewayMessageText(const std::vector<const VMessageAd*>& messages);

class VSgbViewGatewaySignal : public VSgbViewDataEntityBase<VGatewaySignalAd, 12>
{
public:
    VSgbViewGatewaySignal(VGatewaySignalAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// A gateway signal lists no children: the assertion "0".
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// Answers 0 and deletes nothing (never offered: CanEdit is false).
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    /// 14 when both ends have a message, else 12; one more when selected.
    int GetIconIndex(bool selected) const override;
    /// Always 0, read-only documents too.
    VValidationResultSet CheckModifiable(int column) override;
    /// The seven column texts, whatever the kind.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual std::string GetDstSignalText() const;
    virtual std::string GetDstNetworkText() const;
    virtual std::string GetDstNodeText() const;
    virtual std::string GetDstMessageText() const;
    virtual std::string GetGatewayText() const;
    virtual std::string GetSrcSignalText() const;
    virtual std::string GetSrcNetworkText() const;
    virtual std::string GetSrcNodeText() const;
    virtual std::string GetSrcMessageText() const;
    virtual VSignalAd* GetDstSignal() const;
    virtual VNetworkAd* GetDstNetwork() const;
    virtual VNodeAd* GetDstNode() const;
    virtual VControlUnitAd* GetGateway() const;
    virtual VSignalAd* GetSrcSignal() const;
    virtual VNetworkAd* GetSrcNetwork() const;
    virtual VNodeAd* GetSrcNode() const;

    /// The destination-side node sends the destination signal in a message.
    bool HasDstMessage() const;
    /// The source-side node receives the source signal in a message.
    bool HasSrcMessage() const;

    /// The seven headers, 250 each where no width is stored (empty stored widths stand for them).
    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths);
    /// The dialog's seven short headers.
    static void FillDialogHeaders(std::vector<std::string>& headers);

private:
    std::vector<const VMessageAd*> DstMessages() const;
    std::vector<const VMessageAd*> SrcMessages() const;
};

/// What the gateway-signal dialog computes for one routed signal.
struct VSgbVehicleGatewaySignalRecord
{
    VSignalAd* mSignalAd = nullptr;
    VNetworkAd* destinationNetwork = nullptr;
    /// Source network, (kept), source message or "-", gateway, (kept), destination message or "-".
    std::string texts[6];
};

class VSgbViewVehicleGatewaySignal : public VSgbViewSignal
{
public:
    VSgbViewVehicleGatewaySignal(const VSgbVehicleGatewaySignalRecord& record, VSgbDatabaseDocument& document, int listKind);

    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    /// 14 when both message texts differ from "-", else 12; one more when selected.
    int GetIconIndex(bool selected) const override;
    VValidationResultSet CheckModifiable(int column) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// No context menu: the row is a computed route, not the signal's own row.
    int GetTreeMenuId() const override { return 0; }
    int GetListMenuId() const override { return 0; }

    const VSgbVehicleGatewaySignalRecord& GetRecord() const { return mRecord; }
    /// Asserts that the record is of this view's signal.
    void SetRecord(const VSgbVehicleGatewaySignalRecord& record);

private:
    VSgbVehicleGatewaySignalRecord mRecord;
};

} // namespace editor
