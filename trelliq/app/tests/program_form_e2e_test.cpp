// Form fields edited through the built program as a user edits them, in each theme: the property
// form of a gauge on the Design page (numbers, a colour, check boxes, the input list) and the forms
// of the Timers and Alarms pages (a name, numbers, drop-down lists, a channel, check boxes), each
// started and ended another way, Escape cancelling, bad values refused; then saved, the program
// ended, and the file opened in a fresh process. The saved file is read through the data store:
// exactly the edited values differ from the setup saved before the edits; the fresh process's form
// shows what the first showed, and its save of the file is the same setup whole.
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// a namespace of its own: the test program builds its files as one unit
namespace program_form_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using editsteps::lineDifferences;
using editsteps::SavedSetup;
using editsteps::storedHex;
using editsteps::Theme;
using editsteps::valueChanges;
using editsteps::withoutOwnFileName;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

const fs::path kIcons = TRELLIQ_ICONS;

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    return qor::testing::waitFor(done, std::chrono::milliseconds(milliseconds));
}


/// How many pixels two pictures of one size differ in (all of them for pictures of other sizes).
std::size_t differingPixels(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(a.pixels.size(), b.pixels.size()) + 1;
    std::size_t out = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        out += a.pixels[i] != b.pixels[i];
    return out;
}

/// How many pixels two pictures of one size differ in by more than `shade` in a colour channel (all
/// of them for pictures of other sizes): a value, a row moved or a field sized otherwise differs by
/// far more than the toolkit's fading of a button or a box that was under the pointer a while ago.
std::size_t visiblyDifferingPixels(const Picture& a, const Picture& b, int shade)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(a.pixels.size(), b.pixels.size()) + 1;
    std::size_t out = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int channel = 0; channel < 3; ++channel) {
            const int x = static_cast<int>(a.pixels[i] >> (8 * channel) & 255);
            const int y = static_cast<int>(b.pixels[i] >> (8 * channel) & 255);
            if (std::abs(x - y) > shade) {
                ++out;
                break;
            }
        }
    return out;
}

/// The lines of a text, or the texts, in order.
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}
std::vector<std::string> sortedLines(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ProgramFormEndToEnd : public ::testing::TestWithParam<Theme>
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(GetParam().dark); }
    void TearDown() override { client.reset(); }

    std::string shot(const std::string& name) { return std::string("e2e-form-") + GetParam().name + "-" + name; }

    /// Starts the program over automation with a new setup shown, or with `file` open.
    void start(std::optional<ProgramRun>& program, const fs::path& file = {})
    {
        program.emplace(TRELLIQ_PROGRAM, std::vector<std::string> { "-embedding" });
        ASSERT_TRUE(waitUntil([&] { return fs::exists(programrun::socketPath()); }, 120000))
            << "no automation socket\n" << program->output();
        client.emplace(programrun::socketPath());
        const com::AutomationReply created = client->create(u"QorTrelliq.Application");
        ASSERT_EQ(created.hr, com::S_OK);
        app = created.result.integer;
        if (file.empty())
            ASSERT_EQ(client->method(app, u"NewSetup").hr, com::S_OK);
        else
            ASSERT_EQ(client->method(app, u"OpenSetup", { automationtest::wireText(file.u16string()) }).hr, com::S_OK);
        com::WireValue shown;
        shown.vt = com::VT_I4;
        shown.integer = 1;
        ASSERT_EQ(client->put(app, u"Visible", shown).hr, com::S_OK);
        std::optional<XWindow> found = screen.waitForWindow(program->pid(), programrun::isMainWindow, std::chrono::seconds(60));
        ASSERT_TRUE(found) << "no main window";
        main = *found;
        pid = program->pid();
        screen.activate(main);
        ASSERT_TRUE(findIcon("display-all.x100.png")) << "the main window is not drawn";
        // the clicks are placed for the window's own area at the size it has without a frame (a
        // window manager's title bar would take its height from it): given that size once the
        // program has placed its window, and kept
        caughtUp();
        ASSERT_TRUE(screen.resizeWindow(main, kPlacedWidth, kPlacedHeight)) << "the main window keeps its size";
        found = screen.waitForStillWindow(pid, [&](const XWindow& w) { return w.id == main.id; }, std::chrono::seconds(30));
        ASSERT_TRUE(found && found->width == kPlacedWidth && found->height == kPlacedHeight)
            << "the main window did not keep the size it was given";
        main = *found;
    }
    /// Ends the run over automation: a clean exit without a toolkit complaint.
    void finish(std::optional<ProgramRun>& program)
    {
        EXPECT_EQ(client->release(app).hr, com::S_OK);
        client.reset();
        EXPECT_EQ(program->waitForExit(std::chrono::seconds(60)), 0) << program->output();
        EXPECT_EQ(program->toolkitComplaints(), "");
    }
    /// The fresh process saves the setup as another file and ends: that file holds the setup whole.
    void expectItsSaveHoldsTheSetup(std::optional<ProgramRun>& program, const fs::path& saved, const std::string& dump)
    {
        const fs::path again = fs::path(std::getenv("HOME")) / "again" / saved.filename();
        fs::create_directories(again.parent_path());
        ASSERT_NO_FATAL_FAILURE(saveAs(again));
        finish(program);
        SavedSetup reopened(again);
        ASSERT_TRUE(reopened.opened());
        EXPECT_EQ(lineDifferences(dump, reopened.dump()), "") << "the setup saved by the fresh process is another";
    }
    void saveAs(const fs::path& file)
    {
        ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(file.u16string()) }).hr, com::S_OK);
        ASSERT_TRUE(fs::exists(file));
    }

    std::optional<std::pair<int, int>> findIcon(const std::string& file)
    {
        const Picture icon = qor::testing::readPng(kIcons / file);
        std::optional<std::pair<int, int>> at;
        waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, 30000);
        if (!at)
            screen.screenshot(shot("missing-" + file));
        return at;
    }
    bool clickIcon(const std::string& file)
    {
        const std::optional<std::pair<int, int>> at = findIcon(file);
        if (at)
            screen.clickAt(at->first, at->second);
        return at.has_value();
    }
    /// Waits until the program has handled what was sent to it and what its handlers put off to its
    /// loop's later turns: the toolkit answers a ping once it has dispatched the input before it, and
    /// an automation call runs after the calls queued before it.
    void caughtUp()
    {
        if (!client)
            return; // no program runs
        programrun::caughtUp(screen, main, &*client, app);
    }
    /// As a user between two steps: the program has caught up with them, and two clicks are at least
    /// `milliseconds` apart (a double-click's time for the ones that must stay two clicks).
    void pause(int milliseconds) { programrun::pauseAfter([this] { caughtUp(); }, milliseconds); }
    /// The gauge chosen by a click on its row of the structure tree, the keyboard focus with it.
    void selectGauge()
    {
        screen.click(main, 127, 114);
        pause(400);
    }
    /// What the Design page's property form shows; the window saved as a screenshot of that name.
    Picture formPicture(const std::string& name) { return settled(main, name, main.width - 285, 55, 280, 590); }
    /// What the window shows in the rectangle (window coordinates) once that has stopped changing;
    /// the window saved as a screenshot of that name.
    Picture settled(const XWindow& window, const std::string& name, int x, int y, int width, int height)
    {
        const Picture shown = screen.settledPixels(window, x, y, width, height);
        screen.screenshot(window, shot(name));
        return shown;
    }
    /// The main window's title as it is now.
    std::string title()
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == main.id)
                return w.title;
        return {};
    }
    bool modified() { return title().rfind("*", 0) == 0; }
    /// Waits for the title to show the document modified or not.
    bool showsModified(bool wanted)
    {
        caughtUp();
        return waitUntil([&] { return modified() == wanted; }, 30000);
    }
    /// Saved by Ctrl+S; an undo past the save leaves the setup modified; redo, then (after
    /// beforeSaveAgain) a save again.
    void saveUndoPastItRedoAndSaveAgain(const std::function<void()>& beforeSaveAgain = {})
    {
        screen.key("ctrl+s");
        ASSERT_TRUE(showsModified(false)) << title();
        ASSERT_TRUE(clickIcon("undo.x100.png"));
        EXPECT_TRUE(showsModified(true)) << "undo past the save: " << title();
        ASSERT_TRUE(clickIcon("redo.x100.png"));
        pause(300);
        if (beforeSaveAgain)
            beforeSaveAgain();
        screen.key("ctrl+s");
        ASSERT_TRUE(showsModified(false)) << title();
    }
    /// Shows a page by a click on its row of the sidebar, again until the window changes.
    void showPage(int row) { programrun::showSidebarPage(screen, main, row, [this] { caughtUp(); }); }
    enum Row { Design = 1, Channels = 3, Alarms = 4, Warnings = 5, Timers = 6, Can = 7, Setup = 11 };

    /// A click into a text field, its text selected whole and replaced by typing.
    void typeInto(int x, int y, const std::string& text, int clicks = 1)
    {
        screen.click(main, x, y, 1, clicks);
        pause(200);
        if (clicks == 1)
            screen.key("ctrl+a");
        screen.type(text);
    }
    /// The message box the program shows now, photographed and answered with Return; false when none
    /// shows.
    bool answerMessage(const std::string& name)
    {
        caughtUp();
        std::optional<XWindow> box = screen.waitForWindow(
            pid, [](const XWindow& w) { return w.dialog; }, std::chrono::seconds(60));
        if (!box)
            return false;
        screen.activate(*box);
        screen.settledPixels(*box);
        screen.screenshot(*box, shot(name));
        screen.key("Return");
        waitUntil([&] { return !screen.waitForWindow(pid, [&](const XWindow& w) { return w.id == box->id; },
                                   std::chrono::milliseconds(50)); },
            30000);
        pause(200);
        return true;
    }

    static constexpr int kPlacedWidth = 1159, kPlacedHeight = 820;
    XSession& screen = qor::testing::sharedXSession();
    std::optional<AutomationClient> client;
    std::int64_t app = 0;
    XWindow main;
    pid_t pid = 0;
};

