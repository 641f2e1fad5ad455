// Exported interface of the structured data store (library calbrin5): sessions over a tree of typed
// items and values, files, streams, references, bookmarks, hashes and a block codec.
//
// Conventions of every call below:
// - Handles are owned by the library. An item or value handle stays valid until its item or value is
//   deleted, the session's tree is replaced by an open, or the last reference to the session is
//   released; a stream handle until CBX_destroyStream. Handles are not checked: a null or stale handle
//   is outside the contract unless a call says it accepts null.
// - Buffers, texts and parameter records are the caller's; the library copies what it keeps.
// - Result codes: 0 success, 1 file access or damaged file, 2 unknown file kind, 5 type not found,
//   7 value not found, 9 file not found, 10 reference item not found, 11 reference unresolved,
//   12 bad count, 13 no such bookmark, 16 size unknown (or a text cut), 21 buffer too small,
//   22 value still in the file, 23 invalid parameter, 24 wrong pass phrase or failed integrity test,
//   25 file in use. "Records" means the call also stores its code as the session's last error
//   (CBX_lastError); other calls leave the last error as it was.
// - No function throws; a failed allocation gives the call's failure result.
// - One session is used by one thread at a time (several threads may read through their own stream
//   handles, see CBX_createStream).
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

// ---- Sessions and errors --------------------------------------------------------------------------

/// A new session with an empty root and reference count 0; the caller adds its reference at once.
/// Null when memory runs out.
CALBRIN_API StoreSession* CBX_newSession(void);
/// Adds a reference (atomic); returns the new count.
CALBRIN_API uint32_t CBX_addRefCount(StoreSession* session);
/// Releases one reference (atomic); returns the new count. At 0 the session is destroyed with its tree,
/// streams and attached file, and every handle of it becomes invalid. A count of 0 on entry changes
/// nothing, records 12 and returns UINT32_MAX (count and error share the result).
CALBRIN_API uint32_t CBX_remRefCount(StoreSession* session);
/// The session's last recorded result code (0 for a new session); reading it does not clear it.
CALBRIN_API int32_t CBX_lastError(StoreSession* session);
/// "Calbrin Error N: text" for the last error. The text belongs to the session and stays valid until the
/// next call of this function on the same session or the session's end.
CALBRIN_API const char* CBX_lastErrorString(StoreSession* session);
/// The library's product version text, read from its own version record ("" when it has none). The
/// pointer stays valid while the library is loaded.
CALBRIN_API const char* CBX_version(void);
/// Copies a zero-terminated UTF-16 folder as the temporary folder of every session; empty or null
/// brings back the system's.
CALBRIN_API void CBX_setGlobalTempDir(const char16_t* folder);
/// The caller's pointer kept with an item (null until set); the store never uses it.
CALBRIN_API void* CBX_getClientPtr(StoreItem* item);
/// Keeps a caller's pointer with an item, replacing the one before.
CALBRIN_API void CBX_setClientPtr(StoreItem* item, void* pointer);

// ---- Files ------------------------------------------------------------------------------------------

/// Reads a file, handle or memory block (params: flags, target, options with a pass phrase for an
/// enciphered file) into the session, replacing its tree. Records and returns 0, 1 (read error, or a
/// damaged file: a block size that does not match its block, repeated ids in an item, nesting deeper
/// than 4096, or bytes after the root block of a file), 2, 9, 23 (bad flags, item set, no pass phrase),
/// 24 or 25. On failure the session keeps its tree. Without CBX_KEEP_ATTACHED every value is in memory
/// afterwards and the file is closed; a handle is never closed.
CALBRIN_API int32_t CBX_open(StoreSession* session, const StoreOpenParams* params);
/// Writes the tree, or the subtree of params->item, to the target: plain or enciphered as the options
/// or the session's attached cipher say. A path is replaced atomically (a failed save leaves the old
/// file); a handle is written from its position and the file cut after the data; a memory block must
/// hold the data. Records and returns 0, 1 (write error, block too small), 9, 23 or 25.
CALBRIN_API int32_t CBX_save(StoreSession* session, const StoreOpenParams* params);
/// The buffer size a CBX_save with the same parameters needs (never less than it writes; an enciphered
/// save may leave a few bytes unused, and CBX_open of the block still finds the data). Records nothing.
CALBRIN_API uint64_t CBX_saveSize(StoreSession* session, const StoreOpenParams* params);
/// The kind found by the last open, or 0 or 21 after a save (0 for a new session).
CALBRIN_API uint32_t CBX_fileType(StoreSession* session);

