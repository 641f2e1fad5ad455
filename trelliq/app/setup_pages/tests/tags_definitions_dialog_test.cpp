// The tag definitions dialog: names typed into the insert row are defined in their sorted place,
// existing and blank names change nothing, removal asks when items use the tags and is one undo step,
// and the selection hands on the definition rows only.
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/setup/tag_models.h"
#include "vork/files/paths.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;

/// A modeless dialog over a new setup; a screenshot when it ends.
struct DefinitionsFrame
{
    // The dialog works on the setup of the doc member, which is already built when this body runs.
    // The short pump lets the windows come up before a test sends them clicks or keys.
    DefinitionsFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tags", wxPoint(20, 20), wxSize(300, 200));
        frame->Show();
        dialog = new TagsDefinitionsDialog(frame, doc.setup());
        dialog->Show();
        qor::testing::pumpFor(30);
    }
    // The order matters: the screenshot needs the live dialog, and Destroy() on a top-level window
    // only schedules the deletion. The last pump lets that happen while doc is still alive, since
    // members go after this body ends.
    ~DefinitionsFrame()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tag_definitions_") + info->name();
        // The name of a parameterised test holds a slash, as in "Test/blank", which would read as
        // a folder in the screenshot's name; it becomes "Test_blank".
        for (char& c : name)
            if (c == '/')
                c = '_'; // parameterised tests
        vork::gui::wx::testing::saveScreenshot(dialog, name);
        dialog->Destroy();
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    TagDefinitionsModel& definitions() { return doc.setup().tagDefinitionsModel(); }
    /// The names the grid shows, insert row left out.
    std::vector<std::string> shownNames()
    {
        std::vector<std::string> out;
        vork::gui::wx::AbstractModelGrid* g = dialog->grid();
        for (int row = 0; row < g->model()->rowCount(); ++row)
            if (row != dialog->insertRow())
                out.push_back(vork::toUtf8(g->model()->text(g->model()->index(row, 0), vork::RoleDisplay)));
        return out;
    }
    // Gives the first row whose text equals the name, or -1 when there is none. Rows shift
    // whenever a name is defined or removed, so look a row up just before using it.
    int gridRowOf(const char* name)
    {
        vork::gui::wx::AbstractModelGrid* g = dialog->grid();
        for (int row = 0; row < g->model()->rowCount(); ++row)
            if (vork::toUtf8(g->model()->text(g->model()->index(row, 0), vork::RoleDisplay)) == name)
                return row;
        return -1;
    }
    // Replaces the selection, adding the rows in the order given. That order counts:
    // selectedTags() is expected to hand the names on in it.
    void select(const std::vector<int>& rows)
    {
        vork::ModelSelection selection;
        for (int row : rows)
            selection.add(dialog->grid()->index(row, 0));
        dialog->grid()->setSelection(selection);
    }
    /// Opens the cell editor of the row and puts the text in it.
    vork::gui::wx::TextEdit* typeInto(int row, const char* text)
    {
        // The result is null when the row opens no text editor, so callers assert on it. Setting
        // the value only fills the field; the name is not entered until Enter is sent or
        // onNameEntered() is called.
        auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(dialog->grid()->editCell(row, 0, true));
        if (edit)
            edit->setValue(vork::String(text));
        return edit;
    }
    void define(const char* name) { definitions().defineTag(vork::String(name)); }
    /// Gives the channel's item the tag list (one undo step).
    void tagItem(Channel& channel, const char* tags)
    {
        SetupItemPtr item = AlarmDocument::itemOf(channel);
        // The list is one string with semicolons between the tags, and it replaces whatever the
        // item had before.
        alarmtest::edit(doc.setup(), [&] { item->insertUtf16(VID_TAGS, vork::String(tags)); });
    }

    // Declared first and so destroyed last, after the destructor body has got rid of the windows
    // that use it.
    AlarmDocument doc;
    // Stands in for the real questions and messages: it records what was asked and gives the reply
    // set with answer(), so no test waits for a person.
    platform::ui::ScriptedUi ui;
    wxFrame* frame = nullptr;
    TagsDefinitionsDialog* dialog = nullptr;
};

