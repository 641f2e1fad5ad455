// Controls in real windows: text edits, check box, buttons, CAN identifier edit, panel, label,
// slider and deferred destruction.
#include "vork/thread/app.h"
#include "vork/widgets/can_id.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/toolkit_theme.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using vork::String;

/// A frame with a vertical sizer; closed at the end of the test.
struct Window
{
    // Members are initialised in the order of their declaration, so the frame and the sizer both
    // exist when the constructor body joins them. The frame owns the sizer from then on.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(50, 50), wxSize(400, 300));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    Window() { frame->SetSizer(sizer); }
    // The control must already have been made as a child of the frame, since the sizer places
    // windows but does not adopt them. The pointer comes back with its own type, so that a test
    // can create, add and keep a control in one line.
    template <class W> W* add(W* w)
    {
        sizer->Add(w, 0, wxEXPAND | wxALL, 4);
        frame->Layout();
        return w;
    }
    // Tests that type or click call this first, because simulated input goes to what is on the
    // screen. The short run of the event loop lets the window appear before the picture is taken.
    void show(const std::string& screenshot)
    {
        frame->Show();
        frame->Raise();
        frame->Layout();
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, screenshot);
    }
    // Destroying a top-level frame merely schedules its deletion; running the event loop
    // afterwards lets it happen before the next test opens a window. Locals declared after the
    // Window are already gone by now, so handlers that can still run during closing must not use
    // them.
    ~Window()
    {
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
};

/// Records signal emissions in order.
struct Log : vork::GuardedObject
{
    std::vector<std::string> events;
    // Text signals are recorded as name, colon and text, so a test can check what was sent as well
    // as how often. The Return entry leaves its text out.
    void attach(TextEdit* e)
    {
        e->editingFinished.connect(
            this, [this](const String& t) { events.push_back("editingFinished:" + t.ToStdString()); });
        e->textCommitted.connect(
            this, [this](const String& t) { events.push_back("textCommitted:" + t.ToStdString()); });
        e->focusLost.connect(this, [this] { events.push_back("focusLost"); });
        e->escapePressed.connect(this, [this] { events.push_back("escapePressed"); });
        e->enterPressed.connect(this, [this](const String&) { events.push_back("enterPressed"); });
    }
    // Counts the entries that begin with the prefix: "textCommitted" counts commits of whatever
    // text, "textCommitted:07" those whose text begins with 07.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (auto& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST(TextEdit, TypingThenLeavingCommitsOnce)
{
    Window w;
    auto* edit = w.add(new TextEdit(w.frame, "abc"));
    // A second field gives the focus somewhere to go, which is what ends the edit in the first.
    auto* other = w.add(new TextEdit(w.frame, "other"));
    w.show("text_edit_typing");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    Log log; // from here: what focusing did before is no part of the edit
    log.attach(edit);
    // Puts the caret behind "abc", so that the typed letters are appended whatever caret or
    // selection the focusing left.
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text("de");
    // Simulated keys arrive through the event loop. Moving the focus before they are in would end
    // the edit with part of the text.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->GetValue() == "abcde"; }));
    other->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return log.count("focusLost") == 1; }));
    // Focus loss is the last of the three expected signals. Running on for a while gives a surplus
    // commit the time to turn up and spoil the exact comparison.
    qor::testing::pumpFor(50);
    std::vector<std::string> expected { "editingFinished:abcde", "textCommitted:abcde", "focusLost" };
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(edit->committedText(), "abcde");
}

// Return commits a changed text once; a second Return over the same text finishes the edit again
// without committing it again.
TEST(TextEdit, ReturnCommitsOnlyAChangedText)
{
    Window w;
    auto* edit = w.add(new TextEdit(w.frame, "abc"));
    w.add(new TextEdit(w.frame, "other"));
    w.show("text_edit_return");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    Log log;
    log.attach(edit);
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text("de");
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->GetValue() == "abcde"; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return log.count("enterPressed") == 1; }));
    qor::testing::pumpFor(50);
    EXPECT_EQ(log.count("editingFinished:abcde"), 1);
    EXPECT_EQ(log.count("textCommitted"), 1);
    EXPECT_EQ(log.count("textCommitted:abcde"), 1);
    EXPECT_EQ(edit->committedText(), "abcde");

    // The focus is requested anew, so the second Return reaches this field whatever the first one
    // did to the focus.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return log.count("enterPressed") == 2; }));
    qor::testing::pumpFor(50);
    EXPECT_EQ(log.count("editingFinished:abcde"), 2);
    EXPECT_EQ(log.count("textCommitted"), 1) << "nothing changed since the last commit";
    EXPECT_EQ(edit->GetValue(), "abcde");
}

TEST(TextEdit, EscapeRestoresTheCommittedText)
{
    Window w;
    auto* edit = w.add(new TextEdit(w.frame, "keep"));
    w.add(new TextEdit(w.frame, "other"));
    // Attached before the field is focused, so the zero counts at the end also cover what focusing
    // does.
    Log log;
    log.attach(edit);
    w.show("text_edit_escape");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text("xy");
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->GetValue() == "keepxy"; }));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return log.count("escapePressed") == 1; }));
    qor::testing::pumpFor(50);
    EXPECT_EQ(edit->GetValue(), "keep");
    EXPECT_EQ(log.count("editingFinished"), 0);
    EXPECT_EQ(log.count("textCommitted"), 0);
}

TEST(TextEdit, ProgrammaticSetIsNoUserEdit)
{
    Window w;
    auto* edit = w.add(new TextEdit(w.frame, "a"));
    int changed = 0, edited = 0, finished = 0;
    Log log;
    edit->textChanged.connect(&log, [&](const String&) { ++changed; });
    edit->textEdited.connect(&log, [&](const String&) { ++edited; });
    edit->editingFinished.connect(&log, [&](const String&) { ++finished; });
    // The text is already "a", so not even textChanged is sent. With "b" it is sent once, and the
    // two signals for edits by the user stay silent.
    edit->setValue("a");
    EXPECT_EQ(changed, 0);
    edit->setValue("b");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(finished, 0);
    // The text set by the program already counts as committed, so there is no open edit for this
    // to finish.
    edit->commit();
    EXPECT_EQ(finished, 0);
}