// ---- Streams and streamed sessions -----------------------------------------------------------------

/// A new stream handle with its own descriptor on the session's attached file, so that several threads
/// can read values at once (while nobody changes the session); null when no file is attached.
CALBRIN_API StoreStreamHandle* CBX_createStream(StoreSession* session);
/// Copies count stored bytes of value from offset through the stream handle's own file. Records and
/// returns 0, 12 (outside the value) or 1.
CALBRIN_API int32_t CBX_readStream(
    StoreStreamHandle* stream, StoreValue* value, uint64_t offset, void* buffer, uint32_t count);
/// Frees a stream handle (null is accepted); always returns null.
CALBRIN_API StoreStreamHandle* CBX_destroyStream(StoreStreamHandle* stream);
/// As CBX_readStream through the session's own attached file; returns the code without recording it.
CALBRIN_API int32_t CBX_readValue(
    StoreSession* session, StoreValue* value, uint32_t offset, void* buffer, uint32_t count);
/// Overwrites count stored bytes of value from offset; the size never changes. Returns without recording
/// 0, 21 (outside the value), 23 (an external block, or a change of a text's length or a block size)
/// or 1.
CALBRIN_API int32_t CBX_writeValue(
    StoreSession* session, StoreValue* value, uint32_t offset, const void* data, uint32_t count);
/// True while a file is attached (opened with CBX_KEEP_ATTACHED).
CALBRIN_API bool CBX_isStreamed(StoreSession* session);
/// Loads every value still in the file and closes it. Records and returns 0, or 1 when a read fails (the
/// file then stays attached).
CALBRIN_API int32_t CBX_moveToRam(StoreSession* session);
/// Loads every value of the item's subtree still in the file; the file stays attached. Records and
/// returns 0, or 1 when a read fails.
CALBRIN_API int32_t CBX_moveItemToRam(StoreItem* item);

// ---- Block codec ------------------------------------------------------------------------------------

/// Compresses length bytes into output, which must hold length + 6 bytes (at least 3); returns the
/// output size (at most length + 1), or UINT32_MAX for bad arguments.
CALBRIN_API uint32_t CBX_compress(const void* input, void* output, uint32_t length);
/// Expands a block of length bytes into output, which must hold the whole result; returns its size, or
/// UINT32_MAX for a malformed block (size and error share the result).
CALBRIN_API uint32_t CBX_decompress(const void* input, void* output, uint32_t length);
/// As CBX_decompress, never writing more than capacity bytes (UINT32_MAX when the block needs more).
CALBRIN_API uint32_t CBX_decompressBounded(
    const void* input, uint32_t length, void* output, uint32_t capacity);

// ---- Item tree --------------------------------------------------------------------------------------

