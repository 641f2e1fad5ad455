// The DBC writer: writes the record lists of one database as a DBC file (LF or CR LF line ends).
#pragma once

#include "zorov/core/dbc_line_ends.h"
#include "zorov/core/dbc_read_notes.h"
#include "zorov/core/records.h"

#include <cstdint>
#include <string>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A 128-bit fingerprint of a DBC text.
struct DbcTextPrint
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    friend bool operator==(const DbcTextPrint&, const DbcTextPrint&) = default;
};

/// Writes the lists as DBC text to path through an atomic save: the old file stays untouched unless
/// the whole text was written and the written file reads back (a text the reader refuses is not
/// saved: 13, with the refusal as the last error detail). Nodes, messages, signals and environment variables are written under
/// the short names of the library's name factory. userData is written as the version text; only the
/// low byte of extendedMultiplexing counts. Every line, those of stored texts included, ends with
/// lineEnds; the text ends with its last line's end, without empty lines after it. Returns 0, or 13
/// when the file could not be written. The lists are not changed. written, when given, receives the
/// fingerprint of the bytes written (sig_db_source_print of the new file). notes, when given, are
/// those of the read the lists came from: where the lists still agree with them, the text is written
/// as it was read (integers beyond 32 bits, whole definition names, definitions without a default,
/// the nodes BU_ declared). Never throws. One write at a time.
int sig_db_write(const char* path, symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds = DbcLineEnds::CrLf, DbcTextPrint* written = nullptr,
    const DbcReadNotes* notes = nullptr);

/// The same text, returned instead of saved (for callers that keep it in memory). Throws std::bad_alloc.
std::string sig_db_write_text(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds = DbcLineEnds::CrLf, const DbcReadNotes* notes = nullptr);

/// A fingerprint of what sig_db_write would write for the lists, made without keeping the text:
/// equal for lists that differ only in the order of each object's attribute values. Throws
/// std::bad_alloc.
DbcTextPrint sig_db_write_print(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings,
    attr_def* defs, attr* dbValues, cat* categories, c* filterCategories, rxblk* filterNodes, int filterValue,
    const char* comment, const char* userData, sigtype* types, valtable* tables,
    unsigned extendedMultiplexing, DbcLineEnds lineEnds = DbcLineEnds::CrLf, const DbcReadNotes* notes = nullptr);

/// The fingerprint of the bytes of a file, or of a text registered with sig_db_register_memory_text;
/// false when it cannot be read. Never throws.
bool sig_db_source_print(const char* source, DbcTextPrint& print);

/// Writes the bytes of source (a file or a registered text) to path through an atomic save, when they
/// still have the fingerprint print. Returns 0; -1 when the source cannot be read or has changed
/// (nothing written); 13 when the file could not be written. Never throws.
int sig_db_copy_source(const char* source, const char* path, const DbcTextPrint& print);

/// The bytes of source (a file or a registered text) when they still have the fingerprint print; false
/// when the source cannot be read or has changed. Never throws.
bool sig_db_source_text(const char* source, const DbcTextPrint& print, std::string& text);

/// Writes the lists to path as an edit of the text they were read from: source (a file or a registered
/// text) whose bytes still have the fingerprint sourcePrint. The statements of the objects that changed
/// since the read are written anew, the rest of the text as it was (dbc_merge_edit); the new text is
/// saved only when it reads back to records with the fingerprint listsPrint (sig_db_write_print of the
/// lists with notes). Returns 0; -1 when the source cannot be read, has changed, or the edit does not
/// read back as the lists (nothing written: the caller writes the lists whole); 13 when the file
/// could not be written. written receives the fingerprint of the bytes written, notes those of the
/// text written (both only on success). Never throws. One write at a time.
int sig_db_write_edit(const char* source, const DbcTextPrint& sourcePrint, const char* path, symblk* nodes,
    msgblk* messages, env_var_blk* envVars, btlblk* timings, attr_def* defs, attr* dbValues, cat* categories,
    c* filterCategories, rxblk* filterNodes, int filterValue, const char* comment, const char* userData,
    sigtype* types, valtable* tables, unsigned extendedMultiplexing, DbcLineEnds lineEnds,
    const DbcTextPrint& listsPrint, DbcReadNotes* notes, DbcTextPrint* written = nullptr);

/// Appends the new-symbol block (an empty line, "NS_ : ", one tab-indented line per section keyword
/// that may follow NS_, an empty line) with CR LF line ends. Returns whether it wrote a keyword line.
bool write_new_symbols(std::string& out);

#pragma GCC visibility pop