// The gauge's form: each kind of field the form offers, started and ended another way each time.
// A form's text field is always open: a click, a double-click (the word under the pointer taken) or
// Tab from the field before starts it, and F2 or Return start nothing there.
TEST_P(ProgramFormEndToEnd, EveryKindOfGaugeFieldIsKeptWhicheverWayItIsCommittedAndReadBackInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    showPage(Design);
    const std::optional<std::pair<int, int>> tile = findIcon("gauge-bar-hs.16x16.x100.png");
    ASSERT_TRUE(tile) << "no horizontal bar in the palette";
    screen.drag(main, tile->first - main.x, tile->second - main.y, tile->first - main.x, tile->second - main.y + 330);
    pause(600);
    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("e2e-form-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());
    ASSERT_TRUE(showsModified(false));
    selectGauge();
    screen.screenshot(main, shot("design-start"));

    // where the form puts its fields in the program's window: the editors' column at the right edge
    const int field = main.width - 80;
    const int colourText = main.width - 110;
    const int input = 119, left = 241, top = 273, width = 305, height = 337, fill = 451,
              square = 505, end = 595;
    const Picture formBefore = formPicture("form-before");

    // Escape takes a typed number, a typed colour name and a value moved to in the open input list
    // back: nothing changes, nothing is marked modified. (A check box has nothing to take back: Space
    // or a click toggles it at once.)
    struct Cancelled
    {
        const char* name;
        std::function<void()> edit;
    };
    const Cancelled cancelled[] = {
        { "number", [&] { typeInto(field, left, "999"); } },
        { "colour", [&] { typeInto(colourText, fill, "Crimson"); pause(300); } },
        { "list", [&] { screen.click(main, field, input); pause(500); screen.key("Down"); screen.key("Down"); } },
    };
    for (const Cancelled& c : cancelled) {
        SCOPED_TRACE(c.name);
        c.edit();
        screen.key("Escape");
        pause(400);
        EXPECT_FALSE(modified()) << title();
    }
    selectGauge();
    // (the colour's name stays selected after Escape: its text is left out)
    const auto unselected = [&](Picture form) {
        for (int y = fill - 55 - 9; y < fill - 55 + 9; ++y)
            for (int x = colourText - (main.width - 285) - 35; x < form.width - 30; ++x)
                form.pixels[static_cast<std::size_t>(y) * form.width + x] = 0;
        return form;
    };
    EXPECT_EQ(differingPixels(unselected(formPicture("form-escaped")), unselected(formBefore)), 0u)
        << "the form shows another value after Escape";

    // a number field given text: refused with a box, the value kept
    typeInto(field, end, "abc");
    screen.key("Return");
    EXPECT_TRUE(answerMessage("refused-text")) << "no box says the text is refused";
    EXPECT_FALSE(modified()) << title();

    // each field started and ended another way: a click and Return (a value beyond the display's edge:
    // the gauge is kept on the display), a double-click on the word and Tab, a click and a click into
    // the next field, typing there and a change of page; a colour named by typing and taken from its
    // list by Tab; a check box reached by Tab and toggled by Space, another by a click; the input
    // list opened by a click, moved by Down and taken by Return
    typeInto(field, top, "200", 2);
    screen.key("Tab");
    pause(300);
    typeInto(field, width, "120");
    screen.click(main, field, height);
    pause(300);
    screen.key("ctrl+a");
    screen.type("30");
    showPage(Timers);
    showPage(Design);
    selectGauge();
    typeInto(field, left, "999");
    screen.key("Return");
    pause(300);
    typeInto(colourText, fill, "Crimson");
    pause(500);
    screen.key("Tab"); // takes the name's colour from the list
    pause(300);
    screen.key("Tab"); // past the "..." button
    pause(200);
    screen.key("Tab");
    pause(200);
    screen.key("space");
    pause(300);
    screen.click(main, main.width - 151, square);
    pause(300);
    screen.click(main, field, input);
    pause(500);
    screen.key("Down");
    screen.key("Down");
    screen.key("Return");
    pause(500);
    selectGauge();
    screen.screenshot(main, shot("design-edited"));

    ASSERT_NO_FATAL_FAILURE(saveUndoPastItRedoAndSaveAgain([&] { selectGauge(); }));
    const Picture formAfter = formPicture("form-edited");
    EXPECT_GT(differingPixels(formAfter, formBefore), 0u);
    finish(program);

    // the data store: exactly the edited values of the gauge differ from the setup saved before
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    const std::string gauge = "HS Bar: Fastest Lap Time"; // its name follows its input
    const auto value = [&](std::uint16_t vid, const std::string& hex) { return gauge + " " + std::to_string(vid) + "=" + hex + "\n"; };
    const std::string expected = value(VID_NAME, "\"" + gauge + "\"") + value(VID_SIZEX, storedHex<std::uint16_t>(120))
        + value(VID_SIZEY, storedHex<std::uint16_t>(30))
        + value(VID_POSX, storedHex<std::uint16_t>(800 - 120)) // kept on the 800 pixels of the display
        + value(VID_POSY, storedHex<std::uint16_t>(200)) + value(VID_SQUARE_TACHO, storedHex<std::uint8_t>(1))
        + value(VID_SEPARATOR, storedHex<std::uint8_t>(0))
        + value(VID_FILL_RGB, storedHex<std::uint32_t>(220 | 20 << 8 | 60 << 16)) // Crimson, 0x00BBGGRR
        + "+ Fastest Lap Time " + std::to_string(TID_REFERENCE) + " " + std::to_string(VID_NAME) + "=\"Fastest Lap Time\" "
        + std::to_string(VID_REF) + "=" + storedHex<std::uint16_t>(TID_OUTPUT) + " " + std::to_string(VID_RID) + "="
        + storedHex<std::uint16_t>(66) + "\n";
    EXPECT_EQ(valueChanges(*base, *file), expected);
    EXPECT_EQ(file->gaugeInputs(4), std::vector<std::string> { "Fastest Lap Time" });

    // a fresh process over the file: its form shows what the first one showed, and its save is the
    // same setup whole
    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    showPage(Design);
    screen.click(main, 470, 72); // "Unlock Layout": an opened setup's layout starts locked
    pause(500);
    selectGauge();
    EXPECT_EQ(differingPixels(formPicture("form-reopened"), formAfter), 0u) << "the form of the fresh process shows other values";
    screen.screenshot(main, shot("design-reopened"));
    expectItsSaveHoldsTheSetup(program, saved, file->dump());
}

// The forms of the Timers and Alarms pages: a name, numbers, drop-down lists, a channel typed with
// its completion list, check boxes, and the cells of an alarm's condition (a cell's editor opened by
// F2, a typed key or a double-click), each started and ended another way.
TEST_P(ProgramFormEndToEnd, EveryKindOfListPageFieldIsKeptWhicheverWayItIsCommittedAndReadBackInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    const int addX = 213, addY = main.height - 39, firstRow = 88;
    for (const auto& [page, name] : { std::pair<int, const char*> { Timers, "Lap" }, { Alarms, "Oil" } }) {
        showPage(page);
        screen.click(main, addX, addY);
        pause(600);
        screen.type(name);
        screen.key("Return");
        pause(400);
    }
    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("e2e-lists-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());
    ASSERT_TRUE(showsModified(false));

    // where the pages put their fields in the program's window
    struct At
    {
        int x, y;
    };
    const At timerName { 632, 69 }, timerInput { 552, 225 }, startWhenArrow { 696, 305 }, startLimit { 767, 305 },
        stopLimit { 767, 427 };
    const At alarmName { 722, 69 }, inputCell { 472, 152 }, conditionCell { 647, 152 }, limitCell { 764, 152 },
        delay { 590, 730 }, retrigger { 868, 730 }, leftLed { 368, 781 };
    const auto click = [&](At at, int clicks = 1) {
        screen.click(main, at.x, at.y, 1, clicks);
        pause(250);
    };
    const auto showItem = [&](int page) {
        showPage(page);
        click({ 120, firstRow });
    };
    screen.screenshot(main, shot("lists-start"));

    // Escape takes a typed name, a typed number, a value moved to in an open list and a typed channel
    // back: nothing changes, nothing is marked modified
    struct Cancelled
    {
        const char* name;
        int page;
        std::function<void()> edit;
    };
    const Cancelled cancelled[] = {
        { "alarm name", Alarms, [&] { click(alarmName); screen.key("ctrl+a"); screen.type("Oil Q"); } },
        { "delay", Alarms, [&] { click(delay); screen.key("ctrl+a"); screen.type("5"); } },
        { "retrigger", Alarms, [&] { click(retrigger, 2); screen.type("9"); } },
        { "condition limit by a typed key", Alarms, [&] { click(limitCell); screen.type("77"); pause(300); } },
        { "condition limit by F2", Alarms, [&] { click(limitCell); screen.key("F2"); pause(300); screen.key("ctrl+a"); screen.type("78"); } },
        { "condition limit by a double-click", Alarms, [&] { click(limitCell, 2); pause(300); screen.key("ctrl+a"); screen.type("79"); } },
        { "timer name", Timers, [&] { click(timerName); screen.key("ctrl+a"); screen.type("Lap Q"); } },
        { "start limit", Timers, [&] { click(startLimit); screen.key("ctrl+a"); screen.type("7"); } },
        { "start comparison", Timers, [&] { click(startWhenArrow); pause(400); screen.key("Down"); } },
        { "timer input", Timers, [&] { click(timerInput); screen.type("GPSi_Sp"); pause(300); } },
    };
    for (const Cancelled& c : cancelled) {
        SCOPED_TRACE(c.name);
        showItem(c.page);
        c.edit();
        screen.key("Escape");
        pause(400);
        EXPECT_FALSE(modified()) << title();
    }
    screen.screenshot(main, shot("lists-escaped"));

    // numbers a field refuses, each said in a box: letters in the start limit, a unit after the
    // retrigger time, a delay beyond the 65.535 seconds its milliseconds hold; the old values stay,
    // nothing is modified
    showItem(Timers);
    click(startLimit);
    screen.key("ctrl+a");
    screen.type("abc");
    screen.key("Tab");
    EXPECT_TRUE(answerMessage("refused-start-limit")) << "no box says the start limit is refused";
    EXPECT_FALSE(modified()) << title();
    showItem(Alarms);
    click(retrigger);
    screen.key("ctrl+a");
    screen.type("1s");
    screen.key("Tab");
    EXPECT_TRUE(answerMessage("refused-retrigger")) << "no box says the retrigger time is refused";
    EXPECT_FALSE(modified()) << title();
    click(delay);
    screen.key("ctrl+a");
    screen.type("100");
    screen.key("Return");
    EXPECT_TRUE(answerMessage("refused-delay")) << "no box says the delay is refused";
    EXPECT_FALSE(modified()) << title();
    // after a box answered with Return, a field clicked into and left by Tab still says its refused
    // text, and so does the next one
    click(retrigger);
    screen.key("ctrl+a");
    screen.type("2s");
    screen.key("Tab");
    EXPECT_TRUE(answerMessage("refused-retrigger-after-box")) << "no box says the retrigger time is refused after a box";
    EXPECT_FALSE(modified()) << title();
    click(delay);
    screen.key("ctrl+a");
    screen.type("7x");
    screen.key("Tab");
    EXPECT_TRUE(answerMessage("refused-delay-after-box")) << "no box says the delay is refused after a box";
    EXPECT_FALSE(modified()) << title();

    // the Timers page: the name typed over and Tab; the input typed and taken from its completion list
    // by Return; the start comparison's list opened by a click, moved by Down, taken by Return; the
    // start limit given a double-click and a number ended by a click into the stop limit, typed there
    // and left by a change of page
    showItem(Timers);
    click(timerName);
    screen.key("ctrl+a");
    screen.type("Lap Best");
    screen.key("Tab");
    pause(300);
    click(timerInput);
    screen.type("GPSi_Speed");
    pause(400);
    screen.key("Return"); // takes the channel from the list
    pause(400);
    screen.key("Return"); // (the cell's editor stays open)
    pause(300);
    click(alarmName); // a click elsewhere closes it
    pause(400);
    click(startWhenArrow);
    pause(400);
    screen.key("Down");
    screen.key("Return");
    pause(400);
    click(startLimit, 2);
    screen.type("12.5");
    click(stopLimit);
    screen.key("ctrl+a");
    screen.type("3");
    showPage(Alarms);

    // the Alarms page: the name by a double-click on its word and Return; the delay typed and Tab;
    // the retrigger time reached by that Tab, typed over and left by a click on the left LED, which
    // that click ticks, the right one reached by Tab and toggled by Space; the condition's
    // cells: its comparison by F2, Down and Return, its limit by a typed key and Return, its input by
    // a double-click, the typed channel and Return
    click({ 120, firstRow });
    click(alarmName, 2);
    screen.type("Low");
    screen.key("Return");
    pause(300);
    click(delay);
    screen.key("ctrl+a");
    screen.type("2.5");
    screen.key("Tab");
    pause(300);
    screen.type("4");
    click(leftLed);
    screen.key("Tab");
    pause(200);
    screen.key("space");
    pause(300);
    click(conditionCell);
    screen.key("F2");
    pause(400);
    screen.key("Down");
    screen.key("Return");
    pause(400);
    click(limitCell);
    screen.type("40");
    screen.key("Return");
    pause(400);
    click(inputCell, 2);
    pause(300);
    screen.type("GPSi_Speed");
    pause(400);
    screen.key("Return"); // takes the channel from the list and ends the cell's edit
    pause(400);

    ASSERT_NO_FATAL_FAILURE(saveUndoPastItRedoAndSaveAgain());
    pause(500);
    // the Timers and Alarms forms as they show the timer and the alarm (the condition list's buttons
    // left out: they follow that list's selection)
    const auto formOf = [&](int page, const std::string& name) {
        showItem(page);
        Picture form = settled(main, name, 350, 55, 600, 745);
        for (int y = 655 - 55; y < 692 - 55; ++y)
            for (int x = 0; x < form.width; ++x)
                form.pixels[static_cast<std::size_t>(y) * form.width + x] = 0;
        return form;
    };
    const Picture timerForm = formOf(Timers, "timer-edited");
    const Picture alarmForm = formOf(Alarms, "alarm-edited");
    finish(program);

    // the data store: exactly the edited values differ from the setup saved before, each item named
    // for its timer or alarm as before; a ticked LED box makes the LED's channel, which follows the
    // alarm (reference 1) through a condition of its own, and is the source (reference 65) of the LED
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    const auto hex16 = [](int v) { return storedHex<std::uint16_t>(static_cast<std::uint16_t>(v)); };
    const auto reference = [&](const std::string& owner, const std::string& target, int tid, int key) {
        return "+ " + owner + " " + std::to_string(TID_REFERENCE) + " " + std::to_string(VID_NAME) + "=\"" + target
            + "\" " + std::to_string(VID_REF) + "=" + hex16(tid) + " " + std::to_string(VID_RID) + "=" + hex16(key);
    };
    const auto value = [](const std::string& owner, int vid, const std::string& shown) {
        return owner + " " + std::to_string(vid) + "=" + shown;
    };
    std::vector<std::string> expected = {
        value("Lap Best", VID_COMPARATOR, storedHex<std::uint8_t>(1)), // "<": 1 less than
        value("Lap Best", VID_LOW, storedHex<double>(12.5)),
        value("Lap Best", VID_HIGH, storedHex<double>(3.0)),
        reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1), // the timer's input
        reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1), // the condition's input: row 0, key 1
        value("Low", VID_UNITS, "\"speed:mph\""), // the condition's units follow its input
        value("Low", VID_DOUBLE, storedHex<double>(40.0)),
        value("Low", VID_COMPARATOR, storedHex<std::uint8_t>(2)), // ">": 2 greater than
        value("Low", VID_TIME_DELAY_MS, hex16(2500)),
        value("Low", VID_LONG, storedHex<std::uint32_t>(4000)), // the retrigger time in milliseconds
    };
    for (int i = 0; i < 4; ++i) // the timer's items and the alarm's, named after them
        expected.push_back(value("Lap Best", VID_NAME, "\"Lap Best\""));
    for (int i = 0; i < 3; ++i)
        expected.push_back(value("Low", VID_NAME, "\"Low\""));
    for (const std::string led : { "Alarm LED Left", "Alarm LED Right" }) {
        expected.push_back("+ " + led + " " + std::to_string(TID_OUTPUT) + " " + std::to_string(VID_NAME) + "=\"" + led
            + "\" 1040=" + hex16(1));
        expected.push_back(reference(led, led, 131, 65));
        expected.push_back(reference("Low", "Low", TID_OUTPUT, 1));
        expected.push_back("+ " + led + " 131 " + std::to_string(VID_NAME) + "=\"" + led + "\" 1082=01");
        expected.push_back("+ " + led + " 110 " + std::to_string(VID_DOUBLE) + "=" + storedHex<double>(0.0) + " "
            + std::to_string(VID_COMPARATOR) + "=02 1058=00");
    }
    EXPECT_EQ(sortedLines(valueChanges(*base, *file)), sortedLines(expected));

    // a fresh process over the file: its Timers and Alarms forms show what the first one's showed,
    // and its save is the same setup whole
    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    // (the first run's list button and type box were under the pointer: their shading may still fade)
    EXPECT_EQ(visiblyDifferingPixels(formOf(Timers, "timer-reopened"), timerForm, 16), 0u)
        << "the Timers form of the fresh process shows other values";
    showItem(Alarms);
    click(inputCell); // the condition chosen, as in the first run
    EXPECT_EQ(differingPixels(formOf(Alarms, "alarm-reopened"), alarmForm), 0u)
        << "the Alarms form of the fresh process shows other values";
    expectItsSaveHoldsTheSetup(program, saved, file->dump());
}

// The shift lights' limit cells on the Setup page: a cell's editor started by F2, Return or a
// double-click (a typed key starts none there: the grid takes no typing), and ended by Return, Tab,
// a click elsewhere or a change of page; Escape cancels; a typed text the editor cannot take is
// refused with a box, the limit kept.
TEST_P(ProgramFormEndToEnd, EveryShiftLightLimitIsKeptWhicheverWayItIsCommittedAndReadBackInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    showPage(Setup);
    // the lights follow a channel: typed and taken from its completion list by Return
    screen.click(main, 700, 94);
    pause(300);
    screen.type("GPSi_Speed");
    pause(400);
    screen.key("Return");
    pause(400);
    screen.click(main, 400, 296);
    pause(300);
    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("e2e-lights-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());
    ASSERT_TRUE(showsModified(false));
    screen.screenshot(main, shot("lights-start"));

    // where the page puts the grid's cells in the program's window: a limit cell of a light, and the
    // light's name beside it
    const auto limit = [](int light) { return std::pair<int, int> { 920, 149 + 21 * light }; };
    const auto led = [](int light) { return std::pair<int, int> { 400, 149 + 21 * light }; };
    const auto click = [&](std::pair<int, int> at, int clicks = 1) {
        screen.click(main, at.first, at.second, 1, clicks);
        pause(300);
    };

    // Escape takes a limit back whichever way its editor was started, and a key typed on a chosen
    // cell opens no editor: nothing changes, nothing is marked modified
    struct Cancelled
    {
        const char* name;
        std::function<void()> edit;
    };
    const Cancelled cancelled[] = {
        { "F2", [&] { click(limit(0)); screen.key("F2"); pause(300); screen.type("999"); } },
        { "Return", [&] { click(limit(1)); screen.key("Return"); pause(300); screen.type("999"); } },
        { "double-click", [&] { click(limit(2), 2); screen.type("999"); } },
        { "typed key", [&] { click(limit(3)); screen.type("999"); } },
    };
    for (const Cancelled& c : cancelled) {
        SCOPED_TRACE(c.name);
        c.edit();
        screen.key("Escape");
        pause(400);
        EXPECT_FALSE(modified()) << title();
    }

    // a limit given letters: refused with a box, the light keeps having none
    click(limit(0));
    screen.key("F2");
    pause(300);
    screen.key("ctrl+a");
    screen.type("abc");
    screen.key("Return");
    EXPECT_TRUE(answerMessage("refused-limit")) << "no box says the limit is refused";
    screen.screenshot(main, shot("lights-refused"));
    EXPECT_FALSE(modified()) << title();

    // each light started and ended another way: F2 and Return, Return and Tab, a double-click and a
    // click on another light, F2 and a change of page
    click(limit(0));
    screen.key("F2");
    pause(300);
    screen.key("ctrl+a");
    screen.type("6000");
    screen.key("Return");
    pause(400);
    click(limit(1));
    screen.key("Return");
    pause(300);
    screen.key("ctrl+a");
    screen.type("6100");
    screen.key("Tab");
    pause(400);
    click(limit(2), 2);
    screen.key("ctrl+a");
    screen.type("6200");
    click(led(7));
    pause(300);
    click(limit(3));
    screen.key("F2");
    pause(300);
    screen.key("ctrl+a");
    screen.type("6300");
    showPage(Design);
    showPage(Setup);

    ASSERT_NO_FATAL_FAILURE(saveUndoPastItRedoAndSaveAgain());
    // the grid as it shows the limits, the last light chosen
    const auto lightsForm = [&](const std::string& name) {
        click(led(7));
        return settled(main, name, 248, 60, 901, 250);
    };
    const Picture lightsAfter = lightsForm("lights-edited");
    finish(program);

    // the data store: exactly the four lights given limits differ from the setup saved before; each
    // light is a channel of its own whose condition compares the lights' channel with its limit
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    const auto hex16 = [](int v) { return storedHex<std::uint16_t>(static_cast<std::uint16_t>(v)); };
    const auto reference = [&](const std::string& owner, const std::string& target, int tid, int key) {
        return "+ " + owner + " " + std::to_string(TID_REFERENCE) + " " + std::to_string(VID_NAME) + "=\"" + target
            + "\" " + std::to_string(VID_REF) + "=" + hex16(tid) + " " + std::to_string(VID_RID) + "=" + hex16(key);
    };
    std::vector<std::string> expected;
    const double limits[] = { 6000, 6100, 6200, 6300 };
    for (int k = 1; k <= 4; ++k) {
        const std::string light = "Auto_Shift_Light_" + std::to_string(k);
        expected.push_back(reference(light, light, TID_OUTPUT, k));
        expected.push_back("+ " + light + " " + std::to_string(TID_OUTPUT) + " " + std::to_string(VID_NAME) + "=\""
            + light + "\" 1040=" + hex16(1));
        expected.push_back(reference(light, light, 131, 65));
        expected.push_back(reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1));
        expected.push_back("+ " + light + " 131 " + std::to_string(VID_NAME) + "=\"" + light + "\" 1082=01");
        expected.push_back("+ " + light + " 110 " + std::to_string(VID_UNITS) + "=\"speed:mph\" " + std::to_string(VID_DOUBLE)
            + "=" + storedHex<double>(limits[k - 1]) + " " + std::to_string(VID_COMPARATOR) + "=02 1058=00");
    }
    EXPECT_EQ(sortedLines(valueChanges(*base, *file)), sortedLines(expected));

    // a fresh process over the file: its grid shows what the first one's showed, and its save is
    // the same setup whole
    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    showPage(Setup);
    EXPECT_EQ(differingPixels(lightsForm("lights-reopened"), lightsAfter), 0u)
        << "the shift lights of the fresh process show other limits";
    expectItsSaveHoldsTheSetup(program, saved, file->dump());
}

