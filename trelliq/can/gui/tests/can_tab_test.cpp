// The CAN tab: its three pages in order, setups handed to every page, items shown by the first page
// that knows them, and the import entries the main window's file drops reach.
#include "trelliq/can/gui/can_tab.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>

#include "trelliq/app/drop_target.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_request_tab.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "testing/layout_table.h"
#include "trelliq/can/can_transmit.h"
#include "trelliq/setup/channel.h"
#include "trelliq/settings/user_settings.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;

/// A page that answers showItem for one location and counts the questions.
class FakePage : public AppPanel
{
public:
    FakePage(wxWindow* parent, const void* known, std::vector<int>& asked, int number)
        : AppPanel(parent)
        , known_(known)
        , asked_(asked)
        , number_(number)
    {
    }
    bool showItem(const void* location) override
    {
        // The number is noted before the answer, so a page that refuses the item is recorded as
        // well.
        asked_.push_back(number_);
        return location == known_;
    }

private:
    const void* known_;
    // Owned by the test and shared by its fake pages, so their order of entries is the order of
    // the questions. It must still exist whenever showItem is called.
    std::vector<int>& asked_;
    int number_;
};

/// The splitters under a window, depth first.
void collectSplitters(wxWindow* window, std::vector<vork::gui::wx::Splitter*>& out)
{
    // A splitter is added before the search goes into it, so an outer splitter precedes the ones
    // nested in its panes. The keys and sideBySide lists of the cases below are matched by index
    // and depend on this order.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* splitter = dynamic_cast<vork::gui::wx::Splitter*>(child))
            out.push_back(splitter);
        collectSplitters(child, out);
    }
}

TEST(CanTab, EachPageOpensWithTheSashesWhereTheyWereDragged)
{
    struct Case
    {
        const char* name;
        // A factory rather than a window, because each case builds its page twice: once to drag
        // the sashes and once to see them restored.
        std::function<wxWindow*(wxWindow*)> make;
        std::vector<const char*> keys;
        std::vector<bool> sideBySide; ///< per splitter; otherwise one pane above the other
    };
    const Case cases[] = {
        { "receive", [](wxWindow* parent) -> wxWindow* { return new CanReceiveTab(parent); },
            { "CanReceiveTab/splitter/outer", "CanReceiveTab/splitter/main", "CanReceiveTab/splitter/top" },
            { true, false, true } },
        { "request", [](wxWindow* parent) -> wxWindow* { return new CanRequestTab(parent); },
            { "CanRequestTab/splitter/outer" }, { true } },
        { "transmit", [](wxWindow* parent) -> wxWindow* { return new CanTransmitTab(parent); },
            { "CanTransmitTab/splitter/outer", "CanTransmitTab/splitter/message", "CanTransmitTab/splitter/signals" },
            { true, true, false } },
    };
    UserSettings& settings = UserSettings::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<vork::Variant> before;
        // The stored values are kept before any page exists, since the drags below change them and
        // other tests share the same settings object.
        for (const char* key : c.keys)
            before.push_back(settings.getValue(vork::String(key)));
        cangui_test::Host host;
        wxWindow* page = c.make(host.frame);
        // The rectangles and the available length read below come from this layout pass.
        host.frame->Layout();
        std::vector<vork::gui::wx::Splitter*> splitters;
        collectSplitters(page, splitters);
        // The loops below index keys and sideBySide by splitter, so a differing count has to end
        // the test here.
        ASSERT_EQ(splitters.size(), c.keys.size());
        std::vector<std::string> dragged;
        for (std::size_t i = 0; i < splitters.size(); ++i) {
            const wxRect first = splitters[i]->layout()->firstRect();
            const wxRect second = splitters[i]->layout()->secondRect();
            if (c.sideBySide[i])
                EXPECT_TRUE(second.x > first.GetRight() && second.y == first.y) << c.keys[i] << ": side by side";
            else
                EXPECT_TRUE(second.y > first.GetBottom() && second.x == first.x) << c.keys[i] << ": one above the other";
            // A third of the room plus the splitter's index: with 600 available the splitters go
            // to 200, 201 and 202. Splitters of equal room thus get different positions, and
            // states swapped between them would show.
            int position = splitters[i]->layout()->available() / 3 + static_cast<int>(i);
            // Calls the layout's drag handler directly, so no mouse events are needed.
            splitters[i]->layout()->onSashDragged(position);
            dragged.push_back(utf8(splitters[i]->saveState()));
        }
        // A child window is deleted at once by Destroy, so the second page starts without the
        // first and can take the positions only from what was stored.
        page->Destroy();
        page = c.make(host.frame);
        host.frame->Layout();
        // The collected pointers died with the first page, and collectSplitters appends to what
        // the vector holds.
        splitters.clear();
        collectSplitters(page, splitters);
        ASSERT_EQ(splitters.size(), dragged.size());
        for (std::size_t i = 0; i < splitters.size(); ++i)
            EXPECT_EQ(utf8(splitters[i]->saveState()), dragged[i]) << c.keys[i];
        page->Destroy();
        // Put back only after the page is gone, so nothing the page does while it lives can
        // replace the restored values.
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            settings.setValue(vork::String(c.keys[i]), before[i]);
    }
}

TEST(CanTab, AsksThePagesInOrderUntilOneShowsTheItem)
{
    cangui_test::Host host;
    // The pages compare addresses only, so these two integers serve as identities and their values
    // play no part.
    int onlyTransmit = 0;
    int nobody = 0;
    std::vector<int> asked;
    // Page 2 alone knows an item. The other two hold a null pointer, which matches neither address
    // asked for below.
    auto* tab = new CanTab(host.frame, [&](int page, wxWindow* parent) -> AppPanel* {
        return new FakePage(parent, page == 2 ? &onlyTransmit : nullptr, asked, page);
    });
    EXPECT_TRUE(tab->showItem(&onlyTransmit));
    EXPECT_EQ(asked, (std::vector<int> { 0, 1, 2 }));
    asked.clear();
    // An address no page knows: each page is asked once and the tab then answers false.
    EXPECT_FALSE(tab->showItem(&nobody));
    EXPECT_EQ(asked, (std::vector<int> { 0, 1, 2 }));
}

