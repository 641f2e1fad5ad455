// Pictures of a setup: reading and writing their elements, the RGB565 block and thumbnails.
#include "trelliq/gauges/graphic.h"

#include <system_error>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <wx/log.h>
#include <wx/mstream.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/common/setup_values.h"
#include "trelliq/gauges/graphic_rescale.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/base/regular_file.h"
#include "vork/crypto/sha1.h"
#include "vork/files/paths.h"

namespace {

// Adds the PNG, JPEG, GIF and BMP handlers to wxImage once per process. Both encodePng() and
// decodeImage() call this first, so neither depends on start-up code having registered a handler.
void registerHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A handler that is already registered is left alone, so the list gets no duplicate.
        // wxImage takes ownership of the handlers added here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
            wxImage::AddHandler(new wxGIFHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
            wxImage::AddHandler(new wxBMPHandler);
    });
}

vork::String tr(const char* text)
{
    return vork::translate(vork::String(text));
}

// Encodes the image in memory. An invalid image or a failed save gives an empty vector rather than
// an exception, and store() takes the empty vector to mean that nothing was written.
std::vector<std::uint8_t> encodePng(const wxImage& image)
{
    registerHandlers();
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG))
            return {};
    }
    std::vector<std::uint8_t> bytes(out.GetSize());
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

/// Points a reference entry at the target again, with the target's key value as it is now.
void repointGraphicReference(SetupItem& entry, SetupItem& target)
{
    if (entry.getValueSize(VID_RID) == 0 || entry.getValueSize(VID_REF) == 0)
        throw vork::InternalException("updateReference called on something that does not look like a reference.");
    entry.insertValueT<std::uint16_t>(VID_REF, target.tid());
    // Only a key the entry already holds is refreshed, and an empty value in the target leaves the
    // entry's old one in place.
    for (const std::uint16_t key : { VID_FILE_NAME, VID_NAME })
        if (entry.getValueSize(key) != 0) {
            const std::vector<std::uint8_t> value = target.getBytes(key);
            if (!value.empty())
                entry.insertBytes(key, value);
        }
}

/// Thumbnails by "<hash>-<w>x<h>", for the life of the process.
std::map<std::string, wxImage>& thumbnailCache()
{
    static std::map<std::string, wxImage> cache;
    return cache;
}

} // namespace

// --- file reference

void GraphicFileRef::setPath(const vork::String& newPath)
{
    path = newPath;
    exists = !path.empty() && vork::pathExists(path);
    fileName = vork::fileNameOf(path);
    const vork::String folder = vork::parentPathOf(path);
    // The full path is shown only while its folder exists here. For a path whose folder is
    // missing, as in a setup brought from another computer, the bare file name is shown.
    displayPath = !folder.empty() && vork::isDirectory(folder) ? path : fileName;
}

// --- free functions

ImageHeader probeImage(const void* bytes, std::size_t size)
{
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    auto be16 = [&](std::size_t at) { return b[at] << 8 | b[at + 1]; };
    // Widened to 64 bits before the shift, so a PNG side with its top bit set stays a large
    // positive number and fails the size limit instead of turning negative.
    auto be32 = [&](std::size_t at) { return std::int64_t(be16(at)) << 16 | be16(at + 2); };
    auto le16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    auto le32 = [&](std::size_t at) { return std::int32_t(std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16); };
    ImageHeader h;
    if (!b)
        return h;
    static const std::uint8_t png[8] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    if (size >= 24 && std::equal(png, png + 8, b) && std::memcmp(b + 12, "IHDR", 4) == 0)
        return { wxBITMAP_TYPE_PNG, be32(16), be32(20) };
    if (size >= 10 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0))
        return { wxBITMAP_TYPE_GIF, le16(6), le16(8) };
    // A BMP stores a negative height when its rows run from the top down, so the sign is dropped.
    // Widening first keeps abs() defined for the lowest 32-bit value.
    if (size >= 26 && b[0] == 'B' && b[1] == 'M')
        return { wxBITMAP_TYPE_BMP, std::abs(std::int64_t(le32(18))), std::abs(std::int64_t(le32(22))) };
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // the first frame header gives the size
        std::size_t at = 2;
        while (at + 9 <= size && b[at] == 0xFF) {
            const int marker = b[at + 1];
            // Markers C0 to CF open a frame header, except C4, C8 and CC, which mean other things.
            // In a frame header the height comes before the width: height at offset 5, width at
            // offset 7.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return { wxBITMAP_TYPE_JPEG, be16(at + 7), be16(at + 5) };
            // Extra FF bytes may pad the space before a marker, so the scan moves on by one byte
            // and looks again.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            // The stored segment length counts its own two bytes but not the two marker bytes. A
            // length of 16 therefore moves the scan on by 18. Even a length of 0 advances it by 2,
            // so the loop ends.
            at += 2 + static_cast<std::size_t>(be16(at + 2));
        }
    }
    return h;
}

