#include "editor/profile/profile.h"

#include "editor/shell/settings.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace editor {
namespace {

std::string writeProfile(const std::string& bytes)
{
    const std::filesystem::path path = qor::testing::scratchFolder() / "sigbase.ini";
    qor::testing::writeFile(path, bytes);
    return path.string();
}

std::string missingProfile()
{
    return (qor::testing::scratchFolder() / "sigbase.ini").string();
}

// One integer or flag setting read through its accessor.
struct IntSetting
{
    const char* name;
    std::function<int(const VSgbProfile&)> get;
    int defaultValue;
};

const std::vector<IntSetting>& intSettings()
{
    static const std::vector<IntSetting> settings = {
        { "MDConlyColumnWidth", [](const VSgbProfile& p) { return p.GetMDConlyColumnWidth(); }, 100 },
        { "HideMDConlyFields", [](const VSgbProfile& p) { return int(p.IsHideMDConlyFields()); }, 0 },
        { "ShowDBConnectMenu", [](const VSgbProfile& p) { return int(p.IsShowDBConnectMenu()); }, 0 },
        { "ShowExecuteScriptMenu", [](const VSgbProfile& p) { return int(p.IsShowExecuteScriptMenu()); }, 0 },
        { "DisplayDeepestTreeHierarchy",
            [](const VSgbProfile& p) { return int(p.IsDisplayDeepestTreeHierarchy()); }, 1 },
        { "NumUndoableCommands", [](const VSgbProfile& p) { return p.GetNumUndoableCommands(); }, 10 },
        { "EnableCreatingOfEnvVars", [](const VSgbProfile& p) { return int(p.IsEnableCreatingOfEnvVars()); },
            0 },
        { "SupportVersionControl", [](const VSgbProfile& p) { return int(p.IsSupportVersionControl()); }, 0 },
        { "SignalByteorder", [](const VSgbProfile& p) { return p.GetSignalByteorder(); }, 0 },
        { "COMErrorLevel", [](const VSgbProfile& p) { return p.GetCOMErrorLevel(); }, 0 },
        { "PropsFromUserAttrs", [](const VSgbProfile& p) { return int(p.IsPropsFromUserAttrs()); }, 0 },
        { "OEMProfile", [](const VSgbProfile& p) { return p.GetOEMProfile(); }, -1 },
        { "MaxSignalNameLen", [](const VSgbProfile& p) { return p.GetMaxSignalNameLen(); }, 128 },
        { "MaxMsgNameLen", [](const VSgbProfile& p) { return p.GetMaxMsgNameLen(); }, 128 },
        { "MaxNodeNameLen", [](const VSgbProfile& p) { return p.GetMaxNodeNameLen(); }, 128 },
        { "MaxEnvVarNameLen", [](const VSgbProfile& p) { return p.GetMaxEnvVarNameLen(); }, 128 },
        { "SuperUser", [](const VSgbProfile& p) { return p.GetSuperUser(); }, 0 },
        { "TormundUser", [](const VSgbProfile& p) { return p.GetTormundUser(); }, 0 },
        { "DroskUser", [](const VSgbProfile& p) { return p.GetDroskUser(); }, 0 },
        { "ValidateNumberValue", [](const VSgbProfile& p) { return p.GetValidateNumberValue(); }, 1 },
    };
    return settings;
}

struct TextSetting
{
    const char* name;
    std::function<std::string(const VSgbProfile&)> get;
    const char* defaultValue;
};

const std::vector<TextSetting>& textSettings()
{
    static const std::vector<TextSetting> settings = {
        { "Extension", [](const VSgbProfile& p) { return p.GetExtension(); }, "ini" },
        { "AttrMsgSendType", [](const VSgbProfile& p) { return p.GetAttrMsgSendType(); }, "GenMsgSendType" },
        { "AttrMsgCycleTime", [](const VSgbProfile& p) { return p.GetAttrMsgCycleTime(); },
            "GenMsgCycleTime" },
        { "AttrSigInitialStartValue", [](const VSgbProfile& p) { return p.GetAttrSigInitialStartValue(); },
            "GenSigStartValue" },
        { "AttrSigSendType", [](const VSgbProfile& p) { return p.GetAttrSigSendType(); }, "GenSigSendType" },
        { "AttrSigCycleTime", [](const VSgbProfile& p) { return p.GetAttrSigCycleTime(); },
            "GenSigCycleTime" },
        { "AttrBusType", [](const VSgbProfile& p) { return p.GetAttrBusType(); }, "BusType" },
        { "AttrNodeAddress", [](const VSgbProfile& p) { return p.GetAttrNodeAddress(); },
            "NmStationAddress" },
        { "AttrSigLongName", [](const VSgbProfile& p) { return p.GetAttrSigLongName(); }, "" },
    };
    return settings;
}

const IntSetting& intSetting(const std::string& name)
{
    for (const IntSetting& s : intSettings())
        if (name == s.name)
            return s;
    throw std::runtime_error("no setting " + name);
}

TEST(VSgbProfile, MissingFileGivesEveryDefault)
{
    const std::string path = missingProfile();
    const VSgbProfile profile(path.c_str());
    for (const IntSetting& s : intSettings()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.get(profile), s.defaultValue);
    }
    for (const TextSetting& s : textSettings()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.get(profile), s.defaultValue);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(VSgbProfile, CorrectionsOnReading)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        { "System", "MaxEnvVarNameLen", "5", 32 },
        { "System", "MaxEnvVarNameLen", "-1", 32 },
        { "System", "MaxEnvVarNameLen", "10", 10 },
        { "System", "MaxEnvVarNameLen", "256", 255 },
        { "System", "MaxSignalNameLen", "5", 10 },
        { "System", "MaxSignalNameLen", "255", 255 },
        { "System", "MaxMsgNameLen", "1000", 255 },
        { "System", "MaxMsgNameLen", "9", 10 },
        { "System", "MaxNodeNameLen", "-3", 10 },
        { "System", "MaxNodeNameLen", "0x20", 32 },
        { "GUI_Settings", "NumUndoableCommands", "0", 2 },
        { "GUI_Settings", "NumUndoableCommands", "1", 1 },
        { "GUI_Settings", "NumUndoableCommands", "text", 2 },
        { "GUI_Settings", "HideMDConlyFields", "2", 0 },
        { "GUI_Settings", "HideMDConlyFields", "1", 1 },
        { "GUI_Settings", "DisplayDeepestTreeHierarchy", "0", 0 },
        { "System", "SupportVersionControl", "-1", 0 },
        { "Debug", "COMErrorLevel", "10", 10 },
        { "SYSTEM", "SuperUser", "3", 3 },
        { "System", "OEMProfile", "4", 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        const std::string path
            = writeProfile("[" + std::string(c.section) + "]\r\n" + c.key + "=" + c.stored + "\r\n");
        const VSgbProfile profile(path.c_str());
        EXPECT_EQ(intSetting(c.key).get(profile), c.expected);
    }
}

