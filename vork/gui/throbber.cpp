// The throbber.
#include "vork/gui/throbber.h"

#include "vork/svg/agg_renderer.h"
#include "vork/widgets/dpi.h"

#include <agg_arc.h>
#include <agg_conv_stroke.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace vork::gui::wx {

ThrobberGeometry throbberGeometry(int width, int height)
{
    const double d = std::min(width, height);
    const double s = std::max(0.1 * d, 1.5);
    return { s, (d - s) / 2 };
}

wxColour throbberColour(const wxColour& background)
{
    const int lum = int(0.299 * background.Red() + 0.587 * background.Green() + 0.114 * background.Blue());
    const int contrast = 255 - lum >= 128 ? 255 : 0;
    auto mid = [contrast](int b) { return (unsigned char)((b - contrast) * 0.5 + contrast); };
    return wxColour(mid(background.Red()), mid(background.Green()), mid(background.Blue()),
        (unsigned char)((background.Alpha() - 255) * 0.5 + 255));
}

void throbberAngles(std::uint32_t t, double spinPeriod, double turnPeriod, double& a1, double& a2)
{
    using std::numbers::pi;
    auto frac = [](double v) { return v - std::floor(v); };
    const double f1 = frac(t / spinPeriod);
    const double f2 = frac(t / turnPeriod);
    const double f3 = frac(f1 + 0.7);
    a1 = 2 * pi * f2 + pi * (1 - std::cos(pi * f1));
    a2 = 2 * pi * f2 + pi * (1 - std::cos(pi * f3));
}

Throbber::Throbber(wxWindow* parent)
    : Panel(parent, 0)
    , renderer_(std::make_unique<AggBitmapRenderer>())
{
    canvas_.attach(this, {}, [this](BitmapBuffer& buffer) { draw(buffer); });
    setSize(int(dpiScale(this, 16)));
    Bind(wxEVT_IDLE, &Throbber::onIdle, this);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

Throbber::~Throbber()
{
    canvas_.attach(nullptr, {}, {});
    renderer_.reset();
    if (timer_)
        timer_->tick.disconnect(this);
    timer_ = {};
}

void Throbber::setSize(int s)
{
    const wxSize size(s, s);
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
}

void Throbber::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    if (running) {
        if (!timer_) {
            timer_ = AnimTimer::addFastClient();
            timer_->tick.connect(this, &Throbber::onTick);
        }
    } else if (timer_) {
        timer_->tick.disconnect(this);
        timer_ = {};
    }
    repaint();
}

bool Throbber::SetForegroundColour(const wxColour& colour)
{
    customColour_ = true;
    return Panel::SetForegroundColour(colour);
}

std::uint32_t Throbber::now() const
{
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Throbber::onTick()
{
    if (!running_)
        return;
    const std::uint32_t t = now();
    if (idleSeen_ || std::uint32_t(t - lastFrame_) >= 250) {
        lastFrame_ = t;
        repaint();
    }
}

void Throbber::onIdle(wxIdleEvent& event)
{
    idleSeen_ = true;
    event.Skip();
}

void Throbber::repaint()
{
    ++repaints_;
    canvas_.invalidate();
    Refresh(true);
    if (wxWindow* parent = GetParent())
        parent->Update();
}

void Throbber::paintInto(wxBitmap& bitmap)
{
    BitmapBuffer buffer;
    buffer.ensureSize(bitmap.GetWidth(), bitmap.GetHeight(), 24);
    draw(buffer);
    wxMemoryDC to(bitmap);
    wxMemoryDC from(buffer.bitmap());
    to.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &from, 0, 0);
}

void Throbber::draw(BitmapBuffer& buffer)
{
    const int w = buffer.width();
    const int h = buffer.height();
    wxNativePixelData data(buffer.bitmap());
    if (!data || w <= 0 || h <= 0)
        return;
    wxNativePixelData::Iterator first(data);
    constexpr bool rgbOrder = wxNativePixelFormat::RED == 0;
    static_assert(wxNativePixelFormat::SizePixel == 3, "the canvas buffers are 24-bit");
    AggBitmapRenderer& r = *renderer_;
    if (!r.attach(first.m_ptr, w, h, data.GetRowStride(), rgbOrder ? PixelLayout::Rgb : PixelLayout::Bgr))
        return;
    const wxColour back = getPaintBackgroundColour();
    r.clear(agg::rgba8(back.Red(), back.Green(), back.Blue(), 255));
    if (running_) {
        const wxColour c = customColour_ ? GetForegroundColour() : throbberColour(back);
        const ThrobberGeometry g = throbberGeometry(w, h);
        double a1, a2;
        throbberAngles(now(), spinPeriod_, turnPeriod_, a1, a2);
        agg::arc arc(w / 2, h / 2, g.radius, g.radius, a1, a2, false);
        agg::conv_stroke<agg::arc> stroke(arc);
        stroke.width(g.stroke);
        r.setColour(agg::rgba8(c.Red(), c.Green(), c.Blue(), c.Alpha()));
        r.drawPath(stroke);
    }
    r.attach(nullptr, 0, 0, 0, PixelLayout::Rgb);
}

} // namespace vork::gui::wx
