// OLE DB error records of the provider: each failure a consumer should read adds one record with a
// lookup code (0 to 27) and up to six parameters to the calling thread's error object.
#pragma once

#include "platform/com/variant.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace provider {

using platform::com::HRESULT;

/// One parameter of a record: a 32-bit integer or a text (UTF-8).
class ErrorParameter
{
public:
    ErrorParameter(std::int32_t number)
        : mValue(number)
    {
    }
    ErrorParameter(std::string_view utf8)
        : mValue(platform::com::Utf16FromUtf8(utf8))
    {
    }
    ErrorParameter(const char* utf8)
        : ErrorParameter(std::string_view(utf8 ? utf8 : ""))
    {
    }
    const platform::com::Variant& value() const { return mValue; }

private:
    platform::com::Variant mValue;
};

/// Adds one record to the thread's error object (made when the thread has none): the result, the
/// lookup code as minor code and lookup id, the provider's CLSID, the interface (IID_NULL where none
/// applies) and the parameters, params[0] first. Nothing happens for S_OK. Never fails: a record that
/// cannot be added is lost.
void AddProviderErrorRecord(const char* file, int line, const char* expression, const platform::com::IID& iid,
    HRESULT result, std::uint32_t lookupCode, const platform::com::DISPPARAMS* params);
void AddProviderErrorRecord(const char* file, int line, const char* expression, const platform::com::IID& iid,
    HRESULT result, std::uint32_t lookupCode, std::initializer_list<ErrorParameter> params);

} // namespace provider
