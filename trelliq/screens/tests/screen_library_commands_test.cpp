// The canvas's screen library commands on real windows: duplicate and import open the library
// dialog for the shown page, export hands a one-page copy to the owner's saver.
#include "trelliq/screens/gui/screen_panel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/log.h>

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/source_picker.h"
#include "vork/files/paths.h"
#include "trelliq/screens/library/tests/source_fixture.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "setupvocab/vocabulary.h"
#include "vork/settings/settings.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using namespace library_testing;
using qor::testing::pumpFor;

class LibraryCommands : public CacheFixture
{
protected:
    LibraryCommands() : frame(new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(40, 40), wxSize(460, 380)))
    {
        setup->setUndoHandler(&history);
        frame->Show();
    }
    ~LibraryCommands() override
    {
        for (ScreenLibraryDialog* dialog : dialogs())
            dialog->Destroy();
        if (panel)
            panel->setSetup(nullptr);
        setup->setUndoHandler(nullptr);
        frame->Destroy();
        pumpFor(50);
    }
    /// A canvas (with or without the cache context) showing the second page, "Target".
    ScreenPanel& canvas(bool withContext)
    {
        panel = new ScreenPanel(frame, withContext ? context.get() : nullptr);
        panel->SetSize(0, 0, 420, 340);
        panel->setDialogSettings(&store);
        panel->setSetup(setup);
        panel->showPage(targetNumber());
        return *panel;
    }
    std::uint16_t targetNumber() const { return setup->screen().numbers()[1]; }
    ScreenPage& target() const { return *setup->screen().page(targetNumber()); }
    static std::vector<ScreenLibraryDialog*> dialogs()
    {
        std::vector<ScreenLibraryDialog*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<ScreenLibraryDialog*>(window); dialog && !dialog->IsBeingDeleted())
                found.push_back(dialog);
        return found;
    }
    bool selectByName(ScreenLibraryDialog& dialog, const char* name)
    {
        ScreenLibraryPanel& library = *dialog.panel();
        for (std::size_t row = 0; row < library.source()->count(); ++row) {
            ScreenLibraryItemPtr candidate = library.source()->getItem(static_cast<int>(row));
            if (candidate->name() == S(name)) {
                library.selectItem(candidate.get());
                return !library.selectedItems().empty();
            }
        }
        return false;
    }

    wxLogNull quiet;
    wxFrame* frame;
    ScreenPanel* panel = nullptr;
    std::shared_ptr<::Setup> setup = makeSetup({ { "Source", "", "", false }, { "Target", "", "", false } });
    vork::CommandHistory history;
    vork::Settings store;
    platform::ui::ScriptedUi ui;
};

TEST_F(LibraryCommands, DuplicateOffersTheSetupsScreensAndOneUndoRestoresThePage)
{
    ScreenPanel& canvas = this->canvas(false);
    EXPECT_TRUE(canvas.canDuplicateScreen()) << "duplicate needs no cache context";
    const int before = history.commandCount();
    canvas.duplicateScreen();
    std::vector<ScreenLibraryDialog*> open = dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->GetTitle(), "Duplicate Screen");
    EXPECT_EQ(open[0]->picker(), nullptr) << "the setup's own screens, no source picker";
    vork::gui::wx::testing::saveScreenshot(open[0], "canvas_duplicate_screen");
    ASSERT_TRUE(selectByName(*open[0], "Source"));
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    open[0]->runGuarded(ok);
    pumpFor(50);
    EXPECT_EQ(target().name(), S("Source"));
    ASSERT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay), S("Duplicate screen"));
    history.undo();
    EXPECT_EQ(target().name(), S("Target"));
}

TEST_F(LibraryCommands, ImportNeedsTheCacheContext)
{
    struct Case
    {
        const char* name;
        bool withContext;
        std::size_t dialogs;
    };
    const Case cases[] = { { "without a context", false, 0 }, { "with a context", true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenPanel& canvas = this->canvas(c.withContext);
        EXPECT_EQ(canvas.canImportScreen(), c.withContext);
        canvas.importScreen();
        std::vector<ScreenLibraryDialog*> open = dialogs();
        ASSERT_EQ(open.size(), c.dialogs);
        if (!open.empty()) {
            EXPECT_EQ(open[0]->GetTitle(), "Import Screen");
            ASSERT_NE(open[0]->picker(), nullptr);
            // a first import starts in the program's setups folder, there even before any save
            EXPECT_EQ(open[0]->picker()->folder(), ScreenLibraryDialog::defaultFolder());
            EXPECT_TRUE(vork::isDirectory(ScreenLibraryDialog::defaultFolder()));
            open[0]->Destroy();
        }
        panel->setSetup(nullptr);
        panel->Destroy();
        panel = nullptr;
        pumpFor(20);
    }
}

TEST_F(LibraryCommands, ExportHandsTheSaverAOnePageCopy)
{
    ScreenPanel& canvas = this->canvas(true);
    EXPECT_FALSE(canvas.canExportScreen()) << "no saver yet";
    EXPECT_FALSE(canvas.exportScreenPage());
    std::shared_ptr<::Setup> saved;
    bool answer = true;
    canvas.setPackageSaver([&saved, &answer](std::shared_ptr<::Setup> package) {
        saved = std::move(package);
        return answer;
    });
    EXPECT_TRUE(canvas.canExportScreen());
    const int pages = setup->screen().pageCount();
    ASSERT_TRUE(canvas.exportScreenPage()) << (ui.texts().empty() ? std::string() : ui.texts()[0]);
    ASSERT_NE(saved, nullptr);
    std::vector<std::uint16_t> kept;
    SetupGroupPtr items = saved->setupItem()->childGroup(TID_SCREEN_PAGES, false);
    for (int i = 0; items && i < items->size(); ++i)
        if (const auto n = items->item(i)->getValueT<std::uint16_t>(VID_IDNUM, 0); n != 0)
            kept.push_back(n);
    EXPECT_EQ(kept, (std::vector<std::uint16_t> { targetNumber() })) << "the shown page only (and page 0)";
    EXPECT_NE(saved.get(), setup.get());
    EXPECT_EQ(setup->screen().pageCount(), pages) << "the open setup keeps its pages";
    EXPECT_TRUE(ui.texts().empty());
    answer = false;
    EXPECT_FALSE(canvas.exportScreenPage()) << "a declined save answers false";
}

TEST_F(LibraryCommands, WithoutAPageTheCommandsDoNothing)
{
    panel = new ScreenPanel(frame, context.get());
    panel->setDialogSettings(&store);
    panel->setPackageSaver([](std::shared_ptr<::Setup>) { return true; });
    EXPECT_FALSE(panel->canDuplicateScreen());
    EXPECT_FALSE(panel->canImportScreen());
    EXPECT_FALSE(panel->canExportScreen());
    panel->duplicateScreen();
    panel->importScreen();
    EXPECT_FALSE(panel->exportScreenPage());
    EXPECT_TRUE(dialogs().empty());
}

} // namespace
