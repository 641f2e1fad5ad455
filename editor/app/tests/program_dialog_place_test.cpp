// Where and how large the editor's sheets and dialogs open: a sheet opened again keeps the size it
// had, whichever way it was closed.
#include "editor/app/tests/sheet_pages.h"
#include "editor/app/tests/program_fixture.h"

#include "testing/testsupport.h"

#include "editor/app/diff_frame.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/compare/gui/diff_list_view.h"
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/explorer/explorer_commands.h"
#include "editor/gui/help.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/settings/editor_settings.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/message_node_pages.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sigsheet/signal_relation_pages.h"
#include "mfc/windows.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace editor::dialog_place {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Gives a size as text, so 640 by 480 becomes "640x480". The sizes of different openings are
// compared as strings, and a mismatch then prints in readable form.
std::string SizeText(const wxSize& size)
{
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// Gives position and size as text: a rectangle at 60, 40 that is 640 wide and 480 high becomes
// "60,40 640x480".
std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// The ways a sheet is closed. A new way needs a case in CloseName, one in the switch of the sheet
// test, and a place in that test's list of openings.
enum class Close { Ok, Cancel, Escape, CloseRequest };

const char* CloseName(Close close)
{
    switch (close) {
    case Close::Ok: return "OK";
    case Close::Cancel: return "Cancel";
    case Close::Escape: return "Escape";
    case Close::CloseRequest: return "close request";
    }
    // Reached only by a value outside the enumeration; it keeps every path returning a string that
    // can be appended to the trace.
    return "";
}

struct SheetCase
{
    const char* name;
    // Shows the sheet and returns when it is closed: the test checks right after the call that the
    // sheet was seen, without handling further events in between.
    std::function<void(VSgbDatabaseDocument&)> open;
};

// Builds one case per sheet. The functions hold the database by reference and look up the first
// object when they run, so the database must outlive the vector and its three lists must not be
// empty, which the test asserts beforehand.
std::vector<SheetCase> Sheets(VSgbDatabase& database)
{
    return {
        { "message",
            [&database](VSgbDatabaseDocument& doc) {
                VSgbViewMessage view(*database.GetMessageList().front(), doc, 30);
                view.EditProperties();
            } },
        { "signal",
            [&database](VSgbDatabaseDocument& doc) {
                VSgbViewSignal view(*database.GetSignalList().front(), doc, 30);
                view.EditProperties();
            } },
        { "node",
            [&database](VSgbDatabaseDocument& doc) {
                VSgbViewNode view(*database.GetNodeList().front(), doc, 30);
                view.EditProperties();
            } },
    };
}

// Each sheet opened again and again has the size of its first opening, closed with OK, Cancel,
// Escape or a close request: the stored placement is the window's own size, not grown by a frame
// or a layout at each opening.
TEST_F(ProgramTest, ASheetOpenedAgainKeepsItsSize)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    VSgbDatabase& database = document->GetDatabase();
    ASSERT_FALSE(database.GetMessageList().empty());
    ASSERT_FALSE(database.GetSignalList().empty());
    ASSERT_FALSE(database.GetNodeList().empty());
    // The way one opening is closed shows in the size of the next, so each way stands at least
    // once before another opening. The first opening gives the size that the other five are
    // compared with.
    const std::vector<Close> closes = { Close::Cancel, Close::Ok, Close::Escape, Close::CloseRequest, Close::Cancel,
        Close::Ok };
    for (const SheetCase& c : Sheets(database)) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sizes;
        for (std::size_t opening = 0; opening < closes.size(); ++opening) {
            const Close close = closes[opening];
            SCOPED_TRACE(std::string("opening ") + std::to_string(opening + 1) + ", closed with " + CloseName(close));
            bool seen = false;
            // Declared after the variables its callback writes, so it is destroyed before them. A
            // new one is made for each opening, because the callback closes the sheet in the way
            // of that opening.
            DialogAnswerer answerer(std::string("program_place_") + c.name, [&](wxDialog* dialog) {
                auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog);
                if (!sheet) {
                    // A question is declined with No; a box that has no such button is then closed
                    // with OK. Left open, it would keep the sheet's call from returning.
                    clickButton(dialog, platform::ui::IDNO);
                    clickButton(dialog, platform::ui::IDOK);
                    return;
                }
                seen = true;
                // Position, outer size and client size are taken before a page is changed, as in
                // "60,40 640x480 client 632x450", so a change in the frame alone also shows.
                sizes.push_back(RectText(sheet->GetScreenRect()) + " client " + SizeText(sheet->GetClientSize()));
                wxBookCtrlBase* book = sheet->GetBookCtrl();
                // Every page is shown once and its events handled, so that a page which resizes
                // the sheet when it is laid out shows up in the size appended below.
                for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
                    book->SetSelection(page);
                    wxTheApp->ProcessPendingEvents();
                }
                // Back to the first page, so that the last size is taken in the same state at
                // every opening.
                book->SetSelection(0);
                wxTheApp->ProcessPendingEvents();
                sizes.back() += " after pages " + SizeText(sheet->GetSize());
                // Closing is the last step of the callback; every reading of the sheet is done
                // before it.
                switch (close) {
                case Close::Ok: clickButton(sheet, wxID_OK); break;
                case Close::Cancel: clickButton(sheet, wxID_CANCEL); break;
                case Close::Escape: vork::gui::wx::testing::escapeOrEnd(sheet, wxID_ABORT); break;
                // Close() sends the window a close event, as the button in the title bar does, and
                // leaves the answer to the sheet's own handler.
                case Close::CloseRequest: sheet->Close(); break;
                }
            });
            c.open(*document);
            // Stops at an opening without a sheet. The list would otherwise lack an entry, and the
            // number printed below would name the wrong opening.
            ASSERT_TRUE(seen);
        }
        // Each opening is compared with the first, not with its neighbour, so a steady growth of
        // one pixel fails from the second opening on. The text holds the position too: a sheet
        // that comes back elsewhere also fails.
        for (std::size_t i = 1; i < sizes.size(); ++i)
            EXPECT_EQ(sizes[i], sizes[0]) << "opening " << i + 1;
    }
}

