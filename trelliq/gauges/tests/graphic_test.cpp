// The setup's pictures: the RGB565 block, thumbnails, the three ways an element is read, new
// elements and rescaled pictures.
#include "trelliq/gauges/graphic.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/mstream.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/graphic_rescale.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/undo/command_history.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests a std::string, which gtest can compare with literals and print when a check
// fails.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

wxImage filled(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    // With false the new pixels are left uninitialised, which is fine here because the rectangle
    // on the next line covers the whole image. The result has no alpha channel, so a test that
    // needs one calls InitAlpha() itself.
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// Reads the block as 16-bit words with the low byte first: the bytes 0x89 0x50 become 0x5089. An
// odd last byte would be dropped, so tests that care about the length check the count of words or
// bytes.
std::vector<std::uint16_t> words(const std::vector<std::uint8_t>& block)
{
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i + 1 < block.size(); i += 2)
        out.push_back(static_cast<std::uint16_t>(block[i] | block[i + 1] << 8));
    return out;
}

// Encodes in memory, so the tests need no picture files of their own. Registering the PNG handler
// here lets a test call this first, in any order of tests.
std::vector<std::uint8_t> pngBytes(const wxImage& image)
{
    wxImage::AddHandler(new wxPNGHandler); // a second one is dropped by the toolkit
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<std::uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Every channel is 0 or 255, values that 5 and 6 bits hit exactly. No rounding error arises, so
// nothing is passed to neighbours and all pixels get the same word.
TEST(Rgb565, PureColoursGiveTheirWords)
{
    struct Case
    {
        const char* name;
        unsigned char r, g, b;
        std::uint16_t word;
    } cases[] = {
        { "white", 255, 255, 255, 0xFFFF },
        { "black", 0, 0, 0, 0x0000 },
        { "red", 255, 0, 0, 0xF800 },
        { "green", 0, 255, 0, 0x07E0 },
        { "blue", 0, 0, 255, 0x001F },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six words for 3 x 2 pixels also shows that rows follow each other without padding,
        // although a row of 3 words is 6 bytes long.
        EXPECT_EQ(words(rgb565Block(filled(3, 2, c.r, c.g, c.b))), std::vector<std::uint16_t>(6, c.word));
    }
}

TEST(Rgb565, MidGreyCarriesItsErrors)
{
    // Grey 128 lies between two levels in each channel, so an error arises at the very first
    // pixel. 16 x 4 pixels leave room for it to build up until some pixel drops to the next lower
    // level.
    const std::vector<std::uint16_t> w = words(rgb565Block(filled(16, 4, 128, 128, 128)));
    ASSERT_EQ(w.size(), 64u);
    EXPECT_EQ(w[0], 16 << 11 | 32 << 5 | 16); // levels 131 and 129: errors -3 and -1 carried on
    bool varies = false;
    for (std::uint16_t word : w) {
        // One differing word is enough. Without the carried error the whole block would repeat
        // w[0], and the limits below would still hold.
        varies = varies || word != w[0];
        // only the low bits move: every channel stays within one step of the first pixel's
        EXPECT_LE(std::abs((word >> 11) - 16), 1);
        // The word is promoted to int before the subtraction, so a level of 31 gives -1 and not a
        // huge unsigned number.
        EXPECT_LE(std::abs(((word >> 5) & 63) - 32), 1);
        EXPECT_LE(std::abs((word & 31) - 16), 1);
    }
    EXPECT_TRUE(varies);
    // the alpha channel takes no part
    wxImage transparentBlack = filled(2, 1, 0, 0, 0);
    // InitAlpha() gives the image an alpha channel, and the next line makes just the first pixel
    // transparent. Both words must still come out as 0.
    transparentBlack.InitAlpha();
    transparentBlack.SetAlpha(0, 0, 0);
    EXPECT_EQ(words(rgb565Block(transparentBlack)), (std::vector<std::uint16_t> { 0, 0 }));
}

// A pixel's rounding error goes 7/16 to the right, 3/16 below left, 5/16 below and 1/16 below right.
// Blue levels 0..7 round to 0 with their own value as the error; each pair of cases puts the shares
// a neighbour receives just short of and just over the next level (8).
TEST(Rgb565, EachNeighbourTakesItsShareOfTheError)
{
    // The picture is listed row by row. In "below ... lifts" the error 2 above gives 5 x 2 = 10
    // and the error 6 at the left gives 7 x 6 = 42; 52 / 16 is 3, and 5 + 3 reaches 8. Rounded one
    // by one the shares would give 0 + 2 and stay at 7, so the case also shows that shares are
    // added up before they are divided.
    struct Case
    {
        const char* name;
        int width;
        std::vector<unsigned char> blue;
        std::vector<std::uint16_t> words;
    } cases[] = {
        { "right: 7 x 2 / 16 stays under a level", 2, { 0, 0, 2, 7 }, { 0, 0, 0, 0 } },
        { "right: 7 x 3 / 16 lifts to the next", 2, { 0, 0, 3, 7 }, { 0, 0, 0, 1 } },
        { "right: 7 x 7 / 16 adds three", 2, { 0, 0, 7, 5 }, { 0, 0, 0, 1 } },
        { "below: 5 x 1 + 7 x 6 stays under", 2, { 0, 1, 6, 5 }, { 0, 0, 0, 0 } },
        { "below: 5 x 2 + 7 x 6 lifts", 2, { 0, 2, 6, 5 }, { 0, 0, 0, 1 } },
        { "below left, below, below right: 3 x 7 + 5 x 7 + 7 stays under", 3, { 7, 4, 4, 5, 4, 0 },
            { 0, 0, 0, 1, 0, 0 } },
        { "the same shares lift a brighter pixel", 3, { 7, 4, 4, 5, 5, 0 }, { 0, 0, 0, 1, 1, 0 } },
    };
    // The first three-wide case runs like this: 7 passes 49 / 16 = 3 to the right, so 4 becomes 7,
    // and the same happens once more. Below, 5 gains (35 + 21) / 16 = 3 and reaches 8, level 1,
    // with no error left over. The middle pixel gains 63 / 16 = 3 and stops at 7; starting from 5
    // instead of 4, it reaches 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The height follows from the length of the list, so each list must hold a whole number of
        // rows.
        const int height = static_cast<int>(c.blue.size()) / c.width;
        // True clears the image to black. Red and green stay 0 throughout, so the expected words
        // hold the blue level alone.
        wxImage image(c.width, height, true);
        for (std::size_t i = 0; i < c.blue.size(); ++i)
            image.SetRGB(static_cast<int>(i) % c.width, static_cast<int>(i) / c.width, 0, 0, c.blue[i]);
        EXPECT_EQ(words(rgb565Block(image)), c.words);
    }
}

