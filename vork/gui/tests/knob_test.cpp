// The knob face (geometry, golden images), the knob's position and value rules, turning it by
// dragging with each mouse button, and the knob edits with and without a value converter.
#include "vork/gui/knob.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/svg/agg_renderer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::RCPtr;
using vork::String;
using vork::gui::gfx::knobAngle;
using vork::gui::gfx::knobGeometry;
namespace gt = vork::gui::wx::testing;

// A fixed light background, so the golden images and pixel checks don't depend on the desktop
// theme. With all three channels at 240 it passes none of isRed, isDark and isTrack, so bare
// background is never counted as part of the face.
const wxColour paper(240, 240, 240);

// The top-level frame a test puts its controls in, with a vertical sizer. The frame owns the sizer
// and the child controls, so a test never deletes them itself.
struct Window
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "knob", wxPoint(200, 300), wxSize(300, 160));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    Window()
    {
        frame->SetBackgroundColour(paper);
        frame->SetSizer(sizer);
    }
    // The control must already have been created with the frame as its parent; the sizer only
    // places it. Returning the same pointer type lets a test create, add and keep a control in one
    // expression.
    template <class W> W* add(W* w, int flags = 0)
    {
        sizer->Add(w, 0, wxALL | flags, 8);
        frame->Layout();
        return w;
    }
    // Lays out again after showing, so a minimum size set since add() takes effect. It then waits
    // for the frame to be on screen and a little longer for the first paint, which the screenshot
    // needs.
    void show(const std::string& screenshot)
    {
        frame->Show();
        frame->Layout();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        pumpFor(50);
        gt::saveScreenshot(frame, screenshot);
    }
    // Destroy() only schedules the deletion of a top-level window; the short pump gives the event
    // loop time to carry it out before the next test opens its own frame.
    ~Window()
    {
        frame->Destroy();
        pumpFor(10);
    }
};