// Decodes only what probeImage() recognises, and with a specific type asked for, only that type. A
// failure gives an invalid image and no exception, so callers test IsOk().
wxImage decodeImage(const void* bytes, std::size_t size, wxBitmapType type)
{
    registerHandlers();
    const ImageHeader header = probeImage(bytes, size);
    if (header.type == wxBITMAP_TYPE_INVALID || (type != wxBITMAP_TYPE_ANY && type != header.type))
        return wxImage();
    // The limits are checked on the header's claimed size, before LoadFile() allocates anything. A
    // file of a few bytes can claim an enormous picture.
    if (header.width <= 0 || header.height <= 0 || header.width > kMaxImageSide || header.height > kMaxImageSide
        || header.width * header.height > kMaxImagePixels)
        return wxImage();
    wxImage image;
    // Keeps wxWidgets from reporting a decoding failure by itself; the caller decides what the
    // user is told.
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes, size);
    if (!image.LoadFile(stream, header.type))
        return wxImage();
    return image;
}

// Returns a valid image or throws a vork::Exception naming the path and the reason. Callers need
// no IsOk() test, and those that load before changing their own fields keep the old picture on
// failure.
wxImage loadImageFile(const vork::String& path)
{
    std::string bytes;
    wxImage image;
    vork::String reason;
    if (!vork::readRegularFile(vork::nativePath(path).string(), bytes)) {
        // Saved at once, because the calls below may overwrite errno.
        const int error = errno;
        if (error == EISDIR)
            reason = tr("it is a folder");
        else if (error == EINVAL)
            reason = tr("it is not a regular file");
        else {
            const std::string text = std::generic_category().message(error);
            reason = vork::String::fromUtf8(text.data(), text.size());
        }
    } else {
        // These tests repeat the ones in decodeImage(), which can only answer with an invalid
        // image. Made here one by one, they give the user the exact reason. Only the last branch
        // decodes.
        const ImageHeader header = probeImage(bytes.data(), bytes.size());
        if (header.type == wxBITMAP_TYPE_INVALID)
            reason = tr("it is not a picture of a kind the program reads (PNG, JPEG, BMP or GIF)");
        else if (header.width <= 0 || header.height <= 0)
            reason = tr("its picture has no pixels");
        else if (header.width > kMaxImageSide || header.height > kMaxImageSide || header.width * header.height > kMaxImagePixels)
            reason = vork::FormatArgs(tr("its size, %0 x %1 pixels, is more than the program takes"))
                         .arg(vork::String::number(static_cast<long long>(header.width)))
                         .arg(vork::String::number(static_cast<long long>(header.height)))
                         .str();
        else if (!(image = decodeImage(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY)).IsOk())
            reason = tr("its picture data cannot be read: the file is damaged or cut short");
    }
    if (!image.IsOk())
        throw vork::Exception(vork::FormatArgs(tr("Failed to load image from file: %0\n%1.")).arg(path).arg(reason).str());
    return image;
}

