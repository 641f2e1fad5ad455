// Expansion nodes, row lookup and signal translation of the tree proxy; the index-list model.
#include "vork/model/tree_proxy.h"

#include "vork/base/flag_scope.h"

#include <algorithm>

namespace vork {

// Binary search that relies on the children being sorted by source row. Null means that no node
// was made for the row, not that the source lacks it; nodes are created only when a row is first
// expanded.
ModelProxyTree::Node* ModelProxyTree::Node::child(int sourceRow) const
{
    auto it = std::lower_bound(children.begin(), children.end(), sourceRow,
        [](const std::unique_ptr<Node>& c, int row) { return c->row() < row; });
    return it != children.end() && (*it)->row() == sourceRow ? it->get() : nullptr;
}

ModelProxyTree::~ModelProxyTree() = default;

// Keeps the children sorted by source row, which child, positionWithin and locate depend on. The
// caller checks first that the row has no node yet. The parent takes ownership, and the returned
// pointer survives later insertions because the vector moves the owning pointers, not the nodes.
ModelProxyTree::Node* ModelProxyTree::insertChild(Node& parent, std::unique_ptr<Node> child)
{
    const int row = child->row();
    auto it = std::lower_bound(parent.children.begin(), parent.children.end(), row,
        [](const std::unique_ptr<Node>& c, int r) { return c->row() < r; });
    return parent.children.insert(it, std::move(child))->get();
}

// Offset of a source row among the rows shown below a node: its own row plus the visible rows of
// the expanded siblings before it. With A open and showing two children, B at source row 1 has
// position 1 + 2 = 3. The sort order allows the early break.
int ModelProxyTree::positionWithin(const Node& node, int sourceRow)
{
    int position = sourceRow;
    for (const auto& c : node.children) {
        if (c->row() >= sourceRow)
            break;
        if (c->expanded())
            position += c->visibleRows;
    }
    return position;
}

// The cache holds a bare pointer to a node, so it must be dropped whenever nodes are freed or
// counts change.
void ModelProxyTree::clearCache() const
{
    cacheRow_ = -1;
    cacheNode_ = nullptr;
    cacheSourceRow_ = -1;
}

// Sets visibleRows to the number of rows shown below the node, itself not included. With A open on
// A1 and A2, and A2 on A21, A gets 2 + 1 = 3. Nodes under a collapsed child aren't visited; they
// keep their expanded bits and are counted again when that child opens.
int ModelProxyTree::computeVisible(Node& node, Model& src)
{
    int visible = std::max(0, src.rowCount(node.index));
    for (auto& c : node.children) {
        if (c->expanded())
            visible += computeVisible(*c, src);
        else
            c->visibleRows = 0;
    }
    node.visibleRows = visible;
    return visible;
}

void ModelProxyTree::recomputeCounts()
{
    // If the source emits row signals while it is being asked for its counts, the row handlers see
    // this flag and return, so no child list changes while computeVisible iterates over it.
    FlagScope scope(updating_, true);
    clearCache();
    if (Model* src = sourceModel()) {
        computeVisible(root_, *src);
    } else {
        root_.children.clear();
        root_.visibleRows = 0;
    }
}

// Finds the node that holds a proxy row and the source row below it. Take A (A1, A2 (A21)) fully
// open and row 3: A sits at 0 and covers 3 rows, so the search descends with r = 3 - 0 - 1 = 2; A2
// sits at 1 and covers 1 row, so r = 2 - 1 - 1 = 0; A2 has no child nodes, which makes the answer
// source row 0 of A2, that is A21. Rows out of range give a location without node.
ModelProxyTree::Location ModelProxyTree::locate(int row) const
{
    if (row == cacheRow_ && cacheNode_)
        return Location { cacheNode_, cacheSourceRow_ };
    if (row < 0 || row >= root_.visibleRows)
        return Location {};
    const Node* node = &root_;
    int r = row;
    for (;;) {
        int sum = 0;
        const Node* next = nullptr;
        for (const auto& c : node->children) {
            // Position of this child at the current level; sum holds the rows shown below the
            // siblings before it.
            const int b = sum + c->row();
            if (b >= r)
                break;
            const int v = c->expanded() ? c->visibleRows : 0;
            sum += v;
            // The row lies behind this child's subtree. A collapsed child covers 0 rows, so the
            // search never descends into one.
            if (b + v < r)
                continue;
            // Makes r relative to the first row below the child; the 1 is the child's own row.
            r = r - b - 1;
            next = c.get();
            break;
        }
        if (!next) {
            cacheRow_ = row;
            cacheNode_ = const_cast<Node*>(node);
            // Taking away the rows of expanded siblings turns the position back into a source row.
            cacheSourceRow_ = r - sum;
            return Location { cacheNode_, cacheSourceRow_ };
        }
        node = next;
    }
}

// Parents of a source index with the topmost first and without the index itself, the order in
// which the nodes are walked down from root_.
std::vector<ModelIndex> ModelProxyTree::ancestors(const ModelIndex& index) const
{
    std::vector<ModelIndex> chain;
    Model* src = sourceModel();
    if (!src)
        return chain;
    for (ModelIndex p = src->parent(index); p.isValid(); p = src->parent(p))
        chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Null if some row on the path has no node. Such a parent was never opened and adds nothing to the
// counts, so the row handlers can then return without any update.
ModelProxyTree::Node* ModelProxyTree::nodeOf(const ModelIndex& sourceParent)
{
    if (sourceParent.isRoot())
        return &root_;
    std::vector<ModelIndex> chain = ancestors(sourceParent);
    chain.push_back(sourceParent);
    Node* node = &root_;
    for (const ModelIndex& link : chain) {
        node = node->child(link.row());
        if (!node)
            return nullptr;
    }
    return node;
}

// Proxy row of source row s below a parent, or -1 if the parent or one of its ancestors isn't
// expanded. Unlike mapFromSource it takes a bare row number. With throughSubtree it gives the last
// row shown below s, so a range of source rows can be announced with its open subtrees.
int ModelProxyTree::proxyRowOf(const ModelIndex& sourceParent, int s, bool throughSubtree)
{
    int count = 0;
    const Node* node = &root_;
    std::vector<ModelIndex> chain = ancestors(sourceParent);
    if (sourceParent.isValid())
        chain.push_back(sourceParent);
    for (const ModelIndex& a : chain) {
        count += positionWithin(*node, a.row());
        const Node* c = node->child(a.row());
        if (!c || !c->expanded())
            return -1;
        node = c;
        // Steps over the ancestor's own row to its first child.
        count += 1;
    }
    count += positionWithin(*node, s);
    if (throughSubtree) {
        const Node* c = node->child(s);
        if (c && c->expanded())
            count += c->visibleRows;
    }
    return count;
}

// Marks the row's node as expanded, creating it on first use, then tells the source, recounts and
// announces a full change. Returns false without any effect if the row is already open, can't have
// children or isn't shown.
bool ModelProxyTree::expand(const ModelIndex& index)
{
    Model* src = sourceModel();
    if (!src || !canHaveChildren(index))
        return false;
    const Location loc = locate(index.row());
    if (!loc.node)
        return false;
    Node* c = loc.node->child(loc.sourceRow);
    if (c && c->expanded())
        return false;
    if (!c) {
        auto created = std::make_unique<Node>();
        created->index = src->index(loc.sourceRow, index.column(), loc.node->index);
        // The flags word carries the level next to ExpandedBit, so the bit has to be set and
        // cleared without touching the rest.
        created->flags = static_cast<std::uint32_t>(loc.node->depth() + 1);
        c = insertChild(*loc.node, std::move(created));
    }
    c->flags |= Node::ExpandedBit;
    // A copy, because row signals emitted inside setExpanded may erase the node that owns the
    // index. For the same reason c isn't used after the call.
    const ModelIndex nodeIndex = c->index;
    src->setExpanded(nodeIndex, true);
    recomputeCounts();
    notifyAllChanged();
    return true;
}

// Clears just this node's bit. The node and its descendants stay, so expanding again shows the
// subtree as it was.
bool ModelProxyTree::collapse(const ModelIndex& index)
{
    Model* src = sourceModel();
    if (!src || !canHaveChildren(index))
        return false;
    const Location loc = locate(index.row());
    if (!loc.node)
        return false;
    Node* c = loc.node->child(loc.sourceRow);
    if (!c || !c->expanded())
        return false;
    c->flags &= ~Node::ExpandedBit;
    const ModelIndex nodeIndex = c->index;
    src->setExpanded(nodeIndex, false);
    recomputeCounts();
    notifyAllChanged();
    return true;
}

bool ModelProxyTree::setRowExpanded(const ModelIndex& index, bool expanded)
{
    return expanded ? expand(index) : collapse(index);
}

void ModelProxyTree::toggle(const ModelIndex& index)
{
    Model* src = sourceModel();
    if (!src || !hasChildren(index))
        return;
    const Location loc = locate(index.row());
    if (!loc.node)
        return;
    Node* c = loc.node->child(loc.sourceRow);
    if (!c) {
        auto created = std::make_unique<Node>();
        created->index = src->index(loc.sourceRow, index.column(), loc.node->index);
        created->flags = static_cast<std::uint32_t>(loc.node->depth() + 1) | Node::ExpandedBit;
        c = insertChild(*loc.node, std::move(created));
    } else {
        c->flags ^= Node::ExpandedBit;
    }
    const ModelIndex nodeIndex = c->index;
    src->setExpanded(nodeIndex, c->expanded());
    recomputeCounts();
    notifyAllChanged();
}

void ModelProxyTree::expandAll(bool expandRows)
{
    if (expandRows) {
        // rowCount is read again on each pass, so rows revealed by one expand are visited later in
        // the same loop: three rows grow to seven for A (A1, A2 (A21)), B (B1), C.
        for (int row = 0; row < rowCount(); ++row)
            expand(index(row, 0));
        return;
    }
    // From the bottom up, so open children are closed before their parent hides them. Nodes
    // already hidden under a collapsed row aren't reached and keep their state.
    for (int row = rowCount() - 1; row >= 0;) {
        collapse(index(row, 0));
        --row;
        row = std::min(row, rowCount() - 1);
    }
}

int ModelProxyTree::depth(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return 0;
    int count = 0;
    for (ModelIndex p = src->parent(mapToSource(index)); p.isValid(); p = src->parent(p))
        if ((src->flags(p) & ItemCategory) == 0)
            ++count;
    return count;
}

void ModelProxyTree::expandAncestors(const ModelIndex& baseIndex)
{
    Model* src = sourceModel();
    if (!src)
        return;
    // The order from the top down matters: an ancestor maps to a proxy row only after those above
    // it are open.
    for (const ModelIndex& a : ancestors(src->mapFromBase(baseIndex)))
        expand(mapFromSource(a));
}

// Applies the expansion stored in the source to a row and its descendants. The row goes first,
// since its children have no proxy rows until it is open. The recursion continues below closed
// rows too, so it asks the source about the whole subtree.
void ModelProxyTree::restoreExpansion(const ModelIndex& sourceIndex)
{
    Model* src = sourceModel();
    if (!src || sourceIndex.isRoot())
        return;
    if (src->isExpanded(sourceIndex))
        expand(mapFromSource(sourceIndex));
    else
        collapse(mapFromSource(sourceIndex));
    if (!src->canHaveChildren(sourceIndex))
        return;
    const int n = src->rowCount(sourceIndex);
    for (int i = 0; i < n; ++i)
        restoreExpansion(src->index(i, 0, sourceIndex));
}

void ModelProxyTree::rebuild()
{
    root_.children.clear();
    clearCache();
    // The top-level count must be in place before rows are restored, because expand finds its row
    // through locate. With no source this leaves an empty list.
    recomputeCounts();
    Model* src = sourceModel();
    if (!src)
        return;
    const int n = src->rowCount(ModelIndex());
    for (int i = 0; i < n; ++i)
        restoreExpansion(src->index(i, 0, ModelIndex()));
}

int ModelProxyTree::rowCount(const ModelIndex&) const
{
    return sourceModel() ? root_.visibleRows : 0;
}

ModelIndex ModelProxyTree::parent(const ModelIndex&) const
{
    return ModelIndex();
}

// On failure *out is left untouched. On success the reported rows get their stored expansion back,
// which needs a result list: with a null out nothing is restored.
bool ModelProxyTree::dropSelection(
    int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out)
{
    ModelSelection result;
    if (!Model::dropSelection(action, target, items, out ? &result : nullptr))
        return false;
    if (out) {
        *out = result;
        for (const ModelIndex& i : result) {
            const ModelIndex s = mapToSource(i);
            if (s.isValid())
                restoreExpansion(s);
        }
    }
    return true;
}

bool ModelProxyTree::isRowExpanded(const ModelIndex& index) const
{
    const Location loc = locate(index.row());
    if (!loc.node)
        return false;
    const Node* c = loc.node->child(loc.sourceRow);
    return c && c->expanded();
}

ModelIndex ModelProxyTree::mapToSource(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    const Location loc = locate(index.row());
    if (!loc.node)
        return ModelIndex();
    return src->index(loc.sourceRow, index.column(), loc.node->index);
}

// Adds up, for each ancestor, its position plus 1 for its own row, then the position of the index.
// A21 with all ancestors open gives (0 + 1) + (1 + 1) + 0 = 3. A closed ancestor yields the root
// index.
ModelIndex ModelProxyTree::mapFromSource(const ModelIndex& index) const
{
    if (!sourceModel())
        return ModelIndex();
    int count = 0;
    const Node* node = &root_;
    for (const ModelIndex& a : ancestors(index)) {
        count += positionWithin(*node, a.row());
        const Node* c = node->child(a.row());
        if (!c || !c->expanded())
            return ModelIndex();
        node = c;
        count += 1;
    }
    count += positionWithin(*node, index.row());
    return ModelIndex(count, index.column());
}

ModelIndex ModelProxyTree::mapToBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    return src->mapToBase(mapToSource(index));
}

ModelIndex ModelProxyTree::mapFromBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    return mapFromSource(src->mapFromBase(index));
}

