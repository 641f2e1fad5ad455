// The scheme folder dialog: new, saved over, renamed, deleted, imported and exported schemes, with
// the questions each one asks.
#include "trelliq/app/action_schemes_dialog.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/textdlg.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vork::gui::wx::testing::DialogAnswerer;

// Returns the file's bytes, read in binary mode so that nothing is converted and two files can be
// compared exactly. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const vork::String& path)
{
    std::ifstream in(fs::path(path.utf8_string()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers each dialog with the next step and records its text.
struct Answers
{
    // The callback keeps a pointer to this object, so it must stay where it is while dialogs are
    // shown. The answerer is the last member: the queue and the record exist before it is built
    // and outlive it.
    Answers()
        : answerer("schemes", [this](wxDialog* d) {
              seen.push_back(shelltest::dialogText(d));
              // A dialog nobody planned for is cancelled so that the test does not hang. Its text
              // is recorded already, so checks on the number of dialogs still catch it.
              if (steps.empty()) {
                  d->EndModal(wxID_CANCEL);
                  return;
              }
              auto step = steps.front();
              // Taken off the queue before it runs, so a dialog opened during the step gets the
              // one after it.
              steps.pop_front();
              step(d);
          })
    {
    }
    std::deque<std::function<void(wxDialog*)>> steps;
    std::vector<std::string> seen;
    DialogAnswerer answerer;
};

std::function<void(wxDialog*)> type(const char* text)
{
    // The pointer is kept, not the text, so the argument must live until the step runs. String
    // literals do.
    return [text](wxDialog* d) {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
        ASSERT_NE(entry, nullptr);
        entry->SetValue(text);
        d->EndModal(wxID_OK);
    };
}

// Gives the row Ctrl+Alt+J.
void mark(ActionGroupModel& model, const char* id)
{
    // Changes the given model only; a file shows the new keys after that model is saved.
    ActionInfo* row = model.find(id);
    ASSERT_NE(row, nullptr) << id;
    row->modifiers = 3;
    row->keyCode = 'J';
}

std::function<void(wxDialog*)> end(int id)
{
    // Answers a message box: the id is the button to press, such as wxID_NO to decline.
    return [id](wxDialog* d) { d->EndModal(id); };
}

// Starts each test with an empty scheme folder, a model made from a new frame's actions and a
// second folder outside for import and export. A test installs its scheme files first and then
// calls open(), which lists what the folder holds at that moment.
struct SchemesDialog : ::testing::Test
{
    void SetUp() override
    {
        frame = shelltest::makeFrame();
        fs::remove_all(fs::path(actionSchemesFolder().utf8_string()));
        // The dialog works on this model, so it has to live longer than the dialog. TearDown
        // destroys the dialog while the fixture still owns the model.
        model = std::make_unique<ActionGroupModel>(*frame->actions());
        outside = vork::fromNativePath(qor::testing::scratchFolder());
    }
    void TearDown() override
    {
        // The chooser is shared by all dialogs. Tests put in functions that refer to their own
        // locals, so it must be restored before another test can call it.
        ActionSchemesConfigDialog::chooseFile() = saved;
        if (dialog)
            dialog->Destroy();
        fs::remove_all(fs::path(actionSchemesFolder().utf8_string()));
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    // A dialog over the schemes of the folder.
    void open()
    {
        ActionSchemeList list;
        // The list is a snapshot: a scheme file that arrives later gets no row unless the dialog
        // adds one itself.
        for (const ActionScheme& s : listActionSchemes())
            list.append(s);
        dialog = new ActionSchemesConfigDialog(frame, list, *model);
        dialog->Show();
    }
    // A scheme file in the folder, with Ctrl+Alt+N as the new-file shortcut when marked.
    vork::String install(const char* name, bool marked = false)
    {
        ActionGroupModel other(*frame->actions());
        if (marked)
            mark(other, "actions/fileNew");
        const vork::String path = actionSchemePath(name);
        // The file name and the name stored inside are the same here, unlike in the import test.
        other.save(path, name);
        return path;
    }
    int rowOf(const char* name) const
    {
        // Rows are found by name, so the tests need not know how the list is sorted. The result
        // holds until the list changes.
        for (int r = 0; r < dialog->schemes().size(); ++r)
            if (dialog->schemes().at(r).name == name)
                return r;
        return -1;
    }
    AppMainFrame* frame = nullptr;
    ActionSchemesConfigDialog* dialog = nullptr;
    std::unique_ptr<ActionGroupModel> model;
    vork::String outside;
    // Taken when the fixture is built, before a test body can replace the chooser.
    ActionSchemesConfigDialog::FileChooser saved = ActionSchemesConfigDialog::chooseFile();
};

} // namespace

// The file question is the toolkit's file dialog over scheme files, opened in the given folder: OK
// gives the chosen file, Cancel nothing.
TEST(SchemeFiles, TheFileQuestionGivesTheChosenFile)
{
    const std::filesystem::path folder = qor::testing::scratchFolder() / "schemes";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "mine.qortqact";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog looks for it.
    std::ofstream(file) << "scheme";
    wxFrame parent(nullptr, wxID_ANY, "schemes");
    const struct
    {
        bool save;
        int answer;
        const char* title;
    } cases[] = {
        { false, wxID_OK, "Import Action Scheme" },
        { true, wxID_OK, "Export Action Scheme" },
        { false, wxID_CANCEL, "Import Action Scheme" },
        { true, wxID_CANCEL, "Export Action Scheme" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(c.answer == wxID_OK ? " OK" : " Cancel"));
        std::string title, wildcard, openedIn;
        DialogAnswerer answerer("scheme-file", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            // Any other dialog is cancelled after recording the failure, so the call waiting for
            // it can return.
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                shown->EndModal(wxID_CANCEL);
                return;
            }
            title = files->GetMessage().utf8_string();
            wildcard = files->GetWildcard().utf8_string();
            openedIn = files->GetDirectory().utf8_string();
            files->SetPath(wxString::FromUTF8(file.string()));
            // The dialog may take the path over only when events run, so this waits up to five
            // seconds until it reports the file. An earlier OK could return without it.
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == file.string(); }, 5000));
            shown->EndModal(c.answer);
        });
        // The first pair of brackets fetches the chooser and the second calls it. The call returns
        // after the callback above has ended the dialog.
        const vork::String path
            = ActionSchemesConfigDialog::chooseFile()(&parent, c.save, vork::String(folder.string().c_str()));
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(wildcard, "Action Schemes (*.qortqact)|*.qortqact");
        EXPECT_EQ(openedIn, folder.string());
        // The file is selected in the Cancel cases too, so the empty result shows that the answer
        // decides and not the selection.
        EXPECT_EQ(std::string(path.utf8_str()), c.answer == wxID_OK ? file.string() : std::string());
    }
}

