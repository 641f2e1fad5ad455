// Edits through the built program as a user makes them with keyboard and mouse under the test's X
// server: a value description added on a new signal's sheet and saved, a signal copied and pasted
// into another message with Ctrl+C and Ctrl+V, and the export into DBC files,
// which lands beside the open file and leaves it alone. The files are checked from outside.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

class SigbaseEdits : public editor::testing::SigbaseSampleTest
{
protected:
    /// Opens the file, runs File > Export > Database into DBC Databases... and takes the dialog's
    /// proposed target with OK; the new DBC file beside it, empty when none came.
    fs::path ExportThroughTheMenu(const fs::path& file, const std::string& title)
    {
        std::set<fs::path> before;
        for (const auto& entry : fs::directory_iterator(folder))
            before.insert(entry.path());
        const auto added = [&] {
            for (const auto& entry : fs::directory_iterator(folder))
                if (!before.count(entry.path()) && entry.path().extension() == ".dbc")
                    return entry.path();
            return fs::path();
        };
        SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
        const std::optional<XWindow> main = Window(program, title);
        EXPECT_TRUE(main) << Titles(program) << program.output();
        if (!main)
            return {};
        const std::optional<XWindow> dialog
            = MenuUntilWindow(program, *main, { "alt+f", "e", "d" }, "Export Sigbase++ data", 5s);
        EXPECT_TRUE(dialog) << Titles(program);
        if (!dialog)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen.screenshot(*dialog, "binary_edit_export_dialog");
        screen.activate(*dialog);
        // OK, the first of the buttons on the right below the options.
        const std::optional<XWindow> shown = Window(program, "Export Sigbase++ data");
        EXPECT_TRUE(shown);
        if (!shown)
            return {};
        screen.click(*shown, shown->width - 81, shown->height - 109);
        EXPECT_TRUE(Gone(program, "Export Sigbase++ data")) << Titles(program);
        EXPECT_TRUE(qor::testing::waitFor([&] { return !added().empty(); }, 30s)) << Titles(program);
        Exit(program);
        EXPECT_EQ(program.toolkitComplaints(), "");
        return added();
    }
};

// A new signal's sheet: its Value Descriptions page (the fifth) adds a pair with Alt+A, OK takes it,
// Ctrl+S saves; the file holds the signal's value description.
TEST_F(SigbaseEdits, AValueDescriptionAddedOnTheSheetIsSaved)
{
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> sheet = NewSignalSheet(program, *main);
        ASSERT_TRUE(sheet) << Titles(program);
        screen.activate(*sheet);
        // Definition, Messages, Receivers, Attributes, then Value Descriptions.
        for (int page = 0; page < 4; ++page) {
            screen.key("ctrl+Next");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        screen.key("alt+a");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.screenshot(*sheet, "binary_edit_value_description_added");
        const std::optional<XWindow> shown = Window(program, "Signal 'New_Signal_20'");
        ASSERT_TRUE(shown);
        ASSERT_TRUE(OkOnSignalSheet(program, *shown)) << Titles(program);
        ASSERT_TRUE(SaveSignalsOfNoMessage(program, *main, original, "New_Signal_20")) << Titles(program);
        Exit(program);
    }
    const std::string saved = qor::testing::readFile(original);
    const std::size_t at = saved.find("VAL_ ");
    bool described = false;
    for (std::size_t line = saved.find("VAL_ "); line != std::string::npos; line = saved.find("VAL_ ", line + 1)) {
        const std::string text = saved.substr(line, saved.find('\n', line) - line);
        described = described || (text.find(" New_Signal_20 0 \"") != std::string::npos);
    }
    EXPECT_NE(at, std::string::npos);
    EXPECT_TRUE(described) << saved;
}

