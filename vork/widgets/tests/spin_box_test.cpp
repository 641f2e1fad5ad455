// Spin boxes in real windows: steps by key and by arrow click, clamping, typed values with Enter,
// the buddy interface, the generic box's delegate, and a receiver that destroys the box.
#include "vork/widgets/spin_box.h"

#include "testing/testsupport.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::String;
using vork::Variant;
namespace gt = vork::gui::wx::testing;

// Gives each test its own frame, which owns the sizer and the boxes put into it. Tests that call
// the box directly leave it hidden; those that use keys or clicks must call show first.
struct Window
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "spin", wxPoint(60, 60), wxSize(300, 200));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    Window() { frame->SetSizer(sizer); }
    // Returns the control with its own type, so a box can be created, placed and kept in one
    // expression. The frame must already be its parent.
    template <class W> W* add(W* w)
    {
        sizer->Add(w, 0, wxALL, 6);
        frame->Layout();
        return w;
    }
    void show(const std::string& screenshot)
    {
        frame->Show();
        frame->Layout();
        // Gives the window time to appear and paint before the picture is taken and before any
        // simulated input arrives.
        pumpFor(50);
        gt::saveScreenshot(frame, screenshot);
    }
    ~Window()
    {
        // Destroy only schedules the deletion. Handling events for a moment afterwards lets it
        // take place before the next test opens a window.
        frame->Destroy();
        pumpFor(10);
    }
};

/// Records emissions as "name:value" in order.
struct Log : vork::GuardedObject
{
    std::vector<std::string> events;
    // Connects after the box was built, so the start value is not in the record. The step signal
    // is connected only where the box type has one; the generic box has none, and the check at
    // compile time lets one function serve them all.
    template <class Box> void attach(Box* box)
    {
        box->valueChanged.connect(this, [this](auto v) { add("valueChanged", v); });
        box->valueEntered.connect(this, [this](auto v) { add("valueEntered", v); });
        if constexpr (requires { box->stepped; })
            box->stepped.connect(this, [this](int s) { add("stepped", s); });
    }
    void add(const char* name, int v) { events.push_back(std::string(name) + ":" + std::to_string(v)); }
    // Uses streamText because std::to_string always writes six decimals and would turn 1.1 into
    // "1.100000".
    void add(const char* name, double v)
    {
        events.push_back(std::string(name) + ":" + streamText(v).ToStdString());
    }
    void add(const char* name, const Variant& v)
    {
        events.push_back(std::string(name) + ":" + v.toString().ToStdString());
    }
};

// The key goes to whichever window has the focus, so the caller must have focused the edit before.
void press(int key)
{
    wxUIActionSimulator sim;
    sim.Char(key);
}

void typeAndEnter(TextEdit* edit, const char* text)
{
    // With everything selected, the typed text replaces the old value instead of being added to
    // it.
    edit->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text);
    // Simulated keys arrive through the event loop, so Enter is held back until the whole text is
    // there. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(pumpUntil([&] { return edit->GetValue() == text; }));
    sim.Char(WXK_RETURN);
}

// The arrows take the focus with policy 0 and with -1, which counts as 0; other policies refuse it.
TEST(SpinButton, FocusPolicyOfTheArrows)
{
    struct Case
    {
        int policy;
        bool accepts;
    };
    // The -2 shows that not every negative policy is treated like -1.
    const Case cases[] = { { -1, true }, { 0, true }, { 1, false }, { -2, false }, { 2, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        Window w;
        auto* spin = w.add(new SpinButton(w.frame, 0));
        spin->setFocusPolicy(c.policy);
        // The box and both of its arrows must agree, since a key press or a click can reach any of
        // the three.
        EXPECT_EQ(spin->upButton()->AcceptsFocus(), c.accepts);
        EXPECT_EQ(spin->downButton()->AcceptsFocus(), c.accepts);
        EXPECT_EQ(spin->AcceptsFocus(), c.accepts);
    }
}

TEST(SpinBox, UpStepsAndEmitsValueThenStep)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    w.show("spin_box");
    EXPECT_EQ(box->edit()->GetValue(), "14");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    press(WXK_UP);
    ASSERT_TRUE(pumpUntil([&] { return box->value() == 15; }));
    // The value is set before the signals have all gone out, so waiting for it alone could read
    // the record too early. The extra time also lets an unwanted second step show up.
    pumpFor(30);
    EXPECT_EQ(box->edit()->GetValue(), "15");
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:15", "stepped:1" }));
    log.events.clear();
    press(WXK_DOWN);
    ASSERT_TRUE(pumpUntil([&] { return box->value() == 14; }));
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:14", "stepped:-1" }));
}