/// The session's root item (tid 0).
CALBRIN_API StoreItem* CBX_getRoot(StoreSession* session);
/// The child at index of the item's group of type tid; an index past the end gives the last child; null
/// when there is no such child.
CALBRIN_API StoreItem* CBX_getItem(StoreItem* item, uint32_t tid, uint32_t index);
/// The number of the item's children of type tid (0 when none).
CALBRIN_API uint32_t CBX_getItemCount(StoreItem* item, uint32_t tid);
/// The item's parent; null for the root.
CALBRIN_API StoreItem* CBX_getParent(StoreItem* item);
/// The session the item belongs to.
CALBRIN_API StoreSession* CBX_getItemSession(StoreItem* item);
/// The item's tid (0 for the root); index, when not null, receives its position in its group (0 for the
/// root). A null item gives 0 and index -1.
CALBRIN_API uint32_t CBX_getTid(StoreItem* item, int32_t* index);
/// Moves the item to the end of its parent's group of tid. Records and returns 0, 23 (tid no type id) or
/// 12 (that group full); the root is left alone (0).
CALBRIN_API int32_t CBX_changeTid(StoreItem* item, uint32_t tid);
/// Appends count empty children of type tid (count 0 makes an empty group). Records and returns 0, 23
/// (tid no type id) or 12 (more than 65535 children).
CALBRIN_API int32_t CBX_appendItems(StoreItem* item, uint32_t tid, uint32_t count);
/// Deletes the item with its subtree. Records and returns 0 or 5; for the root records 5 and returns 0.
CALBRIN_API int32_t CBX_deleteItem(StoreItem* item);
/// Deletes the item's whole group of type tid. Records and returns 0 or 5.
CALBRIN_API int32_t CBX_deleteItems(StoreItem* item, uint32_t tid);
/// Moves the item to position index of its group. Records and returns 0, 5 (root) or 12 (index past the
/// end).
CALBRIN_API int32_t CBX_moveItem(StoreItem* item, uint32_t index);
/// Appends a copy of source (values and subtree) to target under source's tid, or copies a root into
/// target itself; returns the copy and records 0 in target's session, or null and records the failure (12
/// for a full group, 1 for a value that cannot be read).
CALBRIN_API StoreItem* CBX_copyItem(StoreItem* source, StoreItem* target);
/// Copies source's values and children into target. Records and returns 0 or the failing code.
CALBRIN_API int32_t CBX_copyContents(StoreItem* source, StoreItem* target);
/// The number of the item's groups; with an array of at least that capacity writes their tids and
/// records 0, otherwise writes nothing and records 21 (the count is returned either way).
CALBRIN_API uint32_t CBX_getTypeList(StoreItem* item, uint16_t* array, uint32_t capacity);

// ---- Values -----------------------------------------------------------------------------------------

