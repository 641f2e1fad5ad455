// The zoom painter and the selection outline.
#include "trelliq/screens/gui/zoom_painter.h"

#include <chrono>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/graphics.h>

// Paints a page with zoom and offset, and draws a two-tone frame whose dashes run round a
// selection. The outline turns the clock into a phase, which says how far along the perimeter the
// light dashes begin. Larger frames on a native context are copied from a cached tile, and the few
// pixels that blend with the background are redrawn one by one; other frames are drawn as plain
// lines. ZoomPainter works through its graphics context while it has one and through the DC
// otherwise, so its methods test gc_ first.
SelectionOutline::SelectionOutline()
    : dark_(wxColour(102, 102, 102), 1, wxPENSTYLE_SOLID)
    , light_(wxColour(204, 204, 204), 1, wxPENSTYLE_USER_DASH)
{
    light_.SetDashes(2, dashes_);
}

void SelectionOutline::advance()
{
    // A period of 0 stops the pattern at its start and keeps the division below from dividing by
    // zero.
    if (period_ == 0) {
        phase_ = 0;
        return;
    }
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    // The phase comes from the clock, not from the number of calls, so the speed does not depend
    // on how often the outline is painted. With 4 and 300 it grows by one every 75 ms: 3000 ms
    // gives 40.
    phase_ = static_cast<int>((segment_ * now / period_) % modulus_);
}

wxPoint SelectionOutline::startPoint(const wxRect& rect) const
{
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    const wxPoint corners[4] = { { x, y }, { x + w - 1, y }, { x + w - 1, y + h - 1 }, { x, y + h - 1 } };
    const int lengths[4] = { w, h, w, h };
    const int perimeter = (w + h) * 2;
    int offset = perimeter > 0 ? phase_ % perimeter : 0;
    int j = 0;
    // Walks the sides clockwise from the top left until the offset falls within one. For a 10 x 6
    // rectangle at the origin and phase 25, it takes off 10 and 6, leaving 9 on the bottom side,
    // which gives the point (1, 5).
    for (int k = 0; k < 4 && offset >= lengths[j]; ++k) {
        offset -= lengths[j];
        j = (j + 1) % 4;
    }
    const wxPoint& a = corners[j];
    const wxPoint& b = corners[(j + 1) % 4];
    // For an empty rectangle the walk passes all four sides and ends at the first, whose length of
    // 0 must not be divided by.
    if (lengths[j] == 0)
        return a;
    return { a.x + (b.x - a.x) * offset / lengths[j], a.y + (b.y - a.y) * offset / lengths[j] };
}

void SelectionOutline::draw(wxDC& dc, const wxRect& rect) const
{
    // An empty rectangle has a perimeter of 0, which tileFor and linePoints would use as a
    // divisor.
    if (rect.width + rect.height == 0)
        return;
    // Small outlines are cheaper drawn line by line than from a picture with its corners drawn
    // again, and those narrower than a dash fold their lines onto each other.
    if (rect.width < 8 || rect.height < 8 || rect.width + rect.height < 64 || !vork::gui::wx::hasNativeContext(dc)) {
        drawLines(dc, rect);
        return;
    }
    const Tile& tile = tileFor(dc, rect);
    if (!tile.usable) {
        drawLines(dc, rect);
        return;
    }
    // the tile has a margin of one pixel; only the frame's band is copied
    const int w = tile.fixed.width();
    const int h = tile.fixed.height();
    // Three pixels cover the margin, the line and the pixel inside it. The bands overlap at the
    // corners, which does no harm, since tile pixels are either opaque or fully transparent.
    const wxRect band[4] = { { 0, 0, w, 3 }, { 0, h - 3, w, 3 }, { 0, 0, 3, h }, { w - 3, 0, 3, h } };
    tile.fixed.drawParts(dc, rect.x - 1, rect.y - 1, band, 4);
    for (const Patch& patch : tile.blended)
        drawPatch(dc, rect, patch);
}

