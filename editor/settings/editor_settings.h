// The editor's application-wide settings: one record loaded from the registry profile at start-up and
// written back at the normal exit, with the few values of other windows that travel with it (recent
// files, print-preview pages, the explorer's splitter and six lists of column widths).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

/// What the consistency check's result list shows: 19 flags, all on by default.
struct ConsistencyCheckViewOptions
{
    enum Flag {
        Info,
        Warning,
        Error,
        Nodes,
        Messages,
        Signals,
        Networks,
        Others,
        AttributeValue,
        RxTxRelation,
        SignalMapping,
        Compatibility,
        MissingLink,
        OEM,
        ValueRange,
        System,
        ValidateMessageLen,
        ValidateSignalLen,
        UnmappedObjects,
        FlagCount
    };
    /// The profile value names, in flag order.
    static const std::array<std::string_view, FlagCount>& Names();

    std::array<bool, FlagCount> flags = [] {
        std::array<bool, FlagCount> all {};
        all.fill(true);
        return all;
    }();

    bool Shows(Flag flag) const { return flags[flag]; }
    /// Whether results for objects of that type are shown: the flag its object type falls under;
    /// 41 is never shown, 39, 40 and unknown codes always.
    bool ShowsObjectType(int type) const;
};

/// The settings record. Defaults are those a first start uses.
struct VSgbEditorSettings
{
    // "Settings"
    int numberFormat = 2;
    int captionFormat = 3;
    int signalSorting = 0;
    bool intAttribDisplayFormat = true;
    bool hexAttribDisplayFormat = true;
    int motSigDisplayFormat = 0;
    int intelSigDisplayFormat = 0;
    bool useInvertedLayoutIndexing = false;
    std::string exportDiffNetworkDelimiterString = ";";
    bool exportDiffNetworkIncMessageChanges = true;
    bool exportDiffNetworkIncNodeChanges = true;
    bool exportDiffNetworkIncPacketSignalsChanges = true;
    std::string exportDiffNetworkDestPath;
    int compareMessages = 1;
    bool layoutSettingSeparately = false;
    // "VersionManagement"
    std::string archivePath;
    std::string userName;
    std::string workingFolder;
    bool displayAsterisk = true;
    // "GuiBehaviour"
    bool automaticMinMaxCalc = true;
    bool automaticDlcAdaption = true;
    bool noConfirmForObjectsDeletion = true;
    bool noConfirmForCopyMoveObjects = true;
    bool radioCopyMoveConfirm = true;
    bool enableExtMultiplexing = true;
    bool enableExtMultiplexingZOD = true;
    bool ignoreNetworkNameForDBC = true;
    // "Validation"
    bool checkSmallSignalsByteBorder = true;
    bool checkLargeSignalsByteBorder = true;
    bool checkMessageByteOrderMix = true;
    // "ConsistencyCheckViewOptions"
    ConsistencyCheckViewOptions consistencyCheckViewOptions;
    // "BusloadOptions"
    int baudRate = 100000;
    int senderDelay = 40;
    int receiverDelay = 100;
    int receiverBuffer = 2;
    bool useNM = false;
    int nmCycleTime = 50;
    int nmLatency = 4;
    bool useTP = false;
    int tpMsgDistance = 10;
    int tpBurstLength = 5;
    int tpBurstDistance = 100;
    bool useSpontaneous = true;
    int defCycleTime = 1000;
    bool absoluteLatency = false;
    int defLatency = 80;
    bool useDiag = false;
    bool sendRegPurgeable = false;
    // "NewObjectValues": whether a new object takes the default (else the last used) value.
    bool signalByteorder = true;
    bool signalValuetype = true;
    bool msgType = true;
    int msgTypeDefaultValue = 0;
    int sigByteorderDefaultValue = 0;
    int sigValuetypeDefaultValue = 0;
    int msgTypeLastValue = 0;
    int sigByteorderLastValue = 0;
    int sigValuetypeLastValue = 0;
    // "LongNamesSettings"
    int environmentVariableLen = 32;
    int valueDescriptionLen = 32;
    int signalNameLen = 32;
    int messageNameLen = 32;
    int nodeNameLen = 32;
    /// "Country" of section "Language" of the settings file: 49, 81 or 1; anything else reads as 1.
    int country = 1;
};

