// Commands through the built editor that once changed data they were not asked to change, each on a
// small file made for it: the command as a user gives it, Ctrl+S, the file read again by a fresh
// process; the saved file differs from the original in exactly the statements the command names
// (compared line by line), and a strict reader (canmatrix, and no two signals on one bit) reads it.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/binary_sheet_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::Sheet;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

/// The lines of the text, without their line ends; blank lines left out for statements only.
std::vector<std::string> LinesOf(const std::string& text, bool statementsOnly)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!statementsOnly || line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

/// What a save changed, as a diff shows it: the lines of the original it lost and the lines it
/// gained, each in order (a longest common subsequence of the two).
struct LineChange
{
    std::vector<std::string> removed;
    std::vector<std::string> added;

    friend std::ostream& operator<<(std::ostream& out, const LineChange& change)
    {
        for (const std::string& line : change.removed)
            out << "- " << line << "\n";
        for (const std::string& line : change.added)
            out << "+ " << line << "\n";
        return out;
    }
};

LineChange Diff(const std::string& before, const std::string& after, bool statementsOnly = false)
{
    const std::vector<std::string> a = LinesOf(before, statementsOnly);
    const std::vector<std::string> b = LinesOf(after, statementsOnly);
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    LineChange change;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            change.added.push_back(b[j++]);
        } else {
            change.removed.push_back(a[i++]);
        }
    }
    return change;
}

/// What the strict reader says of the file: empty when it reads it.
std::string StrictReading(const fs::path& file)
{
    const fs::path log = fs::path(file).concat(".strict.txt");
    const std::string command = std::string(QOR_SYSTEM_PYTHON) + " " + STRICT_DBC_READER + " " + file.string() + " > "
        + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = qor::testing::readFile(log);
    return status == 0 ? std::string() : said.empty() ? "the reader failed to run" : said;
}

class SigbaseCommandSaves : public ::testing::Test, protected editor::testing::SheetSteps
{
protected:
    void SetUp() override
    {
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        editor::testing::registerProvider();
    }

    /// The file of the test, written.
    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        qor::testing::writeFile(path, text);
        return path;
    }

    /// The file opened in a fresh process: no box, an exit that asks nothing (status 0), the file as
    /// it was.
    void ReadAgainInAFreshProcess(const fs::path& file, const std::string& title)
    {
        const std::string saved = qor::testing::readFile(file);
        SigbaseRun again(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(again, title);
        ASSERT_TRUE(main) << Titles(again) << again.output();
        EXPECT_TRUE(Box(again, "", 2s) == std::nullopt) << Titles(again);
        Exit(again);
        EXPECT_EQ(qor::testing::readFile(file), saved) << "the fresh process changed the file";
    }

    /// The list of View that the keys after Alt+V show, again until its first row differs from the
    /// empty list's background (a key that came before the menu went elsewhere).
    bool ShowList(const XWindow& main, const std::vector<std::string>& keys)
    {
        return qor::testing::waitFor(
            [&] {
                screen.activate(main);
                screen.key("Escape");
                screen.key("alt+v");
                if (!qor::testing::waitFor([&] { return screen.keyboardGrabbed() || screen.pointerGrabbed(); }, 5s))
                    return false;
                for (const std::string& key : keys)
                    screen.key(key);
                screen.inputHandled(main);
                Settled(main);
                return Region(main, 300, 130, 480, 150) != Region(main, 300, 520, 480, 540);
            },
            60s);
    }

    /// The list's row at the height clicked until it shows chosen (unlike the row below it).
    bool ChooseRow(const XWindow& main, int x, int y)
    {
        return qor::testing::waitFor(
            [&] {
                screen.click(main, x, y);
                screen.inputHandled(main);
                Settled(main);
                return Region(main, 300, y - 10, 480, y + 10) != Region(main, 300, y + 13, 480, y + 33);
            },
            30s);
    }

    /// OK, the right one of the sheet's buttons where the sheet stands now (a page of its own size
    /// may have grown it); true once no window of the title is left.
    bool ClickOk(ProgramRun& program, const XWindow& sheet, const std::string& title)
    {
        const std::optional<XWindow> still = screen.waitForStillWindow(
            program.pid(), [&](const XWindow& w) { return w.id == sheet.id; }, 60s);
        if (!still)
            return false;
        screen.inputHandled(*still);
        screen.click(*still, still->width - 59, still->height - 22);
        return Gone(program, title);
    }

    fs::path folder;
};

