// The end-to-end helpers against a bare X client: its window found by process and title, keys with
// modifiers, typed text and clicks delivered as a user's would be, its pixels read back.
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

/// The window of the probe as the server has it now; none once it has gone.
std::optional<XWindow> windowNow(XSession& x, const ProgramRun& probe, unsigned long id)
{
    for (const XWindow& w : x.windowsOf(probe.pid()))
        if (w.id == id)
            return w;
    return std::nullopt;
}

class XProgramTest : public ::testing::Test
{
protected:
    XSession& x = qor::testing::sharedXSession();
};

TEST_F(XProgramTest, AWindowIsFoundByItsProcessAndTitle)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Probe window" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Probe window", 20s);
    ASSERT_TRUE(window) << probe.output();
    EXPECT_EQ(window->width, 200);
    EXPECT_EQ(window->height, 120);
    EXPECT_FALSE(window->dialog);
    EXPECT_FALSE(window->popup);
    EXPECT_TRUE(x.windowsOf(probe.pid() + 100000).empty()) << "another process owns no window";
    EXPECT_FALSE(x.waitForTitle(probe.pid(), "Other", 100ms));

    // a window placing itself, as a menu does, is told from a box
    ProgramRun menu(X_PROBE_WINDOW, { "Probe menu", "popup" });
    const std::optional<XWindow> popup = x.waitForTitle(menu.pid(), "Probe menu", 20s);
    ASSERT_TRUE(popup) << menu.output();
    EXPECT_TRUE(popup->popup);
}

// A window that is gone by the time the session looks at it or acts on it ends nothing: a program's
// windows come and go while a test watches them.
TEST_F(XProgramTest, AWindowThatIsGoneEndsNothing)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Short lived" });
    std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Short lived", 20s);
    ASSERT_TRUE(window) << probe.output();
    probe.stop(5s);
    ASSERT_TRUE(qor::testing::waitFor([&] { return x.windowsOf(probe.pid()).empty(); }, 20s));
    x.activate(*window); // every request about it fails on the server
    EXPECT_TRUE(x.windowsOf(probe.pid()).empty());
    ProgramRun next(X_PROBE_WINDOW, { "After it" });
    EXPECT_TRUE(x.waitForTitle(next.pid(), "After it", 20s)) << next.output();
}

TEST_F(XProgramTest, KeysTextAndClicksArriveWithTheirModifiers)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Input" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Input", 20s);
    ASSERT_TRUE(window);
    x.activate(*window);
    x.key("ctrl+s");
    x.key("alt+F2");
    x.type("aZ:");
    x.key("shift+Return");
    x.click(*window, 10, 20);
    x.click(*window, 30, 40, 3);
    x.key("Escape");
    ASSERT_EQ(probe.waitForExit(20s), 0) << probe.output();
    // State bits: 1 shift, 4 control, 8 the first alternative modifier.
    EXPECT_EQ(probe.output(),
        "key s 4\nkey F2 8\nkey a 0\nkey Z 1\nkey colon 1\nkey Return 1\nbutton 1 10 20\nbutton 3 30 40\n"
        "key Escape 0\n");
}

TEST_F(XProgramTest, AKeyIsRepeatedUntilItsEffectShows)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Repeat" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Repeat", 20s);
    ASSERT_TRUE(window);
    x.activate(*window);
    const auto count = [&](const std::string& line) {
        const std::string output = probe.output();
        std::size_t n = 0;
        for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
            ++n;
        return n;
    };
    // Already done: no key at all.
    EXPECT_TRUE(x.keyUntil("F2", [] { return true; }, 1s, 50ms));
    // Done once the third key has arrived: exactly three.
    EXPECT_TRUE(x.keyUntil("F3", [&] { return count("key F3 0\n") >= 3; }, 20s, 2s));
    // Never done: false once the time is up, after at least one key.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(x.keyUntil("F4", [] { return false; }, 400ms, 100ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
    x.key("Escape");
    ASSERT_EQ(probe.waitForExit(20s), 0) << probe.output();
    EXPECT_EQ(count("key F2"), 0u);
    EXPECT_EQ(count("key F3"), 3u);
    EXPECT_GE(count("key F4"), 1u);
    EXPECT_LE(count("key F4"), 5u);
    EXPECT_EQ(probe.output().rfind("key Escape 0\n"), probe.output().size() - 13);
}