// Converts to two bytes a pixel, low byte first, with red in the top 5 bits, green in the middle 6
// and blue in the low 5. The rounding error of each channel is spread over neighbouring pixels
// (Floyd-Steinberg), so smooth shades don't break into bands. Alpha is ignored.
std::vector<std::uint8_t> rgb565Block(const wxImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    std::vector<std::uint8_t> block(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2);
    // errors are kept sixteen times their size; cell x + 1 belongs to pixel x
    std::vector<std::int32_t> current[3];
    std::vector<std::int32_t> next[3];
    for (int c = 0; c < 3; ++c) {
        // Two cells more than the width, so that the first pixel can write to its lower left and
        // the last to its lower right without a bounds test.
        current[c].assign(static_cast<std::size_t>(width) + 2, 0);
        next[c].assign(static_cast<std::size_t>(width) + 2, 0);
    }
    std::size_t out = 0;
    for (int y = 0; y < height; ++y) {
        std::int32_t carry[3] = { 0, 0, 0 };
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            int q[3];
            for (int c = 0; c < 3; ++c) {
                const int bits = c == 1 ? 6 : 5;
                // Adds the error from the row above and from the pixel to the left, scaled back by
                // 16. With 5 bits, a value of 7 is stored as 0 and leaves an error of 7, so the
                // carry is 49. If the next pixel is also 7, it becomes 7 + 49 / 16 = 10 and is
                // stored as 1.
                const std::int32_t v = rgb[at + c] + (current[c][x + 1] + carry[c]) / 16;
                q[c] = std::clamp(v, 0, 255) >> (8 - bits);
                // The stored level is scaled back to 0..255 for the comparison: level 12 of 31
                // stands for 98, so an input of 100 leaves an error of 2. The unclamped value is
                // used, so any overshoot is passed on too.
                const std::int32_t e = v - q[c] * 255 / ((1 << bits) - 1);
                next[c][x] += 3 * e;
                next[c][x + 1] += 5 * e;
                // Assigned rather than added, because this pixel is the first in the row to reach
                // that cell. The weights are 3, 5 and 1 sixteenths for the row below and 7 for the
                // pixel to the right, 16 in all.
                next[c][x + 2] = e;
                carry[c] = 7 * e;
            }
            const std::uint16_t word = static_cast<std::uint16_t>(q[0] << 11 | q[1] << 5 | q[2]);
            block[out++] = static_cast<std::uint8_t>(word);
            block[out++] = static_cast<std::uint8_t>(word >> 8);
        }
        for (int c = 0; c < 3; ++c) {
            // The errors gathered for the row below become the current ones, and the other buffer
            // is cleared for reuse.
            std::swap(current[c], next[c]);
            std::fill(next[c].begin(), next[c].end(), 0);
        }
    }
    static const std::uint8_t signature[8] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    // Pixels can happen to spell the PNG signature, and a reader going by the leading bytes would
    // then take the block for a PNG. Raising the first byte from 0x89 to 0x8A prevents that and
    // moves the first pixel's blue by one step, from 9 to 10.
    if (block.size() >= 8 && std::equal(signature, signature + 8, block.begin()))
        ++block[0];
    return block;
}

// Fits a picture into the box in proportion and never enlarges it. A 400 x 100 picture in a 100 x
// 50 box has scales of 0.25 and 0.5; the smaller one wins and gives 100 x 25.
std::pair<int, int> thumbnailSize(int width, int height, int boxWidth, int boxHeight)
{
    if (width <= boxWidth && height <= boxHeight)
        return { width, height };
    const double scale = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    // The cast rounds down, so a very flat picture could lose a side: 1000 x 2 scaled by 0.1 has a
    // height of 0.2. The lower bound of 1 keeps it drawable.
    return { std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale)) };
}

// --- creation

Graphic::~Graphic() = default;

// Gives an object even when the picture can't be loaded, since load() puts the failure into
// error_. Loading may also write to the setup, through convertFromFile().
std::unique_ptr<Graphic> Graphic::fromItem(SetupItemPtr item)
{
    std::unique_ptr<Graphic> graphic(new Graphic);
    graphic->item_ = std::move(item);
    graphic->load();
    return graphic;
}

std::unique_ptr<Graphic> Graphic::temporaryFromBitmap(const vork::String& path, const wxImage& image)
{
    if (!image.IsOk())
        throw vork::Exception(tr("Invalid bitmap passed to Graphic::temporaryFromBitmap"));
    std::unique_ptr<Graphic> graphic(new Graphic);
    graphic->fileRef_.setPath(path);
    // wxImage copies share their pixels, so a real copy keeps later changes to the caller's image
    // out of this graphic.
    graphic->bitmap_ = image.Copy();
    graphic->width_ = image.GetWidth();
    graphic->height_ = image.GetHeight();
    graphic->rebuildOpaque();
    return graphic;
}

std::unique_ptr<Graphic> Graphic::temporaryFromFile(const vork::String& path)
{
    return temporaryFromBitmap(path, loadImageFile(path));
}

