// Every corpus file through the provider with its placeholder names in a made-up word: the tables
// load the rows of the project's word (nodes, messages with the message of signals without a message
// kept out, access codes), and the untouched save and a save after one edit are the saves of the
// project's word in the made-up one.
#include "provider/session.h"
#include "provider/table_rows.h"

#include "corpus_save_run.h"
#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zorov_test::Db;
using zorov_test::placeholdersInWord;

namespace {

using namespace provider;

// The rows a load gives of the objects whose placeholders the word changes.
std::string loadedRows(const fs::path& file, int& objects)
{
    // The emulation read below is reached through this session, so the session has to live until
    // the last row is copied into text.
    provider::testing::ProviderSession s(file.string());
    platform::com::ComPtr<platform::oledb::IRowset> rowset;
    // One table is opened, yet five others are read below: this single open has to fill the whole
    // emulation.
    EXPECT_EQ(s.openTable(u"Sgb_Network", rowset, false), platform::com::S_OK);
    VSigbasePpEmulation& e = s.session().Emulation();
    std::string rows;
    for (const VSigbaseTableRowNode& node : e.Table<VSigbaseTableRowNode>().Rows())
        rows += std::string("node ") + node.mName + "\n";
    for (const VSigbaseTableRowMessage& message : e.Table<VSigbaseTableRowMessage>().Rows())
        rows += "message " + std::to_string(message.mMessageId) + " " + message.mName + "\n";
    for (const VSigbaseTableRowSignal& signal : e.Table<VSigbaseTableRowSignal>().Rows())
        rows += std::string("signal ") + signal.mName + "\n";
    for (const VSigbaseTableRowEnvVar& envVar : e.Table<VSigbaseTableRowEnvVar>().Rows())
        rows += std::string("variable ") + envVar.mName + " " + std::to_string(envVar.mAccess) + "\n";
    for (const VSigbaseTableRowNodeRxSignal& rx : e.Table<VSigbaseTableRowNodeRxSignal>().Rows())
        rows += "receives " + std::to_string(rx.mNode) + " " + std::to_string(rx.mSignal) + "\n";
    // Adds to the caller's counter rather than setting it. The receiver rows are compared as text
    // but are not part of the count.
    objects += static_cast<int>(e.Table<VSigbaseTableRowNode>().Count() + e.Table<VSigbaseTableRowMessage>().Count()
        + e.Table<VSigbaseTableRowSignal>().Count() + e.Table<VSigbaseTableRowEnvVar>().Count());
    // Empties the thread's error object, so that nothing this load left there reaches a later
    // check.
    provider::testing::TakeErrorRecords();
    return rows;
}

// Each file is written twice, as it is and with the word replaced. Both copies take the same path,
// and what comes from the first is translated into the made-up word before it is compared with
// what comes from the second.
TEST(PlaceholderSave, AMadeUpWordLoadsAndSavesAsTheProjectsOwnThroughTheProvider)
{
    provider::testing::CorpusSaveRun run;
    int files = 0;
    int objects = 0;
    int saves = 0;
    int differences = 0;
    int index = 0;
    for (const fs::path& file : provider::testing::DbcCorpus()) {
        SCOPED_TRACE(file.string());
        Db records;
        // An unreadable file is left out before it is counted, so the lower bound on files at the
        // end also notices a reader that rejects too much.
        if (records.read(file.string()) != 0)
            continue;
        ++files;
        const std::string original = qor::testing::readFile(file);
        const std::string zeta = placeholdersInWord(original, "Zeta", "ZETA");
        // Without a placeholder name the two sources are identical, and so must be their saves.
        // The own save is then compared as it stands, since a name the save itself writes would be
        // in the project's word on both sides.
        const bool hasWord = zeta != original;
        const std::string base = (run.scratch / std::to_string(++index)).string();
        const fs::path sources[2] = { base + ".own.dbc", base + ".zeta.dbc" };
        qor::testing::writeFile(sources[0], original);
        qor::testing::writeFile(sources[1], zeta);
        int counted = 0;
        const std::string ownRows = loadedRows(sources[0], counted);
        // Taken before the second load, which adds its rows to counted as well; each object is
        // therefore reported once.
        objects += counted;
        if (placeholdersInWord(ownRows, "Zeta", "ZETA") != loadedRows(sources[1], counted)) {
            ++differences;
            ADD_FAILURE() << "the rows differ";
        }
        // Untouched, then with the first signal's comment set.
        for (const bool edit : { false, true }) {
            SCOPED_TRACE(edit ? "edited" : "untouched");
            fs::path saved[2];
            for (int side = 0; side < 2; ++side) {
                saved[side] = base + (side ? ".zeta" : ".own") + (edit ? ".edit" : "") + ".saved.dbc";
                // Starts anew for each side, so both saves edit the same signal, the first one.
                // The callback returns 1 for that row and 0 for the others.
                bool first = true;
                ASSERT_TRUE(provider::testing::ProviderSaveAs(sources[side], saved[side],
                    edit ? [&first](VSigbaseTableRowSignal& row) {
                        if (!first)
                            return 0;
                        first = false;
                        std::strcpy(row.mComment, "Comment of the edit");
                        return 1;
                    }
                         : std::function<int(VSigbaseTableRowSignal&)>()));
            }
            ++saves;
            const std::string own = qor::testing::readFile(saved[0]);
            if (qor::testing::readFile(saved[1]) != (hasWord ? placeholdersInWord(own, "Zeta", "ZETA") : own)) {
                ++differences;
                ADD_FAILURE() << "the save differs from the project's word's";
            }
        }
    }
    // Without this bound an empty corpus would pass with nothing compared.
    EXPECT_GT(files, 70);
    std::cout << "provider, placeholders in the word Zeta: " << files << " files, " << objects
              << " rows compared (nodes, messages, signals, environment variables), " << saves
              << " saves compared, " << differences << " differences\n";
}

} // namespace