// The program's turn is awaited, not a time: a key it takes long over has been handled once its
// ping comes back; a picture that changes at each turn of its loop is settled once it no longer
// does; a program that never answers is given up after the time.
TEST_F(XProgramTest, TheProgramsTurnAndItsSettledPictureAreAwaited)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Slow" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Slow", 20s);
    ASSERT_TRUE(window) << probe.output();
    x.activate(*window);
    x.key("b");
    ASSERT_TRUE(x.inputHandled(*window));
    EXPECT_EQ(probe.output(), "key b 0\n");
    x.key("f");
    const qor::testing::Picture settled = x.settledPixels(*window);
    ASSERT_EQ(settled.width, 200);
    EXPECT_EQ(settled.at(0, 0), 0xFF0000FFu) << "the fade has not ended";
    EXPECT_EQ(settled.at(199, 119), 0xFF0000FFu);
    const qor::testing::Picture part = x.settledPixels(*window, 5, 10, 20, 30);
    EXPECT_EQ(part.width, 20);
    EXPECT_EQ(part.height, 30);
    EXPECT_EQ(part.at(19, 29), 0xFF0000FFu);
    // a corner that keeps changing: the window never settles, unless those pixels are let be
    x.key("m");
    EXPECT_FALSE(x.settled(*window, 0, 2s));
    EXPECT_TRUE(x.settled(*window, 9, 20s));
    EXPECT_FALSE(x.settled(*window, 8, 2s));

    ProgramRun deaf(X_PROBE_WINDOW, { "Deaf", "deaf" });
    const std::optional<XWindow> deafWindow = x.waitForTitle(deaf.pid(), "Deaf", 20s);
    ASSERT_TRUE(deafWindow) << deaf.output();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(x.inputHandled(*deafWindow, 300ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    // the window is still answered after the other's silence
    EXPECT_TRUE(x.inputHandled(*window));
    // a window that has gone is not waited for
    deaf.stop(5s);
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_FALSE(x.inputHandled(*deafWindow, 60s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 30s);
}

// A run that asks for a window manager (testing/with_display.sh) has it on its server before the
// first test, and a run that does not has none: a run meant to have one never passes without it.
TEST_F(XProgramTest, AWindowManagerRunsExactlyWhenTheRunAsksForOne)
{
    const char* asked = std::getenv("QOR_TEST_WINDOW_MANAGER");
    EXPECT_EQ(x.windowManager(), asked && *asked ? "Openbox" : "");
}

// With or without a manager: the window is found with its frame's edges, moved so that its own area
// lands where it was asked to, given the keyboard, and ended by the request a close button sends.
TEST_F(XProgramTest, AWindowIsMovedFocusedAndClosedWhetherAManagerFramesItOrNot)
{
    const bool managed = !x.windowManager().empty();
    ProgramRun probe(X_PROBE_WINDOW, { "Framed" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Framed", 20s);
    ASSERT_TRUE(window) << probe.output();
    EXPECT_EQ(window->width, 200);
    EXPECT_EQ(window->height, 120);
    if (managed) {
        EXPECT_GT(window->frameTop, window->frameBottom) << "a title bar above";
        EXPECT_GE(window->frameLeft, 0);
    } else {
        EXPECT_EQ(window->frameLeft + window->frameRight + window->frameTop + window->frameBottom, 0);
    }
    EXPECT_EQ(window->outerX(), window->x - window->frameLeft);
    EXPECT_EQ(window->outerHeight(), window->height + window->frameTop + window->frameBottom);
    const auto now = [&] { return windowNow(x, probe, window->id); };
    for (const auto& place : { std::pair { 37, 41 }, std::pair { 611, 403 } }) {
        const int left = place.first;
        const int top = place.second;
        SCOPED_TRACE(std::to_string(left) + "," + std::to_string(top));
        x.moveWindow(*now(), left, top);
        EXPECT_TRUE(qor::testing::waitFor(
            [&] {
                const std::optional<XWindow> moved = now();
                return moved && moved->x == left && moved->y == top;
            },
            10s))
            << "at " << now()->x << "," << now()->y;
        // the window's own pixels start there; a frame's edge lies just above them
        qor::testing::Picture screen;
        EXPECT_TRUE(qor::testing::waitFor(
            [&] {
                screen = x.grabScreen();
                return screen.at(left, top) == 0xFFFF0000u;
            },
            10s));
        if (managed) {
            EXPECT_NE(screen.at(left, top - 1), 0xFFFF0000u);
        }
    }
    x.activate(*now());
    EXPECT_EQ(x.focusWindow(), window->id);
    x.closeWindow(*now());
    EXPECT_EQ(probe.waitForExit(20s), 0);
    EXPECT_EQ(probe.output(), "close\n");
}

// With or without a manager: the window's own area gets the size asked for, larger and smaller, its
// frame's corner where it was, and its own pixels reach the new bottom-right corner.
TEST_F(XProgramTest, AWindowIsSizedAtItsOwnAreaWhetherAManagerFramesItOrNot)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Sized" });
    const std::optional<XWindow> window = x.waitForStillWindow(
        probe.pid(), [](const XWindow& w) { return w.title == "Sized"; }, 20s);
    ASSERT_TRUE(window) << probe.output();
    const auto now = [&] { return windowNow(x, probe, window->id); };
    for (const auto& size : { std::pair { 263, 151 }, std::pair { 150, 90 } }) {
        const int width = size.first;
        const int height = size.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(x.resizeWindow(*window, width, height));
        std::optional<XWindow> sized;
        EXPECT_TRUE(qor::testing::waitFor(
            [&] {
                sized = now();
                return sized && sized->width == width && sized->height == height && sized->outerX() == window->outerX()
                    && sized->outerY() == window->outerY();
            },
            10s))
            << "at " << sized->outerX() << "," << sized->outerY() << " " << sized->width << "x" << sized->height;
        EXPECT_TRUE(qor::testing::waitFor(
            [&] { return x.grabScreen().at(sized->x + width - 1, sized->y + height - 1) == 0xFFFF0000u; }, 10s))
            << "its own pixels end short of its new corner";
    }
    x.closeWindow(*now());
    EXPECT_EQ(probe.waitForExit(20s), 0);
}

TEST_F(XProgramTest, UnknownKeyNamesAreRefused)
{
    EXPECT_THROW(x.key("ctrl+NoSuchKey"), std::runtime_error);
    EXPECT_THROW(x.key("hyper+a"), std::runtime_error);
}

TEST_F(XProgramTest, PixelsAndScreenshotsShowTheWindow)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Red" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Red", 20s);
    ASSERT_TRUE(window);
    qor::testing::Picture picture;
    // The window is mapped before the server has painted its background.
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            picture = x.pixels(*window);
            return picture.width == 200 && picture.height == 120 && picture.at(0, 0) == 0xFFFF0000u;
        },
        10s));
    EXPECT_EQ(picture.at(199, 119), 0xFFFF0000u);
    const qor::testing::Picture screen = x.grabScreen();
    EXPECT_EQ(screen.at(window->x + 5, window->y + 5), 0xFFFF0000u);
    EXPECT_NE(screen.at(window->x + 205, window->y + 5), 0xFFFF0000u) << "beside the window";
    ASSERT_TRUE(x.screenshot(*window, "x_program_probe"));
    // a run under a window manager keeps its pictures apart
    const std::string file = x.windowManager().empty() ? "x_program_probe.png" : "x_program_probe-wm.png";
    const qor::testing::Picture saved = qor::testing::readPng(std::filesystem::path(QOR_SCREENSHOT_DIR) / file);
    EXPECT_EQ(saved.width, 200);
    EXPECT_EQ(saved.pixels, picture.pixels);
    // a picture taken before is saved the same way; an empty one is not
    qor::testing::Picture corner = picture;
    corner.width = 1;
    corner.height = 1;
    corner.pixels.resize(1);
    ASSERT_TRUE(qor::testing::saveScreenshot(corner, "x_program_probe_corner"));
    EXPECT_EQ(qor::testing::readPng(std::filesystem::path(QOR_SCREENSHOT_DIR) / "x_program_probe_corner.png").pixels,
        corner.pixels);
    EXPECT_FALSE(qor::testing::saveScreenshot(qor::testing::Picture(), "x_program_probe_none"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(QOR_SCREENSHOT_DIR) / "x_program_probe_none.png"));
}

