// The program's about box: logo, product name, the versions of the program, the data store and the
// two main libraries, and a button that opens the folder of licence texts.
#pragma once

#include "vork/gui/dialog.h"

#include <array>
#include <cstdint>
#include <functional>

class AboutBox : public vork::gui::wx::Dialog
{
public:
    explicit AboutBox(wxWindow* parent);
    ~AboutBox() override;

    /// Program, data store, toolkit and Boost versions, one part per line.
    static vork::String versionText();
    /// The same from given numbers (file versions as VersionInfo::fileVersion gives them: major,
    /// minor, third number, build).
    static vork::String versionText(const std::array<std::uint32_t, 4>& program, const vork::String& builtOn,
        const std::array<std::uint32_t, 4>& store);
    /// The file of the data store library beside the program; empty when none is there.
    static vork::String storeLibraryPath();
    /// The folder "View Licenses" opens.
    static vork::String licensesFolder();

    /// Opens a folder in the desktop's file manager; replaceable by tests.
    static std::function<void(const vork::String& folder)>& openFolder();
};
