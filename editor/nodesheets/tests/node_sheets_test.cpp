// The node, control unit, variable and node group sheets and the relation sheets in real windows:
// the definition pages' checks, the pages each database gets, the undo steps of Apply and OK, the
// list pages' Add and Remove, and a screenshot of each sheet.
#include "editor/nodesheets/node_sheets.h"

#include "editor/nodesheets/node_sheet_install.h"
#include "editor/nodesheets/relation_lists.h"
#include "editor/nodesheets/tests/relation_fixture.h"
#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/relation_definition_page.h"
#include "editor/sheets/value_description_page.h"
#include "editor/shell/settings.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/virt_signal_views.h"
#include "editor/tests/page_layout_tables.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Swaps the number format that the program reads through GetNumberFormat for the life of the
// object, then puts the previous one back. It has to be declared before the sheet whose fields it
// should affect and must outlive that sheet's run. Scopes nest: one built in a loop body is undone
// before the next pass builds its own. In the tests below format 2 shows 26 as 0x1A, while formats
// 0 and 1 show it as 26.
class NumberFormatScope
{
public:
    explicit NumberFormatScope(int format)
        : mSaved(GetNumberFormat())
    {
        // The member initializer has already stored the old format by the time this body runs;
        // with the two steps swapped, the destructor would put back the new format instead.
        SetNumberFormat(format);
    }
    // Runs also when a failed ASSERT returns early from a test, so a changed format does not leak
    // into the next test.
    ~NumberFormatScope() { SetNumberFormat(mSaved); }

private:
    int mSaved;
};

/// Answers the list pages' chooser with the offered objects of these names, in this order.
class ChooserScope
{
public:
    // Installs itself as the program-wide chooser, so an Add in a list page returns at once
    // without a window. The lambda holds its own copy of the names but a bare pointer to this
    // object, so the object must stay where it was built until the destructor puts the previous
    // chooser back.
    explicit ChooserScope(std::vector<std::string> names)
    {
        mPrevious = SetObjectChooser([names, this](wxWindow*, const std::vector<VSgbViewDataRoot*>& offered) {
            // Cleared on each call, so Offered() tells what the latest Add offered and not the sum
            // of several.
            mOffered.clear();
            for (VSgbViewDataRoot* v : offered)
                mOffered.push_back(v->GetAdName());
            std::vector<std::size_t> chosen;
            // The names are the outer loop, so the indices come back in the order of the names and
            // not in the order offered: names N1 and N3 against the offers N1, N2, N3 give 0 and
            // 2. A name that was not offered adds nothing and raises no error, and a name offered
            // twice gives both indices.
            for (const std::string& n : names)
                for (std::size_t i = 0; i < offered.size(); ++i)
                    if (offered[i]->GetAdName() == n)
                        chosen.push_back(i);
            return chosen;
        });
    }
    // Puts back whatever was installed before, so scopes must end in the reverse order of their
    // creation, as block scopes do.
    ~ChooserScope() { SetObjectChooser(mPrevious); }
    const std::vector<std::string>& Offered() const { return mOffered; }

private:
    // What SetObjectChooser returned on installation, kept for the destructor.
    VSgbObjectChooser mPrevious;
    std::vector<std::string> mOffered;
};

// Drives real sheets on top of the fixture, which supplies the document, the database, lookups by
// name and the scripted answers to message boxes. Most tests build a view and a sheet, work the
// pages inside Run while the sheet is modal, and then look at the database or at the number of
// undo steps. The helpers here touch controls by their ids, so the page they are given must
// already have its window; pages other than the first are activated before that.
class NodeSheetsTest : public testing::NodeSheetFixture
{
protected:
    /// Runs the sheet modally; check runs inside with the sheet's window, then the button ends it.
    int Run(VSgbObjectSheet& sheet, const std::string& shot, const std::function<void(wxDialog*)>& check,
        int button = wxID_OK)
    {
        // The check runs from inside the modal loop. A failed ASSERT in it leaves the check alone,
        // so the button is still clicked and the loop ends instead of hanging. The answerer is
        // called for each dialog that appears, not just for the sheet, which is why tests that
        // open a second window bring their own DialogAnswerer and tell the windows apart.
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            check(shown);
            clickButton(shown, button);
        });
        return RunObjectSheet(sheet);
    }
    /// Turns the signal into a packet and drops the parts on it (each drop's question answered Yes).
    void MakePacketOf(const char* packetName, std::initializer_list<const char*> parts)
    {
        // The packet kind is set on a copy of the row and written back with SetRow, then confirmed
        // through IsPacketSignal before anything is dropped on it. An ASSERT failing in here ends
        // this helper and not the calling test, so callers check the outcome themselves, for
        // instance with IsSubsignal.
        VSignalAd& packet = Signal(packetName);
        VSignal row = packet.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        packet.SetRow(row);
        ASSERT_TRUE(packet.IsPacketSignal());
        for (const char* part : parts) {
            VSgbViewSignal target(packet, *document, 30);
            VSgbViewSignal dragged(Signal(part), *document, 30);
            // The answer has to be queued before the drop, because the question comes up inside
            // the Drop call. One is queued per part.
            ui.answer(platform::ui::IDYES);
            // The cast picks the Drop overload that takes a general view. Results below 120 count
            // as done, the same border at which the apply steps stop.
            ASSERT_LT(dragged.Drop(static_cast<VSgbViewDataRoot&>(target), nullptr).Type(), 120) << part;
        }
    }
    // Gives each sheet class a plain function with one common signature, so that a case table can
    // hold the expected type of a dialog as a function pointer.
    template <typename Sheet> static bool IsA(wxDialog* shown)
    {
        return dynamic_cast<Sheet*>(shown) != nullptr;
    }
    // Reads the fields into the page and runs its checks on the way, as the sheet's own buttons
    // make it do. False means that a check refused the input; nothing is applied by this call.
    static bool SaveWithChecks(CPropertyPage& page) { return page.UpdateData(true); }
    // Gives the latest box text, even one left by an earlier case. Tests therefore compare the
    // number of boxes before and after a step before they trust this text.
    std::string LastBox() const { return ui.texts().empty() ? std::string() : ui.texts().back(); }
    static std::vector<std::string> Captions(CPropertySheet& sheet)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions.push_back(sheet.GetPage(i)->GetCaption());
        return captions;
    }
    // Compares addresses and not captions. A sheet can own a page object that it did not add to
    // itself; such a page gives -1, which the tests use to see whether a page is present.
    static int PageIndex(CPropertySheet& sheet, CPropertyPage& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                return i;
        return -1;
    }
    static wxChoice* Choice(CPropertyPage& page, int id)
    {
        return dynamic_cast<wxChoice*>(page.GetSafeWnd()->FindWindow(id));
    }
    // Picking an entry from code raises no event in wxWidgets, so the choice event is built and
    // sent by hand; without it the page would not react to a new type or value table. The text
    // must match an entry, since a failed selection is not reported here.
    static void Choose(CPropertyPage& page, int id, const std::string& text)
    {
        wxChoice* c = Choice(page, id);
        ASSERT_NE(c, nullptr);
        c->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(c);
        c->GetEventHandler()->ProcessEvent(event);
    }
    // Asks for the control's own visible flag, which does not depend on whether its parents are on
    // screen.
    static bool Shown(CPropertyPage& page, int id) { return page.GetSafeWnd()->FindWindow(id)->IsShown(); }
    // wxWidgets counts a control as disabled also when a parent is, so this gives false as well
    // for a page that is disabled as a whole.
    static bool Enabled(CPropertyPage& page, int id)
    {
        return page.GetSafeWnd()->FindWindow(id)->IsEnabled();
    }
    // SetValue raises the text event that typing would raise, and it works on a disabled field
    // too. Some tests use this to put a bad value where a user could not.
    static void Type(CPropertyPage& page, int id, const std::string& text)
    {
        testing::TextBox(page, id)->SetValue(text);
    }
    static std::string Shows(CPropertyPage& page, int id)
    {
        return testing::TextBox(page, id)->GetValue().utf8_string();
    }
};

// Works through good and bad input on one open page and then lets OK store what the last case left
// in the fields.
TEST_F(NodeSheetsTest, TheNodePageChecksNameAndAddress)
{
    // A DBC file keeps addresses in its address attribute, which the profile's switch turns on.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    // Fixes the format so that the typed 26 means the decimal 26 that is compared at the end,
    // whatever format the program starts with.
    NumberFormatScope decimal(0);
    OpenPlain();
    struct Case
    {
        const char* name;
        const char* nodeName;
        const char* address;
        bool passes;
        const char* box;
    };
    // The order matters. The cases share one page, and OK afterwards stores the fields as the last
    // case left them, so the last one has to pass; its Engine and 26 are what the checks after the
    // run look for. The first case shows that a node's own name does not count as taken.
    const Case cases[] = {
        { "own name", "N1", "0", true, "" },
        { "another node's name", "N2", "0", false, "is already being used" },
        { "negative address", "N1", "-1", false, "Invalid node address" },
        { "new name and address", "Engine", "26", true, "" },
    };
    VSgbViewNode view(Node("N1"), *document, 30);
    // Type 0 means that the address may be changed here. In the test without the address attribute
    // the same call gives 205.
    ASSERT_EQ(view.CheckModifiable(1).Type(), 0);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    const int answer = Run(sheet, "node-sheet", [&](wxDialog*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Counted per case, so that a box from an earlier case cannot pass for this one.
            const std::size_t boxes = ui.texts().size();
            Type(sheet.DefinitionPage(), VSgbNodeDialog::kNameEdit, c.nodeName);
            Type(sheet.DefinitionPage(), VSgbNodeDialog::kAddressEdit, c.address);
            EXPECT_EQ(SaveWithChecks(sheet.DefinitionPage()), c.passes);
            if (c.passes) {
                // Passing input must also be silent: a check that accepts the value but still
                // shows a box fails here.
                EXPECT_EQ(ui.texts().size(), boxes);
            } else {
                ASSERT_GT(ui.texts().size(), boxes);
                EXPECT_NE(LastBox().find(c.box), std::string::npos) << LastBox();
            }
        }
    });
    EXPECT_EQ(answer, IDOK);
    ASSERT_NE(db().FindNode("Engine"), nullptr) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(Node("Engine").GetAddress(), 26);
}

TEST_F(NodeSheetsTest, TheAddressFollowsTheNumberFormat)
{
    // A DBC file keeps addresses in its address attribute, which the profile's switch turns on.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    OpenPlain();
    VSgbViewNode view(Node("N1"), *document, 30);
    {
        // Stored objects are changed through a copy: the copy takes the new address, then
        // AssignObject carries it over to the stored node. This is done without a sheet so that
        // the test rests on display alone.
        VNodeAd copy(Node("N1"));
        ASSERT_LT(copy.SetAddress(26).Type(), 120);
        const VValidationResultSet r = document->AssignObject(Node("N1"), copy);
        EXPECT_EQ(r.Type(), 0) << r.GetEntries().size();
    }
    ASSERT_EQ(Node("N1").GetAddress(), 26);
    // One stored address, 26, is shown in three formats. 26 is 1 * 16 + 10, hence 0x1A in format
    // 2.
    for (const auto& formatCase :
        std::vector<std::pair<int, std::string>> { { 2, "0x1A" }, { 0, "26" }, { 1, "26" } }) {
        const int format = formatCase.first;
        const std::string shown = formatCase.second;
        SCOPED_TRACE(format);
        // Set before the sheet is built and kept until its run is over, because the field text is
        // made in between. The sheet is built anew in each pass for the same reason.
        NumberFormatScope scope(format);
        VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
        Run(
            sheet, "node-address",
            [&](wxDialog*) { EXPECT_EQ(Shows(sheet.DefinitionPage(), VSgbNodeDialog::kAddressEdit), shown); },
            wxID_CANCEL);
    }
}

// The counterpart of the address check in the first test: where the address cannot be stored, the
// page must not hold the user up over a field that cannot be edited.
TEST_F(NodeSheetsTest, WithoutAWritableAddressTheEditIsDisabledAndUnchecked)
{
    // Without the address attribute a DBC file has no place for node addresses.
    std::string body = testing::kNodesBody;
    // Takes out the definition, the default and the value of the attribute, so that no trace of it
    // remains in the file. Each line must stand in the fixture's text exactly as written here: if
    // one is not found, erase gets a position past the end and throws, so a changed fixture shows
    // up at once.
    for (const char* line : { "BA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n",
             "BA_DEF_DEF_ \"NmStationAddress\" 0;\n", "BA_ \"NmStationAddress\" BU_ N1 5;\n" })
        body.erase(body.find(line), std::string(line).size());
    OpenBody(body, "nodes_no_address.dbc");
    VSgbViewNode view(Node("N1"), *document, 30);
    // The refusal is checked first, since the disabled field below rests on it.
    ASSERT_EQ(view.CheckModifiable(1).Type(), 205);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    Run(
        sheet, "node-no-address",
        [&](wxDialog*) {
            EXPECT_FALSE(Enabled(sheet.DefinitionPage(), VSgbNodeDialog::kAddressEdit));
            // With an editable address, -1 is refused with a box, as the first test shows. Passing
            // here proves that the page leaves a disabled address unchecked.
            Type(sheet.DefinitionPage(), VSgbNodeDialog::kAddressEdit, "-1");
            EXPECT_TRUE(SaveWithChecks(sheet.DefinitionPage()));
        },
        wxID_CANCEL);
}

