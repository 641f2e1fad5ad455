// The simulator's windows: the frame-rate figure, button presses on the screen, the stored zoom
// settings, the channels panel's editors and telemetry values, the telemetry client and the plug-in
// list.
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/simulator/gui/sim_channels_panel.h"
#include "trelliq/simulator/gui/simulator_screen.h"
#include "trelliq/simulator/gui/telemetry.h"

#include "../../setup/tests/channel_helpers.h"
#include "sim_test_peer.h"
#include "platform/ui/scripted_ui.h"
#include "simrunner/frame_memory.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/simulator/frame_memory.h"
#include "trelliq/simulator/simulator.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/gui/knob.h"
#include "vork/settings/settings.h"
#include "vork/widgets/combo_box.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <unistd.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using setuptest::ChannelDocument;
using simtest::Body;
using simtest::Peer;

// Turns the interface's string into UTF-8 std::string, so that expectations compare it with plain
// literals and print it readably on failure.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// A real top-level window with the simulator screen in it, shown before a test touches it and gone
// again before the next one starts. The pointers are plain because wxWidgets owns the widgets: the
// frame deletes its children, and the destructor asks the frame to go.
struct ScreenWindow
{
    // With settings given, the scrolled window takes its stored zoom from them and writes it back,
    // so they have to outlive this object. Null leaves it without stored zoom.
    explicit ScreenWindow(vork::Settings* settings = nullptr)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "simulator", wxPoint(100, 100), wxSize(320, 240));
        scrolled = new SimulatorScreenScrolled(frame, settings);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(scrolled, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Showing a window completes through events, so the loop has to run until the frame is on
        // the screen. The short extra pumping handles what follows the showing, such as first
        // sizes and paints, before the test begins.
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        pumpFor(30);
    }
    ~ScreenWindow()
    {
        frame->Destroy();
        // Destroy() on a top-level window only schedules the deletion, which happens in later
        // event handling. Pumping until the frame has left the list keeps it from reaching into
        // the next test. The pointer is merely looked up there, not followed.
        pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
    }
    SimulatorScreen& screen() { return *scrolled->screen(); }

    wxFrame* frame;
    SimulatorScreenScrolled* scrolled;
};

// The screen and the window around it take the system's application workspace colour.
TEST(SimulatorScreenTest, BackgroundIsTheApplicationWorkspaceColour)
{
    ScreenWindow window;
    const wxColour workspace = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    for (wxWindow* w : { static_cast<wxWindow*>(&window.screen()), static_cast<wxWindow*>(window.scrolled) }) {
        SCOPED_TRACE(w == window.scrolled ? "scrolled window" : "screen");
        const wxColour background = w->GetBackgroundColour();
        // GetRGB() leaves out the alpha part, so just red, green and blue have to agree.
        EXPECT_EQ(background.GetRGB(), workspace.GetRGB());
    }
}

TEST(SimulatorScreenTest, FrameRateChangesOnlyAfterMoreThanASecondAndCountsPaints)
{
    ScreenWindow window;
    // The test's own time in milliseconds. The clock lambda holds it by reference, so adding to it
    // is what makes time pass for the screen.
    std::uint64_t now = 5000;
    SimulatorScreen& screen = window.screen();
    screen.setClock([&now] { return now; });
    wxBitmap bitmap(200, 100);
    auto paint = [&] {
        wxMemoryDC dc(bitmap);
        screen.render(dc);
    };
    for (int i = 0; i < 4; ++i)
        paint(); // blank display paints count too
    now += 1000;
    paint();
    EXPECT_EQ(text(screen.frameRateText()), "FPS: 0.0") << "exactly 1000 ms is not enough";
    // One millisecond more makes 1001 since the start. By then the paints are four at 5000, one at
    // 6000 and this one at 6001: 6 paints in 1.001 s is about 5.994, shown rounded as 6.0.
    now += 1;
    paint();
    EXPECT_DOUBLE_EQ(screen.frameRate(), 6 / 1.001);
    EXPECT_EQ(text(screen.frameRateText()), "FPS: 6.0");
    // The new period is just 500 ms old, so the earlier rate has to stand although another paint
    // was counted.
    now += 500;
    paint();
    EXPECT_DOUBLE_EQ(screen.frameRate(), 6 / 1.001) << "the count starts again";
    vork::gui::wx::testing::saveScreenshot(window.frame, "simulator-screen-not-running");
}

/// The pixels that pass a test: how many, and around them.
struct Drawn
{
    int count = 0;
    wxRect box;
};

using PixelTest = std::function<bool(unsigned char, unsigned char, unsigned char)>;

// Looks at every pixel and returns the number of hits with the smallest rectangle around them.
// Without a hit the count is 0 and the box stays empty.
Drawn drawnIn(const wxBitmap& bitmap, const PixelTest& test)
{
    const wxImage image = bitmap.ConvertToImage();
    Drawn drawn;
    // The count before its increment is 0 at the first hit, which starts the box; later hits widen
    // it. Hits at (2, 1) and (5, 3) give a box at (2, 1) that is 4 wide and 3 high. Starting from
    // the first hit keeps the default box at the origin out of the union.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                drawn.box = drawn.count++ ? drawn.box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
    return drawn;
}

// Passes pixels of precisely this colour, so blended edges of smoothed text fall out. The colour
// is captured by value because the returned function outlives the argument.
PixelTest exactly(const wxColour& colour)
{
    return [colour](unsigned char r, unsigned char g, unsigned char b) {
        return r == colour.Red() && g == colour.Green() && b == colour.Blue();
    };
}

/// Smoothed edges of green text on black included; orange and white left out.
bool greenish(unsigned char r, unsigned char g, unsigned char b)
{
    // The sums are done in int, so they cannot wrap. On black, green 17 passes (17 > 16) and 16
    // does not. White fails with 255 against 1036, and the orange 214, 156, 86 with 156 against
    // 616.
    return g > 2 * (r + b) + 16;
}

/// What the screen draws at its client size.
Drawn drawnIn(SimulatorScreen& screen, const PixelTest& test)
{
    wxBitmap bitmap(screen.GetClientSize(), 24);
    {
        // The device context has to let go of the bitmap before its pixels are read, hence the
        // inner block.
        wxMemoryDC dc(bitmap);
        screen.render(dc);
    }
    return drawnIn(bitmap, test);
}

/// Where the pixels of the text fall from the point it is drawn at, in that font and colour on black.
wxRect glyphsOf(const wxString& text, const wxFont& font, const wxColour& colour, const PixelTest& test)
{
    // The text must fit into this size, as whatever lies beyond the bitmap is cut off and would
    // shrink the box.
    wxBitmap alone(400, 100, 24);
    {
        wxMemoryDC dc(alone);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        // Drawing at (0, 0) makes the position of the resulting box an offset from the drawing
        // point. Callers add the point where they expect the text and get the box to look for.
        // Glyphs seldom fill their text cell, so the offset is usually not zero.
        dc.DrawText(text, 0, 0);
    }
    return drawnIn(alone, test).box;
}