// N1 sends Gears with Gear, whose value table lists the value 1 twice.
constexpr char kTwice[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                          "BO_ 100 Gears: 8 N1\n"
                          " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2\n\n\n"
                          "VAL_ 100 Gear 1 \"first\" 1 \"second\" 2 \"two\" ;\n";

const Sheet kGearSheet { { "s" }, 140, "Signal 'Gear'" };

// The signal sheet's Value Descriptions page: the second of the two rows of value 1 edited (a click,
// F2, a new text, Return), OK, Ctrl+S; then the row of value 2 the same way: each save changes the
// VAL_ line in the edited row's text alone, both rows of value 1 stay.
TEST_F(SigbaseCommandSaves, AValueListedTwiceKeepsBothRowsThroughAnEdit)
{
    const fs::path file = Write("twice.dbc", kTwice);
    const struct
    {
        int rowY; // on the page
        const char* text;
        const char* line; // the VAL_ line saved
    } edits[] = {
        { 118, "changed", "VAL_ 100 Gear 1 \"first\" 1 \"changed\" 2 \"two\" ;" },
        { 139, "deux", "VAL_ 100 Gear 1 \"first\" 1 \"changed\" 2 \"deux\" ;" },
    };
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "twice");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.text);
            std::optional<XWindow> sheet = OpenSheet(program, *main, kGearSheet);
            ASSERT_TRUE(sheet) << Titles(program);
            ASSERT_TRUE(NextPages(program, kGearSheet.title, 4)); // Value Descriptions
            Settled(*sheet);
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    const std::vector<std::uint32_t> before = Region(*sheet, 20, edit.rowY - 9, 300, edit.rowY + 9);
                    screen.click(*sheet, 150, edit.rowY);
                    return qor::testing::waitFor(
                        [&] { return Region(*sheet, 20, edit.rowY - 9, 300, edit.rowY + 9) != before; }, 2s);
                },
                30s))
                << "the row is not chosen";
            ASSERT_TRUE(KeyUntilChanged(*sheet, "F2", 20, edit.rowY - 12, 400, edit.rowY + 12)) << "no editor";
            screen.key("ctrl+a");
            screen.type(edit.text);
            Settled(*sheet);
            screen.screenshot(*sheet, std::string("binary_value_listed_twice_") + edit.text + "_typed");
            ASSERT_TRUE(KeyUntilChanged(*sheet, "Return", 20, edit.rowY - 12, 400, edit.rowY + 12));
            Settled(*sheet);
            screen.screenshot(*sheet, std::string("binary_value_listed_twice_") + edit.text + "_taken");
            EXPECT_TRUE(Box(program, kGearSheet.title, 0ms) == std::nullopt) << Titles(program);
            ASSERT_TRUE(OkOnSignalSheet(program, *sheet)) << Titles(program);
            ASSERT_TRUE(SaveUntilFileHolds(*main, file, edit.line)) << qor::testing::readFile(file);
            const LineChange change = Diff(kTwice, qor::testing::readFile(file));
            EXPECT_EQ(change.removed, (std::vector<std::string> { "VAL_ 100 Gear 1 \"first\" 1 \"second\" 2 \"two\" ;" }))
                << change;
            EXPECT_EQ(change.added, (std::vector<std::string> { edit.line })) << change;
        }
        Exit(program);
    }
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "twice");
}

