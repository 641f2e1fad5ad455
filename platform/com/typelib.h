// Type libraries: this platform has none. Dual interfaces dispatch by DISPID tables, so nothing needs
// type information; the loading calls answer as they do for a library that is not there.
#pragma once

#include "platform/com/dispatch.h"

namespace platform::com {

struct ITypeLib; ///< never provided

inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = hresult(0x8002801Du);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = hresult(0x80029C4Au);

/// Sets *library to null; E_INVALIDARG for a null file or out pointer, else TYPE_E_CANTLOADLIBRARY.
HRESULT LoadTypeLib(const OLECHAR* file, ITypeLib** library);
/// Sets *library to null; E_INVALIDARG for a null out pointer, else TYPE_E_LIBNOTREGISTERED.
HRESULT LoadRegTypeLib(
    REFGUID libraryId, std::uint16_t major, std::uint16_t minor, LCID locale, ITypeLib** library);

} // namespace platform::com