// A typed text that the field's validator completes as the edit ends (a hexadecimal byte padded to
// two digits), or that it puts back to its last good form while typing (a key it refuses), is
// committed, however the edit ends: what the validator wrote is no commit of the text before.
TEST(TextEdit, ATypedTextTheFieldCompletesIsCommittedHoweverTheEditEnds)
{
    // A way to end an edit, given both fields so that one signature serves the three ways. The
    // Return ending names no field: its key goes to the window with the focus, so the edited field
    // must still have it.
    struct Ending
    {
        const char* name;
        std::function<void(TextEdit& edit, TextEdit& other)> end;
    };
    const Ending endings[] = {
        { "the focus leaving", [](TextEdit&, TextEdit& other) { other.SetFocus(); } },
        { "the value taken from the window", [](TextEdit& edit, TextEdit&) { edit.TransferDataFromWindow(); } },
        { "Return", [](TextEdit&, TextEdit&) { wxUIActionSimulator().Char(WXK_RETURN); } },
    };
    // "7" stays as typed until the edit ends and is then completed to "07". In "07Z" the Z is
    // refused while typing, which leaves "07" before the edit ends. Both must finish as one commit
    // of 07.
    const struct
    {
        const char* typed;
        const char* shown;
    } texts[] = { { "7", "7" }, { "07Z", "07" } };
    for (const auto& t : texts)
        for (const Ending& c : endings) {
            SCOPED_TRACE(std::string(t.typed) + " ended by " + c.name);
            Window w;
            // A byte from 0 to 0xFF, shown in base 16 with two digits and starting at 0, hence the
            // "00" checked before typing.
            auto* edit = w.add(new UIntEdit(w.frame, 0, 0xFF, 2, 16, 0));
            auto* other = w.add(new TextEdit(w.frame, "other"));
            w.show("uint_edit_completed");
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
            ASSERT_EQ(edit->GetValue(), "00");
            Log log;
            log.attach(edit);
            std::vector<unsigned long long> values;
            edit->valueChanged.connect(&log, [&](unsigned long long v) { values.push_back(v); });
            // Selects the "00", so the typed text replaces it. Appended to it, the digits would
            // make a different number.
            edit->SelectAll();
            wxUIActionSimulator().Text(t.typed);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->GetValue() == t.shown; })) << edit->GetValue();
            qor::testing::pumpFor(20);
            c.end(*edit, *other);
            // Waits for a commit without stopping the test, so that a dropped one is reported
            // together with the text the field then shows.
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return log.count("textCommitted") > 0; }))
                << "the typed byte was dropped: " << edit->GetValue();
            qor::testing::pumpFor(20);
            EXPECT_EQ(edit->GetValue(), "07");
            // Exactly one finish and one commit, even where completing the text and losing the
            // focus both happen in one ending.
            EXPECT_EQ(log.count("editingFinished:07"), 1);
            EXPECT_EQ(log.count("textCommitted:07"), 1);
            EXPECT_EQ(values, std::vector<unsigned long long> { 7 });
            EXPECT_EQ(edit->committedText(), "07");
        }
}

/// A text edit whose selection check a test calls.
struct SelectionProbe : TextEdit
{
    using TextEdit::TextEdit;
    using TextEdit::checkSelection;
};

// The selection is reported changed when either of its ends moves, and once; an empty selection
// anywhere is no selection.
TEST(TextEdit, ASelectionChangeIsReportedWhenEitherEndMoves)
{
    Window w;
    auto* edit = w.add(new SelectionProbe(w.frame, "abcdef"));
    int changes = 0;
    Log log;
    edit->selectionChanged.connect(&log, [&] { ++changes; });
    // The counts run on from step to step, each starting from the selection the step before left.
    // Going from 2..5 to the empty 4..4 counts, as a selection is lost; going on to 1..1 leaves
    // the count at 4, as there was none before either.
    const struct
    {
        const char* name;
        long from;
        long to;
        int changes;
    } steps[] = {
        { "a first selection", 0, 3, 1 },
        { "its end moved", 0, 5, 2 },
        { "its start moved", 2, 5, 3 },
        { "the same again", 2, 5, 3 },
        { "none", 4, 4, 4 },
        { "none elsewhere", 1, 1, 4 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        edit->SetSelection(s.from, s.to);
        // Called directly, so the check does not depend on a mouse or key event to set it off.
        edit->checkSelection();
        EXPECT_EQ(changes, s.changes);
    }
}

TEST(TextEdit, InvalidTypingIsRefusedInNumberFields)
{
    Window w;
    auto* edit = w.add(new IntEdit(w.frame, 12));
    w.show("int_edit");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(edit));
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    // The letter and the underscore are refused and the 3 is taken, so 12 becomes 123. Waiting for
    // the exact text also shows that the refused keys did not stop the one after them.
    sim.Text("a_3");
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->GetValue() == "123"; }));
    EXPECT_EQ(edit->value(), 123);
}

// Ctrl+Backspace removes the word before the caret with the blanks between it and the caret; other
// modifiers leave the text alone.
TEST(TextEdit, CtrlBackspaceRemovesTheWordBeforeTheCaret)
{
    struct Case
    {
        const char* text;
        long caret;
        int modifiers;
        const char* result;
    };
    // Carets count characters from 0. At 9 in "one two  " the two blanks and "two" go. At 5 just
    // the "t" before the caret goes, leaving "one wo". At 4 the blank and "one" go, so "two"
    // remains.
    const Case cases[] = {
        { "one two", 7, wxMOD_CONTROL, "one " },
        { "one two  ", 9, wxMOD_CONTROL, "one " },
        { "one two", 5, wxMOD_CONTROL, "one wo" },
        { "one two", 4, wxMOD_CONTROL, "two" },
        { "one two", 1, wxMOD_CONTROL, "ne two" },
        { "one", 0, wxMOD_CONTROL, "one" },
        { "   ", 3, wxMOD_CONTROL, "" },
        { "one two", 7, wxMOD_CONTROL | wxMOD_SHIFT, "one two" },
    };
    Window w;
    auto* edit = w.add(new TextEdit(w.frame, String()));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.caret);
        // The qualified call goes straight to the toolkit's method, which replaces the text
        // without sending a text event.
        edit->wxTextCtrl::ChangeValue(c.text);
        edit->SetInsertionPoint(c.caret);
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = WXK_BACK;
        event.SetControlDown(c.modifiers & wxMOD_CONTROL);
        event.SetShiftDown(c.modifiers & wxMOD_SHIFT);
        event.SetEventObject(edit);
        // The event is handled before this returns, so the result can be read at once without
        // running the event loop.
        edit->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(edit->GetValue(), c.result);
    }
}

// The wheel scrolls a multi-line field a line per notch (120 when the event gives no notch size);
// part notches add up.
TEST(TextEdit, WheelScrollsAMultiLineFieldByWholeNotches)
{
    Window w;
    // Placed in the sizer without expanding and kept 80 pixels high further down, so the sixty
    // lines are much taller than the field and it has something to scroll.
    auto* edit = new TextEdit(w.frame, String(), wxTE_MULTILINE);
    w.sizer->Add(edit, 0, wxALL, 4);
    String text;
    for (int i = 0; i < 60; ++i)
        text += String::number(i) + "\n";
    edit->wxTextCtrl::ChangeValue(text);
    edit->SetMinSize(wxSize(200, 80));
    w.show("text-edit-wheel");
    edit->SetInsertionPoint(0);
    edit->ShowPosition(0);
    qor::testing::pumpFor(50);
    // Runs the event loop before reading, since the toolkit may apply a scroll position a little
    // later than it is asked for.
    auto top = [edit] {
        qor::testing::pumpFor(20);
        return edit->GetScrollPos(wxVERTICAL);
    };
    ASSERT_EQ(top(), 0);
    // A negative rotation turns the wheel towards the user and scrolls down. The delta is the
    // rotation that makes one notch, and 0 stands for an event that does not tell.
    auto wheel = [edit](int rotation, int delta) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = delta;
        event.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(event);
    };
    wheel(-60, 120);
    EXPECT_EQ(top(), 0); // half a notch
    // The halves add up: -60 and -60 make -120, one whole notch, and the field moves for the first
    // time.
    wheel(-60, 120);
    const int one = top();
    EXPECT_GT(one, 0);
    // With no notch size given, 120 applies. A rotation of 119 falls short by one and must not
    // scroll; the single unit after it completes the notch.
    wheel(-119, 0);
    EXPECT_EQ(top(), one);
    wheel(-1, 0);
    const int two = top();
    EXPECT_GT(two, one);
    // Here a notch is 40, so this is a whole one. Measured against 120 it would be a third, and
    // nothing would move.
    wheel(-40, 40);
    const int three = top();
    EXPECT_GT(three, two);
    // Two notches back, from the third position to the first. The exact match shows that a notch
    // up undoes a notch down and that no remainder was left over.
    wheel(240, 120);
    EXPECT_EQ(top(), one);
}

