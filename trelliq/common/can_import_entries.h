// The CAN page's import entries: set by the page, called by the main window and the display tasks.
#pragma once

#include <functional>

namespace vork {
class String;
}

/// The CAN page's import entries for files that arrive from outside the page: dropped DBC files
/// ("*.dbc;*.qorcan") and OBD-II scan logs (".obdiilog"), and scan logs a display task delivers.
/// The page sets them while it lives; empty entries mean there is no CAN page.
struct CanImportEntries
{
    std::function<void(const vork::String&)> importCanFile;
    std::function<void(const vork::String&)> importObdiiScanFile;
};
void setCanImportEntries(CanImportEntries entries);
const CanImportEntries& canImportEntries();
/// Hands a DBC file to the CAN page; false when there is none.
bool importCanFile(const vork::String& path);
/// Hands an OBD-II scan log to the CAN page; false when there is none.
bool importObdiiScanLog(const vork::String& path);
