// Where and how large the built editor opens its windows under the test's X server, with or without
// a window manager (the tests run both ways, see testing/with_display.sh): a sheet opened again and
// again has the size and place of its first opening, the main window comes back where it was left.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

using SigbasePlaces = editor::testing::SigbaseSampleTest;

/// The rectangle of a window as text.
std::string Placed(const XWindow& w)
{
    return std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
}

// A message, a signal and a node sheet, each opened five times with Return on its list row and
// closed with Escape, Return (OK), a click on OK, the window's close request and Escape again: every
// opening has the place and size of the first.
TEST_F(SigbasePlaces, ASheetOpenedAgainHasItsPlaceAndSize)
{
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const auto sheetShown = [&](std::chrono::milliseconds timeout) {
        return screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.dialog; }, timeout);
    };
    struct Branch
    {
        const char* name;
        int y; // the tree item's row in the explorer
        const char* title;
    };
    for (const Branch& branch : { Branch { "messages", 187, "Message '" }, Branch { "signals", 210, "Signal '" },
             Branch { "nodes", 164, "Node '" } }) {
        SCOPED_TRACE(branch.name);
        screen.activate(*main);
        screen.click(*main, 80, branch.y);
        std::this_thread::sleep_for(800ms);
        std::vector<std::string> places;
        for (int opening = 0; opening < 5; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening + 1));
            screen.activate(*main);
            screen.click(*main, 260, 142); // the list's first row
            std::this_thread::sleep_for(300ms);
            screen.key("Return");
            ASSERT_TRUE(sheetShown(10s)) << Titles(program);
            std::this_thread::sleep_for(500ms); // the sheet's own sizing is over
            const std::optional<XWindow> sheet = sheetShown(1s);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->title.rfind(branch.title, 0), 0u) << sheet->title;
            places.push_back(Placed(*sheet));
            if (opening == 0)
                screen.screenshot(*sheet, std::string("binary_place_sheet_") + branch.name);
            screen.activate(*sheet);
            switch (opening) {
            case 1: screen.key("Return"); break;
            case 2: screen.click(*sheet, sheet->width - 45, sheet->height - 22); break; // OK
            case 3: screen.closeWindow(*sheet); break;
            default: screen.key("Escape"); break;
            }
            ASSERT_TRUE(NoDialog(program, 10s)) << Titles(program);
        }
        for (std::size_t i = 1; i < places.size(); ++i)
            EXPECT_EQ(places[i], places[0]) << "opening " << i + 1;
    }
    Exit(program);
}

// F1 over a sheet opens the book in a modal window of its own and F1 in the main window opens the
// book's frame: each comes up with its pages laid out, so the toolkit does not complain of their lists
// (checked on the program's standard error when the run ends), and each closes again.
TEST_F(SigbasePlaces, TheHelpBookOpensOverASheetAndOverTheMainWindowWithoutAComplaint)
{
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const auto helpShown = [&] {
        return screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.title.find("Help") != std::string::npos; }, 20s);
    };
    const auto helpGone = [&] {
        return qor::testing::waitFor(
            [&] {
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (w.title.find("Help") != std::string::npos)
                        return false;
                return true;
            },
            10s);
    };
    // over a message sheet
    screen.activate(*main);
    screen.click(*main, 80, 187); // the explorer's messages
    std::this_thread::sleep_for(800ms);
    screen.click(*main, 260, 142); // the list's first row
    std::this_thread::sleep_for(300ms);
    screen.key("Return");
    const std::optional<XWindow> sheet
        = screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.dialog; }, 10s);
    ASSERT_TRUE(sheet) << Titles(program);
    std::this_thread::sleep_for(500ms);
    screen.activate(*sheet);
    screen.key("F1");
    std::optional<XWindow> book = helpShown();
    ASSERT_TRUE(book) << Titles(program);
    screen.screenshot(*book, "binary_help_over_sheet");
    screen.closeWindow(*book);
    ASSERT_TRUE(helpGone()) << Titles(program);
    screen.activate(*sheet);
    screen.key("Escape");
    // over the main window
    std::this_thread::sleep_for(500ms);
    screen.activate(*main);
    screen.key("F1");
    book = helpShown();
    ASSERT_TRUE(book) << Titles(program);
    screen.closeWindow(*book);
    ASSERT_TRUE(helpGone()) << Titles(program);
    Exit(program);
}

