// The screen library's windows: tile geometry and golden tiles, the panel's tile layout, keys,
// selection across reloads, sorting, hiding and settings; the tag filter's drop-down; the source
// picker; the dialog and the duplicate and import commands with their undo step and question.
#include "trelliq/screens/gui/library_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/uiaction.h>

#include "vork/widgets/colour.h"

#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>
#include <typeinfo>

#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/library_tile_renderer.h"
#include "trelliq/screens/gui/source_picker.h"
#include "trelliq/screens/gui/tags_filter_selector.h"
#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/file_source.h"
#include "trelliq/screens/library/library_model.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/screens/library/tests/source_fixture.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/throbber.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/reflow_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/settings/settings.h"
#include "vork/settings/settings_property.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/shell/shell_path.h"
#include "vork/thread/app.h"
#include "vork/thread/async_service.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/selector_strip.h"
#include "vork/grid/grid_find.h"
#include "vork/widgets/tests/gui_util.h"

namespace fs = std::filesystem;
using namespace library_testing;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

namespace {

// Toolkit log messages go to standard error, not to message boxes that would wait for a click.
class StderrLog : public ::testing::Environment
{
public:
    // SetActiveTarget hands back the previous log target, which then belongs to the caller;
    // deleting it here keeps it from leaking. As a global environment this runs once before the
    // first test.
    void SetUp() override { delete wxLog::SetActiveTarget(new wxLogStderr); }
};
::testing::Environment* const stderrLog = ::testing::AddGlobalTestEnvironment(new StderrLog);

// An item whose thumbnail is a solid picture of a given colour (or none: still loading).
class PictureItem final : public ScreenLibraryItem
{
public:
    // The page number and name go into data_, which the tests change directly afterwards to set
    // tags, the favourite mark, the comment or the image hash.
    PictureItem(const char* name, const char* path, std::uint16_t page, std::uint64_t modified = 0)
        : path_(S(path)), modified_(modified)
    {
        data_.page = page;
        data_.name = S(name);
    }
    std::uint16_t pageId() const override { return data_.page; }
    const vork::String& name() const override { return data_.name; }
    const vork::String& path() const override { return path_; }
    vork::String tooltip() const override { return data_.name; }
    std::uint64_t modified() const override { return modified_; }
    const ScreenLibraryPageData& pageData() const override { return data_; }
    // Without a picture the answer is false and out stays untouched, which is how a tile that is
    // still loading is imitated. The width follows from the height by integer division: an 80 x 60
    // picture at height 30 becomes 80 * 30 / 60 = 40 wide. Both sides are kept at 1 or more, since
    // an image cannot be scaled to zero.
    bool getThumbnail(wxBitmap& out, const wxSize& size) override
    {
        if (!picture.IsOk())
            return false;
        const int h = thumbnailHeight(size, wxSize(picture.GetWidth(), picture.GetHeight()));
        const int w = picture.GetWidth() * h / picture.GetHeight();
        out = wxBitmap(picture.Scale(std::max(1, w), std::max(1, h)));
        return true;
    }
    void assignTo(ScreenPage&) override { }
    bool isDefault() const override { return data_.is_default; }
    ScreenLibraryPageData data_;
    wxImage picture;

private:
    vork::String path_;
    std::uint64_t modified_;
};

// The defaults give each item the same file and page 1. Tests that depend on the page, such as the
// date sort with its ties, pass their own numbers.
std::shared_ptr<PictureItem> item(const char* name, const char* path = "/lib/a.vxscreen", std::uint16_t page = 1,
    std::uint64_t modified = 0)
{
    return std::make_shared<PictureItem>(name, path, page, modified);
}

wxImage solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

// A source over a plain vector which the tests fill and reorder themselves. Changing items tells
// nobody: the panel learns of it through setSource or when the test emits itemsChanged.
class ListSource final : public ScreenLibrarySource
{
public:
    ListSource() : ScreenLibrarySource(nullptr) { }
    void refresh() override { }
    std::size_t count() const override { return items.size(); }
    ScreenLibraryItemPtr getItem(int row) const override
    {
        // The sign is tested before the cast, since -1 cast to std::size_t would become a huge
        // index. A row outside the list gives a null item, which pageIdFromRow turns into 0.
        return row >= 0 && static_cast<std::size_t>(row) < items.size() ? items[static_cast<std::size_t>(row)] : nullptr;
    }
    int rowOf(const ScreenLibraryItem* it) const override
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == it)
                return static_cast<int>(i);
        return -1;
    }
    // The first match wins, so with items that share the default page number this answers the
    // lowest row.
    int rowFromPageId(std::uint16_t id) const override
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->pageId() == id)
                return static_cast<int>(i);
        return -1;
    }
    std::uint16_t pageIdFromRow(int row) const override { return getItem(row) ? getItem(row)->pageId() : 0; }
    void collectTags(TagFilterModel& tags) const override
    {
        for (const auto& i : items)
            tags.addPage(i->pageData());
    }
    std::vector<ScreenLibraryItemPtr> items;
};

class Frame : public ::testing::Test
{
protected:
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "library", wxDefaultPosition, wxSize(900, 700))) { frame->Show(); }
    // A wxFrame's Destroy only schedules the deletion, which happens when the event loop next gets
    // round to it. The short pump lets that happen before the next test makes its own frame.
    ~Frame() override { frame->Destroy(); pumpFor(20); }
    wxFrame* frame;
};

/// The names of the items the grid shows, in grid order.
std::vector<std::string> shown(ScreenLibraryPanel& panel)
{
    // Rows are taken from the sort proxy and mapped back to the panel's model, so the list
    // reflects both sorting and hiding: a dropped tile is missing from it and the rest stand in
    // the order on screen.
    std::vector<std::string> out;
    vork::ModelProxySort& sort = panel.sortProxy();
    for (int row = 0; row < sort.rowCount(); ++row) {
        const vork::ModelIndex base = sort.mapToModel(sort.index(row, 0), &panel.model());
        out.push_back(vork::toUtf8(panel.model().item(base.row())->name()));
    }
    return out;
}

// the selector strips in layout tables: their items and the chosen one
const bool kStripWords = qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
    // A window of another kind answers nullopt and adds nothing to its line. For a strip of two
    // modes with the second chosen the text is: items=["Any","All"] selection=1.
    auto* strip = dynamic_cast<vork::gui::wx::ItemSelectorStrip*>(const_cast<wxWindow*>(&window));
    if (!strip)
        return std::nullopt;
    std::string out = " items=[";
    for (int i = 0; i < strip->count(); ++i)
        out += (i ? ",\"" : "\"") + vork::toUtf8(strip->itemAt(i)->label) + "\"";
    return out + "] selection=" + std::to_string(strip->firstSelectedIndex());
});

// --- tiles
// --- tiles

struct DcWindow
{
    // The bitmap is declared before the DC that draws on it: members are built in this order and
    // destroyed in reverse, so the DC lets go of the bitmap first.
    wxBitmap bitmap { 400, 300, 24 };
    wxMemoryDC dc { bitmap };
};

// The expected numbers follow from one another. In a 200 x 100 cell a margin of 10 leaves a tile
// of 180 x 80; 10 more on each side leaves a thumbnail 60 high and 60 * 5 / 3 = 100 wide; its
// frame is 120 wide and ends at x 130, and the text starts 9 further on at 139. In the lower cells
// the thumbnail shrinks and the text starts earlier, but it ends at the same place, 139 + 30 = 72
// + 97 = 55 + 114 = 169.
TEST_F(Frame, TileLayoutAt96Dpi)
{
    struct Case
    {
        const char* name;
        wxRect cell;
        wxRect tile, thumb, frameRect, text;
    };
    const Case cases[] = {
        { "200 x 100", { 0, 0, 200, 100 }, { 10, 10, 180, 80 }, { 20, 20, 100, 60 }, { 10, 10, 120, 80 }, { 139, 20, 30, 60 } },
        { "200 x 60", { 0, 0, 200, 60 }, { 10, 10, 180, 40 }, { 20, 20, 33, 20 }, { 10, 10, 53, 40 }, { 72, 20, 97, 20 } },
        { "200 x 50, the lowest full tile", { 0, 0, 200, 50 }, { 10, 10, 180, 30 }, { 20, 20, 16, 10 }, { 10, 10, 36, 30 }, { 55, 20, 114, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layout for each case, because one that has turned compact stays compact and would
        // spoil the cases after it.
        ScreenLibraryTileLayout layout;
        DcWindow target;
        layout.update(c.cell, frame, target.dc);
        EXPECT_FALSE(layout.compact);
        EXPECT_EQ(layout.tileRect, c.tile);
        EXPECT_EQ(layout.thumbRect, c.thumb);
        EXPECT_EQ(layout.thumbFrameRect, c.frameRect);
        EXPECT_EQ(layout.textRect, c.text);
        EXPECT_EQ(layout.headingLine.rect.y, c.text.y);
        EXPECT_GT(layout.pathLine.rect.y, layout.headingLine.rect.y) << "the lines are stacked";
    }
    // One layout goes through both updates on purpose: 49 pixels is one below the lowest full tile
    // of the table, and the 200-pixel update after it shows that the compact form is kept.
    // Compact, the margin is 2 instead of 10, which gives 196 x 45.
    ScreenLibraryTileLayout layout;
    DcWindow target;
    layout.update(wxRect(0, 0, 200, 49), frame, target.dc);
    EXPECT_TRUE(layout.compact) << "a 49-pixel cell turns compact";
    EXPECT_EQ(layout.tileRect, wxRect(2, 2, 196, 45));
    layout.update(wxRect(0, 0, 200, 200), frame, target.dc);
    EXPECT_TRUE(layout.compact) << "and stays so";
    EXPECT_FALSE(layout.showFileDetails);
    // Compact, the heading is the one line, centred in the text area.
    const wxRect& heading = layout.headingLine.rect;
    const wxRect& text = layout.textRect;
    EXPECT_GT(heading.height, 0);
    EXPECT_EQ(heading.x, text.x);
    EXPECT_EQ(heading.width, text.width);
    const int above = heading.y - text.y;
    const int below = text.GetBottom() - heading.GetBottom();
    EXPECT_GT(above, 10) << "a 200-pixel cell leaves room above";
    // One pixel of difference is allowed, as an odd remainder cannot be halved evenly.
    EXPECT_LE(std::abs(above - below), 1) << above << " above, " << below << " below";
}

TEST(TileLayout, TheDetailLinesAreInTheWindowTextColour)
{
    using vork::gui::wx::ColourGroupSystem;
    const int windowText = ColourGroupSystem::instance().indexOfName(vork::String("WindowText"));
    ASSERT_GE(windowText, 0);
    // The colour override is global to the process, so its removal sits in a destructor: it is
    // undone however the test ends, and the tests after it see the system's colours again.
    struct Restore
    {
        int index;
        ~Restore()
        {
            ColourGroupSystem::setOverride(index, vork::gui::wx::Rgba {});
            ColourGroupSystem::notifyAll();
        }
    } restore { windowText };
    ColourGroupSystem::setOverride(windowText, vork::gui::wx::Rgba { 12, 34, 56, 255 });
    ColourGroupSystem::notifyAll();
    ScreenLibraryTileLayout layout;
    // The override is an arbitrary colour that a theme is unlikely to use, so a match means that
    // the line follows WindowText and does not merely look the same by chance.
    const wxColour expected(12, 34, 56);
    for (const ScreenLibraryTextLine* line : { &layout.pathLine, &layout.dateLine, &layout.tagsLine, &layout.commentLine })
        EXPECT_EQ(line->colour.colour(), expected);
    EXPECT_TRUE(layout.pathLine.ellipsizePath) << "a long path keeps its ends";
    EXPECT_NE(layout.headingLine.colour.colour(), expected) << "the heading has a colour of its own";
}

// Three tiles go below each other into one 300 x 330 picture: a favourite with tags, comment and
// picture, one whose thumbnail is still missing, and a disabled page drawn as selected. They are
// drawn through the renderer without a grid, so no window focus or scroll position enters the
// picture.
TEST_F(Frame, TilesLookAsTheyShould)
{
    auto source = std::make_shared<ListSource>();
    auto plain = item("Main Screen", "/lib/race.vxscreen", 1);
    plain->picture = solid(80, 60, 40, 120, 200);
    plain->data_.tags = S("Door;Race");
    plain->data_.comment = S("Lap times");
    plain->data_.favourite = true;
    auto loading = item("Waiting", "/lib/race.vxscreen", 2);
    loading->data_.comment = S("no picture yet");
    auto disabled = item("Disabled", "/lib/race.vxscreen", 3);
    disabled->picture = solid(100, 60, 200, 60, 40);
    disabled->data_.enabled = false;
    source->items = { plain, loading, disabled };
    vork::RefCountedGuardedPtr<ScreenLibraryModel> model(new ScreenLibraryModel);
    model->setSource(source);
    vork::RCPtr<ScreenLibraryModelRenderer> renderer(new ScreenLibraryModelRenderer(model.get()));
    // File details are switched off, so the golden picture has no path and date lines.
    renderer->layout().showFileDetails = false;

    wxBitmap bitmap(300, 3 * 110, 24);
    {
        // The memory DC lives in a block of its own because the bitmap must no longer be selected
        // into a DC when it is converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(frame->GetFont());
        for (int row = 0; row < 3; ++row) {
            const int state = row == 2 ? vork::gui::wx::CellSelected : 0;
            vork::gui::wx::GridCellPaintContext context(nullptr, dc, wxRect(0, row * 110, 300, 110), row, 0, state);
            context.background = wxColour(0xE8, 0xE8, 0xE8);
            renderer->drawTile(context, row);
        }
    }
    const wxImage image = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "library_tiles");
    // compareGolden answers with a text that is empty when the pictures agree; otherwise the text
    // is shown as the failure.
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "library/tiles.png", 8), "");
}