// The colour map of a text gauge whose display model has direct colour (a setup saved under that
// model's extension and opened), its Color Mode set to Direct: the row's "..." button opens the
// colour map dialog by a click, or by Space or Return once Tab has reached it (F4 and Alt+Down open
// nothing there: the row has no list of its own, and no text to type into); the dialog's map is taken
// by a click on OK, by Return in its fields or on its buttons, and Escape or Cancel take nothing.
TEST_P(ProgramFormEndToEnd, AColourMapIsKeptWhicheverWayItsDialogIsOpenedAndEndedAndReadBackInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    const fs::path home = std::getenv("HOME");
    const fs::path made = home / (std::string("e2e-map-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(saveAs(made));
    const fs::path saved = home / (std::string("e2e-map-") + GetParam().name + ".vx34");
    fs::rename(made, saved);
    ASSERT_EQ(client->method(app, u"OpenSetup", { automationtest::wireText(saved.u16string()) }).hr, com::S_OK);
    pause(600);
    showPage(Design);
    screen.click(main, 470, 72); // "Unlock Layout": an opened setup's layout starts locked
    pause(500);
    const std::optional<std::pair<int, int>> tile = findIcon("gauge-text.16x16.x100.png");
    ASSERT_TRUE(tile) << "no text gauge in the palette";
    screen.drag(main, tile->first - main.x, tile->second - main.y, tile->first - main.x, tile->second - main.y + 330);
    pause(600);
    // where the form puts the text gauge's colour rows once its Color Mode is Direct
    const int field = main.width - 80, button = main.width - 20;
    const int colourMode = 419, colourMap = 492, colourPreview = 522;
    screen.click(main, field, colourMode);
    pause(500);
    screen.key("Down");
    screen.key("Down");
    screen.key("Return");
    pause(600);
    screen.key("ctrl+s");
    ASSERT_TRUE(showsModified(false)) << title();
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());
    selectGauge();
    const Picture formBefore = formPicture("map-form-before");

    const auto dialogShown = [&](int milliseconds) {
        return screen.waitForWindow(
            pid, [](const XWindow& w) { return w.dialog && w.title == "Configure Color Map"; },
            std::chrono::milliseconds(milliseconds));
    };
    const auto dialogGone = [&](const XWindow& dialog) {
        return waitUntil([&] {
            for (const XWindow& w : screen.windowsOf(pid))
                if (w.id == dialog.id)
                    return false;
            return true;
        }, 30000);
    };
    // the "..." button reached from the Color Preview field by Shift+Tab, the keyboard's focus on it
    const auto focusButton = [&] {
        screen.click(main, field, colourPreview);
        pause(300);
        screen.key("shift+Tab");
        pause(300);
    };
    // the dialog's own keys: the preset list has the focus as it opens; Tab goes on to the start
    // value, the end value, OK and Cancel
    const auto presets = [&](const char* key, int times) {
        for (int i = 0; i < times; ++i) {
            screen.key(key);
            pause(150);
        }
    };
    const auto typeValue = [&](int tabs, const std::string& text) {
        presets("Tab", tabs);
        screen.key("ctrl+a");
        screen.type(text);
        pause(200);
    };
    // where the dialog puts its buttons: at its bottom right edge
    const auto clickButton = [&](const XWindow& dialog, bool ok) {
        screen.click(dialog, dialog.width - (ok ? 136 : 50), dialog.height - 28);
    };

    // opened and left without taking its map: Escape, Cancel (a click, and Return on it)
    struct Opened
    {
        const char* name;
        std::function<void()> open;
        std::function<void(const XWindow&)> end;
    };
    const Opened cancelled[] = {
        { "a click and Escape", [&] { screen.click(main, button, colourMap); },
            [&](const XWindow&) { presets("Down", 3); typeValue(1, "44"); screen.key("Escape"); } },
        { "Space and a click on Cancel", [&] { focusButton(); screen.key("space"); },
            [&](const XWindow& d) { presets("Down", 2); typeValue(2, "77"); clickButton(d, false); } },
        { "Return and Return on Cancel", [&] { focusButton(); screen.key("Return"); },
            [&](const XWindow&) { presets("Down", 4); presets("Tab", 4); screen.key("Return"); } },
    };
    for (const Opened& c : cancelled) {
        SCOPED_TRACE(c.name);
        c.open();
        const std::optional<XWindow> dialog = dialogShown(60000);
        ASSERT_TRUE(dialog) << "no colour map dialog";
        screen.activate(*dialog);
        pause(400);
        c.end(*dialog);
        EXPECT_TRUE(dialogGone(*dialog)) << "the dialog stays";
        pause(300);
        EXPECT_FALSE(modified()) << title();
    }
    // F4, Alt+Down and a typed key on the button open nothing and change nothing
    focusButton();
    for (const char* key : { "F4", "alt+Down", "a" }) {
        SCOPED_TRACE(key);
        screen.key(key);
        caughtUp(); // a dialog the key opened would show now
        EXPECT_FALSE(dialogShown(0)) << "a dialog opens";
        EXPECT_FALSE(modified()) << title();
    }
    selectGauge();
    EXPECT_EQ(differingPixels(formPicture("map-form-cancelled"), formBefore), 0u)
        << "the form shows another colour map after the dialog was cancelled";

    // three maps taken one after another, each opened and ended another way: a click and a click on
    // OK ({None} offered as "5 Colour", three presets down: "Blue - Red"), Space and Return in the
    // start value, Return on the button and Return on OK; each is a step of its own
    const Opened taken[] = {
        { "a click and a click on OK", [&] { screen.click(main, button, colourMap); },
            [&](const XWindow& d) {
                presets("Down", 3);
                typeValue(1, "10");
                typeValue(1, "250");
                screen.screenshot(d, shot("map-dialog-edited"));
                clickButton(d, true);
            } },
        { "Space and Return in the start value", [&] { focusButton(); screen.key("space"); },
            [&](const XWindow&) { presets("Down", 5); typeValue(1, "-5"); screen.key("Return"); } },
        { "Return and Return on OK", [&] { focusButton(); screen.key("Return"); },
            [&](const XWindow&) { presets("Up", 1); typeValue(2, "1000.5"); presets("Tab", 1); screen.key("Return"); } },
    };
    for (const Opened& c : taken) {
        SCOPED_TRACE(c.name);
        c.open();
        const std::optional<XWindow> dialog = dialogShown(60000);
        ASSERT_TRUE(dialog) << "no colour map dialog";
        screen.activate(*dialog);
        pause(400);
        c.end(*dialog);
        EXPECT_TRUE(dialogGone(*dialog)) << "the dialog stays";
        pause(300);
        EXPECT_TRUE(showsModified(true)) << title();
    }
    selectGauge();
    screen.screenshot(main, shot("map-design-edited"));

    ASSERT_NO_FATAL_FAILURE(saveUndoPastItRedoAndSaveAgain([&] { selectGauge(); }));
    const Picture formAfter = formPicture("map-form-edited");
    EXPECT_GT(differingPixels(formAfter, formBefore), 0u) << "the row shows no strip";
    // the dialog as it opens over the kept map, photographed and left by Escape
    const auto dialogPicture = [&](const std::string& name) {
        screen.click(main, button, colourMap);
        std::optional<XWindow> dialog = dialogShown(60000);
        if (!dialog)
            return Picture();
        screen.activate(*dialog);
        pause(400);
        // the toolkit rings the focused control only once the keyboard was used in the window
        screen.key("Tab");
        screen.key("shift+Tab");
        pause(300);
        // grabbed at the place and size it has come to rest at, and again until it stood so through
        // the grab (the toolkit may size it anew once it knows the manager's frame)
        const auto still = [&] {
            return screen.waitForStillWindow(pid, [&](const XWindow& w) { return w.id == dialog->id; },
                std::chrono::seconds(60));
        };
        const auto sameGeometry = [](const XWindow& a, const XWindow& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        };
        Picture out;
        std::optional<XWindow> before = still();
        for (int round = 0; before && round < 10; ++round) {
            out = settled(*before, name, 0, 0, before->width, before->height);
            const std::optional<XWindow> after = still();
            if (after && sameGeometry(*after, *before))
                break;
            out = Picture();
            before = after;
        }
        screen.key("Escape");
        dialogGone(*dialog);
        pause(300);
        return out;
    };
    const Picture dialogAfter = dialogPicture("map-dialog-kept");
    EXPECT_GT(dialogAfter.width, 0) << "no colour map dialog";
    EXPECT_FALSE(modified()) << title();
    finish(program);

    // the data store: exactly the colour map differs from the setup saved before: the gauge's colour
    // input goes through a hidden modifier channel of its own, which holds the last map taken
    // (preset 8, "Incandescent": 1 offered for {None}, three down, five down, one up) and reads the
    // input through the setup's colour map operation
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    const std::string modifier = "Text:Modifier.1", operation = "Color Map Operation", input = "Last Lap Time";
    const auto hex16 = [](int v) { return storedHex<std::uint16_t>(static_cast<std::uint16_t>(v)); };
    const auto value = [](int vid, const std::string& hex) { return " " + std::to_string(vid) + "=" + hex; };
    const auto named = [](const std::string& name) { return " " + std::to_string(VID_NAME) + "=\"" + name + "\""; };
    const auto reference = [&](const std::string& target, int tid, int key) {
        return "+ " + target + " " + std::to_string(TID_REFERENCE) + named(target) + value(VID_REF, hex16(tid))
            + value(VID_RID, hex16(key)) + "\n";
    };
    const std::string expected = modifier + named(modifier) + "\n" + "+ " + modifier + " " + std::to_string(TID_OUTPUT)
        + named(modifier) + value(VID_MIN, storedHex<double>(-5.0)) + value(VID_MAX, storedHex<double>(1000.5))
        + value(VID_OUTPUT, hex16(1)) + value(VID_AUTO, storedHex<std::uint8_t>(1))
        + value(VID_HX_MOD_TYPE, storedHex<std::uint8_t>(2)) + value(VID_HIDDEN, storedHex<std::uint8_t>(1))
        + value(VID_COLOUR_GRADIENT, storedHex<std::uint32_t>(8)) + "\n" + reference(operation, TID_COLOUR_GRADIENT, 65)
        + reference(input, TID_OUTPUT, 1) + "+ " + operation + " " + std::to_string(TID_COLOUR_GRADIENT) + named(operation)
        + "\n";
    EXPECT_EQ(valueChanges(*base, *file), expected);

    // a fresh process over the file: its form and its dialog show what the first one's showed, and
    // its save is the same setup whole
    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    showPage(Design);
    screen.click(main, 470, 72);
    pause(500);
    selectGauge();
    EXPECT_EQ(differingPixels(formPicture("map-form-reopened"), formAfter), 0u)
        << "the form of the fresh process shows another colour map";
    EXPECT_EQ(visiblyDifferingPixels(dialogPicture("map-dialog-reopened"), dialogAfter, 24), 0u)
        << "the dialog of the fresh process shows another colour map";
    // its save (automation gives a file the setups' own extension) is the same setup whole but for
    // the file name that a setup records of itself
    const fs::path again = home / "again" / fs::path(saved).replace_extension(".qorvx7").filename();
    fs::create_directories(again.parent_path());
    ASSERT_NO_FATAL_FAILURE(saveAs(again));
    finish(program);
    SavedSetup reopened(again);
    ASSERT_TRUE(reopened.opened());
    EXPECT_EQ(lineDifferences(editsteps::withoutOwnFileName(file->dump()), editsteps::withoutOwnFileName(reopened.dump())), "")
        << "the setup saved by the fresh process is another";
}

// The on-change screen's trigger editor on the Design page: its initial delay and revert timeout,
// text fields that are always open (a click, a double-click on the word, Tab from the field before
// or a typed key after a click starts an edit; F2 and Return start nothing there), each edit ended
// another way: Return, Tab, a click elsewhere, another screen (by the chooser, the < and the >
// button), another page. Escape takes a typed value back; a text a delay cannot take is refused with
// a box, the stored value kept. Each edit is saved and read back through the data store at once; at
// the end an undo past the save leaves the setup modified, and a fresh process shows what the first
// one showed and saves the same setup.
TEST_P(ProgramFormEndToEnd, TheOnChangeScreensDelaysAreKeptWhicheverWayTheyAreCommittedAndReadBackInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    showPage(Design);
    // where the page puts its screen chooser, the screens before and after it, and the trigger
    // editor's delay fields (under their label across the form's two columns)
    // (the chooser's list of screens: the alarm screen's tile and the on-change screen's beside it)
    const int chooser = 353, bar = main.height - 50;
    const int field = main.width - 84, initial = 525, revert = 557;
    const auto showScreen = [&](bool onChange) {
        screen.click(main, chooser, bar);
        const std::optional<XWindow> screens = screen.waitForTitle(pid, "Screens", std::chrono::seconds(60));
        ASSERT_TRUE(screens) << "no list of screens";
        pause(600);
        screen.click(*screens, onChange ? screens->width - 221 : 292, 393);
        pause(300);
        screen.key("Return");
        ASSERT_TRUE(waitUntil([&] { return !screen.waitForTitle(pid, "Screens", std::chrono::milliseconds(50)); }, 30000));
        pause(800);
    };
    const auto showOnChangeScreen = [&] { showScreen(true); };
    // the < and > buttons beside the chooser, which take no focus
    const int previous = chooser - 89, next = chooser + 90;
    const auto stepScreen = [&](int x) {
        screen.click(main, x, bar);
        pause(800);
    };
    // the keyboard's focus off the form: a click on the screen's empty canvas
    const auto clickCanvas = [&] {
        screen.click(main, 560, 400);
        pause(300);
    };
    ASSERT_NO_FATAL_FAILURE(showOnChangeScreen());
    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("e2e-on-change-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(saveAs(saved));
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());
    ASSERT_TRUE(showsModified(false));
    // the delays as the form shows them
    const auto delaysPicture = [&](const std::string& name) {
        clickCanvas();
        // (the form's scroll bar at its right edge left out: it shows while the pointer is near)
        return settled(main, name, field - 200, initial - 15, 268, revert - initial + 30);
    };
    const Picture delaysBefore = delaysPicture("on-change-before");
    // the stored delays of the on-change trigger's two items in the saved file (milliseconds; -1 for none)
    const auto storedDelays = [&] {
        SavedSetup file(saved);
        std::vector<std::string> out;
        for (const SavedSetup::Line& line : file.lines())
            if (line.tid == TID_ON_CHANGE)
                for (const std::uint16_t vid : { VID_TIME_DELAY_MS, VID_MILLISECS }) {
                    const auto found = line.values.find(vid);
                    out.push_back(line.name + " " + std::to_string(vid) + "=" + (found == line.values.end() ? "-" : found->second));
                }
        return out;
    };
    const auto hex16 = [](int v) { return storedHex<std::uint16_t>(static_cast<std::uint16_t>(v)); };
    const auto delays = [&](int initialMs, int revertMs) {
        std::vector<std::string> out;
        for (const char* item : { "On Change Trigger", "On Change Revert Trigger" }) {
            out.push_back(std::string(item) + " " + std::to_string(VID_TIME_DELAY_MS) + "=" + hex16(initialMs));
            out.push_back(std::string(item) + " " + std::to_string(VID_MILLISECS) + "=" + hex16(revertMs));
        }
        return out;
    };
    EXPECT_EQ(storedDelays(), std::vector<std::string> {}) << "a new setup has no on-change trigger";

    // Escape takes a value typed after a click, after a double-click and after Tab from the field
    // before back, and F2 or Return there start nothing that Escape would leave: nothing changes
    struct Cancelled
    {
        const char* name;
        std::function<void()> edit;
    };
    const Cancelled cancelled[] = {
        { "initial delay by a click", [&] { typeInto(field, initial, "9"); } },
        { "revert timeout by a double-click", [&] { typeInto(field, revert, "7", 2); } },
        { "revert timeout by Tab", [&] { screen.click(main, field, initial); pause(200); screen.key("Tab"); pause(200); screen.type("8"); } },
        { "initial delay by F2", [&] { screen.click(main, field, initial); pause(200); screen.key("F2"); screen.key("ctrl+a"); screen.type("6"); } },
        { "revert timeout by Return", [&] { screen.click(main, field, revert); pause(200); screen.key("Return"); screen.key("ctrl+a"); screen.type("5"); } },
    };
    for (const Cancelled& c : cancelled) {
        SCOPED_TRACE(c.name);
        c.edit();
        pause(200);
        screen.key("Escape");
        pause(400);
        EXPECT_FALSE(modified()) << title();
    }
    EXPECT_EQ(differingPixels(delaysPicture("on-change-escaped"), delaysBefore), 0u) << "the form shows other delays after Escape";

    // texts a delay cannot take, each said in a box: letters, a unit, an initial delay beyond the
    // 65.535 seconds its milliseconds hold; the stored delays stay, nothing is modified
    struct Refused
    {
        const char* name;
        int y;
        const char* typed;
        const char* end;
    };
    const Refused refused[] = {
        { "letters in the initial delay", initial, "abc", "Return" },
        { "an initial delay too long", initial, "100", "Tab" },
        { "a unit after the revert timeout", revert, "3s", "Return" },
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        typeInto(field, r.y, r.typed);
        screen.key(r.end);
        EXPECT_TRUE(answerMessage(std::string("on-change-refused-") + r.typed)) << "no box says the text is refused";
        EXPECT_FALSE(modified()) << title();
    }
    EXPECT_EQ(differingPixels(delaysPicture("on-change-refused"), delaysBefore), 0u) << "the form shows other delays after the boxes";

    // each delay started and ended another way, saved at once and read back: a click and Return; Tab
    // from the field before and Tab; a double-click on the word and a click elsewhere; a click with
    // a typed key and another screen (the alarm screen, chosen in the screen chooser); a typed key
    // and the screen before or after, by the < or > button; a click and another page (a revert
    // timeout below a second is stored as one: the model's least)
    struct Committed
    {
        const char* name;
        std::function<void()> edit;
        int initialMs, revertMs; // the trigger's delays then
    };
    const Committed committed[] = {
        { "a click and Return", [&] { typeInto(field, initial, "2"); screen.key("Return"); }, 2000, 1000 },
        { "Tab from the field before and Tab",
            [&] { screen.click(main, field, initial); pause(200); screen.key("Tab"); pause(200); screen.type("4"); screen.key("Tab"); },
            2000, 4000 },
        { "a double-click on the word and a click elsewhere",
            [&] { typeInto(field, initial, "3", 2); clickCanvas(); }, 3000, 4000 },
        { "a typed key and another screen",
            [&] { typeInto(field, revert, "6"); showScreen(false); showOnChangeScreen(); }, 3000, 6000 },
        { "a typed key and the screen before, by the < button",
            [&] { typeInto(field, initial, "5"); stepScreen(previous); stepScreen(next); }, 5000, 6000 },
        { "a typed key and the screen after, by the > button",
            [&] { typeInto(field, revert, "9"); stepScreen(next); showOnChangeScreen(); }, 5000, 9000 },
        { "a click and another page",
            [&] { typeInto(field, initial, "0.25"); showPage(Timers); showPage(Design); }, 250, 9000 },
    };
    for (const Committed& c : committed) {
        SCOPED_TRACE(c.name);
        c.edit();
        pause(500);
        EXPECT_TRUE(showsModified(true)) << "not taken: " << title();
        screen.screenshot(main, shot(std::string("on-change-taken-") + std::to_string(c.initialMs) + "-" + std::to_string(c.revertMs)));
        screen.key("ctrl+s");
        ASSERT_TRUE(showsModified(false)) << title();
        EXPECT_EQ(storedDelays(), delays(c.initialMs, c.revertMs));
    }
    // the last edit's page change left the Design page on the on-change screen
    ASSERT_NO_FATAL_FAILURE(saveUndoPastItRedoAndSaveAgain());
    const Picture delaysAfter = delaysPicture("on-change-edited");
    EXPECT_GT(differingPixels(delaysAfter, delaysBefore), 0u);
    finish(program);

    // the data store: exactly the on-change trigger's two items are new, with the delays as typed
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    std::vector<std::string> added;
    for (const std::string& line : sortedLines(valueChanges(*base, *file)))
        added.push_back(line);
    ASSERT_EQ(added.size(), 2u) << valueChanges(*base, *file);
    for (const std::string& line : added) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.rfind("+ On Change ", 0), 0u) << "another change than the trigger's";
        EXPECT_NE(line.find(" " + std::to_string(VID_TIME_DELAY_MS) + "=" + hex16(250)), std::string::npos);
        EXPECT_NE(line.find(" " + std::to_string(VID_MILLISECS) + "=" + hex16(9000)), std::string::npos);
    }

    // a fresh process over the file: its form shows what the first one's showed, and its save is the
    // same setup whole
    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    showPage(Design);
    ASSERT_NO_FATAL_FAILURE(showOnChangeScreen());
    EXPECT_EQ(differingPixels(delaysPicture("on-change-reopened"), delaysAfter), 0u)
        << "the form of the fresh process shows other delays";
    expectItsSaveHoldsTheSetup(program, saved, file->dump());
}