// A CAN FD bus (BusType "CAN FD") with another network attribute.
constexpr char kCanFd[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                          "BO_ 100 Frame: 8 N1\n"
                          " SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n\n\n"
                          "BA_DEF_  \"BusType\" STRING ;\n"
                          "BA_DEF_  \"Baudrate\" INT 0 1000000;\n"
                          "BA_DEF_DEF_  \"BusType\" \"\";\n"
                          "BA_DEF_DEF_  \"Baudrate\" 500000;\n"
                          "BA_ \"BusType\" \"CAN FD\";\n";

const Sheet kNetworkSheet { { "n" }, 140, "Network '*'" };

// The network sheet of a CAN FD bus: its Definition page shows "CAN FD", its Attributes page (the
// third) the file's BusType; Baudrate edited there (a click on its value, F2, the number, Return) and
// OK, Ctrl+S: the save adds Baudrate's value and keeps BusType as the file has it.
TEST_F(SigbaseCommandSaves, AnotherNetworkAttributesEditKeepsTheBusType)
{
    const fs::path file = Write("canfd.dbc", kCanFd);
    const std::string added = "BA_ \"Baudrate\" 250000;";
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "canfd");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet = OpenSheet(program, *main, kNetworkSheet);
        ASSERT_TRUE(sheet) << Titles(program);
        screen.screenshot(*sheet, "binary_can_fd_network_definition");
        ASSERT_TRUE(NextPages(program, kNetworkSheet.title, 2)); // Attributes
        Settled(*sheet);
        screen.screenshot(*sheet, "binary_can_fd_network_attributes");
        const int cellX = 240, cellY = 118; // Baudrate's value
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                const std::vector<std::uint32_t> before = Region(*sheet, 20, cellY - 9, 300, cellY + 9);
                screen.click(*sheet, cellX, cellY);
                return qor::testing::waitFor([&] { return Region(*sheet, 20, cellY - 9, 300, cellY + 9) != before; }, 2s);
            },
            30s))
            << "the row is not chosen";
        ASSERT_TRUE(KeyUntilChanged(*sheet, "F2", 190, cellY - 12, 380, cellY + 12)) << "no editor";
        screen.key("ctrl+a");
        screen.type("250000");
        ASSERT_TRUE(KeyUntilChanged(*sheet, "Return", 190, cellY - 12, 380, cellY + 30));
        Settled(*sheet);
        screen.screenshot(*sheet, "binary_can_fd_network_baudrate_typed");
        EXPECT_TRUE(Box(program, kNetworkSheet.title, 0ms) == std::nullopt) << Titles(program);
        ASSERT_TRUE(ClickOk(program, *sheet, kNetworkSheet.title)) << Titles(program);
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, added)) << qor::testing::readFile(file);
        Exit(program);
    }
    const LineChange change = Diff(kCanFd, qor::testing::readFile(file));
    EXPECT_TRUE(change.removed.empty()) << change;
    EXPECT_EQ(change.added, (std::vector<std::string> { added })) << change;
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "canfd");
}

