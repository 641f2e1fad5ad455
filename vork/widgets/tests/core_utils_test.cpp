// Character classes, full paths and drive kinds, narrowing, the tree broadcast of events and the
// font helpers.
#include "vork/widgets/core_utils.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/widgets/double_click.h"
#include "vork/widgets/font_helpers.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vork;

TEST(CoreUtils, CharacterClasses)
{
    struct Case
    {
        const char* name;
        wchar_t c;
        bool space;
        bool zeroWidth;
        bool digit;
    };
    const Case cases[] = {
        { "zero width space", 0x200B, true, true, false },
        { "tab", L'\t', true, false, false },
        { "blank", L' ', true, false, false },
        { "no-break space", 0x00A0, true, false, false },
        { "letter", L'a', false, false, false },
        { "digit", L'7', false, false, true },
        { "zero width joiner", 0x200D, false, false, false },
    };
    std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.c != 0x00A0) { // the C library's view of U+00A0 depends on the locale
            EXPECT_EQ(isSpace(c.c), c.space);
        }
        EXPECT_EQ(isZeroWidthSpace(c.c), c.zeroWidth);
        EXPECT_EQ(isDigit(c.c), c.digit);
    }
    EXPECT_EQ(digitValue(L'7'), 7);
    EXPECT_TRUE(isAlpha(L'q'));
    EXPECT_TRUE(isPunct(L','));
    EXPECT_FALSE(isPrint(L'\n'));
}

TEST(CoreUtils, NarrowingThrowsWhenTheValueDoesNotFit)
{
    EXPECT_EQ(narrow_cast<std::uint32_t>(std::uint64_t(260)), 260u);
    try {
        narrow_cast<std::uint32_t>(std::uint64_t(1) << 40);
        FAIL() << "no exception";
    } catch (const narrow_cast_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("narrow_cast"), std::string::npos) << what;
        EXPECT_EQ(what.substr(what.size() - 7), " failed") << what;
    }
    EXPECT_THROW(narrow_cast<std::uint32_t>(-1), narrow_cast_error);
    EXPECT_THROW(narrow_cast<std::int8_t>(200), narrow_cast_error);
}

TEST(CoreUtils, FullPathNamesAndDrives)
{
    const std::filesystem::path dir = qor::testing::scratchFolder();
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const String here = String::FromUTF8(std::filesystem::current_path().string().c_str());
    struct Case
    {
        const char* name;
        String text;
        String full;
    };
    const Case cases[] = {
        { "relative", "a/b.txt", here + "/a/b.txt" },
        { "dots", "a/../c/./d", here + "/c/d" },
        { "backslashes", "x\\y", here + "/x/y" },
        { "absolute", "/tmp/../tmp/q", "/tmp/q" },
        { "empty", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fullPathName(c.text), c.full);
    }
    // a relative path lies on the drive of the current folder, which is the one the mount table
    // names for it
    EXPECT_EQ(driveRoot("a/b.txt"), driveRoot(here));
    EXPECT_EQ(getDriveType("a/b.txt"), driveTypeOf(driveRoot(here)));
    EXPECT_EQ(driveRoot("/"), "/");
    EXPECT_EQ(driveRoot("/proc/self/status"), "/proc");
    EXPECT_EQ(getDriveType("/dev/shm/x"), DriveRamDisk);
    EXPECT_FALSE(isFixedDrive("/dev/shm/x"));
    std::filesystem::current_path(old);
}

// A mount point is the root of its own drive, and so is everything below it; a name that merely
// starts with the mount point's name lies beside it, on the drive of the folder above.
TEST(CoreUtils, DriveRootOfMountPointsAndTheirNeighbours)
{
    const String devRoot = driveRoot("/dev/null"); // "/dev" where it is a mount of its own
    struct Case
    {
        const char* name;
        String text;
        String root;
    };
    const Case cases[] = {
        { "a mount point itself", "/proc", "/proc" },
        { "below a mount point", "/proc/self", "/proc" },
        { "a nested mount point itself", "/dev/shm", "/dev/shm" },
        { "below a nested mount point", "/dev/shm/q", "/dev/shm" },
        { "longer name beside a mount point", "/procx", "/" },
        { "longer name with more below", "/procx/y", "/" },
        { "longer name beside a nested mount point", "/dev/shmx", devRoot },
        { "shorter name than a mount point", "/pro", "/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(driveRoot(c.text), c.root);
    }
    EXPECT_NE(devRoot, String("/dev/shm"));
}

TEST(CoreUtils, SendEventToTreeDeliversDepthFirstWindowLast)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree");
    auto* child = new wxPanel(frame, wxID_ANY);
    auto* grandchild = new wxPanel(child, wxID_ANY);
    auto* sibling = new wxPanel(frame, wxID_ANY);
    std::vector<wxWindow*> order;
    std::vector<int> levels;
    const wxEventTypeTag<wxCommandEvent> type(wxNewEventType());
    for (wxWindow* w : { static_cast<wxWindow*>(frame), static_cast<wxWindow*>(child),
             static_cast<wxWindow*>(grandchild), static_cast<wxWindow*>(sibling) })
        w->Bind(type, [&order, &levels, w](wxCommandEvent& e) {
            order.push_back(w);
            levels.push_back(e.ShouldPropagate() ? 1 : 0);
            e.Skip(); // a window that lets the event go on must not pass it to its parent
        });
    wxCommandEvent event(type);
    gui::wx::sendEventToTree(frame, event);
    const std::vector<wxWindow*> expected { grandchild, child, sibling, frame };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(levels, std::vector<int>(4, 0));
    frame->Destroy();
}

