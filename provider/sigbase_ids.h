// Class, interface and type-library ids of the provider SigbasePrv, with its ProgIDs and the dual
// interface of its error lookup object. The ids were made for this project.
#pragma once

#include "platform/com/dispatch.h"

namespace provider {

using platform::com::guid;

/// The data source VSigbaseSource; also the class that the provider's error records carry.
inline constexpr platform::com::CLSID CLSID_Sigbase = guid("{5F59C3CD-E343-45AE-916E-58C6F4D6B4B0}");
/// The error lookup object VSigbaseErrorLookup.
inline constexpr platform::com::CLSID CLSID_SigbaseErrorLookup
    = guid("{A3D45B55-7BA1-4A42-9FFB-FE079F056BFC}");
/// The type library SIGBASEPRVLib 1.5 (named in the registration; no binary exists).
inline constexpr platform::com::GUID LIBID_SIGBASEPRVLib = guid("{A6F55765-84DE-40BB-B342-57813F6ED9CC}");
inline constexpr platform::com::IID IID_ISigbaseManagerSupportEx
    = guid("{1A74C457-6339-4A05-AC4F-0E1893ECC6B4}");
inline constexpr platform::com::IID IID_ISigbaseManagerSupport
    = guid("{52ABAA96-02CB-4A43-9FB4-6AE1FB1BCE46}");

inline constexpr char16_t kProgIdSigbase[] = u"SigbasePrv.Sigbase";
inline constexpr char16_t kProgIdSigbaseVersioned[] = u"SigbasePrv.Sigbase.1";
inline constexpr char16_t kProgIdErrorLookup[] = u"SigbasePrv.SigbaseErrorLookup";
inline constexpr char16_t kProgIdErrorLookupVersioned[] = u"SigbasePrv.SigbaseErrorLookup.1";

/// The error lookup's dual interface; it has no members of its own.
struct ISigbaseErrorLookup : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = guid("{EEC87A6F-CA2F-4588-8233-0CB44EF33E07}");

protected:
    ~ISigbaseErrorLookup() = default;
};

} // namespace provider
