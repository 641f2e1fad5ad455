// The J1939 plug-in's dialogs, loaded from the program's PlugIns folder by the program's start-up:
// their Help buttons and F1 open the editor's help book at the dialog's own context.
#include "editor/app/tests/sheet_pages.h"
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/automation/automation.h"
#include "editor/data/database.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/gui/help.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// In a DBC file, bit 31 of the message id marks an extended 29-bit identifier, and ids are written
// in decimal: 0x18FEF100 becomes 0x98FEF100, written as 2566844672.
std::string Extended(std::uint32_t id)
{
    return std::to_string(id | 0x80000000u);
}

// Eng (0x21) sends EEC1, which Gauge receives; Brake sends the request RQST, which has a default
// message of the null addresses (RQST_Null); Gauge sends PROP to Eng, which receives its signal.
std::string HelpBody()
{
    // The station addresses at the end are decimal and have to fit the ids above: Gauge is 48
    // (0x30) and Eng 33 (0x21), so PROP's id 0x18EF2130 ends in destination 0x21 and source 0x30.
    // The default of 254 is J1939's null address, 0xFE, which fills both address bytes of
    // RQST_Null. Spare is the node that the insert case copies.
    return "BU_: Eng Brake Gauge Spare\n"
        "BO_ " + Extended(0x18FEF100) + " EEC1: 8 Eng\n"
        " SG_ Speed : 0|16@1+ (1,0) [0|0] \"\" Gauge\n"
        "BO_ " + Extended(0x18EA0000) + " RQST: 8 Brake\n"
        " SG_ A : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
        "BO_ " + Extended(0x18EAFEFE) + " RQST_Null: 8 Spare\n"
        "BO_ " + Extended(0x18EF2130) + " PROP: 8 Gauge\n"
        " SG_ P : 0|8@1+ (1,0) [0|0] \"\" Eng\n"
        "BA_DEF_ \"ProtocolType\" STRING ;\n"
        "BA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n"
        "BA_DEF_ BO_ \"GenEnvVarPrefix\" STRING ;\n"
        "BA_DEF_ BO_ \"GenEnvVarEndingSnd\" STRING ;\n"
        "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
        "BA_DEF_DEF_ \"NmStationAddress\" 254;\n"
        "BA_DEF_DEF_ \"GenEnvVarPrefix\" \"ev_\";\n"
        "BA_DEF_DEF_ \"GenEnvVarEndingSnd\" \"_tx\";\n"
        "BA_ \"ProtocolType\" \"J1939\";\n"
        "BA_ \"NmStationAddress\" BU_ Eng 33;\n"
        "BA_ \"NmStationAddress\" BU_ Brake 16;\n"
        "BA_ \"NmStationAddress\" BU_ Gauge 48;\n"
        "BA_ \"NmStationAddress\" BU_ Spare 64;\n";
}

using editor::testing::FirstField;
using editor::testing::PressF1;

