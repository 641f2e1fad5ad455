/*
 * Picks the help page for a request and shows it from the book file. A request with a known
 * context number takes its page from a small table. Otherwise the window it came from is tested
 * against an ordered list of window classes, then its parent, and so on up to the frame.
 * ShowHelpPage() then displays the page, either in a modal help window of its own while a modal
 * dialog runs, or in one kept help window. That kept controller and the path of the book it has
 * open are shared state that has to change together.
 */
#include "editor/app/help_book.h"

#include "editor/app/diff_frame.h"
#include "editor/app/doc_templates.h"
#include "editor/app/matrix_frames.h"
#include "editor/checkview/gui/check_view.h"
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/compare/gui/import_dialog.h"
#include "editor/dialogs/confirm_dialogs.h"
#include "editor/gui/oledb_errors_dialog.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/matrix/id_dialogs.h"
#include "editor/msgsheet/id_dialogs.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/netsheets/gateway_dialog.h"
#include "editor/netsheets/group_sheets.h"
#include "editor/netsheets/multiplexing_dialogs.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "editor/netsheets/network_sheet.h"
#include "editor/netsheets/vehicle_sheet.h"
#include "editor/netsheets/virtual_signal_sheets.h"
#include "editor/nodesheets/node_sheets.h"
#include "editor/options/archive_explorer.h"
#include "editor/options/export_dialogs.h"
#include "editor/options/import_dialog.h"
#include "editor/options/options_sheet.h"
#include "editor/options/template_dialog.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/attr_def_sheet.h"
#include "editor/sheets/categories_dialog.h"
#include "editor/sheets/columns_dialog.h"
#include "editor/sheets/common_attributes_dialog.h"
#include "editor/sheets/value_table_sheet.h"
#include "editor/sigsheet/message_signal_sheet.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/tooldialogs/scenario_dialog.h"
#include "editor/tooldialogs/signal_mapping_dialog.h"
#include "mfc/frames.h"
#include "mfc/win_app.h"
#include "vork/widgets/help_book_layout.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace editor {