// Each colour channel lands in its own byte, in every row and column of a part read as of the whole
// window: the probe's four stripes, 50 pixels wide each.
TEST_F(XProgramTest, EveryPixelReadKeepsItsColourAndPlace)
{
    constexpr std::uint32_t stripes[] = { 0xFF123456u, 0xFFFEDCBAu, 0xFF00FF80u, 0xFF7F0001u };
    ProgramRun probe(X_PROBE_WINDOW, { "Stripes" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Stripes", 20s);
    ASSERT_TRUE(window);
    x.activate(*window);
    x.key("s");
    qor::testing::Picture whole;
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            whole = x.pixels(*window);
            return whole.width == 200 && whole.at(199, 119) == stripes[3];
        },
        10s))
        << probe.output();
    for (int row : { 0, 61, 119 })
        for (int column = 0; column < 200; ++column)
            ASSERT_EQ(whole.at(column, row), stripes[column / 50]) << "at " << column << "," << row;
    struct Part
    {
        const char* name;
        int x, y, width, height;
    };
    const Part parts[] = {
        { "across the first border", 45, 10, 10, 5 },
        { "one column", 149, 0, 1, 120 },
        { "the last stripe's corner", 190, 110, 10, 10 },
        { "odd width across every border", 3, 7, 197, 3 },
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        const qor::testing::Picture got = x.settledPixels(*window, part.x, part.y, part.width, part.height);
        ASSERT_EQ(got.width, part.width);
        ASSERT_EQ(got.height, part.height);
        for (int row = 0; row < part.height; ++row)
            for (int column = 0; column < part.width; ++column)
                ASSERT_EQ(got.at(column, row), stripes[(part.x + column) / 50]) << "at " << column << "," << row;
    }
    x.key("Escape");
    EXPECT_EQ(probe.waitForExit(20s), 0);
}

