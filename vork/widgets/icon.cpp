// Icon sources and the bitmap operations behind them.
#include "vork/widgets/icon.h"

#include "vork/process/resource_index.h"
#include "vork/svg/agg_renderer.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/svg_picture.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>

#include <cmath>
#include <stdexcept>

namespace vork::gui::wx {

IconSource::~IconSource() = default;

String IconSource::name() const
{
    return String();
}

wxBitmap IconSource::bitmapForWindow(IconSource& source, const wxWindow* window)
{
    if (!window && wxTheApp)
        window = wxTheApp->GetTopWindow();
    return source.bitmap(int(dpiScalePercent(window)));
}

wxBitmap CachedIconSource::bitmap(int scalePercent)
{
    if (scalePercent == scale_)
        return cache_;
    cache_ = make(scalePercent);
    scale_ = scalePercent;
    ++made_;
    return cache_;
}

Icon::Icon(std::shared_ptr<IconSource> source, const String& name)
    : source_(std::move(source))
    , name_(name)
{
}

wxBitmap Icon::bitmap(int scalePercent) const
{
    return source_ ? source_->bitmap(scalePercent) : wxBitmap();
}

wxBitmap Icon::bitmapForWindow(const wxWindow* window) const
{
    return source_ ? IconSource::bitmapForWindow(*source_, window) : wxBitmap();
}

bool Icon::load(const String& path)
{
    *this = Icon();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return false;
    wxBitmap bitmap(image);
    if (!bitmap.IsOk())
        return false;
    *this = Icon(std::make_shared<IconSourceScaled>(bitmap), path);
    return true;
}

Icon Icon::fixed(const wxBitmap& bitmap)
{
    return Icon(std::make_shared<IconSourceFixed>(bitmap));
}

// ---- bitmap operations

bool loadPngBitmap(const void* bytes, std::size_t size, wxBitmap& target)
{
    if (!bytes || size == 0)
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(bytes, size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG, -1))
        return false;
    if (!image.HasAlpha())
        image.InitAlpha();
    target = wxBitmap(image, 32);
    return target.IsOk();
}

wxBitmap rescaleBitmap(const wxBitmap& bitmap, int fromScale, int toScale)
{
    if (!bitmap.IsOk() || fromScale <= 0)
        return wxBitmap();
    wxImage image = bitmap.ConvertToImage();
    int w = image.GetWidth() * toScale / fromScale;
    int h = image.GetHeight() * toScale / fromScale;
    if (w <= 0 || h <= 0)
        return wxBitmap();
    image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

namespace {
template <class F> wxBitmap recolour(const wxBitmap& bitmap, F change)
{
    if (!bitmap.IsOk())
        return wxBitmap();
    if (bitmap.GetDepth() != 32 && !bitmap.GetMask())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    unsigned char* p = image.GetData();
    for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i, p += 3)
        change(p);
    wxBitmap out(image);
    if (bitmap.GetMask())
        out.SetMask(new wxMask(*bitmap.GetMask()));
    return out;
}
} // namespace

wxBitmap colourizeBitmap(const wxBitmap& bitmap, const wxColour& colour)
{
    return recolour(bitmap, [&](unsigned char* p) {
        p[0] = colour.Red();
        p[1] = colour.Green();
        p[2] = colour.Blue();
    });
}

wxBitmap invertBitmap(const wxBitmap& bitmap)
{
    return recolour(bitmap, [](unsigned char* p) {
        p[0] = 255 - p[0];
        p[1] = 255 - p[1];
        p[2] = 255 - p[2];
    });
}

