// Opening, sharing, caching, naming and re-reading databases through the read manager.
#include "zorov/db/manager.h"
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/core/heap.h"
#include "zorov/db/library.h"
#include "zorov/fibex/api.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Access = SigbaseDatabaseTestAccess;

namespace {

const std::string kShared = std::string(QOR_SHARED_TESTDATA) + "/dbc/";

class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = qor::testing::scratchFolder(); }

    std::string small(const std::string& file = "small.dbc")
    {
        return dbtest::writeText(folder / file, dbtest::kSmallDbc);
    }

    fs::path folder;
    SigbaseManager first { static_cast<void*>(nullptr) };
    SigbaseManager second { static_cast<void*>(nullptr) };
};

TEST_F(ManagerTest, OpensARealFileAndSharesItBetweenManagers)
{
    const std::string path = kShared + "cantools/motohawk.dbc";
    const char* a = nullptr;
    const char* b = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &a, 0), kSigbaseOk) << first.GetInfoStringLastDBError();
    EXPECT_STREQ(a, "motohawk");
    ASSERT_EQ(second.OpenDatabase(path.c_str(), &b, 0), kSigbaseOk);
    SigbaseDatabase& shared = dbtest::db(first, a);
    EXPECT_EQ(&shared, &dbtest::db(second, b));
    EXPECT_EQ(Access::refCount(shared), 2);
    EXPECT_NE(first.GetMessage("ExampleMessage", a), nullptr);

    const char* again = nullptr;
    EXPECT_EQ(first.OpenDatabase(path.c_str(), &again, "Other", 0), kSigbaseAlreadyOpen);
    EXPECT_EQ(again, a);

    second.CloseDatabase(b, false);
    EXPECT_EQ(Access::refCount(shared), 1);
}

TEST_F(ManagerTest, AChangedFileIsADifferentDatabase)
{
    const std::string path = small();
    const char* a = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &a, 0), kSigbaseOk) << first.GetInfoStringLastDBError();
    SigbaseDatabase* before = &dbtest::db(first, a);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    const char* b = nullptr;
    ASSERT_EQ(second.OpenDatabase(path.c_str(), &b, 0), kSigbaseOk);
    EXPECT_NE(&dbtest::db(second, b), before);
    EXPECT_EQ(Access::refCount(*before), 1);
}

TEST_F(ManagerTest, RelativeAndAbsolutePathsAreOneDatabase)
{
    const std::string path = small();
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    const char* a = nullptr;
    const char* b = nullptr;
    EXPECT_EQ(first.OpenDatabase("small.dbc", &a, 0), kSigbaseOk);
    EXPECT_EQ(second.OpenDatabase(path.c_str(), &b, 0), kSigbaseOk);
    const char* again = nullptr;
    EXPECT_EQ(first.OpenDatabase((folder.string() + "/./small.dbc").c_str(), &again, 0), kSigbaseAlreadyOpen);
    EXPECT_EQ(again, a);
    fs::current_path(saved);
    EXPECT_EQ(&dbtest::db(first, a), &dbtest::db(second, b));
}

TEST_F(ManagerTest, OpenErrors)
{
    const std::string path = small();
    const std::string bad = dbtest::writeText(folder / "bad.dbc", "VERSION \"\"\nBO_ garbage garbage garbage\n");
    const char* out = nullptr;
    struct Case
    {
        const char* label;
        std::string path;
        const char* name;
        SigbaseError result;
    };
    const Case cases[] = {
        { "missing file", (folder / "missing.dbc").string(), nullptr, kSigbaseFileMissing },
        { "illegal name", path, "1abc", kSigbaseInvalidName },
        { "syntax error", bad, nullptr, kSigbaseFailed },
        { "LIN file", dbtest::writeText(folder / "x.ldf", "LIN_description_file;"), nullptr, kSigbaseFailed },
        { "NCF file", dbtest::writeText(folder / "x.ncf", "node_capability_file;"), nullptr, kSigbaseFailed },
        { "FIBEX file", dbtest::writeText(folder / "x.xml", "<x/>"), nullptr, kSigbaseFailed },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        platform::ui::ScriptedUi ui;
        EXPECT_EQ(first.OpenDatabase(row.path.c_str(), &out, row.name, 0), row.result);
        EXPECT_EQ(first.DatabaseCount(), 0u);
        if (row.path != path && row.result == kSigbaseFailed) {
            EXPECT_EQ(Access::find(row.path.c_str()), nullptr);
            ASSERT_NE(first.GetInfoStringLastDBError(), nullptr);
        }
        if (row.path == bad) {
            I_last_db_error* last = SigbaseManager::GetLastDbError();
            EXPECT_NE(last->GetErrorCode(), 0u);
            EXPECT_STREQ(last->GetErrorName(), first.GetInfoStringLastDBError());
        }
    }
}