TEST(FindImageTest, AnIconIsFoundAsDrawnOrRecolouredAndNotElsewhere)
{
    using qor::testing::Picture;
    // A 3x3 icon: an opaque cross over a clear background.
    Picture icon { 3, 3, std::vector<std::uint32_t>(9, 0x00000000u) };
    for (int i : { 1, 3, 4, 5, 7 })
        icon.pixels[static_cast<std::size_t>(i)] = 0xFF102030u;
    const auto screenWith = [](std::uint32_t back, std::uint32_t cross, int left, int top) {
        Picture screen { 12, 8, std::vector<std::uint32_t>(96, back) };
        for (auto [dx, dy] : { std::pair { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 1, 2 } })
            screen.pixels[static_cast<std::size_t>((top + dy) * 12 + left + dx)] = cross;
        return screen;
    };
    struct Case
    {
        const char* name;
        Picture screen;
        std::optional<std::pair<int, int>> centre;
    } cases[] = {
        { "as drawn", screenWith(0xFFFFFFFFu, 0xFF102030u, 6, 2), std::pair { 7, 3 } },
        { "a shade off, within the tolerance", screenWith(0xFFFFFFFFu, 0xFF142434u, 2, 4), std::pair { 3, 5 } },
        { "recoloured by a dark theme", screenWith(0xFF202020u, 0xFFE0E0E0u, 0, 0), std::pair { 1, 1 } },
        { "not there", Picture { 12, 8, std::vector<std::uint32_t>(96, 0xFFFFFFFFu) }, std::nullopt },
        { "too little contrast to be it", screenWith(0xFF808080u, 0xFF888888u, 4, 4), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qor::testing::findImage(c.screen, icon), c.centre);
    }
}

TEST(LooksAlikeTest, AShadeIsAlikeAnotherColourOrSizeIsNot)
{
    using qor::testing::Picture;
    const Picture face { 2, 2, { 0xFF2D2D30u, 0xFF2D2D30u, 0xFFFFFFFFu, 0xFF000000u } };
    const auto with = [&](std::size_t i, std::uint32_t pixel) {
        Picture out = face;
        out.pixels[i] = pixel;
        return out;
    };
    struct Case
    {
        const char* name;
        Picture other;
        bool alike;
    } cases[] = {
        { "the same", face, true },
        { "a face one shade darker", with(0, 0xFF2C2C2Fu), true },
        { "an arrow's edge blended over it", with(0, 0xFF23232Au), true },
        { "a shade at the tolerance in one channel", with(1, 0xFF2D2D48u), true },
        { "just past it", with(1, 0xFF2D2D49u), false },
        { "a glyph's pixel turned dark", with(2, 0xFF404040u), false },
        { "another size", Picture { 4, 1, face.pixels }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qor::testing::looksAlike(face, c.other), c.alike);
        EXPECT_EQ(qor::testing::looksAlike(c.other, face), c.alike);
    }
}

