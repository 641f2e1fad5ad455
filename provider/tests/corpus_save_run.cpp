/*
 * Carries out saves through a provider session and hands a manifest of them to a Python script,
 * whose exit status decides the test. Callers construct the run first, save under its scratch
 * folder, append a manifest line for each save and ask for the reader's verdict last, because that
 * step closes the stream. The save function never touches the manifest, so a save its caller does
 * not log goes unread.
 */
#include "corpus_save_run.h"

#include "provider/table_rows.h"
#include "provider_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace provider::testing {

namespace fs = std::filesystem;

CorpusSaveRun::CorpusSaveRun()
    : scratch(qor::testing::scratchFolder())
    , manifestPath(scratch / "manifest.txt")
{
    provider::SetHostProgramPath((scratch / "Sigbase").string());
    manifest.open(manifestPath);
}

void CorpusSaveRun::ExpectTheReaderAgrees()
{
    manifest.close();
    const fs::path log = scratch / "fields.txt";
    const std::string command = std::string(QOR_SYSTEM_PYTHON) + " " + DBC_FIELDS_SCRIPT + " "
        + manifestPath.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = qor::testing::readFile(log);
    // The search starts one character before the last, which passes over a closing line end: in
    // "a\nb\n" it finds index 1 and prints "b\n".
    std::cout << report.substr(report.rfind('\n', report.size() - 2) + 1);
    EXPECT_EQ(status, 0) << report;
}

std::string CorpusKey(const fs::path& file)
{
    return file.parent_path().filename().string() + "/" + file.filename().string();
}

const std::map<std::string, const char*>& ProviderSaveChanges()
{
    static const std::map<std::string, const char*> table = {
        { "data/unmapped_signals.dbc", "unmapped signals are saved at start bit 0 without receivers" },
    };
    return table;
}

bool ProviderSaveAs(const fs::path& file, const fs::path& out,
    const std::function<int(VSigbaseTableRowSignal&)>& edit, int* edits)
{
    const fs::path copy = out.string() + ".open.dbc";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    bool ok = false;
    {
        ProviderSession s(copy.string());
        platform::com::ComPtr<platform::oledb::IRowset> rowset;
        EXPECT_TRUE(platform::com::SUCCEEDED(s.openTable(u"Sgb_Network", rowset, false)));
        if (edit) {
            int made = 0;
            for (VSigbaseTableRowSignal& row : s.session().Emulation().Table<VSigbaseTableRowSignal>().Rows())
                made += edit(row);
            if (edits)
                *edits = made;
            s.session().SetModified(true);
        }
        ok = s.session().WriteDatabaseAs(out.c_str()) == platform::com::S_OK;
        TakeErrorRecords();
    }
    // The inner block has already destroyed the session and rowset, so the copy goes only after
    // they are done with it.
    fs::remove(copy);
    return ok;
}

} // namespace provider::testing
