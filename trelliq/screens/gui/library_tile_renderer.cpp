// Tiles of the screen library.
#include "trelliq/screens/gui/library_tile_renderer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "trelliq/screens/library/library_model.h"
#include "trelliq/setup/tag_list.h"
#include "vork/base/format.h"
#include "vork/grid/abstract_grid.h"
#include "vork/thread/app.h"
#include "vork/value/datetime.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_fit.h"

namespace {

// The cast to unsigned means that length must not be negative; the callers here pass small
// positive constants.
int scaled(const wxWindow* window, int length)
{
    return static_cast<int>(vork::gui::wx::dpiScale(window, static_cast<unsigned>(length)));
}

// Blends each channel linearly from a (t = 0) to b (t = 1) and cuts off the fraction: white
// towards black at 0.15 gives 255 - 38.25 = 216.75, so 216. Keep t within 0 to 1, or a channel can
// leave the byte range. The result is opaque whatever alpha a and b have.
wxColour mix(const wxColour& a, const wxColour& b, double t)
{
    auto channel = [t](int x, int y) { return static_cast<unsigned char>(x + (y - x) * t); };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()), 255);
}

/// A five-pointed star as path data in a 16 x 16 frame; with a hole for the outline form.
std::string starPath(bool outline)
{
    // Ten points 36 degrees apart, starting straight up because y grows downwards; even indices
    // lie on the outer radius and odd ones on the inner. The centre is at y 8.6, so with radius
    // 7.6 the top tip is at 1.0 and the lower tips near 14.75, inside the frame.
    auto ring = [](double outer, double inner, bool reverse) {
        std::string path;
        for (int k = 0; k < 10; ++k) {
            const int i = reverse ? 9 - k : k;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double r = (i % 2 == 0) ? outer : inner;
            char point[48];
            std::snprintf(point, sizeof point, "%c%.3f %.3f ", k == 0 ? 'M' : 'L', 8 + r * std::cos(angle),
                8.6 + r * std::sin(angle));
            path += point;
        }
        return path + "Z ";
    };
    std::string path = ring(7.6, 3.1, false);
    // The inner ring runs the other way round, so that its winding cancels the outer one and a
    // nonzero fill leaves the middle open.
    if (outline)
        path += ring(5.4, 2.2, true);
    return path;
}

// A null icon and a thrown std::exception end the same way, in the drawn star, so a missing image
// does not stop the layout from being built. The name plays no part in the fallback; only outline
// chooses its shape and colour.
vork::gui::wx::Icon iconOr(const char* name, bool outline)
{
    try {
        vork::gui::wx::Icon icon = vork::gui::wx::App::findThemedIcon(vork::String(name));
        if (!icon.isNull())
            return icon;
    } catch (const std::exception&) {
        // no application resources: the drawn star below
    }
    const wxColour gold(232, 170, 20);
    return vork::gui::wx::iconFromSvgPath(starPath(outline).c_str(), 0, 0, 16, 16, outline ? wxColour(120, 120, 120) : gold);
}

} // namespace

vork::gui::wx::SmartColour libraryColour(const char* name, const wxColour& fallback)
{
    // A colour counts as found only if the lookup succeeds and the result has a source; otherwise
    // the caller's fallback is used.
    vork::gui::wx::SmartColour colour;
    if (vork::gui::wx::SmartColour::fromString(vork::String("Preferences/") + name, colour) && colour.source())
        return colour;
    return vork::gui::wx::SmartColour(fallback);
}

// Keeps the face of the window's font but sets size, style and weight itself, so an italic or bold
// window font does not carry over. A null window or an invalid font leads to the system's default
// GUI font.
void TaskTextStyles::load(const wxWindow* window)
{
    wxFont base = window ? window->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!base.IsOk())
        base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    mainInstruction = base;
    mainInstruction.SetPointSize(12);
    mainInstruction.SetStyle(wxFONTSTYLE_NORMAL);
    mainInstruction.SetWeight(wxFONTWEIGHT_NORMAL);
    instruction = mainInstruction;
    instruction.SetPointSize(9);
    secondary = instruction;
}

