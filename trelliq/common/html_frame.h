// A free-standing window that shows one generated HTML page (a report) with page setup, preview,
// print, copy and save; and the program's HTML view for pages inside other panels.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/html_view.h"

#include <functional>

#include <wx/frame.h>

class wxBoxSizer;
class wxHtmlEasyPrinting;
class wxHtmlWindow;

/// The HTML view of panels: with the themed scroll bars when the theme draws its own.
class HtmlWindow : public vork::gui::wx::HtmlView
{
public:
    HtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize, const vork::String& name = "htmlWindow");

    /// Ends a drag of a self-drawn scroll bar; nothing for a view with the toolkit's bars.
    void onCaptureLost(wxMouseCaptureLostEvent& event);
};

class HtmlFrame : public wxFrame
{
public:
    /// Builds the frame (800 x 600, centred on the parent) without showing it; resets the shared
    /// page margins to 10 mm.
    HtmlFrame(wxWindow* parent, const vork::String& title);

    /// Shows the HTML text; links resolve against an empty base location.
    void setPage(const vork::String& html);
    const vork::String& page() const { return page_; }
    wxHtmlWindow* pageView() const { return view_; }

    /// The one printing object of the program (created on first use), parent: the frame that used it last.
    static wxHtmlEasyPrinting* printing();

    void pageSetup();
    void printPreview();
    void print();
    /// The selected text to the clipboard (the view's copy command).
    void copySelection();
    /// The whole page text to the clipboard as HTML.
    void copyHtml();
    /// Asks for a file and writes the page as UTF-8 with CR LF line ends through an atomic save; a
    /// file that cannot be written is reported with its name. Cancelling writes nothing.
    void saveHtml();
    /// Writes the page to the file; false (nothing replaced) when it cannot.
    bool writeHtml(const vork::String& path) const;

    /// The file selector and the error report of saveHtml (tests replace them).
    static std::function<vork::String()> chooseSaveFile;
    static std::function<void(wxWindow*, const vork::String& message)> reportError;

private:
    void onClose(wxCloseEvent& event);
    void showFrameMenu();
    void showPageMenu();

    wxHtmlWindow* view_ = nullptr;
    vork::String page_;
    vork::String base_;
    wxBoxSizer* viewSizer_ = nullptr;
};
