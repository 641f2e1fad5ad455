#include "mfc/tree_ctrl.h"

#include "vork/grid/header_adapter.h"
#include "vork/model/model.h"

#include <algorithm>

namespace editor {

struct CTreeNode : vork::ModelPrivate
{
    std::string text;
    int image = -1;
    int selectedImage = -1;
    std::intptr_t data = 0;
    bool expanded = false;
    CTreeNode* parent = nullptr;
    std::vector<vork::RCPtr<CTreeNode>> children;

    int position() const
    {
        if (!parent)
            return -1;
        for (std::size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return static_cast<int>(i);
        return -1;
    }
};

namespace {

// Distinct addresses that name the insert positions.
CTreeNode gInsertLast;
CTreeNode gInsertFirst;

} // namespace

HTREEITEM TreeInsertLast()
{
    return &gInsertLast;
}

HTREEITEM TreeInsertFirst()
{
    return &gInsertFirst;
}

// The items as a model of the core tree grid: an index holds its parent node (none at the top).
class CTreeItemsModel : public vork::Model
{
public:
    CTreeItemsModel()
        : root(new CTreeNode)
    {
    }

    vork::RCPtr<CTreeNode> root;
    std::vector<std::string> titles;
    CTreeCtrl* tree = nullptr;

    CTreeNode* holder(const vork::ModelIndex& parent) const
    {
        return parent.isRoot() ? root.get() : nodeOf(parent);
    }
    CTreeNode* nodeOf(const vork::ModelIndex& index) const
    {
        if (index.isRoot() || index.row() < 0)
            return nullptr;
        CTreeNode* parent = index.node() ? static_cast<CTreeNode*>(index.node()) : root.get();
        if (index.row() >= static_cast<int>(parent->children.size()))
            return nullptr;
        return parent->children[static_cast<std::size_t>(index.row())].get();
    }
    vork::ModelIndex indexOf(CTreeNode* node) const
    {
        if (!node || node == root.get() || !node->parent)
            return vork::ModelIndex();
        return vork::ModelIndex(node->position(), 0, node->parent == root.get() ? nullptr : node->parent);
    }