std::string Outer(const XWindow& w)
{
    return std::to_string(w.outerX()) + "," + std::to_string(w.outerY()) + " " + std::to_string(w.outerWidth()) + "x"
        + std::to_string(w.outerHeight());
}

// Started again and again on the same database, the main window stands where the last run left it,
// its frame counted once, whichever way the run ended (File > Exit, its close box).
TEST_F(SigbasePlaces, TheMainWindowComesBackWhereItWasLeftAtEveryStart)
{
    const struct
    {
        const char* name;
        bool closeBox;
        std::pair<int, int> to; // where the window's own area is moved to (the window whole on the screen)
    } runs[] = {
        { "File > Exit", false, { 57, 63 } },
        { "close box", true, { 211, 140 } },
        { "File > Exit again", false, { 30, 250 } },
        { "close box again", true, { 144, 37 } },
    };
    std::optional<std::string> left;
    const auto isMain = [](const XWindow& w) { return !w.dialog && w.title.find("socialledge") != std::string::npos; };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        std::optional<XWindow> main = screen.waitForStillWindow(program.pid(), isMain, 60s);
        ASSERT_TRUE(main) << Titles(program) << program.output();
        if (left) {
            EXPECT_EQ(Outer(*main), *left) << "where the last run left it";
        }
        screen.moveWindow(*main, run.to.first, run.to.second);
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                const std::optional<XWindow> now = screen.waitForWindow(program.pid(), isMain, 100ms);
                return now && now->x == run.to.first && now->y == run.to.second;
            },
            10s))
            << "the main window did not move";
        main = screen.waitForStillWindow(program.pid(), isMain, 60s);
        ASSERT_TRUE(main);
        left = Outer(*main);
        if (run.closeBox) {
            screen.closeWindow(*main);
            EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
        } else {
            Exit(program);
        }
    }
}

// A message's sheet opens at its least size at least, counted with a window manager's frame round it
// (as the stored placement is the frame's rectangle); sized by the user, it comes back at that size
// and place when opened again, and in the next run, with a frame or without one.
TEST_F(SigbasePlaces, ASheetComesBackAtTheSizeTheUserLeftItWithAFrameOrWithout)
{
    const auto isMain = [](const XWindow& w) { return !w.dialog && w.title.find("socialledge") != std::string::npos; };
    const auto isSheet = [](const XWindow& w) { return w.dialog && w.title.rfind("Message '", 0) == 0; };
    // the Messages branch, the list's first row, Return: the sheet once it stands still
    const auto openSheet = [&](SigbaseRun& program, const XWindow& main) {
        screen.activate(main);
        screen.click(main, 80, 187);
        screen.inputHandled(main);
        screen.click(main, 260, 142);
        screen.inputHandled(main);
        screen.keyUntil("Return", [&] { return screen.waitForWindow(program.pid(), isSheet, 0ms).has_value(); }, 60s, 20s);
        return screen.waitForStillWindow(program.pid(), isSheet, 60s);
    };
    const auto closeByOk = [&](SigbaseRun& program, const XWindow& sheet) {
        screen.activate(sheet);
        screen.key("Return");
        return qor::testing::waitFor([&] { return !screen.waitForWindow(program.pid(), isSheet, 0ms); }, 30s);
    };
    std::string left;
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = screen.waitForStillWindow(program.pid(), isMain, 60s);
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet = openSheet(program, *main);
        ASSERT_TRUE(sheet) << Titles(program);
        EXPECT_GE(sheet->outerWidth(), 580);
        EXPECT_GE(sheet->outerHeight(), 530) << "the sheet is short of its least height";
        const int width = sheet->width + 47, height = sheet->height + 39;
        ASSERT_TRUE(screen.resizeWindow(*sheet, width, height));
        sheet = screen.waitForStillWindow(
            program.pid(), [&](const XWindow& w) { return isSheet(w) && w.width == width && w.height == height; }, 30s);
        ASSERT_TRUE(sheet) << "the sheet did not take the user's size";
        left = Placed(*sheet);
        ASSERT_TRUE(closeByOk(program, *sheet)) << Titles(program);
        sheet = openSheet(program, *main);
        ASSERT_TRUE(sheet) << Titles(program);
        EXPECT_EQ(Placed(*sheet), left) << "opened again";
        ASSERT_TRUE(closeByOk(program, *sheet)) << Titles(program);
        Exit(program);
    }
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = screen.waitForStillWindow(program.pid(), isMain, 60s);
    ASSERT_TRUE(main) << Titles(program) << program.output();
    const std::optional<XWindow> sheet = openSheet(program, *main);
    ASSERT_TRUE(sheet) << Titles(program);
    EXPECT_EQ(Placed(*sheet), left) << "in the next run";
    ASSERT_TRUE(closeByOk(program, *sheet)) << Titles(program);
    Exit(program);
}

