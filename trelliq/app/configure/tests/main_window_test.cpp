// The configure tab in the main window: the document page at start, the road from Screens to a
// gauge placed from the palette and edited in the form, the layout lock, the screen list popup,
// the Screens page's refresh and menu, and the workspace bringing the tab back.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/textctrl.h>

#include "configure_test_util.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/configure/config_page_sidebar.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/driver_media.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/gauge_tree_panel.h"
#include "trelliq/screens/gui/layout_locked_warning.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_list_popup.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/screen.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/menu.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/ui_action.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "trelliq/app/cache_context.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace configuretest;

// Each test gets a real main frame with the configure tab docked in it. The constructor resets the
// stored layout, installs the gauge maker and the tab factory, and only then builds the frame.
// Tests call open() for a setup and drive panels through design() and screens(). Their handlers
// and signals are called directly, and the event loop is pumped where a result arrives late. The
// undo history, the settings and the current tab are shared through globals, so the destructor
// takes the frame down before it clears the hooks.
class MainWindow : public ::testing::Test
{
protected:
    MainWindow()
    {
        clearSidebarSettings();
        // Splitter sizes are kept in the user settings and outlive a frame. Without this reset,
        // sizes left by an earlier test would replace the 250 that the splitter test expects at
        // start.
        for (const char* key : { "ScreensTabPanel/splitter/main", "ScreensTabPanel/splitter/left" })
            UserSettings::instance().setValue(key, vork::String());
        // The gauge maker and the tab factory have to be in place before makeFrame(), since the
        // tab is read from the finished frame a few lines below.
        useTestGauges();
        installConfigureTab();
        frame = shelltest::makeFrame();
        // Showing a window takes some turns of the event loop. Tests that measure positions or
        // check IsShownOnScreen() need the frame to be really on screen.
        qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); });
        // The cast gives null if the frame has no configure tab. design() and screens()
        // dereference this pointer without a check, which is why the first test asserts it.
        tab = dynamic_cast<ConfigureTab*>(frame->configureTab());
    }
    ~MainWindow() override
    {
        // The frame is null when a test destroyed it and stopped before making the next one.
        // Otherwise the setup is taken out first, so the panels let go of its pages while they
        // still exist.
        if (frame) {
            frame->setSetup(nullptr);
            frame->Destroy();
        }
        // wxWidgets deletes a destroyed top-level window later, from the event loop. Pumping here
        // lets that happen before the gauge maker and the factory are cleared.
        qor::testing::pumpFor(20);
        GaugeListModel::setSampleGaugeMaker(nullptr);
        setConfigureTabFactory(nullptr);
    }
    /// A setup of the display model whose pages make test gauges.
    std::shared_ptr<SetupModel> open(std::int16_t model = 2)
    {
        auto setup = SetupModel::createNew(model);
        // Makers are set page by page before the frame sees the setup, so that whatever the panels
        // build from it already uses test gauges. Numbers without a page are skipped.
        for (std::uint16_t number : setup->screen().numbers())
            if (ScreenPage* page = setup->screen().page(number))
                page->gaugeModel().setGaugeMaker(&makeTestGauge);
        frame->setSetup(setup);
        qor::testing::pumpFor(20);
        return setup;
    }
    ScreensTabPanel& design() { return *tab->designTab(); }
    ScreensTab& screens() { return *tab->screensTab(); }
    // Looks the action up by key at each call, in the actions current at that moment. The lock
    // test checks the result for null before using it.
    vork::gui::wx::UiAction* lockAction() { return AppActions::current()->find("actions/lockLayout"); }
    // Walks the categories of the property form and returns the first gauge row with the given
    // key. Rows of other kinds fail the cast and are passed over. The editor is written only on a
    // match, so a caller must check the returned row before using it.
    GaugePropertyRow* formRow(const char* key, wxWindow** editor)
    {
        for (const auto& category : design().propertyForm()->categories())
            for (const auto& row : category->properties)
                if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get()))
                    if (p->name() == vork::String(key)) {
                        *editor = row->editor;
                        return p;
                    }
        return nullptr;
    }
    wxKeyEvent key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        return event;
    }

    // Silences wxWidgets logging for as long as the fixture lives. As a member it is built before
    // the constructor body runs and goes after the destructor body, so the making and closing of
    // the frame are covered too.
    wxLogNull quiet;
    // Closed with Destroy(), not delete. A test that destroys it must also set it to null, because
    // the destructor uses any pointer that is not null.
    AppMainFrame* frame = nullptr;
    // Belongs to the frame and dangles once that is destroyed. A test that makes a second frame
    // has to fetch the tab again.
    ConfigureTab* tab = nullptr;
};