    vork::String text(const vork::ModelIndex& index, int kind) const override
    {
        CTreeNode* node = nodeOf(index);
        if (!node || kind != vork::RoleDisplay)
            return vork::String();
        if (tree && tree->itemCellText)
            return vork::String(wxString::FromUTF8(tree->itemCellText(node, index.column())));
        return index.column() == 0 ? vork::String(wxString::FromUTF8(node->text)) : vork::String();
    }
    vork::Variant data(const vork::ModelIndex& index, int role) const override
    {
        if (role == vork::RoleDisplay)
            return vork::Variant(text(index, role));
        return vork::noValue();
    }
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override
    {
        CTreeNode* node = holder(parent);
        return node ? static_cast<int>(node->children.size()) : 0;
    }
    int columnCount(const vork::ModelIndex& = vork::ModelIndex()) const override
    {
        return std::max(1, static_cast<int>(titles.size()));
    }
    vork::String columnTitle(int column, const vork::ModelIndex& = vork::ModelIndex()) const override
    {
        return column >= 0 && column < static_cast<int>(titles.size())
            ? vork::String(wxString::FromUTF8(titles[static_cast<std::size_t>(column)]))
            : vork::String();
    }
    std::uint32_t flags(const vork::ModelIndex& index) const override
    {
        return nodeOf(index) ? static_cast<std::uint32_t>(vork::ItemSelectable) : 0u;
    }
    bool hasChildren(const vork::ModelIndex& index) const override
    {
        CTreeNode* node = nodeOf(index);
        return node && !node->children.empty();
    }
    vork::ModelIndex index(int row, int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override
    {
        if (parent.isRoot())
            return vork::ModelIndex(row, column);
        return vork::ModelIndex(row, column, nodeOf(parent));
    }
    vork::ModelIndex parent(const vork::ModelIndex& index) const override
    {
        auto* node = static_cast<CTreeNode*>(index.node());
        if (!node || !node->parent)
            return vork::ModelIndex();
        const vork::ModelIndex own = indexOf(node);
        return vork::ModelIndex(own.row(), index.column(), own.node());
    }
    bool isExpanded(const vork::ModelIndex& index) const override
    {
        CTreeNode* node = nodeOf(index);
        return node ? node->expanded : index.isRoot();
    }
    void setExpanded(const vork::ModelIndex& index, bool expanded) override
    {
        if (CTreeNode* node = nodeOf(index))
            node->expanded = expanded;
    }
};

CTreeCtrl::CTreeCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : TreeGrid(parent, wxHSCROLL | wxVSCROLL)
    , mItems(new CTreeItemsModel())
{
    SetId(id);
    if (pos != wxDefaultPosition || size != wxDefaultSize)
        SetSize(pos.x, pos.y, size.x, size.y);
    mItems->tree = this;
    setSelectionBehavior(1);
    setModel(mItems.get());
    columnAxis()->setMinimumSize(0);
}

CTreeCtrl::~CTreeCtrl()
{
    mItems->tree = nullptr;
    clearModel();
}

HTREEITEM CTreeCtrl::InsertItem(
    const std::string& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    CTreeNode* holder = parent ? parent : mItems->root.get();
    vork::RCPtr<CTreeNode> node(new CTreeNode);
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = holder;
    auto& children = holder->children;
    std::size_t at = children.size();
    if (after == TreeInsertFirst()) {
        at = 0;
    } else if (after != TreeInsertLast() && after && after->parent == holder) {
        at = static_cast<std::size_t>(after->position()) + 1;
    }
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), node);
    mItems->notifyRowsInserted(mItems->indexOf(parent), static_cast<int>(at), static_cast<int>(at));
    mItems->notifyAllChanged();
    return node.get();
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (!item || !item->parent)
        return false;
    CTreeNode* holder = item->parent;
    const int at = item->position();
    const vork::ModelIndex parent = mItems->indexOf(holder);
    holder->children.erase(holder->children.begin() + at);
    mItems->notifyRowsRemoved(parent, at, at);
    mItems->notifyAllChanged();
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    const int count = static_cast<int>(mItems->root->children.size());
    mItems->root->children.clear();
    if (count > 0)
        mItems->notifyRowsRemoved(vork::ModelIndex(), 0, count - 1);
    mItems->notifyAllChanged();
    return true;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item ? item->text : std::string();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text)
{
    if (!item)
        return false;
    item->text = text;
    mItems->notifyAllChanged();
    return true;
}

std::intptr_t CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item ? item->data : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, std::intptr_t data)
{
    if (!item)
        return false;
    item->data = data;
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item)
        return false;
    image = item->image;
    selectedImage = item->selectedImage;
    return true;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return mItems->root->children.empty() ? nullptr : mItems->root->children.front().get();
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item && item->parent != mItems->root.get() ? item->parent : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    CTreeNode* holder = item ? item : mItems->root.get();
    return holder->children.empty() ? nullptr : holder->children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!item || !item->parent)
        return nullptr;
    const auto next = static_cast<std::size_t>(item->position()) + 1;
    return next < item->parent->children.size() ? item->parent->children[next].get() : nullptr;
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return item && !item->children.empty();
}

unsigned CTreeCtrl::GetCount() const
{
    unsigned count = 0;
    std::vector<const CTreeNode*> pending { mItems->root.get() };
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->children) {
            ++count;
            pending.push_back(child.get());
        }
    }
    return count;
}

bool CTreeCtrl::Expand(HTREEITEM item, bool expand)
{
    if (!item)
        return false;
    setSourceExpanded(mItems->indexOf(item), expand);
    return true;
}

HTREEITEM CTreeCtrl::ItemAtRow(int row)
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return mItems->nodeOf(mapToRootSource(index(row, 0)));
}

