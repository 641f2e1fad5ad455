// The Signals page of the message sheet: Add places new signals at free bytes, Remove takes mappings
// out of the lists and their multiplex groups.
#include "editor/msgsheet/signals_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/layout_page.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/tests/subsignal_rows.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/list_ctrl.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Five signals in three messages. Empty holds none of them, Full holds X8 and Y8, and in Muxed the
// signals P and Q share the multiplexor value 1 of Mux.
constexpr char kSignals[] = R"(BU_: A B
BO_ 100 Empty: 8 A
BO_ 200 Full: 8 A
 SG_ X8 : 0|8@1+ (1,0) [0|255] "" B
 SG_ Y8 : 8|8@1+ (1,0) [0|255] "" B
BO_ 300 Muxed: 8 A
 SG_ Mux M : 0|8@1+ (1,0) [0|0] "" B
 SG_ P m1 : 8|8@1+ (1,0) [0|0] "" B
 SG_ Q m1 : 16|8@1+ (1,0) [0|0] "" B
)";

// Opens the same database for each test. A test that needs another one calls OpenBody again, and
// PacketSignalsTest replaces the set-up.
class SignalsPageTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSignals, "signals.dbc");
    }
    // Joins name and linear start bit, as in "Y8@8", so one comparison covers which signals are
    // mapped, where they lie and their order.
    static std::vector<std::string> Names(const std::vector<VMessageSignalAd*>& signals)
    {
        std::vector<std::string> names;
        for (const VMessageSignalAd* signal : signals)
            names.push_back(signal->GetSignalAd().GetName() + "@" + std::to_string(signal->GetLinearStartBit()));
        return names;
    }
};

