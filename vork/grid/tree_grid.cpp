// Tree grid: indentation, expander glyphs, toggling and keeping expanded rows in view.
#include "vork/grid/tree_grid.h"

#include "vork/grid/cell_renderer.h"
#include "vork/widgets/dpi.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

// Shows a tree in a model grid by placing a ModelProxyTree between the source model and the base
// grid; expanding and collapsing go through that proxy. Painting, editors, check boxes and glyph
// presses take their rectangles from cellLayout, so they agree on where indentation, glyph and
// text lie. Calls that take a source index map it through the proxy, opening its ancestors first
// where a row has to exist. init must run in each constructor, as setModel and cellLayout use what
// it sets up.
AbstractTreeGrid::AbstractTreeGrid(wxWindow* parent, long style)
    : AbstractModelGrid(parent, style)
{
    init();
}

AbstractTreeGrid::AbstractTreeGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style)
    : AbstractModelGrid(parent, columnAxis, rowAxis, style)
{
    init();
}

AbstractTreeGrid::~AbstractTreeGrid() = default;

void AbstractTreeGrid::init()
{
    proxy_.reset(new ModelProxyTree);
    indent_ = static_cast<int>(dpiScale(this, 10));
    gapBefore_ = static_cast<int>(dpiScale(this, 3));
    gapAfter_ = static_cast<int>(dpiScale(this, 3));
    glyphSize_ = wxRendererNative::Get().GetExpanderSize(this);
    // A theme may report no usable expander size; a scaled square of 10 then still gives a glyph
    // to draw and press.
    if (glyphSize_.x <= 0 || glyphSize_.y <= 0) {
        const int side = static_cast<int>(dpiScale(this, 10));
        glyphSize_ = wxSize(side, side);
    }
}

void AbstractTreeGrid::setModel(Model* model)
{
    // The proxy gets its source before the base grid gets the proxy; relayout comes last so that
    // it works from the rebuilt rows.
    proxy_->setSource(model);
    AbstractModelGrid::setModel(proxy_.get());
    proxy_->rebuild();
    relayout();
}

void AbstractTreeGrid::expandAll(bool expand)
{
    proxy_->expandAll(expand);
}

int AbstractTreeGrid::depth(const ModelIndex& index) const
{
    return proxy_->depth(index);
}

bool AbstractTreeGrid::isExpanded(const ModelIndex& index) const
{
    return proxy_->isRowExpanded(index);
}

bool AbstractTreeGrid::isSourceExpanded(const ModelIndex& sourceIndex) const
{
    return proxy_->isRowExpanded(proxy_->mapFromBase(sourceIndex));
}

void AbstractTreeGrid::toggle(const ModelIndex& index)
{
    proxy_->toggle(index);
    const bool expanded = proxy_->isRowExpanded(index);
    if (expanded)
        revealChildren(index);
    notifyExpansion(index, expanded);
}

void AbstractTreeGrid::setExpanded(const ModelIndex& index, bool expand)
{
    // The proxy reports whether the state changed; a repeated call stops here and causes neither
    // scrolling nor a signal.
    const bool changed = expand ? proxy_->expand(index) : proxy_->collapse(index);
    if (!changed)
        return;
    if (expand)
        revealChildren(index);
    notifyExpansion(index, expand);
}

void AbstractTreeGrid::setSourceExpanded(const ModelIndex& sourceIndex, bool expand)
{
    // The ancestors have to be open first, as a node below a closed one has no row to map to.
    proxy_->expandAncestors(sourceIndex);
    setExpanded(proxy_->mapFromBase(sourceIndex), expand);
}

void AbstractTreeGrid::notifyExpansion(const ModelIndex& index, bool expanded)
{
    if (expansionChanged.impl()->liveSlotCount() == 0)
        return;
    Model* m = model();
    expansionChanged.emit(m ? m->mapFromModel(proxy_.get(), index) : index, expanded);
}

// Scrolls to the last child first and to the row itself second, so when both do not fit the parent
// wins. n counts direct children in the source: row 1 with 2 children in a grid of 5 asks for
// min(1 + 2, 4) = 3.
void AbstractTreeGrid::revealChildren(const ModelIndex& index)
{
    Model* src = proxy_->sourceModel();
    if (!src)
        return;
    const int n = src->rowCount(proxy_->mapToSource(ModelIndex(index.row(), 0, index.node())));
    if (n <= 0)
        return;
    wxWindowUpdateLocker freeze(this);
    // The new rows must be laid out before rowCount and the scrolling can rely on them; the lock
    // above holds back painting until both scrolls are done.
    relayout();
    ensureCellVisible(std::min(index.row() + n, rowCount() - 1), 0);
    ensureCellVisible(index.row(), 0);
}

ModelIndex AbstractTreeGrid::mapToRootSource(const ModelIndex& index)
{
    return proxy_->mapToBase(index);
}

void AbstractTreeGrid::ensureIndexVisible(const ModelIndex& index)
{
    AbstractModelGrid::ensureIndexVisible(index);
}

void AbstractTreeGrid::ensureSourceIndexVisible(const ModelIndex& sourceIndex)
{
    if (ModelProxyTree* tree = proxy_.get())
        tree->expandAncestors(sourceIndex);
    AbstractModelGrid::ensureSourceIndexVisible(sourceIndex);
}

void AbstractTreeGrid::ensureSourceSelectionVisible(const ModelSelection& selection)
{
    if (ModelProxyTree* tree = proxy_.get())
        for (const ModelIndex& i : selection)
            tree->expandAncestors(i);
    AbstractModelGrid::ensureSourceSelectionVisible(selection);
}

