// Helpers of the provider tests: the thread's error records as plain values, and a DBC text opened
// by a write manager and loaded into a table emulation.
#pragma once

#include "provider/emulation.h"
#include "provider/session.h"

#include "platform/com/guid.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"
#include "zorov/db/write_manager.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace provider::testing {

struct Record
{
    platform::com::HRESULT hr = 0;
    platform::com::DWORD minor = 0;
    platform::com::CLSID clsid;
    platform::com::IID iid;
    std::vector<std::string> params; ///< integers in decimal, texts as UTF-8
};

/// Takes the calling thread's error object and returns its records (none when there is none).
std::vector<Record> TakeErrorRecords();

/// A DBC file written from text into a scratch folder and opened by its own write manager.
class OpenedDbc
{
public:
    explicit OpenedDbc(const std::string& dbcText, const std::string& fileName = "test.dbc");
    /// Opens a file as it is.
    static std::unique_ptr<OpenedDbc> open(const std::string& path);
    ~OpenedDbc();

    SigbaseWriteManager& manager() { return *mManager; }
    const char* name() const { return mName; }
    int openResult() const { return mOpenResult; }
    /// Loads the database into emulation.
    platform::com::HRESULT load(VSigbasePpEmulation& emulation);

private:
    OpenedDbc() = default;
    void openPath(const std::string& path);

    std::unique_ptr<SigbaseWriteManager> mManager;
    const char* mName = nullptr;
    int mOpenResult = -1;
};

/// The rows of a table as a vector, in table order.
template <class Row> std::vector<Row> RowsOf(VSigbasePpEmulation& emulation)
{
    const auto& list = emulation.Table<Row>().Rows();
    return std::vector<Row>(list.begin(), list.end());
}

/// A data source on a path, initialised, and one session of it, both made in process.
class ProviderSession
{
public:
    explicit ProviderSession(const std::string& path);
    ~ProviderSession();

    platform::com::ComPtr<platform::oledb::IDBInitialize> init;
    platform::com::ComPtr<platform::oledb::IOpenRowset> open;
    VSigbaseSession& session() { return *static_cast<VSigbaseSession*>(open.get()); }

    /// OpenRowset of a table by name asking for IRowset; changeable adds the property set
    /// {DBPROP_IRowsetChange true, DBPROP_UPDATABILITY 7} (else no property set at all).
    platform::com::HRESULT openTable(std::u16string_view name,
        platform::com::ComPtr<platform::oledb::IRowset>& rowset, bool changeable = true);
};

/// Every DBC file of the shared corpus, sorted, then the provider's own round_trip.dbc and
/// unmapped_signals.dbc.
std::vector<std::filesystem::path> DbcCorpus();

/// A DBC text written into a scratch file; its path.
std::string WriteDbc(const std::string& text, const std::string& fileName = "test.dbc");

/// One binding of a RowBuffer: the consumer's type and the bytes its value takes.
struct BindingSpec
{
    platform::oledb::DBTYPE type;
    std::size_t size;
    platform::oledb::DBPART parts
        = platform::oledb::DBPART_VALUE | platform::oledb::DBPART_LENGTH | platform::oledb::DBPART_STATUS;
};

/// One binding per column by the column's own type and size.
std::vector<BindingSpec> OwnTypes(std::span<const VSigbaseColumn> columns);

/// A consumer's buffer with one binding per spec (ordinals 1, 2, ...): status, length and value each.
class RowBuffer
{
public:
    explicit RowBuffer(std::vector<BindingSpec> specs);

    std::vector<platform::oledb::DBBINDING> bindings;
    std::vector<unsigned char> data;

    /// Makes an accessor of these bindings on the object.
    platform::oledb::HACCESSOR accessorOn(platform::oledb::IAccessor* accessor);

    platform::oledb::DBSTATUS status(std::size_t i) const;
    void setStatus(std::size_t i, platform::oledb::DBSTATUS s);
    platform::oledb::DBLENGTH length(std::size_t i) const;
    void* value(std::size_t i) { return data.data() + bindings[i].obValue; }
    const void* value(std::size_t i) const { return data.data() + bindings[i].obValue; }
    template <class T> void set(std::size_t i, T v) { std::memcpy(value(i), &v, sizeof v); }
    template <class T> T get(std::size_t i) const
    {
        T v;
        std::memcpy(&v, value(i), sizeof v);
        return v;
    }
    void setText(std::size_t i, const std::string& text);
    void setWide(std::size_t i, const std::u16string& text);
    /// The value as text: integers in decimal, doubles with 17 digits, texts as they are.
    std::string text(std::size_t i) const;
};

/// One row read through GetData: per column its status and its value as text (empty when null).
struct Cell
{
    platform::oledb::DBSTATUS status;
    std::string value;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend void PrintTo(const Cell& c, std::ostream* os)
    {
        *os << "{" << c.status << ", \"" << c.value << "\"}";
    }
};
using TableRows = std::vector<std::vector<Cell>>;

/// The handles that fetching all rows gives, one at a time (released afterwards).
std::vector<platform::oledb::HROW> FetchHandles(platform::oledb::IRowset* rowset);
/// Reads every row from the current fetch position, each column bound by its own type.
TableRows ReadRows(platform::oledb::IRowset* rowset);
/// The cells of a row record as the table stores it.
template <class Row> std::vector<Cell> CellsOf(const Row& row);
std::vector<Cell> CellsOfRecord(
    const void* row, std::span<const VSigbaseColumn> columns, const DBSTATUS* statuses);
template <class Row> std::vector<Cell> CellsOf(const Row& row)
{
    return CellsOfRecord(&row, SigbaseTable(Row::kTable).columns, row.mStatus);
}

} // namespace provider::testing