// --- the panel

class Panel : public Frame
{
protected:
    // The panel becomes the frame's child and fills it through a new sizer. SetSizer deletes the
    // sizer set before, so a test can call this again once it is done with an earlier panel.
    ScreenLibraryPanel* make(int options)
    {
        auto* panel = new ScreenLibraryPanel(frame, options);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->GetSizer()->Add(panel, 1, wxEXPAND);
        frame->Layout();
        return panel;
    }
    /// A panel over one item tagged "road", its tag selector set to the state and its popup open.
    TagsFilterSelector* openTagPopup(const TagFilterState& state)
    {
        ScreenLibraryPanel* panel = make(0);
        auto tagged = item("Gauges");
        tagged->data_.tags = S("road");
        source->items.push_back(tagged);
        panel->setSource(source);
        TagsFilterSelector* selector = panel->tagFilterSelector();
        // The state is applied after the source has been set, so the row for "road" comes from the
        // item, and before the popup opens, so the popup is built from the wanted state.
        selector->setState(state);
        selector->openPopup();
        return selector;
    }
    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
};

// The grid keeps 7 pixels beside its tiles, so 100 pixels leave a cell of 93 although a tile would
// like 505. The scroll step is a quarter of the row in whole pixels, 73 / 4 = 18. At 1100 pixels
// two tiles of 505 fit, and the row is back at its full 160.
TEST_F(Panel, AHundredPixelGridHasOneColumnOfTiles)
{
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::NoHeader);
    panel->grid()->SetClientSize(100, 300);
    panel->relayoutTiles();
    // relayoutTiles is called by hand after each SetClientSize, so the numbers do not depend on
    // when a size event arrives.
    EXPECT_EQ(panel->tileWidth(), 505);
    EXPECT_EQ(panel->reflowProxy().columnCount(), 1);
    EXPECT_EQ(panel->cellWidth(), 93);
    EXPECT_EQ(panel->rowHeight(), 73);
    EXPECT_EQ(panel->scrollStep(), 18);
    panel->grid()->SetClientSize(1100, 300);
    panel->relayoutTiles();
    EXPECT_EQ(panel->reflowProxy().columnCount(), 2) << "1100 / 505";
    EXPECT_EQ(panel->rowHeight(), 160);
}

// A tile keeps its full height while the grid is just wide enough for it and is made lower only
// below that; the grid scrolls sideways by the pixel and down by a quarter of a row.
TEST_F(Panel, ATileIsMadeLowerOnlyWhereTheGridIsNarrowerThanIt)
{
    // The first two widths stand on either side of the limit: 209 - 7 = 202 is just enough for a
    // full tile, and 208 is one pixel short and lowers the row. For the last case 3 / 4 is 0 in
    // whole numbers, which is why the expected step is raised to 1.
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::NoHeader);
    struct Case
    {
        int width;
        int rowHeight;
    };
    // (the full tile is 202 wide; the grid keeps 7 pixels beside it)
    // (at 12 pixels a row is 3 high: the grid still scrolls down by a pixel, not by none)
    for (const Case& c : { Case { 209, 160 }, Case { 208, 158 }, Case { 400, 160 }, Case { 12, 3 } }) {
        SCOPED_TRACE(c.width);
        panel->grid()->SetClientSize(c.width, 300);
        panel->relayoutTiles();
        EXPECT_EQ(panel->rowHeight(), c.rowHeight);
        int x = 0, y = 0;
        panel->grid()->GetScrollPixelsPerUnit(&x, &y);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, std::max(1, c.rowHeight / 4));
    }
}

// The selected tile of a grid with the keyboard wears a two-pixel ring in the window text colour in
// the margin just outside it; a tile only selected or only under the keyboard wears none.
TEST_F(Panel, OnlyTheSelectedTileUnderTheKeyboardWearsATwoPixelRing)
{
    // Selection and keyboard focus are varied separately: the ring is expected when both are there
    // and is absent when either is missing. The text field made here is just a place for the focus
    // to go.
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::NoHeader);
    auto shot = item("a");
    shot->picture = solid(80, 60, 40, 120, 200);
    source->items = { shot };
    panel->setSource(source);
    auto* other = new wxTextCtrl(frame, wxID_ANY);
    frame->GetSizer()->Add(other);
    frame->Layout();
    vork::gui::wx::ModelGrid* grid = panel->grid();
    const wxRect cell(0, 0, 300, 110);
    const wxColour bg = grid->GetBackgroundColour();
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    struct Ring
    {
        // Each list holds the positions where the margin differs from the background. The inked
        // flag starts as true and turns false at the first such pixel that is not in the text
        // colour, so it says something just when the lists are not empty.
        std::vector<int> left, right, top; // the ring's pixels across each side, in cell coordinates
        bool inked = true;
    };
    // Draws the tile into a bitmap and reads the margin along the tile's two middle lines, from
    // the cell's edge to the tile on the left and top and from the tile to the cell's edge on the
    // right. The bitmap is not cleared first, so the background found in the margin has to be
    // painted by drawTile itself.
    auto draw = [&](int state) {
        wxBitmap bitmap(cell.width, cell.height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetFont(frame->GetFont());
            vork::gui::wx::GridCellPaintContext context(grid, dc, cell, 0, 0, state);
            panel->renderer().drawTile(context, 0);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The layout is read after drawing, because drawTile is what brings the tile's rectangle
        // up to date for this cell.
        const wxRect tile = panel->renderer().layout().tileRect;
        Ring ring;
        auto look = [&](int x, int y, std::vector<int>& into, int at) {
            const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if (c == bg)
                return;
            into.push_back(at);
            ring.inked = ring.inked && c == ink;
        };
        const int midY = tile.y + tile.height / 2;
        const int midX = tile.x + tile.width / 2;
        for (int x = 0; x < tile.x; ++x)
            look(x, midY, ring.left, x);
        for (int x = tile.GetRight() + 1; x < cell.width; ++x)
            look(x, midY, ring.right, x);
        for (int y = 0; y < tile.y; ++y)
            look(midX, y, ring.top, y);
        return ring;
    };
    using V = std::vector<int>;
    // The ring depends on real keyboard focus, so these are assertions: without the focus the
    // comparison that follows would say nothing about the ring.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid->viewport()));
    ASSERT_TRUE(grid->HasFocus());
    {
        SCOPED_TRACE("selected, with the keyboard");
        const Ring ring = draw(vork::gui::wx::CellSelected);
        const wxRect tile = panel->renderer().layout().tileRect;
        // The tile covers x 10 to 289 in a 300-pixel cell. On the left the ring is at 6 and 7 with
        // two background pixels before the tile; on the right it is at 291 and 292 with one
        // background pixel, 290, after the tile.
        EXPECT_EQ(tile, wxRect(10, 10, 280, 90));
        EXPECT_EQ(ring.left, (V { 6, 7 }));
        EXPECT_EQ(ring.right, (V { 291, 292 }));
        EXPECT_EQ(ring.top, (V { 6, 7 }));
        EXPECT_TRUE(ring.inked);
    }
    {
        SCOPED_TRACE("not selected, with the keyboard");
        const Ring ring = draw(0);
        EXPECT_EQ(ring.left, V {});
        EXPECT_EQ(ring.right, V {});
        EXPECT_EQ(ring.top, V {});
    }
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(other));
    ASSERT_FALSE(grid->HasFocus());
    {
        // The state still says selected; the lost focus alone must remove the ring.
        SCOPED_TRACE("selected, the keyboard elsewhere");
        const Ring ring = draw(vork::gui::wx::CellSelected);
        EXPECT_EQ(ring.left, V {});
        EXPECT_EQ(ring.right, V {});
        EXPECT_EQ(ring.top, V {});
    }
}

