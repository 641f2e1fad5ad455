// The property grid: a tree grid over a property model, names in the first column and values in
// the second; the panel that puts it above a description pane; the renderer that lets properties
// paint their values (set values bold).
#pragma once

#include "vork/grid/cell_renderer.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/splitter.h"
#include "vork/model/hide_proxy.h"
#include "vork/widgets/panel.h"

#include <map>
#include <memory>

namespace vork {
class Archive;
class PropertyModel;
} // namespace vork

namespace vork::gui::wx {

class RichTextEdit;

class PropertyGrid : public TreeGrid
{
public:
    explicit PropertyGrid(wxWindow* parent);
    ~PropertyGrid() override;

    /// A property model also becomes the grid's editor factory.
    void setModel(Model* model) override;
    void SetFocusFromKbd() override;
    /// Always the value column's editor.
    wxWindow* editCell(int row, int column, bool focus) override;
    void onViewportKeyDown(wxKeyEvent& event) override;
    void onViewportCharHook(wxKeyEvent& event) override;
    void selectFirstRowIfNone();
    void commitAndRefocus();
    ModelProxyHide* hideProxy() const { return hideProxy_.get(); }

    Signal<> commitRequested;

protected:
    void eraseTreeArea(GridCellPaintContext& context, const wxRect& rect) override;

private:
    class Editors;
    void onViewportFocus(wxFocusEvent& event);
    void onNavigationKey(wxNavigationKeyEvent& event);
    void pageTo(int dy);

    RefCountedGuardedPtr<ModelProxyHide> hideProxy_;
    std::unique_ptr<Editors> editors_;
};

/// The grid above a read-only description pane 80 pixels high.
class PropertyGridPanel : public Panel
{
public:
    explicit PropertyGridPanel(wxWindow* parent);
    ~PropertyGridPanel() override;

    PropertyGrid* grid() const { return grid_; }
    Splitter* splitter() const { return splitter_; }
    RichTextEdit* descriptionPane() const { return descriptionPane_; }
    void SetFocusFromKbd() override;
    void updateDescription();
    void rememberExpansion(const ModelIndex& index, bool expanded);
    void restoreExpansion();
    void clear();
    /// The sash's distance from the end in the group "sash".
    void serializeLayout(Archive& archive);

private:
    Splitter* splitter_;
    PropertyGrid* grid_;
    RichTextEdit* descriptionPane_;
    std::map<String, bool> expansionMemory_;
    Model* sourceModel_ = nullptr;
};

} // namespace vork::gui::wx

namespace vork {

/// Lets each property draw its value cell; values set explicitly are drawn bold.
class PropertyGridCellRenderer : public gui::wx::BasicGridCellRenderer
{
public:
    void paint(gui::wx::GridCellPaintContext& context) override;

private:
    bool inProperty_ = false; ///< a property's drawCell asks for the standard drawing
};

} // namespace vork
