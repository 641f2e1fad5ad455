// The task dialog's command button: measuring, the framed face and push-button behaviour.
#include "vork/gui/task_button.h"

#include "vork/axis/gui/layout_metrics.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/panel.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>

namespace vork::gui::wx {

namespace {

using PixelFormat = agg::pixfmt_rgb24;
using BaseRenderer = agg::renderer_base<PixelFormat>;

agg::rgba8 rgb(unsigned value)
{
    return agg::rgba8((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, 255);
}

struct FrameColours
{
    agg::rgba8 border, fillTop, fillBottom, innerTop, innerBottom;
};

// 256 steps from one colour to another, as the gradient span wants them.
class ColourRamp
{
public:
    ColourRamp(const agg::rgba8& from, const agg::rgba8& to)
    {
        for (unsigned i = 0; i < 256; ++i)
            steps_[i] = from.gradient(to, i / 255.0);
    }
    static unsigned size() { return 256; }
    const agg::rgba8& operator[](unsigned i) const { return steps_[i]; }

private:
    std::array<agg::rgba8, 256> steps_;
};

// Fills the path with a vertical gradient from top at y0 to bottom at y1.
template <class Path>
void renderGradient(
    BaseRenderer& base, Path& path, const agg::rgba8& top, const agg::rgba8& bottom, double y0, double y1)
{
    using Interpolator = agg::span_interpolator_linear<>;
    using Generator = agg::span_gradient<agg::rgba8, Interpolator, agg::gradient_y, ColourRamp>;
    agg::trans_affine identity;
    Interpolator interpolator(identity);
    agg::gradient_y shape;
    ColourRamp ramp(top, bottom);
    Generator generator(interpolator, shape, ramp, y0, y1);
    agg::span_allocator<agg::rgba8> allocator;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    rasterizer.add_path(path);
    agg::render_scanlines_aa(rasterizer, scanline, base, allocator, generator);
}

// The light themes' anti-aliased frame: filled body, inner line and rounded border.
void drawLightFrame(wxImage& image, const FrameColours& c)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    agg::rendering_buffer rows(image.GetData(), w, h, w * 3);
    PixelFormat pixels(rows);
    BaseRenderer base(pixels);

    agg::path_storage body;
    body.move_to(2, 2);
    body.line_to(w - 2, 2);
    body.line_to(w - 2, h - 2);
    body.line_to(2, h - 2);
    body.close_polygon();
    renderGradient(base, body, c.fillTop, c.fillBottom, 0, h - 2);

    agg::rounded_rect inner(1.5, 1.5, w - 1.5, h - 1.5, 1);
    inner.normalize_radius();
    agg::conv_stroke<agg::rounded_rect> innerLine(inner);
    innerLine.width(1.0);
    renderGradient(base, innerLine, c.innerTop, c.innerBottom, 0, h - 1.5);

    agg::rounded_rect outer(0.5, 0.5, w - 0.5, h - 0.5, 2);
    outer.normalize_radius();
    agg::conv_stroke<agg::rounded_rect> border(outer);
    border.width(1.0);
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    rasterizer.add_path(border);
    agg::render_scanlines_aa_solid(rasterizer, scanline, base, c.border);
}

wxImage filledImage(int w, int h, const wxColour& colour)
{
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

} // namespace

wxColour taskHeadingColour()
{
    return themeMode() == 1 ? wxColour(122, 192, 255) : wxColour(0, 51, 153);
}

TaskButton::TaskButton(wxWindow* parent, wxWindowID id, const Content& content)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "button")
    , content_(content)
{
    loadStyle();
    measure();
    canvas_.attach(this, [this](BitmapBuffer& buffer) { paintFace(buffer); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        canvas_.invalidateAll();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        canvas_.invalidateAll();
    });
    for (wxEventType type :
        { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
            wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
            wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK, wxEVT_MOTION,
            wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL, wxEVT_MAGNIFY })
        Bind(wxEventTypeTag<wxMouseEvent>(type), &TaskButton::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { pressed_ = false; });
    Bind(wxEVT_KEY_DOWN, &TaskButton::onKey, this);
    Bind(wxEVT_BUTTON, &TaskButton::onClicked, this, GetId());
}

TaskButton::~TaskButton()
{
    if (HasCapture())
        ReleaseMouse();
}

void TaskButton::loadStyle()
{
    titleColour_ = taskHeadingColour();
    descriptionColour_ = wxColour(0, 51, 153);
    noteColour_ = *wxBLACK;
    if (themeMode() == 1) {
        descriptionColour_ = SmartColour(wxSYS_COLOUR_WINDOWTEXT).colour();
        noteColour_ = descriptionColour_;
    }
    // the platform has no theme text styles: a 12-point sans-serif title, 9-point texts below it
    titleFont_ = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    if (!titleFont_.IsOk() && GetParent())
        titleFont_ = GetParent()->GetFont();
    if (!titleFont_.IsOk())
        titleFont_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    titleFont_.SetPointSize(12);
    descriptionFont_ = titleFont_;
    descriptionFont_.SetPointSize(9);
    noteFont_ = descriptionFont_;
}

void TaskButton::measure()
{
    int width = 10;
    int height = 10;
    const wxBitmap icon = content_.icon.bitmapForWindow(this);
    if (icon.IsOk())
        width += icon.GetWidth() + 5;
    wxScreenDC dc;
    dc.SetFont(titleFont_);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(content_.title, &tw, &th);
    height += th;
    int inner = tw + 42;
    if (!content_.description.empty()) {
        height += 5;
        dc.SetFont(descriptionFont_);
        wxCoord dw = 0, dh = 0, lineHeight = 0;
        dc.GetMultiLineTextExtent(content_.description, &dw, &dh, &lineHeight);
        lineHeight_ = lineHeight;
        height += dh;
        lines_.clear();
        String line;
        for (std::size_t i = 0; i < content_.description.length(); ++i) {
            if (content_.description[i] == L'\n') {
                lines_.push_back(line);
                line.clear();
            } else {
                line += String(1, wchar_t(content_.description[i]));
            }
        }
        lines_.push_back(line);
        inner = std::max(inner, dw + 24);
    }
    if (!content_.note.empty()) {
        // the note is drawn under the texts: it needs its own line, or it is cut in half
        const wxFont current = dc.GetFont();
        dc.SetFont(noteFont_);
        wxCoord nw = 0, nh = 0;
        dc.GetMultiLineTextExtent(content_.note, &nw, &nh);
        height += nh;
        inner = std::max(inner, nw + 24);
        dc.SetFont(current);
    }
    width += inner;
    height += dc.GetCharHeight() / 2;
    SetMinSize(wxSize(width, height));
    SetSize(wxSize(width, height));
}

void TaskButton::paintFace(BitmapBuffer& buffer)
{
    const int w = buffer.width();
    const int h = buffer.height();
    if (w <= 0 || h <= 0)
        return;
    const bool focused = FindFocus() == this;
    const bool dark = themeMode() != 0;
    const wxColour background = dark ? SmartColour(wxSYS_COLOUR_APPWORKSPACE).colour() : *wxWHITE;
    wxImage face = filledImage(w, h, background);
    if (!dark && (hover_ || focused)) {
        FrameColours c;
        if (hover_ && focused)
            c = { rgb(0x7DA2CE), rgb(0xDDECFD), rgb(0xC2DCFD), rgb(0xEBF4FD), rgb(0xDBEAFD) };
        else if (hover_)
            c = { rgb(0xB9D7FC), rgb(0xFDFEFF), rgb(0xF3F8FF), rgb(0xFDFEFF), rgb(0xF3F8FF) };
        else
            c = { rgb(0xDADADA), rgb(0xF9F9F9), rgb(0xF1F1F1), rgb(0xFBFBFC), rgb(0xF1F1F1) };
        drawLightFrame(face, c);
    }

    wxMemoryDC dc(buffer.bitmap());
    dc.DrawBitmap(wxBitmap(face), 0, 0);
    if (dark && (hover_ || focused)) {
        const int border = hover_ && !focused ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_HIGHLIGHT;
        const int fill = hover_ ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE;
        dc.SetPen(wxPen(SmartColour(border).colour(), 1));
        dc.SetBrush(wxBrush(SmartColour(fill).colour()));
        dc.DrawRectangle(0, 0, w, h);
    }

    const int s = defaultSpacing();
    dc.SetFont(titleFont_);
    dc.SetTextForeground(titleColour_);
    const int titleHeight = dc.GetTextExtent(content_.title).y;
    int x = s;
    int y = s;
    const wxBitmap icon = content_.icon.bitmapForWindow(this);
    if (icon.IsOk()) {
        dc.DrawBitmap(icon, s, s + titleHeight / 2 - icon.GetHeight() / 2, true);
        x = s + icon.GetWidth() + s;
    }
    dc.DrawText(content_.title, x, y);
    y += s + titleHeight;
    if (!content_.description.empty()) {
        dc.SetFont(descriptionFont_);
        dc.SetTextForeground(descriptionColour_);
        for (const String& line : lines_) {
            dc.DrawText(line, x, y);
            y += lineHeight_;
        }
        y += s;
    }
    if (!content_.note.empty()) {
        dc.SetFont(noteFont_);
        dc.SetTextForeground(noteColour_);
        dc.DrawText(content_.note, x, y);
    }
    dc.SelectObject(wxNullBitmap);
}

bool TaskButton::SendClick()
{
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    return ProcessWindowEvent(event);
}

void TaskButton::onClicked(wxCommandEvent& event)
{
    if (clicked->liveSlotCount() > 0)
        clicked.emit();
    else
        event.Skip();
}

void TaskButton::onMouse(wxMouseEvent& event)
{
    event.Skip();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW) {
        hover_ = type == wxEVT_ENTER_WINDOW;
        canvas_.invalidateAll();
    } else if (type == wxEVT_LEFT_DOWN) {
        pressed_ = true;
        if (acceptsFocus)
            SetFocus();
        if (!HasCapture())
            CaptureMouse();
    } else if (type == wxEVT_LEFT_UP && pressed_) {
        pressed_ = false;
        if (HasCapture())
            ReleaseMouse();
        if (GetClientRect().Contains(event.GetPosition()))
            SendClick();
    }
}

void TaskButton::onKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_NONE
        && (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        SendClick();
        return;
    }
    event.Skip();
}

} // namespace vork::gui::wx
