// The network sheet and the network selection dialog in real windows: a change into CAN FD with the
// definitions it brings as one undo step, J1939 networks, the bus type kept in step between the
// definition and Attributes pages, the read-only relation page, and the sorted choice of networks.
#include "editor/netsheets/network_sheet.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "editor/netsheets/sheet_install.h"

#include "editor/netsheets/tests/chooser_answer.h"
#include "editor/netsheets/tests/page_index.h"
#include "editor/netsheets/tests/undo_probe.h"
#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/list_page.h"
#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/data/keys.h"
#include "editor/gui/editor_lists.h"
#include "editor/tests/test_provider.h"
#include "editor/tests/list_box_layout_words.h"
#include "editor/tests/page_layout_tables.h"
#include "editor/viewdata/network_views.h"

#include "testing/layout_table.h"
#include "mfc/tests/list_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Builds a network with one standard and one extended message. 2147484160 is 2147483648 + 512: in
// a DBC file the top bit marks an extended identifier, here 512. Both attributes default to empty
// text, and the two arguments become the network's own values.
// AFrameFormatThatCannotGrowLeavesTheOwnPagesModified searches this text for the "BusType" default
// line, so its spacing must stay the same there and here.
std::string networkBody(const char* busType, const char* protocolType)
{
    std::string body = R"(BU_: N1 N2
BO_ 100 Std: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2147484160 Ext: 8 N1
 SG_ B : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_  "BusType" STRING ;
BA_DEF_  "ProtocolType" STRING ;
BA_DEF_DEF_  "BusType" "";
BA_DEF_DEF_  "ProtocolType" "";
)";
    body += std::string("BA_ \"BusType\" \"") + busType + "\";\n";
    body += std::string("BA_ \"ProtocolType\" \"") + protocolType + "\";\n";
    return body;
}

// Opens real sheets over a small DBC file. The profile is a member, so it is in force before a
// test body opens its document and for as long as the test runs.
class NetworkSheetTest : public testing::ViewFixture
{
protected:
    // The network's protocol is its "BusType" attribute.
    testing::TestProfile profile { "[Attribute_Settings]\nPropsFromUserAttrs=1\n" };

    // Looked up anew at each call, so a document must be open with at least one network in it.
    VNetworkAd& network() { return *db().GetNetworkList().front(); }
    // Asks for enumeration definitions only; null means that no such definition exists, which the
    // tests use before an apply and after Undo.
    VAttrDefAd* definition(const char* name) { return db().FindAttrDefByNameAndType(8, name, AttrValueType_Enum); }
    // Looks the list up by its control id inside the definition page's window, and gives null if
    // the control found there is not a wxChoice.
    wxChoice* protocolList(VSgbNetworkSheet& sheet)
    {
        return dynamic_cast<wxChoice*>(sheet.DefinitionPage().GetSafeWnd()->FindWindow(VSgbNetworkDialog::kProtocol));
    }
    /// Chooses the protocol as a user does: the list's selection and its change event.
    void choose(VSgbNetworkSheet& sheet, const std::string& text)
    {
        wxChoice* list = protocolList(sheet);
        // A failed ASSERT leaves only this helper. The caller goes on to press its button, so the
        // modal sheet still closes.
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->IsEnabled());
        ASSERT_TRUE(list->SetStringSelection(text));
        // wxChoice sends no event for a selection made by code, so the sheet would not notice the
        // new protocol without this one.
        wxCommandEvent event(wxEVT_CHOICE, VSgbNetworkDialog::kProtocol);
        event.SetString(text);
        event.SetEventObject(list);
        // ProcessEvent runs the handlers before it returns, so the callers can read the sheet's
        // new state straight away.
        list->GetEventHandler()->ProcessEvent(event);
    }
    /// Opens the sheet, chooses the protocol and presses OK.
    int chooseAndOk(const std::string& text, const std::string& shot)
    {
        // The view and the sheet are made for each call, so a second call in the same test starts
        // from what the first one stored.
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        // The answerer has to exist before the sheet runs, because RunObjectSheet blocks until the
        // callback has closed the dialog.
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            choose(sheet, text);
            clickButton(shown, wxID_OK);
        });
        return RunObjectSheet(sheet);
    }
};