TEST_F(SchemesDialog, ButtonsFollowTheSelection)
{
    install("Race");
    open();
    auto enabled = [this](const char* label) {
        for (wxWindow* w : dialog->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabel() == label)
                return b->IsEnabled();
        ADD_FAILURE() << "no button " << label;
        return false;
    };
    // Nothing is selected on opening. The four buttons that work on a chosen scheme are grey;
    // saving a new one and importing need no choice and stay enabled.
    EXPECT_EQ(dialog->selectedRow(), -1);
    for (const char* label : { "Save", "Rename", "Delete", "Export..." })
        EXPECT_FALSE(enabled(label)) << label;
    EXPECT_TRUE(enabled("Save New..."));
    EXPECT_TRUE(enabled("Import..."));
    dialog->selectRow(0);
    for (const char* label : { "Save", "Rename", "Delete", "Export..." })
        EXPECT_TRUE(enabled(label)) << label;
    vork::gui::wx::testing::saveScreenshot(dialog, "action-schemes-dialog");
}

// Escape ends the dialog run modally, as its Ok and its close box do.
TEST_F(SchemesDialog, EscapeEndsIt)
{
    install("Race");
    ActionSchemeList list;
    for (const ActionScheme& s : listActionSchemes())
        list.append(s);
    // A dialog of its own on the stack, because it is run modally. The fixture's pointer stays
    // null, so TearDown does not touch this one.
    ActionSchemesConfigDialog modal(frame, list, *model);
    bool ended = false;
    DialogAnswerer escape("schemes-escape", [&](wxDialog* d) {
        vork::gui::wx::testing::pressKey(d, WXK_ESCAPE);
        ended = qor::testing::pumpUntil([d] { return !d->IsModal(); }, 2000);
        // Ends a dialog that ignored Escape, as ShowModal would otherwise not return. wxID_ABORT
        // marks this way out, which is why the result is compared with it below.
        if (!ended)
            d->EndModal(wxID_ABORT);
    });
    EXPECT_NE(modal.ShowModal(), wxID_ABORT);
    EXPECT_TRUE(ended) << "Escape left the dialog running";
}

