// The splash picture and the splash frame.
#include "vork/gui/splash.h"

#include "vork/base/format.h"
#include "vork/process/version_info.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

SplashFrame::TimeSource timeSource = nullptr;

std::int64_t systemMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 1000;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

bool displayComposites()
{
    // asked of the toolkit's own library, so no window has to exist for the answer
    using DefaultScreen = void* (*)();
    using IsComposited = int (*)(void*);
    static const auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    static const auto composited = reinterpret_cast<IsComposited>(dlsym(RTLD_DEFAULT, "gdk_screen_is_composited"));
    void* s = screen ? screen() : nullptr;
    return s && composited && composited(s) != 0;
}

SplashBitmap::SplashBitmap(const wxBitmap& picture)
    : bitmap_(picture.GetSubBitmap(wxRect(0, 0, picture.GetWidth(), picture.GetHeight())))
    , dc_(std::make_unique<wxMemoryDC>(bitmap_))
{
    dc_->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc_->SetTextForeground(*wxWHITE);
}

SplashBitmap::~SplashBitmap() = default;

void SplashBitmap::setTextColour(const wxColour& colour)
{
    dc_->SetTextForeground(colour);
}

void SplashBitmap::drawCentredText(const wxRect& rect, const String& text)
{
    const wxSize size = dc_->GetTextExtent(text);
    const int x = rect.x + (rect.width - size.x) / 2;
    const int y = rect.y + (rect.height - size.y) / 2;
    dc_->DrawText(text, x, y);
    rects_.emplace_back(x, y, size.x, size.y);
}

void SplashBitmap::drawVersion(const wxRect& rect)
{
    const auto info = VersionInfo::forProgram();
    const auto v = info->fileVersion();
    drawCentredText(rect, splashVersionText(v[0], v[1], v[2], v[3]));
}

void SplashBitmap::addRect(const wxRect& rect)
{
    rects_.push_back(rect);
}

wxBitmap SplashBitmap::finish()
{
    dc_->SelectObject(wxNullBitmap);
    wxImage image = bitmap_.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const wxRect all(0, 0, image.GetWidth(), image.GetHeight());
    for (const wxRect& r : rects_) {
        const wxRect inside = r.Intersect(all);
        for (int y = inside.y; y < inside.GetBottom() + 1; ++y)
            for (int x = inside.x; x < inside.GetRight() + 1; ++x)
                image.SetAlpha(x, y, 255);
    }
    bitmap_ = wxBitmap(image, 32);
    return bitmap_;
}

String splashVersionText(unsigned major, unsigned minor, unsigned patch, unsigned build)
{
    return FormatArgs(translate("%1.%2.%3 build %4"))
        .argNumber(major)
        .argNumber(minor)
        .argNumber(patch)
        .argNumber(build)
        .str();
}

SplashFrame::SplashFrame(const wxBitmap& picture, const wxRect& displayArea)
    : picture_(picture)
{
    if (displayComposites())
        SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    else
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(nullptr, wxID_ANY, String(), wxDefaultPosition, picture.GetSize(),
        wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, "frame");
    start_ = now();
    Move(displayArea.x + (displayArea.width - picture.GetWidth()) / 2,
        displayArea.y + (displayArea.height - picture.GetHeight()) / 2);
    dc_ = std::make_unique<wxMemoryDC>(picture_);
    Bind(wxEVT_PAINT, &SplashFrame::onPaint, this);
    Show();
    setAlpha(0);
    timer_ = AnimTimer::shared();
    tickConnection_ = timer_->tick.connect(this, &SplashFrame::onClockTick);
    start_ = now();
}

// The members go in reverse order of declaration: the signal, the drawing context, the picture and
// the clock reference; then the guarded part and the frame.
SplashFrame::~SplashFrame() = default;

std::int64_t SplashFrame::now()
{
    return timeSource ? timeSource() : systemMicroseconds();
}

void SplashFrame::setTimeSource(TimeSource source)
{
    timeSource = source;
}

void SplashFrame::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (GetBackgroundStyle() != wxBG_STYLE_TRANSPARENT) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    dc.Blit(0, 0, picture_.GetWidth(), picture_.GetHeight(), dc_.get(), 0, 0, wxCOPY, true);
    painted_ = true;
}

void SplashFrame::present()
{
    // before the program's own loop runs, a loop of the moment takes the display server's map and
    // first expose of the window
    wxEventLoopGuarantor loop;
    const auto start = std::chrono::steady_clock::now();
    while (!painted_ && secondsSince(start) < 0.5) {
        if (wxTheApp)
            wxTheApp->SafeYieldFor(this, wxEVT_CATEGORY_UI);
        Refresh();
        Update();
        if (!painted_)
            wxMilliSleep(5);
    }
    fade(true);
}

void SplashFrame::setAlpha(double factor)
{
    alpha_ = std::clamp(factor, 0.0, 1.0);
    SetTransparent(static_cast<wxByte>(alpha_ * 255));
    Refresh();
    Update();
}

void SplashFrame::fade(bool in)
{
    const auto start = std::chrono::steady_clock::now();
    for (double elapsed = 0; elapsed < 0.2; elapsed = secondsSince(start)) {
        setAlpha(in ? elapsed / 0.2 : 1 - elapsed / 0.2);
        wxMilliSleep(10);
    }
    setAlpha(in ? 1 : 0);
}

void SplashFrame::onClockTick()
{
    if (minimumSeconds_ <= 0 || double(now() - start_) / 1e6 < minimumSeconds_)
        return;
    tickConnection_.disconnect();
    elapsed_ = true;
    if (closeRequested_)
        close();
}

bool SplashFrame::Destroy()
{
    closeRequested_ = true;
    if (!elapsed_)
        return false;
    close();
    return true;
}

void SplashFrame::close()
{
    if (closing_)
        return;
    closing_ = true;
    GuardedPtr<SplashFrame> self(this);
    fade(false);
    destroyed.emit();
    if (self)
        wxFrame::Destroy();
}

} // namespace vork::gui::wx