TEST(NumberEdits, IntEditUsesOneRangeForParsingAndBuddies)
{
    Window w;
    auto* edit = w.add(new IntEdit(w.frame, 5));
    BuddyRange r = edit->buddyRange();
    // The limits are those of a signed 32-bit integer, although the field takes wider numbers as
    // arguments. A double holds both exactly, so plain equality is right.
    EXPECT_EQ(r.minimum, -2147483648.0);
    EXPECT_EQ(r.maximum, 2147483647.0);
    EXPECT_EQ(r.step, 1.0) << "a buddy steps an integer by one";
    edit->setValue(5000000000LL); // outside the range: refused, the committed text stays
    EXPECT_EQ(edit->value(), 5);
    // The lowest value of the range is itself allowed, also when it arrives as a double from a
    // buddy.
    edit->setBuddyValue(-2147483648.0);
    EXPECT_EQ(edit->value(), -2147483648LL);
}

TEST(NumberEdits, DoubleEditRoundsAndFormats)
{
    Window w;
    auto* edit = w.add(new DoubleEdit(w.frame, 0.0));
    edit->setRoundingDecimals(0);
    struct Case
    {
        double in, value;
        const char* text;
    };
    // Halves are rounded away from zero, on both sides of it. Rounding to the nearest even number
    // would give 2 and -2 instead.
    const Case cases[] = { { 2.5, 3, "3" }, { -2.5, -3, "-3" } };
    for (const Case& c : cases) {
        edit->setValue(c.in);
        EXPECT_EQ(edit->value(), c.value);
        EXPECT_EQ(edit->getValue(), c.text);
    }
    // Takes the rounding off again; with it still at 0 decimals, 1.5 would become 2. The maximum
    // of three decimals does not pad either: 1.5 stays "1.5" and 2.0 shows as "2".
    edit->setRoundingDecimals(-1);
    edit->setMaxDecimals(3);
    edit->setValue(1.5);
    EXPECT_EQ(edit->getValue(), "1.5");
    edit->setValue(2.0);
    EXPECT_EQ(edit->getValue(), "2");
}

// A buddy setting the value the field holds emits nothing; a new one emits it once. The buddy's step is
// a unit of the last decimal shown (of the rounding or the fixed decimals, the finer), 0.1 without.
TEST(NumberEdits, DoubleEditBuddyValueAndStep)
{
    Window w;
    auto* edit = w.add(new DoubleEdit(w.frame, 2.5));
    std::vector<double> emitted;
    Log log;
    edit->valueChanged.connect(&log, [&](double v) { emitted.push_back(v); });
    // The value is the one the field was made with, so nothing is emitted. The 4.0 that follows is
    // the first and sole entry in the list.
    edit->setBuddyValue(2.5);
    EXPECT_TRUE(emitted.empty());
    edit->setBuddyValue(4.0);
    EXPECT_EQ(emitted, std::vector<double> { 4.0 });
    EXPECT_EQ(edit->value(), 4.0);
    EXPECT_EQ(edit->getValue(), "4");

    struct Case
    {
        int decimals, rounding;
        double step;
    };
    // In each row the decimals come first, then the rounding, with -1 for not set. Decimals 2 with
    // rounding 3 step by 0.001, as three places are the finer, and so do 3 with 1. With 0 decimals
    // the step is still 0.1, not 1.
    const Case cases[] = { { -1, -1, 0.1 }, { 0, -1, 0.1 }, { 1, -1, 0.1 }, { 2, -1, 0.01 }, { 2, 3, 0.001 },
        { 3, 1, 0.001 }, { -1, 2, 0.01 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.decimals << "/" << c.rounding);
        edit->setDecimals(c.decimals);
        edit->setRoundingDecimals(c.rounding);
        const BuddyRange r = edit->buddyRange();
        // Compared with a small tolerance, as steps such as 0.001 have no exact binary form and
        // may come out of a calculation.
        EXPECT_DOUBLE_EQ(r.step, c.step);
    }
}

// A value set is kept within the range: both ends when a minimum is set, only the top without one.
TEST(NumberEdits, DoubleEditKeepsValuesWithinItsRange)
{
    Window w;
    auto* edit = w.add(new DoubleEdit(w.frame, 0.0));
    const double lowest = std::numeric_limits<double>::lowest();
    // The lowest double as minimum stands for no minimum, so -1e300 passes unchanged while 11 is
    // still cut to 10. A range of 1 to 1 leaves one possible value, and 0 becomes 1.
    const struct
    {
        double minimum, maximum, in, value;
    } cases[] = {
        { -2, 10, -5, -2 },
        { -2, 10, 12, 10 },
        { -2, 10, 4.5, 4.5 },
        { 1, 1, 0, 1 },
        { lowest, 10, -1e300, -1e300 },
        { lowest, 10, 11, 10 },
        { lowest, std::numeric_limits<double>::max(), -7, -7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " " + std::to_string(c.in));
        // Set before the value, so the value is checked against this row's range and not against
        // that of the row before.
        edit->setRange(c.minimum, c.maximum);
        edit->setValue(c.in);
        EXPECT_EQ(edit->value(), c.value);
    }
}

TEST(NumberEdits, HexOptionRewritesTheValue)
{
    Window w;
    auto* hex = w.add(new UIntEditWithHexOption(w.frame, 255));
    w.show("uint_hex_option");
    EXPECT_EQ(hex->edit()->getValue(), "255");
    // The text is rewritten at once from the number the field holds: 255 is FF in base 16, shown
    // without a prefix.
    hex->setHex(true);
    EXPECT_EQ(hex->edit()->getValue(), "FF");
    EXPECT_TRUE(hex->isHex());
    hex->setHex(false);
    EXPECT_EQ(hex->edit()->getValue(), "255");
}

TEST(CheckBox, ClickEmitsToggledOnlyAndSetValueStateChangedOnly)
{
    Window w;
    auto* box = w.add(new CheckBox(w.frame, "check me"));
    w.show("check_box");
    Log log;
    int toggled = 0, changed = 0;
    bool last = false;
    box->toggled.connect(&log, [&](bool on) {
        ++toggled;
        last = on;
    });
    box->stateChanged.connect(&log, [&](bool) { ++changed; });
    box->SetValue(true);
    EXPECT_EQ(changed, 1);
    box->SetValue(true);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(toggled, 0);
    // Clears the box again, which brings the state changes to 2, so that the click turns it on.
    // The count is still 2 after the click: a click is reported as toggled and not as a state
    // change.
    box->SetValue(false);
    wxUIActionSimulator sim;
    // Aims near the left edge at half height, where the box itself is drawn. The sizer stretches
    // the control across the window, so its middle may be empty space.
    sim.MouseMove(box->GetScreenPosition() + wxPoint(8, box->GetSize().y / 2));
    qor::testing::pumpFor(20);
    sim.MouseClick();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return toggled == 1; }));
    EXPECT_TRUE(last);
    EXPECT_EQ(changed, 2);
}