// two schemes, the second selected, with every button enabled
TEST_F(SchemesDialog, LayoutTable)
{
    install("Race");
    install("Touring");
    open();
    // Found by name, so the table does not depend on a row number written here.
    dialog->selectRow(rowOf("Touring"));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/action_schemes_dialog.txt"));
}

TEST_F(SchemesDialog, SaveNewWritesTheRowsAndAddsOneRow)
{
    open();
    model->setSchemeName("Active");
    // Sets a key that the saved files must contain, which shows that the model's rows are written
    // and not the defaults.
    mark(*model, "actions/fileOpen");
    Answers answers;
    struct Case
    {
        const char* typed;
        const char* file; // "" for nothing written
    };
    // The typed text is reduced to a plain file name: "../../escape" is saved as "escape", while
    // an empty text and ".." leave no name and write nothing.
    const Case cases[] = { { "Track", "Track" }, { "", "" }, { "../../escape", "escape" }, { "..", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The new row is added at the end, so the old size is also its index: with one row before,
        // the new one is row 1.
        const int before = dialog->schemes().size();
        // The queue is filled anew in each round, so an OK that no dialog asked for cannot answer
        // the next round's name prompt.
        answers.steps = { type(c.typed), end(wxID_OK) };
        dialog->onSaveNew();
        if (!*c.file) {
            EXPECT_EQ(dialog->schemes().size(), before);
            continue;
        }
        ASSERT_EQ(dialog->schemes().size(), before + 1);
        const ActionScheme& added = dialog->schemes().at(before);
        EXPECT_EQ(added.name, c.file);
        EXPECT_EQ(added.path, actionSchemePath(c.file));
        EXPECT_EQ(dialog->selectedRow(), before);
        ActionGroupModel back(*frame->actions());
        // Loading the file back checks its contents, not just the row in the list.
        ASSERT_TRUE(back.load(added.path));
        EXPECT_EQ(back.schemeName(), c.file);
        EXPECT_EQ(back.find("actions/fileOpen")->keyCode, 'J');
    }
    EXPECT_EQ(model->schemeName(), "Active") << "the active scheme does not change";
    EXPECT_FALSE(fs::exists(fs::path(actionSchemesFolder().utf8_string()).parent_path() / "escape.qortqact"));
}

// Saving a new scheme under a taken name asks first and never lists the name twice.
TEST_F(SchemesDialog, SaveNewOntoATakenNameAsks)
{
    const vork::String path = install("Race");
    const std::string before = readFile(path);
    open();
    // Changes the model after the file was written. Without a difference, overwriting would give
    // the same bytes and the check after Yes could not tell it from No.
    mark(*model, "actions/fileOpen");
    Answers answers;
    answers.steps = { type("Race"), end(wxID_NO) };
    dialog->onSaveNew();
    // Two dialogs: the name prompt is the first, the question about overwriting the second.
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_EQ(answers.seen[1], "\"Race.qortqact\" already exists.  Overwrite?");
    EXPECT_EQ(readFile(path), before) << "No keeps the file";
    EXPECT_EQ(dialog->schemes().size(), 1);

    answers.steps = { type("Race"), end(wxID_YES) };
    dialog->onSaveNew();
    EXPECT_NE(readFile(path), before);
    EXPECT_EQ(dialog->schemes().size(), 1) << "no second row";
    // The row that had the name already is selected, as no new one was added.
    EXPECT_EQ(dialog->selectedRow(), 0);
}

TEST_F(SchemesDialog, SaveOverTheSelectedScheme)
{
    // The file holds the 'J' shortcut while the fixture's model does not, so the key has to be
    // gone from the file after saving over it.
    const vork::String path = install("Race", true);
    open();
    dialog->selectRow(0);
    Answers answers;
    answers.steps = { end(wxID_NO) };
    dialog->onSave();
    EXPECT_EQ(answers.seen.at(0), "Overwrite selected scheme?");
    // The model has no scheme name yet, and declining must not give it one.
    EXPECT_TRUE(model->schemeName().empty());
    answers.steps = { end(wxID_YES) };
    dialog->onSave();
    ActionGroupModel back(*frame->actions());
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.find("actions/fileNew")->keyCode, model->find("actions/fileNew")->keyCode)
        << "the model's rows, whatever scheme they came from";
    EXPECT_NE(back.find("actions/fileNew")->keyCode, 'J');
    // Saving over a scheme makes it the active one, unlike saving a new scheme, which leaves the
    // active name alone.
    EXPECT_EQ(model->schemeName(), "Race");
}