// An open database of a file with several clusters is found by its file and cluster together: another
// cluster of the same file is another database.
TEST_F(ManagerTest, AClusterOfAFileIsFoundOnlyByItsOwnName)
{
    platform::ui::ScriptedUi ui;
    const fs::path file = folder / "two_clusters.xml";
    fs::copy_file(fs::path(FIBEX_TEST_DATA) / "two_clusters.xml", file);
    const std::string path = file.string();
    const auto open = [&path](SigbaseManager& manager, const char* cluster) -> SigbaseDatabase* {
        VFibexDBIdentifier identifier;
        identifier.clusterName = new char[std::strlen(cluster) + 1];
        std::strcpy(identifier.clusterName, cluster);
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &name, nullptr, &identifier, 0), kSigbaseOk) << cluster;
        return name ? &dbtest::db(manager, name) : nullptr;
    };
    SigbaseDatabase* chassis = open(first, "Chassis");
    SigbaseDatabase* powertrain = open(second, "Powertrain");
    ASSERT_NE(chassis, nullptr);
    ASSERT_NE(powertrain, nullptr);
    EXPECT_NE(chassis, powertrain);
    const struct
    {
        const char* key;
        SigbaseDatabase* found;
    } cases[] = {
        { "@Chassis", chassis },
        { "@Powertrain", powertrain },
        { "@Body", nullptr },
        { "@", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Access::find((path + c.key).c_str()), c.found);
    }
}

TEST_F(ManagerTest, NamesArePointersThatTheManagerHandedOut)
{
    const std::string path = small();
    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &name, "Net", 0), kSigbaseOk);
    std::string copy = "Net";
    EXPECT_FALSE(first.IsDatabaseName(copy.c_str()));
    EXPECT_EQ(first.Status(), kSigbaseNoDatabase);
    EXPECT_EQ(first.GetUniqueDatabaseName(copy.c_str()), name);
    EXPECT_TRUE(first.IsDatabaseName(name));
    EXPECT_EQ(first.GetDBInterfaceType(name), 1);
    EXPECT_EQ(first.GetDBInterfaceType(copy.c_str()), 0);

    const char* renamed = nullptr;
    EXPECT_EQ(first.SetDatabaseName(name, &renamed, "1x"), kSigbaseInvalidName);
    EXPECT_EQ(first.SetDatabaseName(name, &renamed, "Net"), kSigbaseOk);
    EXPECT_EQ(renamed, name);
    EXPECT_EQ(first.SetDatabaseName(name, &renamed, "Body"), kSigbaseOk);
    EXPECT_STREQ(renamed, "Body");
    EXPECT_TRUE(first.IsDatabaseName(renamed));
    EXPECT_EQ(first.OpenDatabase(small("other.dbc").c_str(), &name, "Body", 0), kSigbaseNameUsed);
}

TEST_F(ManagerTest, PrioritiesOrderTheList)
{
    const char* a = nullptr;
    const char* b = nullptr;
    const char* c = nullptr;
    const char* d = nullptr;
    ASSERT_EQ(first.OpenDatabase(small("a.dbc").c_str(), &a, 1), kSigbaseOk);
    ASSERT_EQ(first.OpenDatabase(small("b.dbc").c_str(), &b, "Named", 5), kSigbaseOk);
    ASSERT_EQ(first.OpenDatabase(small("c.dbc").c_str(), &c, 5), kSigbaseOk);
    ASSERT_EQ(first.OpenDatabase(small("d.dbc").c_str(), &d, 5), kSigbaseOk);
    EXPECT_EQ(first.GetPriority(b), 0u);
    std::vector<std::string> order;
    for (auto it = first.GetDatabaseNameIterator(); it; ++it)
        order.push_back(*it);
    EXPECT_EQ(order, (std::vector<std::string> { "c", "d", "a", "Named" }));
}

