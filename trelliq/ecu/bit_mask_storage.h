// The bit-mask name table of a log sensor in the data store: the exact flag and the table's mask on
// the sensor's item, and one group item per entry with its priority, mask and name.
#pragma once

#include "vork/value/bit_mask_names.h"

typedef struct StoreItem StoreItem;

namespace vork {

/// Writes the table into the item, replacing what it held. Throws
/// boost::numeric::positive_overflow for more than 65,535 entries before anything is written.
/// False when the store refused a value or an item (what was written before stays).
bool saveBitMaskNames(const BitMaskNameTable& table, StoreItem* item);
/// Reads the flag, the mask and the entries, then rebuilds the sorted entries. False when the item
/// has no entry items; the entries are then left as they were (the flag and mask are read).
bool loadBitMaskNames(BitMaskNameTable& table, StoreItem* item);

} // namespace vork