TEST(KnobFace, Geometry)
{
    struct Case
    {
        int w, h;
        double cx, cy, radius, track, trackWidth, valueWidth;
        bool drawable;
    };
    // The expected numbers follow from the shorter side: radius = side / 2 - 1, track radius = 3/4
    // of that, track width = half the radius, value width = track width + 1. For 60 x 30: 30 / 2 -
    // 1 = 14, then 10.5, 7 and 8. At a side of 2 the radius reaches 0 and nothing is drawable.
    const Case cases[] = {
        { 40, 40, 20, 20, 19, 14.25, 9.5, 10.5, true },
        { 60, 30, 30, 15, 14, 10.5, 7, 8, true }, // sized by the height
        { 30, 60, 15, 30, 14, 10.5, 7, 8, true },
        { 16, 16, 8, 8, 7, 5.25, 3.5, 4.5, true },
        { 2, 40, 1, 20, 0, 0, 0, 0, false }, // too narrow for a face
        { 40, 2, 20, 1, 0, 0, 0, 0, false },
        { 3, 40, 1.5, 20, 0.5, 0.375, 0.25, 1.25, true }, // the smallest faces, either way round
        { 40, 3, 20, 1.5, 0.5, 0.375, 0.25, 1.25, true },
        { 4, 4, 2, 2, 1, 0.75, 0.5, 1.5, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto g = knobGeometry(c.w, c.h);
        EXPECT_EQ(g.drawable, c.drawable);
        EXPECT_DOUBLE_EQ(g.cx, c.cx);
        EXPECT_DOUBLE_EQ(g.cy, c.cy);
        // The centre is checked for undrawable sizes too, but the radii and widths are only
        // compared where there is a face to draw.
        if (!c.drawable)
            continue;
        EXPECT_DOUBLE_EQ(g.radius, c.radius);
        EXPECT_DOUBLE_EQ(g.trackRadius, c.track);
        EXPECT_DOUBLE_EQ(g.trackWidth, c.trackWidth);
        EXPECT_DOUBLE_EQ(g.valueWidth, c.valueWidth);
    }
}

TEST(KnobFace, PositionAngles)
{
    const double degree = std::numbers::pi / 180;
    // Angles run clockwise from straight down, 30 + 300 * fraction degrees: 0.6 gives 30 + 180 =
    // 210, which is 30 degrees past the top. The 60 degrees around the bottom stay unused.
    const std::pair<double, double> cases[] = { { 0, 30 }, { 0.5, 180 }, { 0.6, 210 }, { 1, 330 } };
    for (auto [fraction, degrees] : cases) {
        SCOPED_TRACE(fraction);
        EXPECT_NEAR(knobAngle(fraction), degrees * degree, 1e-12);
    }
}

// The colour tests use wide thresholds instead of exact values, so antialiased edges and small
// rendering differences don't break them.
bool isRed(const wxImage& im, int x, int y)
{
    return im.GetRed(x, y) > 200 && im.GetGreen(x, y) < 120 && im.GetBlue(x, y) < 120;
}
bool isDark(const wxImage& im, int x, int y)
{
    return im.GetRed(x, y) < 60 && im.GetGreen(x, y) < 60 && im.GetBlue(x, y) < 60;
}
// The track is a dark grey near 77, so values from 58 to 96 pass. The range starts above the
// zero-based one of isDark only just, at 58 against 59, so a pure black pointer pixel is never
// taken for track.
bool isTrack(const wxImage& im, int x, int y)
{
    return std::abs(im.GetRed(x, y) - 77) < 20 && std::abs(im.GetGreen(x, y) - 77) < 20;
}
int countRed(const wxImage& im)
{
    int n = 0;
    for (int y = 0; y < im.GetHeight(); ++y)
        for (int x = 0; x < im.GetWidth(); ++x)
            n += isRed(im, x, y);
    return n;
}

// Paints straight into a bitmap, so the window need not be shown. Size and position are set first
// because the picture is drawn from the knob's current state, and the same knob can be painted
// again at another size.
wxImage paintKnob(Knob* knob, int w, int h, double fraction)
{
    knob->SetSize(w, h);
    knob->setPosition(fraction);
    wxBitmap bitmap(w, h, 24);
    knob->paintInto(bitmap);
    return bitmap.ConvertToImage();
}

TEST(KnobFace, GoldenImages)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    knob->SetBackgroundColour(paper);
    struct Case
    {
        const char* name;
        int w, h;
        double fraction;
    };
    const Case cases[] = {
        { "knob_40_0.png", 40, 40, 0.0 },
        { "knob_40_50.png", 40, 40, 0.5 },
        { "knob_40_60.png", 40, 40, 0.6 },
        { "knob_40_100.png", 40, 40, 1.0 },
        { "knob_60x30_25.png", 60, 30, 0.25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage image = paintKnob(knob, c.w, c.h, c.fraction);
        // The picture is saved before the comparison, so a mismatch leaves the actual image to
        // look at. An empty result from compareGolden means a match.
        gt::saveImage(image, std::string("golden_") + c.name);
        EXPECT_EQ(gt::compareGolden(image, c.name), "");
    }
}

TEST(KnobFace, WhatEachPositionShows)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    knob->SetBackgroundColour(paper);
    // 40 x 40: centre (20, 20), track radius 14.25, pointer length 19
    const wxImage zero = paintKnob(knob, 40, 40, 0.0);
    EXPECT_EQ(countRed(zero), 0); // no value arc at 0
    // Pixel (20, 6) lies 14 above the centre, on the track radius of 14.25. The checks at (7, 20)
    // and (33, 20) use the same radius, 13 to the left and right.
    EXPECT_TRUE(isTrack(zero, 20, 6)); // the track runs over the top
    EXPECT_FALSE(isTrack(zero, 20, 34)); // and leaves the bottom open
    // At 30 degrees from straight down the pointer runs along (-0.5, 0.87), so about 14 out from
    // the centre it passes (13, 32). Pixel (27, 32) is the mirror image, which the pointer reaches
    // at 330 degrees.
    EXPECT_TRUE(isDark(zero, 13, 32)); // pointer down and to the left (30 degrees)
    EXPECT_FALSE(isDark(zero, 27, 32));

    const wxImage half = paintKnob(knob, 40, 40, 0.5);
    EXPECT_TRUE(isDark(half, 20, 3)); // straight up
    EXPECT_TRUE(isRed(half, 7, 20)); // the arc covers the left side
    EXPECT_FALSE(isRed(half, 33, 20)); // not the right one

    const wxImage sixty = paintKnob(knob, 40, 40, 0.6);
    EXPECT_TRUE(isRed(sixty, 7, 20));
    EXPECT_TRUE(isRed(sixty, 22, 6)); // through the top point, a little past it
    // The arc ends at 210 degrees and the right-hand side is at 270, so the bare track still shows
    // there.
    EXPECT_TRUE(isTrack(sixty, 33, 20));

    const wxImage full = paintKnob(knob, 40, 40, 1.0);
    EXPECT_TRUE(isRed(full, 33, 20)); // the whole track
    EXPECT_TRUE(isDark(full, 27, 32)); // pointer down and to the right (330 degrees)

    // A side of 2 gives a radius of 0, so no face is drawn. The paint must still fill the
    // background, or the bitmap would hold undefined pixels.
    const wxImage tiny = paintKnob(knob, 2, 2, 0.5);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(tiny.GetRed(x, y), paper.Red()); // background only
}

