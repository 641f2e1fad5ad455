// Placeholder names through the built editor: a file in another word than the project's shows no
// dummy node and keeps its word on save; a new signal of no message saved with Ctrl+S brings the
// provider's question about the message of signals without a message first (No keeps the file and
// the change, Yes writes that message in the file's word), in the light and the dark theme.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using editor::testing::contentsOf;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

// Written with the project's word, given to the program in the case's: 19 signals, so that the
// explorer's new one is New_Signal_20, and no environment variable, so that its Signals branch is
// where the shared step clicks.
std::string File()
{
    std::string text = "VERSION \"\"\n\n\nNS_ :\n\tCM_\n\nBS_:\n\nBU_: Engine Dash\n\n";
    const struct
    {
        const char* head;
        char letter;
        int signals;
        const char* receiver;
    } messages[] = { { "BO_ 100 Speed: 8 Engine", 'A', 8, "Dash" }, { "BO_ 200 Body: 8 Dash", 'B', 8, "Engine" },
        { "BO_ 300 Spare: 8 Korvid__XXX", 'C', 3, "Korvid__XXX" } };
    for (const auto& m : messages) {
        text += std::string("\n") + m.head + "\n";
        for (int i = 0; i < m.signals; ++i)
            text += std::string(" SG_ ") + m.letter + std::to_string(i + 1) + " : " + std::to_string(8 * i)
                + "|8@1+ (1,0) [0|255] \"\" " + m.receiver + "\n";
    }
    return text + "\n";
}

struct Case
{
    const char* name;
    const char* theme; ///< GTK_THEME, empty for the default
    const char* node;
    const char* upper;
};

class PlaceholderSave : public editor::testing::SigbaseSampleTest, public ::testing::WithParamInterface<Case>
{
protected:
    /// The provider's question once it is up and drawn: its part of the screen no longer shows what
    /// `before` (the screen before the question came) shows there, and is the same in two grabs.
    std::optional<XWindow> Question(ProgramRun& program, const qor::testing::Picture& before)
    {
        const std::optional<XWindow> question = Window(program, "Warning", 30s);
        if (!question)
            return question;
        const auto under = [&](int x, int y) { return before.at(question->x + x, question->y + y); };
        qor::testing::Picture last;
        const bool drawn = qor::testing::waitFor(
            [&] {
                const qor::testing::Picture now = screen.pixels(*question);
                bool changed = false;
                for (int y = 0; y < now.height && !changed; y += 4)
                    for (int x = 0; x < now.width && !changed; x += 4)
                        changed = question->x + x >= 0 && question->y + y >= 0
                            && question->x + x < before.width && question->y + y < before.height
                            && now.at(x, y) != under(x, y);
                const bool steady = now.pixels == last.pixels;
                last = now;
                return changed && steady;
            },
            30s);
        return drawn ? question : std::nullopt;
    }
    /// Alt plus the button's letter on the question, again until it has gone.
    bool Answer(ProgramRun& program, const XWindow& question, const std::string& key)
    {
        return qor::testing::waitFor(
            [&] {
                screen.activate(question);
                screen.key(key);
                return Gone(program, "Warning", 3s);
            },
            30s);
    }
};

TEST_P(PlaceholderSave, ANewSignalOfNoMessageIsSavedInTheFilesWordAfterTheQuestion)
{
    const Case& c = GetParam();
    const fs::path file = folder / "words.dbc";
    const std::string text = zorov_test::placeholdersInWord(File(), c.node, c.upper);
    qor::testing::writeFile(file, text);
    std::vector<std::pair<std::string, std::string>> env;
    if (*c.theme)
        env.emplace_back("GTK_THEME", c.theme);
    const std::string shot = std::string("binary_placeholder_question_") + c.name;
    {
        SigbaseRun program(SIGBASE_PROGRAM, { file.string() }, env);
        const std::optional<XWindow> main = Window(program, "words");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> sheet = NewSignalSheet(program, *main);
        ASSERT_TRUE(sheet) << Titles(program);
        ASSERT_TRUE(OkOnSignalSheet(program, *sheet)) << Titles(program);
        screen.activate(*main);
        qor::testing::Picture before = screen.grabScreen();
        screen.key("ctrl+s");
        std::optional<XWindow> question = Question(program, before);
        ASSERT_TRUE(question) << Titles(program);
        screen.screenshot(*question, shot);
        ASSERT_TRUE(Answer(program, *question, "alt+n")) << Titles(program);
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        EXPECT_EQ(contentsOf(file), text) << "No writes nothing";

        // The change is still there: the next Ctrl+S asks again, and Yes saves.
        screen.activate(*main);
        before = screen.grabScreen();
        screen.key("ctrl+s");
        question = Question(program, before);
        ASSERT_TRUE(question) << "asked again, with no failure box after No: " << Titles(program);
        ASSERT_TRUE(Answer(program, *question, "alt+y")) << Titles(program);
        ASSERT_TRUE(qor::testing::waitFor(
            [&] { return contentsOf(file).find("New_Signal_20") != std::string::npos; }, 30s))
            << Titles(program);
        Exit(program);
    }
    const std::string saved = contentsOf(file);
    const std::string message = std::string(c.upper) + "__INDEPENDENT_SIG_MSG";
    EXPECT_NE(saved.find("BO_ 3221225472 " + message + ": 0 " + c.node + "__XXX\n SG_ New_Signal_20 : 0|"),
        std::string::npos)
        << saved;
    // Every line of the file is still there; the placeholders are the file's.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line;
    if (std::string(c.node) != "Korvid") {
        EXPECT_EQ(saved.find("Korvid__XXX"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("KORVID"), std::string::npos) << saved;
    }

    // A fresh start opens the file as saved.
    SigbaseRun again(SIGBASE_PROGRAM, { file.string() }, env);
    ASSERT_TRUE(Window(again, "words")) << Titles(again) << again.output();
    EXPECT_TRUE(NoFailureBox(again)) << Titles(again);
    Exit(again);
    EXPECT_EQ(contentsOf(file), saved);
}

INSTANTIATE_TEST_SUITE_P(Words, PlaceholderSave,
    ::testing::Values(Case { "light", "", "Korvid", "KORVID" }, Case { "dark", "Adwaita:dark", "Korvid", "KORVID" },
        Case { "made_up_word", "", "Zeta", "ZETA" }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
