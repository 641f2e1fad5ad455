// The picture buttons: the drawing of each state in both themes, clicks and keys with and without
// receivers, the toggle button's items, the momentary button's press and release, and the hovered
// look of an item without its own hover icon.
#include "vork/widgets/bitmap_button.h"

#include "testing/testsupport.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// Checks the picture buttons from two sides. Real windows in a Scene take simulated mouse and key
// input, and the tests pump events until the button's state, a signal or a wxEVT_BUTTON shows the
// result. Looks are checked without input: paintState draws a chosen state into a bitmap whose
// pixels are compared with theme colours or with the colours of the test pictures. The pixel
// positions rest on this helper's geometry, a coloured square in columns and rows 4 to 11 of a
// transparent 16 x 16 picture.
Icon square(const wxColour& colour)
{
    // an 8 x 8 square in the middle of a transparent 16 x 16 picture
    wxImage image(16, 16);
    // SetAlpha needs an alpha channel, which a new wxImage does not have.
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            // The colour is set in the transparent border too, so only alpha separates the square
            // from its surroundings.
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return Icon::fixed(wxBitmap(image, 32));
}

// A shown frame for one test. The buttons are its children, so the window toolkit deletes them
// with it and the tests hold plain pointers.
struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(60, 60), wxSize(300, 200));
    Scene() { frame->Show(); }
    // Top-level windows are destroyed through Destroy, not delete, so that events still pending
    // for them can be dealt with first.
    ~Scene() { frame->Destroy(); }
    // Places the button at a fixed spot and waits until it is really on screen; click() works with
    // screen coordinates, which mean little before that.
    void show(wxWindow* button)
    {
        button->SetSize(10, 10, 40, 40);
        pumpUntil([button] { return button->IsShownOnScreen(); });
        pumpFor(50);
    }
    // Clicks the middle of the button as a user would. Simulated input arrives asynchronously, so
    // the pointer has to reach the centre, and the button needs time to notice it, before the
    // mouse button goes down. The pause at the end lets the resulting events reach their handlers
    // before the caller checks anything.
    void click(wxWindow* button)
    {
        const wxRect r = button->GetScreenRect();
        const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        pumpUntil([&] { return wxGetMousePosition() == centre; });
        pumpFor(30);
        sim.MouseClick();
        pumpFor(80);
    }
};

// Two items are enough to show both the step forward and the wrap: the first click goes from 0 to
// 1, the second back to 0, and both are reported with the new value.
TEST(BitmapToggleButton, ClicksCycleThroughTheItems)
{
    Scene s;
    auto* button = new BitmapToggleButton(s.frame);
    button->addItem(0, square(*wxBLACK));
    button->addItem(1, square(*wxRED));
    std::vector<int> values;
    button->valueChanged.connect(nullptr, [&](int v) { values.push_back(v); });
    s.show(button);
    vork::gui::wx::testing::saveScreenshot(s.frame, "bitmap-toggle-button");
    EXPECT_EQ(button->selectedValue(), 0);
    s.click(button);
    EXPECT_EQ(values, std::vector<int>({ 1 }));
    EXPECT_EQ(button->selectedValue(), 1);
    s.click(button);
    EXPECT_EQ(values, std::vector<int>({ 1, 0 }));
    EXPECT_EQ(button->selectedValue(), 0);
}

TEST(BitmapToggleButton, SelectValueIsSilentAndIgnoresUnknownValues)
{
    Scene s;
    auto* empty = new BitmapToggleButton(s.frame);
    // -1 stands for "no item", so it is ambiguous as the value of a real item.
    EXPECT_EQ(empty->selectedValue(), -1);
    empty->advance(); // nothing to show: no crash, no signal
    EXPECT_EQ(empty->selectedValue(), -1);

    auto* button = new BitmapToggleButton(s.frame);
    for (int v : { 10, 20, 30 })
        button->addItem(v, square(*wxBLUE));
    int signals = 0;
    button->valueChanged.connect(nullptr, [&](int) { ++signals; });
    // Choosing by value emits nothing, whether the value is known (30) or not (99). The single
    // signal counted at the end therefore belongs to advance().
    button->selectValue(30);
    EXPECT_EQ(button->selectedValue(), 30);
    button->selectValue(99);
    EXPECT_EQ(button->selectedValue(), 30);
    button->advance(); // wraps past the last item
    EXPECT_EQ(button->selectedValue(), 10);
    EXPECT_EQ(signals, 1);
}