// Records what a knob emits. Tests attach it after the starting position is set when that first
// change should not be counted.
struct Log : vork::GuardedObject
{
    std::vector<double> values;
    int started = 0;
    int ended = 0;
    std::vector<int> doubleClicks;
    void attach(Knob* knob)
    {
        knob->valueChanged.connect(this, [this](double v) { values.push_back(v); });
        knob->dragStarted.connect(this, [this] { ++started; });
        knob->dragEnded.connect(this, [this] { ++ended; });
        knob->doubleClicked.connect(this, [this](int b) { doubleClicks.push_back(b); });
    }
};

TEST(Knob, PositionAndValueRules)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    Log log;
    log.attach(knob);
    knob->setPosition(1.5);
    // Positions are clamped to 0..1, and the signal carries the clamped result: 1.5 is reported
    // once as 1.0.
    EXPECT_EQ(knob->position(), 1.0);
    knob->setPosition(1.0);
    EXPECT_EQ(log.values, (std::vector<double> { 1.0 })); // the same position again emits nothing
    knob->setPosition(-3);
    EXPECT_EQ(knob->position(), 0.0);

    log.values.clear();
    knob->setMinimum(-10);
    knob->setRange(20);
    // Changing the minimum and range emitted nothing; only this call does. Position = (value -
    // minimum) / range, here (0 + 10) / 20 = 0.5.
    knob->setValue(0);
    EXPECT_EQ(knob->position(), 0.5);
    EXPECT_EQ(log.values, (std::vector<double> { 0.0 }));
    // The range is the divisor when a value is turned into a position, so zero is refused and the
    // old range of 20 stays.
    knob->setRange(0); // ignored
    EXPECT_EQ(knob->range(), 20);
    EXPECT_EQ(knob->value(), 0.0);

    // A negative range turns the direction round.
    knob->setMinimum(10);
    // With minimum 10 and range -20, position 0.25 gives 10 - 5 = 5, and value -10 gives (-10 -
    // 10) / -20 = 1.
    knob->setRange(-20);
    knob->setPosition(0.25);
    EXPECT_EQ(knob->value(), 5.0);
    knob->setValue(-10);
    EXPECT_EQ(knob->position(), 1.0);

    log.values.clear();
    // Silencing holds back the signal, not the movement. The returned number goes 1, 0, 0: a
    // surplus call with false stays at zero, so the step below is heard again.
    EXPECT_EQ(knob->setSilent(true), 1);
    knob->setPosition(0.75);
    EXPECT_EQ(knob->position(), 0.75);
    EXPECT_TRUE(log.values.empty());
    EXPECT_EQ(knob->setSilent(false), 0);
    EXPECT_EQ(knob->setSilent(false), 0);
    // One step is 1/256 of the full turn, measured in position and not in value units, so the
    // range of -20 plays no part.
    knob->stepBy(2);
    EXPECT_DOUBLE_EQ(knob->position(), 0.75 + 2.0 / 256);
    EXPECT_EQ(log.values.size(), 1u);
}

