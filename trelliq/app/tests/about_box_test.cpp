// The about box: its version lines, a data store whose version cannot be read, the licence folder
// and the gaps between its parts.
#include "trelliq/app/about_box.h"

#include "testing/testsupport.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/image_widget.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <boost/version.hpp>

#include <algorithm>
#include <vector>

#include <dlfcn.h>
#include <wx/version.h>

// Feeds chosen numbers to versionText, so the result does not depend on a store library being
// present. The expected text is compared as a prefix, because the toolkit and Boost lines after it
// change with the build and are checked on their own.
TEST(AboutBoxText, VersionLines)
{
    struct Case
    {
        const char* name;
        std::array<std::uint32_t, 4> program;
        const char* builtOn;
        // Just three of these four parts are shown: 5, 1, 5, 274 gives "5.1.5". The program's
        // fourth part is shown, as the build number.
        std::array<std::uint32_t, 4> store;
        const char* expected; // the lines before the toolkit's
    };
    const Case cases[] = {
        { "build number after the word", { 2, 2, 3, 200 }, "2026-12-18 - 10:00:00UTC", { 5, 1, 5, 274 },
            "Version 2.2.3 build 200\nBuilt On 2026-12-18 - 10:00:00UTC\nCalbrin Version: 5.1.5\n" },
        { "unreadable versions give zeros", {}, "", {}, "Version 0.0.0 build 0\nBuilt On \nCalbrin Version: 0.0.0\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = AboutBox::versionText(c.program, c.builtOn, c.store).utf8_string();
        // The expected text ends in a line break, so an extra part after "5.1.5" would fail here
        // too.
        EXPECT_EQ(text.substr(0, std::string(c.expected).size()), c.expected);
        // Built from the toolkit's own macros, so the test follows an upgrade. It runs on into the
        // Boost title to prove that the two lines stand directly after each other.
        const std::string toolkit = "wxWidgets Version: " + std::to_string(wxMAJOR_VERSION) + "."
            + std::to_string(wxMINOR_VERSION) + "." + std::to_string(wxRELEASE_NUMBER) + "\nBoost Library Version: ";
        EXPECT_NE(text.find(toolkit), std::string::npos) << text;
        EXPECT_NE(text.back(), '\n') << "no line break after the Boost version";
        // the Boost line as the library names its own version ("1_74" or "1_74_1"), patch 0 written out
        std::string boost = BOOST_LIB_VERSION;
        // "1_74" becomes "1.74", which has one dot and so gets ".0" added; "1_74_1" becomes
        // "1.74.1", has two dots and stays.
        std::replace(boost.begin(), boost.end(), '_', '.');
        if (std::count(boost.begin(), boost.end(), '.') == 1)
            boost += ".0";
        const std::string line = "\nBoost Library Version: " + boost;
        // Guards the subtraction below: the sizes are unsigned, so with a shorter text the start
        // would wrap to a huge position and substr would throw.
        ASSERT_GE(text.size(), line.size());
        EXPECT_EQ(text.substr(text.size() - line.size()), line);
    }
}

TEST(AboutBoxWindow, ShowsTheVersionOfTheStoreLibraryTheProgramRunsWith)
{
    // as the program has it: the library loaded from wherever the loader found it, not beside
    // the program
    const std::string library = QOR_BINARY_DIR "/calbrin/libcalbrin5.so";
    // RTLD_NOW resolves the symbols during this call, so a library with something missing fails
    // here, where dlerror can still tell why.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    EXPECT_EQ(vork::toUtf8(AboutBox::storeLibraryPath()), library);
    const std::string text = vork::toUtf8(AboutBox::versionText());
    // Zeros are what an unreadable version gives, so they are ruled out first. The next check
    // leaves the third part open and accepts any 5.1 library.
    EXPECT_EQ(text.find("Calbrin Version: 0.0.0"), std::string::npos) << text;
    EXPECT_NE(text.find("Calbrin Version: 5.1."), std::string::npos) << text;
    ::dlclose(handle);
}

TEST(AboutBoxWindow, ShowsTheProgramAndOpensTheLicenceFolder)
{
    EXPECT_FALSE(vork::gui::wx::FindPng(std::string("qor_logo_150.png")).isNull()) << "the logo is built in";
    AppMainFrame* frame = shelltest::makeFrame();
    vork::String opened;
    const auto saved = AboutBox::openFolder();
    AboutBox::openFolder() = [&opened](const vork::String& folder) { opened = folder; };
    {
        // The box lives on the stack with the frame as its parent. The block ends its life before
        // the frame is destroyed, since a frame deletes the children it still has.
        AboutBox box(frame);
        EXPECT_EQ(box.GetTitle(), "About Qor Trelliq Studio");
        box.Show();
        wxWindow* version = box.FindWindow("version");
        ASSERT_NE(version, nullptr);
        // the test program has no data store library beside it: three zeros
        if (AboutBox::storeLibraryPath().empty())
            EXPECT_NE(version->GetLabel().Find("Calbrin Version: 0.0.0\n"), wxNOT_FOUND);
        wxWindow* name = box.FindWindow("productName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetLabel(), "Qor Trelliq Studio");
        // 700 is the toolkit's numeric weight for bold.
        EXPECT_EQ(name->GetFont().GetNumericWeight(), 700);
        vork::gui::wx::testing::saveScreenshot(&box, "about-box");
        wxWindow* button = nullptr;
        for (wxWindow* child : box.GetChildren())
            if (child->GetLabel() == "View Licenses")
                button = child;
        ASSERT_NE(button, nullptr);
        // The click is handled inside ProcessEvent, so the folder is recorded when the call
        // returns, without a mouse or focus.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    AboutBox::openFolder() = saved;
    EXPECT_EQ(opened, vork::joinPath(vork::appFolder(), "licenses")) << "whether or not the folder exists";
    frame->Destroy();
    // Destroying a top-level window is deferred to the event loop, so events run here to finish it
    // before the next test.
    qor::testing::pumpFor(20);
}

// One gap (ten pixels at the box's scale) between the parts, three above the logo and beside the
// version text, one around the Close button.
TEST(AboutBoxWindow, ThePartsStandOneGapApart)
{
    AppMainFrame* frame = shelltest::makeFrame();
    {
        AboutBox box(frame);
        box.Show();
        // In real pixels: ten at normal scale, fifteen at 150 percent. Everything below is
        // measured in this unit.
        const int s = box.FromDIP(10);
        const wxSize client = box.GetClientSize();
        wxWindow* logo = nullptr;
        wxWindow* licences = nullptr;
        std::vector<wxRect> dividers;
        for (wxWindow* child : box.GetChildren()) {
            if (dynamic_cast<vork::gui::wx::ImageWidget*>(child))
                logo = child;
            else if (dynamic_cast<vork::gui::wx::LabelDivider*>(child))
                dividers.push_back(child->GetRect());
            else if (child->GetLabel() == "View Licenses")
                licences = child;
        }
        wxWindow* name = box.FindWindow("productName");
        wxWindow* version = box.FindWindow("version");
        wxWindow* close = box.FindWindow(wxID_CLOSE);
        ASSERT_TRUE(logo && licences && name && version && close);
        // Protects the two indexed reads below. The dividers are in child order, and the checks
        // expect the upper one first.
        ASSERT_EQ(dividers.size(), 2u);
        const wxRect l = logo->GetRect(), n = name->GetRect(), v = version->GetRect();
        const wxRect b = licences->GetRect(), c = close->GetRect();
        EXPECT_EQ(l.y, 3 * s);
        // GetBottom is the last row inside a rectangle, hence the 1. With a gap of 10, a logo at
        // 30 that is 150 high ends at row 179, and the name starts at 179 + 1 + 30 = 210.
        EXPECT_EQ(n.y, l.GetBottom() + 1 + 3 * s);
        EXPECT_EQ(dividers[0].y, n.GetBottom() + 1 + s);
        EXPECT_EQ(dividers[0].x, s);
        // The last column of the client area is client.x - 1, so a gap of 10 in a width of 400
        // puts the right edge at 389.
        EXPECT_EQ(dividers[0].GetRight(), client.x - 1 - s);
        EXPECT_EQ(v.y, dividers[0].GetBottom() + 1 + s);
        EXPECT_EQ(v.x, 3 * s);
        EXPECT_EQ(v.GetRight(), client.x - 1 - 3 * s);
        EXPECT_EQ(dividers[1].y, v.GetBottom() + 1 + s);
        EXPECT_EQ(b.y, dividers[1].GetBottom() + 1 + s);
        EXPECT_EQ(c.y, b.GetBottom() + 1 + s);
        EXPECT_EQ(c.GetRight(), client.x - 1 - s);
        EXPECT_EQ(c.GetBottom(), client.y - 1 - s);
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}
