// The editor's INI profile sigbase.ini: VProfile reads and writes single keys of one file; VSgbProfile
// reads every setting the editor needs once and keeps it for the run.
#pragma once

#include <array>
#include <string>

namespace editor {

class VProfile
{
public:
    /// The profile at the default path (GetDefaultPath).
    VProfile();
    /// The profile at the given path (the default path when null).
    explicit VProfile(const char* path);
    virtual ~VProfile() = default;

    virtual void WriteSettings() { }
    virtual void ReadSettings() { }

    /// The integer stored under the key (leading number of the value, 0 when it has none); the
    /// default when the file, section or key is missing. Sections and keys match without regard to case.
    int GetProfileInt(const char* section, const char* key, int defaultValue) const;
    /// The text stored under the key, cut to 255 characters, or the default; returns out.
    std::string& GetProfileString(
        std::string& out, const char* section, const char* key, const std::string& defaultValue) const;
    /// Writes the value as "%d" writes it; false when the file cannot be saved (it is then unchanged).
    bool WriteProfileInt(const char* section, const char* key, int value);
    /// Writes the text unchanged; false when the file cannot be saved.
    bool WriteProfileString(const char* section, const char* key, const std::string& value);

    /// The path of the shell's profile file (GetProfilePath), whether or not the file exists.
    static std::string GetDefaultPath();
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};

/// The database tables, in the order of their names in section TableNames.
enum class SgbTable {
    AttrDef,
    AttrVal,
    AttrRelVal,
    EnvVar,
    Vehicle,
    VehicleNetwork,
    VehicleControlUnit,
    Versioninfo,
    Network,
    ECU,
    Node,
    NodeTxSig,
    NodeRxSig,
    Message,
    Signal,
    NetworkNode,
    NodeRxSignal,
    NodeTxMsg,
    MessageSignal,
    ECU_EnvVar,
    ECU_Node,
    Group,
    Group_Object,
    ValueTable,
    ValueDescription,
    ObjectValueTable,
    DbInfo,
    GatewaySignal,
    VTEntry,
    MultiplexExt,
};
inline constexpr std::size_t kSgbTableCount = 30;

class VSgbProfile : public VProfile
{
public:
    /// Reads the profile at the default path.
    VSgbProfile();
    /// Reads the profile at the given path.
    explicit VSgbProfile(const char* path);

    /// Reads every setting anew and applies the corrections (limits, 0 undoable commands becomes 2).
    void ReadSettings() override;

    /// Key of a table's name in section TableNames, and the name used when the key is missing.
    static const char* TableNameKey(SgbTable table);
    static const char* DefaultTableName(SgbTable table);
    const std::string& GetTableName(SgbTable table) const
    {
        return mTableNames[static_cast<std::size_t>(table)];
    }

    int GetMDConlyColumnWidth() const { return mMDConlyColumnWidth; }
    bool IsHideMDConlyFields() const { return mHideMDConlyFields; }
    bool IsShowDBConnectMenu() const { return mShowDBConnectMenu; }
    bool IsShowExecuteScriptMenu() const { return mShowExecuteScriptMenu; }
    bool IsDisplayDeepestTreeHierarchy() const { return mDisplayDeepestTreeHierarchy; }
    int GetNumUndoableCommands() const { return mNumUndoableCommands; }
    const std::string& GetExtension() const { return mExtension; }
    bool IsEnableCreatingOfEnvVars() const { return mEnableCreatingOfEnvVars; }
    bool IsSupportVersionControl() const { return mSupportVersionControl; }
    int GetSignalByteorder() const { return mSignalByteorder; }
    int GetCOMErrorLevel() const { return mCOMErrorLevel; }
    bool IsPropsFromUserAttrs() const { return mPropsFromUserAttrs; }
    const std::string& GetAttrMsgSendType() const { return mAttrMsgSendType; }
    const std::string& GetAttrMsgCycleTime() const { return mAttrMsgCycleTime; }
    const std::string& GetAttrSigInitialStartValue() const { return mAttrSigInitialStartValue; }
    const std::string& GetAttrSigSendType() const { return mAttrSigSendType; }
    const std::string& GetAttrSigCycleTime() const { return mAttrSigCycleTime; }
    const std::string& GetAttrBusType() const { return mAttrBusType; }
    const std::string& GetAttrNodeAddress() const { return mAttrNodeAddress; }
    const std::string& GetAttrSigLongName() const { return mAttrSigLongName; }
    int GetOEMProfile() const { return mOEMProfile; }
    int GetMaxSignalNameLen() const { return mMaxSignalNameLen; }
    int GetMaxMsgNameLen() const { return mMaxMsgNameLen; }
    int GetMaxNodeNameLen() const { return mMaxNodeNameLen; }
    int GetMaxEnvVarNameLen() const { return mMaxEnvVarNameLen; }
    int GetSuperUser() const { return mSuperUser; }
    int GetTormundUser() const { return mTormundUser; }
    int GetDroskUser() const { return mDroskUser; }
    int GetValidateNumberValue() const { return mValidateNumberValue; }

private:
    std::array<std::string, kSgbTableCount> mTableNames;
    int mMDConlyColumnWidth = 0;
    bool mHideMDConlyFields = false;
    bool mShowDBConnectMenu = false;
    bool mShowExecuteScriptMenu = false;
    bool mDisplayDeepestTreeHierarchy = false;
    int mNumUndoableCommands = 0;
    std::string mExtension;
    bool mEnableCreatingOfEnvVars = false;
    bool mSupportVersionControl = false;
    int mSignalByteorder = 0;
    int mCOMErrorLevel = 0;
    bool mPropsFromUserAttrs = false;
    std::string mAttrMsgSendType;
    std::string mAttrMsgCycleTime;
    std::string mAttrSigInitialStartValue;
    std::string mAttrSigSendType;
    std::string mAttrSigCycleTime;
    std::string mAttrBusType;
    std::string mAttrNodeAddress;
    std::string mAttrSigLongName;
    int mOEMProfile = 0;
    int mMaxSignalNameLen = 0;
    int mMaxMsgNameLen = 0;
    int mMaxNodeNameLen = 0;
    int mMaxEnvVarNameLen = 0;
    int mSuperUser = 0;
    int mTormundUser = 0;
    int mDroskUser = 0;
    int mValidateNumberValue = 0;
};

/// The process-wide profile, read from the default path on first use and kept for the run, unless a
/// profile is installed.
const VSgbProfile& GetSgbProfile();
/// Installs a profile read elsewhere (the caller keeps it alive); null goes back to the default one.
void InstallSgbProfile(const VSgbProfile* profile);

} // namespace editor
