// What the program asks and reports through library code is shown to the user: each scene runs in
// the started program and the box it shows is answered as a user would.
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/setup/gui/tags_definitions_dialog.h"
#include "trelliq/setup/gui/tags_editor.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tag_models.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/vocabulary.h"
#include "vork/grid/abstract_grid.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

template <class T> T* descendant(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* deeper = descendant<T>(child))
            return deeper;
    }
    return nullptr;
}

template <class T> T* shownTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown())
            return found;
    return nullptr;
}

TEST(ProgramBoxes, RepeatedSignalNamesOfACanImportAreAskedAbout)
{
    newSetup();
    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    can->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
    ImportDbcDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
    std::vector<std::string> asked;
    DialogAnswerer keep("program-can-duplicate", [&](wxDialog* d) {
        asked.push_back(dialogText(d));
        auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(d);
        ASSERT_NE(task, nullptr) << dialogText(d);
        ASSERT_NE(task->verificationBox(), nullptr);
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

/// Collects the message of every box shown while it lives and answers OK.
struct ShownBoxes
{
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
    struct Stopped
    {
    };
    const SetupModel::FatalStop previous = SetupModel::setFatalStop([] { throw Stopped {}; });
    // A listener that writes to its item each time it hears of it: the deliveries nest without end.
    struct Echo : SetupNodeListener
    {
        SetupItemPtr item;
        int left = 200;
        void onNodeEvent(const SetupNodeEvent&) override
        {
            if (left-- > 0)
                item->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(left));
        }
    } echo;
    SetupItemPtr group = setup.rootItem()->appendChild(TID_GROUP);
    ASSERT_TRUE(group);
    echo.item = group;
    group->addListener(&echo);
    ShownBoxes boxes;
    try {
        SetupUndoScope scope(setup, vork::String("echo"));
        group->insertValueT<std::uint16_t>(VID_IDNUM, 1);
    } catch (const Stopped&) {
    }
    group->removeListener(&echo);
    SetupModel::setFatalStop(previous);
    ASSERT_EQ(boxes.texts.size(), 1u);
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
        DialogAnswerer define("program-tag-define", [](wxDialog* d) { d->EndModal(wxID_YES); });
        editor->onTagEntered("Race");
        EXPECT_EQ(define.count(), 1) << "a new tag is defined on request";
    }
    TagDefinitionsModel& definitions = frame().setup()->tagDefinitionsModel();
    ASSERT_TRUE(definitions.contains("Race"));
    std::vector<std::string> asked;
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

} // namespace
