// What the program asks and reports through library code is shown to the user: each scene runs in
// the started program and the box it shows is answered as a user would.
#include "trelliq/app/tests/program_harness.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"
#include "trelliq/app/setup_pages/tags_editor.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tag_models.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/abstract_grid.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

// The import dialog is driven like a user would: importCanFile opens it, the test waits until it
// is on screen, then clicks OK. The check on the questions follows the click without a wait, so it
// relies on the import having asked them before clickButton returns.
TEST(ProgramBoxes, RepeatedSignalNamesOfACanImportAreAskedAbout)
{
    newSetup();
    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    can->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
    ImportDbcDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
    std::vector<std::string> asked;
    // Has to exist before OK is clicked, since the question comes up during that click and nothing
    // else would answer it.
    DialogAnswerer keep("program-can-duplicate", [&](wxDialog* d) {
        asked.push_back(dialogText(d));
        auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(d);
        ASSERT_NE(task, nullptr) << dialogText(d);
        ASSERT_NE(task->verificationBox(), nullptr);
        // Set before EndModal so that the one answer covers the later repeats too. Without it each
        // further repeated name could ask again and the count of one below would fail.
        task->verificationBox()->SetValue(true); // "Apply to all"
        d->EndModal(5032); // keep the existing item, the new one renamed
    });
    vork::gui::wx::testing::clickButton(dialog, wxID_OK);
    ASSERT_EQ(asked.size(), 1u) << "one question, answered for all";
    EXPECT_NE(asked[0].find("Keep the existing item"), std::string::npos) << asked[0];
    ::Setup& setup = *frame().setup();
    EXPECT_NE(setup.channelByName("LKAS_TORQUE"), nullptr);
    EXPECT_NE(setup.channelByName("CHECKSUM"), nullptr);
    EXPECT_FALSE(shownTopLevel<ImportDbcDialog>()) << "the import ended and closed its dialog";
}

// A CAN FD file: the import names, in one box, the signals a display's CAN port cannot carry, with why;
// the others come in.
TEST(ProgramBoxes, TheSignalsACanPortCannotCarryAreNamedAtTheImport)
{
    newSetup();
    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    can->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/vw_meb_2024.dbc"));
    ImportDbcDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
    std::vector<std::string> boxes;
    // Two kinds of box arrive here. Questions about repeated names are task dialogs; they are
    // answered and not recorded, so boxes holds just the message boxes, and its size of 1 shows
    // that the refused signals share one report.
    DialogAnswerer answer("program-can-refused", [&](wxDialog* d) {
        if (auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(d)) {
            task->verificationBox()->SetValue(true); // "Apply to all"
            d->EndModal(5032); // keep the existing item, the new one renamed
            return;
        }
        boxes.push_back(dialogText(d));
        d->EndModal(wxID_OK);
    });
    vork::gui::wx::testing::clickButton(dialog, wxID_OK);
    // The import dialog has to be gone before the setup is looked at, so the channel checks see
    // the finished import.
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<ImportDbcDialog>(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("66 signals were not imported: a display's CAN port cannot carry them."), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("TSK_Limiter_ausgewaehlt (Motor_51)"), std::string::npos) << boxes[0];
    ::Setup& setup = *frame().setup();
    EXPECT_NE(setup.channelByName("CRC"), nullptr);
    EXPECT_EQ(setup.channelByName("TSK_Limiter_ausgewaehlt"), nullptr);
}

/// Collects the message of every box shown while it lives and answers OK.
struct ShownBoxes
{
    // Declared before answerer, whose handler writes here through this: members are destroyed in
    // reverse order, so the list outlives the handler. The captured this also ties the handler to
    // this one object, which must stay where it was built.
    std::vector<std::string> texts;
    DialogAnswerer answerer { "program-box", [this](wxDialog* d) {
                                 texts.push_back(dialogText(d));
                                 d->EndModal(wxID_OK);
                             } };
};

TEST(ProgramBoxes, ARefusedChannelRenameSaysWhy)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    setup.addChannelUndoable(7, "Oil Pressure");
    setup.addChannelUndoable(7, "Oil Temp");
    UnifiedChannelModel& channels = setup.channelModel();
    // Looked up once and used for both cases, which works because a refused rename leaves the
    // channel in place under its old name.
    UnifiedChannel* temp = channels.findByName("Oil Temp");
    ASSERT_NE(temp, nullptr);
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        { "Oil Pressure", "A channel already exists called \"Oil Pressure\"" },
        { "", "Can't set a blank channel name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case starts with an empty list, so comparing with a one-element
        // vector checks both the wording and that exactly one box came up.
        ShownBoxes boxes;
        channels.rename(vork::GuardedPtr<UnifiedChannel>(temp), vork::String(c.name));
        EXPECT_EQ(boxes.texts, std::vector<std::string> { c.text });
        EXPECT_NE(channels.findByName("Oil Temp"), nullptr) << "the channel keeps its name";
    }
}