namespace {

// The test is a dynamic_cast, so it also accepts classes derived from T. That is why the order of
// the page table matters. As a plain function template its address fits WindowTest.
template <typename T> bool Is(wxWindow* window)
{
    return dynamic_cast<T*>(window) != nullptr;
}

// Searches depth first: the window itself, then its children and theirs. It serves a frame that is
// recognised by what it contains rather than by its own class.
template <typename T> bool Holds(wxWindow* window)
{
    if (Is<T>(window))
        return true;
    for (wxWindow* child : window->GetChildren())
        if (Holds<T>(child))
            return true;
    return false;
}

using WindowTest = bool (*)(wxWindow*);

/// The pages of the windows, the more particular classes first (a sheet derived from another).
const std::vector<std::pair<WindowTest, const char*>>& WindowPages()
{
    // The first matching row wins. The wxDialog row catches any dialog without a row of its own,
    // so a row for a further dialog class has to stand above it. Part of a page name after # is an
    // anchor inside that page.
    static const std::vector<std::pair<WindowTest, const char*>> pages = {
        { &Is<VSgbMessageSheet>, "sheet_message.html" },
        { &Is<VSgbMessageSignalSheet>, "sheet_message_signal.html" },
        { &Is<VSgbVirtMessageSignalSheet>, "sheet_message_signal.html" },
        { &Is<VSgbSignalSheet>, "sheet_signal.html" },
        { &Is<VSgbNetworkSheet>, "sheet_network.html" },
        { &Is<VSgbNetworkNodeSheet>, "sheet_node.html" },
        { &Is<VSgbControlUnitSheet>, "sheet_control_unit.html" },
        { &Is<VSgbEnvVarSheet>, "sheet_environment_variable.html" },
        { &Is<VSgbNodeGroupSheet>, "sheet_node_group.html" },
        { &Is<VSgbNodeSheet>, "sheet_node.html" },
        { &Is<VSgbRelationRowSheet>, "sheet_node.html" },
        { &Is<VSgbVehicleSheet>, "sheet_vehicle.html" },
        { &Is<VSgbVehicleNetworkSheet>, "sheet_vehicle.html" },
        { &Is<VSgbVehicleControlUnitSheet>, "sheet_vehicle.html" },
        { &Is<VSgbMessageSignalGroupSheet>, "sheet_signal_group.html" },
        { &Is<VSgbSignalGroupSignalGroupSheet>, "sheet_signal_group.html" },
        { &Is<VSgbValueTableSheet>, "sheet_value_table.html" },
        { &Is<VSgbAttrDefSheet>, "sheet_attribute_definition.html" },
        { &Is<VSgbOptionsDialog>, "sheet_settings.html" },
        { &Is<VSgbInfoDialog>, "sheet_settings.html" },
        { &Is<VSgbObjectStatusInfoDialog>, "dialog_object_status.html" },
        { &Is<VSgbExportDiffDialog>, "dialog_change_index.html" },
        { &Is<VSgbExportDbcNetworkDialog>, "dialog_export_dbc.html#networks" },
        { &Is<VSgbExportECUDialog>, "dialog_export_dbc.html#ecus" },
        { &Is<VSgbImportConfigurationDialog>, "dialog_import.html" },
        { &Is<VSgbImportLogDialog>, "dialog_import.html#results" },
        { &Is<VSgbDiffListViewImportDialog>, "dialog_diff_import.html" },
        { &Is<VTemplateListDialog>, "dialog_new_database.html" },
        { &Is<VSgbArchiveExplorer>, "dialog_archive.html" },
        { &Is<VArchiveCommentDialog>, "dialog_archive.html" },
        { &Is<VSgbDataSelectDialog>, "dialog_choose_objects.html" },
        { &Is<VSgbCustomizeColumnsDialog>, "dialog_columns.html#customize" },
        { &Is<VSgbAttrCategoriesDialog>, "dialog_columns.html#categories" },
        { &Is<VSgbCommonAttributesDialog>, "dialog_common_attributes.html" },
        { &Is<VSgbGatewaySignalDialog>, "dialog_gateway_signal.html" },
        { &Is<VSgbNetworkSelectionDialog>, "dialog_network_selection.html" },
        { &Is<VMultiplexingDialog>, "dialog_multiplexing.html#extended" },
        { &Is<VSimpleMultiplexingDialog>, "dialog_multiplexing.html#standard" },
        { &Is<VSelectValueDescriptionDlg>, "dialog_multiplexing.html#values" },
        { &Is<VJ1939MsgDlg>, "dialog_identifiers.html#j1939" },
        { &Is<VJ1587MsgDlg>, "dialog_identifiers.html#j1587" },
        { &Is<VSgbARINC825ExtIDDlg>, "dialog_identifiers.html#arinc825" },
        { &Is<VSgbQbExtendedIdDlg>, "dialog_identifiers.html#qb" },
        { &Is<VSgbDelConfirmDialog>, "dialog_questions.html#delete" },
        { &Is<VSgbCopyMoveConfirmDialog>, "dialog_questions.html#copy_move" },
        { &Is<VSgbOLEDBErrorsDialog>, "dialog_oledb_errors.html" },
        { &Is<VSgbScenarioEditDialog>, "dialog_scenarios.html" },
        { &Is<VSimpleEditDialog>, "dialog_scenarios.html" },
        { &Is<VSgbSignalMappingDialog>, "dialog_signal_mapping.html" },
        { &Is<VSgbBusloadOptionsDialog>, "dialog_timing_analysis.html#options" },
        { &Is<VSgbBusloadResultsDialog>, "dialog_timing_analysis.html#results" },
        { &Is<VSgbBusloadMessageListDialog>, "dialog_timing_analysis.html#messages" },
        { &Is<VTextMessageDialog>, "dialog_timing_analysis.html#status" },
        { &Is<wxDialog>, "dialogs.html" },
        { &Is<VSgbExplFrame>, "view_explorer.html" },
        { &Is<VSgbDiffListFrame>, "view_difference_list.html" },
        { &Is<VSgbJ1939ComMatrixFrame>, "view_j1939_matrix.html" },
        { &Is<VSgbComMatrixFrame>, "view_communication_matrix.html" },
        { &Holds<VSgbValidationResultListView>, "view_consistency_check.html" },
        { &Is<VSgbChildWnd>, "view_object_list.html" },
    };
    return pages;
}

// Owner of the kept help window's controller, created empty at the first call. It returns a
// reference, so callers can fill or reset the pointer itself.
std::unique_ptr<wxHtmlHelpController>& Controller()
{
    static std::unique_ptr<wxHtmlHelpController> controller;
    return controller;
}

// Path of the book the kept controller has loaded, empty when there is none. ShowHelpPage()
// compares it with the wanted path to decide whether the controller can be used again.
std::string& OpenBook()
{
    static std::string book;
    return book;
}

} // namespace