// Elements may hold PNG data where others hold a pixel block, so a block must not begin with the
// eight signature bytes. The change is the smallest possible: 0x5089 becomes 0x508A, one blue
// level (9 to 10) in the first pixel, and the other three words stay.
TEST(Rgb565, ABlockThatWouldReadAsPngIsChanged)
{
    // colours at exact levels quantise without error into the words of the PNG signature
    const std::uint16_t signature[4] = { 0x5089, 0x474E, 0x0A0D, 0x0A1A };
    wxImage image(4, 1, false);
    for (int x = 0; x < 4; ++x) {
        const std::uint16_t w = signature[x];
        // Turns each level back into an 8-bit colour that quantises to that same level. Blue level
        // 9 gives 9 * 255 / 31 = 74, which falls on level 9 again.
        image.SetRGB(x, 0, (w >> 11) * 255 / 31, ((w >> 5) & 63) * 255 / 63, (w & 31) * 255 / 31);
    }
    EXPECT_EQ(words(rgb565Block(image)), (std::vector<std::uint16_t> { 0x508A, 0x474E, 0x0A0D, 0x0A1A }));
    // a shorter block is left alone
    EXPECT_EQ(words(rgb565Block(image.GetSubImage(wxRect(0, 0, 3, 1)))),
        (std::vector<std::uint16_t> { 0x5089, 0x474E, 0x0A0D }));
}

// One factor serves both sides, the smaller of box / picture, and it is capped at 1. For 200 x 100
// in 50 x 50 that is 0.25, giving 50 x 25; 40 x 30 would need 1.25 and keeps its size. The long
// thin pictures check that the short side never falls to 0.
TEST(Thumbnails, FittedNeverEnlarged)
{
    struct Case
    {
        int w, h, boxW, boxH, outW, outH;
    } cases[] = {
        { 200, 100, 50, 50, 50, 25 },
        { 100, 200, 50, 50, 25, 50 },
        { 40, 30, 50, 50, 40, 30 },
        { 1000, 1, 10, 10, 10, 1 },
        { 1, 1000, 10, 10, 1, 10 },
        { 3000, 1, 10, 10, 10, 1 },
        { 10000, 3, 10, 10, 10, 1 }, // 0.003 rounds to 0: at least one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(thumbnailSize(c.w, c.h, c.boxW, c.boxH), std::make_pair(c.outW, c.outH));
    }
    // The pixels come with the call, so the path needs no file behind it.
    auto graphic = Graphic::temporaryFromBitmap(vork::String("/nowhere/a.png"), filled(200, 100, 10, 20, 30));
    wxImage small = graphic->thumbnail(50, 50);
    EXPECT_EQ(small.GetSize(), wxSize(50, 25));
    // IsSameAs() compares the shared pixel data and not the colours: a picture that already fits
    // must be handed out as it is, without a copy.
    EXPECT_TRUE(graphic->thumbnail(400, 400).IsSameAs(graphic->bitmap()));
}