TEST(TagsDefinitionsDialog, AddANameAndEnterDefineItInItsSortedPlace)
{
    DefinitionsFrame f;
    f.define("Dlg1 Alpha");
    f.define("Dlg1 Gamma");
    f.dialog->addButton()->SendClick();
    // Read after both names are defined, because each definition moves the insert row down by one.
    const int insert = f.dialog->insertRow();
    EXPECT_EQ(f.dialog->grid()->selection().sortedRows(), std::vector<int> { insert });

    vork::gui::wx::TextEdit* edit = f.typeInto(insert, "Dlg1 Beta");
    ASSERT_TRUE(edit);
    // Simulated keys go to whichever window has the keyboard, so the test stops here if the editor
    // cannot get it.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    // The key arrives as an event, so the loop has to run before its effect can be checked.
    qor::testing::pumpFor(50);

    EXPECT_TRUE(f.definitions().contains(vork::String("Dlg1 Beta")));
    EXPECT_TRUE(f.ui.boxes().empty());
    const std::vector<std::string> names = f.shownNames();
    // The grid may also show names kept in the user file by earlier tests, so the whole list is
    // checked for order and Beta only for its place next to Alpha.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "definitions stay in name order";
    EXPECT_EQ(f.gridRowOf("Dlg1 Beta"), f.gridRowOf("Dlg1 Alpha") + 1);
    // The insert row is asked for again, as the new definition has pushed it down; the selection
    // has to follow it there.
    EXPECT_EQ(f.dialog->grid()->selection().sortedRows(), std::vector<int> { f.dialog->insertRow() });
}

// One name typed into the insert row and the message expected for it.
struct NameCase
{
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* typed;
    const char* message; ///< empty: no message
};

class DefinitionsInsertRow : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DefinitionsInsertRow, AnExistingOrBlankNameChangesNothing)
{
    const NameCase& c = GetParam();
    DefinitionsFrame f;
    f.define("Dlg2 Kept");
    // Both counts are taken after the definition, so they have to stay exactly the same through
    // the entry.
    const int rows = f.definitions().size();
    const int steps = f.doc.steps();
    vork::gui::wx::TextEdit* edit = f.typeInto(f.dialog->insertRow(), c.typed);
    ASSERT_TRUE(edit);
    // Calls the dialog's handler directly with what the editor holds, so this test needs neither
    // the keyboard focus nor an event loop.
    f.dialog->onNameEntered(edit->getValue(), f.dialog->insertRow());
    EXPECT_EQ(f.definitions().size(), rows);
    EXPECT_EQ(f.doc.steps(), steps);
    if (*c.message) {
        EXPECT_EQ(f.ui.texts(), std::vector<std::string> { c.message });
    } else {
        EXPECT_TRUE(f.ui.boxes().empty());
        EXPECT_TRUE(f.dialog->grid()->editor()) << "a blank name leaves the editor open";
    }
}

// The spaces around the first name show that it is trimmed before the comparison, and the message
// quotes the trimmed form. The second trims to nothing, which is passed over without a message.
INSTANTIATE_TEST_SUITE_P(Names, DefinitionsInsertRow,
    ::testing::Values(NameCase { "existing", "  Dlg2 Kept ", "The tag 'Dlg2 Kept' has already been defined." },
        NameCase { "blank", "    ", "" }),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(TagsDefinitionsDialog, EnterOnAnExistingDefinitionOnlyClosesTheEditor)
{
    DefinitionsFrame f;
    f.define("Dlg3 Old");
    const int row = f.gridRowOf("Dlg3 Old");
    vork::gui::wx::TextEdit* edit = f.typeInto(row, "Dlg3 New");
    ASSERT_TRUE(edit);
    // The row decides what Enter means: on the insert row the text is a new name, while on a
    // definition it is dropped, so a definition cannot be renamed this way.
    f.dialog->onNameEntered(edit->getValue(), row);
    EXPECT_FALSE(f.dialog->grid()->editor());
    EXPECT_TRUE(f.definitions().contains(vork::String("Dlg3 Old")));
    EXPECT_FALSE(f.definitions().contains(vork::String("Dlg3 New")));
}

TEST(TagsDefinitionsDialog, AnUnusedDefinitionIsRemovedInOneStepWithoutAQuestion)
{
    DefinitionsFrame f;
    f.define("Dlg4 Unused");
    f.select({ f.gridRowOf("Dlg4 Unused") });
    // Counted after the definition is made, so that the difference of one belongs to the removal
    // alone.
    const int steps = f.doc.steps();
    f.dialog->removeButton()->SendClick();
    EXPECT_TRUE(f.ui.dialogs().empty());
    EXPECT_FALSE(f.definitions().contains(vork::String("Dlg4 Unused")));
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Remove Tags: Dlg4 Unused");
}

// two definitions over the insert row, the second selected
TEST(TagsDefinitionsDialog, LayoutTable)
{
    // no names an earlier test defined in the user's file
    std::filesystem::remove(vork::nativePath(TagDefinitionsModel::userFilePath()));
    // Built only after the user file is gone, or names kept from earlier tests would add rows to
    // the table.
    DefinitionsFrame f;
    f.define("Dlg5 Dry");
    f.define("Dlg5 Wet");
    f.select({ f.gridRowOf("Dlg5 Wet") });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.dialog, QOR_TEST_DATA "/layouts/tags_definitions_dialog.txt"));
}

