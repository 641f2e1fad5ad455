// The provider's save interfaces as the editor calls them (the slots as the provider lays them out).
#pragma once

#include "platform/com/dispatch.h"

#include "provider/sigbase_ids.h"

namespace editor {

struct ISigbaseManagerSupport : platform::com::IUnknown
{
    static constexpr platform::com::IID iid = provider::IID_ISigbaseManagerSupport;
    virtual platform::com::HRESULT WriteDatabase() = 0;
    virtual platform::com::HRESULT GetThis(void** aThis) = 0;

protected:
    ~ISigbaseManagerSupport() = default;
};

struct ISigbaseManagerSupportEx : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = provider::IID_ISigbaseManagerSupportEx;
    virtual platform::com::HRESULT WriteDatabase() = 0;
    virtual platform::com::HRESULT WriteDatabaseAs(const char* dbPath) = 0;
    virtual platform::com::HRESULT GetThis(void** aThis) = 0;

protected:
    ~ISigbaseManagerSupportEx() = default;
};

} // namespace editor
