/*
 * Hands out raw memory blocks and keeps freed ones in a multimap under their exact byte size, so a
 * later request of that size gets one back before operator new is asked. One mutex guards the map
 * and its byte total, which change together.
 */
#include "editor/charts/kept_arrays.h"

namespace editor {

VKeptArrays& VKeptArrays::Shared()
{
    // Never destroyed: arrays held by other static objects may be freed after it would be.
    static VKeptArrays* const shared = new VKeptArrays;
    return *shared;
}

void* VKeptArrays::Allocate(std::size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mKept.find(bytes);
        if (found != mKept.end()) {
            void* p = found->second;
            mKept.erase(found);
            mKeptBytes -= bytes;
            return p;
        }
    }
    return ::operator new(bytes);
}

void VKeptArrays::Deallocate(void* p, std::size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // A block that brings the total exactly to the bound is still kept.
        if (mKeptBytes + bytes <= kMaxKeptBytes) {
            mKept.emplace(bytes, p);
            mKeptBytes += bytes;
            return;
        }
    }
    ::operator delete(p, bytes);
}

void VKeptArrays::Release()
{
    // The swap empties the map under the lock; the blocks are deleted after it, so other threads
    // do not wait for that.
    std::multimap<std::size_t, void*> kept;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        kept.swap(mKept);
        mKeptBytes = 0;
    }
    for (const auto& [bytes, p] : kept)
        ::operator delete(p, bytes);
}

std::size_t VKeptArrays::KeptBytes() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mKeptBytes;
}

std::size_t VKeptArrays::KeptCount() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mKept.size();
}

} // namespace editor
