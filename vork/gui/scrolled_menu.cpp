// The scrolled menu and its panel.
#include "vork/gui/scrolled_menu.h"

#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/dcclient.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <agg_conv_stroke.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cstdlib>

namespace vork::gui::wx {

namespace {

/// The buffer every menu panel paints through.
wxBitmap& sharedBuffer()
{
    // One bitmap can serve them because paint events are handled one at a time on the GUI thread.
    static wxBitmap buffer;
    return buffer;
}

// An f of 0 gives from and 1 gives to; fractions are cut off. From 200 towards 100 at 0.25 gives
// 175. The result is opaque whatever the alpha of the inputs.
wxColour towards(const wxColour& from, const wxColour& to, double f)
{
    auto c = [f](int a, int b) { return static_cast<unsigned char>(int(a + (b - a) * f)); };
    return wxColour(c(from.Red(), to.Red()), c(from.Green(), to.Green()), c(from.Blue(), to.Blue()), 255);
}

// The fill runs from a at the top to b at the bottom, the inner outline from c to a, and the outer
// outline is plain border.
struct HighlightColours
{
    agg::rgba8 a;
    agg::rgba8 b;
    agg::rgba8 c;
    agg::rgba8 border;
};

HighlightColours highlightColours()
{
    // Three equal colours turn the gradients into a flat fill in this theme. The alpha below 255
    // lets the row background show through.
    if (themeMode() == 1)
        return { { 51, 51, 52, 210 }, { 51, 51, 52, 210 }, { 51, 51, 52, 210 }, { 51, 51, 52, 230 } };
    return { { 229, 239, 249, 210 }, { 199, 222, 249, 210 }, { 234, 241, 249, 210 }, { 118, 163, 219, 230 } };
}

/// 256 steps from one colour to another.
struct GradientSteps
{
    // size() and operator[] are the interface that agg::span_gradient expects of its colour table.
    // Dividing by 255 makes step 0 exactly from and step 255 exactly to.
    agg::rgba8 from;
    agg::rgba8 to;
    static unsigned size() { return 256; }
    agg::rgba8 operator[](unsigned i) const { return from.gradient(to, i / 255.0); }
};

template <class PixelFormat>
void renderHighlight(unsigned char* pixels, int w, int h, int stride, const HighlightColours& colours)
{
    agg::rendering_buffer buffer(pixels, unsigned(w), unsigned(h), stride);
    PixelFormat format(buffer);
    agg::renderer_base<PixelFormat> base(format);
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    agg::trans_affine identity;
    agg::span_interpolator_linear<> interpolator(identity);
    agg::gradient_y gradient;
    agg::span_allocator<agg::rgba8> allocator;
    using Span = agg::span_gradient<agg::rgba8, agg::span_interpolator_linear<>, agg::gradient_y, GradientSteps>;

    auto paint = [&](auto& path, const agg::rgba8& from, const agg::rgba8& to) {
        GradientSteps steps { from, to };
        // The gradient runs down the bitmap from 0 to h - 2; the lower bound of 1 keeps its length
        // positive for very small heights.
        Span span(interpolator, gradient, steps, 0, std::max(1, h - 2));
        rasterizer.reset();
        rasterizer.add_path(path);
        agg::render_scanlines_aa(rasterizer, scanline, base, allocator, span);
    };

    // The three shapes lie side by side without overlap: the outer stroke covers pixel 0 to 1 from
    // the edge, the inner stroke 1 to 2, and the fill begins at 2. The half-pixel insets put the
    // edges of the one-pixel strokes on whole pixels.
    agg::rounded_rect fill(2, 2, w - 2, h - 2, 0);
    // Shrinks corner radii that do not fit the rectangle.
    fill.normalize_radius();
    paint(fill, colours.a, colours.b);

    agg::rounded_rect inner(1.5, 1.5, w - 1.5, h - 1.5, 1);
    inner.normalize_radius();
    agg::conv_stroke<agg::rounded_rect> innerStroke(inner);
    innerStroke.width(1);
    paint(innerStroke, colours.c, colours.a);

    agg::rounded_rect outer(0.5, 0.5, w - 0.5, h - 0.5, 2);
    outer.normalize_radius();
    agg::conv_stroke<agg::rounded_rect> outerStroke(outer);
    outerStroke.width(1);
    // One colour needs no gradient span, so this outline goes past the paint helper. The reset
    // drops the previous shape.
    rasterizer.reset();
    rasterizer.add_path(outerStroke);
    agg::render_scanlines_aa_solid(rasterizer, scanline, base, colours.border);
}

} // namespace

ScrolledMenuPanel::ScrolledMenuPanel(TransientFrame* owner)
    : ScrolledWindow(owner, wxVSCROLL | wxWANTS_CHARS, "panel")
    , owner_(owner)
{
    itemHeight_ = int(dpiScale(this, 24));
    // Tells the toolkit not to erase the background first; paintTo clears the whole area itself,
    // which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The vertical scroll unit is one row, so Scroll takes row numbers and the view starts on a
    // row boundary. ensureVisible depends on this.
    SetScrollRate(1, itemHeight_);
    SetBackgroundColour(SmartColour(wxSYS_COLOUR_BTNFACE).colour());
    SetForegroundColour(SmartColour(wxSYS_COLOUR_BTNTEXT).colour());
    Bind(wxEVT_PAINT, &ScrolledMenuPanel::onPaint, this);
    Bind(wxEVT_SIZE, &ScrolledMenuPanel::onSize, this);
}

ScrolledMenuPanel::~ScrolledMenuPanel() = default;

// A row with an empty action is shown and can be highlighted, but activating it does nothing and
// leaves the menu open.
void ScrolledMenuPanel::addItem(const String& text, const wxBitmap& bitmap, std::function<void()> action)
{
    items_.push_back(Row { text, bitmap, std::move(action) });
    updateVirtualSize();
}

void ScrolledMenuPanel::clear()
{
    items_.clear();
    // Row indexes must not outlive the rows; -1 stands for no row in all four.
    current_ = -1;
    hovered_ = -1;
    highlighted_ = -1;
    pressed_ = -1;
    Scroll(0, 0);
    updateVirtualSize();
    Refresh();
}

void ScrolledMenuPanel::updateVirtualSize()
{
    // Room for the scroll bar is taken off whether or not it shows, so its appearance does not
    // make the content too wide. Before the first layout this can be negative, hence the bound of
    // 0 below.
    const int width = GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    SetVirtualSize(std::max(width, 0), int(items_.size()) * itemHeight_);
}

void ScrolledMenuPanel::onSize(wxSizeEvent& event)
{
    event.Skip();
    updateVirtualSize();
}

// The unscrolled position of the client area's top edge is the number of pixels scrolled away
// above it.
int ScrolledMenuPanel::viewStartPixels() const
{
    int x = 0;
    int y = 0;
    CalcUnscrolledPosition(0, 0, &x, &y);
    return y;
}

int ScrolledMenuPanel::hitTest(const wxPoint& point) const
{
    // With rows of 24 and a view starting at 48, a point at y = 10 gives 58 / 24 = row 2. The x
    // position plays no part.
    const int row = (point.y + viewStartPixels()) / itemHeight_;
    // Negative positions need their own test because integer division rounds towards zero: -5 / 24
    // would be row 0.
    return point.y + viewStartPixels() < 0 || row >= int(items_.size()) ? -1 : row;
}

int ScrolledMenuPanel::hoverAt(const wxPoint& point)
{
    const int row = hitTest(point);
    setHovered(row);
    return row;
}

void ScrolledMenuPanel::setHovered(int row)
{
    const bool changed = row != hovered_;
    hovered_ = row;
    // Leaving the rows keeps current_, so the arrow keys go on from the last row pointed at.
    if (row >= 0)
        current_ = row;
    // A mouse move inside the same row changes nothing here, so a highlight that the keyboard has
    // moved elsewhere is not pulled back.
    if (changed && row != highlighted_) {
        highlighted_ = row;
        Refresh(true);
    }
}

void ScrolledMenuPanel::onMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION) {
        // Moving onto another row cancels the press, so a release there does not activate the row
        // where the button went down.
        if (hoverAt(event.GetPosition()) != pressed_)
            pressed_ = -1;
    } else if (type == wxEVT_LEAVE_WINDOW) {
        setHovered(-1);
    } else if (type == wxEVT_LEFT_DOWN) {
        pressed_ = hoverAt(event.GetPosition());
    } else if (type == wxEVT_LEFT_UP) {
        if (pressed_ >= 0)
            activate(pressed_);
    } else {
        // The skip mark tells filterMouseEvent that the event was not used here.
        event.Skip();
    }
}

