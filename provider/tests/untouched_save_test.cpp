// Every corpus file the library reads, saved untouched through the library and through the provider,
// saved through the provider after one edit (the comment of the signals of one name), and its records
// written by the writer as after any change: the untouched saves give the file back byte for byte,
// and an independent reader (canmatrix) reads the same fields from every save as from the original,
// but for the edited comments.
#include "provider/session.h"
#include "provider/table_rows.h"

#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/tests/dbc_test_support.h"
#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace fs = std::filesystem;
using zorov_test::Db;

namespace {

// Files whose untouched save through the provider is not byte for byte the file, with the reason.
const std::map<std::string, const char*>& changedOnSave()
{
    static const std::map<std::string, const char*> table = {
        { "cantools/j1939.dbc", "the provider sets VFrameFormat of a J1939 message on save" },
        { "data/unmapped_signals.dbc", "unmapped signals are saved at start bit 0 without receivers" },
    };
    return table;
}

bool librarySave(const fs::path& file, const fs::path& out)
{
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    if (manager.OpenDatabase(file.c_str(), &name, 0) != kSigbaseOk)
        return false;
    const bool ok = manager.WriteDatabase(name, out.c_str()) == kSigbaseOk;
    manager.CloseDatabase(name, false);
    return ok;
}

constexpr const char* kEditedComment = "Comment of the edit";

// A save through the provider of a copy of file opened with its network table; with a name, after the
// comment of every signal of that name was changed in its rows (the save must then show it).
bool providerSave(const fs::path& file, const fs::path& out, const char* name = nullptr)
{
    const fs::path copy = out.string() + ".open.dbc";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    bool ok = false;
    {
        provider::testing::ProviderSession s(copy.string());
        platform::com::ComPtr<platform::oledb::IRowset> rowset;
        EXPECT_TRUE(platform::com::SUCCEEDED(s.openTable(u"Sgb_Network", rowset, false)));
        if (name) {
            int edited = 0;
            for (VSigbaseTableRowSignal& row : s.session().Emulation().Table<VSigbaseTableRowSignal>().Rows()) {
                if (std::strcmp(row.mName, name) == 0) {
                    std::strcpy(row.mComment, kEditedComment);
                    ++edited;
                }
            }
            EXPECT_GT(edited, 0) << name;
            s.session().SetModified(true);
        }
        ok = s.session().WriteDatabaseAs(out.c_str()) == platform::com::S_OK;
        provider::testing::TakeErrorRecords();
    }
    fs::remove(copy);
    return ok && (!name || qor::testing::readFile(out).find(kEditedComment) != std::string::npos);
}

} // namespace

TEST(UntouchedSave, KeepsEveryCorpusFileAndEveryField)
{
    platform::ui::ScriptedUi ui;
    const fs::path scratch = qor::testing::scratchFolder();
    provider::SetHostProgramPath((scratch / "Sigbase").string());
    const fs::path manifestPath = scratch / "manifest.txt";
    std::ofstream manifest(manifestPath);
    int saved = 0;
    int identical[2] = {};
    int index = 0;
    for (const fs::path& file : provider::testing::DbcCorpus()) {
        SCOPED_TRACE(file.string());
        Db records;
        if (records.read(file.string()) != 0)
            continue;
        ++saved;
        const std::string base = (scratch / std::to_string(++index)).string() + "_" + file.stem().string();
        const fs::path sides[2] = { base + ".lib.dbc", base + ".prv.dbc" };
        ASSERT_TRUE(librarySave(file, sides[0]));
        ASSERT_TRUE(providerSave(file, sides[1]));
        const fs::path written = base + ".rec.dbc";
        ASSERT_EQ(records.write(written.string(), true, records.readLineEnds), 0);
        const std::string original = qor::testing::readFile(file);
        const std::string key = file.parent_path().filename().string() + "/" + file.filename().string();
        const bool listed = changedOnSave().count(key) != 0;
        const bool same[2] = { qor::testing::readFile(sides[0]) == original,
            qor::testing::readFile(sides[1]) == original };
        identical[0] += same[0];
        identical[1] += same[1];
        EXPECT_TRUE(same[0]) << "library save of " << key;
        EXPECT_NE(same[1], listed) << "provider save of " << key;
        manifest << file.string() << '\t' << sides[0].string() << "\tlibrary\n"
                 << file.string() << '\t' << sides[1].string() << "\tprovider\n"
                 << file.string() << '\t' << written.string() << "\trecords\n";
        const msgblk* message = records.messages;
        while (message && !(message->signals && message->signals->name && *message->signals->name))
            message = message->next;
        if (message) {
            const fs::path edited = base + ".edit.dbc";
            ASSERT_TRUE(providerSave(file, edited, message->signals->name));
            manifest << file.string() << '\t' << edited.string() << "\tprovider edit " << message->signals->name
                     << "\n";
        }
    }
    manifest.close();
    EXPECT_GT(saved, 70);
    std::cout << "untouched saves byte for byte: library " << identical[0] << ", provider " << identical[1]
              << " of " << saved << " files\n";

    const fs::path log = scratch / "fields.txt";
    const std::string command = std::string(QOR_SYSTEM_PYTHON) + " " + DBC_FIELDS_SCRIPT + " "
        + manifestPath.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = qor::testing::readFile(log);
    std::cout << report.substr(report.rfind('\n', report.size() - 2) + 1);
    EXPECT_EQ(status, 0) << report;
}