void ModelProxyTree::announceSource(Model* source)
{
    // Rebuilt first, so whoever reacts to the base class's announcement reads rows of the new
    // source.
    rebuild();
    ModelProxy::announceSource(source);
}

void ModelProxyTree::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    if (updating_)
        return;
    Node* parentNode = nodeOf(parent);
    if (!parentNode)
        return;
    const int delta = last - first + 1;
    // Nodes at or after the insertion move down by the same amount, which keeps the list sorted.
    // This must come before the recount, as node indexes are used to query the source.
    for (auto& c : parentNode->children)
        if (c->row() >= first)
            c->index.setRow(c->row() + delta);
    recomputeCounts();
    // a collapsed parent shows no rows of its own: nothing to announce
    const int proxyFirst = proxyRowOf(parent, first, false);
    const int proxyLast = proxyRowOf(parent, last, true);
    if (proxyFirst < 0 || proxyLast < 0)
        return;
    notifyRowsInserted(ModelIndex(), proxyFirst, proxyLast);
    // Closed parents below the top level have already returned through the -1 check, so the loop
    // below restores rows inserted at the top level.
    if (parentNode->expanded())
        return;
    const int column = std::max(parent.column(), 0);
    // Runs backwards because restoring a row can show new rows below it, which would shift the
    // ones not yet handled.
    for (int row = proxyLast; row >= proxyFirst; --row) {
        const ModelIndex s = mapToSource(ModelIndex(row, column));
        if (s.isValid())
            restoreExpansion(s);
    }
}