// Opens the same node in a database with the direct signal tables and in one without them, and
// compares the start of the page list. The expected list is put together from the two flags, so
// one test covers both the presence of the two pages and the order of the rest.
TEST_F(NodeSheetsTest, WithoutTheDirectSignalTablesTheNodeSheetHasNoSignalPages)
{
    struct Case
    {
        const char* name;
        bool withTables;
    };
    for (const Case& c : { Case { "DBC file", false }, Case { "with the tables", true } }) {
        SCOPED_TRACE(c.name);
        if (c.withTables)
            OpenWithTables("nodes_pages.dbc");
        else
            OpenPlain("nodes_pages_plain.dbc");
        VSgbViewNode view(Node("N1"), *document, 30);
        VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
        const std::vector<std::string> captions = Captions(sheet);
        const bool tx = std::find(captions.begin(), captions.end(), "Tx Signals") != captions.end();
        const bool rx = std::find(captions.begin(), captions.end(), "Rx Signals") != captions.end();
        // The pages are compared with what the database reports and, two lines down, with what the
        // case set up, so a database opened with the wrong tables cannot pass unnoticed.
        EXPECT_EQ(tx, db().HasNodeTxSigTable());
        EXPECT_EQ(rx, db().HasNodeRxSigTable());
        EXPECT_EQ(tx, c.withTables);
        // Every other page in its place, whatever the tables.
        std::vector<std::string> expected { "Definition" };
        if (tx)
            expected.push_back("Tx Signals");
        if (rx)
            expected.push_back("Rx Signals");
        for (const char* caption : { "Mapped Tx Sig.", "Mapped Rx Sig.", "Tx Messages", "Networks" })
            expected.push_back(caption);
        // Guards the range taken in the next line as well: it reads the first expected.size()
        // captions, which must exist. With both signal pages that is 7 expected and at least 10 in
        // all, without them 5 and at least 8.
        ASSERT_GE(captions.size(), expected.size() + 3); // control units, attributes, comment
        EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + expected.size()), expected);
    }
}

// The two reception pages work together inside the open sheet: taking D off the direct signals
// must also take M2::D off the mapped ones. The run ends with Cancel, so this is about the lists
// alone and not about stored rows.
TEST_F(NodeSheetsTest, RemovingAnRxSignalDropsItsMappedReceptions)
{
    OpenWithTables();
    // N1 receives M2::D; link D directly too, so that the Rx Signals page lists it.
    VSgbSheetDoneCommands holder(*document, nullptr);
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    ASSERT_NE(sheet.RxSignalsPage(), nullptr);
    // The lists are filled by hand before the window opens. Each page then holds exactly one
    // entry, so row 0 below is surely D and an empty mapped list surely means that M2::D went.
    sheet.RxSignalsPage()->SetItems({ &Signal("D") });
    sheet.MappedRxPage().SetItems({ &Mapping("M2", "D") });
    Run(
        sheet, "node-rx-signals",
        [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *sheet.RxSignalsPage())));
            sheet.RxSignalsPage()->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            sheet.RxSignalsPage()->OnRemove();
            EXPECT_TRUE(sheet.MappedRxPage().GetItems().empty());
        },
        wxID_CANCEL);
}

// N2 receives one of the four signals of Four, which leaves three to add. Twin1 and Twin2 share
// the identifier 300 and have one signal each, for the case where one identifier stands for two
// messages.
constexpr char kMappedBody[] = R"(BU_: N1 N2 N3
BO_ 100 Four: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N3
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" N3
 SG_ S4 : 24|8@1+ (1,0) [0|255] "" N3
BO_ 300 Twin1: 8 N1
 SG_ T1 : 0|8@1+ (1,0) [0|255] "" N3
BO_ 300 Twin2: 8 N2
 SG_ T2 : 0|8@1+ (1,0) [0|255] "" N3
)";