struct ThemeCase
{
    const char* name;
    const char* gtkTheme; ///< GTK_THEME of the run, empty for the default
};

class ChooseObjectsPlace : public SigbasePlaces, public ::testing::WithParamInterface<ThemeCase>
{
};

/// Whether the centre of the inner window lies within two pixels of the outer one's.
::testing::AssertionResult CentredOn(const XWindow& inner, const XWindow& outer)
{
    const int dx = (inner.x + inner.width / 2) - (outer.x + outer.width / 2);
    const int dy = (inner.y + inner.height / 2) - (outer.y + outer.height / 2);
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Placed(inner) << " is not centred on " << Placed(outer);
}

// Signal sheet > Messages > Add... (Alt+A): Choose Objects opens centred on the sheet, at the first
// opening and at the second, in the light and the dark theme.
TEST_P(ChooseObjectsPlace, ChooseObjectsOpensCentredOnTheSignalSheet)
{
    std::vector<std::pair<std::string, std::string>> env;
    if (*GetParam().gtkTheme)
        env.emplace_back("GTK_THEME", GetParam().gtkTheme);
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() }, env);
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    screen.activate(*main);
    screen.click(*main, 80, 210); // the explorer's "Signals" branch
    std::this_thread::sleep_for(800ms);
    screen.click(*main, 260, 142); // the list's first row
    std::this_thread::sleep_for(300ms);
    screen.key("Return");
    const std::optional<XWindow> sheet = Window(program, "Signal '", 10s);
    ASSERT_TRUE(sheet) << Titles(program);
    std::this_thread::sleep_for(500ms);
    screen.activate(*sheet);
    screen.key("ctrl+Next"); // Definition, then Messages
    std::this_thread::sleep_for(500ms);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        std::optional<XWindow> chooser;
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                screen.activate(*sheet);
                screen.key("alt+a");
                chooser = Window(program, "Choose Objects", 3s);
                return chooser.has_value();
            },
            30s))
            << Titles(program);
        std::this_thread::sleep_for(500ms);
        chooser = Window(program, "Choose Objects", 1s);
        ASSERT_TRUE(chooser);
        const std::optional<XWindow> under = Window(program, "Signal '", 1s);
        ASSERT_TRUE(under);
        EXPECT_TRUE(CentredOn(*chooser, *under));
        screen.screenshot(std::string("binary_place_choose_objects_") + GetParam().name + "_" + std::to_string(opening));
        screen.activate(*chooser);
        screen.key("Escape");
        ASSERT_TRUE(qor::testing::waitFor([&] { return !Window(program, "Choose Objects", 100ms); }, 10s));
    }
    screen.activate(*sheet);
    screen.key("Escape");
    ASSERT_TRUE(qor::testing::waitFor([&] { return !Window(program, "Signal '", 100ms); }, 10s));
    Exit(program);
}

const ThemeCase kThemes[] = { { "light", "" }, { "dark", "Adwaita:dark" } };

INSTANTIATE_TEST_SUITE_P(Themes, ChooseObjectsPlace, ::testing::ValuesIn(kThemes),
    [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

} // namespace