// A run whose program complained is reported to the installed check as the run goes, with the
// complaint lines only; a clean run is not, and without a check nothing is reported.
TEST(ProgramRunTest, AComplainingRunIsReportedToTheCheckAsItGoes)
{
    std::vector<std::pair<std::string, std::string>> reported;
    qor::testing::checkToolkitComplaintsWith(
        [&](const std::string& program, const std::string& complaints) { reported.emplace_back(program, complaints); });
    {
        ProgramRun clean("/bin/sh", { "-c", "echo started" });
        EXPECT_EQ(clean.waitForExit(20s), 0);
    }
    EXPECT_TRUE(reported.empty());
    {
        ProgramRun complaining("/bin/sh", { "-c", "echo '(Qwil:7): Gtk-CRITICAL **: 10:00:00.000: gtk_widget_show: failed' >&2; echo done" });
        EXPECT_EQ(complaining.waitForExit(20s), 0);
        EXPECT_TRUE(reported.empty()) << "reported before the run goes";
    }
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, "/bin/sh");
    EXPECT_EQ(reported[0].second, "(Qwil:7): Gtk-CRITICAL **: 10:00:00.000: gtk_widget_show: failed");
    qor::testing::checkToolkitComplaintsWith({});
    {
        ProgramRun unchecked("/bin/sh", { "-c", "echo '(Qwil:8): Gtk-WARNING **: late' >&2" });
        unchecked.waitForExit(20s);
    }
    EXPECT_EQ(reported.size(), 1u);
}

TEST(ProgramRunTest, ExitStatusOutputAndStop)
{
    ProgramRun ok("/bin/sh", { "-c", "echo out; echo err >&2; exit 3" });
    EXPECT_EQ(ok.waitForExit(20s), 3);
    EXPECT_EQ(ok.output(), "out\nerr\n");
    ProgramRun sleeper("/bin/sh", { "-c", "exec sleep 60" }, { { "QOR_PROBE", "1" } });
    EXPECT_TRUE(sleeper.running());
    EXPECT_FALSE(sleeper.waitForExit(50ms));
    EXPECT_EQ(sleeper.stop(), 128 + 15);
    ProgramRun env("/bin/sh", { "-c", "printf %s \"$QOR_PROBE\"" }, { { "QOR_PROBE", "set" } });
    EXPECT_EQ(env.waitForExit(20s), 0);
    EXPECT_EQ(env.output(), "set");
    EXPECT_THROW(ProgramRun("/no/such/program", {}), std::runtime_error);
}

} // namespace

TEST(ToolkitComplaintsTest, OnlyTheToolkitsWarningAndCriticalLinesAreKept)
{
    const std::string output = "started\n"
                               "(Sigbase:123): Gtk-CRITICAL **: 10:00:00.000: gtk_widget_show: assertion failed\n"
                               "a Gtk-CRITICAL word in a user's text\n"
                               "(Trelliq:9): Gtk-WARNING **: 10:00:01.000: Negative content width\n"
                               "(Trelliq:9): GLib-GObject-CRITICAL **: g_object_unref: assertion failed\n"
                               "(Trelliq:9): Gtk-Message: 10:00:02.000: Failed to load module\n"
                               "(Trelliq:9): GLib-GIO-WARNING **: 10:00:03.000: unexpected reply\n"
                               "(Trelliq:9): GLib-GIO-Message: 10:00:04.000: Using the 'memory' backend\n"
                               "done\n";
    EXPECT_EQ(qor::testing::toolkitComplaints(output),
        "(Sigbase:123): Gtk-CRITICAL **: 10:00:00.000: gtk_widget_show: assertion failed\n"
        "(Trelliq:9): Gtk-WARNING **: 10:00:01.000: Negative content width\n"
        "(Trelliq:9): GLib-GObject-CRITICAL **: g_object_unref: assertion failed\n"
        "(Trelliq:9): GLib-GIO-WARNING **: 10:00:03.000: unexpected reply");
    EXPECT_EQ(qor::testing::toolkitComplaints("clean\nrun\n"), "");
}