// The headers are built by hand and stop right after the sides, so the probe has to get by without
// any picture data. Each helper writes its sides in the byte order of its own format.
TEST(ImageHeaders, TypeAndSizeReadFromTheFirstBytes)
{
    using Bytes = std::vector<std::uint8_t>;
    // Builds the 24 bytes up to the end of the height: the signature, the chunk length 13, the
    // chunk name, then both sides with the high byte first.
    auto png = [](std::uint32_t w, std::uint32_t h) {
        Bytes b { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
        for (std::uint32_t v : { w, h })
            for (int shift : { 24, 16, 8, 0 })
                b.push_back(static_cast<std::uint8_t>(v >> shift));
        return b;
    };
    auto gif = [](const char* version, std::uint16_t w, std::uint16_t h) {
        // Takes exactly six characters, which leaves out the terminating zero of the literal.
        Bytes b(version, version + 6);
        for (std::uint16_t v : { w, h }) {
            b.push_back(static_cast<std::uint8_t>(v));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        return b;
    };
    auto bmp = [](std::int32_t w, std::int32_t h) {
        // The sides stand at offsets 18 and 22 as signed 32-bit numbers, low byte first. The other
        // fields stay 0, so the probe must accept the header on the strength of "BM" and its
        // length.
        Bytes b(26, 0);
        b[0] = 'B';
        b[1] = 'M';
        for (int i = 0; i < 4; ++i) {
            // Converting to unsigned first gives a negative height its two's complement bytes,
            // which the probe has to read back as signed.
            b[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i));
            b[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (8 * i));
        }
        return b;
    };
    // A JPEG start, segments (marker, length and payload), then a frame header of that marker.
    auto jpeg = [](std::initializer_list<std::uint8_t> skipped, std::uint8_t frame, std::uint16_t w, std::uint16_t h) {
        Bytes b { 0xFF, 0xD8 };
        for (std::uint8_t marker : skipped) {
            if (marker == 0xFF) {
                b.push_back(0xFF); // a fill byte
                continue;
            }
            // The length 0x0004 counts its own two bytes as well as the payload, so the next
            // marker starts four bytes after the current marker ends.
            b.insert(b.end(), { 0xFF, marker, 0x00, 0x04, 0xAA, 0xBB });
        }
        // A frame header gives the height before the width. Its length field says 17 bytes, but
        // the data ends after the width, so the probe may not insist on having the whole segment.
        b.insert(b.end(), { 0xFF, frame, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                              static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w) });
        return b;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
        wxBitmapType type;
        // 64 bits hold a side written as an unsigned 32-bit number, as PNG has it, as well as a
        // negative BMP height once its sign is turned.
        std::int64_t width;
        std::int64_t height;
    };
    Bytes shortPng = png(5, 6);
    // Leaves 23 bytes: just the lowest byte of the height is missing, and the picture must still
    // count as unknown.
    shortPng.pop_back();
    Bytes notIhdr = png(5, 6);
    // Offset 12 is the first letter of the chunk name, after eight signature bytes and four length
    // bytes.
    notIhdr[12] = 'X';
    // Several sizes are picked to expose a wrong reading. 70000 needs more than 16 bits, and
    // 0x1234 or 0x0102 x 0x0304 change when bytes or sides are swapped. The markers 0xC4, 0xC8 and
    // 0xCC lie among the frame markers without being frame headers; if one were taken for a frame,
    // the size would come from its filler bytes.
    const Case cases[] = {
        { "png", png(300, 70000), wxBITMAP_TYPE_PNG, 300, 70000 },
        { "png cut short", shortPng, wxBITMAP_TYPE_INVALID, 0, 0 },
        { "png without its header chunk", notIhdr, wxBITMAP_TYPE_INVALID, 0, 0 },
        { "gif 87a", gif("GIF87a", 0x1234, 7), wxBITMAP_TYPE_GIF, 0x1234, 7 },
        { "gif 89a", gif("GIF89a", 640, 480), wxBITMAP_TYPE_GIF, 640, 480 },
        { "gif of another version", gif("GIF88a", 640, 480), wxBITMAP_TYPE_INVALID, 0, 0 },
        { "bmp", bmp(0x10203, 99), wxBITMAP_TYPE_BMP, 0x10203, 99 },
        { "bmp drawn top down", bmp(40, -30), wxBITMAP_TYPE_BMP, 40, 30 },
        { "bmp cut short", Bytes { 'B', 'M', 0, 0 }, wxBITMAP_TYPE_INVALID, 0, 0 },
        { "jpeg baseline", jpeg({}, 0xC0, 800, 600), wxBITMAP_TYPE_JPEG, 800, 600 },
        { "jpeg after other segments and fill bytes", jpeg({ 0xE0, 0xFF, 0xDB, 0xC4 }, 0xC2, 0x0102, 0x0304),
            wxBITMAP_TYPE_JPEG, 0x0102, 0x0304 },
        { "jpeg last frame kind", jpeg({ 0xC8, 0xCC }, 0xCF, 3, 4), wxBITMAP_TYPE_JPEG, 3, 4 },
        { "jpeg without a frame header", Bytes { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB, 0, 0, 0 },
            wxBITMAP_TYPE_INVALID, 0, 0 },
        { "nothing known", Bytes(32, 0x41), wxBITMAP_TYPE_INVALID, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageHeader h = probeImage(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(h.type, c.type);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
    }
    // A null pointer must be caught before the first byte is read, whatever length comes with it.
    EXPECT_EQ(probeImage(nullptr, 100).type, wxBITMAP_TYPE_INVALID);
}

// The limit is 16384 pixels a side, the limit itself included, and it holds for width and height
// alike. Asking for a certain kind is strict: PNG bytes asked for as JPEG are refused, while
// wxBITMAP_TYPE_ANY goes by the content.
TEST(ImageDecoding, PicturesWithASideOverTheLimitAreRefusedBeforeDecoding)
{
    struct Case
    {
        int width, height;
        wxBitmapType asked;
        bool decoded;
    };
    const Case cases[] = {
        { 20, 30, wxBITMAP_TYPE_ANY, true },
        { 20, 30, wxBITMAP_TYPE_PNG, true },
        { 20, 30, wxBITMAP_TYPE_JPEG, false },
        { 16384, 1, wxBITMAP_TYPE_ANY, true },
        { 16385, 1, wxBITMAP_TYPE_ANY, false },
        { 1, 16385, wxBITMAP_TYPE_ANY, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " as " << int(c.asked));
        const std::vector<std::uint8_t> png = pngBytes(filled(c.width, c.height, 10, 20, 30));
        const wxImage image = decodeImage(png.data(), png.size(), c.asked);
        // A refusal shows as an image that is not Ok, not as an exception; loadImageFile() is the
        // call that throws.
        EXPECT_EQ(image.IsOk(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(image.GetSize(), wxSize(c.width, c.height));
        }
    }
}

// A whole one-pixel GIF whose header gives the picture's sides as w x h.
std::vector<std::uint8_t> onePixelGif(std::int32_t w, std::int32_t h)
{
    std::vector<std::uint8_t> b { 'G', 'I', 'F', '8', '9', 'a' };
    for (std::int32_t v : { w, h }) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // a table of two colours, red and white, then a 1 x 1 frame of colour 0
    b.insert(b.end(), { 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF });
    // The frame states its own 1 x 1 size whatever w and h are, so a side of 0 stands in the
    // header alone and the rest remains a readable picture.
    b.insert(b.end(), { 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00 });
    b.insert(b.end(), { 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B });
    return b;
}

/// A whole 24-bit BMP of w x h red pixels (a negative height is drawn top down), with room for four rows.
std::vector<std::uint8_t> redBmp(std::int32_t w, std::int32_t h)
{
    // BMP rows are padded to a multiple of four bytes: one pixel takes 3 bytes and is stored in 4,
    // three pixels take 9 and are stored in 12. std::max keeps the row from being empty when w is
    // 0.
    const std::size_t row = (3 * static_cast<std::size_t>(std::max(w, 1)) + 3) / 4 * 4;
    // The pixels start at 54, after 14 bytes of file header and 40 of picture header. Four rows
    // are present whatever h says, so a picture of no height is refused for its header and not for
    // missing data.
    std::vector<std::uint8_t> b(54 + 4 * row, 0);
    auto le32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<std::uint32_t>(b.size()));
    le32(10, 54);
    le32(14, 40);
    // The casts let a negative height pass through as two's complement, which marks the rows as
    // stored from the top.
    le32(18, static_cast<std::uint32_t>(w));
    le32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (std::size_t r = 0; r < 4; ++r)
        for (std::int32_t x = 0; x < w && 3 * static_cast<std::size_t>(x) + 2 < row; ++x)
            b[54 + r * row + 3 * x + 2] = 0xFF; // stored blue, green, red
    return b;
}

/// Counts the toolkit's failed assertions while it lives.
struct AssertCounter
{
    // Sets its own handler and keeps the one before, which the destructor puts back. Objects that
    // overlap must therefore end in the reverse order of their creation.
    AssertCounter() { previous = wxSetAssertHandler(&count); }
    ~AssertCounter() { wxSetAssertHandler(previous); }
    static void count(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++failed; }
    wxAssertHandler_t previous = nullptr;
    // Static because the toolkit takes a plain function as its handler, with no object to count
    // in. The constructor does not reset it, so whoever reads it sets it to 0 first.
    static inline int failed = 0;
};

// A header that gives a side of 0 is refused before the toolkit sees the bytes: its own readers
// would complain about an empty picture.
TEST(ImageDecoding, PicturesWithASideOfNoneAreRefusedBeforeDecoding)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool decoded;
        int width, height;
    };
    const Case cases[] = {
        { "bmp one by one", redBmp(1, 1), true, 1, 1 },
        { "bmp three by two", redBmp(3, 2), true, 3, 2 },
        { "bmp one high, top down", redBmp(2, -1), true, 2, 1 },
        { "bmp of no height", redBmp(1, 0), false, 0, 0 },
        { "bmp of no height, however wide", redBmp(9, 0), false, 0, 0 },
        { "bmp of no width", redBmp(0, 1), false, 0, 0 },
        { "bmp of no width, however high", redBmp(0, 4), false, 0, 0 },
        { "bmp of neither", redBmp(0, 0), false, 0, 0 },
        { "gif one by one", onePixelGif(1, 1), true, 1, 1 },
        { "gif of no height", onePixelGif(1, 0), false, 0, 0 },
        { "gif of no width", onePixelGif(0, 1), false, 0, 0 },
    };
    // Must live through the whole loop; once it is gone, failed assertions go to the earlier
    // handler and are no longer counted.
    const AssertCounter asserts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each picture is tried by content and by its stated kind, since the check for an empty
        // side has to come first on both ways.
        for (const wxBitmapType asked : { wxBITMAP_TYPE_ANY, c.bytes[0] == 'B' ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_GIF }) {
            AssertCounter::failed = 0;
            const wxImage image = decodeImage(c.bytes.data(), c.bytes.size(), asked);
            EXPECT_EQ(AssertCounter::failed, 0) << "as " << int(asked);
            // ASSERT leaves the test here, because reading the size and pixels of an image that is
            // not Ok would make no sense.
            ASSERT_EQ(image.IsOk(), c.decoded) << "as " << int(asked);
            if (c.decoded) {
                EXPECT_EQ(image.GetSize(), wxSize(c.width, c.height));
                // Red alone is set, so a reader that took the stored blue, green, red order the
                // wrong way round would show up in these three checks.
                EXPECT_EQ(image.GetRed(0, 0), 0xFF);
                EXPECT_EQ(image.GetGreen(0, 0), 0x00);
                EXPECT_EQ(image.GetBlue(0, 0), 0x00);
            }
        }
    }
}

