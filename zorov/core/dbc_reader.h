// The DBC reader: fills the record lists of one database from a DBC text.
#pragma once

#include "zorov/core/dbc_line_ends.h"
#include "zorov/core/dbc_read_notes.h"
#include "zorov/core/records.h"

#include <string>
#include <string_view>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbasePredefinedAttributes;
struct DbcTextPrint;

/// Reads a DBC text into the caller's lists. path is a file path, or a source name that
/// sig_db_register_memory_text handed out ("DMP::" and a number). New records are linked into the
/// lists; what was there is kept. userData receives the version text (an empty text when there is
/// none). Returns 0, or an error code whose detail and line are recorded as the last error detail;
/// the records read up to an error stay linked. Warnings go to the user through platform::ui.
/// lineEnds, when given, receives the form most lines of the text end in (LF for a text that was
/// not found or has no line end). notes, when given, receives what the text held that the records
/// cannot (emptied first; empty after a failed read), for the writer. Never throws. Not re-entrant:
/// one read at a time.
int sig_db_read(const char* path, symblk** nodes, msgblk** messages, env_var_blk** envVars, btlblk** timings,
    attr_def** defs, attr** dbValues, cat** categories, filter_t* filter, char** comment, char** userData,
    sigtype** types, valtable** tables, SigbasePredefinedAttributes* predefined,
    DbcLineEnds* lineEnds = nullptr, DbcReadNotes* notes = nullptr);

/// Keeps a copy of a DBC text for the library's own callers and returns the source name under which
/// sig_db_read reads it ("DMP::" followed by a hexadecimal number; never a memory address).
std::string sig_db_register_memory_text(std::string_view text);
/// Forgets a registered text; false when the name is unknown.
bool sig_db_unregister_memory_text(std::string_view sourceName);

/// Enters a STRING definition named like one of the four long-name attributes (first 32 characters)
/// into the table; false (nothing changed) for any other definition.
bool register_long_name_definition(attr_def* def, SigbasePredefinedAttributes* predefined);

/// Set when a message with more than one multiplexor signal was read; cleared by a VERSION statement.
bool sig_db_extended_multiplexing_read();

#pragma GCC visibility pop

/// Reads a DBC text (a path or a registered source) to check a save, without warnings, and leaves the
/// state other reads share as it was: the last error detail (unless the text is refused: then it is
/// the refusal's), the name-cut flag and the multiplexing flag. Returns the reader's code. print, when
/// given, receives sig_db_write_print of the records read (their notes, extendedMultiplexing and
/// lineEnds), notes the notes of the read, text what sig_db_write_text makes of the records (all only
/// when it succeeded). Never throws. Not exported.
int sig_db_check_read(const char* source, unsigned extendedMultiplexing, DbcLineEnds lineEnds,
    DbcTextPrint* print = nullptr, DbcReadNotes* notes = nullptr, std::string* text = nullptr);

/// A copy of the text registered under sourceName, for the library's other readers (not exported);
/// false when the name is unknown.
bool sig_db_copy_memory_text(std::string_view sourceName, std::string& text);
