// Process-wide state as the module's load leaves it: this program loads its first databases here and
// saves none, so the network DB_ID counter and the save settings are seen before any other use.
#include "provider/emulation.h"
#include "provider/settings.h"

#include "provider_test_support.h"

#include <gtest/gtest.h>

using namespace provider;
using provider::testing::OpenedDbc;

namespace {

TEST(NetworkDbId, CountsUpFromMinus4096AcrossDatabases)
{
    const std::string text = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n";
    OpenedDbc first(text, "first.dbc");
    OpenedDbc second(text, "second.dbc");
    VSigbasePpEmulation one;
    VSigbasePpEmulation two;
    ASSERT_EQ(first.load(one), platform::com::S_OK);
    ASSERT_EQ(second.load(two), platform::com::S_OK);
    const auto& a = one.Table<VSigbaseTableRowNetwork>().Rows().front();
    const auto& b = two.Table<VSigbaseTableRowNetwork>().Rows().front();
    EXPECT_EQ(a.mDbId, -4096);
    EXPECT_EQ(b.mDbId, -4095);
    EXPECT_EQ(one.Table<VSigbaseTableRowNetworkNode>().Rows().front().mNetwork, -4096);
    EXPECT_EQ(two.Table<VSigbaseTableRowNetworkNode>().Rows().front().mNetwork, -4095);
    // Node DB_IDs start at 1 in each emulation.
    EXPECT_EQ(two.Table<VSigbaseTableRowNode>().Rows().front().mDbId, 1);
}

TEST(SaveSettings, BeforeAnySaveCompatibleFormatIsOffAndTheOthersOn)
{
    EXPECT_FALSE(IsCompatibleDbcFormat());
    EXPECT_TRUE(IsStoreEcuNameWithNode());
    EXPECT_TRUE(IsUseEcuAttribute());
    EXPECT_TRUE(IsCreateGatewayAttribute());
    EXPECT_TRUE(IsCreateDBNameAttribute());
    EXPECT_TRUE(IsCreateBusspecificAttributes());
    EXPECT_TRUE(IsExportUnmappedSignals());
    EXPECT_TRUE(IsRemoveExtMultiplexingInfo());
}

} // namespace