void ModelProxyTree::onSourceRowsRemoved(const ModelIndex& parent, int first, int last)
{
    if (updating_)
        return;
    Node* parentNode = nodeOf(parent);
    if (!parentNode)
        return;
    // Both ends are taken before nodes are erased, while the counts still include the removed
    // rows. Removing A, open on two children, gives 0 to 0 + 2 = 2.
    const int proxyFirst = proxyRowOf(parent, first, false);
    const int proxyLast = proxyRowOf(parent, last, true);
    const int delta = last - first + 1;
    auto& kids = parentNode->children;
    // Erasing a node frees its whole subtree. Later siblings then move up to close the gap.
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                   [&](const std::unique_ptr<Node>& c) { return c->row() >= first && c->row() <= last; }),
        kids.end());
    for (auto& c : kids)
        if (c->row() > last)
            c->index.setRow(c->row() - delta);
    recomputeCounts();
    if (proxyFirst >= 0 && proxyLast >= 0)
        notifyRowsRemoved(ModelIndex(), proxyFirst, proxyLast);
}

void ModelProxyTree::onSourceColumnsInserted(const ModelIndex&, int first, int last)
{
    notifyColumnsInserted(ModelIndex(), first, last);
}

void ModelProxyTree::onSourceColumnsRemoved(const ModelIndex&, int first, int last)
{
    notifyColumnsRemoved(ModelIndex(), first, last);
}

