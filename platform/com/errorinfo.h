// Error information: IErrorInfo, ISupportErrorInfo and the calling thread's error object.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace platform::com {

struct IErrorInfo : IUnknown
{
    static constexpr IID iid = guid("{1CF2B120-547D-101B-8E65-08002B2BD119}");

    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown
{
    static constexpr IID iid = guid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");

    /// S_OK when failures of the interface leave error information, else S_FALSE.
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

extern "C" {

/// Takes the calling thread's error object into *info (the caller owns the reference) and clears it
/// from the thread. S_FALSE and null when the thread has none; E_INVALIDARG for a null info.
QOR_COM_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
/// Makes info (referenced) the thread's error object, releasing the previous one; null clears it.
QOR_COM_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);

} // extern "C"

} // namespace platform::com
