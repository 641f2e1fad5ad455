// The accessors of a command or rowset: binding arrays under handles, with reference counts, checked
// against a column map when they are made.
#pragma once

#include "platform/oledb/provider/columns.h"
#include "platform/oledb/rowset_interfaces.h"

#include <map>
#include <vector>

namespace platform::oledb {

struct Accessor
{
    DBACCESSORFLAGS flags = DBACCESSOR_ROWDATA;
    std::vector<DBBINDING> bindings;
    DBREFCOUNT refCount = 1;
};

class AccessorTable
{
public:
    /// IAccessor::CreateAccessor. With a column map (not empty), each binding's ordinal must name a
    /// column whose type converts to the binding's type; without one only the binding itself is
    /// checked. Row data accessors only (parameters and by-reference accessors are refused).
    HRESULT Create(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[], HACCESSOR* accessor,
        DBBINDSTATUS statuses[], std::span<const ProviderColumn> columns, IDataConvert* convert);
    HRESULT AddRef(HACCESSOR accessor, DBREFCOUNT* refCount);
    /// The last release removes the accessor.
    HRESULT Release(HACCESSOR accessor, DBREFCOUNT* refCount);
    /// A task-memory copy of the bindings.
    HRESULT GetBindings(
        HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings) const;

    /// The accessor of a handle, or null.
    const Accessor* Find(HACCESSOR accessor) const;
    /// The accessors of another object (a command's, for the rowset it makes), under the same handles.
    void CopyFrom(const AccessorTable& other);

private:
    std::map<HACCESSOR, Accessor> mAccessors;
    HACCESSOR mNext = 1;
};

} // namespace platform::oledb