/// The storage class of a value id (0 for ids that are no value ids).
CALBRIN_API int32_t CBX_vidType(uint32_t vid);
/// The stored size of a value of that id: fixed size, length + 1 (text), length + 2 (long text), length
/// (raw data), 0 for no value id.
CALBRIN_API uint32_t CBX_vidSize(uint32_t vid, uint32_t length);
/// True for text ids.
CALBRIN_API bool CBX_isVariableSize(uint32_t vid);
/// True for long-text ids.
CALBRIN_API bool CBX_isLongVariableSize(uint32_t vid);
/// The value's handle, for the stream calls. Records 0, or 7 and returns null.
CALBRIN_API StoreValue* CBX_valueHandle(StoreItem* item, uint32_t vid);
/// The number of the item's values; with an array of at least that capacity writes their ids in order
/// and records 0, otherwise writes nothing and records 21 (the count is returned either way).
CALBRIN_API uint32_t CBX_getValueList(StoreItem* item, uint16_t* array, uint32_t capacity);
/// The value's payload size (texts without their prefix; raw data as VID_DATA_SIZE says). Records 0, 7
/// or 16 (raw data without its size); returns 0 on 7 and 16.
CALBRIN_API uint32_t CBX_getValueSize(StoreItem* item, uint32_t vid);
/// Copies the payload into buffer and returns its size. Records 0; 7 or 16 (returns 0); 21 when capacity
/// is smaller (copies nothing, returns the size needed: size and error share the result); 1 when bytes
/// in a file cannot be read.
CALBRIN_API uint32_t CBX_getValue(StoreItem* item, uint32_t vid, void* buffer, uint32_t capacity);
/// The stored bytes in memory (texts with their prefix), valid until the value changes. Records 0; null
/// with 7 (missing), 22 (still in the file) or 0 (bytes in another file).
CALBRIN_API const void* CBX_getValuePtr(StoreItem* item, uint32_t vid);
/// Stores a value: a text takes length bytes, or a zero-terminated text with length 0, cut to 255 (65535
/// for a long text); raw data takes length bytes; other ids their fixed size. Records and returns 0 or 23
/// (no value id, or a VID_DATA_SIZE that does not match the raw data block).
CALBRIN_API int32_t CBX_setValue(StoreItem* item, uint32_t vid, const void* data, uint32_t length);
/// Stores a zero-terminated UTF-8 text (cut to 253 or 65533 bytes) with its UTF-8 mark. Records and
/// returns 0, 16 (stored but cut) or 23.
CALBRIN_API int32_t CBX_setUtf8(StoreItem* item, uint32_t vid, const char* text);
/// As CBX_setUtf8 for a UTF-16 text (one that cannot be converted counts as empty).
CALBRIN_API int32_t CBX_setUtf16(StoreItem* item, uint32_t vid, const char16_t* text);
/// Copies the value as zero-terminated UTF-8 and returns the byte count with the zero. Records 0; 7 or 16
/// (returns 0); 21 when capacity is smaller (copies nothing, returns the count needed). An empty payload
/// gives 0.
CALBRIN_API uint32_t CBX_getUtf8(StoreItem* item, uint32_t vid, char* buffer, uint32_t capacity);
/// As CBX_getUtf8 in UTF-16; counts and capacity are 16-bit units.
CALBRIN_API uint32_t CBX_getUtf16(StoreItem* item, uint32_t vid, char16_t* buffer, uint32_t capacity);
/// Removes the value. Records and returns 0, 7, or 23 (VID_DATA_SIZE while raw data remains).
CALBRIN_API int32_t CBX_deleteValue(StoreItem* item, uint32_t vid);
/// Stores raw data (VID_DATA with VID_DATA_SIZE): from memory (flag 8, copied), or as a reference to
/// descriptor->size bytes at offset of another file (flags 1 and 2, read when saved). Records and returns
/// 0, 11 (no known flag) or 23.
CALBRIN_API int32_t CBX_insertData(StoreItem* item, const StoreDataDescriptor* descriptor, uint64_t offset);
/// Makes room for a raw data block of size bytes, contents undefined until written. Records and returns 0.
CALBRIN_API int32_t CBX_allocData(StoreItem* item, uint32_t size);
/// Copies one value from source to target. Records (in target's session) and returns 0, 7 or 1.
CALBRIN_API int32_t CBX_copyValue(uint32_t vid, StoreItem* source, StoreItem* target);
/// Copies every value of source into target, stopping at the first failure. Records and returns its code.
CALBRIN_API int32_t CBX_copyValues(StoreItem* source, StoreItem* target);
/// True when both items hold the value and its stored bytes are equal.
CALBRIN_API bool CBX_isValueEqual(uint32_t vid, StoreItem* a, StoreItem* b);
/// True when both items hold the same values (ids and stored bytes, in any order).
CALBRIN_API bool CBX_areValuesEqual(StoreItem* a, StoreItem* b);

// ---- Find, references and bookmarks ---------------------------------------------------------------

/// The first item of type tid in the item's subtree whose value vid equals key (a narrow text, or the
/// bytes of a fixed-size value; vid 0 takes the first item of the type); null when none. Records 0
/// before searching (value probes may leave 7).
CALBRIN_API StoreItem* CBX_find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key);
/// As CBX_find with a UTF-8 key; stored narrow texts are compared after conversion.
CALBRIN_API StoreItem* CBX_findUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key);
/// As CBX_findUtf8 with a UTF-16 key.
CALBRIN_API StoreItem* CBX_findUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key);
/// As CBX_find among the item's own children only.
CALBRIN_API StoreItem* CBX_findShallow(StoreItem* item, uint32_t tid, uint32_t vid, const void* key);
/// As CBX_findUtf8 among the item's own children only.
CALBRIN_API StoreItem* CBX_findShallowUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key);
/// As CBX_findUtf16 among the item's own children only.
CALBRIN_API StoreItem* CBX_findShallowUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key);
/// True for the catalogue types searched near the root first.
CALBRIN_API bool CBX_isQuickFind(uint32_t tid);
/// Makes (or replaces) item's reference number to target, keyed by target's value vid; returns the new
/// reference item, or null with 7 recorded when target lacks the value (12 when the group is full).
CALBRIN_API StoreItem* CBX_createReference(StoreItem* item, uint32_t number, uint32_t vid, StoreItem* target);
/// Deletes item's reference of that number. Records and returns 0 or 10.
CALBRIN_API int32_t CBX_removeReference(StoreItem* item, uint32_t number);
/// The item that item's reference of that number resolves to, or null. Records 0 or 11 when it searches;
/// an answer the reference map had cached records nothing.
CALBRIN_API StoreItem* CBX_getReference(StoreItem* item, uint32_t number);
/// The key vid of item's reference of that number. Records 0; returns 0 with 7 (no key) or 11 (no such
/// reference).
CALBRIN_API uint32_t CBX_getReferenceVid(StoreItem* item, uint32_t number);
/// Writes the holders of references whose key equals item's value vid into array (at most capacity, in
/// document order); count, when not null, receives the number of matches, also beyond capacity. Records
/// and returns 0 or the code of reading item's value (7, 16).
CALBRIN_API int32_t CBX_getRefdValue(
    StoreItem* item, uint32_t vid, StoreItem** array, uint32_t capacity, int32_t* count);