wxBitmap scaleBitmapToHeight(const wxBitmap& bitmap, int height)
{
    if (!bitmap.IsOk() || bitmap.GetHeight() == 0)
        return wxBitmap();
    double f = double(height) / bitmap.GetHeight();
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(int(std::lround(f * bitmap.GetWidth())), int(std::lround(f * bitmap.GetHeight())),
        wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

std::string iconResourceName(const std::string& logicalName, int scalePercent)
{
    std::string name = logicalName;
    if (scalePercent != 0) {
        std::size_t dot = name.rfind('.');
        std::string scale = ".x" + std::to_string(scalePercent);
        if (dot == std::string::npos)
            name += scale;
        else
            name.insert(dot, scale);
    }
    std::string out = "IDR___";
    for (char c : name) {
        if (c == '_')
            out += "__";
        else if (c == '-')
            out += "_m";
        else if (c == '.')
            out += "_n";
        else
            out += c;
    }
    return out;
}

// ---- sources

IconSourcePng::IconSourcePng(const std::string& resourceName, const ResourceIndex* resources)
    : resourceName_(resourceName)
    , resources_(resources)
{
}

String IconSourcePng::name() const
{
    return String::fromUtf8(resourceName_.data(), resourceName_.size());
}

wxBitmap IconSourcePng::make(int scale)
{
    if (!resources_)
        throw std::runtime_error("Invalid resource collection");
    ResourceEntry key;
    key.type = "png";
    key.name = resourceName_;
    key.scale = scale;
    const ResourceEntry* found = resources_->find(key);
    if (!found)
        return wxBitmap();
    wxBitmap bitmap;
    if (!loadPngBitmap(found->data, std::size_t(found->size), bitmap))
        return wxBitmap();
    if (found->scale != scale)
        bitmap = rescaleBitmap(bitmap, found->scale, scale);
    return bitmap;
}

IconSourceSvg::IconSourceSvg(std::unique_ptr<SvgPicture> picture)
    : picture_(std::move(picture))
{
}

IconSourceSvg::~IconSourceSvg() = default;

wxBitmap IconSourceSvg::make(int scale)
{
    double f = scale / 100.0;
    double x, y, w, h;
    picture_->frame(x, y, w, h);
    int bw = int(std::ceil(w * f)), bh = int(std::ceil(h * f));
    if (bw <= 0 || bh <= 0)
        return wxBitmap();
    wxBitmap bitmap(bw, bh, 32);
    bitmap.UseAlpha();
    {
        wxAlphaPixelData data(bitmap);
        if (data) {
            wxAlphaPixelData::Iterator p(data);
            for (int row = 0; row < bh; ++row) {
                wxAlphaPixelData::Iterator rowStart = p;
                for (int col = 0; col < bw; ++col, ++p)
                    p.Red() = p.Green() = p.Blue() = p.Alpha() = 0;
                p = rowStart;
                p.OffsetY(data, 1);
            }
        }
    }
    picture_->render(bitmap, 0, 0, w * f, h * f, 1.0);
    return bitmap;
}

IconSourceScaled::IconSourceScaled(const wxBitmap& base)
    : base_(base)
{
}

Icon IconSourceScaled::create(const wxBitmap& base)
{
    if (!base.IsOk())
        return Icon();
    return Icon(std::make_shared<IconSourceScaled>(base));
}

wxBitmap IconSourceScaled::make(int scale)
{
    return scale == 100 ? base_ : rescaleBitmap(base_, 100, scale);
}

IconSourceColourized::IconSourceColourized(std::shared_ptr<IconSource> inner, const wxColour& colour)
    : inner_(std::move(inner))
    , colour_(colour)
{
}

wxBitmap IconSourceColourized::make(int scale)
{
    return colourizeBitmap(inner_->bitmap(scale), colour_);
}

IconSourceInverted::IconSourceInverted(std::shared_ptr<IconSource> inner)
    : inner_(std::move(inner))
{
}

wxBitmap IconSourceInverted::make(int scale)
{
    return invertBitmap(inner_->bitmap(scale));
}

IconSourceBackground::IconSourceBackground(
    const Icon& icon, const SmartColour& fill, const SmartColour& border)
    : inner_(icon.source())
    , fill_(fill)
    , border_(border)
{
}

wxBitmap IconSourceBackground::make(int scale)
{
    wxBitmap inner = inner_ ? inner_->bitmap(scale) : wxBitmap();
    int w = inner.IsOk() ? inner.GetWidth() : 0;
    int h = inner.IsOk() ? inner.GetHeight() : 0;
    if (w <= 0 || h <= 0)
        return wxBitmap();
    wxBitmap out(w, h, 32);
    out.UseAlpha();
    int e = int(scale / 100.0 * borderWidth_);
    if (e <= 0 && borderWidth_ > 0)
        e = 1;
    int inset = e > 0 ? e / 2 : 0;
    {
        wxAlphaPixelData data(out);
        if (data) {
            wxAlphaPixelData::Iterator first(data);
            AggBitmapRenderer r;
            PixelLayout layout = wxAlphaPixelFormat::RED == 0 ? PixelLayout::Rgba : PixelLayout::Bgra;
            r.attach(first.m_ptr, w, h, data.GetRowStride(), layout);
            r.clear(agg::rgba8(0, 0, 0, 0));
            const Rgba& f = fill_.value();
            r.fillRect(
                inset, inset, w - 2 * inset, h - 2 * inset, agg::rgba8(f.red, f.green, f.blue, f.alpha));
            if (e > 0) {
                const Rgba& b = border_.value();
                r.outlineRect(
                    inset, inset, w - inset - 1, h - inset - 1, agg::rgba8(b.red, b.green, b.blue, b.alpha));
            }
        }
    }
    {
        wxMemoryDC dc(out);
        dc.DrawBitmap(inner, 0, 0, false);
    }
    return out;
}

IconSourceFixed::IconSourceFixed(const wxBitmap& bitmap)
    : bitmap_(bitmap)
{
}

// ---- factories

Icon iconFromSvgPath(
    const char* data, double x, double y, double width, double height, const wxColour& colour)
{
    auto picture = SvgPicture::create();
    picture->setFrame(x, y, width, height);
    picture->addFilledPath(data, colour);
    return Icon(std::make_shared<IconSourceSvg>(std::move(picture)));
}

Icon iconFromSvgPath(const char* data, const wxColour& colour)
{
    return iconFromSvgPath(data, 0, 0, 16, 16, colour);
}

Icon iconFromSvgPath(const char* data)
{
    return iconFromSvgPath(data, SmartColour(18).colour());
}

Icon colourizedIcon(const Icon& icon, const wxColour& colour)
{
    return Icon(std::make_shared<IconSourceColourized>(icon.source(), colour));
}

wxBitmap colourizedIconBitmap(const Icon& icon, const wxColour& colour, int scalePercent)
{
    return colourizeBitmap(icon.bitmap(scalePercent), colour);
}

wxColour faceTextBlend(double fraction)
{
    Rgba face = SmartColour(15).value();
    Rgba text = SmartColour(18).value();
    auto mix = [fraction](int a, int b) { return static_cast<unsigned char>(int(a + (b - a) * fraction)); };
    return wxColour(mix(face.red, text.red), mix(face.green, text.green), mix(face.blue, text.blue), 255);
}

} // namespace vork::gui::wx
