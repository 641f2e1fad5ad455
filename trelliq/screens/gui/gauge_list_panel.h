// The gauge palette above the page editor: one row of tiles, one per gauge type the setup's display
// shows. Each row of GaugeListModel holds a sample gauge of its type, made on a scratch setup of the
// same display, so title, description and icon come from the gauge classes. A tile is dragged onto
// the page as the text <tq:create_gauge type="N"/>, activated to add a gauge, or selected so that
// the next click on the page places one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include <wx/weakref.h>

#include "trelliq/dock/app_panel.h"
#include "trelliq/gauges/gauge_model.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

class DragFrame;
class Gauge;
class ScreenPage;
class wxTextDataObject;

namespace vork {
class ModelProxyReflow;
namespace gui::wx {
class ModelGrid;
}
} // namespace vork

/// One offered type: a sample gauge of it.
struct GaugeInfo
{
    std::shared_ptr<Gauge> gauge;
    std::uint16_t typeCode() const;
};

/// Kind 5 the type's title ("Gauge" without one), kind 6 its description.
class GaugeListTraits : public vork::FieldTraits<std::shared_ptr<GaugeInfo>>
{
public:
    GaugeListTraits();
};

class GaugeListModel : public vork::DequeModel<std::shared_ptr<GaugeInfo>, GaugeListTraits>
{
public:
    GaugeListModel();
    ~GaugeListModel() override;

    /// Rebuilds the rows for another setup; the same setup keeps them.
    void setSetup(std::shared_ptr<Setup> setup);
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    /// Appends the row of one type; a type that cannot be made gets none.
    void addGauge(std::uint16_t code);
    /// The rows of the display's gauge type list, in its order.
    void fill();
    /// Rows by title without regard to case: mode 1 ascending, 2 descending.
    void sortByTitle(int mode);
    vork::ModelIndex find(const vork::String& text, int kind, bool caseSensitive) const override;
    /// 7 for a row of the list, 0 outside it.
    std::uint32_t flags(const vork::ModelIndex& index) const override { return validRow(index.row()) ? 7u : 0u; }

    /// Makes the sample gauges instead of the gauge classes (tests); null restores the classes.
    static void setSampleGaugeMaker(GaugeModel::GaugeMaker maker);

private:
    std::shared_ptr<Setup> setup_;
    std::shared_ptr<Setup> sampleSetup_;
    ScreenPage* samplePage_ = nullptr;
};

class GaugeListPanel : public AppPanel,
                       public vork::gui::wx::IDragHandler,
                       public vork::gui::wx::IDragSource
{
public:
    explicit GaugeListPanel(wxWindow* parent);
    ~GaugeListPanel() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The type of the first selected tile; 0 without one.
    std::uint16_t currentGaugeType() const;
    int rowHeight() const;
    /// The width of the row of every tile.
    int rowWidth() const;
    void clearSelection();
    /// The window a chosen tile is placed on with a click: the focus moving into it keeps the choice.
    void setPlacementTarget(wxWindow* target) { placementTarget_ = target; }

    GaugeListModel& model() const { return *model_; }
    vork::gui::wx::ModelGrid* grid() const { return grid_; }
    /// The text of the drag in progress (or of the last one), empty without data.
    vork::String dragText() const;

    // --- IDragHandler
    void onDragStart(const vork::gui::wx::DragState& state) override;
    void onDragMove(const vork::gui::wx::DragState& state) override;
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override;
    void onDragEnd(bool cancelled, const vork::gui::wx::DragState& state) override;
    bool startsAtOnce(const vork::gui::wx::DragState&) override { return true; }
    // --- IDragSource
    void dragFinished(bool) override { }
    wxDataObject* getDataObject() override;

    vork::Signal<> selectionChanged;
    vork::Signal<std::uint16_t> gaugeActivated;

private:
    wxBitmap makeDragImage(int row, int column);

    vork::RefCountedGuardedPtr<GaugeListModel> model_;
    vork::RefCountedGuardedPtr<vork::ModelProxyReflow> reflow_;
    vork::gui::wx::ModelGrid* grid_ = nullptr;
    std::unique_ptr<wxTextDataObject> dragData_;
    wxWeakRef<DragFrame> dragFrame_;
    wxWeakRef<wxWindow> placementTarget_;
    /// The tile the keyboard last added, where its arrows go on from.
    vork::ModelIndex keyboardAdded_;
};
