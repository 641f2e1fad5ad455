// The configuration object of the open and close events with the plug-in columns it registers, the
// column data of one plug-in cell, and the filling of a row's plug-in cells.
#include "editor/automation/automation.h"

#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"

namespace editor::automation {

namespace {

// The names the checks of the two classes pass to Require beside the condition text.
// HandOutDatabase serves both classes and so takes the name from its caller.
constexpr const char* kConfigFile = "SgbCOMConfigurate";
constexpr const char* kColumnFile = "SgbCOMPlugInColumnData";

/// A definition's name matches the text when it equals it, or, for a text holding "*", when the part
/// before the first "*" occurs in it.
bool DefinitionNameMatches(const std::string& definition, const std::string& text)
{
    // Only the first "*" counts and the text behind it is ignored. "Cycle*Time" looks for "Cycle"
    // anywhere in the name, so it matches "MsgCycleDelay" as well. A lone "*" leaves an empty
    // part, which occurs in every name and so matches all definitions. The comparison is
    // case-sensitive.
    const std::size_t star = text.find('*');
    if (star == std::string::npos)
        return definition == text;
    return definition.find(text.substr(0, star)) != std::string::npos;
}

// Shared by get_Database of both classes. The reference held by typed passes to the client through
// detach, so the client has to release it; object gives up its own reference on return.
pcom::HRESULT HandOutDatabase(VSgbDatabase* database, VSgbDatabaseDocument* document, ISigbaseDatabase** out, const char* file)
{
    Require(database != nullptr, "mpDatabase != 0", file);
    Require(document != nullptr, "mpDocument != 0", file);
    Require(out != nullptr, "database != 0", file);
    pcom::ComPtr<ISigbaseDatabase2> object = CreateDatabaseObject(*database, *document);
    pcom::ComPtr<ISigbaseDatabase> typed;
    Require(object && SUCCEEDED(object.as(typed)), "(((HRESULT)(hRes)) >= 0)", file);
    *out = typed.detach();
    return pcom::S_OK;
}

} // namespace

// Lets a plug-in show or hide columns by name and register its own columns while it handles an
// event. The database and document are plain pointers the object does not own, so each operation
// has to go through Op, which tests the link to the document first.
class VSgbCOMConfigurate : public pcom::ObjectRoot,
                           public NoTypeLibDispatch<ISigbaseConfigurate>,
                           public ISigbasePlugInColumns
{
public:
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseConfigurate, pcom::IDispatch, ISigbasePlugInColumns>(this, iid);
    }
    // Runs once after construction, with the arguments CreateConfigurationObject hands to
    // MakeObject. The link has to be bound to the same document the pointers came from, since Op
    // judges both pointers by it.
    void Init(VSgbDatabase* database, VSgbDatabaseDocument* document)
    {
        mDatabase = database;
        mDocument = document;
        mLink.Bind(document);
    }

    pcom::HRESULT ShowColumns(pcom::BSTR name) override { return Columns(name, true); }
    pcom::HRESULT HideColumns(pcom::BSTR name) override { return Columns(name, false); }
    pcom::HRESULT get_Database(ISigbaseDatabase** database) override
    {
        return Op([&]() { return HandOutDatabase(mDatabase, mDocument, database, kConfigFile); });
    }
    // The object type selects the list that gets the column. A type without a column manager still
    // answers S_OK and leaves *index as it was, so a client that must notice this has to preset
    // the value. The index pointer may be null.
    pcom::HRESULT AddColumn(pcom::BSTR name, pcom::LONG objectType, pcom::LONG* index) override
    {
        return Op([&]() -> pcom::HRESULT {
            Require(mDocument != nullptr, "mpDocument != 0", kConfigFile);
            VSgbColumnManager* columns = mDocument->GetUserInfos().GetColumnManager(objectType);
            if (!columns)
                return pcom::S_OK;
            const int position = columns->AddPlugInColumn(FromBstr(name), false);
            if (index)
                *index = position;
            return pcom::S_OK;
        });
    }

private:
    // The link is tested before the body runs because the body follows mDatabase and mDocument,
    // which must not be touched once the document has dropped its objects. E_UNEXPECTED is the
    // answer then.
    template <class Body> pcom::HRESULT Op(Body&& body)
    {
        if (!mLink.Alive())
            return pcom::E_UNEXPECTED;
        return Guarded(body);
    }
    // Applies one text in two passes: first to the attribute columns, then to the columns the
    // managers know by name. Both passes run whatever the first one found, and a text that matches
    // nothing still answers S_OK.
    pcom::HRESULT Columns(pcom::BSTR name, bool show)
    {
        return Op([&]() -> pcom::HRESULT {
            Require(mDocument != nullptr, "mpDocument != 0", kConfigFile);
            const std::string text = FromBstr(name);
            VSgbUserInfos& lists = mDocument->GetUserInfos();
            // Attribute columns are addressed by the id of their definition, so the text is
            // resolved to ids here, against the definitions of the document's database.
            for (VAttrDefAd* definition : mDocument->GetDatabase().GetAttrDefList()) {
                if (!DefinitionNameMatches(definition->GetName(), text))
                    continue;
                if (show)
                    lists.ShowAttributeColumnEverywhere(definition->GetDbID()->id);
                else
                    lists.HideAttributeColumnEverywhere(definition->GetDbID()->id, false);
            }
            // The list of managers can hold null entries, which are skipped. The managers get the
            // text as the client wrote it, "*" included, because DefinitionNameMatches serves the
            // attribute definitions alone.
            for (VSgbColumnManager* columns : lists.GetAllColumnManagers()) {
                if (!columns)
                    continue;
                if (show)
                    columns->ShowColumnsNamed(text);
                else
                    columns->HideColumnsNamed(text, false);
            }
            return pcom::S_OK;
        });
    }