TEST(Button, ReceiverKeepsTheDialogOpen)
{
    // The two rounds differ just in the connected receiver. With one, the click ends there and the
    // dialog stays open; without one, the click goes on to the dialog, which closes itself on its
    // OK button.
    for (bool withReceiver : { true, false }) {
        SCOPED_TRACE(withReceiver);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "dialog");
        Button* ok = createOkButton(dialog);
        EXPECT_EQ(ok->GetId(), wxID_OK);
        EXPECT_EQ(ok->GetLabel(), "&Ok");
        Log log;
        int clicks = 0;
        if (withReceiver)
            ok->clicked.connect(&log, [&] { ++clicks; });
        dialog->Show();
        vork::gui::wx::testing::saveScreenshot(dialog, "button_dialog");
        ok->SendClick();
        qor::testing::pumpFor(20);
        EXPECT_EQ(dialog->IsShown(), withReceiver);
        EXPECT_EQ(clicks, withReceiver ? 1 : 0);
        dialog->Destroy();
        qor::testing::pumpFor(10);
    }
}

// In the program's own themes a disabled button takes the grey text colour and an enabled one the
// button text colour; in the toolkit's theme the button keeps the toolkit's colours throughout.
TEST(Button, EnablingSetsTheTextColourOnlyInTheProgramsThemes)
{
    for (const int mode : { 0, 1, 2 }) {
        SCOPED_TRACE(mode);
        vork::gui::wx::testing::ThemeScope theme(mode);
        Window w;
        auto* button = w.add(new Button(w.frame, "Apply"));
        // In the toolkit's theme the button must have no foreground colour of its own. In the
        // other two it must have one, equal to the system colour of the given index: 18 while
        // enabled, 17 while disabled.
        const auto expectColour = [&](int systemIndex) {
            if (mode == 0) {
                EXPECT_FALSE(button->UseForegroundColour());
            } else {
                EXPECT_TRUE(button->UseForegroundColour());
                EXPECT_EQ(button->GetForegroundColour(), SmartColour(systemIndex).colour());
            }
        };
        expectColour(18);
        EXPECT_TRUE(button->Enable(false));
        expectColour(17);
        // Disabling a disabled button changes nothing and answers false. The colour has to stay
        // the grey one all the same.
        EXPECT_FALSE(button->Enable(false));
        expectColour(17);
        EXPECT_TRUE(button->Enable(true));
        expectColour(18);
    }
}

// The toolkit's dark variant is set and read back both ways.
TEST(ToolkitTheme, DarkVariantSetAndReadBack)
{
    // The variant belongs to the whole toolkit and not to a window, so the value found is put back
    // for the tests that follow.
    const bool before = toolkitDarkTheme();
    // Three steps cover a change in either direction, whichever variant was set at the start.
    for (const bool dark : { true, false, true }) {
        SCOPED_TRACE(dark);
        EXPECT_TRUE(setToolkitDarkTheme(dark));
        EXPECT_EQ(toolkitDarkTheme(), dark);
    }
    setToolkitDarkTheme(before);
    EXPECT_EQ(toolkitDarkTheme(), before);
}

// Style rules are taken, replaced, and taken away again by empty or missing text; rules that do not
// parse are refused.
TEST(ToolkitTheme, StyleSheetsAreTakenReplacedAndRemoved)
{
    // The steps build on one another: each text is set over what the step before left. The last
    // one shows that a refused text does not block the next good one.
    const struct
    {
        const char* name;
        const char* css;
        bool taken;
    } steps[] = {
        { "rules", "button { color: rgb(200, 0, 0); }", true },
        { "other rules in their place", "entry { color: rgb(0, 0, 200); }", true },
        { "empty text", "", true },
        { "empty text again", "", true },
        { "rules after none", "label { color: rgb(0, 120, 0); }", true },
        { "no text", nullptr, true },
        { "no text again", nullptr, true },
        { "rules that do not parse", "button { color: ; ", false },
        { "rules after refused ones", "button { color: rgb(1, 2, 3); }", true },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(setToolkitStyleSheet(s.css), s.taken);
    }
    // Leaves the toolkit without rules from this test, which would otherwise colour the windows of
    // later ones.
    EXPECT_TRUE(setToolkitStyleSheet(nullptr));
}

TEST(Button, CancelWithoutIconIsTextOnly)
{
    Window w;
    Button* cancel = createCancelButton(w.frame);
    EXPECT_EQ(cancel->GetId(), wxID_CANCEL);
    EXPECT_FALSE(cancel->GetBitmap().IsOk());
    EXPECT_TRUE(cancel->AcceptsFocus());
}

