// Icons: a cheap reference to a shared icon source that draws a bitmap at any display scale (an
// integer percentage of the 96-dpi size). Sources cache their last bitmap; wrapping sources
// recolour, invert or back another source. Also the bitmap operations the sources use.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/colour.h"

#include <wx/bitmap.h>
#include <wx/colour.h>

#include <cstddef>
#include <memory>
#include <string>

class wxWindow;

namespace vork {
class ResourceIndex;
}

namespace vork::gui::wx {

class SvgPicture;

class IconSource
{
public:
    virtual ~IconSource() = 0;
    virtual wxBitmap bitmap(int scalePercent) = 0;
    virtual String name() const;
    /// The bitmap at the window's scale (the application's top window for null).
    static wxBitmap bitmapForWindow(IconSource& source, const wxWindow* window);
};

/// A source with one cached bitmap: a repeated scale answers from the cache.
class CachedIconSource : public IconSource
{
public:
    wxBitmap bitmap(int scalePercent) final;
    /// How many bitmaps were made (for tests of the cache).
    int madeCount() const { return made_; }

protected:
    virtual wxBitmap make(int scalePercent) = 0;

private:
    wxBitmap cache_;
    int scale_ = 0;
    int made_ = 0;
};

class Icon
{
public:
    Icon() = default;
    Icon(std::shared_ptr<IconSource> source, const String& name = String());
    bool isNull() const { return !source_; }
    const std::shared_ptr<IconSource>& source() const { return source_; }
    const String& name() const { return name_; }
    /// The source's own name; empty for the null icon.
    String sourceName() const { return source_ ? source_->name() : String(); }
    /// The null bitmap for the null icon.
    wxBitmap bitmap(int scalePercent) const;
    wxBitmap bitmapForWindow(const wxWindow* window) const;
    /// Reads an image file of any type; on success the name is the path. False leaves a null icon.
    bool load(const String& path);
    /// An icon that draws the bitmap unchanged at every scale.
    static Icon fixed(const wxBitmap& bitmap);

private:
    std::shared_ptr<IconSource> source_;
    String name_;
};

/// A PNG resource at the best stored scale, rescaled when needed.
class IconSourcePng : public CachedIconSource
{
public:
    IconSourcePng(const std::string& resourceName, const ResourceIndex* resources);
    String name() const override;

protected:
    /// Throws std::runtime_error "Invalid resource collection" without a resource index.
    wxBitmap make(int scalePercent) override;

private:
    std::string resourceName_;
    const ResourceIndex* resources_;
};

class IconSourceSvg : public CachedIconSource
{
public:
    explicit IconSourceSvg(std::unique_ptr<SvgPicture> picture);
    ~IconSourceSvg() override;

protected:
    wxBitmap make(int scalePercent) override;

private:
    std::unique_ptr<SvgPicture> picture_;
};

/// A bitmap that is the 100 % image.
class IconSourceScaled : public CachedIconSource
{
public:
    explicit IconSourceScaled(const wxBitmap& base);
    /// Null icon for an invalid bitmap.
    static Icon create(const wxBitmap& base);

protected:
    wxBitmap make(int scalePercent) override;

private:
    wxBitmap base_;
};

class IconSourceColourized : public CachedIconSource
{
public:
    IconSourceColourized(std::shared_ptr<IconSource> inner, const wxColour& colour);

protected:
    wxBitmap make(int scalePercent) override;

private:
    std::shared_ptr<IconSource> inner_;
    wxColour colour_;
};

class IconSourceInverted : public CachedIconSource
{
public:
    explicit IconSourceInverted(std::shared_ptr<IconSource> inner);

protected:
    wxBitmap make(int scalePercent) override;

private:
    std::shared_ptr<IconSource> inner_;
};

/// The inner bitmap over a filled rectangle with a one-pixel border.
class IconSourceBackground : public CachedIconSource
{
public:
    IconSourceBackground(const Icon& icon, const SmartColour& fill, const SmartColour& border);

protected:
    wxBitmap make(int scalePercent) override;

private:
    std::shared_ptr<IconSource> inner_;
    SmartColour fill_;
    SmartColour border_;
    int borderWidth_ = 1;
};

class IconSourceFixed : public IconSource
{
public:
    explicit IconSourceFixed(const wxBitmap& bitmap);
    wxBitmap bitmap(int) override { return bitmap_; }

private:
    wxBitmap bitmap_;
};

/// An icon over one path of SVG path data filled with the colour, in the frame (default 0, 0, 16,
/// 16; default colour the current ButtonText). Throws agg::svg::exception on bad path data.
Icon iconFromSvgPath(
    const char* data, double x, double y, double width, double height, const wxColour& colour);
Icon iconFromSvgPath(const char* data, const wxColour& colour);
Icon iconFromSvgPath(const char* data);
Icon colourizedIcon(const Icon& icon, const wxColour& colour);
wxBitmap colourizedIconBitmap(const Icon& icon, const wxColour& colour, int scalePercent);
/// ButtonFace + (ButtonText - ButtonFace) x fraction per channel, opaque.
wxColour faceTextBlend(double fraction);
wxBitmap scaleBitmapToHeight(const wxBitmap& bitmap, int height);

/// Decodes PNG bytes into a 32-bit bitmap; false (target untouched) for no bytes or bad data.
bool loadPngBitmap(const void* bytes, std::size_t size, wxBitmap& target);
wxBitmap rescaleBitmap(const wxBitmap& bitmap, int fromScale, int toScale);
/// Flat colour with the alpha kept (32-bit or masked bitmaps; others unchanged).
wxBitmap colourizeBitmap(const wxBitmap& bitmap, const wxColour& colour);
wxBitmap invertBitmap(const wxBitmap& bitmap);

/// The resource name of an icon: "IDR___" and the logical name with "_" as "__", "-" as "_m" and
/// "." as "_n"; a scale other than 0 inserts ".x<scale>" before the extension first.
std::string iconResourceName(const std::string& logicalName, int scalePercent);

} // namespace vork::gui::wx
