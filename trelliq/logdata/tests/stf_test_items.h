// Store items for the native log tests: appended children and inserted sample data.
#pragma once

#include "calbrin/calbrin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace stf_test {

/// Appends an item of type tid under parent and returns it.
inline StoreItem* child(StoreItem* parent, std::uint32_t tid)
{
    CBX_appendItems(parent, tid, 1);
    return CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
}

/// Gives item the bytes as its data.
inline void insertData(StoreItem* item, const std::vector<std::uint8_t>& bytes)
{
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = bytes.size();
    descriptor.data = bytes.data();
    ASSERT_EQ(CBX_insertData(item, &descriptor, 0), 0);
}

} // namespace stf_test