TEST(SpinBox, ArrowClicksStepOnceEach)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    w.show("spin_box_click");
    Log log;
    log.attach(box);
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates, so the centre is taken from the screen rectangle.
    // The pause lets the arrow notice the pointer before the button goes down.
    auto clickCentre = [&](wxWindow* target) {
        const wxRect r = target->GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        pumpFor(30);
        sim.MouseClick();
    };
    clickCentre(box->spinButton()->upButton());
    // Each click is waited for before the next, so the order in the record is certain.
    ASSERT_TRUE(pumpUntil([&] { return box->value() == 15; }));
    clickCentre(box->spinButton()->downButton());
    ASSERT_TRUE(pumpUntil([&] { return box->value() == 14; }));
    pumpFor(30);
    // The whole list is compared, so an arrow that repeated while held, or stepped on both press
    // and release, would add entries and fail.
    EXPECT_EQ(log.events,
        (std::vector<std::string> { "valueChanged:15", "stepped:1", "valueChanged:14", "stepped:-1" }));
    // the arrows never take the focus from the edit
    EXPECT_FALSE(box->spinButton()->upButton()->AcceptsFocus());
    EXPECT_FALSE(box->spinButton()->downButton()->AcceptsFocus());
}

TEST(SpinBox, AtTheMaximumUpStepsWithoutAChange)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 999));
    Log log;
    log.attach(box);
    box->stepBy(1);
    EXPECT_EQ(box->value(), 999);
    // The step is reported although the value is still 999: stepped tells of the request,
    // valueChanged only of a real change.
    EXPECT_EQ(log.events, (std::vector<std::string> { "stepped:1" }));
}

TEST(SpinBox, ClampsAndKeepsAnUnclampedStartValue)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 1, 10000, 0));
    EXPECT_EQ(box->value(), 0); // shown as given until the first change
    EXPECT_EQ(box->edit()->GetValue(), "0");
    struct Case
    {
        const char* name;
        int set;
        int expected;
    };
    // The cases run one after another on the same box, from 0 to 10000, to 1 and to 77, so each
    // really changes the value and the text.
    const Case cases[] = { { "above", 20000, 10000 }, { "below", -5, 1 }, { "inside", 77, 77 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setValue(c.set);
        EXPECT_EQ(box->value(), c.expected);
        EXPECT_EQ(box->edit()->GetValue(), std::to_string(c.expected));
    }
    // Here the minimum is 50 and the maximum 10. Setting 40 is above 10 and gives 10; setting 5 is
    // not above 10 but below 50 and gives 50.
    auto* inverted = w.add(new SpinBox(w.frame, 50, 10, 30));
    inverted->setValue(40);
    EXPECT_EQ(inverted->value(), 10); // minimum above maximum: the maximum is tested first
    inverted->setValue(5);
    EXPECT_EQ(inverted->value(), 50);
}

TEST(SpinBox, TypedValueIsClampedThenEntered)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    w.show("spin_box_typed");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    typeAndEnter(box->edit(), "5000");
    // Enter produces two signals, and the wait is for the second, so the record is complete when
    // it is compared. The rfind from position 0 tests whether the entry starts with the name.
    ASSERT_TRUE(
        pumpUntil([&] { return !log.events.empty() && log.events.back().rfind("valueEntered", 0) == 0; }));
    pumpFor(30);
    EXPECT_EQ(box->edit()->GetValue(), "999");
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:999", "valueEntered:999" }));
}

TEST(SpinBox, UnreadableTextShowsTheValueAgainAndStillEnters)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    w.show("spin_box_cleared");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    box->edit()->SelectAll();
    press(WXK_DELETE);
    // Enter must not be sent before the deletion took effect, or the box would read the old text,
    // which is valid.
    ASSERT_TRUE(pumpUntil([&] { return box->edit()->GetValue().empty(); }));
    press(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
    pumpFor(30);
    EXPECT_EQ(box->edit()->GetValue(), "14");
    EXPECT_EQ(box->value(), 14);
    // Enter is reported even though nothing could be read, with the value that stayed. There is no
    // valueChanged, because 14 never changed.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueEntered:14" }));
}

