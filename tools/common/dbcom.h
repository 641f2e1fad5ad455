// One open CAN database for the attribute tools: a DBC file through the provider (changes held in a
// transaction until closedb commits them) or an older .zod database through the Jet provider, with
// the operations on its attribute definitions.
#pragma once

#include "platform/ado/ado.h"

#include <cstdint>
#include <string>

namespace tools {

class dbcom
{
public:
    /// The connection, kept for the object's lifetime.
    platform::ado::Connection dbcon;

    dbcom() = default;
    /// Rolls back and closes a database that is still open.
    ~dbcom();
    dbcom(const dbcom&) = delete;
    dbcom& operator=(const dbcom&) = delete;

    /// Commits (withCommit) or rolls back a DBC database's transaction, then closes the connection.
    /// Throws platform::ado::Error when the commit or rollback fails.
    void closedb(bool withCommit);
    /// Opens the file through Jet, else through the provider (with a transaction begun), and counts
    /// the next DB_ID and column index. False when neither opens it; nothing is thrown then, except
    /// for a failure while reading the attribute definitions of an opened database.
    bool open_connection(const std::string& filename);
    /// Writes every attribute definition to "adeffile.txt" in the current folder. Throws.
    void writeadef();

    // The attribute sets; each definition whose name exists is skipped. Throw on database errors.
    void generate_tolkgen_base();
    void generate_tolkgen_addon();
    void generate_tolkgen_nwm();
    void generate_gateway();
    void generate_marrowint();
    void generate_burster();

    /// Before open_connection: a DBC database gives and takes its attribute definitions as the file
    /// writes them (a long name whole, no default where the file has none), for copies between files.
    void set_definitions_as_written(bool on) { mDefinitionsAsWritten = on; }

    /// Inserts every attribute definition of the source that this database lacks (by name), with new
    /// DB_IDs and column index 0; a source definition without a default (a null Default_String of a
    /// STRING, a null Default_Number of the others) gets none here either. Throws.
    void CopyAttributes(dbcom& srcDbCon);

    /// Adds one attribute definition unless one of that name exists (in a DBC database: one equal in
    /// the characters the file keeps), then steps both counters. Throws
    /// platform::ado::Error for database errors and ToolFailure when a counter would pass 32767.
    void insert_attribute(std::int16_t db_id, const std::u16string& name, std::int16_t otype,
        std::int16_t valtype, double min, double max, const std::u16string& enval, double defnum,
        std::int16_t colind);
    /// withDefault false: Default_Number and Default_String are null (a DBC database then writes no
    /// default line).
    void insert_full_attribute(std::int16_t db_id, const std::u16string& name, std::int16_t otype,
        std::int16_t valtype, double min, double max, const std::u16string& enval, double defnum,
        const std::u16string& defstring, std::int16_t colind, const std::u16string& comment,
        bool withDefault = true);

    /// "zod", "dbc" or empty when nothing is open.
    const std::string& db_type() const { return mDbType; }
    bool is_open() const { return mIsOpen; }
    std::int16_t next_db_id() const { return mNextDbId; }
    std::int16_t next_colind() const { return mNextColind; }
    /// Attribute definitions added since the database was opened.
    int added_count() const { return mAdded; }

private:
    bool open_zod(const std::string& filename);
    bool open_dbc(const std::string& filename);

    std::string mDbType;
    bool mIsOpen = false;
    std::int16_t mNextDbId = 1;
    std::int16_t mNextColind = 1;
    int mAdded = 0;
    bool mDefinitionsAsWritten = false;
};

// Field readers: Null gives empty text, 0 or 0.0.
std::u16string field_text(const platform::com::Variant& value);
/// Rounds down; throws ToolFailure (overflow) outside -32768..32767.
std::int16_t field_int(const platform::com::Variant& value);
double field_real(const platform::com::Variant& value);

} // namespace tools