// A grid with no room beside its margins (at most 7 pixels across) keeps the tiles it had.
TEST_F(Panel, AGridWithoutRoomForATileKeepsItsTileSizes)
{
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::NoHeader);
    // A wide grid first, so that there are known tile sizes to keep: a row of 160 and a cell wider
    // than zero. Without the check on the cell width an unchanged zero would pass as kept.
    panel->grid()->SetClientSize(1100, 300);
    panel->relayoutTiles();
    const int cell = panel->cellWidth();
    ASSERT_GT(cell, 0);
    for (int width : { 7, 6, 0 }) {
        SCOPED_TRACE(width);
        panel->grid()->SetClientSize(width, 300);
        panel->relayoutTiles();
        EXPECT_EQ(panel->cellWidth(), cell);
        EXPECT_EQ(panel->rowHeight(), 160);
    }
    // At 8 pixels there is again room, 8 - 7 = 1, so the cell width is worked out anew instead of
    // being kept.
    panel->grid()->SetClientSize(8, 300);
    panel->relayoutTiles();
    EXPECT_EQ(panel->cellWidth(), 1) << "one pixel of room";
}

// The header is checked through the sizer that holds the sort selector. Its windows are a label,
// the sort selector, a label, the tag selector and the two boxes; the label positions 0 and 2 are
// not compared by pointer, the other four are.
TEST_F(Panel, TheHeaderRowSpacesItsPairsApartAboveTheGrid)
{
    ScreenLibraryPanel* panel
        = make(ScreenLibraryPanel::HideDuplicatesBox | ScreenLibraryPanel::HideFullSetupsBox);
    const int spacing = static_cast<int>(vork::gui::wx::dpiScale(panel, 5u));
    wxSizer* row = panel->sortSelector()->GetContainingSizer();
    ASSERT_TRUE(row);
    std::vector<wxWindow*> windows;
    // Spacers are sizer items without a window and are passed over; the gaps they make are
    // measured from the window positions below.
    for (wxSizerItem* item : row->GetChildren())
        if (item->IsWindow())
            windows.push_back(item->GetWindow());
    // An assertion, because the fixed indices up to 5 that follow would otherwise reach past the
    // end of the vector.
    ASSERT_EQ(windows.size(), 6u);
    EXPECT_EQ(windows[1], panel->sortSelector());
    EXPECT_EQ(windows[3], panel->tagFilterSelector());
    EXPECT_EQ(windows[4], panel->hideDuplicatesBox());
    EXPECT_EQ(windows[5], panel->hideFullSetupsBox());
    EXPECT_EQ(panel->tagFilterSelector()->GetMinSize().x, static_cast<int>(vork::gui::wx::dpiScale(panel, 240u)));
    // a label and its control one spacing apart, the pairs and boxes two
    const int gaps[] = { spacing, 2 * spacing, spacing, 2 * spacing, 2 * spacing };
    EXPECT_EQ(windows[0]->GetPosition().x, spacing);
    for (std::size_t i = 1; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        // GetRight is the last pixel that still belongs to the window, so the free space starts
        // one further on. With a spacing of 5 the second window starts 6 after the first one's
        // right edge and the third 11 after the second one's.
        EXPECT_EQ(windows[i]->GetRect().GetLeft(), windows[i - 1]->GetRect().GetRight() + 1 + gaps[i - 1]);
    }
    int bottom = 0;
    for (wxWindow* w : windows)
        bottom = std::max(bottom, w->GetRect().GetBottom());
    // The grid has to lie below the lowest control, not just below the first, since labels,
    // selectors and boxes differ in height.
    EXPECT_GT(panel->grid()->GetPosition().y, bottom);
    EXPECT_EQ(panel->grid()->GetPosition().x, 0);
}

// The step is compared with the panel's own row height instead of a fixed number, so this holds
// for whatever height the layout arrives at.
TEST_F(Panel, TheGridScrollsByPixelsAcrossAndByAQuarterTileDown)
{
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::NoHeader);
    panel->grid()->SetClientSize(1100, 300);
    panel->relayoutTiles();
    int across = 0;
    int down = 0;
    panel->grid()->GetScrollPixelsPerUnit(&across, &down);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, panel->scrollStep());
    EXPECT_EQ(panel->scrollStep(), panel->rowHeight() / 4);
}

// The key events are handed to onCharHook directly, so no focus is needed. A skipped event is one
// the panel did not use and lets travel on, for instance to a dialog's default button; with a tile
// selected the key is used up and itemActivated is emitted once. Enter does not count as a double
// click.
TEST_F(Panel, EnterActivatesOnlyASelectedTile)
{
    ScreenLibraryPanel* panel = make(0);
    source->items = { item("a"), item("b") };
    panel->setSource(source);
    int activated = 0;
    int doubled = 0;
    panel->itemActivated.connect(nullptr, [&activated](ScreenLibraryItemPtr) { ++activated; });
    panel->itemDoubleClicked.connect(nullptr, [&doubled](ScreenLibraryItemPtr) { ++doubled; });
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    panel->onCharHook(enter);
    EXPECT_TRUE(enter.GetSkipped()) << "nothing selected: the key goes on";
    EXPECT_EQ(activated, 0);
    panel->selectItem(source->items[1].get());
    ASSERT_EQ(panel->selectedItems().size(), 1u);
    // The page number is 1 because item() gives that number when none is passed.
    EXPECT_EQ(panel->selectedPageNumber(), 1);
    wxKeyEvent again(wxEVT_CHAR_HOOK);
    again.m_keyCode = WXK_NUMPAD_ENTER;
    panel->onCharHook(again);
    EXPECT_FALSE(again.GetSkipped());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(doubled, 0);
}

// The tile stays selected through the whole table, so the key alone makes the difference between
// the cases.
TEST_F(Panel, OnlyTheEnterKeysActivateTheSelectedTile)
{
    ScreenLibraryPanel* panel = make(0);
    source->items = { item("a"), item("b") };
    panel->setSource(source);
    panel->selectItem(source->items[0].get());
    ASSERT_EQ(panel->selectedItems().size(), 1u);
    struct Case
    {
        const char* name;
        int key;
        bool activates;
    } cases[] = {
        { "Return", WXK_RETURN, true },
        { "keypad Enter", WXK_NUMPAD_ENTER, true },
        { "a letter", 'A', false },
        { "Space", WXK_SPACE, false },
        { "Escape", WXK_ESCAPE, false },
        { "an arrow", WXK_DOWN, false },
    };
    std::vector<ScreenLibraryItemPtr> activated;
    panel->itemActivated.connect(nullptr, [&activated](ScreenLibraryItemPtr i) { activated.push_back(i); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each key, so that the size check sees what this key did and not the sum of
        // the earlier ones.
        activated.clear();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.key;
        panel->onCharHook(key);
        EXPECT_EQ(key.GetSkipped(), !c.activates) << "a key that does not activate goes on";
        ASSERT_EQ(activated.size(), c.activates ? 1u : 0u);
        if (c.activates)
            EXPECT_EQ(activated[0].get(), source->items[0].get());
    }
}

// A screen's name typed on the tiles chooses the next tile whose name starts with it (typed on, the
// text grows past names that start alike; a letter again goes on to the next such tile), and Return
// then takes that screen.
TEST_F(Panel, TheNameTypedOnTheTilesChoosesItsTileAndReturnTakesIt)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* chosen;
    };
    // With this order of names the cases show how the search moves. For "Qwill" the first four
    // letters stay on Qwil, and the fifth no longer fits it and goes on to Qwilla. For "zz" the
    // first letter chooses Zeta; no name starts with both letters, so the second goes on to Zorb.
    // The letters are typed in either case.
    const Case cases[] = {
        { "the first starting alike", "qw", "Qwil" },
        { "typed on past it", "Qwill", "Qwilla" },
        { "a letter twice: the next tile with it", "zz", "Zorb" },
        { "a tile further on", "Wu", "Wumbo" },
    };
    source->items = { item("Zeta"), item("Qwil"), item("Wumbo"), item("Qwilla"), item("Zorb") };
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a panel of its own: the text typed on it starts afresh
        ScreenLibraryPanel* panel = make(0);
        panel->setSource(source);
        std::vector<std::string> activated;
        panel->itemActivated.connect(nullptr, [&activated](ScreenLibraryItemPtr i) { activated.push_back(vork::toUtf8(i->name())); });
        vork::gui::wx::ModelGrid* grid = panel->grid();
        // Answers an empty text unless exactly one tile is selected, so a state with none or
        // several selected cannot be taken for the expected name.
        const auto chosen = [&] {
            return panel->selectedItems().size() == 1 ? vork::toUtf8(panel->selectedItems()[0]->name()) : std::string();
        };
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid->viewport()));
        // the keyboard arriving marks the first tile; from none chosen the typing starts at the top
        ASSERT_TRUE(pumpUntil([&] { return !grid->selection().isEmpty(); }));
        // This has to come after the wait above: if the selection were cleared before the focus
        // had its effect, the first tile would be marked again and the search would start from
        // there.
        grid->clearSelection();
        sim.Text(c.typed);
        // Simulated keys arrive through the event loop. Waiting for the prefix to reach its full
        // length makes sure that each letter has been handled before Return is sent; the chosen
        // name alone can be right too early, as with "qw", where the first letter already finds
        // Qwil.
        EXPECT_TRUE(pumpUntil([&] { return chosen() == c.chosen && panel->finder().prefix().length() == std::strlen(c.typed); }))
            << chosen();
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(pumpUntil([&] { return !activated.empty(); })) << "Return took nothing";
        EXPECT_EQ(activated, std::vector<std::string> { c.chosen });
        panel->Destroy();
        // The next round makes a new panel in the same frame, so it waits until the frame has no
        // children left.
        pumpUntil([&] { return frame->GetChildren().empty(); });
    }
}

// Row 0 is asked for before any source is set, then the rows just before and just after a list of
// one item. The last call shows that the same signal does fire for a row that exists, so the zeros
// above mean something.
TEST_F(Panel, ADoubleClickWithoutASourceOrPastTheItemsDoesNothing)
{
    ScreenLibraryPanel* panel = make(0);
    int doubled = 0;
    panel->itemDoubleClicked.connect(nullptr, [&doubled](ScreenLibraryItemPtr) { ++doubled; });
    panel->onTileDoubleClicked(vork::ModelIndex(0, 0));
    EXPECT_EQ(doubled, 0) << "no source yet";
    source->items = { item("a") };
    panel->setSource(source);
    for (int row : { -1, 1 })
        panel->onTileDoubleClicked(vork::ModelIndex(row, 0));
    EXPECT_EQ(doubled, 0);
    panel->onTileDoubleClicked(vork::ModelIndex(0, 0));
    EXPECT_EQ(doubled, 1);
}

