// The file-type filter of the setup dialogs.
#pragma once

#include "vork/base/string.h"

#include <cstdint>

/// Builds a filter text of description and pattern pairs separated by "|".
class SetupFileFilter
{
public:
    explicit SetupFileFilter(int mode) : mode_(mode) { }
    void addFilter(const vork::String& description, const vork::String& pattern);
    void addAllFiles();
    void addScreenPackages();
    void addSetupFiles(std::int16_t displayType);
    const vork::String& text() const { return text_; }

private:
    int mode_;
    vork::String text_;
};

/// Modes: 0 open a setup, 1 save a setup, 2 open a setup or screen package, 3 export a screen package.
enum SetupDialogMode : int { SetupOpen = 0, SetupSave = 1, SetupOpenAny = 2, SetupExport = 3 };

/// The filter text of a mode for a display type (0: every type, with "All Files" last).
vork::String setupFileWildcard(int mode, std::int16_t displayType);

/// Whether the mode saves (1 and 3).
inline bool isSaveMode(int mode)
{
    return ((mode - 1) & ~2) == 0;
}
