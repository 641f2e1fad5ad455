// What the program asks and reports through library code is shown to the user: each scene runs in
// the started program and the box it shows is answered as a user would.
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/setup/setup.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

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

} // namespace
