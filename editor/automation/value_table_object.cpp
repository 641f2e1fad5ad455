// The value table object and the value description object.
#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/signal_ad.h"

namespace editor::automation {

/// Deletes a row: the document's undoable deletion in the open sequence, else straight away.
template <class Ad> bool DeleteRowByRule(VSgbDatabaseDocument& document, Ad& row)
{
    // The two ways report differently: the document's result is judged by Type(), the database's
    // by Code(), and zero means deleted in both. The callers in this file do not touch the row
    // again afterwards.
    if (VSgbDoneCommands* sequence = OpenSequence())
        return document.DeleteDataAd(row, sequence).Type() == 0;
    return document.GetDatabase().DeleteDataAdImp(row).Code() == 0;
}

// Common body of SetName and SetComment. The outcome of the change travels in accepted alone: the
// method returns S_OK whether AssignChanged took the new value or refused it, so clients have to
// look at both.
template <class Setter> pcom::HRESULT VSgbCOMValueTable::Change(pcom::LONG* accepted, Setter&& setter)
{
    return DocOp([&]() -> pcom::HRESULT {
        *accepted = AssignChanged(*mDocument, *mAd, setter);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMValueTable::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    const std::string text = FromBstr(name);
    return Change(accepted, [&](VValueTableAd& copy) { return copy.SetName(text); });
}

pcom::HRESULT VSgbCOMValueTable::get_ValueDescriptions(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        std::vector<VValueDescriptionAd*> descriptions;
        mAd->GetDatabase()->CollectMatching(*mAd, descriptions);
        // Has the same shape as HandOutEach in topology_objects.cpp, which is local to that file.
        // A table without descriptions skips the loop and still reaches HandOut.
        CollectionBuilder builder(kFile);
        for (VValueDescriptionAd* description : descriptions)
            builder.Add(MakeObject<VSgbCOMValueDescription, ISigbaseValueDescription2>(kFile, description, mDocument));
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMValueTable::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() -> pcom::HRESULT {
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMValueTable::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string text = FromBstr(comment);
    return Change(accepted, [&](VValueTableAd& copy) { return copy.SetComment(text); });
}

pcom::HRESULT VSgbCOMValueTable::AddValueDescription(
    pcom::LONG value, pcom::BSTR description, ISigbaseValueDescription2** created, pcom::LONG* accepted)
{
    return DocOp([&]() -> pcom::HRESULT {
        // The object is made before the row. If CreateObject fails, Require ends the call while
        // the table is still unchanged; the other order could leave a row behind that the caller
        // was told nothing about.
        pcom::Object<VSgbCOMValueDescription>* object = nullptr;
        Require(SUCCEEDED(CreateObject<VSgbCOMValueDescription>(&object)), "(((HRESULT)(hr)) >= 0)", kFile);
        // Gives up this method's own reference on every way out, exceptions included. On success
        // the reference taken by InnerQueryInterface keeps the object alive for the caller; when
        // the row is refused, nobody else was given one.
        struct Holder
        {
            pcom::Object<VSgbCOMValueDescription>* p;
            ~Holder() { p->InnerRelease(); }
        } holder { object };
        const std::string text = FromBstr(description);
        VValueDescriptionAd* row = nullptr;
        // With a sequence open, the row is created through the document and recorded in that
        // sequence; without one it goes straight to the database. DeleteRowByRule makes the same
        // choice.
        VSgbDoneCommands* sequence = OpenSequence();
        const VValidationResultSet result = sequence ? mDocument->CreateDataAd(*mAd, value, text, row, sequence)
                                                     : mAd->GetDatabase()->CreateDataAdImp(*mAd, value, text, row);
        *created = nullptr;
        *accepted = 0;
        // Both conditions are needed, as a clean result without a row would leave nothing to wrap.
        // On refusal the caller gets a null object, accepted 0 and S_OK.
        if (result.Type() == 0 && row) {
            // Init has to precede the query, so that the interface handed out already has its row
            // and document. The accepted flag turns 1 only after the query has succeeded.
            object->Init(row, mDocument);
            Require(SUCCEEDED(object->InnerQueryInterface(ISigbaseValueDescription2::iid, reinterpret_cast<void**>(created))),
                "(((HRESULT)(hr)) >= 0)", kFile);
            *accepted = 1;
        }
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMValueTable::RemoveValueDescription(ISigbaseValueDescription* description, pcom::LONG* removed)
{
    return DocOp([&]() -> pcom::HRESULT {
        // The description is identified by what it reports, not by which object it is. Its value
        // and text are read through the interface and looked up in this table, so another object
        // reporting the same pair, say 3 and "On", serves just as well.
        Require(description != nullptr, "description != 0", kFile);
        pcom::LONG value = -1;
        pcom::BSTR text = nullptr;
        Require(SUCCEEDED(description->get_Value(&value)), "(((HRESULT)(hr)) >= 0)", kFile);
        Require(SUCCEEDED(description->get_Description(&text)), "(((HRESULT)(hr)) >= 0)", kFile);
        // get_Description left the string to this method, so it is converted first and then freed;
        // text must not be read after that.
        const std::string narrow = FromBstr(text);
        pcom::SysFreeString(text);
        // When no row matches, the answer is removed 0 with S_OK, not a failure.
        VValueDescriptionAd* row = mAd->GetDatabase()->FindValueDescriptionByText(*mAd, value, narrow);
        *removed = Flag(row && DeleteRowByRule(*mDocument, *row));
        return pcom::S_OK;
    });
}

// One body for the four link methods: signal chooses the kind of object that is looked up, link
// chooses between creating and deleting the relation row.
pcom::HRESULT VSgbCOMValueTable::Link(ISigbaseDataRoot* object, pcom::LONG* result, bool signal, bool link)
{
    return DocOp([&]() -> pcom::HRESULT {
        VSgbDatabase& database = *mAd->GetDatabase();
        const VSgbKey key { IdOf(object, kFile), 0 };
        // The casts give both branches the common base type, which the conditional expression
        // needs.
        VDataAdRoot* target = signal ? static_cast<VDataAdRoot*>(database.FindSignalByKey(key))
                                     : static_cast<VDataAdRoot*>(database.FindEnvVarByKey(key));
        // An id that finds no object of the chosen kind fails the call. Passing an environment
        // variable to LinkSignal therefore does not fall back to the other kind.
        Require(target != nullptr, signal ? "pSignal" : "pEv", kFile);
        // The lookup went by id alone, so this asks whether the object may stand for a row of this
        // database. A no is reported as result 0 with S_OK, unlike the failed lookup above.
        if (!MayNameRowOf(object, database)) {
            *result = 0;
            return pcom::S_OK;
        }
        if (link) {
            VObjectValueTableAd* created = nullptr;
            VSgbDoneCommands* sequence = OpenSequence();
            // Mind the argument order: the document takes the table first and the linked object
            // second, the database takes them the other way round.
            const VValidationResultSet outcome = sequence ? mDocument->CreateDataAd(*mAd, *target, created, sequence)
                                                          : database.CreateDataAdImp(*target, *mAd, created);
            *result = Flag(outcome.Type() == 0);
        } else {
            // Unlinking something that was not linked finds no row and gives 0.
            VObjectValueTableAd* row = database.FindObjectValueTable(*target, *mAd);
            *result = Flag(row && DeleteRowByRule(*mDocument, *row));
        }
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMValueTable::LinkSignal(ISigbaseDataRoot* signal, pcom::LONG* accepted)
{
    // The first flag stands for signal, the second for link: true, false in UnlinkSignal finds a
    // signal and deletes its row.
    return Link(signal, accepted, true, true);
}
pcom::HRESULT VSgbCOMValueTable::UnlinkSignal(ISigbaseDataRoot* signal, pcom::LONG* removed)
{
    return Link(signal, removed, true, false);
}
pcom::HRESULT VSgbCOMValueTable::LinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* accepted)
{
    return Link(envVar, accepted, false, true);
}
pcom::HRESULT VSgbCOMValueTable::UnlinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* removed)
{
    return Link(envVar, removed, false, false);
}

// The value description object.

template <class Setter> pcom::HRESULT VSgbCOMValueDescription::Change(pcom::LONG* accepted, Setter&& setter)
{
    // Works like the value table's Change, but on the description's adapter: S_OK covers a refusal
    // too, and accepted tells the two apart.
    return DocOp([&]() -> pcom::HRESULT {
        *accepted = AssignChanged(*mDocument, *mAd, setter);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMValueDescription::get_Value(pcom::LONG* value)
{
    return Op([&]() -> pcom::HRESULT {
        *value = mAd->GetValue();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMValueDescription::get_Description(pcom::BSTR* description)
{
    return Op([&]() -> pcom::HRESULT {
        *description = ToBstr(mAd->GetDescription());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMValueDescription::SetValue(pcom::LONG value, pcom::LONG* accepted)
{
    // RemoveValueDescription searches by the value and text the object reports at that moment, so
    // after an accepted change it looks for the new pair.
    return Change(accepted, [&](VValueDescriptionAd& copy) { return copy.SetValue(value); });
}
pcom::HRESULT VSgbCOMValueDescription::SetDescription(pcom::BSTR description, pcom::LONG* accepted)
{
    const std::string text = FromBstr(description);
    return Change(accepted, [&](VValueDescriptionAd& copy) { return copy.SetDescription(text); });
}

} // namespace editor::automation
