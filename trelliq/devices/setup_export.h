// Display::exportSetupImage turns a saved setup into what a display takes: it opens a private copy of
// the setup file, prunes and normalises it in memory, builds its font tables and logger record table,
// writes the setup image and, for displays with a logger, the logger setup. The setup file itself is
// only read.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "trelliq/devices/display_driver.h"
#include "vork/base/string.h"

class FontSheetRenderer;

namespace Display {

class TaskMsgDelegate;

struct ExportSetupParams
{
    /// The saved setup to export.
    vork::String setupPath;
    /// Items that ask for an anti-aliased font get no font table.
    bool antiAliasedFonts = false;
    /// Build the logger record table and write the logger setup.
    bool withLoggerSetup = false;
    /// The display's logger takes the newer layout (CAN messages instead of CAN outputs).
    bool newLoggerFormat = false;
    /// Receives progress and warnings; without one they go to the program log.
    TaskMsgDelegate* messages = nullptr;
    /// Fresh temporary file names (the program's temporary folder); without one, names in the
    /// system's temporary folder. May throw, which leaves the export.
    std::function<vork::String()> tempFileName;
};

struct ExportedSetupInfo
{
    vork::String imageFile;
    vork::String loggerSetupFile;
    std::uint64_t imageSize = 0;
    std::uint64_t fontTableBytes = 0;
};

/// The export with font sheets drawn by the toolkit (GUI thread, or wherever the toolkit may draw).
std::pair<Error, ExportedSetupInfo> exportSetupImage(const ExportSetupParams& params);
/// The same with the given sheet renderer.
std::pair<Error, ExportedSetupInfo> exportSetupImage(const ExportSetupParams& params, FontSheetRenderer& renderer);

} // namespace Display
