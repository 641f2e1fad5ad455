// The built program driven by keys under the test's X server on corpus files of three shapes (long
// names, a J1939 database, value tables and many comments): in the Signals list one signal given a
// comment, one a new factor and one a new name, each typed into its cell, then File > Save from the
// menu. The saved file is read from outside: every line that names none of the three signals is as it
// was and in its order, the independent reader finds only those fields changed, and a fresh run of
// the program opens it without a word and ends without asking to save.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/edited_save_checks.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::AutomaticRange;
using editor::testing::SavedEdit;
using qor::testing::ProgramRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

constexpr const char* kComment = "Comment of the edit";
constexpr const char* kFactor = "0.375";

// A signal line of the text as read from outside: its message, name, length, sign and scaling.
struct SignalLine
{
    std::string message;
    std::string name;
    int length = 0;
    bool isSigned = false;
    std::string factor;
    double offset = 0;
};

// The long names the text gives signals through the long-name attribute, by message and short name.
std::map<std::pair<std::string, std::string>, std::string> longNames(const std::string& text)
{
    static const std::regex attribute(R"rx(^BA_\s+"SystemSignalLongSymbol"\s+SG_\s+(\d+)\s+(\w+)\s+"([^"]*)")rx");
    std::map<std::pair<std::string, std::string>, std::string> names;
    for (const std::string& line : editor::testing::linesOf(text)) {
        std::smatch match;
        if (std::regex_search(line, match, attribute))
            names[{ match[1], match[2] }] = match[3];
    }
    return names;
}

std::vector<SignalLine> signalLines(const std::string& text)
{
    static const std::regex signal(R"(^\s*SG_\s+(\w+)\s*[^:]*:\s*\d+\|(\d+)@[01]([+-])\s*\(([^,]+),([^)]+)\))");
    static const std::regex message(R"(^BO_\s+(\d+)\s)");
    std::vector<SignalLine> lines;
    std::string current;
    for (const std::string& line : editor::testing::linesOf(text)) {
        std::smatch match;
        if (std::regex_search(line, match, message))
            current = match[1];
        else if (std::regex_search(line, match, signal))
            lines.push_back({ current, match[1], std::stoi(match[2]), match[3] == "-", match[4],
                std::strtod(match[5].str().c_str(), nullptr) });
    }
    return lines;
}

struct ShapeCase
{
    const char* name;
    const char* file; ///< below the corpus folder
    const char* exemptLines; ///< lines holding this text may differ too (the provider's rule for the file); "" for none
    const char* theme; ///< of the fresh run that reopens the saved file
};

class SigbaseCorpusEdit : public ::testing::TestWithParam<ShapeCase>, protected editor::testing::SigbaseSteps
{
protected:
    void SetUp() override
    {
        qor::testing::freshUserFolders();
        const ShapeCase& c = GetParam();
        source = fs::path(QOR_SHARED_TESTDATA) / "dbc" / c.file;
        file = qor::testing::scratchFolder() / source.filename();
        original = qor::testing::readFile(source);
        qor::testing::writeFile(file, original);
        editor::testing::registerProvider();
    }

    /// Whether a dialog is shown (a tooltip, a transient with the program's bare name, is none); it is
    /// photographed when one is.
    bool BoxShown(ProgramRun& program)
    {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.dialog && w.title != "Sigbase") {
                Settled(w);
                screen.activate(w);
                screen.screenshot(w, std::string("binary_corpus_edit_") + GetParam().name + "_box");
                return true;
            }
        return false;
    }

    void Keys(const std::string& chord, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            screen.key(chord);
            if (keysTo)
                screen.inputHandled(*keysTo);
        }
    }

    /// F2 on the current cell, the text typed over the cell's text, Return.
    void TypeIntoCurrentCell(const std::string& text)
    {
        Keys("F2");
        Settled(*keysTo); // the cell's editor shown
        screen.type(text);
        Keys("Return");
        Settled(*keysTo);
    }

    /// File > Exit; the program ends cleanly, asking nothing.
    void Exit(ProgramRun& program, const XWindow& main)
    {
        screen.activate(main);
        Keys("Escape");
        Keys("alt+f");
        Keys("x");
        EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
    }

    fs::path source;
    fs::path file;
    std::string original;
    /// The window the keys go to, asked after each whether the program has handled it.
    std::optional<XWindow> keysTo;
};