// An unknown value, asked for with any number of items, keeps the shown item: the last one looked
// at is the last item.
TEST(BitmapToggleButton, UnknownValueKeepsTheShownItemForAnyItemCount)
{
    Scene s;
    for (int count = 1; count <= 6; ++count) {
        SCOPED_TRACE(count);
        auto* button = new BitmapToggleButton(s.frame);
        for (int i = 0; i < count; ++i)
            button->addItem(100 + i, square(*wxBLUE));
        // Starts from the last item, so a search that fell back to the first item would be noticed
        // for any count above one.
        button->selectValue(100 + count - 1);
        // The unknown values lie on both sides of the known ones: with three items these are 100
        // to 102, so 99 is just below and 103 just above. The box must still show 102, at index 2.
        for (int unknown : { -1, 0, 99, 100 + count })
            button->selectValue(unknown);
        EXPECT_EQ(button->selectedValue(), 100 + count - 1);
        EXPECT_EQ(button->current(), count - 1);
        button->Destroy();
    }
}

TEST(BitmapButton, ClickGoesToTheReceiverOrElseToTheParent)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(*wxGREEN));
    int parentClicks = 0;
    // The handler does not call Skip, so the event ends at the frame.
    s.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++parentClicks; });
    s.show(button);
    s.click(button);
    EXPECT_EQ(parentClicks, 1);
    int clicks = 0;
    button->clicked.connect(nullptr, [&] { ++clicks; });
    // The same click now has a receiver on the signal: that one counts it and the frame's count
    // stays at 1, so a click is delivered to one side and not to both.
    s.click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(parentClicks, 1);
}

TEST(MomentaryBitmapButton, ReportsPressAndReleaseOnce)
{
    Scene s;
    auto* button = new MomentaryBitmapButton(s.frame, square(*wxBLUE));
    std::vector<bool> states;
    button->pressedChanged.connect(nullptr, [&](bool p) { states.push_back(p); });
    s.show(button);
    const wxRect r = button->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    pumpUntil([&] { return wxGetMousePosition() == centre; });
    pumpFor(30);
    // Press and release are sent apart, so that isPressed() can be checked while the mouse button
    // is still held.
    sim.MouseDown();
    pumpUntil([&] { return !states.empty(); }, 2000);
    EXPECT_TRUE(button->isPressed());
    sim.MouseUp();
    pumpUntil([&] { return states.size() >= 2; }, 2000);
    // Gives a surplus signal time to arrive; without the pause a second release report could come
    // after the comparison and go unnoticed.
    pumpFor(30);
    EXPECT_EQ(states, std::vector<bool>({ true, false }));
    EXPECT_FALSE(button->isPressed());
    button->setPressed(false); // no change, no signal
    EXPECT_EQ(states.size(), 2u);
}