// Every page of the network's sheet as a person sees it, one table per page.
TEST_F(NetworkSheetTest, LayoutTablesOfEveryPage)
{
    OpenBody(networkBody("CAN", ""), "network_layout.dbc");
    // A placement remembered from another sheet must not influence the positions measured here.
    testing::ForgetSheetPlacement();
    VSgbViewNetwork view(network(), *document, 30);
    VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
    DialogAnswerer answerer("network-sheet-layout", [&](wxDialog* shown) {
        testing::ExpectPageLayoutTables(sheet, QOR_TEST_DATA "/layouts", "network_sheet");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    // The tables are checked inside the callback; without this count a sheet that never appeared
    // would pass unchecked.
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(NetworkSheetTest, CanToCanFdCreatesTheFrameFormatAndOneUndoTakesItAllBack)
{
    OpenBody(networkBody("CAN", ""), "can.dbc");
    // In these tests protocol type 0 goes with CAN and 10 with CAN FD.
    ASSERT_EQ(network().GetProtocolType(), 0);
    // The definition must be missing at first, or finding it later would not show that the change
    // made it.
    ASSERT_EQ(definition("VFrameFormat"), nullptr);
    const VSgbCommand* before = testing::NewestStep();
    ASSERT_EQ(chooseAndOk("CAN FD", "network-sheet-canfd"), IDOK);
    EXPECT_EQ(network().GetProtocolType(), 10);
    VAttrDefAd* made = definition("VFrameFormat");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetEnumValueList().size(), 16u);
    // The default is the extended CAN FD format, so a message without a value of its own would
    // take that on. This is why the loop below looks for a value on each message.
    EXPECT_EQ(made->GetDefaultValueText(false), "ExtendedCAN_FD");
    for (const char* name : { "Std", "Ext" }) {
        SCOPED_TRACE(name);
        VMessageAd* message = db().FindMessage(name);
        ASSERT_NE(message, nullptr);
        const VAttrValAd* own = db().FindAttributeValue(*message->GetDbID(), *made->GetDbID(), NoKey(), NoKey());
        ASSERT_NE(own, nullptr);
        // Each message keeps the format its identifier already had: the own value equals
        // GetIdFormat(), for the standard as for the extended message.
        EXPECT_EQ(own->GetNumberValue(), message->GetIdFormat());
    }
    // This second definition belongs to J1939 networks only, as the next test shows.
    EXPECT_EQ(definition("J1939PgAppearanceOnBus"), nullptr);
    EXPECT_NE(testing::NewestStep(), before);
    // A single Undo must take back the definition and the protocol together; two steps would leave
    // one of the two checks below failing.
    Undo();
    EXPECT_EQ(definition("VFrameFormat"), nullptr);
    EXPECT_EQ(network().GetProtocolType(), 0);
}

TEST_F(NetworkSheetTest, AJ1939NetworkGetsTheAppearanceDefinitionAndNoMessageValues)
{
    OpenBody(networkBody("CAN", "J1939"), "j1939.dbc");
    // The bus type is still "CAN" here; GetProtocol() tells J1939 from plain CAN by the
    // ProtocolType attribute.
    ASSERT_EQ(network().GetProtocol(), 9);
    ASSERT_EQ(chooseAndOk("CAN FD", "network-sheet-j1939"), IDOK);
    VAttrDefAd* made = definition("VFrameFormat");
    ASSERT_NE(made, nullptr);
    // The value list differs from the plain CAN one in purpose: position 3 holds the J1939 entry,
    // so the order of the list matters and not just its length.
    EXPECT_EQ(made->GetEnumValueList()[3], "J1939PG");
    EXPECT_NE(definition("J1939PgAppearanceOnBus"), nullptr);
    VMessageAd* message = db().FindMessage("Std");
    ASSERT_NE(message, nullptr);
    // The messages stay without an own value and so follow the definition's default, unlike those
    // of a plain CAN network.
    EXPECT_EQ(db().FindAttributeValue(*message->GetDbID(), *made->GetDbID(), NoKey(), NoKey()), nullptr);
}

TEST_F(NetworkSheetTest, CanFdToCanCreatesNothing)
{
    OpenBody(networkBody("CAN", ""), "fd.dbc");
    ASSERT_EQ(chooseAndOk("CAN FD", "network-sheet-fd"), IDOK);
    ASSERT_EQ(network().GetProtocolType(), 10);
    // Counted after the first change, so the frame format definition is already included. The way
    // back must neither add a definition nor remove that one.
    const std::size_t definitions = db().GetAttrDefList().size();
    ASSERT_EQ(chooseAndOk("CAN", "network-sheet-back"), IDOK);
    EXPECT_EQ(network().GetProtocolType(), 0);
    EXPECT_EQ(db().GetAttrDefList().size(), definitions);
}

// A frame format definition whose first value is not the standard one cannot take the CAN FD
// values: the change is reported and the network's own pages stay modified, to be applied again.
TEST_F(NetworkSheetTest, AFrameFormatThatCannotGrowLeavesTheOwnPagesModified)
{
    std::string body = networkBody("CAN", "");
    const std::string defaults = "BA_DEF_DEF_  \"BusType\" \"\";\n";
    ASSERT_NE(body.find(defaults), std::string::npos);
    // The default goes in behind the "BusType" default and the definition, one line further down,
    // goes in before it, so that the file defines VFrameFormat ahead of its default. The text
    // inserted first does not contain the searched line, so the second find hits the same place.
    body.insert(body.find(defaults) + defaults.size(), "BA_DEF_DEF_  \"VFrameFormat\" \"Std\";\n");
    body.insert(body.find(defaults), "BA_DEF_ BO_  \"VFrameFormat\" ENUM  \"Std\",\"ExtendedCAN\";\n");
    OpenBody(body, "fixed_format.dbc");
    std::vector<std::string> others;
    // Copied out of the callback, because the sheet and its pages end with the block below.
    bool definitionModified = false;
    bool commentModified = false;
    bool attributesModified = false;
    {
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-format-refused", [&](wxDialog* shown) {
            // The callback is also called for the report that opens on top of the sheet. It has to
            // be closed here, or OnApplyNow would not return.
            if (shown->GetTitle() != "Network") {
                others.push_back(shown->GetTitle().utf8_string());
                shown->EndModal(wxID_OK);
                return;
            }
            choose(sheet, "CAN FD");
            // Apply and not OK, so that the pages can be asked for their state while the sheet is
            // still open.
            sheet.OnApplyNow();
            definitionModified = sheet.DefinitionPage().IsModified();
            commentModified = sheet.CommentPage().IsModified();
            attributesModified = sheet.AttributesPage().IsModified();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
    EXPECT_TRUE(definitionModified);
    // Only the protocol was chosen, yet the comment and attributes pages are modified too: the
    // network's own pages are kept for the next Apply as a group.
    EXPECT_TRUE(commentModified);
    EXPECT_TRUE(attributesModified);
    ASSERT_NE(definition("VFrameFormat"), nullptr);
    // The definition still has just its two values "Std" and "ExtendedCAN", so the refused change
    // did not extend it halfway.
    EXPECT_EQ(definition("VFrameFormat")->GetEnumValueList().size(), 2u);
}

TEST_F(NetworkSheetTest, OkWithoutAChangeRecordsNothing)
{
    OpenBody(networkBody("CAN", ""), "same.dbc");
    const VSgbCommand* before = testing::NewestStep();
    VSgbViewNetwork view(network(), *document, 30);
    DialogAnswerer answerer("network-sheet-unchanged", [](wxDialog* shown) { clickButton(shown, wxID_OK); });
    EXPECT_EQ(OpenNetworkSheet(view), IDOK);
    // The same step is still the newest, so not even an empty one was recorded.
    EXPECT_EQ(testing::NewestStep(), before);
}

// The installed openers title the network's sheet (to edit and to view) and the network node's sheet
// with their kind and name and open them on their first page.
TEST_F(NetworkSheetTest, TheInstalledOpenersTitleTheSheetsAndOpenTheFirstPage)
{
    OpenBody(networkBody("CAN", ""), "opened.dbc");
    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    InstallNetworkSheets();
    struct Removal
    {
        // The openers are installed beyond this test's own objects, so they are taken out by a
        // destructor, which also runs when an ASSERT returns early.
        ~Removal() { RemoveNetworkSheets(); }
    } removal;
    // The local variable hides the fixture's method already in its own initializer, hence this->.
    VSgbViewNetwork network(this->network(), *document, 30);
    VSgbViewNetworkNode relation(*db().GetNetworkNodeList().front(), *document, 30);
    const std::string networkTitle = "Network '" + network.GetCaption() + "'";
    const std::string relationTitle = "Network Node '" + relation.GetName() + "'";
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::string title;
    } cases[] = {
        { "network", [&] { network.EditProperties(); }, networkTitle },
        { "network to view", [&] { network.ShowPropertySheet(); }, networkTitle },
        { "network node", [&] { relation.EditProperties(); }, relationTitle },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case and checked after the call, so an opener that shows no dialog, or
        // two, is noticed. The checks inside the callback alone would not tell.
        int shown = 0;
        DialogAnswerer answerer("network-sheet-opened", [&](wxDialog* dialog) {
            ++shown;
            EXPECT_EQ(dialog->GetTitle().utf8_string(), c.title);
            auto* sheet = dynamic_cast<VSgbObjectSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            ASSERT_GT(sheet->GetPageCount(), 1);
            // Compared as page pointers, so the check holds for both sheet kinds whatever their
            // first page is.
            EXPECT_EQ(sheet->GetActivePage(), sheet->GetPage(0));
            clickButton(dialog, wxID_CANCEL);
        });
        c.open();
        EXPECT_EQ(shown, 1);
    }
    // With an empty caption the title comparison would still match, as "Network ''", and say
    // nothing about the name.
    EXPECT_NE(network.GetCaption(), "");
}

// A comment typed on its own page is reason enough to write the network.
TEST_F(NetworkSheetTest, ChangingOnlyTheCommentWritesTheNetworkInOneStep)
{
    OpenBody(networkBody("CAN", ""), "comment.dbc");
    const VSgbCommand* before = testing::NewestStep();
    VSgbViewNetwork view(network(), *document, 30);
    VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
    DialogAnswerer answerer("network-sheet-comment", [&](wxDialog* shown) {
        // The comment page is the last one, so its index follows from the page count and does not
        // depend on which optional pages are there.
        ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 1));
        // SetValue sends the text event that typing would send; wxWidgets' ChangeValue would not,
        // and the page might not count as changed.
        sheet.CommentPage().CommentEdit()->SetValue("A remark");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(network().GetComment(), "A remark");
    EXPECT_NE(testing::NewestStep(), before);
}

TEST_F(NetworkSheetTest, ABusTypeTypedOnTheAttributesPageSelectsItsProtocol)
{
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = { { "flexray", "FlexRay" }, { "Bogus", "Unspecified" }, { "lin", "LIN" } };
    OpenBody(networkBody("CAN", ""), "bustype.dbc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-bustype", [&](wxDialog* shown) {
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, sheet.AttributesPage())));
            VSgbUserAttributeListDialog& page = sheet.AttributesPage();
            const int row = page.RowOf("BusType");
            ASSERT_GE(row, 0);
            // Commits the cell as finished input, so the definition page can follow it before
            // anything is applied.
            EXPECT_TRUE(page.CommitValue(row, c.typed));
            ASSERT_TRUE(sheet.SetActivePage(0));
            // The list control and the page's own text are compared separately, since one could
            // follow the bus type and the other not.
            EXPECT_EQ(protocolList(sheet)->GetStringSelection().ToStdString(), c.shown);
            EXPECT_EQ(sheet.DefinitionPage().GetProtocolText(), c.shown);
            // Cancel keeps the typed value out of the document, so every case starts again from
            // "CAN".
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
    }
    // And the other way: a protocol chosen on the definition page is the Attributes page's bus type.
    VSgbViewNetwork view(network(), *document, 30);
    VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
    DialogAnswerer answerer("network-sheet-bustype-out", [&](wxDialog* shown) {
        choose(sheet, "FlexRay");
        // The sheet knows the new bus type as soon as the protocol is chosen, before the
        // Attributes page is opened.
        EXPECT_EQ(sheet.GetBusType(), "FlexRay");
        ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, sheet.AttributesPage())));
        VSgbUserAttributeListDialog& page = sheet.AttributesPage();
        const VSgbAttribute* busType = page.AttributeAt(page.RowOf("BusType"));
        ASSERT_NE(busType, nullptr);
        // Read from the attribute on the page, not from the sheet, so this checks that the value
        // really arrived there.
        EXPECT_EQ(busType->GetValueText(false), "FlexRay");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
}

