// Drop shadows and the shadow window that follows its frame.
#include "vork/gui/shadow.h"

#include "vork/gui/splash.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>

#pragma GCC diagnostic push
// the blur's buffer class trips a false use-after-free report in the library's own header
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include <agg_renderer_base.h>
#include <agg_blur.h>
#include <agg_pixfmt_gray.h>
#include <agg_rendering_buffer.h>

#include <algorithm>
#include <vector>

namespace vork::gui::wx {

DropShadow::DropShadow(int radius, double opacity)
    : radius_(radius)
    , opacity_(opacity)
{
}

void DropShadow::setRadius(int radius)
{
    radius_ = radius;
    reset();
}

void DropShadow::reset()
{
    template_ = wxBitmap();
}

wxImage DropShadow::makeTemplate(int r, double opacity)
{
    if (r <= 0)
        return wxImage();
    const int b = 4 * r;
    std::vector<unsigned char> alpha(std::size_t(b) * std::size_t(b), 0);
    const int a = std::clamp(int(opacity * 255), 0, 255);
    for (int y = r; y < 3 * r; ++y)
        std::fill_n(alpha.begin() + y * b + r, 2 * r, static_cast<unsigned char>(a));
    agg::rendering_buffer buffer(alpha.data(), unsigned(b), unsigned(b), b);
    agg::pixfmt_gray8 format(buffer);
    agg::stack_blur_gray8(format, unsigned(std::min(r, 254)), unsigned(std::min(r, 254)));
    wxImage image(b, b);
    image.Clear(0); // black
    image.SetAlpha();
    std::copy(alpha.begin(), alpha.end(), image.GetAlpha());
    return image;
}
#pragma GCC diagnostic pop

void DropShadow::draw(wxDC& dc, const wxRect& rect, bool inside)
{
    const int r = radius_;
    if (!template_.IsOk()) {
        const wxImage image = makeTemplate(r, opacity_);
        if (!image.IsOk())
            return;
        template_ = wxBitmap(image, 32);
    }
    const int b = 4 * r;
    const int dx[4] = { rect.x - r, rect.x + r - 1, rect.x + rect.width - r, rect.x + rect.width + r - 1 };
    const int dy[4] = { rect.y - r, rect.y + r - 1, rect.y + rect.height - r, rect.y + rect.height + r - 1 };
    const int t[4] = { 0, 2 * r - 1, b - 2 * r + 1, b };
    wxMemoryDC source(template_);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int w = dx[col + 1] - dx[col];
            const int h = dy[row + 1] - dy[row];
            const int sw = t[col + 1] - t[col];
            const int sh = t[row + 1] - t[row];
            if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || (!inside && row == 1 && col == 1))
                continue;
            dc.StretchBlit(dx[col], dy[row], w, h, &source, t[col], t[row], sw, sh, wxCOPY, false);
        }
}

ShadowFrame::~ShadowFrame()
{
    delete decorator_;
}

bool ShadowFrame::create(wxWindow* parent, const wxString& title, const wxString& name)
{
    if (!Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
            wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, name))
        return false;
    decorator_ = new ShadowDecoratorFrame(this, DropShadow(int(dpiScale(this, 16)), 1.0));
    return true;
}

namespace {

App::ListenerEntry listenerOf(ShadowDecoratorFrame* frame)
{
    return { static_cast<void*>(frame), &ShadowDecoratorFrame::onAppEvent };
}

} // namespace

ShadowDecoratorFrame::ShadowDecoratorFrame(wxWindow* owner, const DropShadow& shadow)
    : owner_(owner)
    , painter_(shadow)
{
    // per-pixel alpha needs a compositing display and must be asked for before the window exists
    perPixelAlpha_ = displayComposites();
    if (perPixelAlpha_)
        SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    else
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(owner, wxID_ANY, "shadow", wxDefaultPosition, wxDefaultSize,
        wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "frame");
    Bind(wxEVT_PAINT, &ShadowDecoratorFrame::onPaint, this);
    Enable(false); // never takes input; clicks on the owner's area do not reach it anyway
    syncGeometry();
    if (theApp) {
        theApp->addListener(listenerOf(this));
        listening_ = true;
    }
}

ShadowDecoratorFrame::~ShadowDecoratorFrame()
{
    if (listening_ && theApp)
        theApp->removeListener(listenerOf(this));
}

int ShadowDecoratorFrame::onAppEvent(void* object, wxEvent&)
{
    auto* decorator = static_cast<ShadowDecoratorFrame*>(object);
    if (decorator->following_)
        return -1; // showing or moving the shadow sends events of its own
    decorator->following_ = true;
    decorator->syncVisibility();
    decorator->syncGeometry();
    decorator->following_ = false;
    return -1;
}

void ShadowDecoratorFrame::syncVisibility()
{
    const bool ownerShown = owner_->IsShownOnScreen();
    if (ownerShown == IsShown())
        return;
    if (ownerShown)
        ShowWithoutActivating();
    else
        Hide();
}

void ShadowDecoratorFrame::syncGeometry()
{
    const wxRect owner(owner_->GetScreenPosition(), owner_->GetSize());
    if (owner == followedRect_)
        return;
    followedRect_ = owner;
    const int r = painter_.radius();
    const wxRect outer(owner.x - r, owner.y - r, owner.width + 2 * r, owner.height + 2 * r);
    SetSize(outer, wxSIZE_AUTO);
    if (bitmap_.IsOk() && bitmap_.GetSize() != outer.GetSize())
        bitmap_ = wxBitmap();
    innerRect_ = wxRect(r, r, owner.width, owner.height);
    wxRegion shape(0, 0, outer.width, outer.height);
    shape.Subtract(innerRect_);
    SetShape(shape);
    renderShadow();
}

void ShadowDecoratorFrame::renderShadow()
{
    const wxSize size = GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    wxImage clear(size);
    clear.Clear(0);
    clear.SetAlpha();
    std::fill_n(clear.GetAlpha(), std::size_t(size.x) * std::size_t(size.y), 0);
    bitmap_ = wxBitmap(clear, 32);
    {
        wxMemoryDC dc(bitmap_);
        painter_.draw(dc, innerRect_);
    }
    ++renders_;
    applyLayeredBitmap(0.5);
}

void ShadowDecoratorFrame::applyLayeredBitmap(double alpha)
{
    if (!bitmap_.IsOk())
        return;
    wxImage image = bitmap_.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const int constant = int(alpha * 255);
    unsigned char* a = image.GetAlpha();
    const std::size_t n = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    if (perPixelAlpha_) {
        for (std::size_t i = 0; i < n; ++i)
            a[i] = static_cast<unsigned char>(a[i] * constant / 255);
        shown_ = wxBitmap(image, 32);
    } else {
        // no compositor: the shadow is laid over the window colour and shown opaque
        const wxColour under = SmartColour(5).colour();
        unsigned char* rgb = image.GetData();
        for (std::size_t i = 0; i < n; ++i) {
            const int k = a[i] * constant / 255;
            for (int c = 0; c < 3; ++c) {
                const int base = c == 0 ? under.Red() : c == 1 ? under.Green() : under.Blue();
                rgb[3 * i + c] = static_cast<unsigned char>(base - base * k / 255);
            }
        }
        image.ClearAlpha();
        shown_ = wxBitmap(image, 24);
    }
    Refresh(false);
}

void ShadowDecoratorFrame::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (shown_.IsOk())
        dc.DrawBitmap(shown_, 0, 0, perPixelAlpha_);
}

} // namespace vork::gui::wx