TEST_F(MainWindow, TheConfigureTabIsTheDocumentAndScreensComesFirst)
{
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(ConfigureTab::instance(), tab);
    EXPECT_EQ(AppPanel::centralPage(), tab);
    ASSERT_NE(frame->dockPanel()->root(), nullptr);
    EXPECT_NE(frame->dockPanel()->root()->findPanel(tab), nullptr) << "docked as the document";
    EXPECT_TRUE(tab->IsShownOnScreen());
    open();
    tab->selectScreensPage();
    EXPECT_EQ(tab->currentPage(), &screens());
    frame->Layout();
    vork::gui::wx::testing::saveScreenshot(frame, "main_window_configure_tab");
}

// Over the page editor a strip one tile row high: the lock warning, then the gauge tiles to the
// right edge.
TEST_F(MainWindow, TheTileStripIsOneRowHighOverTheEditor)
{
    open();
    tab->selectPage(&design());
    ASSERT_EQ(tab->currentPage(), &design());
    frame->Layout();
    qor::testing::pumpFor(20);
    GaugeListPanel* palette = design().palette();
    wxWindow* strip = palette->GetParent();
    ASSERT_NE(strip, &design());
    EXPECT_EQ(strip->GetBackgroundColour(), vork::gui::wx::SmartColour(12).colour());
    EXPECT_EQ(palette->GetSize().y, palette->rowHeight() + 1) << "a row of tiles and its edge";
    const int lockHeight = design().lockWarning()->GetBestSize().y;
    // The taller of the two decides the height of the strip. With a row height of 60 and a warning
    // 20 high, the strip is max(61, 20) = 61.
    EXPECT_EQ(strip->GetSize().y, std::max(palette->rowHeight() + 1, lockHeight));
    const wxRect tiles = palette->GetRect();
    // wxRect::GetRight() is the last column inside the rectangle, not the one after it. In a strip
    // 800 wide the tiles must end at 799.
    EXPECT_EQ(tiles.GetRight(), strip->GetClientSize().x - 1) << "the tiles take the rest of the row";
    if (design().lockWarning()->IsShown())
        EXPECT_EQ(tiles.x, design().lockWarning()->GetRect().GetRight() + 1);
    // Screen coordinates are used because the editor and the strip need not share a parent.
    // GetBottom() is inclusive as well, hence the 1 added to reach the next row.
    const wxRect editor = design().editor()->GetScreenRect();
    EXPECT_EQ(editor.y, strip->GetScreenRect().GetBottom() + 1) << "the editor right under the strip";
}

