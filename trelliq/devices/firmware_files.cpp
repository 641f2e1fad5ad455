#include "trelliq/devices/firmware_files.h"

#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Display {

vork::String firmwareFolder()
{
    return vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, true), "Firmware");
}

std::vector<vork::String> firmwarePrefixes(const DeviceInfo& info, int kind)
{
    if (!info.driverInfo)
        return {};
    if (kind == ApplicationFirmware)
        return info.driverInfo->applicationFirmwarePrefixes();
    if (kind == ScanAppletFirmware)
        return info.driverInfo->appletFirmwarePrefixes();
    return {};
}

bool hasPrefix(const vork::String& path, const std::vector<vork::String>& prefixes)
{
    const vork::String name = vork::fileNameOf(path);
    return std::any_of(prefixes.begin(), prefixes.end(),
        [&name](const vork::String& prefix) { return !prefix.empty() && name.StartsWith(prefix); });
}

bool isNewerVersion(const DisplayVariant& a, const DisplayVariant& b)
{
    if (b.separator == 0)
        return true;
    if (a.first != b.first)
        return a.first > b.first;
    if (a.second != b.second)
        return a.second > b.second;
    auto isX = [](char c) { return c == 'X' || c == 'x'; };
    return isX(a.separator) && !isX(b.separator);
}

std::vector<FirmwareFile> matchingFirmwareFiles(const vork::String& folder, const DeviceInfo& info, int kind)
{
    const std::vector<vork::String> prefixes = firmwarePrefixes(info, kind);
    std::vector<FirmwareFile> files;
    if (prefixes.empty())
        return files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(vork::nativePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".bin")
            continue;
        const vork::String path = vork::fromNativePath(it->path());
        if (hasPrefix(path, prefixes))
            files.push_back(FirmwareFile::fromPath(path));
    }
    // by name first, so that equal versions keep one order whatever the folder's
    std::sort(files.begin(), files.end(), [](const FirmwareFile& a, const FirmwareFile& b) { return a.path < b.path; });
    std::stable_sort(files.begin(), files.end(),
        [](const FirmwareFile& a, const FirmwareFile& b) { return isNewerVersion(a.version, b.version) && !isNewerVersion(b.version, a.version); });
    return files;
}

FirmwareFile firmwareUpdateIn(const vork::String& folder, const DeviceInfo& info)
{
    if (info.hasUnknownFirmware())
        return {};
    const std::vector<FirmwareFile> files = matchingFirmwareFiles(folder, info, ApplicationFirmware);
    if (files.empty())
        return {};
    const DisplayVariant current = info.firmwareVersion();
    if (isNewerVersion(files.front().version, current))
        return files.front();
    return {};
}

} // namespace Display
