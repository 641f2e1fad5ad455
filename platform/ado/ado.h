// The few ADO objects the database tools use, over the OLE DB consumer helpers: a connection that
// opens a provider named in its connection string and runs one local transaction, and a forward
// recordset over one table whose fields read as VARIANTs and which appends rows. Every failure is
// thrown as ado::Error with the failing result and the description the provider left.
#pragma once

#include "platform/com/variant.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::oledb {
struct IOpenRowset;
}

namespace platform::ado {

/// "Provider cannot be found. It may not be properly installed."
inline constexpr com::HRESULT kProviderNotFound = com::hresult(0x800A0E7Au);
/// "Either BOF or EOF is True, or the current record has been deleted."
inline constexpr com::HRESULT kNoCurrentRecord = com::hresult(0x800A0BCDu);
/// "Item cannot be found in the collection corresponding to the requested name or ordinal."
inline constexpr com::HRESULT kItemNotFound = com::hresult(0x800A0CC1u);
/// "Operation is not allowed when the object is closed."
inline constexpr com::HRESULT kObjectClosed = com::hresult(0x800A0E78u);
/// "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."
inline constexpr com::HRESULT kBadArguments = com::hresult(0x800A0BB9u);

class Error : public std::runtime_error
{
public:
    Error(com::HRESULT number, const std::string& description);
    com::HRESULT Number() const { return mNumber; }
    const std::string& Description() const { return mDescription; }

private:
    com::HRESULT mNumber;
    std::string mDescription;
};

/// The value of a key of a connection string ("Key=value;Key=value"); keys compare without ASCII
/// case, blanks around keys and values are dropped. Nothing when the key is absent.
std::optional<std::string> ConnectionStringValue(std::string_view text, std::string_view key);

/// Whether a name asked of Recordset::Field names the column: ASCII letters match in either case,
/// everything else exactly.
bool FieldNameMatches(std::u16string_view column, std::u16string_view name);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// UTF-8; "Provider" names the provider's ProgID, "Data Source" its initialisation data source.
    void SetConnectionString(std::string text) { mConnectionString = std::move(text); }
    const std::string& ConnectionString() const { return mConnectionString; }

    /// Creates and initialises the provider's data source and opens a session. User and password are
    /// not used by any provider here. Throws Error; the connection stays closed then.
    void Open(std::string_view user = {}, std::string_view password = {}, long options = -1);
    /// Drops the session and the data source; a running transaction is left to the provider.
    void Close();
    bool IsOpen() const;

    /// Local transactions of the session (one level). Throw Error.
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    /// Runs a command text on the session. Throws Error, also when the provider takes no commands.
    void Execute(std::u16string_view commandText);

    /// The open session, or null.
    oledb::IOpenRowset* Session() const;

private:
    struct State;
    std::unique_ptr<State> mState;
    std::string mConnectionString;
};

class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    /// Opens a table of the connection by name and reads its first row. Rows can also be added
    /// (AddNew). Throws Error.
    void Open(std::u16string_view table, Connection& connection);
    void Close();
    bool IsOpen() const;

    /// True after the last row (at once for an empty table).
    bool IsEOF() const;
    /// Reads the next row. Throws Error (kNoCurrentRecord at EOF).
    void MoveNext();

    std::size_t FieldCount() const;
    const std::u16string& FieldName(std::size_t index) const;
    /// The current row's value: VT_NULL for Null, VT_I2, VT_I4, VT_UI4, VT_R8 or VT_BSTR otherwise.
    /// Throws Error at EOF (kNoCurrentRecord) or for an unknown position or name (kItemNotFound).
    const com::Variant& Field(std::size_t index) const;
    /// By name, without regard to ASCII case.
    const com::Variant& Field(std::u16string_view name) const;

    /// Appends a row that the provider stores at once: the field at fields[i] gets values[i], converted
    /// to its column's type (16-bit integers widen); the other fields are left to the provider.
    /// Throws Error for a bad field list, an unconvertible value or a refused insert.
    void AddNew(const std::vector<long>& fields, const std::vector<com::Variant>& values);

private:
    struct State;
    void ReadCurrent();
    std::unique_ptr<State> mState;
};

} // namespace platform::ado