TEST_F(MainWindow, FromScreensToAPlacedAndEditedGauge)
{
    auto setup = open();
    tab->selectScreensPage();
    const std::vector<std::uint16_t>& numbers = setup->screen().numbers();
    // Guards numbers[1] below, which needs at least two pages.
    ASSERT_GT(numbers.size(), 1u);
    const std::uint16_t number = numbers[1];
    // The cast is unchecked and relies on the panel's source being the one made for a setup, as it
    // is once a setup is open.
    screens().libraryPanel()->selectItem(
        std::static_pointer_cast<ScreenLibrarySourceSetup>(screens().libraryPanel()->source())->itemByPageId(number).get());
    // Has to hold before the next step, which takes the front of the selected items and needs the
    // list not to be empty.
    ASSERT_EQ(screens().libraryPanel()->selectedPageNumber(), number);
    // Emitting the signal stands in for the user activating the tile. The tab answers by going to
    // the design page with that screen in the editor.
    screens().libraryPanel()->itemActivated.emit(screens().libraryPanel()->selectedItems().front());
    ASSERT_EQ(tab->currentPage(), &design());
    ScreenPanel& canvas = design().editor()->canvas();
    EXPECT_EQ(canvas.currentPage(), number);
    // Passed in and changed in place: the text starts as "Design" and must come back as the name
    // of the page.
    vork::String title("Design");
    screens().transformTitle(&design(), title);
    EXPECT_EQ(title, canvas.pageDisplayName()) << "a tab of the design page is titled by its page";
    qor::testing::pumpFor(30);

    // a ValueGauge tile dropped on the middle of the page
    GaugeListPanel* palette = design().palette();
    // Stays -1 if no tile has the wanted type, which the assertion after the loop catches before
    // the row is used as an index.
    int row = -1;
    for (int r = 0; r < palette->model().size(); ++r)
        if (palette->model().at(r)->typeCode() == 6)
            row = r;
    ASSERT_GE(row, 0);
    palette->grid()->selectSource(vork::ModelSelection(palette->model().index(row, 0)));
    vork::gui::wx::DragState state;
    const wxRect area = canvas.GetScreenRect();
    // The drop point is the middle of the canvas in screen coordinates. A canvas at x 100 and 400
    // wide gives 100 + 400 / 2 = 300.
    state.position = wxPoint(area.x + area.width / 2, area.y + area.height / 2);
    state.startPosition = palette->GetScreenPosition();
    state.source = palette;
    state.button = 1;
    // The history is shared by the application and may already hold commands, so the checks
    // compare with counts taken just before the drop.
    const int before = appCommandHistory().commandCount();
    GaugeModel& gauges = canvas.page()->gaugeModel();
    const int gaugesBefore = gauges.rowCount();
    // The three handlers are called in the order of a real drag, with the same state, so no mouse
    // has to move. The drop must report that it was taken.
    palette->onDragStart(state);
    EXPECT_TRUE(palette->onDrop(false, state));
    palette->onDragEnd(false, state);
    qor::testing::pumpFor(30);
    ASSERT_EQ(gauges.rowCount(), gaugesBefore + 1);
    EXPECT_GT(appCommandHistory().commandCount(), before);
    // A dropped gauge becomes the selection of the canvas. That is how the test finds it, and also
    // what fills the property form used below.
    std::shared_ptr<Gauge> placed = canvas.selection().first();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->typeCode(), 6);
    EXPECT_EQ(palette->currentGaugeType(), 0) << "the drop leaves no tile selected";
    EXPECT_EQ(design().gaugeTree()->tree()->sourceSelection(), canvas.selection().indexes()) << "in the tree";

    // its properties are in the form; an edit there is one undo step
    wxWindow* editor = nullptr;
    GaugePropertyRow* left = formRow("gauge/left", &editor);
    ASSERT_NE(left, nullptr);
    auto* text = dynamic_cast<vork::gui::wx::TextEdit*>(editor);
    ASSERT_NE(text, nullptr);
    // Counted anew, after the commands of the drop, so that the edit alone must account for
    // exactly one more.
    const int steps = appCommandHistory().commandCount();
    // Emits what the field sends when typing ends. The text "17" has to pass through the row and
    // arrive as the number 17 in the gauge's rectangle.
    text->editingFinished.emit(vork::String("17"));
    EXPECT_EQ(placed->rect().x, 17);
    EXPECT_EQ(appCommandHistory().commandCount(), steps + 1);
    vork::gui::wx::testing::saveScreenshot(frame, "main_window_design_gauge");
}

