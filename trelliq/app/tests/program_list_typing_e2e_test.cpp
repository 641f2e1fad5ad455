// Typing in the program's list dialogs as a user types there, in each theme: the dialog opened from
// its page, a name typed into its list (one that starts like another entry), Return; the setup
// saved, and the file opened and saved again in a fresh process keeps the entry typed.
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// a namespace of its own: the test program builds its files as one unit
namespace program_list_typing_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using namespace std::chrono_literals;
using automationtest::AutomationClient;
using editsteps::SavedSetup;
using editsteps::Theme;
using programrun::isMainWindow;
using programrun::socketPath;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return qor::testing::waitFor(done, timeout);
}

/// A list dialog, the steps in the main window that open it and what is typed into its list.
struct ListDialog
{
    const char* name;
    const char* page; ///< the sidebar page's icon
    /// from the main window: "page:ROW" (another page, by its row of the sidebar), "place:TILE" (the
    /// palette's gauge dragged onto the screen), "click:X,Y" in the window the steps are in (a
    /// negative X or Y counts from its right or bottom edge), "in:TITLE" (the program's window of that
    /// title shown: the steps go on in it), "ends:KEY" (the key pressed until that window has gone:
    /// back in the window before it), "type:TEXT", or keys ("Tab*3" presses Tab three times)
    std::vector<const char*> steps;
    const char* title; ///< of the dialog the last step opens
    /// in the dialog, before the typing (its list filled) and after it, before Return
    std::vector<const char*> before;
    std::string typed;
    std::vector<const char*> after;
    /// the entry that the saved setup holds as a text once more than before: the one typed (or,
    /// where the steps after the typing remove the row typed, the row left)
    std::string chosen;
    /// the entry that the saved setup holds no more than before: one that starts as the typed one
    /// does and comes before it in the list (or the row typed and removed)
    std::string alike;
    /// the item below which the saved setup holds the chosen entry, when it is another's
    std::string holder = {};
    /// writes what the list shows, given the setup saved before the dialog opens
    void (*fixtures)(const fs::path& setup) = nullptr;
};

/// The folder the program's setup dialogs and its screen library start in.
fs::path setupsFolder()
{
    return fs::path(std::getenv("HOME")) / "Qor" / "Trelliq" / "Setups";
}

/// Writes `to`, a screen package of the saved setup `from`: a copy with the first display screen its
/// only screen (beside the setup's own page 0), that screen named and its text gauge given the name
/// (a screen that still shows its number alone is one the library leaves out). False when either file
/// cannot be read or written.
bool writeScreenPackage(const fs::path& from, const fs::path& to, const std::string& name)
{
    return editsteps::rewriteSavedSetup(from, to, [&](StoreItem* top) {
        bool named = false;
        for (std::uint32_t i = CBX_getItemCount(top, TID_SCREEN_PAGES); i-- > 0;) {
            StoreItem* page = CBX_getItem(top, TID_SCREEN_PAGES, i);
            std::uint16_t id = 0xFFFF;
            CBX_getValue(page, VID_IDNUM, &id, sizeof id);
            if (id == 0)
                continue;
            if (id != 1) {
                CBX_deleteItem(page);
                continue;
            }
            named = CBX_setUtf8(page, VID_NAME, name.c_str()) == 0;
            for (std::uint32_t g = 0; g < CBX_getItemCount(page, TID_GAUGE); ++g)
                CBX_setUtf8(CBX_getItem(page, TID_GAUGE, g), VID_VARSTR, name.c_str());
        }
        return named;
    });
}

/// Screen packages in the setups folder, listed in the order of their files' names: one chosen as
/// the dialog opens, then two whose screens' names start alike, the shorter first.
void alikeScreenPackages(const fs::path& setup)
{
    fs::create_directories(setupsFolder());
    ASSERT_TRUE(writeScreenPackage(setup, setupsFolder() / "a-boral.vxscreen", "Boral"));
    ASSERT_TRUE(writeScreenPackage(setup, setupsFolder() / "b-qwilox.vxscreen", "Qwilox"));
    ASSERT_TRUE(writeScreenPackage(setup, setupsFolder() / "c-qwilox-hot.vxscreen", "Qwilox Hot"));
}

