// GraphicSelectorModel: the entry table of a graphic selector, one row per entry of its sensor
// (the channel value that picks the entry, blinking, maximum duration and the entry's graphic).
// Rows are written through the selector's source; a shared sensor is unshared before the first
// write. A picked graphic of another size than the selector's goes through the resize dialog.
#pragma once

#include "trelliq/gauges/graphic_source.h"
#include "trelliq/setup/setup_node.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/model.h"

#include <memory>

class Graphic;
class Setup;

class GraphicSelectorModel final : public vork::Model,
                                   public SetupNodeListener,
                                   public vork::gui::wx::ModelEditorFactory
{
public:
    /// Columns in display order.
    enum Column : int { Index = 0, ChannelValue, EnableBlink, OnTime, OffTime, MaxDuration, GraphicColumn, ColumnCount };

    GraphicSelectorModel();
    ~GraphicSelectorModel() override;

    /// The setup the graphic column's picker offers graphics of.
    void setSetup(std::shared_ptr<Setup> setup) { setup_ = std::move(setup); }
    /// Shows the entries of the selector (empty: none) and resets.
    void setSource(const vork::GuardedPtr<GraphicSource>& source);
    GraphicSourceInput* source() const;
    /// Follows the selector's sensor: shows its entry group when that changed.
    void bindEntryGroup();
    const SetupGroupPtr& entryGroup() const { return group_; }
    SetupItemPtr entryAt(int row) const;

    static bool blinkEnabled(SetupItem& entry);
    /// The item a row writes to: the entry itself, or the entry at its index in the unshared copy.
    SetupItemPtr rowItemForEdit(SetupItem& entry);
    /// Writes the value under the column's value id (undo step "Modify Graphic Selector").
    void setNumber(SetupItem& entry, std::uint16_t vid, double value);
    /// 1.0 into both times when on, 0.0 when off, as one undo step; always true.
    bool setBlinkEnabled(SetupItem& entry, bool on);
    vork::GuardedPtr<Graphic> graphicForRow(SetupItem& entry);
    /// Assigns the graphic (empty clears), resized first when it does not fit the selector.
    void setGraphicForRow(SetupItem& entry, const vork::GuardedPtr<Graphic>& picked, wxWindow* parent);
    bool needsResize(SetupItem& entry, const vork::GuardedPtr<Graphic>& picked);
    /// The picked graphic, or its resized copy; empty when the user cancelled the resize.
    vork::GuardedPtr<Graphic> fitGraphicToSelector(SetupItem& entry, const vork::GuardedPtr<Graphic>& picked, wxWindow* parent);

    static std::uint16_t valueIdOf(int column);

    // --- vork::Model
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    void onNodeEvent(const SetupNodeEvent& event) override;

    // --- the grid's editors
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;

private:
    void showGroup(SetupGroupPtr group);

    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<GraphicSource> source_;
    SetupItemPtr selector_;
    SetupGroupPtr group_;
};

/// Draws the graphic column with drawGraphicCell, the other columns as text.
class GraphicSelectorRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit GraphicSelectorRenderer(GraphicSelectorModel* model);
    void paint(vork::gui::wx::GridCellPaintContext& context) override;

private:
    vork::GuardedPtr<GraphicSelectorModel> model_;
};