    VSgbDatabase* mDatabase = nullptr;
    VSgbDatabaseDocument* mDocument = nullptr;
    DocumentLink mLink;
};

// Carries one question to the handlers of event 8 and brings the answer back. PlugInCellText fills
// in row, column and database, the handlers read them and call put_Text, and PlugInCellText then
// reads the result through get_Text. Each put_Text replaces the text before it.
class VSgbCOMPlugInColumnData : public pcom::ObjectRoot, public NoTypeLibDispatch<ISigbasePlugInColumnData>
{
public:
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbasePlugInColumnData, pcom::IDispatch>(this, iid);
    }
    void Init(VDataAdRoot* row, pcom::LONG columnIndex, const std::string& columnName, VSgbDatabase* database,
        VSgbDatabaseDocument* document)
    {
        mRow = row;
        mColumnIndex = columnIndex;
        mColumnName = columnName;
        mDatabase = database;
        mDocument = document;
        mLink.Bind(document);
    }

    pcom::HRESULT get_Database(ISigbaseDatabase** database) override
    {
        return Op(false, [&]() { return HandOutDatabase(mDatabase, mDocument, database, kColumnFile); });
    }
    pcom::HRESULT get_ObjectType(pcom::LONG* objectType) override
    {
        return Op(true, [&]() -> pcom::HRESULT {
            Require(objectType != nullptr, "objectType != 0", kColumnFile);
            *objectType = mRow->GetObjectType();
            return pcom::S_OK;
        });
    }
    // Wraps the row in the automation class of its own type number, so a handler gets a node
    // object for a row of type 6. The client receives the reference that detach gives up.
    pcom::HRESULT get_Object(pcom::IUnknown** object) override
    {
        return Op(true, [&]() -> pcom::HRESULT {
            Require(object != nullptr, "object != 0", kColumnFile);
            *object = CreateObjectOfType(mRow->GetObjectType(), *mRow, *mDocument).detach();
            return pcom::S_OK;
        });
    }
    pcom::HRESULT get_ColumnIndex(pcom::LONG* index) override
    {
        return Op(false, [&]() -> pcom::HRESULT {
            Require(index != nullptr, "index != 0", kColumnFile);
            *index = mColumnIndex;
            return pcom::S_OK;
        });
    }
    pcom::HRESULT get_ColumnName(pcom::BSTR* name) override
    {
        return Op(false, [&]() -> pcom::HRESULT {
            Require(name != nullptr, "name != 0", kColumnFile);
            *name = ToBstr(mColumnName);
            return pcom::S_OK;
        });
    }
    pcom::HRESULT put_Text(pcom::BSTR text) override
    {
        return Op(false, [&]() -> pcom::HRESULT {
            mText = FromBstr(text);
            return pcom::S_OK;
        });
    }
    pcom::HRESULT get_Text(pcom::BSTR* text) override
    {
        return Op(false, [&]() -> pcom::HRESULT {
            Require(text != nullptr, "text != 0", kColumnFile);
            *text = ToBstr(mText);
            return pcom::S_OK;
        });
    }

private:
    // needsRow is true for the operations that follow mRow; the others work from stored values or
    // the database. The pointer checks sit inside Guarded, so a failed one is handled just like a
    // failure in the body.
    template <class Body> pcom::HRESULT Op(bool needsRow, Body&& body)
    {
        if (!mLink.Alive())
            return pcom::E_UNEXPECTED;
        return Guarded([&]() -> pcom::HRESULT {
            Require(mDatabase != nullptr, "mpDatabase != 0", kColumnFile);
            Require(mDocument != nullptr, "mpDocument != 0", kColumnFile);
            if (needsRow)
                Require(mRow != nullptr, "mpDataRoot != 0", kColumnFile);
            return body();
        });
    }

    VDataAdRoot* mRow = nullptr;
    pcom::LONG mColumnIndex = -1;
    std::string mColumnName;
    // The starting value is what the cell shows when no handler calls put_Text.
    std::string mText = "<n.a.>";
    VSgbDatabase* mDatabase = nullptr;
    VSgbDatabaseDocument* mDocument = nullptr;
    DocumentLink mLink;
};