TEST(BitmapToggleButton, ItemWithoutHoverIconIsBoxedWhenHovered)
{
    Scene s;
    auto* button = new BitmapToggleButton(s.frame);
    button->addItem(0, square(wxColour(200, 30, 30)));
    // The hovered look is read as a bitmap from the button, so neither a shown window nor the
    // pointer is needed.
    const wxBitmap hover = button->GetBitmapCurrent();
    ASSERT_TRUE(hover.IsOk());
    const wxImage image = hover.ConvertToImage();
    // the fill and the frame of the box behind the picture
    EXPECT_EQ(wxColour(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1)), wxColour(226, 229, 238));
    // Pixels (0, 0) and (1, 1) both lie in the picture's transparent border, so what they show is
    // the box: its frame at the corner and its fill one pixel further in.
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(51, 94, 168));
    vork::gui::wx::testing::saveImage(image, "bitmap-toggle-hover");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "bitmap_toggle_hover.png"), "");
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Comparing colours as text makes a failed check print readable values such as #C81E1E for (200,
// 30, 30).
std::string hex(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// Compares channel by channel, not by total distance: with a tolerance of 2, (200, 30, 30) matches
// (202, 28, 32) but not (203, 30, 30). Larger tolerances serve for anti-aliased text and for
// "clearly different" checks.
bool near(const wxColour& a, const wxColour& b, int tolerance = 2)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance
        && std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// Draws a state on demand, with no pointer or focus involved. The bitmap is as large as the client
// area, so a pixel position in the image is also a position in the button.
wxImage paintState(BitmapButton* button, BitmapButton::State state, bool focused)
{
    const wxSize size = button->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    button->paintTo(dc, state, focused);
    // The bitmap has to leave the device context before its pixels are read, or the drawing may
    // not have reached it yet.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// One row of the drawing table: the state to paint and the colours expected from the outside in,
// which are the outer line, the line inside it, the fill and the picture.
struct StateCase
{
    const char* name;
    BitmapButton::State state;
    bool focused;
    bool withStateIcons; // hover, pressed and disabled icons of their own
    // expected: 'F' face, 'S' shadow (button shadow), 'H' highlight; the picture: 'n' normal,
    // 'h' hover, 'p' pressed, 'd' disabled icon, 'g' greyed normal
    char edge;
    char inner;
    char fill;
    char picture;
};

// The rows pair up: a state with its own icon and without it, and with focus and without it. Focus
// changes only the inner line, to the highlight, and leaves the hot edge alone; a disabled button
// shows no focus at all. Pressed turns edge, inner line and fill to the shadow colour.
const StateCase kStateCases[] = {
    { "normal", BitmapButton::Normal, false, true, 'F', 'F', 'F', 'n' },
    { "hot", BitmapButton::Current, false, true, 'S', 'F', 'F', 'h' },
    { "hotWithoutHoverIcon", BitmapButton::Current, false, false, 'S', 'F', 'F', 'n' },
    { "pressed", BitmapButton::Pressed, false, true, 'S', 'S', 'S', 'p' },
    { "pressedWithoutPressedIcon", BitmapButton::Pressed, false, false, 'S', 'S', 'S', 'n' },
    { "disabled", BitmapButton::Disabled, false, true, 'F', 'F', 'F', 'd' },
    { "disabledGreyed", BitmapButton::Disabled, false, false, 'F', 'F', 'F', 'g' },
    { "focused", BitmapButton::Normal, true, true, 'F', 'H', 'F', 'n' },
    { "hotAndFocused", BitmapButton::Current, true, true, 'S', 'H', 'F', 'h' },
    { "disabledShowsNoFocus", BitmapButton::Disabled, true, true, 'F', 'F', 'F', 'd' },
};

TEST(BitmapButton, EachStateIsDrawnInTheThemesColours)
{
    const wxColour normal(200, 30, 30), hover(30, 200, 30), pressed(30, 30, 200), disabled(200, 200, 30);
    for (int theme : { 0, 1 }) {
        // The theme is set before the scene and the colour lookups, so buttons and expectations
        // use the same one. Being declared first, it also outlives the scene.
        vork::gui::wx::testing::ThemeScope scope(theme);
        Scene s;
        const wxColour face = SmartColour(15).colour();
        const wxColour shadow = SmartColour(16).colour();
        const wxColour highlight = SmartColour(13).colour();
        // If the face equalled the shadow or the highlight, the letters in the table would stand
        // for the same colour and the checks below could pass wrongly.
        ASSERT_NE(face, shadow);
        ASSERT_NE(face, highlight);
        auto colourOf = [&](char c) { return c == 'F' ? face : c == 'S' ? shadow : highlight; };
        // every case side by side, 4 pixels apart, for a look at the whole table
        const int count = int(sizeof(kStateCases) / sizeof(kStateCases[0]));
        // 44 is the 40-pixel button plus the gap of 4; ten cases give a strip of 440 x 30. Magenta
        // marks the gaps.
        wxImage strip(count * 44, 30);
        strip.SetRGB(wxRect(0, 0, count * 44, 30), 255, 0, 255);
        int column = 0;
        for (const StateCase& c : kStateCases) {
            SCOPED_TRACE(std::string(c.name) + (theme == 1 ? " dark" : " light"));
            auto* button = new BitmapButton(s.frame, square(normal));
            if (c.withStateIcons) {
                button->setHoverIcon(square(hover));
                button->setPressedIcon(square(pressed));
                button->setDisabledIcon(square(disabled));
            }
            EXPECT_EQ(button->GetBackgroundColour(), face);
            EXPECT_EQ(button->GetForegroundColour(), SmartColour(18).colour());
            button->SetSize(0, 0, 40, 30);
            const wxImage image = paintState(button, c.state, c.focused);
            EXPECT_EQ(hex(pixel(image, 0, 0)), hex(colourOf(c.edge)));
            // With a size of 40 x 30 this is the corner opposite (0, 0), so an edge that is one
            // pixel short on the right or bottom fails.
            EXPECT_EQ(hex(pixel(image, 39, 29)), hex(colourOf(c.edge)));
            EXPECT_EQ(hex(pixel(image, 1, 1)), hex(colourOf(c.inner)));
            // One pixel in from the right edge at half height, on the inner line away from its
            // corners.
            EXPECT_EQ(hex(pixel(image, 38, 15)), hex(colourOf(c.inner)));
            // Inside both lines and still outside the picture, which starts at (12, 7).
            EXPECT_EQ(hex(pixel(image, 5, 5)), hex(colourOf(c.fill)));
            // the 16 x 16 picture stands in the middle: its square covers 16..23 x 11..18
            EXPECT_EQ(hex(pixel(image, 15, 15)), hex(colourOf(c.fill)));
            // (20, 15) is well inside the square. The icon's colour is compared with a small
            // tolerance, unlike the plain lines and fills above, which must match exactly.
            const wxColour middle = pixel(image, 20, 15);
            switch (c.picture) {
            case 'n': EXPECT_TRUE(near(middle, normal)) << hex(middle); break;
            case 'h': EXPECT_TRUE(near(middle, hover)) << hex(middle); break;
            case 'p': EXPECT_TRUE(near(middle, pressed)) << hex(middle); break;
            case 'd': EXPECT_TRUE(near(middle, disabled)) << hex(middle); break;
            default: { // greyed: no longer red, its channels close together, apart from the face
                EXPECT_FALSE(near(middle, normal, 40)) << hex(middle);
                // The normal red has 170 between its red and blue channels; a greyed one must have
                // less than 40. The check against the face then makes sure that the picture is
                // still visible.
                EXPECT_LT(std::abs(middle.Red() - middle.Blue()), 40) << hex(middle);
                EXPECT_FALSE(near(middle, face, 25)) << hex(middle) << " on " << hex(face);
            }
            }
            strip.Paste(image, 44 * column++, 0);
            button->Destroy();
        }
        // Enlarged three times without smoothing, so single-pixel lines stay sharp in the saved
        // picture.
        vork::gui::wx::testing::saveImage(
            strip.Scale(strip.GetWidth() * 3, strip.GetHeight() * 3, wxIMAGE_QUALITY_NEAREST),
            theme == 1 ? "bitmap-button-states-dark" : "bitmap-button-states-light");
    }
}

TEST(BitmapButton, TheLabelStandsRightOfThePictureAndGreysWhenDisabled)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(wxColour(200, 30, 30)));
    const wxSize pictureOnly = button->GetBestSize();
    // Without a label the best size is the picture plus 4 pixels on each side.
    EXPECT_EQ(pictureOnly, wxSize(16 + 8, 16 + 8));
    // Magenta occurs neither in the picture nor in the button's own drawing here, so pixels near
    // it can be counted as label ink.
    button->SetForegroundColour(wxColour(255, 0, 255));
    button->SetLabel("WWW");
    const wxSize best = button->GetBestSize();
    // 4 pixels around, 4 between the picture and the label
    EXPECT_EQ(best.x, 4 + 16 + 4 + button->GetTextExtent("WWW").x + 4);
    button->SetSize(best);
    auto magenta = [](const wxImage& image, const wxColour& colour) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += near(pixel(image, x, y), colour, 40) ? 1 : 0;
        return n;
    };
    const wxImage enabled = paintState(button, BitmapButton::Normal, false);
    // 4 pixels of margin and half of the 16-pixel picture lead to x = 12, the middle of the red
    // square.
    EXPECT_TRUE(near(pixel(enabled, 4 + 8, best.y / 2), wxColour(200, 30, 30))) << "the picture comes first";
    EXPECT_GT(magenta(enabled, wxColour(255, 0, 255)), 5);
    const wxImage disabled = paintState(button, BitmapButton::Disabled, false);
    // The disabled label must lose the colour set by the program completely; not one pixel near
    // magenta may remain.
    EXPECT_EQ(magenta(disabled, wxColour(255, 0, 255)), 0);
    // the label takes the disabled text colour
    const wxColour greyText = SmartColour(17).colour();
    const wxColour face = SmartColour(15).colour();
    // The search below looks for ink that stands out from the face, which proves nothing if the
    // disabled text colour is almost the face colour.
    ASSERT_FALSE(near(greyText, face, 40));
    // the ink farthest from the face: the full text colour, where the glyphs are not softened
    auto distance = [](const wxColour& a, const wxColour& b) {
        return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
    };
    // Starts from the face, so if no label is drawn the result stays the face and the final
    // comparison fails. The scan begins at x = 24, right of the picture, and stops before the
    // margin, so only the label is looked at.
    wxColour ink = face;
    for (int y = 0; y < disabled.GetHeight(); ++y)
        for (int x = 4 + 16 + 4; x < best.x - 4; ++x)
            if (distance(pixel(disabled, x, y), face) > distance(ink, face))
                ink = pixel(disabled, x, y);
    EXPECT_TRUE(near(ink, greyText, 16)) << hex(ink) << " for " << hex(greyText);

    // taller: picture and label stand in the middle; refreshing the bitmaps keeps the picture left
    button->refreshBitmaps();
    button->SetSize(best.x, 60);
    const wxImage tall = paintState(button, BitmapButton::Normal, false);
    EXPECT_TRUE(near(pixel(tall, 4 + 8, 30), wxColour(200, 30, 30))) << "the picture comes first";
    const int textHeight = button->GetTextExtent("WWW").y;
    // Rows the centred label may cover: a text height of 16, for example, gives top = 22 and
    // allows rows 22 to 37.
    const int top = (60 - textHeight) / 2;
    for (int y = 0; y < 60; ++y)
        for (int x = 4 + 16 + 4; x < best.x; ++x)
            if (near(pixel(tall, x, y), wxColour(255, 0, 255), 40)) {
                EXPECT_GE(y, top);
                EXPECT_LT(y, top + textHeight);
            }
}

