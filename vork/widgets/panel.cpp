// Panel, label, buffered painting and themed borders.
#include "vork/widgets/panel.h"

#include "vork/thread/app.h"

#include <wx/dcscreen.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace vork::gui::wx {

// Paints panels and labels, directly or through kept off-screen bitmaps, and keeps them in step
// with colour, focus, text and size changes. A Panel observes its two smart colours, and its paint
// event reaches paintTo() only with a paint handler or a themed border. A Label wraps its full
// text while it is being sized; if the wrapped text needs more height, it queues
// EVT_UPDATE_LAYOUT, and the handler lays out the surrounding windows once the sizing is over.
wxDEFINE_EVENT(EVT_UPDATE_LAYOUT, wxCommandEvent);

int themeMode()
{
    return theApp ? theApp->theme() : 0;
}

long themedBorder(long style)
{
    if (themeMode() == 0)
        return style;
    // Only an exact match under the mask counts: a style with a further masked bit beside
    // wxBORDER_THEME comes back unchanged.
    if ((style & 0x1F200000) == wxBORDER_THEME)
        return (style & ~long(wxBORDER_THEME)) | wxBORDER_SIMPLE;
    return style;
}

long themedDefaultBorder(long style)
{
    if (themeMode() == 0)
        return style;
    // This mask lacks 0x10000000, the wxBORDER_THEME bit, so a style without border bits and one
    // with only that bit both pass.
    if ((style & 0x0F200000) == 0)
        return (style & ~long(0x1F200000)) | wxBORDER_SIMPLE;
    return style;
}

// ---- buffered painting

BufferedPaintDC::BufferedPaintDC(wxBitmap& buffer, wxWindow* window)
{
    int bw = buffer.IsOk() ? buffer.GetWidth() : 0;
    int bh = buffer.IsOk() ? buffer.GetHeight() : 0;
    wxSize client = window->GetClientSize();
    // Each side grows on its own: a kept 300x100 bitmap and a 200x150 client give a new 300x150
    // bitmap.
    int w = std::max(bw, client.x), h = std::max(bh, client.y);
    if (!buffer.IsOk() || bw != w || bh != h)
        buffer = wxBitmap(std::max(w, 1), std::max(h, 1), 32);
    SelectObject(buffer);
    // The paint DC lives until the destructor, so the object has to be created and destroyed
    // within one paint event.
    paint_ = std::make_unique<wxPaintDC>(window);
}

BufferedPaintDC::~BufferedPaintDC()
{
    // The copy comes first because it reads the selected bitmap; deselecting it at the end frees
    // the buffer for the next memory DC.
    wxSize size = paint_->GetSize();
    paint_->Blit(0, 0, size.x, size.y, this, 0, 0, wxCOPY, false);
    paint_.reset();
    SelectObject(wxNullBitmap);
}

bool BitmapBuffer::ensureSize(int w, int h, int depth)
{
    // After 200x50, a request for 100x80 makes the storage 200x80, reports 100x80 and returns
    // true. New storage implies a changed size, so a caller that redraws on true does not show a
    // fresh, undrawn bitmap.
    bool changed = w != width_ || h != height_;
    if (w > maxWidth_ || h > maxHeight_) {
        maxWidth_ = std::max(maxWidth_, w);
        maxHeight_ = std::max(maxHeight_, h);
        if (maxWidth_ <= 0 || maxHeight_ <= 0)
            bitmap_ = wxBitmap();
        else
            bitmap_ = wxBitmap(maxWidth_, maxHeight_, depth);
    }
    width_ = w;
    height_ = h;
    return changed;
}

void BitmapBuffer::reset()
{
    maxWidth_ = maxHeight_ = width_ = height_ = 0;
    bitmap_ = wxBitmap();
}

// ---- panel

Panel::Panel(wxWindow* parent, long style, const String& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, themedBorder(style), name)
    , background_(15)
    , foreground_(18)
{
    applyColours();
    background_.addObserver(this);
    foreground_.addObserver(this);
    if (theApp)
        theApp->focusChangedSignal().connect(this, &Panel::onFocusChanged);
    Bind(wxEVT_ERASE_BACKGROUND, &Panel::onEraseBackground, this);
    Bind(wxEVT_PAINT, &Panel::onPaint, this);
}

