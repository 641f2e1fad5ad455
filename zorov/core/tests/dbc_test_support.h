// Test helpers: one database's list set with read and write, and a canonical text dump of the records.
#pragma once

#include "zorov/core/dbc_line_ends.h"
#include "zorov/core/dbc_read_notes.h"
#include "zorov/core/predefined_attributes.h"
#include "zorov/core/records.h"
#include "zorov/core/tests/placeholder_print.h"

#include <string>

namespace zorov_test {

struct Db
{
    symblk* nodes = nullptr;
    msgblk* messages = nullptr;
    env_var_blk* envVars = nullptr;
    btlblk* timings = nullptr;
    attr_def* defs = nullptr;
    attr* dbValues = nullptr;
    cat* categories = nullptr;
    filter_t filter {};
    char* comment = nullptr;
    char* userData = nullptr;
    sigtype* types = nullptr;
    valtable* tables = nullptr;
    SigbasePredefinedAttributes predefined;
    DbcLineEnds readLineEnds = DbcLineEnds::Lf; ///< the form the last read found
    DbcReadNotes notes; ///< those of the last read, which write and writeText hand to the writer

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { clear(); }

    void clear();
    /// sig_db_read of a file path or memory source name.
    int read(const std::string& path);
    /// Reads a text through a registered memory source.
    int readText(const std::string& text);
    /// sig_db_write to path with the extended-multiplexing flag.
    int write(const std::string& path, bool extended = true, DbcLineEnds lineEnds = DbcLineEnds::CrLf);
    std::string writeText(bool extended = true, DbcLineEnds lineEnds = DbcLineEnds::CrLf);
};

/// Every record and field in list order, references by name; equal dumps mean equal databases.
/// With anyOrder, the lists the reader builds from the front (attribute values, bit timings,
/// categories, filter references) are sorted, so a list read in reverse order dumps the same.
std::string dump(const Db& db, bool anyOrder = false);

/// The composed text of the last read error of code.
std::string lastError(int code);

/// The text with its placeholder names in another word than the project's own: the dummy node in
/// nodeWord, the access-type words and the message of signals without a message in upperWord.
std::string placeholdersInWord(std::string text, const std::string& nodeWord, const std::string& upperWord);

} // namespace zorov_test