constexpr char kTight[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                          "BO_ 300 Tight: 8 N1\n"
                          " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2\n"
                          " SG_ Beside : 8|8@1+ (1,0) [0|255] \"\" N2\n"
                          " SG_ Cross : 31|13@0+ (1,0) [0|8191] \"\" N2\n"
                          " SG_ Low : 32|3@1+ (1,0) [0|7] \"\" N2\n"
                          " SG_ Next : 40|8@1+ (1,0) [0|255] \"\" N2\n";

/// A choice cell of the Signals list changed so that the signal would overlap a neighbour, and the
/// answer to the question that follows.
struct OverlapCase
{
    const char* name;
    int rowY; // the signal's row
    int cellX; // its column
    const char* move; // in the drop-down, from the old value to the new
    bool ok; // the answer: OK, else Cancel (Escape)
    const char* before; // the signal's line in the file
    std::vector<std::string> after; // the lines that replace it when taken

    friend void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseOverlapEdits : public SigbaseCommandSaves, public ::testing::WithParamInterface<OverlapCase>
{
};

// The cell's drop-down, the pick and Return: a question ("Overlapping with the message signal ...",
// OK and Cancel) comes before anything changes. Cancel keeps the file as it was; OK, which the user
// chose knowing of the overlap, changes the signal's lines alone.
TEST_P(SigbaseOverlapEdits, AListEditThatWouldOverlapANeighbourAsksFirst)
{
    const OverlapCase& c = GetParam();
    const fs::path file = Write("tight.dbc", kTight);
    const bool taken = c.ok;
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "tight");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        ASSERT_TRUE(ShowList(*main, { "s" })) << "no Signals list";
        ASSERT_TRUE(ChooseRow(*main, 63, c.rowY)) << "the row is not chosen";
        screen.click(*main, c.cellX, c.rowY); // the cell, now the current cell
        const int left = c.cellX - 50, top = c.rowY - 10;
        ASSERT_TRUE(screen.inputHandled(*main) && KeyUntilChanged(*main, "F2", left, top, left + 120, top + 34))
            << "no editor";
        ASSERT_TRUE(screen.inputHandled(*main) && KeyUntilChanged(*main, "alt+Down", left, top, left + 140, top + 200))
            << "no drop-down";
        ASSERT_TRUE(KeyUntilChanged(*main, c.move, left, top, left + 140, top + 200));
        ASSERT_TRUE(KeyUntilChanged(*main, "Return", left, top, left + 140, top + 200));
        screen.screenshot(*main, std::string("binary_overlap_") + c.name + "_picked");
        screen.key("Return");
        const std::optional<XWindow> question = Box(program, "", 30s);
        ASSERT_TRUE(question) << "no question: " << Titles(program);
        Drawn(*question);
        screen.screenshot(*question, std::string("binary_overlap_") + c.name + "_question");
        if (c.ok) {
            // OK, the left one of the two buttons in the middle of the box's foot
            screen.activate(*question);
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    screen.click(*question, question->width / 2 - 55, question->height - 28);
                    return Gone(program, "Sigbase++ (", 0ms)
                        && !screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.id == question->id; }, 1s);
                },
                30s))
                << Titles(program);
        } else {
            ASSERT_TRUE(Answer(program, *question, "Escape")) << Titles(program);
        }
        EXPECT_TRUE(Box(program, "", 1s) == std::nullopt) << "a second box: " << Titles(program);
        Settled(*main);
        screen.screenshot(*main, std::string("binary_overlap_") + c.name + "_answered");
        if (taken)
            ASSERT_TRUE(SaveUntilFileHolds(*main, file, c.after.front())) << qor::testing::readFile(file);
        else {
            EXPECT_FALSE(TitledModified(program, "tight")) << Titles(program);
            screen.activate(*main);
            screen.key("ctrl+s");
        }
        Exit(program);
    }
    const std::string saved = qor::testing::readFile(file);
    if (!taken) {
        EXPECT_EQ(saved, kTight);
        return;
    }
    // the statements (a signal whose layout changes this way is written with the file's blank lines
    // left out)
    const LineChange change = Diff(kTight, saved, true);
    EXPECT_EQ(change.removed, (std::vector<std::string> { c.before })) << change;
    EXPECT_EQ(change.added, c.after) << change;
    // what the user agreed to: the overlap is in the file
    EXPECT_NE(StrictReading(file).find("overlap"), std::string::npos) << StrictReading(file);
    ReadAgainInAFreshProcess(file, "tight");
}