// The network has a bus type of its own but only the default baud rate of 500000, so giving it
// 250000 adds exactly one value line to the saved file.
constexpr char kCanFdBody[] = R"(BU_: N1
BO_ 100 Std: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_  "BusType" STRING ;
BA_DEF_  "Baudrate" INT 0 1000000;
BA_DEF_DEF_  "BusType" "";
BA_DEF_DEF_  "Baudrate" 500000;
BA_ "BusType" "CAN FD";
)";

// Has no profile member, unlike NetworkSheetTest, because each case brings its own profile text.
class NetworkBusTypeKept : public testing::ViewFixture
{
};

// A CAN FD network's sheet, with the protocol read from the database column (the default) or from
// the attribute: both pages show "CAN FD"; another attribute edited and OK (from the Attributes page
// or after a look at the definition page) writes that value alone, BusType stays as the file has it.
TEST_F(NetworkBusTypeKept, AnotherAttributesEditKeepsTheFilesBusType)
{
    const struct
    {
        const char* name;
        const char* profile;
        // Going back to the definition page gives it a chance to load the protocol again and to
        // write it back on OK, which must not touch BusType.
        bool backToDefinition;
    } cases[] = {
        { "protocol from the column", "", false },
        { "protocol from the column, the definition page seen again", "", true },
        { "protocol from the attribute", "[Attribute_Settings]\nPropsFromUserAttrs=1\n", false },
        { "protocol from the attribute, the definition page seen again", "[Attribute_Settings]\nPropsFromUserAttrs=1\n",
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the body is opened, so the document is loaded under the settings of this
        // case.
        testing::TestProfile profile(c.profile);
        OpenBody(kCanFdBody, "canfd.dbc");
        // Read before the sheet is used, because DoFileSave later writes to the same path.
        const std::string original = qor::testing::readFile(path);
        VNetworkAd& network = *db().GetNetworkList().front();
        VSgbViewNetwork view(network, *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-canfd-kept", [&](wxDialog* shown) {
            EXPECT_EQ(sheet.DefinitionPage().GetProtocolText(), "CAN FD");
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, sheet.AttributesPage())));
            VSgbUserAttributeListDialog& page = sheet.AttributesPage();
            const VSgbAttribute* busType = page.AttributeAt(page.RowOf("BusType"));
            ASSERT_NE(busType, nullptr);
            EXPECT_EQ(busType->GetValueText(false), "CAN FD");
            const int row = page.RowOf("Baudrate");
            ASSERT_GE(row, 0);
            // Differs from the default of 500000 and lies inside the definition's range of 0 to
            // 1000000.
            EXPECT_TRUE(page.CommitValue(row, "250000"));
            if (c.backToDefinition) {
                ASSERT_TRUE(sheet.SetActivePage(0));
                EXPECT_EQ(sheet.DefinitionPage().GetProtocolText(), "CAN FD");
            }
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
        ASSERT_TRUE(document->DoFileSave());
        const std::string saved = qor::testing::readFile(path);
        const std::string added = "BA_ \"Baudrate\" 250000;\n";
        const std::size_t at = saved.find(added);
        ASSERT_NE(at, std::string::npos) << saved;
        // With the one new line cut out, the saved file must equal the first one byte for byte, so
        // a rewritten BusType or a moved line would show. The body therefore has to stand in the
        // layout that saving produces.
        EXPECT_EQ(saved.substr(0, at) + saved.substr(at + added.size()), original);
        document.reset();
    }
}

