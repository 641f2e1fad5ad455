// The editor benchmarks' way into a DBC file: the provider registered in the process, the file's
// data source, the file opened as the editor opens it, and the editor settings without questions.
#pragma once

#include "bench/fresh_process.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "provider/module.h"
#include "provider/sigbase_ids.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// The anchor's own side of a comparison, in a fresh process: "--open-only PATH" opens the file
/// into a document and prints the processor time it took; true when argv asked for it (code set).
inline bool runOpenOnly(int argc, char** argv, int& code)
{
    if (argc < 3 || std::strcmp(argv[1], "--open-only") != 0)
        return false;
    installBenchSettings();
    const double start = processCpuSeconds();
    const bool opened = openEditorDocument(argv[2]) != nullptr;
    std::printf("%.6f\n", processCpuSeconds() - start);
    code = opened ? 0 : 1;
    return true;
}

/// The median peak of runs fresh processes that only open the file (through runOpenOnly).
inline double medianOpenOnlyPeakKiB(const char* self, const std::string& path, int runs)
{
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i)
        peaks.push_back(static_cast<double>(runFresh(self, { "--open-only", path }).peakKiB));
    return median(peaks);
}

} // namespace bench
