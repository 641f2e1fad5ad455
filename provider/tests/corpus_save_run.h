// The frame of the provider's saves of the whole corpus: a scratch folder with the host program's
// path set, a manifest of each original and the saves made of it for the independent field reader
// (canmatrix, through compare_dbc_fields.py), the reader's run, the files whose provider save
// changes more than asked, and a save through the provider after an optional edit of its rows.
#pragma once

#include "platform/ui/scripted_ui.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace provider {
struct VSigbaseTableRowSignal;
}

namespace provider::testing {

/// A test's run over the corpus: the scripted UI answers, a fresh scratch folder holds the saves and
/// `manifest`, a line for each save ("original<TAB>save<TAB>label").
class CorpusSaveRun
{
public:
    CorpusSaveRun();
    CorpusSaveRun(const CorpusSaveRun&) = delete;
    CorpusSaveRun& operator=(const CorpusSaveRun&) = delete;

    /// Closes the manifest and runs the independent reader over it; its last line is printed, and a
    /// status other than 0 fails the test with the reader's whole report.
    void ExpectTheReaderAgrees();

    platform::ui::ScriptedUi ui;
    const std::filesystem::path scratch;
    const std::filesystem::path manifestPath;
    std::ofstream manifest;
};

/// A corpus file's name with its folder's ("cantools/j1939.dbc").
std::string CorpusKey(const std::filesystem::path& file);

/// The corpus files (by CorpusKey) whose save through the provider changes more than the edit,
/// with the reason.
const std::map<std::string, const char*>& ProviderSaveChanges();

/// Saves a copy of the file, opened through the provider with its network table, as `out`. With an
/// `edit`, each signal row is given to it first (it returns the changes it made to the row; their
/// sum lands in `edits`) and the session is marked modified. False when the save fails.
bool ProviderSaveAs(const std::filesystem::path& file, const std::filesystem::path& out,
    const std::function<int(VSigbaseTableRowSignal&)>& edit = {}, int* edits = nullptr);

} // namespace provider::testing
