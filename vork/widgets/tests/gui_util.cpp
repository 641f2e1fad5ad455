// Screenshots and golden images for the widget tests.
#include "vork/widgets/tests/gui_util.h"

#include "vork/widgets/toolkit_theme.h"

#include "testing/testsupport.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vork::gui::wx::testing {

namespace {
class SideApp : public App
{
public:
    bool OnInit() override { return true; }
    Settings& settings() override { throw std::logic_error("no settings in the widget tests"); }
    String makeTempFileName(const String& prefix) override { return prefix + ".tmp"; }
};

App& application()
{
    if (!theApp) {
        // a toolkit application registers itself on construction: the test main's stays in charge
        wxAppConsole* running = wxAppConsole::GetInstance();
        new SideApp; // lives as long as the process, as theApp must
        wxAppConsole::SetInstance(running);
    }
    return *theApp;
}

void ensureHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}
} // namespace

void paintNow(wxWindow* top)
{
    // the toolkit lays a window out on its next frame, which a busy machine may not have reached:
    // a draw forced before that (a dialog just opened, a page or tab just added) would draw widgets
    // that have no size yet
    using CheckResize = void (*)(void*);
    static const auto layOut = reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    if (layOut && top->GetHandle())
        layOut(top->GetHandle());
    top->Refresh();
    top->Update();
}

void saveScreenshot(wxWindow* window, const std::string& name)
{
    ensureHandlers();
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top)
        top = window;
    top->Show();
    top->Raise();
    qor::testing::pumpUntil([top] { return top->IsShownOnScreen(); });
    qor::testing::pumpFor(50);
    paintNow(top);
    qor::testing::pumpFor(100);
    wxImage shot = grabScreen(top->GetScreenRect());
    if (!shot.IsOk())
        return;
    std::filesystem::path dir = std::filesystem::path(QOR_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    shot.SaveFile((dir / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
}

void saveImage(const wxImage& image, const std::string& name)
{
    ensureHandlers();
    std::filesystem::path dir = std::filesystem::path(QOR_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    image.SaveFile((dir / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
}

ThemeScope::ThemeScope(int mode)
    : old_(application().theme())
{
    application().setTheme(mode);
    // as the program's theme loading does: the dark theme brings its system colours and the
    // toolkit's dark variant
    setDarkSystemColours(mode == 1);
    setToolkitDarkTheme(mode == 1);
}

ThemeScope::~ThemeScope()
{
    application().setTheme(old_);
    setDarkSystemColours(old_ == 1);
    setToolkitDarkTheme(old_ == 1);
}

bool focusForTyping(wxWindow* window)
{
    auto* top = static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    top->Show();
    top->Raise();
    if (!qor::testing::pumpUntil([top] { return top->IsShownOnScreen(); }))
        return false;
    // without a window manager the keyboard follows the pointer: move it first and let the
    // window's activation (and the focus events it brings) pass before setting the focus
    wxRect r = window->GetScreenRect();
    wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    qor::testing::pumpUntil([centre] { return wxGetMousePosition() == centre; });
    qor::testing::pumpUntil([top] { return top->IsActive(); });
    qor::testing::pumpFor(20);
    window->SetFocus();
    return qor::testing::pumpUntil([window] { return wxWindow::FindFocus() == window; });
}

std::string compareGoldenIn(
    const std::string& dataDir, const wxImage& actual, const std::string& name, int tolerance)
{
    ensureHandlers();
    std::filesystem::path golden = std::filesystem::path(dataDir) / name;
    std::filesystem::path outDir = std::filesystem::path(QOR_BINARY_DIR) / "golden-actual";
    auto keep = [&] {
        std::filesystem::create_directories(outDir);
        actual.SaveFile((outDir / name).string(), wxBITMAP_TYPE_PNG);
    };
    wxImage expected;
    if (!std::filesystem::exists(golden) || !expected.LoadFile(golden.string(), wxBITMAP_TYPE_PNG)) {
        keep();
        return "no golden image " + golden.string();
    }
    if (expected.GetSize() != actual.GetSize()) {
        keep();
        return "size differs from " + golden.string();
    }
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x) {
            int d[4] = { actual.GetRed(x, y) - expected.GetRed(x, y),
                actual.GetGreen(x, y) - expected.GetGreen(x, y),
                actual.GetBlue(x, y) - expected.GetBlue(x, y),
                (actual.HasAlpha() ? actual.GetAlpha(x, y) : 255)
                    - (expected.HasAlpha() ? expected.GetAlpha(x, y) : 255) };
            for (int c : d)
                if (std::abs(c) > tolerance) {
                    keep();
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs from "
                        + golden.string();
                }
        }
    return {};
}

} // namespace vork::gui::wx::testing
