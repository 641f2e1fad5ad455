/*
 * Builds the program's about dialog: logo, product name, version text, a button that opens the
 * licenses folder and a Close button. The version text is made in two steps: one overload of
 * versionText() gathers the version data of the program and of the calbrin5.dll that
 * storeLibraryPath() finds, the other only formats what it is given. The licenses button goes
 * through the replaceable function that openFolder() holds.
 */
#include "trelliq/app/about_box.h"

#include "platform/dynlib/dynlib.h"
#include "trelliq/common/product.h"
#include "vork/base/format.h"
#include "vork/base/translator.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/image_widget.h"
#include "vork/process/version_info.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"

#include <boost/version.hpp>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/version.h>

#include <filesystem>

AboutBox::AboutBox(wxWindow* parent)
    : vork::gui::wx::Dialog(parent,
          vork::FormatArgs(vork::translate("About %1")).arg(vork::String(product::kFullName)).str(),
          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    using namespace vork::gui::wx;
    SetName("aboutBox");
    auto* logo = new ImageWidget(this, FindPng(std::string("qor_logo_150.png")));
    auto* name = new Label(this, vork::String(product::kFullName), wxALIGN_CENTRE_HORIZONTAL);
    name->SetName("productName");
    wxFont bold = name->GetFont();
    bold.SetNumericWeight(700);
    name->SetFont(bold);
    auto* version = new Label(this, versionText(), wxALIGN_CENTRE_HORIZONTAL);
    version->SetName("version");
    auto* licenses = new Button(this, vork::translate("View Licenses"));
    // openFolder() is evaluated at the click, so a function assigned after the box was built is
    // still the one used.
    licenses->clicked.connect(this, [] { openFolder()(licensesFolder()); });

    // Scales the spacing with the display: on Windows at 200 % the 10 becomes 20 pixels.
    const int spacing = FromDIP(10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto gap = [&] { column->AddSpacer(spacing); };
    column->AddSpacer(spacing);
    gap();
    auto* logoRow = new wxBoxSizer(wxHORIZONTAL);
    // This stretch spacer and the one after the logo share the spare width equally, which centres
    // the logo.
    logoRow->AddStretchSpacer();
    logoRow->AddSpacer(spacing);
    logoRow->Add(logo);
    logoRow->AddSpacer(spacing);
    logoRow->AddStretchSpacer();
    column->Add(logoRow, 0, wxEXPAND);
    gap();
    column->AddSpacer(spacing);
    gap();
    column->Add(name, 0, wxALIGN_CENTRE_HORIZONTAL);
    gap();
    column->Add(new LabelDivider(this, vork::String()), 0, wxEXPAND);
    gap();
    auto* versionRow = new wxBoxSizer(wxHORIZONTAL);
    versionRow->AddSpacer(spacing);
    versionRow->AddSpacer(spacing);
    // Proportion 1 gives the label all the width between the spacers; its own alignment style then
    // centres the lines.
    versionRow->Add(version, 1, wxEXPAND);
    versionRow->AddSpacer(spacing);
    versionRow->AddSpacer(spacing);
    column->Add(versionRow, 0, wxEXPAND);
    gap();
    column->Add(new LabelDivider(this, vork::String()), 0, wxEXPAND);
    gap();
    column->Add(licenses, 0, wxALIGN_CENTRE_HORIZONTAL);
    // Escape and the Close button end the box
    auto* close = new Button(this, vork::translate("Close"), 0, wxID_CLOSE);
    SetEscapeId(wxID_CLOSE);
    gap();
    column->Add(close, 0, wxALIGN_RIGHT);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, spacing);
    // Fits the dialog to the minimum size of its contents, so all controls must be in the sizers
    // by now. Centring follows because it depends on the final size.
    SetSizerAndFit(outer);
    CentreOnParent(wxBOTH);
}

AboutBox::~AboutBox() = default;

// Formats only the values passed in, apart from the wxWidgets and Boost numbers, which are fixed
// at compile time. A program version of {1, 2, 3, 4} reads "1.2.3 build 4"; the fourth number of
// store isn't shown.
vork::String AboutBox::versionText(
    const std::array<std::uint32_t, 4>& program, const vork::String& builtOn, const std::array<std::uint32_t, 4>& store)
{
    const vork::String number = vork::FormatArgs("%1.%2.%3 build %4")
                                    .argInt(int(program[0]))
                                    .argInt(int(program[1]))
                                    .argInt(int(program[2]))
                                    .argInt(int(program[3]))
                                    .str();
    vork::String text = vork::FormatArgs("Version %1\nBuilt On %2\n").arg(number).arg(builtOn).str();
    text += vork::FormatArgs("Calbrin Version: %0.%1.%2\n").argInt(int(store[0])).argInt(int(store[1])).argInt(int(store[2])).str();
    text += vork::FormatArgs("wxWidgets Version: %0.%1.%2\n")
                .argInt(wxMAJOR_VERSION)
                .argInt(wxMINOR_VERSION)
                .argInt(wxRELEASE_NUMBER)
                .str();
    // BOOST_VERSION packs major * 100000 + minor * 100 + patch. For example, 100203 splits into 1,
    // 1002 % 1000 = 2 and 3, giving 1.2.3.
    text += vork::FormatArgs("Boost Library Version: %0.%1.%2")
                .argInt(BOOST_VERSION / 100000)
                .argInt(BOOST_VERSION / 100 % 1000)
                .argInt(BOOST_VERSION % 100)
                .str();
    return text;
}

// Missing information doesn't fail the box: version numbers without a source show as zeros and the
// build date stays empty.
vork::String AboutBox::versionText()
{
    const auto program = vork::VersionInfo::forProgram();
    const std::array<std::uint32_t, 4> none {};
    const vork::String store = storeLibraryPath();
    const auto storeInfo = store.empty() ? nullptr : vork::VersionInfo::forFile(store);
    return versionText(program ? program->fileVersion() : none, program ? program->buildDateTime() : vork::String(),
        storeInfo ? storeInfo->fileVersion() : none);
}

vork::String AboutBox::storeLibraryPath()
{
    // the library the program runs with, wherever the loader found it (installed, it lies a folder
    // above the program's)
    const std::filesystem::path loaded = platform::dynlib::loadedFile("calbrin5.dll");
    // A library already loaded wins over the search below, because its file is the one whose
    // version matters to the running program.
    if (!loaded.empty())
        return vork::String::FromUTF8(loaded.string());
    // With an error code, is_regular_file() returns false for a path it can't examine instead of
    // throwing, so the search moves on to the next candidate.
    std::error_code error;
    for (const std::filesystem::path& file : platform::dynlib::candidateFiles("calbrin5.dll"))
        if (std::filesystem::is_regular_file(file, error))
            return vork::String::FromUTF8(file.string());
    // An empty path makes versionText() skip the file lookup and show 0.0.0.
    return vork::String();
}

vork::String AboutBox::licensesFolder()
{
    return vork::joinPath(vork::appFolder(), "licenses");
}

// Returns a reference to one function shared by all boxes, so assigning to it replaces how folders
// are opened for the rest of the run. The default is set up at the first call.
std::function<void(const vork::String&)>& AboutBox::openFolder()
{
    static std::function<void(const vork::String&)> open = [](const vork::String& folder) {
        wxLaunchDefaultApplication(folder); // nothing is reported when it fails
    };
    return open;
}