const SelectionOutline::Tile& SelectionOutline::tileFor(wxDC& dc, const wxRect& rect) const
{
    const int perimeter = (rect.width + rect.height) * 2;
    // Phases a whole perimeter apart look alike and share a tile: at 100 x 50, phases 10 and 310
    // both give 10. The position is left out, so moving a selection reuses its tile.
    const auto key = std::make_tuple(rect.width, rect.height, phase_ % perimeter);
    auto found = tiles_.find(key);
    if (found != tiles_.end())
        return found->second;
    // Clearing invalidates references handed out earlier, so a caller may use its tile only until
    // the next call.
    if (tiles_.size() >= 64)
        tiles_.clear();
    // The entry exists before anything is rendered. When a step below fails, an unusable tile
    // stays in the map, and later draws of this size and phase go straight to drawLines without
    // another probe.
    Tile& tile = tiles_[key];
    // Drawn once over a background that is black in red and blue and white in green: a pixel whose
    // red equals its green is the same over anything, one that kept both is not part of the outline.
    const int w = rect.width + 2;
    const int h = rect.height + 2;
    vork::gui::wx::NativeImage probe;
    if (!probe.renderAs(dc, w, h, [&](wxDC& target) {
            target.SetBackground(wxBrush(wxColour(0, 255, 0)));
            target.Clear();
            drawLines(target, wxRect(1, 1, rect.width, rect.height));
        }))
        return tile;
    if (!tile.fixed.create(w, h, true))
        return tile;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* in = probe.row(y);
        std::uint32_t* out = tile.fixed.row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t red = (in[x] >> 16) & 0xFF;
            const std::uint32_t green = (in[x] >> 8) & 0xFF;
            const std::uint32_t blue = in[x] & 0xFF;
            out[x] = 0;
            if (red != blue)
                return tile; // not blended channel by channel alike: drawn line by line
            // A fully covered light pixel reads 204 in both channels and is stored as opaque. A
            // dark one covered by half reads about 51 in red and 178 in green, so it depends on
            // the background and becomes a patch.
            if (red == green)
                out[x] = 0xFF000000u | (red << 16) | (red << 8) | red;
            else if (red != 0 || green != 255)
                tile.blended.push_back(patchAt(rect, wxPoint(x - 1, y - 1)));
        }
    }
    tile.fixed.changed();
    // Each patch costs a clip and a redraw, so an outline with more than 16 of them is drawn as
    // lines instead.
    tile.usable = tile.blended.size() <= 16;
    return tile;
}

int SelectionOutline::keptPictures() const
{
    int count = 0;
    for (const auto& entry : tiles_)
        count += entry.second.usable;
    return count;
}

int SelectionOutline::linePoints(const wxRect& rect, wxPoint points[6]) const
{
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    const wxPoint corners[4] = { { x, y }, { x + w - 1, y }, { x + w - 1, y + h - 1 }, { x, y + h - 1 } };
    const int lengths[4] = { w, h, w, h };
    int offset = phase_ % ((w + h) * 2);
    int j = 0;
    for (int k = 0; k < 4 && offset >= lengths[j]; ++k) {
        offset -= lengths[j];
        j = (j + 1) % 4;
    }
    // Lists the start, the four corners after it and, if the start lies within a side, the start
    // again to close the loop. At 100 x 50 and phase 120 the start is 20 along the right side,
    // which makes 6 points. An offset of 0 makes 5, as the fourth corner is then the start itself.
    int n = 0;
    points[n++] = startPoint(rect);
    for (int k = 1; k <= 4; ++k)
        points[n++] = corners[(j + k) % 4];
    if (offset != 0)
        points[n++] = points[0];
    return n;
}

void SelectionOutline::drawLines(wxDC& dc, const wxRect& rect) const
{
    if (rect.width + rect.height == 0)
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The dark frame goes first, so that it shows through the gaps of the light dashes.
    dc.SetPen(dark_);
    dc.DrawRectangle(rect);
    wxPoint points[6];
    const int n = linePoints(rect, points);
    dc.SetPen(light_);
    dc.DrawLines(n, points);
}