void ScrolledMenuPanel::onKeyDown(wxKeyEvent& event)
{
    // Counts whole rows: a client height of 100 with rows of 24 gives 4. The minimum of 1 keeps
    // the page keys moving in a very low window.
    const int perPage = std::max(GetClientSize().y / itemHeight_, 1);
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (highlighted_ >= 0)
            activate(highlighted_);
        break;
    case WXK_END:
        select(int(items_.size()) - 1);
        break;
    case WXK_HOME:
        // The row is already valid, or -1 for an empty menu, so it is not clamped.
        select(items_.empty() ? -1 : 0, false);
        break;
    case WXK_UP:
        // With current_ at -1 this asks for row -2, which is clamped to 0: Up and Down both start
        // at the first row.
        select(current_ - 1);
        break;
    case WXK_DOWN:
        select(current_ + 1);
        break;
    case WXK_PAGEUP:
        select(current_ - perPage);
        break;
    case WXK_PAGEDOWN:
        select(current_ + perPage);
        break;
    default:
        event.Skip();
    }
}

void ScrolledMenuPanel::select(int row, bool clamp)
{
    // std::clamp needs an upper bound not below the lower one, hence the inner max. An empty menu
    // comes out as 0 here and is turned into -1 by the next test.
    if (clamp)
        row = std::clamp(row, 0, std::max(int(items_.size()) - 1, 0));
    if (clamp && items_.empty())
        row = -1;
    current_ = row;
    if (row != highlighted_) {
        highlighted_ = row;
        Refresh(true);
    }
    if (row >= 0)
        ensureVisible(row);
}

