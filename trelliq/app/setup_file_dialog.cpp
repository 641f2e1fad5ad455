/*
 * Builds the wildcard text for a file dialog: pairs of description and pattern, all joined by "|".
 * The mode picks which filters go in and in what order, and the catch-all filter is added only
 * when no display type is given.
 */
#include "trelliq/app/setup_file_dialog.h"

#include "trelliq/display/display_model.h"
#include "vork/base/format.h"


void SetupFileFilter::addFilter(const vork::String& description, const vork::String& pattern)
{
    if (!text_.empty())
        text_ += "|";
    // A single mask is repeated in the description, as in "All Files (*)|*". A list such as
    // "*.a;*.b" is left out of it to keep the entry short.
    if (pattern.find(';') == vork::String::npos)
        text_ += description + " (" + pattern + ")|" + pattern;
    else
        text_ += description + "|" + pattern;
}

void SetupFileFilter::addAllFiles()
{
    addFilter(vork::translate("All Files"), "*");
}

void SetupFileFilter::addScreenPackages()
{
    addFilter(vork::translate("Screen Packages"), "*.vxscreen");
}

void SetupFileFilter::addSetupFiles(std::int16_t displayType)
{
    vork::String pattern;
    if (mode_ == SetupOpen || mode_ == SetupOpenAny)
        pattern = DisplayModelTable::fileWildcard();
    else if (displayType != 0)
        pattern = DisplayModelTable::fileWildcard(displayType);
    // A type code without a row in the table falls back to the general description.
    const DisplayModelRow* row = displayType != 0 ? DisplayModelTable::byCode(displayType) : nullptr;
    const vork::String description = row
        ? vork::FormatArgs(vork::translate("%0 Setup Files")).arg(row->name).str()
        : vork::translate("Setup Files");
    addFilter(description, pattern);
}

vork::String setupFileWildcard(int mode, std::int16_t displayType)
{
    SetupFileFilter filter(mode);
    if (mode == SetupExport) {
        filter.addScreenPackages();
    } else if (mode == SetupOpenAny) {
        filter.addScreenPackages();
        filter.addSetupFiles(displayType);
    } else {
        filter.addSetupFiles(displayType);
    }
    if (displayType == 0)
        filter.addAllFiles();
    return filter.text();
}
