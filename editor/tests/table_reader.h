// The consumer side of the editor's tests: a data source and session of a provider opened on a path,
// and the reading of a table's rows into row records through a column buffer bound by column name.
#pragma once

#include "editor/data/row_buffers.h"

#include "platform/com/unknown.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace editor::testing {

using platform::com::HRESULT;

/// The real provider's ProgID; RegisterSigbaseProvider registers its library first.
inline constexpr char16_t kSigbaseProgId[] = u"SigbasePrv.Sigbase.1";
/// Registers the provider's shared library (built beside the tests) in this test's registry; S_OK once
/// done, else the failure of loading or registering it.
HRESULT RegisterSigbaseProvider();

/// A data source of a provider initialised on a path, and one session of it.
class ProviderConnection
{
public:
    /// CLSIDFromProgID or the given class, CoCreateInstance, DBPROP_INIT_DATASOURCE, Initialize and
    /// CreateSession; the first failure is returned.
    HRESULT Open(std::u16string_view progId, const std::string& path);
    HRESULT Open(const platform::com::CLSID& clsid, const std::string& path);
    void Close();
    bool IsOpen() const { return static_cast<bool>(session); }

    /// IOpenRowset::OpenRowset of a table by name asking for IRowset, without properties.
    HRESULT OpenTable(
        std::u16string_view name, platform::com::ComPtr<platform::oledb::IRowset>& rowset) const;

    platform::com::ComPtr<platform::oledb::IDBInitialize> source;
    platform::com::ComPtr<platform::oledb::IOpenRowset> session;
};

/// One buffer column bound to a provider column by name.
struct BoundColumn
{
    const char16_t* name;
    platform::oledb::DBTYPE type;
    std::size_t valueOffset;
    std::size_t statusOffset;
    std::size_t maxLength; ///< bytes, for texts
};

/// Reads every row of a table: each row's bound columns are written into a fresh buffer made by
/// makeBuffer, which onRow then takes. A name the rowset lacks leaves that column as the buffer has it.
/// The failure of opening, binding or reading is returned; DB_S_ENDOFROWSET ends the loop with S_OK.
HRESULT ReadRows(const ProviderConnection& connection, std::u16string_view table,
    const std::vector<BoundColumn>& columns, const std::function<void*()>& makeBuffer,
    const std::function<void()>& onRow);

namespace detail {

template <typename T> constexpr platform::oledb::DBTYPE TypeOf()
{
    if constexpr (std::is_same_v<T, std::int16_t>)
        return platform::oledb::DBTYPE_I2;
    else if constexpr (std::is_same_v<T, double>)
        return platform::oledb::DBTYPE_R8;
    else
        return platform::oledb::DBTYPE_I4;
}

inline std::size_t OffsetIn(const void* base, const void* field)
{
    return static_cast<std::size_t>(static_cast<const char*>(field) - static_cast<const char*>(base));
}

template <typename Buffer>
void Bind(const Buffer& b, const VSgbKey& c, const char16_t* name, std::vector<BoundColumn>& out)
{
    out.push_back({ name, platform::oledb::DBTYPE_I4, OffsetIn(&b, &c.id), OffsetIn(&b, &c.status), 0 });
}
template <typename Buffer, typename T>
void Bind(const Buffer& b, const VColumn<T>& c, const char16_t* name, std::vector<BoundColumn>& out)
{
    static_assert(!std::is_same_v<T, std::string>, "texts are bound through a column buffer");
    out.push_back({ name, TypeOf<T>(), OffsetIn(&b, &c.value), OffsetIn(&b, &c.status), 0 });
}
template <typename Buffer, std::size_t N>
void Bind(const Buffer& b, const VTextBuffer<N>& c, const char16_t* name, std::vector<BoundColumn>& out)
{
    out.push_back({ name, platform::oledb::DBTYPE_STR, OffsetIn(&b, c.text), OffsetIn(&b, &c.status), N });
}

} // namespace detail

/// The bindings of a buffer's columns, in its column order, to the provider columns named.
template <typename Buffer> std::vector<BoundColumn> BindingsOf(const std::vector<const char16_t*>& names)
{
    Buffer b;
    std::vector<BoundColumn> out;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... c) { ((i < names.size() ? detail::Bind(b, c, names[i++], out) : void()), ...); },
        std::as_const(b).Columns());
    return out;
}

/// Reads a table into records: each row goes through a Buffer (the record itself for tables without
/// texts), bound to the provider's columns by the names given in buffer column order.
template <typename Record, typename Buffer = Record>
HRESULT ReadRecords(const ProviderConnection& connection, std::u16string_view table,
    const std::vector<const char16_t*>& names, std::vector<Record>& records)
{
    Buffer buffer;
    HRESULT hr = ReadRows(
        connection, table, BindingsOf<Buffer>(names),
        [&buffer]() -> void* {
            buffer = Buffer();
            return &buffer;
        },
        [&]() {
            Record record;
            if constexpr (std::is_same_v<Record, Buffer>)
                record = buffer;
            else
                FromColumns(record, buffer);
            records.push_back(record);
        });
    return hr;
}

/// The provider's column names of the editor's column buffers, in buffer column order.
namespace columns {
const std::vector<const char16_t*>& Network();
const std::vector<const char16_t*>& Message();
const std::vector<const char16_t*>& Signal();
const std::vector<const char16_t*>& Node();
const std::vector<const char16_t*>& AttrDef();
const std::vector<const char16_t*>& AttrVal();
const std::vector<const char16_t*>& MessageSignal();
const std::vector<const char16_t*>& MultiplexExt();
const std::vector<const char16_t*>& NodeTxMessage();
const std::vector<const char16_t*>& NodeRxSignal();
const std::vector<const char16_t*>& NetworkNode();
const std::vector<const char16_t*>& Vehicle();
const std::vector<const char16_t*>& VehicleNetwork();
const std::vector<const char16_t*>& VTEntry();
const std::vector<const char16_t*>& ControlUnitNode();
const std::vector<const char16_t*>& EnvVar();
const std::vector<const char16_t*>& ValueDescription();
const std::vector<const char16_t*>& AttrRelVal();
} // namespace columns

} // namespace editor::testing
