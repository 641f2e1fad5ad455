// Converters: client-named shared libraries that import a database from a foreign file format or
// export one into it through one exported function.
#pragma once

#include "zorov/core/records.h"
#include "zorov/db/database.h"

#include "platform/dynlib/dynlib.h"

#include <string>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseManager;
class SigbaseWriteManager;

/// The import function of a converter library: fills the list heads of a new database with records
/// allocated by sig_db_malloc (the importer copies and then frees them). Non-zero means success.
using SigbaseImportFunction = unsigned char (*)(const char* path, msgblk** messages, symblk** nodes,
    env_var_blk** envVars, attr_def** attrDefs, attr** attrs);
/// The export function: writes the lists of a database to path. Non-zero means success.
using SigbaseExportFunction = unsigned char (*)(
    const char* path, msgblk* messages, symblk* nodes, env_var_blk* envVars, attr_def* attrDefs, attr* attrs);

/// Loads the converter library for the life of the object. A library that does not load, or a
/// function that is not there, is noticed only when the converter is used.
class SigbaseConverter
{
public:
    virtual ~SigbaseConverter();
    SigbaseConverter(const SigbaseConverter&) = delete;
    SigbaseConverter& operator=(const SigbaseConverter&) = delete;

protected:
    /// libraryName is looked for as platform::dynlib names it ("X.dll": libX.so or X.so).
    SigbaseConverter(SigbaseManager& manager, const char* libraryName);

    /// Runs after an import with the lists that the copies replaced; does nothing here.
    virtual bool PostProcess(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* bitTimings,
        attr_def* attrDefs, attr* attrs, cat* categories, filter_t filter, char* comment, char* userData,
        sigtype* signalTypes, valtable* valueTables);

    /// The library's exported function of that name, or null.
    void* GetFunction(const char* name) const;
    SigbaseDatabase* GetDatabase(const char* dbName);
    /// Replaces every list of mDatabase by copies, then hands the old lists to PostProcess. False
    /// (the database left empty) when a list cannot be copied.
    bool CopyDatabaseLists();

    // The lists of mDatabase; called only while it is set.
    symblk* NodeList() const { return mDatabase->mNodeList; }
    symblk** NodeListPtr() const { return &mDatabase->mNodeList; }
    msgblk* MessageList() const { return mDatabase->mMessageList; }
    msgblk** MessageListPtr() const { return &mDatabase->mMessageList; }
    env_var_blk* EnvvarList() const { return mDatabase->mEnvvarList; }
    env_var_blk** EnvvarListPtr() const { return &mDatabase->mEnvvarList; }
    btlblk* BitTimingList() const { return mDatabase->mBitTimingList; }
    btlblk** BitTimingListPtr() const { return &mDatabase->mBitTimingList; }
    attr_def* AttrDefList() const { return mDatabase->mAttrDefList; }
    attr_def** AttrDefListPtr() const { return &mDatabase->mAttrDefList; }
    attr* AttrList() const { return mDatabase->mAttrList; }
    attr** AttrListPtr() const { return &mDatabase->mAttrList; }
    cat* CategoryList() const { return mDatabase->mCategoryList; }
    cat** CategoryListPtr() const { return &mDatabase->mCategoryList; }
    sigtype* SignalTypeList() const { return mDatabase->mSignalTypeList; }
    sigtype** SignalTypeListPtr() const { return &mDatabase->mSignalTypeList; }
    valtable* ValueTableList() const { return mDatabase->mValueTableList; }
    valtable** ValueTableListPtr() const { return &mDatabase->mValueTableList; }

    SigbaseManager& mManager;
    SigbaseDatabase* mDatabase = nullptr;
    platform::dynlib::Library mLibrary;
};

/// Builds a new database of a write manager from a file through the library's import function.
class SigbaseImporter : public SigbaseConverter
{
public:
    /// Without a function name every import fails with 1.
    SigbaseImporter(SigbaseWriteManager& manager, const char* libraryName, const char* functionName);
    ~SigbaseImporter() override = default;

    /// 2 missing file, 8 file not writable, 3 name open, the write manager's codes (7, 10, ...), 1 when
    /// the converter fails (the new database then stays open, possibly empty), else 0. outName (may
    /// be null) receives the new database's name pointer.
    virtual SigbaseError Import(const char* dbName, const char** outName, const char* filePath);

protected:
    /// An empty database named dbName whose path is filePath with the extension ".DBC".
    SigbaseError CreateDatabase(const char* dbName, const char** outName, const char* filePath);
    static std::string GetDatabasePath(const char* filePath);
    virtual bool ProcessFile(const char* filePath);
    /// Frees the lists the converter made.
    bool PostProcess(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* bitTimings,
        attr_def* attrDefs, attr* attrs, cat* categories, filter_t filter, char* comment, char* userData,
        sigtype* signalTypes, valtable* valueTables) override;

    SigbaseImportFunction mFunction = nullptr;
};

/// Hands the lists of an open database to the library's export function.
class SigbaseExporter : public SigbaseConverter
{
public:
    /// Without a function name every export succeeds without writing anything.
    SigbaseExporter(SigbaseManager& manager, const char* libraryName, const char* functionName);
    ~SigbaseExporter() override = default;

    /// 10 when the target exists (never overwritten), 9 when the database is not open or the
    /// converter fails (also when its library or function is missing), else 0.
    virtual SigbaseError Export(const char* dbName, const char* filePath);

protected:
    SigbaseError FetchDatabase(const char* dbName);
    virtual bool ProcessFile(const char* filePath);

    SigbaseExportFunction mFunction = nullptr;
    bool mFunctionNamed = false;
};

#pragma GCC visibility pop
