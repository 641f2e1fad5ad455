// The "Nodes" page: a list of nodes related to the sheet's object, with Add... (nodes of the database
// not listed yet), Remove and View.... The page never writes to the database: the owning sheet reads
// GetNodes after the saving exchange and turns the difference into commands. A base: the pages of
// node groups, networks, control units and of senders and receivers derive from it.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/viewdata/view_data_root.h"

#include <vector>

class wxButton;

namespace editor {

class VNodeAd;
class VSgbDatabaseDocument;
class VSgbListCtrlEx;

class VSgbNodeListDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 173,
        kIconId = 226,
        kList = 1098,
        kAdd = 1092,
        kRemove = 1095,
        kView = 1345,
        kColumnSet = 10,
        kViewContext = 30,
    };

    /// captionId 0 keeps "Nodes". The nodes are the relation's now, in order.
    VSgbNodeListDialog(VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes, unsigned captionId);
    VSgbNodeListDialog(VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes, unsigned captionId,
        bool modifiable);
    ~VSgbNodeListDialog() override;

    virtual VSgbDatabaseDocument& GetDocument() const { return *mDocument; }
    /// Add... and Remove shown only where the provider cannot save; Add... enabled when the document
    /// and the page may change, Remove also needs a selection, View... only a selection.
    virtual void UpdateButtons();
    /// The database's nodes not listed yet (by VNodeAd::IsEqual) offered for choice; the chosen ones
    /// go after the old rows, each at the old row count.
    virtual void AddNodes();

    /// The construction's nodes until a saving exchange, then the list's rows top to bottom.
    std::vector<VNodeAd*>& GetNodes() { return mNodes; }
    const std::vector<VNodeAd*>& GetNodes() const { return mNodes; }
    bool IsPageModifiable() const { return mModifiable; }

    void OnAdd() { AddNodes(); }
    /// Deletes the selected rows without a question and marks the page modified.
    void OnRemove();
    /// The node sheet of the first selected row, view-only; nothing without a selection.
    void OnView();

    VSgbListCtrlEx* List() const { return mNodeList; }
    wxButton* AddButton() const { return mAddButton; }
    wxButton* RemoveButton() const { return mRemoveButton; }
    wxButton* ViewButton() const { return mViewButton; }
    /// The node of a row; null for a row that is no node view.
    VNodeAd* RowNode(int row) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

    /// The column set's titles and widths.
    VSgbColumnTitles NodeColumns() const;
    /// A row over a new node view of the adapter at the index.
    void InsertNodeRow(int row, VNodeAd& node);

private:
    void FillList();

    wxButton* mRemoveButton = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mViewButton = nullptr;
    VSgbListCtrlEx* mNodeList = nullptr;
    bool mModifiable;
    std::vector<VNodeAd*> mNodes;
    VSgbDatabaseDocument* mDocument;
};

} // namespace editor