const ListDialog kDialogs[] = {
    // a text gauge's font: the button after the face, bold and italic (by Tab from the face); its
    // faces start alike ("DejaVu Sans" is a face of its own)
    { "font", "display.x100.png", { "place:gauge-text.16x16.x100.png", "click:950,291", "Tab*3", "space" }, "Font",
        {}, "DejaVu Sans M", {}, "DejaVu Sans Mono", "DejaVu Sans" },
    // the on-change screen's triggers: the screen chosen in the chooser below the canvas (its tile
    // beside the alarm screen's), then the trigger editor's Edit button, by Shift+Tab from its first
    // delay field; the new setup's own channels start alike ("Last Lap Time" and "Last Lap Time
    // Delta"); the trigger refers to the channel by its name
    { "on-change", "display.x100.png",
        { "click:353,-50", "in:Screens", "click:-221,393", "ends:Return", "click:-84,525", "shift+Tab", "space" },
        "Select On Change Triggers", {}, "Last Lap Time D", {}, "Last Lap Time Delta", "Last Lap Time",
        "On Change Trigger" },
    // a new timer's reset trigger, by new alarms (a trigger channel is an alarm), two of them
    // starting alike: each added to its list by the dialog's + (typed in the channel selection), the
    // last one chosen then; the list clicked where it has no row, the longer name typed, the row
    // removed by the dialog's - and the list clicked again; its Return answers Ok: the timer is reset
    // by the alarms left
    { "trigger", "alarms.x100.png",
        { "click:213,-39", "type:Qwilox", "Return", "click:213,-39", "type:Qwilox Hot", "Return", "click:213,-39",
            "type:Boral", "Return", "page:6", "click:213,-39", "type:Zetal", "Return", "click:434,480" },
        "Select Reset Trigger",
        { "click:-53,207", "in:Channel Selection", "type:Qwilox", "ends:Return", "click:-53,207",
            "in:Channel Selection", "type:Qwilox Hot", "ends:Return", "click:-53,207", "in:Channel Selection",
            "type:Boral", "ends:Return", "click:185,320" },
        "Qwilox H", { "click:-53,245", "click:185,320" }, "Qwilox", "Qwilox Hot" },
    // Import Screen (Screen > Import Screen) over the setups folder's packages, two of them with
    // screens named alike (and drawn alike: "Hide Duplicates" unticked), sorted by their names in its
    // Sorting list; the keyboard taken on by Tab to the tiles, Home chooses the first (a name that
    // starts otherwise), the longer name typed; Return imports the screen typed into the shown
    // screen, name and all
    { "import", "display.x100.png", { "alt+s", "Down*2", "Return" }, "Import Screen",
        { "click:160,95", "Down", "Return", "click:636,95", "Tab*2", "Home" },
        "Qwilox H", {},
        "Qwilox Hot", "Qwilox", {}, alikeScreenPackages },
};

/// How many values of the saved setup are the text, in quotes.
std::size_t valuesOf(const fs::path& file, const std::string& text)
{
    SavedSetup saved(file);
    EXPECT_TRUE(saved.opened()) << file;
    std::size_t count = 0;
    for (const SavedSetup::Line& line : saved.lines())
        for (const auto& [vid, value] : line.values)
            count += value == "\"" + text + "\"";
    return count;
}

/// How many items of the saved setup just below the holder (the nearest named item above them) hold
/// the text as a value.
std::size_t heldBelow(const fs::path& file, const std::string& holder, const std::string& text)
{
    SavedSetup saved(file);
    EXPECT_TRUE(saved.opened()) << file;
    const std::vector<SavedSetup::Line> lines = saved.lines();
    std::map<std::string, std::string> owners;
    for (const SavedSetup::Line& line : lines)
        owners[line.path] = line.owner;
    std::size_t count = 0;
    for (const SavedSetup::Line& line : lines) {
        const auto above = owners.find(line.path.substr(0, line.path.rfind('/')));
        if (above == owners.end() || above->second != holder)
            continue;
        for (const auto& [vid, value] : line.values)
            count += value == "\"" + text + "\"";
    }
    return count;
}

void PrintTo(const ListDialog& d, std::ostream* out)
{
    *out << d.name;
}

