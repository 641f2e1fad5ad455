#include "provider/manager_support.h"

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

} // namespace provider
