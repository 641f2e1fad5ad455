// The tree's texts spell placeholder names in no word but the project's own and the tests' made-up
// ones, and its sources make the toolkit's file dialog in one place only: first each scan on small
// trees, then the project itself (the public files under ../shared are not part of it).
#include "testing/house_rules.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>


namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// Made of pieces, so that this file itself holds no such word.
std::string dummy(const std::string& name)
{
    // The name and the ending meet only at run time. The scan of the project at the end of these
    // tests would otherwise come upon the words used here as samples.
    return name + "__" + "XXX";
}

std::string access(const std::string& rest)
{
    // In this form the word comes last, where the other two have it first. An empty rest gives the
    // bare prefix, which one case below needs.
    return std::string("DUMMY_") + "NODE_" + rest;
}

std::string independent(const std::string& word)
{
    return word + "__" + "INDEPENDENT_SIG_MSG";
}

// A small tree with words to be named, words to be passed over and folders to be skipped, compared
// with the complete list of findings. One finding too many therefore fails as much as one missing.
TEST(HouseRules, TheScanFindsEveryOtherDummyNodeAndOnlyThose)
{
    const fs::path root = qor::testing::scratchFolder() / "house_rules";
    writeFile(root / "a/one.cpp", "BO_ 1 M: 8 " + std::string(kOwnDummyNode) + "\nBO_ 2 N: 8 " + dummy("Other") + "\n");
    writeFile(root / "a/two.dbc", " SG_ S : 0|8@1+ (1,0) [0|0] \"\" " + dummy("Other") + "," + dummy("Zed") + "\n");
    // The file gets a backslash and a letter, not a tab or a newline, so that letter belongs to
    // the word behind it: even the project's own word is named with a "t" in front. A letter more
    // at the end, or no word before the underscores, makes it no placeholder, and nothing is
    // expected for those two.
    writeFile(root / "b/longer.txt", dummy("Other") + "Y " + dummy("xKorvid") + " \\t" + std::string(kOwnDummyNode) + " \\n" + dummy("Tab") + " _" + "_XXX\n");
    // This and the next two files lie in build folders and in the repository's own data, and
    // nothing from them is expected.
    writeFile(root / "build/gen.cpp", dummy("Other"));
    writeFile(root / "build-sanitize/gen.cpp", dummy("Other"));
    writeFile(root / ".git/objects/x", dummy("Other"));
    // The length 2 keeps both zero bytes; without it the string would end at the first and be
    // empty. A file of such bytes is expected to be left out, although a foreign word follows
    // them.
    writeFile(root / "b/picture.png", std::string("\0\0", 2) + dummy("Other"));
    EXPECT_EQ(foreignPlaceholderNames(root), (std::vector<std::string>{
        "a/one.cpp:2: " + dummy("Other"),
        "a/two.dbc:1: " + dummy("Other"),
        "a/two.dbc:1: " + dummy("Zed"),
        "b/longer.txt:1: " + dummy("xKorvid"),
        "b/longer.txt:1: t" + std::string(kOwnDummyNode),
        "b/longer.txt:1: " + dummy("nTab"),
    }));
}

