// Helpers of the LIN tests, and the live-allocation count (the test program replaces the global
// allocation functions to count them).
#include "lin_test_support.h"

#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/signal.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because allocations may come from several threads. Its constant initial value is in place
// before any dynamic initialisation, so allocations made before main are counted correctly.
std::atomic<long> gLive { 0 };
}

// Under AddressSanitizer its own allocator checks every release; the count then stays 0.
#if defined(__SANITIZE_ADDRESS__)
#define LINTEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINTEST_SANITIZED 1
#endif
#endif
#ifndef LINTEST_SANITIZED

// Memory comes from malloc, since a new expression in here would call this function again. A
// request for 0 bytes becomes 1, because malloc(0) may return null and would look like a failure.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    ++gLive;
    return block;
}

// Forwards to the single form, so an array counts as one block and is not counted twice.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    // Deleting null is legal and matches no allocation, so it must not lower the count.
    if (!block)
        return;
    --gLive;
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

// The compiler may call this sized form instead of the plain one; without it such releases could
// bypass the count.
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}

#endif

std::vector<int>& LINdbDatabaseTestAccess::frameIds(LINdbDatabase& db)
{
    return zorov_lin::DatabaseAccess::index(db).frameIds;
}

std::vector<int>& LINdbDatabaseTestAccess::nodeNADs(LINdbDatabase& db)
{
    return zorov_lin::DatabaseAccess::index(db).nodeNADs;
}

std::vector<int>& LINdbDatabaseTestAccess::dynamicFrameIds(LINdbDatabase& db)
{
    return zorov_lin::DatabaseAccess::index(db).dynamicFrameIds;
}

std::size_t LINdbDatabaseTestAccess::registered(const LINdbDatabase& db, const char* name)
{
    return zorov_lin::DatabaseAccess::director(db).Objects(name).size();
}

std::vector<int> NCFdbDatabaseTestAccess::messageIds(const NCFdbDatabase& db, const char* nodeName)
{
    std::vector<int> ids;
    // The map is keyed by the identifier and holds the node name as value, so finding a node's
    // identifiers takes a walk over the whole map.
    for (const auto& [id, node] : zorov_lin::NCFDatabaseAccess::index(db).ncfMessageIds) {
        if (node == nodeName)
            ids.push_back(id);
    }
    return ids;
}

std::size_t NCFdbDatabaseTestAccess::keyCount(const NCFdbDatabase& db, const char* nodeName)
{
    return zorov_lin::NCFDatabaseAccess::index(db).ncfEventTriggeredKeys.count(nodeName);
}

// True only if the name leads to this very signal; a name entered for another signal gives false.
bool NCFdbDatabaseTestAccess::signalIndexed(
    const NCFdbDatabase& db, const char* name, const I_lin_db_sig_t_ext* signal)
{
    const auto& names = zorov_lin::NCFDatabaseAccess::index(db).signalNames;
    const auto it = names.find(name);
    return it != names.end() && it->second == signal;
}

namespace lintest {

long liveAllocations()
{
    return gLive.load();
}

// Where this is false, liveAllocations stays 0, and comparing two of its readings proves nothing.
bool allocationsCounted()
{
#ifdef LINTEST_SANITIZED
    return false;
#else
    return true;
#endif
}

} // namespace lintest
