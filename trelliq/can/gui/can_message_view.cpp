/*
 * Draws a CAN message as eight byte rows of eight bit cells, with its signals as coloured boxes,
 * and answers mouse hits on them. The signals come either from a borrowed frame or from a list of
 * setup signals, and factsOf() brings both to one form. The setters only store their input and
 * invalidate the canvas. draw() then computes the layout, the cell map and the fitted names in the
 * shared state, and hit testing reads them from there, so hits follow the last drawing.
 */
#include "trelliq/can/gui/can_message_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include "vork/base/format.h"
#include "vork/gui/canvas.h"
#include "vork/svg/agg_renderer.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_fit.h"

namespace {

// Colours as 0xRRGGBB. paletteColour() wraps with a literal 25, so a change in the number of
// entries must be made there too.
constexpr std::array<std::uint32_t, 25> kPalette = { 0xFF0000, 0xFF7F00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF,
    0xC0C0C0, 0xFF00FF, 0xDC143C, 0xB8860B, 0x008B8B, 0x556B2F, 0x8FBC8B, 0x00CED1, 0x1E90FF, 0x696969, 0xDAA520,
    0xC71585, 0xCD5C5C, 0x32CD32, 0x6B8E23, 0xFF4500, 0x8B4513, 0xBC8F8F, 0xD8BFD8 };

wxColour blend(const wxColour& a, const wxColour& b, double t)
{
    auto mix = [t](int x, int y) { return static_cast<unsigned char>(x + (y - x) * t); };
    return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

agg::rgba8 toAgg(const wxColour& c, unsigned alpha)
{
    return agg::rgba8(c.Red(), c.Green(), c.Blue(), alpha);
}

void fillPath(vork::gui::wx::AggBitmapRenderer& r, agg::path_storage& path, const agg::rgba8& colour)
{
    r.setColour(colour);
    r.drawPath(path);
}

void strokePath(vork::gui::wx::AggBitmapRenderer& r, agg::path_storage& path, const agg::rgba8& colour)
{
    agg::conv_stroke<agg::path_storage> outline(path);
    outline.width(1.0);
    r.setColour(colour);
    r.drawPath(outline);
}

agg::path_storage rectangle(double x1, double y1, double x2, double y2)
{
    agg::path_storage p;
    p.move_to(x1, y1);
    p.line_to(x2, y1);
    p.line_to(x2, y2);
    p.line_to(x1, y2);
    p.close_polygon();
    return p;
}

} // namespace

// What is shown, together with the results of the last draw(). Only one source is active at a
// time, and the setter of one drops the other.
struct CanMessageView::State
{
    enum class Source { None, Frame, Receive };
    Source source = Source::None;
    // Borrowed: the frame must stay alive until setFrame(), setSignals() or clear() replaces it,
    // because drawing and hovering read its signals again.
    const CanLayoutFrame* frame = nullptr;
    std::vector<CanSetupSignal> receive;
    CanLayoutSignalRef selected;
    CanLayoutSignalRef hovered;
    vork::String hoverText;
    std::vector<vork::String> names;
    canlayout::CellMap cells {};
    wxRect outer;
    wxRect grid;
    int cellWidth = 0;
    int cellHeight = 0;
    int smallMargin = 3;
    int largeMargin = 5;
    // Zero would mean signal 0 in every cell; -1 marks a cell without a signal, also before the
    // first draw.
    State() { cells.fill(-1); }
};

// One signal in the form drawing and hovering need, whichever source it came from. The bits hold
// the least significant bit, and ref identifies the signal for comparison with the selection and
// the hovered one.
struct CanMessageView::Facts
{
    vork::String name;
    vork::String comment;
    CanBitSignal bits;
    CanLayoutSignalRef ref;
};

CanMessageView::CanMessageView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
    , canvas_(std::make_unique<vork::gui::wx::Canvas>())
    , state_(std::make_unique<State>())
{
    canvas_->attach(this, [this](vork::gui::wx::BitmapBuffer& buffer) { draw(buffer); });
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    SetForegroundColour(vork::gui::wx::SmartColour(18).colour());
    wxFont font = GetFont();
    font.SetPointSize(7);
    SetFont(font);
    Bind(wxEVT_LEFT_DOWN, &CanMessageView::onLeftDown, this);
    Bind(wxEVT_MOTION, &CanMessageView::onMotion, this);
}

CanMessageView::~CanMessageView()
{
    // the canvas unbinds itself from this window while the window still exists
    canvas_.reset();
}

// Null empties the view. The selection is left alone; when the new frame doesn't hold it,
// selectedIndex() gives -1 and nothing is highlighted.
void CanMessageView::setFrame(const CanLayoutFrame* frame)
{
    state_->receive.clear();
    state_->frame = frame;
    state_->source = frame ? State::Source::Frame : State::Source::None;
    refresh();
}

void CanMessageView::setSignals(const std::vector<CanSetupSignal>& signals)
{
    state_->frame = nullptr;
    state_->receive = signals;
    state_->source = State::Source::Receive;
    refresh();
}

void CanMessageView::setSelected(const CanLayoutSignal* signal)
{
    // Reset first, so that a selection left from the other kind of source cannot remain beside the
    // new one.
    state_->selected = CanLayoutSignalRef();
    state_->selected.frameSignal = signal;
    refresh();
}

void CanMessageView::setSelected(const CanSetupSignal& signal)
{
    state_->selected = CanLayoutSignalRef();
    state_->selected.receive = signal;
    refresh();
}

void CanMessageView::clear()
{
    state_->source = State::Source::None;
    state_->frame = nullptr;
    state_->receive.clear();
    state_->selected = CanLayoutSignalRef();
    state_->hovered = CanLayoutSignalRef();
    refresh();
}

void CanMessageView::refresh()
{
    canvas_->invalidateAll();
}

int CanMessageView::signalCount() const
{
    switch (state_->source) {
    // The frame is not null here, since setFrame() chooses this source only for a non-null
    // pointer.
    case State::Source::Frame: return static_cast<int>(state_->frame->signals.size());
    case State::Source::Receive: return static_cast<int>(state_->receive.size());
    default: return 0;
    }
}

// The index must lie in 0 to signalCount() - 1; it is not checked here.
CanMessageView::Facts CanMessageView::factsOf(int index) const
{
    Facts f;
    if (state_->source == State::Source::Frame) {
        const CanLayoutSignal& s = *state_->frame->signals[static_cast<std::size_t>(index)];
        f.name = vork::String::fromUtf8(s.name.data(), s.name.size());
        f.comment = vork::String::fromUtf8(s.comment.data(), s.comment.size());
        f.bits.length = s.bitLength;
        f.bits.motorola = s.bigEndian;
        // A frame's start bit names the most significant bit in Motorola order and has to be
        // converted. The setup signals below already give the least significant bit, so theirs
        // goes in unconverted.
        f.bits.firstBit = canlayout::frameFirstBit(s.startBit, s.bitLength, s.bigEndian);
        f.ref.frameSignal = &s;
    } else {
        const CanSetupSignal& s = state_->receive[static_cast<std::size_t>(index)];
        f.name = s.name();
        f.comment = s.comment();
        f.bits.length = s.bitLength() & 0xFF;
        f.bits.motorola = s.byteOrder() == vork::CanEndian::Big;
        f.bits.firstBit = s.startBit() & 0xFF;
        f.ref.receive = s;
    }
    return f;
}

// Searches by identity at each call instead of keeping an index, so the selection survives signals
// being added or reordered. The first match wins.
int CanMessageView::selectedIndex() const
{
    if (state_->selected.isEmpty())
        return -1;
    const int n = signalCount();
    for (int i = 0; i < n; ++i)
        if (factsOf(i).ref == state_->selected)
            return i;
    return -1;
}

std::uint32_t CanMessageView::paletteColour(int index)
{
    // The second addition and remainder keep negative indexes in range: 25 gives entry 0, and -1
    // gives entry 24.
    return kPalette[static_cast<std::size_t>(((index % 25) + 25) % 25)];
}

// Paints in layers: background and shaded rows, then the translucent signal boxes, then grid,
// numbers and names on top. It also refreshes the layout, cells and names that hitTest(),
// cellMap() and drawnName() read.
void CanMessageView::draw(vork::gui::wx::BitmapBuffer& buffer)
{
    using namespace vork::gui::wx;
    State& s = *state_;
    const int W = buffer.width();
    const int H = buffer.height();
    const bool dark = themeMode() == 1;
    const wxColour background = GetBackgroundColour();
    const wxColour foreground = GetForegroundColour();
    const wxColour gridColour = dark ? blend(foreground, background, 0.5) : foreground;
    const wxColour shade = blend(background, foreground, 0.3);
    const wxColour band = dark ? SmartColour(12).colour() : blend(background, foreground, 0.7);
    const unsigned fillAlpha = dark ? 95 : 127;
    const agg::rgba8 line = toAgg(foreground, foreground.Alpha());

    wxBitmap& bitmap = buffer.bitmap();
    auto* dc = new wxMemoryDC(bitmap);
    dc->SetFont(GetFont());
    dc->SetPen(wxPen(foreground, 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc->SetTextForeground(foreground);
    dc->SetBackground(wxBrush(background));
    dc->Clear();
    wxCoord lw = 0;
    wxCoord lh = 0;
    // Measured once; this width centres all eight byte labels, and the height serves every text
    // line below.
    const vork::String byteLabel0 = vork::FormatArgs(vork::translate("Byte %0")).argInt(0).str();
    dc->GetTextExtent(byteLabel0, &lw, &lh);

    // layout
    s.cellWidth = std::max(0, (W - 1) / 9);
    s.cellHeight = std::max(0, (H - 1) / 8);
    s.outer = wxRect(0, 0, 9 * s.cellWidth, 8 * s.cellHeight);
    s.grid = wxRect(s.cellWidth, 0, 8 * s.cellWidth, 8 * s.cellHeight);
    s.smallMargin = static_cast<int>(dpiScale(this, 3));
    s.largeMargin = static_cast<int>(dpiScale(this, 5));
    s.cells.fill(-1);

    const int count = signalCount();
    std::vector<Facts> facts;
    facts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        facts.push_back(factsOf(i));
    const int selected = selectedIndex();
    const bool hasSource = count > 0 || s.source == State::Source::Frame;
    if (hasSource) {
        // Rows from the frame's length on are shaded, so a length of 5 shades rows 5 to 7. Setup
        // signals carry no length here and count as 8 bytes.
        const int dlc = s.source == State::Source::Frame ? (s.frame->dlc & 0xFF) : (count > 0 ? 8 : 0);
        if (dlc < 8) {
            dc->SetPen(*wxTRANSPARENT_PEN);
            dc->SetBrush(wxBrush(shade, wxBRUSHSTYLE_SOLID));
            for (int row = dlc; row < 8; ++row)
                dc->DrawRectangle(s.outer.x, s.outer.y + row * s.cellHeight, s.outer.width, s.cellHeight);
        }
        // The bitmap must not be selected into a device context while its pixels are accessed
        // directly, so the context is given up here and a new one made afterwards.
        delete dc;
        dc = nullptr;
        if (s.grid.width > 0 && s.grid.height > 0) {
            wxNativePixelData data(bitmap);
            if (data) {
                static_assert(wxNativePixelFormat::SizePixel == 3, "the canvas buffers are 24-bit");
                constexpr bool rgbOrder = wxNativePixelFormat::RED == 0;
                wxNativePixelData::Iterator origin(data);
                // Starting at the grid's corner makes the renderer's coordinates relative to the
                // grid: x = 0 is the left edge of bit 7, without the label column.
                origin.Offset(data, s.grid.x, s.grid.y);
                AggBitmapRenderer r;
                r.attach(origin.m_ptr, s.grid.width, s.grid.height, data.GetRowStride(),
                    rgbOrder ? PixelLayout::Rgb : PixelLayout::Bgr);
                const double cw = s.cellWidth;
                const double ch = s.cellHeight;
                const double large = s.largeMargin;
                const double half = large / 2.0;
                // The selected signal comes last, so its box lies on top and it owns the cells it
                // shares with others.
                for (int index : canlayout::drawingOrder(count, selected)) {
                    const Facts& f = facts[static_cast<std::size_t>(index)];
                    const std::uint32_t rgb = paletteColour(index);
                    const agg::rgba8 fill((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, fillAlpha);
                    const bool isSelected = index == selected;
                    const int msb = canlayout::mostSignificantBit(f.bits);
                    for (int row = 0; row < 8; ++row) {
                        const CanBitRange range = canlayout::rowRange(f.bits, row);
                        if (range.isEmpty())
                            continue;
                        const int m = range.first;
                        const int c = range.count;
                        for (int b = m; b < m + c; ++b)
                            s.cells[static_cast<std::size_t>(canlayout::cellOf(b))] = index;
                        // Bits grow to the left, so the highest bit sets the left edge. In row 1,
                        // bits 10 to 12 (m = 10, c = 3) reach from 3 to 6 cell widths.
                        const double xL = (8 * row + 8 - m - c) * cw;
                        const double xR = (8 * row + 8 - m) * cw;
                        const double top = row * ch;
                        const double bottom = top + ch;
                        agg::path_storage box = rectangle(xL + 0.5, top + 0.5, xR + 0.5, bottom + 0.5);
                        fillPath(r, box, fill);
                        if (isSelected) {
                            // Inset by a pixel against the filled box, so the outline stays clear
                            // of the grid lines drawn later.
                            agg::path_storage frame = rectangle(xL + 1.5, top + 1.5, xR - 0.5, bottom - 0.5);
                            strokePath(r, frame, line);
                            const int bx = static_cast<int>(xL + 0.5);
                            const int bw = static_cast<int>(xR + 0.5) - bx;
                            // Band behind the name, as high as a text line with a small margin
                            // above and below. It is filled after the outline and therefore covers
                            // the outline's upper part.
                            r.fillRect(bx, static_cast<int>(top), bw, lh + 2 * s.smallMargin, toAgg(band, 255));
                        }
                        // Height of the arrow line. The bit numbers stand a text height and the
                        // small margin above the cell's bottom; the larger margin used here lifts
                        // the arrow over them.
                        const double g = top + ch - lh - large + 0.5;
                        double rightEnd = xR + 0.5;
                        // The dot marks the least significant bit and the arrow head the most
                        // significant one. A signal over several rows has each in the row that
                        // holds that bit, and rows between show only the stem.
                        if (m == f.bits.firstBit) {
                            agg::ellipse dot(xR + 0.5 - large, g, half, half);
                            r.setColour(line);
                            r.drawPath(dot);
                            rightEnd = xR + 0.5 - large;
                        }
                        double leftEnd = xL + 0.5;
                        if (m + c - 1 == msb) {
                            agg::path_storage head;
                            head.move_to(xL + 0.5 + half, g);
                            head.line_to(xL + 0.5 + half + large, g - half);
                            head.line_to(xL + 0.5 + half + large, g + half);
                            head.close_polygon();
                            fillPath(r, head, line);
                            leftEnd = xL + 0.5 + 2 * half;
                        }
                        agg::path_storage stem;
                        stem.move_to(leftEnd, g);
                        stem.line_to(rightEnd, g);
                        strokePath(r, stem, line);
                    }
                }
                // Lets go of the pixels while the pixel data object still exists.
                r.attach(nullptr, 0, 0, 0, PixelLayout::Rgb);
            }
        }
        dc = new wxMemoryDC(bitmap);
        // A new context starts with default settings, so font and text colour are set again.
        dc->SetFont(GetFont());
        dc->SetTextForeground(foreground);
    }

    // grid and numbers
    dc->SetPen(wxPen(gridColour, 1, wxPENSTYLE_SOLID));
    for (int i = 0; i <= 9; ++i) {
        const int x = s.outer.x + i * s.cellWidth;
        // DrawLine leaves out its end point; the extra pixel carries the vertical line onto the
        // bottom line, and the last vertical one fills the right ends of the horizontal lines.
        dc->DrawLine(x, s.outer.y, x, s.outer.y + s.outer.height + 1);
    }
    for (int i = 0; i <= 8; ++i) {
        const int y = s.outer.y + i * s.cellHeight;
        dc->DrawLine(s.outer.x, y, s.outer.x + s.outer.width, y);
    }
    for (int row = 0; row < 8; ++row) {
        const vork::String label = vork::FormatArgs(vork::translate("Byte %0")).argInt(row).str();
        dc->DrawText(label, s.outer.x + (s.cellWidth - lw) / 2, s.outer.y + row * s.cellHeight + (s.cellHeight - lh) / 2);
        for (int column = 0; column < 8; ++column) {
            // Inverse of cellOf(): row 1, column 0 shows 15, and column 7 shows 8.
            const vork::String number = vork::String::number(8 * row + 7 - column);
            const int w = dc->GetTextExtent(number).x;
            dc->DrawText(number, s.grid.x + (column + 1) * s.cellWidth - s.smallMargin - w,
                s.grid.y + (row + 1) * s.cellHeight - s.smallMargin - lh);
        }
    }

    // names
    dc->SetPen(wxPen(foreground, 1, wxPENSTYLE_SOLID));
    std::vector<bool> named(static_cast<std::size_t>(count), false);
    s.names.assign(static_cast<std::size_t>(count), vork::String());
    const wxColour selectedText = contrastColour(band);
    // Cells are visited row by row from the top left, so a name stands in the first cell its
    // signal owns. A signal wholly covered by others owns none and keeps an empty drawn name.
    for (int i = 0; i < 64; ++i) {
        const int sig = s.cells[static_cast<std::size_t>(i)];
        if (sig < 0 || named[static_cast<std::size_t>(sig)])
            continue;
        named[static_cast<std::size_t>(sig)] = true;
        // Counts the adjoining cells the signal owns in this row, which limit the width of the
        // name. Starting at cell 11 and owning 11 to 13 gives a run of 3.
        int run = 0;
        for (int column = i % 8; column < 8 && s.cells[static_cast<std::size_t>(8 * (i / 8) + column)] == sig; ++column)
            ++run;
        dc->SetTextForeground(sig == selected ? selectedText : foreground);
        // A copy, because fitting may shorten it; the fitted text is what drawnName() returns.
        vork::String text = facts[static_cast<std::size_t>(sig)].name;
        fitTextToWidth(text, s.cellWidth * run - 2 * s.smallMargin, *dc);
        s.names[static_cast<std::size_t>(sig)] = text;
        if (!text.empty())
            dc->DrawText(text, s.grid.x + s.smallMargin + (i % 8) * s.cellWidth,
                s.grid.y + s.smallMargin + (i / 8) * s.cellHeight);
    }
    delete dc;
}

// Draws into its own buffer but through the same draw(), so layout, cells and names afterwards
// belong to this size until the next drawing.
wxImage CanMessageView::render(int width, int height)
{
    vork::gui::wx::BitmapBuffer buffer;
    buffer.ensureSize(width, height, 24);
    draw(buffer);
    return buffer.bitmap().ConvertToImage().GetSubImage(wxRect(0, 0, width, height));
}

int CanMessageView::hitTest(int x, int y) const
{
    const State& s = *state_;
    // Before the first draw, or in a very small window, the cell size is 0 and the divisions below
    // would fail.
    if (s.cellWidth < 1 || s.cellHeight < 1)
        return -1;
    const int dx = x - s.grid.x;
    const int dy = y - s.grid.y;
    // Rounds down for negative distances, where plain division rounds toward zero. With cells 40
    // wide, dx = -1 gives column -1 instead of 0, so a point in the label column hits nothing.
    const int column = dx >= 0 ? dx / s.cellWidth : -1 - (-dx - 1) / s.cellWidth;
    const int row = dy >= 0 ? dy / s.cellHeight : -1 - (-dy - 1) / s.cellHeight;
    if (column < 0 || column > 7 || row < 0 || row > 7)
        return -1;
    return s.cells[static_cast<std::size_t>(8 * row + column)];
}

const canlayout::CellMap& CanMessageView::cellMap() const
{
    return state_->cells;
}

wxRect CanMessageView::gridRect() const
{
    return state_->grid;
}

wxSize CanMessageView::cellSize() const
{
    return wxSize(state_->cellWidth, state_->cellHeight);
}

vork::String CanMessageView::drawnName(int index) const
{
    return index >= 0 && index < static_cast<int>(state_->names.size()) ? state_->names[static_cast<std::size_t>(index)]
                                                                        : vork::String();
}

vork::String CanMessageView::hoverText() const
{
    return state_->hoverText;
}

// Updates the tool tip only when the signal under the pointer changes; moving within one signal
// leaves it alone. Leaving the signals clears it.
void CanMessageView::hoverAt(int x, int y)
{
    const int index = hitTest(x, y);
    CanLayoutSignalRef next;
    Facts facts;
    // The cells stem from the last draw, while the signals may have been replaced since, so an
    // index beyond the present count is treated as no signal.
    if (index >= 0 && index < signalCount()) {
        facts = factsOf(index);
        next = facts.ref;
    }
    if (next == state_->hovered)
        return;
    state_->hovered = next;
    vork::String tip;
    if (!next.isEmpty()) {
        tip = facts.name;
        if (!facts.comment.empty())
            tip += "\n\n" + facts.comment;
    }
    state_->hoverText = tip;
    SetToolTip(tip);
}

// Only reports the index to the listeners; the highlight changes when one of them calls
// setSelected().
void CanMessageView::clickAt(int x, int y)
{
    const int index = hitTest(x, y);
    if (index >= 0)
        signalClicked.emit(index);
}

void CanMessageView::onLeftDown(wxMouseEvent& event)
{
    clickAt(event.GetX(), event.GetY());
}

void CanMessageView::onMotion(wxMouseEvent& event)
{
    // Passed on so that the window's other motion handling still runs.
    event.Skip();
    hoverAt(event.GetX(), event.GetY());
}