const OverlapCase kOverlapCases[] = {
    { "float_cancelled", 184, 450, "Down", false, "", {} },
    { "float_taken", 184, 450, "Down", true, " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2",
        { " SG_ Flag : 0|32@1- (1,0) [-3.4E+38|3.4E+38] \"\"  N2", "SIG_VALTYPE_ 300 Flag : 1;" } },
    { "intel_cancelled", 163, 350, "Up", false, "", {} },
    { "intel_taken", 163, 350, "Up", true, " SG_ Cross : 31|13@0+ (1,0) [0|8191] \"\" N2",
        { " SG_ Cross : 24|13@1+ (1,0) [0|8191] \"\"  N2" } },
};

INSTANTIATE_TEST_SUITE_P(Edits, SigbaseOverlapEdits, ::testing::ValuesIn(kOverlapCases),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

// N1 sends M1 and M3, N2 sends M4; Gear, in M1, has two receivers.
constexpr char kReceivers[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2 N3 N4\n\n\n"
                              "BO_ 100 M1: 8 N1\n"
                              " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" N2,N3\n\n"
                              "BO_ 300 M3: 8 N1\n"
                              " SG_ Other : 8|8@1+ (1,0) [0|255] \"\" N4\n\n"
                              "BO_ 400 M4: 8 N2\n";

// The explorer's Signals branch lists Gear: Ctrl+C on its row and Ctrl+V in the list of M4 (sent by
// another node), the DLC question answered No. The save adds Gear's line to M4 with Gear's
// receivers, not the placeholder node, and changes nothing else. (A drop of the row onto M4 in the
// tree runs the same link; the view tests drop it there.)
TEST_F(SigbaseCommandSaves, ACopiedSignalKeepsItsReceivers)
{
    const fs::path file = Write("receivers.dbc", kReceivers);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "receivers");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        screen.activate(*main);
        Settled(*main);
        screen.click(*main, 16, 187); // the Messages branch's expander: M1, M3, M4 below it
        Settled(*main);
        screen.click(*main, 77, 279); // the Signals branch: every signal in the list
        Settled(*main);
        ASSERT_TRUE(ChooseRow(*main, 260, 142)) << "Gear is not chosen"; // the list's first row
        screen.key("ctrl+c");
        screen.inputHandled(*main);
        screen.click(*main, 100, 256); // M4 in the tree: its (empty) list
        Settled(*main);
        screen.click(*main, 500, 300); // the list takes the keyboard
        screen.inputHandled(*main);
        screen.key("ctrl+v");
        screen.inputHandled(*main);
        // the question of the DLC adjustment the mapping asks is answered No: M4 keeps its DLC
        const std::optional<XWindow> question = Box(program, "", 30s);
        ASSERT_TRUE(question) << "no DLC question: " << Titles(program);
        Drawn(*question);
        screen.screenshot(*question, "binary_signal_copy_dlc_question");
        ASSERT_TRUE(Answer(program, *question, "alt+n")) << Titles(program);
        Settled(*main);
        screen.screenshot(*main, "binary_signal_copy_pasted");
        EXPECT_TRUE(Box(program, "", 1s) == std::nullopt) << Titles(program);
        ASSERT_TRUE(TitledModified(program, "receivers")) << Titles(program);
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, "BO_ 400 M4: 8 N2\n SG_ Gear")) << qor::testing::readFile(file);
        Exit(program);
    }
    const LineChange change = Diff(kReceivers, qor::testing::readFile(file));
    EXPECT_TRUE(change.removed.empty()) << change;
    ASSERT_EQ(change.added.size(), 1u) << change;
    EXPECT_TRUE(change.added.front().starts_with(" SG_ Gear : 0|8@1+ (1,0) [0|255] \"\"")) << change;
    EXPECT_TRUE(change.added.front().ends_with(" N2,N3")) << change;
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "receivers");
}