// --- a value still being typed when a key saves, closes, quits or moves on

/// One field of a page, edited and left open (the text typed, nothing ended) for a key to end.
struct OpenEdit
{
    const char* name;
    int page;
    /// Shows what the field edits (a row of the page's list, a gauge) once the page shows.
    std::function<void()> show;
    /// Starts the edit and types the text, leaving the edit open.
    std::function<void(const std::string&)> type;
    /// The texts typed, one for each key that ends an edit (each a change).
    std::vector<std::string> texts;
    /// The value changes of the saved file, one line each, against the save before.
    std::function<std::vector<std::string>(const std::string&)> changes;
    /// What the field asks once its edit is ended (a new tag's definition), answered with Return.
    bool asksOnce = false;
};

/// Binds Ctrl+W to File > Close Setup, as a user's own keyboard scheme does (the program binds no
/// key to it).
inline void bindCtrlWToCloseSetup()
{
    fs::create_directories(programrun::dataFolder());
    std::ofstream(programrun::dataFolder() / "user_actions.qortqact")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n<actions name=\"Qwil\">\n"
           "    <group name=\"File\">\n        <action name=\"actions/closeSetup\" accel=\"Ctrl+W\"/>\n    </group>\n"
           "</actions>\n";
}

class ProgramTypingEndToEnd : public ProgramFormEndToEnd
{
protected:
    /// A value gauge (or the gauge of another tile) dragged from the palette onto the design page,
    /// `down` pixels below its tile.
    void dropValueGauge(int down = 330, const char* icon = "gauge-value.16x16.x100.png")
    {
        const std::optional<std::pair<int, int>> tile = findIcon(icon);
        ASSERT_TRUE(tile) << "no " << icon << " in the palette";
        screen.drag(main, tile->first - main.x, tile->second - main.y, tile->first - main.x, tile->second - main.y + down);
    }
    /// The window of the program that is no main window and no completion list (one line high).
    std::optional<XWindow> dialogShown(int milliseconds)
    {
        return screen.waitForWindow(
            pid, [&](const XWindow& w) { return w.dialog && w.id != main.id && w.height > 60; },
            std::chrono::milliseconds(milliseconds));
    }
    bool gone(const XWindow& window)
    {
        return waitUntil([&] { return isGone(window); }, 60000);
    }
    /// Waits until the program has drawn what the last steps asked for: the window shows the same
    /// picture twice running (a form built anew, a row chosen, a page shown).
    bool settled() { return settled(main); }
    bool settled(const XWindow& window)
    {
        // the program's idle time comes after the input events sent before it: a script's call, which
        // runs then, has seen them handled, and what they asked for later (a form built anew) is
        // handled by the next one; the window then shows one picture for a while
        const auto stillPicture = [&] {
            Picture last = screen.pixels(window);
            int same = 0;
            waitUntil([&] {
                pause(100);
                Picture now = screen.pixels(window);
                same = now.pixels == last.pixels ? same + 1 : 0;
                last = std::move(now);
                return same >= 3;
            }, 10000); // a caret may blink for ever: a still picture is looked for this long at most
            return last;
        };
        for (int round = 0; round < 5; ++round) {
            screen.sync();
            if (client)
                client->get(app, u"Visible");
            const Picture before = stillPicture();
            if (client)
                client->get(app, u"Visible");
            if (screen.pixels(window).pixels == before.pixels)
                return true;
        }
        return false;
    }
    /// Waits for a typed channel's completion list (a window of the program one line high).
    bool completionShown()
    {
        return waitUntil([&] { return screen.waitForWindow(pid, [&](const XWindow& w) { return w.dialog && w.height <= 60; },
                                   std::chrono::milliseconds(50)).has_value(); }, 60000);
    }
    /// The pixels of the main window's band through a point (a field's text, wherever in the field
    /// it stands, its frame and caret).
    std::vector<std::uint32_t> fieldPixels(int x, int y)
    {
        const Picture p = screen.pixels(main);
        std::vector<std::uint32_t> out;
        for (int row = std::max(0, y - 10); row < std::min(p.height, y + 10); ++row)
            for (int column = std::max(0, x - 400); column < std::min(p.width, x + 400); ++column)
                out.push_back(p.at(column, row));
        return out;
    }
    /// A click into a text field and the text typed (replacing the field's text after a single
    /// click), once the field shows other text than before: a click that went to the window behind
    /// the field (the pointer left held by the click before) never does.
    bool typeIntoField(int x, int y, int clicks, const std::string& text)
    {
        const std::vector<std::uint32_t> before = fieldPixels(x, y);
        screen.click(main, x, y, 1, clicks);
        settled();
        if (clicks == 1)
            screen.key("ctrl+a");
        screen.type(text);
        return waitUntil([&] { return fieldPixels(x, y) != before; }, 30000);
    }
    bool isGone(const XWindow& window)
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == window.id)
                return false;
        return true;
    }
    /// A dialog answered by a key, pressed again while the dialog does not take it yet.
    bool answer(const XWindow& dialog, const char* key)
    {
        screen.activate(dialog);
        const bool done = screen.keyUntil(key, [&] { return isGone(dialog); }, std::chrono::seconds(60));
        screen.activate(main);
        return done;
    }
    /// The question the field asks (a tag's definition), answered Yes by Return.
    void answerFieldQuestion(const OpenEdit& field)
    {
        if (!field.asksOnce)
            return;
        std::optional<XWindow> question = dialogShown(60000);
        if (!question)
            screen.screenshot(main, shot("typing-no-question"));
        ASSERT_TRUE(question) << "the field asks nothing";
        ASSERT_TRUE(answer(*question, "Return"));
    }
    /// Waits for the title to show the setup modified (it follows once the program is idle).
    bool becomesModified()
    {
        return waitUntil([&] { return modified(); }, 60000);
    }
    /// Waits for the saved file to change and the setup to show as unmodified.
    bool savedAgain(const std::string& before)
    {
        return waitUntil([&] { return !modified() && qor::testing::readFile(saved) != before; }, 60000);
    }
    void ctrlS()
    {
        // A value a dialog hands back is the setup's once the program is back from the dialog: a key
        // pressed before that reaches a main window the dialog still holds disabled.
        ASSERT_TRUE(becomesModified()) << "nothing to save: " << title();
        const std::string before = qor::testing::readFile(saved);
        screen.key("ctrl+s");
        ASSERT_TRUE(savedAgain(before)) << "Ctrl+S saved nothing: " << title();
    }
    /// The keys that end an edit still being typed, each followed by a save when it does not save.
    struct Ending
    {
        const char* name;
        std::function<void(const OpenEdit&)> end;
    };
    std::vector<Ending> endings(const char* pageKey)
    {
        return {
            { "Ctrl+S", [this](const OpenEdit& f) {
                 const std::string before = qor::testing::readFile(saved);
                 screen.key("ctrl+s");
                 ASSERT_NO_FATAL_FAILURE(answerFieldQuestion(f));
                 ASSERT_TRUE(savedAgain(before)) << "Ctrl+S saved nothing: " << title();
             } },
            { "Ctrl+Q, then Cancel on its question", [this](const OpenEdit& f) {
                 screen.key("ctrl+q");
                 ASSERT_NO_FATAL_FAILURE(answerFieldQuestion(f));
                 std::optional<XWindow> question = dialogShown(60000);
                 ASSERT_TRUE(question) << "Ctrl+Q asked nothing";
                 screen.screenshot(*question, shot("typing-quit-question"));
                 ASSERT_TRUE(answer(*question, "Escape"));
                 // a completion list open when the key came may be listed before the question
                 if (std::optional<XWindow> next = dialogShown(2000))
                     ASSERT_TRUE(answer(*next, "Escape"));
                 // (the title follows once the program is idle)
                 EXPECT_TRUE(becomesModified()) << title();
                 ASSERT_NO_FATAL_FAILURE(ctrlS());
             } },
            { "Ctrl+W (Close Setup), then Save on its question", [this](const OpenEdit& f) {
                 const std::string before = qor::testing::readFile(saved);
                 screen.key("ctrl+w");
                 ASSERT_NO_FATAL_FAILURE(answerFieldQuestion(f));
                 std::optional<XWindow> question = dialogShown(60000);
                 ASSERT_TRUE(question) << "Ctrl+W asked nothing";
                 ASSERT_TRUE(answer(*question, "Return"));
                 if (std::optional<XWindow> next = dialogShown(2000))
                     ASSERT_TRUE(answer(*next, "Return"));
                 ASSERT_TRUE(waitUntil([&] { return qor::testing::readFile(saved) != before
                                              && title().find(saved.stem().string()) == std::string::npos; },
                     15000))
                     << "the setup was not saved and closed: " << title();
                 // opened again for the next edit
                 reopened = true;
                 ASSERT_EQ(client->method(app, u"OpenSetup", { automationtest::wireText(saved.u16string()) }).hr, com::S_OK);
                 ASSERT_TRUE(waitUntil([&] { return title().find(saved.stem().string()) != std::string::npos; }, 60000))
                     << title();
                 screen.activate(main);
             } },
            { pageKey, [this, pageKey](const OpenEdit& f) {
                 screen.key(pageKey);
                 ASSERT_NO_FATAL_FAILURE(answerFieldQuestion(f));
                 if (std::string(pageKey) == "ctrl+shift+s") {
                     std::optional<XWindow> dialog = dialogShown(60000);
                     ASSERT_TRUE(dialog) << "no Save Setup dialog";
                     ASSERT_TRUE(answer(*dialog, "Escape"));
                 }
                 ASSERT_TRUE(becomesModified()) << title();
                 ASSERT_NO_FATAL_FAILURE(ctrlS());
             } },
        };
    }
    /// Every field ended by every key while its text is still being typed: each saved and read back
    /// at once, exactly the field's value changed; then the last field typed once more and Ctrl+Q,
    /// answered by Save, ends the program with the value saved, and a fresh process saves the same
    /// setup.
    void everyFieldByEveryKey(std::optional<ProgramRun>& program, const std::vector<OpenEdit>& fields, const char* pageKey)
    {
        auto before = std::make_unique<SavedSetup>(saved);
        ASSERT_TRUE(before->opened());
        for (const OpenEdit& f : fields) {
            const std::vector<Ending> ends = endings(f.page == Design ? "alt+Right" : pageKey);
            ASSERT_EQ(f.texts.size(), ends.size() + 1) << f.name;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                SCOPED_TRACE(std::string(f.name) + " ended by " + ends[i].name);
                showPage(f.page);
                f.show();
                settled();
                f.type(f.texts[i]);
                settled(); // the typed text shown, the field still being edited
                const Picture typed = screen.pixels(main);
                reopened = false;
                ends[i].end(f);
                if (HasFatalFailure()) {
                    // what the window showed before the key and shows now
                    const std::string name = shot("typing-failed-" + std::to_string(&f - fields.data()) + "-" + std::to_string(i));
                    qor::testing::saveScreenshot(typed, name + "-typed");
                    screen.screenshot(main, name + "-now");
                    return;
                }
                auto after = std::make_unique<SavedSetup>(saved);
                ASSERT_TRUE(after->opened());
                EXPECT_EQ(sortedLines(valueChanges(*before, *after)), sortedLines(f.changes(f.texts[i])))
                    << valueChanges(*before, *after);
                before = std::move(after);
            }
        }
        // Ctrl+Q while typing, answered by Save: the program ends with the value saved
        const OpenEdit& last = fields.back();
        showPage(last.page);
        last.show();
        settled();
        last.type(last.texts.back());
        settled();
        screen.key("ctrl+q");
        ASSERT_NO_FATAL_FAILURE(answerFieldQuestion(last));
        std::optional<XWindow> question = dialogShown(60000);
        ASSERT_TRUE(question) << "Ctrl+Q asked nothing";
        screen.activate(*question);
        EXPECT_TRUE(screen.keyUntil("Return", [&] { return !program->running(); }, std::chrono::seconds(30)))
            << "the program did not end";
        client.reset();
        EXPECT_EQ(program->waitForExit(std::chrono::seconds(60)), 0) << program->output();
        EXPECT_EQ(program->toolkitComplaints(), "");
        std::optional<SavedSetup> after(std::in_place, saved);
        ASSERT_TRUE(after->opened());
        EXPECT_EQ(sortedLines(valueChanges(*before, *after)), sortedLines(last.changes(last.texts.back())))
            << valueChanges(*before, *after);
        // a fresh process over the file saves the same setup
        ASSERT_NO_FATAL_FAILURE(start(program, saved));
        expectItsSaveHoldsTheSetup(program, saved, after->dump());
    }
    /// A setup made by a fresh program (steps on its pages), saved as the test's file.
    void startWithSetup(std::optional<ProgramRun>& program, const std::string& name, const std::function<void()>& make)
    {
        bindCtrlWToCloseSetup();
        ASSERT_NO_FATAL_FAILURE(start(program));
        make();
        saved = fs::path(std::getenv("HOME")) / ("e2e-typing-" + name + "-" + GetParam().name + ".qorvx7");
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        ASSERT_TRUE(showsModified(false)) << title();
    }
    /// An item added on a list page by its Add button, named by typing and Return.
    void addItem(int page, const std::string& name)
    {
        showPage(page);
        screen.click(main, 213, main.height - 39);
        settled();
        screen.type(name);
        screen.key("Return");
        settled();
    }
    /// A click into a field, its text selected whole and the text typed.
    std::function<void(const std::string&)> typedAt(int x, int y, int clicks = 1)
    {
        return [this, x, y, clicks](const std::string& text) {
            ASSERT_TRUE(typeIntoField(x, y, clicks, text)) << "the field at " << x << "," << y << " does not show " << text;
        };
    }
    /// A list page's first row chosen.
    std::function<void()> firstRow()
    {
        return [this] {
            screen.click(main, 120, 88);
            settled();
        };
    }

    fs::path saved;
    bool reopened = false; ///< the last ending closed the setup and opened it again
};