// The frame rate stands in small type in the foreground colour, ten pixels in from the lower left
// corner.
TEST(SimulatorScreenTest, TheFrameRateStandsInSmallTypeInTheLowerLeftCorner)
{
    ScreenWindow window;
    SimulatorScreen& screen = window.screen();
    screen.setClock([] { return std::uint64_t(5000); }); // "FPS: 0.0" throughout
    screen.SetBackgroundColour(*wxBLACK);
    const wxColour ink(0, 255, 0);
    screen.SetForegroundColour(ink);
    wxFont small = screen.GetFont();
    small.SetPointSize(7);
    int height = 0;
    {
        // A font's height is measured through a device context with that font selected. Nothing is
        // drawn here, so a tiny bitmap is enough.
        wxBitmap probe(10, 10, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(small);
        height = dc.GetCharHeight();
    }
    // The reference is drawn with the same font, colour and pixel test as the screen's text, so
    // that smoothing of the edges affects both boxes alike.
    const wxRect glyphs = glyphsOf("FPS: 0.0", small, ink, greenish);
    ASSERT_FALSE(glyphs.IsEmpty());
    const Drawn shown = drawnIn(screen, greenish);
    // The text's top edge lies a line height and ten pixels above the bottom. With a client height
    // of 200 and a line height of 12 it is drawn at y 178, and the glyph box is moved by that
    // point.
    EXPECT_EQ(shown.box,
        wxRect(glyphs.GetPosition() + wxPoint(10, screen.GetClientSize().y - height - 10), glyphs.GetSize()));
}

/// A run whose frame block (from the host's own code) holds the given buttons.
struct MappedRun
{
    // Goes through the steps of a real start: the host creates the frame memory, the simulator
    // accepts the connection, and the peer tells it the memory's name. Tests get a run whose
    // display and buttons can be used at once.
    explicit MappedRun(const std::vector<simrunner::Rect>& buttons)
        : setup(std::make_shared<ChannelDocument>())
        , sim(setup->doc.setup)
    {
        simrunner::DisplayLayout layout;
        // The display is 100 by 60 pixels; the tests' mouse positions and centred texts count on
        // this size.
        layout.panel = { 0, 0, 100, 60 };
        layout.buttons = buttons;
        host = std::make_unique<simrunner::SharedFrameMemory>(layout, nullptr, 0);
        sim.completeAccept(peer.takeFrontEnd());
        // Message type 2 carries the name under which the host created its memory. The host must
        // therefore exist before this is sent.
        peer.send(2, Body().text(host->name()).data);
        // The message is handled in poll(), not when it is sent, so polling goes on until the
        // memory is mapped.
        simtest::pumpUntil([this] { sim.poll(); }, [this] { return sim.frameMemory() != nullptr; });
    }
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The simulator is constructed from the setup and so has to come after it.
    std::shared_ptr<ChannelDocument> setup;
    Peer peer;
    Simulator sim;
    std::unique_ptr<simrunner::SharedFrameMemory> host;
};

// Feeds mouse events to a shown screen and records what it reports. Each record is the button's
// index and whether it went down, in the order of arrival.
class ScreenButtonsTest : public ::testing::Test
{
protected:
    void attach(MappedRun& run)
    {
        // A fixed scale makes the mapping from display pixels to window positions the same for
        // each test, whatever zoom the window would start with.
        window.scrolled->setScale(1.0);
        window.screen().setSimulator(&run.sim);
        window.screen().buttonEvent.connect(nullptr, [this](unsigned index, bool pressed) {
            events.emplace_back(index, pressed);
        });
    }
    /// A mouse event at display pixel (x, y).
    void mouse(wxEventType type, int x, int y)
    {
        // toWindow() answers in coordinates of the visible scrolled window, while the event goes
        // to the screen inside it. Adding the scroll offset gives the position on the screen
        // itself.
        const wxRect r = window.scrolled->toWindow(wxRect(x, y, 0, 0));
        const wxPoint scroll = window.scrolled->scrollOffset();
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(r.x + scroll.x, r.y + scroll.y));
        event.SetEventObject(&window.screen());
        // The handler is called directly, so the event has been dealt with when this returns, and
        // the tests can look at the records without pumping.
        window.screen().GetEventHandler()->ProcessEvent(event);
    }

    ScreenWindow window;
    std::vector<std::pair<unsigned, bool>> events;
};

TEST_F(ScreenButtonsTest, OverlappingButtonsGoToTheFirstAndReleaseOutsideReleasesThePressedOne)
{
    // The first button covers 0 to 19 and the second 10 to 29 in both directions. The point (15,
    // 15) lies in both, (25, 25) in the second alone and (90, 50) in neither.
    MappedRun run({ { 0, 0, 20, 20 }, { 10, 10, 20, 20 } });
    attach(run);
    ASSERT_EQ(window.screen().buttons().size(), 2u);
    EXPECT_EQ(window.screen().displaySize(), wxSize(100, 60));
    EXPECT_EQ(text(window.screen().buttons()[1].name), "Button") << "no layout yet";
    mouse(wxEVT_LEFT_DOWN, 15, 15);
    mouse(wxEVT_MOTION, 90, 50);
    mouse(wxEVT_LEFT_UP, 90, 50);
    using E = std::pair<unsigned, bool>;
    // The release carries index 0 although the pointer was over no button by then: it belongs to
    // the button that was pressed, not to the position.
    EXPECT_EQ(events, (std::vector<E> { { 0, true }, { 0, false } }));

    mouse(wxEVT_LEFT_DOWN, 25, 25);
    // When the system takes the mouse away no button-up event follows, so losing the capture has
    // to release the held button. Otherwise it would stay pressed in the run.
    wxMouseCaptureLostEvent lost;
    window.screen().GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(events, (std::vector<E> { { 0, true }, { 0, false }, { 1, true }, { 1, false } }));
}

// While the first button is held, a press on another presses nothing more: the release ends the first.
TEST_F(ScreenButtonsTest, WhileAButtonIsHeldAPressOnAnotherDoesNothing)
{
    MappedRun run({ { 0, 0, 20, 20 }, { 40, 0, 20, 20 } });
    attach(run);
    mouse(wxEVT_LEFT_DOWN, 5, 5);
    mouse(wxEVT_MOTION, 45, 5);
    mouse(wxEVT_LEFT_DOWN, 45, 5);
    mouse(wxEVT_LEFT_UP, 45, 5);
    using E = std::pair<unsigned, bool>;
    // The pointer is over the second button, which starts at x 40, when the mouse button goes up,
    // yet index 1 appears in neither event.
    EXPECT_EQ(events, (std::vector<E> { { 0, true }, { 0, false } }));
}

