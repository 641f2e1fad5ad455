// The owner-drawn buttons of the notices.
#include "dialogs/disclaim/internal/dialogs.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

namespace disclaim {

namespace {

// Every button shares this one set. The colours stay invalid until the first button's constructor
// fills them, so labelColour tests IsOk before it uses the face colour.
ButtonColours gColours;

/// Top and left edges in one colour, bottom and right in the other, as a 3-D rectangle is drawn.
void draw3dRect(wxDC& dc, const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight)
{
    // Repeated deflating can leave nothing of a very small button; an empty rectangle draws
    // nothing.
    if (r.width <= 0 || r.height <= 0)
        return;
    // Filled strips, not lines: whether a line's last point is drawn depends on the toolkit.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(topLeft));
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
    // the bottomRight colour. For a 10 by 5 rectangle at 0,0 the top strip covers x 0 to 8, and
    // the right strip covers x 9 over all five rows.
    dc.DrawRectangle(r.x, r.y, r.width - 1, 1);
    dc.DrawRectangle(r.x, r.y, 1, r.height - 1);
    dc.SetBrush(wxBrush(bottomRight));
    dc.DrawRectangle(r.x + r.width - 1, r.y, 1, r.height);
    dc.DrawRectangle(r.x, r.y + r.height - 1, r.width, 1);
}

} // namespace

const ButtonColours& buttonColours()
{
    return gColours;
}

void readButtonColours()
{
    gColours.face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    gColours.shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    gColours.highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    gColours.darkShadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    gColours.frame = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
}

OwnerDrawButton::OwnerDrawButton()
{
    readButtonColours();
}

bool OwnerDrawButton::CreateButton(
    wxWindow* parent, wxWindowID id, const wxString& text, const wxRect& rect, bool isDefault)
{
    mDefault = isDefault ? 1 : 0;
    // No native border, as DrawFrame paints the edges. wxWANTS_CHARS brings Tab to OnKeyDown
    // instead of leaving it to the dialog's own navigation.
    if (!wxControl::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxWANTS_CHARS))
        return false;
    SetLabel(text);
    // wxAutoBufferedPaintDC in OnPaint requires this style. The toolkit then erases nothing, so
    // DrawFrame has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &OwnerDrawButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &OwnerDrawButton::OnMouseDown, this);
    // The second press of a quick double click arrives as this event, not as wxEVT_LEFT_DOWN;
    // without the binding that press would be lost.
    Bind(wxEVT_LEFT_DCLICK, &OwnerDrawButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &OwnerDrawButton::OnMouseUp, this);
    Bind(wxEVT_MOTION, &OwnerDrawButton::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &OwnerDrawButton::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &OwnerDrawButton::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &OwnerDrawButton::OnFocus, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &OwnerDrawButton::OnSysColourChanged, this);
    return true;
}

wxSize OwnerDrawButton::DoGetBestSize() const
{
    // The best size is the size the button already has, so it is not measured from the label.
    return GetSize();
}

// Both states return a content rectangle of the same size, the pressed one a pixel further right
// and down, so the text seems to move in. An item of 100 by 30 at 0,0 gives 91 by 21 at 4,4 when
// released and at 5,5 when pressed.
wxRect OwnerDrawButton::DrawFrame(wxDC& dc, const wxRect& item, bool selected)
{
    const ButtonColours& c = buttonColours();
    dc.SetBrush(wxBrush(c.face));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(item);
    wxRect r = item;
    if (selected) {
        draw3dRect(dc, r, c.frame, c.frame);
        r.Deflate(1);
        draw3dRect(dc, r, c.shadow, c.shadow);
        r.Deflate(1);
        draw3dRect(dc, r, c.face, c.face);
        r.Deflate(2);
        r.x += 1; // pushed in
        r.y += 1;
        r.width -= 1;
        r.height -= 1;
    } else {
        draw3dRect(dc, r, c.highlight, c.frame);
        r.Deflate(1);
        draw3dRect(dc, r, c.face, c.shadow);
        r.Deflate(3);
        r.width -= 1;
        r.height -= 1;
    }
    return r;
}

// Relies on DrawText drawing in the foreground colour set here; an override that sets its own
// would lose the embossing. The highlight copy goes first so that the shadow copy lies on top of
// it.
void OwnerDrawButton::DrawDisabled(wxDC& dc, const wxRect& content)
{
    // The text again, raised in the highlight colour under the shadow colour.
    const ButtonColours& c = buttonColours();
    wxRect raised = content;
    raised.Offset(1, 1);
    dc.SetTextForeground(c.highlight);
    DrawText(dc, raised);
    dc.SetTextForeground(c.shadow);
    DrawText(dc, content);
}