namespace {

/// The cell an internal plug-in fills for the row's object type; a row of another class under that
/// type (a virtual row) gives "<n.a.>".
std::string InternalCell(const VInternalPlugIn& internal, VDataAdRoot& row, const std::string& column)
{
    // The type number alone does not prove the class of the row, so each case confirms it with a
    // cast before calling the plug-in. A row that reports 8 but is no VMessageAd leaves the switch
    // and gets "<n.a.>", as does a type without a case.
    switch (row.GetObjectType()) {
    case 6:
        if (auto* node = dynamic_cast<VNodeAd*>(&row))
            return internal.NodeCell(*node, column);
        break;
    case 7:
        if (auto* reception = dynamic_cast<VNodeRxSignalAd*>(&row))
            return internal.NodeRxSignalCell(*reception, column);
        break;
    case 8:
        if (auto* message = dynamic_cast<VMessageAd*>(&row))
            return internal.MessageCell(*message, column);
        break;
    case 9:
        if (auto* placement = dynamic_cast<VMessageSignalAd*>(&row))
            return internal.MessageSignalCell(*placement, column);
        break;
    case 10:
        if (auto* signal = dynamic_cast<VSignalAd*>(&row))
            return internal.SignalCell(*signal, column);
        break;
    case 35:
        if (auto* relation = dynamic_cast<VNodeTxMsgAd*>(&row))
            return internal.NodeTxMessageCell(*relation, column);
        break;
    default:
        break;
    }
    return "<n.a.>";
}

} // namespace

} // namespace editor::automation

namespace editor {

using namespace automation;

pcom::ComPtr<ISigbaseConfigurate> CreateConfigurationObject(VSgbDatabaseDocument& document)
{
    return MakeObject<VSgbCOMConfigurate, ISigbaseConfigurate>(kConfigFile, &document.GetDatabase(), &document);
}

std::string PlugInCellText(VSgbDatabaseDocument& document, VSgbDatabase& database, VDataAdRoot& row, int position,
    const std::string& name, bool internal)
{
    // When the column is flagged internal but the document has no internal plug-in, the cell falls
    // through to the event below instead of staying empty.
    if (internal && document.GetInternalPlugIn())
        return InternalCell(*document.GetInternalPlugIn(), row, name);
    // The cell object is tied to the life of the editor's first document, while the database stays
    // the one passed in. The document argument steps in when there is no first document or it is
    // of another class.
    auto* first = dynamic_cast<VSgbDatabaseDocument*>(GetFirstDocument());
    VSgbDatabaseDocument& owner = first ? *first : document;
    auto cell = MakeObject<VSgbCOMPlugInColumnData, ISigbasePlugInColumnData>(
        kColumnFile, &row, static_cast<pcom::LONG>(position), name, &database, &owner);
    // The text is read back right after this call, so a handler has to answer before it returns.
    FirePlugInEvent(kEventGetColumnValue, cell.get());
    pcom::BSTR text = nullptr;
    const pcom::HRESULT hr = cell->get_Text(&text);
    // get_Text can fail although the cell was just made: a handler that closes the connection of
    // the owning document ends the link, and the call then answers E_UNEXPECTED.
    if (FAILED(hr))
        pcom::IssueComError(hr, cell.get(), ISigbasePlugInColumnData::iid);
    std::string narrow = FromBstr(text);
    // get_Text hands over a string the caller owns; it is freed once its content has been
    // converted.
    pcom::SysFreeString(text);
    return narrow;
}

std::vector<std::string> PlugInColumnTexts(
    VSgbDatabaseDocument& document, int listType, VDataAdRoot& row, VSgbDatabase& database)
{
    std::vector<std::string> texts;
    VSgbColumnManager* columns = document.GetUserInfos().GetColumnManager(listType);
    if (!columns)
        return texts;
    // A local copy of the names, because the handlers run inside the loop and may register further
    // columns through AddColumn. With three names the handlers see the column indexes 0, 1 and 2,
    // and the result has three texts in that order.
    const std::vector<std::string> names = columns->GetPlugInColumnNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        texts.push_back(PlugInCellText(
            document, database, row, static_cast<int>(i), names[i], columns->HasPlugInColumn(names[i])));
    return texts;
}

} // namespace editor