TEST_F(ScreenButtonsTest, NoButtonsNoEvents)
{
    MappedRun run({});
    attach(run);
    mouse(wxEVT_LEFT_DOWN, 5, 5);
    mouse(wxEVT_LEFT_UP, 5, 5);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScreenButtonsTest, NamesFollowTheLayout)
{
    MappedRun run({ { 0, 0, 20, 20 } });
    attach(run);
    // Message type 3 brings the layout as JSON. Its button entries are matched to the frame
    // memory's buttons by position, so the first entry names button 0.
    run.peer.send(3, Body().text(R"({"layout":{"buttons":[{"name":"Menu"}]}})").data);
    simtest::pumpUntil([&] { run.sim.poll(); }, [&] { return run.sim.layout().received(); });
    EXPECT_EQ(text(window.screen().buttons()[0].name), "Button")
        << "attached after the memory was mapped: the screen does not follow the layout";
    // The names are copies made at a given moment. They change when they are fetched anew, not
    // when the layout arrives.
    window.screen().refreshButtonNames();
    EXPECT_EQ(text(window.screen().buttons()[0].name), "Menu");
    window.screen().setSimulator(nullptr);
    EXPECT_TRUE(window.screen().buttons().empty());
}

// The screen keeps repainting while it shows a run, also a run whose frame memory is not mapped yet;
// only taking the run away stops it.
TEST(SimulatorScreenTest, RepaintsGoOnUntilTheRunIsTakenAway)
{
    ScreenWindow window;
    SimulatorScreen& screen = window.screen();
    int paints = 0;
    // Painting reads the clock, so counting its readings counts the paints. The value also rises
    // with each reading, as a clock's should.
    screen.setClock([&paints] { return std::uint64_t(++paints); });
    // Demands five further paints from wherever the count stands, so that paints left over from
    // the step before cannot satisfy the check alone.
    const auto paintsGoOn = [&] {
        const int before = paints;
        return pumpUntil([&] { return paints >= before + 5; });
    };
    MappedRun mapped({ { 0, 0, 20, 20 } });
    screen.setSimulator(&mapped.sim);
    EXPECT_TRUE(paintsGoOn()) << "a mapped run";
    std::shared_ptr<ChannelDocument> setup = std::make_shared<ChannelDocument>();
    Simulator waiting(setup->doc.setup);
    ASSERT_FALSE(waiting.frameMemory());
    screen.setSimulator(&waiting);
    EXPECT_TRUE(paintsGoOn()) << "another run, not mapped yet";
    // The runs are destroyed before the window, as they were declared after it, and the window's
    // destructor pumps events. Taking the run away first means no paint can reach a run that is
    // gone.
    screen.setSimulator(nullptr);
    // Lets a paint that was already on its way arrive before the count is noted. One more is still
    // allowed afterwards, while going on repainting for 200 ms would exceed it.
    pumpFor(30);
    const int stopped = paints;
    pumpFor(200);
    EXPECT_LE(paints, stopped + 1) << "no run";
}

// "Simulator is not running" (in its own orange) shows over a run that is not running, centred
// across the display and just below its middle, but not over the run's errors, which show in white
// in its place.
TEST(SimulatorScreenTest, TheNotRunningNoticeGivesWayToTheRunsErrors)
{
    ScreenWindow window;
    window.scrolled->setScale(1.0);
    SimulatorScreen& screen = window.screen();
    screen.SetBackgroundColour(*wxBLACK); // the errors' white shows on it
    // The notice's own colour. The test finds the text by these exact values, so a changed colour
    // in the screen has to be changed here too.
    const wxColour notice(214, 156, 86);
    MappedRun run({ { 0, 0, 20, 20 } }); // a display size to centre the texts in
    screen.setSimulator(&run.sim);
    ASSERT_FALSE(run.sim.running());
    // From display pixels to window coordinates, then by the scroll offset to positions on the
    // screen's own surface, which is what render() draws on.
    wxRect display = window.scrolled->toWindow(wxRect(0, 0, 100, 60));
    display.Offset(window.scrolled->scrollOffset());
    wxFont bold = screen.GetFont();
    bold.MakeBold();
    wxSize extent;
    int lineHeight = 0;
    {
        // The width for centring and the line height are taken from the bold font the notice is
        // drawn in; the normal font would give a different width and move the expected box.
        wxBitmap probe(10, 10, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(bold);
        extent = dc.GetTextExtent("Simulator is not running");
        lineHeight = dc.GetTextExtent("XX").y;
    }
    const wxRect glyphs = glyphsOf("Simulator is not running", bold, notice, exactly(notice));
    const Drawn shown = drawnIn(screen, exactly(notice));
    EXPECT_GT(shown.count, 20) << "a run that was never started";
    // centred across the display, a line (less a pixel) below its middle
    const wxPoint origin(
        display.x + (display.width - extent.x) / 2, display.y + display.height / 2 + lineHeight - 1);
    // For a display at (110, 90) of 100 by 60 and a text of 140 by 16, the origin is x 110 + (100
    // - 140) / 2 = 90 and y 90 + 30 + 16 - 1 = 135. A text wider than the display thus starts to
    // the left of it.
    EXPECT_EQ(shown.box, wxRect(glyphs.GetPosition() + origin, glyphs.GetSize()));
    // White that is there without errors is counted first, so that the later check measures only
    // what the errors add.
    const int whiteWithoutErrors = drawnIn(screen, exactly(*wxWHITE)).count;

    // Message type 1 carries a number and a text. The text reaches errorText() once poll() has
    // handled the message.
    run.peer.send(1, Body().u32(7).text("Low memory").data);
    ASSERT_TRUE(simtest::pumpUntil([&] { run.sim.poll(); }, [&] { return !run.sim.errorText().empty(); }));
    EXPECT_EQ(drawnIn(screen, exactly(notice)).count, 0) << "the errors take the notice's place";
    EXPECT_GT(drawnIn(screen, exactly(*wxWHITE)).count, whiteWithoutErrors + 20);
    // The run ends before the window does, and the window still pumps events while closing, so the
    // screen must let go of the run here.
    screen.setSimulator(nullptr);
}

TEST(FrameBitmapTest, NewFramesAreCopiedPixelForPixelIntoABitmapOfTheirSize)
{
    simrunner::DisplayLayout layout;
    layout.panel = { 0, 0, 6, 4 };
    simrunner::SharedFrameMemory host(layout, nullptr, 0);
    FrameMemory view(host.name());
    wxBitmap bitmap(6, 2, 32); // as wide as the display, not as high
    // Stands for the frame copied last and goes into every call. It is what lets a repeated call
    // tell that there is nothing new to copy.
    std::uint32_t last = 0;
    EXPECT_FALSE(copyFrameToBitmap(view.data(), view.size(), last, bitmap)) << "no frame yet";
    EXPECT_EQ(bitmap.GetSize(), wxSize(6, 2));

    // Fills the host's back buffer with a pattern and presents it. Red depends on the column,
    // green on the row and blue on both, so exchanged channels, rows or columns do not go
    // unnoticed.
    auto publish = [&](std::uint32_t seed) {
        std::uint32_t pitch = 0;
        std::uint32_t* pixels = host.frameBuffer(&pitch, 0);
        // Rows are found by the pitch, counted in pixels, because the buffer's rows may be longer
        // than the display is wide. With seed 20 the pixel (1, 1) gets red 60, green 70 and blue
        // 60 + 7 + 11 = 78, that is 0x003C464E. The masks keep a sum above 255 out of the
        // neighbouring channel.
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 6; ++x)
                pixels[y * pitch + x] = ((seed + 40 * x) & 0xFF) << 16 | ((seed + 50 * y) & 0xFF) << 8
                    | ((seed * 3 + 7 * x + 11 * y) & 0xFF);
        // The pixels count as a new frame from here on; until then the viewer's side has nothing
        // to copy.
        host.presentFrame({});
    };
    // Every channel of every pixel against the host's own copy of its front buffer.
    auto expectFront = [&] {
        const std::vector<std::uint32_t> front = host.copyFrontFrame();
        // An ASSERT inside a lambda leaves the lambda, not the test. Here it keeps the loops below
        // from reading past the end of the vector.
        ASSERT_EQ(front.size(), 24u);
        wxAlphaPixelData data(bitmap);
        ASSERT_TRUE(data);
        // Remembers the start of the row. Each line is walked with a copy, and OffsetY moves on by
        // the bitmap's own stride, which need not equal the width.
        wxAlphaPixelData::Iterator row(data);
        for (int y = 0; y < 4; ++y, row.OffsetY(data, 1)) {
            wxAlphaPixelData::Iterator p = row;
            for (int x = 0; x < 6; ++x, ++p) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                // The host's copy is packed, 6 pixels to a row without padding, so the width takes
                // the place of the pitch.
                const std::uint32_t v = front[std::size_t(y) * 6 + std::size_t(x)];
                EXPECT_EQ(int(p.Red()), int(v >> 16 & 0xFF));
                EXPECT_EQ(int(p.Green()), int(v >> 8 & 0xFF));
                EXPECT_EQ(int(p.Blue()), int(v & 0xFF));
                // The top byte is compared as it is, without being made opaque first; the pattern
                // above leaves it 0.
                EXPECT_EQ(int(p.Alpha()), int(v >> 24));
            }
        }
    };

    publish(20);
    ASSERT_TRUE(copyFrameToBitmap(view.data(), view.size(), last, bitmap));
    // The bitmap began as 6 by 2, so the copy had to replace it: a matching width alone is not
    // enough to keep it.
    EXPECT_EQ(bitmap.GetSize(), wxSize(6, 4));
    EXPECT_EQ(bitmap.GetDepth(), 32);
    expectFront();
    EXPECT_FALSE(copyFrameToBitmap(view.data(), view.size(), last, bitmap)) << "the same frame again";

    // The bitmap already has the right size this time. Another seed changes the pixels, so the
    // first frame's contents would no longer pass.
    publish(90);
    ASSERT_TRUE(copyFrameToBitmap(view.data(), view.size(), last, bitmap));
    expectFront();
}