TEST(CanIdEdit, CommittingTexts)
{
    // The identifiers carry the extended flag in a bit of their own beside the number, so 0x900
    // with and without it are different values. The count of changes is 0 where the text is
    // refused.
    struct Case
    {
        const char* name;
        std::uint32_t start;
        bool disableExtended;
        std::uint8_t format;
        const char* text;
        std::uint32_t id;
        const char* shown;
        const char* button;
        int changes;
    };
    // Standard identifiers have 11 bits and end at 0x7FF, so 800 needs an extended one. The row
    // with 5 shows there is no way back by typing: a small number stays extended. In the row with
    // 0b1 the characters would also pass as hexadecimal digits, yet the text is refused.
    const Case cases[] = {
        { "800 becomes extended", 0x123, false, 0, "800", 0x800 | canExtendedBit, "0x00000800", " E ", 1 },
        { "7FF stays standard", 0x123, false, 0, "7FF", 0x7FF, "0x7FF", " S ", 1 },
        { "0x1A", 0x123, false, 0, "0x1A", 0x1A, "0x01A", " S ", 1 },
        { "extended stays extended", 0x900 | canExtendedBit, false, 0, "5", 5 | canExtendedBit, "0x00000005",
            " E ", 1 },
        { "800 refused without extended ids", 0x123, true, 0, "800", 0x123, "0x123", " S ", 0 },
        { "binary prefix refused", 0x123, false, 0, "0b1", 0x123, "0x123", " S ", 0 },
        { "decimal 4096", 0x123, false, canFormatDecimal, "4096", 4096 | canExtendedBit, "4096", " E ", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        auto* edit = w.add(new CanIdEdit(w.frame, c.start, c.format));
        if (c.disableExtended)
            edit->disableExtendedIds();
        Log log;
        int changes = 0;
        edit->idChanged.connect(&log, [&](std::uint32_t) { ++changes; });
        // Stands in for typing: the text is put in without an event and the end of the edit is
        // announced by hand, so the test needs neither the focus nor the keyboard.
        edit->edit()->wxTextCtrl::ChangeValue(c.text);
        edit->edit()->editingFinished.emit(c.text);
        EXPECT_EQ(edit->canId(), c.id);
        // Checked for refused texts too: the field must go back to showing the identifier it still
        // holds.
        EXPECT_EQ(edit->edit()->getValue(), c.shown);
        EXPECT_EQ(edit->modeButton()->GetLabel(), c.button);
        EXPECT_EQ(changes, c.changes);
    }
}

// A new format shows the identifier again in it; a format with the same number style leaves the
// field's text alone.
TEST(CanIdEdit, FormatChangesRewriteTheText)
{
    Window w;
    auto* edit = w.add(new CanIdEdit(w.frame, 0x123, 0));
    EXPECT_EQ(edit->edit()->getValue(), "0x123");
    struct Case
    {
        std::uint8_t format;
        const char* shown;
    };
    // One field runs through the rows, so each format is a change from the row before. 0x123 is
    // 291 in decimal; aligned, it is shifted left by five bits to 0x2460. With both flags set the
    // decimal form wins and is not shifted.
    const Case cases[] = {
        { canFormatDecimal, "291" },
        { canFormatDecimal | 4, "typed" }, // the same style
        { canFormatAligned, "0x2460" },
        { canFormatAligned | canFormatDecimal, "291" },
        { 0, "0x123" },
        { 8, "typed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        // A marker that is no identifier. If it is still there after the format is set, the field
        // was not rewritten.
        edit->edit()->wxTextCtrl::ChangeValue("typed");
        edit->setFormat(c.format);
        EXPECT_EQ(edit->edit()->getValue(), c.shown);
        EXPECT_EQ(edit->canId(), 0x123u);
    }
}

TEST(CanIdEdit, ButtonSwitchesAndRestores)
{
    Window w;
    auto* edit = w.add(new CanIdEdit(w.frame, 0x900 | canExtendedBit, 0));
    w.show("can_id_edit");
    EXPECT_EQ(edit->edit()->getValue(), "0x00000900");
    edit->modeButton()->SendClick();
    // Switching to standard keeps the lowest 11 bits: 0x900 loses its bit 11 and becomes 0x100.
    // Switching back gives 0x900 again, which 0x100 alone could not yield, so the button remembers
    // the extended number.
    EXPECT_EQ(edit->canId(), 0x100u);
    edit->modeButton()->SendClick();
    EXPECT_EQ(edit->canId(), 0x900u | canExtendedBit);
    edit->modeButton()->SendClick();
    // A new identifier set in between replaces the remembered one, so the next click extends 0x200
    // instead of bringing back 0x900.
    edit->setCanIdAndNotify(0x200);
    edit->modeButton()->SendClick();
    EXPECT_EQ(edit->canId(), 0x200u | canExtendedBit);
    EXPECT_EQ(edit->edit()->getValue(), "0x00000200");
    // Setting the identifier already held answers false, for no change.
    EXPECT_FALSE(edit->setCanId(edit->canId()));
}

// The mode button shows its letter whole: the toolkit's padding fits in, and the letter's dark
// pixels are on the screen.
TEST(CanIdEdit, ModeButtonShowsItsLetter)
{
    Window w;
    auto* standard = w.add(new CanIdEdit(w.frame, 0x123, 0));
    auto* extended = w.add(new CanIdEdit(w.frame, 0x900 | canExtendedBit, 0));
    w.show("can_id_edit_letters");
    for (CanIdEdit* edit : { standard, extended }) {
        Button* button = edit->modeButton();
        SCOPED_TRACE(button->GetLabel().utf8_string());
        // Drops the size cached by the toolkit, so that the room needed is measured for the button
        // as it is now.
        button->InvalidateBestSize();
        const wxSize needed = button->GetBestSize();
        EXPECT_GE(button->GetSize().x, needed.x);
        EXPECT_GE(button->GetSize().y, needed.y);
        EXPECT_EQ(button->GetSize().y, edit->edit()->GetSize().y) << "as tall as the edit";
        const wxImage shot = vork::gui::wx::testing::grabScreen(button->GetScreenRect());
        // Where the screen cannot be read, the sizes have been checked and just the look at the
        // pixels is left out.
        if (!shot.IsOk())
            continue;
        const wxColour text = button->GetForegroundColour();
        int inked = 0;
        // Counts the pixels whose red, green and blue differ from the text colour by less than 90
        // in sum. The margin lets in smoothed edges, as a thin letter may have few pixels in the
        // pure colour.
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                if (std::abs(shot.GetRed(x, y) - text.Red()) + std::abs(shot.GetGreen(x, y) - text.Green())
                        + std::abs(shot.GetBlue(x, y) - text.Blue())
                    < 90)
                    ++inked;
        EXPECT_GE(inked, 6) << "no letter drawn";
    }
}

TEST(CanIdEdit, EnterWithUnchangedTextEmitsEnteredOnly)
{
    Window w;
    auto* edit = w.add(new CanIdEdit(w.frame, 0x123, 0));
    Log log;
    int changes = 0, entered = 0;
    edit->idChanged.connect(&log, [&](std::uint32_t) { ++changes; });
    edit->idEntered.connect(&log, [&](std::uint32_t) { ++entered; });
    // Announces Return by hand with the text already shown. The identifier is reported as entered
    // even though it stays 0x123, while idChanged is silent.
    edit->edit()->enterPressed.emit(edit->edit()->getValue());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(changes, 0);
}

TEST(Panel, ColoursAndFocusPolicy)
{
    Window w;
    auto* panel = w.add(new Panel(w.frame, 0));
    EXPECT_EQ(panel->GetBackgroundColour(), SmartColour(15).colour());
    EXPECT_EQ(panel->GetForegroundColour(), SmartColour(18).colour());
    ColourGroupSystem::setOverride(15, Rgba { 10, 20, 30, 255 });
    // Setting the override changes the shared colour; the panel is checked after this call, which
    // tells the users of system colours to take theirs anew.
    ColourGroupSystem::notifyAll();
    EXPECT_EQ(panel->GetBackgroundColour(), wxColour(10, 20, 30));
    // The overrides are shared by the whole program and not held by the panel, so the test must
    // not leave its own behind.
    ColourGroupSystem::setOverride(15, Rgba {});
    ColourGroupSystem::notifyAll();
    panel->setFocusPolicy(1);
    EXPECT_FALSE(panel->AcceptsFocus());
    panel->setFocusPolicy(0);
    EXPECT_TRUE(panel->AcceptsFocus());
}

// A panel refusing the focus refuses it for its children too; one that takes it takes it; one left to
// the container answers as a plain panel does.
TEST(Panel, FocusPolicyCoversTheChildren)
{
    struct Case
    {
        int policy;
        int self, recursive; // -1: as a plain panel
    };
    const Case cases[] = { { -1, -1, -1 }, { 0, 1, 1 }, { 1, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        Window w;
        auto* panel = w.add(new Panel(w.frame, 0));
        // Both panels get a child that takes the focus, as the toolkit's answer for a container
        // depends on whether it has such a child. Without the same child in each, the comparison
        // would mean nothing.
        new wxTextCtrl(panel, wxID_ANY, "child");
        auto* plain = w.add(new wxPanel(w.frame));
        new wxTextCtrl(plain, wxID_ANY, "child");
        panel->setFocusPolicy(c.policy);
        // Policy -1 has no fixed answer: whatever the plain panel says under this toolkit is
        // expected of the panel as well.
        EXPECT_EQ(panel->AcceptsFocus(), c.self < 0 ? plain->AcceptsFocus() : c.self == 1);
        EXPECT_EQ(panel->AcceptsFocusRecursively(), c.recursive < 0 ? plain->AcceptsFocusRecursively() : c.recursive == 1);
    }
}

// Colours set on a panel are the ones it shows, fixed ones and system ones alike, and a system one
// is followed when it changes.
TEST(Panel, SetColoursAreShownAndFollowed)
{
    Window w;
    auto* panel = w.add(new Panel(w.frame, 0));
    const struct
    {
        const char* name;
        bool background;
    } cases[] = { { "background", true }, { "foreground", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = [&](const SmartColour& colour) {
            c.background ? panel->setBackgroundSmartColour(colour) : panel->setForegroundSmartColour(colour);
        };
        auto shown = [&] { return c.background ? panel->GetBackgroundColour() : panel->GetForegroundColour(); };
        set(SmartColour(Rgba { 12, 34, 56, 255 }));
        EXPECT_EQ(shown(), wxColour(12, 34, 56));
        set(SmartColour(Rgba { 200, 10, 90, 255 }));
        // A second fixed colour shows that a colour already set is replaced and not just taken the
        // first time.
        EXPECT_EQ(shown(), wxColour(200, 10, 90));
        if (c.background)
            EXPECT_EQ(panel->getPaintBackgroundColour(), wxColour(200, 10, 90));
        set(SmartColour(13));
        EXPECT_EQ(shown(), SmartColour(13).colour());
        // Changes the system colour after the panel was given it, so the panel must hold the
        // reference to index 13 and not the colour it stood for at that moment.
        ColourGroupSystem::setOverride(13, Rgba { 7, 77, 177, 255 });
        ColourGroupSystem::notifyAll();
        EXPECT_EQ(shown(), wxColour(7, 77, 177));
        // Taken away within the round, so the second round starts from the unchanged system
        // colour.
        ColourGroupSystem::setOverride(13, Rgba {});
        ColourGroupSystem::notifyAll();
    }
}

TEST(Label, EmptyDividerRunsAcrossAtHalfHeight)
{
    Window w;
    auto* divider = w.add(new LabelDivider(w.frame, ""));
    wxBitmap bitmap(40, 10, 24);
    {
        // The inner scope ends the drawing context before the bitmap is converted; while it is
        // selected into one, its pixels may not be read reliably.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        divider->paintTo(dc, 40, 10);
    }
    wxImage image = bitmap.ConvertToImage();
    wxColour shadow = SmartColour(16).colour();
    // Half of the height of 10 is row 5. The line has to reach both ends, columns 0 and 39, and
    // row 4 above it must still be pure white.
    EXPECT_NEAR(image.GetRed(0, 5), shadow.Red(), 16); // cairo may soften the line
    EXPECT_NEAR(image.GetRed(39, 5), shadow.Red(), 16);
    EXPECT_EQ(image.GetRed(20, 4), 255);
}

TEST(BitmapBuffer, StorageOnlyGrows)
{
    BitmapBuffer b;
    EXPECT_TRUE(b.ensureSize(200, 100));
    EXPECT_EQ(b.bitmap().GetWidth(), 200);
    // Narrower but taller than before: the storage keeps its width of 200 and grows to 120 in
    // height, while width() tells the 150 asked for.
    EXPECT_TRUE(b.ensureSize(150, 120));
    EXPECT_EQ(b.bitmap().GetWidth(), 200);
    EXPECT_EQ(b.bitmap().GetHeight(), 120);
    EXPECT_EQ(b.width(), 150);
    EXPECT_FALSE(b.ensureSize(150, 120));
    b.reset();
    EXPECT_FALSE(b.bitmap().IsOk());
}

// A change of either side alone is a change; the storage keeps the largest of each side so far.
TEST(BitmapBuffer, EitherSideChangingIsReported)
{
    BitmapBuffer b;
    // Each step starts from the storage the one before left. "lower only" asks for 90 by 40 and is
    // reported as a change although the storage stays 120 by 70; 60 by 90 after 130 by 80 enlarges
    // the height alone.
    const struct
    {
        const char* name;
        int width;
        int height;
        bool changed;
        wxSize storage;
    } steps[] = {
        { "first size", 100, 50, true, wxSize(100, 50) },
        { "same size", 100, 50, false, wxSize(100, 50) },
        { "wider only", 120, 50, true, wxSize(120, 50) },
        { "taller only", 120, 70, true, wxSize(120, 70) },
        { "narrower only", 90, 70, true, wxSize(120, 70) },
        { "lower only", 90, 40, true, wxSize(120, 70) },
        { "same again", 90, 40, false, wxSize(120, 70) },
        { "both grow past the storage", 130, 80, true, wxSize(130, 80) },
        { "one side past the storage", 60, 90, true, wxSize(130, 90) },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(b.ensureSize(s.width, s.height), s.changed);
        EXPECT_EQ(b.width(), s.width);
        EXPECT_EQ(b.height(), s.height);
        ASSERT_TRUE(b.bitmap().IsOk());
        EXPECT_EQ(b.bitmap().GetSize(), s.storage);
    }
}

TEST(Slider, FractionAndTruncation)
{
    Window w;
    auto* slider = w.add(new Slider(w.frame));
    // A fresh slider runs from 0 to 200, so one half is 100. For 0.999 the product is 199.8, which
    // is cut to 199 and not rounded up to the end of the range.
    slider->setFraction(0.5);
    EXPECT_EQ(slider->GetValue(), 100);
    slider->setFraction(0.999);
    EXPECT_EQ(slider->GetValue(), 199);
}

// A moved slider emits its value and its fraction of the range once per new position.
TEST(Slider, ScrollingEmitsNewPositionsOnly)
{
    Window w;
    auto* slider = w.add(new Slider(w.frame));
    slider->SetRange(100, 300);
    std::vector<int> values;
    std::vector<double> fractions;
    Log log;
    slider->valueChanged.connect(&log, [&](int v) { values.push_back(v); });
    slider->fractionChanged.connect(&log, [&](double f) { fractions.push_back(f); });
    // The second 150 is no new position, so four events make three emissions. The fraction counts
    // from the lower end: (150 - 100) / 200 is 0.25.
    for (const int p : { 150, 150, 300, 100 }) {
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), p);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(values, (std::vector<int> { 150, 300, 100 }));
    EXPECT_EQ(fractions, (std::vector<double> { 0.25, 1.0, 0.0 }));
    EXPECT_EQ(slider->fraction(), 0.0);
}

// The disabled face of a button's icon is the icon greyed towards white, or towards a dark grey in
// the dark themes.
TEST(Button, DisabledIconIsGreyedForTheTheme)
{
    // One colour throughout, so the pixel in the middle stands for the whole icon whatever size it
    // is scaled to.
    wxImage picture(8, 8);
    picture.SetRGB(wxRect(0, 0, 8, 8), 200, 40, 40);
    for (const int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        vork::gui::wx::testing::ThemeScope theme(mode);
        Window w;
        auto* button = w.add(new Button(w.frame, "icon"));
        button->setIcon(IconSourceScaled::create(wxBitmap(picture)));
        const wxImage disabled = button->GetBitmapDisabled().ConvertToImage();
        // The expected picture is made from the icon the button really shows, with the same
        // toolkit function: brightness 255 in the default theme and 96 in the dark one.
        const wxImage expected = button->GetBitmap().ConvertToImage().ConvertToDisabled(mode == 0 ? 255 : 96);
        ASSERT_TRUE(disabled.IsOk());
        const int x = disabled.GetWidth() / 2;
        const int y = disabled.GetHeight() / 2;
        EXPECT_EQ(disabled.GetRed(x, y), expected.GetRed(x, y));
        EXPECT_EQ(disabled.GetGreen(x, y), expected.GetGreen(x, y));
        // Guards against a disabled face that is simply the plain icon, whose red is 200.
        EXPECT_NE(disabled.GetRed(x, y), 200);
    }
}

TEST(DestroyLater, RunsOnceAndOnlyWhileTheWindowLives)
{
    struct Case
    {
        const char* name;
        int requests;
        bool destroyChildrenFirst;
        bool destroyed;
    };
    // Two requests for one window must lead to one destruction. In the last row the request is
    // withdrawn by destroying the panel's children, which shows that it lives as a child of the
    // window, and the panel survives.
    const Case cases[] = { { "one request", 1, false, true }, { "two requests", 2, false, true },
        { "children destroyed first", 1, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        // A weak reference turns null when the window is deleted, so it can be asked afterwards; a
        // plain pointer would dangle.
        wxWeakRef<wxWindow> panel = w.add(new wxPanel(w.frame));
        for (int i = 0; i < c.requests; ++i)
            destroyLater(panel.get());
        if (c.destroyChildrenFirst)
            panel->DestroyChildren();
        // The requests are carried out by the event loop, not by the call that makes them, so the
        // panel stays alive until here.
        qor::testing::pumpFor(50);
        EXPECT_EQ(panel.get() == nullptr, c.destroyed);
    }
    Window w;
    auto* gone = w.add(new wxPanel(w.frame));
    destroyLater(gone);
    gone->Destroy(); // the request finds nothing
    qor::testing::pumpFor(50);
    // a native control takes no children here: the request still destroys it
    wxWeakRef<wxWindow> edit = w.add(new wxTextCtrl(w.frame, wxID_ANY));
    destroyLater(edit.get());
    qor::testing::pumpFor(50);
    EXPECT_EQ(edit.get(), nullptr);
}

} // namespace

namespace {

TEST(Hyperlink, ColoursFollowTheTheme)
{
    struct Case
    {
        const char* name;
        int theme;
        wxColour normal, hover;
    };
    // The third theme has the colours of the default one: just the dark theme needs lighter links.
    // A visited link is expected to look like an unvisited one.
    const Case cases[] = {
        { "default theme", 0, wxColour(0, 74, 255), wxColour(170, 0, 0) },
        { "dark theme", 1, wxColour(122, 192, 255), wxColour(241, 241, 241) },
        { "another theme", 2, wxColour(0, 74, 255), wxColour(170, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the link is made, so that the link takes its colours under this theme.
        vork::gui::wx::testing::ThemeScope theme(c.theme);
        Window w;
        auto* link = w.add(new Hyperlink(w.frame, "release notes"));
        EXPECT_EQ(link->GetNormalColour(), c.normal);
        EXPECT_EQ(link->GetVisitedColour(), c.normal);
        EXPECT_EQ(link->GetHoverColour(), c.hover);
    }
}

TEST(Hyperlink, ClickGoesToTheReceiverOrOnToTheToolkit)
{
    for (bool withReceiver : { true, false }) {
        SCOPED_TRACE(withReceiver);
        Window w;
        auto* link = w.add(new Hyperlink(w.frame, "open the details"));
        Log log;
        int clicks = 0, passedOn = 0;
        if (withReceiver)
            link->clicked.connect(&log, [&] { ++clicks; });
        // stands in for the toolkit's default handling, which would start a browser
        w.frame->Bind(wxEVT_HYPERLINK, [&](wxHyperlinkEvent&) { ++passedOn; });
        w.show(withReceiver ? "hyperlink_receiver" : "hyperlink_no_receiver");
        wxRect r = link->GetScreenRect();
        // Ten pixels from the left edge is on the text, while the middle of the stretched control
        // may lie beside it.
        wxPoint target(r.x + 10, r.y + r.height / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(target);
        // The click goes to where the pointer is, so the pointer has to have arrived first.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxGetMousePosition() == target; }));
        sim.MouseClick();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return clicks + passedOn > 0; }));
        // Either counter ends the wait above. Running on shows whether the click also reached the
        // other side, as exactly one of the two may have it.
        qor::testing::pumpFor(50);
        EXPECT_EQ(clicks, withReceiver ? 1 : 0);
        EXPECT_EQ(passedOn, withReceiver ? 0 : 1);
    }
}

TEST(Panel, PaintHandlerAndThemedBorder)
{
    const Rgba shadow { 90, 10, 10, 255 }, highlight { 10, 10, 200, 255 }, fill { 0, 160, 0, 255 };
    // Three colours far apart, so that a pixel tells without doubt whether it is unfocused border,
    // focused border or the handler's drawing.
    ColourGroupSystem::setOverride(16, shadow);
    ColourGroupSystem::setOverride(13, highlight);
    vork::gui::wx::testing::ThemeScope theme(0); // an application object tells the focus changes
    int paints = 0; // outlives the window, which may still paint while it closes
    Window w;
    auto* outside = w.add(new wxTextCtrl(w.frame, wxID_ANY, "outside"));
    auto* panel = new Panel(w.frame, 0);
    w.sizer->Add(panel, 1, wxEXPAND | wxALL, 4);
    auto* inner = new wxTextCtrl(panel, wxID_ANY, "inside", wxPoint(60, 30));
    panel->setPaintHandler([&](wxDC& dc) {
        ++paints;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(toWxColour(fill)));
        dc.DrawRectangle(10, 10, 30, 20);
    });
    panel->enableThemedBorder();
    panel->enableFocusWithinBorder();
    w.show("panel_paint_handler");
    // Gives the focus to a control outside the panel first, so the border starts in its unfocused
    // state.
    outside->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == outside && paints > 0; }));

    // the window's paint draws the same as paintTo into a bitmap of the client size
    wxSize size = panel->GetClientSize();
    auto drawn = [&] {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // Draws the border and calls the paint handler too, so each use of drawn() also raises
            // the count of paints.
            panel->paintTo(dc);
        }
        return bitmap.ConvertToImage();
    };
    auto at = [](const wxImage& image, int x, int y) {
        return Rgba { image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255 };
    };
    wxImage unfocused = drawn();
    EXPECT_EQ(at(unfocused, 20, 20), fill);
    EXPECT_EQ(at(unfocused, size.x / 2, 0), shadow);
    EXPECT_EQ(at(unfocused, size.x - 1, size.y / 2), shadow);
    EXPECT_EQ(at(unfocused, size.x / 2, size.y - 1), shadow);
    // Below the middle, clear of the border and of the handler's rectangle. It is still the white
    // the bitmap was cleared with, so paintTo does not fill the background.
    EXPECT_EQ(at(unfocused, size.x / 2, size.y / 2 + 20), (Rgba { 255, 255, 255, 255 }));
    EXPECT_FALSE(panel->borderFocused());

    // a child's focus counts as the panel's; the window is repainted once per flip
    int redraws = panel->borderRedraws();
    // Read after drawn() has been used, since that counts as a paint. The wait for a real repaint
    // likewise comes before drawn() is used again.
    int painted = paints;
    inner->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return panel->borderFocused(); }));
    EXPECT_EQ(panel->borderRedraws(), redraws + 1);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return paints > painted; }));
    EXPECT_EQ(at(drawn(), 0, size.y / 2), highlight);
    outside->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !panel->borderFocused(); }));
    EXPECT_EQ(panel->borderRedraws(), redraws + 2);
    EXPECT_EQ(at(drawn(), 0, size.y / 2), shadow);
    ColourGroupSystem::setOverride(16, Rgba {});
    ColourGroupSystem::setOverride(13, Rgba {});
}

