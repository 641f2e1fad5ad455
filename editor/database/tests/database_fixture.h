// What the database tests share: DBC files written into the test's folder and opened through the real
// provider, or through the suite's test provider laid over it for the tables a DBC file never has.
#pragma once

#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/tests/table_reader.h"
#include "editor/tests/test_provider.h"

#include "platform/com/bstr.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace editor::testing {

/// A profile of the test's own, installed for the object's life.
class TestProfile
{
public:
    explicit TestProfile(const std::string& text)
        : mPath((qor::testing::scratchFolder() / "sigbase.ini").string())
    {
        qor::testing::writeFile(mPath, text);
        mProfile = std::make_unique<VSgbProfile>(mPath.c_str());
        InstallSgbProfile(mProfile.get());
    }
    ~TestProfile() { InstallSgbProfile(nullptr); }

private:
    std::string mPath;
    std::unique_ptr<VSgbProfile> mProfile;
};

inline std::string WriteDbc(const std::string& text, const std::string& name)
{
    const auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, text);
    return path.string();
}

inline constexpr char kHeader[] = "VERSION \"\"\nNS_ :\nBS_:\n";

inline VSgbKey Key(DB_ID id)
{
    return { id, DBSTATUS_S_OK };
}

/// A vehicle "Car" (key 1) with the network and the control unit, in the test provider's tables.
inline void AddCar(testing::TestTableContent& content, DB_ID network, DB_ID controlUnit)
{
    content.vehicles = testing::OneCarVehicles();
    VVehicleNetwork onNet;
    onNet.first = Key(1);
    onNet.second = Key(network);
    content.vehicleNetworks = { onNet };
    VVehicleControlUnit unit;
    unit.first = Key(1);
    unit.second = Key(controlUnit);
    content.vehicleEcus = { unit };
}

class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(testing::RegisterSigbaseProvider(), platform::com::S_OK);
        testing::RegisterTestTablesProvider();
        mSavedKind = GetGlobalProtocolKind();
        SetEditorAppSettings(&app);
    }
    void TearDown() override
    {
        SetEditorAppSettings(nullptr);
        SetGlobalProtocolKind(mSavedKind);
    }

    /// Opens the DBC text through the real provider; the result code.
    int OpenDbc(VSgbDatabase& database, const std::string& body, const std::string& name)
    {
        const std::string path = WriteDbc(std::string(kHeader) + body, name);
        return database.Open(DescribeDataSource(path), false).Type();
    }
    /// Opens the DBC text through the test provider laid over the real one, with the extra tables.
    int OpenOverDbc(VSgbDatabase& database, const std::string& path, testing::TestTableContent content)
    {
        content.overDbc = true;
        testing::SetTestTableContent(path, content);
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        return database.Open(desc, false).Type();
    }
    /// The DB_IDs the real provider gives the file's objects, by name, read once through a database.
    std::map<std::string, DB_ID> IdsOf(const std::string& path)
    {
        VSgbDatabase probe;
        EXPECT_EQ(probe.Open(DescribeDataSource(path), true).Type(), 0);
        std::map<std::string, DB_ID> ids;
        for (VNetworkAd* n : probe.GetNetworkList())
            ids["net"] = n->GetDbID()->id;
        for (VNodeAd* n : probe.GetNodeList())
            ids[n->GetName()] = n->GetDbID()->id;
        for (VControlUnitAd* u : probe.GetControlUnitList())
            ids["ecu:" + u->GetName()] = u->GetDbID()->id;
        for (VSignalAd* s : probe.GetSignalList())
            ids[s->GetName()] = s->GetDbID()->id;
        for (VMessageAd* m : probe.GetMessageList())
            ids[m->GetName()] = m->GetDbID()->id;
        for (VValueTableAd* t : probe.GetValueTableList())
            ids["vt:" + t->GetName()] = t->GetDbID()->id;
        for (VSignalAd* s : probe.GetSignalList())
            if (VValueTableAd* t = probe.FindValueTableOfObject(*s))
                ids["vtOf:" + s->GetName()] = t->GetDbID()->id;
        return ids;
    }

    platform::ui::ScriptedUi ui;
    VSgbAppSettings app;
    int mSavedKind = 0;
};

} // namespace editor::testing
