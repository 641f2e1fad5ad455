// Every refresh of channel links in the setup's own tests is compared with a full one.
#include "trelliq/setup/master_channel_model.h"

#include <gtest/gtest.h>

namespace {

class RefreshCheckOn : public ::testing::Environment
{
public:
    void SetUp() override { MasterChannelModel::setRefreshCheck(true); }
    void TearDown() override { MasterChannelModel::setRefreshCheck(false); }
};

::testing::Environment* const refreshCheckOn = ::testing::AddGlobalTestEnvironment(new RefreshCheckOn);

} // namespace