class ProgramListTypingEndToEnd : public ::testing::TestWithParam<std::tuple<Theme, ListDialog>>
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(theme().dark); }

    const Theme& theme() const { return std::get<0>(GetParam()); }
    const ListDialog& dialog() const { return std::get<1>(GetParam()); }
    std::string shot(const std::string& name) { return std::string("e2e-list-typing-") + theme().name + "-" + name; }

    void settle(const XWindow& window) { screen.settled(window, 2000); }

    bool clickIcon(const fs::path& file)
    {
        const qor::testing::Picture icon = qor::testing::readPng(file);
        std::optional<std::pair<int, int>> at;
        if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, 30s))
            return false;
        screen.clickAt(at->first, at->second);
        return true;
    }

    /// Shows a page by a click in the sidebar, again until the window changes (the sidebar unfolds
    /// under the pointer: a click while it moves may miss); the pointer then off it.
    bool showPage(const XWindow& main, const std::function<void()>& click)
    {
        const qor::testing::Picture before = screen.pixels(main);
        bool shown = false;
        for (int tries = 0; tries < 3 && !shown; ++tries) {
            click();
            screen.inputHandled(main);
            shown = waitUntil([&] { return screen.pixels(main).pixels != before.pixels; }, 10s);
        }
        screen.click(main, 400, main.height - 12);
        return shown;
    }

    /// One step; `at` holds the windows the steps went into, the one they are in now last (the main
    /// window first). False when the step cannot be taken.
    bool step(pid_t pid, const XWindow& main, std::vector<XWindow>& at, const std::string& step)
    {
        if (step.rfind("click:", 0) == 0) {
            const std::size_t comma = step.find(',');
            int x = std::stoi(step.substr(6, comma - 6)), y = std::stoi(step.substr(comma + 1));
            x = x < 0 ? at.back().width + x : x;
            y = y < 0 ? at.back().height + y : y;
            screen.click(at.back(), x, y);
        } else if (step.rfind("place:", 0) == 0) {
            if (!programrun::dropFromTile(screen, main, fs::path(TRELLIQ_ICONS) / step.substr(6)))
                return false;
        } else if (step.rfind("in:", 0) == 0) {
            const std::optional<XWindow> shown = screen.waitForTitle(pid, step.substr(3), 60s);
            if (!shown)
                return false;
            at.push_back(*shown);
            screen.activate(at.back());
        } else if (step.rfind("ends:", 0) == 0) {
            const unsigned long id = at.back().id;
            const auto gone = [&] {
                for (const XWindow& w : screen.windowsOf(pid))
                    if (w.id == id)
                        return false;
                return true;
            };
            // once: the window has settled and takes the key (a second one would go to the window
            // below it while this one is still going)
            if (at.size() < 2)
                return false;
            screen.key(step.substr(5));
            if (!waitUntil(gone, 60s))
                return false;
            at.pop_back();
            screen.activate(at.back());
        } else if (step.rfind("page:", 0) == 0) {
            if (!showPage(main, [&] { screen.click(main, 16, 67 + 34 * std::stoi(step.substr(5))); }))
                return false;
        } else if (step.rfind("type:", 0) == 0) {
            screen.type(step.substr(5));
        } else {
            programrun::pressKeyStep(screen, at.back(), step);
        }
        settle(at.back());
        return true;
    }
    bool steps(pid_t pid, const XWindow& main, std::vector<XWindow>& at, const std::vector<const char*>& list)
    {
        for (const char* s : list)
            if (!step(pid, main, at, s)) {
                ADD_FAILURE() << "the step " << s;
                return false;
            }
        return true;
    }

    /// Saves the shown setup over automation.
    void saveAs(const fs::path& file)
    {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        const com::AutomationReply save
            = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(file.u16string()) });
        client.release(made.result.integer);
        ASSERT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
        ASSERT_TRUE(fs::is_regular_file(file));
    }

    /// Ends the program as File > Exit does: a clean exit.
    void exit(ProgramRun& program)
    {
        {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(made.hr, com::S_OK);
            client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        }
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status) << "the program runs on after the exit request";
        EXPECT_EQ(*status, 0) << program.output();
        EXPECT_EQ(program.toolkitComplaints(), "");
    }

    XSession& screen = qor::testing::sharedXSession();
};