TEST(Knob, InvalidateRepaintsTheNewPosition)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    knob->SetMinSize(wxSize(40, 40));
    win.frame->Layout();
    win.show("knob_window");
    // The knob was first painted at 0, where there is no red at all, so any red on the screen must
    // come from a repaint caused by this call.
    knob->setPosition(1.0);
    knob->Update();
    pumpFor(50);
    const wxImage shot = gt::grabScreen(knob->GetScreenRect());
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GT(countRed(shot), 50); // the screen shows the new arc, not the first paint
}

/// Presses a button over the knob's centre, moves the pointer up in steps of `step` pixels
/// (waiting after each for the knob to move it back), and releases.
void drag(Knob* knob, int button, int steps, int step, bool ctrl = false)
{
    // The simulator sends real input that arrives through the event loop, so each action is
    // followed by a wait. The ASSERT macros return from the function on failure, which is why it
    // has to return void.
    wxUIActionSimulator sim;
    const wxRect r = knob->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    sim.MouseMove(centre);
    ASSERT_TRUE(pumpUntil([&] { return wxGetMousePosition() == centre; }));
    pumpFor(30);
    // Control goes down before the button, so the modifier is already held when the press and the
    // moves arrive.
    if (ctrl)
        sim.KeyDown(WXK_CONTROL);
    sim.MouseDown(button);
    // The right button starts no drag, so there is no state to wait for and a fixed pause stands
    // in.
    if (button == wxMOUSE_BTN_RIGHT)
        pumpFor(100);
    else
        ASSERT_TRUE(pumpUntil([&] { return knob->dragging(); }));
    for (int i = 0; i < steps; ++i) {
        const double before = knob->position();
        // Each move starts from the centre again because the knob puts the pointer back, so two
        // steps of 64 add up to 128 pixels without the pointer ever being further than 64 away.
        sim.MouseMove(centre.x, centre.y - step);
        // Without a drag the knob leaves the pointer where it is, so the test moves it back itself
        // to start the next step from the same place.
        if (!knob->dragging()) {
            pumpFor(100);
            sim.MouseMove(centre);
            pumpFor(50);
            continue;
        }
        // The result is not asserted: a knob already at its end doesn't change position, and the
        // wait then simply runs out after a second.
        pumpUntil([&] { return knob->position() != before || !knob->dragging(); }, 1000);
        // the knob puts the pointer back where the press was
        pumpUntil([&] { return wxGetMousePosition() == centre; }, 1000);
    }
    sim.MouseUp(button);
    if (ctrl)
        sim.KeyUp(WXK_CONTROL);
    pumpUntil([&] { return !knob->dragging(); }, 1000);
    pumpFor(50);
}

struct DragCase
{
    const char* name;
    int button;
    bool ctrl;
    double expected;
};