// The best size follows a new normal bitmap; the other states' bitmaps do not change it.
TEST(BitmapButton, BestSizeFollowsTheNormalBitmap)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(wxColour(200, 30, 30)));
    EXPECT_EQ(button->GetBestSize(), wxSize(16 + 8, 16 + 8));
    // A 32 x 20 picture gives 40 x 28; the best size must be worked out again and not kept from
    // the first call.
    button->SetBitmapLabel(wxBitmap(32, 20, 24));
    EXPECT_EQ(button->GetBestSize(), wxSize(32 + 8, 20 + 8));
    // Larger hover and pressed bitmaps leave the size alone, so a layout does not move when the
    // pointer enters the button or presses it.
    button->SetBitmapCurrent(wxBitmap(48, 48, 24));
    button->SetBitmapPressed(wxBitmap(48, 48, 24));
    EXPECT_EQ(button->GetBestSize(), wxSize(32 + 8, 20 + 8));
}

TEST(BitmapButton, APictureOnTheRightFollowsTheLabelAfterTheGap)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(wxColour(200, 30, 30)));
    button->SetForegroundColour(wxColour(255, 0, 255));
    button->SetLabel("WWW");
    button->SetBitmapPosition(wxRIGHT);
    const int textWidth = button->GetTextExtent("WWW").x;
    const wxSize best = button->GetBestSize();
    // The same sum as with the picture on the left, in another order: margin, label, gap, picture,
    // margin.
    EXPECT_EQ(best.x, 4 + textWidth + 4 + 16 + 4);
    button->SetSize(best);
    const wxImage image = paintState(button, BitmapButton::Normal, false);
    // the 16-pixel picture starts after the label and the 4-pixel gap; its square is the middle 8
    const int picture = 4 + textWidth + 4;
    const int y = best.y / 2;
    // Offsets 3 and 12 lie just outside the square and 4 and 11 just inside, so these four checks
    // fix the picture's position to the pixel.
    EXPECT_FALSE(near(pixel(image, picture + 3, y), wxColour(200, 30, 30), 40));
    EXPECT_TRUE(near(pixel(image, picture + 4, y), wxColour(200, 30, 30)));
    EXPECT_TRUE(near(pixel(image, picture + 11, y), wxColour(200, 30, 30)));
    EXPECT_FALSE(near(pixel(image, picture + 12, y), wxColour(200, 30, 30), 40));
    // -1 means no ink found. It also makes a missing label fail, because firstInk must be at least
    // 4; the check on lastInk alone would accept it.
    int firstInk = -1;
    int lastInk = -1;
    for (int py = 0; py < image.GetHeight(); ++py)
        for (int px = 0; px < image.GetWidth(); ++px)
            if (near(pixel(image, px, py), wxColour(255, 0, 255), 40)) {
                firstInk = firstInk < 0 ? px : std::min(firstInk, px);
                lastInk = std::max(lastInk, px);
            }
    EXPECT_GE(firstInk, 4) << "the label comes first";
    EXPECT_LT(lastInk, 4 + textWidth);
}