void ScreenLibraryTextLine::draw(wxDC& dc, const vork::String& text, const wxRect& where) const
{
    // The font has to be selected before the fitting below, which measures the text with this dc.
    // The dc keeps the font and text colour afterwards.
    dc.SetFont(font);
    dc.SetTextForeground(colour.colour());
    vork::String shown = text;
    if (ellipsizePath)
        shown = vork::gui::wx::fitPathToWidth(text, where.width, dc);
    else
        vork::gui::wx::fitTextToWidth(shown, where.width, dc);
    dc.DrawText(shown, where.x, where.y);
}

// --- ScreenLibraryTileLayout

ScreenLibraryTileLayout::ScreenLibraryTileLayout()
{
    // Only colours and icons are set here; the fonts depend on the window and wait for the first
    // update.
    headingLine.colour = libraryColour("ScreenLibraryTileHeading", wxColour(0x00, 0x33, 0x99));
    pathLine.colour = vork::gui::wx::SmartColour(8);
    pathLine.ellipsizePath = true;
    dateLine.colour = vork::gui::wx::SmartColour(8);
    tagsLine.colour = dateLine.colour;
    commentLine.colour = dateLine.colour;
    starIcon = iconOr("star-filled.png", false);
    starBorderIcon = iconOr("star-border.png", true);
}

// Computes all rectangles for one cell, so it must run before anything is drawn from the layout.
// With m = g = 10, a 400 x 120 cell at 0,0 gives a tile of 380 x 100 at 10,10, a preview area of
// 133 x 80 at 20,20 and a text area starting at x 172, 197 wide. In a narrow cell the text width
// can drop to zero or below, which drawTile checks.
void ScreenLibraryTileLayout::update(const wxRect& cell, const wxWindow* window, wxDC& dc)
{
    // The fonts are loaded once, from the window of the first call; later calls reuse them.
    if (!stylesLoaded_) {
        TaskTextStyles styles;
        styles.load(window);
        headingLine.font = styles.mainInstruction;
        pathLine.font = styles.instruction;
        dateLine.font = styles.secondary;
        tagsLine.font = styles.secondary;
        commentLine.font = styles.secondary;
        stylesLoaded_ = true;
    }
    int m = scaled(window, 10);
    const int g = scaled(window, 10);
    const int spacing = scaled(window, 5);
    if (cell.height < scaled(window, 50)) {
        compact = true;
        showFileDetails = false;
    }
    // A compact tile takes the heading's font and colour from the dc, so the caller must not have
    // changed them for its own drawing yet.
    if (compact) {
        m = scaled(window, 2);
        headingLine.font = dc.GetFont();
        headingLine.colour = vork::gui::wx::SmartColour(dc.GetTextForeground());
    }
    tileRect = cell;
    tileRect.Deflate(m);
    thumbRect = tileRect;
    thumbRect.Deflate(m);
    textRect = thumbRect;
    // Multiplying first matters in integer arithmetic: 80 * 800 / 480 is 133, while 800 / 480 on
    // its own would be 1.
    thumbRect.width = thumbRect.height * 800 / 480;
    thumbFrameRect = thumbRect;
    thumbFrameRect.Inflate(m);
    textRect.x = thumbRect.x + thumbRect.width + g - 1;
    textRect.width -= thumbRect.width + g;
    textRect.x += m;
    textRect.width -= 2 * m;
    if (compact) {
        headingLine.rect = textRect;
        dc.SetFont(headingLine.font);
        const int h = dc.GetCharHeight();
        headingLine.rect.height = h;
        // Centres the single heading line vertically. The other lines get no rectangle in this
        // mode, and drawDetails stops after the heading accordingly.
        headingLine.rect.y += (textRect.height - h) / 2;
        return;
    }
    stackLines(dc, spacing);
}