TEST_F(SchemesDialog, RenameMovesTheFile)
{
    // Marked with 'J' so that the contents can be followed through the renames. "Track" has no
    // mark, so finding 'J' under that name later proves which file survived.
    const vork::String race = install("Race", true);
    const vork::String track = install("Track");
    open();
    model->setSchemeName("Race");
    Answers answers;

    // another letter case: moved without a question
    dialog->selectRow(rowOf("Race"));
    // Just one step: a question here would be a second dialog and fail the count below.
    answers.steps = { type("RACE") };
    dialog->onRename();
    EXPECT_EQ(answers.seen.size(), 1u);
    // The two names differ in letter case only, so this pair of checks needs a file system that
    // tells cases apart.
    EXPECT_FALSE(vork::pathExists(race));
    EXPECT_TRUE(vork::pathExists(actionSchemePath("RACE")));
    EXPECT_EQ(model->schemeName(), "RACE") << "the active scheme keeps its place under the new name";
    // The selection follows the renamed scheme, and the next rename relies on that, as it selects
    // no row itself.
    ASSERT_EQ(rowOf("RACE"), dialog->selectedRow());

    // onto another scheme's name: asked, No keeps both
    answers.seen.clear();
    answers.steps = { type("Track"), end(wxID_NO) };
    dialog->onRename();
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_EQ(answers.seen[1], "A scheme called \"Track\" already exists.  Overwrite?");
    EXPECT_TRUE(vork::pathExists(actionSchemePath("RACE")));

    // Yes replaces it: one row left for the name
    answers.steps = { type("Track"), end(wxID_YES) };
    dialog->onRename();
    EXPECT_FALSE(vork::pathExists(actionSchemePath("RACE")));
    ActionGroupModel back(*frame->actions());
    ASSERT_TRUE(back.load(track));
    // The mark came along, so the file under the name "Track" is now the one that started as
    // "Race".
    EXPECT_EQ(back.find("actions/fileNew")->keyCode, 'J');
    EXPECT_EQ(dialog->schemes().size(), 1);
    EXPECT_EQ(model->schemeName(), "Track");

    // a name no scheme has: moved without a question
    answers.seen.clear();
    dialog->selectRow(rowOf("Track"));
    answers.steps = { type("Rally") };
    dialog->onRename();
    EXPECT_EQ(answers.seen.size(), 1u);
    EXPECT_FALSE(vork::pathExists(track));
    EXPECT_TRUE(vork::pathExists(actionSchemePath("Rally")));
    EXPECT_EQ(model->schemeName(), "Rally");
}

TEST_F(SchemesDialog, DeleteRemovesFileAndRow)
{
    const vork::String path = install("Race");
    open();
    model->setSchemeName("Race");
    dialog->selectRow(0);
    Answers answers;
    // Deleting asks first. No must leave the file in place, and the same row is still selected for
    // the second try.
    answers.steps = { end(wxID_NO) };
    dialog->onDelete();
    EXPECT_TRUE(vork::pathExists(path));
    answers.steps = { end(wxID_YES) };
    dialog->onDelete();
    EXPECT_FALSE(vork::pathExists(path));
    EXPECT_EQ(dialog->schemes().size(), 0);
    // The selection is cleared and does not point to a row that is gone.
    EXPECT_EQ(dialog->selectedRow(), -1);
    EXPECT_EQ(model->schemeName(), "Race") << "deleting the active scheme leaves its name";
}

