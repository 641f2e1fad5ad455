// SVG picture over the reader and the software renderer, drawing through raw bitmap access.
#include "vork/widgets/svg_picture.h"

#include "vork/svg/agg_renderer.h"
#include "vork/svg/svg_reader.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/rawbmp.h>

namespace vork::gui::wx {

// Keeps a frame rectangle and a list of attributed paths behind one pointer and draws them into a
// bitmap. parseXml and addFilledPath append to the same path storage, while the frame comes from
// the document or from setFrame. render asks frame() for the source rectangle, turns it and the
// target into one matrix, and rasterises straight into the bitmap's memory.
struct SvgPicture::Impl
{
    double frame[4] { 0, 0, 0, 0 };
    agg::svg::path_tokenizer tokenizer;
    agg::svg::path_renderer paths;
};

SvgPicture::SvgPicture()
    : impl_(std::make_unique<Impl>())
{
}

SvgPicture::~SvgPicture() = default;

std::unique_ptr<SvgPicture> SvgPicture::create()
{
    return std::make_unique<SvgPicture>();
}

agg::svg::path_renderer& SvgPicture::paths()
{
    return impl_->paths;
}

void SvgPicture::parseXml(std::string_view text)
{
    agg::svg::parser reader(impl_->paths);
    struct TakeFrame
    {
        agg::svg::parser& reader;
        double* frame;
        // Runs on a normal return and when parse throws, so the frame read before an error is kept
        // like the paths. It is declared after the reader and so destroyed before it.
        ~TakeFrame()
        {
            for (int i = 0; i < 4; ++i)
                frame[i] = reader.frame()[i];
        }
    } take { reader, impl_->frame };
    reader.parse(text);
}

void SvgPicture::reset()
{
    // Drops paths, frame and tokenizer together; a reference taken from paths() earlier is no
    // longer valid.
    impl_ = std::make_unique<Impl>();
}

void SvgPicture::setFrame(double x, double y, double width, double height)
{
    impl_->frame[0] = x;
    impl_->frame[1] = y;
    impl_->frame[2] = width;
    impl_->frame[3] = height;
}

void SvgPicture::addFilledPath(const char* data, const wxColour& colour)
{
    auto& r = impl_->paths;
    // Confines the fill to this path; the matching pop_attr brings the previous attributes back.
    r.push_attr();
    r.fill(agg::rgba8(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha()));
    try {
        r.begin_path();
        agg::svg::parser::parse_path(r, impl_->tokenizer, data);
        r.end_path();
    } catch (...) {
        impl_->tokenizer.set_path_str(nullptr);
        // Two pops against one on the normal way out: begin_path pushes attributes of its own,
        // which end_path would have popped.
        r.pop_attr();
        r.pop_attr();
        throw;
    }
    impl_->tokenizer.set_path_str(nullptr);
    r.pop_attr();
}

void SvgPicture::frame(double& x, double& y, double& width, double& height) const
{
    const double* f = impl_->frame;
    // Both must be non-zero: a 100 x 0 frame falls through to the bounding box.
    if (f[2] != 0 && f[3] != 0) {
        x = f[0];
        y = f[1];
        width = f[2];
        height = f[3];
        return;
    }
    double x1, y1, x2, y2;
    impl_->paths.bounding_rect(x1, y1, x2, y2);
    x = x1;
    y = y1;
    width = x2 - x1;
    height = y2 - y1;
}

namespace {
template <class Data> PixelLayout layoutOf()
{
    // RED is the byte offset of red in a pixel: offset 2 with four bytes gives Bgra.
    constexpr bool rgbOrder = Data::Iterator::PixelFormat::RED == 0;
    if constexpr (Data::Iterator::PixelFormat::SizePixel == 4)
        return rgbOrder ? PixelLayout::Rgba : PixelLayout::Bgra;
    else
        return rgbOrder ? PixelLayout::Rgb : PixelLayout::Bgr;
}

template <class Data>
void drawInto(
    wxBitmap& bitmap, const agg::svg::path_renderer& paths, const agg::trans_affine& m, double opacity)
{
    Data data(bitmap);
    if (!data)
        return;
    typename Data::Iterator first(data);
    AggBitmapRenderer r;
    if (r.attach(first.m_ptr, data.GetWidth(), data.GetHeight(), data.GetRowStride(), layoutOf<Data>()))
        r.drawSvg(paths, m, opacity);
}
} // namespace

void SvgPicture::render(wxBitmap& bitmap, double x, double y, double w, double h, double opacity) const
{
    double fx, fy, fw, fh;
    frame(fx, fy, fw, fh);
    if (fw == 0 || fh == 0 || !bitmap.IsOk())
        return;
    agg::trans_affine m = fitMatrix(fx, fy, fw, fh, x, y, w, h);
    // The accessor's pixel format has to match how the bitmap stores its pixels, with or without
    // alpha.
    if (bitmap.HasAlpha())
        drawInto<wxAlphaPixelData>(bitmap, impl_->paths, m, opacity);
    else
        drawInto<wxNativePixelData>(bitmap, impl_->paths, m, opacity);
}

} // namespace vork::gui::wx
