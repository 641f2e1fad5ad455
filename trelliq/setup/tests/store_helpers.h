// Test helpers for store contents: building items by hand and a canonical dump of a subtree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"

namespace setuptest {

/// Appends a child of the type (named when a name is given) and returns it.
StoreItem* add(StoreItem* parent, std::uint16_t tid, const char* name = nullptr);
/// The child of the type with that VID_NAME among the direct children, or null.
StoreItem* child(StoreItem* parent, std::uint16_t tid, const char* name);
std::string nameOf(StoreItem* item);
/// Names of the children of one type, in order.
std::vector<std::string> childNames(StoreItem* parent, std::uint16_t tid);

/// Canonical text of a subtree: values by id with their bytes, child groups by type id, children in
/// order. The store's order of values and of child groups does not count; everything else does.
std::string dump(StoreItem* item);

/// The bytes of a whole session saved to memory.
std::vector<std::uint8_t> saveToMemory(StoreSession* session);

} // namespace setuptest