// Nodes with addresses of their own (a J1939 file's NmStationAddress) and a signal in one message.
constexpr char kChooseDbc[] = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Gateway Brake\n\n"
                              "BO_ 2566844926 Speed: 8 Gateway\n"
                              " SG_ Wheel : 0|16@1+ (1,0) [0|65535] \"\" Brake\n\n"
                              "BO_ 2566845182 Pressure: 8 Brake\n"
                              " SG_ Level : 0|8@1+ (1,0) [0|255] \"\" Gateway\n\n"
                              "BA_DEF_ BU_  \"NmStationAddress\" INT 0 255;\n"
                              "BA_DEF_  \"ProtocolType\" STRING ;\n"
                              "BA_DEF_DEF_  \"NmStationAddress\" 254;\n"
                              "BA_DEF_DEF_  \"ProtocolType\" \"J1939\";\n"
                              "BA_ \"ProtocolType\" \"J1939\";\n"
                              "BA_ \"NmStationAddress\" BU_ Gateway 37;\n"
                              "BA_ \"NmStationAddress\" BU_ Brake 11;\n";

using editor::testing::ShowPage;

// The centre of the inner rectangle lies within a few pixels of the outer one's centre.
::testing::AssertionResult CentredOn(const wxRect& inner, const wxRect& outer)
{
    // The centres come from integer division: 160,140 200x100 and 60,40 400x300 both have theirs
    // at 260,190.
    const wxPoint a(inner.x + inner.width / 2, inner.y + inner.height / 2);
    const wxPoint b(outer.x + outer.width / 2, outer.y + outer.height / 2);
    // Two pixels are allowed on each axis, which covers the halves lost for odd widths and
    // heights.
    if (std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << RectText(inner) << " is not centred on " << RectText(outer);
}

// Signal sheet > Messages > Add...: Choose Objects opens centred on the sheet, at the first opening
// and again at the second, not at the screen's corner nor over the page alone.
TEST_F(ProgramTest, ChooseObjectsOpensCentredOnItsSheet)
{
    const fs::path dbc = qor::testing::scratchFolder() / "choose.dbc";
    qor::testing::writeFile(dbc, kChooseDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    VSignalAd* signal = nullptr;
    for (VSignalAd* candidate : document->GetDatabase().GetSignalList())
        if (candidate->GetName() == "Wheel")
            signal = candidate;
    ASSERT_NE(signal, nullptr);
    // Filled in by the callback while the sheet is open and read once it is closed, when the
    // window can no longer be asked.
    wxRect sheetRect;
    std::vector<wxRect> shown;
    std::vector<std::string> offered;
    bool sheetSeen = false;
    // The callback runs nested: the one for the sheet clicks Add..., and the dialog this opens
    // comes to the same callback before the click returns.
    DialogAnswerer answerer("program_place_choose", [&](wxDialog* dialog) {
        // Tested before the sheet, because sheetSeen is already true when this dialog comes and
        // the branch below would close it with OK.
        if (auto* choose = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            shown.push_back(choose->GetScreenRect());
            for (int row = 0; row < choose->List()->GetItemCount(); ++row)
                offered.push_back(choose->List()->GetItemText(row, 0));
            vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(choose->GetParent()),
                "program_place_choose_over_sheet_" + std::to_string(shown.size()));
            clickButton(dialog, wxID_CANCEL);
            return;
        }
        auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog);
        // A question, or a second sheet, is dismissed; sheetSeen lets the steps below run for the
        // first sheet alone.
        if (!sheet || sheetSeen) {
            clickButton(dialog, platform::ui::IDNO);
            clickButton(dialog, platform::ui::IDOK);
            return;
        }
        sheetSeen = true;
        wxWeakRef<wxDialog> weak(dialog);
        auto* messages = ShowPage<VSgbSignalMessageListDialog>(sheet, "Messages");
        if (messages) {
            // away from the screen's centre, where a dialog centred on nothing would also land
            sheet->Move(60, 40);
            // A window manager may carry out the move later. The rectangle is read after the wait,
            // since both openings are measured against it.
            qor::testing::pumpUntil([sheet] { return sheet->GetScreenPosition() == wxPoint(60, 40); }, 2000);
            sheetRect = sheet->GetScreenRect();
            // The second opening shows whether the place kept from the first one moves the dialog
            // off the sheet.
            for (int opening = 0; opening < 2; ++opening)
                clickButton(sheet, VSgbSignalMessageListDialog::kAdd);
        } else {
            ADD_FAILURE() << "the signal sheet has no Messages page";
        }
        // Reached without the page as well, so that the sheet closes and EditProperties returns in
        // either case.
        clickButton(sheet, wxID_CANCEL);
    });
    VSgbViewSignal view(*signal, *document, 30);
    view.EditProperties();
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(sheetSeen);
    ASSERT_EQ(shown.size(), 2u) << "Choose Objects at each Add...";
    // Wheel is in Speed, so Pressure is the one message left to offer; one row at each of two
    // openings makes two.
    ASSERT_EQ(offered.size(), 2u) << "the messages the signal is not in";
    for (const std::string& row : offered)
        EXPECT_TRUE(row.starts_with("Pressure")) << row;
    for (std::size_t opening = 0; opening < shown.size(); ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        EXPECT_TRUE(CentredOn(shown[opening], sheetRect));
    }
}

