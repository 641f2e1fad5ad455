// Graphic: one picture of a setup (a TID_BITMAP element under the setup item) or a temporary one
// loaded from a file and not added yet. The element keeps the picture twice: as a PNG stream (alpha
// kept) for the editor, and as the dithered RGB565 pixel block the display shows. Headless: the
// pictures are wxImage objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

class Setup;

/// The source file of a graphic and the texts shown for it.
struct GraphicFileRef
{
    vork::String path;
    vork::String fileName;
    /// The whole path when its folder exists, else the file name alone.
    vork::String displayPath;
    bool exists = false;

    /// Sets the path and works out the other three.
    void setPath(const vork::String& newPath);
};

class Graphic : public vork::GuardedObject
{
public:
    ~Graphic() override;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    /// Bound to an existing element, then load(); returned also when loading failed (see error()).
    static std::unique_ptr<Graphic> fromItem(SetupItemPtr item);
    /// Not in the setup yet. An invalid image throws vork::Exception
    /// "Invalid bitmap passed to Graphic::temporaryFromBitmap".
    static std::unique_ptr<Graphic> temporaryFromBitmap(const vork::String& path, const wxImage& image);
    static std::unique_ptr<Graphic> temporaryFromFile(const vork::String& path);
    /// A new element at the end of the setup item's bitmaps, in one undo step "Add Graphic". An
    /// invalid image throws "Invalid bitmap passed to Graphic::newFromBitmap"; an element the store
    /// refuses throws "Could not add new TID_BITMAP element".
    static std::unique_ptr<Graphic> newFromBitmap(Setup& setup, const vork::String& path, const wxImage& image);
    static std::unique_ptr<Graphic> newFromFile(Setup& setup, const vork::String& path);
    /// Adds a temporary graphic to the setup and gives the same object back. A bound one throws
    /// "newFromTemporary: graphic is not a temporary" and the setup is left alone.
    static std::unique_ptr<Graphic> newFromTemporary(Setup& setup, std::unique_ptr<Graphic> graphic);

    /// Reads the element: the stream child (any image format), else the element's own data as PNG
    /// (older elements), else a conversion from the source file. Never throws: false with error()
    /// set ("Load failed" when nothing more precise is known).
    bool load();
    /// Writes path, size, a new PNG stream and the pixel block as one undo step "Add Graphic"; true
    /// when the stream was written. Nothing for a temporary graphic.
    bool store();
    /// Writes the dithered RGB565 block of the picture; failures go to error(), nothing thrown.
    void convertTo16bpp();
    /// Reads the source file again and stores it (the template file with its resize settings when
    /// the element is a rescaled copy). A file that does not load throws; nothing changes then.
    void reload();
    /// A new source file: the element stops being a rescaled copy, then reload().
    void setSourceFile(const vork::String& path);
    /// Removes the items that refer to the element, then the element.
    void removeFromSetup();

    /// The template file of a rescaled copy, else the file's path.
    vork::String sourcePath() const;
    /// Bytes of VID_DATA of the stream child (else of the element); 0 for a temporary graphic.
    std::uint32_t storedDataSize() const;
    /// SHA-1 of the picture data load() would read first (stream child, else the element's data);
    /// empty when there is none.
    std::string storedDataHash() const;
    /// The picture fitted into the box, never enlarged; each size is scaled once per picture.
    wxImage thumbnail(int width, int height) const;

    const SetupItemPtr& item() const { return item_; }
    bool isTemporary() const { return !item_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// As loaded or decoded, alpha kept.
    const wxImage& bitmap() const { return bitmap_; }
    /// The same without its alpha channel (colours as stored, nothing blended).
    const wxImage& opaqueBitmap() const { return opaque_; }
    const GraphicFileRef& fileRef() const { return fileRef_; }
    const vork::String& error() const { return error_; }
    /// SHA-1 of the picture data last read from or written to the store, 40 lower-case digits.
    std::string hash() const { return hash_; }

private:
    Graphic() = default;
    static std::unique_ptr<Graphic> bindNew(Setup& setup, std::unique_ptr<Graphic> graphic);
    bool decodeItemData(SetupItem& from, wxBitmapType type);
    bool convertFromFile();
    void rebuildOpaque();
    void setHash(const void* bytes, std::size_t size);
    SetupItemPtr streamItem() const;

    SetupItemPtr item_;
    int width_ = 0;
    int height_ = 0;
    wxImage bitmap_;
    wxImage opaque_;
    GraphicFileRef fileRef_;
    vork::String error_;
    std::string hash_;
};

/// Reads an image file (a regular file only) of any type the image handlers know: at least PNG,
/// JPEG, GIF and BMP. Throws vork::Exception "Failed to load image from file: %0".
wxImage loadImageFile(const vork::String& path);

/// The format and size an image's header declares; type wxBITMAP_TYPE_INVALID when the bytes are
/// no PNG, JPEG, GIF or BMP file.
struct ImageHeader
{
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    std::int64_t width = 0;
    std::int64_t height = 0;
};
ImageHeader probeImage(const void* bytes, std::size_t size);

/// Pictures larger than this are refused before decoding (a few bytes of header could otherwise
/// ask for gigabytes).
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 4096 * 4096;

/// Decodes a PNG, JPEG, GIF or BMP picture; type wxBITMAP_TYPE_ANY takes the format the data has,
/// another type only that format. An invalid image when they do not decode or are too large.
wxImage decodeImage(const void* bytes, std::size_t size, wxBitmapType type);

/// The display pixel block of a picture: RGB565 words, little-endian, rows from the top, Floyd-
/// Steinberg dithered (alpha ignored). A block that would begin with the PNG signature has its
/// first byte raised by one.
std::vector<std::uint8_t> rgb565Block(const wxImage& image);

/// The thumbnail size of a picture in a box: scaled down by the smaller factor, at least 1 x 1;
/// the picture's own size when it fits.
std::pair<int, int> thumbnailSize(int width, int height, int boxWidth, int boxHeight);