void ScrolledMenuPanel::ensureVisible(int row)
{
    const int client = GetClientSize().y;
    const int top = row * itemHeight_;
    // In a window lower than one row, only the part that can fit is asked for.
    const int height = std::min(itemHeight_, client);
    const int view = viewStartPixels();
    if (!(top < view || top + height - 1 > view + client))
        return;
    const int alignTop = top - view;
    // Holds one row height more than exact bottom alignment needs, because the division in Scroll
    // rounds down. Rows of 24, client 100, view 0, row 5: 120 + 48 - 100 - 1 = 67, and 67 / 24
    // scrolls to row 2, showing row 5 at 72 to 95. Without the extra height 43 / 24 would scroll
    // to row 1 and cut it off.
    const int alignBottom = top + 2 * height - client - view - 1;
    // The shorter move wins, so a row above the view is brought to the top and one below it to the
    // bottom. The -1 passed to Scroll leaves the horizontal position alone.
    const int move = std::abs(alignBottom) < std::abs(alignTop) ? alignBottom : alignTop;
    Scroll(-1, (view + move) / itemHeight_);
}

void ScrolledMenuPanel::activate(int row)
{
    if (row < 0 || row >= int(items_.size()))
        return;
    // A copy, because the action may clear or refill the menu and so destroy the stored function
    // while it runs.
    const std::function<void()> action = items_[std::size_t(row)].action;
    if (!action)
        return;
    // The action may destroy the menu and this panel with it. After the call only this local guard
    // is used, never a member.
    GuardedPtr<TransientFrame> owner(owner_);
    action();
    if (owner)
        owner->dismiss();
}

void ScrolledMenuPanel::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(sharedBuffer(), this);
    paintTo(dc);
}

void ScrolledMenuPanel::drawHighlight(const wxColour& background, const wxColour& line, const wxColour& light, int gutter)
{
    const int w = GetClientSize().x - 4;
    const int h = itemHeight_ - 3;
    // The bitmap grows in either direction but never shrinks, so it may be larger than w by h;
    // paintTo copies just that part from its top left.
    if (!selectionBitmap_.IsOk() || selectionBitmap_.GetWidth() < w || selectionBitmap_.GetHeight() < h)
        selectionBitmap_ = wxBitmap(std::max(w, selectionBitmap_.IsOk() ? selectionBitmap_.GetWidth() : 1),
            std::max(h, selectionBitmap_.IsOk() ? selectionBitmap_.GetHeight() : 1), 24);
    if (w <= 0 || h <= 0)
        return;
    wxNativePixelData data(selectionBitmap_);
    if (!data)
        return;
    // Rows are stepped by the bitmap's own stride, which can include padding or run backwards in
    // memory.
    const int stride = data.GetRowStride();
    wxNativePixelData::Iterator origin(data);
    auto* pixels = reinterpret_cast<unsigned char*>(origin.m_ptr);
    // The byte order is fixed by the platform's bitmap format at compile time; the pixel loop and
    // the renderer below must both follow it.
    constexpr bool rgb = wxNativePixelFormat::RED == 0;
    // The highlight is translucent while the later copy to the panel is not, so the background and
    // gutter lines are laid down here first.
    for (int y = 0; y < h; ++y) {
        unsigned char* row = pixels + y * stride;
        for (int x = 0; x < w; ++x) {
            // The bitmap lands 2 pixels from the panel's left edge, so these columns continue the
            // gutter lines: with a gutter of 30, column 28 falls on x = 30 and column 29 on x =
            // 31.
            const wxColour& c = x == gutter - 2 ? line : x == gutter - 1 ? light : background;
            unsigned char* p = row + x * 3;
            p[0] = rgb ? c.Red() : c.Blue();
            p[1] = c.Green();
            p[2] = rgb ? c.Blue() : c.Red();
        }
    }
    if constexpr (rgb)
        renderHighlight<agg::pixfmt_rgb24>(pixels, w, h, stride, highlightColours());
    else
        renderHighlight<agg::pixfmt_bgr24>(pixels, w, h, stride, highlightColours());
}