// Under the default theme styles keep their borders; under any other a themed border becomes a
// simple one, and for the default-border variant so does a default border. Other bits stay.
TEST(Panel, ThemedBordersFollowTheTheme)
{
    // The style goes in, and the other two are what each function should make of it. A style
    // without border bits means the default border: themedBorder leaves it, while
    // themedDefaultBorder makes it simple outside the default theme.
    struct Case
    {
        const char* name;
        int mode;
        long style;
        long themed; // themedBorder
        long themedDefault; // themedDefaultBorder
    };
    const long tab = wxTAB_TRAVERSAL;
    const Case cases[] = {
        { "default theme, themed", 0, wxBORDER_THEME | tab, wxBORDER_THEME | tab, wxBORDER_THEME | tab },
        { "default theme, default", 0, tab, tab, tab },
        { "default theme, sunken", 0, wxBORDER_SUNKEN, wxBORDER_SUNKEN, wxBORDER_SUNKEN },
        { "dark, themed", 1, wxBORDER_THEME | tab, wxBORDER_SIMPLE | tab, wxBORDER_SIMPLE | tab },
        { "dark, default", 1, tab, tab, wxBORDER_SIMPLE | tab },
        { "dark, sunken", 1, wxBORDER_SUNKEN | tab, wxBORDER_SUNKEN | tab, wxBORDER_SUNKEN | tab },
        { "dark, none", 1, wxBORDER_NONE, wxBORDER_NONE, wxBORDER_NONE },
        { "dark, static", 1, wxBORDER_STATIC, wxBORDER_STATIC, wxBORDER_STATIC },
        { "dark, simple", 1, wxBORDER_SIMPLE, wxBORDER_SIMPLE, wxBORDER_SIMPLE },
        { "theme 2, themed", 2, wxBORDER_THEME, wxBORDER_SIMPLE, wxBORDER_SIMPLE },
        { "theme 2, default", 2, 0, 0, wxBORDER_SIMPLE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::gui::wx::testing::ThemeScope theme(c.mode);
        // Stops here if the theme was not taken on, as the rows would otherwise be checked against
        // the wrong one.
        ASSERT_EQ(themeMode(), c.mode);
        EXPECT_EQ(themedBorder(c.style), c.themed);
        EXPECT_EQ(themedDefaultBorder(c.style), c.themedDefault);
    }
}

TEST(Label, AutoWrapFollowsTheWidth)
{
    const String text = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    Window w;
    auto* label = new Label(w.frame, text);
    label->enableAutoWrap();
    w.sizer->Add(label, 0, wxEXPAND | wxALL, 4);
    w.frame->SetClientSize(160, 300);
    w.show("label_auto_wrap");
    // A wrapped label holds its line breaks in its own text, so one more than their number is the
    // number of lines.
    auto lines = [&] { return int(label->GetLabel().Freq('\n')) + 1; };
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return lines() > 2; }));
    int narrowLines = lines();
    // Measures with the label's own font, so the extents are those of the text as it is shown.
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    int wrappedHeight = dc.GetMultiLineTextExtent(label->GetLabel()).y;
    // The height follows the wrapping a little later, through another layout, so it is waited for.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return label->GetSize().y >= wrappedHeight; }));
    for (const wxString& line : wxSplit(label->GetLabel(), '\n'))
        EXPECT_LE(dc.GetTextExtent(line).x, label->GetSize().x) << line;
    // Each break took the place of one blank. Turned back, they must give the original text, with
    // no word lost, doubled or cut.
    String joined = label->GetLabel();
    joined.Replace("\n", " ");
    EXPECT_EQ(joined, text);

    w.frame->SetClientSize(1000, 300);
    w.frame->Layout();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return lines() < narrowLines; }));
    // With room enough the breaks have to go again, so the label must wrap from its full text and
    // not from the lines it made before.
    EXPECT_EQ(lines(), 1);
    label->SetLabel("short");
    EXPECT_EQ(label->GetLabel(), "short");
}

} // namespace