// Gives each test a new setup with an undo history attached, and a scratch folder. Tests note
// history.commandCount() after their preparations, so a later difference counts just the steps of
// the call under test.
class Elements : public ::testing::Test
{
protected:
    Elements() { setup->setUndoHandler(&history); }
    // Members are destroyed after this body runs, history before setup. Without the reset the
    // setup would be left with a pointer to a history that no longer exists.
    ~Elements() override { setup->setUndoHandler(nullptr); }

    // The scope makes the new element and whatever fill writes into it one step of the history,
    // called "element". Tests use this to build elements in states that Graphic itself would not
    // write.
    SetupItemPtr element(const std::function<void(SetupItem&)>& fill)
    {
        SetupUndoScope scope(*setup, vork::String("element"));
        SetupItemPtr item = setup->setupItem()->insertChild(TID_BITMAP, -1);
        fill(*item);
        return item;
    }
    std::string lastStep() const
    {
        // The newest step stands at row commandCount() and not one below it, so with three steps
        // it is row 3.
        return U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay));
    }
    // Writes PNG data whatever the name says, and returns the full path as elements store it.
    vork::String scratchFile(const char* name, const wxImage& image)
    {
        const fs::path path = dir / name;
        const std::vector<std::uint8_t> bytes = pngBytes(image);
        qor::testing::writeFile(path, std::string(bytes.begin(), bytes.end()));
        return vork::String(path.string().c_str());
    }

    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    fs::path dir = qor::testing::scratchFolder();
};