TEST_F(ManagerTest, DefaultNames)
{
    struct Case
    {
        const char* label;
        const char* file;
        const char* extra;
        const char* name;
    };
    const Case cases[] = {
        { "digit and space", "1 ab-cd.dbc", "", "__abcd" },
        { "DBName value", "net.dbc",
            "BA_DEF_  \"DBName\" STRING ;\nBA_DEF_DEF_  \"DBName\" \"\";\nBA_ \"DBName\" \"Power-Train 2\";\n",
            "PowerTrain2" },
        { "DBName default", "net2.dbc", "BA_DEF_  \"DBName\" STRING ;\nBA_DEF_DEF_  \"DBName\" \"9Body\";\n",
            "_Body" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string path = dbtest::writeText(folder / row.file, std::string(dbtest::kSmallDbc) + row.extra);
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        ASSERT_EQ(manager.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk) << manager.GetInfoStringLastDBError();
        EXPECT_STREQ(name, row.name);
        char small[10];
        EXPECT_EQ(manager.GetDefaultDatabaseName(name, small, sizeof small), std::strcmp(row.extra, "") != 0
                && std::strlen(row.name) < sizeof small);
    }
}

TEST_F(ManagerTest, UsedDefaultNameLeavesNothingBehind)
{
    const std::string one = small();
    fs::create_directories(folder / "sub");
    const std::string two = small("sub/small.dbc");
    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(one.c_str(), &name, 0), kSigbaseOk);
    EXPECT_EQ(first.OpenDatabase(two.c_str(), &name, 0), kSigbaseNameUsed);
    EXPECT_EQ(first.DatabaseCount(), 1u);
    EXPECT_EQ(Access::find(two.c_str()), nullptr);
}

TEST_F(ManagerTest, DatabaseNameReadsOnceAndCaches)
{
    const std::string path = small();
    char buffer[256];
    ASSERT_NE(first.GetDatabaseName(path.c_str(), buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "small");
    SigbaseDatabase* cached = Access::find(path.c_str());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Access::refCount(*cached), 0);
    EXPECT_EQ(Access::cacheCount(*cached), 1);

    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk);
    EXPECT_EQ(&dbtest::db(first, name), cached);
    EXPECT_EQ(Access::cacheCount(*cached), 0);
    first.CloseDatabase(name, true);
    EXPECT_EQ(Access::find(path.c_str()), cached);
    first.FlushDatabaseCache();
    EXPECT_EQ(Access::find(path.c_str()), nullptr);

    EXPECT_EQ(first.GetDatabaseName((folder / "missing.dbc").c_str(), buffer, sizeof buffer), nullptr);
    EXPECT_EQ(first.Status(), kSigbaseNoDatabase);
}

TEST_F(ManagerTest, CacheOfOneManagerSurvivesAnotherManagersClose)
{
    const std::string path = small();
    const char* a = nullptr;
    const char* b = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &a, 0), kSigbaseOk);
    SigbaseDatabase* database = &dbtest::db(first, a);
    first.CloseDatabase(a, true);
    ASSERT_EQ(second.OpenDatabase(path.c_str(), &b, 0), kSigbaseOk);
    EXPECT_EQ(&dbtest::db(second, b), database);
    second.CloseDatabase(b, false);
    EXPECT_EQ(Access::find(path.c_str()), database);
    first.FlushDatabaseCache();
    EXPECT_EQ(Access::find(path.c_str()), nullptr);
}