/// A value as valueChanges lists it.
std::string changed(const std::string& owner, int vid, const std::string& hex)
{
    return owner + " " + std::to_string(vid) + "=" + hex;
}
std::string named(const std::string& name)
{
    return "\"" + name + "\"";
}
std::string hex16(int v)
{
    return storedHex<std::uint16_t>(static_cast<std::uint16_t>(v));
}
/// A new item as valueChanges lists it: its owner, its type and its values ("vid=hex" each).
std::string added(const std::string& owner, int tid, const std::vector<std::string>& values)
{
    std::string out = "+ " + owner + " " + std::to_string(tid);
    for (const std::string& v : values)
        out += " " + v;
    return out;
}
std::string value(int vid, const std::string& hex)
{
    return std::to_string(vid) + "=" + hex;
}
/// The reference an item of that owner gets to a target of the type under the key.
std::string reference(const std::string& owner, const std::string& target, int tid, int key)
{
    return added(owner, TID_REFERENCE, { value(VID_NAME, named(target)), value(VID_REF, hex16(tid)), value(VID_RID, hex16(key)) });
}
/// The items of light k (1 to 8) made by its first limit: its channel, following the lights' channel
/// GPSi_Speed through a condition of its own, bound to the shift light gauge.
std::vector<std::string> newLight(int k, double limit)
{
    const std::string light = "Auto_Shift_Light_" + std::to_string(k);
    return { added(light, TID_OUTPUT, { value(VID_NAME, named(light)), value(VID_OUTPUT, hex16(1)) }),
        reference(light, light, TID_OUTPUT, k), reference(light, light, TID_ALARM, 65),
        reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1), added(light, TID_ALARM, { value(VID_NAME, named(light)), value(VID_AUTO, "01") }),
        added(light, TID_GROUP, { value(VID_UNITS, named("speed:mph")), value(VID_DOUBLE, storedHex<double>(limit)),
                                value(VID_COMPARATOR, "02"), value(VID_LOGIC, "00") }) };
}
/// The items of a receive signal made by "+": its CAN layout, its scaling (which takes the signedness
/// of the signal chosen when there is one), its channel and the channel's references.
std::vector<std::string> newSignal(const std::string& name, bool fromChosen)
{
    std::vector<std::string> scaling { value(VID_NAME, named(name)) };
    if (fromChosen)
        scaling.push_back(value(VID_SIGNED, "00"));
    for (const std::string& v : { value(VID_MULTIPLIER, storedHex<double>(1.0)), value(VID_OFFSET, storedHex<double>(0.0)),
             value(VID_AUTO, "01") })
        scaling.push_back(v);
    return { added(name, TID_SOURCE, { value(VID_NAME, named(name)), value(VID_CAN_OUTPUT, hex16(0x8000)), value(VID_BOOL, "00"),
                 value(VID_CAN_DBC_START_BIT, "08"), value(VID_CAN_DBC_LENGTH, "10"), value(VID_CAN_DBC_DATA_TYPE, "01") }),
        added(name, TID_SCALAR, scaling), added(name, TID_OUTPUT, { value(VID_NAME, named(name)), value(VID_OUTPUT, hex16(1)) }),
        reference(name, name, TID_SOURCE, 1), reference(name, name, TID_SCALAR, 65) };
}

// The Design page's form (a gauge's place, the screen's name and tags, nothing selected), the
// shift lights' limit cells on the Setup page and the CAN Receive grid (a name typed after "+", a
// name typed over a chosen cell, with capital letters): each edit still being typed when Ctrl+S,
// Ctrl+Q (its question cancelled), Ctrl+W (Close Setup, its question answered Save) or a key of the
// page (Select Next on the Design page, Save As elsewhere, its dialog cancelled) is pressed.
TEST_P(ProgramTypingEndToEnd, ADesignFormFieldALimitCellOrASignalNameBeingTypedIsKeptByEveryKeyThatEndsIt)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "design", [&] {
        showPage(Design);
        for (const int down : { 330, 430 }) {
            ASSERT_NO_FATAL_FAILURE(dropValueGauge(down));
            settled();
        }
        // the shift lights follow a channel, typed and taken from its completion list
        showPage(Setup);
        screen.click(main, 700, 94);
        settled();
        screen.type("GPSi_Speed");
        settled();
        screen.key("Return");
        settled();
        // the flash light given a limit, so the lights keep their channel in the setup
        screen.click(main, 920, 149 + 21 * 7);
        settled();
        screen.key("F2");
        settled();
        screen.key("ctrl+a");
        screen.type("9000");
        screen.key("Return");
        settled();
        screen.click(main, 400, 600);
        settled();
    }));
    const int field = main.width - 80;
    const auto canvas = [this] {
        screen.click(main, 560, 700);
        settled();
    };
    int light = 0;
    std::string screenName, tags;
    bool chosenSignal = false; // a signal is chosen on the CAN page (none after a reopen)
    const std::vector<OpenEdit> fields = {
        { "a gauge's Left", Design, [this] { selectGauge(); }, typedAt(field, 209), { "123", "124", "125", "126", "127" },
            [&](const std::string& typed) {
                return std::vector<std::string> { changed("Value", VID_POSX, hex16(std::stoi(typed))) };
            } },
        { "the screen's name", Design, canvas, typedAt(main.width - 84, 116), { "Qwil A", "Qwil B", "Qwil C", "Qwil D", "Qwil E" },
            [&](const std::string& typed) {
                screenName = typed;
                return std::vector<std::string> { changed(typed, VID_NAME, named(typed)) };
            } },
        { "the screen's tags", Design, canvas,
            [this](const std::string& text) {
                const std::vector<std::uint32_t> before = fieldPixels(main.width - 90, 206);
                screen.click(main, main.width - 90, 206);
                settled();
                screen.type(text);
                ASSERT_TRUE(waitUntil([&] { return fieldPixels(main.width - 90, 206) != before; }, 30000))
                    << "the tags field does not show " << text;
                // the completion list that typing may show and hide has come and gone
                settled();
            },
            { "Zeta1", "Zeta2", "Zeta3", "Zeta4", "Zeta5" },
            [&](const std::string& typed) {
                // the screen's tags, and the tag's definition, made on the way
                tags += (tags.empty() ? "" : ";") + typed;
                return std::vector<std::string> { changed(screenName, VID_TAGS, named(tags)),
                    added(typed, TID_TAG, { value(VID_NAME, named(typed)) }) };
            },
            true },
        { "a shift light's limit", Setup, [] {},
            [this, &light](const std::string& text) {
                screen.click(main, 920, 149 + 21 * light++);
                settled();
                screen.key("F2");
                settled();
                screen.key("ctrl+a");
                screen.type(text);
            },
            { "6000", "6100", "6200", "6300", "6400" },
            [&](const std::string& typed) { return newLight(light, std::stod(typed)); } },
        { "a new signal's name after +", Can, [] {},
            [this](const std::string& text) {
                screen.click(main, 88, 770);
                settled();
                screen.type(text);
                screen.screenshot(main, shot("can-new-signal-named"));
            },
            { "Boost", "Qwil", "Zeta", "Hyper", "Mega" },
            [&](const std::string& typed) {
                const std::vector<std::string> lines = newSignal(typed, chosenSignal);
                chosenSignal = !reopened;
                return lines;
            } },
        { "a chosen signal name typed over", Can, [] {},
            [this](const std::string& text) {
                screen.click(main, 150, 527);
                settled();
                screen.type(text);
                screen.screenshot(main, shot("can-signal-typed-over"));
            },
            { "Third", "Brake", "Qwil Zeta", "aBcD", "Ultra" },
            [&](const std::string& typed) {
                // the signal's channel, scaling, layout and references take its new name
                return std::vector<std::string>(5, changed(typed, VID_NAME, named(typed)));
            } },
    };
    everyFieldByEveryKey(program, fields, "ctrl+shift+s");
}

