// Exported interface of the structured data store (library calbrin5): sessions over a tree of typed
// items and values, files, streams, references, bookmarks, hashes and a block codec.
// Handles are owned by the library; they stay valid until their item or value is deleted or the last
// reference to their session is released. No function throws.
#pragma once

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#include <uchar.h>
#endif

#if defined(CALBRIN_BUILDING)
#define CALBRIN_API __attribute__((visibility("default")))
#else
#define CALBRIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StoreSession StoreSession;
typedef struct StoreItem StoreItem;
typedef struct StoreValue StoreValue;
typedef struct StoreStreamHandle StoreStreamHandle;

/// Flag bits of StoreOpenParams::flags.
enum {
    CBX_TARGET_NARROW_PATH = 1, ///< target is a zero-terminated path in the file system's bytes (UTF-8)
    CBX_TARGET_WIDE_PATH = 2, ///< target is a zero-terminated UTF-16 path
    CBX_TARGET_HANDLE = 4, ///< target is an open file descriptor, cast to a pointer; never closed
    CBX_TARGET_MEMORY = 8, ///< target is a memory block of memorySize bytes
    CBX_NO_HEADER = 16, ///< a bare item block without magic or checksum
    CBX_KEEP_ATTACHED = 32 ///< open only: keep the file attached (streamed session)
};

/// Option kinds of StoreOption.
enum { CBX_OPTION_HEADER_TEXT = 1, CBX_OPTION_PASS_PHRASE = 2, CBX_OPTION_ENCIPHER = 3 };

typedef struct StoreOption
{
    uint32_t kind;
    uint32_t value; ///< byte length (kinds 1, 2) or flag (kind 3)
    const void* data; ///< bytes, not zero-terminated (kinds 1, 2)
} StoreOption;

typedef struct StoreOptionList
{
    uint32_t count;
    const StoreOption* entries;
} StoreOptionList;

typedef struct StoreOpenParams
{
    uint32_t flags;
    uint64_t memorySize;
    void* target;
    StoreItem* item; ///< save: subtree to write (null: root); open: must be null
    const StoreOptionList* options;
} StoreOpenParams;

/// Raw data descriptor of CBX_insertData. flags: 8 memory block, 1 narrow path, 2 wide path.
typedef struct StoreDataDescriptor
{
    uint32_t flags;
    uint64_t size;
    const void* data;
    void* reserved1;
    void* reserved2;
} StoreDataDescriptor;

// Sessions and errors.
CALBRIN_API StoreSession* CBX_newSession(void);
CALBRIN_API uint32_t CBX_addRefCount(StoreSession* session);
/// Releases one reference; the session is destroyed when the count reaches 0. A count of 0 on entry
/// changes nothing, records error 12 and returns UINT32_MAX.
CALBRIN_API uint32_t CBX_remRefCount(StoreSession* session);
CALBRIN_API int32_t CBX_lastError(StoreSession* session);
/// "Calbrin Error N: text"; valid until the next call on the same session.
CALBRIN_API const char* CBX_lastErrorString(StoreSession* session);
CALBRIN_API const char* CBX_version(void);
CALBRIN_API void CBX_setGlobalTempDir(const char16_t* folder);
CALBRIN_API void* CBX_getClientPtr(StoreItem* item);
CALBRIN_API void CBX_setClientPtr(StoreItem* item, void* pointer);

// Files.
CALBRIN_API int32_t CBX_open(StoreSession* session, const StoreOpenParams* params);
CALBRIN_API int32_t CBX_save(StoreSession* session, const StoreOpenParams* params);
CALBRIN_API uint64_t CBX_saveSize(StoreSession* session, const StoreOpenParams* params);
CALBRIN_API uint32_t CBX_fileType(StoreSession* session);

// Streams and streamed sessions.
CALBRIN_API StoreStreamHandle* CBX_createStream(StoreSession* session);
CALBRIN_API int32_t CBX_readStream(
    StoreStreamHandle* stream, StoreValue* value, uint64_t offset, void* buffer, uint32_t count);