TEST(BitmapButton, TheMouseShowsHotAndPressedAndAReleaseOutsideDoesNotClick)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(*wxGREEN));
    std::vector<int> ids;
    s.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetEventObject(), button);
        ids.push_back(e.GetId());
    });
    s.show(button);
    const wxRect r = button->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    // Far enough to the right to leave the button, yet at the same height.
    const wxPoint outside(r.GetRight() + 60, centre.y);
    wxUIActionSimulator sim;
    // The pointer may still rest where an earlier test left it, which can be over this button, so
    // it is moved away before the normal state is checked.
    sim.MouseMove(outside);
    pumpUntil([&] { return wxGetMousePosition() == outside; });
    pumpFor(30);
    EXPECT_EQ(button->state(), BitmapButton::Normal);
    sim.MouseMove(centre);
    EXPECT_TRUE(pumpUntil([&] { return button->state() == BitmapButton::Current; }, 2000));
    sim.MouseDown();
    EXPECT_TRUE(pumpUntil([&] { return button->state() == BitmapButton::Pressed; }, 2000));
    // With the mouse button held, leaving shows the normal state again, and a release there must
    // not click.
    sim.MouseMove(outside);
    EXPECT_TRUE(pumpUntil([&] { return button->state() == BitmapButton::Normal; }, 2000)) << "held outside";
    sim.MouseUp();
    pumpFor(80);
    EXPECT_TRUE(ids.empty()) << "released outside";
    // An ordinary click afterwards shows that the abandoned press left the button usable. It also
    // checks that the event carries the button's id.
    s.click(button);
    EXPECT_EQ(ids, std::vector<int>({ button->GetId() }));
    button->Enable(false);
    EXPECT_EQ(button->state(), BitmapButton::Disabled);
    s.click(button);
    EXPECT_EQ(ids.size(), 1u) << "a disabled button takes no click";
}