TEST_F(NetworkSheetTest, TheReadOnlyFormAndTheRelationPageAcceptNoInput)
{
    OpenBody(networkBody("CAN", ""), "readonly.dbc");
    {
        VSgbViewNetwork view(network(), *document, 30);
        // This shorter constructor call with false gives the sheet its read-only form.
        VSgbNetworkSheet sheet(view, "Network", false);
        DialogAnswerer answerer("network-sheet-readonly", [&](wxDialog* shown) {
            EXPECT_FALSE(protocolList(sheet)->IsEnabled());
            EXPECT_FALSE(testing::TextBox(sheet.DefinitionPage(), VSgbNetworkDialog::kName)->IsEnabled());
            // OK is pressed, not Cancel, so the sheet has to close normally with its fields
            // disabled.
            clickButton(shown, wxID_OK);
        });
        sheet.DoModal();
    }

    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VSgbViewNetworkNode relation(*db().GetNetworkNodeList().front(), *document, 30);
    const VSgbCommand* before = testing::NewestStep();
    VSgbNetworkNodeSheet nodeSheet(relation, "Network Node", nullptr, 0);
    DialogAnswerer relationAnswerer("network-node-sheet", [&](wxDialog* shown) {
        ASSERT_EQ(nodeSheet.GetPageCount(), 4); // relation, network, node, attributes
        std::vector<std::string> captions;
        for (int i = 0; i < nodeSheet.GetPageCount(); ++i)
            captions.push_back(nodeSheet.GetPage(i)->GetCaption());
        EXPECT_EQ(captions, (std::vector<std::string> { "Definition", "Network", "Node", "Attributes" }));
        // The page is made active before its window is asked for controls.
        ASSERT_TRUE(nodeSheet.SetActivePage(1));
        wxWindow* page = nodeSheet.NetworkPage().GetSafeWnd();
        // The sheet belongs to the relation; the network and the node at its two ends are shown on
        // their pages but cannot be changed from here.
        EXPECT_FALSE(page->FindWindow(VSgbNetworkDialog::kProtocol)->IsEnabled());
        EXPECT_FALSE(page->FindWindow(VSgbNetworkDialog::kName)->IsEnabled());
        ASSERT_TRUE(nodeSheet.SetActivePage(testing::PageIndex(nodeSheet, nodeSheet.NodePage())));
        wxWindow* nodePage = nodeSheet.NodePage().GetSafeWnd();
        // The node page shows the node of this very relation.
        EXPECT_EQ(nodeSheet.NodePage().GetName(), relation.GetData().GetNodeAd().GetName());
        EXPECT_FALSE(nodePage->FindWindow(VSgbNodeDialog::kNameEdit)->IsEnabled());
        EXPECT_FALSE(nodePage->FindWindow(VSgbNodeDialog::kAddressEdit)->IsEnabled());
        // Apply succeeds with nothing to write, and the step comparison after the sheet shows that
        // neither it nor OK recorded anything.
        EXPECT_TRUE(nodeSheet.OnApplyNow());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(nodeSheet), IDOK);
    EXPECT_EQ(testing::NewestStep(), before);
}

TEST_F(NetworkSheetTest, EachApplyOfTheNetworkNodeSheetIsAnUndoStepOfItsOwn)
{
    // network-node attributes need a database without a saving provider
    path = testing::WriteDbc(std::string(testing::kHeader) + networkBody("CAN", ""), "network_node_applies.dbc");
    testing::TestTableContent content;
    content.writable = true;
    // Opened by hand and then handed to the document, because OpenBody would not allow the content
    // to be chosen.
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    // Both conditions are asserted first, since without them the sheet would offer no attribute to
    // edit and the test would fail further on for a less clear reason.
    ASSERT_FALSE(db().ProviderCanSave());
    ASSERT_TRUE(db().HasRelationAttributes());
    // a network-node attribute "Slot"
    VAttrDefAd* slot = nullptr;
    // The new definition comes back through the pointer passed in; it belongs to the document and
    // is used below to find the attribute.
    ASSERT_LT(document->CreateDataAd(slot).Type(), 120);
    ASSERT_NE(slot, nullptr);
    // The changes are made on a copy and handed over with AssignObject, so that the stored
    // definition changes through the document.
    VAttrDefAd definition(*slot);
    definition.SetName("Slot");
    ASSERT_EQ(definition.SetObjectType(3).Code(), 0);
    ASSERT_EQ(definition.SetValueType(AttrValueType_Integer).Code(), 0);
    definition.SetMinMax(0, 100);
    ASSERT_LT(document->AssignObject(*slot, definition).Type(), 120);

    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VNetworkNodeAd& stored = *db().GetNetworkNodeList().front();
    const auto slotOf = [&]() -> std::string {
        const VSgbAttribute* attribute = stored.FindAttribute(*slot);
        return attribute && attribute->GetAttrValAd() ? attribute->GetValueText(false) : "<none>";
    };
    const std::string networkName = stored.GetNetworkAd().GetName();
    // Counted after the definition was made, so that the steps of the preparation do not enter the
    // sum.
    const std::size_t stepsBefore = UndoSteps();
    VSgbViewNetworkNode relation(stored, *document, 30);
    VSgbNetworkNodeSheet sheet(relation, "Network Node", nullptr, 0);
    DialogAnswerer answerer("network-node-sheet-applies", [&](wxDialog* shown) {
        ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, sheet.AttributesPage())));
        VSgbUserAttributeListDialog& page = sheet.AttributesPage();
        const int row = page.RowOf("Slot");
        ASSERT_GE(row, 0);
        // Both values go through the same open sheet, so the second Apply must compare against the
        // 5 just stored and not against the state at opening.
        for (const char* value : { "5", "7" }) {
            SCOPED_TRACE(value);
            EXPECT_TRUE(page.CommitValue(row, value));
            EXPECT_TRUE(sheet.OnApplyNow());
            // The value is in the stored relation right after Apply, before OK.
            EXPECT_EQ(slotOf(), value);
        }
        clickButton(shown, wxID_OK); // nothing changed since the last apply
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    // One step for 5 and one for 7; OK finds nothing left to write and adds no third.
    EXPECT_EQ(UndoSteps(), stepsBefore + 2);
    // Applying the relation must not write to the network it belongs to.
    EXPECT_EQ(stored.GetNetworkAd().GetName(), networkName);
    Undo();
    // The first Undo goes back from 7 to 5, the second to no value at all, so the two applies were
    // not joined.
    EXPECT_EQ(slotOf(), "5");
    Undo();
    EXPECT_EQ(slotOf(), "<none>");
}