int CTreeCtrl::RowOfItem(HTREEITEM item)
{
    for (int row = 0; row < rowCount(); ++row)
        if (ItemAtRow(row) == item)
            return row;
    return -1;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    if (!item) {
        clearSelection();
        return true;
    }
    for (HTREEITEM parent = item->parent; parent && parent != mItems->root.get(); parent = parent->parent)
        Expand(parent, true);
    const int row = RowOfItem(item);
    if (row < 0)
        return false;
    vork::ModelSelection selection;
    selection.select(index(row, -1));
    setSelection(selection);
    return true;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const std::vector<int> rows = const_cast<CTreeCtrl*>(this)->selection().rows();
    return rows.empty() ? nullptr : const_cast<CTreeCtrl*>(this)->ItemAtRow(rows.front());
}

void CTreeCtrl::SetColumnTitles(const std::vector<std::string>& titles)
{
    const int before = GetColumnCount();
    std::vector<int> widths;
    for (int c = 0; c < before; ++c)
        widths.push_back(GetColumnWidth(c));
    mItems->titles = titles;
    const int after = GetColumnCount();
    if (after > before)
        mItems->notifyColumnsInserted(vork::ModelIndex(), before, after - 1);
    else if (after < before)
        mItems->notifyColumnsRemoved(vork::ModelIndex(), after, before - 1);
    mItems->notifyAllChanged();
    updateLayout();
    for (int c = 0; c < std::min(before, after); ++c)
        columnAxis()->resize(c, static_cast<float>(widths[static_cast<std::size_t>(c)]));
    relayout();
}

int CTreeCtrl::GetColumnCount() const
{
    return mItems->columnCount();
}

std::string CTreeCtrl::GetColumnTitle(int column) const
{
    return column >= 0 && column < static_cast<int>(mItems->titles.size()) ? mItems->titles[static_cast<std::size_t>(column)]
                                                                           : std::string();
}

void CTreeCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    columnAxis()->resize(column, static_cast<float>(std::max(width, 0)));
    relayout();
}

int CTreeCtrl::GetColumnWidth(int column)
{
    return column >= 0 && column < GetColumnCount() ? static_cast<int>(columnAxis()->size(column)) : 0;
}

void CTreeCtrl::paintCell(vork::gui::wx::GridCellPaintContext& context, wxDC& dc, const wxRect& rect)
{
    if (context.column >= 1 && cellPainter) {
        if (HTREEITEM item = ItemAtRow(context.row)) {
            cellColours(context, &context.background, &context.foreground);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(context.background));
            dc.DrawRectangle(context.cellRect);
            dc.SetTextForeground(context.foreground);
            dc.SetFont(GetFont());
            if (cellPainter(item, context.column, dc, context.cellRect))
                return;
        }
    }
    TreeGrid::paintCell(context, dc, rect);
}

void CTreeCtrl::cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    TreeGrid::cellColours(context, background, text);
    if (!rowBackground || !background || isCellSelected(context.row, context.column))
        return;
    if (HTREEITEM item = ItemAtRow(context.row)) {
        const wxColour colour = rowBackground(item);
        if (colour.IsOk())
            *background = colour;
    }
}

void CTreeCtrl::paintOverlay(wxDC& dc, const wxRect& rect)
{
    TreeGrid::paintOverlay(dc, rect);
    if (overlayPainter)
        overlayPainter(dc);
}

void CTreeCtrl::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    if (rowPressed && (!event.event || event.event->LeftDown()))
        rowPressed(ItemAtRow(event.row));
    if (event.column >= 1 && cellMouse)
        if (HTREEITEM item = ItemAtRow(event.row); item && cellMouse(item, event.column, event.event))
            return;
    TreeGrid::onCellMouseDown(event);
}

void CTreeCtrl::onCellMouseUp(vork::gui::wx::GridCellEvent& event)
{
    if (event.column >= 1 && cellMouse && event.event && event.event->LeftUp())
        if (HTREEITEM item = ItemAtRow(event.row))
            cellMouse(item, event.column, event.event);
    TreeGrid::onCellMouseUp(event);
}

CTreeCursor CTreeCursor::InsertChild(const std::string& text, int image, HTREEITEM after) const
{
    return CTreeCursor(mTree->InsertItem(text, image, image, mItem, after), mTree);
}

int CTreeCursor::GetImage() const
{
    int image = -1;
    int selected = -1;
    mTree->GetItemImage(mItem, image, selected);
    return image;
}

} // namespace editor
