// Every sample DBC file through the managers: opened, shared, written to a new path and read back.
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/core/errors.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/predefined_attributes.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpus()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(QOR_SHARED_TESTDATA) + "/dbc")) {
        if (entry.path().extension() == ".dbc")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Counts
{
    int nodes = 0;
    int messages = 0;
    int signals = 0;
    bool operator==(const Counts&) const = default;
};

// What the reader itself says of the file: its result and the composed error text.
std::pair<int, std::string> readDirectly(const fs::path& file)
{
    symblk* nodes = nullptr;
    msgblk* messages = nullptr;
    env_var_blk* envVars = nullptr;
    btlblk* timings = nullptr;
    attr_def* defs = nullptr;
    attr* values = nullptr;
    cat* categories = nullptr;
    filter_t filter {};
    char* comment = nullptr;
    char* userData = nullptr;
    sigtype* types = nullptr;
    valtable* tables = nullptr;
    SigbasePredefinedAttributes predefined;
    int result = sig_db_read(file.c_str(), &nodes, &messages, &envVars, &timings, &defs, &values, &categories,
        &filter, &comment, &userData, &types, &tables, &predefined);
    std::string text = result ? sig_db_error_text(result, sig_db_last_error_detail().line,
                                    sig_db_last_error_detail().text)
                              : "";
    sig_db_free(nodes, messages, envVars, timings, defs, values, categories, filter, comment, userData, types, tables);
    return { result, text };
}

Counts count(SigbaseWriteManager& manager, const char* name)
{
    Counts counts;
    for (auto it = manager.GetNodeIterator(name); it; ++it)
        ++counts.nodes;
    for (auto it = manager.GetMessageIterator(name); it; ++it) {
        ++counts.messages;
        for (auto signal = manager.GetSignalIterator(**it); signal; ++signal)
            ++counts.signals;
    }
    return counts;
}

TEST(Corpus, OpenShareWriteAndReopen)
{
    const auto files = corpus();
    ASSERT_GT(files.size(), 100u);
    const fs::path out = qor::testing::scratchFolder();
    platform::ui::ScriptedUi ui; // reader warnings answer with their default
    int opened = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        SigbaseWriteManager writer(static_cast<void*>(nullptr));
        SigbaseManager reader(static_cast<void*>(nullptr));
        const char* name = nullptr;
        SigbaseError result = writer.OpenDatabase(file.c_str(), &name, "Sample", 0);
        const auto [readResult, readText] = readDirectly(file);
        ASSERT_EQ(result, readResult == 0 ? kSigbaseOk : kSigbaseFailed);
        if (result != kSigbaseOk) {
            ASSERT_NE(writer.GetInfoStringLastDBError(), nullptr);
            EXPECT_EQ(writer.GetInfoStringLastDBError(), readText);
            EXPECT_EQ(writer.DatabaseCount(), 0u);
            continue;
        }
        ++opened;
        const char* shared = nullptr;
        ASSERT_EQ(reader.OpenDatabase(file.c_str(), &shared, 0), kSigbaseOk);
        EXPECT_EQ(&dbtest::db(reader, shared), &dbtest::db(writer, name));
        reader.CloseDatabase(shared, false);

        // Every file that reads saves, also when names were cut on read.
        const Counts before = count(writer, name);
        const std::string records = dbtest::dumpDatabase(dbtest::db(writer, name));
        const std::string target = (out / file.filename()).string();
        ASSERT_EQ(writer.WriteDatabase(name, target.c_str()), kSigbaseOk);
        EXPECT_STREQ(writer.GetDatabasePath(name), target.c_str());
        writer.CloseDatabase(name, false);

        SigbaseWriteManager again(static_cast<void*>(nullptr));
        const char* reread = nullptr;
        ASSERT_EQ(again.OpenDatabase(target.c_str(), &reread, "Again", 0), kSigbaseOk)
            << again.GetInfoStringLastDBError();
        EXPECT_EQ(count(again, reread), before);
        EXPECT_EQ(dbtest::dumpDatabase(dbtest::db(again, reread)), records);
    }
    EXPECT_GT(opened, 50);
}

} // namespace