std::unique_ptr<Graphic> Graphic::newFromBitmap(Setup& setup, const vork::String& path, const wxImage& image)
{
    if (!image.IsOk())
        throw vork::Exception(tr("Invalid bitmap passed to Graphic::newFromBitmap"));
    return bindNew(setup, temporaryFromBitmap(path, image));
}

std::unique_ptr<Graphic> Graphic::newFromFile(Setup& setup, const vork::String& path)
{
    return newFromBitmap(setup, path, loadImageFile(path));
}

// Takes over a graphic that has a picture but no item yet. Both checks come before bindNew(), so a
// refused graphic leaves the setup unchanged, though the caller has already given up ownership.
std::unique_ptr<Graphic> Graphic::newFromTemporary(Setup& setup, std::unique_ptr<Graphic> graphic)
{
    if (!graphic || !graphic->bitmap_.IsOk())
        throw vork::InternalException("newFromTemporary: invalid bitmap");
    if (graphic->item_)
        throw vork::Exception(tr("newFromTemporary: graphic is not a temporary"));
    return bindNew(setup, std::move(graphic));
}

std::unique_ptr<Graphic> Graphic::bindNew(Setup& setup, std::unique_ptr<Graphic> graphic)
{
    // Opened before the child is inserted, so that the insertion falls inside the undo scope along
    // with the values store() writes.
    SetupUndoScope scope(setup, tr("Add Graphic"));
    SetupItemPtr top = setup.setupItem();
    SetupItemPtr item = top ? top->insertChild(TID_BITMAP, -1) : SetupItemPtr();
    if (!item)
        throw vork::Exception(tr("Could not add new TID_BITMAP element"));
    graphic->item_ = item;
    graphic->store();
    graphic->rebuildOpaque();
    return graphic;
}

// --- reading

SetupItemPtr Graphic::streamItem() const
{
    if (!item_)
        return nullptr;
    SetupItemPtr stream = item_->childAt(TID_GRAPHIC_STREAM, 0);
    return stream ? stream : item_;
}

void Graphic::setHash(const void* bytes, std::size_t size)
{
    std::uint8_t digest[20];
    vork::Sha1::digest(bytes, size, digest);
    hash_ = vork::toHex(digest, sizeof digest);
}

// Reads and decodes one element's data. Missing data returns false and leaves the fields alone.
// Data that can't be decoded also returns false, but clears the picture and size and still sets
// the hash.
bool Graphic::decodeItemData(SetupItem& from, wxBitmapType type)
{
    std::vector<std::uint8_t> bytes;
    if (!SetupValues::readData(from, bytes) || bytes.empty())
        return false;
    setHash(bytes.data(), bytes.size());
    bitmap_ = decodeImage(bytes.data(), bytes.size(), type);
    width_ = bitmap_.IsOk() ? bitmap_.GetWidth() : 0;
    height_ = bitmap_.IsOk() ? bitmap_.GetHeight() : 0;
    return bitmap_.IsOk();
}

// The last resort of load(): reads the picture from its source file and stores it in the item, as
// a PNG in a stream child and as an RGB565 block on the item itself. On failure the picture and
// size are cleared and the result is false; load() supplies the message.
bool Graphic::convertFromFile()
{
    if (!item_ || !item_->isValid())
        return false;
    try {
        bitmap_ = loadImageFile(fileRef_.path);
    } catch (const std::exception&) {
        bitmap_ = wxImage();
        width_ = height_ = 0;
        return false;
    }
    try {
        width_ = bitmap_.GetWidth();
        height_ = bitmap_.GetHeight();
        const std::vector<std::uint8_t> png = encodePng(bitmap_);
        setHash(png.data(), png.size());
        SetupUndoScope scope(*item_, tr("Convert Graphic"));
        SetupItemPtr stream = item_->insertChild(TID_GRAPHIC_STREAM, -1);
        if (!stream || !stream->insertData(static_cast<std::uint32_t>(png.size()), png.data()))
            throw vork::Exception(tr("Could not write the graphic stream"));
        // The item's old data is dropped before convertTo16bpp() puts the new block on the item.
        item_->deleteValue(VID_DATA);
        item_->deleteValue(VID_DATA_SIZE);
        convertTo16bpp();
        return true;
    } catch (const std::exception&) {
        bitmap_ = wxImage();
        width_ = height_ = 0;
        return false;
    }
}