/// The column of that title in the list, -1 when it has none.
int ColumnOf(const CListCtrl& list, const std::string& title)
{
    for (int column = 0; column < list.GetColumnCount(); ++column)
        if (list.GetColumnTitle(column) == title)
            return column;
    return -1;
}

// A node's address in Choose Objects (message sheet > Transmitters > Add...) is the one the node
// list shows, read from its NmStationAddress: 11 as 0xB, not 0x0.
TEST_F(ProgramTest, ChooseObjectsShowsTheNodeAddressesOfTheNodeList)
{
    const fs::path dbc = qor::testing::scratchFolder() / "choose_nodes.dbc";
    qor::testing::writeFile(dbc, kChooseDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(SelectTreeItem("Network nodes"));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    // The list fills after the tree selection, so the rows are read once both nodes, Gateway and
    // Brake, are there.
    ASSERT_TRUE(qor::testing::pumpUntil([list] { return list->GetItemCount() == 2; }, 3000));
    const int listColumn = ColumnTitled("Address");
    ASSERT_GE(listColumn, 0);
    std::string listed;
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->Logic().GetCellText(row, 0) == "Brake")
            listed = list->Logic().GetCellText(row, listColumn);
    // Checked against a fixed text first. Comparing the dialog with the list alone would also pass
    // if both gave an empty string.
    EXPECT_EQ(listed, "0xB");

    VMessageAd* message = document->GetDatabase().FindMessage("Speed");
    ASSERT_NE(message, nullptr);
    std::string chooser, rowNames;
    bool sheetSeen = false;
    DialogAnswerer answerer("program_place_choose_nodes", [&](wxDialog* dialog) {
        if (auto* choose = dynamic_cast<VSgbDataSelectDialog*>(dialog)) {
            // Without an Address column this is -1, the text stays empty and the comparison at the
            // end fails.
            const int column = ColumnOf(*choose->List(), "Address");
            for (int row = 0; row < choose->List()->GetItemCount(); ++row) {
                // The names are joined with a blank after each, so one row gives "Brake " and an
                // extra node shows in the same check.
                rowNames += choose->List()->GetItemText(row, 0) + " ";
                if (column >= 0 && choose->List()->GetItemText(row, 0) == "Brake")
                    chooser = choose->List()->GetItemText(row, column);
            }
            vork::gui::wx::testing::saveScreenshot(choose, "program_place_choose_nodes_addresses");
            clickButton(dialog, wxID_CANCEL);
            return;
        }
        auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog);
        if (!sheet || sheetSeen) {
            clickButton(dialog, platform::ui::IDNO);
            clickButton(dialog, platform::ui::IDOK);
            return;
        }
        sheetSeen = true;
        if (ShowPage<VSgbTxNodeListDialog>(sheet, "Transmitters"))
            clickButton(sheet, VSgbTxNodeListDialog::kAdd);
        else
            ADD_FAILURE() << "the message sheet has no Transmitters page";
        clickButton(sheet, wxID_CANCEL);
    });
    VSgbViewMessage view(*message, *document, 30);
    view.EditProperties();
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(sheetSeen);
    // Gateway sends Speed in the file written above, so it is not offered and Brake is the one
    // row.
    EXPECT_EQ(rowNames, "Brake ") << "the nodes that do not send the message";
    EXPECT_EQ(chooser, listed);
    EXPECT_FALSE(document->IsModified());
}

