// GaugeSelection: the selected gauges of one screen page. So far it holds gauges and fits them into
// a rectangle (the resize step of a transform), which a group uses to scale its members; the
// selection commands come with the screen editor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/gauges/gauge_geometry.h"
#include "trelliq/setup/setup_node.h"
#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"

class Gauge;
class GaugeModel;

/// Resize edges.
enum GaugeEdge : std::uint32_t {
    EdgeTop = 0x0001,
    EdgeLeft = 0x0010,
    EdgeBottom = 0x0100,
    EdgeRight = 0x1000,
    EdgeAll = 0x1111,
};

/// GUI thread only.
class GaugeSelection : public vork::GuardedObject, public SetupUpdateListener
{
public:
    struct TransformEntry
    {
        std::shared_ptr<Gauge> gauge;
        GaugeRect start;
    };

    /// Empty, snapping on at 5 pixels, bound to the page model when given.
    explicit GaugeSelection(GaugeModel* model = nullptr);
    ~GaugeSelection() override;
    GaugeSelection(const GaugeSelection&) = delete;
    GaugeSelection& operator=(const GaugeSelection&) = delete;

    /// A selection without page model that holds the gauges as they are given (a group's members,
    /// to be fitted into a new rectangle), with the snap settings of the model's own selection when
    /// it has one.
    static std::unique_ptr<GaugeSelection> temporary(
        const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeModel* snapFrom);

    GaugeModel* model() const { return model_.get(); }
    const std::vector<std::shared_ptr<Gauge>>& gauges() const { return gauges_; }
    const vork::ModelSelection& indexes() const { return indexes_; }
    bool isSelected(const Gauge* gauge) const;
    const GaugeRect& bounds() const { return bounds_; }
    const GaugeRect& transformBounds() const { return transformBounds_; }
    const std::vector<TransformEntry>& transformEntries() const { return transformEntries_; }
    bool snapEnabled() const { return snapEnabled_; }
    std::uint32_t snapSize() const { return snapSize_; }
    /// A size of 0 is taken as 5.
    void setSnapSettings(bool enabled, std::uint32_t size);

    /// The leaves under the selection with their rectangles; bounds and transformBounds := the union
    /// of the selected gauges' rectangles.
    void beginTransform();
    /// Fits the transform's gauges into the rectangle: the moving edges are snapped when snapping is
    /// on, each gauge is scaled in proportion from bounds to the result (Gauge::setRect), all inside
    /// one setup update. Returns the rectangle used.
    GaugeRect resizeTo(const GaugeRect& rect, std::uint32_t edges);

    // --- SetupUpdateListener (the notify scopes come with the selection commands)
    void beginUpdate() override { }
    void endUpdate(bool) override { }

private:
    GaugeRect unionOfSelected() const;
    Setup* setupOfGauges() const;

    vork::GuardedPtr<GaugeModel> model_;
    vork::ModelSelection indexes_;
    GaugeRect bounds_;
    std::vector<std::shared_ptr<Gauge>> gauges_;
    std::vector<TransformEntry> transformEntries_;
    GaugeRect transformBounds_;
    bool snapEnabled_ = true;
    std::uint32_t snapSize_ = 5;
};