// Fills the graphic from its item. Standard exceptions are turned into error_, and after a false
// result error_ is never empty.
bool Graphic::load()
{
    error_.clear();
    bool ok = false;
    try {
        if (item_) {
            fileRef_.setPath(item_->getString(VID_FILE_NAME));
            // Provisional values: a successful decode replaces them with the picture's own size,
            // and a failed one with 0.
            width_ = item_->getValueT<std::uint16_t>(VID_SIZEX, 0);
            height_ = item_->getValueT<std::uint16_t>(VID_SIZEY, 0);
            SetupItemPtr stream = item_->childAt(TID_GRAPHIC_STREAM, 0);
            // The order matters, because each source is tried only if the one before it failed.
            // The item's own data is accepted only as PNG, since it may be the raw block from
            // convertTo16bpp(), which has no header to decode. The file comes last because using
            // it writes to the setup.
            ok = (stream && decodeItemData(*stream, wxBITMAP_TYPE_ANY)) || decodeItemData(*item_, wxBITMAP_TYPE_PNG)
                || convertFromFile();
        }
        rebuildOpaque();
    } catch (const vork::Exception& e) {
        error_ = e.message();
        ok = false;
    } catch (const std::exception& e) {
        error_ = vork::String::fromUtf8(e.what(), std::char_traits<char>::length(e.what()));
        ok = false;
    }
    if (!ok && error_.empty())
        error_ = tr("Load failed");
    return ok;
}

// --- writing

bool Graphic::store()
{
    if (!item_ || !item_->isValid())
        return false;
    SetupUndoScope scope(*item_, tr("Add Graphic"));
    item_->insertUtf16(VID_FILE_NAME, fileRef_.path);
    item_->insertValueT<std::uint16_t>(VID_SIZEX, static_cast<std::uint16_t>(width_));
    item_->insertValueT<std::uint16_t>(VID_SIZEY, static_cast<std::uint16_t>(height_));
    // Old streams are removed first, because readers take the stream at index 0 and would
    // otherwise find the earlier picture.
    while (item_->childCount(TID_GRAPHIC_STREAM) > 0)
        item_->removeChild(TID_GRAPHIC_STREAM, 0);
    bool written = false;
    if (SetupItemPtr stream = item_->insertChild(TID_GRAPHIC_STREAM, -1)) {
        const std::vector<std::uint8_t> png = encodePng(bitmap_);
        setHash(png.data(), png.size());
        written = !png.empty() && stream->insertData(static_cast<std::uint32_t>(png.size()), png.data());
    }
    // The block is made only after the PNG is in place, so a failed write doesn't put a new block
    // beside a missing stream.
    if (written)
        convertTo16bpp();
    rebuildOpaque();
    return written;
}

// Puts the RGB565 form on the item itself, beside the PNG in the stream child. Problems go to
// error_ and nothing is returned, so callers can't tell from the call whether it worked.
void Graphic::convertTo16bpp()
{
    if (!bitmap_.IsOk()) {
        error_ = tr("convertTo16bpp: Failure opening graphic");
        return;
    }
    if (bitmap_.GetWidth() * bitmap_.GetHeight() == 0) {
        error_ = tr("convertTo16bpp: Empty bitmap");
        return;
    }
    const std::vector<std::uint8_t> block = rgb565Block(bitmap_);
    if (item_)
        item_->insertData(static_cast<std::uint32_t>(block.size()), block.data());
    else
        error_ = tr("convertTo16bpp: Graphic is not bound to setup");
    // From here hash_ describes the block and replaces the PNG hash that the callers set just
    // before.
    setHash(block.data(), block.size());
}

// Keeps opaque_ in step with bitmap_ and has to run after the picture changes. Without alpha the
// two share their pixels. With alpha the colours are kept as they are and not blended with a
// background.
void Graphic::rebuildOpaque()
{
    if (!bitmap_.IsOk()) {
        opaque_ = wxImage();
        return;
    }
    if (!bitmap_.HasAlpha()) {
        opaque_ = bitmap_;
        return;
    }
    // Copied first, so that clearing the alpha leaves bitmap_ with its own.
    opaque_ = bitmap_.Copy();
    opaque_.ClearAlpha();
}

