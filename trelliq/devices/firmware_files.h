// The firmware files a display may be programmed with: the "Firmware" folder of the program's
// documents folder, the files of a display model found there by name prefix, and the version order.
#pragma once

#include "trelliq/devices/driver_info.h"

#include <vector>

namespace Display {

enum FirmwareKind : int { ApplicationFirmware = 0, ScanAppletFirmware = 1 };

/// The program's documents folder joined with "Firmware" (the documents folders are created).
vork::String firmwareFolder();
/// The model's file-name prefixes of the kind; none without a model or for another kind.
std::vector<vork::String> firmwarePrefixes(const DeviceInfo& info, int kind);
/// Whether the file name (last path element) begins with one of the prefixes, case included.
bool hasPrefix(const vork::String& path, const std::vector<vork::String>& prefixes);
/// Whether version a is newer than b: b has no separator, or a's numbers are greater, or at equal
/// numbers a's separator is 'X' or 'x' and b's is not.
bool isNewerVersion(const DisplayVariant& a, const DisplayVariant& b);
/// The "*.bin" files of the folder whose names begin with a prefix of the kind, newest first;
/// empty without prefixes or when the folder cannot be read.
std::vector<FirmwareFile> matchingFirmwareFiles(const vork::String& folder, const DeviceInfo& info, int kind);
/// The newest application file when it is newer than the display's firmware; otherwise an empty
/// record (no separator). Never for a display that cannot tell its version.
FirmwareFile firmwareUpdateIn(const vork::String& folder, const DeviceInfo& info);

} // namespace Display
