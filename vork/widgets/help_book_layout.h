// The toolkit's help controller whose window has the pages of its notebooks laid out before it
// shows: the toolkit would otherwise give the lists of the pages not shown a first size too small
// for their scroll bars, and complain of it. Only the programs' help code includes this header.
#pragma once

#include <wx/bookctrl.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>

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
            frame->Layout();
            layOutBookPages(frame);
        }
        return frame;
    }
    wxHtmlHelpDialog* CreateHelpDialog(wxHtmlHelpData* data) override
    {
        wxHtmlHelpDialog* dialog = wxHtmlHelpController::CreateHelpDialog(data);
        if (dialog) {
            dialog->Layout();
            layOutBookPages(dialog);
        }
        return dialog;
    }
};

} // namespace vork::gui::wx