// A frame of a display without width is no picture: the bitmap stays as it was.
TEST(FrameBitmapTest, AFrameWithoutWidthLeavesTheBitmap)
{
    simrunner::DisplayLayout layout;
    layout.panel = { 0, 0, 0, 4 };
    simrunner::SharedFrameMemory host(layout, nullptr, 0);
    FrameMemory view(host.name());
    wxBitmap bitmap(6, 2, 32);
    std::uint32_t last = 0;
    // A frame is really presented, so the refusal comes from the missing width and not from there
    // being no frame yet.
    host.presentFrame({});
    EXPECT_FALSE(copyFrameToBitmap(view.data(), view.size(), last, bitmap));
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(6, 2));
}

TEST(SimulatorScreenSettingsTest, OnlyNumericScalesAndBooleanFitsAreTaken)
{
    // What is stored and what the window should make of it. A value of the wrong type is passed
    // over and the default stays, scale 1.0 or fit off. An expected scale of -1 means it is not
    // checked, because with fit on it depends on the window's size.
    struct Case
    {
        const char* name;
        vork::Variant scale;
        vork::Variant fit;
        double expectedScale;
        bool expectedFit;
    };
    const Case cases[] = {
        { "numbers", vork::Variant(2.5), vork::Variant(false), 2.5, false },
        { "text scale ignored", vork::Variant(vork::String("abc")), vork::Variant(false), 1.0, false },
        { "integer fit ignored", vork::Variant(3.0), vork::Variant(std::int32_t(1)), 3.0, false },
        { "fit on", vork::Variant(3.0), vork::Variant(true), -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives outside the window's block because the last two checks read it after the window is
        // gone.
        vork::Settings settings;
        settings.setValue(SimulatorScreenScrolled::scaleKey, c.scale);
        settings.setValue(SimulatorScreenScrolled::autoFitKey, c.fit);
        {
            ScreenWindow window(&settings);
            EXPECT_EQ(window.scrolled->autoScale(), c.expectedFit);
            if (c.expectedScale > 0) {
                EXPECT_DOUBLE_EQ(window.scrolled->scale(), c.expectedScale);
            }
            // Fit is turned off before the scale is set, so that 1.5 is a chosen scale in the last
            // case too, which began with fit on.
            window.scrolled->setAutoScale(false);
            window.scrolled->setScale(1.5);
        }
        EXPECT_DOUBLE_EQ(settings.getValue(SimulatorScreenScrolled::scaleKey).toDouble(), 1.5) << "stored back";
        // Also in the case that stored the integer 1, the setting has become a boolean, which the
        // next start will accept.
        EXPECT_EQ(settings.getValue(SimulatorScreenScrolled::autoFitKey).type(), vork::Variant::Type::Bool);
    }
}

TEST(SimChannelRangeTest, EditorsFollowTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The type matters as well as the numbers: 0 to 1 is a switch for integers and a knob for
    // doubles. A knob needs two finite, different ends, since it has to spread its turn over them;
    // other ranges get a number field.
    struct Case
    {
        const char* name;
        vork::Variant min;
        vork::Variant max;
        SimEditorKind kind;
    };
    const Case cases[] = {
        { "integer 0 to 1", vork::Variant(std::int32_t(0)), vork::Variant(std::int32_t(1)), SimEditorKind::OnOff },
        { "boolean", vork::Variant(false), vork::Variant(true), SimEditorKind::OnOff },
        { "double 0 to 1", vork::Variant(0.0), vork::Variant(1.0), SimEditorKind::Knob },
        { "finite", vork::Variant(std::uint32_t(0)), vork::Variant(std::uint32_t(65535)), SimEditorKind::Knob },
        { "equal ends", vork::Variant(5.0), vork::Variant(5.0), SimEditorKind::Number },
        { "infinite end", vork::Variant(-inf), vork::Variant(inf), SimEditorKind::Number },
        { "no range", vork::Variant(), vork::Variant(), SimEditorKind::Number },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimChannel::rangeKind(c.min, c.max), c.kind);
    }
}

