/*
 * Draws the status and object images in code on transparent 16 by 16 bitmaps. A painter function
 * draws one image on a canvas that paintImage supplies, and the two list classes run their
 * painters in a fixed order, so an image is identified by its place in the list. Object images
 * come in pairs, plain then marked, and are built once for the program. Bitmaps need wxWidgets to
 * be initialised first.
 */
#include "editor/gui/image_lists.h"

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include <functional>
#include <memory>

namespace editor {

namespace {

constexpr int kImageSize = 16;

using Painter = std::function<void(wxGraphicsContext&)>;

wxBitmap paintImage(const Painter& paint)
{
    wxImage image(kImageSize, kImageSize);
    image.InitAlpha();
    // InitAlpha starts opaque, so the whole canvas is cleared to transparent; otherwise the pixels
    // a painter leaves out would show as black.
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < kImageSize; ++x)
            image.SetAlpha(x, y, 0);
    {
        // The context writes its drawing back to the image when it is destroyed, so the inner
        // block has to end before the bitmap is made. Without a context the image stays blank but
        // still takes its place in the list.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc) {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            paint(*gc);
        }
    }
    return wxBitmap(image);
}

// x and y are the top left corner and d the diameter: 1, 1, 14 spans 1 to 15 on both axes, centred
// on 8. The outline is a darker shade of the fill.
void circle(wxGraphicsContext& gc, const wxColour& fill, double x, double y, double d)
{
    gc.SetPen(wxPen(fill.ChangeLightness(70)));
    gc.SetBrush(wxBrush(fill));
    gc.DrawEllipse(x, y, d, d);
}

void letter(wxGraphicsContext& gc, const wxString& text, const wxColour& colour, double size, double cx, double cy)
{
    // The font is set before measuring because the extent depends on it; half the extent is then
    // taken off so that cx, cy is the middle of the text.
    gc.SetFont(wxFont(wxFontInfo(size).Bold().Family(wxFONTFAMILY_SWISS)), colour);
    double w = 0;
    double h = 0;
    gc.GetTextExtent(text, &w, &h);
    gc.DrawText(text, cx - w / 2, cy - h / 2);
}

// Covers 9 to 15 on both axes, the lower right corner. The painters call it last so that it stays
// on top of the main symbol.
void plus(wxGraphicsContext& gc)
{
    gc.SetPen(wxPen(wxColour(0, 120, 0), 2));
    gc.StrokeLine(12, 9, 12, 15);
    gc.StrokeLine(9, 12, 15, 12);
}

// One range serves both axes: 5 to 11 is centred on 8, while 2 to 9 moves the cross to the upper
// left and makes room for the plus.
void cross(wxGraphicsContext& gc, const wxColour& colour, double from, double to, double width)
{
    gc.SetPen(wxPen(colour, static_cast<int>(width)));
    gc.StrokeLine(from, from, to, to);
    gc.StrokeLine(from, to, to, from);
}