/// Counts into count the references whose key equals item's value vid; with a narrow text, renames the
/// value and every matching key to it. Records and returns 0 or the code of reading item's value.
CALBRIN_API int32_t CBX_checkRefdValue(StoreItem* item, uint32_t vid, uint16_t* count, const char* text);
/// As CBX_checkRefdValue with a UTF-8 text.
CALBRIN_API int32_t CBX_checkRefdValueUtf8(StoreItem* item, uint32_t vid, uint16_t* count, const char* text);
/// Keeps the low byte of option and switches the session's reference cache on.
CALBRIN_API void CBX_enableReferenceMap(StoreSession* session, uint32_t option);
/// Checks that every reference resolves; count, when not null, receives the number checked. Records and
/// returns 0 or 11.
CALBRIN_API int32_t CBX_checkIntegrity(StoreSession* session, int32_t* count);
/// Bookmarks the item; returns its new number (0 when memory runs out). Records nothing.
CALBRIN_API int32_t CBX_createBookmark(StoreItem* item);
/// The bookmarked item; null for an unknown number or a deleted item. Records nothing.
CALBRIN_API StoreItem* CBX_getBookmark(StoreSession* session, int32_t number);
/// Removes a bookmark. Records and returns 0 or 13.
CALBRIN_API int32_t CBX_removeBookmark(StoreSession* session, int32_t number);

// ---- Hashes (XXH64 of stored bytes; never 0 for something that exists; nothing recorded) ----------

/// The hash a value of that id stored from those bytes would have (texts hashed with their length byte
/// or bytes); 0 for null data with a length.
CALBRIN_API uint64_t CBX_makeValueHash(uint32_t vid, const void* data, uint32_t length);
/// The hash of the value CBX_setUtf8 would store; 0 for an id that is no text id.
CALBRIN_API uint64_t CBX_makeValueHashUtf8(uint32_t vid, const char* text);
/// As CBX_makeValueHashUtf8 for a UTF-16 text.
CALBRIN_API uint64_t CBX_makeValueHashUtf16(StoreSession* session, uint32_t vid, const char16_t* text);
/// The value's hash (cached); 0 when the item has no such value.
CALBRIN_API uint64_t CBX_getValueHash(StoreItem* item, uint32_t vid);
/// Forgets the cached hash of that one value.
CALBRIN_API void CBX_invalidateValueHash(StoreItem* item, uint32_t vid);
/// The hash of the item's values, in order.
CALBRIN_API uint64_t CBX_getValuesHash(StoreItem* item);
/// The hash of the item's values and whole subtree (the item's own tid not included).
CALBRIN_API uint64_t CBX_getTreeHash(StoreItem* item);
/// The hash of the item's group of type tid; 0 when there is none.
CALBRIN_API uint64_t CBX_getTreeHashForTid(StoreItem* item, uint32_t tid);
/// CBX_getTreeHash of the session's root.
CALBRIN_API uint64_t CBX_getRootHash(StoreSession* session);

#ifdef __cplusplus
}
#endif