// The forms of the list pages (Channels, Alarms, Warning Messages, Timers: names, numbers, a channel
// typed with its completion list, an alarm condition's cells), each edit still being typed when
// Ctrl+S, Ctrl+Q (its question cancelled), Ctrl+W (Close Setup, its question answered Save) or Save As
// (its dialog cancelled) is pressed.
TEST_P(ProgramTypingEndToEnd, AListPageFieldOrConditionCellBeingTypedIsKeptByEveryKeyThatEndsIt)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "lists", [&] {
        addItem(Channels, "Gear");
        screen.click(main, 368, 296); // a linear channel: Scalar and Offset
        settled();
        addItem(Alarms, "Oil");
        addItem(Warnings, "Hot");
        addItem(Timers, "Lap");
    }));
    const auto channelTyped = [this](int x, int y, int clicks) {
        return [this, x, y, clicks](const std::string& text) {
            screen.click(main, x, y, 1, clicks);
            settled();
            screen.key("ctrl+a");
            screen.type(text);
            // the completion list shows the channel
            completionShown();
        };
    };
    // a name is the item's, its sensor's and its group's (and a timer's monitor gauge's)
    std::string channel, alarm, warning, timer; // the items' names as the last name edit left them
    const auto keepName = [](std::string& held, std::size_t items) {
        return [&held, items](const std::string& typed) {
            held = typed;
            return std::vector<std::string>(items, changed(typed, VID_NAME, named(typed)));
        };
    };
    const auto seconds = [](const std::string& typed) { return static_cast<int>(std::lround(std::stod(typed) * 1000)); };
    // a channel typed for an input: the first one a new reference, a later one its new name there; the
    // condition's units follow the channel's (GPSi_Latitude's are GPSi_Course's)
    std::string input;
    const std::map<std::string, std::string> units { { "GPSi_Speed", "speed:mph" }, { "GPSi_Altitude", "distance:ft" },
        { "GPSi_Course", "angle:deg" }, { "GPSi_Latitude", "" }, { "GPSi_Longitude", "" } };
    const auto inputTaken = [&](std::string& previous, bool withUnits) {
        return [&, withUnits](const std::string& typed) {
            std::vector<std::string> out { previous.empty() ? reference(typed, typed, TID_OUTPUT, 1)
                                                            : changed(typed, VID_NAME, named(typed)) };
            previous = typed;
            if (withUnits && !units.at(typed).empty())
                out.push_back(changed(alarm, VID_UNITS, named(units.at(typed))));
            return out;
        };
    };
    std::string timerInput;
    const std::vector<OpenEdit> fields = {
        { "a channel's name", Channels, firstRow(), typedAt(805, 69), { "Gear A", "Gear B", "Gear C", "Gear D", "Gear E" },
            keepName(channel, 3) },
        { "a channel's scalar by a triple-click", Channels, firstRow(),
            typedAt(553, 481, 3), { "3", "4", "5", "6", "7" },
            [&](const std::string& typed) {
                return std::vector<std::string> { changed(channel, VID_MULTIPLIER, storedHex<double>(std::stod(typed))) };
            } },
        { "an alarm's name", Alarms, firstRow(), typedAt(722, 69), { "Oil A", "Oil B", "Oil C", "Oil D", "Oil E" },
            keepName(alarm, 3) },
        { "an alarm's delay", Alarms, firstRow(), typedAt(590, 730), { "1.5", "2.5", "3.5", "4.5", "5.5" },
            [&](const std::string& typed) { return std::vector<std::string> { changed(alarm, VID_TIME_DELAY_MS, hex16(seconds(typed))) }; } },
        { "a condition's limit by a typed key", Alarms, firstRow(),
            [this](const std::string& text) {
                screen.click(main, 764, 152);
                settled();
                screen.type(text);
            },
            { "41", "42", "43", "44", "45" },
            [&](const std::string& typed) {
                return std::vector<std::string> { changed(alarm, VID_DOUBLE, storedHex<double>(std::stod(typed))) };
            } },
        { "a condition's input by a double-click", Alarms, firstRow(), channelTyped(472, 152, 2),
            { "GPSi_Speed", "GPSi_Altitude", "GPSi_Course", "GPSi_Latitude", "GPSi_Longitude" }, inputTaken(input, true) },
        { "a warning's name", Warnings, firstRow(), typedAt(722, 69), { "Hot A", "Hot B", "Hot C", "Hot D", "Hot E" },
            keepName(warning, 3) },
        { "a warning's on time", Warnings, firstRow(), typedAt(486, 779), { "1.5", "2.5", "3.5", "4.5", "5.5" },
            [&](const std::string& typed) {
                return std::vector<std::string> { changed(warning, VID_ON_TIME, storedHex<double>(seconds(typed))) };
            } },
        { "a timer's name", Timers, firstRow(), typedAt(632, 69), { "Lap A", "Lap B", "Lap C", "Lap D", "Lap E" },
            keepName(timer, 4) },
        { "a timer's start limit", Timers, firstRow(), typedAt(767, 305), { "11", "12", "13", "14", "15" },
            [&](const std::string& typed) { return std::vector<std::string> { changed(timer, VID_LOW, storedHex<double>(std::stod(typed))) }; } },
        { "a timer's input", Timers, firstRow(), channelTyped(552, 225, 1),
            { "GPSi_Speed", "GPSi_Altitude", "GPSi_Course", "GPSi_Latitude", "GPSi_Longitude" }, inputTaken(timerInput, false) },
    };
    everyFieldByEveryKey(program, fields, "ctrl+shift+s");
}

// The list dialogs take the entry typed whole where others start alike, each typed at once and ended
// by Return: Select Units (opened by the Output Units' "...", the keyboard in its list at once:
// "Temperature" before Temperature Difference, then a unit of it), Channel Selection (opened by the
// Primary Input's "...": "GPSi_Speed" among the other GPSi channels) and Pick Color (opened by the
// screen's colour "...": "Olive" before OliveDrab). An alarm condition's input typed and left by Tab,
// and a screen's tag typed and left by Tab or a click elsewhere, are taken too. Each is saved and
// read back at once: exactly that value changed.
TEST_P(ProgramTypingEndToEnd, AListDialogTakesTheTypedEntryAndTabOrAClickEndsAnInputOrATag)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "dialogs", [&] {
        addItem(Channels, "Gear");
        addItem(Alarms, "Oil");
    }));
    auto before = std::make_unique<SavedSetup>(saved);
    const auto savedChanges = [&] {
        std::vector<std::string> out;
        [&] {
            ASSERT_NO_FATAL_FAILURE(ctrlS());
            auto after = std::make_unique<SavedSetup>(saved);
            out = sortedLines(valueChanges(*before, *after));
            before = std::move(after);
        }();
        return out;
    };
    const auto listDialog = [&](const char* title, int x, int y, const std::string& typed) {
        // the field's "..." drawn where it is clicked
        settled();
        screen.click(main, x, y);
        std::optional<XWindow> dialog = screen.waitForTitle(pid, title, std::chrono::seconds(60));
        ASSERT_TRUE(dialog) << "no " << title;
        screen.activate(*dialog);
        settled();
        screen.screenshot(*dialog, shot(std::string("typed-in-") + title));
        // typed at once, without a click into the list
        screen.type(typed);
        settled();
        screen.screenshot(*dialog, shot(std::string("typed-") + title));
        ASSERT_TRUE(answer(*dialog, "Return")) << title << " stays";
    };
    // the channel's own items change and nothing else; among the changes the one wanted
    const auto channelChanged = [](const std::vector<std::string>& lines, const std::string& wanted) {
        std::string out;
        for (const std::string& line : lines)
            if (line.rfind("Gear", 0) != 0 && line.rfind("+ Gear", 0) != 0 && line != wanted)
                out += "not the channel's: " + line + "\n";
        if (std::find(lines.begin(), lines.end(), wanted) == lines.end())
            out += "missing: " + wanted + "\n";
        return out;
    };
    {
        SCOPED_TRACE("Select Units of a channel without units: a quantity");
        showPage(Channels);
        firstRow()();
        ASSERT_NO_FATAL_FAILURE(listDialog("Select Units", 794, 169, "Temperature"));
        EXPECT_EQ(channelChanged(savedChanges(), changed("Gear", VID_UNITS, named("temperature:C"))), "");
    }
    {
        SCOPED_TRACE("Select Units of a channel with units: a unit");
        showPage(Channels);
        firstRow()();
        ASSERT_NO_FATAL_FAILURE(listDialog("Select Units", 794, 169, "Kelvin"));
        EXPECT_EQ(channelChanged(savedChanges(), changed("Gear", VID_UNITS, named("temperature:K"))), "");
    }
    {
        SCOPED_TRACE("Channel Selection");
        showPage(Channels);
        firstRow()();
        ASSERT_NO_FATAL_FAILURE(listDialog("Channel Selection", 1142, 99, "GPSi_Speed"));
        EXPECT_EQ(channelChanged(savedChanges(), reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1)), "");
    }
    {
        SCOPED_TRACE("Pick Color");
        showPage(Design);
        screen.click(main, 560, 700); // nothing chosen: the screen's form
        settled();
        ASSERT_NO_FATAL_FAILURE(listDialog("Pick Color", main.width - 21, 146, "Olive"));
        // Olive, 0x00BBGGRR (the screen keeps no name of its own)
        EXPECT_EQ(savedChanges(), sortedLines(std::vector<std::string> { changed("", VID_SCREEN_RGB, storedHex<std::uint32_t>(128 | 128 << 8)) }));
    }
    {
        SCOPED_TRACE("an alarm condition's input left by Tab");
        showPage(Alarms);
        firstRow()();
        screen.click(main, 472, 152, 1, 2);
        settled();
        screen.type("GPSi_Speed");
        completionShown();
        screen.key("Tab");
        ASSERT_TRUE(becomesModified()) << "not taken: " << title();
        EXPECT_EQ(savedChanges(), sortedLines(std::vector<std::string> { reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1),
                                      changed("Oil", VID_UNITS, named("speed:mph")) }));
        // a name that is no channel, left by Tab: said in a box, nothing changes
        screen.click(main, 472, 152, 1, 2);
        settled();
        screen.key("ctrl+a");
        screen.type("Qwil Zeta");
        screen.key("Tab");
        EXPECT_TRUE(answerMessage("refused-input")) << "no box says the input is refused";
        EXPECT_FALSE(modified()) << title();
    }
    {
        SCOPED_TRACE("a new warning named after +, a click on an empty area and Ctrl+S");
        showPage(Warnings);
        screen.click(main, 213, main.height - 39);
        settled();
        screen.type("Qwil Hot");
        screen.click(main, 1050, 400); // right of the form: nothing there takes the keyboard
        settled();
        ASSERT_NO_FATAL_FAILURE(ctrlS());
        auto after = std::make_unique<SavedSetup>(saved);
        EXPECT_TRUE(after->hasChannel("Qwil Hot")) << valueChanges(*before, *after);
        before = std::move(after);
    }
    std::string tags;
    const auto tagTyped = [&](const std::string& tag, const std::function<void()>& leave) {
        showPage(Design);
        screen.click(main, 560, 700); // nothing chosen: the screen's form
        settled();
        screen.click(main, main.width - 90, 206);
        settled();
        screen.type(tag);
        settled(); // the typed text shown (and its completions, when there are any)
        leave();
        // the tag's definition asked for, answered Yes
        std::optional<XWindow> question = dialogShown(60000);
        ASSERT_TRUE(question) << "the new tag asks nothing";
        ASSERT_TRUE(answer(*question, "Return"));
        ASSERT_TRUE(becomesModified()) << "not taken: " << title();
        tags += (tags.empty() ? "" : ";") + tag;
        // (the screen keeps no name of its own)
        EXPECT_EQ(savedChanges(), sortedLines(std::vector<std::string> { changed("", VID_TAGS, named(tags)),
                                      added(tag, TID_TAG, { value(VID_NAME, named(tag)) }) }));
    };
    {
        SCOPED_TRACE("a tag left by Tab");
        ASSERT_NO_FATAL_FAILURE(tagTyped("Qwil", [&] { screen.key("Tab"); }));
    }
    {
        SCOPED_TRACE("a tag left by a click elsewhere");
        ASSERT_NO_FATAL_FAILURE(tagTyped("Zeta", [&] { screen.click(main, 560, 700); }));
    }
    finish(program);
}

// A script's commands on the Design page run wherever the keyboard is on the page (here in a field of
// the gauge's form): Copy and Paste make a second gauge, Undo and Redo take it back and again,
// Duplicate Screen opens its dialog (and so does the Screen menu's item), and Export Screen answers the
// call once its dialog is ended.
TEST_P(ProgramTypingEndToEnd, AScriptsCommandsOnTheDesignPageRunWhereverTheKeyboardIs)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "script", [&] {
        showPage(Design);
        ASSERT_NO_FATAL_FAILURE(dropValueGauge());
        settled();
    }));
    selectGauge();
    screen.click(main, main.width - 80, 209); // the keyboard in the form's Left field
    settled();
    const auto invoke = [&](const char* action) {
        const com::AutomationReply reply
            = client->method(app, u"InvokeAction", { automationtest::wireText(com::Utf16FromUtf8(action)) });
        std::string error;
        if (reply.hr != com::S_OK) {
            const com::AutomationReply text = client->get(app, u"LastErrorString");
            error = com::Utf8FromUtf16(text.result.text);
        }
        return error;
    };
    const auto valueGauges = [&] {
        EXPECT_EQ(client->method(app, u"SaveSetup").hr, com::S_OK);
        return SavedSetup(saved).gaugeInputs(6).size(); // value gauges: a channel's value in a format
    };
    ASSERT_EQ(valueGauges(), 1u);
    EXPECT_EQ(invoke("actions/editCopy"), "");
    EXPECT_EQ(invoke("actions/editPaste"), "");
    EXPECT_EQ(valueGauges(), 2u) << "no gauge pasted";
    EXPECT_EQ(invoke("actions/undo"), "");
    EXPECT_EQ(valueGauges(), 1u) << "the paste not undone";
    EXPECT_EQ(invoke("actions/redo"), "");
    EXPECT_EQ(valueGauges(), 2u) << "the paste not redone";

    EXPECT_EQ(invoke("actions/screenDuplicate"), "");
    std::optional<XWindow> duplicate = screen.waitForTitle(pid, "Duplicate Screen", std::chrono::seconds(60));
    ASSERT_TRUE(duplicate) << "no Duplicate Screen dialog";
    ASSERT_TRUE(answer(*duplicate, "Escape"));
    // the same from the Screen menu, the keyboard back in the form
    screen.click(main, main.width - 80, 209);
    settled();
    screen.click(main, 110, 12);
    std::optional<XWindow> menu
        = screen.waitForWindow(pid, [&](const XWindow& w) { return w.id != main.id && w.width > 50; }, std::chrono::seconds(60));
    ASSERT_TRUE(menu) << "no Screen menu";
    settled(*menu);
    screen.screenshot(*menu, shot("screen-menu"));
    screen.click(*menu, 40, 42); // its second item
    duplicate = screen.waitForTitle(pid, "Duplicate Screen", std::chrono::seconds(60));
    ASSERT_TRUE(duplicate) << "Screen > Duplicate Screen opened no dialog";
    ASSERT_TRUE(answer(*duplicate, "Escape"));

    // the export asks where to save: a call answers at once, refused, unless its options let the
    // program ask; then it waits for the dialog's end
    EXPECT_NE(invoke("actions/screenExport").find("promptSaveModified"), std::string::npos);
    // (the call has returned: a dialog of its own would still hold it)
    EXPECT_FALSE(dialogShown(0)) << "a dialog for a call that may ask nothing";
    std::atomic<bool> answered { false };
    std::thread call([&] {
        AutomationClient other(programrun::socketPath());
        const com::AutomationReply made = other.create(u"QorTrelliq.Application");
        if (made.hr == com::S_OK) {
            other.method(made.result.integer, u"InvokeAction",
                { automationtest::wireText(u"actions/screenExport"),
                    automationtest::wireOptions({ { u"promptSaveModified", true } }) });
            other.release(made.result.integer);
        }
        answered = true;
    });
    std::optional<XWindow> exporting = dialogShown(60000);
    EXPECT_TRUE(exporting) << "no dialog for the export";
    if (exporting)
        EXPECT_TRUE(answer(*exporting, "Escape"));
    EXPECT_TRUE(waitUntil([&] { return answered.load(); }, 20000)) << "the export's call was not answered";
    call.join();
    finish(program);
}