// Graphic::fromItem() loads at once but does not throw on failure: it returns a graphic with no
// pictures, sides of 0 and a text in error(). Callers have to look at bitmap().IsOk(), and a
// further load() just returns false.
TEST_F(Elements, NeitherDataNorFileFailsToLoad)
{
    struct Case
    {
        const char* name;
        std::function<void(SetupItem&)> fill;
    } cases[] = {
        { "empty element", [](SetupItem&) {} },
        { "missing file", [](SetupItem& e) { e.insertUtf16(VID_FILE_NAME, vork::String("/no/such/picture.png")); } },
        { "data that is no picture",
            [](SetupItem& e) {
                const char junk[] = "not a picture at all";
                e.insertData(sizeof junk, junk);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graphic = Graphic::fromItem(element(c.fill));
        EXPECT_FALSE(graphic->bitmap().IsOk());
        EXPECT_FALSE(graphic->opaqueBitmap().IsOk());
        EXPECT_EQ(graphic->width(), 0);
        EXPECT_EQ(graphic->height(), 0);
        EXPECT_EQ(U(graphic->error()), "Load failed");
        EXPECT_FALSE(graphic->load());
    }
}

// Both refusals must come before the setup is touched, which is why the count of elements and the
// count of steps are compared at the end.
TEST_F(Elements, NoGraphicOrOneWithoutAPictureIsNotAdded)
{
    auto unloaded = Graphic::fromItem(element([](SetupItem&) {}));
    ASSERT_FALSE(unloaded->bitmap().IsOk());
    const int count = setup->setupItem()->childCount(TID_BITMAP);
    const int steps = history.commandCount();
    std::vector<std::string> messages;
    // The list holds pointers because a unique_ptr cannot be copied out of an initializer list.
    // The cast gives the null entry the same type as the other, without which the list's type
    // could not be deduced.
    for (std::unique_ptr<Graphic>* graphic : { static_cast<std::unique_ptr<Graphic>*>(nullptr), &unloaded }) {
        try {
            Graphic::newFromTemporary(*setup, graphic ? std::move(*graphic) : nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const vork::InternalException& e) {
            messages.push_back(U(e.message()));
        }
    }
    EXPECT_EQ(messages, (std::vector<std::string> { "newFromTemporary: invalid bitmap", "newFromTemporary: invalid bitmap" }));
    EXPECT_EQ(setup->setupItem()->childCount(TID_BITMAP), count);
    EXPECT_EQ(history.commandCount(), steps);
}

TEST_F(Elements, StoringWithoutALiveElementWritesNothing)
{
    // a temporary graphic has no element at all
    auto temporary
        = Graphic::temporaryFromBitmap(vork::String("/pictures/free.png"), filled(4, 2, 0, 0, 255));
    const int steps = history.commandCount();
    EXPECT_FALSE(temporary->store());
    EXPECT_TRUE(temporary->isTemporary());

    // a bound one whose element has left the setup
    auto bound = Graphic::newFromBitmap(*setup, vork::String("/pictures/gone.png"), filled(4, 2, 255, 0, 0));
    // Keeping the pointer lets the test ask the element itself whether it is still valid after it
    // has left the setup.
    const SetupItemPtr item = bound->item();
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        item->remove();
    }
    ASSERT_FALSE(item->isValid());
    const int afterRemove = history.commandCount();
    // store() has to notice the removal by itself: the graphic is still bound, but writing would
    // change an element that is no longer part of the setup.
    EXPECT_FALSE(bound->store());
    EXPECT_EQ(history.commandCount(), afterRemove);
    EXPECT_EQ(afterRemove, steps + 2) << "only the add and the removal are steps";
}

TEST_F(Elements, OnlyStoredBytesHaveAStoredHash)
{
    const char bytes[] = "some bytes";
    // The bytes are no picture, yet they have a hash: it depends on what is stored and not on
    // whether it can be shown. From here on this local variable hides the helper of the same name.
    auto filled = Graphic::fromItem(element([&](SetupItem& e) { e.insertData(sizeof bytes, bytes); }));
    EXPECT_EQ(filled->storedDataHash().size(), 40u);
    // a size with no bytes behind it, as a damaged file may hold
    auto sizeOnly = Graphic::fromItem(element([](SetupItem& e) { e.insertValueT<std::uint32_t>(VID_DATA_SIZE, 10); }));
    EXPECT_EQ(sizeOnly->storedDataHash(), "") << "no bytes, no hash";
    auto none = Graphic::fromItem(element([](SetupItem&) {}));
    EXPECT_EQ(none->storedDataHash(), "");
}

// Follows one element through its whole life: written as a single step, read back through a second
// graphic, refused when added again, and taken out by one undo.
TEST_F(Elements, ANewElementHoldsStreamAndPixelBlockAndReadsBack)
{
    wxImage picture = filled(6, 4, 255, 0, 0);
    picture.InitAlpha();
    // One pixel of alpha 40 tells the two stored forms apart. The pixel block has no room for
    // alpha, so finding 40 again below proves that the picture was read from the stream child.
    picture.SetAlpha(1, 1, 40);
    const int before = history.commandCount();
    auto graphic = Graphic::newFromBitmap(*setup, vork::String("/pictures/logo.png"), picture);
    EXPECT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(lastStep(), "Add Graphic");
    SetupItem& item = *graphic->item();
    EXPECT_EQ(item.tid(), TID_BITMAP);
    EXPECT_EQ(U(item.getString(VID_FILE_NAME)), "/pictures/logo.png");
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_SIZEX, 0), 6);
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_SIZEY, 0), 4);
    // The element's own data is the RGB565 block, 48 bytes for 6 x 4 pixels. The encoded picture
    // lies in the child, which has a size of its own.
    EXPECT_EQ(item.getValueT<std::uint32_t>(VID_DATA_SIZE, 0), 6u * 4u * 2u);
    EXPECT_EQ(item.childCount(TID_GRAPHIC_STREAM), 1);
    EXPECT_EQ(graphic->storedDataSize(), item.childAt(TID_GRAPHIC_STREAM, 0)->getValueT<std::uint32_t>(VID_DATA_SIZE, 0));
    EXPECT_EQ(graphic->hash().size(), 40u);
    EXPECT_EQ(U(graphic->fileRef().fileName), "logo.png");
    EXPECT_EQ(U(graphic->fileRef().displayPath), "logo.png"); // no such folder
    EXPECT_FALSE(graphic->opaqueBitmap().HasAlpha());

    auto again = Graphic::fromItem(graphic->item());
    ASSERT_TRUE(again->bitmap().IsOk()) << U(again->error());
    EXPECT_TRUE(again->error().empty());
    EXPECT_EQ(again->bitmap().GetSize(), wxSize(6, 4));
    ASSERT_TRUE(again->bitmap().HasAlpha());
    EXPECT_EQ(again->bitmap().GetAlpha(1, 1), 40);
    EXPECT_EQ(again->bitmap().GetRed(1, 1), 255);

    // a bound graphic cannot be added a second time
    const std::uint64_t count = setup->setupItem()->childCount(TID_BITMAP);
    try {
        // The graphic is moved into the call, so it must not be used afterwards, even though the
        // call throws.
        Graphic::newFromTemporary(*setup, std::move(again));
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(U(e.message()), "newFromTemporary: graphic is not a temporary");
    }
    EXPECT_EQ(setup->setupItem()->childCount(TID_BITMAP), static_cast<int>(count));

    // This takes back the add itself, which holds because the refused second add left no step on
    // top of it.
    history.undo();
    EXPECT_EQ(setup->setupItem()->childCount(TID_BITMAP), static_cast<int>(count) - 1);
}