TEST(ProgramBoxes, AnInternalErrorSaysWhereTheBackupWent)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    // A type of its own, so the catch below takes the stop raised by this test and lets other
    // exceptions through.
    struct Stopped
    {
    };
    // The replacement throws, which brings control back to the test when the model gives up. The
    // handler is set through a static function and outlives this setup, so the previous one is
    // kept and put back at the end.
    const SetupModel::FatalStop previous = SetupModel::setFatalStop([] { throw Stopped {}; });
    // A listener that writes to its item each time it hears of it: the deliveries nest without end.
    struct Echo : SetupNodeListener
    {
        SetupItemPtr item;
        // Bounds the nesting if the model does not stop it: the first event writes 199, the next
        // 198, and so on down to 0, after which the listener stays quiet. Each write differs from
        // the value before it.
        int left = 200;
        void onNodeEvent(const SetupNodeEvent&) override
        {
            if (left-- > 0)
                item->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(left));
        }
    } echo;
    SetupItemPtr group = setup.rootItem()->appendChild(TID_GROUP);
    ASSERT_TRUE(group);
    // The item is set before the listener is attached, because onNodeEvent writes through it on
    // the first event.
    echo.item = group;
    group->addListener(&echo);
    ShownBoxes boxes;
    try {
        // Opened inside the try, so the throw closes the scope on its way out, before the listener
        // is detached and the handler restored.
        SetupUndoScope scope(setup, vork::String("echo"));
        group->insertValueT<std::uint16_t>(VID_IDNUM, 1);
    } catch (const Stopped&) {
    }
    // echo is a local object and the group was given its address, so it is detached before it goes
    // out of scope.
    group->removeListener(&echo);
    SetupModel::setFatalStop(previous);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // rfind from position 0 compared with 0 is a test for a prefix; the path that follows differs
    // from run to run and is left unchecked.
    EXPECT_EQ(boxes.texts[0].rfind("An internal error occurred.\n\nA backup of your setup was saved to:\n", 0), 0u)
        << boxes.texts[0];
}

TEST(ProgramBoxes, ATagInUseIsRemovedAfterTheQuestion)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    TagsEditor* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = descendant<TagsEditor>(tab.designTab())) != nullptr; }));
    {
        // Lives in its own block, so this answerer is gone before the one for the removal takes
        // over.
        DialogAnswerer define("program-tag-define", [](wxDialog* d) { d->EndModal(wxID_YES); });
        editor->onTagEntered("Race");
        EXPECT_EQ(define.count(), 1) << "a new tag is defined on request";
    }
    TagDefinitionsModel& definitions = frame().setup()->tagDefinitionsModel();
    ASSERT_TRUE(definitions.contains("Race"));
    std::vector<std::string> asked;
    // One handler serves two nested dialogs. For the definitions list it selects the first row and
    // calls removeSelected, which brings up the question; the handler is then entered again,
    // records the text and answers it. Control returns to the first call, which closes the list.
    DialogAnswerer dialogs("program-tag-remove", [&](wxDialog* d) {
        if (auto* list = dynamic_cast<TagsDefinitionsDialog*>(d)) {
            vork::ModelSelection selection;
            selection.add(list->grid()->index(0, 0));
            list->grid()->setSelection(selection);
            list->removeSelected();
            d->EndModal(wxID_CANCEL);
            return;
        }
        asked.push_back(dialogText(d));
        d->EndModal(5117); // "Remove tags anyway"
    });
    editor->picker()->openDefinitions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Remove tags anyway"), std::string::npos) << asked[0];
    EXPECT_FALSE(definitions.contains("Race"));
}

TEST(ProgramBoxes, TheScreenLibraryAsksBeforeOverwritingAScreen)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ScreenPanel& canvas = tab.designTab()->editor()->canvas();
    ASSERT_NE(canvas.addGaugeAt(4, GaugePoint { 10, 10 }), nullptr);
    // Taken before duplicateScreen, so target stays the page that holds the added gauge, whichever
    // page the canvas shows afterwards.
    ScreenPage& target = *canvas.page();
    const int gaugesBefore = target.item()->childCount(TID_GAUGE);
    canvas.duplicateScreen();
    ScreenLibraryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
    // the second screen, empty but for its placeholder
    ScreenLibraryPanel& panel = *dialog->panel();
    // Item 1 is the second screen and can be fetched only once the source holds more than one.
    ASSERT_TRUE(waitUntil([&] { return panel.source()->count() > 1; }));
    panel.selectItem(panel.source()->getItem(1).get());
    ASSERT_FALSE(panel.selectedItems().empty());
    std::vector<std::string> asked;
    // Captured by reference, so changing it later makes the same answerer say Yes to the second
    // call.
    int answer = wxID_NO;
    DialogAnswerer question("program-library-overwrite", [&](wxDialog* d) {
        asked.push_back(dialogText(d));
        d->EndModal(answer);
    });
    dialog->applyToScreen(target);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "The contents of \"Screen 1\" will be overwritten.\n\nContinue?");
    EXPECT_EQ(target.item()->childCount(TID_GAUGE), gaugesBefore) << "No keeps the screen";
    answer = wxID_YES;
    dialog->applyToScreen(target);
    EXPECT_EQ(asked.size(), 2u);
    // Fewer rather than none: the copied screen brings its placeholder along, so the count need
    // not fall to 0.
    EXPECT_LT(target.item()->childCount(TID_GAUGE), gaugesBefore) << "Yes copies the other screen over it";
    dialog->Destroy();
}

TEST(ProgramBoxes, ABadGaugeValueSaysWhy)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ScreenPanel& canvas = tab.designTab()->editor()->canvas();
    std::shared_ptr<Gauge> value = canvas.addGaugeAt(6, GaugePoint { 20, 20 });
    ASSERT_NE(value, nullptr);
    // Run before the lookup, so that find searches a filled property list.
    value->rebuildProperties();
    GaugeProperty* format = value->properties().find(vork::String("gauge/formatString"));
    ASSERT_NE(format, nullptr);
    // Read before the bad text is committed, to show afterwards that the refusal left the value
    // untouched.
    const vork::String before = format->valueText();
    ShownBoxes boxes;
    format->commitText(vork::String("##9.#q"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Unexpected character 'q'"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(format->valueText(), before) << "the gauge keeps its format";
}

} // namespace
