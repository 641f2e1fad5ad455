// The pages of a signal's relations: the nodes that transmit or receive it directly (each page
// writes its own changes when the sheet applies) and the messages it is mapped into.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/msgsheet/node_list_page.h"
#include "editor/validate/validation_result.h"

#include <memory>
#include <vector>

class wxButton;

namespace editor {

class VMessageAd;
class VSgbDoneCommands;
class VSgbListCtrlEx;
class VSgbViewSignal;

/// "Receivers": the nodes with a node/Rx-signal relation to the signal.
class VSgbSignalRxNodeListDialog : public VSgbNodeListDialog
{
public:
    /// Modifiable unless the signal is a sub-signal of a packet.
    VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable);
    ~VSgbSignalRxNodeListDialog() override;
    VSgbDatabaseDocument& GetSignalDocument() const;
    /// The database's nodes not listed, chosen in "Choose Objects", go below the old rows.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }
    /// New relations first (in list order), then the ones no longer listed are deleted.
    VValidationResultSet ApplyNodes(VSgbDoneCommands* doneCommands);

private:
    std::unique_ptr<VSgbViewSignal> mViewSignal;
};

/// "Transmitters": the same over the node/Tx-signal relations.
class VSgbSignalTxNodeListDialog : public VSgbNodeListDialog
{
public:
    VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable);
    ~VSgbSignalTxNodeListDialog() override;
    VSgbDatabaseDocument& GetSignalDocument() const;
    /// The database's nodes not listed, chosen in "Choose Objects", go below the old rows.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }
    VValidationResultSet ApplyNodes(VSgbDoneCommands* doneCommands);

private:
    std::unique_ptr<VSgbViewSignal> mViewSignal;
};

/// "Messages": the messages the signal is mapped into, with Add, Remove and View.
class VSgbSignalMessageListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 141, kIconId = 222, kList = 1029, kAdd = 1085, kRemove = 1073, kView = 1346 };

    /// Modifiable when the signal may change and is no sub-signal of a packet.
    VSgbSignalMessageListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalMessageListDialog(VSgbViewSignal& view, bool modifiable);
    ~VSgbSignalMessageListDialog() override;

    void UpdateButtons();
    /// The database's messages not listed, chosen in "Choose Objects", go below the old rows.
    void OnAdd();
    /// Deletes the selected rows (also with none selected the page is marked modified).
    void OnRemove();
    void OnView();
    /// The listed messages become the signal's mappings: new ones created in list order, the others
    /// deleted.
    VValidationResultSet ApplyToSignal(VSgbDoneCommands* doneCommands);

    const std::vector<VMessageAd*>& GetMessages() const { return mMessages; }
    bool IsPageModifiable() const { return mModifiable; }
    VSgbListCtrlEx* List() const { return mList; }
    wxButton* Button(int id) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

private:
    void InsertMessageRow(int row, VMessageAd& message);

    std::unique_ptr<VSgbViewSignal> mViewSignal;
    std::vector<VMessageAd*> mMessages;
    bool mModifiable;
    VSgbListCtrlEx* mList = nullptr;
};

} // namespace editor
