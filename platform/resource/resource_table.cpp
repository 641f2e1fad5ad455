// The process-wide list of registered resource tables.
#include "platform/resource/resource_table.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::resource {
namespace {

struct Registry
{
    std::mutex mutex;
    std::vector<std::pair<const Resource*, std::size_t>> tables;
};

// Built on first use: tables register from static initialisers in any order. Every registration
// builds it first, so it is destroyed after the last table unregisters; a library that links its own
// copy (a language module) frees it when it is unloaded.
Registry& registry()
{
    static Registry r;
    return r;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TableRegistration::TableRegistration(const Resource* entries, std::size_t count) : entries_(entries)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tables.emplace_back(entries, count);
}

TableRegistration::~TableRegistration()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::find_if(r.tables.begin(), r.tables.end(), [this](const auto& t) { return t.first == entries_; });
    if (it != r.tables.end())
        r.tables.erase(it);
}

const Resource* findResource(std::string_view name, std::string_view type)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto t = r.tables.rbegin(); t != r.tables.rend(); ++t)
        for (std::size_t i = 0; i < t->second; ++i) {
            const Resource& e = t->first[i];
            if (equalNoCase(e.name, name) && equalNoCase(e.type, type))
                return &e;
        }
    return nullptr;
}

} // namespace platform::resource