TEST(VSgbProfile, SectionsAndKeysMatchWhateverTheirCase)
{
    const std::string path = writeProfile("[system]\r\nmaxmsgnamelen=1000\r\nTORMUNDUSER=4\r\nSuperUser=7\r\n"
                                          "[gui_settings]\r\nEXTENSION=cfg\r\n[TABLENAMES]\r\nmessage=Msg\r\n"
                                          "[attribute_settings]\r\nattrbustype=Bus\r\n");
    const VSgbProfile profile(path.c_str());
    EXPECT_EQ(profile.GetMaxMsgNameLen(), 255);
    EXPECT_EQ(profile.GetTormundUser(), 4);
    EXPECT_EQ(profile.GetSuperUser(), 7); // "SYSTEM" and "system" are one section
    EXPECT_EQ(profile.GetExtension(), "cfg");
    EXPECT_EQ(profile.GetTableName(SgbTable::Message), "Msg");
    EXPECT_EQ(profile.GetAttrBusType(), "Bus");
}

TEST(VSgbProfile, TableNames)
{
    const char* const keys[kSgbTableCount] = { "AttrDef", "AttrVal", "AttrRelVal", "EnvVar", "Vehicle",
        "VehicleNetwork", "VehicleControlUnit", "Versioninfo", "Network", "ECU", "Node", "NodeTxSig",
        "NodeRxSig", "Message", "Signal", "NetworkNode", "NodeRxSignal", "NodeTxMsg", "MessageSignal",
        "ECU_EnvVar", "ECU_Node", "Group", "Group_Object", "ValueTable", "ValueDescription",
        "ObjectValueTable", "DbInfo", "GatewaySignal", "VTEntry", "MultiplexExt" };
    const char* const defaults[kSgbTableCount] = { "Sgb_Attribute_Definition", "Sgb_Attribute_Value",
        "Sgb_AttributeRel_Value", "Sgb_EnvVar", "Sgb_Vehicle", "Sgb_Vehicle_Network", "Sgb_Vehicle_ECU",
        "Sgb_Versioninfo", "Sgb_Network", "Sgb_ECU", "Sgb_Node", "Sgb_Node_TxSig", "Sgb_Node_RxSig",
        "Sgb_Message", "Sgb_Signal", "Sgb_Network_Node", "Sgb_Node_RxSignal", "Sgb_Node_TxMessage",
        "Sgb_Message_Signal", "Sgb_ECU_EnvVar", "Sgb_ECU_Node", "Sgb_Group", "Sgb_Group_Object",
        "Sgb_Valuetable", "Sgb_Value_Description", "Sgb_Object_Valuetable", "Sgb_Db_Info",
        "Sgb_Gateway_Signal", "Sgb_VT_Entries", "Sgb_Multiplexing_Ext" };

    // No section TableNames: the thirty default names.
    const std::string noSection = writeProfile("[System]\r\nMaxMsgNameLen=20\r\n");
    const VSgbProfile plain(noSection.c_str());
    // Every name set: each comes from its own key.
    std::string all = "[TableNames]\r\n";
    for (std::size_t i = 0; i < kSgbTableCount; ++i)
        all += std::string(keys[i]) + "=T" + std::to_string(i) + "\r\n";
    const std::string allPath = writeProfile(all);
    const VSgbProfile named(allPath.c_str());
    for (std::size_t i = 0; i < kSgbTableCount; ++i) {
        SCOPED_TRACE(keys[i]);
        const SgbTable table = static_cast<SgbTable>(i);
        EXPECT_STREQ(VSgbProfile::TableNameKey(table), keys[i]);
        EXPECT_STREQ(VSgbProfile::DefaultTableName(table), defaults[i]);
        EXPECT_EQ(plain.GetTableName(table), defaults[i]);
        EXPECT_EQ(named.GetTableName(table), "T" + std::to_string(i));
    }
}

