// The built program driven by the keyboard alone where its users met keys that did nothing: after an
// import the main window takes Ctrl+S, Return answers the import and its results; a menu's letter
// pressed while another client holds the pointer opens the menu once the pointer is free.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::contentsOf;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

class SigbaseKeys : public editor::testing::SigbaseSampleTest
{
protected:
    bool Shown(qor::testing::ProgramRun& program, const std::string& part)
    {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.title.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// File > Import Database... of another file, its dialog and its results each answered with Return,
// then Ctrl+S at once, with no click in between: the imported messages are in the saved file.
TEST_F(SigbaseKeys, AfterAnImportTheMainWindowTakesTheKeys)
{
    const fs::path other = editor::testing::writableCopy(
        fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/motohawk.dbc", folder / "imported.dbc");
    SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
    const std::optional<XWindow> main = Window(program, "socialledge");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    // "i" is the mnemonic of Import Database... and of Plug-Ins: the first press marks the first.
    const std::optional<XWindow> files
        = MenuUntilWindow(program, *main, { "alt+f", "i", "Return" }, "Import Database", 10s);
    ASSERT_TRUE(files) << Titles(program);
    TypeIntoLocation(*files, other.filename().string());
    ASSERT_TRUE(screen.keyUntil("Return", [&] { return Shown(program, "Import Sigbase++ Data"); }, 60s)) << Titles(program);
    // Return in the import dialog is its OK, wherever it put the keyboard
    const std::optional<XWindow> dialog = Window(program, "Import Sigbase++ Data");
    ASSERT_TRUE(dialog);
    screen.activate(*dialog);
    ASSERT_TRUE(screen.keyUntil("Return", [&] { return Shown(program, "Import - Results"); }, 30s)) << Titles(program);
    const std::optional<XWindow> results = Window(program, "Import - Results");
    ASSERT_TRUE(results);
    screen.activate(*results);
    ASSERT_TRUE(screen.keyUntil("Return",
        [&] { return !Shown(program, "Import - Results") && !Shown(program, "Import Sigbase++ Data"); }, 30s))
        << Titles(program);
    // no click: the keys go to the main window as they come
    screen.key("ctrl+s");
    EXPECT_TRUE(qor::testing::waitFor(
        [&] { return contentsOf(original).find("ExampleMessage") != std::string::npos; }, 30s))
        << "Ctrl+S after the import saved nothing";
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    Exit(program);
}

struct MenuLetterCase
{
    const char* name;
    bool pointerHeld; ///< another client holds the pointer when the letter comes
    bool database; ///< a database is open (else the main window shows no child window, and no View menu)

    friend void PrintTo(const MenuLetterCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseMenuLetter : public SigbaseKeys, public ::testing::WithParamInterface<MenuLetterCase>
{
};

// Alt+V with the database's windows open (Alt+O for Options without them), the pointer held by
// another client in one case until the program has handled the key: the menu opens once the pointer
// is free, Escape closes it, the letter opens it again, and "m" in View then shows the Messages list;
// the run ends without a complaint of the toolkit (a menu whose grab failed would keep every later
// key and click).
TEST_P(SigbaseMenuLetter, TheViewMenuOpensByItsLetterOnceThePointerIsFree)
{
    const MenuLetterCase& c = GetParam();
    const std::string letter = c.database ? "alt+v" : "alt+o";
    SigbaseRun program(SIGBASE_PROGRAM,
        c.database ? std::vector<std::string> { original.string() } : std::vector<std::string> {});
    const std::optional<XWindow> main = Window(program, c.database ? "socialledge" : "Sigbase++");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    screen.activate(*main);
    const qor::testing::Picture before = screen.settledPixels(*main);
    ASSERT_FALSE(screen.pointerGrabbed());
    ASSERT_EQ(qor::testing::keyWithPointerHeldElsewhere(screen, *main, letter, c.pointerHeld), "");
    ASSERT_TRUE(qor::testing::waitFor([&] { return screen.pointerGrabbed(); }, 60s))
        << "the menu did not open\n"
        << program.toolkitComplaints();
    screen.screenshot(std::string("binary_menu_letter_") + c.name);
    screen.key("Escape");
    ASSERT_TRUE(qor::testing::waitFor([&] { return !screen.pointerGrabbed(); }, 60s))
        << "the View menu stays open";
    screen.key(letter);
    ASSERT_TRUE(qor::testing::waitFor([&] { return screen.pointerGrabbed(); }, 60s))
        << "the menu did not open again";
    if (!c.database) {
        screen.key("Escape");
        EXPECT_TRUE(qor::testing::waitFor([&] { return !screen.pointerGrabbed(); }, 60s))
            << "the menu stays open";
        Exit(program);
        return;
    }
    screen.key("m");
    EXPECT_TRUE(qor::testing::waitFor([&] { return !screen.pointerGrabbed(); }, 60s))
        << "the View menu stays open";
    EXPECT_NE(screen.settledPixels(*main).pixels, before.pixels) << "the Messages list does not show";
    Exit(program);
}

INSTANTIATE_TEST_SUITE_P(Ways, SigbaseMenuLetter,
    ::testing::Values(MenuLetterCase { "pointer_free", false, true },
        MenuLetterCase { "pointer_held_elsewhere", true, true },
        MenuLetterCase { "no_database_pointer_held", true, false }),
    [](const ::testing::TestParamInfo<MenuLetterCase>& info) { return std::string(info.param.name); });

} // namespace