// Fast sends its own cycle time, Slow takes GenMsgCycleTime's default.
constexpr char kCycles[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                           "BO_ 100 Fast: 8 N1\n"
                           " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n\n"
                           "BO_ 200 Slow: 8 N1\n"
                           " SG_ B : 0|8@1+ (1,0) [0|255] \"\" N2\n\n\n"
                           "BA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 65535;\n"
                           "BA_DEF_DEF_  \"GenMsgCycleTime\" 100;\n"
                           "BA_ \"GenMsgCycleTime\" BO_ 100 20;\n";

const Sheet kSlowSheet { { "m" }, 163, "Message 'Slow'" };

// The Messages list's Cycle Time column and the message sheet's Cycle Time field show what
// GenMsgCycleTime gives (Slow's default as "100*", as attribute defaults are shown; Fast's own 20):
// neither cell is empty. A rename of Slow on its sheet with OK saves the rename alone: the shown
// default is not taken for a value of Slow's own.
TEST_F(SigbaseCommandSaves, TheCycleTimeShowsWhatTheAttributeGives)
{
    const fs::path file = Write("cycles.dbc", kCycles);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "cycles");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        ASSERT_TRUE(ShowList(*main, { "m" })) << "no Messages list";
        screen.screenshot(*main, "binary_cycle_time_column");
        // the Cycle Time cells of Fast and Slow against the same cell of the empty row below them
        const std::vector<std::uint32_t> empty = Region(*main, 558, 176, 602, 194);
        EXPECT_NE(Region(*main, 558, 134, 602, 152), empty) << "Fast's cycle time is not shown";
        EXPECT_NE(Region(*main, 558, 155, 602, 173), empty) << "Slow's cycle time is not shown";
        std::optional<XWindow> sheet = OpenSheet(program, *main, kSlowSheet);
        ASSERT_TRUE(sheet) << Titles(program);
        screen.screenshot(*sheet, "binary_cycle_time_field");
        // the field (the Cycle Time row) against the empty row below it
        EXPECT_NE(Region(*sheet, 132, 318, 300, 336), Region(*sheet, 132, 360, 300, 378)) << "the field is empty";
        ASSERT_TRUE(TypeInto(*sheet, 200, 72, "Slower")) << "the name does not show";
        ASSERT_TRUE(ClickOk(program, *sheet, kSlowSheet.title)) << Titles(program);
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, "BO_ 200 Slower:")) << qor::testing::readFile(file);
        Exit(program);
    }
    const LineChange change = Diff(kCycles, qor::testing::readFile(file));
    EXPECT_EQ(change.removed, (std::vector<std::string> { "BO_ 200 Slow: 8 N1" })) << change;
    EXPECT_EQ(change.added, (std::vector<std::string> { "BO_ 200 Slower: 8 N1" })) << change;
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "cycles");
}