TEST_F(ManagerTest, ReopenReportsTheLastFailure)
{
    const std::string gone = small("gone.dbc");
    const std::string kept = small("kept.dbc");
    const char* a = nullptr;
    const char* b = nullptr;
    ASSERT_EQ(first.OpenDatabase(gone.c_str(), &a, 0), kSigbaseOk);
    ASSERT_EQ(first.OpenDatabase(kept.c_str(), &b, 0), kSigbaseOk);
    fs::remove(gone);
    EXPECT_EQ(first.ReopenDatabase(nullptr), kSigbaseFileMissing);
    EXPECT_EQ(first.ReopenDatabase(b), kSigbaseOk);
    EXPECT_NE(first.GetNode("Engine", b), nullptr);
    std::string copy = "kept";
    EXPECT_EQ(first.ReopenDatabase(copy.c_str()), kSigbaseFailed);
}

TEST_F(ManagerTest, MemoryTextsCompareByExactText)
{
    const std::string source = sig_db_register_memory_text(dbtest::kSmallDbc);
    const char* a = nullptr;
    const char* b = nullptr;
    ASSERT_EQ(first.OpenDatabase(source.c_str(), &a, "Mem", 0), kSigbaseOk) << first.GetInfoStringLastDBError();
    ASSERT_EQ(second.OpenDatabase(source.c_str(), &b, "Mem", 0), kSigbaseOk);
    EXPECT_EQ(&dbtest::db(first, a), &dbtest::db(second, b));
    EXPECT_EQ(first.OpenDatabase(source.c_str(), &b, "Again", 0), kSigbaseAlreadyOpen);
    EXPECT_NE(first.GetNode("Gateway", a), nullptr);
    sig_db_unregister_memory_text(source);
}

TEST_F(ManagerTest, FlexRayBusDropsTheCanView)
{
    const std::string path = dbtest::writeText(folder / "flex.dbc",
        std::string(dbtest::kSmallDbc)
            + "BA_DEF_  \"BusType\" STRING ;\nBA_DEF_DEF_  \"BusType\" \"\";\nBA_ \"BusType\" \"FlexRay\";\n");
    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk) << first.GetInfoStringLastDBError();
    SigbaseDatabase& database = dbtest::db(first, name);
    EXPECT_EQ(Access::messages(database), nullptr);
    EXPECT_EQ(Access::nodes(database), nullptr);
    EXPECT_EQ(Access::values(database), nullptr);
    EXPECT_NE(Access::definitions(database), nullptr);
}

// Names longer than their fields are cut on read; the database still saves, with the cut names in
// every statement that refers to them, and reads back to the same records.
TEST_F(ManagerTest, ShortenedNamesAreWrittenAsHeld)
{
    const fs::path fixture = fs::path(QOR_TEST_DATA) / "long_fixed_names.dbc";
    const std::string path = (folder / "long.dbc").string();
    fs::copy_file(fixture, path);
    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(writer.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk) << writer.GetInfoStringLastDBError();
    EXPECT_TRUE(writer.SymbolsShortenedOnRead(name));
    const std::string before = dbtest::dumpDatabase(dbtest::db(writer, name));
    // Untouched, the file keeps the full names it had.
    ASSERT_EQ(writer.WriteDatabase(name, nullptr), kSigbaseOk);
    EXPECT_EQ(qor::testing::readFile(path), qor::testing::readFile(fixture));
    // Changed, only the changed message's statements are written anew: the other statements keep the
    // whole names they were read with, and the file reads back to the same records.
    msgblk* message = SigbaseDatabaseTestAccess::messages(dbtest::db(writer, name));
    ASSERT_NE(message, nullptr);
    SigbaseWriteManager::SetComment(*message, "changed");
    ASSERT_EQ(writer.WriteDatabase(name, nullptr), kSigbaseOk);
    const std::string text = qor::testing::readFile(path);
    for (const char* line : { "BA_DEF_ BO_  \"TheUnusedAttributeDefinitionWithoutDefault\" HEX 0 8;",
             "BA_DEF_DEF_  \"TheUnusedAttributeDefinitionWithoutDefault\" 3;",
             "BA_ \"TheUnusedAttributeDefinitionWithoutDefault\" BO_ 1 5;",
             "SIG_TYPE_REF_ 1 Speed : SignalTypeWithAVeryLongNameThatIsCutOnRead;",
             "VAL_TABLE_ ValueTableWithAVeryLongNameThatIsCutOnRead 1 \"On\" 0 \"Off\" ;",
             "CM_ BO_ 1 \"changed\";" }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    writer.CloseDatabase(name, false);

    SigbaseWriteManager again(static_cast<void*>(nullptr));
    const char* reread = nullptr;
    ASSERT_EQ(again.OpenDatabase(path.c_str(), &reread, 0), kSigbaseOk) << again.GetInfoStringLastDBError();
    EXPECT_TRUE(again.SymbolsShortenedOnRead(reread)); // the definition's name, as in the file read first
    SigbaseWriteManager::SetComment(*SigbaseDatabaseTestAccess::messages(dbtest::db(again, reread)), nullptr);
    EXPECT_EQ(dbtest::dumpDatabase(dbtest::db(again, reread)), before);
}

} // namespace

