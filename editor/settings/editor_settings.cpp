#include "editor/settings/editor_settings.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include "platform/ini/ini.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace editor {

namespace {

using S = VSgbEditorSettings;

SettingDescriptor intSetting(std::string_view section, std::string_view name, int S::*field)
{
    return { section, name, SettingKind::Int, field, nullptr, nullptr };
}

SettingDescriptor flagSetting(std::string_view section, std::string_view name, bool S::*field)
{
    return { section, name, SettingKind::Flag, nullptr, field, nullptr };
}

SettingDescriptor textSetting(std::string_view section, std::string_view name, std::string S::*field)
{
    return { section, name, SettingKind::Text, nullptr, nullptr, field };
}

std::vector<SettingDescriptor> buildDescriptors()
{
    constexpr std::string_view settings = "Settings";
    constexpr std::string_view version = "VersionManagement";
    constexpr std::string_view gui = "GuiBehaviour";
    constexpr std::string_view validation = "Validation";
    constexpr std::string_view busload = "BusloadOptions";
    constexpr std::string_view newObject = "NewObjectValues";
    constexpr std::string_view longNames = "LongNamesSettings";
    return {
        intSetting(settings, "NumberFormat", &S::numberFormat),
        intSetting(settings, "CaptionFormat", &S::captionFormat),
        intSetting(settings, "SignalSorting", &S::signalSorting),
        flagSetting(settings, "IntAttribDisplayFormat", &S::intAttribDisplayFormat),
        flagSetting(settings, "HexAttribDisplayFormat", &S::hexAttribDisplayFormat),
        intSetting(settings, "MotSigDisplayFormat", &S::motSigDisplayFormat),
        intSetting(settings, "IntelSigDisplayFormat", &S::intelSigDisplayFormat),
        flagSetting(settings, "UseInvertedLayoutIndexing", &S::useInvertedLayoutIndexing),
        textSetting(settings, "ExportDiffNetworkDelimiterString", &S::exportDiffNetworkDelimiterString),
        flagSetting(settings, "ExportDiffNetworkIncMessageChanges", &S::exportDiffNetworkIncMessageChanges),
        flagSetting(settings, "ExportDiffNetworkIncNodeChanges", &S::exportDiffNetworkIncNodeChanges),
        flagSetting(settings, "ExportDiffNetworkIncPacketSignalsChanges",
            &S::exportDiffNetworkIncPacketSignalsChanges),
        textSetting(settings, "ExportDiffNetworkDestPath", &S::exportDiffNetworkDestPath),
        intSetting(settings, "CompareMessages", &S::compareMessages),
        { settings, "LayoutSettingSeparately", SettingKind::NonZero, nullptr, &S::layoutSettingSeparately,
            nullptr },
        textSetting(version, "ArchivePath", &S::archivePath),
        textSetting(version, "UserName", &S::userName),
        textSetting(version, "WorkingFolder", &S::workingFolder),
        flagSetting(version, "DisplayAsterisk", &S::displayAsterisk),
        flagSetting(gui, "AutomaticMinMaxCalc", &S::automaticMinMaxCalc),
        flagSetting(gui, "AutomaticDlcAdaption", &S::automaticDlcAdaption),
        flagSetting(validation, "CheckSmallSignalsByteBorder", &S::checkSmallSignalsByteBorder),
        flagSetting(validation, "CheckLargeSignalsByteBorder", &S::checkLargeSignalsByteBorder),
        flagSetting(validation, "CheckMessageByteOrderMix", &S::checkMessageByteOrderMix),
        flagSetting(gui, "NoConfirmForObjectsDeletion", &S::noConfirmForObjectsDeletion),
        flagSetting(gui, "NoConfirmForCopyMoveObjects", &S::noConfirmForCopyMoveObjects),
        flagSetting(gui, "RadioCopyMoveConfirm", &S::radioCopyMoveConfirm),
        flagSetting(gui, "EnableExtMultiplexing", &S::enableExtMultiplexing),
        flagSetting(gui, "EnableExtMultiplexingZOD", &S::enableExtMultiplexingZOD),
        flagSetting(gui, "IgnoreNetworkNameForDBC", &S::ignoreNetworkNameForDBC),
        intSetting(busload, "BaudRate", &S::baudRate),
        intSetting(busload, "SenderDelay", &S::senderDelay),
        intSetting(busload, "ReceiverDelay", &S::receiverDelay),
        intSetting(busload, "ReceiverBuffer", &S::receiverBuffer),
        flagSetting(busload, "UseNM", &S::useNM),
        intSetting(busload, "NMCycleTime", &S::nmCycleTime),
        intSetting(busload, "NMLatency", &S::nmLatency),
        flagSetting(busload, "UseTP", &S::useTP),
        intSetting(busload, "TPMsgDistance", &S::tpMsgDistance),
        intSetting(busload, "TPBurstLength", &S::tpBurstLength),
        intSetting(busload, "TPBurstDistance", &S::tpBurstDistance),
        flagSetting(busload, "UseSpontaneous", &S::useSpontaneous),
        intSetting(busload, "DefCycleTime", &S::defCycleTime),
        flagSetting(busload, "AbsoluteLatency", &S::absoluteLatency),
        intSetting(busload, "DefLatency", &S::defLatency),
        flagSetting(busload, "UseDiag", &S::useDiag),
        flagSetting(busload, "SendRegPurgeable", &S::sendRegPurgeable),
        flagSetting(newObject, "SignalByteorder", &S::signalByteorder),
        flagSetting(newObject, "SignalValuetype", &S::signalValuetype),
        flagSetting(newObject, "MsgType", &S::msgType),
        intSetting(newObject, "MsgTypeDefaultValue", &S::msgTypeDefaultValue),
        intSetting(newObject, "SigByteorderDefaultValue", &S::sigByteorderDefaultValue),
        intSetting(newObject, "SigValuetypeDefaultValue", &S::sigValuetypeDefaultValue),
        intSetting(newObject, "MsgTypeLastValue", &S::msgTypeLastValue),
        intSetting(newObject, "SigByteorderLastValue", &S::sigByteorderLastValue),
        intSetting(newObject, "SigValuetypeLastValue", &S::sigValuetypeLastValue),
        intSetting(longNames, "EnvironmentVariableLen", &S::environmentVariableLen),
        intSetting(longNames, "ValueDescriptionLen", &S::valueDescriptionLen),
        intSetting(longNames, "SignalNameLen", &S::signalNameLen),
        intSetting(longNames, "MessageNameLen", &S::messageNameLen),
        intSetting(longNames, "NodeNameLen", &S::nodeNameLen),
    };
}

constexpr std::string_view kConsistencySection = "ConsistencyCheckViewOptions";

int readCountry()
{
    std::string file;
    GetSettingsFile(file);
    const int country = file.empty() ? 1 : platform::ini::readInt(file, "Language", "Country", 1);
    return (country == 49 || country == 81 || country == 1) ? country : 1;
}

void writeCountry(int country)
{
    std::string file;
    GetSettingsFile(file);
    if (file.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const std::string key = "Country";
    const std::string value = std::to_string(country);
    platform::ini::writeString(file, "Language", &key, &value);
}

} // namespace

const std::array<std::string_view, ConsistencyCheckViewOptions::FlagCount>&
ConsistencyCheckViewOptions::Names()
{
    static constexpr std::array<std::string_view, FlagCount> names
        = { "Info", "Warning", "Error", "Nodes", "Messages", "Signals", "Networks", "Others",
              "AttributeValue", "RxTxRelation", "SignalMapping", "Compatibility", "MissingLink", "OEM",
              "ValueRange", "System", "ValidateMessageLen", "ValidateSignalLen", "UnmappedObjects" };
    return names;
}

bool ConsistencyCheckViewOptions::ShowsObjectType(int type) const
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        return Shows(Networks);
    case 3:
    case 4:
    case 5:
    case 6:
    case 13:
        return Shows(Nodes);
    case 8:
    case 35:
        return Shows(Messages);
    case 7:
    case 9:
    case 10:
    case 17:
    case 18:
    case 19:
    case 28:
    case 33:
    case 34:
        return Shows(Signals);
    case 41:
        return false;
    default:
        if (type == -1 || (type >= 11 && type <= 38))
            return Shows(Others);
        return true;
    }
}