// The parameter name goes into both the screenshot name and the test name, so it may hold only
// letters, digits and underscores.
class KnobDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(KnobDrag, Up128Pixels)
{
    const DragCase& c = GetParam();
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    knob->SetMinSize(wxSize(40, 40));
    win.show(std::string("knob_drag_") + c.name);
    knob->setPosition(0.25);
    Log log;
    log.attach(knob);
    // Plain dragging turns 1/256 per pixel: 0.25 + 128 / 256 = 0.75. With Control it is a tenth of
    // that: 0.25 + 12.8 / 256 = 0.3. The right button leaves 0.25.
    drag(knob, c.button, 2, 64, c.ctrl);
    EXPECT_NEAR(knob->position(), c.expected, 1e-9);
    EXPECT_FALSE(knob->dragging());
    const bool turns = c.button != wxMOUSE_BTN_RIGHT;
    EXPECT_EQ(log.started, turns ? 1 : 0);
    EXPECT_EQ(log.ended, turns ? 1 : 0);
    EXPECT_FALSE(knob->HasCapture());
    if (turns) {
        // Exactly two signals also shows that putting the pointer back to the centre does not
        // count as a movement of its own.
        EXPECT_EQ(log.values.size(), 2u); // one per move
        const wxRect r = knob->GetScreenRect();
        EXPECT_EQ(wxGetMousePosition(), wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, KnobDrag,
    ::testing::Values(DragCase { "left", wxMOUSE_BTN_LEFT, false, 0.75 },
        DragCase { "left_ctrl", wxMOUSE_BTN_LEFT, true, 0.3 },
        DragCase { "middle", wxMOUSE_BTN_MIDDLE, false, 0.75 },
        DragCase { "right", wxMOUSE_BTN_RIGHT, false, 0.25 }),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(Knob, DragStopsAtTheEnds)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    knob->SetMinSize(wxSize(40, 40));
    win.show("knob_drag_end");
    knob->setPosition(0.9);
    // 64 pixels would add 0.25 and give 1.15, which is clamped to 1.0.
    drag(knob, wxMOUSE_BTN_LEFT, 1, 64);
    EXPECT_EQ(knob->position(), 1.0);
}

TEST(Knob, LosingTheCaptureEndsTheDrag)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    Log log;
    log.attach(knob);
    win.show("knob_capture");
    // The event goes straight to the handler, so no real button is down and the position within
    // the knob doesn't depend on the pointer.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(5, 5));
    knob->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(knob->dragging());
    EXPECT_EQ(log.started, 1);
    // The press made the knob capture the mouse, which ReleaseMouse requires. Dropping it first
    // copies the real situation, where the capture is already gone when the lost event arrives.
    knob->ReleaseMouse();
    wxMouseCaptureLostEvent lost(knob->GetId());
    knob->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(knob->dragging());
    EXPECT_EQ(log.ended, 1);
    // Ending a drag that has already ended must emit nothing, since several events can lead to the
    // end of the same drag.
    knob->endDrag(); // once only
    EXPECT_EQ(log.ended, 1);
}

TEST(Knob, DoubleClickReportsItsButton)
{
    Window win;
    auto* knob = win.add(new Knob(win.frame));
    Log log;
    log.attach(knob);
    for (wxEventType type : { wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK }) {
        wxMouseEvent click(type);
        knob->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(log.doubleClicks, (std::vector<int> { wxMOUSE_BTN_LEFT, wxMOUSE_BTN_MIDDLE }));
    EXPECT_FALSE(knob->dragging());
    // No enter event was sent, so the double clicks alone mark the knob as hovered, until the
    // leave event clears it.
    EXPECT_TRUE(knob->hovering());
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    knob->GetEventHandler()->ProcessEvent(leave);
    EXPECT_FALSE(knob->hovering());
}

/// A linear mapping of 0..100 shown with one decimal and stepped by 5.
class PercentValue : public EditValue
{
public:
    // Text that is not a number is ignored and the old value stays. A number goes through setValue
    // and its clamp, so "150" becomes 100.
    void setText(const String& text) override
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            setValue(v);
    }
    // Stores the position without a clamp of its own, relying on the 0..1 that the knob keeps.
    void setPosition(double position) override { value_ = position * 100; }
    void setValue(double value) override { value_ = std::clamp(value, 0.0, 100.0); }
    String text() override { return String::number(value_, 'f', 1); }
    double position() override { return value_ / 100; }
    double value() override { return value_; }
    // Steps are in percent, not in 1/256 of a turn, and stop at 0 and 100 through setValue.
    void step(int step) override { setValue(value_ + 5 * step); }

private:
    double value_ = 0;
};

struct EditLog : vork::GuardedObject
{
    std::vector<double> values;
    void attach(AbstractKnobEdit* e)
    {
        e->valueChanged.connect(this, [this](double v) { values.push_back(v); });
    }
};

// Selecting everything first makes the typed text replace the old content. Return is sent only
// once the field shows the whole text, so no half-typed value is committed; the commit itself is
// still pending when this returns, and the caller has to wait for it.
void typeAndEnter(TextEdit* edit, const char* text)
{
    ASSERT_TRUE(gt::focusForTyping(edit));
    edit->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text);
    ASSERT_TRUE(pumpUntil([&] { return edit->GetValue() == text; }));
    sim.Char(WXK_RETURN);
}