Panel::~Panel()
{
    background_.removeObserver(this);
    foreground_.removeObserver(this);
}

void Panel::applyColours()
{
    // the panel's own colours, not a colour set from outside through a derived class
    wxPanel::SetBackgroundColour(background_.colour());
    wxPanel::SetForegroundColour(foreground_.colour());
}

wxColour Panel::getPaintBackgroundColour() const
{
    return background_.colour();
}

void Panel::setBackgroundSmartColour(const SmartColour& colour)
{
    if (&colour != &background_)
        background_ = colour;
    // The call is virtual, unlike the one in applyColours(), so a derived class that overrides the
    // setter takes part.
    SetBackgroundColour(background_.colour());
    Refresh(true);
}

void Panel::setForegroundSmartColour(const SmartColour& colour)
{
    if (&colour != &foreground_)
        foreground_ = colour;
    SetForegroundColour(foreground_.colour());
    Refresh(true);
}

void Panel::setPaintHandler(PaintHandler handler)
{
    paintHandler_ = std::move(handler);
    Refresh(true);
}

void Panel::colourChanged(IColourSource*)
{
    applyColours();
}

bool Panel::AcceptsFocus() const
{
    if (focusPolicy_ == -1)
        return wxPanel::AcceptsFocus();
    return focusPolicy_ == 0;
}

bool Panel::AcceptsFocusRecursively() const
{
    // A set policy speaks for the children as well: a refusing panel is skipped even if a child
    // could take the focus.
    if (focusPolicy_ == -1)
        return wxPanel::AcceptsFocusRecursively();
    return AcceptsFocus();
}

bool Panel::HasFocus() const
{
    if (!focusWithin_)
        return wxPanel::HasFocus();
    // With focusWithin_ on, a focused descendant counts too, found by climbing from the focused
    // window to this panel.
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == this)
            return true;
    return false;
}

void Panel::onFocusChanged(wxWindow*, wxWindow*)
{
    if (!themedBorder_)
        return;
    bool focused = HasFocus();
    // Focus moves that leave the shown state alone, such as from one child to another with
    // focusWithin_ on, cause no redraw.
    if (focused == borderFocused_)
        return;
    borderFocused_ = focused;
    ++borderRedraws_;
    Refresh(true); // the border is drawn in the client area on this platform
}

void Panel::onEraseBackground(wxEraseEvent& event)
{
    // Returning without Skip() counts as handled, so nothing is erased and the paint handler has
    // to cover the whole area.
    if (GetBackgroundStyle() == wxBG_STYLE_PAINT)
        return;
    if (wxDC* dc = event.GetDC()) {
        dc->SetBackground(wxBrush(getPaintBackgroundColour()));
        dc->Clear();
    }
}

void Panel::onPaint(wxPaintEvent& event)
{
    if (!paintHandler_ && !themedBorder_) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    paintTo(dc);
}

void Panel::paintTo(wxDC& dc)
{
    // This only sets the brush; the area is not filled until the paint handler calls Clear(). The
    // border comes last so that it lies above the handler's drawing.
    dc.SetBackground(wxBrush(getPaintBackgroundColour()));
    if (paintHandler_)
        paintHandler_(dc);
    if (themedBorder_) {
        wxSize size = GetClientSize();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(SmartColour(borderFocused_ ? 13 : 16).colour()));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

// ---- label

Label::Label(wxWindow* parent, const String& text, long style)
    : wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, "staticText")
    , fullText_(text)
{
    Bind(EVT_UPDATE_LAYOUT, &Label::onUpdateLayout, this);
    Bind(wxEVT_PAINT, &Label::onPaint, this);
}

Label::~Label() = default;

void Label::SetLabel(const wxString& text)
{
    if (buffer_ && text != GetLabel()) {
        textChanged_ = true;
        Refresh();
    }
    // Wrap() calls SetLabel() with line breaks inserted; wrapping_ keeps that text from replacing
    // the unwrapped original.
    if (!wrapping_)
        fullText_ = text;
    wxStaticText::SetLabel(text);
}

bool Label::Enable(bool enable)
{
    bool changed = wxStaticText::Enable(enable);
    if (changed)
        Refresh(true);
    return changed;
}