// An integer environment variable and a float one, of a file in another tool's placeholder word.
constexpr char kVariables[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: Zeta Qwil\n\n\n"
                              "BO_ 100 Frame: 8 Zeta\n"
                              " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" Qwil\n\n\n"
                              "EV_ Zetaspeed: 0 [0|300] \"km/h\" 5 1 DUMMY_NODE_ZETA0 Zeta;\n\n"
                              "EV_ Zetapower: 1 [0|20000] \"W\" 0 2 DUMMY_NODE_ZETA0 Zeta;\n\n";

const Sheet kSpeedSheet { { "e" }, 163, "Env. Variable 'Zetaspeed'" };

// With the default number format an integer variable's Initial Value field reads hexadecimal and
// shows its value so: 100 typed and Apply shows what 0x100 typed shows (the field, the keyboard
// elsewhere), and OK, Ctrl+S store 0x100 (256) in the variable's line alone.
TEST_F(SigbaseCommandSaves, AVariablesTypedNumberShowsHowItWasRead)
{
    const fs::path file = Write("variables.dbc", kVariables);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "variables");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet = OpenSheet(program, *main, kSpeedSheet);
        ASSERT_TRUE(sheet) << Titles(program);
        const int fieldX = 230, fieldY = 293; // Initial Value
        const auto field = [&] { return Region(*sheet, fieldX - 75, fieldY - 12, fieldX + 80, fieldY + 12); };
        ASSERT_TRUE(TypeInto(*sheet, fieldX, fieldY, "0x100")) << "the field does not show the text";
        screen.click(*sheet, 230, 208); // Unit: the keyboard leaves the field
        Settled(*sheet);
        const std::vector<std::uint32_t> prefixed = field();
        ASSERT_TRUE(TypeInto(*sheet, fieldX, fieldY, "100")) << "the field does not show the text";
        screen.screenshot(*sheet, "binary_variable_typed_without_prefix");
        const std::optional<XWindow> still = screen.waitForStillWindow(
            program.pid(), [&](const XWindow& w) { return w.id == sheet->id; }, 60s);
        ASSERT_TRUE(still);
        screen.click(*still, still->width - 241, still->height - 22); // Apply
        EXPECT_TRUE(qor::testing::waitFor([&] { return field() == prefixed; }, 30s))
            << "the field does not show 0x100 after Apply";
        screen.screenshot(*sheet, "binary_variable_applied");
        ASSERT_TRUE(ClickOk(program, *sheet, kSpeedSheet.title)) << Titles(program);
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, "\"km/h\" 256 ")) << qor::testing::readFile(file);
        Exit(program);
    }
    const LineChange change = Diff(kVariables, qor::testing::readFile(file));
    EXPECT_EQ(change.removed, (std::vector<std::string> { "EV_ Zetaspeed: 0 [0|300] \"km/h\" 5 1 DUMMY_NODE_ZETA0 Zeta;" }))
        << change;
    EXPECT_EQ(change.added, (std::vector<std::string> { "EV_ Zetaspeed: 0 [0|300] \"km/h\" 256 1 DUMMY_NODE_ZETA0  Zeta;" }))
        << change;
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "variables");
}