TEST(FontHelpers, FitPointSizeTriesDownwardsFromTheEstimate)
{
    struct Case
    {
        const char* name;
        int height;
        int ppi;
        int pixelsPerPoint; // measured height = size x this / 4
        std::vector<int> tried;
    };
    const Case cases[] = {
        { "16 pixels at 96 dpi", 16, 96, 6, { 13, 12, 11 } },
        { "fits at once", 16, 96, 4, { 13 } },
        { "height 0 ends at 4 points", 0, 96, 4, { 4 } },
        { "never fits", 2, 96, 8, { 4 } },
        { "nothing measured", 16, 96, 0, { 13, 12, 11, 10, 9, 8, 7, 6, 5, 4 } },
        { "high dpi", 16, 144, 4, { 9 } },
        { "97 dpi", 96, 97, 4, { 72 } },
        { "unknown dpi taken as 96", 96, 0, 4, { 73 } },
        { "negative dpi taken as 96", 96, -1, 4, { 73 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tried;
        const int size = gui::wx::fitPointSize(c.height, c.ppi, [&](int n) {
            tried.push_back(n);
            return n * c.pixelsPerPoint / 4;
        });
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(size, c.tried.back());
    }
}

TEST(FontHelpers, FitFontToHeightMakesTheDigitFit)
{
    wxBitmap bitmap(50, 50);
    wxMemoryDC dc(bitmap);
    wxFont font(wxFontInfo(30).Family(wxFONTFAMILY_SWISS));
    const wxFont result = gui::wx::fitFontToHeight(font, 16, dc);
    EXPECT_EQ(result.GetPointSize(), font.GetPointSize());
    dc.SetFont(font);
    EXPECT_LE(dc.GetTextExtent("8").y, 16);
    EXPECT_GE(font.GetPointSize(), 4);
    EXPECT_LE(font.GetPointSize(), 16 * 72 / dc.GetPPI().y + 2);
}

TEST(FontHelpers, FontChoiceResolves)
{
    const wxFont fallback(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    const wxFont own(wxFontInfo(14).Family(wxFONTFAMILY_ROMAN).Italic());
    struct Case
    {
        const char* name;
        wxFont font;
        bool useDefault;
        bool keepStyle;
        int size;
        wxFontWeight weight;
        wxFontStyle style;
    };
    const Case cases[] = {
        { "default with the choice's style", own, true, false, 9, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL },
        { "own font restyled", own, false, false, 14, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL },
        { "own font kept", own, false, true, 14, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC },
        { "invalid font takes the default", wxFont(), false, true, 9, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::wx::FontChoice choice;
        choice.font = c.font;
        choice.useDefault = c.useDefault;
        choice.keepStyle = c.keepStyle;
        choice.weight = wxFONTWEIGHT_BOLD;
        choice.style = wxFONTSTYLE_NORMAL;
        const wxFont result = choice.resolve(fallback);
        EXPECT_EQ(result.GetPointSize(), c.size);
        EXPECT_EQ(result.GetWeight(), c.weight);
        EXPECT_EQ(result.GetStyle(), c.style);
    }
}

// Without a set time the toolkit's double-click time counts; where it gives none, half a second.
TEST(CoreUtils, DoubleClickTimeFallsBackToHalfASecond)
{
    using SettingsDefault = void* (*)();
    using ObjectSet = void (*)(void*, const char*, ...);
    using ObjectGet = void (*)(void*, const char*, ...);
    const auto settingsDefault = reinterpret_cast<SettingsDefault>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    const auto objectSet = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    const auto objectGet = reinterpret_cast<ObjectGet>(dlsym(RTLD_DEFAULT, "g_object_get"));
    ASSERT_TRUE(settingsDefault && objectSet && objectGet);
    void* settings = settingsDefault();
    ASSERT_NE(settings, nullptr);
    int old = -1;
    objectGet(settings, "gtk-double-click-time", &old, nullptr);
    ASSERT_GE(old, 0);
    struct Restore
    {
        ObjectSet set;
        void* settings;
        int time;
        ~Restore() { set(settings, "gtk-double-click-time", time, nullptr); }
    } restore { objectSet, settings, old };
    vork::gui::wx::setDoubleClickTime(-1);
    struct Case
    {
        const char* name;
        int toolkit;
        int expected;
    };
    const Case cases[] = {
        { "the toolkit's time", 321, 321 },
        { "one millisecond", 1, 1 },
        { "none from the toolkit", 0, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objectSet(settings, "gtk-double-click-time", c.toolkit, nullptr);
        ASSERT_EQ(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), c.toolkit);
        EXPECT_EQ(vork::gui::wx::doubleClickTime(), c.expected);
    }
}

// A set time wins, zero included; a negative one returns to the toolkit's time (or the fallback).
TEST(CoreUtils, DoubleClickTimeOverride)
{
    using vork::gui::wx::doubleClickTime;
    using vork::gui::wx::setDoubleClickTime;
    setDoubleClickTime(-1);
    const int system = doubleClickTime();
    EXPECT_GT(system, 0);
    const int sys = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    EXPECT_EQ(system, sys > 0 ? sys : 500);
    struct Case
    {
        const char* name;
        int set;
        int expected;
    };
    const Case cases[] = {
        { "zero", 0, 0 },
        { "one", 1, 1 },
        { "a set time", 250, 250 },
        { "minus one", -1, system },
        { "below minus one", -7, system },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDoubleClickTime(c.set);
        EXPECT_EQ(doubleClickTime(), c.expected);
    }
    setDoubleClickTime(-1);
}

} // namespace