// Shows a channels panel and makes channels for it in a document of its own. The tests put rows
// into the model directly, or give the panel a setup and let it find them.
class ChannelsPanelTest : public ::testing::Test
{
protected:
    ChannelsPanelTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "channels", wxPoint(50, 50), wxSize(360, 300));
        panel = new SimChannelsPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
    }
    ~ChannelsPanelTest() override
    {
        frame->Destroy();
        pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
    }

    // Makes an analogue input with the value 0. The number decides what kind of input it is: 1002
    // and 1004 give two-state ones in these tests, 3 a range wide enough for a knob.
    SetupChannel& analogue(std::uint16_t idnum, const char* name)
    {
        SetupItemPtr item;
        {
            // The block closes the undo step before the channel is bound, so that binding meets an
            // item with its number and name already in place.
            SetupUndoScope scope(d.setup(), vork::String("a2d"));
            item = d.top().appendChild(TID_A2D);
            item->insertValueT<std::uint16_t>(VID_IDNUM, idnum);
            item->insertUtf16(VID_NAME, vork::String(name));
        }
        SetupChannel& c = d.bind(item);
        c.setValue(vork::Variant(std::uint32_t(0)));
        return c;
    }
    // Makes a CAN input that has a range, yet one that calls for a number field and not a knob.
    // The editor test and the filter test depend on these two sides of it.
    SetupChannel& floatInput(const char* name)
    {
        SetupChannel& c = d.canInput(name);
        SetupUndoScope s(d.setup(), vork::String("can"));
        c.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 32);
        c.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 2);
        c.setValue(vork::Variant(1.5));
        return c;
    }
    // Asks the model for the editor of the value column, which is column 1. The result is null for
    // a row without an editor or outside the list. Editors are children of the frame, so those a
    // test does not destroy go with it.
    wxWindow* editorFor(int row)
    {
        return panel->model().createEditor(frame, &panel->model(), vork::ModelIndex(row, 1), {}, nullptr);
    }

    // Outlives the widgets: the destructor's body destroys the frame first, and members go after
    // that. The panel's rows refer to channels of this document, so it has to be the last to go.
    ChannelDocument d;
    wxFrame* frame;
    SimChannelsPanel* panel;
};

TEST_F(ChannelsPanelTest, EachRowGetsTheEditorOfItsChannel)
{
    SetupChannel& onOff = analogue(1002, "Switch");
    SetupChannel& knob = analogue(3, "Pot");
    SetupChannel& number = floatInput("Lambda");
    panel->model().replaceRows({ std::make_shared<SimChannel>(onOff), std::make_shared<SimChannel>(knob),
        std::make_shared<SimChannel>(number) });
    ASSERT_EQ(panel->model().size(), 3);
    EXPECT_EQ(text(panel->model().at(0)->valueText()), "Off");
    wxWindow* e0 = editorFor(0);
    wxWindow* e1 = editorFor(1);
    wxWindow* e2 = editorFor(2);
    EXPECT_NE(dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<bool>*>(e0), nullptr);
    auto* knobEdit = dynamic_cast<vork::gui::wx::KnobEdit*>(e1);
    ASSERT_NE(knobEdit, nullptr);
    EXPECT_NE(dynamic_cast<vork::gui::wx::DoubleEdit*>(e2), nullptr);
    // The first half shows that asking again for a valid row still yields an editor, so the null
    // for row 5 is due to the row.
    EXPECT_EQ(editorFor(0) != nullptr && editorFor(5) == nullptr, true) << "no editor outside the rows";

    int changes = 0;
    panel->model().valuesChanged.connect(nullptr, [&changes] { ++changes; });
    auto* box = static_cast<vork::gui::wx::DataBoundComboBoxBase<bool>*>(e0);
    // Stands in for a user picking the second entry. Setting the selection by code would not by
    // itself report a choice.
    box->notifySelection(1);
    EXPECT_EQ(onOff.value().toBool(), true);
    EXPECT_EQ(text(panel->model().at(0)->valueText()), "On");
    knobEdit->valueChanged.emit(1234.0);
    EXPECT_DOUBLE_EQ(knob.value().toDouble(), 1234.0);
    // One signal for each edit: the combo box's and the knob's.
    EXPECT_EQ(changes, 2);
    for (wxWindow* w : { e0, e1, e2 })
        w->Destroy();
}

// A channel over a two-state input (a button) reaches only the two ends of its range: its editor
// offers those two, and each pick shows as picked; a channel over an analogue input keeps its knob.
TEST_F(ChannelsPanelTest, AChannelOnAButtonOffersItsTwoValues)
{
    SetupChannel& button = analogue(1004, "Horn button");
    SetupChannel& pot = analogue(3, "Pot");
    // Adds an output that scales the given input by 0.04 and shifts it by -15. An input of 0 gives
    // -15 and an input of 1 gives -14.96, so a button can reach no value between them.
    const auto scaledOn = [&](const char* name, SetupChannel& input) -> SetupChannel& {
        SetupChannel& out = d.add(6, name);
        {
            SetupUndoScope scope(d.setup(), vork::String("scale"));
            out.getSensor()->insertValueT<double>(VID_MULTIPLIER, 0.04);
            out.getSensor()->insertValueT<double>(VID_OFFSET, -15.0);
        }
        d.refer(*out.item(), 1, *input.item());
        return out;
    };
    SetupChannel& onButton = scaledOn("Horn", button);
    SetupChannel& onPot = scaledOn("Level", pot);
    // The references were just made; the channels have to take them up before their ranges and
    // editors are asked for.
    d.refreshChannels();
    panel->model().replaceRows({ std::make_shared<SimChannel>(onButton), std::make_shared<SimChannel>(onPot) });
    EXPECT_EQ(panel->model().at(0)->editorKind(), SimEditorKind::TwoValues);
    EXPECT_EQ(panel->model().at(1)->editorKind(), SimEditorKind::Knob);
    wxWindow* editor = editorFor(0);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<unsigned>*>(editor);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 2u);
    // The expected texts come from the channel's own formatting, so the test does not depend on
    // how many decimals it shows.
    EXPECT_EQ(box->GetString(0).utf8_string(), text(onButton.formatValue(vork::Variant(-15.0))));
    EXPECT_EQ(box->GetString(1).utf8_string(), text(onButton.formatValue(vork::Variant(-14.96))));
    EXPECT_EQ(box->GetSelection(), 0);
    // The pick goes back through the scaling: -14.96 is chosen on the output, and the input behind
    // it is set to 1. The output itself holds no value of its own to set.
    box->notifySelection(1);
    EXPECT_EQ(button.value().toInt64(), 1) << "the button pressed";
    // The tolerance is needed because 0.04 has no exact binary form, so the sum may differ from
    // the literal in its last digits.
    EXPECT_NEAR(onButton.computeValue().toDouble(), -14.96, 1e-9);
    EXPECT_EQ(text(panel->model().at(0)->valueText()), text(onButton.formatValue(onButton.computeValue())));
    box->notifySelection(0);
    EXPECT_EQ(button.value().toInt64(), 0);
    EXPECT_NEAR(onButton.computeValue().toDouble(), -15.0, 1e-9);
    editor->Destroy();
}