// File > Export > Database into DBC Databases... with the proposed target: a new file beside the open
// one, which stays as it was; the export holds the open file's messages.
TEST_F(SigbaseEdits, TheDbcExportLandsBesideTheOpenFile)
{
    const fs::path exported = ExportThroughTheMenu(original, "socialledge");
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(qor::testing::readFile(original), source) << "the open file is left alone";
    const std::string written = qor::testing::readFile(exported);
    EXPECT_NE(written.find("BO_ 101 MOTOR_CMD:"), std::string::npos) << exported << "\n" << written;
}

// The same export of a file with a version string, long node names, empty value tables and a table
// no signal uses (in the compatible format, the dialog's default): all of them come over.
TEST_F(SigbaseEdits, TheDbcExportKeepsTheVersionStringAndEveryValueTable)
{
    const fs::path file = folder / "axles.dbc";
    const std::string text = "VERSION \"2.7 \\\"field\\\" build\"\n\n\nNS_ :\n\nBS_:\n\n"
                             "BU_: FrontAxleControllerMain RearAxleControllerMain FrontAxleControllerSpare\n\n"
                             "VAL_TABLE_ Unused ;\nVAL_TABLE_ Spare ;\n"
                             "VAL_TABLE_ Gears 0 \"Neutral\" 1 \"First\" 2 \"Second\" ;\n\n\n"
                             "BO_ 100 AxleStatus: 8 FrontAxleControllerMain\n"
                             " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" RearAxleControllerMain\n"
                             " SG_ Torque : 8|16@1- (0.5,0) [-1000|1000] \"Nm\" RearAxleControllerMain,FrontAxleControllerSpare\n";
    qor::testing::writeFile(file, text);
    const fs::path exported = ExportThroughTheMenu(file, "axles");
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(qor::testing::readFile(file), text) << "the open file is left alone";
    const std::string written = qor::testing::readFile(exported);
    EXPECT_TRUE(written.starts_with("VERSION \"2.7 \\\"field\\\" build\"\n")) << written;
    for (const char* kept : { "\nBU_: FrontAxleControllerMain RearAxleControllerMain FrontAxleControllerSpare\n",
             "\nVAL_TABLE_ Gears 0 \"Neutral\" 1 \"First\" 2 \"Second\" ;", "\nVAL_TABLE_ Unused ;",
             "\nVAL_TABLE_ Spare ;" })
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
}

// The export with "Generate the attribute \"DBName\"" ticked (as the profile left it from the last
// export, which the dialog shows): OK, the note that the attribute is created, Return; the new file
// defines DBName and gives the network its name.
TEST_F(SigbaseEdits, TheDbcExportWithDbNameTickedWritesTheAttribute)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path settings = fs::path(data) / "Korvid" / "Sigbase++ 3.1";
    fs::create_directories(settings);
    qor::testing::writeFile(settings / "sigbase.ini", "[SigbasePrv]\r\nCreateDbNameAttribute=1\r\n");
    fs::path target;
    const auto exported = [&] {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != original && entry.path().extension() == ".dbc")
                target = entry.path();
        return !target.empty();
    };
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> dialog
            = MenuUntilWindow(program, *main, { "alt+f", "e", "d" }, "Export Sigbase++ data", 5s);
        ASSERT_TRUE(dialog) << Titles(program);
        // OK, the first of the buttons on the right below the options, once the dialog is drawn.
        const auto drawn = [&] {
            const qor::testing::Picture picture = screen.pixels(*dialog);
            for (std::uint32_t pixel : picture.pixels)
                if (pixel != picture.pixels.front())
                    return true;
            return false;
        };
        ASSERT_TRUE(qor::testing::waitFor(drawn, 30s));
        screen.activate(*dialog);
        screen.click(*dialog, dialog->width - 81, dialog->height - 109);
        const std::optional<XWindow> note = screen.waitForTitle(program.pid(), "Sigbase++", 30s);
        ASSERT_TRUE(note) << Titles(program);
        screen.activate(*note);
        ASSERT_TRUE(screen.keyUntil("Return", [&] { return Gone(program, "Export Sigbase++ data", 0s); }, 30s))
            << Titles(program);
        ASSERT_TRUE(qor::testing::waitFor(exported, 30s)) << Titles(program);
        Exit(program);
    }
    const std::string written = qor::testing::readFile(target);
    EXPECT_NE(written.find("\nBA_DEF_  \"DBName\" STRING ;"), std::string::npos) << written;
    EXPECT_NE(written.find("\nBA_ \"DBName\" \"socialledge\";"), std::string::npos) << written;
    EXPECT_EQ(qor::testing::readFile(original), source) << "the open file is left alone";
}