CALBRIN_API StoreStreamHandle* CBX_destroyStream(StoreStreamHandle* stream);
CALBRIN_API int32_t CBX_readValue(
    StoreSession* session, StoreValue* value, uint32_t offset, void* buffer, uint32_t count);
CALBRIN_API int32_t CBX_writeValue(
    StoreSession* session, StoreValue* value, uint32_t offset, const void* data, uint32_t count);
CALBRIN_API bool CBX_isStreamed(StoreSession* session);
/// Loads every value and detaches the file; a read failure returns 1 (also the last error) and
/// leaves the file attached.
CALBRIN_API int32_t CBX_moveToRam(StoreSession* session);
CALBRIN_API int32_t CBX_moveItemToRam(StoreItem* item);

// Block codec. Both return UINT32_MAX for a malformed block.
CALBRIN_API uint32_t CBX_compress(const void* input, void* output, uint32_t length);
CALBRIN_API uint32_t CBX_decompress(const void* input, void* output, uint32_t length);
/// As CBX_decompress, never writing more than capacity bytes (UINT32_MAX when the block needs more).
CALBRIN_API uint32_t CBX_decompressBounded(
    const void* input, uint32_t length, void* output, uint32_t capacity);

// Item tree.
CALBRIN_API StoreItem* CBX_getRoot(StoreSession* session);
CALBRIN_API StoreItem* CBX_getItem(StoreItem* item, uint32_t tid, uint32_t index);
CALBRIN_API uint32_t CBX_getItemCount(StoreItem* item, uint32_t tid);
CALBRIN_API StoreItem* CBX_getParent(StoreItem* item);
CALBRIN_API StoreSession* CBX_getItemSession(StoreItem* item);
CALBRIN_API uint32_t CBX_getTid(StoreItem* item, int32_t* index);
CALBRIN_API int32_t CBX_changeTid(StoreItem* item, uint32_t tid);
CALBRIN_API int32_t CBX_appendItems(StoreItem* item, uint32_t tid, uint32_t count);
CALBRIN_API int32_t CBX_deleteItem(StoreItem* item);
CALBRIN_API int32_t CBX_deleteItems(StoreItem* item, uint32_t tid);
CALBRIN_API int32_t CBX_moveItem(StoreItem* item, uint32_t index);
CALBRIN_API StoreItem* CBX_copyItem(StoreItem* source, StoreItem* target);
CALBRIN_API int32_t CBX_copyContents(StoreItem* source, StoreItem* target);
CALBRIN_API uint32_t CBX_getTypeList(StoreItem* item, uint16_t* array, uint32_t capacity);

// Values.
CALBRIN_API int32_t CBX_vidType(uint32_t vid);
CALBRIN_API uint32_t CBX_vidSize(uint32_t vid, uint32_t length);
CALBRIN_API bool CBX_isVariableSize(uint32_t vid);
CALBRIN_API bool CBX_isLongVariableSize(uint32_t vid);
CALBRIN_API StoreValue* CBX_valueHandle(StoreItem* item, uint32_t vid);
CALBRIN_API uint32_t CBX_getValueList(StoreItem* item, uint16_t* array, uint32_t capacity);
CALBRIN_API uint32_t CBX_getValueSize(StoreItem* item, uint32_t vid);
CALBRIN_API uint32_t CBX_getValue(StoreItem* item, uint32_t vid, void* buffer, uint32_t capacity);
CALBRIN_API const void* CBX_getValuePtr(StoreItem* item, uint32_t vid);
CALBRIN_API int32_t CBX_setValue(StoreItem* item, uint32_t vid, const void* data, uint32_t length);
CALBRIN_API int32_t CBX_setUtf8(StoreItem* item, uint32_t vid, const char* text);
CALBRIN_API int32_t CBX_setUtf16(StoreItem* item, uint32_t vid, const char16_t* text);
CALBRIN_API uint32_t CBX_getUtf8(StoreItem* item, uint32_t vid, char* buffer, uint32_t capacity);
CALBRIN_API uint32_t CBX_getUtf16(StoreItem* item, uint32_t vid, char16_t* buffer, uint32_t capacity);
CALBRIN_API int32_t CBX_deleteValue(StoreItem* item, uint32_t vid);
CALBRIN_API int32_t CBX_insertData(StoreItem* item, const StoreDataDescriptor* descriptor, uint64_t offset);
CALBRIN_API int32_t CBX_allocData(StoreItem* item, uint32_t size);
CALBRIN_API int32_t CBX_copyValue(uint32_t vid, StoreItem* source, StoreItem* target);
CALBRIN_API int32_t CBX_copyValues(StoreItem* source, StoreItem* target);
CALBRIN_API bool CBX_isValueEqual(uint32_t vid, StoreItem* a, StoreItem* b);
CALBRIN_API bool CBX_areValuesEqual(StoreItem* a, StoreItem* b);

