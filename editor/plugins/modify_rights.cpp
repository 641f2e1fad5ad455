#include "editor/plugins/modify_rights.h"

#include "editor/adapters/plugin_events.h"
#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"

#include "platform/com/com_error.h"
#include "platform/dynlib/dynlib.h"

#include <utility>

namespace editor {

namespace com = platform::com;
using platform::com::FAILED;
using platform::com::SUCCEEDED;

namespace {

constexpr const char* kRightsUnit = "utilities/ModificationInfo";

FirstDocumentSource& firstDocumentSource()
{
    static FirstDocumentSource source;
    return source;
}

class VSgbCOMAttributeModifyRights : public com::ObjectRoot, public com::NoMemberDispatch<ISigbaseAttributeModifyRights>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        // The root interface itself is not answered.
        return com::interfaceOf<ISigbaseAttributeModifyRights, com::IDispatch>(this, iid);
    }

    void Init(const VSgbAttribute* attribute, VSgbDatabase& database, VSgbDocument& document)
    {
        SgbAssert(attribute != nullptr, "pAttribute", kRightsUnit, 0);
        mAttrDef = attribute->GetAttrDefAd();
        mDatabase = &database;
        mDocument = &document;
    }

    com::HRESULT get_Database(com::IDispatch** database) override
    {
        checkLinks();
        if (!database)
            return com::E_POINTER;
        *database = nullptr;
        const VSgbEventObjectMaker& make = GetEventObjects().database;
        return make ? make(*mAttrDef, ISigbaseDatabase::iid, reinterpret_cast<void**>(database))
                    : com::E_NOTIMPL;
    }
    com::HRESULT get_Rights(com::LONG* rights) override
    {
        checkLinks();
        if (!rights)
            return com::E_POINTER;
        *rights = mRights;
        return com::S_OK;
    }
    com::HRESULT SetRights(com::LONG rights, com::LONG* accepted) override
    {
        checkLinks();
        mRights = rights;
        if (accepted)
            *accepted = 1;
        return com::S_OK;
    }
    com::HRESULT get_AttrDef(com::IDispatch** definition) override
    {
        checkLinks();
        if (!definition)
            return com::E_POINTER;
        *definition = nullptr;
        const VSgbEventObjectMaker& make = GetEventObjects().object;
        return make ? make(*mAttrDef, ISigbaseAttrDef::iid, reinterpret_cast<void**>(definition))
                    : com::E_NOTIMPL;
    }

private:
    void checkLinks() const
    {
        SgbAssert(mDatabase != nullptr, "mpDatabase != 0", kRightsUnit, 0);
        SgbAssert(mDocument != nullptr, "mpDocument != 0", kRightsUnit, 0);
        SgbAssert(mAttrDef != nullptr, "mpAttrDef != 0", kRightsUnit, 0);
    }

    VAttrDefAd* mAttrDef = nullptr;
    VSgbDatabase* mDatabase = nullptr;
    VSgbDocument* mDocument = nullptr;
    com::LONG mRights = 0;
};

} // namespace

com::ComPtr<ISigbaseAttributeModifyRights> CreateAttributeModifyRights(
    const VSgbAttribute* attribute, VSgbDatabase& database, VSgbDocument& document)
{
    com::Object<VSgbCOMAttributeModifyRights>* object = nullptr;
    if (FAILED(com::Object<VSgbCOMAttributeModifyRights>::CreateHeld(nullptr, &object)))
        return {};
    com::ComPtr<ISigbaseAttributeModifyRights> rights;
    try {
        object->Init(attribute, database, document);
    } catch (...) {
        object->InnerRelease();
        throw;
    }
    object->InnerQueryInterface(ISigbaseAttributeModifyRights::iid, rights.putVoid());
    object->InnerRelease();
    return rights;
}

VSgbDocument* GetFirstDocument()
{
    return firstDocumentSource() ? firstDocumentSource()() : nullptr;
}

FirstDocumentSource SetFirstDocumentSource(FirstDocumentSource source)
{
    return std::exchange(firstDocumentSource(), std::move(source));
}

int GetAttributeModifyRights(const VSgbAttribute& attribute)
{
    VSgbDocument* document = firstDocumentSource() ? firstDocumentSource()() : nullptr;
    if (!document)
        return 0;
    VSgbDatabase& database = document->GetDatabase();
    com::ComPtr<ISigbaseAttributeModifyRights> rights = CreateAttributeModifyRights(&attribute, database, *document);
    if (!rights)
        AssertFailed("SUCCEEDED(hRes)", kRightsUnit, 0);
    FirePlugInEvent(kEventAttributeModifyRights, rights.get());
    com::LONG value = 0;
    const com::HRESULT hr = rights->get_Rights(&value);
    if (FAILED(hr))
        com::IssueComError(hr, rights.get(), ISigbaseModifyRightsRoot::iid);
    return value;
}

bool CanModifyAttribute(const VSgbAttribute& attribute)
{
    return IsModificationUnrestricted() || GetAttributeModifyRights(attribute) == 0;
}

bool IsModificationUnrestricted()
{
    static const bool unrestricted = ModificationUnrestricted(
        platform::dynlib::isLoaded("BrannockILTxBehavior.dll"), GetSgbProfile().GetSuperUser());
    return unrestricted;
}

} // namespace editor
