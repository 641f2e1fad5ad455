// The attribute definition object and the attribute object.
#include "editor/automation/internal/object_impl.h"


namespace editor::automation {

// Gives the text a client sees for a definition's default. Both get_DefaultText and an attribute
// without a value of its own use it, so the two agree.
std::string DefaultTextOf(const VAttrDefAd& definition)
{
    if (definition.GetValueType() != 3)
        return definition.GetDefaultValueText(false);
    // An enumeration's default names an item by its index; "<n.a.>" when there is no such item.
    const std::vector<std::string>& items = definition.GetEnumValueList();
    const double index = definition.GetNumberValue();
    // The range is tested on the double before the cast, as casting a negative number to an
    // unsigned type is undefined. With three items, 2 gives the last one, while 3 and -1 give
    // "<n.a.>".
    if (index < 0 || index >= static_cast<double>(items.size()))
        return "<n.a.>";
    return items[static_cast<std::size_t>(index)];
}

void VSgbCOMAttrDef::Init(VAttrDefAd* adapter, VSgbDatabase* database, VSgbDatabaseDocument* document)
{
    DataObject::Init(adapter, document);
    mDatabase = database;
}

// Adds the database check to the base class's Op. Members of this object go through it, or through
// Change, which is built on it.
template <class Body> pcom::HRESULT VSgbCOMAttrDef::DbOp(Body&& body)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mDatabase != nullptr, "mpDatabase != 0", kFile);
        return body();
    });
}

