// The shared operations of the data objects and the change rule, for the classes' sources.
#pragma once

#include "editor/automation/internal/objects.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"

#include <type_traits>

namespace editor::automation {

// The two overloads let AssignChanged accept setters that answer a single result or a result set;
// in both, 0 means accepted.
inline int CodeOf(const VValidationResult& result)
{
    return result.Code();
}
inline int CodeOf(const VValidationResultSet& result)
{
    return result.Type();
}

// The setter works on a copy, so a refused value leaves the stored row untouched. Both a refusal
// by the setter and one by the assignment come back as 0.
template <class Ad, class Setter>
pcom::LONG AssignChanged(VSgbDatabaseDocument& document, Ad& stored, Setter&& setter, bool overlapPasses)
{
    Ad copy(stored);
    const int code = CodeOf(setter(copy));
    // With overlapPasses, codes 54 and 65 go on to the assignment as 0 does; code 54 without it,
    // or code 12 with it, ends here.
    if (code != 0 && !(overlapPasses && (code == 54 || code == 65)))
        return 0;
    VSgbDoneCommands* sequence = OpenSequence();
    if (sequence)
        return Flag(document.AssignObject(stored, copy, sequence).Type() == 0);
    // Decided at compile time, because definitions have their own assignment call whose result is
    // read by Type() and not by Code().
    if constexpr (std::is_same_v<Ad, VAttrDefAd>)
        return Flag(document.GetDatabase().AssignAttrDefImp(stored, copy, true).Type() == 0);
    else
        return Flag(document.GetDatabase().AssignDataAdImp(stored, copy, true).Code() == 0);
}

// A null adapter is accepted here and reported by the first operation. With a null document the
// link counts as alive: operations run through Op work, those run through DocOp answer
// E_UNEXPECTED.
template <class Derived, class Primary, class Ad>
void DataObject<Derived, Primary, Ad>::Init(Ad* adapter, VSgbDatabaseDocument* document)
{
    mHeld.Hold(adapter);
    mAd = adapter;
    mDocument = document;
    mLink.Bind(document);
}

// Operations of this template read the row through this virtual call and not through mAd, so a
// class with a second kind of adapter can redirect them.
template <class Derived, class Primary, class Ad>
VDataAdRoot* DataObject<Derived, Primary, Ad>::RootAd() const
{
    return mAd;
}

template <class Derived, class Primary, class Ad>
template <class Body>
pcom::HRESULT DataObject<Derived, Primary, Ad>::Op(Body&& body)
{
    // Comes before any access to the adapter or the database, which may be gone with the document.
    if (!mLink.Alive())
        return pcom::E_UNEXPECTED;
    return Guarded([&]() -> pcom::HRESULT {
        Require(RootAd() != nullptr, Derived::kAdCheck, Derived::kFile);
        return body();
    });
}

// For bodies that use mDocument, for instance to bind further objects to it. The check sits inside
// Op and so runs after those for liveness and adapter.
template <class Derived, class Primary, class Ad>
template <class Body>
pcom::HRESULT DataObject<Derived, Primary, Ad>::DocOp(Body&& body)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mDocument != nullptr, "mpDocument != 0", Derived::kFile);
        return body();
    });
}

// A refused change is no COM error: the call answers S_OK with 0 in accepted. Codes 54 and 65
// count as refusals here, as overlapPasses keeps its default.
template <class Derived, class Primary, class Ad>
template <class Setter>
pcom::HRESULT DataObject<Derived, Primary, Ad>::ChangeByRule(pcom::LONG* accepted, Setter&& setter)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(accepted != nullptr, "accepted != 0", Derived::kFile);
        *accepted = AssignChanged(*mDocument, *mAd, setter);
        return pcom::S_OK;
    });
}

// Finds the attribute by the definition's name and not its identity, so a definition object from
// another database resolves to the one of the same name here.
template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::GetAttributeByDef(ISigbaseAttrDef* attrDef, ISigbaseAttribute** attribute)
{
    return Op([&]() -> pcom::HRESULT {
        Require(attrDef != nullptr, "attrDef != 0", Derived::kFile);
        Require(attribute != nullptr, "pattribute != 0", Derived::kFile);
        pcom::BSTR name = nullptr;
        const pcom::HRESULT hr = attrDef->get_Name(&name);
        Require(SUCCEEDED(hr), "(((HRESULT)(hr)) >= 0)", Derived::kFile);
        // GetAttribute is guarded itself and answers failures as codes, so the name is freed after
        // those as well.
        const pcom::HRESULT result = this->GetAttribute(name, attribute);
        pcom::SysFreeString(name);
        return result;
    });
}

// A missing definition and a definition without an attribute on this row both give S_OK with a
// null pointer, so clients must test the pointer.
template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::GetAttribute(pcom::BSTR name, ISigbaseAttribute** attribute)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(attribute != nullptr, "pattribute != 0", Derived::kFile);
        *attribute = nullptr;
        VDataAdRoot* object = RootAd();
        VAttrDefAd* definition = object->GetDatabase()->FindAttrDef(FromBstr(name));
        VSgbAttribute* found = definition ? object->FindAttribute(*definition) : nullptr;
        if (found)
            *attribute = MakeObject<VSgbCOMAttribute, ISigbaseAttribute>(Derived::kFile, found, object, mDocument).detach();
        return pcom::S_OK;
    });
}

// Severity 0 adds nothing, 8 becomes code 31, 16 becomes 106 and 24 becomes 229; other values are
// reported as a broken precondition. Title and text are added as parameters in that order.
template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::AddValidationMessage(pcom::LONG severity, pcom::BSTR title, pcom::BSTR text)
{
    return Op([&]() -> pcom::HRESULT {
        int code = 0;
        switch (severity) {
        case 0:
            return pcom::S_OK;
        case 8:
            code = 31;
            break;
        case 16:
            code = 106;
            break;
        case 24:
            code = 229;
            break;
        default:
            Require(false, "0", Derived::kFile);
        }
        VValidationResult entry(code);
        entry.AddParam(FromBstr(title));
        entry.AddParam(FromBstr(text));
        RootAd()->AddValidationEntry(entry);
        return pcom::S_OK;
    });
}

template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::get_Name(pcom::BSTR* name)
{
    return Op([&]() -> pcom::HRESULT {
        *name = ToBstr(RootAd()->GetName());
        return pcom::S_OK;
    });
}

// Still runs through Op, so a closed document answers E_UNEXPECTED and not E_NOTIMPL. The accepted
// flag is left unwritten.
template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::SetName(pcom::BSTR, pcom::LONG*)
{
    return Op([&]() -> pcom::HRESULT { return pcom::E_NOTIMPL; });
}

// A row without a value table answers S_OK with a null pointer.
template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::get_ValueTable(ISigbaseValueTable** table)
{
    return DocOp([&]() -> pcom::HRESULT {
        *table = nullptr;
        VDataAdRoot* object = RootAd();
        if (VValueTableAd* found = object->GetDatabase()->FindValueTableOfObject(*object))
            *table = ValueTableObject(*found, mDocument, Derived::kFile).detach();
        return pcom::S_OK;
    });
}

template <class Derived, class Primary, class Ad>
pcom::HRESULT DataObject<Derived, Primary, Ad>::get_Id(pcom::LONG* id)
{
    return Op([&]() -> pcom::HRESULT {
        *id = RootAd()->GetDbID()->id;
        return pcom::S_OK;
    });
}

} // namespace editor::automation
