// Every corpus file the library reads, saved untouched through the library and through the provider,
// saved through the provider after one edit (the comment of the signals of one name), and its records
// written by the writer as after any change: the untouched saves give the file back byte for byte,
// and an independent reader (canmatrix) reads the same fields from every save as from the original,
// but for the edited comments.
#include "provider/session.h"
#include "provider/table_rows.h"

#include "corpus_save_run.h"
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
    if (!name)
        return provider::testing::ProviderSaveAs(file, out);
    int edited = 0;
    const bool ok = provider::testing::ProviderSaveAs(
        file, out,
        [&](VSigbaseTableRowSignal& row) {
            if (std::strcmp(row.mName, name) != 0)
                return 0;
            std::strcpy(row.mComment, kEditedComment);
            return 1;
        },
        &edited);
    EXPECT_GT(edited, 0) << name;
    return ok && qor::testing::readFile(out).find(kEditedComment) != std::string::npos;
}

} // namespace

TEST(UntouchedSave, KeepsEveryCorpusFileAndEveryField)
{
    provider::testing::CorpusSaveRun run;
    int saved = 0;
    int identical[2] = {};
    int index = 0;
    for (const fs::path& file : provider::testing::DbcCorpus()) {
        SCOPED_TRACE(file.string());
        Db records;
        if (records.read(file.string()) != 0)
            continue;
        ++saved;
        const std::string base
            = (run.scratch / std::to_string(++index)).string() + "_" + file.stem().string();
        const fs::path sides[2] = { base + ".lib.dbc", base + ".prv.dbc" };
        ASSERT_TRUE(librarySave(file, sides[0]));
        ASSERT_TRUE(providerSave(file, sides[1]));
        const fs::path written = base + ".rec.dbc";
        ASSERT_EQ(records.write(written.string(), true, records.readLineEnds), 0);
        const std::string original = qor::testing::readFile(file);
        const std::string key = provider::testing::CorpusKey(file);
        const bool listed = provider::testing::ProviderSaveChanges().count(key) != 0;
        const bool same[2] = { qor::testing::readFile(sides[0]) == original,
            qor::testing::readFile(sides[1]) == original };
        identical[0] += same[0];
        identical[1] += same[1];
        EXPECT_TRUE(same[0]) << "library save of " << key;
        EXPECT_NE(same[1], listed) << "provider save of " << key;
        run.manifest << file.string() << '\t' << sides[0].string() << "\tlibrary\n"
                     << file.string() << '\t' << sides[1].string() << "\tprovider\n"
                     << file.string() << '\t' << written.string() << "\trecords\n";
        const msgblk* message = records.messages;
        while (message && !(message->signals && message->signals->name && *message->signals->name))
            message = message->next;
        if (message) {
            const fs::path edited = base + ".edit.dbc";
            ASSERT_TRUE(providerSave(file, edited, message->signals->name));
            run.manifest << file.string() << '\t' << edited.string() << "\tprovider edit "
                         << message->signals->name << "\n";
        }
    }
    EXPECT_GT(saved, 70);
    std::cout << "untouched saves byte for byte: library " << identical[0] << ", provider " << identical[1]
              << " of " << saved << " files\n";
    run.ExpectTheReaderAgrees();
}
