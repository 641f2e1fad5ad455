// The toolkit's help controller whose window has the pages of its notebooks laid out before it
// shows (the toolkit would otherwise give the lists of the pages not shown a first size too small
// for their scroll bars, and complain of it) and whose pages follow the theme. Only the programs'
// help code includes this header.
#pragma once

#include "vork/settings/gui/window_frame.h"

#include <wx/bookctrl.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlproc.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>

namespace vork::gui::wx {

/// Every notebook below the window laid out, each page at the notebook's size and laid out too.
inline void layOutBookPages(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
            book->Layout();
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                if (wxWindow* page = book->GetPage(i)) {
                    page->SetSize(book->GetClientSize());
                    page->Layout();
                }
        }
        layOutBookPages(child);
    }
}

/// Gives each page the theme's window colours (a page that sets its own background keeps it): the
/// toolkit draws every page it loads black on white whatever the theme.
class ThemedHelpPages final : public wxHtmlProcessor
{
public:
    wxString Process(const wxString& text) const override
    {
        const wxString lower = text.Lower();
        const size_t body = lower.find("<body");
        if (body == wxString::npos)
            return text;
        const size_t close = lower.find('>', body);
        if (close == wxString::npos || lower.substr(body, close - body).find("bgcolor") != wxString::npos)
            return text;
        const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        const wxColour words = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        wxString colours = " bgcolor=\"" + background.GetAsString(wxC2S_HTML_SYNTAX) + "\" text=\""
            + words.GetAsString(wxC2S_HTML_SYNTAX) + "\"";
        if (background.GetLuminance() < 0.5)
            colours += " link=\"#8CC4FF\""; // the toolkit's blue is unreadable on a dark page
        return text.substr(0, body + 5) + colours + text.substr(body + 5);
    }
};

/// The help window's pages in the theme's colours, once per page view.
inline void followTheme(wxHtmlHelpWindow* window)
{
    wxHtmlWindow* page = window ? window->GetHtmlWindow() : nullptr;
    if (!page || page->GetClientData())
        return;
    page->AddProcessor(new ThemedHelpPages);
    page->SetClientData(page); // once
}

class LaidOutHelpController : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    // the controller shows a new frame or dialog at once: its pages are laid out before that
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (frame) {
            vork::frameEdges(frame); // shows at once where and as large as it is put
            frame->Layout();
            layOutBookPages(frame);
            followTheme(frame->GetHelpWindow());
        }
        return frame;
    }
    wxHtmlHelpDialog* CreateHelpDialog(wxHtmlHelpData* data) override
    {
        wxHtmlHelpDialog* dialog = wxHtmlHelpController::CreateHelpDialog(data);
        if (dialog) {
            vork::frameEdges(dialog);
            dialog->Layout();
            layOutBookPages(dialog);
            followTheme(dialog->GetHelpWindow());
        }
        return dialog;
    }
};

} // namespace vork::gui::wx
