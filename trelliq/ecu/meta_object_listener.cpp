#include "trelliq/ecu/meta_object_listener.h"

#include <algorithm>

#include "trelliq/ecu/meta_object.h"

namespace vorkcom {

namespace {

std::uint64_t keyOf(const EcuDataRef& r)
{
    return (std::uint64_t(r.addressExtension) << 48) + r.address;
}

} // namespace

MetaObjectListener::MetaObjectListener(MetaObject* target, Handler onChange)
    : target_(target)
    , onChange_(std::move(onChange))
{
}

MetaObjectListener::~MetaObjectListener()
{
    std::vector<vork::GuardedPtr<MetaObjectListener>> parents;
    parents.swap(parents_);
    for (auto& link : parents) {
        MetaObjectListener* parent = link.get();
        if (!parent)
            continue;
        auto& siblings = parent->children_;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                           [this](const vork::GuardedPtr<MetaObjectListener>& c) { return c.get() == this; }),
            siblings.end());
    }
}

void MetaObjectListener::notify(MetaObjectListener* source)
{
    if (target_)
        target_->dependencyChanged(source);
    if (onChange_)
        onChange_(target_);
    // A handler may link or unlink: walk a copy.
    const auto children = children_;
    for (const auto& link : children)
        if (MetaObjectListener* child = link.get())
            child->notify(this);
}

void MetaObjectListener::notifyIfOverlapping(const std::vector<EcuDataRef>& locations)
{
    for (const EcuDataRef& location : locations)
        if (overlapsRanges(location)) {
            notify(nullptr);
            return;
        }
}

bool MetaObjectListener::overlapsRanges(const EcuDataRef& q) const
{
    const std::uint64_t key = keyOf(q);
    const auto p = std::lower_bound(ranges_.begin(), ranges_.end(), key,
        [](const EcuDataRef& r, std::uint64_t k) { return keyOf(r) < k; });
    if (p != ranges_.end() && keyOf(*p) < key + q.byteCount)
        return true;
    if (p != ranges_.begin()) {
        const EcuDataRef& before = *(p - 1);
        if (keyOf(before) + before.byteCount > key)
            return true;
    }
    return false;
}

void MetaObjectListener::link(MetaObjectListener& parent, MetaObjectListener& child)
{
    parent.children_.emplace_back(&child);
    child.parents_.emplace_back(&parent);
}

void MetaObjectListener::addRange(const EcuDataRef& range)
{
    const auto at = std::upper_bound(ranges_.begin(), ranges_.end(), keyOf(range),
        [](std::uint64_t k, const EcuDataRef& r) { return k < keyOf(r); });
    ranges_.insert(at, range);
}

} // namespace vorkcom
