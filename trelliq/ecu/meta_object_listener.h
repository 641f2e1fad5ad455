// vorkcom::MetaObjectListener: a node of a tree along which an item change travels. Notifying it
// tells its item, runs its handler and notifies the listeners linked under it; it can also hold
// ranges of ECU memory and notify itself when a changed location overlaps one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "trelliq/ecu/com_code.h"
#include "vork/signals/guarded.h"

namespace vorkcom {

class MetaObject;

class MetaObjectListener : public vork::RefCountedGuardedObject
{
public:
    using Handler = std::function<void(MetaObject*)>;

    explicit MetaObjectListener(MetaObject* target = nullptr, Handler onChange = {});
    MetaObjectListener(const MetaObjectListener&) = delete;
    MetaObjectListener& operator=(const MetaObjectListener&) = delete;
    /// Unlinks itself from the children of every live parent.
    ~MetaObjectListener() override;

    /// Tells the target, runs the handler, then notifies every live child with this as source.
    void notify(MetaObjectListener* source);
    /// Notifies once (no source) at the first location that overlaps a held range.
    void notifyIfOverlapping(const std::vector<EcuDataRef>& locations);
    /// Whether the location overlaps a held range; other address extensions never overlap.
    bool overlapsRanges(const EcuDataRef& location) const;

    /// Links child under parent (each side records the other).
    static void link(MetaObjectListener& parent, MetaObjectListener& child);
    /// Adds a range, keeping the list sorted by extension and address.
    void addRange(const EcuDataRef& range);

    MetaObject* target() const { return target_; }
    std::size_t childCount() const { return children_.size(); }

private:
    MetaObject* target_;
    Handler onChange_;
    std::vector<vork::GuardedPtr<MetaObjectListener>> parents_;
    std::vector<vork::GuardedPtr<MetaObjectListener>> children_;
    std::vector<EcuDataRef> ranges_;
};

} // namespace vorkcom