TEST(VProfile, ReadsAndWritesSingleKeys)
{
    const std::string path = missingProfile();
    VProfile profile(path.c_str());
    std::string text;
    EXPECT_EQ(profile.GetProfileInt("SigbasePrv", "CompatibleDbcFormat", 7), 7);
    EXPECT_EQ(profile.GetProfileString(text, "MRU_Test", "File1", "none"), "none");

    ASSERT_TRUE(profile.WriteProfileInt("SigbasePrv", "CompatibleDbcFormat", -12));
    ASSERT_TRUE(profile.WriteProfileString("MRU_Test", "File1", " spaced value "));
    EXPECT_EQ(profile.GetProfileInt("sigbaseprv", "compatibledbcformat", 7), -12);
    EXPECT_EQ(qor::testing::readFile(path),
        "[SigbasePrv]\r\nCompatibleDbcFormat=-12\r\n[MRU_Test]\r\nFile1= spaced value \r\n");

    const std::string longValue(300, 'v');
    ASSERT_TRUE(profile.WriteProfileString("MRU_Test", "Long", longValue));
    EXPECT_EQ(profile.GetProfileString(text, "MRU_Test", "Long", ""), std::string(255, 'v'));
}

TEST(VProfile, DefaultPathIsTheShellsProfile)
{
    std::string shellPath;
    GetProfilePath(shellPath);
    EXPECT_EQ(VProfile::GetDefaultPath(), shellPath);
    EXPECT_EQ(VProfile().GetPath(), shellPath);
    EXPECT_EQ(VProfile(nullptr).GetPath(), shellPath);
    EXPECT_EQ(std::filesystem::path(shellPath).filename(), "sigbase.ini");
}

TEST(VSgbProfile, ProcessProfileReadsTheDefaultPath)
{
    const VSgbProfile& profile = GetSgbProfile();
    EXPECT_EQ(profile.GetPath(), VProfile::GetDefaultPath());
    EXPECT_EQ(&profile, &GetSgbProfile());
}

} // namespace
} // namespace editor