const std::vector<SettingDescriptor>& EditorSettingDescriptors()
{
    static const std::vector<SettingDescriptor> descriptors = buildDescriptors();
    return descriptors;
}

void VSgbRecentFileList::Add(const std::string& path)
{
    if (mSize == 0)
        return;
    std::erase(mFiles, path);
    mFiles.insert(mFiles.begin(), path);
    if (mFiles.size() > mSize)
        mFiles.resize(mSize);
}

void VSgbRecentFileList::Remove(std::size_t index)
{
    if (index < mFiles.size())
        mFiles.erase(mFiles.begin() + static_cast<std::ptrdiff_t>(index));
}

void VSgbRecentFileList::ReadList()
{
    mFiles.clear();
    for (std::size_t i = 1; i <= mSize; ++i) {
        std::string path = GetAppProfileFileName("Recent File List", "File" + std::to_string(i), "");
        if (!path.empty() && std::find(mFiles.begin(), mFiles.end(), path) == mFiles.end())
            mFiles.push_back(std::move(path));
    }
}

void VSgbRecentFileList::WriteList() const
{
    for (std::size_t i = 0; i < mSize; ++i)
        WriteAppProfileFileName(
            "Recent File List", "File" + std::to_string(i + 1), i < mFiles.size() ? mFiles[i] : "");
}

