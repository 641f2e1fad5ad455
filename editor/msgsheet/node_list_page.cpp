#include "editor/msgsheet/node_list_page.h"

#include "editor/adapters/node_ad.h"
#include "editor/controls/resize_layout.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/choose_objects.h"
#include "editor/msgsheet/internal/page_units.h"
#include "editor/viewdata/node_views.h"

#include "mfc/data_exchange.h"

#include <wx/button.h>

#include <memory>
#include <utility>

namespace editor {
VSgbNodeListDialog::VSgbNodeListDialog(VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes, unsigned captionId)
    : VSgbNodeListDialog(document, std::move(nodes), captionId, true)
{
}

VSgbNodeListDialog::VSgbNodeListDialog(
    VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes, unsigned captionId, bool modifiable)
    : VSgbPropertyPage(kTemplateId, captionId, kIconId)
    , mModifiable(modifiable)
    , mNodes(std::move(nodes))
    , mDocument(&document)
{
    if (captionId == 0)
        SetCaption("Nodes");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbNodeListDialog::~VSgbNodeListDialog() = default;

void VSgbNodeListDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    mNodeList = new VSgbOpeningListCtrl(page, kList, Position(7, 7), Size(201, 88), [this] { OnView(); });
    mAddButton = new wxButton(page, kAdd, "&Add...", Position(7, 100), Size(53, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", Position(69, 100), Size(53, 14));
    mViewButton = new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mViewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
    mNodeList->onItemChanged = [this](int) { UpdateButtons(); };
}

bool VSgbNodeListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    FillList();
    UpdateButtons();
    return true;
}

VSgbColumnTitles VSgbNodeListDialog::NodeColumns() const
{
    VSgbColumnTitles titles;
    VSgbViewNode::GetNodeColumns(GetDocument(), titles, kColumnSet);
    return titles;
}

void VSgbNodeListDialog::InsertNodeRow(int row, VNodeAd& node)
{
    auto view = std::make_unique<VSgbViewNode>(node, GetDocument(), kViewContext);
    mNodeList->AddViewItem(row, view.release(), kColumnSet);
}

void VSgbNodeListDialog::FillList()
{
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const VSgbColumnTitle& column : NodeColumns()) {
        titles.push_back(column.title);
        widths.push_back(column.width >= 0 ? column.width : LVSCW_AUTOSIZE_USEHEADER);
    }
    mNodeList->InsertListColumns(titles, widths);
    int row = 0;
    for (VNodeAd* node : mNodes)
        InsertNodeRow(row++, *node);
}

VNodeAd* VSgbNodeListDialog::RowNode(int row) const
{
    auto* view = dynamic_cast<VSgbViewNode*>(mNodeList ? mNodeList->GetViewData(row) : nullptr);
    return view ? &view->GetData() : nullptr;
}

void VSgbNodeListDialog::UpdateButtons()
{
    if (!mNodeList)
        return;
    const bool selected = mNodeList->GetSelectedCount() > 0;
    const bool editable = GetDocument().CanModify() == 0 && mModifiable;
    const bool listEditable = !GetDocument().GetDatabase().ProviderCanSave();
    mAddButton->Show(listEditable);
    mRemoveButton->Show(listEditable);
    mAddButton->Enable(editable);
    mRemoveButton->Enable(editable && selected);
    mViewButton->Enable(selected);
}

void VSgbNodeListDialog::AddNodes()
{
    // Candidates: the database's nodes in its order that no row shows yet.
    std::vector<std::unique_ptr<VSgbViewNode>> views;
    std::vector<VSgbViewDataRoot*> candidates;
    for (VNodeAd* node : GetDocument().GetDatabase().GetNodeList()) {
        bool listed = false;
        for (int row = 0; row < mNodeList->GetItemCount() && !listed; ++row)
            if (const VNodeAd* shown = RowNode(row))
                listed = shown == node || shown->IsEqual(*node);
        if (listed)
            continue;
        views.push_back(std::make_unique<VSgbViewNode>(*node, GetDocument(), kViewContext));
        candidates.push_back(views.back().get());
    }
    const auto chosen = ChooseObjects(GetSafeWnd(), candidates, NodeColumns());
    if (!chosen)
        return;
    const int count = mNodeList->GetItemCount();
    for (std::size_t index : *chosen) {
        InsertNodeRow(count, views[index]->GetData());
        SetModified(1);
    }
    UpdateButtons();
}

void VSgbNodeListDialog::OnRemove()
{
    mNodeList->DeleteSelectedItems();
    SetModified(1);
    UpdateButtons();
}

void VSgbNodeListDialog::OnView()
{
    const int row = mNodeList ? mNodeList->GetNextSelectedItem(-1) : -1;
    if (row < 0)
        return;
    if (auto* view = dynamic_cast<VSgbViewNode*>(mNodeList->GetViewData(row)))
        view->ShowPropertySheet();
}

void VSgbNodeListDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    VSgbPropertyPage::DoDataExchange(pDX, full);
    if (!pDX->m_bSaveAndValidate || !mNodeList)
        return;
    mNodes.clear();
    for (int row = 0; row < mNodeList->GetItemCount(); ++row)
        if (VNodeAd* node = RowNode(row))
            mNodes.push_back(node);
}

void VSgbNodeListDialog::OnDestroy()
{
    VSgbPropertyPage::OnDestroy();
    mNodeList = nullptr;
    mAddButton = nullptr;
    mRemoveButton = nullptr;
    mViewButton = nullptr;
}

} // namespace editor
