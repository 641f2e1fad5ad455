// The Tx-type mapping a plug-in may offer: texts and numbers of the interaction-layer send types that
// replace the editor's own table while the plug-in manager holds one.
#pragma once

#include "platform/com/dispatch.h"

namespace editor {

struct IMappingTxType : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{AA1A8F29-AEFF-4C87-8DE6-5C65ECF08F67}");

    /// The text of a send-type number as a new BSTR the caller frees.
    virtual platform::com::HRESULT GetTxTypeName(platform::com::BSTR* name, platform::com::LONG index) = 0;
    /// The number of a send-type text; -1 for a text the mapping does not hold.
    virtual platform::com::HRESULT GetTxTypeIndex(platform::com::BSTR name, platform::com::LONG* index) = 0;

protected:
    ~IMappingTxType() = default;
};

} // namespace editor
