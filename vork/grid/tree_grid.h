// The tree grid: a model grid over a tree proxy whose first column is indented by depth and
// carries the native expander glyph; presses on the glyph and double clicks toggle rows.
#pragma once

#include "vork/grid/model_grid.h"
#include "vork/model/tree_proxy.h"

namespace vork::gui::wx {

class AbstractTreeGrid : public AbstractModelGrid
{
public:
    AbstractTreeGrid(wxWindow* parent, long style);
    AbstractTreeGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style);
    ~AbstractTreeGrid() override = 0;

    /// The model shown as a tree (through the tree proxy, which is what the grid reports).
    void setModel(Model* model) override;
    ModelProxyTree* treeProxy() const { return proxy_.get(); }
    void expandAll(bool expand) override;
    void setExpanded(const ModelIndex& index, bool expand) override;
    void setSourceExpanded(const ModelIndex& sourceIndex, bool expand);
    void toggle(const ModelIndex& index);
    bool isExpanded(const ModelIndex& index) const;
    bool isSourceExpanded(const ModelIndex& sourceIndex) const;
    int depth(const ModelIndex& index) const;
    wxRect indentedRect(const wxRect& rect, const ModelIndex& index) override;
    wxRect checkArea(int row, int column) override;

    /// The indented rectangle, the glyph box and the text rectangle of a cell.
    struct CellLayout
    {
        wxRect indented;
        wxRect glyph;
        wxRect text;
    };
    CellLayout cellLayout(int row, int column, const wxRect& cell);
    wxSize glyphSize() const { return glyphSize_; }
    /// Overrides the native glyph size (tests, and themes that report none).
    void setGlyphSize(const wxSize& size) { glyphSize_ = size; }
    int indentation() const { return indent_; }

    Signal<const ModelIndex&, bool> expansionChanged;

    void paintCell(GridCellPaintContext& context, wxDC& dc, const wxRect& rect) override;
    wxRect editorRect(GridCellPaintContext& context) override;
    void onCellMouseDown(GridCellEvent& event) override;
    void onCellDoubleClick(GridCellEvent& event) override;
    ModelIndex mapToRootSource(const ModelIndex& index) override;
    void ensureIndexVisible(const ModelIndex& index) override;
    /// Expand the source index's ancestors (every index's, for a selection) first, so that it shows.
    void ensureSourceIndexVisible(const ModelIndex& sourceIndex) override;
    void ensureSourceSelectionVisible(const ModelSelection& selection) override;

protected:
    virtual void eraseTreeArea(GridCellPaintContext& context, const wxRect& rect);
    virtual void drawExpander(GridCellPaintContext& context, const wxRect& glyph, bool expanded);
    virtual void notifyExpansion(const ModelIndex& index, bool expanded);

private:
    void init();
    void revealChildren(const ModelIndex& index);

    RefCountedGuardedPtr<ModelProxyTree> proxy_;
    int indent_ = 10;
    int gapBefore_ = 3;
    int gapAfter_ = 3;
    wxSize glyphSize_;
};

class TreeGrid : public AbstractTreeGrid
{
public:
    TreeGrid(wxWindow* parent, long style);
    TreeGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style);
    ~TreeGrid() override;
};

/// A tree grid whose columns share the visible width.
class TreeGridAuto : public AbstractTreeGrid
{
public:
    TreeGridAuto(wxWindow* parent, long style);
    ~TreeGridAuto() override;
};

} // namespace vork::gui::wx