// The slot deletes the panel while onTileDoubleClicked is still running. The handler has to notice
// that and leave without touching its members or emitting itemActivated. The counter belongs to
// the test, so it can still be read once the panel is gone.
TEST_F(Panel, ADoubleClickWhoseSlotDestroysTheHolderActivatesNothing)
{
    ScreenLibraryPanel* panel = make(0);
    source->items = { item("a") };
    panel->setSource(source);
    int activated = 0;
    panel->itemActivated.connect(nullptr, [&activated](ScreenLibraryItemPtr) { ++activated; });
    panel->itemDoubleClicked.connect(nullptr, [panel](ScreenLibraryItemPtr) { delete panel; });
    panel->onTileDoubleClicked(vork::ModelIndex(0, 0));
    EXPECT_EQ(activated, 0);
}

// The selection belongs to the items and not to row numbers. Item b is selected in row 1, the swap
// moves it to row 0, and after the reload the grid's source selection must point at row 0. For the
// listener nothing has changed, so selectionChanged stays quiet.
TEST_F(Panel, AfterAReloadTheSameItemsStaySelectedQuietly)
{
    ScreenLibraryPanel* panel = make(0);
    source->items = { item("a"), item("b"), item("c") };
    panel->setSource(source);
    panel->selectItem(source->items[1].get());
    // Connected after selectItem, so that the test's own selection is not counted.
    int told = 0;
    panel->selectionChanged.connect(nullptr, [&told](const std::vector<ScreenLibraryItemPtr>&) { ++told; });
    std::swap(source->items[0], source->items[1]);
    source->itemsChanged.emit();
    EXPECT_EQ(told, 0);
    ASSERT_EQ(panel->selectedItems().size(), 1u);
    EXPECT_EQ(panel->selectedItems()[0]->name(), S("b"));
    ASSERT_EQ(panel->grid()->sourceSelection().size(), 1);
    EXPECT_EQ(panel->grid()->sourceSelection().at(0).row(), 0) << "the selection moved with its item";
}

// Only a panel over files (with their sort modes) gives its tiles the file's path and date lines.
TEST_F(Panel, OnlyAPanelWithFileSortModesShowsPathsAndDates)
{
    struct Case
    {
        const char* name;
        int options;
        bool details;
        unsigned sortModes;
    };
    const Case cases[] = {
        { "plain", 0, false, 3 },
        { "with the duplicates box", ScreenLibraryPanel::HideDuplicatesBox, false, 3 },
        { "with the file sort modes", ScreenLibraryPanel::FileSortModes, true, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLibraryPanel* panel = make(c.options);
        EXPECT_EQ(panel->renderer().layout().showFileDetails, c.details);
        EXPECT_EQ(panel->sortSelector()->GetCount(), c.sortModes);
        // The sizer is removed before its panel is destroyed, which leaves the frame bare for the
        // next round's make().
        frame->SetSizer(nullptr);
        panel->Destroy();
    }
}

// The dates are 5, 5 and 9, so c comes first when sorted by date. A and b tie and follow their
// pages 1 and 2, although b stands before A in the source; a sort that merely kept the source
// order for ties would give c, b, A.
TEST_F(Panel, SortModesOrderTheTiles)
{
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::FileSortModes);
    source->items = { item("b", "/l/x.vxscreen", 2, 5), item("A", "/l/x.vxscreen", 1, 5), item("c", "/l/y.vxscreen", 1, 9) };
    panel->setSource(source);
    using V = std::vector<std::string>;
    EXPECT_EQ(shown(*panel), (V { "b", "A", "c" }));
    ASSERT_TRUE(panel->sortSelector()->selectValue(ScreenLibrarySortMode::NameAsc));
    EXPECT_EQ(shown(*panel), (V { "A", "b", "c" }));
    panel->sortSelector()->selectValue(ScreenLibrarySortMode::DateDesc);
    EXPECT_EQ(shown(*panel), (V { "c", "A", "b" })) << "equal dates keep page order";
    panel->sortSelector()->selectValue(ScreenLibrarySortMode::None);
    EXPECT_EQ(shown(*panel), (V { "b", "A", "c" })) << "None restores the source order";
    EXPECT_EQ(panel->sortSelector()->GetCount(), 7u);
}

// Settings are applied as the text that would be read from the store. They go through three kinds
// of sort name: one that is known and offered, one that does not exist, and one that exists but is
// missing from this panel's selector because it was made without FileSortModes.
TEST_F(Panel, StoredSettingsSelectSortAndFilterAndIgnoreTheUnknown)
{
    ScreenLibraryPanel* panel = make(ScreenLibraryPanel::HideDuplicatesBox);
    source->items = { item("b"), item("A"), item("c") };
    panel->setSource(source);
    auto property = panel->settingsProperty(S("key"));
    property->apply(vork::Variant(S("<v sort=\"NameDesc\"><filter enabled=\"1\" untagged=\"1\" favourites=\"0\" "
                                    "mode=\"Any\"/><hide_duplicates>0</hide_duplicates></v>")));
    EXPECT_EQ(panel->sortSelector()->value(), ScreenLibrarySortMode::NameDesc);
    EXPECT_EQ(shown(*panel), (std::vector<std::string> { "c", "b", "A" })) << "sorted at once";
    EXPECT_TRUE(panel->tagFilterState().enabled);
    EXPECT_FALSE(panel->hideDuplicatesBox()->GetValue());
    property->apply(vork::Variant(S("<v sort=\"Sideways\"/>")));
    EXPECT_EQ(panel->sortSelector()->value(), ScreenLibrarySortMode::None) << "an unknown name selects None";
    // NameAsc is set first so that the rejected mode after it has something to leave in place;
    // from None one could not tell being left alone from being reset.
    property->apply(vork::Variant(S("<v sort=\"NameAsc\"/>")));
    property->apply(vork::Variant(S("<v sort=\"FileNameAsc\"/>")));
    EXPECT_EQ(panel->sortSelector()->value(), ScreenLibrarySortMode::NameAsc)
        << "a mode the selector does not offer leaves it";
    const vork::String text = property->value().toString();
    EXPECT_NE(text.find(S("sort=\"NameAsc\"")), vork::String::npos) << text;
    // The two settings applied last carried no such element, so the 0 written here is still the
    // one from the first: a missing element leaves the box as it is.
    EXPECT_NE(text.find(S("<hide_duplicates>0</hide_duplicates>")), vork::String::npos) << text;
}

TEST_F(Panel, HideOptionsAndTheTagFilterDropTiles)
{
    auto duplicateA = item("dupA");
    auto duplicateB = item("dupB", "/lib/b.qorvx7", 2);
    // Two items count as duplicates by their equal image hash, although name, file and page
    // differ. The first in source order is the one that stays.
    duplicateA->data_.image_hash = duplicateB->data_.image_hash = "same";
    auto standard = item("default", "/lib/c.vxscreen", 3);
    standard->data_.is_default = true;
    auto tagged = item("tagged", "/lib/d.vxscreen", 4);
    tagged->data_.tags = S("Door");
    source->items = { duplicateA, duplicateB, standard, tagged };
    using V = std::vector<std::string>;
    {
        ScreenLibraryPanel* fixed = make(46);
        fixed->setSource(source);
        EXPECT_EQ(shown(*fixed), (V { "dupA", "dupB", "tagged" })) << "46: default pages hidden, duplicates shown";
        fixed->Destroy();
        frame->SetSizer(nullptr);
    }
    ScreenLibraryPanel* panel = make(57);
    panel->setSource(source);
    EXPECT_EQ(shown(*panel), (V { "dupA", "default", "tagged" })) << "57: duplicates and full setups hidden";
    panel->hideDuplicatesBox()->SetValue(false);
    panel->hideFullSetupsBox()->SetValue(false);
    // The boxes were set from code, so the handler is called by hand. The tag filter is off by
    // default, which leaves no reason to hide anything.
    panel->onFilterChanged();
    EXPECT_FALSE(panel->hideProxy().isFilterEnabled()) << "no filter in force: the proxy is off";
    EXPECT_EQ(shown(*panel), (V { "dupA", "dupB", "default", "tagged" }));
    TagFilterState state;
    state.enabled = true;
    // Untagged and Favourites are ticked in a new state. Left so under Any, the untagged tiles
    // would pass along with the one tagged Door.
    state.untagged = false;
    state.favourites = false;
    state.tags = { S("Door") };
    panel->tagFilterSelector()->setState(state);
    EXPECT_EQ(shown(*panel), (V { "tagged" }));
    EXPECT_EQ(panel->tagFilterSelector()->getValue(), S("Any Of: Door"));
}

TEST_F(Panel, TheTagPopupIsSizedByItsRowsAndTicksAllTags)
{
    // The line count is the number of rows plus 3, held between 4 and 19: 2 gives 5, 16 gives 19,
    // 17 would give 20 and is cut to 19, and 0 would give 3 and is raised to 4.
    EXPECT_EQ(TagsFilterSelector::popupLines(20), 19);
    EXPECT_EQ(TagsFilterSelector::popupLines(2), 5);
    EXPECT_EQ(TagsFilterSelector::popupLines(0), 4);
    EXPECT_EQ(TagsFilterSelector::popupLines(1), 4);
    EXPECT_EQ(TagsFilterSelector::popupLines(16), 19);
    EXPECT_EQ(TagsFilterSelector::popupLines(17), 19) << "at most 19 lines";
    ScreenLibraryPanel* panel = make(0);
    // Eighteen different tags and the two fixed rows make the 20 rows expected below, enough to
    // reach the upper limit of the popup's height.
    for (int i = 0; i < 18; ++i) {
        auto tagged = item("t", "/lib/a.vxscreen", static_cast<std::uint16_t>(i + 1));
        tagged->data_.tags = S("tag") + vork::String::number(i);
        source->items.push_back(tagged);
    }
    panel->setSource(source);
    TagsFilterSelector* selector = panel->tagFilterSelector();
    ASSERT_EQ(selector->model().rowCount(), 20);
    EXPECT_GE(selector->GetSize().y, selector->GetBestSize().y)
        << "the selector in the header is not squeezed";
    selector->openPopup();
    TagsFilterPopup* popup = selector->popup();
    ASSERT_NE(popup, nullptr);
    // the popup wears the colours of a button
    const auto named = [](const char* name) { return vork::gui::wx::SmartColour(name).colour().GetRGB(); };
    EXPECT_EQ(popup->GetBackgroundColour().GetRGB(), named("System/ButtonFace"));
    EXPECT_EQ(popup->GetForegroundColour().GetRGB(), named("System/ButtonText"));
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Each of the 19 lines takes the height of a character in the default font plus 8 pixels. The
    // font is measured on a screen DC because its height differs between machines.
    EXPECT_EQ(selector->popupHeight(), (dc.GetCharHeight() + 8) * 19);
    // tick every row but one, then the last through the model as the grid's check box does
    selector->model().setAllChecked(true);
    // The field is written directly, which tells nobody, so the notification is sent by hand. The
    // popup's box then goes by checkSummary: 19 of 20 ticked is the undetermined state. setData
    // below goes through the model's setter, and the box follows without a call from the test.
    selector->model().at(5)->ticked = false;
    selector->model().notifyAllChanged();
    EXPECT_EQ(popup->allTagsBox()->Get3StateValue(), wxCHK_UNDETERMINED);
    selector->model().setData(selector->model().index(5, 0), vork::RoleCheckState, vork::Variant(std::int32_t(1)));
    EXPECT_EQ(popup->allTagsBox()->Get3StateValue(), wxCHK_CHECKED);
    int notices = 0;
    vork::Connection counting = selector->model().dataChanged.connect(
        nullptr, [&](const vork::ModelSelection&, const vork::Model*) { ++notices; });
    popup->onEnabledToggled(true);
    EXPECT_TRUE(selector->state().enabled) << "the popup's change reaches the selector's state";
    EXPECT_EQ(notices, 1);
    popup->onEnabledToggled(true);
    EXPECT_EQ(notices, 1) << "the same state again tells nothing";
    // The slot writes to a local variable of this test, while the model lives on until the frame
    // goes.
    counting.disconnect();
    vork::gui::wx::testing::saveScreenshot(popup, "library_tag_popup");
    popup->dismiss();
}