wxDialog* TopModalDialog()
{
    // The toolkit appends a top-level window to this list when it is created, so walking backwards
    // finds the newest modal dialog first. Dialogs that are open but not modal are passed over.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

std::string HelpPageFor(wxWindow* window)
{
    // The whole table is tried on one window before its parent gets a turn, so the nearest window
    // with a row decides. For a plain button on a VSgbSignalSheet no row fits the button, and the
    // climb reaches the sheet and gives sheet_signal.html. A null window skips the loop and gets
    // the contents page.
    for (; window; window = window->GetParent())
        for (const auto& [test, page] : WindowPages())
            if (test(window))
                return page;
    return "index.html";
}

std::string HelpPageForContext(unsigned context)
{
    // The J1939 plug-in's dialogs.
    static const std::vector<std::pair<unsigned, const char*>> contexts = {
        { 102, "dialogs_j1939.html#assign_tx" },
        { 200, "dialogs_j1939.html#assign_rx" },
        { 202, "dialogs_j1939.html#remove_rx" },
        { 203, "dialogs_j1939.html#remove_tx" },
        { 204, "dialogs_j1939.html#message" },
        { 205, "dialogs_j1939.html#envvars" },
        { 212, "dialogs_j1939.html#insert_node" },
        // The change-index export.
        { 270, "dialog_change_index.html" },
    };
    // Context 204 gives dialogs_j1939.html#message. A number that is not listed gives an empty
    // string, which HelpPageOfRequest() takes as the sign to go by the window.
    for (const auto& [number, page] : contexts)
        if (number == context)
            return page;
    return {};
}

std::string HelpPageOfRequest(unsigned context)
{
    // The context's own page goes first. The window is looked up only when that page is empty.
    std::string page = HelpPageForContext(context);
    return page.empty() ? HelpPageFor(HelpRequestWindow()) : page;
}

wxWindow* HelpRequestWindow()
{
    // A modal dialog goes before the active child frame, since it is the one taking the user's
    // input.
    if (wxWindow* dialog = TopModalDialog())
        return dialog;
    CWinApp* app = CWinApp::GetCurrent();
    // The cast gives null when there is no main window yet or when it is not an MDI frame. The
    // result is then null, and HelpPageFor() turns that into the contents page.
    auto* main = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    return main ? main->MDIGetActive() : nullptr;
}

bool ShowHelpPage(const std::string& book, const std::string& page)
{
    // With an error code the check reports an unreadable path as false instead of throwing, so a
    // missing book ends in the return value the caller handles.
    std::error_code error;
    if (book.empty() || !std::filesystem::is_regular_file(book, error))
        return false;
    // The book is a zip file, read through the toolkit's archive file system.
    static const bool archives = [] {
        // Handlers are registered for the whole program, so this runs once, at the first book that
        // exists, and adds one only if no other handler already takes zip paths. The path is just
        // a probe and need not exist. The file system takes ownership of the new handler.
        if (!wxFileSystem::HasHandlerForPath("file:/book.htb#zip:index.html"))
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
        return true;
    }();
    (void)archives;
    const wxFileName bookName(wxString::FromUTF8(book));
    // The controller here is local and goes away on return, so the kept controller and OpenBook()
    // stay as they were. The page is displayed only if the book could be added.
    if (wxWindow* modal = TopModalDialog()) {
        // Over a modal window the book opens in a modal dialog of its own that the user closes
        // before going on (a help frame would not get the input).
        vork::gui::wx::LaidOutHelpController help(wxHF_DEFAULT_STYLE | wxHF_DIALOG | wxHF_MODAL, modal);
        help.SetTitleFormat("Sigbase++ Help: %s");
        return help.AddBook(bookName, false) && help.Display(wxString::FromUTF8(page));
    }
    std::unique_ptr<wxHtmlHelpController>& controller = Controller();
    // The kept window is used again as long as the path is the same text. A different path
    // replaces the controller, which also drops the former book.
    if (!controller || OpenBook() != book) {
        controller = std::make_unique<vork::gui::wx::LaidOutHelpController>(wxHF_DEFAULT_STYLE);
        controller->SetTitleFormat("Sigbase++ Help: %s");
        if (!controller->AddBook(bookName, false)) {
            // After a failed load both parts of the shared state are emptied. The next request
            // then starts afresh, and HelpController() gives null rather than a controller without
            // a book.
            controller.reset();
            OpenBook().clear();
            return false;
        }
        // Recorded only once the book is loaded, so a path in OpenBook() always belongs to a
        // working controller.
        OpenBook() = book;
    }
    return controller->Display(wxString::FromUTF8(page));
}

wxHtmlHelpController* HelpController()
{
    // The pointer stays owned by Controller(). It must not be kept across CloseHelp() or a
    // ShowHelpPage() with another book, since both destroy the object.
    return Controller().get();
}

void CloseHelp()
{
    // The window is closed through the controller before the controller is destroyed. With no help
    // window this is skipped, so calling it twice does no harm.
    if (Controller()) {
        Controller()->Quit();
        Controller().reset();
    }
    // Cleared along with the controller, which keeps the two in step.
    OpenBook().clear();
}

} // namespace editor