// The destination of an import and the file it imports: the imported definitions replace the
// destination's (Replace Objects, on by default); Mode loses the text Keep has, Level moves its texts,
// GenMsgCycleTime's default changes under Slow.
constexpr char kImportInto[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1\n\n\n"
                               "BO_ 100 Keep: 8 N1\n"
                               " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N1\n\n"
                               "BO_ 200 Slow: 8 N1\n"
                               " SG_ C : 0|8@1+ (1,0) [0|255] \"\" N1\n\n\n"
                               "BA_DEF_ BO_  \"Mode\" ENUM  \"m0\",\"m1\",\"m2\",\"m3\",\"m4\",\"m5\",\"m6\",\"m7\",\"m8\",\"m9\",\"m10\","
                               "\"m11\",\"m12\",\"m13\",\"m14\",\"m15\";\n"
                               "BA_DEF_ BO_  \"Level\" ENUM  \"low\",\"mid\",\"high\";\n"
                               "BA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 65535;\n"
                               "BA_DEF_DEF_  \"Mode\" \"m0\";\n"
                               "BA_DEF_DEF_  \"Level\" \"low\";\n"
                               "BA_DEF_DEF_  \"GenMsgCycleTime\" 100;\n"
                               "BA_ \"Mode\" BO_ 100 15;\n"
                               "BA_ \"Level\" BO_ 100 2;\n";
constexpr char kImportFrom[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1\n\n\n"
                               "BO_ 300 New: 8 N1\n"
                               " SG_ B : 0|8@1+ (1,0) [0|255] \"\" N1\n\n\n"
                               "BA_DEF_ BO_  \"Mode\" ENUM  \"m0\",\"m1\",\"m2\",\"m3\";\n"
                               "BA_DEF_ BO_  \"Level\" ENUM  \"high\",\"low\",\"mid\";\n"
                               "BA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 65535;\n"
                               "BA_DEF_DEF_  \"Mode\" \"m0\";\n"
                               "BA_DEF_DEF_  \"Level\" \"low\";\n"
                               "BA_DEF_DEF_  \"GenMsgCycleTime\" 0;\n";

// File > Import Database... with the dialog's defaults, the results window (which names Keep's Mode
// and the default that changed) closed, Ctrl+S: the saved file gives no enumeration value past its
// list (the strict reader reads it), Keep's Level keeps its text "high" at the new index 0 and its
// Mode is gone; Ctrl+Z and Ctrl+S give the original statements back.
TEST_F(SigbaseCommandSaves, AnImportKeepsNoValuePastItsReplacedDefinition)
{
    const fs::path file = Write("destination.dbc", kImportInto);
    Write("imported.dbc", kImportFrom);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "destination");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> files
            = MenuUntilWindow(program, *main, { "alt+f", "i", "Return" }, "Import Database", 10s);
        ASSERT_TRUE(files) << Titles(program);
        TypeIntoLocation(*files, "imported.dbc");
        ASSERT_TRUE(screen.keyUntil("Return", [&] { return Window(program, "Import Sigbase++ Data", 0ms).has_value(); }, 60s))
            << Titles(program);
        const std::optional<XWindow> dialog = Window(program, "Import Sigbase++ Data");
        ASSERT_TRUE(dialog);
        Drawn(*dialog);
        screen.screenshot(*dialog, "binary_import_dialog");
        screen.activate(*dialog);
        ASSERT_TRUE(screen.keyUntil("Return", [&] { return Window(program, "Import - Results", 0ms).has_value(); }, 30s))
            << Titles(program);
        const std::optional<XWindow> results = Window(program, "Import - Results");
        ASSERT_TRUE(results);
        Drawn(*results);
        Settled(*results);
        screen.screenshot(*results, "binary_import_results");
        screen.activate(*results);
        ASSERT_TRUE(screen.keyUntil("Return",
            [&] { return Gone(program, "Import - Results", 0ms) && Gone(program, "Import Sigbase++ Data", 0ms); }, 30s))
            << Titles(program);
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, "BO_ 300 New:")) << qor::testing::readFile(file);
        const std::string saved = qor::testing::readFile(file);
        EXPECT_EQ(StrictReading(file), "") << saved;
        const LineChange change = Diff(kImportInto, saved, true);
        EXPECT_EQ(change.removed,
            (std::vector<std::string> { "BA_DEF_ BO_  \"Mode\" ENUM  \"m0\",\"m1\",\"m2\",\"m3\",\"m4\",\"m5\",\"m6\",\"m7\","
                                        "\"m8\",\"m9\",\"m10\",\"m11\",\"m12\",\"m13\",\"m14\",\"m15\";",
                "BA_DEF_ BO_  \"Level\" ENUM  \"low\",\"mid\",\"high\";", "BA_DEF_DEF_  \"GenMsgCycleTime\" 100;",
                "BA_ \"Mode\" BO_ 100 15;", "BA_ \"Level\" BO_ 100 2;" }))
            << change;
        for (const char* line : { "BA_ \"Level\" BO_ 100 0;", "BO_ 300 New: 8 N1" })
            EXPECT_NE(std::find(change.added.begin(), change.added.end(), line), change.added.end()) << line << "\n" << change;
        // undone, in the same run
        screen.activate(*main);
        screen.key("ctrl+z");
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                screen.activate(*main);
                screen.key("ctrl+s");
                return qor::testing::waitFor(
                    [&] { return qor::testing::readFile(file).find("BO_ 300 New:") == std::string::npos; }, 2s);
            },
            30s))
            << qor::testing::readFile(file);
        const LineChange undone = Diff(kImportInto, qor::testing::readFile(file), true);
        EXPECT_TRUE(undone.removed.empty() && undone.added.empty()) << undone;
        Exit(program);
    }
    EXPECT_EQ(StrictReading(file), "");
    ReadAgainInAFreshProcess(file, "destination");
}

} // namespace