// Each form in each word: the project's own and the made-up words pass in their form's case, every
// other word (or case) is named.
TEST(HouseRules, EveryPlaceholderFormIsRefusedInAnotherWord)
{
    struct Case
    {
        // Goes into SCOPED_TRACE, so a failure tells which row it came from.
        const char* name;
        std::string text;
        std::string found; ///< empty: nothing is named
    };
    // Case matters per form: the made-up word that passes in mixed case as a dummy node is refused
    // in capitals, and for the access and message forms it is the other way round. Digits or a
    // small letter may follow an access word, an underscore and more may not. A prefix or suffix
    // with no word is nothing to name.
    const Case cases[] = {
        { "own dummy node", dummy("Korvid"), "" },
        { "made-up dummy node", dummy("Zeta") + " " + dummy("Qwil") + " " + dummy("Vorn"), "" },
        { "dummy node in upper case", dummy("ZETA"), dummy("ZETA") },
        { "other dummy node", dummy("Brandx"), dummy("Brandx") },
        { "own access word", access("KORVID0") + " " + access("KORVID8003") + " " + access("KORVID"), "" },
        { "made-up access words", access("ZETA0") + " " + access("QWIL8000") + " " + access("VORNa"), "" },
        { "access word in mixed case", access("Zeta0"), access("Zeta0") },
        { "other access word", "EV_ E: 0 [0|1] \"\" 0 1 " + access("BRANDX0") + " N;", access("BRANDX0") },
        { "access word with a tail", access("ZETA0_X"), access("ZETA0_X") },
        { "access prefix alone", access("") + "<WORD>", "" },
        { "own message", independent("KORVID"), "" },
        { "made-up message", "BO_ 3221225472 " + independent("ZETA") + ": 0 " + dummy("Zeta"), "" },
        { "message in mixed case", independent("Zeta"), independent("Zeta") },
        { "other message", independent("BRANDX"), independent("BRANDX") },
        { "escape before a message", "\\t" + independent("KORVID"), independent("tKORVID") },
        { "message suffix alone", "\"" + independent("") + "\"", "" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new number for each row gives it a folder of its own, so the scan sees that row's
        // t.cpp and no other.
        const fs::path root = qor::testing::scratchFolder() / ("house_rules_form" + std::to_string(++n));
        writeFile(root / "t.cpp", "first line\n" + c.text + "\n");
        const std::vector<std::string> expected
            = c.found.empty() ? std::vector<std::string> {} : std::vector<std::string> { "t.cpp:2: " + c.found };
        EXPECT_EQ(foreignPlaceholderNames(root), expected);
    }
}

TEST(HouseRules, FindingsComeInTextOrderWhateverTheirForm)
{
    const fs::path root = qor::testing::scratchFolder() / "house_rules_order";
    writeFile(root / "x.dbc", independent("ONE") + " " + access("TWO0") + "\n" + dummy("Three") + " " + access("FOUR1") + "\n");
    EXPECT_EQ(foreignPlaceholderNames(root), (std::vector<std::string>{
        "x.dbc:1: " + independent("ONE"),
        "x.dbc:1: " + access("TWO0"),
        "x.dbc:2: " + dummy("Three"),
        "x.dbc:2: " + access("FOUR1"),
    }));
}

// The same scan over the real tree. The findings are joined into one text, so a failure prints
// them all at once, one per line.
TEST(HouseRules, TheProjectNamesNoDummyNodeButItsOwn)
{
    std::string list;
    for (const std::string& line : foreignPlaceholderNames(QOR_SOURCE_DIR))
        list += line + "\n";
    EXPECT_EQ(list, "") << "use " << kOwnDummyNode << " in DBC texts, or a made-up word of kPlaceholderWords in tests";
}

// Each way a source makes the toolkit's file dialog is named; a pointer, a reference, a scope and
// the words in comments and literals are not.
TEST(HouseRules, EveryWayOfMakingTheToolkitsFileDialogIsFound)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string found; ///< empty: nothing is named
    };
    // The first 17 rows make a dialog and must be named, the other 13 must not. Near pairs mark
    // the border: make_unique of the type makes one, a unique_ptr to it only holds one; a call of
    // a selector counts, its address doesn't. The rows with a digit separator, escaped quotes and
    // a quoted quote put the dialog behind them on the same line, where a literal read too far
    // would hide it. The raw string holds a bracket and quote before its real end, where a literal
    // read too short would bare the selector.
    const Case cases[] = {
        { "a variable", "    wxFileDialog dialog(nullptr, \"t\");", "wxFileDialog" },
        { "a variable in braces", "wxFileDialog dialog{ parent };", "wxFileDialog" },
        { "a const variable", "const wxFileDialog dialog(parent);", "wxFileDialog" },
        { "a qualified variable", "::wxFileDialog dialog(parent);", "wxFileDialog" },
        { "a qualifier after the type", "wxFileDialog const dialog(parent);", "wxFileDialog" },
        { "a temporary", "return wxFileDialog(parent).ShowModal();", "wxFileDialog" },
        { "a new", "auto* d = new wxFileDialog;", "wxFileDialog" },
        { "a made unique one", "auto d = std::make_unique<wxFileDialog>(parent);", "wxFileDialog" },
        { "a public base", "class Mine : public wxFileDialog, public Other {", "wxFileDialog" },
        { "a base without access", "struct Mine : wxFileDialog {", "wxFileDialog" },
        { "the file selector", "auto p = wxFileSelector (\"t\");", "wxFileSelector" },
        { "the extended selector", "wxFileSelectorEx(\"t\");", "wxFileSelectorEx" },
        { "the load selector", "wxLoadFileSelector(\"w\", \"x\");", "wxLoadFileSelector" },
        { "the save selector", "wxSaveFileSelector(\"w\", \"x\");", "wxSaveFileSelector" },
        { "after a digit separator", "int n = 1'000; wxFileDialog d(p);", "wxFileDialog" },
        { "after a string with escaped quotes", "f(\"a\\\"b\\\\\"); wxFileDialog d(p);", "wxFileDialog" },
        { "after a character literal", "char q = '\\''; wxFileDialog d(p);", "wxFileDialog" },
        { "a cast", "if (auto* f = dynamic_cast<wxFileDialog*>(shown))", "" },
        { "a reference", "void f(const wxFileDialog& d); wxFileDialog const & e = d;", "" },
        { "a scope", "wxFileDialog::EndModal(code);", "" },
        { "a holder", "std::unique_ptr<wxFileDialog> held;", "" },
        { "a forward declaration", "class wxFileDialog;", "" },
        { "longer names", "wxFileDialogBase b(p); MywxFileDialog c(p); wxFileSelectors(p);", "" },
        { "a selector's address", "auto pick = &wxFileSelector;", "" },
        { "the project's own", "vork::gui::wx::FileDialog dialog(p);", "" },
        { "the header", "#include <wx/filedlg.h>", "" },
        { "a line comment", "int a; // wxFileDialog dialog(p);", "" },
        { "a block comment", "/* wxFileSelector(x)\n wxFileDialog d(p); */ int a;", "" },
        { "a string", "f(\"wxFileDialog d(p)\");", "" },
        { "a raw string", "f(R\"z(wxFileDialog d(\")\"); wxFileSelector(x))z\");", "" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = qor::testing::scratchFolder() / ("file_dialog_form" + std::to_string(++n));
        writeFile(root / "t.cpp", "int first;\n" + c.text + "\n");
        const std::vector<std::string> expected = c.found.empty()
            ? std::vector<std::string> {}
            : std::vector<std::string> { "t.cpp:2: " + c.found };
        EXPECT_EQ(directFileDialogs(root), expected);
    }
}

