/*
 * Hands out the addresses of the session's two own interfaces and carries IDispatch calls to the
 * C++ methods of VSigbaseManagerSupportExImpl. Such a call finds its entry in kMembers, which
 * DispatchMembers supplies to the dispatch base. The entry's invoke function checks the VARIANT
 * arguments it takes, calls the method on self and passes the result through answer, which turns a
 * failure into a dispatch exception.
 */
#include "provider/manager_support.h"

#include "platform/codepage/codepage.h"

#include "platform/com/bstr.h"

#include <cstdint>
#include <string>

namespace provider {

using platform::com::E_POINTER;
using platform::com::S_OK;

HRESULT VSigbaseManagerSupportImpl::GetThis(void** aThis)
{
    if (!aThis)
        return E_POINTER;
    *aThis = static_cast<ISigbaseManagerSupport*>(this);
    return S_OK;
}

// Undoes GetThis step by step: a void* has lost its type, so it must first become the same
// ISigbaseManagerSupport* that was stored before the downcast can adjust the address. An address
// from the Ex interface's GetThis must not come here.
VSigbaseManagerSupportImpl* VSigbaseManagerSupportImpl::FromThis(void* aThis)
{
    return static_cast<VSigbaseManagerSupportImpl*>(static_cast<ISigbaseManagerSupport*>(aThis));
}

HRESULT VSigbaseManagerSupportExImpl::GetThis(void** aThis)
{
    if (!aThis)
        return E_POINTER;
    *aThis = static_cast<ISigbaseManagerSupportEx*>(this);
    return S_OK;
}

namespace {

using platform::com::DISPPARAMS;
using platform::com::EXCEPINFO;
using platform::com::UINT;
using platform::com::VARIANT;

// Success codes are flattened: S_FALSE, for example, comes back as S_OK.
HRESULT answer(HRESULT hr, EXCEPINFO* exception)
{
    return platform::com::FAILED(hr) ? platform::com::DispatchFailure(hr, exception) : S_OK;
}

HRESULT invokeWriteDatabase(
    VSigbaseManagerSupportExImpl& self, const DISPPARAMS&, VARIANT*, EXCEPINFO* exception, UINT*)
{
    return answer(self.WriteDatabase(), exception);
}

HRESULT invokeWriteDatabaseAs(VSigbaseManagerSupportExImpl& self, const DISPPARAMS& params, VARIANT*,
    EXCEPINFO* exception, UINT* argumentError)
{
    // Index 0 is the only argument, as the count of 1 in kMembers declares.
    const VARIANT& path = params.rgvarg[0];
    if (path.vt != platform::com::VT_BSTR) {
        if (argumentError)
            *argumentError = 0;
        return platform::com::DISP_E_TYPEMISMATCH;
    }
    // Paths are the file system's narrow text.
    const std::string narrow = platform::codepage::fileNameFromUtf16(platform::com::bstrView(path.bstrVal));
    return answer(self.WriteDatabaseAs(narrow.c_str()), exception);
}

HRESULT invokeGetThis(VSigbaseManagerSupportExImpl& self, const DISPPARAMS& params, VARIANT*,
    EXCEPINFO* exception, UINT* argumentError)
{
    const VARIANT& out = params.rgvarg[0];
    // The type must match exactly and the target be non-null, since eight bytes are written
    // through byref below.
    if (out.vt != (platform::com::VT_BYREF | platform::com::VT_I8) || !out.byref) {
        if (argumentError)
            *argumentError = 0;
        return platform::com::DISP_E_TYPEMISMATCH;
    }
    void* address = nullptr;
    const HRESULT hr = self.GetThis(&address);
    *static_cast<std::int64_t*>(out.byref)
        = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(address));
    return answer(hr, exception);
}

constexpr platform::com::DispatchMember<VSigbaseManagerSupportExImpl> kMembers[] = {
    { kDispIdWriteDatabase, u"WriteDatabase", 0, invokeWriteDatabase },
    { kDispIdWriteDatabaseAs, u"WriteDatabaseAs", 1, invokeWriteDatabaseAs },
    { kDispIdGetThis, u"GetThis", 1, invokeGetThis },
};

} // namespace

std::span<const platform::com::DispatchMember<VSigbaseManagerSupportExImpl>>
VSigbaseManagerSupportExImpl::DispatchMembers()
{
    return kMembers;
}

} // namespace provider
