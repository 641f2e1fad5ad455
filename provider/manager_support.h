// The session's own interfaces beside OLE DB: ISigbaseManagerSupport and its dual successor
// ISigbaseManagerSupportEx, through which consumers save and rowsets reach their session, and the two
// implementation bases that share the session's one table emulation.
#pragma once

#include "provider/emulation.h"
#include "provider/sigbase_ids.h"

#include "platform/com/dispatch.h"

#include <span>

class SigbaseWriteManager;

namespace provider {

struct ISigbaseManagerSupport : platform::com::IUnknown
{
    static constexpr platform::com::IID iid = IID_ISigbaseManagerSupport;
    virtual HRESULT WriteDatabase() = 0;
    /// Stores the address of this interface in *aThis, without adding a reference.
    virtual HRESULT GetThis(void** aThis) = 0;

protected:
    ~ISigbaseManagerSupport() = default;
};

struct ISigbaseManagerSupportEx : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = IID_ISigbaseManagerSupportEx;
    virtual HRESULT WriteDatabase() = 0;
    /// dbPath: a zero-terminated narrow path.
    virtual HRESULT WriteDatabaseAs(const char* dbPath) = 0;
    /// Stores the address of this interface in *aThis, without adding a reference.
    virtual HRESULT GetThis(void** aThis) = 0;

protected:
    ~ISigbaseManagerSupportEx() = default;
};

/// The in-process operations of the session that both interfaces lead to.
class VSigbaseManagerSupportOps
{
public:
    /// The session's library manager.
    virtual SigbaseWriteManager* GetManager() = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;

protected:
    ~VSigbaseManagerSupportOps() = default;
};

class VSigbaseManagerSupportImpl : public ISigbaseManagerSupport,
                                   public virtual VSigbaseManagerSupportOps,
                                   public virtual VSigbasePpEmulation
{
public:
    HRESULT GetThis(void** aThis) override;
    /// The implementation behind a pointer that GetThis of ISigbaseManagerSupport gave.
    static VSigbaseManagerSupportImpl* FromThis(void* aThis);
};

/// Dispatch ids of ISigbaseManagerSupportEx.
inline constexpr platform::com::DISPID kDispIdWriteDatabase = 0x60020000;
inline constexpr platform::com::DISPID kDispIdWriteDatabaseAs = 0x60020001;
inline constexpr platform::com::DISPID kDispIdGetThis = 0x60020002;

/// ISigbaseManagerSupportEx with its IDispatch from a DISPID table: WriteDatabase (no arguments),
/// WriteDatabaseAs (the path as a BSTR) and GetThis (a VT_BYREF | VT_I8 argument that receives the
/// address). A failing save answers DISP_E_EXCEPTION with its result in the exception's scode.
class VSigbaseManagerSupportExImpl
    : public platform::com::TableDispatch<ISigbaseManagerSupportEx, VSigbaseManagerSupportExImpl>,
      public virtual VSigbaseManagerSupportOps,
      public virtual VSigbasePpEmulation
{
public:
    HRESULT GetThis(void** aThis) override;
    static std::span<const platform::com::DispatchMember<VSigbaseManagerSupportExImpl>> DispatchMembers();
};

} // namespace provider