// Repaints the edges over those of DrawFrame, with a full outer ring in the frame colour. The
// three rings take the outer three pixels and the content starts at the fifth, so the text drawn
// before stays intact.
void OwnerDrawButton::DrawFocusFrame(wxDC& dc, const wxRect& item, bool selected)
{
    const ButtonColours& c = buttonColours();
    wxRect r = item;
    if (selected) {
        draw3dRect(dc, r, c.frame, c.frame);
        r.Deflate(1);
        draw3dRect(dc, r, c.shadow, c.shadow);
        r.Deflate(1);
        draw3dRect(dc, r, c.face, c.face);
    } else {
        draw3dRect(dc, r, c.frame, c.frame);
        r.Deflate(1);
        draw3dRect(dc, r, c.highlight, c.darkShadow);
        r.Deflate(1);
        draw3dRect(dc, r, c.face, c.shadow);
    }
    // The focus rectangle sits four pixels in for both states (1 + 1 + 2), so it does not shift
    // with the text.
    r.Deflate(2);
    dc.SetTextBackground(c.face);
    DrawFocusRect(dc, r);
}

void OwnerDrawButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect item(GetClientSize());
    // A held button looks released while the pointer is outside it, and pressed again when the
    // pointer returns.
    const bool selected = mPressed && mInside;
    PrepareTextDrawing(dc);
    const wxRect content = DrawFrame(dc, item, selected);
    if (IsEnabled())
        DrawText(dc, content);
    else
        DrawDisabled(dc, content);
    FinishTextDrawing(dc);
    if (HasFocus())
        DrawFocusFrame(dc, item, selected);
}

void OwnerDrawButton::OnMouseDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    SetFocus();
    mPressed = true;
    mInside = true;
    // With the mouse captured, motion and release still arrive when the pointer has left the
    // button; OnMotion and OnMouseUp depend on that.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void OwnerDrawButton::OnMouseUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    // Counts as a click only if the press began on this button and the release falls inside it, so
    // dragging off cancels. Capture and pressed state are cleared before Click, because its
    // handlers may close the dialog or open another.
    const bool click = mPressed && wxRect(GetClientSize()).Contains(event.GetPosition());
    mPressed = false;
    Refresh();
    if (click)
        Click();
}

void OwnerDrawButton::OnMotion(wxMouseEvent& event)
{
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (inside != mInside) {
        mInside = inside;
        // Moving in or out changes the look only while the button is held.
        if (mPressed)
            Refresh();
    }
}

void OwnerDrawButton::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE) {
        Click();
        return;
    }
    // Since the button receives Tab itself, it must pass the focus on, backwards with Shift;
    // otherwise the keyboard could not leave it.
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

void OwnerDrawButton::OnFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void OwnerDrawButton::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    readButtonColours();
    Refresh();
    event.Skip();
}

// The common end of a mouse click and the space bar. The hook runs first, then the button event,
// which propagates to the parent window, so a dialog can handle it by id.
void OwnerDrawButton::Click()
{
    OnClickedHook();
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

NoticeButton::NoticeButton(int pixelHeight)
{
    // Width 0 leaves the character width to the toolkit. If this font cannot be made, a bold
    // sans-serif one of the same height replaces it.
    mFont = wxFont(wxFontInfo(wxSize(0, pixelHeight)).FaceName("Arial").Bold().Encoding(wxFONTENCODING_CP1252));
    if (!mFont.IsOk())
        mFont = wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS).Bold());
}

namespace {

/// Black on the light face the labels were made for; on a dark theme's face the theme's button
/// text colour, as black would not read there.
wxColour labelColour()
{
    const wxColour& face = buttonColours().face;
    // A face of 240,240,240 has a luminance of about 0.94 and gets black; 45,45,45 has about 0.18
    // and gets the theme's colour.
    if (face.IsOk() && face.GetLuminance() < 0.5)
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    return *wxBLACK;
}

} // namespace

void NoticeButton::PrepareTextDrawing(wxDC& target)
{
    target.SetTextForeground(labelColour());
    if (mFont.IsOk())
        target.SetFont(mFont);
}

void NoticeButton::FinishTextDrawing(wxDC& target)
{
    target.SetTextForeground(labelColour());
    target.SetFont(wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
}

void NoticeButton::DrawFocusRect(wxDC& dc, const wxRect& rect)
{
    wxRendererNative::Get().DrawFocusRect(this, dc, rect);
}

// Measures with the font that PrepareTextDrawing has selected, so that must run first. A label
// without a line feed is drawn on one line and not wrapped.
void NoticeButton::DrawText(wxDC& dc, const wxRect& content)
{
    dc.SetTextBackground(buttonColours().face);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = GetLabel();
    if (text.Find('\n') == wxNOT_FOUND) {
        dc.DrawLabel(text, content, wxALIGN_CENTRE);
        return;
    }
    // Word-wrapped lines, centred as a block.
    wxArrayString lines;
    // Empty tokens are kept, so a blank line in the label survives: "A\n\nB" gives three
    // paragraphs.
    for (const wxString& paragraph : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL)) {
        wxString line;
        for (const wxString& word : wxStringTokenize(paragraph, " ")) {
            const wxString candidate = line.empty() ? word : line + " " + word;
            // Greedy wrapping: a word joins the line if the result still fits, an exact fit
            // included. A word wider than the content gets a line of its own, since an empty line
            // is never pushed here.
            if (!line.empty() && dc.GetTextExtent(candidate).x > content.width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    // The '\0' turns off wxJoin's escaping, which would otherwise put a backslash before
    // separators found in the text.
    dc.DrawLabel(wxJoin(lines, '\n', '\0'), content, wxALIGN_CENTRE);
}

} // namespace disclaim