// A number of items using the tags, and whether the question names them or only counts them.
struct UsageCase
{
    const char* name;
    int items;
    bool listed; ///< the details list the items, one per line
};

class DefinitionsInUse : public ::testing::TestWithParam<UsageCase>
{
};

// Asks twice about the same two tags: the first answer declines and has to leave everything as it
// was, the second accepts and has to remove definitions and uses together.
TEST_P(DefinitionsInUse, TheQuestionListsTheUsersAndCancelKeepsEverything)
{
    const UsageCase& c = GetParam();
    DefinitionsFrame f;
    f.define("Dlg5 A");
    f.define("Dlg5 B");
    std::vector<std::string> names;
    for (int i = 0; i < c.items; ++i) {
        const std::string name = "Tagged " + std::to_string(i);
        Channel& channel = f.doc.output(name.c_str());
        // Even items get tag A and odd ones tag B, so with five items A is on 0, 2 and 4 and B on
        // 1 and 3.
        f.tagItem(channel, i % 2 == 0 ? "Dlg5 A" : "Dlg5 B");
        names.push_back(name);
    }
    f.select({ f.gridRowOf("Dlg5 A"), f.gridRowOf("Dlg5 B") });
    const int steps = f.doc.steps();
    // This is not the id of the button that goes ahead with the removal, 5117, so the dialog has
    // to treat it as a refusal.
    f.ui.answer(5101);
    f.dialog->removeSelected();
    ASSERT_EQ(f.ui.dialogs().size(), 1u);
    const platform::ui::TaskDialogRequest& asked = f.ui.dialogs().front();
    EXPECT_EQ(asked.title, "Tags are in use");
    EXPECT_EQ(asked.buttons.front().id, 5117);
    if (c.listed) {
        // the A users first, then the B users
        std::string expected;
        // Builds the text grouped by tag and not by item number: five items give Tagged 0, 2, 4
        // and then 1, 3, with a line break between names and none at the end.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = pass; i < c.items; i += 2)
                expected += (expected.empty() ? "" : "\n") + names[static_cast<std::size_t>(i)];
        EXPECT_EQ(asked.text, expected);
    } else {
        EXPECT_EQ(asked.text, "Used by " + std::to_string(c.items) + " items");
    }
    EXPECT_TRUE(f.definitions().contains(vork::String("Dlg5 A")));
    EXPECT_EQ(f.doc.steps(), steps);

    // "Remove tags anyway": both definitions and their uses go in one step
    f.ui.answer(5117);
    // The rows are not selected again: the refusal has to leave the selection alone as well, or
    // this second call would find nothing to remove.
    f.dialog->removeSelected();
    EXPECT_FALSE(f.definitions().contains(vork::String("Dlg5 A")));
    EXPECT_FALSE(f.definitions().contains(vork::String("Dlg5 B")));
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Remove Tags: Dlg5 A;Dlg5 B");
    for (const std::string& name : names) {
        // Each item is looked up anew by its name, which also shows that the removal took only the
        // tags and left the items in the setup.
        SetupItemPtr item = f.doc.setup().setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, name);
        ASSERT_TRUE(item);
        EXPECT_EQ(alarmtest::u8(item->getString(VID_TAGS)), "") << name;
    }
}