// Reads the picture again from disk and stores it. With a template file child, the source is the
// template's file, rendered with the rescale settings kept there. Loading comes before any field
// changes, so an unreadable file throws and the old picture stays.
void Graphic::reload()
{
    wxImage image;
    SetupItemPtr templateFile = item_ ? item_->childAt(TID_TEMPLATE_FILE, 0) : SetupItemPtr();
    if (templateFile) {
        const GraphicRescaleSettings settings = GraphicRescaleSettings::read(*templateFile);
        image = settings.render(loadImageFile(templateFile->getString(VID_FILE_NAME)));
    } else {
        image = loadImageFile(fileRef_.path);
    }
    bitmap_ = image;
    width_ = image.GetWidth();
    height_ = image.GetHeight();
    store();
}

void Graphic::setSourceFile(const vork::String& path)
{
    const vork::String oldPath = fileRef_.path;
    try {
        if (!item_) {
            fileRef_.setPath(path);
            reload();
            return;
        }
        // the referrers are found by the element's current key, so before it changes
        std::vector<SetupItemPtr> referrers;
        item_->referrers(referrers);
        SetupUndoScope scope(*item_, tr("Add Graphic"));
        fileRef_.setPath(path);
        // Must happen before reload(), which prefers a template file and would render the old
        // source instead of the new path.
        while (item_->childCount(TID_TEMPLATE_FILE) > 0)
            item_->removeChild(TID_TEMPLATE_FILE, 0);
        reload();
        // Done after reload(), because store() has by then written the new file name that the
        // entries copy from the item.
        for (const SetupItemPtr& entry : referrers)
            if (entry && entry->isValid())
                repointGraphicReference(*entry, *item_);
    } catch (...) {
        // Puts the old path back, so that a file that can't be loaded doesn't leave the graphic
        // naming it.
        fileRef_.setPath(oldPath);
        throw;
    }
}

void Graphic::removeFromSetup()
{
    if (!item_ || !item_->isValid())
        return;
    SetupUndoScope scope(*item_, tr("Remove Graphic"));
    // The referring entries go first, while the item is still there to find them by; none is left
    // pointing at a removed element.
    item_->removeReferrers();
    item_->remove();
}

// --- queries

vork::String Graphic::sourcePath() const
{
    if (item_)
        if (SetupItemPtr templateFile = item_->childAt(TID_TEMPLATE_FILE, 0))
            return templateFile->getString(VID_FILE_NAME);
    return fileRef_.path;
}

std::uint32_t Graphic::storedDataSize() const
{
    SetupItemPtr stream = streamItem();
    return stream ? stream->getValueSize(VID_DATA) : 0;
}

// Hashes the bytes now in the setup, whereas hash_ keeps the value from the last load or store.
// Empty when there is no item or no data.
std::string Graphic::storedDataHash() const
{
    SetupItemPtr stream = streamItem();
    std::vector<std::uint8_t> bytes;
    if (!stream || !SetupValues::readData(*stream, bytes) || bytes.empty())
        return std::string();
    std::uint8_t digest[20];
    vork::Sha1::digest(bytes.data(), bytes.size(), digest);
    return vork::toHex(digest, sizeof digest);
}

// Returns the picture scaled to fit the box, or the picture itself if it already fits or is
// invalid.
wxImage Graphic::thumbnail(int width, int height) const
{
    if (!bitmap_.IsOk())
        return bitmap_;
    const auto [w, h] = thumbnailSize(bitmap_.GetWidth(), bitmap_.GetHeight(), width, height);
    if (w == bitmap_.GetWidth() && h == bitmap_.GetHeight())
        return bitmap_;
    // The key uses the fitted size rather than the box, so different boxes that lead to the same
    // size share one entry.
    const std::string key = hash_ + "-" + std::to_string(w) + "x" + std::to_string(h);
    auto& cache = thumbnailCache();
    // A picture without a hash, such as a temporary one, is neither looked up nor stored. All such
    // pictures would share keys like "-100x25" and show each other's thumbnails.
    if (auto found = cache.find(key); found != cache.end() && found->second.IsOk() && !hash_.empty())
        return found->second;
    wxImage scaled = bitmap_.Scale(w, h, wxIMAGE_QUALITY_HIGH);
    if (!hash_.empty())
        cache[key] = scaled;
    return scaled;
}