TEST_F(MainWindow, LockingHidesThePaletteAndDisarmsItsChoice)
{
    open();
    tab->selectPage(&design());
    GaugeListPanel* palette = design().palette();
    ASSERT_GT(palette->model().size(), 0);
    palette->grid()->selectSource(vork::ModelSelection(palette->model().index(0, 0)));
    ScreenPanel& canvas = design().editor()->canvas();
    // Choosing a tile arms the canvas with that type. This is the state that locking must undo, so
    // it is checked first.
    EXPECT_EQ(canvas.placementType(), palette->currentGaugeType());
    ASSERT_NE(lockAction(), nullptr);
    lockAction()->setChecked(true);
    qor::testing::pumpFor(20);
    EXPECT_FALSE(palette->IsShown());
    EXPECT_TRUE(design().lockWarning()->message()->IsShown());
    EXPECT_EQ(vork::String(design().lockWarning()->message()->GetLabel()), vork::String("The layout is locked."));
    EXPECT_EQ(vork::String(design().lockWarning()->unlockLink()->GetLabel()), vork::String("Unlock Layout"));
    EXPECT_EQ(canvas.placementType(), 0) << "the choice made before is not armed";
    EXPECT_TRUE(canvas.layoutLocked());
    vork::gui::wx::testing::saveScreenshot(frame, "main_window_layout_locked");
    // The first toggle unlocks and the second locks again, so the action ends checked. The
    // unlock() that follows therefore starts from a locked layout.
    design().lockWarning()->toggle();
    design().lockWarning()->toggle();
    EXPECT_TRUE(lockAction()->isChecked()) << "two clicks leave it as it was";
    design().lockWarning()->unlock();
    qor::testing::pumpFor(20);
    EXPECT_TRUE(palette->IsShown());
    EXPECT_FALSE(design().lockWarning()->message()->IsShown());
}

TEST_F(MainWindow, TheScreenListPopupOpensOnTheEditedPageAndCloses)
{
    auto setup = open();
    tab->selectPage(&design());
    const std::uint16_t number = setup->screen().numbers()[1];
    design().showPage(number);
    // Collects the choices of all the popups opened here. It stays empty through Escape and the
    // empty Enter, so a stray choice from either would show up there.
    std::vector<int> chosen;
    auto openPopup = [&] {
        // the focus given back once the last list went (the main window takes it late), so that
        // it does not close the new one
        qor::testing::pumpUntil([] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && !dynamic_cast<ScreenListPopup*>(wxGetTopLevelParent(focus));
        }, 2000);
        vork::gui::wx::testing::handleDisplayEvents();
        design().selectScreen();
        ScreenListPopup* popup = design().popup();
        if (popup)
            popup->pageChosen.connect(nullptr, [&chosen](std::uint16_t n) { chosen.push_back(n); });
        qor::testing::pumpFor(30);
        // Asked for again instead of returning the pointer from above, because the popup may have
        // closed while events were handled. The caller then gets null and not a dead window.
        return design().popup();
    };
    ScreenListPopup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->libraryPanel()->selectedPageNumber(), number) << "opens on the edited page";
    vork::gui::wx::testing::saveImage(vork::gui::wx::testing::grabScreen(popup->GetScreenRect()), "screen_list_popup");

    wxKeyEvent escape = key(WXK_ESCAPE);
    popup->filterEvent(escape);
    // Closing may take some turns of the event loop. From here the old popup pointer must not be
    // used; the next openPopup() supplies a new one.
    qor::testing::pumpUntil([this] { return design().popup() == nullptr; }, 2000);
    EXPECT_EQ(design().popup(), nullptr);
    EXPECT_TRUE(chosen.empty()) << "Escape chooses nothing";

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // at once: the keyboard arriving in the tiles late (the window made active) marks the first one
    popup->libraryPanel()->grid()->clearSelection();
    wxKeyEvent enter = key(WXK_RETURN);
    popup->filterEvent(enter);
    qor::testing::pumpUntil([this] { return design().popup() == nullptr; }, 2000);
    EXPECT_EQ(design().popup(), nullptr);
    EXPECT_TRUE(chosen.empty()) << "Enter with nothing selected";

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The third page, so it differs from the second one being edited. The later check on the
    // canvas then proves that the editor really moved.
    const std::uint16_t other = setup->screen().numbers()[2];
    popup->showPage(other);
    wxKeyEvent choose = key(WXK_RETURN);
    popup->filterEvent(choose);
    qor::testing::pumpUntil([this] { return design().popup() == nullptr; }, 2000);
    EXPECT_EQ(chosen, (std::vector<int> { other }));
    EXPECT_EQ(design().editor()->canvas().currentPage(), other);

    // a press inside keeps it, one on the tab outside it closes it
    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // Builds a left press as the window would receive it. Mouse events carry client coordinates,
    // so the screen point is converted: with the client area at (100, 50), the point (110, 60)
    // becomes (10, 10).
    auto press = [](wxWindow* window, const wxPoint& screen) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetEventObject(window);
        event.SetPosition(window->ScreenToClient(screen));
        return event;
    };
    const wxRect inside = popup->GetScreenRect();
    wxMouseEvent within = press(popup->libraryPanel(), inside.GetPosition() + wxPoint(10, 10));
    popup->filterEvent(within);
    qor::testing::pumpFor(20);
    // Compares with the same pointer, so a popup that closed and was opened again would not pass.
    // The next event is sent to it, hence the assertion.
    ASSERT_EQ(design().popup(), popup);
    wxMouseEvent outside = press(tab, tab->GetScreenPosition() + wxPoint(2, 2));
    popup->filterEvent(outside);
    qor::testing::pumpUntil([this] { return design().popup() == nullptr; }, 2000);
    EXPECT_EQ(design().popup(), nullptr);

    // another setup closes it
    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The call passes the setup opened at the start, so the popup closes because a setup is set,
    // even when it is the same object.
    design().setSetup(setup);
    qor::testing::pumpFor(20);
    EXPECT_EQ(design().popup(), nullptr);

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    frame->SetSize(frame->GetSize() + wxSize(-40, -30));
    qor::testing::pumpUntil([this] { return design().popup() == nullptr; }, 3000);
    EXPECT_EQ(design().popup(), nullptr) << "resizing the main window closes it";
}

