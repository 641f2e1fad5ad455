// The virtual signal sheets in real windows over a DBC file whose packet signal carries a
// sub-signal: the read-only receivers, an OK that always records one step, the relation sheet of a
// reception that records nothing unchanged and cannot be copied, and whole multi-line value texts.
#include "editor/netsheets/virtual_signal_sheets.h"

#include "editor/netsheets/tests/page_index.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/tests/page_layout_tables.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/sheets/tests/sheet_test_support.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/gui/editor_lists.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include "platform/ui/ui.h"
#include "mfc/tests/list_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Part takes bits 0 to 3 of M1, so its raw values run from 0 to 15. Carrier takes 16 bits from bit
// 12 of M2, bits 12 to 27, which leaves room for Part's 4 bits inside it. N2 receives both
// signals, and Note gives messages a text attribute for the multi-line test at the end.
constexpr char kPackets[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Part : 0|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ BO_  "Note" STRING ;
BA_DEF_DEF_  "Note" "";
)";

// Each test starts with a freshly opened document in which Part is already mapped into M2 through
// Carrier. The tests share only virt, which points at the mapping found in the database; the
// fixture neither adds a reference to it nor releases it.
class VirtualSignalSheetsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kPackets, "virtual.dbc");
        // Carrier becomes a packet signal carrying Part, dropped on it as a user does.
        VSignalAd& carrier = *db().FindSignal("Carrier");
        // The row is a local copy: the new valuetype reaches the signal only through SetRow, and
        // the other columns go back as they were read. This has to happen before the drop, which
        // needs Carrier to be a packet signal.
        VSignal row = carrier.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        carrier.SetRow(row);
        VSgbViewSignal packet(carrier, *document, 30);
        VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
        // Yes is set as the answer before Drop runs, so a question asked during the drop finds it
        // waiting.
        ui.answer(platform::ui::IDYES);
        // Result types of 120 and above count as errors, lower ones do not. A fatal failure here
        // ends SetUp, and the test framework then skips the test body, so no test runs with virt
        // still null.
        ASSERT_LT(part.Drop(static_cast<VSgbViewDataRoot&>(packet), nullptr).Type(), 120);
        std::vector<VVirtMessageSignalAd*> virtuals;
        db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2"), virtuals);
        // The single drop must have left a single mapping in M2. The check also guards front(),
        // which is undefined on an empty vector.
        ASSERT_EQ(virtuals.size(), 1u);
        virt = virtuals.front();
    }
    VVirtMessageSignalAd* virt = nullptr;
};

