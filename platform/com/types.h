// Basic COM types and result codes of the stand-in: HRESULT values, text and count types.
#pragma once

#include <cstdint>

#if defined(QOR_COM_BUILDING)
// Exports a symbol even when the library is compiled with hidden visibility. Without
// QOR_COM_BUILDING the macro expands to nothing.
#define QOR_COM_API __attribute__((visibility("default")))
#else
#define QOR_COM_API
#endif

namespace platform::com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using OLECHAR = char16_t; ///< one UTF-16 code unit
using BOOL = std::int32_t;

// Failure codes have the top bit set and do not fit a positive int32_t; the cast keeps the bits,
// so 0x80004005 becomes -2147467259.
constexpr HRESULT hresult(std::uint32_t value)
{
    return static_cast<HRESULT>(value);
}
// Tests the sign only, so S_FALSE (1) counts as success too. Code that must tell it from S_OK has
// to compare the value.
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
// The exact opposite of SUCCEEDED: the top bit marks a failure and makes the signed value
// negative.
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}
/// The HRESULT of a Win32 error number (0 stays S_OK).
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t error)
{
    // Keeps the low 16 bits and adds the failure bit and the Win32 facility, 7: error 126 (0x7E)
    // becomes 0x8007007E. Zero is handled apart, since it would otherwise turn into the failure
    // 0x80070000.
    return error == 0 ? 0 : hresult((error & 0xFFFFu) | 0x80070000u);
}

inline constexpr HRESULT S_OK = 0;
// A success with a negative answer, such as an enumerator that returned fewer items than asked
// for.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002u);
inline constexpr HRESULT E_POINTER = hresult(0x80004003u);
inline constexpr HRESULT E_ABORT = hresult(0x80004004u);
inline constexpr HRESULT E_FAIL = hresult(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFFu);
// This code and the next two are Win32 errors in HRESULT form: HRESULT_FROM_WIN32 gives the same
// values for 5, 14 and 87.
inline constexpr HRESULT E_ACCESSDENIED = hresult(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = hresult(0x800401F3u);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9u);
inline constexpr HRESULT CO_E_NOT_SUPPORTED = hresult(0x80004021u);
inline constexpr HRESULT SELFREG_E_TYPELIB = hresult(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = hresult(0x80040201u);
// The DISP_E codes share the prefix 0x8002, the facility of IDispatch calls, and differ only in
// the low 16 bits.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006u);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007u);
inline constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000Bu);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000Eu);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult(0x8002000Fu);
/// A library whose load code failed (ERROR_DLL_INIT_FAILED).
inline constexpr HRESULT E_DLL_INIT_FAILED = HRESULT_FROM_WIN32(1114);
/// A library file that could not be loaded (ERROR_MOD_NOT_FOUND).
inline constexpr HRESULT E_MOD_NOT_FOUND = HRESULT_FROM_WIN32(126);

} // namespace platform::com