// There are two older forms. PNG bytes directly in the element's data are just read, while an
// element with nothing but a file name is rewritten in the present form, with stream child and
// pixel block.
TEST_F(Elements, OlderElementsReadTheirPngDataOrConvertTheirFile)
{
    const wxImage blue = filled(5, 3, 0, 0, 255);
    const std::vector<std::uint8_t> png = pngBytes(blue);
    auto old = Graphic::fromItem(element([&](SetupItem& e) { e.insertData(static_cast<std::uint32_t>(png.size()), png.data()); }));
    ASSERT_TRUE(old->bitmap().IsOk()) << U(old->error());
    EXPECT_EQ(old->width(), 5);
    EXPECT_EQ(old->bitmap().GetBlue(4, 2), 255);

    const vork::String file = scratchFile("green.png", filled(7, 2, 0, 255, 0));
    SetupItemPtr item = element([&](SetupItem& e) { e.insertUtf16(VID_FILE_NAME, file); });
    const int before = history.commandCount();
    // Merely reading such an element changes the setup and adds a step to the history, so code
    // that only means to look must allow for it.
    auto converted = Graphic::fromItem(item);
    ASSERT_TRUE(converted->bitmap().IsOk()) << U(converted->error());
    EXPECT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(lastStep(), "Convert Graphic");
    EXPECT_EQ(item->childCount(TID_GRAPHIC_STREAM), 1);
    std::vector<std::uint8_t> block(item->getValueT<std::uint32_t>(VID_DATA_SIZE, 0));
    ASSERT_EQ(block.size(), 7u * 2u * 2u);
    item->getValue(VID_DATA, block.data(), static_cast<std::uint32_t>(block.size()));
    // Pure green quantises without error, so all 14 pixels have the same word.
    EXPECT_EQ(words(block), std::vector<std::uint16_t>(14, 0x07E0));
    EXPECT_EQ(U(converted->fileRef().displayPath), U(file)); // the folder exists
    EXPECT_TRUE(converted->fileRef().exists);
}

// An element that only names its file is converted when it loads, but only while it is in the
// setup: once removed, loading again neither succeeds nor records a step, even with the file back.
TEST_F(Elements, AFileIsConvertedOnlyIntoALiveElement)
{
    const fs::path path = dir / "late.png";
    const vork::String file(path.string().c_str());
    SetupItemPtr item = element([&](SetupItem& e) { e.insertUtf16(VID_FILE_NAME, file); });
    // The first load fails and leaves the element with its file name alone, so a later load may
    // still try the conversion.
    auto graphic = Graphic::fromItem(item);
    ASSERT_FALSE(graphic->bitmap().IsOk()) << "the file is not there yet";
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        item->remove();
    }
    ASSERT_FALSE(item->isValid());
    // The file now exists, so the removed element is the one thing left that can stop the
    // conversion.
    scratchFile("late.png", filled(3, 2, 0, 255, 0));
    const int steps = history.commandCount();
    const std::string hash = graphic->hash();
    EXPECT_FALSE(graphic->load());
    EXPECT_EQ(graphic->hash(), hash) << "nothing was read";
    EXPECT_EQ(U(graphic->error()), "Load failed");
    EXPECT_FALSE(graphic->bitmap().IsOk());
    EXPECT_EQ(graphic->width(), 0);
    EXPECT_EQ(graphic->height(), 0);
    EXPECT_EQ(history.commandCount(), steps);
    EXPECT_EQ(item->childCount(TID_GRAPHIC_STREAM), 0);

    // the same element left in the setup converts once the file is there
    SetupItemPtr live = element([&](SetupItem& e) { e.insertUtf16(VID_FILE_NAME, file); });
    auto again = Graphic::fromItem(live);
    ASSERT_TRUE(again->bitmap().IsOk()) << U(again->error());
    EXPECT_EQ(again->width(), 3);
    EXPECT_EQ(lastStep(), "Convert Graphic");
    EXPECT_EQ(live->childCount(TID_GRAPHIC_STREAM), 1);
}

