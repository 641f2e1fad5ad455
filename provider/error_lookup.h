// The provider's error lookup: English and German texts of the 28 lookup codes, with up to six
// parameters put into their places. Served as the COM class VSigbaseErrorLookup.
#pragma once

#include "provider/sigbase_ids.h"

#include "platform/oledb/interfaces.h"

#include <optional>
#include <string>

namespace provider {

using platform::com::DWORD;
using platform::com::LCID;

/// The text of a lookup code in UTF-8, German or English; codes above 27 give the default text.
const char* LookupText(DWORD code, bool german);

/// True when the primary language of the locale (its low 10 bits) is German.
inline bool IsGermanLocale(LCID lcid)
{
    return (lcid & 0x3FF) == 7;
}

/// Puts the text of one parameter (a 32-bit integer in decimal, or a string in the ANSI code page) in
/// place of the first occurrence of pattern in text, which is Windows-1252 and stays within 511
/// characters. Non-zero, and text unchanged, for a null pattern or parameter. A parameter of another
/// type, or a pattern the text lacks, leaves the text as it is.
int ReplacePattern(std::string& text, const char* pattern, const platform::com::VARIANT* parameter);

/// The description of a code in Windows-1252 with the parameters in place; nothing when there are more
/// than six parameters.
std::optional<std::string> DescribeLookupCode(DWORD code, const platform::com::DISPPARAMS* params, LCID lcid);

class VSigbaseErrorLookup : public platform::com::ObjectRoot,
                            public platform::oledb::IErrorLookup,
                            public platform::com::NoMemberDispatch<ISigbaseErrorLookup>
{
public:
    platform::com::IUnknown* GetInterface(platform::com::REFIID iid)
    {
        return platform::com::interfaceOf<platform::oledb::IErrorLookup, ISigbaseErrorLookup,
            platform::com::IDispatch>(this, iid);
    }

    /// The source is the provider's current ProgID from the registry (null when unregistered). More
    /// than six parameters: S_FALSE and no description.
    platform::com::HRESULT GetErrorDescription(platform::com::HRESULT hrError, DWORD lookupId,
        platform::com::DISPPARAMS* params, LCID lcid, platform::com::BSTR* source,
        platform::com::BSTR* description) override;
    /// S_OK without help file or context.
    platform::com::HRESULT GetHelpInfo(platform::com::HRESULT hrError, DWORD lookupId, LCID lcid,
        platform::com::BSTR* helpFile, DWORD* helpContext) override;
    platform::com::HRESULT ReleaseErrors(DWORD dynamicErrorId) override;
};

} // namespace provider