// Each list dialog chooses the entry that starts with the typed text (where others start alike, the
// one typed whole) and Return answers Ok with it: the saved setup holds it, and a fresh process that
// opens the file and saves it again still does.
TEST_P(ProgramListTypingEndToEnd, ReturnTakesTheEntryTypedInTheList)
{
    const ListDialog& d = dialog();
    const fs::path home = std::getenv("HOME");
    const fs::path before = home / (std::string("list-typing-") + d.name + "-before.qorvx7");
    const fs::path saved = home / (std::string("list-typing-") + d.name + ".qorvx7");
    const fs::path again = home / (std::string("list-typing-") + d.name + "-again.qorvx7");
    {
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main;
        ASSERT_EQ(programrun::waitPastSplash(screen, program, main), "") << program.output();
        settle(*main);
        ASSERT_TRUE(showPage(*main, [&] { ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / d.page)) << "no icon " << d.page; }))
            << "no page " << d.page;
        settle(*main);
        std::vector<XWindow> at { *main };
        const std::vector<const char*> reach(d.steps.begin(), d.steps.end() - 1);
        ASSERT_TRUE(steps(program.pid(), *main, at, reach));
        ASSERT_NO_FATAL_FAILURE(saveAs(before));
        if (d.fixtures)
            ASSERT_NO_FATAL_FAILURE(d.fixtures(before));
        screen.activate(at.back());
        ASSERT_TRUE(step(program.pid(), *main, at, d.steps.back()));
        std::optional<XWindow> dialog = screen.waitForTitle(program.pid(), d.title, 60s);
        if (!dialog)
            screen.screenshot(at.back(), shot(std::string(d.name) + "-no-dialog"));
        ASSERT_TRUE(dialog) << "no dialog \"" << d.title << "\"";
        at.push_back(*dialog);
        screen.activate(*dialog);
        settle(*dialog);
        ASSERT_TRUE(steps(program.pid(), *main, at, d.before));
        screen.type(d.typed);
        settle(*dialog);
        screen.screenshot(*dialog, shot(d.name));
        ASSERT_TRUE(steps(program.pid(), *main, at, d.after));
        const auto gone = [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.id == dialog->id)
                    return false;
            return true;
        };
        screen.key("Return");
        EXPECT_TRUE(waitUntil(gone, 60s)) << "Return did not end the dialog";
        screen.activate(*main);
        settle(*main);
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        ASSERT_NO_FATAL_FAILURE(exit(program));
    }
    EXPECT_GT(valuesOf(saved, d.chosen), valuesOf(before, d.chosen)) << "the typed entry was not taken";
    EXPECT_LE(valuesOf(saved, d.alike), valuesOf(before, d.alike)) << "the entry before it was taken";
    if (!d.holder.empty()) {
        EXPECT_EQ(heldBelow(before, d.holder, d.chosen), 0u);
        EXPECT_GE(heldBelow(saved, d.holder, d.chosen), 1u) << "not held by " << d.holder;
    }
    // read back in a fresh process: opened, saved again
    {
        ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 120s)) << "no automation socket";
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        const com::AutomationReply open
            = client.method(made.result.integer, u"OpenSetup", { automationtest::wireText(saved.u16string()) });
        ASSERT_EQ(open.hr, com::S_OK) << com::Utf8FromUtf16(open.description);
        const com::AutomationReply save
            = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(again.u16string()) });
        ASSERT_EQ(save.hr, com::S_OK) << com::Utf8FromUtf16(save.description);
        client.release(made.result.integer);
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status) << "the program runs on once its client has gone";
        EXPECT_EQ(*status, 0) << program.output();
    }
    EXPECT_EQ(valuesOf(again, d.chosen), valuesOf(saved, d.chosen)) << "the entry was not read back";
}

// named by the dialog and the theme: "on_change_dark"
INSTANTIATE_TEST_SUITE_P(Themes, ProgramListTypingEndToEnd,
    ::testing::Combine(::testing::Values(Theme { "light", false }, Theme { "dark", true }), ::testing::ValuesIn(kDialogs)),
    [](const ::testing::TestParamInfo<std::tuple<Theme, ListDialog>>& info) {
        std::string name = std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace program_list_typing_e2e