// Follows the row count through two uses of the button for adding whole messages: 1 row at first,
// 4 after Four (S2, S3 and S4 join S1, which is not doubled), 6 after identifier 300.
TEST_F(NodeSheetsTest, AddingAllFromAMessageAddsItsSignalsNotListedAndOffersAnIdentifierOnce)
{
    OpenBody(kMappedBody, "mapped.dbc");
    VSgbViewNode view(Node("N2"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N2'", nullptr, 0, nullptr);
    VSgbObjectListPage& page = sheet.MappedRxPage();
    Run(
        sheet, "node-mapped-rx",
        [&](wxDialog* shown) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            ASSERT_NE(page.AddAllButton(), nullptr);
            ASSERT_EQ(page.List()->GetItemCount(), 1); // N2 receives Four::S1
            {
                ChooserScope chooser({ "Four" });
                page.OnAddAll();
                EXPECT_EQ(page.List()->GetItemCount(), 4);
                const std::vector<std::string>& offered = chooser.Offered();
                EXPECT_EQ(std::count(offered.begin(), offered.end(), "Four"), 1);
                // The two counts are added up because it does not matter which of the two messages
                // stands for the identifier, as long as one of them does.
                EXPECT_EQ(std::count(offered.begin(), offered.end(), "Twin1")
                        + std::count(offered.begin(), offered.end(), "Twin2"),
                    1);
            }
            {
                // Both names are given since either may be the one offered; the chooser skips the
                // other. Choosing the one offered still brings in the signals of both, hence 4 + 2
                // rows.
                ChooserScope chooser({ "Twin1", "Twin2" });
                page.OnAddAll();
                EXPECT_EQ(page.List()->GetItemCount(), 6); // both messages of the identifier
            }
            EXPECT_TRUE(page.IsModified());
            saveScreenshot(shown, "node-mapped-rx-page");
        },
        wxID_CANCEL);
}

// Removing a mapped signal that is also on the direct Rx page raises a question about that second
// entry, one per signal, and the answer decides whether the entry stays.
TEST_F(NodeSheetsTest, RemovingAMappedSignalAsksOncePerSignalAndNoKeepsItOnRxSignals)
{
    OpenWithTables();
    VSgbViewNode view(Node("N2"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N2'", nullptr, 0, nullptr);
    ASSERT_NE(sheet.RxSignalsPage(), nullptr);
    // A and B are put on the direct page so that both removals have something to ask about. C is
    // neither listed here nor selected below.
    sheet.RxSignalsPage()->SetItems({ &Signal("A"), &Signal("B") });
    VSgbObjectListPage& page = sheet.MappedRxPage();
    Run(
        sheet, "node-mapped-rx-remove",
        [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            ASSERT_EQ(page.List()->GetItemCount(), 3); // M1::A, B and C
            page.List()->SetItemState(
                page.List()->FindItemOfAdapter(Mapping("M1", "A")), LVIS_SELECTED, LVIS_SELECTED);
            page.List()->SetItemState(
                page.List()->FindItemOfAdapter(Mapping("M1", "B")), LVIS_SELECTED, LVIS_SELECTED);
            const std::size_t boxes = ui.texts().size();
            // One No and one Yes for two questions: one of the two signals stays, whichever
            // question gets which answer. That is why the test counts the remaining entries and
            // does not look at their names.
            ui.answer(platform::ui::IDNO);
            ui.answer(platform::ui::IDYES);
            page.OnRemove();
            // Exactly two more boxes: one for each selected signal and none for the removal as a
            // whole.
            ASSERT_EQ(ui.texts().size(), boxes + 2);
            EXPECT_NE(ui.texts()[boxes].find("unmapped Rx signal"), std::string::npos);
            const std::vector<VDataAdRoot*> rx = sheet.RxSignalsPage()->GetItems();
            EXPECT_EQ(rx.size(), 1u);
            EXPECT_TRUE(sheet.RxSignalsPage()->IsModified());
        },
        wxID_CANCEL);
}

// Runs the same page against a provider that saves and one that does not. Editing the list depends
// on that, while View works in both cases and shows the relation between unit and node, not the
// unit itself.
TEST_F(NodeSheetsTest, ANodesControlUnitsAreAddedOnlyWithoutASavingProviderAndViewOpensTheirRow)
{
    for (const bool saving : { true, false }) {
        SCOPED_TRACE(saving ? "saving provider" : "test tables");
        if (saving)
            OpenPlain("node_units_plain.dbc");
        else
            OpenWithTables("node_units.dbc");
        ASSERT_EQ(document->ProviderCanSave(), saving);
        VSgbViewNode view(Node("N1"), *document, 30);
        VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
        VSgbObjectListPage& page = sheet.ControlUnitsPage();
        int rowSheets = 0;
        // Run would apply its check to the row sheet as well, so this test answers both windows
        // itself. The answerer is entered a second time while the first call is still inside
        // OnView, and the address of the dialog tells the two apart.
        DialogAnswerer answerer("node-control-units", [&](wxDialog* shown) {
            if (shown != &sheet) {
                ++rowSheets;
                EXPECT_NE(dynamic_cast<VSgbControlUnitNodeSheet*>(shown), nullptr);
                EXPECT_EQ(shown->GetTitle().utf8_string(), "ECU - Node 'N1'");
                // The inner sheet has to be closed here, or OnView would not return and the outer
                // part could not go on.
                clickButton(shown, wxID_CANCEL);
                return;
            }
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            EXPECT_EQ(page.AddButton()->IsShown(), !saving);
            EXPECT_EQ(page.RemoveButton()->IsShown(), !saving);
            ASSERT_EQ(page.List()->GetItemCount(), 1);
            page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            page.OnView();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        EXPECT_EQ(rowSheets, 1);
    }
}

// The last constructor argument makes the sheet view-only. The pages are opened one after another,
// as they have to be built without trouble in this mode too.
TEST_F(NodeSheetsTest, TheViewOnlyNodeSheetBuildsEveryPageReadOnly)
{
    OpenWithTables();
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr, false);
    DialogAnswerer answerer("node-sheet-view-only", [&](wxDialog* shown) {
        EXPECT_FALSE(Enabled(sheet.DefinitionPage(), VSgbNodeDialog::kNameEdit));
        EXPECT_FALSE(Enabled(sheet.DefinitionPage(), VSgbNodeDialog::kAddressEdit));
        for (VSgbObjectListPage* page : { &sheet.NetworksPage(), &sheet.ControlUnitsPage(),
                 &sheet.MappedRxPage(), &sheet.TxMessagesPage() }) {
            // The page is activated before its button is read, since the button belongs to the
            // page's window.
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *page)));
            EXPECT_FALSE(page->AddButton()->IsEnabled());
        }
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

// What a node sends in mapped form follows from its sent messages, as the test of the Tx Messages
// page shows, so this page has no editing of its own: Add and Remove are hidden, not just
// disabled.
TEST_F(NodeSheetsTest, TheMappedTxPageOnlyViews)
{
    OpenWithTables();
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    VSgbObjectListPage& page = sheet.MappedTxPage();
    Run(
        sheet, "node-mapped-tx",
        [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            EXPECT_EQ(page.List()->GetItemCount(), 3); // M1's signals
            EXPECT_FALSE(page.AddButton()->IsShown());
            EXPECT_FALSE(page.RemoveButton()->IsShown());
            EXPECT_TRUE(page.ViewButton()->IsShown());
        },
        wxID_CANCEL);
}

// Adds A and takes it off again within one opening, then presses OK. No relation may remain, yet
// the sheet still leaves an undo step, because the page counts as touched.
TEST_F(NodeSheetsTest, ASubSignalIsNeverOfferedAndAddThenRemoveLeavesTheDatabaseAlone)
{
    OpenWithTables();
    VSgbViewNode view(Node("N3"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N3'", nullptr, 0, nullptr);
    const std::size_t before = UndoSteps();
    ChooserScope chooser({ "A" });
    Run(sheet, "node-tx-signals", [&](wxDialog*) {
        VSgbObjectListPage& page = *sheet.TxSignalsPage();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        page.OnAdd();
        // Looks at the full offer and not at the chosen name, and asks the database about each
        // signal in it.
        for (const std::string& offered : chooser.Offered())
            EXPECT_FALSE(db().IsSubsignal(Signal(offered))) << offered;
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        page.OnRemove();
        EXPECT_EQ(page.List()->GetItemCount(), 0);
    });
    EXPECT_TRUE(db().CollectNodeTxSigsMatching(Node("N3")).empty());
    EXPECT_EQ(UndoSteps(), before + 1); // the opening's list, empty
}

// Applies changes to a document opened read-only, without showing a window. Three pages are marked
// as changed; the networks step comes first and fails, so the control unit step and the assignment
// of the node must not run.
TEST_F(NodeSheetsTest, AFailingRelationPageStopsTheLaterStepsAndTheAssignment)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + testing::kNodesBody, "nodes_ro.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    // An empty list against a node that has networks asks for deletions, which this document
    // refuses.
    sheet.NetworksPage().SetItems({});
    sheet.NetworksPage().SetModified(1);
    sheet.ControlUnitsPage().SetItems({});
    sheet.ControlUnitsPage().SetModified(1);
    sheet.DefinitionPage().SetModified(1);
    const VValidationResultSet result = sheet.ApplyChanges();
    EXPECT_EQ(result.Type(), 204);
    // A single entry shows that the sheet stopped at the first failure; had the later steps run,
    // they would have added results of their own.
    EXPECT_EQ(result.GetEntries().size(), 1u);
    // The pages not reached keep their changed flag, so their input still counts as waiting to be
    // applied.
    EXPECT_TRUE(sheet.ControlUnitsPage().IsModified());
    EXPECT_TRUE(sheet.DefinitionPage().IsModified());
}

TEST_F(NodeSheetsTest, TheControlUnitPageRefusesAnotherUnitsNameAndASavingProviderDisablesIt)
{
    OpenWithTables();
    {
        // The inner block ends this view and sheet before OpenPlain below opens another document,
        // since both hold a reference to the present one.
        VSgbViewControlUnit view(Unit("N1"), *document, 30);
        VSgbControlUnitSheet sheet(view, "ECU 'N1'", nullptr, 0, nullptr);
        Run(
            sheet, "control-unit-sheet",
            [&](wxDialog*) {
                EXPECT_TRUE(Enabled(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit));
                Type(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit, "N2");
                EXPECT_FALSE(SaveWithChecks(sheet.DefinitionPage()));
                EXPECT_NE(LastBox().find("is already being used"), std::string::npos) << LastBox();
                // The unit's own name must pass again after the refusal, which shows that the page
                // compares with other units and is not left in a failed state.
                Type(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit, "N1");
                EXPECT_TRUE(SaveWithChecks(sheet.DefinitionPage()));
            },
            wxID_CANCEL);
    }
    OpenPlain();
    ASSERT_TRUE(document->ProviderCanSave());
    VSgbViewControlUnit view(Unit("N1"), *document, 30);
    VSgbControlUnitSheet sheet(view, "ECU 'N1'", nullptr, 0, nullptr);
    Run(
        sheet, "control-unit-saving-provider",
        [&](wxDialog*) { EXPECT_FALSE(Enabled(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit)); },
        wxID_CANCEL);
}

// A rename must not disturb the relations of the unit. The count is taken before, under the old
// name, and compared after, under the new one; the nodes page stays unmarked and adds no step of
// its own.
TEST_F(NodeSheetsTest, ChangingOnlyAControlUnitsNameIsOneAssignment)
{
    OpenWithTables();
    VSgbViewControlUnit view(Unit("N2"), *document, 30);
    const std::size_t nodes = db().CollectRelationsOf(Unit("N2")).size();
    const std::size_t before = UndoSteps();
    VSgbControlUnitSheet sheet(view, "ECU 'N2'", nullptr, 0, nullptr);
    Run(sheet, "control-unit-rename",
        [&](wxDialog*) { Type(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit, "Gateway"); });
    EXPECT_NE(db().FindControlUnit("Gateway"), nullptr);
    EXPECT_EQ(db().CollectRelationsOf(*db().FindControlUnit("Gateway")).size(), nodes);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_FALSE(sheet.NodesPage().IsModified());
}

// Tells the optional pages by PageIndex: the sheet owns the page objects in any case, but adds
// them according to what the database has.
TEST_F(NodeSheetsTest, TheControlUnitSheetHasPagesOnlyForWhatTheDatabaseHolds)
{
    struct Case
    {
        const char* name;
        std::string body;
        bool tables;
        bool vehicles;
        bool envVars;
    };
    std::string noVariables = testing::kNodesBody;
    // Cuts from the first variable up to the attribute definitions, the length being the distance
    // between the two finds. What lies between them goes, so the file holds no variable, and the
    // rest stays as it was.
    noVariables.erase(
        noVariables.find("EV_ EnvInt"), noVariables.find("BA_DEF_ BU_") - noVariables.find("EV_ EnvInt"));
    const Case cases[] = {
        { "DBC file with variables", testing::kNodesBody, false, false, true },
        { "DBC file without variables", noVariables, false, false, false },
        { "with vehicles", testing::kNodesBody, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tables)
            OpenWithTables("units_pages.dbc");
        else
            OpenBody(c.body, std::string("units_pages_") + std::to_string(&c - cases) + ".dbc");
        VSgbViewControlUnit view(Unit("N1"), *document, 30);
        VSgbControlUnitSheet sheet(view, "ECU 'N1'", nullptr, 0, nullptr);
        EXPECT_EQ(PageIndex(sheet, sheet.VehiclesPage()) >= 0, c.vehicles);
        EXPECT_EQ(PageIndex(sheet, sheet.EnvVarsPage()) >= 0, c.envVars);
    }
}

TEST_F(NodeSheetsTest, RemovingEveryVehicleDeletesEveryVehicleRow)
{
    OpenWithTables();
    VSgbViewControlUnit view(Unit("N1"), *document, 30);
    // Without this check, a unit that had no vehicle to begin with would make the final check pass
    // without proving anything.
    ASSERT_FALSE(db().CollectVehicleControlUnitsOfControlUnit(Unit("N1")).empty());
    VSgbControlUnitSheet sheet(view, "ECU 'N1'", nullptr, 0, nullptr);
    Run(sheet, "control-unit-vehicles", [&](wxDialog*) {
        VSgbObjectListPage& page = sheet.VehiclesPage();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        for (int row = 0; row < page.List()->GetItemCount(); ++row)
            page.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_TRUE(page.RemoveButton()->IsEnabled());
        page.OnRemove();
    });
    EXPECT_TRUE(db().CollectVehicleControlUnitsOfControlUnit(Unit("N1")).empty());
}

// Shows the two ways of counting undo steps. An addition goes into the same step as the rename
// made in the same sheet, while a deletion makes a step of its own, apart from the sheet's.
TEST_F(NodeSheetsTest, AddingAVariableToAControlUnitJoinsTheSheetsUndoStepAndRemovingMakesItsOwn)
{
    OpenWithTables();
    VSgbViewControlUnit view(Unit("N2"), *document, 30);
    {
        const std::size_t before = UndoSteps();
        ChooserScope chooser({ "EnvInt" });
        VSgbControlUnitSheet sheet(view, "ECU 'N2'", nullptr, 0, nullptr);
        Run(sheet, "control-unit-env-vars", [&](wxDialog*) {
            // Two pages are changed in one run, and the step count after it still grows by one.
            // The rename also means that the unit must be looked up as Dash from here on.
            Type(sheet.DefinitionPage(), VSgbControlUnitDialog::kNameEdit, "Dash");
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, sheet.EnvVarsPage())));
            sheet.EnvVarsPage().OnAdd();
        });
        EXPECT_EQ(db().CollectEnvVarsOfControlUnit(Unit("Dash")).size(), 1u);
        EXPECT_EQ(UndoSteps(), before + 1);
    }
    const std::size_t before = UndoSteps();
    VSgbViewEnvVar variable(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(variable, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    Run(sheet, "env-var-control-units", [&](wxDialog*) {
        VSgbObjectListPage& page = sheet.ControlUnitsPage();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        // The variable belongs to more than one unit by now, so the row is looked up by its object
        // and its position is not assumed.
        const int row = page.List()->FindItemOfAdapter(Unit("Dash"));
        ASSERT_GE(row, 0);
        page.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        page.OnRemove();
    });
    EXPECT_TRUE(db().CollectEnvVarsOfControlUnit(Unit("Dash")).empty());
    EXPECT_EQ(UndoSteps(), before + 2); // the deletion on its own, then the sheet's (empty) list
}

// View on a row of the control unit's node or variable list opens that object's sheet, titled after
// its kind and name.
TEST_F(NodeSheetsTest, ViewOnAControlUnitsRowTitlesTheSheetAfterTheObject)
{
    OpenWithTables();
    const struct
    {
        const char* name;
        // A pointer to the member function that returns the page, so one loop can work on two
        // pages of a sheet that does not exist yet when the table is built.
        VSgbObjectListPage& (VSgbControlUnitSheet::*page)();
        const char* title;
    } cases[] = {
        { "node", &VSgbControlUnitSheet::NodesPage, "Node 'N1'" },
        { "variable", &VSgbControlUnitSheet::EnvVarsPage, "Env. Variable 'EnvInt'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewControlUnit unit(Unit("N1"), *document, 30);
        VSgbControlUnitSheet sheet(unit, "ECU 'N1'", nullptr, 0, nullptr);
        // Collects the title of each window that is not the unit's own sheet. Comparing the whole
        // list with one title checks both the title and that View opened a single window.
        std::vector<std::string> inner;
        DialogAnswerer answerer("control-unit-view-row", [&](wxDialog* shown) {
            if (shown->GetTitle() != "ECU 'N1'") {
                inner.push_back(shown->GetTitle().utf8_string());
                clickButton(shown, wxID_CANCEL);
                return;
            }
            VSgbObjectListPage& page = (sheet.*c.page)();
            EXPECT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            ASSERT_GT(page.List()->GetItemCount(), 0);
            page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            page.OnView();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
        EXPECT_EQ(inner, std::vector<std::string> { c.title });
    }
}

// Goes one step beyond a disabled field: it writes into the field from code and confirms with OK.
// Neither the unit nor the undo steps may change, so the view-only sheet has to ignore its input
// on OK and not rely on the field being disabled.
TEST_F(NodeSheetsTest, ViewOnAListRowShowsTheObjectsSheetReadOnlyAndChangesNothing)
{
    OpenWithTables();
    VSgbViewEnvVar variable(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(variable, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    const std::size_t before = UndoSteps();
    bool inner = false;
    DialogAnswerer answerer("env-var-view-unit", [&](wxDialog* shown) {
        if (shown->GetTitle() == "ECU 'N1'") {
            inner = true;
            auto* shownSheet = dynamic_cast<VSgbControlUnitSheet*>(shown);
            ASSERT_NE(shownSheet, nullptr);
            EXPECT_FALSE(Enabled(shownSheet->DefinitionPage(), VSgbControlUnitDialog::kNameEdit));
            // Possible because setting a value from code does not need an enabled field.
            Type(shownSheet->DefinitionPage(), VSgbControlUnitDialog::kNameEdit, "Changed");
            clickButton(shown, wxID_OK);
            return;
        }
        VSgbObjectListPage& page = sheet.ControlUnitsPage();
        EXPECT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_TRUE(page.ViewButton()->IsEnabled());
        page.OnView();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    EXPECT_TRUE(inner);
    EXPECT_NE(db().FindControlUnit("N1"), nullptr);
    EXPECT_EQ(UndoSteps(), before);
}

// The definition pages of a node and of a variable: the fields stand in one column, the long fields
// of one width and the short ones of another, and every label in a column of its own to their left.
// Every page of the node's, the variable's and the control unit's sheets as a person sees it, one
// table per page.
TEST_F(NodeSheetsTest, LayoutTablesOfEveryPage)
{
    OpenWithTables("nodes_layout.dbc");
    const auto pages = [](CPropertySheet& sheet, wxDialog*, const std::string& name) {
        // The first two pieces are joined by the preprocessor, so QOR_TEST_DATA has to be a string
        // literal. The name tells the tables of the three sheets apart.
        testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", name);
    };
    testing::ForgetSheetPlacement(); // each sheet opens at its own size
    VSgbViewNode node(Node("N1"), *document, 30);
    VSgbNodeSheet nodeSheet(node, "Node 'N1'", nullptr, 0, nullptr);
    Run(nodeSheet, "node-sheet-layout", [&](wxDialog* shown) { pages(nodeSheet, shown, "node_sheet"); }, wxID_CANCEL);
    testing::ForgetSheetPlacement();
    VSgbViewEnvVar variable(Var("EnvFloat"), *document, 30);
    VSgbEnvVarSheet variableSheet(variable, "Env. Variable 'EnvFloat'", nullptr, 0, nullptr);
    Run(variableSheet, "env-var-sheet-layout", [&](wxDialog* shown) { pages(variableSheet, shown, "env_var_sheet"); },
        wxID_CANCEL);
    testing::ForgetSheetPlacement();
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    VSgbControlUnitSheet unitSheet(unit, "ECU 'N1'", nullptr, 0, nullptr);
    Run(unitSheet, "control-unit-sheet-layout", [&](wxDialog* shown) { pages(unitSheet, shown, "control_unit_sheet"); },
        wxID_CANCEL);
}

TEST_F(NodeSheetsTest, DefinitionPagesLineUpTheirFieldsAndLabels)
{
    OpenWithTables();
    // Takes groups of control ids. The first field of the first group sets the left edge for all
    // the fields, while each group's first field sets the right edge for its own group, so groups
    // may differ in width but not in where they start.
    const auto checkColumns = [](wxWindow& page, const std::vector<std::vector<int>>& widthGroups) {
        const int left = page.FindWindow(widthGroups.front().front())->GetRect().GetLeft();
        for (const std::vector<int>& group : widthGroups) {
            const int right = page.FindWindow(group.front())->GetRect().GetRight();
            for (int id : group) {
                SCOPED_TRACE(id);
                const wxRect field = page.FindWindow(id)->GetRect();
                EXPECT_EQ(field.GetLeft(), left);
                EXPECT_EQ(field.GetRight(), right);
            }
        }
        std::vector<wxRect> labels;
        // Takes in each static text that is a direct child of the page, hidden ones included, so
        // labels of fields that do not belong to the current type have to line up too. The
        // rectangles are relative to the page, which makes them comparable with those of the
        // fields.
        for (wxWindow* child : page.GetChildren())
            if (dynamic_cast<wxStaticText*>(child))
                labels.push_back(child->GetRect());
        ASSERT_FALSE(labels.empty());
        for (const wxRect& label : labels) {
            EXPECT_EQ(label.GetLeft(), labels.front().GetLeft());
            EXPECT_EQ(label.GetRight(), labels.front().GetRight());
            EXPECT_LT(label.GetRight(), left);
        }
    };

    VSgbViewNode node(Node("N1"), *document, 30);
    VSgbNodeSheet nodeSheet(node, "Node 'N1'", nullptr, 0, nullptr);
    Run(
        nodeSheet, "node-columns",
        [&](wxDialog*) {
            checkColumns(*nodeSheet.DefinitionPage().GetSafeWnd(),
                { { VSgbNodeDialog::kNameEdit }, { VSgbNodeDialog::kAddressEdit } });
        },
        wxID_CANCEL);

    using Page = VSgbEnvVarDialog;
    VSgbViewEnvVar variable(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet variableSheet(variable, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    Run(
        variableSheet, "env-var-columns",
        [&](wxDialog*) {
            // Two long fields and seven short ones. The length field is hidden for an integer
            // variable such as this one, yet its position is compared as well.
            checkColumns(*variableSheet.DefinitionPage().GetSafeWnd(),
                { { Page::kNameEdit, Page::kValueTable },
                    { Page::kValueType, Page::kAccess, Page::kUnitEdit, Page::kInitialEdit, Page::kLengthEdit,
                        Page::kMinimumEdit, Page::kMaximumEdit } });
        },
        wxID_CANCEL);
}

// A change of type must read the typed text by the rules of the old type before the new ones
// apply. The second part checks the range rules on the type then set, Float.
TEST_F(NodeSheetsTest, TheVariablePageReadsATypeChangeInTheOldFormAndChecksTheRange)
{
    OpenWithTables();
    NumberFormatScope decimal(0);
    VSgbViewEnvVar view(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(view, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    VSgbEnvVarDialog& page = sheet.DefinitionPage();
    Run(
        sheet, "env-var-sheet",
        [&](wxDialog*) {
            // The value types and the access kinds, each once.
            const auto entries = [&](int id) {
                // Keeps the order of the entries, so the comparisons below catch a doubled,
                // missing or moved entry.
                std::vector<std::string> texts;
                for (const wxString& text : Choice(page, id)->GetStrings())
                    texts.push_back(text.utf8_string());
                return texts;
            };
            EXPECT_EQ(entries(VSgbEnvVarDialog::kValueType),
                (std::vector<std::string> { "Integer", "Float", "String", "Data" }));
            EXPECT_EQ(entries(VSgbEnvVarDialog::kAccess),
                (std::vector<std::string> { "unrestricted", "Read", "Write", "ReadWrite" }));
            // With format 0 an integer field reads 0x10 as 16 and 40 as 40. The change to Float
            // has to keep those numbers, which the comparisons after Choose check.
            Type(page, VSgbEnvVarDialog::kMinimumEdit, "0x10");
            Type(page, VSgbEnvVarDialog::kMaximumEdit, "40");
            Type(page, VSgbEnvVarDialog::kInitialEdit, "20");
            Choose(page, VSgbEnvVarDialog::kValueType, "Float");
            EXPECT_EQ(page.GetMinimum(), 16.0);
            EXPECT_EQ(page.GetMaximum(), 40.0);
            EXPECT_EQ(page.GetStartupValue(), 20.0);
            EXPECT_FALSE(Enabled(page, VSgbEnvVarDialog::kValueTable));
            // A fraction is accepted now, which shows that the page has switched to the rules of
            // the new type.
            Type(page, VSgbEnvVarDialog::kMinimumEdit, "2.5");
            EXPECT_TRUE(SaveWithChecks(page));
            EXPECT_EQ(page.GetMinimum(), 2.5);
            struct Case
            {
                const char* name;
                const char* minimum;
                const char* maximum;
                const char* initial;
                const char* box;
            };
            // Minimum and maximum both 0 stand for no range, so an initial value of 50 passes
            // there, while the same 50 fails against 0 to 10. In the first case the bounds
            // themselves are out of order, 5 above 1.
            const Case cases[] = {
                { "minimum above maximum", "5", "1", "3", "Minimum value is greater" },
                { "no range set", "0", "0", "50", "" },
                { "initial above the range", "0", "10", "50", "exceeded" },
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                Type(page, VSgbEnvVarDialog::kMinimumEdit, c.minimum);
                Type(page, VSgbEnvVarDialog::kMaximumEdit, c.maximum);
                Type(page, VSgbEnvVarDialog::kInitialEdit, c.initial);
                const std::size_t boxes = ui.texts().size();
                // An empty box text stands for a case that must pass.
                const bool passes = *c.box == 0;
                EXPECT_EQ(SaveWithChecks(page), passes);
                if (!passes) {
                    ASSERT_GT(ui.texts().size(), boxes);
                    EXPECT_NE(LastBox().find(c.box), std::string::npos) << LastBox();
                }
            }
        },
        wxID_CANCEL);
}

// With the default number format (hexadecimal) an integer variable's numbers read hexadecimal, as
// they are shown ("0x..."): a number typed without the prefix is shown so once the page has read it,
// so that what is stored is what the field shows.
TEST_F(NodeSheetsTest, TypedNumbersOfAnIntegerVariableShowHowTheyWereRead)
{
    OpenWithTables();
    NumberFormatScope hexadecimal(2);
    VSgbViewEnvVar view(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(view, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    VSgbEnvVarDialog& page = sheet.DefinitionPage();
    Run(
        sheet, "env-var-hexadecimal",
        [&](wxDialog*) {
            EXPECT_TRUE(Shows(page, VSgbEnvVarDialog::kMaximumEdit).starts_with("0x"))
                << Shows(page, VSgbEnvVarDialog::kMaximumEdit);
            // Three ways to type a number: digits alone, with the prefix, and letters in lower
            // case. 150 is read as 0x150, which is 336 and not 150; 0x10 is 16 and gets no second
            // prefix; abc becomes 0xABC, 2748.
            const struct
            {
                int id;
                const char* typed;
                const char* shown;
                double stored;
            } fields[] = {
                { VSgbEnvVarDialog::kInitialEdit, "150", "0x150", 0x150 },
                { VSgbEnvVarDialog::kMinimumEdit, "0x10", "0x10", 0x10 },
                { VSgbEnvVarDialog::kMaximumEdit, "abc", "0xABC", 0xABC },
            };
            // All three are typed before the page reads them, because the range check sees them
            // together: 16 <= 336 <= 2748 passes, while a half-changed set might not.
            for (const auto& f : fields)
                Type(page, f.id, f.typed);
            EXPECT_TRUE(SaveWithChecks(page));
            EXPECT_EQ(page.GetStartupValue(), 0x150);
            EXPECT_EQ(page.GetMinimum(), 0x10);
            EXPECT_EQ(page.GetMaximum(), 0xABC);
            // The text in the fields is read after the save, which is the moment the page rewrites
            // it in the form it was read.
            for (const auto& f : fields) {
                SCOPED_TRACE(f.typed);
                EXPECT_EQ(Shows(page, f.id), f.shown);
            }
        },
        wxID_CANCEL);
}

// Switches one variable through its four types on an open page and checks which fields show. The
// number fields belong to Integer and Float, the length to Data, the value table to Integer alone;
// String has none of them.
TEST_F(NodeSheetsTest, TheVariablePageShowsTheFieldsOfItsType)
{
    OpenWithTables();
    VSgbViewEnvVar view(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(view, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    VSgbEnvVarDialog& page = sheet.DefinitionPage();
    Run(
        sheet, "env-var-types",
        [&](wxDialog*) {
            struct Case
            {
                const char* type;
                bool numbers;
                bool length;
                bool table;
            };
            for (const Case& c :
                { Case { "Integer", true, false, true }, Case { "Float", true, false, false },
                    Case { "String", false, false, false }, Case { "Data", false, true, false } }) {
                SCOPED_TRACE(c.type);
                Choose(page, VSgbEnvVarDialog::kValueType, c.type);
                EXPECT_EQ(Shown(page, VSgbEnvVarDialog::kInitialEdit), c.numbers);
                EXPECT_EQ(Shown(page, VSgbEnvVarDialog::kMinimumLabel), c.numbers);
                EXPECT_EQ(Shown(page, VSgbEnvVarDialog::kLengthLabel), c.length);
                EXPECT_EQ(Shown(page, VSgbEnvVarDialog::kLengthEdit), c.length);
                EXPECT_EQ(Enabled(page, VSgbEnvVarDialog::kValueTable), c.table);
                // The label is read just where it shows, and must name the unit of the length.
                if (c.length) {
                    auto* label = dynamic_cast<wxStaticText*>(
                        page.GetSafeWnd()->FindWindow(VSgbEnvVarDialog::kLengthLabel));
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->GetLabel(), "Length [Byte]:");
                    saveScreenshot(page.GetSafeWnd()->GetParent(), "env-var-data");
                }
            }
        },
        wxID_CANCEL);
}

// Each label of the variable page stands left of its field, level with the field's middle.
TEST_F(NodeSheetsTest, TheVariablePagesLabelsStandLevelWithTheirFields)
{
    OpenWithTables();
    VSgbViewEnvVar view(Var("EnvInt"), *document, 30);
    VSgbEnvVarSheet sheet(view, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
    VSgbEnvVarDialog& page = sheet.DefinitionPage();
    Run(
        sheet, "env-var-labels",
        [&](wxDialog*) {
            const struct
            {
                const char* name;
                int label;
                int field;
            } rows[] = {
                { "access", 1129, VSgbEnvVarDialog::kAccess },
                { "initial value", VSgbEnvVarDialog::kInitialLabel, VSgbEnvVarDialog::kInitialEdit },
                { "length", VSgbEnvVarDialog::kLengthLabel, VSgbEnvVarDialog::kLengthEdit },
                { "minimum", VSgbEnvVarDialog::kMinimumLabel, VSgbEnvVarDialog::kMinimumEdit },
                { "maximum", VSgbEnvVarDialog::kMaximumLabel, VSgbEnvVarDialog::kMaximumEdit },
            };
            for (const auto& row : rows) {
                SCOPED_TRACE(row.name);
                wxWindow* label = page.GetSafeWnd()->FindWindow(row.label);
                wxWindow* field = page.GetSafeWnd()->FindWindow(row.field);
                ASSERT_NE(label, nullptr);
                ASSERT_NE(field, nullptr);
                const wxRect l = label->GetRect();
                const wxRect f = field->GetRect();
                EXPECT_LT(l.GetRight(), f.GetLeft());
                // Compares the vertical middles. The division by 2.0 keeps the half pixel of an
                // odd height: a label at 10 with height 15 has its middle at 17.5, a field at 6
                // with height 24 at 18, which is within the 1.5 pixels allowed.
                EXPECT_NEAR(l.y + l.height / 2.0, f.y + f.height / 2.0, 1.5);
            }
        },
        wxID_CANCEL);
}

TEST_F(NodeSheetsTest, TheValueTableChoiceLinksUnlinksAndFeedsTheDescriptionsPage)
{
    OpenWithTables();
    VSgbViewEnvVar view(Var("EnvInt"), *document, 30);
    // Starts from a linked table, so that choosing none at the end has a link to remove.
    ASSERT_LT(view.SetValueTable("Levels", nullptr).Type(), 120);
    ASSERT_NE(db().FindValueTableOfObject(Var("EnvInt")), nullptr);
    {
        VSgbEnvVarSheet sheet(view, "Env. Variable 'EnvInt'", nullptr, 0, nullptr);
        Run(sheet, "env-var-value-table", [&](wxDialog*) {
            // The choice must reach the descriptions page before anything is applied: the page
            // shows the three values of Modes while the database still links Levels.
            Choose(sheet.DefinitionPage(), VSgbEnvVarDialog::kValueTable, "Modes");
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, sheet.DescriptionsPage())));
            EXPECT_EQ(sheet.DescriptionsPage().RowValues().size(), 3u);
            ASSERT_TRUE(sheet.SetActivePage(0));
            // The last choice is the one that OK applies, so the database goes from Levels to no
            // table and Modes is not linked on the way.
            Choose(sheet.DefinitionPage(), VSgbEnvVarDialog::kValueTable, "<none>");
        });
    }
    EXPECT_EQ(db().FindValueTableOfObject(Var("EnvInt")), nullptr);
    // Another field of the variable, compared to show that taking the link away leaves the rest as
    // it was.
    EXPECT_EQ(Var("EnvInt").GetUnit(), "C");
}

// Group names have to differ among groups but may equal a node's name. A name above 32 characters
// is allowed after a question, so the same text passes or fails by the answer.
TEST_F(NodeSheetsTest, AGroupMayTakeANodesNameButNotAnotherGroupsAndALongNameAsks)
{
    OpenWithTables();
    VNodeGroupAd& other = NewGroup();
    {
        // Renames the first group through a copy, so that the name Front is taken when the second
        // group tries it.
        VNodeGroupAd copy(other);
        ASSERT_LT(copy.SetName("Front").Type(), 120);
        ASSERT_LT(document->AssignObject(other, copy).Type(), 120);
    }
    VNodeGroupAd& group = NewGroup();
    VSgbViewNodeGroup view(group, *document, 30);
    VSgbNodeGroupSheet sheet(view, "Node Group", nullptr, 0, nullptr);
    // One character above the limit that the question names.
    const std::string longName(33, 'g');
    Run(sheet, "node-group-sheet", [&](wxDialog*) {
        struct Case
        {
            const char* name;
            std::string text;
            int answer;
            bool passes;
        };
        const Case cases[] = {
            { "a node's name", "N1", 0, true },
            { "another group's name", "Front", 0, false },
            { "33 characters, confirmed", longName, platform::ui::IDOK, true },
            { "33 characters, cancelled", longName, platform::ui::IDCANCEL, false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // An answer of 0 means that none is queued and that the text of a box is not looked
            // at, even for the refused name.
            if (c.answer)
                ui.answer(c.answer);
            const std::size_t boxes = ui.texts().size();
            Type(sheet.DefinitionPage(), VSgbNodeGroupDialog::kNameEdit, c.text);
            EXPECT_EQ(SaveWithChecks(sheet.DefinitionPage()), c.passes);
            if (c.answer) {
                ASSERT_GT(ui.texts().size(), boxes);
                EXPECT_NE(LastBox().find("32 characters"), std::string::npos) << LastBox();
            }
        }
        // OK makes the page check its fields once more, so the long name brings the question up
        // again. This answer is for that second time.
        ui.answer(platform::ui::IDOK);
        Type(sheet.DefinitionPage(), VSgbNodeGroupDialog::kNameEdit, longName);
    });
    EXPECT_EQ(group.GetName(), longName);
}

// Two members added in one go make one undo step, and a single Undo takes both out again.
TEST_F(NodeSheetsTest, AGroupsNewMembersJoinItsUndoStep)
{
    OpenWithTables();
    VNodeGroupAd& group = NewGroup();
    VSgbViewNodeGroup view(group, *document, 30);
    const std::size_t before = UndoSteps();
    ChooserScope chooser({ "N1", "N3" });
    VSgbNodeGroupSheet sheet(view, "Node Group", nullptr, 0, nullptr);
    Run(sheet, "node-group-nodes", [&](wxDialog* shown) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        sheet.NodesPage().OnAdd();
        saveScreenshot(shown, "node-group-nodes-page");
        ASSERT_EQ(sheet.NodesPage().List()->GetItemCount(), 2);
        // The last chosen goes in first.
        EXPECT_EQ(sheet.NodesPage().List()->GetViewData(0)->GetName(), "N3");
    });
    EXPECT_EQ(db().CollectNodesOfNodeGroup(group).size(), 2u);
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_TRUE(db().CollectNodesOfNodeGroup(group).empty());
}

// Here no ChooserScope is set, so Add opens the real selection dialog. The answerer therefore
// meets two windows: the sheet first and, from inside OnAdd, the chooser.
TEST_F(NodeSheetsTest, AddChoosesThroughTheObjectSelectionDialog)
{
    OpenWithTables();
    VNodeGroupAd& group = NewGroup();
    VSgbViewNodeGroup view(group, *document, 30);
    VSgbNodeGroupSheet sheet(view, "Node Group", nullptr, 0, nullptr);
    bool chooserShown = false;
    DialogAnswerer answerer("node-group-choose", [&](wxDialog* shown) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(shown)) {
            chooserShown = true;
            // The group is empty, so each of the three nodes is on offer.
            EXPECT_EQ(chooser->List()->GetItemCount(), 3);
            chooser->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // N1, in name order
            clickButton(shown, wxID_OK);
            return;
        }
        ASSERT_TRUE(sheet.SetActivePage(1));
        sheet.NodesPage().OnAdd();
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(db().CollectNodesOfNodeGroup(group), std::vector<VNodeAd*> { &Node("N1") });
}

// First OK without a change, which must leave no step. Then a change applied and a further change
// confirmed with OK, which must give two steps, since Apply closes the first one and does not
// leave it open for the second.
TEST_F(NodeSheetsTest, ARelationSheetAppliedTwiceMakesTwoUndoStepsAndUnchangedNone)
{
    OpenWithTables();
    std::vector<VControlUnitEnvVarAd*> rows;
    db().CollectEnvVarControlUnitRels(Var("EnvInt"), rows);
    ASSERT_EQ(rows.size(), 1u);
    {
        const std::size_t before = UndoSteps();
        VSgbControlUnitEnvVarSheet sheet(*document, *rows.front(), "ECU - Env. Variable 'EnvInt'");
        Run(sheet, "control-unit-env-var-sheet", [&](wxDialog* shown) {
            EXPECT_EQ(sheet.GetPageCount(), 4);
            std::vector<std::string> captions;
            for (int page = 0; page < sheet.GetPageCount(); ++page)
                captions.push_back(sheet.GetPage(page)->GetCaption());
            EXPECT_EQ(captions, (std::vector<std::string> { "Definition", "ECU", "Env. Variable", "Attributes" }));
            ASSERT_TRUE(sheet.SetActivePage(1));
            // The pages for the two ends of the relation are there to look at; the relation's own
            // data is on the attributes page.
            EXPECT_FALSE(Enabled(*sheet.GetPage(1), VSgbControlUnitDialog::kNameEdit));
            ASSERT_TRUE(sheet.SetActivePage(2));
            EXPECT_FALSE(Enabled(*sheet.GetPage(2), VSgbEnvVarDialog::kNameEdit));
            saveScreenshot(shown, "control-unit-env-var-variable-page");
        });
        EXPECT_EQ(UndoSteps(), before);
    }
    const std::size_t before = UndoSteps();
    VSgbControlUnitEnvVarSheet sheet(*document, *rows.front(), "ECU - Env. Variable 'EnvInt'");
    Run(sheet, "control-unit-env-var-apply", [&](wxDialog*) {
        ASSERT_TRUE(sheet.SetActivePage(3));
        VSgbUserAttributeListDialog& attributes = sheet.AttributesPage();
        // Checked first because the row number goes straight into CommitValue, and a negative one
        // means that the attribute is not listed.
        ASSERT_GE(attributes.RowOf("EvRel"), 0);
        EXPECT_TRUE(attributes.CommitValue(attributes.RowOf("EvRel"), "3"));
        EXPECT_TRUE(sheet.OnApplyNow());
        EXPECT_TRUE(attributes.CommitValue(attributes.RowOf("EvRel"), "4"));
    });
    EXPECT_EQ(UndoSteps(), before + 2);
}

TEST_F(NodeSheetsTest, ControlUnitNodeAndSignalRowSheetsShowTheirEndsReadOnly)
{
    OpenWithTables();
    VControlUnitNodeAd& cuNode = *db().CollectRelationsOf(Unit("N1")).front();
    VSgbControlUnitNodeSheet unitNode(*document, cuNode, "ECU - Node 'N1'");
    Run(unitNode, "control-unit-node-sheet", [&](wxDialog*) {
        EXPECT_EQ(unitNode.GetPageCount(), 4);
        std::vector<std::string> captions;
        for (int page = 0; page < unitNode.GetPageCount(); ++page)
            captions.push_back(unitNode.GetPage(page)->GetCaption());
        EXPECT_EQ(captions, (std::vector<std::string> { "Definition", "ECU", "Node", "Attributes" }));
        ASSERT_TRUE(unitNode.SetActivePage(2));
        EXPECT_FALSE(Enabled(*unitNode.GetPage(2), VSgbNodeDialog::kNameEdit));
        EXPECT_FALSE(Enabled(*unitNode.GetPage(2), VSgbNodeDialog::kAddressEdit));
    });
    // The holder supplies the command list that the apply step fills. The step makes the link from
    // N3 to A that the signal row sheet below shows; its ASSERT comes before front() is used,
    // which needs a list that is not empty.
    VSgbSheetDoneCommands holder(*document, nullptr);
    ASSERT_EQ(
        ApplyNodeSignals(*document, Node("N3"), true, { &Signal("A") }, &holder.GetDoneCommands()).Type(), 0);
    VSgbNodeSigSheet rxSig(
        *document, *db().CollectNodeRxSigsMatching(Node("N3")).front(), true, "Node - Rx Signal 'A'");
    Run(rxSig, "node-rx-sig-sheet", [&](wxDialog* shown) {
        EXPECT_EQ(rxSig.GetPageCount(), 4);
        std::vector<std::string> captions;
        for (int page = 0; page < rxSig.GetPageCount(); ++page)
            captions.push_back(rxSig.GetPage(page)->GetCaption());
        EXPECT_EQ(captions, (std::vector<std::string> { "Definition", "Node", "Signal", "Attributes" }));
        ASSERT_TRUE(rxSig.SetActivePage(2));
        EXPECT_EQ(rxSig.GetPage(2)->GetCaption(), "Signal");
        saveScreenshot(shown, "node-rx-sig-signal-page");
    });
}

// Opens the same two relations with and without the column that names a transmitter per reception.
// The column brings one extra page to each sheet: the transmitters of a reception and the
// receivers of a sent message. The page accessors give null without it.
TEST_F(NodeSheetsTest, TheReceptionAndSentMessageSheetsHaveTheirNodePagesOnlyWithTheTransmitterColumn)
{
    for (const bool column : { true, false }) {
        SCOPED_TRACE(column ? "transmitter column" : "none");
        OpenWithTables(column ? "rx_column.dbc" : "rx_no_column.dbc", column);
        VSgbNodeRxSignalSheet rx(*document, Reception("N2", "M1", "A"), "Node Rx Signal 'M1::A'");
        VSgbNodeTxMsgSheet tx(*document, TxMsg("N1", "M1"), "Node - Tx Message 'M1'");
        EXPECT_EQ(rx.TransmittersPage() != nullptr, column && db().NodeRxSignalTableHasTxNode());
        EXPECT_EQ(tx.ReceiversPage() != nullptr, column && db().NodeRxSignalTableHasTxNode());
        EXPECT_EQ(rx.GetPageCount(), (column ? 6 : 5));
        EXPECT_EQ(tx.GetPageCount(), (column ? 5 : 4));
    }
}

// OK on an untouched sheet leaves no step. Adding N3 as a receiver creates a reception for each
// signal of M1 and the rows naming N1 as its transmitter, and still counts as one step.
TEST_F(NodeSheetsTest, ASentMessageSheetsReceiversAreOneUndoStepAndOKUnchangedNone)
{
    OpenWithTables();
    {
        const std::size_t before = UndoSteps();
        VSgbNodeTxMsgSheet sheet(*document, TxMsg("N1", "M1"), "Node - Tx Message 'M1'");
        Run(sheet, "node-tx-msg-sheet", [&](wxDialog*) {});
        EXPECT_EQ(UndoSteps(), before);
    }
    const std::size_t before = UndoSteps();
    ChooserScope chooser({ "N3" });
    VSgbNodeTxMsgSheet sheet(*document, TxMsg("N1", "M1"), "Node - Tx Message 'M1'");
    Run(sheet, "node-tx-msg-receivers", [&](wxDialog* shown) {
        ASSERT_NE(sheet.ReceiversPage(), nullptr);
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *sheet.ReceiversPage())));
        sheet.ReceiversPage()->OnAdd();
        saveScreenshot(shown, "node-tx-msg-receivers-page");
    });
    EXPECT_EQ(UndoSteps(), before + 1);
    // N3 was added to the message and not to one signal, so a row for M1::B shows that the signals
    // behind the first are covered too.
    EXPECT_EQ(TransmitterRows("N3", "M1", "B"), 1u);
}

// Applies the same removal more than once from one open sheet. The deletion belongs to the first
// apply; the second must find nothing left to do and not go for the row that is already gone.
TEST_F(NodeSheetsTest, ATransmitterRemovedOnTheReceptionSheetIsDeletedOnceOverTwoApplies)
{
    OpenWithTables();
    VSgbSheetDoneCommands holder(*document, nullptr);
    // Limits the reception to N1 first, because the page lists per-transmitter rows and the test
    // needs exactly one to remove.
    ASSERT_LT(ApplyReceptionTransmitters(
                  *document, Reception("N2", "M1", "A"), { &Node("N1") }, holder.GetDoneCommands())
                  .Type(),
        120);
    ASSERT_EQ(TransmitterRows("N2", "M1", "A"), 1u);
    VSgbNodeRxSignalSheet sheet(*document, Reception("N2", "M1", "A"), "Node Rx Signal 'M1::A'");
    Run(sheet, "node-rx-signal-sheet", [&](wxDialog*) {
        VSgbObjectListPage& page = *sheet.TransmittersPage();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        page.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        page.OnRemove();
        EXPECT_EQ(sheet.ApplyChanges().Type(), 0);
        EXPECT_EQ(TransmitterRows("N2", "M1", "A"), 0u);
        EXPECT_EQ(sheet.ApplyChanges().Type(), 0);
    });
    EXPECT_EQ(TransmitterRows("N2", "M1", "A"), 0u);
}

// A transmitter kept on the reception after the message lost its last sender still gets the node columns.
TEST_F(NodeSheetsTest, TheTransmittersPageHasTheNodeColumnsWhenTheMessageHasNoSenderLeft)
{
    OpenWithTables();
    VSgbSheetDoneCommands holder(*document, nullptr);
    ASSERT_LT(ApplyReceptionTransmitters(
                  *document, Reception("N2", "M1", "A"), { &Node("N1") }, holder.GetDoneCommands())
                  .Type(),
        120);
    // Takes away the sender's relation to M1. The ASSERTs after it confirm the odd state this test
    // is about: no sender left, but a per-transmitter row still naming N1.
    ASSERT_LT(db().DeleteDataAd(TxMsg("N1", "M1")).Code(), 120);
    std::vector<VNodeAd*> senders;
    ASSERT_TRUE(db().CollectTxNodesOfMessage(Message("M1"), senders).empty());
    ASSERT_EQ(TransmitterRows("N2", "M1", "A"), 1u);
    VSgbColumnTitles expected;
    // The expected titles come from a node's own view and are not written out here. More than one
    // is required, so that a list with a single plain column could not match.
    VSgbViewNode(Node("N1"), *document, 30).GetColumnTitles(expected, 10);
    ASSERT_GT(expected.size(), 1u);
    VSgbNodeRxSignalSheet sheet(*document, Reception("N2", "M1", "A"), "Node Rx Signal 'M1::A'");
    Run(sheet, "node-rx-signal-no-sender", [&](wxDialog*) {
        ASSERT_NE(sheet.TransmittersPage(), nullptr);
        VSgbObjectListPage& page = *sheet.TransmittersPage();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        ASSERT_EQ(page.List()->GetColumnCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(page.List()->GetColumnTitle(static_cast<int>(i)), expected[i].title) << i;
    }, wxID_CANCEL);
}

// Goes through EditProperties on a row's view instead of building the sheets directly, so it
// covers the installed openers: the right sheet class, the right caption, and an OK that reaches
// the database.
TEST_F(NodeSheetsTest, ARelationRowsPropertiesOpenItsOwnSheetWithItsCaptionAndOKApplies)
{
    OpenWithTables();
    VSgbSheetDoneCommands holder(*document, nullptr);
    ASSERT_EQ(
        ApplyNodeSignals(*document, Node("N3"), true, { &Signal("A") }, &holder.GetDoneCommands()).Type(), 0);
    ASSERT_EQ(
        ApplyNodeSignals(*document, Node("N3"), false, { &Signal("B") }, &holder.GetDoneCommands()).Type(),
        0);
    std::vector<VControlUnitEnvVarAd*> envRows;
    db().CollectEnvVarControlUnitRels(Var("EnvInt"), envRows);
    ASSERT_EQ(envRows.size(), 1u);
    InstallNodeSheets();
    // Takes the openers out again when the test ends, also when an ASSERT returns early; otherwise
    // later tests would still find them installed.
    struct Removal
    {
        ~Removal() { RemoveNodeSheets(); }
    } removal;
    using ViewMaker = std::function<std::unique_ptr<VSgbViewDataRoot>()>;
    struct Case
    {
        const char* name;
        // A maker and not a finished view, so that the row is looked up in the database when its
        // case runs.
        ViewMaker view;
        std::string caption;
        bool (*isItsSheet)(wxDialog*);
        const char* shot;
    };
    VSgbDatabaseDocument& doc = *document;
    const std::vector<Case> cases {
        { "control unit and variable",
            [&] { return std::make_unique<VSgbViewControlUnitEnvVar>(*envRows.front(), doc, 30); },
            "ECU - Env. Variable 'EnvInt'", &IsA<VSgbControlUnitEnvVarSheet>, "opened-control-unit-env-var" },
        { "control unit and node",
            [&] {
                return std::make_unique<VSgbViewControlUnitNode>(
                    *db().CollectRelationsOf(Unit("N1")).front(), doc, 30);
            },
            "ECU - Node 'N1'", &IsA<VSgbControlUnitNodeSheet>, "opened-control-unit-node" },
        { "node and Rx signal",
            [&] {
                return std::make_unique<VSgbViewNodeRxSig>(
                    *db().CollectNodeRxSigsMatching(Node("N3")).front(), doc, 30);
            },
            "Node - Rx Signal 'A'", &IsA<VSgbNodeSigSheet>, "opened-node-rx-sig" },
        { "node and Tx signal",
            [&] {
                return std::make_unique<VSgbViewNodeTxSig>(
                    *db().CollectNodeTxSigsMatching(Node("N3")).front(), doc, 30);
            },
            "Node - Tx Signal 'B'", &IsA<VSgbNodeSigSheet>, "opened-node-tx-sig" },
        { "node and received signal",
            [&] { return std::make_unique<VSgbViewNodeRxSignal>(Reception("N2", "M1", "A"), doc, 30); },
            "Node Rx Signal 'A'", &IsA<VSgbNodeRxSignalSheet>, "opened-node-rx-signal" },
        { "node and transmitted message",
            [&] { return std::make_unique<VSgbViewNodeTxMsg>(TxMsg("N1", "M1"), doc, 30); },
            "Node - Tx Message 'M1 (0x64)'", &IsA<VSgbNodeTxMsgSheet>, "opened-node-tx-msg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VSgbViewDataRoot> view = c.view();
        // Set in the answerer, since an opener that does nothing would leave the other checks
        // unrun and the case would pass without a window.
        bool shownOnce = false;
        DialogAnswerer answerer(c.shot, [&](wxDialog* shown) {
            shownOnce = true;
            EXPECT_TRUE(c.isItsSheet(shown));
            EXPECT_EQ(shown->GetTitle().utf8_string(), c.caption);
            clickButton(shown, wxID_CANCEL);
        });
        view->EditProperties();
        EXPECT_TRUE(shownOnce);
    }
    // OK applies the changed row as one undo step.
    const std::size_t before = UndoSteps();
    VSgbViewControlUnitEnvVar view(*envRows.front(), doc, 30);
    DialogAnswerer answerer("opened-control-unit-env-var-ok", [&](wxDialog* shown) {
        auto* sheet = dynamic_cast<VSgbControlUnitEnvVarSheet*>(shown);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(3));
        VSgbUserAttributeListDialog& attributes = sheet->AttributesPage();
        ASSERT_GE(attributes.RowOf("EvRel"), 0);
        // Changes the attribute to 7 through the opened sheet. It is read back below through a
        // newly made view, so the value comes from the stored row and not from the sheet.
        EXPECT_TRUE(attributes.CommitValue(attributes.RowOf("EvRel"), "7"));
        clickButton(shown, wxID_OK);
    });
    view.EditProperties();
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(VSgbViewControlUnitEnvVar(*envRows.front(), doc, 30).GetAttributeValueText(0), "7");
}

// The installed openers show each object's own sheet, titled with its kind and name, on its first page.
TEST_F(NodeSheetsTest, TheInstalledOpenersShowEachObjectsSheetOnItsFirstPage)
{
    OpenWithTables();
    VNodeGroupAd& group = NewGroup();
    InstallNodeSheets();
    struct Removal
    {
        ~Removal() { RemoveNodeSheets(); }
    } removal;
    VSgbDatabaseDocument& doc = *document;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<VSgbViewDataRoot>()> view;
        std::string caption;
        bool (*isItsSheet)(wxDialog*);
    };
    const std::vector<Case> cases {
        { "control unit", [&] { return std::make_unique<VSgbViewControlUnit>(Unit("N1"), doc, 30); }, "ECU 'N1'",
            &IsA<VSgbControlUnitSheet> },
        { "environment variable", [&] { return std::make_unique<VSgbViewEnvVar>(Var("EnvFloat"), doc, 30); },
            "Env. Variable 'EnvFloat'", &IsA<VSgbEnvVarSheet> },
        { "node group", [&] { return std::make_unique<VSgbViewNodeGroup>(group, doc, 30); },
            "Node Group '" + group.GetName() + "'", &IsA<VSgbNodeGroupSheet> },
        { "node", [&] { return std::make_unique<VSgbViewNode>(Node("N2"), doc, 30); }, "Node 'N2'",
            &IsA<VSgbNodeSheet> },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VSgbViewDataRoot> view = c.view();
        // Counts the windows, so both a missing opener (0) and a sheet opened twice (2) fail the
        // check after EditProperties.
        int shown = 0;
        DialogAnswerer answerer("opened-entity-sheet", [&](wxDialog* dialog) {
            ++shown;
            EXPECT_TRUE(c.isItsSheet(dialog));
            EXPECT_EQ(dialog->GetTitle().utf8_string(), c.caption);
            if (auto* sheet = dynamic_cast<VSgbObjectSheet*>(dialog)) {
                ASSERT_GT(sheet->GetPageCount(), 1);
                // Compares page objects, which shows that the sheet starts on its first page even
                // though other sheets were shown before it.
                EXPECT_EQ(sheet->GetActivePage(), sheet->GetPage(0));
            } else {
                ADD_FAILURE() << "not an object sheet";
            }
            clickButton(dialog, wxID_CANCEL);
        });
        view->EditProperties();
        EXPECT_EQ(shown, 1);
    }
}

// Takes M2 on and M1 off in one opening and follows the change through the other pages. It runs
// three times because sent messages are stored in two ways, in a relation table or in the
// message's transmitter column, and the result has to be the same.
TEST_F(NodeSheetsTest, TheTxMessagesPageChangesWhatTheNodeSendsAndKeepsTheSentSignalPagesInLine)
{
    struct Case
    {
        const char* name;
        bool tables; // the test provider's tables, else the file's own provider
        bool relationTable;
        const char* shot;
    };
    for (const Case& c : { Case { "test tables", true, true, "node-tx-messages" },
             Case { "DBC file", false, true, "node-tx-messages-dbc" },
             Case { "transmitter column only", false, false, "node-tx-messages-column" } }) {
        SCOPED_TRACE(c.name);
        c.tables ? OpenWithTables("tx_messages.dbc") : OpenPlain("tx_messages_plain.dbc");
        if (!c.relationTable)
            db().HasNodeTxMsgTable() = false;
        const bool relationTable = db().HasNodeTxMsgTable();
        ASSERT_EQ(relationTable, c.relationTable);
        VSgbViewNode view(Node("N1"), *document, 30);
        VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
        VSgbObjectListPage& page = sheet.TxMessagesPage();
        EXPECT_EQ(PageIndex(sheet, page), PageIndex(sheet, sheet.MappedRxPage()) + 1);
        EXPECT_EQ(page.GetCaption(), "Tx Messages");
        const std::size_t before = UndoSteps();
        ChooserScope chooser({ "M2" });
        // The column holds one transmitter, so making N1 the sender of M2 puts N2 out, and that is
        // asked about. With the relation table no answer is queued.
        if (!relationTable)
            ui.answer(platform::ui::IDYES); // M2's transmitter N2 is replaced
        Run(sheet, c.shot, [&](wxDialog* shown) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            ASSERT_EQ(page.List()->GetItemCount(), 1); // M1
            page.OnAdd();
            // M1 is already on the list and is therefore not offered again.
            EXPECT_EQ(chooser.Offered(), std::vector<std::string> { "M2" });
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            // Three signals of M1 and one of M2, shown as soon as the message is on the list and
            // before anything is applied.
            EXPECT_EQ(sheet.MappedTxPage().GetItems().size(), 4u); // A, B, C and D
            if (VSgbObjectListPage* txSignals = sheet.TxSignalsPage()) {
                const std::vector<VDataAdRoot*>& sent = txSignals->GetItems();
                EXPECT_NE(std::find(sent.begin(), sent.end(), &Signal("D")), sent.end());
                // D appears on this page as a consequence of the message and not as an entry of
                // the user. Were the page marked as changed, OK would run its step as well and go
                // on to link D directly.
                EXPECT_FALSE(txSignals->IsModified());
            }
            saveScreenshot(shown, std::string(c.shot) + "-page");
            page.List()->SetItemState(
                page.List()->FindItemOfAdapter(Message("M1")), LVIS_SELECTED, LVIS_SELECTED);
            page.OnRemove();
            // With M1 gone, its A, B and C go too, and what remains belongs to M2.
            EXPECT_EQ(sheet.MappedTxPage().GetItems(), std::vector<VDataAdRoot*> { &Mapping("M2", "D") });
        });
        EXPECT_EQ(UndoSteps(), before + 1);
        if (relationTable) {
            EXPECT_NE(db().FindRelationByIds(Node("N1"), Message("M2")), nullptr);
            EXPECT_EQ(db().FindRelationByIds(Node("N1"), Message("M1")), nullptr);
        } else {
            EXPECT_TRUE(Message("M2").IsTransmitter(Node("N1")));
            EXPECT_FALSE(Message("M1").IsTransmitter(Node("N1")));
        }
        // The same question put to the function that hides the two ways of storing, so it must
        // give M2 in all three cases.
        EXPECT_EQ(NodeTxMessages(*document, Node("N1")), std::vector<VMessageAd*> { &Message("M2") });
    }
}

// Two parts of 4 bits and a 16-bit signal to carry them. Carrier takes bits 12 to 27 and Plain
// bits 0 to 7, so the two do not overlap. N2 receives all four signals, which makes the drop in
// its receptions visible once the parts have moved.
constexpr char kPacketBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ PartA : 0|4@1+ (1,0) [0|15] "" N2
 SG_ PartB : 4|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
 SG_ Plain : 0|8@1+ (1,0) [0|255] "" N2
)";

// The list shows more rows than the page has items: sub-signal rows are for display and belong to
// the packet's row above them. The test removes the packet and adds it again, and expects the
// stored receptions to be the same ones afterwards.
TEST_F(NodeSheetsTest, AMappedPacketsSubSignalsStandUnderItsRowAndGoWithIt)
{
    OpenBody(kPacketBody, "packets.dbc");
    {
        MakePacketOf("Carrier", { "PartA", "PartB" });
        std::vector<VVirtMessageSignalAd*> virtuals;
        ASSERT_EQ(db().CollectVirtMessageSignalsOf(Mapping("M2", "Carrier"), virtuals).size(), 2u);
    }
    const std::size_t receptions = db().CollectNodeRxSignalsOfNode(Node("N2")).size();
    ASSERT_EQ(receptions, 2u); // M2::Carrier and M2::Plain: the parts now travel in the packet
    VSgbViewNode view(Node("N2"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N2'", nullptr, 0, nullptr);
    VSgbObjectListPage& page = sheet.MappedRxPage();
    // A sub row is known by the type of its view, as it has no item of its own in the page's list.
    auto isSub = [&](int row) {
        return dynamic_cast<VSgbViewVirtMessageSignal*>(page.List()->GetViewData(row)) != nullptr;
    };
    auto subRowsUnderCarrier = [&] {
        const int carrierRow = page.List()->FindItemOfAdapter(Mapping("M2", "Carrier"));
        int count = 0;
        // Counts the sub rows that follow the packet without a gap. A packet not in the list has
        // row -1 and gives 0, and the bound is tested before the row is read.
        while (carrierRow >= 0 && carrierRow + 1 + count < page.List()->GetItemCount()
            && isSub(carrierRow + 1 + count))
            ++count;
        return count;
    };
    // Clears the old selection first, as setting a row adds to it. The buttons are then updated by
    // an explicit call, so the check does not depend on a selection event having arrived.
    auto selectOnly = [&](std::vector<int> rows) {
        for (int r = 0; r < page.List()->GetItemCount(); ++r)
            page.List()->SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows)
            page.List()->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        page.UpdateButtons();
    };
    Run(sheet, "node-mapped-rx-packet", [&](wxDialog* shown) {
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        ASSERT_EQ(page.List()->GetItemCount(), 4); // two receptions, two sub-signals
        EXPECT_EQ(page.GetItems().size(), 2u);
        EXPECT_EQ(subRowsUnderCarrier(), 2);
        saveScreenshot(shown, "node-mapped-rx-packet-page");
        const int carrierRow = page.List()->FindItemOfAdapter(Mapping("M2", "Carrier"));
        // The sub row alone cannot be removed or viewed; together with its packet it does no harm
        // to either.
        selectOnly({ carrierRow + 1 });
        EXPECT_FALSE(page.RemoveButton()->IsEnabled());
        EXPECT_FALSE(page.ViewButton()->IsEnabled());
        selectOnly({ carrierRow, carrierRow + 1 });
        EXPECT_TRUE(page.RemoveButton()->IsEnabled());
        EXPECT_TRUE(page.ViewButton()->IsEnabled());
        selectOnly({ carrierRow });
        page.OnRemove();
        // From 4 rows to 1: selecting the packet alone takes its two sub rows along, and Plain
        // stays.
        EXPECT_EQ(page.List()->GetItemCount(), 1);
        EXPECT_EQ(page.GetItems(), std::vector<VDataAdRoot*> { &Mapping("M2", "Plain") });
        for (int r = 0; r < page.List()->GetItemCount(); ++r)
            EXPECT_FALSE(isSub(r)) << r;
        ChooserScope chooser({ "Carrier" });
        page.OnAdd();
        EXPECT_EQ(page.List()->GetItemCount(), 4);
        EXPECT_EQ(subRowsUnderCarrier(), 2);
        EXPECT_EQ(page.GetItems().size(), 2u);
    });
    // The same two receptions again: nothing created or deleted.
    EXPECT_EQ(db().CollectNodeRxSignalsOfNode(Node("N2")).size(), receptions);
    // The relation is still found after OK, since an object taken off and put back in one opening
    // matches its stored relation and keeps it.
    EXPECT_NE(db().FindSubObject(Node("N2"), Mapping("M2", "Carrier")), nullptr);
}

TEST_F(NodeSheetsTest, InAReadOnlyDocumentTheNodesListPagesOnlyView)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + testing::kNodesBody, "nodes_ro_lists.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    Run(
        sheet, "node-read-only-lists",
        [&](wxDialog*) {
            struct Case
            {
                const char* name;
                VSgbObjectListPage* page;
            };
            for (const Case& c : { Case { "mapped receptions", &sheet.MappedRxPage() },
                     Case { "sent messages", &sheet.TxMessagesPage() } }) {
                SCOPED_TRACE(c.name);
                ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *c.page)));
                ASSERT_GT(c.page->List()->GetItemCount(), 0);
                // A row is selected on purpose: without a selection Remove would be off anyway,
                // and the check would say nothing about the read-only document.
                c.page->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                c.page->UpdateButtons();
                EXPECT_FALSE(c.page->AddButton()->IsEnabled());
                EXPECT_FALSE(c.page->RemoveButton()->IsEnabled());
                EXPECT_TRUE(c.page->ViewButton()->IsEnabled());
            }
        },
        wxID_CANCEL);
}

// Being mapped into a message does not keep a signal from being linked directly, but being part of
// a packet does. The packet itself, C, stays on offer.
TEST_F(NodeSheetsTest, AMappedSignalIsOfferedOnTheSignalPagesAndAPacketsSubSignalNever)
{
    OpenWithTables();
    // C becomes a packet carrying B: B is a sub-signal from then on, A stays mapped into M1 only.
    MakePacketOf("C", { "B" });
    ASSERT_TRUE(db().IsSubsignal(Signal("B")));
    VSgbViewNode view(Node("N3"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N3'", nullptr, 0, nullptr);
    Run(
        sheet, "node-signal-offers",
        [&](wxDialog*) {
            for (VSgbObjectListPage* page : { sheet.TxSignalsPage(), sheet.RxSignalsPage() }) {
                ASSERT_NE(page, nullptr);
                SCOPED_TRACE(page->GetCaption());
                ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *page)));
                // Chooses nothing, so the page's list stays as it is and just the offer is looked
                // at.
                ChooserScope chooser({});
                page->OnAdd();
                const std::vector<std::string>& offered = chooser.Offered();
                EXPECT_NE(std::find(offered.begin(), offered.end(), "A"), offered.end());
                EXPECT_NE(std::find(offered.begin(), offered.end(), "C"), offered.end());
                EXPECT_EQ(std::find(offered.begin(), offered.end(), "B"), offered.end());
            }
        },
        wxID_CANCEL);
}

// Two separate things: a changed nodes page alone makes a step with nothing but the new row in it,
// and a control unit that was added but not yet applied cannot be viewed, as View shows the stored
// relation.
TEST_F(NodeSheetsTest, AddingOnlyANodeToAControlUnitRunsThatPageAloneAndItsViewOpensNothingYet)
{
    OpenWithTables();
    const std::size_t before = UndoSteps();
    {
        VSgbViewControlUnit view(Unit("N2"), *document, 30);
        VSgbControlUnitSheet sheet(view, "ECU 'N2'", nullptr, 0, nullptr);
        ChooserScope chooser({ "N3" });
        Run(sheet, "control-unit-add-node", [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, sheet.NodesPage())));
            sheet.NodesPage().OnAdd();
        });
    }
    EXPECT_EQ(db().CollectNodesOfControlUnit(Unit("N2")).size(), 2u);
    ASSERT_EQ(UndoSteps(), before + 1);
    // The newest command must be the group that the sheet made; the cast gives access to its size.
    // Counting undo steps alone would not show a needless assignment of the unit inside that step.
    auto* last = dynamic_cast<VSgbDoneCommands*>(TheCommandManager().GetCommands().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Size(), 1u); // the new row; the unchanged unit is not assigned
    // On the node's sheet a control unit added but not applied has no row to show.
    VSgbViewNode view(Node("N1"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N1'", nullptr, 0, nullptr);
    VSgbObjectListPage& page = sheet.ControlUnitsPage();
    int rowSheets = 0;
    ChooserScope chooser({ "N3" });
    DialogAnswerer answerer("node-control-unit-unapplied", [&](wxDialog* shown) {
        // Should a row sheet open after all, it is counted and closed, so the test fails on the
        // count and does not hang.
        if (shown != &sheet) {
            ++rowSheets;
            clickButton(shown, wxID_CANCEL);
            return;
        }
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
        page.OnAdd();
        const int added = page.List()->FindItemOfAdapter(Unit("N3"));
        ASSERT_GE(added, 0);
        page.List()->SetItemState(added, LVIS_SELECTED, LVIS_SELECTED);
        page.OnView();
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(rowSheets, 0);
}

// Compares the visible rows of the definition page for six kinds of relation sheet, reading label
// and value together. A reception names three ends, a sent message has its method in the third
// row, and the others leave that row hidden.
TEST_F(NodeSheetsTest, EveryRelationSheetNamesItsEndsOnADefinitionPageThatTakesNoInput)
{
    OpenWithTables();
    VSgbSheetDoneCommands holder(*document, nullptr);
    ASSERT_EQ(
        ApplyNodeSignals(*document, Node("N3"), true, { &Signal("A") }, &holder.GetDoneCommands()).Type(), 0);
    ASSERT_EQ(
        ApplyNodeSignals(*document, Node("N3"), false, { &Signal("B") }, &holder.GetDoneCommands()).Type(),
        0);
    std::vector<VControlUnitEnvVarAd*> envRows;
    db().CollectEnvVarControlUnitRels(Var("EnvInt"), envRows);
    ASSERT_EQ(envRows.size(), 1u);
    VSgbDatabaseDocument& doc = *document;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<VSgbRelationRowSheet>()> sheet;
        std::vector<std::string> rows; // "label value" of each row shown
    };
    const std::vector<Case> cases {
        { "control unit and variable",
            [&] { return std::make_unique<VSgbControlUnitEnvVarSheet>(doc, *envRows.front(), "cu-env"); },
            { "ECU Name: N1", "Env. Variable Name: EnvInt" } },
        { "control unit and node",
            [&] {
                return std::make_unique<VSgbControlUnitNodeSheet>(
                    doc, *db().CollectRelationsOf(Unit("N1")).front(), "cu-node");
            },
            { "ECU Name: N1", "Node Name: N1" } },
        { "node and Rx signal",
            [&] {
                return std::make_unique<VSgbNodeSigSheet>(
                    doc, *db().CollectNodeRxSigsMatching(Node("N3")).front(), true, "rx-sig");
            },
            { "Node Name: N3", "Signal Name: A" } },
        { "node and Tx signal",
            [&] {
                return std::make_unique<VSgbNodeSigSheet>(
                    doc, *db().CollectNodeTxSigsMatching(Node("N3")).front(), false, "tx-sig");
            },
            { "Node Name: N3", "Signal Name: B" } },
        { "node and received signal",
            [&] {
                return std::make_unique<VSgbNodeRxSignalSheet>(doc, Reception("N2", "M1", "A"), "rx-signal");
            },
            { "Node Name: N2", "Message Name: M1", "Signal Name: A" } },
        { "node and transmitted message",
            [&] { return std::make_unique<VSgbNodeTxMsgSheet>(doc, TxMsg("N1", "M1"), "tx-msg"); },
            { "Node Name: N1", "Message Name: M1", "Tx Method " + TxMsg("N1", "M1").GetTxMethodText() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VSgbRelationRowSheet> sheet = c.sheet();
        Run(
            *sheet, "relation-definition",
            [&](wxDialog*) {
                wxWindow* page = sheet->DefinitionPage().GetSafeWnd();
                ASSERT_NE(page, nullptr);
                std::vector<std::string> rows;
                // The page has three rows of controls in each case; the ones a relation does not
                // need are hidden, so they are skipped and not expected to be missing.
                for (std::size_t row = 0; row < 3; ++row) {
                    auto* label = dynamic_cast<wxStaticText*>(
                        page->FindWindow(VSgbRelationDefinitionDialog::kLabelIds[row]));
                    auto* value = dynamic_cast<wxTextCtrl*>(
                        page->FindWindow(VSgbRelationDefinitionDialog::kValueIds[row]));
                    ASSERT_TRUE(label && value);
                    if (!value->IsShown())
                        continue;
                    EXPECT_FALSE(value->IsEnabled()) << row;
                    // One space joins the two texts, so ECU Name: and N1 give the expected ECU
                    // Name: N1. The order of the rows is part of the comparison.
                    rows.push_back(label->GetLabel().utf8_string() + " " + value->GetValue().utf8_string());
                }
                EXPECT_EQ(rows, c.rows);
            },
            wxID_CANCEL);
    }
}

// Links a table to A and opens the row sheets for both directions, to see that the signal page
// inside them shows the link, takes no input, and has room for the field.
TEST_F(NodeSheetsTest, TheSignalRowSheetsShowTheSignalsLinkedValueTable)
{
    OpenWithTables();
    ASSERT_LT(VSgbViewSignal(Signal("A"), *document, 30).SetValueTableText("Levels", nullptr).Type(), 120);
    ASSERT_NE(db().FindValueTableOfObject(Signal("A")), nullptr);
    VSgbSheetDoneCommands holder(*document, nullptr);
    for (const bool rx : { true, false })
        ASSERT_EQ(
            ApplyNodeSignals(*document, Node("N3"), rx, { &Signal("A") }, &holder.GetDoneCommands()).Type(),
            0);
    for (const bool rx : { true, false }) {
        SCOPED_TRACE(rx ? "received" : "sent");
        // The two rows are of different classes, and the conditional needs one common type, hence
        // the casts to the base.
        VDataAdRoot& row = rx
            ? static_cast<VDataAdRoot&>(*db().CollectNodeRxSigsMatching(Node("N3")).front())
            : static_cast<VDataAdRoot&>(*db().CollectNodeTxSigsMatching(Node("N3")).front());
        VSgbNodeSigSheet sheet(*document, row, rx, "signal row");
        Run(
            sheet, rx ? "node-rx-sig-value-table" : "node-tx-sig-value-table",
            [&](wxDialog* shown) {
                // As a click on the tab does: the sheet grows to the taller page.
                sheet.GetBookCtrl()->SetSelection(2);
                // Lets the pending layout work run before positions are read; without it the
                // rectangles could be those from before the sheet grew.
                wxYield();
                CPropertyPage& page = *sheet.GetPage(2);
                ASSERT_EQ(sheet.GetActivePage(), &page);
                ASSERT_EQ(page.GetCaption(), "Signal");
                saveScreenshot(shown, rx ? "node-rx-sig-value-table-page" : "node-tx-sig-value-table-page");
                auto* tables = dynamic_cast<wxOwnerDrawnComboBox*>(page.GetSafeWnd()->FindWindow(VSgbSignalDialog::kValueTable));
                ASSERT_NE(tables, nullptr);
                // The combo box has two functions of this name, one for the marked part of its
                // text and one for the chosen entry. The cast picks the second.
                EXPECT_EQ(static_cast<wxItemContainerImmutable*>(tables)->GetStringSelection().utf8_string(), "Levels");
                EXPECT_FALSE(tables->IsEnabled());
                const wxRect visible = page.GetSafeWnd()->GetClientRect();
                const wxRect where = tables->GetRect();
                // The field's rectangle must lie wholly inside the page's client area, so a field
                // cut off at the bottom fails even though it counts as shown.
                EXPECT_TRUE(visible.Contains(where)) << where.GetBottom() << " below " << visible.GetBottom();
            },
            wxID_CANCEL);
    }
}

// The packet and its sub row are both selected, yet one question comes up, about the packet's
// signal. Its sub-signal has no entry of its own to ask about.
TEST_F(NodeSheetsTest, RemovingAMappedPacketAsksOnceForItsSignalAndTakesItsSubRows)
{
    OpenWithTables();
    MakePacketOf("C", { "B" });
    VSgbViewNode view(Node("N2"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N2'", nullptr, 0, nullptr);
    ASSERT_NE(sheet.RxSignalsPage(), nullptr);
    sheet.RxSignalsPage()->SetItems({ &Signal("A"), &Signal("C") });
    VSgbObjectListPage& page = sheet.MappedRxPage();
    Run(
        sheet, "node-mapped-rx-packet-remove",
        [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            const std::size_t items = page.GetItems().size();
            // One row more than there are items, the extra one being B below its packet.
            ASSERT_EQ(page.List()->GetItemCount(), static_cast<int>(items) + 1); // B under C
            const int packetRow = page.List()->FindItemOfAdapter(Mapping("M1", "C"));
            ASSERT_GE(packetRow, 0);
            page.List()->SetItemState(packetRow, LVIS_SELECTED, LVIS_SELECTED);
            page.List()->SetItemState(packetRow + 1, LVIS_SELECTED, LVIS_SELECTED);
            const std::size_t boxes = ui.texts().size();
            ui.answer(platform::ui::IDYES);
            page.OnRemove();
            ASSERT_EQ(ui.texts().size(), boxes + 1);
            EXPECT_NE(ui.texts()[boxes].find("'C'"), std::string::npos) << ui.texts()[boxes];
            // Two rows go, the packet's and its sub row, while the item count falls by one: items
            // + 1 - 2.
            EXPECT_EQ(page.List()->GetItemCount(), static_cast<int>(items) - 1);
            EXPECT_EQ(sheet.RxSignalsPage()->GetItems(), std::vector<VDataAdRoot*> { &Signal("A") });
        },
        wxID_CANCEL);
}

// Remove and View are off while a packet's sub row is selected without the packet's own row.
TEST_F(NodeSheetsTest, ASubRowSelectedWithoutItsPacketTurnsRemoveAndViewOff)
{
    OpenWithTables();
    MakePacketOf("C", { "B" });
    VSgbViewNode view(Node("N2"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N2'", nullptr, 0, nullptr);
    ASSERT_NE(sheet.RxSignalsPage(), nullptr);
    sheet.RxSignalsPage()->SetItems({ &Signal("A"), &Signal("C") });
    VSgbObjectListPage& page = sheet.MappedRxPage();
    Run(
        sheet, "node-mapped-rx-sub-row",
        [&](wxDialog*) {
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
            VSgbListCtrlEx& list = *page.List();
            const int packet = list.FindItemOfAdapter(Mapping("M1", "C"));
            const int other = list.FindItemOfAdapter(Mapping("M1", "A"));
            ASSERT_GE(packet, 0);
            ASSERT_GE(other, 0);
            // Sub rows stand straight below their packet, so the next row is B's.
            const int sub = packet + 1; // B under C
            const struct
            {
                const char* name;
                std::vector<int> selected;
                bool enabled;
            } cases[] = {
                { "nothing", {}, false },
                { "the sub row alone", { sub }, false },
                { "the packet and its sub row", { packet, sub }, true },
                { "the packet alone", { packet }, true },
                { "another row alone", { other }, true },
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                // Each case starts from no selection, or rows chosen by an earlier case would
                // still count.
                for (int row = 0; row < list.GetItemCount(); ++row)
                    list.SetItemState(row, 0, LVIS_SELECTED);
                for (const int row : c.selected)
                    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                page.UpdateButtons();
                EXPECT_EQ(page.RemoveButton()->IsEnabled(), c.enabled);
                EXPECT_EQ(page.ViewButton()->IsEnabled(), c.enabled);
            }
        },
        wxID_CANCEL);
}

TEST_F(NodeSheetsTest, ViewOnEveryListPageShowsTheRowsObjectViewOnly)
{
    OpenWithTables();
    std::vector<std::string> shown;
    // Makes an opener that writes down what it was asked to show and opens no window. The kind is
    // copied into it, while the list is shared by reference and must outlive the openers. View on
    // signal A gives the entry: signal A view-only.
    auto record = [&shown](const char* kind) {
        return [&shown, kind](VSgbViewDataRoot& view, VSgbDoneCommands*, bool viewOnly) {
            shown.push_back(
                std::string(kind) + " " + view.GetAdName() + (viewOnly ? " view-only" : " editable"));
        };
    };
    SetSheetOpener<VSgbViewSignal>(record("signal"));
    SetSheetOpener<VSgbViewMessage>(record("message"));
    SetSheetOpener<VSgbViewNetwork>(record("network"));
    SetSheetOpener<VSgbViewVehicle>(record("vehicle"));
    // Takes out the four recording openers at the end of the test, since they refer to the local
    // list above.
    struct Removal
    {
        ~Removal()
        {
            SetSheetOpener<VSgbViewSignal>(nullptr);
            SetSheetOpener<VSgbViewMessage>(nullptr);
            SetSheetOpener<VSgbViewNetwork>(nullptr);
            SetSheetOpener<VSgbViewVehicle>(nullptr);
        }
    } removal;
    VSgbViewNode nodeView(Node("N1"), *document, 30);
    VSgbNodeSheet nodeSheet(nodeView, "Node 'N1'", nullptr, 0, nullptr);
    ASSERT_NE(nodeSheet.TxSignalsPage(), nullptr);
    // Puts A on the page by hand, so that its first row is known.
    nodeSheet.TxSignalsPage()->SetItems({ &Signal("A") });
    struct Case
    {
        const char* name;
        VSgbObjectListPage* page;
        std::string expected;
    };
    const Case nodeCases[] = {
        { "sent signals", nodeSheet.TxSignalsPage(), "signal A view-only" },
        { "mapped receptions", &nodeSheet.MappedRxPage(), "signal D view-only" },
        { "mapped sent signals", &nodeSheet.MappedTxPage(), "signal A view-only" },
        { "sent messages", &nodeSheet.TxMessagesPage(), "message M1 view-only" },
        { "networks", &nodeSheet.NetworksPage(),
            "network " + db().CollectNetworksOfNode(Node("N1")).front()->GetName() + " view-only" },
    };
    // Empties the record, activates the page, selects row 0 and presses View. Comparing the full
    // list shows that one object was opened, and that a mapped entry opens its signal and not the
    // mapping.
    auto viewFirstRow = [&](CPropertySheet& sheet, const Case& c) {
        SCOPED_TRACE(c.name);
        shown.clear();
        ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *c.page)));
        ASSERT_GT(c.page->List()->GetItemCount(), 0);
        c.page->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        c.page->OnView();
        EXPECT_EQ(shown, std::vector<std::string> { c.expected });
    };
    Run(
        nodeSheet, "node-list-views",
        [&](wxDialog*) {
            for (const Case& c : nodeCases)
                viewFirstRow(nodeSheet, c);
        },
        wxID_CANCEL);
    VSgbViewControlUnit unitView(Unit("N1"), *document, 30);
    VSgbControlUnitSheet unitSheet(unitView, "ECU 'N1'", nullptr, 0, nullptr);
    Run(
        unitSheet, "control-unit-list-views",
        [&](wxDialog*) {
            viewFirstRow(unitSheet, { "vehicles", &unitSheet.VehiclesPage(), "vehicle Car view-only" });
        },
        wxID_CANCEL);
}

// Built so that file order, name order and bit order differ. The signals of Mx are written as Z,
// Y, X; by name they are X, Y, Z and by start bit (0, 8, 16) they are Y, X, Z. The messages are
// written with Mx before Ab.
constexpr char kSortBody[] = R"(BU_: N1 N2
BO_ 300 Mx: 8 N1
 SG_ Z : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Y : 0|8@1+ (1,0) [0|255] "" N2
 SG_ X : 8|8@1+ (1,0) [0|255] "" N2
BO_ 100 Ab: 8 N1
 SG_ W : 0|8@1+ (1,0) [0|255] "" N2
)";

// Checks both mapped pages under both settings. Setting 1 orders the signals of a message by name
// and setting 0 by start bit; the messages come as Ab, then Mx either way.
TEST_F(NodeSheetsTest, TheMappedPagesSortAsTheSignalSortingSettingSays)
{
    OpenBody(kSortBody, "sorted.dbc");
    // A reference to the live setting and not a copy, so writing to it in the loop reaches the
    // pages.
    int& sorting = GetEditorAppSettings().Settings().signalSorting;
    const int saved = sorting;
    // Puts the setting back at the end, also after an early return, as it is shared by the whole
    // program.
    struct Restore
    {
        int& setting;
        int value;
        ~Restore() { setting = value; }
    } restore { sorting, saved };
    struct Case
    {
        int setting;
        std::vector<std::string> rows; // "message::signal"
    };
    for (const Case& c : { Case { 1, { "Ab::W", "Mx::X", "Mx::Y", "Mx::Z" } },
             Case { 0, { "Ab::W", "Mx::Y", "Mx::X", "Mx::Z" } } }) {
        SCOPED_TRACE(c.setting);
        // Set before the sheet is built, so that the lists are made under the setting of this
        // case.
        sorting = c.setting;
        for (const char* node : { "N1", "N2" }) {
            SCOPED_TRACE(node);
            VSgbViewNode view(Node(node), *document, 30);
            VSgbNodeSheet sheet(view, "Node", nullptr, 0, nullptr);
            // N1 sends both messages and N2 receives them, so the same rows are expected on the
            // sent page of one and on the received page of the other.
            VSgbObjectListPage& page
                = std::string(node) == "N1" ? sheet.MappedTxPage() : sheet.MappedRxPage();
            Run(
                sheet, "node-mapped-sorted",
                [&](wxDialog*) {
                    ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, page)));
                    std::vector<std::string> rows;
                    for (VDataAdRoot* item : page.GetItems()) {
                        // The items come as the general base type. The static cast holds because
                        // the two mapped pages list message signals.
                        auto* m = static_cast<VMessageSignalAd*>(item);
                        rows.push_back(m->GetMessageAd().GetName() + "::" + m->GetSignalAd().GetName());
                    }
                    EXPECT_EQ(rows, c.rows);
                },
                wxID_CANCEL);
        }
    }
}

// Add on a page of mapped signals opens the selection dialog's form for signals in messages, other
// pages the plain form. Both forms share a base class, so the test catches the dialog by the base
// and then asks for the special type.
TEST_F(NodeSheetsTest, MappedSignalsAreChosenInTheDialogForSignalsInMessagesOthersInThePlainOne)
{
    OpenWithTables();
    VSgbViewNode view(Node("N3"), *document, 30);
    VSgbNodeSheet sheet(view, "Node 'N3'", nullptr, 0, nullptr);
    struct Case
    {
        const char* name;
        VSgbObjectListPage* page;
        bool messageSignalForm;
    };
    const Case cases[] = {
        { "mapped receptions", &sheet.MappedRxPage(), true },
        { "sent messages", &sheet.TxMessagesPage(), false },
    };
    // Tells the answerer which case the chooser belongs to. It is set before OnAdd because the
    // chooser opens inside that call, while the outer call of the answerer is still running its
    // loop.
    const Case* current = nullptr;
    int choosers = 0;
    DialogAnswerer answerer("node-choose-forms", [&](wxDialog* shown) {
        if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(shown)) {
            ++choosers;
            EXPECT_EQ(
                dynamic_cast<VSgbMessageSignalSelectDialog*>(chooser) != nullptr, current->messageSignalForm)
                << current->name;
            clickButton(shown, wxID_CANCEL);
            return;
        }
        for (const Case& c : cases) {
            current = &c;
            ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, *c.page)));
            c.page->OnAdd();
        }
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // One chooser per page; without this count, an Add that opened nothing would go unnoticed.
    EXPECT_EQ(choosers, 2);
}

} // namespace
} // namespace editor
