// Steps of the built editor's end-to-end tests on its sheets and lists: a sheet opened from a list of
// View (or a placement from a message's signals in the explorer), a window drawn, a box found and
// answered, a region's pixels, a field typed over, the Ctrl+S and File > Exit that end a run.
#pragma once

#include "editor/app/tests/binary_run_steps.h"

#include "testing/testsupport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor::testing {

/// A sheet opened from a list of View: the menu's key, the row's height in the list and the title;
/// or, for a signal's placement, from the list of the signals of the explorer's first message.
struct Sheet
{
    std::vector<const char*> view; ///< the keys after Alt+V
    int rowY;
    const char* title;
    bool placement = false;
};

/// The steps, on the shared X session.
class SheetSteps : protected SigbaseSteps
{
protected:
    /// The sheet from its list (View > the list, a double click on the row), once it is drawn.
    std::optional<XWindow> OpenSheet(ProgramRun& program, const XWindow& main, const Sheet& sheet)
    {
        int tries = 0;
        qor::testing::waitFor(
            [&] {
                // a sheet of another row (a double click that came before the list changed) goes first
                if (const std::optional<XWindow> other = screen.waitForWindow(
                        program.pid(), [&](const XWindow& w) { return w.dialog && w.title != sheet.title; }, std::chrono::milliseconds(0))) {
                    screen.activate(*other);
                    screen.keyUntil("Escape", [&] { return !screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.id == other->id; }, std::chrono::seconds(1)); }, std::chrono::seconds(30));
                    tries = 0;
                }
                if (tries++ % 4 == 0) {
                    screen.activate(main);
                    screen.key("Escape");
                    if (sheet.placement) {
                        // the explorer's Messages opened by Right (on an open branch Right goes to
                        // its first child), then the first message below it
                        screen.click(main, 86, 187);
                        screen.key("Right");
                        screen.click(main, 110, 210);
                    } else {
                        screen.key("alt+v");
                        for (const char* key : sheet.view)
                            screen.key(key);
                    }
                    Settled(main); // the list shown
                }
                screen.click(main, sheet.placement ? 300 : 63, sheet.rowY, 1, 2);
                return screen.waitForTitle(program.pid(), sheet.title, std::chrono::seconds(2)).has_value();
            },
            std::chrono::seconds(60));
        const std::optional<XWindow> opened = screen.waitForTitle(program.pid(), sheet.title, std::chrono::seconds(5));
        if (opened) {
            Drawn(*opened);
            Settled(*opened); // laid out where its fields stay (a busy machine lays a sheet out late)
        }
        return opened;
    }

    /// True once the window shows more than one colour.
    bool Drawn(const XWindow& window)
    {
        return qor::testing::waitFor(
            [&] {
                const qor::testing::Picture shown = screen.pixels(window);
                for (std::uint32_t pixel : shown.pixels)
                    if ((pixel & 0xFFFFFF) != (shown.pixels.front() & 0xFFFFFF))
                        return true;
                return false;
            },
            std::chrono::seconds(30));
    }

    /// A window of the program other than the main window and the sheet: a box or a question (not
    /// a menu still open on the way to it).
    std::optional<XWindow> Box(ProgramRun& program, const std::string& sheet, std::chrono::milliseconds timeout)
    {
        return screen.waitForWindow(
            program.pid(),
            [&](const XWindow& w) {
                return w.dialog && !w.popup && w.title != sheet && w.title.find("Sigbase++ -") == std::string::npos
                    && w.width > 120 && w.height > 60;
            },
            timeout);
    }

    /// Return on the box until it has gone.
    bool Dismiss(ProgramRun& program, const XWindow& box) { return Answer(program, box, "Return"); }

    /// The key on the box until it has gone (a box just up may not have the keyboard yet).
    bool Answer(ProgramRun& program, const XWindow& box, const std::string& key)
    {
        const auto gone = [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.id == box.id)
                    return false;
            return true;
        };
        screen.activate(box);
        return screen.keyUntil(key, [&] { return qor::testing::waitFor(gone, std::chrono::seconds(1)); }, std::chrono::seconds(30));
    }

    /// The pixels of the window inside the rectangle (window coordinates).
    std::vector<std::uint32_t> Region(const XWindow& window, int left, int top, int right, int bottom)
    {
        const qor::testing::Picture shown = screen.pixels(window);
        std::vector<std::uint32_t> region;
        for (int y = top; y < bottom && y < shown.height; ++y)
            for (int x = left; x < right && x < shown.width; ++x)
                region.push_back(shown.at(x, y));
        return region;
    }

    /// Presses the key, once the window shows the rectangle differently; false when it does not.
    bool KeyUntilChanged(const XWindow& window, const std::string& key, int left, int top, int right, int bottom)
    {
        const std::vector<std::uint32_t> before = Region(window, left, top, right, bottom);
        screen.key(key);
        return qor::testing::waitFor([&] { return Region(window, left, top, right, bottom) != before; }, std::chrono::seconds(10));
    }

    /// Replaces the text of the field at (x, y) of the sheet with `text`, again until the field shows
    /// a change (a click that came before the sheet took the keyboard leaves the keys elsewhere);
    /// false when it never does.
    bool TypeInto(const XWindow& sheet, int x, int y, const std::string& text)
    {
        const int left = std::max(0, x - 150), top = y - 7, right = x + 80, bottom = y + 7; // the row, the label at its left
        for (int tries = 0; tries < 4; ++tries) {
            screen.activate(sheet);
            Settled(sheet);
            const std::vector<std::uint32_t> before = Region(sheet, left, top, right, bottom);
            screen.click(sheet, x, y);
            screen.key("ctrl+a");
            if (text.empty())
                screen.key("Delete");
            else
                screen.type(text);
            if (!screen.inputHandled(sheet))
                return false;
            if (qor::testing::waitFor([&] { return Region(sheet, left, top, right, bottom) != before; }, std::chrono::seconds(5)))
                return true;
        }
        return false;
    }

    /// Ctrl+S, then File > Exit, which must end the program with status 0 (a changed document would
    /// ask first).
    void SaveAndExit(ProgramRun& program, const XWindow& main)
    {
        screen.activate(main);
        screen.key("Escape");
        screen.key("ctrl+s");
        Exit(program);
    }

};

} // namespace editor::testing