// Five and six stand on either side of the limit: up to five items are listed by name, from six on
// only their number is given.
INSTANTIATE_TEST_SUITE_P(Usage, DefinitionsInUse,
    ::testing::Values(UsageCase { "five_items", 5, true }, UsageCase { "six_items", 6, false }),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// Add puts the selection and the cursor on the insert row wherever it is: alone in an empty list, after
// one definition or after several; defining a name through it moves them on to the new insert row.
TEST(TagsDefinitionsDialog, AddSelectsTheInsertRowWhereverItIs)
{
    // The insert row comes after the definitions, so its expected index equals the number of names
    // defined.
    const struct
    {
        const char* name;
        std::vector<const char*> defined;
        int insertRow;
    } cases[] = {
        { "no definitions", {}, 0 },
        { "one definition", { "Dlg9 One" }, 1 },
        { "two definitions", { "Dlg9 One", "Dlg9 Two" }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionsFrame f;
        // the user's definitions of earlier tests are kept in the user file
        for (int n = f.definitions().rowCount(); n > 0; --n)
            f.definitions().removeTag(f.definitions().nameAt(0));
        ASSERT_EQ(f.definitions().rowCount(), 0);
        for (const char* name : c.defined)
            f.define(name);
        // Gives the grid a turn of the event loop to take up the model's changes before its rows
        // are compared.
        qor::testing::pumpFor(20);
        vork::gui::wx::AbstractModelGrid* grid = f.dialog->grid();
        ASSERT_EQ(f.dialog->insertRow(), c.insertRow);
        ASSERT_EQ(grid->model()->rowCount(), c.insertRow + 1);
        // Starts from no selection, so that what is seen after the click can only come from the
        // Add button.
        grid->clearSelection();
        ASSERT_TRUE(grid->selection().sortedRows().empty());

        f.dialog->addButton()->SendClick();
        EXPECT_EQ(grid->selection().sortedRows(), std::vector<int> { c.insertRow });
        // The cursor is kept apart from the selection, and both have to be on the insert row.
        EXPECT_EQ(grid->currentRow(), c.insertRow);

        // Enter on a new name defines it; the insert row moves one down and stays chosen.
        vork::gui::wx::TextEdit* edit = f.typeInto(c.insertRow, "Dlg9 Zed");
        ASSERT_TRUE(edit);
        f.dialog->onNameEntered(edit->getValue(), c.insertRow);
        qor::testing::pumpFor(20);
        EXPECT_TRUE(f.definitions().contains(vork::String("Dlg9 Zed")));
        // The new name takes a row above the insert row, so in the empty list, for one, it moves
        // from 0 to 1.
        EXPECT_EQ(f.dialog->insertRow(), c.insertRow + 1);
        EXPECT_EQ(grid->selection().sortedRows(), std::vector<int> { c.insertRow + 1 });
        EXPECT_EQ(grid->currentRow(), c.insertRow + 1);
    }
}

TEST(TagsDefinitionsDialog, TheSelectionHandsOnDefinitionRowsOnly)
{
    DefinitionsFrame f;
    f.define("Dlg6 One");
    f.define("Dlg6 Two");
    // The insert row is put between the two definitions, and these are given against their sorted
    // order. The result has to drop the one and keep the order of the others.
    f.select({ f.gridRowOf("Dlg6 Two"), f.dialog->insertRow(), f.gridRowOf("Dlg6 One") });
    const std::vector<vork::String> chosen = f.dialog->selectedTags();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(alarmtest::u8(chosen[0]), "Dlg6 Two");
    EXPECT_EQ(alarmtest::u8(chosen[1]), "Dlg6 One");
    f.select({ f.dialog->insertRow() });
    EXPECT_TRUE(f.dialog->selectedTags().empty());
    const int steps = f.doc.steps();
    f.dialog->removeSelected(); // only the insert row: nothing to remove
    EXPECT_EQ(f.doc.steps(), steps);
}

TEST(TagsDefinitionsDialog, DeleteActsAsTheRemoveButton)
{
    DefinitionsFrame f;
    f.define("Dlg7 Gone");
    f.select({ f.gridRowOf("Dlg7 Gone") });
    // The grid's viewport is the window that gets the keys, so it needs the focus, not the dialog
    // or the Remove button.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.dialog->grid()->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    qor::testing::pumpFor(50);
    EXPECT_FALSE(f.definitions().contains(vork::String("Dlg7 Gone")));
    EXPECT_EQ(f.doc.lastStep(), "Remove Tags: Dlg7 Gone");
}

TEST(TagsDefinitionsDialog, ActivatingADefinitionRowAnnouncesItsName)
{
    DefinitionsFrame f;
    f.define("Dlg8 Pick");
    std::vector<std::string> activated;
    f.dialog->tagActivated.connect(f.dialog, [&](const vork::String& name) { activated.push_back(vork::toUtf8(name)); });
    // Emits the grid's signal directly in place of a double-click or Enter. The second one, for
    // the insert row, has to be swallowed, which is why the list ends with a single name.
    f.dialog->grid()->indexActivated.emit(f.dialog->grid()->index(f.gridRowOf("Dlg8 Pick"), 0));
    f.dialog->grid()->indexActivated.emit(f.dialog->grid()->index(f.dialog->insertRow(), 0));
    EXPECT_EQ(activated, std::vector<std::string> { "Dlg8 Pick" });
}

} // namespace