TEST_F(SignalsPageTest, TwoEightBitSignalsTakeTheFirstTwoFreeBytes)
{
    // A precondition: the places expected below are stated for this setting being on, so the test
    // stops here if it is off.
    ASSERT_TRUE(GetCheckLargeSignalsByteBorder());
    VSgbViewMessage view(*db().FindMessage("Empty"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Empty'", nullptr, 1, nullptr);
    std::vector<std::string> offered;
    // The function is called for the message sheet and, while OnAdd is running, for the selection
    // dialog as well. The title picks the branch.
    DialogAnswerer answerer("message-signals", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            for (int row = 0; row < list->GetItemCount(); ++row) {
                offered.push_back(list->GetItemText(row, 0));
                // The signals are picked by name, because the selection also lists Mux, P and Q
                // and the test does not rely on their rows.
                if (list->GetItemText(row, 0) == "X8" || list->GetItemText(row, 0) == "Y8")
                    list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            }
            clickButton(shown, wxID_OK);
            return;
        }
        VSgbMessageSignalListSignalsDialog& page = sheet.SignalsPage();
        EXPECT_TRUE(page.AddButton()->IsEnabled());
        EXPECT_FALSE(page.RemoveButton()->IsEnabled());
        // Returns after the selection has been answered with OK, so the mappings can be checked at
        // once.
        page.OnAdd();
        EXPECT_TRUE(page.IsModified());
        // The message is empty, so X8 with its 8 bits takes byte 0. The next free byte starts at
        // bit 8 and goes to Y8.
        EXPECT_EQ(Names(sheet.MessageSignals()), (std::vector<std::string> { "X8@0", "Y8@8" }));
        EXPECT_EQ(page.List()->GetItemCount(), 2);
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(offered.size(), 5u); // every signal: those of other messages too
    // The new mappings lived only in the sheet: MessageSignals showed them above, while the
    // message in the database stays empty after Cancel.
    EXPECT_TRUE(db().FindMessage("Empty")->GetMessageSignals().empty()); // cancelled
}

TEST_F(SignalsPageTest, RemovingAMultiplexedSignalTakesItOutOfItsGroup)
{
    VSgbViewMessage view(*db().FindMessage("Muxed"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Muxed'", nullptr, 1, nullptr);
    DialogAnswerer answerer("message-signals-remove", [&](wxDialog* shown) {
        VSgbMessageSignalListSignalsDialog& page = sheet.SignalsPage();
        VSgbListCtrlEx& list = *page.List();
        ASSERT_EQ(list.GetItemCount(), 3);
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == "P")
                list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        // The selection was set by code, so the test asks the page itself to bring the buttons up
        // to date before it looks at Remove.
        page.UpdateButtons();
        EXPECT_TRUE(page.RemoveButton()->IsEnabled());
        page.OnRemove();
        EXPECT_EQ(list.GetItemCount(), 2);
        // Removing P leaves a gap: Q keeps start bit 16 and does not move up to bit 8.
        EXPECT_EQ(Names(sheet.MessageSignals()), (std::vector<std::string> { "Mux@0", "Q@16" }));
        // Page 4 is the layout page. It is opened after the removal, to show that the multiplex
        // group behind it has lost P as well.
        sheet.SetActivePage(4);
        VSgbMessageLayoutDialog& layout = sheet.LayoutPage();
        // The groups are chosen one by one only in simple multiplexing. With extended multiplexing
        // the loop ends at once and draws no conclusion.
        for (int choice = 0; choice < 3; ++choice) { // whatever is chosen, P is not drawn
            if (layout.UsesExtendedMultiplexing())
                break;
            layout.SelectMultiplexGroup(choice);
            for (const VMessageSignalAd* shownSignal : layout.GetShownSignals())
                EXPECT_NE(shownSignal->GetSignalAd().GetName(), "P");
        }
        // OK and not Cancel, unlike in most tests here: the removal has to reach the database,
        // where two of the three mappings remain.
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(db().FindMessage("Muxed")->GetMessageSignals().size(), 2u);
}

// The name column is fitted when the page is first shown; a width the user gives it then stays when
// the page is shown again.
TEST_F(SignalsPageTest, TheNameColumnIsFittedOnlyTheFirstTime)
{
    VSgbViewMessage view(*db().FindMessage("Full"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Full'", nullptr, 1, nullptr);
    DialogAnswerer answerer("message-signals-width", [&](wxDialog* shown) {
        // Page 1 is the Signals page. This is its first showing, the one in which the name column
        // is fitted.
        sheet.SetActivePage(1);
        VSgbListCtrlEx& list = *sheet.SignalsPage().List();
        ASSERT_EQ(list.GetItemCount(), 2);
        const int fitted = list.GetColumnWidth(0);
        // The width 211 stands for the user's choice. If the fitted width were 211 too, the last
        // check could not tell a kept width from a newly fitted one.
        ASSERT_NE(fitted, 211);
        list.SetColumnWidth(0, 211);
        // Going to another page and back shows the Signals page a second time; fitting again would
        // overwrite the 211.
        sheet.SetActivePage(0);
        sheet.SetActivePage(1);
        EXPECT_EQ(list.GetColumnWidth(0), 211);
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
}

// Carrier is a packet of S1, S2 and S3 (offsets 0, 8, 16); Free belongs to no packet.
constexpr char kPacket[] = R"(BU_: A B
BO_ 100 Empty: 8 A
BO_ 200 Pk: 8 A
 SG_ Carrier : 0|32@1+ (1,0) [0|0] "" B
BO_ 300 Parts: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" B
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" B
 SG_ Free : 24|8@1+ (1,0) [0|255] "" B
)";

// Builds a database in which Carrier is a packet signal. The file text cannot say this, so the
// members come from table rows laid over the file, and the signal's type is changed after opening.
class PacketSignalsTest : public SignalsPageTest
{
protected:
    void SetUp() override
    {
        // Calls the set-up of ViewFixture directly and passes over that of SignalsPageTest, which
        // would open the other database.
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kPacket, "packet_signals.dbc");
        // The rows for the sub-signals refer to signals by id and not by name, so the ids are read
        // from the file before the content is put together.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        // Each pair is a member's id and its offset in bits inside Carrier: S1 at 0, S2 at 8 and
        // S3 at 16. Free gets no row and stays an ordinary signal.
        content.groupObjects = testing::SubsignalRows(
            ids.at("Carrier"), { { ids.at("S1"), 0 }, { ids.at("S2"), 8 }, { ids.at("S3"), 16 } });
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        // The document takes over the database, and the moved pointer is empty from here on. The
        // code below reaches the database through db().
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        VSignalAd* carrier = db().FindSignal("Carrier");
        // The row is changed as a copy, and only SetRow makes the new type known to the signal.
        VSignal row = carrier->GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK); // a file has no packet type: the test makes it one
        carrier->SetRow(row);
        // Both halves of the set-up are checked here, the type of Carrier and the rows for its
        // members, so that a broken fixture does not look like a fault of the page.
        ASSERT_TRUE(carrier->IsPacketSignal());
        ASSERT_TRUE(db().IsSubsignal(*db().FindSignal("S2")));
    }
    // A missing name is recorded as a failure, yet row 0 is returned so that the test can go on.
    // Later checks may then fail as a consequence.
    static int RowOf(VSgbListCtrlEx& list, const std::string& name)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == name)
                return row;
        ADD_FAILURE() << name;
        return 0;
    }
    // Replaces the selection and finds the rows by name, so callers need not know how the list is
    // sorted.
    static void Select(VSgbListCtrlEx& list, const std::vector<const char*>& names)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED);
        for (const char* name : names)
            list.SetItemState(RowOf(list, name), LVIS_SELECTED, LVIS_SELECTED);
    }
};

TEST_F(PacketSignalsTest, APacketWithThreeSubsignalsGivesFourRowsAndALoneSubsignalBlocksRemoveAndView)
{
    VSgbViewMessage view(*db().FindMessage("Pk"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Pk'", nullptr, 1, nullptr);
    std::vector<std::string> opened;
    // Notes the name instead of opening the signal's sheet, which makes visible whether View did
    // anything at all.
    SetSheetOpener<VSgbViewSignal>([&opened](VSgbViewSignal& signal, VSgbDoneCommands*, bool) {
        opened.push_back(signal.GetData().GetName());
    });
    DialogAnswerer answerer("message-signals-packet", [&](wxDialog* shown) {
        VSgbMessageSignalListSignalsDialog& page = sheet.SignalsPage();
        VSgbListCtrlEx& list = *page.List();
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0));
        // Sorted because only the set of rows matters here: the one mapping of the message gives
        // four rows, the packet and its three members.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<std::string> { "Carrier", "S1", "S2", "S3" }));
        // the packet's icon on its row, the sub-signal icon on each of its members
        std::map<std::string, int> images;
        for (int row = 0; row < list.GetItemCount(); ++row)
            images[list.GetItemText(row, 0)] = list.GetItemImage(row);
        EXPECT_EQ(images, (std::map<std::string, int> { { "Carrier", 62 }, { "S1", 64 }, { "S2", 64 }, { "S3", 64 } }));
        struct Case
        {
            const char* name;
            std::vector<const char*> selected;
            bool removeAndView;
        };
        // One selected packet is enough to enable both buttons, whatever sub-signals are selected
        // with it. A selection made up of sub-signals alone disables both, however many there are.
        const Case cases[] = {
            { "a sub-signal alone", { "S2" }, false },
            { "two sub-signals alone", { "S1", "S3" }, false },
            { "a sub-signal with its packet", { "S2", "Carrier" }, true },
            { "the packet alone", { "Carrier" }, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Select(list, c.selected);
            page.UpdateButtons();
            EXPECT_EQ(page.RemoveButton()->IsEnabled(), c.removeAndView);
            EXPECT_EQ(page.ViewButton()->IsEnabled(), c.removeAndView);
        }
        Select(list, { "S1" });
        // OnView is called directly, because the button is disabled for this selection. The
        // handler itself must refuse the row as well.
        page.OnView(); // a sub-signal row opens nothing
        Select(list, { "Carrier" });
        clickButton(shown, VSgbMessageSignalListSignalsDialog::kView);
        Select(list, { "Carrier", "S3" });
        // S1 and S2 are not selected, but their rows go with Carrier, so the list ends up empty
        // and not with two rows.
        page.OnRemove(); // the packet takes its sub-signal rows along
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_TRUE(sheet.MessageSignals().empty());
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    // The opener refers to the local vector and must not outlive the test.
    SetSheetOpener<VSgbViewSignal>(nullptr);
    // The single entry comes from Carrier; an entry for S1 would mean that the direct call of
    // OnView had opened something.
    EXPECT_EQ(opened, (std::vector<std::string> { "Carrier" }));
    // The database holds one mapping for this message, that of Carrier. The members have rows in
    // the list but are no mappings of their own in Pk.
    EXPECT_EQ(db().FindMessage("Pk")->GetMessageSignals().size(), 1u); // cancelled
}

TEST_F(PacketSignalsTest, AddOnTheSignalsAndTheLayoutPageNeverOffersASubsignal)
{
    VSgbViewMessage view(*db().FindMessage("Empty"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Empty'", nullptr, 1, nullptr);
    // One inner list for each selection dialog, in the order they were opened: first that of the
    // Signals page, then that of the layout page.
    std::vector<std::vector<std::string>> offered;
    DialogAnswerer answerer("message-signals-no-subsignal", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            // The entry is made before the rows are read, so a dialog without rows still counts as
            // opened.
            offered.emplace_back();
            for (int row = 0; row < list->GetItemCount(); ++row)
                offered.back().push_back(list->GetItemText(row, 0));
            // Cancelling leaves the message empty, so the second Add starts from the same state
            // and has to offer the same signals.
            clickButton(shown, wxID_CANCEL);
            return;
        }
        sheet.SignalsPage().OnAdd();
        sheet.SetActivePage(4);
        sheet.LayoutPage().OnAdd();
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    // the packet is offered although it lies in another message; its members never
    const std::vector<std::string> expected { "Carrier", "Free" };
    // The size is asserted because the next two lines index the list; with a dialog missing they
    // would read past its end.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], expected);
    EXPECT_EQ(offered[1], expected);
}

// The signal list is sorted by name when the settings say so, else by start bit.
TEST_F(SignalsPageTest, TheListIsSortedByNameOrByStartBitAsTheSettingsSay)
{
    // Replaces the database that the set-up opened. The names and the start bits are chosen to
    // give different orders.
    OpenBody(R"(BU_: A B
BO_ 400 Order: 8 A
 SG_ Zed : 0|8@1+ (1,0) [0|255] "" B
 SG_ Alpha : 8|8@1+ (1,0) [0|255] "" B
 SG_ Mid : 16|8@1+ (1,0) [0|255] "" B
)",
        "order.dbc");
    // Sorting 1 goes by name: Alpha, Mid, Zed. Sorting 0 goes by start bit: Zed at 0, Alpha at 8,
    // Mid at 16.
    const struct
    {
        int sorting;
        std::vector<std::string> rows;
    } cases[] = { { 1, { "Alpha", "Mid", "Zed" } }, { 0, { "Zed", "Alpha", "Mid" } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sorting);
        // The setting is made before the sheet is built, and each case builds its own sheet, so
        // the list is filled under the order being tested.
        app.Settings().signalSorting = c.sorting;
        VSgbViewMessage view(*db().FindMessage("Order"), *document, 30);
        VSgbMessageSheet sheet(view, "Message 'Order'", nullptr, 1, nullptr);
        std::vector<std::string> rows;
        DialogAnswerer answerer("message-signals-order", [&](wxDialog* shown) {
            VSgbListCtrlEx& list = *sheet.SignalsPage().List();
            for (int row = 0; row < list.GetItemCount(); ++row)
                rows.push_back(list.GetItemText(row, 0));
            clickButton(shown, wxID_CANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(rows, c.rows);
    }
}

// Each attribute of the signals is one column after the fixed ones, its value in the signal's row.
TEST_F(SignalsPageTest, EachSignalAttributeIsOneColumnWithItsValue)
{
    // The signal's own value 7 differs from the default 5, so the check on the last column shows
    // that the value set for Level is displayed and not the default.
    OpenBody(R"(BU_: A B
BO_ 400 Attr: 8 A
 SG_ Level : 0|8@1+ (1,0) [0|255] "" B
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
BA_ "SigLevel" SG_ 400 Level 7;
)",
        "attr_columns.dbc");
    VSgbViewMessage view(*db().FindMessage("Attr"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Attr'", nullptr, 1, nullptr);
    std::vector<std::string> titles;
    std::vector<std::string> row;
    int image = -1;
    DialogAnswerer answerer("message-signals-attributes", [&](wxDialog* shown) {
        VSgbListCtrlEx& list = *sheet.SignalsPage().List();
        // Titles and cells are gathered in the same pass, so equal positions in the two lists
        // belong to the same column. Row 0 is enough, as the message has a single signal.
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            titles.push_back(list.GetColumnTitle(column));
            row.push_back(list.GetItemText(0, column));
        }
        image = list.GetItemImage(0);
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(image, 14) << "a plain signal's row shows the mapped signal's icon";
    // Stops here when no column was read, since the calls of back() and front() below need at
    // least one element.
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "SigLevel"), 1) << ::testing::PrintToString(titles);
    // As the last title, the attribute stands behind the fixed columns, and its value is therefore
    // the last cell of the row.
    EXPECT_EQ(titles.back(), "SigLevel");
    EXPECT_EQ(row.front(), "Level");
    EXPECT_EQ(row.back(), "7");
    EXPECT_EQ(row.size(), titles.size());
}

// Add offers only the signals the message does not hold yet.
TEST_F(SignalsPageTest, AddOffersOnlySignalsTheMessageDoesNotHold)
{
    // Full already holds X8 and Y8, so of the five signals in the database Mux, P and Q are left
    // to offer.
    VSgbViewMessage view(*db().FindMessage("Full"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'Full'", nullptr, 1, nullptr);
    std::vector<std::string> offered;
    DialogAnswerer answerer("message-signals-offer", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            for (int row = 0; row < list->GetItemCount(); ++row)
                offered.push_back(list->GetItemText(row, 0));
            clickButton(shown, wxID_CANCEL);
            return;
        }
        sheet.SignalsPage().OnAdd();
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    // Sorted first, so the check does not depend on the order in which the selection lists the
    // signals.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string> { "Mux", "P", "Q" }));
}

} // namespace
} // namespace editor