TEST_F(MainWindow, AHiddenScreensPageRefreshesOnceWhenShown)
{
    auto setup = open();
    tab->selectPage(&design());
    qor::testing::pumpFor(20);
    // Taken after the pump, so refreshes still due from opening the setup are not counted against
    // the renames.
    const int refreshes = screens().refreshCount();
    for (const char* name : { "First", "Second" }) {
        // The scope ends with each turn of the loop, which makes two separate undo steps and so
        // two occasions to refresh. Both must merge into one refresh when the page is shown.
        SetupUndoScope macro(*setup, vork::String("rename"));
        setup->screen().page(setup->screen().numbers()[1])->setName(vork::String(name));
    }
    EXPECT_TRUE(screens().refreshPending());
    EXPECT_EQ(screens().refreshCount(), refreshes);
    tab->selectScreensPage();
    qor::testing::pumpFor(20);
    EXPECT_FALSE(screens().refreshPending());
    EXPECT_EQ(screens().refreshCount(), refreshes + 1);
}

TEST_F(MainWindow, TheEnableItemNamesAPageThatMayBeToggled)
{
    auto setup = open(8);
    tab->selectScreensPage();
    qor::testing::pumpFor(20);
    auto source = std::static_pointer_cast<ScreenLibrarySourceSetup>(screens().libraryPanel()->source());
    struct Case
    {
        const char* name;
        std::uint16_t page;
        bool offered;
    };
    // The order matters: page 3 comes last and stays selected, and the enableScreen() call after
    // the loop acts on it.
    const Case cases[] = {
        { "a page that may not be toggled", 1, false },
        { "an enabled page", 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = source->itemByPageId(c.page);
        ASSERT_NE(item, nullptr);
        screens().libraryPanel()->selectItem(item.get());
        EXPECT_EQ(screens().canEnableScreen(), c.offered);
        vork::gui::wx::MenuPopup menu;
        screens().fillContextMenu(menu, 0, nullptr);
        bool listed = false;
        const vork::String shown = Screen::displayName(*setup, item->page().item().get(), c.page);
        // GetItemLabelText() gives the label without mnemonic marks and shortcut, so it can be
        // compared with the plain caption. The page is enabled, so its item has to read "Disable"
        // and the name.
        for (wxMenuItem* entry : menu.GetMenuItems())
            if (vork::String(entry->GetItemLabelText()) == vork::String("Disable ") + shown)
                listed = true;
        EXPECT_EQ(listed, c.offered);
    }
    screens().enableScreen();
    EXPECT_FALSE(setup->screen().page(3)->isEnabled());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the caption begins with "Enable ". It has changed over because page 3 is now disabled.
    EXPECT_EQ(vork::toUtf8(screens().enableCaption()).rfind("Enable ", 0), 0u);
}

TEST_F(MainWindow, WithoutASelectedScreenTheScreenCommandsDoNothing)
{
    auto setup = open(8);
    tab->selectScreensPage();
    qor::testing::pumpFor(20);
    screens().libraryPanel()->selectItem(nullptr);
    // A negative page number means that nothing is selected. The wait is asserted, since the
    // checks below would mean nothing with a screen still selected.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return screens().libraryPanel()->selectedPageNumber() < 0; }));
    EXPECT_EQ(screens().selectedPage(), nullptr);
    EXPECT_FALSE(screens().canEnableScreen());
    EXPECT_FALSE(screens().canClearScreen());
    std::vector<bool> enabled;
    for (std::uint16_t number : setup->screen().numbers())
        enabled.push_back(setup->screen().page(number)->isEnabled());
    // Called although the checks above say they are not available: the commands themselves have to
    // cope with a missing selection, not just the menu that offers them.
    screens().enableScreen();
    screens().clearScreen();
    std::vector<bool> after;
    for (std::uint16_t number : setup->screen().numbers())
        after.push_back(setup->screen().page(number)->isEnabled());
    EXPECT_EQ(after, enabled);
}

// Import needs a screen and the preview cache: without either it asks nothing and changes nothing.
TEST_F(MainWindow, ImportWithoutAScreenOrThePreviewCacheDoesNothing)
{
    // Cancels a dialog should one appear, so that a failure does not leave the test waiting for
    // input, and counts it for the check at the end.
    vork::gui::wx::testing::DialogAnswerer answerer("import", [](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    CacheContext* cache = CacheContext::current();
    ASSERT_NE(cache, nullptr);
    frame->setSetup(nullptr);
    qor::testing::pumpFor(20);
    design().importScreen(); // no page in the editor
    auto setup = open(8);
    tab->selectScreensPage();
    qor::testing::pumpFor(20);
    const std::uint16_t number = setup->screen().numbers().front();
    screens().libraryPanel()->selectItem(
        std::static_pointer_cast<ScreenLibrarySourceSetup>(screens().libraryPanel()->source())->itemByPageId(number).get());
    ASSERT_NE(screens().selectedPage(), nullptr);
    // No assertion that could leave the test stands between here and the line that puts the cache
    // back, so later tests do not find it missing.
    CacheContext::setCurrent(nullptr);
    design().importScreen(); // a page, no cache
    screens().importScreen();
    CacheContext::setCurrent(cache);
    // Covers all three import calls: the one without a page and the two without a cache.
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_FALSE(setup->isModified());
}

TEST_F(MainWindow, SelectNoneFromAPropertyFieldFocusesTheEditor)
{
    auto setup = open();
    tab->selectPage(&design());
    ScreenPanel& canvas = design().editor()->canvas();
    // The new gauge has to end up selected, since the form shows the rows of the selection and one
    // of them is needed next.
    auto gauge = canvas.addGaugeOfType(6);
    ASSERT_NE(gauge, nullptr);
    qor::testing::pumpFor(20);
    wxWindow* editor = nullptr;
    ASSERT_NE(formRow("gauge/left", &editor), nullptr);
    editor->SetFocus();
    qor::testing::pumpFor(20);
    ASSERT_TRUE(design().focusInPropertyForm());
    EXPECT_TRUE(design().canDelete());
    // Works in two steps. With the focus in the form, the first call just hands it to the canvas;
    // the second, with the focus already there, clears the selection.
    design().selectNone();
    qor::testing::pumpFor(20);
    EXPECT_EQ(wxWindow::FindFocus(), &canvas);
    EXPECT_FALSE(canvas.selection().isEmpty()) << "the selection stays";
    design().selectNone();
    EXPECT_TRUE(canvas.selection().isEmpty());
}

TEST_F(MainWindow, TheDesignSplittersStartAt250AndSurviveARestart)
{
    // The saved text lists the panes in order. The tree is the first pane of the left splitter and
    // the form the second of the main one, so the 250 stands on different sides.
    EXPECT_EQ(vork::toUtf8(design().leftSplitter()->saveState()), "250,-1") << "the gauge tree";
    EXPECT_EQ(vork::toUtf8(design().mainSplitter()->saveState()), "-1,250") << "the property form";
    // Both sizes differ from 250 and from each other, so neither the starting size nor a mix-up of
    // the two splitters could pass for a restored one.
    design().leftSplitter()->setSizes(310, -1);
    design().mainSplitter()->setSizes(-1, 280);
    frame->Destroy();
    frame = nullptr;
    // Lets the first frame really go before the second is made. The fixture's constructor does not
    // run again, so the stored sizes are not reset in between.
    qor::testing::pumpFor(30);

    frame = shelltest::makeFrame();
    qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); });
    tab = dynamic_cast<ConfigureTab*>(frame->configureTab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(vork::toUtf8(design().leftSplitter()->saveState()), "310,-1");
    EXPECT_EQ(vork::toUtf8(design().mainSplitter()->saveState()), "-1,280");
}

TEST(ConnectedDisplay, LoggingIsSupportedUnlessTheDisplayHasNoLogger)
{
    Display::DriverInfoRef withLogger;
    Display::DriverInfoRef withoutLogger;
    // Keeps the first model of each kind, whatever the order of the catalogue, so the test names
    // no particular model.
    for (const Display::DriverInfoRef& info : Display::driverInfoCatalogue()) {
        if (info->hasLogger() && !withLogger)
            withLogger = info;
        if (!info->hasLogger() && !withoutLogger)
            withoutLogger = info;
    }
    ASSERT_TRUE(withLogger && withoutLogger) << "the catalogue has models of both kinds";
    const Display::MediaInfo media;
    const Display::DriverFactoryMedia logger(media, vork::String("/media/a"), withLogger);
    const Display::DriverFactoryMedia plain(media, vork::String("/media/b"), withoutLogger);
    const Display::DriverFactoryMedia unknown(media, vork::String("/media/c"), nullptr);
    const Display::NoDriverFactory nothing;
    struct Case
    {
        const char* name;
        const Display::DriverFactory* display;
        bool supported;
    };
    // Support is refused in one case alone: a description is known and says there is no logger. No
    // display, the placeholder and a display without a description all count as supported.
    for (const Case& c : { Case { "no display", nullptr, true }, Case { "the placeholder row", &nothing, true },
                           Case { "a model with a logger", &logger, true },
                           Case { "a model without one", &plain, false },
                           Case { "a display without a description", &unknown, true } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppMainFrame::loggingSupportedBy(c.display), c.supported);
    }
}

TEST_F(MainWindow, TheWorkspaceBringsTheTabBack)
{
    // Removes what an earlier run may have left, so the text read below must come from this save.
    // A file that does not exist is no error here.
    std::filesystem::remove_all(std::filesystem::path(AppMainFrame::workspaceFilePath().utf8_string()));
    frame->saveWorkspace();
    const std::string saved = qor::testing::readFile(std::filesystem::path(AppMainFrame::workspaceFilePath().utf8_string()));
    EXPECT_NE(saved.find("class=\"ConfigureTab\""), std::string::npos) << saved;
    frame->Destroy();
    frame = nullptr;
    qor::testing::pumpFor(30);
    // The tab goes with its frame and must clear the shared instance, or the next frame would meet
    // a pointer to a dead window.
    EXPECT_EQ(ConfigureTab::instance(), nullptr);

    frame = shelltest::makeFrame();
    // The new frame already has its own configure tab at this point. Loading must put that one in
    // the saved place and not create another.
    frame->loadWorkspace();
    qor::testing::pumpFor(30);
    // Fetched after the load, since the pointer from the first frame is dead and the load could
    // have replaced the tab.
    tab = dynamic_cast<ConfigureTab*>(frame->configureTab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(ConfigureTab::instance(), tab) << "no second tab";
    ASSERT_NE(frame->dockPanel()->root(), nullptr);
    EXPECT_NE(frame->dockPanel()->root()->findPanel(tab), nullptr);
    EXPECT_TRUE(tab->IsShownOnScreen());
    frame->clearWorkspace();
    EXPECT_NE(frame->dockPanel()->root()->findPanel(tab), nullptr) << "a cleared workspace keeps the tab";
}

} // namespace
