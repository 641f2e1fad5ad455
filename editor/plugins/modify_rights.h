// Whether plug-ins let the user change an attribute value: the rights object handed to the plug-ins
// in event 61, and the check the attribute lists and dialogs make before an edit.
#pragma once

#include "platform/com/dispatch.h"

#include <functional>

namespace editor {

class VAttrDefAd;
class VSgbAttribute;
class VSgbDatabase;
class VSgbDocument;

struct ISigbaseModifyRightsRoot : platform::com::IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{2EEA9A8B-BC33-441D-827F-309FCF43960E}");

    /// The database automation object (an ISigbaseDatabase); E_NOTIMPL and null while the object
    /// model is not installed.
    virtual platform::com::HRESULT get_Database(platform::com::IDispatch** database) = 0;
    /// 0: the change is allowed.
    virtual platform::com::HRESULT get_Rights(platform::com::LONG* rights) = 0;

protected:
    ~ISigbaseModifyRightsRoot() = default;
};

struct ISigbaseAttributeModifyRights : ISigbaseModifyRightsRoot
{
    static constexpr platform::com::IID iid = platform::com::guid("{244EC234-34D3-40D7-BD54-A189F36E8FAD}");

    /// Stores the value; accepted is always 1.
    virtual platform::com::HRESULT SetRights(platform::com::LONG rights, platform::com::LONG* accepted) = 0;
    /// The attribute's definition as an automation object (an ISigbaseAttrDef); E_NOTIMPL and null as above.
    virtual platform::com::HRESULT get_AttrDef(platform::com::IDispatch** definition) = 0;

protected:
    ~ISigbaseAttributeModifyRights() = default;
};

/// The rights object of an attribute definition (event 60): its operations as the attribute's.
struct ISigbaseAttrDefModifyRights : ISigbaseModifyRightsRoot
{
    static constexpr platform::com::IID iid = platform::com::guid("{8914AFD8-846B-4114-8E5E-47C07E22805E}");

    /// Stores the value; accepted is always 1.
    virtual platform::com::HRESULT SetRights(platform::com::LONG rights, platform::com::LONG* accepted) = 0;
    /// The definition as an automation object (an ISigbaseAttrDef); E_NOTIMPL and null as above.
    virtual platform::com::HRESULT get_AttrDef(platform::com::IDispatch** definition) = 0;

protected:
    ~ISigbaseAttrDefModifyRights() = default;
};

/// The rights object of one attribute, with rights 0, bound to the attribute's definition, the
/// database and the document (the editor's assertion when the attribute is null). Null on failure.
platform::com::ComPtr<ISigbaseAttributeModifyRights> CreateAttributeModifyRights(
    const VSgbAttribute* attribute, VSgbDatabase& database, VSgbDocument& document);

/// The application names its first document (null: none open); installed by the application.
using FirstDocumentSource = std::function<VSgbDocument*()>;
FirstDocumentSource SetFirstDocumentSource(FirstDocumentSource source);
/// The document the installed source names; null without one.
VSgbDocument* GetFirstDocument();

/// The rights object of a definition, with rights 0, bound to it, the database and the document.
platform::com::ComPtr<ISigbaseAttrDefModifyRights> CreateAttrDefModifyRights(
    const VAttrDefAd& definition, VSgbDatabase& database, VSgbDocument& document);
/// The rights the plug-ins leave for a definition (event 60, every handler); 0 without a document.
int GetAttrDefModifyRights(const VAttrDefAd& definition);
/// True when modification is unrestricted, else unless the rights are 1.
bool CanModifyAttrDef(const VAttrDefAd& definition);
/// The rule itself: only 1 refuses, and only while the behaviour rules apply.
inline bool AttrDefModifiable(bool unrestricted, int rights)
{
    return unrestricted || rights != 1;
}

/// The rights the plug-ins leave for an attribute (event 61, every handler); 0 without a document.
int GetAttributeModifyRights(const VSgbAttribute& attribute);
/// True when modification is unrestricted, else when the rights are 0.
bool CanModifyAttribute(const VSgbAttribute& attribute);

/// Unrestricted unless the behaviour module BrannockILTxBehavior is loaded in the process and the
/// profile's SuperUser (section SYSTEM) is 0; settled at the first call.
bool IsModificationUnrestricted();
/// The rule itself.
inline bool ModificationUnrestricted(bool behaviourModuleLoaded, int superUser)
{
    return !behaviourModuleLoaded || superUser != 0;
}

} // namespace editor