void Label::enableBuffering()
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    buffer_ = std::make_unique<BitmapBuffer>();
}

void Label::drawText(wxDC& dc, int w, int h)
{
    dc.SetFont(GetFont());
    long style = GetWindowStyle();
    int align
        = int(style & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALIGN_CENTER_VERTICAL));
    dc.DrawLabel(GetLabelText(), wxNullBitmap, wxRect(0, 0, w, h), align);
    if (divider_) {
        String text = GetLabelText();
        // The line starts one character width after the text: a text 50 wide with characters of 7
        // gives x = 57.
        int x = text.empty() ? 0 : dc.GetTextExtent(text).x + dc.GetCharWidth();
        dc.SetPen(wxPen(SmartColour(16).colour()));
        dc.DrawLine(x, h / 2, w, h / 2);
    }
}

void Label::paintTo(wxDC& dc, int w, int h)
{
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : SmartColour(17).colour());
    drawText(dc, w, h);
}

void Label::onPaint(wxPaintEvent& event)
{
    wxSize client = GetClientSize();
    int w = client.x, h = client.y;
    if (buffer_) {
        bool grown = buffer_->ensureSize(w, h, 32);
        wxPaintDC dc(this);
        // The paint DC already exists, so the event counts as painted even when a zero-sized label
        // has no bitmap.
        if (!buffer_->bitmap().IsOk())
            return;
        wxMemoryDC mem(buffer_->bitmap());
        // grown is true for a smaller size as well, since the text is aligned within the current
        // width and height. Otherwise the old drawing is just copied again.
        if (grown || textChanged_) {
            textChanged_ = false;
            ++bufferRedraws_;
            wxColour back = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
            mem.SetBackground(wxBrush(back));
            mem.Clear();
            mem.SetTextForeground(GetForegroundColour());
            drawText(mem, w, h);
        }
        dc.Blit(0, 0, w, h, &mem, 0, 0);
        return;
    }
    if (!divider_ && themeMode() == 0) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    paintTo(dc, w, h);
}

void Label::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Sizing can come back here through the calls below; wrapping_ stops that recursion.
    if (autoWrap_ && !wrapping_ && width > 0) {
        wrapping_ = true;
        try {
            // Wrapping restarts from the full text, so a wider label loses the breaks made for a
            // narrower one.
            wxStaticText::SetLabel(fullText_);
            Wrap(width);
            wxClientDC dc(this);
            dc.SetFont(GetFont());
            int measured = dc.GetMultiLineTextExtent(GetLabel()).y;
            SetMinSize(wxSize(-1, measured));
            // Two lines measuring 32 in a height of 20 need a new layout. It is queued, not run
            // here, because this call may itself be part of a layout; QueueEvent() takes ownership
            // of the event.
            if (height < measured) {
                InvalidateBestSize();
                wxCommandEvent* ev = new wxCommandEvent(EVT_UPDATE_LAYOUT);
                QueueEvent(ev);
            }
        } catch (...) {
            // A flag left set would stop later wrapping and keep SetLabel() from recording new
            // texts.
            wrapping_ = false;
            throw;
        }
        wrapping_ = false;
    }
    wxStaticText::DoSetSize(x, y, width, height, sizeFlags);
    Refresh(true);
}

void Label::onUpdateLayout(wxCommandEvent& event)
{
    event.Skip();
    if (!autoWrap_)
        return;
    wxWindow* current = this;
    // Climbs while the parent has a sizer of its own, so the outermost window of the chain is laid
    // out and its siblings make room.
    while (current->GetContainingSizer() && current->GetParent() && current->GetParent()->GetSizer())
        current = current->GetParent();
    current->Layout();
    current->Refresh();
    current->Update();
}

LabelDivider::LabelDivider(wxWindow* parent, const String& text)
    : Label(parent, text, 0)
{
    divider_ = true;
}

void setTextAlignment(wxWindow* window, long alignment)
{
    window->Freeze();
    window->SetWindowStyle((window->GetWindowStyle() & ~long(0x100 | 0x200 | 0x800)) | alignment);
    window->Thaw();
}

} // namespace vork::gui::wx
