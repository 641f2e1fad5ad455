#include "vork/property/property_key.h"

#include <set>
#include <mutex>

namespace vork {

namespace {

struct KeyTable
{
    std::mutex lock;
    std::set<String> names; // node-based: the stored names never move
};

KeyTable& keyTable()
{
    static KeyTable* table = new KeyTable; // lives to the end of the process
    return *table;
}

} // namespace

const String& PropertyKey::name() const
{
    static const String none;
    return name_ ? *name_ : none;
}

PropertyKey internPropertyKey(const String& name)
{
    KeyTable& table = keyTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return PropertyKey(&*table.names.insert(name).first);
}

} // namespace vork