namespace {

// The room the toolkit's scroll bars need: each bar's least length along it where it may show,
// nothing for a window without them.
TEST(ToolkitTheme, ScrollBarsLeastRoomCountsTheBarsAWindowMayShow)
{
    Window w;
    auto* both = w.add(new wxScrolledWindow(w.frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxVSCROLL | wxHSCROLL));
    auto* upright = w.add(new wxScrolledWindow(w.frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxVSCROLL));
    auto* plain = w.add(new Panel(w.frame, wxTAB_TRAVERSAL));
    // Contents of 2000 by 2000 in a window of 200 by 100 overflow both ways, so each bar a window
    // was created with has a reason to show.
    for (wxScrolledWindow* s : { both, upright }) {
        s->SetVirtualSize(2000, 2000);
        s->SetScrollRate(10, 10);
    }
    w.show("toolkit_scroll_bars_room");
    const ScrollBarsRoom bothRoom = scrollBarsLeastRoom(both);
    const ScrollBarsRoom uprightRoom = scrollBarsLeastRoom(upright);
    const ScrollBarsRoom none = scrollBarsLeastRoom(plain);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(scrollBarsLeastRoom(nullptr).width, 0);
    // a bar is longer than it is thick: its slider and its trough
    EXPECT_GT(uprightRoom.height, uprightRoom.width);
    EXPECT_GT(uprightRoom.width, 0);
    EXPECT_GE(bothRoom.height, uprightRoom.height);
    // The window with one bar needs just the thickness of that bar in width. The second bar lies
    // across and needs its least length there, which is more.
    EXPECT_GT(bothRoom.width, uprightRoom.width) << "the horizontal bar's length";
}

// Bars beside the contents take room of their own while the contents do not fit; laid over them
// again they take none. A window without the toolkit's bars is left as it is.
TEST(ToolkitTheme, ScrollBarsBesideTheContentsTakeRoomOfTheirOwn)
{
    Window w;
    auto* scrolled = w.add(new wxScrolledWindow(w.frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxVSCROLL | wxHSCROLL));
    auto* plain = w.add(new Panel(w.frame, wxTAB_TRAVERSAL));
    scrolled->SetVirtualSize(2000, 2000);
    scrolled->SetScrollRate(10, 10);
    w.show("toolkit_scroll_bars_beside");
    EXPECT_FALSE(showScrollBarsBesideContents(plain));
    EXPECT_FALSE(showScrollBarsBesideContents(nullptr));
    // Going back and forth shows that neither arrangement is a one-way change.
    for (const bool beside : { true, false, true }) {
        SCOPED_TRACE(beside ? "beside" : "over");
        ASSERT_TRUE(showScrollBarsBesideContents(scrolled, beside));
        const bool settled = qor::testing::pumpUntil([&] {
            const wxSize outer = scrolled->GetSize(), inner = scrolled->GetClientSize();
            // Beside the contents, the bars must cost room in both directions; laid over them, the
            // client area is the whole window again. The toolkit changes this during its next
            // layouts, hence the wait of up to three seconds.
            return beside ? inner.x < outer.x && inner.y < outer.y : inner == outer;
        }, 3000);
        EXPECT_TRUE(settled) << "client " << scrolled->GetClientSize().x << "x" << scrolled->GetClientSize().y
                             << " of " << scrolled->GetSize().x << "x" << scrolled->GetSize().y;
    }
}

// A text box measures alike however often it is laid out and measured again; a new font measures
// it afresh.
TEST(TextEdit, MeasuresAlikeOnceShownAndLaidOutAgain)
{
    Window w;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new TextEdit(w.frame, String("100%"));
    row->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    w.sizer->Add(row, 0, wxEXPAND);
    // Taken before the window is shown; the later rounds must come back to this height.
    const int first = edit->GetBestSize().y;
    w.show("text_edit_measured_again");
    // Several rounds, because a measurement that fed on the size of the last layout would grow a
    // little with each one.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        edit->InvalidateBestSize();
        EXPECT_EQ(edit->GetBestSize().y, first);
        w.frame->Layout();
        qor::testing::pumpFor(30);
        EXPECT_EQ(edit->GetSize().y, first);
    }
    wxFont larger = edit->GetFont();
    // Three times the size, so that the new font needs more height beyond doubt. A height still
    // remembered from the old font would fail the check.
    larger.SetPointSize(larger.GetPointSize() * 3);
    edit->SetFont(larger);
    EXPECT_GT(edit->GetBestSize().y, first) << "measured in the new font";
}

} // namespace