void ScrolledMenuPanel::paintTo(wxDC& dc)
{
    const wxColour background = SmartColour(wxSYS_COLOUR_MENU).colour();
    const wxColour line = towards(background, SmartColour(wxSYS_COLOUR_BTNSHADOW).colour(), 0.25);
    const wxColour light = SmartColour(wxSYS_COLOUR_BTNHIGHLIGHT).colour();
    const int view = viewStartPixels();
    const int virtualHeight = int(items_.size()) * itemHeight_;

    dc.SetBackground(wxBrush(background));
    dc.SetFont(GetFont());
    dc.Clear();
    // the row texts take the panel's text colour, so they stay readable in the dark theme
    dc.SetTextForeground(GetForegroundColour());

    const int gutter = int(dpiScale(this, 30));
    dc.SetPen(wxPen(line, 1, wxPENSTYLE_SOLID));
    // The line starts at the scrolled-away top and ends with the last row, so it does not run on
    // into empty space below a short menu.
    dc.DrawLine(gutter, -view, gutter, virtualHeight - view);
    dc.SetPen(wxPen(light, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(gutter + 1, -view, gutter + 1, virtualHeight - view);

    const int w = GetClientSize().x - 4;
    const int h = itemHeight_ - 3;
    // Built once before the rows are drawn; the loop copies it under the highlighted one.
    if (highlighted_ >= 0)
        drawHighlight(background, line, light, gutter);

    const int textOffset = (itemHeight_ - dc.GetTextExtent("A").y) / 2;
    // Only rows that touch the view are drawn: a view at 48, a client height of 100 and rows of 24
    // give rows 2 to 6. In an empty menu last is -1 and the loop does not run.
    const int first = std::max(view / itemHeight_, 0);
    const int last = std::min(int(items_.size()) - 1, (view + GetClientSize().y) / itemHeight_);
    for (int i = first; i <= last; ++i) {
        const Row& row = items_[std::size_t(i)];
        const int y = i * itemHeight_ - view;
        // Copied before the row's picture and text, which it would otherwise cover.
        if (i == highlighted_ && w > 0 && h > 0 && selectionBitmap_.IsOk()) {
            wxMemoryDC source(selectionBitmap_);
            dc.Blit(2, y + 1, w, h, &source, 0, 0);
        }
        // Centred in the gutter: a picture 16 wide in a gutter of 30 starts at (30 - 16) / 2 + 1 =
        // 8.
        if (row.bitmap.IsOk())
            dc.DrawBitmap(row.bitmap, (gutter - row.bitmap.GetWidth()) / 2 + 1,
                y + (itemHeight_ - row.bitmap.GetHeight()) / 2, false);
        dc.DrawText(row.text, gutter + 8, y + textOffset);
    }
}

ScrolledMenu::ScrolledMenu(wxWindow* parent)
    : TransientFrame(parent)
    , panel_(new ScrolledMenuPanel(this))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The one-pixel margin lets the frame's dark background show around the panel, which forms the
    // menu's border.
    sizer->Add(panel_, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    SetBackgroundColour(SmartColour(wxSYS_COLOUR_3DDKSHADOW).colour());
}

// Gives -1 for an event left to others and 1 for one used up here.
int ScrolledMenu::filterMouseEvent(wxMouseEvent& event)
{
    if (event.GetEventObject() != panel_)
        return -1;
    // Clears any earlier skip mark, so that GetSkipped afterwards reports what onMouse decided.
    event.Skip(false);
    panel_->onMouse(event);
    return event.GetSkipped() ? -1 : 1;
}

int ScrolledMenu::filterKeyDown(wxKeyEvent& event)
{
    // Tab closes the menu and is passed on, so it can still act in the window that has the focus.
    if (event.GetKeyCode() == WXK_TAB) {
        dismiss();
        return -1;
    }
    // The key is used up even when the panel skips it, so typing does not reach other windows
    // while the menu is open.
    panel_->onKeyDown(event);
    return 1;
}

// Key releases are held back too, so other windows do not see the release of a key whose press was
// used up.
int ScrolledMenu::filterKeyUp(wxKeyEvent&)
{
    return 1;
}

} // namespace vork::gui::wx