TEST(CanTab, PagesLabelsAndSetups)
{
    cangui_test::Host host;
    auto* tab = new CanTab(host.frame);
    host.frame->Layout();
    ASSERT_EQ(tab->tabs()->pageCount(), 3);
    const char* labels[] = { "CAN Receive", "CAN Request", "CAN Transmit" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(utf8(tab->tabs()->infoOf(tab->page(i)).title), labels[i]);
    ASSERT_TRUE(tab->receivePage());
    ASSERT_TRUE(tab->requestPage());
    ASSERT_TRUE(tab->transmitPage());
    tab->setSetup(host.setup());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tab->page(i)->setup(), host.setup());
    vork::gui::wx::testing::saveScreenshot(host.frame, "can_tab");
    // A null setup has to reach the pages too, so that none keeps holding the old one.
    tab->setSetup(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tab->page(i)->setup());
}

// every control's place, size and words as the user sees them on each page over a setup with one
// receive signal
TEST(CanTab, LayoutTables)
{
    cangui_test::Host host;
    host.signal(0, "Engine_Speed", 0x100, 0, 16);
    CanRequestItem request = CanRequestItem::create(host.model(), CanRequestItem(), 0);
    request.setRate(10);
    if (Channel* c = request.channel.get())
        c->setName(String("Oil_Pressure"));
    CanTransmitMsg::create(host.model(), CanTransmitMsg(), 0);
    // Host::signal flushes its own events, but the request and the message were created directly
    // on the model, so theirs are delivered here before the tab sees the setup.
    host.model().flushNodeEvents();
    auto* tab = new CanTab(host.frame);
    host.frame->Layout();
    tab->setSetup(host.setup());
    const char* const tables[] = { "/layouts/can_receive_page.txt", "/layouts/can_request_page.txt",
        "/layouts/can_transmit_page.txt" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tables[i]);
        // The table is compared with the whole frame, so the page it describes must be the
        // selected one.
        tab->tabs()->selectIndex(i);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*host.frame, std::string(QOR_TEST_DATA) + tables[i]));
    }
    tab->setSetup(nullptr);
}

TEST(CanTab, DroppedFilesReachTheReceivePage)
{
    cangui_test::Host host;
    EXPECT_FALSE(importCanFile(String("nothing.dbc"))) << "no CAN page yet";
    {
        auto* tab = new CanTab(host.frame);
        tab->setSetup(host.setup());
        // Starts on the last page, so that index 0 after the import proves the tab switched to the
        // receive page.
        tab->tabs()->selectIndex(2);
        EXPECT_TRUE(importCanFile(String(cangui_test::dbcFile().c_str())));
        EXPECT_EQ(tab->tabs()->currentIndex(), 0);
        ASSERT_TRUE(tab->receivePage()->dbcDialog());
        // The dialog does not block, so the import has returned with it still open and the test
        // has to close it.
        tab->receivePage()->dbcDialog()->Destroy();
        // The scan-log import reads these definitions, so they must be in place before the next
        // call.
        cangui_test::installObdiiDefinitions();
        // One port at speed 500 with one ECU of id 0x7E8; a speed of 0 would write no ECU at all.
        EXPECT_TRUE(importObdiiScanLog(String(cangui_test::scanLogFile("drop.obdiilog", { 500 }, 0x7E8).c_str())));
        ASSERT_TRUE(tab->receivePage()->obdiiDialog());
        tab->receivePage()->obdiiDialog()->Destroy();
        tab->setSetup(nullptr);
        tab->Destroy();
    }
    // With the tab destroyed, the import entry answers false again.
    EXPECT_FALSE(importObdiiScanLog(String("gone.obdiilog")));
}

} // namespace

namespace {

TEST(CanTab, TheMainWindowHandsDroppedCanFilesToThePage)
{
    cangui_test::Host host;
    UserSettings::instance().saveAll();
    auto* main = new AppMainFrame();
    wxTheApp->SetTopWindow(main);
    main->Show();
    {
        // Ends the modal message with OK, which would otherwise hold up openDroppedFiles, and
        // counts it.
        vork::gui::wx::testing::DialogAnswerer refused("drop-without-page", [](wxDialog* d) { d->EndModal(wxID_OK); });
        main->openDroppedFiles(0, 0, { String(cangui_test::dbcFile().c_str()) });
        EXPECT_EQ(refused.count(), 1) << "without a CAN page the file is refused";
    }
    auto* tab = new CanTab(main);
    tab->setSetup(host.setup());
    {
        // No dialog is expected here; one that does appear is closed and counted, so the test
        // fails instead of hanging.
        vork::gui::wx::testing::DialogAnswerer none("drop-with-page", [](wxDialog* d) { d->EndModal(wxID_OK); });
        // The upper-case extension checks that the file type is recognised regardless of case.
        main->openDroppedFiles(0, 0, { String(cangui_test::dbcFile("dropped.DBC").c_str()) });
        EXPECT_EQ(none.count(), 0);
    }
    ASSERT_TRUE(tab->receivePage()->dbcDialog());
    tab->receivePage()->dbcDialog()->Destroy();
    tab->setSetup(nullptr);
    main->Destroy();
    // A top-level window is deleted only later, from the event loop, so the loop runs here while
    // the host and its setup still exist.
    qor::testing::pumpFor(50);
}

} // namespace