wxRect AbstractTreeGrid::indentedRect(const wxRect& rect, const ModelIndex& index)
{
    const int d = index.column() <= 0 ? depth(index) : 0;
    wxRect r = rect;
    r.x += d * indent_;
    r.width -= d * indent_;
    return r;
}

wxRect AbstractTreeGrid::checkArea(int row, int column)
{
    const CellLayout layout = cellLayout(row, column, cellRect(row, column));
    return column == 0 ? layout.text : layout.indented;
}

AbstractTreeGrid::CellLayout AbstractTreeGrid::cellLayout(int row, int column, const wxRect& cell)
{
    CellLayout out;
    const int d = column == 0 ? depth(index(row, 0)) : 0;
    out.indented = cell;
    out.indented.x += d * indent_;
    out.indented.width -= d * indent_;
    const wxRect& i = out.indented;
    out.glyph = wxRect(
        i.x + gapBefore_, i.y + std::max(0, (i.height - glyphSize_.y) / 2), glyphSize_.x, glyphSize_.y);
    // The text overlaps the last pixel of the gap: 3 + 16 + 3 - 1 = 21 for a glyph 16 wide. Its
    // width stops at 0 in a narrow cell, while the indented width can go negative, which paintCell
    // tests for.
    const int shift = gapBefore_ + glyphSize_.x + gapAfter_ - 1;
    out.text = wxRect(i.x + shift, i.y, std::max(0, i.width - shift), i.height);
    return out;
}

void AbstractTreeGrid::eraseTreeArea(GridCellPaintContext& context, const wxRect& rect)
{
    // DrawRectangle also outlines with the current pen; a transparent one leaves just the fill.
    context.dc.SetPen(*wxTRANSPARENT_PEN);
    context.dc.SetBrush(wxBrush(context.background));
    context.dc.DrawRectangle(rect);
}

void AbstractTreeGrid::drawExpander(GridCellPaintContext& context, const wxRect& glyph, bool expanded)
{
    wxRendererNative::Get().DrawTreeItemButton(this, context.dc, glyph, expanded ? wxCONTROL_EXPANDED : 0);
}

void AbstractTreeGrid::paintCell(GridCellPaintContext& context, wxDC& dc, const wxRect& rect)
{
    if (!model() || context.column != 0) {
        AbstractModelGrid::paintCell(context, dc, rect);
        return;
    }
    const CellLayout layout = cellLayout(context.row, 0, context.cellRect);
    if (layout.indented.width > 0) {
        cellColours(context, &context.background, &context.foreground);
        const ModelIndex i = index(context.row, 0);
        const bool children = proxy_->hasChildren(i);
        const bool expanded = proxy_->isRowExpanded(i);
        if (expanded)
            context.state |= CellExpanded;
        // The renderer is given the text rectangle alone, so the strip of indentation and glyph to
        // its left is painted here, from the cell's original edge; cellRect may be replaced only
        // afterwards.
        if (layout.text.x > context.cellRect.x) {
            eraseTreeArea(context,
                wxRect(context.cellRect.x, context.cellRect.y, layout.text.x - context.cellRect.x,
                    context.cellRect.height));
            if (children)
                drawExpander(context, layout.glyph, expanded);
        }
    }
    context.cellRect = layout.text;
    context.contentRect = layout.text;
    renderer()->paint(context);
}

wxRect AbstractTreeGrid::editorRect(GridCellPaintContext& context)
{
    if (!model())
        return wxRect();
    const CellLayout layout = cellLayout(context.row, context.column, context.cellRect);
    context.cellRect = context.column == 0 ? layout.text : layout.indented;
    context.contentRect = context.cellRect;
    return renderer()->contentRect(context);
}

void AbstractTreeGrid::onCellMouseDown(GridCellEvent& event)
{
    // The base handler can run code that destroys the grid, so the guard is tested before any
    // member is used.
    GuardedPtr<AbstractTreeGrid> self(this);
    AbstractModelGrid::onCellMouseDown(event);
    if (!self || event.column != 0 || !model())
        return;
    wxRect glyph = cellLayout(event.row, 0, cellRect(event.row, 0)).glyph;
    // Three pixels around the glyph still count: a press 2 to its left toggles, 4 does not.
    glyph.Inflate(3, 3);
    if (glyph.Contains(event.position))
        toggle(index(event.row, 0));
}

void AbstractTreeGrid::onCellDoubleClick(GridCellEvent& event)
{
    GuardedPtr<AbstractTreeGrid> self(this);
    Model* before = model();
    AbstractModelGrid::onCellDoubleClick(event);
    // The row number belongs to the model that was shown when the click came; if the base handler
    // put in another one, or none, nothing is toggled.
    if (self && before && model() == before)
        toggle(index(event.row, 0));
}

TreeGrid::TreeGrid(wxWindow* parent, long style)
    : AbstractTreeGrid(parent, style)
{
}

TreeGrid::TreeGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style)
    : AbstractTreeGrid(parent, columnAxis, rowAxis, style)
{
}

TreeGrid::~TreeGrid() = default;

TreeGridAuto::TreeGridAuto(wxWindow* parent, long style)
    : AbstractTreeGrid(parent, new GridAxisAutoVariable, nullptr, style)
{
    setRowSizeFollowsFont();
    setEllipsizeText(true);
    enableToolTips(true);
}

TreeGridAuto::~TreeGridAuto() = default;

} // namespace vork::gui::wx