// The refusal names the file and why: what is no picture, a file that is not there, a folder, a
// picture larger than the program takes, a picture cut short.
TEST_F(Elements, LoadingAFileRefusesWhatIsNoPictureAndSaysWhy)
{
    // The name ends in .png but the content is text: the kind is judged by the bytes.
    const fs::path text = dir / "notes.png";
    qor::testing::writeFile(text, "plain text");
    // a PNG header of 20000 x 10 pixels, and a whole picture cut after its header
    std::string huge = "\x89PNG\r\n\x1a\n";
    // The lengths are given because these literals contain zero bytes, at which a plain
    // std::string would stop. 0x4e20 is the 20000 and 0x0a the 10 of the message expected below.
    huge += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\x4e\x20\0\0\0\x0a", 8) + std::string(8, '\0');
    const fs::path large = dir / "large.png";
    qor::testing::writeFile(large, huge);
    std::string none = "\x89PNG\r\n\x1a\n";
    // A width of 16 and a height of 0, which gets a reason of its own and is not reported as
    // damage.
    none += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\0\x10\0\0\0\0", 8) + std::string(8, '\0');
    const fs::path empty = dir / "empty.png";
    qor::testing::writeFile(empty, none);
    const fs::path cut = dir / "cut.png";
    const std::string whole = qor::testing::readFile(fs::path(vork::toUtf8(scratchFile("whole.png", filled(4, 4, 255, 0, 0)))));
    // The signature and the header chunk take 33 bytes, so 40 leave kind and size readable while
    // the pixels are missing. The file passes the earlier checks and fails in the decoding.
    qor::testing::writeFile(cut, whole.substr(0, 40));
    const struct
    {
        fs::path path;
        const char* why;
    } cases[] = {
        { text, "it is not a picture of a kind the program reads (PNG, JPEG, BMP or GIF)." },
        { dir / "missing.png", "No such file or directory." },
        { dir, "it is a folder." },
        { large, "its size, 20000 x 10 pixels, is more than the program takes." },
        { empty, "its picture has no pixels." },
        { cut, "its picture data cannot be read: the file is damaged or cut short." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            loadImageFile(vork::String(c.path.string().c_str()));
            ADD_FAILURE() << "no exception";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(U(e.message()), "Failed to load image from file: " + c.path.string() + "\n" + c.why);
        }
    }
}

// A reference entry keeps the element's file name as well, so a change of file has to rewrite the
// entries that refer to the element along with the element itself. Otherwise they would go on
// naming the old file.
TEST_F(Elements, ANewSourceFileKeepsTheItemsThatReferToTheElement)
{
    const vork::String first = scratchFile("first.png", filled(4, 4, 255, 0, 0));
    const vork::String second = scratchFile("second.png", filled(8, 2, 0, 0, 255));
    auto graphic = Graphic::newFromBitmap(*setup, first, filled(4, 4, 255, 0, 0));
    SetupItemPtr user;
    {
        SetupUndoScope scope(*setup, vork::String("user"));
        user = setup->setupItem()->appendChild(TID_OUTPUT);
        user->createReference(7, VID_FILE_NAME, graphic->item().get());
    }
    ASSERT_EQ(user->getReference(7).get(), graphic->item().get());

    graphic->setSourceFile(second);
    EXPECT_EQ(graphic->width(), 8);
    EXPECT_EQ(U(graphic->item()->getString(VID_FILE_NAME)), U(second));
    EXPECT_EQ(user->getReference(7).get(), graphic->item().get()) << "the referring item follows the element";
    EXPECT_EQ(U(user->findReferenceEntry(7)->getString(VID_FILE_NAME)), U(second));

    // a file that does not load changes nothing
    const fs::path missing = dir / "missing.png";
    // The new file must be loaded before anything is written: path, size and reference are all as
    // they were after the exception.
    EXPECT_THROW(graphic->setSourceFile(vork::String(missing.string().c_str())), vork::Exception);
    EXPECT_EQ(U(graphic->fileRef().path), U(second));
    EXPECT_EQ(graphic->width(), 8);
    EXPECT_EQ(user->getReference(7).get(), graphic->item().get());

    // One undo brings back the first file and the entry together. It also shows that the failed
    // call recorded nothing, since its step would have been undone instead.
    history.undo(); // the change of file is one step
    EXPECT_EQ(U(graphic->item()->getString(VID_FILE_NAME)), U(first));
    EXPECT_EQ(user->getReference(7).get(), graphic->item().get());
}