TEST(KnobEdit, CommittedTextTurnsTheKnob)
{
    Window win;
    auto* edit = win.add(new KnobEdit(win.frame), wxEXPAND);
    win.show("knob_edit");
    EditLog log;
    log.attach(edit);
    typeAndEnter(edit->edit(), "0.5");
    ASSERT_TRUE(pumpUntil([&] { return log.values.size() >= 2; }));
    // Gives a possible third signal time to arrive before the exact list is compared.
    pumpFor(30);
    EXPECT_EQ(edit->knob()->position(), 0.5);
    EXPECT_EQ(log.values, (std::vector<double> { 0.5, 0.5 })); // from the knob, then from the commit
    log.values.clear();
    typeAndEnter(edit->edit(), "abc");
    // Nothing should happen here, so there is no condition to wait for, only time for a wrong
    // signal to show up.
    pumpFor(100);
    EXPECT_EQ(edit->knob()->position(), 0.5);
    EXPECT_TRUE(log.values.empty());
}

TEST(KnobEdit, PlainMappingShowsTheKnobValue)
{
    Window win;
    auto* edit = win.add(new KnobEdit(win.frame), wxEXPAND);
    edit->setMinimum(-10);
    edit->setRange(20);
    EditLog log;
    log.attach(edit);
    edit->setValue(5);
    // (5 + 10) / 20 = 0.75. Setting the value in code emits once here, without a converter.
    EXPECT_EQ(edit->knob()->position(), 0.75);
    EXPECT_EQ(edit->edit()->GetValue(), "5");
    EXPECT_EQ(log.values, (std::vector<double> { 5.0 }));
    edit->setValue(40); // the knob stops at its end; the field shows what was asked
    EXPECT_EQ(edit->knob()->position(), 1.0);
    EXPECT_EQ(edit->edit()->GetValue(), "40");
    edit->knob()->setPosition(0.5);
    EXPECT_EQ(edit->edit()->GetValue(), "0");
    EXPECT_EQ(edit->value(), 0.0);
    edit->setText("-10");
    EXPECT_EQ(edit->knob()->position(), 0.0);
    // as a text entry it is its field
    wxTextEntry* entry = edit;
    // KnobEdit can be used as a wxTextEntry, and calls through that base must reach the inner
    // field for both writing and reading.
    entry->ChangeValue("7");
    EXPECT_EQ(edit->edit()->GetValue(), "7");
    EXPECT_EQ(entry->GetValue(), "7");
}

