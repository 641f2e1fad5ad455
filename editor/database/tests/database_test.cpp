// The open database against the real provider: opening, table names from the profile, the adapter
// lists and their keys, saving through the provider.
#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/session.h"
#include "editor/shell/assertion.h"
#include "editor/tests/table_reader.h"

#include "platform/com/bstr.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace editor {
namespace {

using testing::RegisterSigbaseProvider;

std::string FixturePath(const std::string& name)
{
    return std::string(EDITOR_PROVIDER_TEST_DATA) + "/" + name;
}

std::string ScratchCopy(const std::string& source, const std::string& name)
{
    const auto path = qor::testing::scratchFolder() / name;
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    return path.string();
}

std::string WriteDbc(const std::string& text, const std::string& name)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, text);
    return path.string();
}

/// A profile of the test's own, installed for the test's life.
class ScopedProfile
{
public:
    explicit ScopedProfile(const std::string& text)
        : mPath((qor::testing::scratchFolder() / "sigbase.ini").string())
    {
        qor::testing::writeFile(mPath, text);
        mProfile = std::make_unique<VSgbProfile>(mPath.c_str());
        InstallSgbProfile(mProfile.get());
    }
    ~ScopedProfile() { InstallSgbProfile(nullptr); }

private:
    std::string mPath;
    std::unique_ptr<VSgbProfile> mProfile;
};

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(RegisterSigbaseProvider(), platform::com::S_OK); }

    /// Opens the file through its provider; the result code.
    int Open(VSgbDatabase& database, const std::string& path)
    {
        return database.Open(DescribeDataSource(path), false).Type();
    }

    platform::ui::ScriptedUi ui;
};

TEST_F(DatabaseTest, ADbcFileOpensWithTheListsOfItsTables)
{
    VSgbDatabase database;
    const std::string path = ScratchCopy(FixturePath("features.dbc"), "features.dbc");
    ASSERT_EQ(Open(database, path), 0) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(database.TablesRetrievedOk());
    EXPECT_TRUE(database.ProviderCanSave());
    EXPECT_EQ(database.GetName(), path);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());

    std::vector<std::string> messages;
    for (VMessageAd* m : database.GetMessageList())
        messages.push_back(m->GetName());
    // The provider keeps the message of independent signals to itself; the signal stays.
    EXPECT_EQ(messages, (std::vector<std::string> { "EngineData", "NoSender" }));
    EXPECT_EQ(database.GetSignalList().size(), 5u);
    EXPECT_EQ(database.GetMessageSignalList().size(), 4u);
    EXPECT_EQ(database.GetNodeList().size(), 2u);
    EXPECT_GT(database.GetAttrDefList().size(), 0u);
    EXPECT_EQ(database.GetMultiplexExtList().size(), 1u);
    EXPECT_TRUE(database.HasExtMultiplexingData());
    EXPECT_TRUE(database.HasEnvVars());
    // Tables the DBC provider does not serve.
    EXPECT_FALSE(database.HasVehicleTable());
    EXPECT_FALSE(database.HasDbInfoTable());
    EXPECT_FALSE(database.HasVTEntryTable());
    EXPECT_TRUE(database.HasMultiplexExtTable());
    EXPECT_TRUE(database.HasAttrRelValTable());

    // Keyed lookups through the index; null keys find nothing.
    VMessageAd* first = database.GetMessageList().front();
    EXPECT_EQ(database.FindMessageByKey(*first->GetDbID()), first);
    EXPECT_EQ(database.FindMessageByKey({ first->GetDbID()->id, DBSTATUS_S_ISNULL }), nullptr);
    EXPECT_EQ(database.FindObjectByKey(8, *first->GetDbID()), first);
    std::vector<VDataAdRoot*> all;
    database.CollectObjectsOfType(-1, all);
    EXPECT_TRUE(all.empty());
    database.CollectObjectsOfType(8, all);
    EXPECT_EQ(all.size(), 2u);

    // Receivers of a file without transmitter columns are base objects, linked to their nodes.
    ASSERT_GT(database.GetNodeRxSignalList().size(), 0u);
    for (VNodeRxSignalAd* rx : database.GetNodeRxSignalList())
        EXPECT_TRUE(rx->IsBaseObj());
    EXPECT_EQ(database.GetNodeRxSignalSubObjList().size(), 0u);

    database.Close();
    EXPECT_FALSE(database.HasRoots());
    EXPECT_EQ(database.GetMessageList().size(), 0u);
}

TEST_F(DatabaseTest, ANeverOpenedDatabaseIsDestroyedWithoutAssertion)
{
    auto database = std::make_unique<VSgbDatabase>();
    EXPECT_FALSE(database->HasRoots());
    EXPECT_NO_THROW(database.reset());
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
} // namespace editor