// three rows with their values, the options under the list
TEST_F(ChannelsPanelTest, LayoutTable)
{
    SetupChannel& onOff = analogue(1002, "Switch");
    SetupChannel& knob = analogue(3, "Pot");
    SetupChannel& number = floatInput("Lambda");
    panel->model().replaceRows({ std::make_shared<SimChannel>(onOff), std::make_shared<SimChannel>(knob),
        std::make_shared<SimChannel>(number) });
    // The positions are compared with a stored table, so a deliberate change to the panel's layout
    // needs that table changed too.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/sim_channels_panel.txt"));
}

TEST_F(ChannelsPanelTest, AnEditShowsTheNewValuesOfEveryRow)
{
    SetupChannel& pot = analogue(3, "Pot");
    SetupChannel& follower = d.output("Follower");
    d.refer(*follower.item(), 1, *pot.item()); // takes Pot's value
    d.refreshChannels();
    panel->model().replaceRows({ std::make_shared<SimChannel>(follower), std::make_shared<SimChannel>(pot) });
    // Collects rows over all signals, so it makes no difference whether the two rows are announced
    // together or one by one. The follower stands above the edited row, which shows that the
    // update is not limited to rows below.
    std::set<int> told;
    panel->model().dataChanged.connect(nullptr, [&](const vork::ModelSelection& changed, const vork::Model*) {
        for (int row : changed.sortedRows())
            told.insert(row);
    });
    wxWindow* editor = editorFor(1);
    auto* knob = dynamic_cast<vork::gui::wx::KnobEdit*>(editor);
    ASSERT_NE(knob, nullptr);
    knob->valueChanged.emit(2000.0);
    EXPECT_TRUE(told.count(1)) << "the edited row";
    EXPECT_TRUE(told.count(0)) << "a row whose value follows it is shown anew";
    EXPECT_EQ(text(panel->model().at(0)->valueText()), text(follower.formatValue(follower.computeValue())));
    EXPECT_DOUBLE_EQ(follower.computeValue().toDouble(), 2000.0);
    editor->Destroy();
}

// A channel without a value shows "-" where a value stands, an on/off one too; one with a value
// shows it.
TEST_F(ChannelsPanelTest, AChannelWithoutAValueShowsADash)
{
    SetupChannel& unlinked = d.output("Unlinked"); // no source
    SetupChannel& alarm = d.add(8, "Overheat"); // no inputs to compare
    SetupChannel& pot = analogue(3, "Pot");
    panel->model().replaceRows({ std::make_shared<SimChannel>(unlinked), std::make_shared<SimChannel>(alarm),
        std::make_shared<SimChannel>(pot) });
    // Keeps a missing value apart from a value of zero: the first is invalid and shows a dash, the
    // second is valid and shows 0.
    const struct
    {
        const char* name;
        bool hasValue;
        const char* shown;
    } rows[] = {
        { "a number without a source", false, "-" },
        { "an on/off alarm without inputs", false, "-" },
        { "a knob at zero", true, "0" },
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].name);
        const SimChannelPtr& channel = panel->model().at(row);
        EXPECT_EQ(channel->value().isValid(), rows[row].hasValue);
        EXPECT_EQ(text(channel->valueText()), rows[row].shown);
    }
    EXPECT_TRUE(panel->model().at(1)->isOnOff());
}

TEST_F(ChannelsPanelTest, LogicalChannelsShowOnOffAndCannotBeEdited)
{
    SetupChannel& alarm = d.add(8, "Overheat");
    // Makes sure the channel is of the kind the test is about before its editor is looked at.
    ASSERT_NE(alarm.getFlags() & ChannelAlarm, 0u);
    panel->model().replaceRows({ std::make_shared<SimChannel>(alarm) });
    const SimChannelPtr& row = panel->model().at(0);
    EXPECT_TRUE(row->isOnOff());
    // The kind None is what makes the model return no editor, so a logical channel's result cannot
    // be overwritten by hand.
    EXPECT_EQ(row->editorKind(), SimEditorKind::None);
    EXPECT_EQ(editorFor(0), nullptr);
    // Which of the three it is depends on the alarm's inputs; the point is that no number appears.
    const std::string shown = text(row->valueText());
    EXPECT_TRUE(shown == "On" || shown == "Off" || shown == "-") << shown;
}

TEST_F(ChannelsPanelTest, TelemetryValuesSetEveryRowOfTheirName)
{
    SetupChannel& pot = analogue(3, "Pot");
    SetupChannel& other = analogue(4, "Other");
    auto potRow = std::make_shared<SimChannel>(pot);
    // Two rows show the same channel, so one name in the telemetry matches more than one row.
    panel->model().replaceRows({ potRow, std::make_shared<SimChannel>(pot), std::make_shared<SimChannel>(other) });
    int changes = 0;
    panel->model().valuesChanged.connect(nullptr, [&changes] { ++changes; });
    // A name that no row has must pass without a change and without a signal.
    panel->onTelemetryValues({ { vork::String("Unknown"), 7.0 } });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pot.value().toDouble(), 0.0);
    panel->onTelemetryValues({ { pot.getName(), 321.0 } });
    // Two rows matched, but the batch is reported once.
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(pot.value().toDouble(), 321.0);
    EXPECT_DOUBLE_EQ(other.value().toDouble(), 0.0);
}

// Telemetry values announce the value column of exactly the listed rows as changed.
TEST_F(ChannelsPanelTest, TelemetryValuesAnnounceTheValueColumnOfTheRows)
{
    SetupChannel& pot = analogue(3, "Pot");
    SetupChannel& other = analogue(4, "Other");
    panel->model().replaceRows({ std::make_shared<SimChannel>(pot), std::make_shared<SimChannel>(other) });
    std::vector<std::vector<int>> changedRows;
    std::vector<std::set<int>> changedColumns;
    // Notes rows and columns of each signal separately, so that one signal for both rows can be
    // told from two signals for one row each. The connection is kept for ending it below.
    vork::Connection watch = panel->model().dataChanged.connect(nullptr, [&](const vork::ModelSelection& cells, const vork::Model*) {
        changedRows.push_back(cells.sortedRows());
        std::set<int> columns;
        for (const vork::ModelIndex& index : cells)
            columns.insert(index.column());
        changedColumns.push_back(columns);
    });
    panel->onTelemetryValues({ { pot.getName(), 321.0 } });
    // The slot writes into vectors local to this test, whereas the panel lives on in the fixture,
    // so it is disconnected when the values are in.
    watch.disconnect();
    ASSERT_EQ(changedRows.size(), 1u);
    EXPECT_EQ(changedRows[0], (std::vector<int> { 0, 1 }));
    EXPECT_EQ(changedColumns[0], (std::set<int> { 1 }));
}

