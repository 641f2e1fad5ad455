// The HTML view.
#include "vork/widgets/html_view.h"

#include "vork/widgets/panel.h"
#include "vork/widgets/scroll_bars.h"

#include <wx/dcclient.h>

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

HtmlView::HtmlView() = default;

HtmlView::~HtmlView()
{
    painter_.reset();
}

bool HtmlView::create(wxWindow* parent, const String& name)
{
    const bool created = wxHtmlWindow::Create(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, themedDefaultBorder(wxHW_SCROLLBAR_AUTO), name);
    if (created && themeMode() != 0) {
        painter_.reset();
        // the toolkit's bars stay hidden; the painter draws the bars over the client area's edges
        // and sends the scroll events the scrolled window already handles
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        painter_ = std::make_unique<ScrollBarPainter>(this);
        Bind(wxEVT_PAINT, &HtmlView::onPaintWithBars, this);
    }
    return created;
}

void HtmlView::SetScrollbar(int orientation, int position, int thumb, int range, bool refresh)
{
    if (!painter_) {
        wxHtmlWindow::SetScrollbar(orientation, position, thumb, range, refresh);
        return;
    }
    wxHtmlWindow::SetScrollbar(orientation, position, thumb, range, false);
    painter_->setScrollbar(orientation, position, thumb, range);
    painter_->repaint();
}

void HtmlView::SetScrollPos(int orientation, int position, bool refresh)
{
    if (!painter_) {
        wxHtmlWindow::SetScrollPos(orientation, position, refresh);
        return;
    }
    wxHtmlWindow::SetScrollPos(orientation, position, false);
    painter_->setScrollPos(orientation, position);
}

void HtmlView::syncBars()
{
    // this toolkit's scrolled windows set their bars without SetScrollbar: take the state over
    // from the window whenever it differs
    for (int orientation : { wxVERTICAL, wxHORIZONTAL }) {
        const ScrollBarPainter::Bar& bar = painter_->bar(orientation);
        const int range = GetScrollRange(orientation);
        const int thumb = GetScrollThumb(orientation);
        const int position = GetScrollPos(orientation);
        if (bar.maximum != range - 1 || bar.page != thumb || bar.position != position)
            painter_->setScrollbar(orientation, position, thumb, range);
    }
}

void HtmlView::onPaintWithBars(wxPaintEvent& event)
{
    // the page first (the toolkit's handler), then the bars over it
    syncBars();
    wxHtmlWindow::OnPaint(event);
    wxPaintDC dc(this);
    if (painter_)
        painter_->paint(dc);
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

void HtmlView::SetToolTip(const wxString& tip)
{
    DoSetToolTip(tip.empty() ? nullptr : new wxToolTip(tip));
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