namespace {

// Two clusters of one file are two databases: both stay in the cache after their close, and the
// next open of either takes its cached object back. Without a cluster the first one is opened,
// named after it.
TEST_F(ManagerTest, ClustersOfOneFileAreCachedApart)
{
    platform::ui::ScriptedUi ui;
    const fs::path file = folder / "two_clusters.xml";
    fs::copy_file(fs::path(FIBEX_TEST_DATA) / "two_clusters.xml", file);
    const std::string path = file.string();
    const auto open = [&path](SigbaseManager& manager, const char* cluster) -> const char* {
        VFibexDBIdentifier identifier;
        identifier.clusterName = new char[std::strlen(cluster) + 1];
        std::strcpy(identifier.clusterName, cluster);
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &name, nullptr, &identifier, 0), kSigbaseOk) << cluster;
        return name;
    };
    const char* chassis = open(first, "Chassis");
    const char* powertrain = open(first, "Powertrain");
    ASSERT_NE(chassis, nullptr);
    ASSERT_NE(powertrain, nullptr);
    EXPECT_STREQ(chassis, "Chassis");
    EXPECT_STREQ(powertrain, "Powertrain");
    SigbaseDatabase* chassisDb = &dbtest::db(first, chassis);
    SigbaseDatabase* powertrainDb = &dbtest::db(first, powertrain);
    first.CloseDatabase(chassis, true);
    first.CloseDatabase(powertrain, true);
    EXPECT_EQ(Access::find((path + "@Chassis").c_str()), chassisDb);
    EXPECT_EQ(Access::find((path + "@Powertrain").c_str()), powertrainDb);
    EXPECT_EQ(Access::cacheCount(*chassisDb), 1);
    EXPECT_EQ(Access::cacheCount(*powertrainDb), 1);
    // Only the notices of the opens, no complaint about the cache.
    EXPECT_EQ(ui.texts().size(), 2u);
    for (const std::string& text : ui.texts())
        EXPECT_EQ(text.find("NULL"), std::string::npos) << text;

    const char* again = open(first, "Powertrain");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&dbtest::db(first, again), powertrainDb);
    EXPECT_EQ(Access::cacheCount(*powertrainDb), 0);

    const char* plain = nullptr;
    ASSERT_EQ(second.OpenDatabase(path.c_str(), &plain, 0), kSigbaseOk);
    EXPECT_STREQ(plain, "Chassis");
    first.FlushDatabaseCache();
}

// A drive before the folder of new databases is no part of it: such a path names no file to read.
TEST_F(ManagerTest, ADrivePrefixBeforeTheCreateFolderIsSkipped)
{
    const struct
    {
        const char* folder;
        bool read;
    } cases[] = {
        { "C:CREATE", false },
        { "d:create", false },
        { "CREATE", false },
        { "C:CREATED", true },
        { "C:CREAT", true },
        { "CX:CREATE", true },
    };
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(folder / c.folder);
        const std::string relative = std::string(c.folder) + "/net.dbc";
        dbtest::writeText(folder / relative, dbtest::kSmallDbc);
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        ASSERT_EQ(manager.OpenDatabase(relative.c_str(), &name, "Net", 0), kSigbaseOk);
        EXPECT_EQ(manager.GetNode("Engine", name) != nullptr, c.read);
    }
    fs::current_path(saved);
}