void triangle(wxGraphicsContext& gc, const wxColour& fill, const wxColour& outline)
{
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(8, 1);
    path.AddLineToPoint(15, 14);
    path.AddLineToPoint(1, 14);
    path.CloseSubpath();
    gc.SetPen(wxPen(outline));
    // An invalid colour such as wxNullColour asks for the outline alone.
    gc.SetBrush(fill.IsOk() ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
    gc.DrawPath(path);
}

void octagon(wxGraphicsContext& gc, const wxColour& fill)
{
    wxGraphicsPath path = gc.CreatePath();
    const double p[][2] = { { 5, 1 }, { 11, 1 }, { 15, 5 }, { 15, 11 }, { 11, 15 }, { 5, 15 }, { 1, 11 }, { 1, 5 } };
    path.MoveToPoint(p[0][0], p[0][1]);
    for (int i = 1; i < 8; ++i)
        path.AddLineToPoint(p[i][0], p[i][1]);
    path.CloseSubpath();
    gc.SetPen(wxPen(fill.ChangeLightness(60)));
    gc.SetBrush(wxBrush(fill));
    gc.DrawPath(path);
}

void tick(wxGraphicsContext& gc, const wxColour& colour)
{
    gc.SetPen(wxPen(colour, 2));
    gc.StrokeLine(2, 8, 5, 12);
    gc.StrokeLine(5, 12, 11, 3);
}

// The two bars run from x 8 to 15 in the lower half. A second call after a shift of -6 covers 2 to
// 9, which gives the doubled struck sign.
void equals(wxGraphicsContext& gc, const wxColour& colour, bool struck)
{
    gc.SetPen(wxPen(colour, 2));
    gc.StrokeLine(8, 9, 15, 9);
    gc.StrokeLine(8, 13, 15, 13);
    if (struck)
        gc.StrokeLine(14, 7, 9, 15);
}

const wxColour kInfo(30, 90, 200);
const wxColour kWarning(245, 190, 20);
const wxColour kError(210, 30, 30);
const wxColour kSolidError(140, 0, 0);

// The status images in list order: information, crosses, warnings, errors, comparison marks.
std::vector<Painter> statusPainters()
{
    // The position in this list decides the image index, so a new painter belongs at the end;
    // inserting one earlier shifts the index of those behind it.
    return {
        [](wxGraphicsContext& gc) { circle(gc, kInfo, 1, 1, 14); letter(gc, "i", *wxWHITE, 8, 8, 8); },
        [](wxGraphicsContext& gc) { cross(gc, kError, 4, 12, 2); },
        [](wxGraphicsContext& gc) { cross(gc, kError, 2, 9, 2); plus(gc); },
        [](wxGraphicsContext& gc) { circle(gc, kInfo, 0, 0, 11); letter(gc, "i", *wxWHITE, 6, 5.5, 5.5); plus(gc); },
        [](wxGraphicsContext& gc) { triangle(gc, kWarning, wxColour(120, 90, 0)); letter(gc, "!", *wxBLACK, 7, 8, 9.5); },
        [](wxGraphicsContext& gc) { triangle(gc, kWarning, wxColour(120, 90, 0)); letter(gc, "!", *wxBLACK, 7, 8, 9.5); plus(gc); },
        [](wxGraphicsContext& gc) { octagon(gc, kError); cross(gc, *wxWHITE, 5, 11, 2); },
        [](wxGraphicsContext& gc) { octagon(gc, kError); cross(gc, *wxWHITE, 5, 11, 2); plus(gc); },
        [](wxGraphicsContext& gc) { circle(gc, kSolidError, 1, 1, 14); cross(gc, *wxWHITE, 5, 11, 2); },
        [](wxGraphicsContext& gc) { circle(gc, kSolidError, 1, 1, 14); cross(gc, *wxWHITE, 5, 11, 2); plus(gc); },
        [](wxGraphicsContext& gc) {
            // Body first, then the ellipse centred on its top edge at y 3, which covers that edge
            // and makes a cylinder; the error dot goes over both.
            gc.SetPen(wxPen(wxColour(60, 60, 60)));
            gc.SetBrush(wxBrush(wxColour(200, 200, 210)));
            gc.DrawRectangle(2, 3, 10, 11);
            gc.DrawEllipse(2, 1, 10, 4);
            circle(gc, kError, 9, 9, 7);
        },
        [](wxGraphicsContext& gc) { tick(gc, kInfo); equals(gc, kInfo, false); },
        [](wxGraphicsContext& gc) { tick(gc, kInfo); equals(gc, kInfo, false); letter(gc, "?", kInfo, 6, 13, 3); },
        [](wxGraphicsContext& gc) { equals(gc, kError, true); gc.Translate(-6, 0); equals(gc, kError, true); },
        [](wxGraphicsContext& gc) { equals(gc, kError, true); letter(gc, "?", kError, 7, 4, 5); },
        [](wxGraphicsContext& gc) { triangle(gc, wxNullColour, kError); letter(gc, "!", kError, 7, 8, 9.5); },
        [](wxGraphicsContext& gc) {
            wxGraphicsPath path = gc.CreatePath();
            path.MoveToPoint(10, 0);
            path.AddLineToPoint(3, 9);
            path.AddLineToPoint(8, 9);
            path.AddLineToPoint(5, 16);
            path.AddLineToPoint(13, 6);
            path.AddLineToPoint(8, 6);
            path.CloseSubpath();
            gc.SetPen(wxPen(wxColour(150, 110, 0)));
            gc.SetBrush(wxBrush(kWarning));
            gc.DrawPath(path);
        },
    };
}

// One object kind: its colour and letter; the variant (odd index) gets a small marker.
struct ObjectKind
{
    wxColour colour;
    // Read as UTF-8, so it may be a sign outside ASCII, as the arrow of two kinds is.
    const char* letter;
};

wxBitmap objectImage(const ObjectKind& kind, bool variant)
{
    // Capturing kind by reference is enough, as paintImage runs the painter before it returns.
    return paintImage([&kind, variant](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kind.colour.ChangeLightness(60)));
        gc.SetBrush(wxBrush(kind.colour));
        gc.DrawRoundedRectangle(1, 1, 14, 14, 3);
        letter(gc, wxString::FromUTF8(kind.letter), *wxWHITE, 7, 8, 8);
        if (variant) {
            gc.SetPen(wxPen(*wxWHITE));
            gc.SetBrush(wxBrush(wxColour(20, 20, 20)));
            gc.DrawEllipse(10, 10, 6, 6);
        }
    });
}

} // namespace

