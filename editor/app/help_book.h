// The editor's own help book: a page per menu, view and sheet in one book file beside the program
// (Sigbase<country>.htb), shown in the toolkit's help window. A help request finds its page by the
// window it comes from: the sheet or dialog that is open, else the view of the active window.
#pragma once

#include <string>

class wxDialog;
class wxHtmlHelpController;
class wxWindow;

namespace editor {

/// The page for a request from the window (a sheet, a dialog, a frame or one of their children; null:
/// the contents). Pages are file names inside the book ("sheet_message.html").
std::string HelpPageFor(wxWindow* window);
/// The page of a help context that has one of its own ("dialogs_j1939.html#message"); empty for any
/// other context, whose page follows the window.
std::string HelpPageForContext(unsigned context);
/// The page a request for the context opens: the context's own page, else that of the window the
/// request comes from.
std::string HelpPageOfRequest(unsigned context);
/// The modal dialog on top (a sheet, a dialog, a question); null when none runs.
wxDialog* TopModalDialog();
/// The window a request without one comes from: the modal dialog on top, else the main window's
/// active child frame; null when there is none.
wxWindow* HelpRequestWindow();

/// Shows the page of the book in the help window (opening the book the first time); false when the
/// book cannot be read.
bool ShowHelpPage(const std::string& book, const std::string& page);
/// The help window's controller; null before the first page was shown.
wxHtmlHelpController* HelpController();
/// Closes the help window and forgets the book.
void CloseHelp();

} // namespace editor
