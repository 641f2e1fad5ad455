// VSigbaseSession, the provider's OLE DB session: one DBC file through its own library manager and
// table emulation, opened when the first table is; the table rowsets by name, the schema rowsets, its
// data source, session properties, one level of local transaction, and the save interfaces.
#pragma once

#include "provider/manager_support.h"

#include "platform/com/errorinfo.h"
#include "platform/oledb/properties.h"
#include "platform/oledb/session_interfaces.h"
#include "zorov/db/write_manager.h"

#include <optional>
#include <string>
#include <vector>

namespace provider {

class VSigbaseSession : public platform::com::ObjectRoot,
                        public platform::oledb::IGetDataSource,
                        public platform::oledb::IOpenRowset,
                        public platform::oledb::ISessionProperties,
                        public platform::oledb::IObjectWithSite,
                        public platform::oledb::IDBSchemaRowset,
                        public platform::oledb::IDBCreateCommand,
                        public platform::com::ISupportErrorInfo,
                        public platform::oledb::ITransactionLocal,
                        public platform::oledb::ITransactionOptions,
                        public VSigbaseManagerSupportExImpl,
                        public VSigbaseManagerSupportImpl
{
public:
    using HRESULT = platform::com::HRESULT;
    using REFIID = platform::com::REFIID;
    using IUnknown = platform::com::IUnknown;
    using ULONG = platform::com::ULONG;

    VSigbaseSession();
    /// Closes the session's database (nothing is written) and leaves its data source.
    ~VSigbaseSession();

    /// IDBCreateCommand, ITransaction, ITransactionOptions and IDispatch are implemented but not
    /// answered.
    IUnknown* GetInterface(REFIID iid)
    {
        using namespace platform::oledb;
        return platform::com::interfaceOf<IGetDataSource, IOpenRowset, ISessionProperties, IObjectWithSite,
            IDBSchemaRowset, ISupportErrorInfo, ITransactionLocal, ISigbaseManagerSupportEx,
            ISigbaseManagerSupport>(this, iid);
    }
    /// Sets up the session properties.
    HRESULT FinalConstruct();

    /// Opens the file named by the data source's DBPROP_INIT_DATASOURCE and loads the tables. A
    /// library error 1 to 13 adds a record (E_FAIL, lookup code = the error, the path), shows the
    /// library's last error text and gives E_FAIL; another library error its negation; else the
    /// load's result.
    HRESULT OpenDatabase(platform::oledb::IGetDataSource* aIGetDataSource);
    bool IsDatabaseOpen() const { return mDbName != nullptr; }
    /// The name under which the manager opened the database, or null.
    const char* DbName() const { return mDbName; }
    VSigbasePpEmulation& Emulation() { return *this; }
    bool TransactionActive() const { return mTransaction == 1; }

    // IGetDataSource
    HRESULT GetDataSource(REFIID iid, IUnknown** dataSource) override;

    // IOpenRowset
    /// Opens one of the 22 tables by its exact name, opening the database first when needed (and
    /// keeping the load's success code). DB_E_NOTABLE without a record for a retired name, with
    /// record 15 for an unknown one; E_FAIL for an identifier without a name; E_INVALIDARG without a
    /// table identifier.
    HRESULT OpenRowset(IUnknown* outer, platform::oledb::DBID* tableId, platform::oledb::DBID* indexId,
        REFIID iid, ULONG setCount, platform::oledb::DBPROPSET sets[], IUnknown** rowset) override;

    // ISessionProperties
    HRESULT GetProperties(ULONG idSetCount, const platform::oledb::DBPROPIDSET idSets[], ULONG* setCount,
        platform::oledb::DBPROPSET** sets) override;
    HRESULT SetProperties(ULONG setCount, platform::oledb::DBPROPSET sets[]) override;

    // IObjectWithSite: the site is the data source, on which the session counts itself.
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(REFIID iid, void** site) override;

    // IDBSchemaRowset: TABLES, COLUMNS and PROVIDER_TYPES.
    HRESULT GetRowset(IUnknown* outer, platform::com::REFGUID schema, ULONG restrictionCount,
        const platform::oledb::VARIANT restrictions[], REFIID iid, ULONG setCount,
        platform::oledb::DBPROPSET sets[], IUnknown** rowset) override;
    HRESULT GetSchemas(ULONG* count, platform::com::GUID** schemas, ULONG** restrictionSupport) override;

    // IDBCreateCommand (in-process only)
    HRESULT CreateCommand(IUnknown* outer, REFIID iid, IUnknown** command) override;

    /// S_OK for IOpenRowset and IDBSchemaRowset, S_FALSE for every other interface.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

    // ITransactionLocal: one level, no isolation.
    /// Saves as WriteDatabase does and ends the transaction: E_UNEXPECTED when the save did not
    /// succeed (also when the user declined it), else XACT_E_CANTRETAIN for a retaining commit, else
    /// S_OK. XACT_E_NOTRANSACTION without a transaction.
    HRESULT Commit(
        platform::com::BOOL retaining, platform::com::DWORD grfTC, platform::com::DWORD grfRM) override;
    /// Reads the database file again and reloads the tables from it, so that nothing changed since the
    /// last write is kept (rowsets opened before keep their rows); ends the transaction.
    /// XACT_E_CANTRETAIN for a retaining abort, else S_OK; XACT_E_NOTRANSACTION without a transaction.
    HRESULT Abort(
        platform::oledb::BOID* reason, platform::com::BOOL retaining, platform::com::BOOL async) override;
    HRESULT GetTransactionInfo(platform::oledb::XACTTRANSINFO* info) override;
    HRESULT GetOptionsObject(platform::oledb::ITransactionOptions** options) override;
    HRESULT StartTransaction(platform::oledb::ISOLEVEL isoLevel, ULONG isoFlags,
        platform::oledb::ITransactionOptions* otherOptions, ULONG* transactionLevel) override;

    // ITransactionOptions
    HRESULT SetOptions(platform::oledb::XACTOPT* options) override;
    HRESULT GetOptions(platform::oledb::XACTOPT* options) override;

    // Save interfaces.
    /// Rebuilds the library database from the tables and writes it to its file (opening the database
    /// first when no table was opened yet). Before a first write to the path, when the database uses
    /// extended multiplexing that this save drops, asks whether to go on; No gives E_ABORT and
    /// writes nothing. So too before a save that would give a file which held no message of signals
    /// without a message one (ExportUnmappedSignals on, signal rows no message holds), until a save
    /// succeeds: the question names the signals and what other tools make of that message. S_OK (the modified flag cleared); the rebuild's failure (record 22); for a
    /// library write error 0x80040000 | code with a record (the code, the database name) and the
    /// write-error box. The file is replaced atomically or not at all.
    HRESULT WriteDatabase() override;
    /// The same to dbPath, which becomes the database's file; a hint box instead of the question
    /// about extended multiplexing, none about signals without a message (a Save As and the
    /// editor's backups write as the file's save would). E_INVALIDARG for a null path.
    HRESULT WriteDatabaseAs(const char* dbPath) override;
    /// The path of the last successful write, empty before one.
    const std::string& LastWrittenPath() const { return mLastWrittenPath; }
    /// The failure result of a library write error code.
    static HRESULT WriteErrorResult(std::int32_t code);
    SigbaseWriteManager* GetManager() override { return &mSigbaseManager; }
    bool IsModified() override { return mModified; }
    void SetModified(bool modified) override { mModified = modified; }

private:
    HRESULT openDatabase(platform::oledb::IGetDataSource* aIGetDataSource);
    HRESULT openRowset(IUnknown* outer, platform::oledb::DBID* tableId, platform::oledb::DBID* indexId,
        REFIID iid, ULONG setCount, platform::oledb::DBPROPSET sets[], IUnknown** rowset);
    IUnknown* identity() { return static_cast<platform::oledb::IGetDataSource*>(this); }
    HRESULT save(const char* newPath);
    bool extendedMultiplexingLost();
    /// The signals a save puts into a message of signals without a message that the file did not
    /// hold: none once a save wrote it, when the load found it, or with ExportUnmappedSignals off.
    std::vector<std::string> signalsIntoNewMessage();

    const char* mDbName = nullptr;
    SigbaseWriteManager mSigbaseManager;
    std::string mLastWrittenPath;
    bool mModified = false;
    /// A save has written the message of signals without a message since the load.
    bool mWroteIndependentMessage = false;
    std::int32_t mTransaction = 0;
    platform::oledb::XACTOPT mTransactionOptions;
    std::optional<platform::oledb::PropertyStore> mProperties;
    platform::com::ComPtr<IUnknown> mSite;
};

} // namespace provider
