// VSigbaseCommand, the provider's command: its text is a table name or "SELECT * FROM <name>", and
// executing it opens that table's rowset. Its site is the session that made it.
#pragma once

#include "provider/table_rows.h"

#include "platform/com/errorinfo.h"
#include "platform/oledb/properties.h"
#include "platform/oledb/provider/accessors.h"
#include "platform/oledb/session_interfaces.h"

#include <optional>
#include <string>

namespace provider {

class VSigbaseCommand : public platform::com::ObjectRoot,
                        public platform::oledb::ICommandText,
                        public platform::oledb::ICommandProperties,
                        public platform::oledb::IColumnsInfo,
                        public platform::oledb::IAccessor
{
public:
    using HRESULT = platform::com::HRESULT;
    using REFIID = platform::com::REFIID;
    using IUnknown = platform::com::IUnknown;

    VSigbaseCommand();
    ~VSigbaseCommand();

    IUnknown* GetInterface(REFIID iid)
    {
        using namespace platform::oledb;
        return platform::com::interfaceOf<ICommand, ICommandText, ICommandProperties, IColumnsInfo,
            IAccessor>(this, iid);
    }
    /// Makes the conversion library object that binding checks use.
    HRESULT FinalConstruct();

    /// The session that made the command (referenced).
    void SetSite(IUnknown* session) { mSite = session; }
    IUnknown* Site() const { return mSite.get(); }
    const std::u16string& CommandText() const { return mText; }
    const platform::oledb::AccessorTable& Accessors() const { return mAccessors; }
    const platform::oledb::PropertyStore& Properties() const { return mProperties; }

    /// The column list of the table whose bare name the command text is; empty for any other text.
    std::span<const VSigbaseColumn> CommandColumns() const;
    /// True when the command text denotes the table called name.
    bool MatchesCommandText(std::u16string_view name) const;

    // ICommand
    /// DB_E_CANTCANCEL: execution is never asynchronous.
    HRESULT Cancel() override;
    /// Opens the database of the session if needed, then the table the text names (in the order of
    /// the tables). E_FAIL for an empty text, DB_E_NOTABLE when no table matches, S_OK without a
    /// rowset for IID_NULL, E_INVALIDARG for a null rowset pointer; else the result of the rowset's
    /// fill with the rowset.
    HRESULT Execute(IUnknown* outer, REFIID iid, platform::oledb::DBPARAMS* params,
        platform::oledb::DBROWCOUNT* rowsAffected, IUnknown** rowset) override;
    HRESULT GetDBSession(REFIID iid, IUnknown** session) override;

    // ICommandText
    HRESULT GetCommandText(platform::com::GUID* dialect, platform::com::OLECHAR** text) override;
    HRESULT SetCommandText(platform::com::REFGUID dialect, const platform::com::OLECHAR* text) override;

    // ICommandProperties (the rowset properties of the rowsets it makes)
    HRESULT GetProperties(platform::oledb::ULONG idSetCount, const platform::oledb::DBPROPIDSET idSets[],
        platform::oledb::ULONG* setCount, platform::oledb::DBPROPSET** sets) override;
    HRESULT SetProperties(platform::oledb::ULONG setCount, platform::oledb::DBPROPSET sets[]) override;

    // IColumnsInfo
    HRESULT GetColumnInfo(platform::oledb::DBORDINAL* count, platform::oledb::DBCOLUMNINFO** info,
        platform::com::OLECHAR** names) override;
    HRESULT MapColumnIDs(platform::oledb::DBORDINAL count, const platform::oledb::DBID ids[],
        platform::oledb::DBORDINAL ordinals[]) override;

    // IAccessor (checked against CommandColumns when the text is a bare table name)
    HRESULT AddRefAccessor(
        platform::oledb::HACCESSOR accessor, platform::oledb::DBREFCOUNT* refCount) override;
    HRESULT CreateAccessor(platform::oledb::DBACCESSORFLAGS flags, platform::oledb::DBCOUNTITEM count,
        const platform::oledb::DBBINDING bindings[], platform::oledb::DBLENGTH rowSize,
        platform::oledb::HACCESSOR* accessor, platform::oledb::DBBINDSTATUS statuses[]) override;
    HRESULT GetBindings(platform::oledb::HACCESSOR accessor, platform::oledb::DBACCESSORFLAGS* flags,
        platform::oledb::DBCOUNTITEM* count, platform::oledb::DBBINDING** bindings) override;
    HRESULT ReleaseAccessor(
        platform::oledb::HACCESSOR accessor, platform::oledb::DBREFCOUNT* refCount) override;

private:
    HRESULT execute(IUnknown* outer, REFIID iid, platform::oledb::DBPARAMS* params,
        platform::oledb::DBROWCOUNT* rowsAffected, IUnknown** rowset);

    platform::com::ComPtr<IUnknown> mSite;
    std::u16string mText;
    bool mHasText = false;
    platform::oledb::PropertyStore mProperties;
    platform::oledb::AccessorTable mAccessors;
    platform::com::ComPtr<platform::oledb::IDataConvert> mConvert;
};

} // namespace provider
