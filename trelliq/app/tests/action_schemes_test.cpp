// Keyboard-shortcut schemes: the categories, comparisons with the defaults, the scheme file format
// and the import into the scheme folder.
#include "trelliq/app/action_schemes.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "vork/files/paths.h"
#include "vork/gui/ui_action.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that comparisons see the exact bytes, line ends included. A file that
// cannot be opened comes back as an empty string, not as an error, so callers that compare against
// stored test data first assert that the text is not empty.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so it is closed and flushed at the end of this statement and the
    // next one can already read the file. Contents from an earlier call are replaced.
    std::ofstream(path, std::ios::binary) << text;
}

fs::path native(const vork::String& path)
{
    return fs::path(path.utf8_string());
}

// Gives each test a fresh main frame, an empty scheme folder and an empty scratch folder. Tests
// that count the files in the scheme folder depend on that empty start.
struct Schemes : ::testing::Test
{
    void SetUp() override
    {
        frame = shelltest::makeFrame();
        // Removing a folder that does not exist is no error for remove_all, so this works on a
        // first run as well as after a run that stopped before TearDown.
        fs::remove_all(native(actionSchemesFolder()));
        scratch = fs::path(::testing::TempDir()) / "schemes-outside";
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override
    {
        fs::remove_all(native(actionSchemesFolder()));
        fs::remove(native(ActionGroupModel::userActionsPath()));
        frame->Destroy();
        // wxWidgets deletes a destroyed top-level window later, from the event loop. Destroy()
        // therefore only schedules the deletion, and events have to run here before the next test
        // makes its own frame.
        qor::testing::pumpFor(20);
    }
    // Read-only access that is valid while the frame lives, from SetUp to TearDown. A test that
    // changes the actions themselves takes a non-const reference from the frame instead.
    const AppActions& actions() const { return *frame->actions(); }
    AppMainFrame* frame = nullptr;
    fs::path scratch;
};

// The exact first line of a written scheme file. It ends in a bare line feed, so expected texts
// built on it also fix the line-end style.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n";

} // namespace

