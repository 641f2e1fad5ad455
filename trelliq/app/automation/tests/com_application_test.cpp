// The application object: actions by id, the file commands under the file options, the members
// without a frame, and the last error text.
#include "automation_fixture.h"

#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/automation/com_application.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/setup/setup.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_action.h"
#include "vork/base/refused_value.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/tests/gui_util.h"

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

using namespace automationtest;
using namespace trelliq::automation;
namespace com = platform::com;
namespace fs = std::filesystem;

// Each test gets the fixture's frame with a new setup of the default model open, and a scratch
// folder of its own under the temp directory. Calls reach the application object in two ways:
// straight through the ITrelApplication pointer, where the HRESULT is the member's own, or through
// call(), which goes by member name and may wrap a failure in DISP_E_EXCEPTION. The text for a
// failed direct call is read back with get_LastErrorString.
class ApplicationTest : public AutomationFixture
{
protected:
    // The base SetUp has to come first, because frame is null until it has run and the next step
    // goes through it.
    void SetUp() override
    {
        AutomationFixture::SetUp();
        // A fatal failure here ends SetUp early; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
        // The process id in the name keeps test programs that run side by side out of each other's
        // files. Tests within one process share the name, which works because TearDown removes the
        // folder.
        folder = fs::path(::testing::TempDir()) / ("app-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // With the error_code overload a file that cannot be removed is not thrown as a filesystem
        // error, so the base TearDown still gets its turn.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        AutomationFixture::TearDown();
    }
    vork::gui::wx::UiAction* action(const char* id) { return frame->actions()->find(id); }
    // Both overloads return a Bstr by value. In a call such as OpenSetup(text(path).get(), ...)
    // the temporary lives until the whole call expression ends, so the raw pointer is valid during
    // the call and must not be stored for later.
    com::Bstr text(const fs::path& path) { return com::Bstr(com::Utf16FromUtf8(path.string())); }
    com::Bstr text(const char16_t* value) { return com::Bstr(value); }

    fs::path folder;
};

// Fails the test when a dialog opens.
struct NoDialogs : vork::gui::wx::testing::DialogAnswerer
{
    NoDialogs()
        : DialogAnswerer("automation-unexpected", [](wxDialog* d) {
            // ADD_FAILURE records the failure without leaving the handler, so the dialog is still
            // closed on the next line. A modal dialog nobody answers would hang the test.
            ADD_FAILURE() << "a dialog opened: " << d->GetTitle().utf8_string();
            d->EndModal(wxID_CANCEL);
        })
    {
    }
};

// Covers three ways of calling InvokeAction on a checkable action: with an empty options variant
// it flips the state, with the toggle option it sets the state to the value given, and with an
// unknown or null id it runs nothing.
TEST_F(ApplicationTest, InvokeActionTriggersTogglesAndRefusesUnknownIds)
{
    NoDialogs none;
    vork::gui::wx::UiAction* hex = action("actions/hexCanIDs");
    ASSERT_TRUE(hex);
    int fired = 0;
    hex->toggled.connect(nullptr, [&](bool, vork::gui::wx::ActionEventArgs&) { ++fired; });
    // Kept so that the last line can put the state back as the test found it.
    const bool before = hex->isChecked();
    EXPECT_EQ(app->InvokeAction(text(u"actions/hexCanIDs").get(), Variant().v), com::S_OK);
    EXPECT_NE(hex->isChecked(), before);
    EXPECT_EQ(fired, 1);

    ComPtr<ITrelOptionsMap> on = options({ { u"toggle", true } });
    // The action is checked after the first part or was so before, so this may itself emit
    // toggled. The counter is therefore cleared after the call and not before it.
    hex->setChecked(false);
    fired = 0;
    EXPECT_EQ(app->InvokeAction(text(u"actions/hexCanIDs").get(), objectVariant(on.get()).v), com::S_OK);
    EXPECT_TRUE(hex->isChecked());
    EXPECT_EQ(fired, 1);
    // The same call again: the state is already true, so nothing changes and toggled stays silent.
    // A member that flipped the state would end here with false and a count of 2.
    EXPECT_EQ(app->InvokeAction(text(u"actions/hexCanIDs").get(), objectVariant(on.get()).v), com::S_OK);
    EXPECT_TRUE(hex->isChecked());
    EXPECT_EQ(fired, 1);

    const int quitsBefore = quits;
    EXPECT_EQ(app->InvokeAction(text(u"actions/noSuchAction").get(), Variant().v), com::E_INVALIDARG);
    EXPECT_EQ(app->InvokeAction(nullptr, Variant().v), com::E_INVALIDARG);
    // Neither refusal may have run anything: the hex action has not fired again and no quit was
    // asked for.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(quits, quitsBefore);
    AppMainFrame::setHexCanIds(before);
}

// An action that cannot run, or runs without anything to work on, answers a failure that says why;
// so do the properties the program does not serve.
TEST_F(ApplicationTest, WhatCannotRunFailsWithADescription)
{
    NoDialogs none;
    // Each row holds its call as a closure, so the calls run one at a time in the loop and not
    // while the table is built.
    struct Row
    {
        const char* name;
        std::function<HRESULT()> call;
        HRESULT hr;
        const char16_t* text;
    };
    // These are named objects because the closures capture them by reference and use them only in
    // the loop; a temporary would be gone by then.
    com::Bstr duplicate = text(u"actions/screenDuplicate");
    com::Bstr binary = text(u"actions/exportSetupBinary");
    com::Bstr unknown = text(u"actions/noSuchAction");
    com::Bstr bare = text(u"undo");
    IDispatch* object = nullptr;
    const Row rows[] = {
        { "a screen command with no screen chosen", [&] { return app->InvokeAction(duplicate.get(), Variant().v); },
            com::E_FAIL, u"The action \"actions/screenDuplicate\" cannot run now." },
        { "an action the program does not offer", [&] { return app->InvokeAction(binary.get(), Variant().v); },
            com::E_FAIL, u"The action \"actions/exportSetupBinary\" cannot run now." },
        { "an unknown action", [&] { return app->InvokeAction(unknown.get(), Variant().v); }, com::E_INVALIDARG,
            u"There is no action \"actions/noSuchAction\". The action ids begin with \"actions/\"; Trelliq's README lists "
            u"them." },
        { "an action without its prefix", [&] { return app->InvokeAction(bare.get(), Variant().v); }, com::E_INVALIDARG,
            u"There is no action \"undo\". The action ids begin with \"actions/\": did you mean \"actions/undo\"?" },
        { "the setup object", [&] { return app->get_Setup(&object); }, com::E_NOTIMPL,
            u"The setup cannot be reached through automation; use OpenSetup, SaveSetup and InvokeAction." },
        { "the tabs object", [&] { return app->get_Tabs(&object); }, com::E_NOTIMPL,
            u"The tabs cannot be reached through automation; use InvokeAction." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new setup, so that nothing a former row did carries over. The
        // expected texts all differ, so a text left from the row before would not pass.
        EXPECT_EQ(app->NewSetup(Variant().v), com::S_OK);
        EXPECT_EQ(row.call(), row.hr);
        com::Bstr last;
        ASSERT_EQ(app->get_LastErrorString(last.put()), com::S_OK);
        EXPECT_EQ(last.view(), std::u16string_view(row.text));
        // The two object members must leave null here, and the other rows do not touch the
        // pointer.
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(none.count(), 0);
}

// A value being typed in the main window is taken before a script's command runs; a value its field
// refuses holds the command, and the call fails saying why.
TEST_F(ApplicationTest, AnActionRunsAfterTheTypedValueAndAFieldsRefusalHoldsIt)
{
    NoDialogs none;
    auto* field = new vork::gui::wx::TextEdit(frame, "held");
    bool refuse = false;
    std::vector<std::string> taken;
    // The handler stands in for a field with validation. With refuse set it reports the refusal
    // through noteRefusedValue and stores nothing; otherwise it records the text, so taken shows
    // which values were accepted.
    field->editingFinished.connect(field, [&](const vork::String& text) {
        if (refuse)
            vork::noteRefusedValue();
        else
            taken.push_back(vork::toUtf8(text));
    });
    vork::gui::wx::UiAction* hex = action("actions/hexCanIDs");
    ASSERT_TRUE(hex);
    int fired = 0;
    hex->toggled.connect(nullptr, [&](bool, vork::gui::wx::ActionEventArgs&) { ++fired; });
    const bool before = hex->isChecked();
    // The accepted round comes first and flips the state once, so fired is 1 and the state differs
    // from before. The refused round expects exactly the same two facts, which proves that its
    // command did not run: a second run would give 2 and the starting state.
    for (const bool refused : { false, true }) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        refuse = refused;
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
        // Selecting all first makes WriteText replace the old content. Without it the second round
        // could hold "good" and "bad" joined together.
        field->SelectAll();
        field->WriteText(refused ? "bad" : "good");
        // The test never ends the editing itself. That taken holds "good" afterwards shows that
        // InvokeAction made the field hand over its value.
        const HRESULT hr = app->InvokeAction(text(u"actions/hexCanIDs").get(), Variant().v);
        if (refused) {
            EXPECT_EQ(hr, com::E_FAIL);
            com::Bstr last;
            ASSERT_EQ(app->get_LastErrorString(last.put()), com::S_OK);
            EXPECT_EQ(com::Utf8FromUtf16(last.view()),
                "The action \"actions/hexCanIDs\" did not run: the value being typed in the program was refused.");
            EXPECT_EQ(fired, 1) << "the command ran";
            EXPECT_NE(hex->isChecked(), before) << "the held command changed the state";
        } else {
            EXPECT_EQ(hr, com::S_OK);
            EXPECT_EQ(taken, std::vector<std::string> { "good" });
            EXPECT_EQ(fired, 1);
        }
    }
    AppMainFrame::setHexCanIds(before);
    // The handler refers to local variables of this test, so the field is destroyed here while
    // they still exist, and not left to the frame that is its parent.
    field->Destroy();
}

TEST_F(ApplicationTest, OpenSetupOfAMissingFileFailsWithoutABox)
{
    NoDialogs none;
    // Holding the setup, and not just its address, keeps it alive. A new setup can then never get
    // the same address and pass for the old one in the comparison below.
    const std::shared_ptr<::Setup> open = frame->setup();
    EXPECT_EQ(app->OpenSetup(text(folder / "missing.vxs").get(), Variant().v), com::E_FAIL);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(frame->setup(), open);
    com::Bstr last;
    ASSERT_EQ(app->get_LastErrorString(last.put()), com::S_OK);
    EXPECT_EQ(com::Utf8FromUtf16(last.view()), "Selected file does not exist: " + (folder / "missing.vxs").string());
    // reading it again gives the same text; the next failing call replaces it
    com::Bstr again;
    app->get_LastErrorString(again.put());
    EXPECT_EQ(again.view(), last.view());
    // The open setup is unmodified, so there is nothing to discard and the call succeeds although
    // discarding is forbidden. The same call fails two lines further on, once the notes have
    // changed.
    EXPECT_EQ(app->NewSetup(objectVariant(options({ { u"discardModifiedFiles", false } }).get()).v), com::S_OK);
    frame->setup()->setNotes("changed");
    EXPECT_EQ(app->NewSetup(objectVariant(options({ { u"discardModifiedFiles", false } }).get()).v), com::E_FAIL);
    app->get_LastErrorString(again.put());
    EXPECT_EQ(again.view(), u"Could not create new setup.");
    EXPECT_TRUE(frame->setup()->isModified());
    // with the default options the changes are discarded
    EXPECT_EQ(app->NewSetup(Variant().v), com::S_OK);
    EXPECT_FALSE(frame->setup()->isModified());
}

// Where a path is asked for, a number, nothing, an empty text and a relative path (which the
// program would take from its own working folder, not the client's) are refused with words that say
// so; the open setup stays and no file is written.
TEST_F(ApplicationTest, TheSetupMembersTakeOnlyAFullPathGivenAsText)
{
    // Type and content are refused with different codes. A number or an empty variant is no text
    // and gives DISP_E_TYPEMISMATCH; a text that cannot serve as a path, because it is empty,
    // blank or relative, gives E_INVALIDARG.
    NoDialogs none;
    const std::shared_ptr<::Setup> open = frame->setup();
    // The messages for relative paths quote the working folder, so the expected text is put
    // together with the folder of this run.
    const std::string here = fs::current_path().string();
    // A listing of the working folder before the calls. If "rel1" were taken as it stands,
    // SaveSetupAs would leave a new entry here, and the second listing would differ.
    const std::set<fs::path> before = [&] {
        std::set<fs::path> names;
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            names.insert(entry.path());
        return names;
    }();
    // A VT_I4 variant; the refusal text repeats its value as "the number 5".
    Variant five;
    five.v.vt = com::VT_I4;
    five.v.lVal = 5;
    const struct
    {
        const char* name;
        const char16_t* member;
        Variant given;
        HRESULT hr;
        std::string says;
    } cases[] = {
        { "OpenSetup(5)", u"OpenSetup", five, com::DISP_E_TYPEMISMATCH,
            "Argument 1 of \"OpenSetup\" must be the path of a file, as text; it is the number 5." },
        { "OpenSetup()", u"OpenSetup", Variant(), com::DISP_E_TYPEMISMATCH,
            "Argument 1 of \"OpenSetup\" must be the path of a file, as text; it is nothing." },
        { "OpenSetup(\"\")", u"OpenSetup", Variant(u""), com::E_INVALIDARG,
            "OpenSetup needs the path of the setup file to open; the path given is empty." },
        { "OpenSetup(\"rel1\")", u"OpenSetup", Variant(u"rel1"), com::E_INVALIDARG,
            "OpenSetup needs the full path of the setup file to open; \"rel1\" is relative, and the program would take "
            "it from its own working folder, " + here + "." },
        { "SaveSetupAs(5)", u"SaveSetupAs", five, com::DISP_E_TYPEMISMATCH,
            "Argument 1 of \"SaveSetupAs\" must be the path of a file, as text; it is the number 5." },
        { "SaveSetupAs(\"  \")", u"SaveSetupAs", Variant(u"  "), com::E_INVALIDARG,
            "SaveSetupAs needs the path of the file to save the setup to; the path given is empty." },
        { "SaveSetupAs(\"rel1\")", u"SaveSetupAs", Variant(u"rel1"), com::E_INVALIDARG,
            "SaveSetupAs needs the full path of the file to save the setup to; \"rel1\" is relative, and the program "
            "would take it from its own working folder, " + here + "." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult result = call(app.get(), c.member, com::DISPATCH_METHOD, { c.given });
        // A failure can arrive in two places. A member that ran and failed gives DISP_E_EXCEPTION
        // with its own code in scode, while a refusal of the call itself is in hr directly. The
        // row's code is compared with whichever applies.
        EXPECT_EQ(result.hr == com::DISP_E_EXCEPTION ? result.scode : result.hr, c.hr);
        EXPECT_EQ(com::Utf8FromUtf16(result.description), c.says);
        EXPECT_EQ(frame->setup(), open);
    }
    std::set<fs::path> after;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        after.insert(entry.path());
    EXPECT_EQ(after, before) << "nothing was written into the working folder";
    EXPECT_EQ(none.count(), 0);
}

TEST_F(ApplicationTest, SaveSetupAsOverAFileNeedsBothOverwriteOptions)
{
    // The target exists beforehand with a known content that is no setup, so reading it back tells
    // whether a save replaced it.
    const fs::path target = folder / "existing.vxs";
    std::ofstream(target) << "old content";
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char16_t*, bool>> values;
        bool saves;
    };
    // Only the two options together let the save go through; either one alone is refused. The
    // saving row must stay last, because it replaces the "old content" that the rows before it
    // compare against.
    const Case cases[] = {
        { "default options", {}, false },
        { "overwrite not silent", { { u"allowFileOverwrite", true }, { u"silentFileOverwrite", false } }, false },
        { "silent without overwrite", { { u"silentFileOverwrite", true } }, false },
        { "overwrite and silent", { { u"allowFileOverwrite", true }, { u"silentFileOverwrite", true } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Here a question about overwriting is allowed, unlike with NoDialogs, and it is answered
        // with No. A row that does not save thus fails either by the program's own refusal or by
        // this answer.
        vork::gui::wx::testing::DialogAnswerer no("automation-overwrite", [](wxDialog* d) { d->EndModal(wxID_NO); });
        const HRESULT hr = app->SaveSetupAs(text(target).get(), objectVariant(options(c.values).get()).v);
        EXPECT_EQ(hr, c.saves ? com::S_OK : com::E_FAIL);
        // Both sides are booleans: for a row that saves the file must no longer hold "old
        // content", and for the others it must hold it still.
        EXPECT_EQ(qor::testing::readFile(target) == "old content", !c.saves);
        if (!c.saves) {
            com::Bstr last;
            app->get_LastErrorString(last.put());
            // Only the presence of a text is checked.
            EXPECT_FALSE(last.view().empty());
        }
    }
    // a new file needs no option
    const fs::path fresh = folder / "fresh.qorvx7";
    EXPECT_EQ(app->SaveSetupAs(text(fresh).get(), Variant().v), com::S_OK);
    EXPECT_TRUE(fs::exists(fresh));
}

// A folder is no file to save over: the refusal says so, whatever the overwrite options, and the
// folder and the setup's path stay as they were.
TEST_F(ApplicationTest, SaveSetupAsOntoAFolderSaysItIsAFolder)
{
    NoDialogs none;
    // The three folders differ in what could mislead the check: one has no extension and might get
    // one added, one already ends like a setup file, and one is reached through a link.
    const std::vector<std::pair<const char*, fs::path>> folders {
        { "a folder", folder / "setups" },
        { "a folder named like a setup", folder / "named.qorvx7" },
        { "a link to a folder", folder / "link" },
    };
    fs::create_directories(folder / "setups");
    fs::create_directories(folder / "named.qorvx7");
    fs::create_directory_symlink(folder / "setups", folder / "link");
    // The path the setup has before the calls; a refused save must not make the folder the setup's
    // new path.
    const vork::String before = frame->setup()->path();
    for (const auto& [name, target] : folders)
        for (const bool overwrite : { false, true }) {
            SCOPED_TRACE(std::string(name) + (overwrite ? ", overwrite allowed" : ""));
            const std::vector<std::pair<const char16_t*, bool>> values = overwrite
                ? std::vector<std::pair<const char16_t*, bool>> { { u"allowFileOverwrite", true }, { u"silentFileOverwrite", true } }
                : std::vector<std::pair<const char16_t*, bool>> {};
            // The late-bound call returns the code and the description together, so the text need
            // not be fetched separately.
            const CallResult result = call(app.get(), u"SaveSetupAs", com::DISPATCH_METHOD,
                { Variant(com::Utf16FromUtf8(target.string()).c_str()), objectVariant(options(values).get()) });
            EXPECT_EQ(result.hr == com::DISP_E_EXCEPTION ? result.scode : result.hr, com::E_INVALIDARG);
            // The message quotes the path as it was given. For "setups" this also shows that the
            // folder is noticed before the name could turn into "setups.qorvx7", which would be a
            // free name.
            EXPECT_EQ(com::Utf8FromUtf16(result.description),
                "SaveSetupAs needs the path of a file to save the setup to; \"" + target.string() + "\" is a folder.");
            // is_directory follows links, so this holds for the link row too as long as the link
            // and its target are both there.
            EXPECT_TRUE(fs::is_directory(target));
            EXPECT_EQ(frame->setup()->path(), before);
        }
    // Checks the folder itself and the link's target at once, since both are the same folder.
    EXPECT_TRUE(fs::is_empty(folder / "setups"));
    EXPECT_EQ(none.count(), 0);
}

// As in the Save dialog, a new file's name that does not end in the setups' extension gets it (the
// Open dialog's type filter would hide the file otherwise); a file of the bare name beside it stays
// as it was, and a name with the extension in any case is kept.
TEST_F(ApplicationTest, SaveSetupAsAddsTheSetupsExtensionAsTheSaveDialogDoes)
{
    NoDialogs none;
    // The dot belongs to the folder's name. A check that looked for a dot in the whole path would
    // take ".dot/inside" for an extension.
    fs::create_directories(folder / "with.dot");
    struct Case
    {
        const char* name;
        fs::path typed;
        fs::path written;
        bool bareFileBeside; // a file of the typed name is there before
    };
    // The extension is appended and never replaces another: "other.tqs" becomes
    // "other.tqs.qorvx7", and "v1.2" becomes "v1.2.qorvx7", since ".2" is not the setups'
    // extension. "LOUD.QORVX7" already has it in capitals and is left alone.
    const Case cases[] = {
        { "a bare name", folder / "bare", folder / "bare.qorvx7", true },
        { "a bare name in a folder with a dot", folder / "with.dot" / "inside", folder / "with.dot" / "inside.qorvx7", true },
        { "a name with the extension", folder / "named.qorvx7", folder / "named.qorvx7", false },
        { "the extension in capitals", folder / "LOUD.QORVX7", folder / "LOUD.QORVX7", false },
        { "a new name with another extension", folder / "other.tqs", folder / "other.tqs.qorvx7", false },
        { "a dot inside the name", folder / "v1.2", folder / "v1.2.qorvx7", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare file is written before the save. No overwrite option is given, yet the save has
        // to succeed, because the name really written is still free.
        if (c.bareFileBeside)
            qor::testing::writeFile(c.typed, "not a setup");
        EXPECT_EQ(app->SaveSetupAs(text(c.typed).get(), Variant().v), com::S_OK);
        EXPECT_TRUE(fs::is_regular_file(c.written));
        if (c.bareFileBeside)
            EXPECT_EQ(qor::testing::readFile(c.typed), "not a setup") << "the bare file is untouched";
        else if (c.typed != c.written)
            EXPECT_FALSE(fs::exists(c.typed)) << "nothing under the typed name";
        // Opening the file shows that a readable setup was written and not just a file of the
        // right name.
        EXPECT_EQ(app->OpenSetup(text(c.written).get(), Variant().v), com::S_OK) << "the saved file opens";
        // Leaves the saved file, so that the next row saves from a new setup again.
        EXPECT_EQ(app->NewSetup(Variant().v), com::S_OK);
    }
}

TEST_F(ApplicationTest, SetupAndTabsAreNotImplemented)
{
    // The pointer starts out non-null, so the null found afterwards must have been stored by the
    // member. The cast value is only a marker and is not used as an object here.
    com::IDispatch* value = reinterpret_cast<com::IDispatch*>(app.get());
    EXPECT_EQ(app->get_Setup(&value), com::E_NOTIMPL);
    EXPECT_EQ(value, nullptr);
    value = reinterpret_cast<com::IDispatch*>(app.get());
    EXPECT_EQ(app->get_Tabs(&value), com::E_NOTIMPL);
    EXPECT_EQ(value, nullptr);
    // A null out pointer makes no difference here: the answer is E_NOTIMPL, whereas get_Visible
    // answers E_INVALIDARG for one.
    EXPECT_EQ(app->get_Setup(nullptr), com::E_NOTIMPL);
}

TEST_F(ApplicationTest, PropertiesThroughLateBinding)
{
    // The name is written "version" here and "Version" in the id table below, so this also checks
    // that names are found regardless of case. The whole text is compared, so a new version number
    // has to be entered here too.
    EXPECT_EQ(textOf(call(app.get(), u"version", com::DISPATCH_PROPERTYGET).value), u"Qor Trelliq Studio 2.2.3.200");
    EXPECT_FALSE(textOf(call(app.get(), u"ModulePath", com::DISPATCH_PROPERTYGET).value).empty());
    // Flags travel as integers, 1 for true and 0 for false. The property is checked against the
    // frame's real state in both directions, and the frame ends up shown again.
    EXPECT_EQ(call(app.get(), u"Visible", com::DISPATCH_PROPERTYGET).value.v.lVal, 1);
    EXPECT_EQ(call(app.get(), u"Visible", com::DISPATCH_PROPERTYPUT, { Variant(0) }).hr, com::S_OK);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(call(app.get(), u"Visible", com::DISPATCH_PROPERTYGET).value.v.lVal, 0);
    EXPECT_EQ(call(app.get(), u"Visible", com::DISPATCH_PROPERTYPUT, { Variant(1) }).hr, com::S_OK);
    EXPECT_TRUE(frame->IsShown());
    // Starts at -1, a value the member does not return, so that a 0 must have been written by it.
    std::int32_t full = -1;
    EXPECT_EQ(app->get_FullScreen(&full), com::S_OK);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(app->get_Visible(nullptr), com::E_INVALIDARG);
    // This local hides the fixture's options() function for the rest of the test.
    CallResult options = call(app.get(), u"CreateOptionsMap", com::DISPATCH_METHOD);
    ASSERT_EQ(options.value.v.vt, com::VT_DISPATCH);
    EXPECT_EQ(call(options.value.v.pdispVal, u"SetProperty", com::DISPATCH_METHOD, { Variant(u"a"), Variant(1) }).hr,
        com::S_OK);
    vork::gui::wx::testing::saveScreenshot(frame, "automation-main-frame");
}

TEST_F(ApplicationTest, TheMembersKeepTheirIds)
{
    struct Member
    {
        const char16_t* name;
        com::DISPID id;
    };
    // A client that bound early keeps these numbers and calls by them. A new member therefore
    // needs a new number, and none of these may move when members are added or reordered.
    const Member members[] = { { u"Version", 1 }, { u"ModulePath", 2 }, { u"Visible", 3 }, { u"FullScreen", 4 },
        { u"LastErrorString", 5 }, { u"CreateOptionsMap", 6 }, { u"InvokeAction", 7 }, { u"OpenSetup", 8 },
        { u"SaveSetup", 9 }, { u"SaveSetupAs", 10 }, { u"NewSetup", 11 }, { u"Setup", 12 }, { u"Tabs", 13 },
        { u"CreateDeviceList", 14 }, { u"SelectedDevice", 15 } };
    for (const Member& m : members) {
        SCOPED_TRACE(com::Utf8FromUtf16(m.name));
        // GetIDsOfNames takes pointers to writable characters, so the literal is copied first.
        std::u16string member(m.name);
        com::OLECHAR* names[] = { member.data() };
        // No member in the table has the id 0, so an id that was not filled in fails the
        // comparison.
        com::DISPID id = 0;
        EXPECT_EQ(app->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id), com::S_OK);
        EXPECT_EQ(id, m.id);
    }
}

// Each member takes from its required number of arguments up to its full number: one fewer or one more
// is refused before anything runs, and the required number passes the count (here to fail on the
// first argument's type, so that nothing runs either).
TEST_F(ApplicationTest, EachMemberTakesItsNumberOfArguments)
{
    NoDialogs none;
    // A null object is of the wrong type where text is wanted, and the word below is wrong where a
    // number is wanted. Each row with a required argument points to the one its member refuses.
    Variant object;
    object.v.vt = com::VT_DISPATCH;
    object.v.pdispVal = nullptr;
    const Variant word(u"not a number");
    struct Member
    {
        const char16_t* name;
        std::uint16_t kind;
        unsigned count;
        unsigned required;
        const Variant* wrong; ///< a first argument of a type the member refuses
    };
    const auto get = com::DISPATCH_PROPERTYGET;
    const auto put = com::DISPATCH_PROPERTYPUT;
    const auto method = com::DISPATCH_METHOD;
    // For InvokeAction, with 2 and 1, the loop makes three calls: 3 arguments and 0 arguments are
    // refused for their number, and 1 argument passes the count and is then refused as a null
    // object where the id should be.
    const Member members[] = {
        { u"Version", get, 0, 0, nullptr },
        { u"Visible", put, 1, 1, &word },
        { u"FullScreen", put, 1, 1, &word },
        { u"CreateOptionsMap", method, 0, 0, nullptr },
        { u"InvokeAction", method, 2, 1, &object },
        { u"OpenSetup", method, 2, 1, &object },
        { u"SaveSetup", method, 1, 0, nullptr },
        { u"SaveSetupAs", method, 2, 1, &object },
        { u"NewSetup", method, 1, 0, nullptr },
        { u"SelectedDevice", put, 1, 1, &word },
    };
    for (const Member& m : members) {
        SCOPED_TRACE(com::Utf8FromUtf16(m.name));
        EXPECT_EQ(call(app.get(), m.name, m.kind, std::vector<Variant>(m.count + 1, Variant(1))).hr,
            com::DISP_E_BADPARAMCOUNT);
        // Nothing is left to test when no argument is required. Going on would also make required
        // - 1 wrap around, since it is unsigned, and would read the null wrong pointer.
        if (m.required == 0)
            continue;
        EXPECT_EQ(call(app.get(), m.name, m.kind, std::vector<Variant>(m.required - 1, Variant(1))).hr,
            com::DISP_E_BADPARAMCOUNT);
        std::vector<Variant> args(m.required, Variant(1));
        args[0] = *m.wrong;
        EXPECT_EQ(call(app.get(), m.name, m.kind, args).hr, com::DISP_E_TYPEMISMATCH);
    }
}

TEST_F(ApplicationTest, LateBoundCallsTakeTheirOptionsAndFullScreenFollowsThePut)
{
    NoDialogs none;
    vork::gui::wx::UiAction* hex = action("actions/hexCanIDs");
    ASSERT_TRUE(hex);
    const bool before = hex->isChecked();
    hex->setChecked(false);
    const Variant on = objectVariant(options({ { u"toggle", true } }).get());
    // Starting from unchecked, a member that ignored the option would give true in the first round
    // and false in the second, so one round alone would not show the difference.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(call(app.get(), u"InvokeAction", com::DISPATCH_METHOD, { Variant(u"actions/hexCanIDs"), on }).hr, com::S_OK);
        EXPECT_TRUE(hex->isChecked()) << "the option sets the state, it does not flip it";
    }
    AppMainFrame::setHexCanIds(before);

    const fs::path target = folder / "taken.vxs";
    std::ofstream(target) << "old content";
    const Variant overwrite = objectVariant(options({ { u"allowFileOverwrite", true }, { u"silentFileOverwrite", true } }).get());
    // The target exists, so this save can only succeed if the options passed as the last argument
    // reach the member.
    EXPECT_EQ(call(app.get(), u"SaveSetupAs", com::DISPATCH_METHOD, { Variant(com::Utf16FromUtf8(target.string()).c_str()), overwrite }).hr,
        com::S_OK);
    EXPECT_NE(qor::testing::readFile(target), "old content");

    // On first and then off, so the frame leaves full screen again before the test ends.
    for (std::int32_t value : { 1, 0 }) {
        SCOPED_TRACE(value);
        EXPECT_EQ(call(app.get(), u"FullScreen", com::DISPATCH_PROPERTYPUT, { Variant(value) }).hr, com::S_OK);
        EXPECT_EQ(frame->IsFullScreen(), value != 0);
        EXPECT_EQ(call(app.get(), u"FullScreen", com::DISPATCH_PROPERTYGET).value.v.lVal, value);
    }
}

// Through late binding too, the file members that close the setup follow the options given with
// the call: a modified setup is kept unless they allow discarding it.
TEST_F(ApplicationTest, LateBoundFileMembersDiscardAModifiedSetupOnlyWhenTheirOptionsAllow)
{
    NoDialogs none;
    const fs::path saved = folder / "saved.qorvx7";
    // The file is a real setup, so when OpenSetup is refused below, a bad path cannot be the
    // reason.
    ASSERT_EQ(app->SaveSetupAs(text(saved).get(), Variant().v), com::S_OK);
    const Variant path(com::Utf16FromUtf8(saved.string()).c_str());
    struct Case
    {
        const char* name;
        const char16_t* member;
        bool withPath;
        bool discard; // and so the call goes on
    };
    const Case cases[] = {
        { "open, keeping", u"OpenSetup", true, false },
        { "open, discarding", u"OpenSetup", true, true },
        { "new, keeping", u"NewSetup", false, false },
        { "new, discarding", u"NewSetup", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in every round: a discarding row leaves a new, unmodified setup behind, and there
        // would be nothing to protect in the next one.
        frame->setup()->setNotes("changed");
        // The shared pointer keeps the old setup alive, so a replacement is sure to have a
        // different address.
        const std::shared_ptr<::Setup> before = frame->setup();
        const Variant choice = objectVariant(options({ { u"discardModifiedFiles", c.discard } }).get());
        std::vector<Variant> args;
        // The options come last, which makes them the second argument of OpenSetup but the first
        // of NewSetup.
        if (c.withPath)
            args.push_back(path);
        args.push_back(choice);
        const CallResult result = call(app.get(), c.member, com::DISPATCH_METHOD, args);
        if (c.discard) {
            EXPECT_EQ(result.hr, com::S_OK);
            EXPECT_NE(frame->setup(), before);
            EXPECT_FALSE(frame->setup()->isModified());
        } else {
            EXPECT_EQ(result.hr, com::DISP_E_EXCEPTION);
            EXPECT_EQ(result.scode, com::E_FAIL);
            EXPECT_EQ(frame->setup(), before);
            EXPECT_TRUE(frame->setup()->isModified());
        }
    }
    EXPECT_EQ(app->NewSetup(Variant().v), com::S_OK);
}

TEST_F(ApplicationTest, WithoutAFrameTheFrameMembersAnswerEPointer)
{
    // wxWidgets deletes a top-level window later, from its event loop. Events are therefore pumped
    // before the test checks that the instance is gone, and the pointer is cleared because it no
    // longer refers to a usable frame.
    frame->Destroy();
    frame = nullptr;
    qor::testing::pumpFor(30);
    ASSERT_EQ(AppMainFrame::instance(), nullptr);
    std::int32_t flag = 0;
    EXPECT_EQ(app->get_Visible(&flag), com::E_POINTER);
    EXPECT_EQ(app->put_FullScreen(1), com::E_POINTER);
    EXPECT_EQ(app->InvokeAction(text(u"actions/hexCanIDs").get(), Variant().v), com::E_POINTER);
    // "x.vxs" is a relative path, which gives E_INVALIDARG when there is a frame. E_POINTER here
    // means that the missing frame is noticed first.
    EXPECT_EQ(app->OpenSetup(text(u"x.vxs").get(), Variant().v), com::E_POINTER);
    EXPECT_EQ(app->SaveSetup(Variant().v), com::E_POINTER);
    EXPECT_EQ(app->NewSetup(Variant().v), com::E_POINTER);
    ITrelDevice* device = nullptr;
    EXPECT_EQ(app->get_SelectedDevice(&device), com::E_POINTER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(app->put_SelectedDevice(nullptr), com::E_POINTER);
    com::Bstr version;
    // The version does not depend on a frame, so this member still answers.
    EXPECT_EQ(app->get_Version(version.put()), com::S_OK);
}

} // namespace