SelectionOutline::Patch SelectionOutline::patchAt(const wxRect& rect, const wxPoint& pixel) const
{
    // A corner pixel takes its value from the lines that meet there only: a small frame with the
    // same corner, and the broken line from a whole number of dash periods before the corner to a
    // little after it, blend it alike. Elsewhere, or where the line starts or ends near the
    // corner, the whole outline is drawn again.
    Patch patch;
    patch.pixel = pixel;
    const int w = rect.width;
    const int h = rect.height;
    constexpr int frame = 6;
    constexpr int clearance = 2;
    // Two corner frames of 6 must fit along each side. Here and at the other early returns local
    // stays false, and drawPatch uses the whole outline.
    if (w < 2 * frame || h < 2 * frame)
        return patch;
    const wxPoint corners[4] = { { 0, 0 }, { w - 1, 0 }, { w - 1, h - 1 }, { 0, h - 1 } };
    const wxRect frames[4] = { { 0, 0, frame, frame }, { w - frame, 0, frame, frame },
        { w - frame, h - frame, frame, frame }, { 0, h - frame, frame, frame } };
    int corner = 0;
    while (corner < 4 && corners[corner] != pixel)
        ++corner;
    if (corner == 4)
        return patch;
    wxPoint points[6];
    const int n = linePoints(wxRect(0, 0, w, h), points);
    // Holds the length of the broken line from its start to each point, which tells where in the
    // dash pattern a corner falls.
    int distances[6] = {};
    for (int i = 1; i < n; ++i)
        distances[i] = distances[i - 1] + std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y);
    int at = 1;
    while (at < n - 1 && points[at] != pixel)
        ++at;
    if (points[at] != pixel || at == n - 1)
        return patch; // the line ends at this corner
    // The last multiple of the 8 pixel dash period that lies at least 2 before the corner. For a
    // corner at distance 79 it is 72, so the short line starts 7 pixels earlier with the pattern
    // in step.
    const int before = (distances[at] - clearance) / 8 * 8;
    // The short line is right only if it starts on the side leading into the corner and the next
    // side runs on for at least 3 pixels.
    if (distances[at] < clearance || before < distances[at - 1] || distances[at + 1] - distances[at] < clearance + 1
        || distances[n - 1] - distances[at] < clearance)
        return patch;
    const auto towards = [](const wxPoint& from, const wxPoint& to) {
        return wxPoint((to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y));
    };
    const wxPoint in = towards(points[at - 1], points[at]);
    const wxPoint out = towards(points[at], points[at + 1]);
    const int back = distances[at] - before;
    patch.frame = frames[corner];
    patch.lines[0] = wxPoint(pixel.x - in.x * back, pixel.y - in.y * back);
    patch.lines[1] = pixel;
    patch.lines[2] = wxPoint(pixel.x + out.x * (clearance + 1), pixel.y + out.y * (clearance + 1));
    patch.local = true;
    return patch;
}

void SelectionOutline::drawPatch(wxDC& dc, const wxRect& rect, const Patch& patch) const
{
    // The clip limits the redraw to this one pixel. Without it, neighbouring pixels that are
    // already painted would be blended a second time.
    vork::gui::wx::NativeClip clip(dc, wxRect(rect.x + patch.pixel.x, rect.y + patch.pixel.y, 1, 1));
    if (!clip.active())
        return;
    if (!patch.local) {
        drawLines(dc, rect);
        return;
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(dark_);
    dc.DrawRectangle(patch.frame.x + rect.x, patch.frame.y + rect.y, patch.frame.width, patch.frame.height);
    wxPoint points[3];
    for (int i = 0; i < 3; ++i)
        points[i] = wxPoint(patch.lines[i].x + rect.x, patch.lines[i].y + rect.y);
    dc.SetPen(light_);
    dc.DrawLines(3, points);
}

ZoomPainter::ZoomPainter(wxDC& dc)
    : dc_(&dc)
    , gc_(wxGraphicsContext::CreateFromUnknownDC(dc))
{
}

ZoomPainter::~ZoomPainter() = default;

void ZoomPainter::setTransform(double zoom, double offsetX, double offsetY)
{
    zoom_ = zoom;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    if (gc_) {
        // Pixels stay sharp at 100 % and from 200 % up; other zooms are smoothed.
        gc_->SetInterpolationQuality(zoom == 1.0 || zoom >= 2.0 ? wxINTERPOLATION_NONE : wxINTERPOLATION_GOOD);
        // Translate and Scale add to the current matrix, so it is reset first. Translating before
        // scaling keeps the offset in device pixels.
        gc_->SetTransform(gc_->CreateMatrix());
        gc_->Translate(offsetX, offsetY);
        gc_->Scale(zoom, zoom);
    } else {
        dc_->SetUserScale(zoom, zoom);
        dc_->SetDeviceOrigin(static_cast<wxCoord>(offsetX), static_cast<wxCoord>(offsetY));
    }
}

wxRect ZoomPainter::toDevice(const wxRect& r) const
{
    // Position and size are truncated separately: at zoom 1.5 and offset 10, x 3 gives 14 and
    // width 5 gives 7.
    return { static_cast<int>(r.x * zoom_ + offsetX_), static_cast<int>(r.y * zoom_ + offsetY_),
        static_cast<int>(r.width * zoom_), static_cast<int>(r.height * zoom_) };
}

void ZoomPainter::drawBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    if (gc_)
        gc_->DrawBitmap(bitmap, 0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    else
        dc_->DrawBitmap(bitmap, 0, 0, false);
}

void ZoomPainter::clear(const wxColour& colour)
{
    dc_->SetBackground(wxBrush(colour));
    dc_->Clear();
}

void ZoomPainter::endGraphics()
{
    // Pending drawing is flushed before the context goes. The DC is then set to plain device
    // pixels, the units toDevice returns, and toDevice still uses the last zoom and offset.
    if (gc_) {
        gc_->Flush();
        gc_.reset();
    }
    dc_->SetUserScale(1.0, 1.0);
    dc_->SetDeviceOrigin(0, 0);
}