// Checks which files are read, where the forms above check what is found in them.
TEST(HouseRules, TheFileDialogScanReadsSourcesOnlyAndLeavesTheDialogsHomeAlone)
{
    const fs::path root = qor::testing::scratchFolder() / "file_dialog_tree";
    const std::string made = "wxFileDialog dialog(nullptr);\n";
    // The two files of the project's own dialog are expected to be left alone by their whole path:
    // the file of the same name in vork/gui/other is named.
    writeFile(root / "vork/gui/file_dialog.h", "class FileDialog : public wxFileDialog {};\n");
    writeFile(root / "vork/gui/file_dialog.cpp", made);
    writeFile(root / "vork/gui/other/file_dialog.cpp", made);
    writeFile(root / "b/two.h", "int a;\n" + made + made);
    writeFile(root / "a/one.cpp", "/* a\n b */ " + made);
    // Text that isn't source code may show how a dialog is made; the .cc and .hpp files after it
    // count as sources.
    writeFile(root / "a/notes.md", made);
    writeFile(root / "a/kinds.cc", made);
    writeFile(root / "a/kinds.hpp", "\n\n" + made);
    writeFile(root / "build/gen.cpp", made);
    writeFile(root / ".cache/x.cpp", made);
    // Sorted by path and then by line, not in the order the files were written: b/two.h was made
    // before a/one.cpp. Two dialogs in one file give two findings.
    EXPECT_EQ(directFileDialogs(root),
        (std::vector<std::string> {
            "a/kinds.cc:1: wxFileDialog",
            "a/kinds.hpp:3: wxFileDialog",
            "a/one.cpp:2: wxFileDialog",
            "b/two.h:2: wxFileDialog",
            "b/two.h:3: wxFileDialog",
            "vork/gui/other/file_dialog.cpp:1: wxFileDialog",
        }));
}

// Covers this file too, which passes because it has the toolkit's names in string literals and
// comments only. A sample written as real code here would be named.
TEST(HouseRules, TheProgramsMakeTheToolkitsFileDialogOnlyThroughTheirOwn)
{
    std::string list;
    for (const std::string& line : directFileDialogs(QOR_SOURCE_DIR))
        list += line + "\n";
    EXPECT_EQ(list, "")
        << "make vork::gui::wx::FileDialog (vork/gui/file_dialog.h): its end waits until the chooser "
           "has done the work it queued";
}

} // namespace
} // namespace qor::testing
