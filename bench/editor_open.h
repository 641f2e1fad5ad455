// The editor benchmarks' way into a DBC file: the provider registered in the process, the file's
// data source, the file opened as the editor opens it, and the editor settings without questions.
#pragma once

#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "provider/module.h"
#include "provider/sigbase_ids.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"

#include <memory>
#include <string>
#include <string_view>

namespace bench {

/// The provider's data source of a DBC file (the provider is registered in the process first).
inline editor::VSgbDataSourceDesc dbcDataSource(const std::string& path)
{
    platform::com::CoRegisterBuiltinClass(provider::CLSID_Sigbase, provider::ProviderGetClassObject);
    editor::VSgbDataSourceDesc desc;
    desc.clsid = provider::CLSID_Sigbase;
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    return desc;
}

/// The file opened into a new document through the editor's open path; null when that fails.
inline std::unique_ptr<editor::VSgbDatabaseDocument> openEditorDocument(const std::string& path)
{
    auto document = std::make_unique<editor::VSgbDatabaseDocument>();
    if (!document->OpenDatabase(dbcDataSource(path), false))
        return nullptr;
    return document;
}

/// The file opened into a database (without a document); null when that fails.
inline std::unique_ptr<editor::VSgbDatabase> openEditorDatabase(const std::string& path)
{
    auto database = std::make_unique<editor::VSgbDatabase>();
    if (database->Open(dbcDataSource(path), false).Type() != 0)
        return nullptr;
    return database;
}

/// The editor settings of the process (installed at the first call), for a benchmark to adjust.
inline editor::VSgbAppSettings& installBenchSettings()
{
    static editor::VSgbAppSettings settings;
    editor::SetEditorAppSettings(&settings);
    return settings;
}

} // namespace bench
