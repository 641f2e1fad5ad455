// Index of the program's embedded resources by type, name and display scale, and the raw-resource
// loader. The index is header-only so that the application base can hold one without linking this
// library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vork {

class String;

/// One variant of a resource. data points into the program image and is never owned.
struct ResourceEntry
{
    std::string type;
    std::string name;
    std::int32_t scale = 100; ///< display scale in percent the variant is made for
    const void* data = nullptr;
    std::uint64_t size = 0;
};

/// Resources by type, then name, each with its variants in ascending scale order, at most one per
/// scale. Keys compare as byte strings. Filled once at start-up, read afterwards; not locked.
class ResourceIndex
{
public:
    using Variants = std::vector<ResourceEntry>;

    /// Adds the entry under its type and name; an entry of the same scale is replaced.
    void add(const ResourceEntry& entry)
    {
        Variants& list = index_[entry.type][entry.name];
        auto at = std::lower_bound(list.begin(), list.end(), entry.scale, byScale);
        if (at != list.end() && at->scale == entry.scale)
            *at = entry;
        else
            list.insert(at, entry);
    }

    /// The variants of a type and name; null when either is not in the index.
    const Variants* variants(const std::string& type, const std::string& name) const
    {
        auto t = index_.find(type);
        if (t == index_.end())
            return nullptr;
        auto n = t->second.find(name);
        return n == t->second.end() ? nullptr : &n->second;
    }

    /// The best variant for key.scale: that scale, else the next larger one, else the largest.
    /// Null when the type or name is unknown.
    const ResourceEntry* find(const ResourceEntry& key) const
    {
        const Variants* list = variants(key.type, key.name);
        if (!list || list->empty())
            return nullptr;
        auto lower = std::lower_bound(list->begin(), list->end(), key.scale, byScale);
        auto upper = std::upper_bound(list->begin(), list->end(), key.scale,
                                      [](std::int32_t s, const ResourceEntry& e) { return s < e.scale; });
        if (lower == list->end() || upper == list->end())
            return &list->back();
        return &*lower;
    }

private:
    static bool byScale(const ResourceEntry& e, std::int32_t s) { return e.scale < s; }

    std::map<std::string, std::map<std::string, Variants>> index_;
};

/// Finds the raw-data resource of that name compiled into the program (or a loaded library) and
/// points data and size at its bytes, which stay valid while the module is loaded. Returns false
/// and leaves data and size unchanged when there is none; never throws.
bool loadRawResource(const String& name, const void*& data, std::uint64_t& size);

} // namespace vork