// every control's place, size and words as the user sees them: the panel with its header over three
// tagged items, then the tag filter's drop-down
TEST_F(Panel, LayoutTables)
{
    ScreenLibraryPanel* panel = make(0);
    // The names and tags are fixed because they appear in the stored tables. Two items share
    // "road" and one has "race", so the popup lists four rows: the two fixed ones, race and road.
    const char* const names[] = { "Gauges", "Alarms", "Lap Times" };
    for (int i = 0; i < 3; ++i) {
        auto tagged = item(names[i], "/lib/a.vxscreen", static_cast<std::uint16_t>(i + 1));
        tagged->data_.tags = i == 2 ? S("race") : S("road");
        source->items.push_back(tagged);
    }
    panel->setSource(source);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/library_panel.txt"));
    TagsFilterSelector* selector = panel->tagFilterSelector();
    selector->openPopup();
    ASSERT_NE(selector->popup(), nullptr);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*selector->popup(), QOR_TEST_DATA "/layouts/tags_filter_popup.txt"));
    selector->popup()->dismiss();
}

TEST_F(Panel, TheTagPopupShowsTheStoredModeAndLeavesIt)
{
    TagFilterState state;
    state.enabled = true;
    // With the default Any a popup that ignored the stored mode would pass unnoticed.
    state.mode = TagFilterMode::All; // not the default
    TagsFilterSelector* selector = openTagPopup(state);
    ASSERT_NE(selector->popup(), nullptr);
    vork::gui::wx::ItemSelectorStrip* strip = selector->popup()->modeStrip();
    ASSERT_GE(strip->firstSelectedIndex(), 0);
    EXPECT_EQ(vork::toUtf8(strip->itemAt(strip->firstSelectedIndex())->label), "All");
    EXPECT_TRUE(selector->popup()->enabledBox()->GetValue());
    EXPECT_EQ(selector->state().mode, TagFilterMode::All) << "opening changes nothing";
    selector->popup()->dismiss();
}

// Choosing the other mode in the popup changes the selector's state and tells of it once; choosing
// the mode it has tells nothing.
// The header's row wraps as the panel narrows. The panel's least size, taken while it is laid out
// wide, still holds the header's rows at the least width: laid out at that size, the rows stay above
// the grid and the grid keeps its own least height. Laid out wide, the header takes one row and the
// grid the rest.
class HeaderRows : public Frame, public ::testing::WithParamInterface<int>
{
};

TEST_P(HeaderRows, TheLeastSizeTakenWideHoldsTheRowsAtTheLeastWidth)
{
    // The host has no sizer, so the sizes which the test gives the panel are not overruled by a
    // parent's layout.
    auto* host = new wxPanel(frame); // places its child nowhere itself
    auto* panel = new ScreenLibraryPanel(host, GetParam());
    TagsFilterSelector* tags = panel->tagFilterSelector();
    ASSERT_TRUE(tags);
    // First wide, so that the header takes one row. The least size is asked for in this state on
    // purpose: it must already allow for the extra rows that appear at the least width, although
    // none of them exist yet.
    panel->SetSize(1600, 500);
    panel->Layout();
    const int rowHeight = tags->GetSize().y;
    // The tag selector's height stands for one row; a second row would push the grid down to at
    // least two such heights.
    EXPECT_LT(panel->grid()->GetPosition().y, 2 * rowHeight) << "the header takes more than one row when wide";
    const wxSize least = panel->GetSizer()->CalcMin();
    panel->SetSize(least);
    panel->Layout();
    const wxRect grid = panel->grid()->GetRect();
    // At the least size each visible header control must end above the grid and inside the panel.
    // GetRight names the last pixel of the control, and the panel's last column is its width less
    // 1.
    for (wxWindow* child : panel->GetChildren()) {
        if (child == panel->grid() || !child->IsShown())
            continue;
        SCOPED_TRACE(typeid(*child).name());
        EXPECT_LE(child->GetRect().GetBottom(), grid.GetTop()) << "a header control overlaps the grid";
        EXPECT_LE(child->GetRect().GetRight(), least.x - 1) << "a header control is cut at the right";
    }
    // The rows may not be paid for out of the grid: it must keep its own least height as well.
    EXPECT_GE(grid.height, panel->grid()->GetEffectiveMinSize().y)
        << "least " << least.x << "x" << least.y << " leaves the grid " << grid.height;
}

// The option values run from no box to several controls, which makes headers of different lengths.
// The name function is needed to tell the cases apart in the output; test names may hold letters,
// digits and underscores, which options_ and a number that is not negative satisfy.
INSTANTIATE_TEST_SUITE_P(Options, HeaderRows,
    ::testing::Values(0, int(ScreenLibraryPanel::HideDuplicatesBox),
        int(ScreenLibraryPanel::HideDuplicatesBox | ScreenLibraryPanel::HideFullSetupsBox),
        int(ScreenLibraryPanel::FileSortModes | ScreenLibraryPanel::HideFullSetupsBox)),
    [](const ::testing::TestParamInfo<int>& info) { return "options_" + std::to_string(info.param); });

// Any is what the state already holds, so choosing it must stay silent. All differs and is
// announced exactly once; the counter is not reset in between, and the final 1 covers both
// choices.
TEST_F(Panel, ChoosingAModeInTheTagPopupChangesTheState)
{
    TagFilterState state;
    state.mode = TagFilterMode::Any;
    TagsFilterSelector* selector = openTagPopup(state);
    ASSERT_NE(selector->popup(), nullptr);
    int told = 0;
    selector->model().dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](const vork::ModelSelection&, const vork::Model*) { ++told; });
    selector->popup()->onModeChosen(TagFilterMode::Any);
    EXPECT_EQ(told, 0);
    selector->popup()->onModeChosen(TagFilterMode::All);
    EXPECT_EQ(selector->state().mode, TagFilterMode::All);
    EXPECT_EQ(told, 1);
    selector->popup()->dismiss();
}

// A popup made once shows, when opened again, the mode and the Enabled box of the state set since.
TEST_F(Panel, AReopenedTagPopupShowsTheStateSetSince)
{
    TagFilterState state;
    state.mode = TagFilterMode::All;
    TagsFilterSelector* selector = openTagPopup(state);
    ASSERT_NE(selector->popup(), nullptr);
    selector->popup()->dismiss();
    // The popup object is still there after dismiss, which is the situation under test. The new
    // state is the opposite of what the popup shows now, so a popup that was reopened without
    // being updated fails on the box as well as on the mode.
    const bool wasEnabled = selector->popup()->enabledBox()->GetValue();
    state.mode = TagFilterMode::Any;
    state.enabled = !wasEnabled;
    selector->setState(state);
    selector->openPopup();
    vork::gui::wx::ItemSelectorStrip* strip = selector->popup()->modeStrip();
    ASSERT_GE(strip->firstSelectedIndex(), 0);
    EXPECT_EQ(vork::toUtf8(strip->itemAt(strip->firstSelectedIndex())->label), "Any");
    EXPECT_EQ(selector->popup()->enabledBox()->GetValue(), !wasEnabled);
    selector->popup()->dismiss();
}

// The program's row icons of the tag filter, each a plain square of its own colour here.
const wxColour untaggedIconColour(230, 20, 20);
// Both colours are strong and unlike anything else drawn in a row, since the test recognises an
// icon by counting pixels of exactly its colour.
const wxColour tagIconColour(20, 20, 230);

// Writes each square as a PNG into memory and registers it under the file name that the tag rows
// ask for. It does so once per process: a list that is not empty means the icons are already
// there. No icon is added for the favourites row.
void addRowIcons()
{
    // The registered entries refer to these bytes without owning them, so they have to stay where
    // they are for as long as the program runs. A deque does not move its elements when it grows
    // at the end; a vector could.
    static std::deque<std::string> kept; // the index points at the bytes
    if (!kept.empty())
        return;
    const std::pair<const char*, wxColour> icons[] = { { "radio-unchecked.png", untaggedIconColour },
        { "label.png", tagIconColour } };
    for (const auto& [name, colour] : icons) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
        wxMemoryOutputStream out;
        image.SaveFile(out, wxBITMAP_TYPE_PNG);
        kept.emplace_back(out.GetLength(), '\0');
        out.CopyTo(kept.back().data(), kept.back().size());
        vork::gui::wx::theApp->resources().add({ "png", name, 100, kept.back().data(), kept.back().size() });
    }
}

// Pixels of exactly that colour in the rectangle.
int pixelsOf(const wxImage& image, const wxColour& colour, const wxRect& area)
{
    // GetBottom and GetRight are the last row and column inside the area, hence the + 1 with the
    // less-than. Each comparison adds 1 or 0 to the sum.
    int count = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
                && image.GetBlue(x, y) == colour.Blue();
    return count;
}

