// Values: stored forms, reading without changing the item, writing, copying and raw data blocks.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calbrin {

/// Turns an item's packed values into value records (the bytes stay where they are).
void unpack(StoreItem* item);
/// The value record of an item, unpacking the item first; null when it has no such value.
StoreValue* findValue(StoreItem* item, uint16_t vid);

uint64_t storedSizeOnFile(const StoreValue* v);
void releaseValueStorage(StoreSession* s, StoreValue* v);
/// Makes room for n bytes in memory (contents undefined) and detaches the value from any file.
uint8_t* resizeValue(StoreSession* s, StoreValue* v, uint64_t n);
/// Copies a value whose bytes lie in a mapped file image into bytes of its own, which can be
/// changed in place. Throws std::bad_alloc.
void ownBytes(StoreSession* s, StoreValue* v);
/// Stores n bytes as the value's stored form, creating the value when missing.
int32_t setStored(StoreItem* item, uint16_t vid, const void* stored, uint64_t n);
int32_t setValue(StoreItem* item, uint16_t vid, const void* data, uint32_t length);
int32_t setUtf8(StoreItem* item, uint16_t vid, const char* text);
int32_t deleteValue(StoreItem* item, uint16_t vid);
int32_t copyValue(uint16_t vid, StoreItem* source, StoreItem* target);
int32_t copyValues(StoreItem* source, StoreItem* target);
int32_t insertData(StoreItem* item, const StoreDataDescriptor& d, uint64_t offset);
int32_t allocData(StoreItem* item, uint32_t size);

/// Payload of an item's value read into out (texts without their prefix). Returns 0, 7, 16 or 1.
int32_t readPayload(StoreItem* item, uint16_t vid, std::vector<uint8_t>& out);
/// Size of the payload; code receives 0, 7 or 16.
uint32_t payloadSize(const StoreItem* item, uint16_t vid, int32_t& code);
/// Reads stored bytes [offset, offset + n) of a value, from memory or its file. Throws EFileError.
void readStored(StoreSession* s, const StoreValue* v, uint64_t offset, void* out, uint64_t n);
void readView(StoreSession* s, const ValueView& v, uint64_t offset, void* out, uint64_t n);
/// Equal stored bytes; a value that cannot be read equals nothing.
bool valuesEqual(StoreSession* sa, const ValueView& a, StoreSession* sb, const ValueView& b);
/// Reads a file-backed value into memory. Throws EFileError.
void loadValue(StoreSession* s, StoreValue* v);
/// Reads every file-backed value of the subtree into memory. Throws EFileError.
void loadSubtree(StoreSession* s, StoreItem* item);

std::string payloadToUtf8(const std::vector<uint8_t>& payload);
std::u16string payloadToUtf16(const std::vector<uint8_t>& payload);

} // namespace calbrin