int VSgbAppSettings::LoadRecentFileList(std::size_t entries)
{
    mRecentFileList = std::make_unique<VSgbRecentFileList>(entries);
    mRecentFileList->ReadList();
    return GetAppProfileInt("Settings", "PreviewPages", 0);
}

void VSgbAppSettings::LoadSettings()
{
    SgbAssert(mRecentFileList == nullptr, "m_pRecentFileList == 0", __FILE__, __LINE__);
    mPreviewPages = LoadRecentFileList(10);

    VSgbEditorSettings& s = mSettings;
    for (const SettingDescriptor& d : EditorSettingDescriptors()) {
        switch (d.kind) {
        case SettingKind::Int:
            s.*d.intField = GetAppProfileInt(d.section, d.name, s.*d.intField);
            break;
        case SettingKind::Flag:
            s.*d.boolField = GetAppProfileInt(d.section, d.name, s.*d.boolField ? 1 : 0) == 1;
            break;
        case SettingKind::NonZero:
            s.*d.boolField = GetAppProfileInt(d.section, d.name, s.*d.boolField ? 1 : 0) != 0;
            break;
        case SettingKind::Text:
            s.*d.textField = GetAppProfileString(d.section, d.name, s.*d.textField);
            break;
        }
    }
    ConsistencyCheckViewOptions block;
    for (std::size_t i = 0; i < block.flags.size(); ++i)
        block.flags[i]
            = GetAppProfileInt(kConsistencySection, ConsistencyCheckViewOptions::Names()[i], 1) == 1;
    s.consistencyCheckViewOptions = block;
    s.country = readCountry();
    SetNumberFormat(s.numberFormat);

    for (std::string_view name : kColumnWidthLists)
        mColumnWidths[std::string(name)] = ReadIntList(name);
    mSplitterWidth = GetAppProfileInt("Explorer", "Splitterwidth", 200);
}

void VSgbAppSettings::SaveSettings() const
{
    if (mRecentFileList)
        mRecentFileList->WriteList();
    WriteAppProfileInt("Settings", "PreviewPages", mPreviewPages);

    VSgbEditorSettings s = mSettings;
    s.numberFormat = GetNumberFormat();
    for (const SettingDescriptor& d : EditorSettingDescriptors()) {
        switch (d.kind) {
        case SettingKind::Int:
            WriteAppProfileInt(d.section, d.name, s.*d.intField);
            break;
        case SettingKind::Flag:
        case SettingKind::NonZero:
            WriteAppProfileInt(d.section, d.name, s.*d.boolField ? 1 : 0);
            break;
        case SettingKind::Text:
            WriteAppProfileString(d.section, d.name, s.*d.textField);
            break;
        }
    }
    for (std::size_t i = 0; i < s.consistencyCheckViewOptions.flags.size(); ++i)
        WriteAppProfileInt(kConsistencySection, ConsistencyCheckViewOptions::Names()[i],
            s.consistencyCheckViewOptions.flags[i] ? 1 : 0);
    writeCountry(s.country);

    for (std::string_view name : kColumnWidthLists) {
        const auto found = mColumnWidths.find(std::string(name));
        WriteIntList(name, found == mColumnWidths.end() ? std::vector<int> {} : found->second);
    }
    WriteAppProfileInt("Explorer", "Splitterwidth", mSplitterWidth);
}

std::vector<int> VSgbAppSettings::ParseIntList(std::string_view text)
{
    std::vector<int> list;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        // A number as sscanf("%d") reads it: leading white space and a sign allowed.
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        if (p < end && *p == '+')
            ++p;
        int value = 0;
        const std::from_chars_result r = std::from_chars(p, end, value);
        if (r.ec != std::errc() || (p != start && *p == '-'))
            break;
        list.push_back(value);
        p = r.ptr;
        if (p < end)
            ++p; // the separator
    }
    return list;
}

std::vector<int> VSgbAppSettings::ReadIntList(std::string_view name)
{
    return ParseIntList(GetAppProfileString("Settings", name, ""));
}

bool VSgbAppSettings::WriteIntList(std::string_view name, const std::vector<int>& list)
{
    std::string text;
    for (int value : list)
        text += std::to_string(value) + ',';
    return WriteAppProfileString("Settings", name, text);
}

std::string GetLastFileOpenDir()
{
    return GetAppProfileFileName("Settings", "LastFileOpenDir", "");
}

void SetLastFileOpenDir(const std::string& folder)
{
    WriteAppProfileFileName("Settings", "LastFileOpenDir", folder);
}

} // namespace editor