TEST(KnobEdit, EditValueConverts)
{
    Window win;
    auto* edit = win.add(new KnobEdit(win.frame), wxEXPAND);
    EditLog log;
    log.attach(edit);
    RCPtr<EditValue> percent(new PercentValue);
    edit->setEditValue(percent);
    // Installing the converter rewrites the field at once with the converter's own text, here with
    // one decimal.
    EXPECT_EQ(edit->edit()->GetValue(), "0.0");
    edit->setValue(25);
    EXPECT_EQ(edit->edit()->GetValue(), "25.0");
    EXPECT_EQ(edit->knob()->position(), 0.25);
    EXPECT_TRUE(log.values.empty()); // a programmatic set through the converter is silent
    edit->setText("150");
    // The field shows the converter's text after clamping, not what was passed in, unlike the
    // plain mapping, which keeps "40" beyond its end.
    EXPECT_EQ(edit->edit()->GetValue(), "100.0");
    EXPECT_EQ(edit->knob()->position(), 1.0);
    EXPECT_TRUE(log.values.empty());
    edit->knob()->setPosition(0.5); // turning the knob goes through the converter
    EXPECT_EQ(edit->edit()->GetValue(), "50.0");
    EXPECT_EQ(log.values, (std::vector<double> { 50.0 }));
    win.show("knob_edit_converter");
    log.values.clear();
    typeAndEnter(edit->edit(), "12.5");
    ASSERT_TRUE(pumpUntil([&] { return !log.values.empty(); }));
    EXPECT_EQ(edit->edit()->GetValue(), "12.5");
    // With a converter a commit emits once, not twice as in the plain mapping.
    EXPECT_EQ(log.values, (std::vector<double> { 12.5 }));
    EXPECT_EQ(edit->knob()->position(), 0.125);
}

TEST(SpinKnobEdit, OneUpStepFromZero)
{
    Window win;
    auto* edit = win.add(new SpinKnobEdit(win.frame), wxEXPAND);
    win.show("spin_knob_edit");
    EditLog log;
    log.attach(edit);
    const wxRect up = edit->spinButton()->upButton()->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(up.x + up.width / 2, up.y + up.height / 2);
    pumpFor(30);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return edit->knob()->position() > 0; }));
    // One click is one step of 1/256. That fraction is exact in binary and in eight decimals, so
    // both the position and the text can be compared for equality.
    EXPECT_EQ(edit->knob()->position(), 1.0 / 256);
    EXPECT_EQ(edit->edit()->GetValue(), "0.00390625");
    EXPECT_EQ(log.values, (std::vector<double> { 1.0 / 256 }));
    edit->onStep(-1);
    EXPECT_EQ(edit->knob()->position(), 0.0);
}

TEST(SpinKnobEdit, StepsThroughTheConverter)
{
    Window win;
    auto* edit = win.add(new SpinKnobEdit(win.frame), wxEXPAND);
    edit->setEditValue(RCPtr<EditValue>(new PercentValue));
    // The converter decides the step size: 0 + 5 = 5 percent, which puts the knob at 5 / 100 =
    // 0.05.
    edit->onStep(1);
    EXPECT_EQ(edit->edit()->GetValue(), "5.0");
    EXPECT_EQ(edit->knob()->position(), 0.05);
}

TEST(KnobEdit, TabLeavesTheWholeEdit)
{
    Window win;
    auto* edit = win.add(new KnobEdit(win.frame), wxEXPAND);
    auto* next = win.add(new TextEdit(win.frame, "next"), wxEXPAND);
    win.show("knob_edit_tab");
    ASSERT_TRUE(gt::focusForTyping(edit->edit()));
    wxUIActionSimulator sim;
    // Focus starts in the inner field, and the next control was created after the edit, so one Tab
    // must leave the edit without stopping at its knob.
    sim.Char(WXK_TAB);
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == next; }, 2000)); // not the knob
}

TEST(KnobEdit, KnobStaysSquare)
{
    Window win;
    auto* edit = win.add(new KnobEdit(win.frame), wxEXPAND);
    win.show("knob_edit_square");
    // The sizer stretches the edit across the frame, so the knob has to take its width from the
    // height of the edit and leave the rest to the field.
    const wxSize knob = edit->knob()->GetSize();
    EXPECT_EQ(knob.x, knob.y);
    EXPECT_EQ(knob.y, edit->GetClientSize().y);
    EXPECT_TRUE(edit->AcceptsFocusFromKeyboard());
    // Focus given to the edit as a whole is passed on to its text field, possibly a little later,
    // hence the wait.
    edit->SetFocus();
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == edit->edit(); }));
}

} // namespace