// Find, references and bookmarks.
CALBRIN_API StoreItem* CBX_find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key);
CALBRIN_API StoreItem* CBX_findUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key);
CALBRIN_API StoreItem* CBX_findUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key);
CALBRIN_API StoreItem* CBX_findShallow(StoreItem* item, uint32_t tid, uint32_t vid, const void* key);
CALBRIN_API StoreItem* CBX_findShallowUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key);
CALBRIN_API StoreItem* CBX_findShallowUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key);
CALBRIN_API bool CBX_isQuickFind(uint32_t tid);
CALBRIN_API StoreItem* CBX_createReference(StoreItem* item, uint32_t number, uint32_t vid, StoreItem* target);
CALBRIN_API int32_t CBX_removeReference(StoreItem* item, uint32_t number);
CALBRIN_API StoreItem* CBX_getReference(StoreItem* item, uint32_t number);
CALBRIN_API uint32_t CBX_getReferenceVid(StoreItem* item, uint32_t number);
CALBRIN_API int32_t CBX_getRefdValue(
    StoreItem* item, uint32_t vid, StoreItem** array, uint32_t capacity, int32_t* count);
CALBRIN_API int32_t CBX_checkRefdValue(StoreItem* item, uint32_t vid, uint16_t* count, const char* text);
CALBRIN_API int32_t CBX_checkRefdValueUtf8(StoreItem* item, uint32_t vid, uint16_t* count, const char* text);
CALBRIN_API void CBX_enableReferenceMap(StoreSession* session, uint32_t option);
CALBRIN_API int32_t CBX_checkIntegrity(StoreSession* session, int32_t* count);
CALBRIN_API int32_t CBX_createBookmark(StoreItem* item);
CALBRIN_API StoreItem* CBX_getBookmark(StoreSession* session, int32_t number);
CALBRIN_API int32_t CBX_removeBookmark(StoreSession* session, int32_t number);

// Hashes.
CALBRIN_API uint64_t CBX_makeValueHash(uint32_t vid, const void* data, uint32_t length);
CALBRIN_API uint64_t CBX_makeValueHashUtf8(uint32_t vid, const char* text);
CALBRIN_API uint64_t CBX_makeValueHashUtf16(StoreSession* session, uint32_t vid, const char16_t* text);
CALBRIN_API uint64_t CBX_getValueHash(StoreItem* item, uint32_t vid);
CALBRIN_API void CBX_invalidateValueHash(StoreItem* item, uint32_t vid);
CALBRIN_API uint64_t CBX_getValuesHash(StoreItem* item);
CALBRIN_API uint64_t CBX_getTreeHash(StoreItem* item);
CALBRIN_API uint64_t CBX_getTreeHashForTid(StoreItem* item, uint32_t tid);
CALBRIN_API uint64_t CBX_getRootHash(StoreSession* session);

#ifdef __cplusplus
}
#endif
