// An SVG picture: paths read by the SVG reader, drawn anti-aliased into a bitmap, fitted into a
// target rectangle and centred.
#pragma once

#include <memory>
#include <string_view>

class wxBitmap;
class wxColour;

namespace agg::svg {
class path_renderer;
}

namespace vork::gui::wx {

class SvgPicture
{
public:
    SvgPicture();
    ~SvgPicture();
    static std::unique_ptr<SvgPicture> create();

    /// Reads a document (UTF-8 bytes as they are); the frame becomes the viewBox found. Reader errors
    /// (agg::svg::exception) reach the caller; the picture keeps what was read before.
    void parseXml(std::string_view text);
    void reset();
    void setFrame(double x, double y, double width, double height);
    /// Adds one path from SVG path data filled with the colour; throws agg::svg::exception.
    void addFilledPath(const char* data, const wxColour& colour);
    /// The frame when its width and height are non-zero, else the bounding box of the paths.
    void frame(double& x, double& y, double& width, double& height) const;
    /// Fits the frame into (x, y, w, h) of the bitmap and draws with the opacity; nothing for an
    /// empty frame or a bitmap whose pixels cannot be reached. Throws nothing.
    void render(wxBitmap& bitmap, double x, double y, double w, double h, double opacity) const;

    agg::svg::path_renderer& paths();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vork::gui::wx
