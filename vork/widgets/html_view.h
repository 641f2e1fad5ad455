// The HTML view: the toolkit's HTML window with the application's border rule, sending web links
// to the user's browser instead of loading them itself.
#pragma once

#include "vork/base/string.h"

#include <wx/html/htmlwin.h>

#include <memory>

namespace vork::gui::wx {

/// True for an address whose scheme is http or https, in any case ("HTTP://..." included).
bool isWebLink(const wxString& target);

class ScrollBarPainter;

class HtmlView : public wxHtmlWindow
{
public:
    /// Two-step creation: call create (or createHtmlView) next.
    HtmlView();
    /// Deletes the scroll-bar painter (and its repeat timer) before the window.
    ~HtmlView() override;

    /// Creates the window with id -1, default position and size, scroll bars as needed and the
    /// themed border rule. In a non-default theme the view draws its own scroll bars with a
    /// ScrollBarPainter (the toolkit's are hidden) for its whole life. Returns the toolkit's
    /// creation result.
    bool create(wxWindow* parent, const String& name = "htmlWindow");

    /// Null unless the theme was non-default at creation.
    ScrollBarPainter* painter() const { return painter_.get(); }

    /// With a painter the toolkit's bar is set without refresh and the painter takes the state.
    void SetScrollbar(int orientation, int position, int thumb, int range, bool refresh = true) override;
    void SetScrollPos(int orientation, int position, bool refresh = true) override;

    /// Web links (isWebLink) go to the default browser and the page stays; other links, such as
    /// relative links and in-page anchors, load in the view.
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    /// A new tip (none for an empty text), also when one is set already, so that a separate scroll
    /// target gets each change (the toolkit only edits an existing tip in place).
    void SetToolTip(const wxString& tip);
    using wxHtmlWindow::SetToolTip;

protected:
    /// Hands the address to the default browser (busy cursor meanwhile).
    virtual void openInBrowser(const wxString& target);
    /// Also gives a separate scroll target window the same tip.
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void onPaintWithBars(wxPaintEvent& event);
    void syncBars();

    std::unique_ptr<ScrollBarPainter> painter_;
};

/// Creates the view as a child of parent; the toolkit's creation result.
bool createHtmlView(HtmlView* view, wxWindow* parent, const String& name);

} // namespace vork::gui::wx