TEST(SpinBox, BuddyValueTruncatesAndAlwaysReports)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    Log log;
    log.attach(box);
    box->setBuddyValue(7.9);
    EXPECT_EQ(box->value(), 7);
    // 7.9 is cut to 7, not rounded to 8. Going from 14 to 7 reports the change once, and the buddy
    // call then reports again on its own account.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:7", "valueChanged:7" }));
    log.events.clear();
    box->setBuddyValue(7.2);
    // 7.2 also becomes 7, which is no change, so only the report that the buddy call always makes
    // is left.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:7" }));
    EXPECT_DOUBLE_EQ(box->buddyValue(), 7.0);
    const BuddyRange range = box->buddyRange();
    EXPECT_EQ(range.minimum, 2.0);
    EXPECT_EQ(range.maximum, 999.0);
    EXPECT_EQ(range.step, 1.0);
}

TEST(SpinBox, ToolTipReachesTheEdit)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    box->SetToolTip("Font size");
    ASSERT_NE(box->edit()->GetToolTip(), nullptr);
    EXPECT_EQ(box->edit()->GetToolTip()->GetTip(), "Font size");
    box->UnsetToolTip();
    EXPECT_TRUE(box->edit()->GetToolTipText().empty());
}

TEST(SpinBox, ReceiverThatDestroysTheBoxEndsTheStep)
{
    Window w;
    auto* box = w.add(new SpinBox(w.frame, 2, 999, 14));
    Log log;
    log.attach(box);
    // A receiver separate from the log. It is connected after it, and the log has already noted
    // the change when the box is deleted.
    struct Receiver : vork::GuardedObject
    {
    } receiver;
    box->valueChanged.connect(&receiver, [box] { delete box; });
    // Turns false once the box is deleted, so the test can ask about the box without touching the
    // pointer itself.
    vork::GuardedPtr<SpinBox> alive(box);
    // The box disappears in the middle of this call, while it is still sending valueChanged. The
    // step has to notice that and return without using any member or sending stepped.
    box->stepBy(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:15" })); // no stepped after death
}

TEST(SpinBoxDouble, StepsBySizeAndTakesBuddyValues)
{
    Window w;
    // The range is 0 to 10000, the start value 1 and the step 0.1, so one press of Up gives 1.1.
    auto* box = w.add(new SpinBoxDouble(w.frame, 0, 10000, 1.0, 0.1));
    w.show("spin_box_double");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    press(WXK_UP);
    ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
    pumpFor(30);
    // Compared with a small tolerance, because 0.1 has no exact binary form and the sum may be off
    // in the last digit.
    EXPECT_DOUBLE_EQ(box->value(), 1.1);
    EXPECT_EQ(box->edit()->GetValue(), "1.1");
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:1.1", "stepped:1" }));
    log.events.clear();
    box->setBuddyValue(2.25);
    EXPECT_DOUBLE_EQ(box->value(), 2.25);
    EXPECT_EQ(box->edit()->GetValue(), "2.25");
    // As in the whole-number box, a buddy value that changes something is reported twice; here the
    // fraction is kept.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:2.25", "valueChanged:2.25" }));
    EXPECT_EQ(box->buddyRange().step, 0.1);
    box->setValue(-4);
    EXPECT_EQ(box->value(), 0.0);
}

TEST(SpinBoxDouble, TypedValueEntersAndBadTextIsRestored)
{
    Window w;
    // The range reaches below zero, so the typed -2.5 is taken as it is and not clamped.
    auto* box = w.add(new SpinBoxDouble(w.frame, -10000, 10000, 1.0, 1));
    w.show("spin_box_double_typed");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    typeAndEnter(box->edit(), "-2.5");
    ASSERT_TRUE(pumpUntil([&] { return log.events.size() >= 2; }));
    pumpFor(30);
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:-2.5", "valueEntered:-2.5" }));
    EXPECT_EQ(box->value(), -2.5);
}

/// Levels 0..3 named by text; "Off" is level 0.
class LevelDelegate : public SpinBoxDelegate
{
public:
    // The level is stored as given, without clamping, so callers have to pass 0 to 3.
    explicit LevelDelegate(int level)
        : level_(level)
    {
    }
    String text() override { return level_ == 0 ? String("Off") : String::number(level_); }
    // Returns whether the level changed. Text that cannot be read and text naming the present
    // level therefore both give false, and the box writes text() back in the first case.
    bool setText(const String& text) override
    {
        int v = 0;
        if (text == "Off") {
            v = 0;
        } else {
            bool ok = false;
            v = text.toInt(&ok);
            if (!ok || text.empty())
                return false;
        }
        return setLevel(v);
    }
    // At level 0 a step of -1 is clamped back to 0 and gives false, which the box takes as nothing
    // to report.
    bool step(int step) override { return setLevel(level_ + step); }
    Variant value() override { return Variant(std::int32_t(level_)); }
    bool setValue(const Variant& value) override { return setLevel(value.toInt()); }

private:
    // All three ways of changing the level end here, so the limits and the meaning of the result
    // are the same for each. At level 2, a 9 becomes 3 and returns true; a second 9 returns false.
    bool setLevel(int v)
    {
        v = std::clamp(v, 0, 3);
        if (v == level_)
            return false;
        level_ = v;
        return true;
    }
    int level_;
};

TEST(SpinBoxGeneric, DownAtTheLowestChangesNothing)
{
    Window w;
    // Held in a variable because the box takes the pointer by reference and empties it. The box
    // owns the delegate from then on.
    std::unique_ptr<SpinBoxDelegate> delegate = std::make_unique<LevelDelegate>(0);
    auto* box = w.add(new SpinBoxGeneric(w.frame, delegate));
    EXPECT_EQ(delegate, nullptr); // taken over
    w.show("spin_box_generic");
    EXPECT_EQ(box->edit()->GetValue(), "Off");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    press(WXK_DOWN);
    // Nothing is expected to happen, so there is no condition to wait for and a fixed time has to
    // do.
    pumpFor(100);
    EXPECT_EQ(box->edit()->GetValue(), "Off");
    EXPECT_EQ(box->value().toInt(), 0);
    EXPECT_TRUE(log.events.empty());
    press(WXK_UP);
    ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
    EXPECT_EQ(box->edit()->GetValue(), "1");
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:1" })); // no step signal
}

TEST(SpinBoxGeneric, TextGoesThroughTheDelegate)
{
    Window w;
    std::unique_ptr<SpinBoxDelegate> delegate = std::make_unique<LevelDelegate>(2);
    auto* box = w.add(new SpinBoxGeneric(w.frame, delegate));
    w.show("spin_box_generic_text");
    Log log;
    log.attach(box);
    ASSERT_TRUE(gt::focusForTyping(box->edit()));
    typeAndEnter(box->edit(), "Off");
    ASSERT_TRUE(pumpUntil([&] { return log.events.size() >= 2; }));
    // "Off" takes the level from 2 to 0, so Enter reports the change first and then the entry.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:0", "valueEntered:0" }));
    log.events.clear();
    // The delegate refuses this text, so the level stays 0 and only the entry is reported.
    typeAndEnter(box->edit(), "zz");
    ASSERT_TRUE(pumpUntil([&] { return !log.events.empty(); }));
    pumpFor(30);
    EXPECT_EQ(box->edit()->GetValue(), "Off"); // the delegate's text again
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueEntered:0" }));
    log.events.clear();
    box->setValue(Variant(std::int32_t(9)));
    EXPECT_EQ(box->edit()->GetValue(), "3");
    // Setting 9 in code is clamped to 3 and reported as a change, but not as entered, since no one
    // pressed Enter.
    EXPECT_EQ(log.events, (std::vector<std::string> { "valueChanged:3" }));
}

// A spin box not stretched by its sizer is 80 pixels wide, however short its numbers; a wider box
// from the sizer keeps its width.
TEST(SpinBox, UnstretchedBoxesAreEightyPixelsWide)
{
    const struct
    {
        int minimum;
        int maximum;
        int value;
    } cases[] = { { 0, 9, 1 }, { 2, 999, 14 }, { -50, 50, -5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        Window w;
        auto* box = w.add(new SpinBox(w.frame, c.minimum, c.maximum, c.value));
        w.frame->Show();
        w.frame->Layout();
        pumpFor(20);
        EXPECT_EQ(box->GetSize().x, 80);
        EXPECT_EQ(box->GetMinSize().x, 80);
    }
    Window w;
    auto* wide = new SpinBox(w.frame, 0, 9, 1);
    // Added to the sizer directly, because the helper's add does not stretch its controls.
    w.sizer->Add(wide, 0, wxEXPAND | wxALL, 6);
    w.frame->Show();
    w.frame->Layout();
    pumpFor(20);
    // The border of 6 pixels lies on both sides, so a client area 284 wide leaves the box 272.
    EXPECT_EQ(wide->GetSize().x, w.frame->GetClientSize().x - 12);
}

} // namespace