// The name of an open database, cut to the buffer.
TEST_F(ManagerTest, NameOfAnOpenPathFitsTheBuffer)
{
    const std::string path = small();
    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &name, "Network", 0), kSigbaseOk);
    const struct
    {
        unsigned long size;
        const char* expected;
    } cases[] = { { 64, "Network" }, { 8, "Network" }, { 7, "Networ" }, { 2, "N" }, { 1, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(first.GetDatabaseName(path.c_str(), buffer, c.size), buffer);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'x');
        EXPECT_EQ(first.Status(), kSigbaseFound);
    }
}

TEST_F(ManagerTest, RenameNeedsEveryName)
{
    const char* name = nullptr;
    ASSERT_EQ(first.OpenDatabase(small().c_str(), &name, "Net", 0), kSigbaseOk);
    const char* out = nullptr;
    platform::ui::ScriptedUi ui;
    const struct
    {
        const char* oldName;
        bool withOut;
        const char* newName;
        const char* complaint;
    } cases[] = {
        { nullptr, true, "Body", "oldDbName != NULL" },
        { name, false, "Body", "dbName != NULL" },
        { name, true, nullptr, "newDbName != NULL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        ui.clear();
        EXPECT_EQ(first.SetDatabaseName(c.oldName, c.withOut ? &out : nullptr, c.newName), kSigbaseFailed);
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find(c.complaint), std::string::npos) << ui.texts()[0];
        EXPECT_TRUE(first.IsDatabaseName(name));
        EXPECT_STREQ(name, "Net");
    }
    ui.clear();
    EXPECT_EQ(first.SetDatabaseName(name, &out, "Body"), kSigbaseOk);
    EXPECT_STREQ(out, "Body");
    EXPECT_TRUE(ui.texts().empty());
}

// The library's own records (the placeholders, the last error's text) take no blocks among the
// databases': once every database is released, the next one is read into the same places as the
// one before, so that its lists lie in the order they are walked.
// The library's heap hands its blocks to the sanitizers' heap when they watch memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizersHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizersHeap = true;
#else
constexpr bool kSanitizersHeap = false;
#endif
#else
constexpr bool kSanitizersHeap = false;
#endif

TEST_F(ManagerTest, ADatabaseReadAgainLiesWhereTheOneBeforeLay)
{
    const std::size_t before = sig_db_blocks_in_use();
    SigbaseLibraryDetach();
    SigbaseLibraryAttach();
    EXPECT_STREQ(SigbaseNoneFilterNode().name, "None");
    EXPECT_STREQ(SigbaseNoneSubsignal().name, "None");
    EXPECT_EQ(SigbaseNoneSubsignal().length, 1);
    EXPECT_EQ(SigbaseNoneSubsignal().factor, 1.0);
    SigbaseDatabase::GetLastDbError()->SetError(7, "a last error whose name is longer than before", 3);
    EXPECT_STREQ(SigbaseDatabase::GetLastDbError()->GetErrorName(), "a last error whose name is longer than before");
    EXPECT_EQ(sig_db_blocks_in_use(), before) << "the library's records count among the databases' blocks";
    SigbaseDatabase::GetLastDbError()->Reset();
    EXPECT_STREQ(SigbaseDatabase::GetLastDbError()->GetErrorName(), "");
    EXPECT_EQ(sig_db_blocks_in_use(), before);
    if (before != 0)
        GTEST_SKIP() << before << " blocks of the heap are held, so it cannot start again in order";
    if (kSanitizersHeap)
        GTEST_SKIP() << "under the sanitizers the library's blocks come from their heap, which places them as it will";

    const std::string path = kShared + "cantools/motohawk.dbc";
    std::vector<const void*> places[2];
    for (auto& place : places) {
        const char* name = nullptr;
        ASSERT_EQ(first.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk) << first.GetInfoStringLastDBError();
        const msgblk* message = Access::messages(dbtest::db(first, name));
        ASSERT_NE(message, nullptr);
        place = { message, message->name, message->signals, message->signals ? message->signals->receivers : nullptr };
        first.CloseDatabase(name, false);
        EXPECT_EQ(sig_db_blocks_in_use(), 0u) << "every block of the database released";
    }
    EXPECT_EQ(places[0], places[1]);
}

} // namespace