TEST_F(ChannelsPanelTest, UsedChannelsFollowTheAcceptedPagesAndRelatedChannels)
{
    SetupChannel& onPage1 = d.output("OnPage1");
    SetupChannel& onPage0 = d.output("OnPage0");
    SetupChannel& source = d.output("Source");
    SetupChannel& unused = d.output("Unused");
    SetupItemPtr user;
    {
        // A gauge on a page is what makes a channel used. Page item 1 is a numbered page here and
        // page item 0 the unnumbered one.
        SetupUndoScope s(d.setup(), vork::String("gauges"));
        d.setup().pageItem(1)->appendChild(TID_GAUGE)->setReference(66, onPage1.item().get());
        d.setup().pageItem(0)->appendChild(TID_GAUGE)->setReference(66, onPage0.item().get());
    }
    d.refer(*onPage1.item(), 1, *source.item()); // OnPage1 takes Source as its source
    d.refreshChannels();
    // An empty set of pages accepts every page, and the unnumbered page has its own switch. A
    // related channel counts through its user: Source is used while OnPage1 is, drops out with it
    // when page 2 alone is accepted, and drops out when related channels are skipped.
    struct Case
    {
        const char* name;
        std::set<std::uint16_t> pages;
        bool unnumbered;
        bool skipRelated;
        bool page1, page0, related, none;
    };
    const Case cases[] = {
        { "every page", {}, true, false, true, true, true, false },
        { "page 1 with unnumbered", { 1 }, true, false, true, true, true, false },
        { "page 1 alone", { 1 }, false, false, true, false, true, false },
        { "page 2", { 2 }, false, false, false, false, false, false },
        { "related skipped", {}, true, true, true, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimChannelFilter filter;
        filter.pages = c.pages;
        filter.acceptUnnumberedPage = c.unnumbered;
        filter.skipRelated = c.skipRelated;
        EXPECT_EQ(filter.isUsed(onPage1), c.page1);
        EXPECT_EQ(filter.isUsed(onPage0), c.page0);
        EXPECT_EQ(filter.isUsed(source), c.related);
        EXPECT_EQ(filter.isUsed(unused), c.none);
    }
}

TEST_F(ChannelsPanelTest, NewRowsReplaceTheOldOnesWhetherTheListGrowsOrShrinks)
{
    SetupChannel& a = analogue(1, "A");
    SetupChannel& b = analogue(2, "B");
    SetupChannel& c = analogue(3, "C");
    SetupChannel& e = analogue(4, "E");
    const auto names = [this] {
        std::vector<std::string> out;
        for (int row = 0; row < panel->model().size(); ++row)
            out.push_back(text(panel->model().at(row)->name()));
        return out;
    };
    using Names = std::vector<std::string>;
    panel->model().replaceRows({ std::make_shared<SimChannel>(a), std::make_shared<SimChannel>(b),
        std::make_shared<SimChannel>(c), std::make_shared<SimChannel>(e) });
    EXPECT_EQ(names(), (Names { "A", "B", "C", "E" }));
    // The new list is not the beginning of the old one, so cutting the old list to two rows, A and
    // B, would not pass.
    panel->model().replaceRows({ std::make_shared<SimChannel>(e), std::make_shared<SimChannel>(c) });
    EXPECT_EQ(names(), (Names { "E", "C" })) << "shrunk: the rows of the new list only";
    panel->model().replaceRows({ std::make_shared<SimChannel>(b), std::make_shared<SimChannel>(a), std::make_shared<SimChannel>(c) });
    EXPECT_EQ(names(), (Names { "B", "A", "C" })) << "grown";
    panel->model().replaceRows({});
    EXPECT_TRUE(names().empty());
}

TEST_F(ChannelsPanelTest, TheFilterTakesChannelsWithARangeAndLeavesOutPredefinedOrUnusedOnesWhenAsked)
{
    SetupChannel& pot = analogue(3, "Pot"); // an input that is not a CAN input counts as predefined
    SetupChannel& lambda = floatInput("Lambda");
    SetupChannel& shown = d.output("Shown"); // a plain output has no range
    {
        SetupUndoScope scope(d.setup(), vork::String("gauge"));
        d.setup().pageItem(1)->appendChild(TID_GAUGE)->setReference(66, lambda.item().get());
    }
    d.refreshChannels();
    // These checks fix what sets the three channels apart: Pot is predefined and has a range,
    // Lambda is not predefined and has one, the output has none. The table below means nothing if
    // one of them changes.
    ASSERT_NE(pot.getFlags() & ChannelPredefined, 0u);
    ASSERT_EQ(lambda.getFlags() & ChannelPredefined, 0u);
    ASSERT_TRUE(pot.hasValueRange());
    ASSERT_TRUE(lambda.hasValueRange());
    ASSERT_FALSE(shown.hasValueRange());
    // Pot fails "used ones only" because no page shows it, although predefined channels are let in
    // there. Lambda passes throughout: it is on a gauge and not predefined.
    struct Case
    {
        const char* name;
        bool showPredefined, usedOnly;
        bool pot, lambda;
    };
    const Case cases[] = {
        { "everything", true, false, true, true },
        { "no predefined channels", false, false, false, true },
        { "used ones only", true, true, false, true },
        { "used and not predefined", false, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimChannelFilter filter;
        filter.showPredefined = c.showPredefined;
        filter.usedOnly = c.usedOnly;
        EXPECT_EQ(filter.accepts(pot), c.pot);
        EXPECT_EQ(filter.accepts(lambda), c.lambda);
        EXPECT_FALSE(filter.accepts(shown)) << "nothing to simulate without a range";
    }
}

// A setup given to the panel lists its outputs that have a range (here those taking an input),
// sorted by name whatever the case, names differing only in case in the setup's order; later
// outputs join, and taking the setup away empties the list.
TEST_F(ChannelsPanelTest, TheSetupsOutputsWithARangeAreListedByNameWhateverTheCase)
{
    setuptest::Document live; // its channel model follows the items
    SetupModel& setup = *live.setup;
    SetupItemPtr input = setup.addChannelUndoable(1, vork::String("Input"));
    ASSERT_TRUE(input);
    // Adds an output and links it to the input, from which it gets its range. The pending item
    // events are delivered before the regrouping, so that the channel model works with the new
    // link.
    const auto addOutput = [&setup, &input](const char* name) {
        SetupItemPtr item = setup.addChannelUndoable(4, vork::String(name));
        SetupUndoScope scope(setup, vork::String("source"));
        item->setReference(1, input.get());
        setup.flushNodeEvents();
        setup.channelModel().regroup();
    };
    // The order of adding is part of the test: "knob" before "KNOB" has to survive the sorting. A
    // sort that minds case would put KNOB and Zeta in front of accel.
    addOutput("knob");
    addOutput("Zeta");
    addOutput("KNOB");
    ASSERT_TRUE(setup.addChannelUndoable(4, vork::String("Plain"))); // no source, no range
    addOutput("accel");
    const auto names = [this] {
        std::vector<std::string> out;
        for (int row = 0; row < panel->model().size(); ++row)
            out.push_back(text(panel->model().at(row)->name()));
        return out;
    };
    using Names = std::vector<std::string>;
    // the predefined outputs and the use on pages left aside
    panel->setShowPredefined(false);
    panel->setUsedOnly(false);
    panel->setSetup(live.setup);
    EXPECT_EQ(names(), (Names { "accel", "knob", "KNOB", "Zeta" }));
    addOutput("Boost");
    // The panel does not rebuild its list the moment an output is added; it marks the need and
    // catches up here.
    panel->refreshIfDirty();
    EXPECT_EQ(names(), (Names { "accel", "Boost", "knob", "KNOB", "Zeta" }));
    panel->setUsedOnly(true);
    EXPECT_TRUE(names().empty()) << "no page shows them";
    panel->setUsedOnly(false);
    EXPECT_EQ(names().size(), 5u);
    // Also lets the panel go of the document, which is local to this test while the panel belongs
    // to the fixture.
    panel->setSetup(nullptr);
    EXPECT_TRUE(names().empty());
}

TEST_F(ChannelsPanelTest, CheckBoxesRefreshOnlyOnAChange)
{
    // Both options start switched on, so setting them to true is no change. Counts are compared
    // with this starting value, since building the panel may already have refreshed it.
    const int before = panel->refreshCount();
    panel->setShowPredefined(true); // already so
    panel->setUsedOnly(true);
    EXPECT_EQ(panel->refreshCount(), before);
    panel->setUsedOnly(false);
    EXPECT_EQ(panel->refreshCount(), before + 1);
    vork::gui::wx::testing::saveScreenshot(frame, "simulator-channels-panel");
}

TEST(ZdmTelemetryTest, ValuesArriveAndAMessageOfAnotherTypeStopsTheClient)
{
    Peer peer;
    ZdmTelemetry telemetry;
    std::vector<std::size_t> sizes;
    telemetry.values.connect(nullptr, [&sizes](const Zdm::ChannelValues& v) { sizes.push_back(v.size()); });
    telemetry.attach(peer.takeFrontEnd());
    ASSERT_TRUE(telemetry.connected());
    // Message type 0 holds JSON with a list of values, each with a name and a number.
    peer.send(0, Body().text(R"({"cd":[{"n":"A","v":1}]})").data);
    peer.send(0, Body().text(R"({"cd":[{"n":"B","v":2}]})").data);
    ASSERT_TRUE(simtest::pumpUntil([&] { telemetry.poll(); }, [&] { return sizes.size() == 2; }));
    // Values are gathered by name over the messages, and each message emits the whole collection:
    // one entry after A, two after B.
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 1, 2 })) << "the second emission carries both";
    peer.send(1, Body().text("{}").data);
    ASSERT_TRUE(simtest::pumpUntil([&] { telemetry.poll(); }, [&] { return !telemetry.connected(); }));
    // Stopping does not discard what was received before.
    EXPECT_EQ(telemetry.accumulated().size(), 2u);
}