TEST_F(NetworkSheetTest, ALinNetworkTakesTwentyThousandBaudAndStaysOpenAbove)
{
    // the baud rate is edited only where the provider has no save interface
    path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "lin_baud.dbc");
    // The network comes from this row and not from the file, which gives control over its protocol
    // and baud rate columns. DBSTATUS_S_OK marks a column as holding a value.
    VNetwork row;
    row.dbId = testing::Key(9001);
    row.name.Set("Lin", DBSTATUS_S_OK);
    // Shown as "LIN" in the protocol list, as the callback below checks.
    row.protocol.Set(3, DBSTATUS_S_OK);
    row.baudrate.Set(19200, DBSTATUS_S_OK);
    row.comment.Set("", DBSTATUS_S_OK);
    testing::TestTableContent content;
    content.editableNetworks = std::vector<VNetwork> { row };
    // An empty list is given on purpose: the table of network nodes exists but has no rows.
    content.networkNodes = std::vector<VNetworkNode> {};
    content.writable = true;
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    // network() takes the first entry, so a second network could make the test edit the wrong one.
    ASSERT_EQ(db().GetNetworkList().size(), 1u);

    const struct
    {
        const char* typed;
        bool closes;
        int stored; ///< the network's baud rate afterwards
    } cases[] = { { "20000", true, 20000 }, { "20001", false, 20000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the messages of the case before, so that the check after the run concerns this
        // case alone.
        ui.clear();
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        bool stayedOpen = false;
        DialogAnswerer answerer("network-sheet-lin-baud", [&](wxDialog* shown) {
            wxTextCtrl* rate = testing::TextBox(sheet.DefinitionPage(), VSgbNetworkDialog::kBaudrate);
            EXPECT_EQ(protocolList(sheet)->GetStringSelection().utf8_string(), "LIN");
            ASSERT_TRUE(rate->IsShown());
            EXPECT_TRUE(rate->IsEnabled());
            rate->SetValue(c.typed);
            clickButton(shown, wxID_OK);
            // Read directly after the click: a refused OK leaves the dialog modal and visible, an
            // accepted one has ended it by then.
            stayedOpen = shown->IsModal() && shown->IsShown();
            // A sheet that stayed open must be cancelled here, or RunObjectSheet would never
            // return.
            if (stayedOpen)
                clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        EXPECT_EQ(stayedOpen, !c.closes);
        // A message box appears exactly when the sheet stays open.
        EXPECT_EQ(ui.boxes().empty(), c.closes) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(network().GetBaudrate(), c.stored);
    }
    ASSERT_FALSE(ui.boxes().empty());
    // The last box is the one for 20001, and its text has to name the limit.
    EXPECT_NE(ui.boxes().back().text.find("20000"), std::string::npos) << ui.boxes().back().text;
}

TEST_F(NetworkSheetTest, TheNodesPageTakesNodesOffAndPutsThemBackInOneStepEach)
{
    OpenBody(networkBody("CAN", ""), "nodes.dbc");
    // Not sorted, so the comparisons below also fix the order: N1 before N2, also after N2 was
    // taken off and put back.
    auto nodesOnNetwork = [&] {
        std::vector<std::string> names;
        for (VNodeAd* node : db().CollectNodesOfNetwork(network()))
            names.push_back(node->GetName());
        return names;
    };
    ASSERT_EQ(nodesOnNetwork(), (std::vector<std::string> { "N1", "N2" }));
    const VSgbCommand* before = testing::NewestStep();
    {
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-nodes", [&](wxDialog* shown) {
            VSgbObjectListPage& page = sheet.NodesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            // Row 1 is N2, the second of the two nodes.
            page.List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            page.UpdateButtons();
            // Called directly in place of a click on the page's button, after the button states
            // have been brought in line with the selection.
            page.OnRemove();
            // The page's list loses the row at once; what the network has is checked only after
            // OK.
            EXPECT_EQ(page.List()->GetItemCount(), 1);
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    EXPECT_EQ(nodesOnNetwork(), (std::vector<std::string> { "N1" }));
    const VSgbCommand* removed = testing::NewestStep();
    EXPECT_NE(removed, before);

    // Add... offers only the node that is not listed.
    testing::ChooserAnswer chooser({ "N2" });
    {
        // A new view and sheet, so the page lists what the network has now, which is N1 alone.
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-nodes-add", [&](wxDialog* shown) {
            VSgbObjectListPage& page = sheet.NodesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
            page.OnAdd();
            EXPECT_EQ(page.List()->GetItemCount(), 2);
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    }
    // N1 is already on the list, so it must not be offered a second time.
    EXPECT_EQ(chooser.Offered(), (std::vector<std::string> { "N2" }));
    EXPECT_EQ(nodesOnNetwork(), (std::vector<std::string> { "N1", "N2" }));
    EXPECT_NE(testing::NewestStep(), removed);
    Undo();
    // The first Undo takes back the adding, the second the removal, so each OK made one step.
    EXPECT_EQ(nodesOnNetwork(), (std::vector<std::string> { "N1" }));
    Undo();
    EXPECT_EQ(nodesOnNetwork(), (std::vector<std::string> { "N1", "N2" }));
}

// A nodes step the document refuses (no table of network nodes) leaves the Nodes page modified, so
// that the next Apply tries it again, and writes nothing of the network itself.
TEST_F(NetworkSheetTest, ARefusedNodesStepKeepsTheNodesPageModified)
{
    OpenBody(networkBody("CAN", ""), "refused_nodes.dbc");
    {
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-nodes-off", [&](wxDialog* shown) {
            VSgbObjectListPage& page = sheet.NodesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
            page.List()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            page.UpdateButtons();
            page.OnRemove();
            clickButton(shown, wxID_OK);
        });
        ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    }
    ASSERT_EQ(db().CollectNodesOfNetwork(network()).size(), 1u);
    testing::ChooserAnswer chooser({ "N2" });
    std::vector<std::string> others;
    bool modifiedAfterRefusal = false;
    // Starts with a text that the network never has, so the check for an empty comment also fails
    // if the callback did not get as far as reading it.
    std::string commentAfterRefusal = "unread";
    {
        VSgbViewNetwork view(network(), *document, 30);
        VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
        DialogAnswerer answerer("network-sheet-nodes-refused", [&](wxDialog* shown) {
            // Other dialogs, such as a report of the refusal, come through the same callback and
            // are closed so that the Apply underneath can go on.
            if (shown->GetTitle() != "Network") {
                others.push_back(shown->GetTitle().utf8_string());
                shown->EndModal(wxID_OK);
                return;
            }
            VSgbObjectListPage& page = sheet.NodesPage();
            ASSERT_TRUE(sheet.SetActivePage(testing::PageIndex(sheet, page)));
            page.OnAdd();
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 1));
            // A second change on the network's own page makes it visible whether the apply went on
            // after the nodes step was refused.
            sheet.CommentPage().CommentEdit()->SetValue("Written after the nodes");
            // The table is missing only for the length of the Apply: the chooser before it and the
            // checks after it work with the table present.
            db().HasNetworkNodeTable() = false;
            sheet.OnApplyNow();
            db().HasNetworkNodeTable() = true;
            // Read while the sheet is open and before Cancel, since the page ends with the block.
            modifiedAfterRefusal = page.IsModified();
            commentAfterRefusal = network().GetComment();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
    EXPECT_TRUE(modifiedAfterRefusal);
    EXPECT_EQ(commentAfterRefusal, "") << "a refused step stops the network's own";
    // The page listed two nodes, but the network still has one, so the refused step left no row
    // behind.
    EXPECT_EQ(db().CollectNodesOfNetwork(network()).size(), 1u);
}

TEST_F(NetworkSheetTest, ANetworkWithoutVehicleTableHasNoVehiclesPage)
{
    OpenBody(networkBody("CAN", ""), "novehicles.dbc");
    // The missing table is what the test rests on; with a vehicle table the page count below would
    // be a different one.
    ASSERT_FALSE(db().HasVehicleTable());
    VSgbViewNetwork view(network(), *document, 30);
    VSgbNetworkSheet sheet(view, "Network", nullptr, 0, nullptr);
    // The pages are decided when the sheet is built, so it need not be shown for this.
    EXPECT_FALSE(sheet.HasVehiclesPage());
    EXPECT_EQ(sheet.GetPageCount(), 4); // definition, nodes, attributes, comment
}

class NetworkSelectionTest : public testing::ViewFixture
{
protected:
    // Puts a network with a chosen name and key straight into the database's list, without going
    // through the document. Each call needs a key of its own.
    VNetworkAd& add(const char* name, DB_ID key)
    {
        VNetwork row;
        row.dbId = testing::Key(key);
        row.name.Set(name, DBSTATUS_S_OK);
        auto* network = new VNetworkAd(row, nullptr, db());
        db().GetNetworkList().AddDataAd(*network);
        return *network;
    }
};

TEST_F(NetworkSelectionTest, TheListIsSortedAndSelectAllReturnsItBackwards)
{
    OpenBody("BU_: N1\n", "selection.dbc");
    VNetworkAd& b = add("B", 9101);
    VNetworkAd& a = add("A", 9102);
    VNetworkAd& c = add("C", 9103);
    VSgbNetworkSelectionDialog dialog;
    // Handed over as B, A, C, so that a sorted list cannot come from the order of the input.
    dialog.SetNetworks({ &b, &a, &c });
    DialogAnswerer answerer("network-selection", [&](wxDialog* shown) {
        wxListBox* list = dialog.List();
        ASSERT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(list->GetString(0), "A");
        EXPECT_EQ(list->GetString(2), "C");
        wxArrayInt selected;
        list->GetSelections(selected);
        // At opening only the first entry is selected, which is what OK alone would return.
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], 0);
        clickButton(shown, VSgbNetworkSelectionDialog::kSelectAll);
        clickButton(shown, wxID_OK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<VNetworkAd*> chosen;
    dialog.GetChosenNetworks(chosen);
    // The selection is collected from the last row to the first: the list shows A, B, C and the
    // result is C, B, A. A caller that needs the order shown has to turn it round.
    EXPECT_EQ(chosen, (std::vector<VNetworkAd*> { &c, &b, &a }));
}

// The label, the list and Select all share one column; OK, Cancel and Help stand in one row of equal
// buttons under it, as high as Select all, from the column's left edge on.
TEST_F(NetworkSelectionTest, TheControlsStandInAColumnAndTheButtonsInARow)
{
    OpenBody("BU_: N1\n", "selection_layout.dbc");
    VSgbNetworkSelectionDialog dialog;
    DialogAnswerer answerer("network-selection-layout", [&](wxDialog* shown) {
        wxWindow* label = nullptr;
        // The label is found by its type, not by an id. If the dialog had several static texts,
        // the last one would be measured.
        for (wxWindow* child : shown->GetChildren())
            if (dynamic_cast<wxStaticText*>(child))
                label = child;
        ASSERT_NE(label, nullptr);
        const wxRect list = dialog.List()->GetRect();
        const wxRect all = shown->FindWindow(VSgbNetworkSelectionDialog::kSelectAll)->GetRect();
        for (const wxRect& r : { label->GetRect(), all }) {
            // Equal left and right edges together also mean equal widths, which is what makes the
            // three controls one column.
            EXPECT_EQ(r.GetLeft(), list.GetLeft());
            EXPECT_EQ(r.GetRight(), list.GetRight());
        }
        // GetBottom() is the last row of pixels inside the rectangle, so a strict comparison means
        // that the two do not overlap.
        EXPECT_LT(label->GetRect().GetBottom(), list.GetTop());
        EXPECT_LT(list.GetBottom(), all.GetTop());
        const wxRect ok = shown->FindWindow(wxID_OK)->GetRect();
        const wxRect cancel = shown->FindWindow(wxID_CANCEL)->GetRect();
        const wxRect help = shown->FindWindow(wxID_HELP)->GetRect();
        EXPECT_EQ(ok.GetLeft(), list.GetLeft());
        EXPECT_GT(ok.GetTop(), all.GetBottom());
        EXPECT_EQ(ok.GetHeight(), all.GetHeight());
        // Cancel and Help are compared with OK, so the same top and size put all three in one row;
        // the order from left to right is checked separately below.
        for (const wxRect& r : { cancel, help }) {
            EXPECT_EQ(r.GetTop(), ok.GetTop());
            EXPECT_EQ(r.GetSize(), ok.GetSize());
        }
        EXPECT_LT(ok.GetRight(), cancel.GetLeft());
        EXPECT_LT(cancel.GetRight(), help.GetLeft());
        const wxSize client = shown->GetClientSize();
        // The row must also fit into the dialog, or Help would be cut off at the right or at the
        // bottom.
        EXPECT_LE(help.GetRight(), client.x);
        EXPECT_LE(help.GetBottom(), client.y);
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(NetworkSelectionTest, LayoutTable)
{
    OpenBody("BU_: N1\n", "selection_table.dbc");
    VNetworkAd& b = add("Body", 9111);
    VNetworkAd& a = add("Chassis", 9112);
    VSgbNetworkSelectionDialog dialog;
    dialog.SetNetworks({ &b, &a });
    DialogAnswerer answerer("network-selection-table", [&](wxDialog* shown) {
        // The positions are compared with a stored table, so a control that is moved, added or
        // resized needs that table changed as well.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/network_selection_dialog.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(NetworkSelectionTest, NoNetworksGiveAnEmptyChoice)
{
    OpenBody("BU_: N1\n", "selection_empty.dbc");
    VSgbNetworkSelectionDialog dialog;
    // OK must close the dialog even though there is nothing to select.
    DialogAnswerer answerer("network-selection-empty", [](wxDialog* shown) { clickButton(shown, wxID_OK); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Starts with one null entry, so that the empty result shows the vector being cleared and not
    // merely left without additions.
    std::vector<VNetworkAd*> chosen { nullptr };
    dialog.GetChosenNetworks(chosen);
    EXPECT_TRUE(chosen.empty());
}

} // namespace
} // namespace editor