// Places the lines from the top of the text area, each as high as its own font plus the spacing:
// with 15 pixel lines and spacing 5 they start at 0, 20, 40 and so on. Nothing checks the bottom
// edge. The path and date lines are placed only with showFileDetails, the same flag that
// drawDetails tests before drawing them.
void ScreenLibraryTileLayout::stackLines(wxDC& dc, int spacing)
{
    ScreenLibraryTextLine* withDetails[] = { &headingLine, &pathLine, &dateLine, &tagsLine, &commentLine };
    ScreenLibraryTextLine* plain[] = { &headingLine, &tagsLine, &commentLine };
    int y = textRect.y;
    auto place = [&](ScreenLibraryTextLine* line) {
        line->rect = textRect;
        line->rect.y = y;
        dc.SetFont(line->font);
        line->rect.height = dc.GetCharHeight();
        y += line->rect.height + spacing;
    };
    if (showFileDetails)
        for (ScreenLibraryTextLine* line : withDetails)
            place(line);
    else
        for (ScreenLibraryTextLine* line : plain)
            place(line);
}

// --- ScreenLibraryModelRenderer

ScreenLibraryModelRenderer::ScreenLibraryModelRenderer(ScreenLibraryModel* model)
    : model_(model), layout_(std::make_unique<ScreenLibraryTileLayout>()),
      tileColour_(libraryColour("ScreenLibraryTile", wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))),
      tileHighlightColour_(libraryColour("ScreenLibraryTileHighlight", wxColour(0xA8, 0xC9, 0xE0))),
      thumbnailColour_(libraryColour("ScreenLibraryThumbnail", wxColour(0xE3, 0xE3, 0xE3)))
{
}

ScreenLibraryModelRenderer::~ScreenLibraryModelRenderer() = default;

void ScreenLibraryModelRenderer::paint(vork::gui::wx::GridCellPaintContext& context)
{
    prepareCellText(context);
    int row = -1;
    ScreenLibraryModel* model = model_.get();
    if (model && context.grid) {
        if (vork::Model* shown = context.grid->model()) {
            // The grid may show the library through proxies that sort, hide or reflow, so the cell
            // is mapped back to a row of the library model. A cell without an item gives -1, and
            // drawTile then paints just the background.
            const vork::ModelIndex index = shown->mapToModel(shown->index(context.row, context.column), model);
            row = index.isValid() ? index.row() : -1;
        }
    }
    drawTile(context, row);
}