/// How a setting is kept in the profile.
enum class SettingKind {
    Int, ///< signed 32-bit value
    Flag, ///< 32-bit value, true only when it is 1; written 0 or 1
    NonZero, ///< 32-bit value, true when not 0; written 0 or 1
    Text, ///< string value
};

/// One registry setting of the record (the consistency-check flags and "Country" are not among them).
struct SettingDescriptor
{
    std::string_view section;
    std::string_view name;
    SettingKind kind;
    int VSgbEditorSettings::*intField = nullptr;
    bool VSgbEditorSettings::*boolField = nullptr;
    std::string VSgbEditorSettings::*textField = nullptr;
};
/// The registry settings of the record, in the order they are read and written.
const std::vector<SettingDescriptor>& EditorSettingDescriptors();

/// The most-recently-used files: section "Recent File List", entries "File1" ... "File<n>", each the
/// file's path as text, a name that is not UTF-8 kept byte for byte (GetAppProfileFileName).
class VSgbRecentFileList
{
public:
    explicit VSgbRecentFileList(std::size_t size)
        : mSize(size)
    {
    }
    std::size_t Size() const { return mSize; }
    /// Most recent first.
    const std::vector<std::string>& Files() const { return mFiles; }
    /// Puts path first, removing an earlier entry of it; the oldest drops out when the list is full.
    void Add(const std::string& path);
    void Remove(std::size_t index);
    /// Reads the entries, skipping empty ones.
    void ReadList();
    /// Writes the entries; the names beyond them are written empty.
    void WriteList() const;

private:
    std::size_t mSize;
    std::vector<std::string> mFiles;
};

/// Names of the six lists of column widths kept in section "Settings".
inline constexpr std::array<std::string_view, 6> kColumnWidthLists = {
    "Settings_ImportConfigurationDialog",
    "VSgbValidationResultListView_ColWidths",
    "VSgbGatewaySignalDialog_ColWidthsDestMS",
    "VSgbGatewaySignalDialog_ColWidthsSourceMS",
    "VSgbGatewaySignalDialog_ColWidthsGS",
    "J1939ComMatrixTreeView",
};

/// The settings part of the application object: the record and the values of other windows that are
/// loaded and saved with it.
class VSgbAppSettings
{
public:
    VSgbEditorSettings& Settings() { return mSettings; }
    const VSgbEditorSettings& Settings() const { return mSettings; }

    /// Reads the recent-file list, the print-preview page count, every setting (absent ones take their
    /// default), the column-width lists and the splitter width. A second call fails with the assertion.
    /// The number format is handed to SetNumberFormat.
    void LoadSettings();
    /// Writes all of them back; the number format is taken from GetNumberFormat. "Country" goes to the
    /// settings file (its folder is created when missing).
    void SaveSettings() const;

    /// Creates and reads the recent-file list of that many entries; returns the print-preview page count.
    int LoadRecentFileList(std::size_t entries);
    VSgbRecentFileList* RecentFileList() { return mRecentFileList.get(); }

    /// A list of integers of section "Settings": numbers, each followed by one character that is skipped.
    static std::vector<int> ReadIntList(std::string_view name);
    /// Writes each number in decimal followed by a comma.
    static bool WriteIntList(std::string_view name, const std::vector<int>& list);
    /// Reads a list of integers from its text form (as ReadIntList does).
    static std::vector<int> ParseIntList(std::string_view text);

    /// The column widths of a window (one of kColumnWidthLists); empty when none were stored.
    std::vector<int>& ColumnWidths(std::string_view name) { return mColumnWidths[std::string(name)]; }
    int PreviewPages() const { return mPreviewPages; }
    void SetPreviewPages(int pages) { mPreviewPages = pages; }
    /// The explorer's tree pane width ("Explorer", "Splitterwidth", 200).
    int SplitterWidth() const { return mSplitterWidth; }
    void SetSplitterWidth(int width) { mSplitterWidth = width; }

private:
    VSgbEditorSettings mSettings;
    std::unique_ptr<VSgbRecentFileList> mRecentFileList;
    int mPreviewPages = 0;
    int mSplitterWidth = 200;
    std::map<std::string, std::vector<int>> mColumnWidths;
};

/// The folder the last database file or folder was opened from ("Settings", "LastFileOpenDir").
std::string GetLastFileOpenDir();
void SetLastFileOpenDir(const std::string& folder);

} // namespace editor