void ModelProxyTree::onSourceAboutToReset()
{
    beginReset();
}

void ModelProxyTree::onSourceReset()
{
    // The old nodes hold indexes from before the reset, so they are replaced before reset() tells
    // listeners to read again. Rows reopened here announce changes between aboutToReset and reset.
    rebuild();
    reset();
    notifyAllChanged();
}

void ModelProxyTree::onSourceDataChanged(const ModelSelection& cells, const Model* model)
{
    // Recounting also drops the cached location, so the base class maps the changed cells with
    // current counts.
    recomputeCounts();
    ModelProxy::onSourceDataChanged(cells, model);
}

ModelProxyIndexList::~ModelProxyIndexList() = default;

void ModelProxyIndexList::setSource(Model* model)
{
    // The stored indexes belong to the previous source and mean nothing in the new one.
    list_.clear();
    source_ = model;
}

// Also false once the source is gone, although rowCount still reports the entries.
bool ModelProxyIndexList::isValidRow(const ModelIndex& index) const
{
    return source_.get() && index.row() >= 0 && index.row() < count();
}

int ModelProxyIndexList::rowCount(const ModelIndex&) const
{
    return count();
}

Model* ModelProxyIndexList::sourceModel() const
{
    return source_.get();
}

ModelIndex ModelProxyIndexList::mapToSource(const ModelIndex& index) const
{
    return isValidRow(index) ? list_[static_cast<std::size_t>(index.row())] : ModelIndex();
}

ModelIndex ModelProxyIndexList::mapFromSource(const ModelIndex& index) const
{
    // Compares whole indexes, so another column of a listed row isn't found. If an index was
    // appended twice, the first entry wins.
    auto it = std::find(list_.begin(), list_.end(), index);
    if (it == list_.end())
        return ModelIndex();
    return ModelIndex(static_cast<int>(it - list_.begin()), index.column());
}

ModelIndex ModelProxyIndexList::mapToBase(const ModelIndex& index) const
{
    const ModelIndex mapped = mapToSource(index);
    if (!mapped.isValid())
        return mapped;
    // A valid result means isValidRow has found a live source, so the pointer needs no second
    // check.
    return source_->mapToBase(mapped);
}

ModelIndex ModelProxyIndexList::mapFromBase(const ModelIndex& index) const
{
    Model* src = source_.get();
    if (!src)
        return ModelIndex();
    return mapFromSource(src->mapFromBase(index));
}

} // namespace vork
