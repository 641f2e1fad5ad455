// Where a panel floated out of the main window lands, as the X server shows it, with or without a
// window manager (the test runs both ways, see testing/with_display.sh): a panel as tall as the main
// window floated where a double click on its caption floats it, with the main window low on the
// screen, is kept whole on the screen's work area, its frame counted.
#include "trelliq/app/tests/program_harness.h"

#include "testing/x_program.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/docked_window.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace programtest {
namespace {

using qor::testing::XWindow;

/// The first caption of a docked panel below the window that shows.
DockCaption* shownCaption(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* caption = dynamic_cast<DockCaption*>(child); caption && caption->IsShownOnScreen() && caption->dockedWindow())
            return caption;
        if (DockCaption* deeper = shownCaption(child))
            return deeper;
    }
    return nullptr;
}

/// The top-level window titled `title` as the server shows it, once it has stood still for ten looks
/// in a row (the toolkit sizes a new window again once it knows its frame).
std::optional<XWindow> settledOnServer(const std::string& title)
{
    std::optional<XWindow> last;
    int same = 0;
    waitUntil(
        [&] {
            std::optional<XWindow> now;
            for (const XWindow& w : qor::testing::sharedXSession().windowsOf(getpid()))
                if (w.title == title)
                    now = w;
            const bool still = now && last && now->x == last->x && now->y == last->y && now->width == last->width
                && now->height == last->height && now->frameTop == last->frameTop;
            same = still ? same + 1 : 0;
            last = now;
            return same >= 10;
        },
        20000);
    return last;
}

TEST(ProgramFloatPlace, APanelFloatedLowOnTheScreenStaysWholeOnIt)
{
    const ClosePanelsAtEnd closed;
    const KeepMainWindowPlace kept;
    newSetup();
    trigger("actions/undoHistory"); // a docked panel of the main window
    DockCaption* caption = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (caption = shownCaption(&frame())) != nullptr; }, 10000)) << "no docked panel";
    // the main window low on the screen's work area, taller than the room below its panels' tops
    const wxRect area = wxDisplay(0u).GetClientArea();
    frame().SetSize(wxRect(area.x + 60, area.y + area.height / 3, 1000, area.height * 2 / 3));
    DockedWindow* panel = caption->dockedWindow();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(settledOnServer(frame().GetTitle().ToStdString())) << "the main window does not show";
    // floated where a double click on its title floats it (the docking tests drive the click itself)
    ASSERT_TRUE(panel->floatAt(caption->ClientToScreen(wxPoint(0, 0)) + wxPoint(24, 24)));
    ASSERT_TRUE(waitUntil([&] { return panel->isFloating() && panel->floatFrame()->IsShownOnScreen(); }, 10000))
        << "it does not float";
    const std::optional<XWindow> floating = settledOnServer(panel->floatFrame()->GetTitle().ToStdString());
    ASSERT_TRUE(floating) << "the floating panel does not show";
    vork::gui::wx::testing::saveScreenshot(panel->floatFrame(), "program-float-place");
    const std::string where = std::to_string(floating->outerX()) + "," + std::to_string(floating->outerY()) + " "
        + std::to_string(floating->outerWidth()) + "x" + std::to_string(floating->outerHeight()) + " on "
        + std::to_string(area.width) + "x" + std::to_string(area.height);
    EXPECT_GE(floating->outerX(), area.x) << where;
    EXPECT_GE(floating->outerY(), area.y) << where;
    EXPECT_LE(floating->outerX() + floating->outerWidth(), area.GetRight() + 1) << where;
    EXPECT_LE(floating->outerY() + floating->outerHeight(), area.GetBottom() + 1) << where;
    EXPECT_GE(floating->height, 100) << "it keeps a useful size: " << where;
    EXPECT_TRUE(panel->dockBack());
    EXPECT_TRUE(waitUntil([&] { return !panel->isFloating(); }, 10000));
}

} // namespace
} // namespace programtest
