// The object handed to the plug-ins with the column-value event: it names one cell (the row's object
// and the plug-in column) and keeps the text a plug-in writes into it.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

struct ISigbasePlugInColumnData : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{B124103A-4BFA-494A-9789-DDA29EF6CA13}");

    /// The database automation object; E_NOTIMPL and null while the editor has no object model.
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    virtual platform::com::HRESULT get_ObjectType(platform::com::LONG* objectType) = 0;
    /// The row's object as an automation object; E_NOTIMPL and null as above.
    virtual platform::com::HRESULT get_Object(platform::com::IUnknown** object) = 0;
    /// The column's position among the plug-in columns of the object type.
    virtual platform::com::HRESULT get_ColumnPosition(platform::com::LONG* position) = 0;
    /// A new BSTR the caller frees.
    virtual platform::com::HRESULT get_ColumnName(platform::com::BSTR* name) = 0;
    virtual platform::com::HRESULT put_Text(platform::com::BSTR text) = 0;
    /// A copy of the current text ("<n.a.>" until a plug-in writes one), which the caller frees.
    virtual platform::com::HRESULT get_Text(platform::com::BSTR* text) = 0;

protected:
    ~ISigbasePlugInColumnData() = default;
};

} // namespace editor