// The common path of all setters. The setter works on a copy that AssignChanged hands it, and the
// outcome goes to accepted. A refused value is therefore S_OK with 0 in accepted, not a failing
// code.
template <class Setter>
pcom::HRESULT VSgbCOMAttrDef::Change(pcom::LONG* accepted, bool guarded, bool clearCache, Setter&& setter)
{
    return DbOp([&]() -> pcom::HRESULT {
        Require(mDocument != nullptr, "mpDocument != 0", kFile);
        // A guarded change is refused as soon as the definition has values, because those were
        // made for the present object type and value type. SetObjectType and SetValueType ask for
        // this guard.
        if (guarded && !mAd->GetValues().empty()) {
            *accepted = 0;
            return pcom::S_OK;
        }
        *accepted = AssignChanged(*mDocument, *mAd, [&](VAttrDefAd& copy) {
            // The flags are cleared only when the setter reported code 0, so a rejected change
            // leaves them untouched. The setter's result is passed on unchanged for AssignChanged
            // to judge.
            VValidationResult result = setter(copy);
            if (result.Code() == 0 && clearCache)
                mDatabase->ClearChangeFlags();
            return result;
        });
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMAttrDef::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    const std::string text = FromBstr(name);
    return Change(accepted, false, true, [&](VAttrDefAd& copy) { return copy.SetName(text).ValidationResult(); });
}

pcom::HRESULT VSgbCOMAttrDef::get_ObjectType(pcom::LONG* objectType)
{
    return DbOp([&]() -> pcom::HRESULT {
        *objectType = mAd->GetAttrObjectType();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetObjectType(pcom::LONG objectType, pcom::LONG* accepted)
{
    return Change(accepted, true, true, [&](VAttrDefAd& copy) { return copy.SetObjectType(objectType); });
}
pcom::HRESULT VSgbCOMAttrDef::get_ValueType(pcom::LONG* valueType)
{
    return DbOp([&]() -> pcom::HRESULT {
        *valueType = mAd->GetValueType();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetValueType(pcom::LONG valueType, pcom::LONG* accepted)
{
    return Change(accepted, true, true, [&](VAttrDefAd& copy) { return copy.SetValueType(valueType); });
}
pcom::HRESULT VSgbCOMAttrDef::get_Minimum(double* minimum)
{
    return DbOp([&]() -> pcom::HRESULT {
        *minimum = mAd->GetMinimum();
        return pcom::S_OK;
    });
}
// Unlike a change of type, a new limit is allowed while values exist, and it does not clear the
// database's change flags.
pcom::HRESULT VSgbCOMAttrDef::SetMinimum(double minimum, pcom::LONG* accepted)
{
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetMinimum(minimum); });
}
pcom::HRESULT VSgbCOMAttrDef::get_Maximum(double* maximum)
{
    return DbOp([&]() -> pcom::HRESULT {
        *maximum = mAd->GetMaximum();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetMaximum(double maximum, pcom::LONG* accepted)
{
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetMaximum(maximum); });
}
pcom::HRESULT VSgbCOMAttrDef::get_EnumValue(pcom::LONG index, pcom::BSTR* text)
{
    return DbOp([&]() -> pcom::HRESULT {
        const std::vector<std::string>& items = mAd->GetEnumValueList();
        // Items count from 0. Going through a 32-bit unsigned number turns -1 into 4294967295, so
        // the single comparison below catches negative indexes as well as those past the end.
        const auto position = static_cast<std::size_t>(static_cast<std::uint32_t>(index));
        *text = ToBstr(position < items.size() ? items[position] : std::string("<n.a.>"));
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::get_EnumValues(pcom::BSTR* text)
{
    return DbOp([&]() -> pcom::HRESULT {
        *text = ToBstr(mAd->GetEnumValuesText());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetEnumValues(pcom::BSTR text, pcom::LONG* accepted)
{
    const std::string narrow = FromBstr(text);
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetEnumValues(narrow); });
}
pcom::HRESULT VSgbCOMAttrDef::get_DefaultNumber(double* value)
{
    return DbOp([&]() -> pcom::HRESULT {
        *value = mAd->GetNumberValue();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetDefaultNumber(double value, pcom::LONG* accepted)
{
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetDefaultNumber(value); });
}
pcom::HRESULT VSgbCOMAttrDef::get_DefaultText(pcom::BSTR* text)
{
    return DbOp([&]() -> pcom::HRESULT {
        *text = ToBstr(DefaultTextOf(*mAd));
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetDefaultText(pcom::BSTR text, pcom::LONG* accepted)
{
    const std::string narrow = FromBstr(text);
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetValue(narrow); });
}
pcom::HRESULT VSgbCOMAttrDef::get_Comment(pcom::BSTR* comment)
{
    return DbOp([&]() -> pcom::HRESULT {
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMAttrDef::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string narrow = FromBstr(comment);
    return Change(accepted, false, false, [&](VAttrDefAd& copy) { return copy.SetComment(narrow).ValidationResult(); });
}

// The attribute object.

void VSgbCOMAttribute::Init(VSgbAttribute* attribute, VDataAdRoot* object, VSgbDatabaseDocument* document)
{
    mAttribute = attribute;
    mObject = object;
    mDocument = document;
    mLink.Bind(document);
}

// The link is tested before anything else, because the attribute, the object and the document are
// plain pointers that must not be followed once the document has gone. The remaining checks and
// the body run inside Guarded.
template <class Body> pcom::HRESULT VSgbCOMAttribute::Op(Body&& body)
{
    if (!mLink.Alive())
        return pcom::E_UNEXPECTED;
    return Guarded([&]() -> pcom::HRESULT {
        Require(mAttribute != nullptr, "mpSgbAttribute != 0", kFile);
        Require(mObject != nullptr, "mpDataAdRoot != 0", kFile);
        return body();
    });
}

pcom::HRESULT VSgbCOMAttribute::get_AttrDef(ISigbaseAttrDef** attrDef)
{
    return Op([&]() -> pcom::HRESULT {
        Require(mDocument != nullptr, "mpDocument != 0", kFile);
        *attrDef = AttrDefObject(*mAttribute->GetAttrDefAd(), mObject->GetDatabase(), mDocument, kFile).detach();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMAttribute::get_NumberValue(double* value)
{
    return Op([&]() -> pcom::HRESULT {
        // A null pointer here means that the object has no value of its own, and the definition's
        // default is given instead. get_ValueText follows the same rule.
        VAttrValAd* own = mAttribute->GetAttrValAd();
        *value = own ? own->GetNumberValue() : mAttribute->GetAttrDefAd()->GetNumberValue();
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMAttribute::get_ValueText(pcom::BSTR* text)
{
    return Op([&]() -> pcom::HRESULT {
        VAttrValAd* own = mAttribute->GetAttrValAd();
        *text = ToBstr(own ? own->GetValueText() : DefaultTextOf(*mAttribute->GetAttrDefAd()));
        return pcom::S_OK;
    });
}

// Writes a value and returns 1 when it was accepted, else 0. An existing value is changed from
// number or sourceText, as fromText says; text is used just when a new value has to be created.
// Callers must have validated the input for that second case.
pcom::LONG VSgbCOMAttribute::Store(double number, const std::string& text, bool fromText, const std::string& sourceText)
{
    Require(mDocument != nullptr, "mpDocument != 0", kFile);
    if (VAttrValAd* own = mAttribute->GetAttrValAd()) {
        return AssignChanged(*mDocument, *own, [&](VAttrValAd& copy) {
            return fromText ? copy.SetValue(sourceText) : VValidationResultSet(copy.SetNumberValue(number));
        });
    }
    VAttrDefAd& definition = *mAttribute->GetAttrDefAd();
    VAttrValAd* created = nullptr;
    // With an open sequence the value is created through the document as part of that sequence,
    // and without one directly in the database.
    VSgbDoneCommands* sequence = OpenSequence();
    const VSgbKey& object = *mObject->GetDbID();
    const VSgbKey& optKey1 = *mObject->GetOptID1();
    const VSgbKey& optKey2 = *mObject->GetOptID2();
    const VValidationResultSet result = sequence
        ? mDocument->CreateDataAd(object, *definition.GetDbID(), number, text, created, optKey1, optKey2, sequence)
        : mDocument->GetDatabase().CreateDataAdImp(object, *definition.GetDbID(), number, text, created, optKey1, optKey2);
    if (result.Type() != 0 || !created)
        return 0;
    // The attribute must point to the new value, or the next read would still give the default and
    // the next write would try to create a second one.
    if (mAttribute->GetAttrValAd() != created)
        mAttribute->SetAttrValAd(created);
    return 1;
}

pcom::HRESULT VSgbCOMAttribute::SetNumberValue(double value, pcom::LONG* accepted)
{
    return Op([&]() -> pcom::HRESULT {
        const int type = mAttribute->GetAttrDefAd()->GetValueType();
        // Other value types take no number. They are refused with 0 in accepted, before anything
        // is stored.
        if (type != 0 && type != 1 && type != 3 && type != 4) {
            *accepted = 0;
            return pcom::S_OK;
        }
        // Validation is needed here just for a value yet to be created. An existing one is checked
        // by its own SetNumberValue on the copy inside Store.
        if (!mAttribute->GetAttrValAd()
            && VAttrValAd::ValidateNumberValue(*mAttribute->GetAttrDefAd(), value, mObject->GetName()).Code() != 0) {
            *accepted = 0;
            return pcom::S_OK;
        }
        *accepted = Store(value, std::string(), false, std::string());
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMAttribute::SetValueText(pcom::BSTR text, pcom::LONG* accepted)
{
    return Op([&]() -> pcom::HRESULT {
        const std::string narrow = FromBstr(text);
        double number = 0;
        std::string converted;
        // With an existing value the text is not parsed here, and number and converted stay 0 and
        // empty. That does no harm, since Store then works from the original text passed as its
        // last argument.
        if (!mAttribute->GetAttrValAd()) {
            if (ParseAttributeValueText(*mAttribute->GetAttrDefAd(), narrow, number, converted).Code() != 0) {
                *accepted = 0;
                return pcom::S_OK;
            }
        }
        *accepted = Store(number, converted, true, narrow);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMAttribute::ResetToDefault()
{
    return Op([&]() -> pcom::HRESULT {
        Require(mDocument != nullptr, "mpDocument != 0", kFile);
        VAttrValAd* own = mAttribute->GetAttrValAd();
        // An attribute without its own value already has the default, so the call succeeds and
        // changes nothing.
        if (!own)
            return pcom::S_OK;
        // The extra reference keeps the value alive through its deletion; the Release at the end
        // balances it.
        own->AddRef();
        if (VSgbDoneCommands* sequence = OpenSequence()) {
            mDocument->DeleteDataAd(*own, sequence);
        } else {
            mDocument->GetDatabase().DeleteDataAdImp(*own);
            // The direct path bypasses the document, so the document has to be marked as modified
            // by hand.
            mDocument->SetModifiedFlag(true);
        }
        // If the deletion left the attribute pointing to the removed value, the pointer is cleared
        // here, before the last reference is given up.
        if (mAttribute->GetAttrValAd())
            mAttribute->SetAttrValAd(nullptr);
        own->Release();
        return pcom::S_OK;
    });
}

// Asks whether the object has a value of its own, not whether the values are equal. An own value
// that happens to match the default still gives false.
pcom::HRESULT VSgbCOMAttribute::get_IsDefault(pcom::LONG* isDefault)
{
    return Op([&]() -> pcom::HRESULT {
        *isDefault = Flag(mAttribute->GetAttrValAd() == nullptr);
        return pcom::S_OK;
    });
}

} // namespace editor::automation