TEST_P(SigbaseCorpusEdit, ThreeCellEditsSavedChangeOnlyTheirStatements)
{
    const ShapeCase& c = GetParam();
    const std::string title = source.stem().string();
    {
        ProgramRun program(SIGBASE_PROGRAM, { file.string() });
        const std::optional<XWindow> main = Window(program, title);
        ASSERT_TRUE(main) << Titles(program) << program.output();
        keysTo = main;
        screen.activate(*main);
        // The explorer's "Signals" branch, the last of the tree's first level (the first, Networks,
        // clicked, then End), then the first row of its list: the current cell is the first row's name.
        screen.click(*main, 80, 118);
        Settled(*main);
        Keys("End");
        Settled(*main); // the branch's list shown
        screen.click(*main, 260, 142);
        Settled(*main);
        // A click on a row that was already current opens its editor.
        Keys("Escape");
        screen.screenshot(*main, std::string("binary_corpus_edit_") + c.name + "_list");
        // The third row's comment (the twelfth column), the second row's factor (the sixth), the first
        // row's name: in this order, so that a list sorted by name keeps the rows where they are.
        Keys("Down", 2);
        Keys("Right", 11);
        TypeIntoCurrentCell(kComment);
        ASSERT_FALSE(BoxShown(program)) << Titles(program);
        Keys("Up");
        Keys("Left", 6);
        TypeIntoCurrentCell(kFactor);
        ASSERT_FALSE(BoxShown(program)) << Titles(program);
        Keys("Up");
        Keys("Left", 5);
        TypeIntoCurrentCell("Renamed_Signal");
        ASSERT_FALSE(BoxShown(program)) << Titles(program);
        screen.screenshot(*main, std::string("binary_corpus_edit_") + c.name + "_edited");
        // File > Save from the menu.
        Keys("alt+f");
        Keys("s");
        ASSERT_TRUE(qor::testing::waitFor(
            [&] { return qor::testing::readFile(file).find("Renamed_Signal") != std::string::npos; }, 30s))
            << Titles(program);
        ASSERT_FALSE(BoxShown(program)) << Titles(program);
        Exit(program, *main);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }

    // The edit, read from outside: the name gone, the factor typed, the comment added. A signal of a
    // long name is named by it (as the list and the independent reader name it), its lines by both.
    const std::string saved = qor::testing::readFile(file);
    const std::vector<SignalLine> before = signalLines(original), after = signalLines(saved);
    const auto longBefore = longNames(original);
    std::set<std::string> words;
    const auto shown = [&](const std::string& message, const std::string& name) {
        words.insert(name);
        const auto found = longBefore.find({ message, name });
        if (found == longBefore.end())
            return name;
        words.insert(found->second);
        return found->second;
    };
    std::set<std::pair<std::string, std::string>> namesBefore, namesAfter;
    for (const SignalLine& line : before)
        namesBefore.insert({ line.message, line.name });
    for (const SignalLine& line : after)
        namesAfter.insert({ line.message, line.name });
    std::vector<std::pair<std::string, std::string>> gone, come;
    std::set_difference(namesBefore.begin(), namesBefore.end(), namesAfter.begin(), namesAfter.end(), std::back_inserter(gone));
    std::set_difference(namesAfter.begin(), namesAfter.end(), namesBefore.begin(), namesBefore.end(), std::back_inserter(come));
    ASSERT_EQ(gone.size(), 1u) << saved;
    ASSERT_EQ(come.size(), 1u) << saved;
    ASSERT_EQ(come.front().second, "Renamed_Signal") << saved;
    SavedEdit edit { shown(gone.front().first, gone.front().second), "Renamed_Signal", "", "" };
    words.insert(edit.newName);
    std::vector<AutomaticRange> ranges;
    for (const SignalLine& line : after) {
        if (line.factor != kFactor)
            continue;
        const std::string was = line.name == edit.newName ? gone.front().second : line.name;
        for (const SignalLine& old : before)
            if (old.message == line.message && old.name == was && old.factor != kFactor) {
                ASSERT_EQ(edit.scaled, "") << "two signals scaled";
                edit.scaled = shown(old.message, old.name);
                ranges.push_back(AutomaticRange::Of(line.isSigned ? 0 : 1, line.length, 0.375, line.offset));
            }
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_search(saved, match, std::regex(R"(CM_ SG_ (\d+) (\w+) "Comment of the edit";)"))) << saved;
    edit.commented = match[2] == edit.newName ? edit.renamed : shown(match[1], match[2]);
    ASSERT_NE(edit.scaled, "") << saved;
    std::cout << c.file << ": renamed " << edit.renamed << ", scaled " << edit.scaled << ", commented " << edit.commented
              << "\n";

    // The lines: all but the edited signals' statements (and the provider's own rule) as they were.
    if (*c.exemptLines)
        words.insert(c.exemptLines);
    const editor::testing::LineCheck check = editor::testing::checkLines(original, saved, words);
    EXPECT_TRUE(check.onlyEdited) << "first line of the rest that differs: " << check.firstDifference;
    std::cout << c.file << ": " << editor::testing::linesOf(original).size() << " lines, " << check.added
              << " written anew, " << check.removed << " replaced\n";
    // The fields, by the independent reader.
    const std::vector<std::string> left = editor::testing::fieldDifferences(source, file, edit, ranges);
    EXPECT_TRUE(left.empty()) << left.front();

    // A fresh run opens the saved file without a box and ends without asking to save.
    {
        ProgramRun program(SIGBASE_PROGRAM, { file.string() }, { { "GTK_THEME", c.theme } });
        const std::optional<XWindow> main = Window(program, title);
        ASSERT_TRUE(main) << Titles(program) << program.output();
        keysTo = main;
        screen.activate(*main);
        screen.click(*main, 80, 210);
        Settled(*main);
        EXPECT_FALSE(BoxShown(program)) << Titles(program);
        screen.screenshot(*main, std::string("binary_corpus_edit_") + c.name + "_reopened");
        Exit(program, *main);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
    EXPECT_EQ(qor::testing::readFile(file), saved);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SigbaseCorpusEdit,
    ::testing::Values(ShapeCase { "long_names", "cantools/long_names.dbc", "", "Adwaita" },
        ShapeCase { "j1939", "cantools/j1939.dbc", "", "Adwaita:dark" },
        ShapeCase { "value_tables_and_comments", "opendbc/_subaru_global.dbc", "", "Adwaita:dark" }),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

} // namespace