TEST(Rescale, SettingsOfAnItemAndTheirFactors)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    SetupUndoScope scope(*setup, vork::String("settings"));
    SetupItemPtr item = setup->setupItem()->insertChild(TID_TEMPLATE_FILE, -1);
    // Nothing has been written to the item yet, so these are the values that stand in for missing
    // settings.
    GraphicRescaleSettings read = GraphicRescaleSettings::read(*item);
    EXPECT_TRUE(read.autoSize);
    EXPECT_TRUE(read.keepShape);
    EXPECT_EQ(read.background, 0u);
    EXPECT_TRUE(read.transparent);

    // keepShape is not set here and stays true, which is why the factors read back below use
    // scaleX for both directions.
    GraphicRescaleSettings s;
    s.autoSize = false;
    s.scaleX = 0.25;
    s.scaleY = 4.0;
    s.offsetX = 3.5;
    s.background = 0xFF112233;
    s.transparent = false;
    s.width = 40;
    s.height = 30;
    s.write(*item);
    const GraphicRescaleSettings back = GraphicRescaleSettings::read(*item);
    EXPECT_FALSE(back.autoSize);
    EXPECT_EQ(back.scaleX, 0.25);
    EXPECT_EQ(back.offsetX, 3.5);
    EXPECT_EQ(back.background, 0xFF112233u);
    EXPECT_FALSE(back.transparent);
    EXPECT_EQ(back.width, 40);
    EXPECT_EQ(back.factors(200, 100), std::make_pair(0.25, 0.25)); // keepShape: scaleY ignored
    s.keepShape = false;
    EXPECT_EQ(s.factors(200, 100), std::make_pair(0.25, 4.0));
    s.autoSize = true;
    // With autoSize the factors come from the sides, 40 / 200 and 30 / 100, and the stored scales
    // are ignored. The exact comparison holds for a single division, which rounds to the same
    // double as the literal; other arithmetic might differ in the last bit.
    EXPECT_EQ(s.factors(200, 100), std::make_pair(0.2, 0.3));
    s.keepShape = true;
    // With the shape kept, the smaller factor serves both directions, so the whole picture fits:
    // 0.2 gives 40 x 20 inside 40 x 30.
    EXPECT_EQ(s.factors(200, 100), std::make_pair(0.2, 0.2));
    // a source without a side scales that side by nothing
    s.keepShape = false;
    EXPECT_EQ(s.factors(0, 100), std::make_pair(0.0, 0.3));
    EXPECT_EQ(s.factors(200, 0), std::make_pair(0.2, 0.0));
    s.keepShape = true;
    // The missing side gives 0, which is the smaller factor and so applies to both directions.
    EXPECT_EQ(s.factors(200, 0), std::make_pair(0.0, 0.0));
}

TEST(Rescale, AWideSourceFillsTheUpperHalf)
{
    // left half red, right half blue, a white bar across the middle
    wxImage source = filled(200, 100, 200, 30, 30);
    source.SetRGB(wxRect(100, 0, 100, 100), 30, 30, 200);
    source.SetRGB(wxRect(0, 45, 200, 10), 255, 255, 255);
    // Only the size is set, so automatic size and kept shape apply: the factor is the smaller of
    // 100 / 200 and 100 / 100, and the picture becomes 100 x 50 at the top.
    GraphicRescaleSettings s;
    s.width = 100;
    s.height = 100;
    const wxImage out = s.render(source);
    ASSERT_TRUE(out.IsOk());
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.GetSize(), wxSize(100, 100));
    EXPECT_EQ(out.GetAlpha(10, 10), 255);
    EXPECT_EQ(out.GetRed(10, 10), 200);
    // Column 90 comes from column 180 of the source, in its blue half. Row 10 is well clear of the
    // white bar, which ends up around rows 22 to 27.
    EXPECT_EQ(out.GetBlue(90, 10), 200);
    // The scaled picture ends at row 50. Starting at 52 leaves out the rows at its edge, where
    // smoothing may leave some colour.
    for (int y = 52; y < 100; ++y)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(out.GetAlpha(x, y), 0) << x << "," << y; // the rest stays transparent

    const fs::path golden = fs::path(TRELLIQ_SCREENS_TEST_DATA) / "rescale_wide_into_square.png";
    wxImage expected;
    wxImage::AddHandler(new wxPNGHandler);
    if (!expected.LoadFile(golden.string(), wxBITMAP_TYPE_PNG)) {
        // Leaves the picture just made in the current folder, so that it can be looked at and, if
        // right, be taken as the golden image.
        out.SaveFile((fs::current_path() / "rescale_wide_into_square.actual.png").string(), wxBITMAP_TYPE_PNG);
        FAIL() << "no golden image " << golden;
    }
    ASSERT_TRUE(expected.HasAlpha());
    int worst = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Keeps the largest difference of any channel at any pixel. Up to 2 of 255 is
            // accepted, which leaves room for rounding, while a single pixel that is further off
            // fails the test.
            worst = std::max({ worst, std::abs(out.GetRed(x, y) - expected.GetRed(x, y)),
                std::abs(out.GetGreen(x, y) - expected.GetGreen(x, y)),
                std::abs(out.GetBlue(x, y) - expected.GetBlue(x, y)),
                std::abs(out.GetAlpha(x, y) - expected.GetAlpha(x, y)) });
        }
    if (worst > 2)
        out.SaveFile((fs::current_path() / "rescale_wide_into_square.actual.png").string(), wxBITMAP_TYPE_PNG);
    EXPECT_LE(worst, 2);

    // an opaque background fills the rest with its colour
    s.transparent = false;
    // Pixel (50, 90) lies in the half that the picture does not cover. This green reads the same
    // with red and blue swapped, so the next colour uses four different bytes.
    s.background = 0xFF00FF00;
    const wxImage opaque = s.render(source);
    EXPECT_EQ(opaque.GetAlpha(50, 90), 255);
    EXPECT_EQ(opaque.GetGreen(50, 90), 255);
    EXPECT_EQ(opaque.GetRed(50, 90), 0);
    EXPECT_EQ(opaque.GetBlue(50, 90), 0);
    // each byte of the colour is its own channel: red low, then green, then blue, then opacity
    s.background = 0x80563412;
    const wxImage mixed = s.render(source);
    EXPECT_EQ(mixed.GetRed(50, 90), 0x12);
    EXPECT_EQ(mixed.GetGreen(50, 90), 0x34);
    EXPECT_EQ(mixed.GetBlue(50, 90), 0x56);
    EXPECT_EQ(mixed.GetAlpha(50, 90), 0x80);
}

} // namespace