using editor::testing::FirstField;
using editor::testing::PressF1;

// The same database as the sample with one message renamed: the comparison has a Messages line.
std::string WithARenamedMessage(std::string text)
{
    // The colon is part of the text searched for, so a longer name that begins alike does not
    // match. Without a match the text comes back unchanged, and the comparison would have no
    // Messages line.
    const std::string name = "BO_ 101 MOTOR_CMD:";
    if (const std::size_t at = text.find(name); at != std::string::npos)
        text.replace(at, name.size(), "BO_ 101 MOTOR_COMMAND:");
    return text;
}

struct HelpCase
{
    const char* name;
    bool f1; ///< F1 in the dialog's first field, else its Help button
};

// Runs each test once with F1 and once with the Help button. The program's help handler is
// replaced for the duration by one that counts the request and passes it on, so both the number of
// requests and the page that opened can be checked.
class DialogHelp : public ProgramTest, public ::testing::WithParamInterface<HelpCase>
{
protected:
    /// Starts the program on a copy of the sample and wraps its help: each request's context is
    /// noted, then handed to the program's own help, whose help dialog is read and closed.
    void StartWithHelp()
    {
        mDbc = CopyOfSample("cantools/socialledge.dbc");
        ASSERT_TRUE(Start({ mDbc.string() }));
        // Setting a handler returns the one before it. The program's own is taken out first, since
        // the wrapper installed next calls it.
        mShown = SetHelpHandler({});
        SetHelpHandler([this](const std::string& file, unsigned context) {
            ++mRequests;
            mShown(file, context);
        });
    }
    void TearDown() override
    {
        // The wrapper holds this fixture, so the program's handler goes back before the fixture
        // ends. The handler is empty when the start failed before the exchange, and nothing is to
        // be put back then.
        if (mShown)
            SetHelpHandler(std::move(mShown));
        ProgramTest::TearDown();
    }

