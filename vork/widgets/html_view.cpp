// The HTML view.
#include "vork/widgets/html_view.h"

#include "vork/widgets/panel.h"

#include <wx/tooltip.h>
#include <wx/utils.h>

namespace vork::gui::wx {

bool isWebLink(const wxString& target)
{
    const int colon = target.Find(':');
    if (colon == wxNOT_FOUND)
        return false;
    const wxString scheme = target.Left(colon).Lower();
    return scheme == "http" || scheme == "https";
}

bool HtmlView::create(wxWindow* parent, const String& name)
{
    return wxHtmlWindow::Create(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, themedDefaultBorder(wxHW_SCROLLBAR_AUTO), name);
}

bool createHtmlView(HtmlView* view, wxWindow* parent, const String& name)
{
    return view->create(parent, name);
}

void HtmlView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    if (isWebLink(link.GetHref())) {
        openInBrowser(link.GetHref());
        return;
    }
    wxHtmlWindow::OnLinkClicked(link);
}

void HtmlView::openInBrowser(const wxString& target)
{
    wxBusyCursor busy;
    wxLaunchDefaultBrowser(target);
}

void HtmlView::DoSetToolTip(wxToolTip* tip)
{
    const wxString text = tip ? tip->GetTip() : wxString();
    wxHtmlWindow::DoSetToolTip(tip);
    wxWindow* target = GetTargetWindow();
    if (target && target != this)
        target->SetToolTip(text);
}

} // namespace vork::gui::wx
