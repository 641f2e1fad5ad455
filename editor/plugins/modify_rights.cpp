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

/// The rights objects of attributes and definitions: one design over the interface I.
template <class I> class VSgbCOMModifyRights : public com::ObjectRoot, public com::NoMemberDispatch<I>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        // The root interface itself is not answered.
        return com::interfaceOf<I, com::IDispatch>(this, iid);
    }

    /// An attribute's rights: bound to the attribute's definition.
    void Init(const VSgbAttribute* attribute, VSgbDatabase& database, VSgbDocument& document)
    {
        SgbAssert(attribute != nullptr, "pAttribute", kRightsUnit, 0);
        Bind(attribute->GetAttrDefAd(), database, document, "mpAttrDef != 0");
    }
    /// A definition's rights.
    void Init(const VAttrDefAd& definition, VSgbDatabase& database, VSgbDocument& document)
    {
        Bind(const_cast<VAttrDefAd*>(&definition), database, document, "mpAttrDefAd != 0");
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
    void Bind(VAttrDefAd* definition, VSgbDatabase& database, VSgbDocument& document, const char* check)
    {
        mAttrDef = definition;
        mDatabase = &database;
        mDocument = &document;
        mDefinitionCheck = check;
    }
    void checkLinks() const
    {
        SgbAssert(mDatabase != nullptr, "mpDatabase != 0", kRightsUnit, 0);
        SgbAssert(mDocument != nullptr, "mpDocument != 0", kRightsUnit, 0);
        SgbAssert(mAttrDef != nullptr, mDefinitionCheck, kRightsUnit, 0);
    }

    VAttrDefAd* mAttrDef = nullptr;
    VSgbDatabase* mDatabase = nullptr;
    VSgbDocument* mDocument = nullptr;
    com::LONG mRights = 0;
    const char* mDefinitionCheck = "mpAttrDef != 0";
};

using VSgbCOMAttributeModifyRights = VSgbCOMModifyRights<ISigbaseAttributeModifyRights>;
using VSgbCOMAttrDefModificationRights = VSgbCOMModifyRights<ISigbaseAttrDefModifyRights>;

/// A new rights object of class T bound by Init(what, database, document); null on failure.
template <class T, class I, class What>
com::ComPtr<I> CreateRightsObject(const What& what, VSgbDatabase& database, VSgbDocument& document)
{
    com::Object<T>* object = nullptr;
    if (FAILED(com::Object<T>::CreateHeld(nullptr, &object)))
        return {};
    com::ComPtr<I> rights;
    try {
        object->Init(what, database, document);
    } catch (...) {
        object->InnerRelease();
        throw;
    }
    object->InnerQueryInterface(I::iid, rights.putVoid());
    object->InnerRelease();
    return rights;
}

/// Fires the event with the rights object and reads the value it was left with.
template <class I> int AskForRights(int kind, const com::ComPtr<I>& rights)
{
    if (!rights)
        AssertFailed("SUCCEEDED(hRes)", kRightsUnit, 0);
    FirePlugInEvent(kind, rights.get());
    com::LONG value = 0;
    const com::HRESULT hr = rights->get_Rights(&value);
    if (FAILED(hr))
        com::IssueComError(hr, rights.get(), ISigbaseModifyRightsRoot::iid);
    return value;
}

} // namespace

com::ComPtr<ISigbaseAttributeModifyRights> CreateAttributeModifyRights(
    const VSgbAttribute* attribute, VSgbDatabase& database, VSgbDocument& document)
{
    return CreateRightsObject<VSgbCOMAttributeModifyRights, ISigbaseAttributeModifyRights>(attribute, database, document);
}

com::ComPtr<ISigbaseAttrDefModifyRights> CreateAttrDefModifyRights(
    const VAttrDefAd& definition, VSgbDatabase& database, VSgbDocument& document)
{
    return CreateRightsObject<VSgbCOMAttrDefModificationRights, ISigbaseAttrDefModifyRights>(
        definition, database, document);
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
    VSgbDocument* document = GetFirstDocument();
    if (!document)
        return 0;
    return AskForRights(kEventAttributeModifyRights,
        CreateAttributeModifyRights(&attribute, document->GetDatabase(), *document));
}

int GetAttrDefModifyRights(const VAttrDefAd& definition)
{
    VSgbDocument* document = GetFirstDocument();
    VSgbDatabase* database = definition.GetDatabase();
    if (!document || !database)
        return 0;
    return AskForRights(kEventAttrDefModifyRights, CreateAttrDefModifyRights(definition, *database, *document));
}

bool CanModifyAttrDef(const VAttrDefAd& definition)
{
    return IsModificationUnrestricted() || AttrDefModifiable(false, definition.GetModifyRights());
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
