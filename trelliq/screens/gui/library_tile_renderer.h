// ScreenLibraryModelRenderer: draws one item of the screen library model as a tile: a filled
// rectangle with the page's preview at its left and the page name, file path, date, favourite star
// with the tags, and the comment beside it; selected tiles highlighted, disabled pages veiled.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "vork/grid/cell_renderer.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/icon.h"

class ScreenLibraryModel;
class wxDC;
class wxWindow;

struct ScreenLibraryTextLine
{
    bool ellipsizePath = false;
    wxRect rect;
    wxFont font;
    vork::gui::wx::SmartColour colour;

    /// Fits the text to the rectangle's width (as a path, or cut with an ellipsis) and draws it at
    /// the rectangle's top-left corner; the line's own rectangle when none is given.
    void draw(wxDC& dc, const vork::String& text) const { draw(dc, text, rect); }
    void draw(wxDC& dc, const vork::String& text, const wxRect& where) const;
};

/// The three fonts of task texts: without a theme that names them, the window's font at 12 points
/// for the main instruction and that font at 9 points for the others.
struct TaskTextStyles
{
    wxFont mainInstruction;
    wxFont instruction;
    wxFont secondary;
    void load(const wxWindow* window);
};

struct ScreenLibraryTileLayout
{
    ScreenLibraryTileLayout();

    /// Recomputes the rectangles for a cell; a cell lower than 50 (scaled) turns the layout compact
    /// for good.
    void update(const wxRect& cell, const wxWindow* window, wxDC& dc);
    void stackLines(wxDC& dc, int spacing);

    bool showFileDetails = true;
    bool compact = false;
    wxRect tileRect;
    wxRect thumbFrameRect;
    wxRect thumbRect;
    wxRect textRect;
    ScreenLibraryTextLine headingLine;
    ScreenLibraryTextLine pathLine;
    ScreenLibraryTextLine dateLine;
    ScreenLibraryTextLine tagsLine;
    ScreenLibraryTextLine commentLine;
    vork::gui::wx::Icon starIcon;
    vork::gui::wx::Icon starBorderIcon;

private:
    bool stylesLoaded_ = false;
};

class ScreenLibraryModelRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit ScreenLibraryModelRenderer(ScreenLibraryModel* model);
    ~ScreenLibraryModelRenderer() override;

    void paint(vork::gui::wx::GridCellPaintContext& context) override;
    /// Draws one cell for the model row r of the library model (-1: the background alone).
    void drawTile(vork::gui::wx::GridCellPaintContext& context, int row);
    ScreenLibraryTileLayout& layout() { return *layout_; }

private:
    void drawDetails(vork::gui::wx::GridCellPaintContext& context, int row);

    vork::GuardedPtr<ScreenLibraryModel> model_;
    std::unique_ptr<ScreenLibraryTileLayout> layout_;
    wxBitmap thumbnailBitmap_;
    vork::gui::wx::SmartColour tileColour_;
    vork::gui::wx::SmartColour tileHighlightColour_;
    vork::gui::wx::SmartColour thumbnailColour_;
};

/// A named preference colour, or the light theme's value when the program has not named it.
vork::gui::wx::SmartColour libraryColour(const char* name, const wxColour& fallback);
