// The gauge selection: holding gauges and fitting them into a rectangle.
#include "trelliq/gauges/gauge_selection.h"

#include <algorithm>
#include <cmath>

#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/setup.h"

GaugeSelection::GaugeSelection(GaugeModel* model)
    : model_(model)
{
}

GaugeSelection::~GaugeSelection() = default;

std::unique_ptr<GaugeSelection> GaugeSelection::temporary(
    const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeModel* snapFrom)
{
    auto selection = std::make_unique<GaugeSelection>();
    if (snapFrom) {
        const GaugeSelection& page = snapFrom->selection();
        selection->setSnapSettings(page.snapEnabled(), page.snapSize());
    }
    for (const std::shared_ptr<Gauge>& gauge : gauges) {
        if (!gauge || std::find(selection->gauges_.begin(), selection->gauges_.end(), gauge) != selection->gauges_.end())
            continue;
        selection->gauges_.push_back(gauge);
    }
    selection->bounds_ = selection->unionOfSelected();
    selection->transformBounds_ = selection->bounds_;
    return selection;
}

bool GaugeSelection::isSelected(const Gauge* gauge) const
{
    return std::any_of(gauges_.begin(), gauges_.end(), [gauge](const auto& g) { return g.get() == gauge; });
}

void GaugeSelection::setSnapSettings(bool enabled, std::uint32_t size)
{
    snapEnabled_ = enabled;
    snapSize_ = size == 0 ? 5 : size;
}

GaugeRect GaugeSelection::unionOfSelected() const
{
    GaugeRect bounds;
    for (const std::shared_ptr<Gauge>& gauge : gauges_)
        bounds = bounds.united(gauge->rect());
    return bounds;
}

void GaugeSelection::beginTransform()
{
    transformEntries_.clear();
    transformEntries_.reserve(gauges_.size());
    std::vector<std::shared_ptr<Gauge>> pending(gauges_.rbegin(), gauges_.rend());
    while (!pending.empty()) {
        std::shared_ptr<Gauge> gauge = pending.back();
        pending.pop_back();
        if (GaugeGroup* group = gauge->asGroup(); group && group->childCount() > 0) {
            const auto& members = group->members();
            pending.insert(pending.end(), members.rbegin(), members.rend());
            continue;
        }
        transformEntries_.push_back(TransformEntry { gauge, gauge->rect() });
    }
    bounds_ = unionOfSelected();
    transformBounds_ = bounds_;
}

Setup* GaugeSelection::setupOfGauges() const
{
    if (GaugeModel* model = model_.get())
        return &model->setup();
    for (const TransformEntry& entry : transformEntries_)
        if (entry.gauge)
            return &entry.gauge->setup();
    return nullptr;
}

namespace {

std::int32_t floorTo(std::int32_t v, std::int32_t grid)
{
    const std::int32_t q = v / grid;
    return (v % grid != 0 && v < 0 ? q - 1 : q) * grid;
}

/// The edges of a resize with snapping: a moved edge lands on the grid, a moved right or bottom edge
/// one pixel before its grid line; a reversed pair is swapped.
GaugeRect snapRect(const GaugeRect& rect, std::uint32_t edges, bool snap, std::int32_t grid)
{
    std::int32_t left = rect.x;
    std::int32_t top = rect.y;
    std::int32_t right = rect.x + rect.width - 1;
    std::int32_t bottom = rect.y + rect.height - 1;
    if (snap) {
        if (edges & EdgeLeft)
            left = floorTo(left, grid);
        if (edges & EdgeTop)
            top = floorTo(top, grid);
        if (edges & EdgeRight)
            right = floorTo(right, grid) - 1;
        if (edges & EdgeBottom)
            bottom = floorTo(bottom, grid) - 1;
    }
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return { left, top, right - left + 1, bottom - top + 1 };
}

} // namespace

GaugeRect GaugeSelection::resizeTo(const GaugeRect& rect, std::uint32_t edges)
{
    const GaugeRect target = snapRect(rect, edges, snapEnabled_, static_cast<std::int32_t>(snapSize_));
    Setup* setup = setupOfGauges();
    if (setup)
        setup->beginInsert();
    try {
        const GaugeRect& b = bounds_;
        for (const TransformEntry& entry : transformEntries_) {
            double fx = 0.0;
            double fy = 0.0;
            double fw = 0.0;
            double fh = 0.0;
            if (b.width != 0 && b.height != 0) {
                fx = double(entry.start.x - b.x) / b.width;
                fy = double(entry.start.y - b.y) / b.height;
                fw = double(entry.start.width) / b.width;
                fh = double(entry.start.height) / b.height;
            }
            const double x1 = target.x + (target.width - 1) * fx;
            const double y1 = target.y + (target.height - 1) * fy;
            const GaugeRect r { static_cast<std::int32_t>(std::ceil(x1)), static_cast<std::int32_t>(std::ceil(y1)),
                static_cast<std::int32_t>(std::ceil(target.x + (target.width - 1) * (fx + fw) - x1)) + 1,
                static_cast<std::int32_t>(std::ceil(target.y + (target.height - 1) * (fy + fh) - y1)) + 1 };
            entry.gauge->setRect(r);
        }
    } catch (...) {
        if (setup)
            setup->endInsert();
        throw;
    }
    if (setup)
        setup->endInsert();
    transformBounds_ = target;
    return target;
}