    /// Asks the dialog for help as the case does.
    void AskForHelp(wxDialog* dialog)
    {
        if (GetParam().f1) {
            wxWindow* field = FirstField(dialog);
            ASSERT_NE(field, nullptr);
            PressF1(field);
        } else {
            ASSERT_TRUE(clickButton(dialog, wxID_HELP));
        }
    }
    /// The help dialog's page, closed; true when the dialog was one.
    bool ReadHelp(wxDialog* dialog)
    {
        auto* help = dynamic_cast<wxHtmlHelpDialog*>(dialog);
        if (!help)
            return false;
        // A help window that is missing adds an empty string, so the dialog is still counted and
        // the check of its page fails.
        wxHtmlWindow* html = help->GetHelpWindow() ? help->GetHelpWindow()->GetHtmlWindow() : nullptr;
        mPages.push_back(html ? html->GetOpenedPage().utf8_string() : std::string());
        help->Close();
        return true;
    }

    fs::path mDbc;
    // The program's own handler while the wrapper stands in its place; empty before the exchange
    // and after the test.
    HelpHandler mShown;
    int mRequests = 0;
    std::vector<std::string> mPages;
};

/// Whether the page names the book's page.
::testing::AssertionResult OpensPage(const std::vector<std::string>& pages, const std::string& page)
{
    // Exactly one page must have opened, and its location is compared by its end, so the folder or
    // archive in front of the file name does not matter.
    if (pages.size() != 1)
        return ::testing::AssertionFailure() << pages.size() << " help pages opened: " << ::testing::PrintToString(pages);
    if (!pages.front().ends_with(page))
        return ::testing::AssertionFailure() << "opened " << pages.front() << ", not " << page;
    return ::testing::AssertionSuccess();
}

// Object Status of a list object: F1 and Help open the book's Object Status page over the dialog.
TEST_P(DialogHelp, ObjectStatusOpensItsOwnPage)
{
    StartWithHelp();
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    bool seen = false;
    DialogAnswerer answerer(std::string("program_help_object_status_") + GetParam().name, [&](wxDialog* dialog) {
        // The help dialog comes to the same callback as the dialog under test, so it is tried
        // first; the last line would cancel it with its page unread.
        if (ReadHelp(dialog))
            return;
        if (auto* status = dynamic_cast<VSgbObjectStatusInfoDialog*>(dialog); status && !seen) {
            seen = true;
            AskForHelp(status);
            clickButton(status, wxID_OK);
            return;
        }
        dialog->EndModal(wxID_CANCEL);
    });
    VSgbViewMessage view(*document->GetDatabase().GetMessageList().front(), *document, 30);
    ShowObjectStatusOf(view);
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(seen);
    EXPECT_EQ(mRequests, 1);
    EXPECT_TRUE(OpensPage(mPages, "dialog_object_status.html"));
}