TEST_F(Schemes, CategoriesAndDefaults)
{
    ActionGroupModel model(actions());
    ASSERT_EQ(model.groups().size(), 7u);
    EXPECT_EQ(model.rowCount(), 43u);
    const char* const names[] = { "File", "Edit", "View", "Screen", "Tools", "Configure", "Context Menu" };
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(model.groups()[i].name, names[i]);
    // The two lookups differ: the first asks the frame's actions, the second the model, which
    // knows just the actions placed in a category. Both give null for an unknown id, so results
    // are checked before they are dereferenced.
    EXPECT_EQ(actions().find("actions/preferences"), nullptr);
    EXPECT_EQ(model.find("actions/preferences"), nullptr);
    EXPECT_EQ(model.find("actions/help"), nullptr) << "help keeps F1 outside every category";

    // find() hands out a pointer into the model, not a copy. That is why the assignment to keyCode
    // further down is enough to make isDefault() false.
    ActionInfo* ungroup = model.find("actions/ungroup");
    ASSERT_NE(ungroup, nullptr);
    EXPECT_EQ(ungroup->modifiers, wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(ungroup->keyCode, 'G');
    EXPECT_EQ(ungroup->shortcutText(), "Ctrl+Shift+G");
    EXPECT_EQ(ungroup->label(), "Ungroup");
    EXPECT_TRUE(model.isDefault());
    EXPECT_EQ(actions().activeSchemeName(), "");

    // F1 belongs to an action outside the categories; a row's own keys find that row
    EXPECT_FALSE(model.findByAccelerator(0, WXK_F1).has_value());
    // The result is a pair of indexes: first is the group, second the row within that group. It is
    // empty when no row has the keys.
    const auto found = model.findByAccelerator(wxACCEL_CTRL | wxACCEL_SHIFT, 'G');
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(model.groups()[found->first].rows[found->second].id(), "actions/ungroup");
    // a row without a default and without a shortcut is default
    ActionInfo* download = model.find("actions/downloadFromDisplay");
    // This pointer is asserted because the next lines dereference it. Having no shortcut counts as
    // a deviation only where a default exists, so this row is at its default while holding no
    // keys.
    ASSERT_NE(download, nullptr);
    EXPECT_FALSE(download->hasShortcut());
    EXPECT_TRUE(download->isDefault());
    // New, Open and Exit have the keys the menu shows by default
    ActionInfo* newSetup = model.find("actions/fileNew");
    ASSERT_NE(newSetup, nullptr);
    EXPECT_EQ(newSetup->shortcutText(), "Ctrl+N");
    EXPECT_TRUE(newSetup->isDefault());

    // Only the key changes and the modifiers stay, so the row now stands for Ctrl+Shift+U. One
    // such difference in one row makes the whole model non-default.
    ungroup->keyCode = 'U';
    model.setSchemeName("Mine");
    EXPECT_FALSE(model.isDefault());
    // The reset has to undo both changes above: the row gets its G back and the scheme name
    // becomes empty again.
    model.resetToDefaults();
    EXPECT_TRUE(model.isDefault());
    EXPECT_EQ(model.schemeName(), "");
}

TEST_F(Schemes, AllDefaultsWriteSevenEmptyGroups)
{
    ActionGroupModel model(actions());
    const fs::path path = scratch / "defaults.qortqact";
    model.save(vork::String(path.string()), vork::String());
    const std::string golden = readFile(fs::path(QOR_TEST_DATA) / "default_scheme.qortqact");
    // Without this check a missing golden file would read as empty text, and the comparison below
    // would pass if the save had also produced nothing.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(readFile(path), golden);
    // rfind with position 0 can match only at the very start, so this is a prefix test: 0 when the
    // text begins with the header, npos otherwise.
    EXPECT_EQ(golden.rfind(kHeader, 0), 0u);
    EXPECT_EQ(golden.find('\r'), std::string::npos);
}

TEST_F(Schemes, ChangedRowsAreWrittenAndReadBack)
{
    ActionGroupModel model(actions());
    model.find("actions/fileNew")->modifiers = wxACCEL_CTRL | wxACCEL_SHIFT;
    model.find("actions/fileNew")->keyCode = 'N';
    ActionInfo* undo = model.find("actions/undo");
    undo->modifiers = 0;
    // A removed default must be written as an empty accel. If the row were left out, a reader
    // would give it its default again, because rows a listed group does not mention are reset.
    undo->keyCode = 0; // a default taken away
    ActionInfo* screenShot = model.find("actions/context/screenShot");
    screenShot->modifiers = wxACCEL_ALT | wxACCEL_SHIFT;
    screenShot->keyCode = WXK_F5;
    // values pass through the archive's character entities before the XML escaping
    const std::string text = model.toText("R&D <fast>");
    // Only rows that differ from their defaults appear, but all seven groups are written, the
    // unchanged ones as empty elements. The order is that of the model's groups, not the order in
    // which the test changed the rows.
    const std::string expected = std::string(kHeader)
        + "<actions name=\"R&amp;amp;D &amp;lt;fast&amp;gt;\">\n"
          "    <group name=\"File\">\n"
          "        <action name=\"actions/fileNew\" accel=\"Ctrl+Shift+N\"/>\n"
          "    </group>\n"
          "    <group name=\"Edit\">\n"
          "        <action name=\"actions/undo\" accel=\"\"/>\n"
          "    </group>\n"
          "    <group name=\"View\"/>\n"
          "    <group name=\"Screen\"/>\n"
          "    <group name=\"Tools\"/>\n"
          "    <group name=\"Configure\"/>\n"
          "    <group name=\"Context Menu\">\n"
          "        <action name=\"actions/context/screenShot\" accel=\"Alt+Shift+F5\"/>\n"
          "    </group>\n"
          "</actions>\n";
    EXPECT_EQ(text, expected);

    // Starts from the defaults, so the missing shortcut on undo can come only from the empty accel
    // in the text.
    ActionGroupModel back(actions());
    back.fromText(text);
    EXPECT_EQ(back.schemeName(), "R&D <fast>");
    EXPECT_EQ(back.find("actions/fileNew")->keyCode, 'N');
    EXPECT_FALSE(back.find("actions/undo")->hasShortcut());
    EXPECT_EQ(back.find("actions/context/screenShot")->modifiers, wxACCEL_ALT | wxACCEL_SHIFT);
    EXPECT_EQ(back.find("actions/context/screenShot")->keyCode, WXK_F5);
}

TEST_F(Schemes, ReadingRules)
{
    // One body placed inside the actions element, the row to look at afterwards, and the keys
    // expected there. Expecting 'X' for both values means that reading must leave the row
    // untouched.
    struct Case
    {
        const char* name;
        const char* body;
        const char* id;
        int modifiers;
        int keyCode;
    };
    // Two entries look alike but differ in effect. An "Edit" group without actions is recognised,
    // so redo returns to its default Ctrl+Y; an "edit" group is not recognised, so redo keeps the
    // marker. Likewise, naming redo under "File" does not touch it, since its own group is not
    // listed.
    const Case cases[] = {
        { "dash form and any order", "<group name=\"File\"><action name=\"actions/fileNew\" accel=\"shift-ctrl-s\"/></group>",
            "actions/fileNew", wxACCEL_CTRL | wxACCEL_SHIFT, 'S' },
        { "empty accel: no shortcut", "<group name=\"Edit\"><action name=\"actions/redo\" accel=\"\"/></group>",
            "actions/redo", 0, 0 },
        { "unreadable accel: no shortcut", "<group name=\"Edit\"><action name=\"actions/redo\" accel=\"Ctrl+Nothing\"/></group>",
            "actions/redo", 0, 0 },
        { "group name in other case is skipped", "<group name=\"edit\"><action name=\"actions/redo\" accel=\"F9\"/></group>",
            "actions/redo", 'X', 'X' },
        { "action of another category is skipped", "<group name=\"File\"><action name=\"actions/redo\" accel=\"F9\"/></group>",
            "actions/redo", 'X', 'X' },
        { "a listed group resets its other rows", "<group name=\"Edit\"/>", "actions/redo", wxACCEL_CTRL, 'Y' },
        { "the later element wins", "<group name=\"Edit\"><action name=\"actions/redo\" accel=\"F9\"/>"
                                    "<action name=\"actions/redo\" accel=\"F10\"/></group>",
            "actions/redo", 0, WXK_F10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionGroupModel model(actions());
        model.setSchemeName("before");
        // This pointer is used again after fromText(), so reading has to update the rows in place.
        // Rebuilding the row vectors would leave it dangling.
        ActionInfo* row = model.find(c.id);
        row->modifiers = 'X';
        row->keyCode = 'X'; // a marker that only a skipped element leaves
        model.fromText(std::string(kHeader) + "<actions>" + c.body + "</actions>");
        EXPECT_EQ(row->modifiers, c.modifiers);
        EXPECT_EQ(row->keyCode, c.keyCode);
        EXPECT_EQ(model.schemeName(), "before") << "no name attribute keeps the name";
    }
    {
        // an action the group does not hold gives its keys to no row
        ActionGroupModel model(actions());
        // The unknown action comes first and a valid group follows, so the F11 checks also show
        // that reading continues after an entry it cannot place.
        model.fromText(std::string(kHeader)
            + "<actions><group name=\"Edit\"><action name=\"actions/noSuchAction\" accel=\"ctrl-alt-shift-f12\"/></group>"
              "<group name=\"File\"><action name=\"actions/fileNew\" accel=\"ctrl-alt-shift-f11\"/></group></actions>");
        EXPECT_FALSE(model.findByAccelerator(wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, WXK_F12).has_value());
        EXPECT_EQ(model.find("actions/fileNew")->modifiers, wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT);
        EXPECT_EQ(model.find("actions/fileNew")->keyCode, WXK_F11);
    }
    ActionGroupModel model(actions());
    // A missing file is reported by returning false, while a file that exists but cannot be parsed
    // throws. Callers have to handle both.
    EXPECT_FALSE(model.load(vork::String((scratch / "missing.qortqact").string())));
    writeFile(scratch / "broken.qortqact", "<actions name=\"x\"><group");
    EXPECT_ANY_THROW(model.load(vork::String((scratch / "broken.qortqact").string())));
}

TEST_F(Schemes, UserFileAppliesAtStartUp)
{
    AppActions& set = *frame->actions();
    // Needs the user file to be absent at this point; TearDown removes it after each test.
    applyUserActionScheme(set); // no file: nothing changes
    EXPECT_EQ(set.activeSchemeName(), "");
    ActionGroupModel model(set);
    model.find("actions/redo")->modifiers = wxACCEL_CTRL | wxACCEL_SHIFT;
    model.find("actions/redo")->keyCode = 'Z';
    model.setSchemeName("Racing");
    // The change reaches the actions by way of the file: it is written here, then read and applied
    // by the next call. Name and keys both have to survive the trip.
    model.saveUserFile();
    applyUserActionScheme(set);
    EXPECT_EQ(set.activeSchemeName(), "Racing");
    const vork::gui::wx::ActionAccelerator& redo = set.find("actions/redo")->accelerator();
    EXPECT_EQ(redo.modifiers, wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(redo.keyCode, 'Z');
    // resetToDefaults() works on the model, and apply() then carries its keys over to the actions.
    // Redo goes from Ctrl+Shift+Z back to its default key Y.
    ActionGroupModel reset(set);
    reset.resetToDefaults();
    reset.apply(set);
    EXPECT_EQ(set.find("actions/redo")->accelerator().keyCode, 'Y');
}

TEST_F(Schemes, AFailedSaveKeepsTheOldFile)
{
    ActionGroupModel model(actions());
    const fs::path path = scratch / "kept.qortqact";
    writeFile(path, "old contents");
    model.find("actions/redo")->keyCode = WXK_F9;
    // Each pass makes a different step of the save fail. The same target file serves all three, so
    // its old contents must survive every one.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        EXPECT_ANY_THROW(model.save(vork::String(path.string()), "x"));
        // Switched off before the file is read and before the next pass. EXPECT_ANY_THROW does not
        // leave the test when nothing is thrown, so this line runs in either case.
        platform::files::fault::reset();
        EXPECT_EQ(readFile(path), "old contents");
    }
}

TEST_F(Schemes, ImportNamesTheCopySafely)
{
    struct Case
    {
        const char* name;          // the name attribute inside the outside file
        const char* installedName; // empty: refused
    };
    // Only the part after the last slash or backslash counts: "../../escape" gives "escape" and
    // "sub/dir\last" gives "last". Forbidden characters are then missing from the result, as in
    // "a:b*c?" giving "abc". Names made up of dots or blanks leave nothing and are refused.
    const Case cases[] = {
        { "Track day", "Track day" },
        { "..", "" },
        { "", "" },
        { "   ", "" },
        { "../../escape", "escape" },
        { "sub/dir\\last", "last" },
        { "a:b*c?", "abc" },
        { "/", "" },
        { "...", "" },
    };
    // every character a file name cannot hold goes, wherever it stands
    EXPECT_EQ(plainSchemeFileName(vork::String::FromUTF8("a\"b<c>d|e\x01" "f\x7Fg:h*i?j")).utf8_string(), "abcdefghij");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\"");
        EXPECT_EQ(plainSchemeFileName(vork::String::FromUTF8(c.name)).utf8_string(), c.installedName);
        const fs::path source = scratch / "incoming.qortqact";
        // The name goes into the XML as it stands. That works because no name in the table holds
        // an ampersand, an angle bracket or a double quote; a new case with one of these would
        // have to be escaped here.
        writeFile(source, std::string(kHeader) + "<actions name=\"" + c.name + "\"/>\n");
        vork::String installed;
        const SchemeImport result = importActionScheme(actions(), vork::String(source.string()), [] { return true; }, &installed);
        if (c.installedName[0] == '\0') {
            EXPECT_EQ(result, SchemeImport::NoName);
        } else {
            // Asserted, not merely expected, because the lines below use the path that a
            // successful import has filled in.
            ASSERT_EQ(result, SchemeImport::Imported);
            EXPECT_EQ(native(installed), native(actionSchemesFolder()) / (std::string(c.installedName) + ".qortqact"));
            // The copy is byte for byte the source. The name attribute inside keeps its text, for
            // example "../../escape", and only the file name is reduced.
            EXPECT_EQ(readFile(native(installed)), readFile(source));
        }
    }
    // nothing was written outside the scheme folder, nor a file named only by its extension
    for (const auto& entry : fs::directory_iterator(native(actionSchemesFolder())))
        EXPECT_NE(entry.path().filename(), ".qortqact");
    // These are the places one and two folders up where an unreduced "../escape" or "../../escape"
    // would have landed.
    EXPECT_FALSE(fs::exists(native(actionSchemesFolder()).parent_path() / "escape.qortqact"));
    EXPECT_FALSE(fs::exists(native(actionSchemesFolder()).parent_path().parent_path() / "escape.qortqact"));
    // Four cases have a non-empty installed name, and those names all differ, so each leaves its
    // own file.
    EXPECT_EQ(listActionSchemes().size(), 4u);
}

