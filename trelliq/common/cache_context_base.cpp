// The shared part of the preview caches: the process-wide pointer and the listener list.
#include "trelliq/common/cache_context_base.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<CacheContext*> g_current { nullptr };

} // namespace

CacheContext::~CacheContext()
{
    CacheContext* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

CacheContext* CacheContext::current()
{
    return g_current.load();
}

void CacheContext::setCurrent(CacheContext* context)
{
    g_current.store(context);
}

void CacheContext::addListener(CacheContextListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CacheContext::removeListener(CacheContextListener* listener)
{
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end())
        return;
    if (notifying_)
        *found = nullptr;
    else
        listeners_.erase(found);
}

void CacheContext::notify(void (CacheContextListener::*call)())
{
    const bool outer = !notifying_;
    notifying_ = true;
    // entries added during the pass are not told until the next one
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i)
        if (CacheContextListener* listener = listeners_[i])
            (listener->*call)();
    if (outer) {
        notifying_ = false;
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    }
}

void CacheContext::notifyBeforeDelivery()
{
    notify(&CacheContextListener::beforeDelivery);
}

void CacheContext::notifyAfterDelivery()
{
    notify(&CacheContextListener::afterDelivery);
}

