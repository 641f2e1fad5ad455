// The model-traits renderer: each row's icon comes from the list model's field traits (the state
// icon for a marked item), through a hiding proxy as well; rows the model lacks draw no icon, and
// once the model is gone the last bitmap is drawn.
#include "vork/grid/model_traits_renderer.h"

#include "testing/testsupport.h"
#include "vork/grid/model_grid.h"
#include "vork/model/field_traits.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/list_model.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace vork::gui::wx::testing {
namespace {

// One row of the test list. The three entries differ so that a colour read back from a painted
// cell tells which icon was chosen.
struct Entry
{
    String name;
    bool marked = false;
};

wxBitmap solid(const wxColour& colour)
{
    wxBitmap b(8, 8, 24);
    wxMemoryDC dc(b);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap has to leave the DC before it is handed out: wxWidgets does not let a bitmap
    // still selected in one DC be drawn or selected elsewhere.
    dc.SelectObject(wxNullBitmap);
    return b;
}

// Column 0 has both a plain icon (red) and a state icon (blue); column 1 has neither, so a cell
// there keeps its white background. Both display texts come from lambdas, and column 1 gives an
// empty text so that no glyph can cover the sampled pixel.
class EntryTraits : public FieldTraits<Entry>
{
public:
    EntryTraits()
    {
        Field& f = addField(L"name");
        f.displayText = [](const Entry& e, const ModelIndex&) { return e.name; };
        f.icon = Variant(Icon::fixed(solid(*wxRED)));
        f.stateIcon = Variant(Icon::fixed(solid(*wxBLUE)));
        addField(L"plain").displayText = [](const Entry&, const ModelIndex&) { return String(); };
    }
    // A non-zero state makes the renderer take the field's state icon: beta, the marked entry,
    // gives 1 and is drawn blue, alpha and gamma give 0 and stay red.
    std::uint32_t itemState(const Entry& e) const override { return e.marked ? 1u : 0u; }
};

class EntryList : public DequeModel<Entry, EntryTraits>
{
};

struct Fixture
{
    Fixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "traits", wxPoint(40, 40));
        grid = new ModelGrid(frame, 0);
        frame->SetClientSize(wxSize(300, 200));
        grid->SetSize(frame->GetClientSize());
        list.reset(new EntryList);
        list->append(Entry { "alpha", false });
        list->append(Entry { "beta", true });
        list->append(Entry { "gamma", false });
    }
    // The grid is a child of the frame and goes with it, so it has no delete of its own.
    ~Fixture() { frame->Destroy(); }

    /// Paints one cell into a white bitmap and gives the colour at the icon's centre (the icon
    /// starts at the cell's left margin and is centred vertically).
    std::string iconColour(ModelTraitsRenderer<EntryList>& r, int row, int column)
    {
        wxBitmap target(100, 20, 24);
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(grid->GetFont());
        // Row and column are the grid's, not the list's; with a proxy set on the grid the two
        // differ.
        GridCellPaintContext c(grid, dc, wxRect(0, 0, 100, 20), row, column, 0);
        c.background = *wxWHITE;
        c.foreground = *wxBLACK;
        r.paint(c);
        // The drawing is read back from the bitmap, which must first be released by the DC.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        // The icon is 8 pixels wide and starts at marginX, so 4 more is its middle; in the
        // 20-pixel cell its rows are 6 to 13, and 10 lies inside them.
        const int x = r.policy.marginX + 4;
        return wxColour(image.GetRed(x, 10), image.GetGreen(x, 10), image.GetBlue(x, 10))
            .GetAsString(wxC2S_HTML_SYNTAX)
            .ToStdString();
    }

    wxFrame* frame;
    ModelGrid* grid;
    RefCountedGuardedPtr<EntryList> list;
};