VSgbImageListStatus::VSgbImageListStatus(bool leadingBlank)
{
    // The blank moves the painters up by one: the plain octagon is image 6 without it and image 7
    // with it.
    if (leadingBlank)
        mImages.push_back(paintImage([](wxGraphicsContext&) { }));
    for (const Painter& painter : statusPainters())
        mImages.push_back(paintImage(painter));
}

VSgbImageListObject::VSgbImageListObject()
{
    // pairs in index order: 0 generic, 2 database, 4 node, 6 member node, 8 message, 10 node message,
    // 12 signal, 14 found gateway signal, 16 network, 18 vehicle network, 20 and 22 node signal lists,
    // 24 and 26 node signals, 28 control unit, 30 vehicle control unit, 32 vehicle, 34 and 36 spare,
    // 38 attribute definition, 40 node group, 42 network node group, 44 gateways, 46 environment
    // variable, 48 signal group, 50 value table, 52 value description, 54 packet signal, 56 mapped
    // signal, 58 signal sent and received, 60 message signal sent and received, 62 and 64 message signals, 66 and 68 received signals, 70 protocol message
    const ObjectKind kinds[36] = {
        { wxColour(128, 128, 128), "?" }, { wxColour(90, 90, 160), "D" }, { wxColour(0, 130, 70), "N" },
        { wxColour(60, 160, 100), "n" }, { wxColour(30, 90, 200), "M" }, { wxColour(80, 130, 220), "m" },
        { wxColour(200, 110, 0), "S" }, { wxColour(170, 130, 0), "G" }, { wxColour(120, 60, 160), "B" },
        { wxColour(150, 90, 190), "b" }, { wxColour(0, 140, 140), "T" }, { wxColour(0, 110, 160), "R" },
        { wxColour(0, 150, 120), "t" }, { wxColour(0, 120, 180), "r" }, { wxColour(110, 80, 40), "E" },
        { wxColour(140, 100, 60), "e" }, { wxColour(60, 60, 60), "V" }, { wxColour(150, 150, 150), "-" },
        { wxColour(150, 150, 150), "-" }, { wxColour(170, 40, 110), "A" }, { wxColour(0, 100, 60), "g" },
        { wxColour(40, 120, 80), "g" }, { wxColour(160, 120, 0), "W" }, { wxColour(100, 100, 0), "X" },
        { wxColour(200, 80, 40), "s" }, { wxColour(120, 0, 120), "L" }, { wxColour(150, 40, 150), "l" },
        { wxColour(210, 130, 40), "P" }, { wxColour(210, 150, 70), "p" }, { wxColour(0, 135, 150), "\u2195" },
        { wxColour(0, 125, 170), "\u2195" }, { wxColour(60, 110, 210), "k" }, { wxColour(90, 140, 220), "v" },
        { wxColour(0, 140, 160), "q" }, { wxColour(0, 160, 180), "w" }, { wxColour(30, 60, 150), "J" },
    };
    // Kind k yields images 2k and 2k + 1: kinds[6], the letter S, gives 12 plain and 13 with the
    // marker. The 36 kinds make 72 images, and reordering them would change what an index shows.
    for (const ObjectKind& kind : kinds) {
        mImages.push_back(objectImage(kind, false));
        mImages.push_back(objectImage(kind, true));
    }
}

const std::vector<wxBitmap>& GetObjectImages()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const VSgbImageListObject images;
    return images.Images();
}

} // namespace editor
