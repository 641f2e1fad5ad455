// A set of pointers in one array: linear probing over a power-of-two number of slots kept at most
// half full, removal by moving the entries behind the gap back.
#pragma once

#include <cstddef>
#include <vector>

namespace vork {

class PointerSet
{
public:
    bool contains(const void* p) const;
    /// Adds p unless it is there already; null is ignored. Throws std::bad_alloc.
    void insert(const void* p);
    void erase(const void* p);
    void clear();
    std::size_t size() const { return count_; }

private:
    std::size_t home(const void* p) const;

    std::vector<const void*> slots_;
    std::size_t count_ = 0;
};

} // namespace vork
