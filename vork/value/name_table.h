// Two-way name tables of enumerations: names to values for look-up, and the (name, value) pairs in
// the order they were added for menus and choice lists.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vork {

class NameTable
{
public:
    using Entry = std::pair<String, std::uint16_t>;

    /// Sets the name's value (the last one added wins) and appends the pair; returns the table.
    NameTable& add(const String& name, std::uint16_t value);

    /// Ordered by the toolkit's String comparison.
    const std::map<String, std::uint16_t>& byName() const { return byName_; }
    const std::vector<Entry>& inOrder() const { return inOrder_; }

private:
    std::map<String, std::uint16_t> byName_;
    std::vector<Entry> inOrder_;
};

/// Trigger edges 0 to 4 ("Rising Edge" ...), names translated when the table was built (at static
/// initialisation, so before any translation hook exists).
extern const NameTable triggerEdgeNames;

/// Value type names ("-", "bool", "i8" ... "cc32") with their one-byte type codes: the low four bits
/// give the size in bytes, 0x80 marks signed integers, 0x40 floating point, 0x20 colours, 0x10 the
/// boolean.
extern const NameTable valueTypeNames;

} // namespace vork