TEST_F(Schemes, ImportAsksBeforeReplacing)
{
    const fs::path source = scratch / "other-file-name.qortqact";
    writeFile(source, std::string(kHeader) + "<actions name=\"Rain\"/>\n");
    // The scheme folder is empty here, so there is nothing to replace and no question callback is
    // needed.
    ASSERT_EQ(importActionScheme(actions(), vork::String(source.string()), nullptr), SchemeImport::Imported);
    const std::vector<ActionScheme> listed = listActionSchemes();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Rain") << "named after the attribute, not the file";
    // Same name but different contents, so the later comparison can tell whether the installed
    // copy was replaced.
    writeFile(source, std::string(kHeader) + "<actions name=\"Rain\"><group name=\"File\"/></actions>\n");
    int asked = 0;
    EXPECT_EQ(importActionScheme(actions(), vork::String(source.string()), [&] { ++asked; return false; }),
        SchemeImport::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(native(listed[0].path)), std::string(kHeader) + "<actions name=\"Rain\"/>\n");
    // An absent source gives a result value and not an exception.
    EXPECT_EQ(importActionScheme(actions(), vork::String((scratch / "absent.qortqact").string()), nullptr),
        SchemeImport::Unreadable);
}

// Damaged scheme files (every cut of the seed files and every byte of them replaced) either read or
// fail with an exception; what they read keeps every row and shortcuts that read back as themselves.
TEST_F(Schemes, DamagedFilesReadOrFailCleanly)
{
    std::vector<std::string> inputs;
    for (const char* seed : { "changed.qortqact", "defaults.qortqact" }) {
        const std::string text = readFile(fs::path(QOR_TEST_DATA) / "scheme_seeds" / seed);
        // An empty seed would make both loops below run zero times, and the test would pass
        // without having tried anything.
        ASSERT_FALSE(text.empty()) << seed;
        // Cuts fall at 0, 7, 14 and so on, starting with the empty text. A seed of 100 bytes would
        // give 15 cuts and, from the loop below, 400 replacements.
        for (std::size_t cut = 0; cut < text.size(); cut += 7)
            inputs.push_back(text.substr(0, cut));
        for (std::size_t at = 0; at < text.size(); ++at)
            for (const char replacement : { '\0', '<', '"', '\xff' }) {
                // A fresh copy for each replacement, so an input differs from its seed in at most
                // one byte. Where the byte already equals the replacement, the input is the seed
                // itself.
                std::string damaged = text;
                damaged[at] = replacement;
                inputs.push_back(damaged);
            }
    }
    wxLogNull quiet; // the toolkit's complaints about unreadable keys would open message boxes
    ActionGroupModel reference(actions());
    const std::size_t rows = reference.rowCount();
    for (const std::string& input : inputs) {
        // A new model per input, so nothing read from one damaged text can hide or cause a failure
        // in the next.
        ActionGroupModel model(actions());
        try {
            model.fromText(input);
        } catch (const std::exception&) {
            // Failing with an exception is an accepted outcome, and the model is not inspected
            // after it.
            continue;
        }
        ASSERT_EQ(model.rowCount(), rows) << input;
        for (const ActionGroup& group : model.groups())
            for (const ActionInfo& row : group.rows) {
                if (!row.hasShortcut())
                    continue;
                wxAcceleratorEntry entry;
                // wxWidgets looks for the accelerator after a tab, as in a menu label, so the tab
                // has to be put in front of the bare shortcut text.
                ASSERT_TRUE(entry.FromString("\t" + row.shortcutText())) << input;
                EXPECT_EQ(entry.GetKeyCode(), row.keyCode) << input;
                EXPECT_EQ(entry.GetFlags(), row.modifiers) << input;
            }
        (void)model.toText(vork::String());
    }
}
