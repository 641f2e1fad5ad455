// Property sets of a provider object: the declared properties with type, access, default and
// description, their current values, and GetProperties/SetProperties/GetPropertyInfo over them.
// Which sets an object shows (and lets be set) at a moment is the caller's choice.
#pragma once

#include "platform/oledb/types.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::oledb {

struct PropertyDefinition
{
    DBPROPID id = 0;
    VARTYPE type = com::VT_EMPTY;
    bool writable = false;
    com::Variant defaultValue; ///< VT_EMPTY: no value until one is set
    std::u16string description;
};

struct PropertySetDefinition
{
    GUID set;
    DBPROPFLAGS group = 0; ///< DBPROPFLAGS_DATASOURCEINFO, _DBINIT, _ROWSET, _SESSION ...
    std::vector<PropertyDefinition> properties;
};

class PropertyStore
{
public:
    /// Decides per property set whether an operation sees it.
    using SetFilter = std::function<bool(const GUID& set)>;

    explicit PropertyStore(std::vector<PropertySetDefinition> sets);

    /// The current value, or null when the set or property is not declared.
    const VARIANT* value(REFGUID set, DBPROPID id) const;

    /// Takes the current values of the properties that both stores declare, without any check (a
    /// command's properties for the rowset it makes).
    void CopyValuesFrom(const PropertyStore& other);

    /// IDBProperties::GetProperties over the visible sets (no id sets: every visible set). Unknown or
    /// hidden properties come back with DBPROPSTATUS_NOTSUPPORTED; result S_OK, DB_S_ERRORSOCCURRED
    /// when some failed, DB_E_ERRORSOCCURRED when all did, E_INVALIDARG for bad arguments.
    HRESULT GetProperties(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets,
        const SetFilter& visible) const;
    /// IDBProperties::SetProperties: a property of a visible, settable set that is writable and given
    /// a value of its type (or VT_EMPTY for its default) is stored; each property's status says why
    /// not otherwise.
    HRESULT SetProperties(
        ULONG setCount, DBPROPSET sets[], const SetFilter& visible, const SetFilter& settable);
    /// IDBProperties::GetPropertyInfo over the visible sets; the "ALL" set GUIDs stand for every
    /// visible set of their group.
    HRESULT GetPropertyInfo(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* infoSetCount,
        DBPROPINFOSET** infoSets, OLECHAR** descriptions, const SetFilter& visible) const;

private:
    struct SetState
    {
        PropertySetDefinition definition;
        std::vector<com::Variant> values;
    };
    const SetState* findSet(REFGUID set) const;
    SetState* findSet(REFGUID set);

    std::vector<SetState> mSets;
};

/// Frees what GetProperties returned (values cleared, arrays freed).
void FreePropertySets(ULONG count, DBPROPSET* sets);
/// Frees what GetPropertyInfo returned.
void FreePropertyInfoSets(ULONG count, DBPROPINFOSET* sets, OLECHAR* descriptions);

} // namespace platform::oledb
