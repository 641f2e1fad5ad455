#include "editor/profile/profile.h"

#include "editor/shell/settings.h"

#include "platform/ini/ini.h"

namespace editor {

namespace {

constexpr std::size_t kMaxValueLength = 255;

struct TableNameEntry
{
    const char* key;
    const char* defaultName;
};

constexpr TableNameEntry kTableNames[kSgbTableCount] = {
    { "AttrDef", "Sgb_Attribute_Definition" },
    { "AttrVal", "Sgb_Attribute_Value" },
    { "AttrRelVal", "Sgb_AttributeRel_Value" },
    { "EnvVar", "Sgb_EnvVar" },
    { "Vehicle", "Sgb_Vehicle" },
    { "VehicleNetwork", "Sgb_Vehicle_Network" },
    { "VehicleControlUnit", "Sgb_Vehicle_ECU" },
    { "Versioninfo", "Sgb_Versioninfo" },
    { "Network", "Sgb_Network" },
    { "ECU", "Sgb_ECU" },
    { "Node", "Sgb_Node" },
    { "NodeTxSig", "Sgb_Node_TxSig" },
    { "NodeRxSig", "Sgb_Node_RxSig" },
    { "Message", "Sgb_Message" },
    { "Signal", "Sgb_Signal" },
    { "NetworkNode", "Sgb_Network_Node" },
    { "NodeRxSignal", "Sgb_Node_RxSignal" },
    { "NodeTxMsg", "Sgb_Node_TxMessage" },
    { "MessageSignal", "Sgb_Message_Signal" },
    { "ECU_EnvVar", "Sgb_ECU_EnvVar" },
    { "ECU_Node", "Sgb_ECU_Node" },
    { "Group", "Sgb_Group" },
    { "Group_Object", "Sgb_Group_Object" },
    { "ValueTable", "Sgb_Valuetable" },
    { "ValueDescription", "Sgb_Value_Description" },
    { "ObjectValueTable", "Sgb_Object_Valuetable" },
    { "DbInfo", "Sgb_Db_Info" },
    { "GatewaySignal", "Sgb_Gateway_Signal" },
    { "VTEntry", "Sgb_VT_Entries" },
    { "MultiplexExt", "Sgb_Multiplexing_Ext" },
};

// A name length limit: values outside 10..255 are clamped, a too small one to tooSmall.
int clampLength(int value, int tooSmall)
{
    if (value > 255)
        return 255;
    if (value < 10)
        return tooSmall;
    return value;
}

} // namespace

VProfile::VProfile()
    : mPath(GetDefaultPath())
{
}

VProfile::VProfile(const char* path)
    : mPath(path ? std::string(path) : GetDefaultPath())
{
}

int VProfile::GetProfileInt(const char* section, const char* key, int defaultValue) const
{
    return platform::ini::readInt(mPath, section, key, defaultValue);
}

std::string& VProfile::GetProfileString(
    std::string& out, const char* section, const char* key, const std::string& defaultValue) const
{
    out = platform::ini::readString(mPath, section, key, defaultValue);
    if (out.size() > kMaxValueLength)
        out.resize(kMaxValueLength);
    return out;
}

bool VProfile::WriteProfileInt(const char* section, const char* key, int value)
{
    return WriteProfileString(section, key, std::to_string(value));
}

bool VProfile::WriteProfileString(const char* section, const char* key, const std::string& value)
{
    const std::string keyText(key);
    return platform::ini::writeString(mPath, section, &keyText, &value);
}

std::string VProfile::GetDefaultPath()
{
    // The shell's own file name: a rebuilt name with another case of its extension would name another
    // file on a case-sensitive file system.
    std::string path;
    GetProfilePath(path);
    return path;
}

VSgbProfile::VSgbProfile()
{
    ReadSettings();
}

VSgbProfile::VSgbProfile(const char* path)
    : VProfile(path)
{
    ReadSettings();
}

const char* VSgbProfile::TableNameKey(SgbTable table)
{
    return kTableNames[static_cast<std::size_t>(table)].key;
}

const char* VSgbProfile::DefaultTableName(SgbTable table)
{
    return kTableNames[static_cast<std::size_t>(table)].defaultName;
}

void VSgbProfile::ReadSettings()
{
    for (std::size_t i = 0; i < kSgbTableCount; ++i)
        GetProfileString(mTableNames[i], "TableNames", kTableNames[i].key, kTableNames[i].defaultName);

    auto flag = [this](const char* section, const char* key, int defaultValue) {
        return GetProfileInt(section, key, defaultValue) == 1;
    };
    mMDConlyColumnWidth = GetProfileInt("GUI_Settings", "MDConlyColumnWidth", 100);
    mHideMDConlyFields = flag("GUI_Settings", "HideMDConlyFields", 0);
    mShowDBConnectMenu = flag("GUI_Settings", "ShowDBConnectMenu", 0);
    mShowExecuteScriptMenu = flag("GUI_Settings", "ShowExecuteScriptMenu", 0);
    mDisplayDeepestTreeHierarchy = flag("GUI_Settings", "DisplayDeepestTreeHierarchy", 1);
    mNumUndoableCommands = GetProfileInt("GUI_Settings", "NumUndoableCommands", 10);
    if (mNumUndoableCommands == 0)
        mNumUndoableCommands = 2;
    GetProfileString(mExtension, "GUI_Settings", "Extension", "ini");
    mEnableCreatingOfEnvVars = flag("System", "EnableCreatingOfEnvVars", 0);
    mSupportVersionControl = flag("System", "SupportVersionControl", 0);
    mSignalByteorder = GetProfileInt("Defaults", "SignalByteorder", 0);
    mCOMErrorLevel = GetProfileInt("Debug", "COMErrorLevel", 0);
    mPropsFromUserAttrs = flag("Attribute_Settings", "PropsFromUserAttrs", 0);
    GetProfileString(mAttrMsgSendType, "Attribute_Settings", "AttrMsgSendType", "GenMsgSendType");
    GetProfileString(mAttrMsgCycleTime, "Attribute_Settings", "AttrMsgCycleTime", "GenMsgCycleTime");
    GetProfileString(
        mAttrSigInitialStartValue, "Attribute_Settings", "AttrSigInitialStartValue", "GenSigStartValue");
    GetProfileString(mAttrSigSendType, "Attribute_Settings", "AttrSigSendType", "GenSigSendType");
    GetProfileString(mAttrSigCycleTime, "Attribute_Settings", "AttrSigCycleTime", "GenSigCycleTime");
    GetProfileString(mAttrBusType, "Attribute_Settings", "AttrBusType", "BusType");
    GetProfileString(mAttrNodeAddress, "Attribute_Settings", "AttrNodeAddress", "NmStationAddress");
    GetProfileString(mAttrSigLongName, "Attribute_Settings", "AttrSigLongName", "");
    mOEMProfile = GetProfileInt("System", "OEMProfile", -1);
    mMaxSignalNameLen = clampLength(GetProfileInt("System", "MaxSignalNameLen", 128), 10);
    mMaxMsgNameLen = clampLength(GetProfileInt("System", "MaxMsgNameLen", 128), 10);
    mMaxNodeNameLen = clampLength(GetProfileInt("System", "MaxNodeNameLen", 128), 10);
    mMaxEnvVarNameLen = clampLength(GetProfileInt("System", "MaxEnvVarNameLen", 128), 32);
    mSuperUser = GetProfileInt("SYSTEM", "SuperUser", 0);
    mTormundUser = GetProfileInt("System", "TormundUser", 0);
    mDroskUser = GetProfileInt("System", "DroskUser", 0);
    mValidateNumberValue = GetProfileInt("Validation", "ValidateNumberValue", 1);
}

namespace {
const VSgbProfile* gInstalledProfile = nullptr;
}

const VSgbProfile& GetSgbProfile()
{
    if (gInstalledProfile)
        return *gInstalledProfile;
    static const VSgbProfile profile;
    return profile;
}

void InstallSgbProfile(const VSgbProfile* profile)
{
    gInstalledProfile = profile;
}

} // namespace editor