TEST_F(SchemesDialog, ImportNamesTheCopyAfterTheSchemeInside)
{
    ActionGroupModel other(*frame->actions());
    const vork::String source = vork::joinPath(outside, "file-name.qortqact");
    // The file is called "file-name" but its scheme is called "Inside", so the name of the
    // installed copy shows where it was taken from.
    other.save(source, "Inside");
    const vork::String damaged = vork::joinPath(outside, "damaged.qortqact");
    // Breaks off in the middle of a tag, so the file can be opened but not parsed. The missing
    // file further down fails one stage earlier, with another message.
    std::ofstream(fs::path(damaged.utf8_string())) << "<actions name=";
    open();
    vork::String picked;
    // Refers to the local path, so each case sets what the chooser will return. An empty path
    // stands for Cancel.
    ActionSchemesConfigDialog::chooseFile() = [&picked](wxWindow*, bool save, const vork::String&) {
        EXPECT_FALSE(save);
        return picked;
    };
    Answers answers;
    struct Case
    {
        const char* name;
        vork::String file;
        std::vector<std::function<void(wxDialog*)>> steps;
        const char* message; // "" when nothing is shown
    };
    // The order matters: the first case installs "Inside", and the second is asked about a taken
    // name because that copy is there.
    const Case cases[] = {
        { "imported", source, { end(wxID_OK) }, "Scheme has been imported." },
        { "again, declined", source, { end(wxID_NO) }, "A scheme with the same name is already installed.  Overwite?" },
        { "cancelled", vork::String(), {}, "" },
        { "damaged", damaged, { end(wxID_OK) }, "Failed to import scheme: " },
        { "missing", vork::joinPath(outside, "none.qortqact"), { end(wxID_OK) }, "Failed to open the file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picked = c.file;
        answers.seen.clear();
        answers.steps.assign(c.steps.begin(), c.steps.end());
        dialog->onImport();
        if (!*c.message) {
            // The cancelled case has no steps, but a dialog would still be recorded here, so an
            // empty record proves that none was shown.
            EXPECT_TRUE(answers.seen.empty());
            continue;
        }
        ASSERT_EQ(answers.seen.size(), 1u);
        // Only the beginning is compared, because a failed import may add its details after the
        // fixed words.
        EXPECT_EQ(answers.seen[0].rfind(c.message, 0), 0u) << answers.seen[0];
    }
    EXPECT_TRUE(vork::pathExists(actionSchemePath("Inside")));
    EXPECT_FALSE(vork::pathExists(actionSchemePath("file-name")));
    EXPECT_EQ(dialog->schemes().size(), 0) << "the list shows the import the next time";
    EXPECT_EQ(ActionSchemesConfigDialog::initialFolder(), outside) << "the folder is remembered";

    // a remembered folder that has gone gives way to the export folder
    const vork::String gone = vork::joinPath(outside, "gone");
    fs::create_directory(fs::path(gone.utf8_string()));
    // This file does not exist, so the import fails, but the folder it was picked from is
    // remembered all the same.
    picked = vork::joinPath(gone, "none.qortqact");
    answers.seen.clear();
    answers.steps = { end(wxID_OK) };
    dialog->onImport();
    ASSERT_EQ(ActionSchemesConfigDialog::initialFolder(), gone);
    // Works because the folder is empty: this call does not remove one that has contents.
    fs::remove(fs::path(gone.utf8_string()));
    EXPECT_EQ(ActionSchemesConfigDialog::initialFolder(), vork::getSpecialFolderFile("export", true));
}

TEST_F(SchemesDialog, ExportCopiesTheSelectedFile)
{
    const vork::String path = install("Race", true);
    open();
    dialog->selectRow(0);
    const vork::String target = vork::joinPath(outside, "out.qortqact");
    // Returns a fixed target outside the scheme folder, and checks that the chooser is asked to
    // save and not to open.
    ActionSchemesConfigDialog::chooseFile() = [&](wxWindow*, bool save, const vork::String&) {
        EXPECT_TRUE(save);
        return target;
    };
    // No answers are prepared: with the chooser replaced, the export is expected to run through
    // without a dialog.
    dialog->onExport();
    // Compared as bytes, so the export has to give the scheme file unchanged.
    EXPECT_EQ(readFile(target), readFile(path));
}