// N1 sends M1 and M3; Gear, in M1, has three receivers.
constexpr char kCopyDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2 N3 N4\n"
                            "BO_ 100 M1: 8 N1\n"
                            " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2,N3,N4\n"
                            "BO_ 300 M3: 8 N1\n"
                            " SG_ Other : 8|8@1+ (1,0) [0|255] \"\" N2\n";

// Ctrl+C on a signal in one message's list of the explorer, Ctrl+V in the list of another message
// of the same sender, Copy in the question: the saved file has the signal in both messages, each
// with the three receivers.
TEST_F(SigbaseEdits, ASignalCopiedAndPastedIntoAnotherMessageKeepsItsReceivers)
{
    const fs::path file = folder / "copy.dbc";
    qor::testing::writeFile(file, kCopyDbc);
    {
        SigbaseRun program(SIGBASE_PROGRAM, { file.string() });
        const std::optional<XWindow> main = Window(program, "copy");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        screen.activate(*main);
        // The Messages branch opened by its expander: M1 and M3 below it.
        screen.click(*main, 16, 187);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen.click(*main, 60, 210); // M1: its signals in the list
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        screen.click(*main, 260, 142); // Gear, the list's only row
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.key("ctrl+c");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.click(*main, 60, 233); // M3
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        screen.click(*main, 260, 142); // its own signal: a row of the target list selected
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.key("ctrl+v");
        const std::optional<XWindow> question = screen.waitForWindow(
            program.pid(), [](const XWindow& w) { return w.title == "Sigbase++" && w.dialog; }, 10s);
        ASSERT_TRUE(question) << Titles(program);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.screenshot(*question, "binary_edit_copy_question");
        screen.activate(*question);
        screen.click(*question, 20, 99); // Copy, the first choice
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screen.click(*question, question->width - 143, question->height - 25); // OK
        // The DLC question that may follow is answered with its default, No.
        const auto box = [&]() -> std::optional<XWindow> {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.title == "Sigbase++" && w.dialog)
                    return w;
            return std::nullopt;
        };
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                const std::optional<XWindow> shown = box();
                if (!shown)
                    return true;
                screen.screenshot(*shown, "binary_edit_copy_dlc_question");
                screen.activate(*shown);
                screen.key("Return");
                return false;
            },
            30s))
            << Titles(program);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen.screenshot(*main, "binary_edit_copy_pasted");
        screen.activate(*main);
        screen.key("ctrl+s");
        ASSERT_TRUE(qor::testing::waitFor([&] { return qor::testing::readFile(file) != kCopyDbc; }, 30s)) << Titles(program);
        Exit(program);
    }
    const std::string saved = qor::testing::readFile(file);
    for (const char* message : { "BO_ 100 M1:", "BO_ 300 M3:" }) {
        SCOPED_TRACE(message);
        const std::size_t at = saved.find(message);
        ASSERT_NE(at, std::string::npos) << saved;
        const std::size_t gear = saved.find("SG_ Gear :", at);
        ASSERT_NE(gear, std::string::npos) << saved;
        const std::size_t next = saved.find("BO_ ", at + 1);
        EXPECT_TRUE(next == std::string::npos || gear < next) << saved;
        EXPECT_NE(saved.substr(gear, saved.find('\n', gear) - gear).find("N2,N3,N4"), std::string::npos) << saved;
    }
}

} // namespace