// One page with a tag, one favourite and one with neither give three rows that each count one
// page. Each row is painted by the grid's own renderer into a white bitmap and then judged by its
// pixels.
TEST_F(Panel, EachTagRowShowsTheIconOfItsKindAndItsCountInTheMiddleOfTheRow)
{
    ASSERT_NE(vork::gui::wx::theApp, nullptr);
    addRowIcons();
    ScreenLibraryPanel* panel = make(0);
    auto tagged = item("t", "/lib/a.vxscreen", 1);
    tagged->data_.tags = S("Door");
    auto favourite = item("f", "/lib/a.vxscreen", 2);
    favourite->data_.favourite = true;
    source->items = { tagged, favourite, item("u", "/lib/a.vxscreen", 3) };
    panel->setSource(source);
    TagsFilterSelector* selector = panel->tagFilterSelector();
    selector->openPopup();
    TagsFilterPopup* popup = selector->popup();
    ASSERT_NE(popup, nullptr);
    vork::gui::wx::ModelGrid* grid = popup->grid();
    TagFilterModel& model = selector->model();
    ASSERT_EQ(model.rowCount(), 3);
    // each row drawn in the middle of three, so that text drawn outside its row shows
    const wxRect cell(0, 24, 240, 24);
    for (int row = 0; row < model.rowCount(); ++row) {
        const TagFilterItem& entry = *model.at(row);
        SCOPED_TRACE(entry.name.utf8_string());
        wxBitmap bitmap(cell.width, 3 * cell.height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(grid->GetFont());
            vork::gui::wx::GridCellPaintContext context(grid, dc, cell, row, 0, 0);
            grid->renderer()->paint(context);
        }
        const wxImage image = bitmap.ConvertToImage();
        const wxRect whole(0, 0, image.GetWidth(), image.GetHeight());
        // Both checks are made for each row and work in both directions: the right icon must be
        // there and the other must not. The favourites row is expected to show neither colour.
        EXPECT_EQ(pixelsOf(image, untaggedIconColour, whole) > 0, entry.kind == TagFilterItem::Untagged);
        EXPECT_EQ(pixelsOf(image, tagIconColour, whole) > 0, entry.kind == TagFilterItem::Tag);
        // the page count at the right end, grey, as far from the row's top as from its bottom
        ASSERT_GT(entry.count, 0u);
        // The limits start crossed, top at the height and bottom at -1, so a row without any ink
        // fails the assertion after the loops instead of passing with made-up numbers.
        int top = image.GetHeight();
        int bottom = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = cell.GetRight() - 20; x < cell.GetRight(); ++x)
                if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, top) << "a count is drawn";
        EXPECT_GE(top, cell.y);
        EXPECT_LE(bottom, cell.GetBottom());
        // Digits do not fill their line evenly above and below, so the two distances may differ by
        // up to 4 pixels.
        EXPECT_NEAR(top - cell.y, cell.GetBottom() - bottom, 4);
        const wxRect countArea(cell.GetRight() - 20, cell.y, 20, cell.height);
        EXPECT_GT(pixelsOf(image, wxColour(119, 119, 119), countArea), 0) << "the count's ink is this grey";

        // the count's text ends two scaled pixels inside the cell's last column: its ink lies where
        // the same text drawn alone, so placed, puts it
        const vork::String count = vork::String::number(static_cast<unsigned long long>(entry.count));
        // The same digits are drawn alone at x 10 with the same font and colour, to learn how far
        // the ink reaches from the start of the text. The measured extent can be wider than the
        // ink, so the extent alone would not tell where the last coloured pixel lies.
        wxBitmap probe(100, 40, 24);
        wxSize extent;
        {
            wxMemoryDC dc(probe);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(grid->GetFont());
            dc.SetTextForeground(wxColour(119, 119, 119));
            extent = dc.GetTextExtent(count);
            dc.DrawText(count, 10, 5);
        }
        // Answers -1 when the area is entirely white. For the probe that makes inkAfterStart
        // negative, and the assertion stops the test there.
        const auto rightmostInk = [](const wxImage& picture, const wxRect& area) {
            int right = -1;
            for (int y = area.y; y <= area.GetBottom(); ++y)
                for (int x = area.x; x <= area.GetRight(); ++x)
                    if (picture.GetRed(x, y) != 255 || picture.GetGreen(x, y) != 255 || picture.GetBlue(x, y) != 255)
                        right = std::max(right, x);
            return right;
        };
        const int inkAfterStart = rightmostInk(probe.ConvertToImage(), wxRect(0, 0, 100, 40)) - 10;
        ASSERT_GE(inkAfterStart, 0);
        // At normal scale this is 0 + 240 - 1 - 2 = 237. The text starts its own width to the left
        // of that, and the last ink lies inkAfterStart further right, which is the sum compared
        // below.
        const int end = cell.x + cell.width - 1 - static_cast<int>(vork::gui::wx::dpiScale(grid, 2));
        EXPECT_EQ(rightmostInk(image, countArea), end - extent.x + inkAfterStart);
    }
    popup->dismiss();
}

// --- the source picker

class Picker : public CacheFixture
{
protected:
    Picker() : frame(new wxFrame(nullptr, wxID_ANY, "picker", wxDefaultPosition, wxSize(700, 200)))
    {
        // The files are written before the picker exists, so a listing of the folder finds the
        // same three each time, in the order a, b, c.
        writeSetup(dir / "a.qorvx7", {});
        writeSetup(dir / "b.qorvx7", {});
        writeSetup(dir / "c.qorvx7", {});
        picker = new ScreenLibrarySourcePicker(frame, *context);
        frame->Show();
        picker->sourceChanged.connect(nullptr, [this] { ++changes; });
    }
    // The picker was given the context of the base fixture, and its signal writes to a member
    // here. Destroying the frame and pumping in this destructor takes the picker away while both
    // still exist.
    ~Picker() override
    {
        frame->Destroy();
        pumpFor(20);
    }
    fs::path dir = folder / "setups";
    wxFrame* frame;
    ScreenLibrarySourcePicker* picker;
    int changes = 0;
};

// Choosing the path of a file does two things: its folder becomes the picker's folder at once, and
// the file is selected when the listing arrives from the background. That is why the folder is
// checked straight away and the file after a wait. The kind of source made then depends on the
// file box.
TEST_F(Picker, ChoosingAFileListsItsFolderAndTicksTheFileBox)
{
    picker->addressBar()->selectPath(vork::ShellPath::fromFileSystemPath(S(dir / "b.qorvx7")));
    EXPECT_EQ(picker->folder(), S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3 && !picker->currentFile().empty(); }, 10000));
    EXPECT_EQ(picker->currentFile(), S(dir / "b.qorvx7"));
    EXPECT_TRUE(picker->fileBox()->GetValue());
    EXPECT_NE(dynamic_cast<ScreenLibrarySourceFile*>(picker->createSource().get()), nullptr);
    picker->onFileBoxToggled(false);
    EXPECT_TRUE(picker->currentFile().empty());
    EXPECT_EQ(dynamic_cast<ScreenLibrarySourceFile*>(picker->createSource().get()), nullptr) << "a folder source";
}

// From no selection the first step selects entry 0, whichever direction it has, and the next step
// back stays there. Three steps forward from 0 in a list of three give 1, 2 and again 2, so the
// steps do not wrap round.
TEST_F(Picker, StepsStopAtTheListsEnds)
{
    picker->setFolder(S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3; }, 10000));
    picker->step(-1);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 0) << "with no entry either button selects the first";
    picker->step(-1);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 0);
    picker->step(1);
    picker->step(1);
    picker->step(1);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 2);
    EXPECT_TRUE(picker->fileBox()->GetValue());
}

TEST_F(Picker, TheUpAndDownButtonsStepOneFileEach)
{
    picker->setFolder(S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3; }, 10000));
    // Three steps are needed to reach the last entry: the first goes from none to 0, the others to
    // 1 and 2. Starting at the end leaves room to go up twice and down once.
    picker->step(1);
    picker->step(1);
    picker->step(1);
    ASSERT_EQ(picker->fileCombo()->GetSelection(), 2);
    picker->upButton()->clicked.emit();
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 1) << "up: the file before";
    picker->upButton()->clicked.emit();
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 0);
    picker->downButton()->clicked.emit();
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 1) << "down: the file after";
}

// Ticking the file box keeps the chosen file, or takes the first one when none is chosen;
// unticking it chooses none, however often.
TEST_F(Picker, TheFileBoxTakesTheFirstFileOnlyWhenNoneIsChosen)
{
    picker->setFolder(S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3; }, 10000));
    for (int i = 0; i < 3; ++i)
        picker->step(1);
    ASSERT_EQ(picker->fileCombo()->GetSelection(), 2);
    // The handler is called while the third file is chosen; a handler that always took the first
    // file would move the selection to 0.
    picker->onFileBoxToggled(true);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 2) << "the chosen file stays";
    // The second round unticks from a state in which nothing is chosen any more, and it must
    // change nothing and not fail.
    for (int round = 0; round < 2; ++round) {
        picker->onFileBoxToggled(false);
        EXPECT_EQ(picker->fileCombo()->GetSelection(), -1);
        EXPECT_FALSE(picker->fileBox()->GetValue());
    }
    picker->onFileBoxToggled(true);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 0);
    EXPECT_TRUE(picker->fileBox()->GetValue());
}

// Any file chosen in the list ticks the file box, the first one as well; choosing none unticks it.
TEST_F(Picker, ChoosingAnyFileInTheListTicksTheFileBox)
{
    picker->setFolder(S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3; }, 10000));
    const char* names[] = { "a.qorvx7", "b.qorvx7", "c.qorvx7" };
    // Entry 0 comes first and again last, since an index of 0 is easily mistaken for no choice.
    // Each round starts from none, so that choosing the file is a real change.
    for (const int index : { 0, 2, 1, 0 }) {
        SCOPED_TRACE(index);
        picker->fileCombo()->notifySelection(-1);
        ASSERT_FALSE(picker->fileBox()->GetValue());
        ASSERT_TRUE(picker->currentFile().empty());
        // Read after the selection was cleared, so that the one change counted below belongs to
        // choosing the file.
        const int before = changes;
        picker->fileCombo()->notifySelection(index);
        EXPECT_TRUE(picker->fileBox()->GetValue());
        EXPECT_EQ(picker->currentFile(), S(dir / names[index]));
        EXPECT_NE(dynamic_cast<ScreenLibrarySourceFile*>(picker->createSource().get()), nullptr);
        EXPECT_EQ(changes, before + 1);
    }
    // from none, a step selects the first file and ticks the box too
    picker->fileCombo()->notifySelection(-1);
    picker->step(1);
    EXPECT_EQ(picker->fileCombo()->GetSelection(), 0);
    EXPECT_TRUE(picker->fileBox()->GetValue());
}