// Difference > Export Change Index... of the Messages line: F1 and Help open the book's page of the
// export; the file it proposes lies in the open database's folder, and "..." shows its text whole.
TEST_P(DialogHelp, ExportChangeIndexOpensItsOwnPageAndProposesTheDatabasesFolder)
{
    StartWithHelp();
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    // no folder remembered from an earlier export
    GetEditorAppSettings().Settings().exportDiffNetworkDestPath.clear();
    // The compared file lies in a folder of its own, so a proposal taken from its folder differs
    // from one taken from the open database's folder.
    const fs::path other = qor::testing::scratchFolder() / "reference" / "older.dbc";
    fs::create_directories(other.parent_path());
    qor::testing::writeFile(other, WithARenamedMessage(qor::testing::readFile(mDbc)));
    std::string proposed, browseLabel, browseSize;
    std::vector<std::string> boxes;
    bool seen = false;
    DialogAnswerer answerer(std::string("program_help_change_index_") + GetParam().name, [&](wxDialog* dialog) {
        if (ReadHelp(dialog))
            return;
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            files->SetPath(wxString::FromUTF8(other.string()));
            // The dialog is ended when it reports the path just set, or after five seconds, so
            // that the program does not read an earlier path from it.
            qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == other.string(); }, 5000);
            files->EndModal(wxID_OK);
            return;
        }
        if (auto* change = dynamic_cast<VSgbExportDiffDialog*>(dialog); change && !seen) {
            seen = true;
            proposed = change->GetFileName();
            if (auto* browse = dynamic_cast<wxButton*>(change->FindWindow(VSgbExportDiffDialog::kBrowse))) {
                browseLabel = browse->GetLabel().utf8_string();
                // Filled in only when the button is smaller than its text needs, so the empty
                // string checked below means that the label fits.
                if (browse->GetSize().x < browse->GetBestSize().x || browse->GetSize().y < browse->GetBestSize().y)
                    browseSize = SizeText(browse->GetSize()) + " for " + SizeText(browse->GetBestSize());
            }
            vork::gui::wx::testing::saveScreenshot(change, std::string("program_change_index_dialog"));
            AskForHelp(change);
            clickButton(change, wxID_CANCEL);
            return;
        }
        boxes.push_back(testing::DialogText(dialog));
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(document->OnDatabaseCommand(32780)); // Edit > Difference...
    wxTheApp->ProcessPendingEvents();
    auto* frame = dynamic_cast<VSgbDiffListFrame*>(Editor().GetMainWin()->MDIGetActive());
    ASSERT_NE(frame, nullptr) << ::testing::PrintToString(answerer.titles()) << ::testing::PrintToString(boxes);
    VSgbDiffListView* view = frame->GetDiffListView();
    ASSERT_NE(view, nullptr);
    int row = -1;
    // Takes the selection off every row while looking for the Messages line, so that the export
    // command then finds that line alone selected.
    for (int r = 0; r < view->GetItemCount(); ++r) {
        view->SetItemState(r, 0, LVIS_SELECTED);
        if (view->GetItemText(r, 2) == "Messages")
            row = r;
    }
    ASSERT_GE(row, 0);
    view->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_EXPORT_CHANGE_INDEX));
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(seen);
    EXPECT_EQ(proposed, (mDbc.parent_path() / "Messages differences.csv").string());
    EXPECT_EQ(browseLabel, "...");
    EXPECT_EQ(browseSize, "") << "the browse button is smaller than its text";
    EXPECT_EQ(mRequests, 1);
    EXPECT_TRUE(OpensPage(mPages, "dialog_change_index.html"));
    // The dialog was cancelled, so the proposed file must not have been written.
    EXPECT_FALSE(fs::exists(mDbc.parent_path() / "Messages differences.csv"));
}

const HelpCase kHelpCases[] = { { "f1", true }, { "help_button", false } };

// The case's name becomes the end of the test's name, so it may hold letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Ways, DialogHelp, ::testing::ValuesIn(kHelpCases),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor::dialog_place