// The shift lights' channel chosen before any light has a limit is a change of the setup (the title
// says so, Ctrl+Q would ask) and is saved with it: the shift light gauge keeps it as its input. A fresh
// process over the file shows it, and Auto Populate there fills all eight lights for it.
TEST_P(ProgramTypingEndToEnd, AShiftLightChannelChosenBeforeAnyLightIsSavedAndFollowedInAFreshProcess)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "lights", [] {}));
    auto before = std::make_unique<SavedSetup>(saved);
    showPage(Setup);
    screen.click(main, 700, 94);
    settled();
    screen.type("GPSi_Speed");
    completionShown();
    screen.key("Return");
    EXPECT_TRUE(becomesModified()) << "the choice is no change of the setup: " << title();
    screen.screenshot(main, shot("lights-channel-chosen"));
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    {
        SavedSetup file(saved);
        EXPECT_EQ(valueChanges(*before, file), reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 66) + "\n");
    }
    finish(program);

    ASSERT_NO_FATAL_FAILURE(start(program, saved));
    before = std::make_unique<SavedSetup>(saved);
    showPage(Setup);
    screen.screenshot(main, shot("lights-channel-reopened"));
    screen.click(main, 348, 770); // Auto Populate Shift Lights
    ASSERT_TRUE(becomesModified()) << "Auto Populate made no lights: " << title();
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    SavedSetup file(saved);
    int lights = 0, following = 0;
    for (const std::string& line : sortedLines(valueChanges(*before, file))) {
        lights += line.rfind("+ Auto_Shift_Light_", 0) == 0 && line.find(" " + std::to_string(TID_OUTPUT) + " ") != std::string::npos;
        following += line == reference("GPSi_Speed", "GPSi_Speed", TID_OUTPUT, 1);
    }
    EXPECT_EQ(lights, 8) << valueChanges(*before, file);
    EXPECT_EQ(following, 8) << "the lights follow another channel";
    finish(program);
}

// A shift light's limit typed straight into its chosen cell (no F2, no double-click) starts the
// cell's edit with the typed digits; Return takes it, and the save holds that light's limit.
TEST_P(ProgramTypingEndToEnd, AShiftLightLimitTypedIntoItsChosenCellIsTaken)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "light-typed", [&] {
        showPage(Setup);
        screen.click(main, 700, 94);
        settled();
        screen.type("GPSi_Speed");
        completionShown();
        screen.key("Return");
        settled();
    }));
    auto before = std::make_unique<SavedSetup>(saved);
    screen.click(main, 920, 149);
    settled();
    screen.type("6500");
    settled();
    screen.screenshot(main, shot("lights-limit-typed"));
    screen.key("Return");
    ASSERT_TRUE(becomesModified()) << "the typed limit was not taken: " << title();
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    SavedSetup file(saved);
    EXPECT_EQ(sortedLines(valueChanges(*before, file)), sortedLines(newLight(1, 6500))) << valueChanges(*before, file);
    finish(program);
}

// A timer's Speed Timer quick setup with a range that does not rise (From 100, To 60) is refused with a
// box that says why; the dialog stays, and Escape there leaves the timer as it was. A rising range is
// taken: the timer starts above From and stops at To.
TEST_P(ProgramTypingEndToEnd, ASpeedTimerRangeThatDoesNotRiseIsRefusedAndARisingOneTaken)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "speed", [&] { addItem(Timers, "Sprint"); }));
    const std::string kept = qor::testing::readFile(saved);
    // the Quick Setup menu's Speed Timer, its From and To typed over, Return
    const auto speedTimer = [&](const char* from, const char* to) -> std::optional<XWindow> {
        showPage(Timers);
        firstRow()();
        settled();
        screen.click(main, 533, 175);
        std::optional<XWindow> menu = screen.waitForWindow(pid, [&](const XWindow& w) { return w.id != main.id && w.width > 50; },
            std::chrono::seconds(60));
        if (!menu)
            return {};
        settled(*menu);
        screen.click(*menu, 40, 42);
        std::optional<XWindow> dialog = screen.waitForTitle(pid, "Speed Timer", std::chrono::seconds(60));
        if (!dialog)
            return {};
        screen.activate(*dialog);
        settled(*dialog);
        // the keyboard starts in the speed unit's chooser: Tab twice to From, once more to To
        for (const auto& [tabs, typed] : { std::pair { 2, from }, std::pair { 1, to } }) {
            for (int i = 0; i < tabs; ++i)
                screen.key("Tab");
            screen.key("ctrl+a");
            screen.type(typed);
        }
        return dialog;
    };
    std::optional<XWindow> dialog = speedTimer("100", "60");
    ASSERT_TRUE(dialog) << "no Speed Timer dialog";
    screen.key("Return");
    std::optional<XWindow> box = screen.waitForWindow(
        pid, [&](const XWindow& w) { return w.dialog && w.id != main.id && w.id != dialog->id && w.height > 60; },
        std::chrono::seconds(60));
    ASSERT_TRUE(box) << "no box says the range is refused";
    settled(*box);
    screen.screenshot(*box, shot("speed-timer-refused"));
    ASSERT_TRUE(answer(*box, "Return"));
    EXPECT_FALSE(isGone(*dialog)) << "the dialog ended with the range refused";
    screen.screenshot(*dialog, shot("speed-timer-after-refusal"));
    ASSERT_TRUE(answer(*dialog, "Escape"));
    EXPECT_FALSE(modified()) << title();
    EXPECT_EQ(client->method(app, u"SaveSetup").hr, com::S_OK);
    EXPECT_EQ(qor::testing::readFile(saved), kept) << "the refused range changed the setup";

    auto before = std::make_unique<SavedSetup>(saved);
    dialog = speedTimer("20", "60");
    ASSERT_TRUE(dialog) << "no Speed Timer dialog";
    screen.key("Return");
    ASSERT_TRUE(gone(*dialog)) << "a rising range was not taken";
    ASSERT_TRUE(becomesModified()) << title();
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    SavedSetup file(saved);
    const std::vector<std::string> changes = sortedLines(valueChanges(*before, file));
    for (const std::string& wanted : { changed("Sprint", VID_LOW, storedHex<double>(20)), changed("Sprint", VID_HIGH, storedHex<double>(60)) })
        EXPECT_NE(std::find(changes.begin(), changes.end(), wanted), changes.end()) << wanted << "\n" << valueChanges(*before, file);
    finish(program);
}

/// The line of a file that names the text, or none.
std::string lineNaming(const std::string& text, const std::string& wanted)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(wanted) != std::string::npos)
            return line;
    return {};
}

// Keyboard Shortcuts takes the entry typed whole in its lists where others start alike: "Save Setup
// A" in the File actions chooses Save Setup As... (not Save Setup), "Cont" in the categories chooses
// Context Menu (not Configure); Setup... then gives the chosen action the key pressed, and Return in
// the list (Ok) keeps both in the user's keyboard scheme.
TEST_P(ProgramTypingEndToEnd, KeyboardShortcutsTakesTheEntryTypedInItsLists)
{
    std::optional<ProgramRun> program;
    ASSERT_NO_FATAL_FAILURE(start(program));
    std::thread call([&] {
        AutomationClient other(programrun::socketPath());
        const com::AutomationReply made = other.create(u"QorTrelliq.Application");
        if (made.hr == com::S_OK) {
            other.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/keyboardShortcuts") });
            other.release(made.result.integer);
        }
    });
    std::optional<XWindow> dialog = screen.waitForTitle(pid, "Configure Keyboard Shortcuts", std::chrono::seconds(60));
    EXPECT_TRUE(dialog) << "no Keyboard Shortcuts";
    const auto typedIn = [&](const char* name, int x, int y, const std::string& text) {
        screen.activate(*dialog);
        screen.click(*dialog, x, y);
        settled(*dialog);
        screen.type(text);
        settled(*dialog);
        screen.screenshot(*dialog, shot(std::string("keyboard-shortcuts-typed-") + name));
    };
    const auto setUp = [&](const char* key) {
        screen.key("alt+s");
        std::optional<XWindow> prompt = screen.waitForTitle(pid, "Waiting For Key Sequence", std::chrono::seconds(60));
        ASSERT_TRUE(prompt) << "Setup... asks for no key";
        screen.activate(*prompt);
        ASSERT_TRUE(screen.keyUntil(key, [&] { return isGone(*prompt); }, std::chrono::seconds(60)));
        settled(*dialog);
    };
    if (dialog) {
        settled(*dialog);
        // the File actions' first row, then the typed name
        typedIn("action", 221, 101, "Save Setup A");
        EXPECT_NO_FATAL_FAILURE(setUp("F9"));
        // the categories' first row, then the typed name
        typedIn("category", 40, 101, "Cont");
        EXPECT_NO_FATAL_FAILURE(setUp("F8"));
        // the keyboard back in the categories (Setup... has it), on the chosen row
        screen.activate(*dialog);
        screen.click(*dialog, 40, 227);
        settled(*dialog);
        EXPECT_TRUE(screen.keyUntil("Return", [&] { return isGone(*dialog); }, std::chrono::seconds(60)))
            << "Return did not end Keyboard Shortcuts";
    }
    call.join();
    const std::string scheme = qor::testing::readFile(programrun::dataFolder() / "user_actions.qortqact");
    EXPECT_NE(lineNaming(scheme, "\"actions/fileSaveAs\"").find("F9"), std::string::npos) << scheme;
    EXPECT_EQ(lineNaming(scheme, "\"actions/fileSave\"").find("F9"), std::string::npos) << scheme;
    // Context Menu's first action is Configure View; Configure's would be Unit Preferences
    EXPECT_NE(lineNaming(scheme, "\"actions/context/configureView\"").find("F8"), std::string::npos) << scheme;
    EXPECT_EQ(lineNaming(scheme, "\"actions/unitPreferences\"").find("F8"), std::string::npos) << scheme;
    finish(program);
}

// --- every field of a page, reached by Tab as a user reaches it, ended by a key while still typed

/// The fields of a page reached from one field by Tab (Shift+Tab backwards), or the cells of a grid
/// by the arrow keys: the walk meets each field and cell the page's form has, whatever it holds, in
/// the order the keyboard meets them.
struct FieldWalk
{
    const char* name;
    int page;
    /// Chooses what the form edits and puts the keyboard into the walk's first field.
    std::function<void()> start;
    int back;    ///< stops walked back from there
    int forward; ///< stops walked on from there
    const char* next = "Tab";
    const char* previous = "shift+Tab";
    int first = 3; ///< the number typed at the walk's first stop, one step more at each next one
    int step = 1;
    std::size_t least = 0; ///< the stops that take a text at the least
};

/// A stop of a walk as the run that ends each typed text by Tab saw it.
struct WalkStop
{
    std::size_t walk = 0;
    int at = 0;       ///< Tabs from the walk's first field (Shift+Tabs when negative)
    std::string text; ///< the text typed there
    std::vector<std::string> changes; ///< the saved values it changed, sorted
    bool asks = false; ///< the field asked a question once ended (a new tag's definition), answered Yes
};

/// A part of the walks one test walks: walks of one group of pages (by their places in the group's
/// list), from the stop `lowest` to the stop `highest` of each.
struct WalkPart
{
    const char* name;
    int group;
    std::vector<std::size_t> walks;
    std::size_t least; ///< the stops that take a text at the least
    int lowest = std::numeric_limits<int>::min();
    int highest = std::numeric_limits<int>::max();
    /// The channel's type, by its button's row on the channel's form (from Function down): Linear.
    int channelType = 1;
    /// The palette's tile of the gauge on the design page.
    const char* gauge = "gauge-value.16x16.x100.png";
};

