// Control words of guarded objects: lazy creation, watcher counting and the final release.
#include "vork/signals/guarded.h"

namespace vork {

const char* EBadGuardedPtr::what() const noexcept
{
    return "EBadGuardedPtr";
}

namespace detail {

GuardWord* watchWord(const GuardedObject& object)
{
    GuardWord* word = object.control_.load();
    if (word)
        return word;
    auto* fresh = new GuardWord(0);
    fresh->exchange(kGuardAlive);
    if (object.control_.compare_exchange_strong(word, fresh))
        return fresh;
    delete fresh; // another thread installed its word first
    return word;
}

void addWatcher(GuardWord* word)
{
    std::uint32_t value = word->load();
    do {
        if ((value & kGuardCountMask) == kGuardCountMask)
            throw EBadGuardedPtr();
    } while (!word->compare_exchange_weak(value, value + 1));
}

void releaseWatcher(GuardWord* word) noexcept
{
    if (!isRealWord(word))
        return;
    if (word->fetch_sub(1) == 1) // dead, and this was the last watcher
        delete word;
}

} // namespace detail

GuardedObject::~GuardedObject()
{
    detail::GuardWord* word = control_.load();
    if (!word)
        return;
    std::uint32_t value = word->load();
    while (!word->compare_exchange_weak(value, value & detail::kGuardCountMask)) { }
    if ((value & detail::kGuardCountMask) == 0)
        delete word;
}

RefCountedGuardedObject::~RefCountedGuardedObject() = default;

} // namespace vork