TEST(ModelTraitsRenderer, IconsFromTheTraits)
{
    Fixture f;
    f.grid->setModel(f.list.get());
    ModelTraitsRenderer<EntryList> r(f.list.get());
    struct Case
    {
        const char* name;
        int row, column;
        const char* expected;
    };
    // Row 7 lies past the three entries and must be skipped without asking the list for it.
    const Case cases[] = {
        { "plain item", 0, 0, "#FF0000" },
        { "marked item: state icon", 1, 0, "#0000FF" },
        { "column without icons", 0, 1, "#FFFFFF" },
        { "row past the end", 7, 0, "#FFFFFF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.iconColour(r, c.row, c.column), c.expected);
    }
}

TEST(ModelTraitsRenderer, RowsMappedThroughAProxy)
{
    Fixture f;
    RefCountedGuardedPtr<ModelProxyHide> hide(new ModelProxyHide);
    hide->setSource(f.list.get());
    // The filter returns true for the rows to hide. Hiding alpha leaves two rows, so grid row 0 is
    // list row 1, grid row 1 is list row 2, and grid row 2 has no item.
    hide->setFilter([](const Model*, int row) { return row == 0; });
    hide->setFilterEnabled(true);
    f.grid->setModel(hide.get());
    ModelTraitsRenderer<EntryList> r(f.list.get());
    // grid row 0 is beta (marked), row 1 gamma
    EXPECT_EQ(f.iconColour(r, 0, 0), "#0000FF");
    EXPECT_EQ(f.iconColour(r, 1, 0), "#FF0000");
    EXPECT_EQ(f.iconColour(r, 2, 0), "#FFFFFF");
    // The proxy is declared after the fixture and is released before it, so the grid lets go of it
    // here while it is still alive.
    f.grid->setModel(nullptr);
}

TEST(ModelTraitsRenderer, ModelGoneDrawsWithoutIcon)
{
    Fixture f;
    ModelTraitsRenderer<EntryList> r(f.list.get());
    f.grid->setModel(f.list.get());
    // This paint also leaves the red bitmap in the renderer's policy, which the check after the
    // list is gone relies on.
    EXPECT_EQ(f.iconColour(r, 0, 0), "#FF0000");
    f.grid->setModel(nullptr);
    // Drops the fixture's reference; the renderer then reports no model, so it holds none of its
    // own.
    f.list.reset();
    EXPECT_EQ(r.model(), nullptr);
    // the bitmap of the last cell drawn stays
    EXPECT_EQ(f.iconColour(r, 2, 0), "#FF0000");
    r.policy.bitmap = wxBitmap();
    EXPECT_EQ(f.iconColour(r, 0, 0), "#FFFFFF");
}

TEST(ModelTraitsRenderer, PreferredWidth)
{
    Fixture f;
    f.grid->setModel(f.list.get());
    ModelTraitsRenderer<EntryList> r(f.list.get());
    wxBitmap target(50, 20);
    wxMemoryDC dc(target);
    // The expected text width is measured with this DC, so it needs the grid's font as well.
    dc.SetFont(f.grid->GetFont());
    const int margin = r.policy.marginX;
    ASSERT_GT(margin, 0);
    const auto width = [&](int row, int column) {
        GridCellPaintContext c(f.grid, dc, wxRect(0, 0, 100, 20), row, column, 0);
        c.text = "abc";
        return r.preferredWidth(c);
    };
    // the text part as the basic renderer measures it
    const int text = dc.GetTextExtent("abc").x + 2 * 5 + 2 * margin;
    struct Case
    {
        const char* name;
        int row, column;
        int expected;
    };
    // With an icon the sum comes to text + 8, the icon's width taking the place of the margin;
    // without one it is text + margin.
    const Case cases[] = {
        { "8-pixel icon", 0, 0, text + margin + (8 - margin) },
        { "column without icons", 0, 1, text + margin },
        { "row past the end", 5, 0, text + margin },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(width(c.row, c.column), c.expected);
    }
    f.grid->setModel(nullptr);
    f.list.reset();
    // Row 0 had an icon while the list lived. The cell measured last had none, so only the margin
    // is added now.
    EXPECT_EQ(width(0, 0), text + margin);
}

} // namespace
} // namespace vork::gui::wx::testing
