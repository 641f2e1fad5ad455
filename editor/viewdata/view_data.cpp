#include "editor/viewdata/view_data.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/plugin_column_data.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"

#include <string>

namespace editor {

namespace com = platform::com;

namespace {

constexpr char kViewDataSource[] = "viewdata\\..\\Viewdata\\SgbViewData";

class VSgbCOMPlugInColumnData : public com::ObjectRoot, public com::NoMemberDispatch<ISigbasePlugInColumnData>
{
public:
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<ISigbasePlugInColumnData, com::IDispatch>(this, iid);
    }

    void Init(VDataAdRoot& adapter, int position, const std::string& name, VSgbDatabase& database, VSgbDocument& document)
    {
        mAdapter = &adapter;
        mPosition = position;
        mName = name;
        mDatabase = &database;
        mDocument = &document;
    }

    com::HRESULT get_Database(com::IDispatch** database) override
    {
        checkLinks();
        if (!database)
            return com::E_POINTER;
        *database = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT get_ObjectType(com::LONG* objectType) override
    {
        checkLinks();
        SgbAssert(mAdapter != nullptr, "mpDataRoot != 0", kViewDataSource, 0);
        if (!objectType)
            return com::E_POINTER;
        *objectType = mAdapter->GetObjectType();
        return com::S_OK;
    }
    com::HRESULT get_Object(com::IUnknown** object) override
    {
        checkLinks();
        SgbAssert(mAdapter != nullptr, "mpDataRoot != 0", kViewDataSource, 0);
        if (!object)
            return com::E_POINTER;
        *object = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT get_ColumnPosition(com::LONG* position) override
    {
        checkLinks();
        if (!position)
            return com::E_POINTER;
        *position = mPosition;
        return com::S_OK;
    }
    com::HRESULT get_ColumnName(com::BSTR* name) override
    {
        checkLinks();
        if (!name)
            return com::E_POINTER;
        *name = com::SysAllocString(com::Utf16FromUtf8(mName));
        return *name ? com::S_OK : com::E_OUTOFMEMORY;
    }
    com::HRESULT put_Text(com::BSTR text) override
    {
        checkLinks();
        mText = std::u16string(com::bstrView(text));
        return com::S_OK;
    }
    com::HRESULT get_Text(com::BSTR* text) override
    {
        checkLinks();
        if (!text)
            return com::E_POINTER;
        *text = com::SysAllocString(mText);
        return *text ? com::S_OK : com::E_OUTOFMEMORY;
    }

private:
    void checkLinks() const
    {
        SgbAssert(mDatabase != nullptr, "mpDatabase != 0", kViewDataSource, 0);
        SgbAssert(mDocument != nullptr, "mpDocument != 0", kViewDataSource, 0);
    }

    VDataAdRoot* mAdapter = nullptr;
    int mPosition = -1;
    std::string mName;
    VSgbDatabase* mDatabase = nullptr;
    VSgbDocument* mDocument = nullptr;
    std::u16string mText = u"<n.a.>";
};

/// The internal plug-in's cell for the object types it knows; others, and adapters of another class
/// under those types (virtual rows), give "<n.a.>".
std::string InternalColumnText(const VInternalPlugIn& plugIn, VDataAdRoot& adapter, const std::string& name)
{
    switch (adapter.GetObjectType()) {
    case 6:
        if (auto* node = dynamic_cast<VNodeAd*>(&adapter))
            return plugIn.NodeCell(*node, name);
        break;
    case 7:
        if (auto* relation = dynamic_cast<VNodeRxSignalAd*>(&adapter))
            return plugIn.NodeRxSignalCell(*relation, name);
        break;
    case 8:
        if (auto* message = dynamic_cast<VMessageAd*>(&adapter))
            return plugIn.MessageCell(*message, name);
        break;
    case 9:
        if (auto* relation = dynamic_cast<VMessageSignalAd*>(&adapter))
            return plugIn.MessageSignalCell(*relation, name);
        break;
    case 10:
        if (auto* signal = dynamic_cast<VSignalAd*>(&adapter))
            return plugIn.SignalCell(*signal, name);
        break;
    case 35:
        if (auto* relation = dynamic_cast<VNodeTxMsgAd*>(&adapter))
            return plugIn.NodeTxMessageCell(*relation, name);
        break;
    default:
        break;
    }
    return NotAvailableText();
}

std::string ExternalColumnText(VSgbDatabaseDocument& document, VDataAdRoot& adapter, int position, const std::string& name)
{
    com::Object<VSgbCOMPlugInColumnData>* object = nullptr;
    const com::HRESULT created = com::Object<VSgbCOMPlugInColumnData>::CreateHeld(nullptr, &object);
    SgbAssert(com::SUCCEEDED(created), "(((HRESULT)(hRes)) >= 0)", kViewDataSource, 344);
    com::ComPtr<ISigbasePlugInColumnData> cell;
    object->Init(adapter, position, name, document.GetDatabase(), document);
    const com::HRESULT asked = object->InnerQueryInterface(ISigbasePlugInColumnData::iid, cell.putVoid());
    object->InnerRelease();
    SgbAssert(com::SUCCEEDED(asked), "(((HRESULT)(hRes)) >= 0)", kViewDataSource, 351);
    FirePlugInEvent(kEventGetColumnValue, cell.get());
    com::BSTR text = nullptr;
    const com::HRESULT read = cell->get_Text(&text);
    if (com::FAILED(read))
        throw com::ComError(read);
    const std::string narrow = com::Utf8FromUtf16(com::bstrView(text));
    com::SysFreeString(text);
    return narrow;
}

} // namespace

const std::string& NotAvailableText()
{
    static const std::string text = "<n.a.>";
    return text;
}

const std::vector<std::string>& PlugInColumnNames(VSgbDatabaseDocument& document, int objectType)
{
    static const std::vector<std::string> none;
    // The node/signal relations never carry plug-in columns.
    if (objectType == 33 || objectType == 34)
        return none;
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager ? manager->GetPlugInColumnNames() : none;
}

bool IsInternalPlugInColumn(VSgbDatabaseDocument& document, const std::string& name, int objectType)
{
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager && manager->HasPlugInColumn(name);
}

std::string PlugInColumnText(VSgbDatabaseDocument& document, VDataAdRoot& adapter, int position, const std::string& name)
{
    if (document.GetInternalPlugIn() && IsInternalPlugInColumn(document, name, adapter.GetObjectType()))
        return InternalColumnText(*document.GetInternalPlugIn(), adapter, name);
    return ExternalColumnText(document, adapter, position, name);
}

} // namespace editor
