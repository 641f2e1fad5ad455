/*
 * Answers both type library calls with fixed failure codes, clearing the caller's pointer first
 * and never looking at the file or the library id.
 */
#include "platform/com/typelib.h"

namespace platform::com {

HRESULT LoadTypeLib(const OLECHAR* file, ITypeLib** library)
{
    if (!library)
        return E_INVALIDARG;
    *library = nullptr;
    return file ? TYPE_E_CANTLOADLIBRARY : E_INVALIDARG;
}

HRESULT LoadRegTypeLib(REFGUID, std::uint16_t, std::uint16_t, LCID, ITypeLib** library)
{
    if (!library)
        return E_INVALIDARG;
    *library = nullptr;
    return TYPE_E_LIBNOTREGISTERED;
}

} // namespace platform::com
