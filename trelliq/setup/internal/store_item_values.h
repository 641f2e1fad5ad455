// The byte-level value primitives over one bare store item, shared by SetupItemAdaptor and
// Calbrin5::LegacySession. A null item reads as empty and refuses every write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"

namespace storevalues {

bool getValue(StoreItem* item, std::uint16_t vid, void* buffer, std::uint32_t size);
bool insertValue(StoreItem* item, std::uint16_t vid, const void* data, std::uint32_t size);
bool hasValue(StoreItem* item, std::uint16_t vid);
bool getVids(StoreItem* item, std::vector<std::uint16_t>& out);
std::uint32_t getValueSize(StoreItem* item, std::uint16_t vid);
bool deleteValue(StoreItem* item, std::uint16_t vid);
bool insertString(StoreItem* item, std::uint16_t vid, const char* text);
bool insertUtf8(StoreItem* item, std::uint16_t vid, const char* text);
bool insertUtf16(StoreItem* item, std::uint16_t vid, const char16_t* text);
bool insertData(StoreItem* item, std::uint32_t size, const void* data);
bool insertDataText(StoreItem* item, const char16_t* text);
bool getString(StoreItem* item, std::uint16_t vid, std::string& out);
bool getUtf8(StoreItem* item, std::uint16_t vid, std::string& out);
bool getUtf16(StoreItem* item, std::uint16_t vid, std::u16string& out);
std::uint32_t getUtf8(StoreItem* item, std::uint16_t vid, char* buffer, std::uint32_t size);
std::uint32_t getUtf16(StoreItem* item, std::uint16_t vid, char16_t* buffer, std::uint32_t size);

/// The raw stored bytes (empty when absent).
std::vector<std::uint8_t> readBytes(StoreItem* item, std::uint16_t vid);
/// The raw data block: VID_DATA_SIZE read as 4 bytes, then that many bytes of VID_DATA; empty when
/// the size cannot be read as 4 bytes or is 0.
std::vector<std::uint8_t> readDataBlock(StoreItem* item);
/// Stores a block with the memory-block descriptor; an empty block removes VID_DATA and
/// VID_DATA_SIZE. True when the store accepted it.
bool writeDataBlock(StoreItem* item, const void* data, std::uint32_t size);

} // namespace storevalues