// Going from three files to one shows that the surplus rows really leave the list and the combo
// box and are not just overwritten from the top.
TEST_F(Picker, AShorterListingDropsTheRowsPastItsEnd)
{
    picker->setFolder(S(dir));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 3; }, 10000));
    const fs::path few = folder / "few";
    fs::create_directories(few);
    writeSetup(few / "only.qorvx7", {});
    picker->setFolder(S(few));
    ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == 1; }, 10000));
    EXPECT_EQ(picker->fileList().itemAt(0)->value(vork::RoleAltText).toString(), S(few / "only.qorvx7"));
    EXPECT_EQ(picker->fileCombo()->GetCount(), 1u);
}

// The subfolders box decides for the file list and for the folder source alike whether the files
// of subfolders belong.
TEST_F(Picker, TheSubfoldersBoxDecidesWhetherFilesOfSubfoldersBelong)
{
    writeSetup(dir / "deeper" / "d.qorvx7", {});
    picker->setFolder(S(dir));
    using V = std::vector<std::string>;
    // The box is ticked, unticked and ticked again, so both the arrival and the removal of the
    // deeper file are seen.
    for (const bool ticked : { true, false, true }) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        picker->subfoldersBox()->SetValue(ticked);
        picker->onSubfoldersToggled(ticked);
        const V expected = ticked ? V { "a.qorvx7", "b.qorvx7", "c.qorvx7", "d.qorvx7" }
                                  : V { "a.qorvx7", "b.qorvx7", "c.qorvx7" };
        const auto rows = static_cast<int>(expected.size());
        ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == rows; }, 10000));
        EXPECT_FALSE(picker->fileBox()->GetValue());
        auto source = std::dynamic_pointer_cast<ScreenLibrarySourceDir>(picker->createSource());
        ASSERT_NE(source, nullptr) << "a folder source";
        EXPECT_EQ(source->folder(), S(dir));
        source->refresh();
        // The names are sorted before they are compared, so the order in which the scan reports
        // its files does not matter.
        const auto names = [&] {
            V out;
            for (const ScreenLibraryDirEntry& entry : source->entries())
                out.push_back(fs::path(vork::toUtf8(entry.path)).filename().string());
            std::sort(out.begin(), out.end());
            return out;
        };
        ASSERT_TRUE(pumpUntil([&] { return names().size() == expected.size(); }, 30000));
        // The wait above ends as soon as the number is right. The extra time gives a surplus file
        // that arrives late the chance to show up and fail the comparison.
        pumpFor(200);
        EXPECT_EQ(names(), expected);
    }
}

// With a file chosen, the source is that one file, so the subfolders do not matter to it. The
// toggle still starts a new listing, and the change is told when that listing arrives and selects
// the file again.
TEST_F(Picker, WithTheFileBoxTickedSubfoldersChangeNothingAtOnce)
{
    picker->setFolder(S(dir / "a.qorvx7"));
    ASSERT_TRUE(pumpUntil([&] { return !picker->currentFile().empty(); }, 10000));
    const int before = changes;
    picker->subfoldersBox()->SetValue(false);
    picker->onSubfoldersToggled(false);
    EXPECT_EQ(changes, before) << "nothing at once";
    ASSERT_TRUE(pumpUntil([&] { return changes > before; }, 10000)) << "the new listing selects the file again";
    EXPECT_EQ(picker->currentFile(), S(dir / "a.qorvx7"));
}

// The chosen file gone from a new listing: the list shows no file as chosen, also once the folder
// holds no file at all.
TEST_F(Picker, AChosenFileMissingFromANewListingLeavesNoneChosen)
{
    picker->setFolder(S(dir / "b.qorvx7"));
    ASSERT_TRUE(pumpUntil([&] { return picker->currentFile() == S(dir / "b.qorvx7"); }, 10000));
    ASSERT_EQ(picker->fileCombo()->GetSelection(), 1);
    struct Step
    {
        std::vector<const char*> removed;
        int rows;
    };
    // The first step removes the chosen file and leaves two others; none of them may take its
    // place. The second empties the folder, which must also end with no selection and an empty
    // list.
    for (const Step& step : { Step { { "b.qorvx7" }, 2 }, Step { { "a.qorvx7", "c.qorvx7" }, 0 } }) {
        SCOPED_TRACE(step.rows);
        for (const char* name : step.removed)
            fs::remove(dir / name);
        const int before = changes;
        // Toggling to the value the box already has serves here to make the picker read the folder
        // again. The wait asks for a change as well as the row count, so that it ends only after
        // the new listing has been told.
        picker->onSubfoldersToggled(picker->subfoldersBox()->GetValue());
        ASSERT_TRUE(pumpUntil([&] { return picker->fileList().rowCount() == step.rows && changes > before; }, 10000));
        EXPECT_EQ(picker->fileCombo()->GetSelection(), -1);
        EXPECT_EQ(picker->fileCombo()->GetCount(), static_cast<unsigned>(step.rows));
        EXPECT_EQ(picker->currentFile(), S(""));
    }
}

// The settings are read part by part. The second text names a folder that does not exist together
// with a file that does: the folder is refused and stays, while the file is still looked up in the
// listing and chosen.
TEST_F(Picker, StoredSettingsRestoreTheChoice)
{
    auto property = picker->settingsProperty(S("key"));
    property->apply(vork::Variant(S("<v folder=\"") + S(dir) + S("\" file=\"\" recursive2=\"0\"/>")));
    EXPECT_EQ(picker->folder(), S(dir));
    EXPECT_FALSE(picker->fileBox()->GetValue());
    EXPECT_FALSE(picker->subfoldersBox()->GetValue());
    property->apply(vork::Variant(S("<v folder=\"/no/such/folder\" file=\"") + S(dir / "c.qorvx7") + S("\"/>")));
    EXPECT_EQ(picker->folder(), S(dir)) << "a missing folder leaves the folder";
    ASSERT_TRUE(pumpUntil([&] { return !picker->currentFile().empty(); }, 10000));
    EXPECT_EQ(picker->currentFile(), S(dir / "c.qorvx7"));
    EXPECT_TRUE(picker->fileBox()->GetValue());
    const vork::String text = property->value().toString();
    EXPECT_NE(text.find(S("c.qorvx7")), vork::String::npos) << text;
}

// Stored settings without a file untick the box at once; the source follows the box even while the old
// listing with its chosen file is still shown.
TEST_F(Picker, AStoredChoiceWithoutAFileGivesAFolderSourceAtOnce)
{
    picker->addressBar()->selectPath(vork::ShellPath::fromFileSystemPath(S(dir / "b.qorvx7")));
    ASSERT_TRUE(pumpUntil([&] { return picker->currentFile() == S(dir / "b.qorvx7"); }, 10000));
    auto property = picker->settingsProperty(S("key"));
    property->apply(vork::Variant(S("<v folder=\"") + S(dir) + S("\" file=\"\" recursive2=\"0\"/>")));
    EXPECT_FALSE(picker->fileBox()->GetValue());
    // No events have been pumped since the settings were applied, so the listing with the chosen
    // file is still the old one. createSource must go by the box and not by that selection; the
    // same is checked again once the new listing has arrived.
    EXPECT_EQ(dynamic_cast<ScreenLibrarySourceFile*>(picker->createSource().get()), nullptr) << "a folder source";
    ASSERT_TRUE(pumpUntil([&] { return picker->currentFile().empty(); }, 10000));
    EXPECT_FALSE(picker->fileBox()->GetValue());
    EXPECT_EQ(dynamic_cast<ScreenLibrarySourceFile*>(picker->createSource().get()), nullptr) << "a folder source";
}

// A listing overtaken by another folder before it arrives is dropped: only the newer one is shown
// and tells of a change.
TEST_F(Picker, AListingOvertakenByAnotherFolderIsDropped)
{
    const fs::path other = folder / "other";
    fs::create_directories(other);
    writeSetup(other / "x.qorvx7", {});
    writeSetup(other / "y.qorvx7", {});
    picker->setFolder(S(dir / "a.qorvx7"));
    // the first listing is made, but results reach the window only from its event loop
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This waits without running the event loop, which is the point: pumping would deliver the
    // first listing to the picker. The empty list checked below proves that the result is made but
    // has not arrived.
    while (!context->ioService()->isIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(context->ioService()->isIdle());
    ASSERT_EQ(picker->fileList().rowCount(), 0);
    const int before = changes;
    // From here on both results are in play. The older one may neither fill the list nor count as
    // a change, so exactly one change and the two files of the newer folder are expected.
    picker->setFolder(S(other / "y.qorvx7"));
    ASSERT_TRUE(pumpUntil([&] { return picker->currentFile() == S(other / "y.qorvx7"); }, 10000));
    EXPECT_EQ(changes, before + 1) << "the older listing told nothing";
    EXPECT_EQ(picker->fileList().rowCount(), 2);
    EXPECT_EQ(picker->fileCombo()->GetCount(), 2u);
}

// --- the dialog and the commands

class Dialog : public CacheFixture
{
protected:
    Dialog() : frame(new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 700)))
    {
        frame->Show();
        setup->setUndoHandler(&history);
    }
    // The history is a later member than the setup and is destroyed before it, so the setup has to
    // let go of it first. This also means that setup must not be null when a test ends.
    ~Dialog() override
    {
        setup->setUndoHandler(nullptr);
        frame->Destroy();
        pumpFor(50);
    }
    // The index counts through the screen's page numbers and is not a page number itself: 0 is the
    // page made as Source and 1 the one made as Target.
    ScreenPage& page(int i) { return *setup->screen().page(setup->screen().numbers()[static_cast<std::size_t>(i)]); }
    /// Selects the tile of the page with that name in the dialog's panel.
    bool selectByName(ScreenLibraryDialog& dialog, const char* name)
    {
        ScreenLibraryPanel& panel = *dialog.panel();
        for (std::size_t row = 0; row < panel.source()->count(); ++row) {
            ScreenLibraryItemPtr candidate = panel.source()->getItem(static_cast<int>(row));
            if (candidate->name() == S(name)) {
                panel.selectItem(candidate.get());
                return !panel.selectedItems().empty();
            }
        }
        return false;
    }
    // The scope gathers the new name and the inserted child into one undo step. The child is what
    // makes the page count as having content.
    void giveContent(ScreenPage& target, const char* name)
    {
        SetupUndoScope scope(*setup, S("content"));
        target.setName(S(name));
        target.item()->insertChild(TID_GAUGE, -1)->insertUtf16(VID_NAME, S("extra"));
    }

    wxFrame* frame;
    std::shared_ptr<::Setup> setup = makeSetup({ { "Source", "", "", false }, { "Target", "", "", false } });
    vork::CommandHistory history;
    vork::Settings store;
    platform::ui::ScriptedUi ui;
};