// Each dialog of the plug-in asks the editor's help for its own context, from its Help button and
// from F1; the editor's help book opens at that context's topic over the dialog.
TEST_F(ProgramTest, TheJ1939DialogsOpenTheEditorsHelpAtTheirContexts)
{
    const std::string dbc = testing::WriteDbc(std::string(testing::kHeader) + HelpBody(), "j1939_help.dbc");
    // These four lists are filled inside the dialog callback and the help handler while a case's
    // dialog is open, and checked after it has closed.
    std::vector<unsigned> contexts;
    std::vector<std::string> pages;
    std::vector<std::string> titles;
    std::vector<std::string> failures;
    DialogAnswerer answerer("program_j1939_help", [&](wxDialog* dialog) {
        // The help book is itself a dialog and reaches this same callback, so it is recognised
        // first and the branch returns. Otherwise it would be counted among the plug-in's titles
        // and asked for help in turn.
        if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(dialog)) {
            wxHtmlWindow* html = help->GetHelpWindow() ? help->GetHelpWindow()->GetHtmlWindow() : nullptr;
            // Gives page and anchor in one text, such as "dialogs_j1939.html#message". Without an
            // HTML window an empty text is stored, so the number of pages still tells how often
            // the book opened.
            pages.push_back(html ? (html->GetOpenedPage() + "#" + html->GetOpenedAnchor()).utf8_string() : std::string());
            help->Close();
            return;
        }
        titles.push_back(dialog->GetTitle().utf8_string());
        // Missing controls are only noted here and reported together at the end of the test, so
        // the dialog is still closed and the remaining cases still run.
        if (!clickButton(dialog, wxID_HELP))
            failures.push_back("no Help button in " + titles.back());
        if (wxWindow* field = FirstField(dialog))
            PressF1(field);
        else
            failures.push_back("no field in " + titles.back());
        // Ends the dialog with No where it has such a button, else Cancel, else OK. EndModal hands
        // over the code directly, without a click on the button.
        dialog->EndModal(dialog->FindWindow(wxID_NO) ? wxID_NO : dialog->FindWindow(wxID_CANCEL) ? wxID_CANCEL : wxID_OK);
    });
    // The answerer already exists at this point, so it is there for dialogs that come up during
    // the start. The file passed here becomes the document that the test works on.
    ASSERT_TRUE(Start({ dbc }));
    // The requests reach the program's own help, which is kept.
    HelpHandler shown = SetHelpHandler({});
    // The handler notes the context and passes the request on, so the real help book still opens.
    // It holds references to contexts and shown, both locals of this test, and must not outlive
    // them.
    SetHelpHandler([&](const std::string& file, unsigned context) {
        contexts.push_back(context);
        shown(file, context);
    });
    VSgbDatabaseDocument& document = *Editor().GetFirstDocument();
    VSgbDatabase& db = document.GetDatabase();
    VSgbPlugInManager& plugIns = Editor().GetPlugInManager();
    // The command id is the context group's first id plus the position, so position 0 is that id
    // itself and 1 the next. The menu is filled for the object type first and then dropped;
    // nothing is shown or clicked.
    const auto runFeature = [&](int type, int position, VDataAdRoot* object) {
        VSgbMenu menu;
        plugIns.AddFeatureMenuItems(type, menu, VSgbPlugInManager::kContextGroup);
        plugIns.ExecuteFeature(VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup] + position,
            { object }, document, VSgbPlugInManager::kContextGroup);
    };
    // InsertNodeCopy requires this argument, but the test never reads it.
    VNodeAd* copy = nullptr;
    struct Case
    {
        const char* name;
        // Objects are looked up when the case runs, not when the table is built, so no case holds
        // a pointer from before an earlier case's changes.
        std::function<void()> open;
        // Only the beginning of the title: "Message 'EEC1 (" leaves open what follows the bracket.
        const char* title;
        unsigned context;
        const char* anchor;
    };
    // The cases run in this order on one database, so each starts from what the answers before it
    // left behind. Both removal cases for sent messages expect the same context, 203, and the same
    // anchor.
    const Case cases[] = {
        { "message properties", [&] { runFeature(8, 0, db.FindMessage("EEC1")); }, "Message 'EEC1 (", 204, "message" },
        { "tx assignment", [&] { AssignTxMessage(document, *db.FindNode("Brake"), *db.FindMessage("EEC1")); },
            "Assign J1939 Tx Message", 102, "assign_tx" },
        { "rx assignment",
            [&] { AssignRxSignal(document, *db.FindNode("Eng"), *db.FindMessage("RQST")->GetMessageSignals().at(0)); },
            "Assign J1939 Rx Message", 200, "assign_rx" },
        { "tx removal",
            [&] { RemoveTxMessage(document, *db.FindRelationByIds(*db.FindNode("Eng"), *db.FindMessage("EEC1"))); },
            "Remove J1939 Tx Message", 203, "remove_tx" },
        { "unused message",
            [&] { RemoveTxMessage(document, *db.FindRelationByIds(*db.FindNode("Brake"), *db.FindMessage("RQST"))); },
            "Remove J1939 Mapped Tx Message", 203, "remove_tx" },
        { "rx removal",
            [&] {
                // PROP's only signal names Eng as its receiver in HelpBody, and that link is the
                // one looked up and removed here.
                VMessageSignalAd& p = *db.FindMessage("PROP")->GetMessageSignals().at(0);
                RemoveRxSignal(document, *db.FindSubObject(*db.FindNode("Eng"), p));
            },
            "Remove J1939 Rx Message", 202, "remove_rx" },
        { "insert node", [&] { InsertNodeCopy(document, *db.FindNode("Spare"), copy); },
            "Insert node with assigned 1939 messages", 212, "insert_node" },
        { "environment variables", [&] { runFeature(6, 1, db.FindNode("Gauge")); }, "Create environment variables", 205,
            "envvars" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so these lists start empty each time. The failures list
        // isn't cleared, because it is checked once after the loop.
        contexts.clear();
        pages.clear();
        titles.clear();
        c.open();
        wxTheApp->ProcessPendingEvents();
        // Exactly one plug-in dialog may have come up. The check is fatal because titles[0] is
        // read next.
        ASSERT_EQ(titles.size(), 1u) << ::testing::PrintToString(titles);
        EXPECT_EQ(titles[0].rfind(c.title, 0), 0u) << titles[0];
        // The same context is expected twice: first from the Help button, then from F1.
        EXPECT_EQ(contexts, (std::vector<unsigned> { c.context, c.context }));
        const std::string page = std::string("dialogs_j1939.html#") + c.anchor;
        ASSERT_EQ(pages.size(), 2u) << ::testing::PrintToString(pages);
        // The page is searched for within the text, so a path in front of the file name does no
        // harm.
        for (const std::string& shownPage : pages)
            EXPECT_NE(shownPage.find(page), std::string::npos) << shownPage;
    }
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    // Puts the program's own handler back, since the one set above refers to locals that end with
    // this test while the program runs on until TearDown.
    SetHelpHandler(std::move(shown));
    // The answers changed the database; the program ends without the save question.
    document.SetModifiedFlag(false);
}

} // namespace
} // namespace editor