void ScreenLibraryModelRenderer::drawTile(vork::gui::wx::GridCellPaintContext& context, int row)
{
    wxDC& dc = context.dc;
    wxWindow* window = context.grid;
    const wxColour bg = window ? window->GetBackgroundColour() : context.background;
    context.background = bg;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(bg));
    dc.DrawRectangle(context.cellRect);
    ScreenLibraryModel* model = model_.get();
    if (row < 0 || !model)
        return;

    ScreenLibraryTileLayout& l = *layout_;
    // The layout is shared by all tiles and recomputed for each, so this comes before drawDetails,
    // which reads the same rectangles. It also leaves the dc with the font of the last line
    // measured, in which the loading text is drawn.
    l.update(context.cellRect, window, dc);
    const bool selected = (context.state & vork::gui::wx::CellSelected) != 0;
    const wxColour border = mix(bg, *wxBLACK, 0.15);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? tileHighlightColour_.colour() : tileColour_.colour()));
    dc.DrawRectangle(l.tileRect);
    dc.SetPen(wxPen(border, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(l.tileRect.x + 1, l.tileRect.y + l.tileRect.height, l.tileRect.x + l.tileRect.width - 1,
        l.tileRect.y + l.tileRect.height);
    // A selected tile keeps the highlight brush and the darker border pen for the next rectangle;
    // any other tile gets just a fainter frame over its fill.
    if (!selected) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(mix(bg, *wxBLACK, 0.05), 1, wxPENSTYLE_SOLID));
    }
    dc.DrawRectangle(l.tileRect);
    dc.SetBrush(wxBrush(thumbnailColour_.colour()));
    dc.SetPen(wxPen(border, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(l.thumbFrameRect);

    // True can still come with an invalid bitmap; the size is then 0 x 0 and no picture is drawn.
    // False means that there is no preview yet, and the loading text takes its place.
    if (model->getThumbnail(row, thumbnailBitmap_, l.thumbRect.GetSize())) {
        const int w = thumbnailBitmap_.IsOk() ? thumbnailBitmap_.GetWidth() : 0;
        const int h = thumbnailBitmap_.IsOk() ? thumbnailBitmap_.GetHeight() : 0;
        const int x = l.thumbRect.x + (l.thumbRect.width - w) / 2;
        const int y = l.thumbRect.y + (l.thumbRect.height - h) / 2;
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(x, y, w, h);
        if (thumbnailBitmap_.IsOk())
            dc.DrawBitmap(thumbnailBitmap_, x, y, false);
    } else {
        dc.SetTextForeground(*wxBLACK);
        const vork::String loading = vork::translate("[loading]");
        const wxSize extent = dc.GetTextExtent(loading);
        dc.DrawText(loading, l.thumbRect.x + (l.thumbRect.width - extent.x) / 2,
            l.thumbRect.y + (l.thumbRect.height - extent.y) / 2);
    }
    // A tile too narrow for readable text shows the preview alone.
    if (l.textRect.width > 16)
        drawDetails(context, row);
    // the chosen tile shows selected with or without the keyboard; a ring around it says where the
    // keyboard is
    if (selected && context.grid && context.grid->HasFocus()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 2));
        // Inflate changes the rectangle it is called on, so it works on a copy and the layout's
        // tile stays as computed for the veil below.
        dc.DrawRectangle(wxRect(l.tileRect).Inflate(3));
    }

    ScreenLibraryItemPtr item = model->item(row);
    if (item && !item->pageData().enabled) {
        // One grey pixel at about half opacity, stretched over the tile, dims a disabled screen;
        // white becomes about 191. It is drawn last so that it covers preview and text too, and
        // the size is kept at 1 or more because an image cannot be scaled to nothing.
        wxImage veil(1, 1);
        veil.SetRGB(0, 0, 127, 127, 127);
        veil.InitAlpha();
        veil.SetAlpha(0, 0, 127);
        wxBitmap bitmap(veil.Scale(std::max(1, l.tileRect.width), std::max(1, l.tileRect.height)));
        dc.DrawBitmap(bitmap, l.tileRect.x, l.tileRect.y, false);
    }
}

// Relies on the rectangles of the update made by drawTile for the same cell. A row without an item
// draws nothing.
void ScreenLibraryModelRenderer::drawDetails(vork::gui::wx::GridCellPaintContext& context, int row)
{
    ScreenLibraryModel* model = model_.get();
    ScreenLibraryItemPtr item = model ? model->item(row) : nullptr;
    if (!item)
        return;
    wxDC& dc = context.dc;
    ScreenLibraryTileLayout& l = *layout_;
    const ScreenLibraryPageData& page = item->pageData();
    l.headingLine.draw(dc, page.name);
    if (l.compact)
        return;
    if (l.showFileDetails) {
        l.pathLine.draw(dc, item->path());
        l.dateLine.draw(dc, vork::formatFileTime(item->modified()));
    }
    const wxBitmap star = (page.favourite ? l.starIcon : l.starBorderIcon).bitmapForWindow(context.grid);
    const int w = star.IsOk() ? star.GetWidth() : 0;
    const int h = star.IsOk() ? star.GetHeight() : 0;
    if (star.IsOk())
        dc.DrawBitmap(star, l.tagsLine.rect.x, l.tagsLine.rect.y + (l.tagsLine.rect.height - h) / 2, false);
    wxRect tags = l.tagsLine.rect;
    // The tags start a quarter of the star's width after it: a 16 pixel star moves them by 20.
    // Without a valid star w is 0 and they use the whole line.
    tags.x += w * 5 / 4;
    tags.width -= w * 5 / 4;
    l.tagsLine.draw(dc, tagsTooltip(page.tags), tags);
    l.commentLine.draw(dc, page.comment);
}