class ProgramTypingWalkEndToEnd : public ProgramTypingEndToEnd
{
protected:
    /// The light theme unless TRELLIQ_TEST_THEME asks for the dark one (the fields are the same).
    void SetUp() override
    {
        const char* theme = std::getenv("TRELLIQ_TEST_THEME");
        programrun::firstRunWithTheme(theme && std::string(theme) == "dark");
    }
    /// Waits until the program has handled the steps before and drawn what they asked for; with
    /// `moving` set, but for that many pixels that change from one picture to the next (the outline
    /// that runs round a chosen gauge).
    void walkSettled()
    {
        if (!moving) {
            settled();
            return;
        }
        caughtUp();
        screen.settled(main, moving);
        caughtUp();
    }
    int moving = 0;
    /// The stops each walk walks (those of the test's part).
    int lowest = std::numeric_limits<int>::min();
    int highest = std::numeric_limits<int>::max();
    /// The texts tried at a stop until one is taken: a number, a colour's name, a channel.
    static std::vector<std::string> candidates(const FieldWalk& walk, int at)
    {
        return { std::to_string(walk.first + walk.step * (at + walk.back)), "Olive", "GPSi_Speed" };
    }
    /// The keyboard moved to the stop: the walk started again and its keys pressed there.
    void reach(const FieldWalk& walk, int at)
    {
        walk.start();
        for (int i = 0; i < std::abs(at); ++i)
            screen.key(at < 0 ? walk.previous : walk.next);
        walkSettled();
    }
    void typeAtStop(const std::string& text)
    {
        screen.key("ctrl+a");
        screen.type(text);
        walkSettled();
    }
    /// A box the program shows now (a refusal, a question), or none.
    std::optional<XWindow> boxShown() { return dialogShown(200); }
    /// The values a save changed against the one before, sorted; the save then the one before.
    std::vector<std::string> savedChanges(std::unique_ptr<SavedSetup>& before)
    {
        auto after = std::make_unique<SavedSetup>(saved);
        EXPECT_TRUE(after->opened());
        std::vector<std::string> out = sortedLines(valueChanges(*before, *after));
        before = std::move(after);
        return out;
    }
    /// Every stop of the walks, each text ended by Tab and the setup saved when it changed: what each
    /// field does with a text a user commits the plain way.
    std::vector<WalkStop> walkByTab(const std::vector<FieldWalk>& walks)
    {
        std::vector<WalkStop> out;
        auto before = std::make_unique<SavedSetup>(saved);
        std::size_t index = 0;
        for (std::size_t w = 0; w < walks.size(); ++w) {
            showPage(walks[w].page);
            const int last = std::min(walks[w].forward, highest);
            for (int at = std::max(-walks[w].back, lowest); at <= last; ++at, ++index) {
                SCOPED_TRACE(std::string(walks[w].name) + ", stop " + std::to_string(at));
                WalkStop stop { w, at };
                for (const std::string& text : candidates(walks[w], at)) {
                    reach(walks[w], at);
                    typeAtStop(text);
                    if (std::getenv("QOR_WALK_PICTURES"))
                        screen.screenshot(shot(saved.stem().string() + "-" + std::to_string(index) + "-" + text));
                    screen.key("Tab");
                    walkSettled();
                    bool refused = false;
                    if (std::optional<XWindow> box = boxShown()) {
                        screen.screenshot(*box, shot("walk-box-" + std::to_string(index)));
                        EXPECT_TRUE(answer(*box, "Return"));
                        walkSettled();
                        refused = !modified();
                        if (refused) {
                            // the text taken back; the field keeps its value
                            screen.key("Escape");
                            walkSettled();
                        } else
                            stop.asks = true;
                    }
                    // a text refused, or one the control does not take (a number in a channel's
                    // chooser), is followed by the next
                    if (refused || !modified())
                        continue;
                    ctrlS();
                    if (HasFatalFailure())
                        return out;
                    stop.text = text;
                    stop.changes = savedChanges(before);
                    break;
                }
                std::printf("%s, stop %d: %s\n", walks[w].name, at, stop.changes.empty() ? "nothing taken" : stop.text.c_str());
                std::fflush(stdout);
                if (!stop.changes.empty())
                    out.push_back(stop);
            }
        }
        return out;
    }
    /// The stops where a text is taken, each typed again in a program over the same setup and, still
    /// being typed, ended by one of the keys that save, quit, close or move on (each in turn): every
    /// save changes exactly what the text ended by Tab changed.
    void walkByKeys(std::optional<ProgramRun>& program, const std::vector<FieldWalk>& walks,
        const std::vector<WalkStop>& stops, const char* pageKey)
    {
        auto before = std::make_unique<SavedSetup>(saved);
        std::size_t turn = 0;
        int shown = -1;
        for (const WalkStop& stop : stops) {
            const FieldWalk& walk = walks[stop.walk];
            const std::vector<Ending> ends = endings(walk.page == Design ? "alt+Right" : pageKey);
            const Ending& end = ends[turn++ % ends.size()];
            SCOPED_TRACE(std::string(walk.name) + ", stop " + std::to_string(stop.at) + " (" + stop.text + ") ended by " + end.name);
            if (shown != walk.page || reopened) {
                showPage(walk.page);
                shown = walk.page;
            }
            reach(walk, stop.at);
            typeAtStop(stop.text);
            const Picture typed = screen.pixels(main);
            reopened = false;
            OpenEdit field { walk.name, walk.page, {}, {}, {}, {}, stop.asks };
            end.end(field);
            if (HasFatalFailure()) {
                const std::string name = shot("walk-failed-" + std::to_string(&stop - stops.data()));
                qor::testing::saveScreenshot(typed, name + "-typed");
                screen.screenshot(main, name + "-now");
                return;
            }
            EXPECT_EQ(savedChanges(before), stop.changes);
        }
    }
    /// The walks run twice over one setup: ended by Tab in one program, by the keys in another; the
    /// two saved setups are the same, and a fresh process over the second saves that setup whole.
    void walkTwice(std::optional<ProgramRun>& program, const std::vector<FieldWalk>& walks, std::size_t leastFields,
        const char* pageKey = "ctrl+shift+s")
    {
        const fs::path base = saved.string() + ".base";
        fs::copy_file(saved, base, fs::copy_options::overwrite_existing);
        // the user's and the common tags as the first program finds them: a tag the first defines
        // (a Yes to its question) is known to the next, which would ask nothing
        const fs::path tagFiles[] = { programrun::dataFolder() / "tags.xml",
            fs::path(std::getenv("XDG_DATA_HOME")) / "Qor" / "Trelliq" / "tags.xml" };
        std::vector<std::optional<std::string>> tagsBefore;
        for (const fs::path& file : tagFiles)
            tagsBefore.push_back(fs::exists(file) ? std::optional(qor::testing::readFile(file)) : std::nullopt);
        const std::vector<WalkStop> stops = walkByTab(walks);
        ASSERT_FALSE(HasFatalFailure());
        std::string summary;
        for (const WalkStop& stop : stops)
            summary += std::string(walks[stop.walk].name) + " " + std::to_string(stop.at) + " " + stop.text + ": "
                + std::to_string(stop.changes.size()) + " value(s)\n";
        std::printf("fields walked:\n%s", summary.c_str());
        EXPECT_GE(stops.size(), leastFields) << "the walks met fewer fields than the pages have:\n" << summary;
        for (std::size_t w = 0; w < walks.size(); ++w)
            if (lowest <= -walks[w].back && highest >= walks[w].forward)
                EXPECT_GE(std::count_if(stops.begin(), stops.end(), [w](const WalkStop& stop) { return stop.walk == w; }),
                    walks[w].least)
                    << walks[w].name << " took fewer texts than it has fields";
        finish(program);
        const std::string byTab = withoutOwnFileName(SavedSetup(saved).dump());

        fs::copy_file(base, saved, fs::copy_options::overwrite_existing);
        for (std::size_t i = 0; i < tagsBefore.size(); ++i)
            if (tagsBefore[i])
                std::ofstream(tagFiles[i], std::ios::binary | std::ios::trunc) << *tagsBefore[i];
            else
                fs::remove(tagFiles[i]);
        ASSERT_NO_FATAL_FAILURE(start(program, saved));
        walkByKeys(program, walks, stops, pageKey);
        ASSERT_FALSE(HasFatalFailure());
        finish(program);
        SavedSetup byKeys(saved);
        ASSERT_TRUE(byKeys.opened());
        EXPECT_EQ(lineDifferences(byTab, withoutOwnFileName(byKeys.dump())), "") << "the keys left another setup than Tab";
        ASSERT_NO_FATAL_FAILURE(start(program, saved));
        expectItsSaveHoldsTheSetup(program, saved, byKeys.dump());
        fs::remove(base);
    }
    /// A click on a cell of a grid (window coordinates), the one before on another cell, so the
    /// second is chosen but not edited whatever the grid's keyboard was before.
    std::function<void()> cellAt(const std::function<void()>& choose, int otherX, int otherY, int x, int y)
    {
        return [this, choose, otherX, otherY, x, y] {
            if (choose)
                choose();
            screen.click(main, otherX, otherY);
            walkSettled();
            screen.click(main, x, y);
            walkSettled();
        };
    }
    /// A grid's row chosen at its first cell: clicks on two cells of the row (window coordinates, further
    /// apart than the widest column, so the second is not the one the first chose, whatever the grid's
    /// scrolling), then Left to the row's first cell, which scrolls the grid back to it.
    std::function<void()> rowStart(const std::function<void()>& choose, int y, int firstX, int secondX)
    {
        return [this, choose, y, firstX, secondX] {
            if (choose)
                choose();
            screen.click(main, firstX, y);
            walkSettled();
            screen.click(main, secondX, y);
            walkSettled();
            for (int i = 0; i < 12; ++i)
                screen.key("Left");
            walkSettled();
        };
    }
    /// A click into a field of the form (window coordinates), for a walk to start there.
    std::function<void()> fieldAt(const std::function<void()>& choose, int x, int y)
    {
        return [this, choose, x, y] {
            if (choose)
                choose();
            screen.click(main, x, y);
            walkSettled();
        };
    }
};

// The Design page: every field of a gauge's form (a value gauge, a bar gauge) and of the screen's
// form (nothing chosen). The list pages: every field and condition cell of a channel (linear, a
// filter), an alarm, a warning and a timer. The CAN Receive page's port fields and signal cells, and
// the Setup page's fields and shift light cells (the flash light's too). The CAN Request page's item
// cells, the CAN Transmit page's message and signal cells. Each test walks a part of them (WalkPart)
// over a setup of its own.
enum WalkGroup { DesignWalks, ListWalks, CanAndSetupWalks, CanOutputWalks };

constexpr int fromFirst = std::numeric_limits<int>::min();
constexpr int toLast = std::numeric_limits<int>::max();

// Each part short enough for a test run beside a busy machine (two to five minutes), with the
// number of its stops that take a text at the least.
const WalkPart walkParts[] = {
    { "DesignGaugeFormFirstHalf", DesignWalks, { 0 }, 3, fromFirst, 10 },
    { "DesignGaugeFormSecondHalf", DesignWalks, { 0 }, 2, 11 },
    { "DesignScreenFormFirstHalf", DesignWalks, { 1 }, 3, fromFirst, 8 },
    { "DesignScreenFormSecondHalf", DesignWalks, { 1 }, 4, 9 },
    { "ChannelFormFirstThird", ListWalks, { 0 }, 2, fromFirst, 10 },
    { "ChannelFormSecondThird", ListWalks, { 0 }, 4, 11, 21 },
    { "ChannelFormLastThird", ListWalks, { 0 }, 1, 22 },
    { "AlarmForm", ListWalks, { 1, 2, 3 }, 5 },
    { "WarningForm", ListWalks, { 4 }, 6 },
    { "TimerFormFirstHalf", ListWalks, { 5 }, 4, fromFirst, 12 },
    { "TimerFormSecondHalf", ListWalks, { 5 }, 2, 13 },
    { "CanReceiveCellsAndShiftLights", CanAndSetupWalks, { 0, 1 }, 14 },
    { "SetupSecondAndThirdParts", CanAndSetupWalks, { 2, 3 }, 6 },
    { "SetupFourthAndFifthParts", CanAndSetupWalks, { 4, 5 }, 9 },
    { "SetupSixthAndSeventhParts", CanAndSetupWalks, { 6, 7 }, 1 },
    // a channel of another type, a gauge of another kind
    { "FilterChannelFormFirstHalf", ListWalks, { 0 }, 2, fromFirst, 16, 4 },
    { "FilterChannelFormSecondHalf", ListWalks, { 0 }, 1, 17, toLast, 4 },
    { "BarGaugeFormFirstHalf", DesignWalks, { 0 }, 3, fromFirst, 12, 1, "gauge-bar-hs.16x16.x100.png" },
    { "BarGaugeFormSecondHalf", DesignWalks, { 0 }, 5, 13, toLast, 1, "gauge-bar-hs.16x16.x100.png" },
    { "ShiftLightFlashLimit", CanAndSetupWalks, { 8, 9, 10, 11 }, 4 },
    { "CanRequestCells", CanOutputWalks, { 0 }, 11 },
    { "CanTransmitMessageCells", CanOutputWalks, { 1 }, 3 },
    { "CanTransmitSignalCells", CanOutputWalks, { 2 }, 4 },
};

std::vector<Theme> walkPartThemes()
{
    std::vector<Theme> out;
    for (const WalkPart& part : walkParts)
        out.push_back({ part.name, false });
    return out;
}

TEST_P(ProgramTypingWalkEndToEnd, EveryFieldOfItsPartBeingTypedIsKeptByEveryKeyThatEndsIt)
{
    const WalkPart* part = nullptr;
    for (const WalkPart& p : walkParts)
        if (std::string(p.name) == GetParam().name)
            part = &p;
    ASSERT_TRUE(part);
    lowest = part->lowest;
    highest = part->highest;
    std::optional<ProgramRun> program;
    std::vector<FieldWalk> walks;
    switch (part->group) {
    case DesignWalks:
        ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "walk-design", [&] {
            showPage(Design);
            ASSERT_NO_FATAL_FAILURE(dropValueGauge(330, part->gauge));
            walkSettled();
        }));
        moving = 2000;
        walks = {
            { "the gauge's form", Design, fieldAt([this] { selectGauge(); }, main.width - 80, 209), 4, 30 },
            { "the screen's form", Design, fieldAt([this] {
                  screen.click(main, 560, 700);
                  walkSettled();
              }, main.width - 84, 116), 2, 20 },
        };
        break;
    case ListWalks:
        ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "walk-lists", [&] {
            addItem(Channels, "Gear");
            // a linear channel (Scalar and Offset) or one of another type
            screen.click(main, 368, 269 + 27 * part->channelType);
            walkSettled();
            if (part->walks.front() == 0 && part->lowest > 1) {
                // the channel as the walk's first stops leave it: an input, which the fields
                // further on follow
                screen.click(main, 805, 69);
                walkSettled();
                screen.key("Tab");
                typeAtStop("GPSi_Speed");
                screen.key("Tab");
                walkSettled();
            }
            addItem(Alarms, "Oil");
            addItem(Warnings, "Hot");
            addItem(Timers, "Lap");
        }));
        walks = {
            { "a channel's form", Channels, fieldAt(firstRow(), 805, 69), 0, 32 },
            { "an alarm's name", Alarms, fieldAt(firstRow(), 722, 69), 0, 1 },
            { "an alarm condition's cells", Alarms, cellAt(firstRow(), 764, 152, 472, 152), 0, 3, "Right", "Left" },
            { "an alarm's timeouts", Alarms, fieldAt(firstRow(), 590, 730), 0, 6 },
            { "a warning's form", Warnings, fieldAt(firstRow(), 722, 69), 0, 14 },
            { "a timer's form", Timers, fieldAt(firstRow(), 632, 69), 0, 26 },
        };
        break;
    case CanOutputWalks: {
        const auto requestPage = [this] {
            screen.click(main, 180, 66);
            walkSettled();
        };
        const auto transmitPage = [this] {
            screen.click(main, 277, 66);
            walkSettled();
        };
        ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "walk-can-out", [&] {
            showPage(Can);
            // a request item, by its page's +
            requestPage();
            screen.click(main, 975, 732);
            walkSettled();
            // a transmit message and a signal of it, its channel typed and taken in the channel list
            transmitPage();
            screen.click(main, 413, 742);
            walkSettled();
            screen.click(main, 593, 769);
            std::optional<XWindow> channels = dialogShown(60000);
            ASSERT_TRUE(channels) << "no channel list";
            screen.activate(*channels);
            settled(*channels);
            screen.type("Battery");
            settled(*channels);
            ASSERT_TRUE(answer(*channels, "Return"));
            walkSettled();
            screen.screenshot(main, shot("can-transmit-page"));
            requestPage();
            screen.screenshot(main, shot("can-request-page"));
        }));
        // the transmit message chosen, for the signals grid to show its signals
        const std::function<void()> message = rowStart(transmitPage, 183, 150, 450);
        walks = {
            { "a request item's cells", Can, rowStart(requestPage, 193, 300, 700), 0, 11, "Right", "Left" },
            { "a transmit message's cells", Can, message, 0, 4, "Right", "Left" },
            { "a transmit signal's cells", Can, rowStart(message, 497, 600, 1000), 0, 5, "Right", "Left" },
        };
        break;
    }
    default:
        ASSERT_NO_FATAL_FAILURE(startWithSetup(program, "walk-can", [&] {
            showPage(Can);
            screen.click(main, 88, 770);
            walkSettled();
            screen.type("Boost");
            screen.key("Return");
            walkSettled();
            // the shift lights follow a channel, typed and taken from its completion list
            showPage(Setup);
            screen.click(main, 700, 94);
            walkSettled();
            screen.type("GPSi_Speed");
            walkSettled();
            screen.key("Return");
            walkSettled();
        }));
        walks = {
            { "a receive signal's cells", Can, cellAt({}, 340, 527, 150, 527), 0, 10, "Right", "Left" },
            // the seven lights
            { "a shift light's limits", Setup, cellAt({}, 300, 149, 920, 149), 0, 6, "Down", "Up", 5000, 100, 7 },
        };
        {
            // each part of the Setup page from its row in the page's tree on
            static const char* const parts[] = { "the Setup page's second part", "the Setup page's third part",
                "the Setup page's fourth part", "the Setup page's fifth part", "the Setup page's sixth part",
                "the Setup page's seventh part" };
            for (int row = 1; row < 7; ++row)
                walks.push_back({ parts[row - 1], Setup, [this, row] {
                                     screen.click(main, 120, 66 + 21 * row);
                                     walkSettled();
                                 }, 0, 12 });
        }
        // the flash light's limit (row eight, the grid's last cell), once for each key that ends a
        // text still being typed, each time another limit
        {
            static const char* const flash[] = { "the flash light's limit, first", "the flash light's limit, second",
                "the flash light's limit, third", "the flash light's limit, fourth" };
            for (int i = 0; i < 4; ++i)
                walks.push_back({ flash[i], Setup, cellAt({}, 300, 149 + 21 * 7, 920, 149 + 21 * 7), 0, 0, "Down", "Up",
                    9000 + 100 * i, 100, 1 });
        }
        break;
    }
    std::vector<FieldWalk> chosen;
    for (const std::size_t w : part->walks)
        chosen.push_back(walks.at(w));
    walkTwice(program, chosen, part->least);
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramFormEndToEnd,
    ::testing::Values(Theme { "light", false }, Theme { "dark", true }),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Themes, ProgramTypingEndToEnd,
    ::testing::Values(Theme { "light", false }, Theme { "dark", true }),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// The fields a walk meets do not differ by theme: the light one walks them, part by part.
INSTANTIATE_TEST_SUITE_P(Parts, ProgramTypingWalkEndToEnd, ::testing::ValuesIn(walkPartThemes()),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

} // namespace program_form_e2e