TEST(BitmapButton, TabReachesTheButtonAndSpaceOrEnterClickIt)
{
    Scene s;
    auto* first = new BitmapButton(s.frame, square(*wxRED));
    auto* button = new BitmapButton(s.frame, square(*wxGREEN));
    // Only the first button goes through show(); the second is placed beside it, at x = 60, and is
    // reached by keyboard alone.
    s.show(first);
    button->SetSize(60, 10, 40, 40);
    std::vector<wxObject*> sources;
    s.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { sources.push_back(e.GetEventObject()); });
    // Keys go to the focused window, so nothing after this means anything unless the first button
    // really has the focus.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(first));
    wxUIActionSimulator sim;
    sim.Char(WXK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == button; }, 2000));
    // Going back and forth shows that both buttons take part in the tab order; tabbing itself must
    // not have clicked anything.
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == first; }, 2000));
    sim.Char(WXK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == button; }, 2000));
    EXPECT_TRUE(sources.empty());

    // Space is sent as separate press and release, so the pressed look and the absence of a click
    // can be seen in between.
    sim.KeyDown(WXK_SPACE);
    EXPECT_TRUE(pumpUntil([&] { return button->state() == BitmapButton::Pressed; }, 2000));
    EXPECT_TRUE(sources.empty()) << "Space clicks on its release";
    sim.KeyUp(WXK_SPACE);
    EXPECT_TRUE(pumpUntil([&] { return sources.size() == 1; }, 2000));
    EXPECT_EQ(button->state(), BitmapButton::Normal);
    // Enter clicks as well. There is no receiver on clicked yet, so this click and the one from
    // Space arrive at the frame as events.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return sources.size() == 2; }, 2000));
    int clicks = 0;
    button->clicked.connect(nullptr, [&] { ++clicks; });
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(pumpUntil([&] { return clicks == 1; }, 2000));
    sim.Char('a'); // other keys do nothing
    // There is nothing to wait for when no click is expected, so the events are pumped for a fixed
    // time instead.
    pumpFor(50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sources, std::vector<wxObject*>({ button, button })) << "a receiver ends the event";
}

} // namespace