TEST(ZdmTelemetryTest, NoServerMeansAFailedConnectionWithAMessage)
{
    // Must exist before connect() is called: it takes the message that would otherwise be shown to
    // a user and keeps its text.
    platform::ui::ScriptedUi ui;
    ZdmTelemetry telemetry;
    EXPECT_FALSE(telemetry.connect());
    EXPECT_FALSE(telemetry.connected());
    ASSERT_EQ(ui.texts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the text.
    EXPECT_EQ(ui.texts()[0].rfind("Failed to connect\n\n", 0), 0u) << ui.texts()[0];
    EXPECT_EQ(ui.texts()[0].find("administrator mode"), std::string::npos) << "no hint for a missing server";
}

// The pipe folder open to others is refused as access denied: the message adds how to get through.
TEST(ZdmTelemetryTest, AccessDeniedAddsTheHintAboutElevatedRights)
{
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // The values are copied at once, because changing the environment may invalidate the pointers
    // from getenv. Afterwards the pointers serve only to tell whether a variable was set at all.
    const std::string savedXdg = xdg ? xdg : "";
    const char* tmp = std::getenv("TMPDIR");
    const std::string savedTmp = tmp ? tmp : "";
    const fs::path base = qor::testing::scratchFolder() / "telemetry-pipes";
    // The folder the client looks for under the temporary folder, named by the effective user id,
    // for example vork-1000.
    const fs::path open = base / ("vork-" + std::to_string(::geteuid()));
    fs::create_directories(open);
    // Gives the folder the mode 0755. Setting it explicitly makes the result independent of the
    // process's umask.
    fs::permissions(open,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", base.c_str(), 1);
    // The texts are taken out of the block so that they can be checked after the environment is
    // restored. An ASSERT failing earlier would leave the test with the changed variables still in
    // force for later tests.
    std::vector<std::string> texts;
    {
        platform::ui::ScriptedUi ui;
        ZdmTelemetry telemetry;
        EXPECT_FALSE(telemetry.connect());
        texts = ui.texts();
    }
    // If the variable was not set before, it is still unset now and nothing has to be done. TMPDIR
    // was given a value and so needs both branches.
    if (xdg)
        ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
    if (tmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Failed to connect\n\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("If RODerar is running in administrator mode then you will need to run\n"),
        std::string::npos)
        << texts[0];
}

TEST(SimPluginSelectorTest, DefaultHiddenAndKeptChoice)
{
    namespace fs = std::filesystem;
    const fs::path program = qor::testing::scratchFolder() / "selector";
    fs::create_directories(program / "sim");
    // The files are no loadable libraries, so the list has to come from the file names alone.
    for (const char* file : { "Qor_Vx.7x20.so", "Qor_Vx.15x10.so", "Szq_Vx.16x1.so" })
        std::ofstream(program / "sim" / file) << "x";
    const vork::String folder(program.c_str());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "plug-ins");
    auto* selector = new SimPluginSelector(frame, folder);
    EXPECT_EQ(selector->GetCount(), 2u) << "the hidden plug-in is not listed";
    EXPECT_FALSE(selector->selectedPlugin()) << "the newest is hidden: nothing is selected";
    selector->setSelection(0);
    // The path is remembered, not the position, as a refill builds the list anew and positions may
    // shift.
    const vork::String chosen = selector->selectedPlugin()->path;
    selector->fill();
    ASSERT_TRUE(selector->selectedPlugin());
    EXPECT_EQ(selector->selectedPlugin()->path, chosen) << "the choice survives a refill";
    // With the hidden plug-in gone, 15x10 is the newest and becomes the default. The parts compare
    // as numbers: 15 is more than 7, though as text "7" would come after "15".
    fs::remove(program / "sim" / "Szq_Vx.16x1.so");
    auto* fresh = new SimPluginSelector(frame, folder);
    ASSERT_TRUE(fresh->selectedPlugin());
    EXPECT_EQ(text(fresh->GetValue()), "Qor_Vx 15x10");
    frame->Destroy();
}

} // namespace