// Every page of the packet part's sheet as a person sees it, one table per page.
TEST_F(VirtualSignalSheetsTest, LayoutTablesOfEveryPage)
{
    // Any remembered sheet placement is dropped before the sheet is built, so the measured tables
    // do not depend on a sheet shown earlier.
    testing::ForgetSheetPlacement();
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbVirtMessageSignalSheet sheet(view, "Message Signal 'Part'", nullptr, 0, nullptr);
    // The handler runs while RunObjectSheet is still inside its modal loop. It has to press a
    // button itself, since that is what closes the sheet and lets the call return.
    DialogAnswerer answerer("virtual-signal-sheet-layout", [&](wxDialog* shown) {
        testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", "virtual_signal_sheet");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    // The layout checks sit inside the handler, so a handler that was never called would let them
    // pass unseen. The count proves that it ran once.
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(VirtualSignalSheetsTest, TheReceiversAreShownButNeverAddedOrRemovedAndOkIsAlwaysAStep)
{
    // N2 is the receiver named on Part's own line in the DBC text, and the mapping reports the
    // same node.
    EXPECT_EQ(VirtualSignalReceivers(*virt), (std::vector<VNodeAd*> { db().FindNode("N2") }));
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    // Steps are compared by address: a different newest step after OK means that something was
    // recorded.
    const VSgbCommand* before = testing::NewestStep();
    VSgbVirtMessageSignalSheet sheet(view, "Message Signal 'Part'", nullptr, 0, nullptr);
    DialogAnswerer answerer("virtual-signal-sheet", [&](wxDialog* shown) {
        VSgbVirtMessageSignalRxNodeListDialog& page = sheet.ReceiversPage();
        ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        EXPECT_EQ(page.List()->GetItemText(0, 0), "N2");
        // A state of 0 under the LVIS_SELECTED mask clears the selection of row 0. The later call
        // passes the flag as both state and mask, which selects the row.
        page.List()->SetItemState(0, 0, LVIS_SELECTED);
        // The buttons are refreshed by hand, so the checks below do not depend on a selection
        // event arriving first.
        page.UpdateButtons();
        EXPECT_FALSE(shown->FindWindow(VSgbVirtMessageSignalRxNodeListDialog::kView)->IsEnabled())
            << "no receiver chosen";
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        page.UpdateButtons();
        // With a receiver selected, View is enabled while Add and Remove stay disabled. That shows
        // they are off because the page is read-only, not for want of a selection.
        EXPECT_FALSE(shown->FindWindow(VSgbVirtMessageSignalRxNodeListDialog::kAdd)->IsEnabled());
        EXPECT_FALSE(shown->FindWindow(VSgbVirtMessageSignalRxNodeListDialog::kRemove)->IsEnabled());
        EXPECT_TRUE(shown->FindWindow(VSgbVirtMessageSignalRxNodeListDialog::kView)->IsEnabled());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_NE(testing::NewestStep(), before); // one step that changes nothing
}

// OK on the unchanged sheet shows no error and leaves the attributes page unmarked.
TEST_F(VirtualSignalSheetsTest, OkOnTheUnchangedSheetShowsNoError)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbVirtMessageSignalSheet sheet(view, "Message Signal 'Part'", nullptr, 0, nullptr);
    // The texts shown so far are counted first, because SetUp may already have caused some. Only a
    // text added by this sheet makes the later comparison fail, and back() is then that text.
    const std::size_t boxes = ui.texts().size();
    DialogAnswerer answerer(
        "virtual-signal-unchanged-ok", [&](wxDialog* shown) { clickButton(shown, wxID_OK); });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(ui.texts().size(), boxes) << ui.texts().back();
    EXPECT_FALSE(sheet.AttributesPage().IsModified());
}

// The mapping's place is checked on the first page, then the text fields of the message and signal
// pages. Cancel ends the sheet, so nothing is applied.
TEST_F(VirtualSignalSheetsTest, TheMappingMessageAndSignalPagesShowThePlaceReadOnly)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbVirtMessageSignalSheet sheet(view, "Message Signal 'Part'", nullptr, 0, nullptr);
    DialogAnswerer answerer("virtual-signal-mapping", [&](wxDialog* shown) {
        ASSERT_EQ(sheet.GetPageCount(), 7);
        EXPECT_EQ(testing::PageIndex(sheet, sheet.MappingPage()), 0);
        EXPECT_EQ(testing::PageIndex(sheet, sheet.MessagePage()), 1);
        EXPECT_EQ(testing::PageIndex(sheet, sheet.SignalPage()), 2);
        EXPECT_EQ(testing::PageIndex(sheet, sheet.ReceiversPage()), 3);
        // the tabs' titles
        EXPECT_EQ(sheet.MappingPage().GetCaption(), "Definition");
        EXPECT_EQ(sheet.MessagePage().GetCaption(), "Message");
        EXPECT_EQ(sheet.SignalPage().GetCaption(), "Signal");
        EXPECT_EQ(sheet.ReceiversPage().GetCaption(), "Receivers");
        VSgbVirtMessageSignalDialog& mapping = sheet.MappingPage();
        EXPECT_EQ(testing::TextBox(mapping, VSgbVirtMessageSignalDialog::kMessageName)->GetValue(), "M2");
        EXPECT_EQ(testing::TextBox(mapping, VSgbVirtMessageSignalDialog::kSignalName)->GetValue(), "Part");
        // the sub-signal's offset counted from the packet signal's start bit 12
        EXPECT_EQ(mapping.GetStartBit(), virt->GetStartBit());
        // Part starts at bit 0 in M1 but lies inside Carrier here, which starts at bit 12. A page
        // showing Part's own start bit would give 0 and fail.
        EXPECT_GE(mapping.GetStartBit(), 12);
        wxTextCtrl* startBit = testing::TextBox(mapping, VSgbVirtMessageSignalDialog::kStartBit);
        EXPECT_EQ(startBit->GetValue(), std::to_string(virt->GetStartBit()));
        EXPECT_FALSE(startBit->IsEnabled());
        auto* type = dynamic_cast<wxChoice*>(mapping.GetSafeWnd()->FindWindow(VSgbVirtMessageSignalDialog::kMultiplexorType));
        // The cast gives null if the control is absent or is no wxChoice, so it is checked before
        // the pointer is used.
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(type->IsEnabled());
        EXPECT_EQ(type->GetCount(), 3u);
        EXPECT_EQ(type->GetStringSelection(), "Signal");
        // The value field belongs to a multiplexed signal. With the type "Signal" chosen it is
        // hidden, not merely disabled.
        EXPECT_FALSE(mapping.GetSafeWnd()->FindWindow(VSgbVirtMessageSignalDialog::kMultiplexValue)->IsShown());
        // Indexes 1 and 2 are the message and signal pages, as checked above. Each is activated
        // before its children are walked, and children that are not text fields are passed over.
        for (int index : { 1, 2 }) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(sheet.SetActivePage(index));
            for (wxWindow* child : sheet.GetPage(index)->GetSafeWnd()->GetChildren())
                if (dynamic_cast<wxTextCtrl*>(child)) {
                    EXPECT_FALSE(child->IsEnabled()) << child->GetId();
                }
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
}

TEST_F(VirtualSignalSheetsTest, ViewOnAReceiverShowsTheNodeReadOnly)
{
    VSgbViewVirtMessageSignal view(*virt, *document, 30);
    VSgbVirtMessageSignalSheet sheet(view, "Message Signal 'Part'", nullptr, 0, nullptr);
    std::vector<std::string> nodeSheets;
    DialogAnswerer answerer("virtual-signal-receiver-view", [&](wxDialog* shown) {
        // One handler serves both dialogs. The node sheet opens from inside OnView while the outer
        // call is still running, so the handler is entered a second time; the title tells the two
        // apart, and the inner call closes its sheet and returns early.
        if (shown->GetTitle().ToStdString() != "Message Signal 'Part'") {
            nodeSheets.push_back(shown->GetTitle().ToStdString());
            wxWindow* name = shown->FindWindow(VSgbNodeDialog::kNameEdit);
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(name->IsEnabled());
            clickButton(shown, wxID_OK);
            return;
        }
        VSgbVirtMessageSignalRxNodeListDialog& page = sheet.ReceiversPage();
        ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
        page.OnView(); // nothing selected: nothing shown
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        page.OnView();
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // Exactly one title shows both halves: OnView without a selection opened nothing, and OnView
    // with N2 selected opened its sheet once.
    EXPECT_EQ(nodeSheets, (std::vector<std::string> { "Node 'N2'" }));
}

TEST_F(VirtualSignalSheetsTest, AReceptionRecordsNothingUnchangedAndCannotBeCopied)
{
    // The test makes the reception itself and holds a reference to it. The inner block ends the
    // lives of the view and the sheet, which refer to the reception, before Release gives that
    // reference up.
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtNodeRxSignal view(*received, *document, 30);
        EXPECT_FALSE(view.CanCopy());
        const VSgbCommand* before = testing::NewestStep();
        VSgbVirtNodeRxSignalSheet sheet(view, "Node Rx Signal 'Part'", nullptr, 0);
        DialogAnswerer answerer("virtual-rx-sheet", [&](wxDialog* shown) {
            // relation, node, message, signal, attributes: no transmitter page
            ASSERT_EQ(sheet.GetPageCount(), 5);
            EXPECT_EQ(testing::PageIndex(sheet, sheet.NodePage()), 1);
            EXPECT_EQ(testing::PageIndex(sheet, sheet.MessagePage()), 2);
            EXPECT_EQ(testing::PageIndex(sheet, sheet.SignalPage()), 3);
            EXPECT_EQ(testing::PageIndex(sheet, sheet.AttributesPage()), 4);
            for (int index = 1; index <= 3; ++index) {
                SCOPED_TRACE(index);
                ASSERT_TRUE(sheet.SetActivePage(index));
                // every field of the three ends is read-only
                wxWindowList children = sheet.GetPage(index)->GetSafeWnd()->GetChildren();
                for (wxWindow* child : children)
                    if (dynamic_cast<wxTextCtrl*>(child)) {
                        EXPECT_FALSE(child->IsEnabled()) << child->GetId();
                    }
            }
            ASSERT_TRUE(sheet.SetActivePage(1));
            EXPECT_EQ(testing::TextBox(sheet.NodePage(), VSgbNodeDialog::kNameEdit)->GetValue(), "N2");
            // Apply on an unchanged sheet succeeds, and OK then applies a second time.
            EXPECT_TRUE(sheet.OnApplyNow());
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
        // The newest step is still the same one, so neither Apply nor OK recorded anything. The
        // mapping's sheet differs here: its OK records a step even when nothing has changed.
        EXPECT_EQ(testing::NewestStep(), before);
    }
    received->Release();
}

// Every page of a reception's sheet as a person sees it, one table per page.
TEST_F(VirtualSignalSheetsTest, LayoutTablesOfEveryPageOfAReception)
{
    testing::ForgetSheetPlacement();
    // As in the test above, the reference is held until the block has destroyed the sheet and the
    // view.
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtNodeRxSignal view(*received, *document, 30);
        VSgbVirtNodeRxSignalSheet sheet(view, "Node Rx Signal 'Part'", nullptr, 0);
        DialogAnswerer answerer("virtual-rx-sheet-layout", [&](wxDialog* shown) {
            testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", "virtual_rx_sheet");
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
    received->Release();
}

// The program's openers caption each sheet with its kind and the object's name.
TEST_F(VirtualSignalSheetsTest, TheOpenersCaptionTheirSheets)
{
    auto* received = new VVirtNodeRxSignalAd(*virt, *db().FindNode("N2"));
    received->AddRef();
    {
        VSgbViewVirtMessageSignal mapping(*virt, *document, 30);
        VSgbViewVirtNodeRxSignal reception(*received, *document, 30);
        std::vector<std::string> titles;
        // One handler closes both sheets in turn and collects their titles, so the order of the
        // titles is the order of the two calls below.
        DialogAnswerer answerer("virtual-sheet-openers", [&](wxDialog* shown) {
            titles.push_back(shown->GetTitle().utf8_string());
            clickButton(shown, wxID_CANCEL);
        });
        // The openers get a view and no caption, so the titles collected are the ones they build
        // themselves.
        EXPECT_EQ(OpenVirtMessageSignalSheet(mapping), IDCANCEL);
        EXPECT_EQ(OpenVirtNodeRxSignalSheet(reception), IDCANCEL);
        EXPECT_EQ(titles, (std::vector<std::string> { "Message Signal 'Part'", "Node Rx Signal 'Part'" }));
    }
    received->Release();
}

// A sheet that only holds the page.
class PageHost : public VSgbPropertySheet
{
public:
    explicit PageHost(CPropertyPage& page)
        : VSgbPropertySheet("Attributes", nullptr)
    {
        // The page is added by its address and must outlive the host. The test declares the page
        // first, so it is destroyed last.
        AddPage(&page);
    }
};

TEST_F(VirtualSignalSheetsTest, AMultiLineValueShowsWholeWhereTheSheetAsksForIt)
{
    const struct
    {
        const char* name;
        bool whole;
    } cases[] = { { "whole", true }, { "first line", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewMessage view(*db().FindMessage("M1"), *document, 30);
        VSgbUserAttributeListDialog page(view, true, {});
        // The choice is made before the host shows the page, so the rows are built with it in
        // force.
        page.SetWholeValueTexts(c.whole);
        PageHost host(page);
        std::string cell;
        DialogAnswerer answerer("attribute-page-whole", [&](wxDialog* shown) {
            const int row = page.RowOf("Note");
            ASSERT_GE(row, 0);
            EXPECT_TRUE(page.CommitValue(row, "first\r\nsecond"));
            // The cell is copied out while the page is still up, because the rows are read from
            // the live page. A row without cells gives an empty text.
            for (const VSgbTreeRows::Node* node : page.Rows().Rows())
                if (node->text == "Note")
                    cell = node->cells.empty() ? "" : node->cells.front();
            clickButton(shown, wxID_CANCEL);
        });
        host.DoModal();
        if (c.whole) {
            EXPECT_EQ(cell, "first\r\nsecond");
        } else {
            // rfind with position 0 can match only at the start, so this asks whether the cell
            // begins with "first". Other text may follow it, as long as it does not contain
            // "second".
            EXPECT_EQ(cell.rfind("first", 0), 0u) << cell;
            EXPECT_EQ(cell.find("second"), std::string::npos) << cell;
        }
    }
}

} // namespace
} // namespace editor