// The button follows the selection: disabled at the start, enabled once a tile is selected. The
// double click is passed to the panel's handler with a row of its model, and the dialog takes it
// like the button and emits accepted.
TEST_F(Dialog, OkNeedsASelectionAndADoubleClickAccepts)
{
    auto source = std::make_shared<ScreenLibrarySourceSetup>(context.get(), setup);
    auto* dialog = new ScreenLibraryDialog(frame, S("Library"), source, S("Test"), &store);
    dialog->Show();
    EXPECT_FALSE(dialog->okButton()->IsEnabled());
    ASSERT_TRUE(selectByName(*dialog, "Source"));
    EXPECT_TRUE(dialog->okButton()->IsEnabled());
    vork::gui::wx::testing::saveScreenshot(dialog, "library_dialog_duplicate");
    bool accepted = false;
    dialog->accepted.connect(nullptr, [&accepted] { accepted = true; });
    dialog->panel()->onTileDoubleClicked(dialog->panel()->model().index(0, 0));
    EXPECT_TRUE(accepted);
    dialog->Destroy();
}

// every control's place, size and words as the user sees them: the dialog over a setup's pages with
// one chosen
TEST_F(Dialog, LayoutTable)
{
    auto source = std::make_shared<ScreenLibrarySourceSetup>(context.get(), setup);
    auto* dialog = new ScreenLibraryDialog(frame, S("Library"), source, S("Test"), &store);
    dialog->Show();
    ASSERT_TRUE(selectByName(*dialog, "Source"));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/library_dialog.txt"));
    dialog->Destroy();
}

TEST_F(Dialog, DuplicatingOntoAFreshPageAsksNothingAndOneUndoRestores)
{
    ScreenPage& target = page(1);
    // The number of commands is compared with this value, so steps recorded while the fixture was
    // built do not matter.
    const int before = history.commandCount();
    ScreenLibraryDialog* dialog = duplicateScreen(frame, target, context.get(), &store);
    ASSERT_TRUE(selectByName(*dialog, "Source"));
    // The empty page is the reason why no question is expected; if the target held content, the
    // check for an empty list of questions would be testing the wrong thing.
    ASSERT_TRUE(ScreenLibraryDialog::isEmptyPage(target)) << "a new page holds its placeholder only";
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    pumpFor(50);
    EXPECT_TRUE(ui.texts().empty()) << "a fresh page: no question";
    EXPECT_EQ(target.name(), S("Source"));
    ASSERT_EQ(history.commandCount(), before + 1) << "one undo step";
    // One undo must bring back the old name, which shows that the whole duplication lies in that
    // single step.
    history.undo();
    EXPECT_EQ(target.name(), S("Target"));
}

// The same command is run twice on a page with content, first answered with no and then with yes.
// After no, name and history are as before. After yes the page is replaced, and one undo goes back
// to Busy, not to Target: the step made by giveContent is separate and stays.
TEST_F(Dialog, OverwritingContentAsksOnceAndNoChangesNothing)
{
    ScreenPage& target = page(1);
    giveContent(target, "Busy");
    const int before = history.commandCount();
    ScreenLibraryDialog* dialog = duplicateScreen(frame, target, context.get(), &store);
    ASSERT_TRUE(selectByName(*dialog, "Source"));
    // The answer is prepared before the button is pressed, because the question is put and
    // answered within runGuarded.
    ui.answer(platform::ui::IDNO);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    pumpFor(50);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0], "The contents of \"Busy\" will be overwritten.\n\nContinue?");
    EXPECT_EQ(target.name(), S("Busy"));
    EXPECT_EQ(history.commandCount(), before) << "an empty macro leaves no step";

    ScreenLibraryDialog* again = duplicateScreen(frame, target, context.get(), &store);
    ASSERT_TRUE(selectByName(*again, "Source"));
    ui.answer(platform::ui::IDYES);
    wxCommandEvent yes(wxEVT_BUTTON, wxID_OK);
    again->runGuarded(yes);
    pumpFor(50);
    EXPECT_EQ(target.name(), S("Source"));
    history.undo();
    EXPECT_EQ(target.name(), S("Busy"));
}

TEST_F(Dialog, ImportingFromAFileAndAcceptingAfterTheTargetWentDoesNothing)
{
    const fs::path library = folder / "library";
    writeSetup(library / "race.vxscreen", { { "Imported", "", "", false } });
    // The import dialog reads its picker's settings from the store when it is made, so storing
    // them beforehand leads it to the test's folder without any click.
    store.setValue(S("ScreenLibraryDialog/Import/source"),
        vork::Variant(S("<v folder=\"") + S(library) + S("\" file=\"\" recursive2=\"1\"/>")));
    ScreenPage& target = page(1);
    ScreenLibraryDialog* dialog = importScreen(frame, target, *context, &store);
    EXPECT_EQ(dialog->GetTitle(), "Import Screen");
    ASSERT_NE(dialog->picker(), nullptr);
    // The list is shared with the slot and captured by value, so it lives as long as the
    // connection does, even if the dialog signals once more after the test has let go.
    auto busy = std::make_shared<std::vector<bool>>();
    dialog->panel()->busyChanged.connect(nullptr, [busy](bool now) { busy->push_back(now); });
    // The folder is scanned in the background, so the tile does not exist at first; the selection
    // is tried until it succeeds.
    ASSERT_TRUE(pumpUntil([&] { return selectByName(*dialog, "Imported"); }, 30000));
    // Several changes may be recorded, so the wait looks at the last one. The first must be true:
    // the panel became busy before it became idle.
    ASSERT_TRUE(pumpUntil([&] { return !busy->empty() && !busy->back(); }, 30000)) << "busy while the previews are made";
    EXPECT_TRUE(busy->front());
    EXPECT_FALSE(dialog->busyIndicator()->running());
    vork::gui::wx::testing::saveScreenshot(dialog, "library_dialog_import");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    pumpFor(50);
    EXPECT_EQ(target.name(), S("Imported"));

    // the target's setup closes while a second dialog is open: accepting then changes nothing
    ScreenLibraryDialog* second = importScreen(frame, page(0), *context, &store);
    ASSERT_TRUE(pumpUntil([&] { return selectByName(*second, "Imported"); }, 30000));
    // The handler is taken off while the setup still exists; after the reset there would be
    // nothing left to call it on.
    setup->setUndoHandler(nullptr);
    setup.reset();
    // The dialog is accepted although its target page went with the setup. It has to find that out
    // for itself, ask no question and write nothing.
    wxCommandEvent late(wxEVT_BUTTON, wxID_OK);
    second->runGuarded(late);
    pumpFor(50);
    // The fixture's destructor calls a method on setup, so a new empty one takes the place of the
    // one closed here.
    setup = makeSetup({});
    EXPECT_TRUE(ui.texts().empty());
}

// The package is a copy cut down to one page, handed to a callback that stands in for the main
// frame. The test checks the copy, the untouched original and the temporary file on its way.
TEST_F(Dialog, SavingAScreenPackageHandsOverTheSetupReducedToThePage)
{
    ScreenPage& target = page(1);
    const std::uint16_t number = target.number();
    const std::vector<std::uint16_t> pagesBefore = setup->screen().numbers();
    // With more pages than two, the reduction to a single one really has something to remove.
    ASSERT_GT(pagesBefore.size(), 2u);
    const auto temp = qor::testing::scratchFolder() / "package-copy.tmp";
    std::shared_ptr<::Setup> handed;
    bool copyAtTheGivenPath = false;
    // Whether the file exists is looked up inside the callback, because it is there just while the
    // command runs; afterwards it must be gone.
    const bool saved = saveScreenPackage(target, [&](std::shared_ptr<::Setup> package) {
        handed = std::move(package);
        copyAtTheGivenPath = std::filesystem::exists(temp);
        return true;
    }, S(temp.string()));
    EXPECT_TRUE(saved);
    ASSERT_TRUE(handed);
    EXPECT_TRUE(copyAtTheGivenPath) << "the copy is written where the caller said";
    EXPECT_NE(handed.get(), setup.get()) << "a copy goes out, not the open setup";
    EXPECT_EQ(handed->setupItem()->tid(), TID_SCREEN_PAGES);
    std::vector<std::uint16_t> kept;
    SetupGroupPtr pages = handed->setupItem()->childGroup(TID_SCREEN_PAGES, false);
    for (int i = 0; pages && i < pages->size(); ++i) {
        // An entry whose number is 0, or that has no number, is left out of the comparison.
        const auto n = pages->item(i)->getValueT<std::uint16_t>(VID_IDNUM, 0);
        if (n != 0)
            kept.push_back(n);
    }
    EXPECT_EQ(kept, (std::vector<std::uint16_t> { number })) << "only the page (and page 0) stay";
    EXPECT_EQ(setup->screen().numbers(), pagesBefore) << "the open setup keeps its pages";
    EXPECT_FALSE(std::filesystem::exists(temp)) << "the temporary copy is removed";

    // the main frame's answer is the command's
    EXPECT_FALSE(saveScreenPackage(target, [](std::shared_ptr<::Setup>) { return false; }, S(temp.string())));
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Uses a key under which nothing has been stored, so the picker has to fall back to its default
// folder. The expected path is put together from the same special folder instead of being written
// out, since it differs for each machine and user.
TEST_F(Dialog, WithNothingStoredTheImportStartsInTheSetupsFolderOfTheDocuments)
{
    auto* dialog = new ScreenLibraryDialog(frame, S("Import Screen"), *context, S("Fresh"), &store);
    EXPECT_EQ(dialog->picker()->folder(),
        vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, false), S("Setups")));
    delete dialog;
}

TEST_F(Dialog, ThePickerFormRemembersItsSourceAndSortBetweenSessions)
{
    const fs::path library = folder / "remembered";
    writeSetup(library / "one.vxscreen", {});
    {
        auto* dialog = new ScreenLibraryDialog(frame, S("Import Screen"), *context, S("Memory"), &store);
        dialog->picker()->setFolder(S(library));
        dialog->panel()->sortSelector()->selectValue(ScreenLibrarySortMode::FileNameDesc);
        // Deleted directly and not through Destroy, which would put it off: the settings have to
        // be in the store before the second dialog is made with the same key.
        delete dialog;
    }
    auto* again = new ScreenLibraryDialog(frame, S("Import Screen"), *context, S("Memory"), &store);
    EXPECT_EQ(again->picker()->folder(), S(library));
    // A file name mode also shows that the import form offers the file sort modes; a selector
    // without them would have kept its earlier value.
    EXPECT_EQ(again->panel()->sortSelector()->value(), ScreenLibrarySortMode::FileNameDesc);
    EXPECT_TRUE(store.getValue(S("Memory/geometry")).isValid());
    delete again;
}

} // namespace
